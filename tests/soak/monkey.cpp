// SPDX-License-Identifier: MIT
// The monkey soak: random taps, drags, Back presses and text (valid, invalid and hostile) over
// every screen of the headless game, with the game's invariants checked after every frame.
//   pomwick_monkey [--actions N] [--seed S] [--report-every N] [--jump-every N] [--draw-every N]
//                  [--lock-store-every N]
// With --lock-store-every, another connection holds the store's write lock during every other
// stretch of N actions, so that saves and settings fail there and are told as failures.
// Every frame is stepped and checked; the pixels of one frame in --draw-every (default 4) are drawn,
// and of every frame whose picture the game asks for (captures, GIFs).
// Exit 0 when every invariant held; 1 with the first violation, the action number and the seed.

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "avatar/a_info_controller.h"
#include "core/more_apps_controller.h"
#include "core/review_controller.h"
#include "core/setting_controller.h"
#include "core/singleton.h"
#include "core/store_notice_controller.h"
#include "help/paged_tutorial.h"
#include "platform/base/parse_number.h"
#include "platform/base/utf8.h"
#include "platform/input/input.h"
#include "scene/s_info_controller.h"
#include "tests/support/game_fixture.h"
#include "tests/support/store_lock.h"

namespace {

long secondsSince(std::chrono::steady_clock::time_point t) {
    return long(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - t).count());
}

/// What the allocator has handed out and not had back: resident memory less fragmentation.
long heapInUseKiB() {
    struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

/// Freed memory the allocator keeps in its arenas: what trimming could not give back (fragments).
long heapFreeKiB() {
    struct mallinfo2 m = mallinfo2();
    return long(m.fordblks / 1024);
}

/// Resident memory that no file backs (heap, pixels), as /proc/self/status counts it.
long anonymousKiB() {
    std::ifstream f("/proc/self/status");
    std::string word;
    long kib = 0;
    while (f >> word)
        if (word == "RssAnon:") { f >> kib; break; }
    return kib;
}

long residentKiB() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

template <typename... T>
bool anyShown(pw::Engine& e) {
    bool shown = false;
    for (pw::Node* root : e.roots())
        if (root)
            root->visit([&](pw::Node& n) {
                for (auto& b : n.behaviours())
                    if (((dynamic_cast<T*>(b.get()) != nullptr) || ...) && n.activeInHierarchy()) shown = true;
            });
    return shown;
}

/// Every invariant of a frame; "" when all hold.
std::string checkInvariants(pw::Engine& e) {
    // The node tree: each child knows its parent, every node has a name, no node twice.
    std::string fault;
    std::set<const pw::Node*> seen;
    std::function<void(pw::Node&)> walk = [&](pw::Node& n) {
        if (!fault.empty()) return;
        if (!seen.insert(&n).second) fault = "node " + n.name() + " reached twice";
        if (n.name().empty()) fault = "a node without a name under " + (n.parent() ? n.parent()->name() : "the root");
        if (!pw::isValidUtf8(n.name())) fault = "a node name that is not UTF-8";
        if (pw::InputField* f = n.inputField(); f && !pw::isValidUtf8(f->text)) fault = n.name() + " holds invalid UTF-8";
        for (std::size_t i = 0; i < n.childCount(); ++i) {
            pw::Node* c = n.child(i);
            if (!c) { fault = n.name() + " has a null child"; return; }
            if (c->parent() != &n) fault = c->name() + " does not know its parent " + n.name();
            walk(*c);
        }
    };
    for (pw::Node* root : e.roots())
        if (root) walk(*root);
    if (!fault.empty()) return fault;

    Singleton* s = Singleton::instance;
    if (!s) return e.screens().activeName() == "01.Intro" ? "" : "no global state on " + e.screens().activeName();
    // Window flags say what is shown.
    struct Flag { const char* name; bool value; bool shown; };
    const Flag flags[] = {
        {"bShowSettingPopup", s->bShowSettingPopup, anyShown<SettingController>(e)},
        {"bShowReviewPopup", s->bShowReviewPopup, anyShown<ReviewController>(e)},
        {"bShowMoreAppsPopup", s->bShowMoreAppsPopup, anyShown<MoreAppsController>(e)},
        {"bShowTutorialPopup", s->bShowTutorialPopup, anyShown<PagedTutorial>(e)},
        {"bShowInfoPopup", s->bShowInfoPopup, anyShown<AInfoController, SInfoController, StoreNoticeController>(e)},
    };
    bool anyFlag = false;
    for (const Flag& f : flags) {
        anyFlag = anyFlag || f.value;
        if (f.value != f.shown)
            return std::string(f.name) + " is " + (f.value ? "set" : "clear") + " but its window is " +
                   (f.shown ? "shown" : "hidden") + " on " + e.screens().activeName();
    }
    // Game time runs whenever no window that pauses it is open.
    if (!anyFlag && !s->bShowInfoPopup && e.clock().timeScale() != 1.0f &&
        !anyShown<SettingController, ReviewController, MoreAppsController, PagedTutorial, AInfoController,
                   SInfoController, StoreNoticeController>(e))
        return "game time scale " + std::to_string(e.clock().timeScale()) + " with no window open on " +
               e.screens().activeName();
    return {};
}

const char* kTexts[] = {
    "Hi", "\xF0\x9F\x90\xB1\xF0\x9F\x8C\x88", "caf\xC3\xA9", "\xE3\x81\x82\xE3\x81\x84", "\xFF\xFE", "a\xC0\xAF",
    "\xED\xA0\x80", "\x1B[2J", "line\nbreak", "\t", "0123456789", "\xE2\x82",
    "a long line of typing that goes on and on past the end of any bubble or title field there is",
};

} // namespace

int main(int argc, char** argv) {
    long actions = 2000, reportEvery = 0, jumpEvery = 400, drawEvery = 4, lockEvery = 0;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        auto v = pw::parseInt(argv[i + 1]);
        if (!v || *v < 0) { std::cerr << "pomwick_monkey: " << a << " wants a number\n"; return 2; }
        if (a == "--actions") actions = *v;
        else if (a == "--seed") seed = unsigned(*v);
        else if (a == "--report-every") reportEvery = *v;
        else if (a == "--jump-every") jumpEvery = std::max(1, *v);
        else if (a == "--draw-every") drawEvery = std::max(1, *v);
        else if (a == "--lock-store-every") lockEvery = *v;
        else {
            std::cerr << "usage: pomwick_monkey [--actions N] [--seed S] [--report-every N] [--jump-every N] [--draw-every N]"
                         " [--lock-store-every N]\n";
            return 2;
        }
    }
    std::mt19937 rng(seed);
    bool jumpDue = false;
    std::string lastJump = "none";
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };

    pwtest::TempDir data;
    auto engine = pwtest::startGame(data.path(), "en_US.UTF-8", "01.Intro", 0, 0, int(drawEvery));
    if (!engine) return 1;
    pw::Engine& e = *engine;
    const float w = float(e.renderer().width()), h = float(e.renderer().height());
    auto randomPoint = [&] { return pw::Vec2{float(pick(int(w))), float(pick(int(h)))}; };
    auto frames = [&](int n, long action) -> bool {
        for (int i = 0; i < n; ++i) {
            e.step();
            if (std::string f = checkInvariants(e); !f.empty()) {
                std::cerr << "pomwick_monkey: action " << action << " (seed " << seed << "): " << f
                          << " (last jump: " << lastJump << ")\n";
                return false;
            }
        }
        return true;
    };

    const char* screens[] = {"02.Main", "04.Scene", "05.Avatar"};
    const auto started = std::chrono::steady_clock::now();
    long startKiB = 0, peakKiB = 0;

    std::unique_ptr<pwtest::StoreLock> lock;
    for (long k = 0; k < actions; ++k) {
        if (e.quitRequested()) {
            // The monkey found the Exit button: a new launch on the same saved data.
            lock.reset();
            if (!e.restart()) return 1;
        }
        if (bool locked = lockEvery > 0 && (k / lockEvery) % 2 == 1; locked != bool(lock)) {
            lock = locked ? std::make_unique<pwtest::StoreLock>(e.prefs().file()) : nullptr;
            if (lock && !lock->held()) { std::cerr << "pomwick_monkey: cannot lock the store\n"; return 1; }
        }
        // Now and then jump to a screen, so every screen gets its share of the actions; only as the
        // game itself changes screens: with no window open, from a screen the player plays on (the
        // intro and the loading screen have their own load of the next screen in flight, which
        // would replace the one jumped to), and with no change pending.
        Singleton* s = Singleton::instance;
        bool windowOpen = s && (s->bShowSettingPopup || s->bShowInfoPopup || s->bShowTutorialPopup ||
                                s->bShowMoreAppsPopup || s->bShowReviewPopup);
        const std::string& here = e.screens().activeName();
        bool steady = (here == "02.Main" || here == "04.Scene" || here == "05.Avatar") && !e.screens().switchPending();
        if (k % jumpEvery == 0) jumpDue = true;
        if (jumpDue && s && !windowOpen && steady) {
            jumpDue = false;
            const char* screen = screens[pick(3)];
            Singleton::instance->SetAvatarEdit(pick(2997));
            Singleton::instance->SetLoadState(screen[1] == '5' ? 2 : screen[1] == '4' ? 1 : 0);
            lastJump = std::string(screen) + " at action " + std::to_string(k) + " from " + e.screens().activeName();
            if (!pwtest::openScreen(e, screen)) {
                std::cerr << "pomwick_monkey: " << screen << ": " << e.screens().lastError() << "\n";
                return 1;
            }
        }
        int what = pick(100);
        if (what < 45) {
            // A tap on a button that is shown, as a child would find one.
            std::vector<pw::Node*> buttons;
            e.screens().root()->visit([&](pw::Node& n) {
                if (n.button() && n.activeInHierarchy() && !n.worldRect().empty()) buttons.push_back(&n);
            });
            pw::Vec2 px = randomPoint();
            if (!buttons.empty()) {
                pw::Rect r = buttons[std::size_t(pick(int(buttons.size())))]->worldRect();
                px = e.renderer().mainCamera().toScreen({r.x + r.w / 2, r.y + r.h / 2});
            }
            e.input().pointerDown(px);
            if (!frames(1, k)) return 1;
            e.input().pointerUp(px);
        } else if (what < 60) {
            pw::Vec2 px = randomPoint();
            e.input().pointerDown(px);
            if (!frames(1, k)) return 1;
            e.input().pointerUp(px);
        } else if (what < 75) {
            pw::Vec2 a = randomPoint(), b = randomPoint();
            int steps = 1 + pick(12);
            e.input().pointerDown(a);
            for (int i = 1; i <= steps; ++i) {
                if (!frames(1, k)) return 1;
                e.input().pointerMove(a + (b - a) * (float(i) / float(steps)));
            }
            e.input().pointerUp(b);
        } else if (what < 82) {
            e.input().backKey();
        } else if (what < 92) {
            e.input().textInput(kTexts[pick(int(std::size(kTexts)))]);
        } else {
            if (!frames(pick(90), k)) return 1;
        }
        if (!frames(1 + pick(4), k)) return 1;
        if (k == 1000) startKiB = residentKiB();
        peakKiB = std::max(peakKiB, residentKiB());
        if (reportEvery > 0 && (k + 1) % reportEvery == 0) {
            long resident = residentKiB(), anonymous = anonymousKiB();
            // What the allocator keeps of freed memory goes back to the system: the resident
            // memory after it is what the game holds, which must not grow.
            malloc_trim(0);
            std::cout << "actions " << k + 1 << " resident " << resident << " KiB (anonymous " << anonymous
                      << ", heap in use " << heapInUseKiB() << ", resident after trimming the heap " << residentKiB()
                      << ", left free in the heap " << heapFreeKiB() << " KiB) on " << e.screens().activeName() << " after " << secondsSince(started) << " s"
                      << std::endl;
        }
    }
    long seconds = secondsSince(started);
    std::cout << "pomwick_monkey: " << actions << " actions, seed " << seed << ", resident after 1000 actions "
              << startKiB << " KiB, peak " << peakKiB << " KiB, at the end " << residentKiB() << " KiB; " << seconds
              << " s, " << (seconds > 0 ? actions / seconds : actions) << " actions/s\n";
    return 0;
}
