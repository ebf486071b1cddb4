// SPDX-License-Identifier: MIT
#pragma once
// The "--data-dir DIR" / "--data-dir=DIR" option of the commands that work on saved data.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

enum class DataDirOption {
    NotThis,   // args[i] is another word
    Taken,     // dataDir set; i is on the last word used
    Missing,   // the option without a folder
};

/// Reads the option at args[i], if it is one.
inline DataDirOption ReadDataDirOption(const std::vector<std::string>& args, std::size_t& i,
                                       std::filesystem::path& dataDir) {
    const std::string& a = args[i];
    if (a == "--data-dir") {
        if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return DataDirOption::Missing;
        dataDir = args[++i];
        return DataDirOption::Taken;
    }
    if (a.starts_with("--data-dir=")) {
        dataDir = a.substr(11);
        return dataDir.empty() ? DataDirOption::Missing : DataDirOption::Taken;
    }
    return DataDirOption::NotThis;
}
