// SPDX-License-Identifier: MIT
#pragma once
// A small avatar catalogue for figure tests: every wearable list has a few entries at distinct
// positions, the palettes have distinct colours, and a set of drawings "exists".

#include <set>
#include <string>
#include <vector>

#include "avatar/avatar_figure.h"

namespace figtest {

inline std::vector<AvatarData> FixtureLists() {
    std::vector<AvatarData> lists(24);
    for (int c = 0; c < 21; ++c) {
        char l = char('A' + c);
        for (int i = 0; i < 4; ++i) {
            std::string code = std::string(1, l) + "00" + std::to_string(i);
            if (l == 'Q') code += i % 2 ? "U" : "D";   // hats: front and back
            if (l == 'L') code += i == 0 ? "H" : i == 1 ? "O" : "X";
            lists[std::size_t(c)].Llist.push_back({i, code, 10 * c + i + 1, 100 + c});
        }
    }
    auto palette = [](int n, int seed) {
        AvatarData d;
        for (int i = 0; i < n; ++i) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "#%02X%02X%02X", seed, i * 20, 255 - i * 10);
            d.Llist.push_back({i, buf, 0, 0});
        }
        return d;
    };
    lists[21] = palette(4, 0x10);
    lists[22] = palette(8, 0x20);
    lists[23] = palette(4, 0x30);
    lists[23].Llist.push_back({4, "not a colour", 0, 0});
    return lists;
}

/// Hair items 0 and 2 of each hair list have an accessory drawing.
inline bool FixtureDrawingExists(std::string_view path) {
    static const std::set<std::string, std::less<>> acc = {"Images/Avatar/F/F000A", "Images/Avatar/F/F002A", "Images/Avatar/G/G000A",
                                                           "Images/Avatar/G/G002A", "Images/Avatar/H/H000A", "Images/Avatar/H/H002A"};
    return acc.count(path) > 0;
}

inline pw::Color Hex(const char* s) {
    unsigned r, g, b;
    std::sscanf(s, "#%02X%02X%02X", &r, &g, &b);
    return {r / 255.f, g / 255.f, b / 255.f, 1};
}

} // namespace figtest
