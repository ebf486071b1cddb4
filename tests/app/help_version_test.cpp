// `pomwick --help` and `--version` print what users expect and start no game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Calls the program's main function in-process and returns what it printed. The argv entries point
// into args and name, which both outlive the call; name is a std::string because argv needs
// writable characters.
std::string RunPomwick(std::vector<std::string> args, int& code) {
    std::vector<char*> argv;
    static std::string name = "pomwick";
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    code = pomwickMain(int(argv.size()), argv.data());
    return testing::internal::GetCapturedStdout();
}

TEST(CommandLineTest, VersionAndHelp) {
    int code = -1;
    std::string v = RunPomwick({"--version"}, code);
    EXPECT_EQ(code, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(v.rfind("pomwick ", 0), 0u);
    EXPECT_NE(v.find_first_of("0123456789"), std::string::npos);

    std::string h = RunPomwick({"--help"}, code);
    EXPECT_EQ(code, 0);
    // Looks for single words rather than the full text, so rewording the help does not break the
    // test.
    for (const char* want : {"F11", "--data-dir", "--size", "--lang", "--headless", "--script", "--version", "usage:"})
        EXPECT_NE(h.find(want), std::string::npos) << want;
}

} // namespace
