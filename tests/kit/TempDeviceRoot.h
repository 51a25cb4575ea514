#pragma once
// A fresh, empty device root in a temporary folder for each test; removed afterwards.

#include "platform/DevicePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDeviceRoot : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-device-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        platform::SetDeviceRoot(root_);
    }

    void TearDown() override {
        platform::SetPathRedirection({});
        platform::SetDeviceRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    const std::filesystem::path& root() const { return root_; }

    // Creates a host file (and its folders) under the root, relative host path with '/'.
    void MakeHostFile(const std::string& relative, const std::string& content = {}) const {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    void MakeHostFolder(const std::string& relative) const { std::filesystem::create_directories(root_ / relative); }

    std::string HostContent(const std::string& relative) const {
        std::ifstream in(root_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path root_;
};
