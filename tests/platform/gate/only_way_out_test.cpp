// Nothing leaves the game except through the device's opener, which asks the parental gate
// first: no other code starts a program, hands an address to the desktop or to SDL.
#include <gtest/gtest.h>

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
                                           "x-www-browser"};
    const std::filesystem::path opener = kRoot / "platform" / "device" / "device.cpp";
    std::vector<std::string> found;
    for (const char* dir : {"app", "core", "catalogue", "avatar", "scene", "storage", "capture", "help", "platform"}) {
        if (!std::filesystem::exists(kRoot / dir)) continue;
        for (auto& f : std::filesystem::recursive_directory_iterator(kRoot / dir)) {
            auto ext = f.path().extension();
            if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h") || f.path() == opener) continue;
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

} // namespace
