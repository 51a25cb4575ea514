// Fuzzes the reading of "parvel.xml": the input is the configuration file (UTF-16 behind a byte-order mark),
// read into a live application by a launch that has no window and so stops right after the reading. Whatever
// the file holds, the launch must end with one of the reader's own failures.

#include "FuzzDevice.h"

#include "Parvel/Application.h"

#include <cstdlib>
#include <cstring>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzDevice device;
    static Parvel::Application application{Parvel::ApplicationHooks{}};
    device.Write("parvel.xml", data, size);
    static const char* const kExpected[] = {
        "Application::Launch could not load the configuration file.",
        "deserialization error",
        "URL::MakeAbsolute was passed an absolute URL as the 'relative' parameter.",
        "Application::Launch HWND is null, SetHWND must be called first",
    };
    try {
        application.Launch();
    } catch (const std::exception& failure) {
        for (const char* expected : kExpected) {
            if (std::strcmp(failure.what(), expected) == 0) return 0;
        }
    }
    std::abort();
}
