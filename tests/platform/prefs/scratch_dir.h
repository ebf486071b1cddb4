// SPDX-License-Identifier: MIT
#pragma once
// A fresh folder per test under the test temp folder, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pw::test {

// Builds a folder path from the running test's suite, its name and the process id, empties and
// creates that folder on construction and removes it on destruction. Construction needs a current
// gtest test, so an instance belongs in a fixture or a test body.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(getpid());
        for (char& c : name) {
            if (c == '/') c = '_'; // parameterised test names
        }
        m_path = std::filesystem::path(::testing::TempDir()) / "pomwick-prefs" / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the process.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace pw::test
