#pragma once
// A fresh folder per test for the suites that run the game binary: its files (stores, logs,
// dumps, scripts) never meet another test's or another process's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

namespace testsupport {

class TestFolderFixture : public ::testing::Test {
protected:
    // The folder is <temp>/zelvora_<prefix>_<pid>_<test name>.
    explicit TestFolderFixture(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = std::filesystem::temp_directory_path() / ("zelvora_" + prefix_ + "_" + std::to_string(::getpid()) + "_" +
                                                         std::regex_replace(name, std::regex("[^A-Za-z0-9]"), "_"));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

private:
    std::string prefix_;
    std::filesystem::path dir_;
};

}  // namespace testsupport
