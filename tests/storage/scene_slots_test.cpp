// SPDX-License-Identifier: MIT
#include "storage/scene_slots.h"

#include <gtest/gtest.h>

namespace {

// Pins the storage keys, slot labels, page input and page arithmetic of the scene slots to literal
// values. Keys carry the plain zero-based number, while labels group thousands with commas and
// turn 0 into an empty text.
TEST(SceneSlotsTest, KeysAndLabels) {
    EXPECT_EQ(SceneDataKey(0), "SceneData0");
    EXPECT_EQ(SceneTitleKey(2996), "SceneTitle2996");
    EXPECT_EQ(SceneImageKey(17), "SceneImage17");
    const std::pair<int, const char*> labels[] = {
        {1, "1"}, {999, "999"}, {1000, "1,000"}, {1234, "1,234"}, {2997, "2,997"}, {1000000, "1,000,000"}, {0, ""},
    };
    for (auto [n, text] : labels) EXPECT_EQ(FormatSlotNumber(n), text) << n;
}

TEST(SceneSlotsTest, PageFieldTakesWholeNumbersFrom1To999) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1}, {"334", 334}, {"999", 999}, {"007", 7},
        {"0", std::nullopt}, {"1000", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
        {"12a", std::nullopt}, {"-3", std::nullopt}, {" 5", std::nullopt}, {"9999999999", std::nullopt},
    };
    for (auto [text, page] : cases) EXPECT_EQ(ParsePageNumber(text), page) << text;
}

// The argument is a slot index, rounded down to a multiple of three: 2996 / 3 is 998, and 998 * 3
// gives 2994. The 999 accepted pages of three slots make the 2997 total.
TEST(SceneSlotsTest, PagesHoldThreeSlots) {
    EXPECT_EQ(FirstSlotOfPage(0), 0);
    EXPECT_EQ(FirstSlotOfPage(7), 6);
    EXPECT_EQ(FirstSlotOfPage(2996), 2994);
    EXPECT_EQ(SceneSlots::iSaveDataMax, 2997);
}

} // namespace
