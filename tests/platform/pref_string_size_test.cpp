// SPDX-License-Identifier: MIT
#include "platform/prefs/pref_store.h"

#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace {

TEST(PrefStringSizeTest, LengthsOfStoredPendingAndAbsentValues) {
    pwtest::TempDir dir;
    auto file = dir.path() / "prefs.sqlite";
    {
        auto store = pw::PrefStore::open(file);
        ASSERT_TRUE(store) << store.error();
        store->setString("Big", std::string(200000, 'x'));
        store->setString("Small", "empty");
        store->setString("Blank", "");
        store->setInt("Number", 7);
        EXPECT_EQ(store->stringSize("Big"), 200000u);   // pending
        ASSERT_TRUE(store->flush());
    }
    auto store = pw::PrefStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->stringSize("Big"), 200000u);       // from the file
    EXPECT_EQ(store->stringSize("Small"), 5u);
    EXPECT_EQ(store->stringSize("Blank"), 0u);
    EXPECT_EQ(store->stringSize("Number"), std::nullopt);
    EXPECT_EQ(store->stringSize("Absent"), std::nullopt);
    store->setString("Big", "abc");
    EXPECT_EQ(store->stringSize("Big"), 3u);            // a pending write wins
    store->remove("Small");
    EXPECT_EQ(store->stringSize("Small"), std::nullopt);
    EXPECT_EQ(store->getString("Blank", "?"), "");
}

// A length learnt from the file is kept for the next opening of a slot list; a write or a delete
// of the key must replace it, before the flush (pending) and after it (stored).
TEST(PrefStringSizeTest, AKnownLengthFollowsWritesAndDeletes) {
    pwtest::TempDir dir;
    auto file = dir.path() / "prefs.sqlite";
    {
        auto store = pw::PrefStore::open(file);
        ASSERT_TRUE(store) << store.error();
        store->setString("Scene", std::string(5000, 's'));
        store->setString("Gone", std::string(3000, 'g'));
        store->setString("Typed", std::string(2000, 't'));
        ASSERT_TRUE(store->flush());
    }
    auto store = pw::PrefStore::open(file);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->stringSize("Scene"), 5000u);   // learnt from the row's header
    ASSERT_EQ(store->stringSize("Gone"), 3000u);
    ASSERT_EQ(store->stringSize("Typed"), 2000u);

    store->setString("Scene", std::string(7000, 'n'));
    store->remove("Gone");
    store->setInt("Typed", 4);
    EXPECT_EQ(store->stringSize("Scene"), 7000u);
    EXPECT_EQ(store->stringSize("Gone"), std::nullopt);
    EXPECT_EQ(store->stringSize("Typed"), std::nullopt);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->stringSize("Scene"), 7000u);
    EXPECT_EQ(store->stringSize("Gone"), std::nullopt);
    EXPECT_EQ(store->stringSize("Typed"), std::nullopt);
    EXPECT_EQ(store->getString("Scene", "").size(), 7000u);

    // A write taken back leaves the stored length.
    store->setString("Scene", "empty");
    store->revert("Scene");
    EXPECT_EQ(store->stringSize("Scene"), 7000u);

    // What the next run reads agrees.
    auto again = pw::PrefStore::open(file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->stringSize("Scene"), 7000u);
    EXPECT_EQ(again->stringSize("Gone"), std::nullopt);
}

} // namespace
