#pragma once
// A fresh device root with a folder beside it, outside the root, that links inside the root may lead to: tests
// check that nothing there changes, whatever the file layer is asked.

#include "kit/TempDeviceRoot.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

class RootWithOutside : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        outside_ = root().parent_path() / (root().filename().string() + "-outside");
        std::filesystem::create_directories(outside_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(outside_, ignored);
        TempDeviceRoot::TearDown();
    }

    // Every name outside, with its content ("/" for folders).
    std::map<std::string, std::string> Outside() const {
        std::map<std::string, std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(outside_)) {
            const std::string name = std::filesystem::relative(entry.path(), outside_).string();
            if (entry.is_directory()) {
                names[name] = "/";
            } else {
                std::ifstream in(entry.path(), std::ios::binary);
                names[name] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return names;
    }

    std::filesystem::path outside_;
};
