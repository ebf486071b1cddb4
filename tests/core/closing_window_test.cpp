// SPDX-License-Identifier: MIT
// Every window of the game, once it has begun closing, takes no presses: each control still
// drawn in it is pressed while the card shrinks, and none of them runs its handler, moves its
// slider or opens its list. Played from a first start through the script driver, as a player
// reaches each window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/screen/screen_manager.h"
#include "platform/script/script_runner.h"
#include "tests/support/game_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The lines in reach are played before the controls are collected and those in close after, so the
// tap that starts the close must not be part of reach.
struct ClosingRow {
    const char* name;
    Lines reach;          // from a first start to the window shown
    const char* window;   // the node that carries the window's controller
    Lines close;          // what begins the close
};

const char* kAge = "expect screen 02.Main within 10";
Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Each path extends the one before it, and Join copies the lines at start-up. Objects in one
// source file are initialised from top to bottom, so a path must stay below the ones it uses, and
// kWindows below them all.
const Lines kMenu = {kAge, "wait 0.5", "tap OnClickRight", "tap OnClickAccept", "wait 0.5"};
const Lines kScene = Join({kMenu, {"tap OnClickPlay", "expect screen 04.Scene within 10", "wait 0.5"}});
// The tutorial opens by itself in a first start and would cover the editor, so it is closed, and
// its closing waited out, before other windows are reached.
const Lines kSceneFree = Join({kScene, {"tap OnClickClose", "wait 0.6"}});
const Lines kAvatar = Join({kSceneFree, {"tap OnClickAvatarSlot 0", "tap OnClickAvatarAdd", "expect screen 05.Avatar within 10",
                                         "wait 0.5"}});
const Lines kAvatarFree = Join({kAvatar, {"tap OnClickClose", "wait 0.6"}});

const ClosingRow kWindows[] = {
    {"Age", {kAge, "wait 0.5", "tap OnClickRight"}, "GO_WindowAge", {"tap OnClickAccept"}},
    {"Review", Join({kMenu, {"tap OnClickWindowReview", "wait 0.5"}}), "GO_WindowReview", {"tap OnClickClose"}},
    {"SceneTutorial", kScene, "GO_WindowTutorial", {"tap OnClickClose"}},
    {"SceneSettings", Join({kSceneFree, {"tap OnClickMenu", "tap OnClickSetting", "wait 0.5"}}), "GO_WindowSetting",
     {"tap OnClickClose"}},
    {"SceneMoreGames", Join({kSceneFree, {"tap OnClickMenu", "tap OnClickMoreApps", "wait 0.5"}}), "GO_WindowMoreApps",
     {"tap OnClickClose"}},
    {"SceneMessage", Join({kSceneFree, {"tap OnClickCategory 2", "tap-item 1 C", "tap OnClickDelete", "wait 0.5"}}),
     "GO_WindowInfo", {"tap OnClickClose"}},
    {"SaveLoad", Join({kSceneFree, {"tap OnClickMenu", "tap OnClickSaveLoad", "wait 0.5"}}), "GO_SaveLoad",
     {"tap OnClickSaveLoadExit"}},
    {"AvatarTutorial", kAvatar, "GO_WindowTutorial", {"tap OnClickClose"}},
    {"AvatarMessage", Join({kAvatarFree, {"tap OnClickMenu", "tap OnClickInit", "wait 0.5"}}), "GO_WindowInfo",
     {"tap OnClickClose"}},
    {"AvatarSettings", Join({kAvatarFree, {"tap OnClickMenu", "tap OnClickSetting", "wait 0.5"}}), "GO_WindowSetting",
     {"tap OnClickClose"}},
};

// Googletest finds this by the type's namespace and prints the row's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const ClosingRow& r, std::ostream* os) { *os << r.name; }

// Looks under both the screen and the persistent root. Inactive nodes of the same name are passed
// over, and since a visit cannot be stopped early, the check on found keeps the first match.
pw::Node* FindShown(pw::Engine& e, const std::string& name) {
    pw::Node* found = nullptr;
    for (pw::Node* root : {e.screens().root(), &e.screens().persistentRoot()})
        if (root)
            root->visit([&](pw::Node& n) {
                if (!found && n.name() == name && n.activeInHierarchy()) found = &n;
            });
    return found;
}

class ClosingWindow : public testing::TestWithParam<ClosingRow> {};

TEST_P(ClosingWindow, TakesNoPresses) {
    const ClosingRow& row = GetParam();
    pwtest::TempDir dir;
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    std::ostringstream out;
    pw::ScriptRunner run(*e, out);
    auto play = [&](const std::vector<std::string>& lines) { return pwtest::playLines(run, lines); };
    ASSERT_EQ(play(row.reach), "");
    pw::Node* window = FindShown(*e, row.window);
    ASSERT_NE(window, nullptr);
    // The close may destroy the node, so from here on the window is reached through this
    // reference, which is tested before each use.
    pw::NodeRef windowRef = window->ref();

    // Every control of the window shown now; each button counts its clicks.
    struct Control {
        pw::NodeRef node;
        // Shared, because the control is copied into the vector while the button's handler holds
        // the counter as well; both must see the same number.
        std::shared_ptr<int> clicks = std::make_shared<int>(0);
        float slider = 0;
    };
    std::vector<Control> controls;
    window->visit([&](pw::Node& n) {
        if (!n.activeInHierarchy() || !(n.button() || n.slider() || n.dropdown() || n.inputField())) return;
        Control c{n.ref()};
        // The handler is wrapped, not replaced: the earlier one still runs after the count,
        // otherwise the close button would no longer close the window.
        if (pw::Button* b = n.button())
            b->onClick = [clicks = c.clicks, was = b->onClick] {
                ++*clicks;
                if (was) was();
            };
        if (n.slider()) c.slider = n.slider()->value;
        controls.push_back(c);
    });
    ASSERT_FALSE(controls.empty());

    ASSERT_EQ(play(row.close), "");
    ASSERT_TRUE(windowRef.get() && windowRef.get()->activeInHierarchy()) << "the close should still be running";
    // The tap that began the close went through a wrapped handler and was counted, so the counters
    // start again here.
    for (Control& c : controls) *c.clicks = 0;

    // Gives the middle of the part that is really visible, after clipping, or nothing if the node
    // has no visible hit area in the last drawn frame.
    auto centre = [&](pw::Node& n) -> std::optional<pw::Vec2> {
        for (const pw::HitItem& h : e->renderer().hitItems())
            if (h.node.get() == &n) {
                pw::Rect r = h.screen.intersect(h.clip);
                if (!r.empty()) return pw::Vec2{r.x + r.w / 2, r.y + r.h / 2};
            }
        return std::nullopt;
    };
    // The topmost hit may be a child of the control, such as its label, so the parents are walked
    // up until the control is found.
    auto reaches = [&](pw::Vec2 px, pw::Node& target) {
        for (pw::Node* n = e->input().hitTest(e->renderer().hitItems(), px); n; n = n->parent())
            if (n == &target) return true;
        return false;
    };
    int reached = 0;
    for (Control& c : controls) {
        pw::Node* n = c.node.get();
        // Each control takes two frames of the running animation, so the window may finish closing
        // before the list is through.
        if (!windowRef.get() || !windowRef.get()->activeInHierarchy()) break;   // the close is over
        if (!n || !n->activeInHierarchy()) continue;
        auto px = centre(*n);
        if (!px) continue;
        bool downReaches = reaches(*px, *n);
        e->input().pointerDown(*px);
        e->step();
        // The card shrinks between the two frames, so a point that lay on the control at the press
        // may miss it at the release. Only presses that hit at both ends count as reached.
        bool upReaches = reaches(*px, *n);
        e->input().pointerUp(*px);
        e->step();
        if (downReaches && upReaches) ++reached;
        EXPECT_EQ(*c.clicks, 0) << n->name() << " took a press while its window closed";
        if (n->slider()) {
            // Compared with the value taken before the close began, so a press that drags the
            // slider shows up.
            EXPECT_EQ(n->slider()->value, c.slider) << n->name();
        }
        if (n->dropdown()) {
            EXPECT_FALSE(n->dropdown()->expanded) << n->name();
        }
    }
    // Not a check that cannot fail: presses did land on the window's controls.
    EXPECT_GT(reached, 0);
    // The presses must not hold up the close either: it still has to end, with the window hidden
    // or destroyed.
    pwtest::runSeconds(*e, 0.6f);
    EXPECT_TRUE(!windowRef.get() || !windowRef.get()->activeInHierarchy());
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryWindow, ClosingWindow, testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
