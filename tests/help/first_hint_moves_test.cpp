// SPDX-License-Identifier: MIT
// The first hint's moves as a layout writes them: a typo is refused whole (the hint then stays
// away and says why), never half shown.
#include <gtest/gtest.h>

#include "help/first_hint_controller.h"

namespace {

using Move = FirstHintController::Move;

TEST(FirstHintMovesTest, ReadsTapsAndDragsAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        std::vector<Move> moves;
    };
    const Case cases[] = {
        {"tap Img_Category1", {{false, "Img_Category1", ""}}},
        {"tap A;  tap -305,-455 ; drag 0,235 GO_TrashCan",
         {{false, "A", ""}, {false, "-305,-455", ""}, {true, "0,235", "GO_TrashCan"}}},
        {"tap A;", {{false, "A", ""}}},
        {"", {}},
        {"tap", {}},
        {"tap A B", {}},
        {"drag A", {}},
        {"tap A; wave B", {}},
        {"Tap A", {}},
    };
    for (const Case& c : cases) {
        std::vector<Move> got = FirstHintController::ParseMoves(c.text);
        ASSERT_EQ(got.size(), c.moves.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].bDrag, c.moves[i].bDrag) << c.text;
            EXPECT_EQ(got[i].sFrom, c.moves[i].sFrom) << c.text;
            EXPECT_EQ(got[i].sTo, c.moves[i].sTo) << c.text;
        }
    }
}

} // namespace
