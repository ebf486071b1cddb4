// SPDX-License-Identifier: MIT
// The twelve languages: coverage, font choice, per-language Han forms, Thai and Korean line
// breaking, Vietnamese accents.

#include "tests/platform/text/text_fixture.h"

#include <set>

namespace pw::test {
namespace {

// Sets text in the twelve languages through the one shared renderer and checks that the expected
// font family draws it and that lines break only where the language allows. LanguageCase rows feed
// the parameterised test, which ties a probe character in each sample sentence to its family; the
// plain tests cover what a single probe cannot show. Offsets into the text are byte offsets in
// UTF-8, both those passed to fontFamilyAt and those read from lineStarts. Drawn pixels are
// compared with the reported metrics where glyph shape or clipping matters.
struct LanguageCase {
    int language;
    const char* probe;          // a character typical of the language, found in its sample
    const char* probeFamily;    // the family that must draw it
};

// The instances register as All/LanguageTest, so the plain TESTs below can share the suite name
// without clashing with this fixture.
class LanguageTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, SampleSetsWithoutMissingGlyphsInTheRightFont) {
    const LanguageCase& c = GetParam();
    TextRenderer& r = sharedRenderer();
    const char* text = kSampleSentences[c.language];
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        // Designated initialisers must follow the order in which TextStyle declares its members,
        // here as in the other tests.
        const TextStyle style{.fontSize = 28, .bold = bold, .maxWidthPx = 500, .language = c.language};
        TextMetrics m = r.metrics(text, style);
        EXPECT_EQ(m.unknownGlyphs, 0);
        Image img = r.render(text, style);
        ASSERT_FALSE(img.empty());
        EXPECT_EQ(img.width, 500);
        // opaqueBox spans the first to the last inked column over all lines, so 250 asks that the
        // text reach across half of the 500 px box.
        EXPECT_GT(opaqueBox(img).width, 250) << "most of the width is inked";
        // The search gives a byte offset: お takes three bytes, so 友 in the Japanese sample is
        // found at 3. Rewording a sample sentence has to keep its probe character, or the next
        // assertion stops the test.
        const std::size_t at = std::string_view(text).find(c.probe);
        ASSERT_NE(at, std::string_view::npos) << c.probe;
        EXPECT_EQ(r.fontFamilyAt(text, style, int(at)), c.probeFamily);
    }
}

// Each probe must occur in the sample of the same index. The trailing lambda names the instances
// after their language, so a language listed twice would give a duplicate name, which GoogleTest
// rejects.
INSTANTIATE_TEST_SUITE_P(
    All, LanguageTest,
    testing::Values(LanguageCase{0, "D", "Noto Sans"}, LanguageCase{1, "友", "Noto Sans CJK JP"},
                    LanguageCase{2, "친", "Noto Sans CJK KR"}, LanguageCase{3, "给", "Noto Sans CJK SC"},
                    LanguageCase{4, "幫", "Noto Sans CJK TC"}, LanguageCase{5, "é", "Noto Sans"},
                    LanguageCase{6, "ü", "Noto Sans"}, LanguageCase{7, "¡", "Noto Sans"},
                    LanguageCase{8, "ã", "Noto Sans"}, LanguageCase{9, "Н", "Noto Sans"},
                    LanguageCase{10, "เ", "Noto Sans Thai"}, LanguageCase{11, "ặ", "Noto Sans"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "zh-cn"
        // becomes "zh_cn".
        std::string name(languageTag(info.param.language));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The CJK families contain Latin letters too, so language alone could pull the P at offset 0 into
// one of them; the Han character in the same string makes that more tempting.
TEST(LanguageTest, LatinInsideCjkTextKeepsTheCommonFont) {
    TextRenderer& r = sharedRenderer();
    for (int lang : {1, 2, 3, 4}) {
        const TextStyle style{.language = lang};
        EXPECT_EQ(r.fontFamilyAt("Pomwick 海", style, 0), "Noto Sans") << languageTag(lang);
    }
}

// These characters have the same code points in all three languages, so only style.language can
// select the form. Checking the family name and then the pixels shows that the choice reaches the
// drawn picture.
TEST(LanguageTest, HanCharactersTakeEachLanguagesOwnForms) {
    TextRenderer& r = sharedRenderer();
    const char* han = "直骨海";
    const int langs[] = {1, 3, 4};   // Japanese, Simplified, Traditional
    const char* families[] = {"Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK TC"};
    std::vector<Image> images;
    for (int i = 0; i < 3; ++i) {
        const TextStyle style{.fontSize = 64, .language = langs[i]};
        EXPECT_EQ(r.metrics(han, style).unknownGlyphs, 0);
        EXPECT_EQ(r.fontFamilyAt(han, style, 0), families[i]);
        images.push_back(r.render(han, style));
    }
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b) {
            SCOPED_TRACE(std::string(languageTag(langs[a])) + " vs " + std::string(languageTag(langs[b])));
            const Image& x = images[a];
            const Image& y = images[b];
            // The CJK families share their metrics, so the pictures line up.
            ASSERT_EQ(x.width, y.width);
            // Equal sizes are also a precondition of the loop below, which reads both pictures
            // with the dimensions of x.
            ASSERT_EQ(x.height, y.height);
            // Counts pixels whose alpha differs by more than 64 of 255, which leaves out small
            // differences in edge smoothing. The bytes are promoted to int before the subtraction,
            // so it cannot wrap.
            int differing = 0;
            for (int py = 0; py < x.height; ++py)
                for (int px = 0; px < x.width; ++px)
                    differing += std::abs(x.pixel(px, py)[3] - y.pixel(px, py)[3]) > 64;
            EXPECT_GT(differing, 100) << "glyph forms look the same";
        }
}

// Thai is written without spaces between words; a sentence made of known words, so every
// allowed line start is known.
const char* const kThaiWords[] = {"ฉัน", "ชอบ", "กิน", "ข้าว", "กับ", "แม่", "ทุก", "วัน", " ", "เพื่อน",
                                  "ของ", "ฉัน", "ไป", "เล่น", "ที่", "บ้าน", " ", "ฝน", "ตก", "หนัก", "มาก"};

TEST(LanguageTest, ThaiWrapsOnlyBetweenWords) {
    TextRenderer& r = sharedRenderer();
    std::string text;
    std::set<int> boundaries;
    for (const char* w : kThaiWords) {
        // Recorded before the word is appended, so the set holds where each entry starts: the
        // first three words take nine bytes each, giving 0, 9, 18 and 27. Offset 0 has to be in it
        // because the first line starts there.
        boundaries.insert(int(text.size()));
        text += w;
    }
    for (int width : {90, 130, 170, 230}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const TextStyle style{.fontSize = 28, .maxWidthPx = width, .language = 10};
        TextMetrics m = r.metrics(text, style);
        EXPECT_EQ(m.unknownGlyphs, 0);
        EXPECT_GE(m.lineStarts.size(), 3u);
        for (int start : m.lineStarts) EXPECT_TRUE(boundaries.contains(start)) << "line starts inside a word at " << start;
        for (std::size_t i = 0; i < m.lineStarts.size(); ++i) {
            // A line runs to the start of the next one, and the last line to the end of the text.
            std::size_t end = i + 1 < m.lineStarts.size() ? std::size_t(m.lineStarts[i + 1]) : text.size();
            // Spaces at the break are stripped before measuring, since they may hang past the edge
            // without any visible text doing so.
            std::string line = text.substr(m.lineStarts[i], end - m.lineStarts[i]);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            // Measured without a box, so this is the natural width of the line; the extra pixel
            // allows for rounding to whole pixels.
            EXPECT_LE(r.measure(line, {.fontSize = 28, .language = 10}).width, width + 1) << line;
        }
    }
}

TEST(LanguageTest, KoreanWrapsAtSpacesUnlessAWordIsTooLong) {
    TextRenderer& r = sharedRenderer();
    const std::string spaced = kSampleSentences[2];
    for (int width : {220, 300, 420}) {
        TextMetrics m = r.metrics(spaced, {.fontSize = 28, .maxWidthPx = width, .language = 2});
        EXPECT_GE(m.lineStarts.size(), 2u);
        // Starts at 1 because the first line has no byte before it. Testing a single byte is
        // enough: no byte of a multi-byte UTF-8 character can equal a space.
        for (std::size_t i = 1; i < m.lineStarts.size(); ++i)
            EXPECT_EQ(spaced[m.lineStarts[i] - 1], ' ') << "width " << width << ": break inside a word";
    }
    // Typed without spaces: still wraps inside the box, between syllables.
    const std::string unspaced = "가나다라마바사아자차카타파하가나다라마바사아자차카타파하";
    TextMetrics m = r.metrics(unspaced, {.fontSize = 28, .maxWidthPx = 200, .language = 2});
    EXPECT_GE(m.lineStarts.size(), 3u);
    EXPECT_GE(m.inkX, 0);
    EXPECT_LE(m.inkX + m.inkWidth, 200);
}

// Tries the accented strings in boxes of shrinking height and with each vertical alignment. The
// metrics must place the ink inside the picture, and the rendered pixels must then confirm that it
// was really drawn there.
TEST(LanguageTest, VietnameseStackedAccentsAreNotCut) {
    TextRenderer& r = sharedRenderer();
    const int eHeight = r.measure("E", {.fontSize = 40}).height;   // one line, no accents
    struct Box {
        const char* name;
        int maxHeight;
        TextVAlign align;
    };
    for (const char* text : {"Ễ Ẫ Ặ Ỗ Ỡ", "ỹ ậ ệ ộ ợ ự", "NGƯỜI BẠN ĐẸP NHẤT"}) {
        // A box as tall as the line, and one as tall as the ink only: the line's logical
        // height then does not fit, but the glyphs must still be shown whole.
        const int inkHeight = r.metrics(text, {.fontSize = 40, .language = 11}).inkHeight;
        // A maxHeight of 0 sets no height limit. The ink boxes get two spare pixels, so a correct
        // placement has little room for error.
        const Box boxes[] = {{"no box", 0, TextVAlign::Top},
                             {"line, top", eHeight, TextVAlign::Top},
                             {"line, bottom", eHeight, TextVAlign::Bottom},
                             {"ink, top", inkHeight + 2, TextVAlign::Top},
                             {"ink, middle", inkHeight + 2, TextVAlign::Middle},
                             {"ink, bottom", inkHeight + 2, TextVAlign::Bottom}};
        for (const Box& box : boxes) {
            SCOPED_TRACE(std::string(text) + ", " + box.name);
            const TextStyle style{.fontSize = 40, .maxWidthPx = 600, .maxHeightPx = box.maxHeight,
                                  .verticalAlign = box.align, .language = 11};
            TextMetrics m = r.metrics(text, style);
            EXPECT_EQ(m.unknownGlyphs, 0);
            EXPECT_GE(m.inkY, 0);
            EXPECT_LE(m.inkY + m.inkHeight, m.height);
            EXPECT_GE(m.inkX, 0);
            EXPECT_LE(m.inkX + m.inkWidth, m.width);
            // The drawn pixels reach as high as the glyphs do: nothing of an accent is missing.
            PixelBox drawn = opaqueBox(r.render(text, style));
            // One pixel of slack at the top and bottom absorbs rounding between the reported ink
            // box and the smoothed edges.
            EXPECT_LE(drawn.y, m.inkY + 1);
            EXPECT_GE(drawn.y + drawn.height, m.inkY + m.inkHeight - 1);
        }
    }
    // The accents stand above the capital's top.
    PixelBox plain = opaqueBox(r.render("E", {.fontSize = 40, .maxHeightPx = eHeight}));
    // Both letters use the same box height and default alignment, so their top rows can be
    // compared directly.
    PixelBox accented = opaqueBox(r.render("Ễ", {.fontSize = 40, .maxHeightPx = eHeight, .language = 11}));
    // The accented letter must begin more than 8 pixels higher, which a trimmed accent would not
    // reach.
    EXPECT_LT(accented.y + 8, plain.y);
}

} // namespace
} // namespace pw::test
