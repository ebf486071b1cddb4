// SPDX-License-Identifier: MIT
// The scripted driver against the real game: what passes, what fails and how it says so.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/script/script_runner.h"
#include "tests/support/game_fixture.h"

namespace {

// Checks how script lines are split into words and how pw::ScriptRunner plays them against a
// started game. Most tests hand a list of lines to the fixture's run, then look at the result, 0
// for a pass and 1 for a failure, and at the text the runner wrote to out. Scripts usually wait
// for the 02.Main screen first, since later taps and expectations need the menu to be there. The
// dump tests read back the file that a script wrote.
TEST(ScriptLineTest, QuotesKeepSpacesAndEscapesBecomeCharacters) {
    EXPECT_EQ(pw::splitScriptLine(R"(expect text Txt_Info "Two\nlines here")"),
              (std::vector<std::string>{"expect", "text", "Txt_Info", "Two\nlines here"}));
    EXPECT_EQ(pw::splitScriptLine("  tap   OnClickCategory 3 "), (std::vector<std::string>{"tap", "OnClickCategory", "3"}));
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    // Each call starts a new game, so no screen or window carries over between cases, though all
    // runs of one test are given the same folder. A game that does not start gives -1, which
    // differs from the runner's 0 and 1 and so fails either expectation.
    int run(const std::vector<std::string>& lines) {
        auto e = pwtest::startGame(dir.path());
        if (!e) return -1;
        pw::ScriptRunner r(*e, out);
        return r.runLines(lines, "t.pws");
    }
    pwtest::TempDir dir;
    std::ostringstream out;
};

TEST_F(ScriptRunnerTest, PlaysThroughToTheSceneEditor) {
    EXPECT_EQ(run({"# comment", "expect screen 02.Main within 10", "wait 1", "tap OnClickRight", "tap OnClickAccept", "wait 1",
                   "tap OnClickPlay", "expect screen 04.Scene within 10", "expect music Music/Scene"}), 0) << out.str();
}

TEST_F(ScriptRunnerTest, TapsWaitForAWindowScalingOpenToStandStill) {
    // The age window scales open as the menu shows; taps given at once still land on its buttons.
    EXPECT_EQ(run({"expect screen 02.Main within 10", "tap OnClickRight", "tap OnClickAccept", "wait 1",
                   "expect hidden GO_WindowAge"}), 0) << out.str();
}

TEST_F(ScriptRunnerTest, AFailedExpectationNamesTheLineAndTheReason) {
    struct Case { std::vector<std::string> lines; const char* says; };
    const Case cases[] = {
        {{"expect screen 04.Scene within 0.5"}, "t.pws:1: expect screen 04.Scene within 0.5"},
        {{"expect screen 02.Main within 10", "tap OnClickCategory 3"}, "no visible button bound to OnClickCategory 3"},
        {{"expect screen 02.Main within 10", "expect hidden GO_WindowAge"}, "GO_WindowAge is shown"},
        {{"expect pref Language 3"}, "Language is not stored"},
        {{"bogus"}, "unknown command bogus"},
    };
    for (const Case& c : cases) {
        // The stream belongs to the fixture and keeps growing, so it is emptied before each case;
        // otherwise a message from an earlier case could satisfy the search below.
        out.str("");
        EXPECT_EQ(run(c.lines), 1);
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
    }
}

TEST_F(ScriptRunnerTest, AQuitPassesOnlyWhereTheScriptExpectsIt) {
    // Back in the menu quits: a script has to say so, and a script that expects the menu fails.
    struct Case { std::vector<std::string> lines; int result; const char* says; };
    const std::string menu = "expect screen 02.Main within 10";
    const Case cases[] = {
        {{menu, "key back", "expect quit"}, 0, "quit by game"},
        {{menu, "key back", "# gone", "", "expect quit"}, 0, "quit by game"},
        {{menu, "key back", "expect screen 02.Main"}, 1, "t.pws:2: key back\n  failed: the game quit here, but the script goes on: expect screen 02.Main"},
        {{menu, "key back"}, 1, "the game quit here, and the script does not expect it"},
        {{menu, "expect quit"}, 1, "the game is still running"},
        {{menu, "expect running", "tap OnClickRight", "expect running"}, 0, ""},
    };
    for (const Case& c : cases) {
        out.str("");
        EXPECT_EQ(run(c.lines), c.result) << c.lines.back() << "\n" << out.str();
        // The last case has an empty text, which is found in any output, so there only the result
        // counts.
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
    }
}

TEST_F(ScriptRunnerTest, ASoundCountsOnlyWhenPlayedAfterThePreviousStep) {
    // The age window's arrow clicks; an expectation or another step in between means the click
    // belonged to something earlier.
    struct Case { std::vector<std::string> lines; int result; };
    const std::string menu = "expect screen 02.Main within 10";
    // The second case shows that a wait does not end the time in which a sound counts. The others
    // show what does: an earlier "expect sound", an "expect shown" that only looks, or another
    // tap. The last one asks for a sound other than the one played.
    const Case cases[] = {
        {{menu, "tap OnClickRight", "expect sound Sounds/Click"}, 0},
        {{menu, "tap OnClickRight", "wait 0.5", "expect sound Sounds/Click"}, 0},
        {{menu, "tap OnClickRight", "expect sound Sounds/Click", "expect sound Sounds/Click"}, 1},
        {{menu, "tap OnClickRight", "expect shown GO_WindowAge", "expect sound Sounds/Click"}, 1},
        {{menu, "tap OnClickRight", "tap-at 0 -600", "expect sound Sounds/Click"}, 1},
        {{menu, "tap OnClickRight", "expect sound Sounds/Warning"}, 1},
    };
    for (const Case& c : cases) {
        out.str("");
        // Every case ends in an "expect sound" line, so the line before it is printed to tell them
        // apart. Each has at least three lines, which keeps the index in range.
        EXPECT_EQ(run(c.lines), c.result) << c.lines[c.lines.size() - 2] << "\n" << out.str();
        // A failing case must fail over the sound itself, not because an earlier step, such as
        // waiting for the menu, went wrong.
        if (c.result) {
            EXPECT_NE(out.str().find("was played since the last step"), std::string::npos) << out.str();
        }
    }
}

TEST_F(ScriptRunnerTest, DumpWritesTheNodeTree) {
    auto file = dir.path() / "tree.json";
    ASSERT_EQ(run({"expect screen 02.Main within 10", "dump " + file.string()}), 0) << out.str();
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The keys are searched with their quotes, so a longer key that merely contains one of them
    // does not count.
    for (const char* key : {"\"name\"", "\"shown\"", "\"position\"", "\"scale\"", "\"sibling\"", "\"sprite\"", "\"tint\"", "GO_Title0"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST_F(ScriptRunnerTest, DumpWritesIllFormedLabelsAsReplacementCharacters) {
    // The game is started here and not through run, because the label has to be changed after the
    // menu shows and before the dump.
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
    pw::Label* label = nullptr;
    // The pointer kept from this walk belongs to the running game's tree, so e must stay alive
    // while label is used.
    e->screens().root()->visit([&](pw::Node& n) {
        if (n.name() == "Txt_Privacy") label = n.label();
    });
    ASSERT_TRUE(label);
    // The byte FF can never occur in UTF-8, and E2 82 is the start of a three-byte character cut
    // off by the end of the text.
    label->text = "a\xFF b\xE2\x82";
    auto file = dir.path() / "tree.json";
    pw::ScriptRunner r(*e, out);
    ASSERT_EQ(r.runLines({"dump " + file.string()}, "t.pws"), 0) << out.str();
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // EF BF BD is U+FFFD in UTF-8. The lone FF becomes one replacement character, and the two
    // bytes of the cut-off character together become one, not two.
    EXPECT_NE(text.find("\"a\xEF\xBF\xBD b\xEF\xBF\xBD\""), std::string::npos) << text.substr(0, 200);
}

} // namespace
