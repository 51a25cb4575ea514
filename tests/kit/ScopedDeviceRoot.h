#pragma once
// A fresh, empty device root in a temporary folder for as long as the object lives. Free of the test
// framework, so that benchmarks can stand on the same root as the tests.

#include "platform/DevicePath.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testkit {

// The device root is a new temporary folder while the object lives; afterwards the default root, without
// path redirection, and the folder is gone. Throws std::runtime_error when no folder can be made.
class ScopedDeviceRoot {
public:
    ScopedDeviceRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-device-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary device root: " + pattern);
        path_ = pattern;
        platform::SetDeviceRoot(path_);
    }

    ~ScopedDeviceRoot() {
        platform::SetPathRedirection({});
        platform::SetDeviceRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    ScopedDeviceRoot(const ScopedDeviceRoot&) = delete;
    ScopedDeviceRoot& operator=(const ScopedDeviceRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testkit
