// The second process of the device tests. Each mode does one thing a second program would do and reports on
// its standard output; it ends when its standard input closes.
//
//   hold-mutex NAME          creates the named mutex and prints "held" or "exists"
//   print-args FILE ARGS...  writes its arguments to FILE, one a line (a mapped launch's target)

#include "platform/Handles.h"
#include "platform/Mutex.h"
#include "platform/Errors.h"
#include "platform/Text.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void WaitForEndOfInput() {
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
}

int HoldMutex(const char* name) {
    const platform::HANDLE mutex = platform::CreateMutex(nullptr, 0, platform::Utf8ToUtf16(name).c_str());
    if (mutex == nullptr) return 2;
    Say(platform::GetLastError() == platform::ERROR_ALREADY_EXISTS ? "exists" : "held");
    WaitForEndOfInput();
    platform::CloseHandle(mutex);
    return 0;
}

int PrintArgs(int count, char** arguments) {
    std::ofstream file(arguments[0], std::ios::binary);
    for (int i = 1; i < count; ++i) file << arguments[i] << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "hold-mutex" && argc == 3) return HoldMutex(argv[2]);
    if (mode == "print-args" && argc >= 3) return PrintArgs(argc - 2, argv + 2);
    std::fprintf(stderr, "device_helper: unknown mode\n");
    return 64;
}
