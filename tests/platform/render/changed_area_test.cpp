// SPDX-License-Identifier: MIT
// Which areas a frame draws again: every pixel that may differ from the last frame must lie in
// one of them, and a frame that changed nothing draws nothing.
#include <gtest/gtest.h>

#include <map>

#include "platform/render/changed_area.h"

namespace {

using pw::DrawnItem;
using pw::PixelRect;

// Feeds invented frames to findChangedAreas and rectangles to mergeAreas, and checks the areas
// that come back. A Frame gives each item a look number, diff passes both item lists on with a
// callback that compares looks, and covered asks whether one area holds a whole rectangle. The
// results are limited from both sides: changes have to be covered, while the pixels drawn again or
// the number of areas stay bounded.
const PixelRect kTarget{0, 0, 1000, 1000};

/// Items by key with a "look" each; the same key and look draw alike.
struct Frame {
    // Runs in parallel with looks: items[i] is drawn with looks[i]. Fill both through add, since
    // diff uses an item's index to find its look.
    std::vector<DrawnItem> items;
    std::vector<int> looks;
    Frame& add(std::uint64_t key, PixelRect box, int look = 0) {
        items.push_back({key, box});
        looks.push_back(look);
        return *this;
    }
};

pw::ChangedAreas diff(const Frame& was, const Frame& now) {
    // p is an index into the earlier frame and c one into the new frame, so the two must not be
    // exchanged.
    return pw::findChangedAreas(was.items, now.items, [&](std::size_t p, std::size_t c) { return was.looks[p] == now.looks[c]; },
                                kTarget);
}

// The rectangle has to lie within a single area. One that is covered only by several areas
// together counts as not covered.
bool covered(const pw::ChangedAreas& a, PixelRect r) {
    if (a.everything) return true;
    for (const PixelRect& x : a.areas)
        if (x.intersect(r) == r) return true;
    return false;
}

TEST(ChangedAreaTest, WhatChangedIsCoveredAndNothingElse) {
    const PixelRect a{10, 10, 50, 50}, b{40, 40, 50, 50}, c{500, 500, 30, 30}, moved{300, 300, 50, 50};
    struct Case {
        const char* what;
        Frame was, now;
        std::vector<PixelRect> mustCover;
        long long atMost;   // pixels drawn again
    };
    // In the swap case a spans 10 to 60 and b 40 to 90 both ways, so only the 20 by 20 square at
    // 40, 40 can look different. The limit allows their common box, 80 * 80 = 6400 pixels.
    std::vector<Case> cases = {
        {"nothing changed", Frame().add(1, a).add(2, b).add(3, c), Frame().add(1, a).add(2, b).add(3, c), {}, 0},
        {"one look changed", Frame().add(1, a).add(2, b).add(3, c), Frame().add(1, a).add(2, b, 1).add(3, c), {b}, b.area()},
        {"one moved", Frame().add(1, a).add(2, b).add(3, c), Frame().add(1, moved).add(2, b).add(3, c), {a, moved},
         a.area() + moved.area()},
        {"one appeared", Frame().add(1, a), Frame().add(1, a).add(3, c), {c}, c.area()},
        {"one went", Frame().add(1, a).add(3, c), Frame().add(1, a), {c}, c.area()},
        {"two swapped in the order", Frame().add(1, a).add(2, b).add(3, c), Frame().add(2, b).add(1, a).add(3, c),
         {a.intersect(b)}, a.unite(b).area()},
        {"one raised to the top", Frame().add(1, a).add(2, b).add(3, c), Frame().add(2, b).add(3, c).add(1, a), {a}, a.area()},
    };
    for (const Case& k : cases) {
        pw::ChangedAreas got = diff(k.was, k.now);
        EXPECT_FALSE(got.everything) << k.what;
        long long drawn = 0;
        // A plain sum counts no pixel twice, because the areas are also required to be disjoint.
        for (const PixelRect& r : got.areas) drawn += r.area();
        for (const PixelRect& r : k.mustCover) EXPECT_TRUE(covered(got, r)) << k.what;
        EXPECT_LE(drawn, k.atMost) << k.what;
        for (std::size_t i = 0; i < got.areas.size(); ++i)
            for (std::size_t j = i + 1; j < got.areas.size(); ++j)
                EXPECT_FALSE(got.areas[i].intersects(got.areas[j])) << k.what << ": areas overlap";
    }
}

TEST(ChangedAreaTest, RepeatedKeysOrLargeChangesDrawEverything) {
    Frame one = Frame().add(1, {0, 0, 10, 10});
    Frame twice = Frame().add(1, {0, 0, 10, 10}).add(1, {20, 20, 10, 10});
    EXPECT_TRUE(diff(one, twice).everything);
    EXPECT_TRUE(diff(twice, one).everything);
    // 900 * 900 is 81 percent of the target, so drawing in parts would save little.
    Frame big = Frame().add(1, {0, 0, 900, 900});
    EXPECT_TRUE(diff(one, big).everything);
}

TEST(ChangedAreaTest, ManyScatteredChangesStayAFewDisjointAreas) {
    Frame was, now;
    for (int i = 0; i < 200; ++i) {
        PixelRect r{(i * 37) % 900, (i * 53) % 900, 8, 8};
        was.add(std::uint64_t(i + 1), r, 0);
        now.add(std::uint64_t(i + 1), r, i % 2);   // every other one changes
    }
    pw::ChangedAreas got = diff(was, now);
    // Drawing everything is a valid answer too, so the limits apply only when separate areas come
    // back.
    if (!got.everything) {
        EXPECT_LE(got.areas.size(), 6u);
        for (int i = 1; i < 200; i += 2) EXPECT_TRUE(covered(got, now.items[std::size_t(i)].box));
    }
}

TEST(ChangedAreaTest, MergedAreasNeverOverlap) {
    std::vector<PixelRect> rects;
    // The sizes grow from 60 by 40 to 99 by 118 and the positions wrap at 700, so many of the
    // rectangles overlap before merging.
    for (int i = 0; i < 40; ++i) rects.push_back({(i * 91) % 700, (i * 61) % 700, 60 + i, 40 + 2 * i});
    std::vector<PixelRect> merged = rects;
    pw::mergeAreas(merged);
    EXPECT_LE(merged.size(), 6u);
    for (std::size_t i = 0; i < merged.size(); ++i)
        for (std::size_t j = i + 1; j < merged.size(); ++j) EXPECT_FALSE(merged[i].intersects(merged[j]));
    for (const PixelRect& r : rects) {
        bool in = false;
        for (const PixelRect& m : merged) in = in || m.intersect(r) == r;
        EXPECT_TRUE(in);
    }
}

} // namespace
