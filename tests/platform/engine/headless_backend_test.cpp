// SPDX-License-Identifier: MIT
// The headless backend is what makes scripts and tests repeat: every frame is 1/60 s, the wall
// clock and random seed are fixed, nothing is shown or played.
#include <gtest/gtest.h>

#include "platform/audio/recording_audio.h"
#include "platform/engine/backend.h"
#include "platform/input/input.h"

namespace {

// Creates a headless backend from given options and checks that what it reports is fixed, whatever
// machine runs the test. The event sink raises one counter from each of its three callbacks, so a
// single comparison with 0 after polling shows that none of them was called.
class NoEvents final : public pw::BackendEvents {
public:
    int heard = 0;
    void closed() override { ++heard; }
    void toBackground() override { ++heard; }
    void resized(int, int) override { ++heard; }
};

TEST(HeadlessBackendTest, FramesClockSeedAndOutputsAreFixed) {
    pw::BackendOptions o;
    o.width = 360;
    o.height = 640;
    auto b = pw::createHeadlessBackend(o);
    ASSERT_TRUE(b.ok()) << b.error();
    pw::EngineBackend& backend = **b;
    // Asked three times in a row, since a measured delta would vary between calls.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(backend.frameDelta(), 1.f / 60.f);
    EXPECT_TRUE(backend.fixedClock());
    EXPECT_FALSE(backend.shown());
    ASSERT_TRUE(backend.fixedLocalTime().has_value());
    EXPECT_EQ(backend.fixedLocalTime()->month, 6);
    EXPECT_NE(backend.defaultSeed(), 0u);
    EXPECT_EQ(backend.defaultLocale(), "en_US.UTF-8");
    EXPECT_FLOAT_EQ(backend.dpi(), 320);
    auto audio = backend.openAudio();
    EXPECT_NE(dynamic_cast<pw::RecordingAudioSystem*>(audio.get()), nullptr);
    auto r = backend.createRenderer();
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ((*r)->width(), 360);
    EXPECT_EQ((*r)->height(), 640);
    pw::Input input;
    NoEvents events;
    backend.pollEvents(input, events);
    EXPECT_EQ(events.heard, 0);
}

// The first test leaves dpi unset and gets 320; a value set in the options is returned as it is.
TEST(HeadlessBackendTest, AGivenDpiWins) {
    pw::BackendOptions o;
    o.dpi = 160;
    auto b = pw::createHeadlessBackend(o);
    ASSERT_TRUE(b.ok()) << b.error();
    EXPECT_FLOAT_EQ((*b)->dpi(), 160);
}

} // namespace
