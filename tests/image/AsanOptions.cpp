// FreeImage sizes a bitmap from the picture's header before reading its pixels, so a damaged header may ask
// for more memory than exists. The system's allocator answers that with null, and the picture is refused;
// under AddressSanitizer the allocator must answer the same way instead of stopping the test.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "allocator_may_return_null=1"; }
