// SPDX-License-Identifier: MIT
// `pomwick --help` and `--version` print what users expect and start no game; nor does a second
// start on saved data a game already plays on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/data_dir_lock.h"
#include "platform/prefs/pref_store.h"
#include "tests/support/game_fixture.h"

#include <fstream>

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

// Options as getopt_long reads them: "--opt=value", --help after others, refusals with status 2
// before anything starts (none of these opens a window or an engine).
TEST(CommandLineTest, OptionsAreParsedAsGetoptLongDoes) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* out;   // in stdout, or in stderr for refusals
    } cases[] = {
        {{"--data-dir=/nowhere", "--help"}, 0, "usage:"},
        {{"--headless", "--lang", "ja_JP", "--help"}, 0, "usage:"},
        {{"--size=720x1280", "--version"}, 0, "pomwick "},
        {{"--screen=05.Avatar", "--avatar-slot=3", "--vers"}, 0, "pomwick "},   // a unique abbreviation
        {{"--size=abc"}, 2, "--size wants WxH"},
        {{"--size", "10x10"}, 2, "--size wants WxH"},
        {{"--size=720x1280junk"}, 2, "--size wants WxH"},
        {{"--avatar-slot=x"}, 2, "--avatar-slot wants"},
        {{"--data-dir"}, 2, "--data-dir needs a value"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--headless", "stray"}, 2, "unexpected argument stray"},
        {{"--fresh"}, 2, "--fresh needs --data-dir"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        testing::internal::CaptureStderr();
        int code = -1;
        std::string out = RunPomwick(args, code);
        std::string err = testing::internal::GetCapturedStderr();
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        EXPECT_EQ(code, c.code) << joined << err;
        EXPECT_NE((c.code == 0 ? out : err).find(c.out), std::string::npos) << joined << out << err;
    }
}

// A second game on a data folder another holds starts nothing and deletes nothing, even when
// told to start afresh; it says why and ends with its own exit status.
TEST(CommandLineTest, ASecondGameOnTheSameSavedDataSaysSoAndTouchesNothing) {
    pwtest::TempDir dir;
    {
        auto store = pw::PrefStore::open(dir.path() / pw::kPrefsFileName);
        ASSERT_TRUE(store) << store.error();
        store->setString("AvatarData0", "her girl");
        ASSERT_TRUE(store->flush());
    }
    const std::string before = [&] {
        std::ifstream f(dir.path() / pw::kPrefsFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }();
    pw::DataDirLock first = pw::DataDirLock::acquire(dir.path());
    ASSERT_EQ(first.state(), pw::DataDirLock::State::Held);
    int code = -1;
    testing::internal::CaptureStderr();
    RunPomwick({"--headless", "--fresh", "--data-dir", dir.path().string()}, code);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 3);
    EXPECT_NE(err.find("already open"), std::string::npos) << err;
    std::ifstream f(dir.path() / pw::kPrefsFileName, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), before);
}

} // namespace
