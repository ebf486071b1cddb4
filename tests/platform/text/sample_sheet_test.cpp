// SPDX-License-Identifier: MIT
// Sets one long sentence per language, wrapped, into one picture for looking at:
// <temp folder>/pomwick_text_sheet.png, dark text on a light background.

#include "tests/platform/text/text_fixture.h"

#include <cstring>

namespace pw::test {

TEST(TextSampleSheet, EveryLanguageSetsIntoOnePicture) {
    TextRenderer& r = sharedRenderer();
    constexpr int kWidth = 720, kMargin = 20, kGap = 14;
    const TextStyle style{.fontSize = 30, .color = {0.16f, 0.12f, 0.30f, 1}, .maxWidthPx = kWidth - 2 * kMargin};

    std::vector<Image> rows;
    int height = kMargin;
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        TextStyle s = style;
        s.language = lang;
        s.bold = lang % 4 == 3;   // a bold row now and then
        TextMetrics m = r.metrics(kSampleSentences[lang], s);
        EXPECT_EQ(m.unknownGlyphs, 0) << languageTag(lang);
        EXPECT_GE(m.lineStarts.size(), 2u) << languageTag(lang) << " should wrap at this width";
        rows.push_back(r.render(kSampleSentences[lang], s));
        height += rows.back().height + kGap;
    }

    Image sheet(kWidth, height);
    int y = kMargin;
    for (const Image& row : rows) {
        for (int ry = 0; ry < row.height; ++ry)
            std::memcpy(sheet.pixel(kMargin, y + ry), row.pixel(0, ry), std::size_t(row.width) * 4);
        y += row.height + kGap;
    }
    const std::string path = testing::TempDir() + "pomwick_text_sheet.png";
    EXPECT_TRUE(writePng(sheet, path, 0xFFF6E8)) << path;
}

} // namespace pw::test
