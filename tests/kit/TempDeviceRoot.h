#pragma once
// A fresh, empty device root in a temporary folder, removed afterwards: as an object for fixtures that have
// another base, and as a fixture base with helpers for host files.

#include "platform/DevicePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

class TempDeviceRoot : public testing::Test {
protected:
    void SetUp() override { root_.emplace(); }
    void TearDown() override { root_.reset(); }

    const std::filesystem::path& root() const { return root_->path(); }

    // Creates a host file (and its folders) under the root, relative host path with '/'.
    void MakeHostFile(const std::string& relative, const std::string& content = {}) const {
        const std::filesystem::path path = root() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    void MakeHostFolder(const std::string& relative) const { std::filesystem::create_directories(root() / relative); }

    std::string HostContent(const std::string& relative) const {
        std::ifstream in(root() / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::optional<testkit::ScopedDeviceRoot> root_;
};
