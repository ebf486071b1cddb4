// SPDX-License-Identifier: MIT
// The device's opener: every program it starts is collected once it ends (no zombie is left),
// and one that cannot start or ends in failure is told.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include "platform/device/device.h"

namespace {

const std::string kAddress = "https://pomwick.example.com/privacy";

TEST(DeviceOpenerTest, FinishedOpenersAreCollectedAndFailuresTold) {
    struct Case { const char* program; bool fails; };
    for (Case c : {Case{"true", false}, Case{"false", true}, Case{"pomwick-no-such-opener", true}}) {
        pw::DeviceOptions o;
        o.headless = true;
        o.allowedAddresses = {kAddress};
        pw::Device d(o);
        d.setAddressGate([](std::function<void()> pass) { pass(); return true; });
        d.setOpener(c.program);
        std::vector<std::string> failed;
        d.onOpenFailed([&](const std::string& a) { failed.push_back(a); });
        ASSERT_TRUE(d.openAddress(kAddress)) << c.program;
        EXPECT_EQ(d.openedAddresses(), std::vector<std::string>{kAddress});
        // The frame loop collects it; here, a frame every 2 ms for up to two seconds.
        for (int i = 0; i < 1000 && d.openersRunning() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            d.reapOpeners();
        }
        EXPECT_EQ(d.openersRunning(), 0u) << c.program;
        EXPECT_EQ(failed, c.fails ? std::vector<std::string>{kAddress} : std::vector<std::string>{}) << c.program;
        // Nothing of ours is left to collect: no zombie, nothing still running.
        errno = 0;
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << c.program << ": a child was left behind";
        EXPECT_EQ(errno, ECHILD) << c.program;
    }
}

TEST(DeviceOpenerTest, HeadlessRunsStartNothingUnlessAnOpenerIsGiven) {
    pw::DeviceOptions o;
    o.headless = true;
    o.allowedAddresses = {kAddress};
    pw::Device d(o);
    d.setAddressGate([](std::function<void()> pass) { pass(); return true; });
    bool failed = false;
    d.onOpenFailed([&](const std::string&) { failed = true; });
    ASSERT_TRUE(d.openAddress(kAddress));
    EXPECT_EQ(d.openersRunning(), 0u);
    EXPECT_FALSE(failed);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

} // namespace
