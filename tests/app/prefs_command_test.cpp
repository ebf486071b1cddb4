// SPDX-License-Identifier: MIT
#include "app/prefs_command.h"

#include "platform/prefs/data_dir.h"
#include "platform/prefs/data_dir_lock.h"
#include "platform/prefs/pref_store.h"
#include "tests/platform/prefs/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using pw::test::ScratchDir;

// Runs the set, get, list and delete commands in process on a scratch folder and checks exit codes
// and both outputs. The helper run puts the data folder option before the words of a test, while
// store opens the same file directly, so that one side can write and the other read. A store
// opened this way is flushed and closed before the next command. Exit code 1 means the work failed
// (no such key, a broken store, a folder in use), and 2 means the words were wrong.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class PrefsCommandTest : public ::testing::Test {
protected:
    ScratchDir dir;

    Outcome run(std::vector<std::string> args) {
        // The option goes in front because words after a `--` are no longer read as options.
        args.insert(args.begin(), {"--data-dir", dir.path().string()});
        std::ostringstream out, err;
        int code = runPrefsCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    pw::PrefStore store() {
        auto s = pw::PrefStore::open(dir / pw::kPrefsFileName);
        // EXPECT and not ASSERT: the fatal form returns without a value, which a function
        // returning a store cannot do.
        EXPECT_TRUE(s.ok());
        return std::move(*s);
    }
};

TEST_F(PrefsCommandTest, SetThenGetPrintsTheValueAsStored) {
    struct Case {
        const char* type;
        const char* input;
        const char* printed;
    };
    // -3 must pass as a value though it starts with a dash, and an empty string is a real value
    // that prints as a bare newline.
    const Case cases[] = {
        {"int", "42", "42"},
        {"int", "-3", "-3"},
        {"float", "0.25", "0.25"},
        {"float", "1", "1"},
        {"float", "0.1", "0.1"}, // shortest text of the stored float, not 0.100000001
        {"string", "Tiêu đề \"quoted\"", "Tiêu đề \"quoted\""},
        {"string", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.input);
        // One key serves all the cases, so moving from int to float to string also checks that a
        // new type replaces the old one.
        Outcome set = run({"set", "Key", c.type, c.input});
        ASSERT_EQ(set.code, 0) << set.err;
        Outcome get = run({"get", "Key"});
        EXPECT_EQ(get.code, 0) << get.err;
        EXPECT_EQ(get.out, std::string(c.printed) + "\n");
    }
}

TEST_F(PrefsCommandTest, GameSeesWhatTheCommandSetAndTheReverse) {
    ASSERT_EQ(run({"set", "MusicVolume", "float", "0.5"}).code, 0);
    ASSERT_EQ(run({"set", "Age", "string", "07"}).code, 0);
    {
        pw::PrefStore s = store();
        // The fallbacks differ from what was set, so a missing key cannot pass for a stored one.
        EXPECT_EQ(s.getFloat("MusicVolume", 1.0f), 0.5f);
        // As a string the value keeps its leading zero; stored as an int it would come back as 7.
        EXPECT_EQ(s.getString("Age", "00"), "07");
        s.setInt("Language", 2);
        ASSERT_TRUE(s.flush().ok());
    }
    EXPECT_EQ(run({"get", "Language"}).out, "2\n");
}

TEST_F(PrefsCommandTest, ListShowsEveryKeyWithTypeAndCutsLongValues) {
    const std::string thumb(5000, 'Q');
    {
        pw::PrefStore s = store();
        s.setInt("Language", 1);
        s.setFloat("SoundVolume", 0.75f);
        s.setString("SceneTitle3", "two\tparts\nline");
        s.setString("SceneImage3", thumb);
        ASSERT_TRUE(s.flush().ok());
    }
    Outcome list = run({"list"});
    ASSERT_EQ(list.code, 0) << list.err;
    // Rows are sorted by key, not by order of writing. A long value shows its first 64 characters
    // and its full size, and tabs and newlines are escaped so that each entry stays on one line
    // with three fields.
    EXPECT_EQ(list.out, "Language\tint\t1\n"
                        "SceneImage3\tstring\t" + std::string(64, 'Q') + "... (5000 bytes)\n"
                        "SceneTitle3\tstring\ttwo\\tparts\\nline\n"
                        "SoundVolume\tfloat\t0.75\n");
    // get prints the whole value, raw.
    EXPECT_EQ(run({"get", "SceneImage3"}).out, thumb + "\n");
    EXPECT_EQ(run({"get", "SceneTitle3"}).out, "two\tparts\nline\n");
}

TEST_F(PrefsCommandTest, DeleteRemovesAndGetOfMissingKeyFails) {
    ASSERT_EQ(run({"set", "CurrentData", "int", "5"}).code, 0);
    ASSERT_EQ(run({"delete", "CurrentData"}).code, 0);
    Outcome get = run({"get", "CurrentData"});
    EXPECT_EQ(get.code, 1);
    EXPECT_EQ(get.out, "");
    EXPECT_NE(get.err.find("CurrentData"), std::string::npos);
    // Deleting a key that is not there succeeds, unlike getting one.
    EXPECT_EQ(run({"delete", "NeverThere"}).code, 0);
}

TEST_F(PrefsCommandTest, ReadingDoesNotCreateAStore) {
    // The folder itself goes too, so the last check proves that neither command made it again.
    std::filesystem::remove_all(dir.path());
    EXPECT_EQ(run({"list"}).code, 0);
    EXPECT_EQ(run({"get", "Language"}).code, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path()));
}

TEST_F(PrefsCommandTest, DashesAfterDoubleDashAreWords) {
    // Without the `--`, both the key and the value here would look like options.
    ASSERT_EQ(run({"set", "--", "-odd-key", "string", "--not-an-option"}).code, 0);
    EXPECT_EQ(run({"get", "--", "-odd-key"}).out, "--not-an-option\n");
}

TEST_F(PrefsCommandTest, UsageErrorsExitWithTwoAndChangeNothing) {
    // The empty case leaves just the option that run adds. 99999999999 does not fit a 32-bit int,
    // 12abc has text after its number, and nan and inf are refused although they are float
    // spellings. In the case with `--`, the later --data-dir counts as an extra word.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"get"},
        {"get", "a", "b"},
        {"list", "extra"},
        {"delete"},
        {"set", "k", "int"},
        {"set", "k", "int", "abc"},
        {"set", "k", "int", "12abc"},
        {"set", "k", "int", "99999999999"},
        {"set", "k", "float", ""},
        {"set", "k", "bool", "1"},
        {"list", "--verbose"},
        {"set", "k", "float", "nan"},
        {"set", "k", "float", "inf"},
        {"set", "k", "float", "-inf"},
        {"set", "", "int", "1"},
        {"get", ""},
        {"delete", ""},
        {"get", "--", "k", "--data-dir", "/tmp"},
        {"list", "--data-dir", "--data-dir", "/tmp"},
        {"list", "--data-dir="},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        Outcome o = run(args);
        EXPECT_EQ(o.code, 2);
        EXPECT_NE(o.err.find("usage:"), std::string::npos);
    }
    EXPECT_NE(run({"set", "k", "bool", "1"}).err.find("unknown type bool (int, float or string)"), std::string::npos);
    std::ostringstream out, err;
    // Called directly, since run would supply a folder first; here the option is the last word and
    // has no value.
    EXPECT_EQ(runPrefsCommand({"list", "--data-dir"}, out, err), 2);
    // The scratch folder began empty, so a store file here would mean that a refused command had
    // written.
    EXPECT_FALSE(std::filesystem::exists(dir / pw::kPrefsFileName));
}

TEST_F(PrefsCommandTest, UsesTheDefaultDataFolderWithoutDataDir) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards old just tells
    // whether the variable was set.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    std::ostringstream out, err;
    int code = runPrefsCommand({"set", "TovarinAds", "int", "3"}, out, err);
    // Restored before the assertion, which on failure leaves the test and would pass the changed
    // variable on to later tests.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "pomwick" / pw::kPrefsFileName));
}

TEST_F(PrefsCommandTest, UnreadableStoreIsAFailureNotAUsageError) {
    {
        std::ofstream garbage(dir / pw::kPrefsFileName);
        garbage << std::string(2000, 'x');
    }
    // A read and a change both have to fail on the garbage, with the file named in the error.
    for (auto args : std::vector<std::vector<std::string>>{{"list"}, {"set", "a", "int", "1"}}) {
        Outcome o = run(args);
        EXPECT_EQ(o.code, 1);
        EXPECT_NE(o.err.find(pw::kPrefsFileName), std::string::npos) << o.err;
    }
}

} // namespace

namespace {

// While a game plays on the folder, changes wait for it (the game would save over them, or show
// a slot as it was while the file holds another); looking goes on.
TEST_F(PrefsCommandTest, ChangesWaitWhileAGameHoldsTheFolderAndLookingGoesOn) {
    ASSERT_EQ(run({"set", "Language", "int", "3"}).code, 0);
    {
        // The lock is taken in this same process, and the command must still find the folder in
        // use. It is released at the end of the block.
        pw::DataDirLock game = pw::DataDirLock::acquire(dir.path());
        ASSERT_EQ(game.state(), pw::DataDirLock::State::Held);
        for (std::vector<std::string> change : {std::vector<std::string>{"set", "Language", "int", "5"},
                                                std::vector<std::string>{"delete", "Language"}}) {
            Outcome o = run(change);
            EXPECT_EQ(o.code, 1);
            EXPECT_NE(o.err.find("the game is open on"), std::string::npos) << o.err;
        }
        // Still 3: neither the refused set to 5 nor the refused delete touched the store.
        Outcome get = run({"get", "Language"});
        EXPECT_EQ(get.code, 0) << get.err;
        EXPECT_EQ(get.out, "3\n");
        EXPECT_EQ(run({"list"}).code, 0);
    }
    // The same words that failed above now pass, so it was the lock that stopped them.
    EXPECT_EQ(run({"set", "Language", "int", "5"}).code, 0) << "once the game has ended";
}

} // namespace
