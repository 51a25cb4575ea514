// Read first by every C++ source clang compiles (cmake/Toolchain.cmake). The stable sort, stable partition and
// in-place merge of Debian 12's libstdc++ call std::get_temporary_buffer, which that library marks deprecated
// from C++17 on, and clang 19 reports the library's own call, inside the system header, in every source that
// sorts stably: an error under our warnings. The header holding the call is read here with only that warning
// off, so it stays off at those lines and nowhere else; a use of a deprecated declaration in our code is still
// an error.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <algorithm>
#pragma clang diagnostic pop
