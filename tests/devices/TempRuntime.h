#pragma once
// A private runtime folder (and launch settings) for one test: the environment points the platform at a new
// temporary folder, which is removed afterwards. Helper processes inherit the environment.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace devicestest {

class TempRuntime : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        base_ = pattern;
        ::setenv("PARVEL_RUNTIME_DIR", (base_ / "run").c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"PARVEL_RUNTIME_DIR", "PARVEL_LAUNCH_MAP", "PARVEL_LAUNCH_JOURNAL"}) ::unsetenv(name);
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }

    const std::filesystem::path& base() const { return base_; }
    std::filesystem::path runtime() const { return base_ / "run"; }

private:
    std::filesystem::path base_;
};

}  // namespace devicestest
