// SPDX-License-Identifier: MIT
// Nothing leaves the game except through the device's opener, which asks the parental gate
// first: no other code starts a program, hands an address to the desktop or to SDL.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/device.h"

namespace {

const std::filesystem::path kRoot = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();

TEST(OnlyWayOut, NoOtherCodeStartsProgramsOrOpensAddresses) {
    // Calls that start another program or open something outside the game.
    const std::vector<std::string> ways = {"xdg-open", "SDL_OpenURL", "posix_spawn", "popen(", "std::system(",
                                           " system(", "execv", "execl", "fork(", "gio open", "sensible-browser",
                                           "x-www-browser", "window.open", "pomwickPage.open"};
    // The device's opener, and the browser's, which the engine hands to the device alone.
    const std::vector<std::filesystem::path> openers = {kRoot / "platform" / "device" / "device.cpp",
                                                        kRoot / "platform" / "engine" / "browser_backend.cpp",
                                                        kRoot / "platform" / "engine" / "browser_backend.js"};
    std::vector<std::string> found;
    for (const char* dir : {"app", "core", "catalogue", "avatar", "scene", "storage", "capture", "help", "platform"}) {
        if (!std::filesystem::exists(kRoot / dir)) continue;
        for (auto& f : std::filesystem::recursive_directory_iterator(kRoot / dir)) {
            auto ext = f.path().extension();
            if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".js")) continue;
            if (std::find(openers.begin(), openers.end(), f.path()) != openers.end()) continue;
            std::ifstream in(f.path());
            std::stringstream ss;
            ss << in.rdbuf();
            std::string text = ss.str();
            for (const std::string& w : ways)
                if (text.find(w) != std::string::npos) found.push_back(f.path().lexically_relative(kRoot).string() + ": " + w);
        }
    }
    EXPECT_TRUE(found.empty()) << "a way out of the game that skips the parental gate:\n"
                               << [&] { std::string s; for (auto& f : found) s += "  " + f + "\n"; return s; }();
}

TEST(OnlyWayOut, WithoutAGateNothingOpens) {
    pw::DeviceOptions o;
    o.headless = true;
    o.allowedAddresses = {"https://pomwick.example.com/privacy"};
    pw::Device d(o);
    EXPECT_FALSE(d.openAddress("https://pomwick.example.com/privacy"));
    EXPECT_TRUE(d.openedAddresses().empty());

    std::function<void()> pass;
    d.setAddressGate([&](std::function<void()> p) { pass = std::move(p); return true; });
    EXPECT_FALSE(d.openAddress("https://elsewhere.example.com/"));   // not one of the game's: not even asked
    EXPECT_FALSE(pass);
    EXPECT_TRUE(d.openAddress("https://pomwick.example.com/privacy"));
    EXPECT_TRUE(d.openedAddresses().empty());   // asked, not yet answered
    pass();
    EXPECT_EQ(d.openedAddresses(), std::vector<std::string>{"https://pomwick.example.com/privacy"});
}

TEST(OnlyWayOut, ABackendsOpenerOpensOnlyWhatTheGateLetThrough) {
    // The browser's window.open stands in for the desktop's opener: only after the right answer,
    // and never in a headless run.
    for (bool headless : {false, true}) {
        pw::DeviceOptions o;
        o.headless = headless;
        o.allowedAddresses = {"https://pomwick.example.com/privacy"};
        pw::Device d(o);
        std::vector<std::string> opened;
        d.onOpenAddress([&](const std::string& a) { opened.push_back(a); });
        std::function<void()> pass;
        d.setAddressGate([&](std::function<void()> p) { pass = std::move(p); return true; });
        EXPECT_FALSE(d.openAddress("https://elsewhere.example.com/"));
        ASSERT_TRUE(d.openAddress("https://pomwick.example.com/privacy"));
        EXPECT_TRUE(opened.empty()) << "opened before the gate's answer";
        pass();
        EXPECT_EQ(opened, headless ? std::vector<std::string>{} : std::vector<std::string>{"https://pomwick.example.com/privacy"});
        EXPECT_EQ(d.openedAddresses(), std::vector<std::string>{"https://pomwick.example.com/privacy"});
    }
}

} // namespace
