// SPDX-License-Identifier: MIT
// The editors' undo history: steps go back and forward, a new change drops what could be redone,
// equal states make no step, the oldest steps go beyond the depth, and nothing is kept once ended.
#include <gtest/gtest.h>

#include <string>

#include "core/edit_history.h"

namespace {

TEST(EditHistoryTest, UndoAndRedoWalkTheRecordedStates) {
    EditHistory<std::string> h;
    h.Begin("a");
    EXPECT_FALSE(h.CanUndo());
    EXPECT_TRUE(h.Record("b"));
    EXPECT_TRUE(h.Record("c"));
    EXPECT_EQ(h.Undo(), "b");
    EXPECT_EQ(h.Undo(), "a");
    EXPECT_EQ(h.Undo(), std::nullopt);
    EXPECT_EQ(h.Redo(), "b");
    EXPECT_EQ(h.Redo(), "c");
    EXPECT_EQ(h.Redo(), std::nullopt);
    EXPECT_EQ(*h.Present(), "c");
}

TEST(EditHistoryTest, AChangeAfterAnUndoDropsTheRedo) {
    EditHistory<std::string> h;
    h.Begin("a");
    h.Record("b");
    h.Record("c");
    h.Undo();
    EXPECT_TRUE(h.Record("d"));
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.Undo(), "b");
    EXPECT_EQ(h.Undo(), "a");
}

TEST(EditHistoryTest, AStateEqualToThePresentIsNoStep) {
    EditHistory<std::string> h;
    h.Begin("a");
    EXPECT_FALSE(h.Record("a"));
    EXPECT_FALSE(h.CanUndo());
}

TEST(EditHistoryTest, KeepsItsDepthAndForgetsTheOldestFirst) {
    struct Case { std::size_t depth; int changes; std::size_t undoable; int oldest; };
    for (Case c : {Case{100, 100, 100, 0}, Case{100, 150, 100, 50}, Case{EditHistory<int>::kDefaultDepth, 150, 150, 0}}) {
        EditHistory<int> h(c.depth);
        h.Begin(0);
        for (int i = 1; i <= c.changes; ++i) h.Record(i);
        EXPECT_EQ(h.UndoCount(), c.undoable) << c.depth << " " << c.changes;
        std::optional<int> last;
        while (auto s = h.Undo()) last = s;
        EXPECT_EQ(last, c.oldest) << c.depth << " " << c.changes;
    }
}

TEST(EditHistoryTest, NothingIsRecordedOutsideABegunHistory) {
    EditHistory<int> h;
    EXPECT_FALSE(h.Record(1));
    h.Begin(0);
    h.Record(1);
    h.End();
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.Record(2));
    EXPECT_EQ(h.Present(), nullptr);
}

} // namespace
