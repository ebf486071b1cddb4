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

} // namespace
