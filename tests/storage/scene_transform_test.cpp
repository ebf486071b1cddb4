// SPDX-License-Identifier: MIT
// The sizes and turns kept beside a saved scene: they read back exactly as written, a damaged or
// stale text is ignored whole (every object at 1x, upright), and changes stay within the limits.
#include <gtest/gtest.h>

#include <cmath>

#include "storage/scene_transform.h"

namespace {

using Counts = std::array<std::size_t, SceneTransforms::kCategoryCount>;

// Fills three of the five categories and leaves 2 and 4 empty, so the per-category counts are 2,
// 3, 0, 1, 0. The values include both size limits, 0.4 and 2.5, the half turn 180, and fractions
// such as 0.73205 that must survive the trip through text.
SceneTransforms Sample() {
    SceneTransforms t;
    t.V_Objects[0] = {{1.25f, -30}, {1, 0}};
    t.V_Objects[1] = {{0.4f, 180}, {2.5f, 12.5f}, {1.1f, -179.5f}};
    t.V_Objects[3] = {{0.73205f, 90}};
    return t;
}

TEST(SceneTransformTest, TextReadsBackAsWritten) {
    SceneTransforms t = Sample();
    std::string text = SceneTransformsToText(t);
    auto back = SceneTransformsFromText(text);
    // Stops the test on a failed parse, because the next line dereferences the result.
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, t);
    EXPECT_EQ(text.substr(0, text.find('\n')), "SceneTransform 1");
    EXPECT_EQ(SceneTransformKey(42), "SceneTransform42");
}

TEST(SceneTransformTest, DamagedTextsAreRefusedWhole) {
    // Valid text from which the extra-line and cut-off cases are built, so each differs from an
    // accepted text by that damage alone.
    const std::string good = SceneTransformsToText(Sample());
    struct Case { const char* why; std::string text; };
    const Case cases[] = {
        {"empty", ""},
        {"another version", "SceneTransform 2\n0\n0\n0\n0\n0"},
        {"a line short", "SceneTransform 1\n0\n0\n0\n0"},
        {"a line more", good + "\n0"},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"count above its pairs", "SceneTransform 1\n2 1 0\n0\n0\n0\n0"},
        {"count below its pairs", "SceneTransform 1\n1 1 0 1 0\n0\n0\n0\n0"},
        {"negative count", "SceneTransform 1\n-1\n0\n0\n0\n0"},
        {"huge count", "SceneTransform 1\n999999999\n0\n0\n0\n0"},
        {"no number", "SceneTransform 1\n1 big 0\n0\n0\n0\n0"},
        {"nan", "SceneTransform 1\n1 nan 0\n0\n0\n0\n0"},
        {"size above the limit", "SceneTransform 1\n1 9 0\n0\n0\n0\n0"},
        {"size below the limit", "SceneTransform 1\n1 0.01 0\n0\n0\n0\n0"},
        {"turn beyond half a turn", "SceneTransform 1\n1 1 720\n0\n0\n0\n0"},
        {"two blanks", "SceneTransform 1\n1  1 0\n0\n0\n0\n0"},
        {"windows line ends", "SceneTransform 1\r\n0\r\n0\r\n0\r\n0\r\n0"},
    };
    for (const Case& c : cases) EXPECT_FALSE(SceneTransformsFromText(c.text)) << c.why;
}

TEST(SceneTransformTest, ALoadedSceneTakesOnlyTransformsThatFitIt) {
    const SceneTransforms t = Sample();
    const std::string text = SceneTransformsToText(t);
    const Counts fits{2, 3, 0, 1, 0};
    EXPECT_EQ(SceneTransformsFor(text, fits), t);
    // Absent, damaged, or from a scene with other counts: identities, one per object.
    for (std::optional<std::string_view> stored : {std::optional<std::string_view>(), std::optional<std::string_view>("junk"),
                                                   std::optional<std::string_view>(text)}) {
        // The intact text is paired with counts that expect 2 objects in category 1, where it
        // holds 3, so only the mismatch can reject it. The absent and junk texts keep the matching
        // counts.
        const Counts other = stored && *stored == text ? Counts{2, 2, 0, 1, 0} : fits;
        SceneTransforms got = SceneTransformsFor(stored, other);
        EXPECT_TRUE(got.IsIdentity());
        // Being neutral is not enough: the fallback must also hold one entry per object in each
        // category.
        EXPECT_TRUE(got.Fits(other));
    }
}

TEST(SceneTransformTest, ChangesStayWithinTheLimits) {
    struct Case { float factor, turn, wantScale, wantTurn; };
    // Sizes are clamped to 0.4 through 2.5, while a zero or NaN factor leaves the size alone, and
    // the turn of 10 beside NaN still applies. Turns wrap by whole circles into the range above
    // -180 up to and including 180: 200 - 360 gives -160, and -180 becomes 180.
    const Case cases[] = {
        {1.5f, 0, 1.5f, 0},     {10, 0, 2.5f, 0},         {0.01f, 0, 0.4f, 0},  {0, 0, 1, 0},
        {1, 200, 1, -160},      {1, -190, 1, 170},        {1, 180, 1, 180},     {1, -180, 1, 180},
        {1, 720 + 15, 1, 15},   {std::nanf(""), 10, 1, 10},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh identity, so the expected values are the factor and turn
        // themselves after limiting.
        ObjectTransform t = ObjectTransform{}.Changed(c.factor, c.turn);
        EXPECT_FLOAT_EQ(t.fScale, c.wantScale) << c.factor << " " << c.turn;
        EXPECT_FLOAT_EQ(t.fTurnDegrees, c.wantTurn) << c.factor << " " << c.turn;
    }
}

} // namespace
