// SPDX-License-Identifier: MIT
// Sizes, boxes, wrapping, alignment, ellipsis and colour of set text.

#include "tests/platform/text/text_fixture.h"

#include <cmath>

namespace pw::test {
namespace {

// Pins the geometry and colour of set text: pixel sizes, wrapping, alignment in and without a box,
// ellipsis, line spacing, highlight and empty input. Most tests ask the shared renderer for
// metrics or a picture and compare it with numbers worked out from the style, or with a second
// rendering that differs in one setting. Where the position of ink matters, opaqueBox or a pixel
// loop reads it from the alpha channel. Tolerances of a few pixels cover rounding and glyph side
// bearings.
TEST(TextLayoutTest, FontSizeIsInPixelsOfTheImage) {
    TextRenderer& r = sharedRenderer();
    // Noto Sans: capitals are 0.714 em tall, a line is 1.362 em. Points at 96 dpi would be 4/3 larger.
    TextMetrics h = r.metrics("H", {.fontSize = 100});
    // At 100 px the capital is 71.4 px tall; a size taken as points would give about 95, far
    // outside the tolerance.
    EXPECT_NEAR(h.inkHeight, 71.4, 2.0);
    EXPECT_NEAR(r.measure("x", {.fontSize = 100}).height, 136.2, 2.0);
    // The same pixel size through the scale gives the same picture.
    Image a = r.render("Pomwick Hg", {.fontSize = 100, .pixelScale = 1});
    Image b = r.render("Pomwick Hg", {.fontSize = 50, .pixelScale = 2});
    Image c = r.render("Pomwick Hg", {.fontSize = 50, .pixelScale = 1});
    // Size times scale is 100 in both, and the comparison is byte for byte, so scaling has to
    // happen before glyphs are drawn and not by resizing a picture.
    EXPECT_EQ(a.rgba, b.rgba);
    // The half-size width is already rounded to whole pixels, and doubling it doubles that error,
    // hence the 3.
    EXPECT_NEAR(c.width * 2, a.width, 3);
}

struct WrapCase {
    int language;
    int width;
    bool breaksAfterSpace;   // languages with spaces between words break only there
};

class WrapTest : public testing::TestWithParam<WrapCase> {};

// Wraps a sentence, cuts the text apart at the reported line starts and measures each piece again
// without a box. This checks the breaks independently of the ink extent that metrics reports.
TEST_P(WrapTest, EveryLineFitsTheMaxWidth) {
    const WrapCase& c = GetParam();
    TextRenderer& r = sharedRenderer();
    const std::string text = kSampleSentences[c.language];
    const TextStyle style{.fontSize = 30, .maxWidthPx = c.width, .language = c.language};
    // The sentence must be wider than the box when unwrapped, or the checks below would hold
    // without any wrapping.
    ASSERT_GT(r.measure(text, {.fontSize = 30, .language = c.language}).width, c.width);

    TextMetrics m = r.metrics(text, style);
    // With a maximum width the picture takes that full width, even when its longest line is
    // shorter.
    EXPECT_EQ(m.width, c.width);
    EXPECT_GE(m.lineStarts.size(), 2u);
    EXPECT_GE(m.inkX, 0);
    EXPECT_LE(m.inkX + m.inkWidth, c.width);
    for (std::size_t i = 0; i < m.lineStarts.size(); ++i) {
        const int start = m.lineStarts[i];
        const std::size_t end = i + 1 < m.lineStarts.size() ? std::size_t(m.lineStarts[i + 1]) : text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        EXPECT_LE(r.measure(line, {.fontSize = 30, .language = c.language}).width, c.width + 1) << line;
        // The first line is left out because start - 1 would index before the text.
        if (c.breaksAfterSpace && i > 0) {
            EXPECT_EQ(text[start - 1], ' ') << "break inside a word: " << line;
        }
    }
}

// Japanese, Chinese and Thai may break between words or characters with no space there, so their
// flag is false. Without a name generator the instances are numbered by position, and inserting a
// row renames those after it.
INSTANTIATE_TEST_SUITE_P(Languages, WrapTest,
                         testing::Values(WrapCase{0, 300, true}, WrapCase{1, 300, false}, WrapCase{2, 260, true},
                                         WrapCase{3, 250, false}, WrapCase{4, 250, false}, WrapCase{6, 280, true},
                                         WrapCase{9, 320, true}, WrapCase{10, 240, false}, WrapCase{11, 300, true}));

// The word has no space, so three lines can only come from breaks inside it.
TEST(TextLayoutTest, OverlongWordBreaksBetweenCharacters) {
    TextMetrics m = sharedRenderer().metrics("Supercalifragilisticexpialidocious", {.fontSize = 30, .maxWidthPx = 150});
    EXPECT_GE(m.lineStarts.size(), 3u);
    EXPECT_LE(m.inkX + m.inkWidth, 150);
}

TEST(TextLayoutTest, AlignmentPlacesTextInsideTheBox) {
    TextRenderer& r = sharedRenderer();
    struct Case {
        TextAlign align;
        TextVAlign valign;
    };
    // Filled in the order of the cases below; the references taken from it by index rely on that.
    std::vector<PixelBox> boxes;
    for (Case c : {Case{TextAlign::Left, TextVAlign::Top}, Case{TextAlign::Centre, TextVAlign::Middle},
                   Case{TextAlign::Right, TextVAlign::Bottom}}) {
        Image img = r.render("Hi", {.fontSize = 40, .maxWidthPx = 300, .maxHeightPx = 200, .align = c.align,
                                    .verticalAlign = c.valign});
        ASSERT_EQ(img.width, 300);
        ASSERT_EQ(img.height, 200);
        boxes.push_back(opaqueBox(img));
    }
    const PixelBox& left = boxes[0];
    const PixelBox& centre = boxes[1];
    const PixelBox& right = boxes[2];
    EXPECT_LT(left.x, 8);
    // Centred ink leaves equal gaps: the left gap is centre.x, the right gap is what remains of
    // the 300 px.
    EXPECT_NEAR(centre.x, 300 - (centre.x + centre.width), 2);
    EXPECT_LT(300 - (right.x + right.width), 8);
    EXPECT_LT(left.y, 20);
    // The ink is equally tall in all three pictures, so its middle position is the mean of the top
    // and bottom ones.
    EXPECT_NEAR(centre.y, (left.y + right.y) / 2.0, 2);
    EXPECT_GT(right.y + right.height, 200 - 20);
}

TEST(TextLayoutTest, LinesKeepTheirAlignmentWithoutABox) {
    // Without a box the picture is as wide as the longest line; shorter lines align in it.
    TextRenderer& r = sharedRenderer();
    Image img = r.render("Wide first line\nab", {.fontSize = 30, .align = TextAlign::Right});
    Image firstLine = r.render("Wide first line", {.fontSize = 30});
    EXPECT_NEAR(img.width, firstLine.width, 2);
    // last.x ends as the leftmost inked column in the lower half of the picture, where the second
    // line stands. Zero doubles as the mark for nothing found yet.
    PixelBox last{};
    for (int y = img.height - 1; y >= img.height / 2; --y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixel(x, y)[3] > 0) last.x = last.x == 0 ? x : std::min(last.x, x);
    EXPECT_GT(last.x, img.width / 2) << "the short line sits at the right";
}

TEST(TextLayoutTest, EllipsisCutsAtTheBox) {
    TextRenderer& r = sharedRenderer();
    const char* text = kSampleSentences[0];
    // The height of one unwrapped line, from which the two-line case builds its box. With a line
    // of 41 px that box is 82 + 20 = 102 px: two lines fit, a third would need 123.
    const int lineHeight = r.measure("x", {.fontSize = 30}).height;
    struct Case {
        const char* name;
        bool ellipsis;
        int maxHeight;
        std::size_t lines;
        bool ellipsized;
    };
    // With ellipsis on, a maxHeight of 0 allows one line for the paragraph; with it off, the same
    // 0 lets the text wrap freely.
    for (Case c : {Case{"one line per paragraph", true, 0, 1, true},
                   Case{"two lines fit", true, lineHeight * 2 + lineHeight / 2, 2, true},
                   Case{"no ellipsis", false, 0, 5, false}}) {
        SCOPED_TRACE(c.name);
        TextMetrics m = r.metrics(text, {.fontSize = 30, .maxWidthPx = 200, .maxHeightPx = c.maxHeight,
                                         .ellipsis = c.ellipsis});
        // Counts above 4 are folded into 5, so the 5 in the last case means five or more.
        EXPECT_EQ(m.lineStarts.size() > 4 ? 5 : m.lineStarts.size(), c.lines);
        EXPECT_EQ(m.ellipsized, c.ellipsized);
    }
    // A box without ellipsis is the box: the rest is cut off, not grown into.
    EXPECT_EQ(r.measure(text, {.fontSize = 30, .maxWidthPx = 200, .maxHeightPx = 50}), (TextRenderer::Size{200, 50}));
}

TEST(TextLayoutTest, LineSpacingStretchesLines) {
    TextRenderer& r = sharedRenderer();
    const char* text = "one\ntwo\nthree\nfour";
    const int normal = r.measure(text, {.fontSize = 30}).height;
    const int wide = r.measure(text, {.fontSize = 30, .lineSpacing = 1.5f}).height;
    // The tolerance leaves room for one line that is not stretched: (1 + 3 × 1.5) / 4 = 1.375
    // still passes, while unchanged spacing at 1.0 does not.
    EXPECT_NEAR(double(wide) / normal, 1.5, 0.15);
}

TEST(TextLayoutTest, ColourComesOutAsStraightAlpha) {
    // In bytes this is 51, 153, 102 with alpha 127.5, which are the values expected below.
    // Premultiplied pixels would show about half of each colour, red near 26 instead of 51.
    const Color colour{0.2f, 0.6f, 0.4f, 0.5f};
    Image img = sharedRenderer().render("Hello", {.fontSize = 48, .color = colour});
    int maxAlpha = 0, checked = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            maxAlpha = std::max<int>(maxAlpha, p[3]);
            if (p[3] < 32) continue;   // faint edges carry too few bits of colour to check
            ++checked;
            ASSERT_NEAR(p[0], 51, 3) << x << "," << y;
            ASSERT_NEAR(p[1], 153, 3) << x << "," << y;
            ASSERT_NEAR(p[2], 102, 3) << x << "," << y;
        }
    EXPECT_NEAR(maxAlpha, 128, 1);
    // Guards against a picture so faint or empty that the loop skipped every pixel and compared
    // nothing.
    EXPECT_GT(checked, 200);
}

TEST(TextLayoutTest, BoldIsHeavierAndWider) {
    TextRenderer& r = sharedRenderer();
    Image regular = r.render("Pomwick", {.fontSize = 40});
    Image bold = r.render("Pomwick", {.fontSize = 40, .bold = true});
    EXPECT_GT(bold.width, regular.width);
    // Sums the alpha bytes, every fourth byte from index 3, as a measure of how much is covered.
    // Bold has to exceed regular by more than a quarter.
    auto ink = [](const Image& img) {
        long sum = 0;
        for (std::size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i];
        return sum;
    };
    EXPECT_GT(ink(bold), ink(regular) * 5 / 4);
}

TEST(TextLayoutTest, AHighlightFillsBehindTheTextInItsColour) {
    TextRenderer& r = sharedRenderer();
    const TextStyle plain{.fontSize = 40, .color = Color{0, 0, 0, 1}, .maxWidthPx = 300, .maxHeightPx = 80,
                          .align = TextAlign::Centre, .verticalAlign = TextVAlign::Middle};
    TextStyle marked = plain;
    marked.highlight = {0.2f, 0.4f, 1.0f, 1};
    Image a = r.render("My park", plain), b = r.render("My park", marked);
    auto count = [](const Image& img, auto test) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += test(img.pixel(x, y)) ? 1 : 0;
        return n;
    };
    // The highlight colour in bytes is 51, 102, 255, and the ranges sit around it. Requiring full
    // alpha leaves out smoothed edges, and black letters fail on the blue channel.
    auto blue = [](const std::uint8_t* p) { return p[3] == 255 && p[2] > 240 && p[0] < 70 && p[1] > 90 && p[1] < 115; };
    auto clear = [](const std::uint8_t* p) { return p[3] == 0; };
    EXPECT_EQ(count(a, blue), 0);
    // Compares highlight pixels with all inked pixels of the plain picture, faint edges included,
    // so a tint on the letters alone would not pass.
    EXPECT_GT(count(b, blue), count(a, [](const std::uint8_t* p) { return p[3] > 0; }))
        << "the highlight covers more than the letters do";
    EXPECT_GT(count(b, clear), 0) << "the highlight stays behind the line, not the whole box";
    EXPECT_EQ(opaqueBox(b).width < 300, true);
}

// Empty text gives an empty picture without a box and a fully transparent one of the box's size
// with it. The broken literal is written in two pieces because c and d are hex digits and would
// otherwise be read into the \xfe escape.
TEST(TextLayoutTest, EmptyAndBrokenTextAreHarmless) {
    TextRenderer& r = sharedRenderer();
    EXPECT_TRUE(r.render("", {}).empty());
    EXPECT_EQ(r.measure("", {}), TextRenderer::Size{});
    Image box = r.render("", {.maxWidthPx = 100, .maxHeightPx = 50});
    ASSERT_EQ(box.width, 100);
    ASSERT_EQ(box.height, 50);
    EXPECT_EQ(opaqueBox(box).width, 0);
    // Invalid UTF-8 still shows the valid parts.
    Image broken = r.render("ab\xff\xfe" "cd", {.fontSize = 30});
    // Being wider than the valid letters alone shows that the bad bytes take up space and do not
    // end the text early.
    EXPECT_GT(broken.width, r.render("abcd", {.fontSize = 30}).width);
}

TEST(TextLayoutTest, MeasureMatchesRender) {
    TextRenderer& r = sharedRenderer();
    // Each language runs with no box, with a width only, and with both limits, since each decides
    // the picture size differently: by the text, by the text for the height only, or by the box.
    for (int lang = 0; lang < kLanguageCount; ++lang)
        for (const TextStyle& style : {TextStyle{.fontSize = 24, .language = lang},
                                       TextStyle{.fontSize = 24, .maxWidthPx = 333, .language = lang},
                                       TextStyle{.fontSize = 24, .maxWidthPx = 333, .maxHeightPx = 77, .language = lang}}) {
            r.clearCache();   // measure must not just read back what render stored
            TextRenderer::Size size = r.measure(kSampleSentences[lang], style);
            Image img = r.render(kSampleSentences[lang], style);
            EXPECT_EQ(size, (TextRenderer::Size{img.width, img.height})) << languageTag(lang);
            TextMetrics m = r.metrics(kSampleSentences[lang], style);
            EXPECT_EQ(size, (TextRenderer::Size{m.width, m.height})) << languageTag(lang);
        }
}

// Position in the list is the language index used throughout, so reordering it changes what a
// stored index means. Indexes just below and just past the range, -1 and 12, fall back to English.
TEST(TextLayoutTest, LanguageTagsFollowTheLanguageIndex) {
    const char* expected[] = {"en", "ja", "ko", "zh-cn", "zh-tw", "fr", "de", "es", "pt", "ru", "th", "vi"};
    for (int i = 0; i < kLanguageCount; ++i) EXPECT_EQ(languageTag(i), expected[i]);
    for (int outside : {-1, 12, 99}) EXPECT_EQ(languageTag(outside), "en");
}

} // namespace
} // namespace pw::test
