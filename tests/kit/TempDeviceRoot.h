#pragma once
// A fresh, empty device root in a temporary folder, removed afterwards, as a fixture base with helpers for
// host files. Fixtures that have another base hold a testkit::ScopedDeviceRoot instead.

#include "kit/ScopedDeviceRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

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
