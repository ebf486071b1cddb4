// SPDX-License-Identifier: MIT
// The render cache: hits for identical inputs only, bounded by count and bytes; and set-up failures.

#include "tests/platform/text/text_fixture.h"

#include <fstream>
#include <functional>

namespace pw::test {
namespace {

// Exercises the renderer's picture cache and the ways its creation can fail. A hit is recognised
// by address: the same pointer from renderShared means the stored picture was reused, and the
// tests hold on to earlier results so that a new picture cannot take an old address. Tests of the
// limits build their own renderer with this helper, which records a failure and returns null when
// creation fails; others share the process-wide renderer.
std::unique_ptr<TextRenderer> makeRenderer(std::size_t entries, std::size_t bytes) {
    auto r = TextRenderer::create({.cacheDir = std::filesystem::path(testing::TempDir()) / "pomwick-text-tests",
                                   .cacheEntries = entries,
                                   .cacheBytes = bytes});
    EXPECT_TRUE(r) << (r ? "" : r.error());
    return r ? std::move(*r) : nullptr;
}

TEST(TextCacheTest, SameInputsReturnTheCachedPicture) {
    TextRenderer& r = sharedRenderer();
    // Other tests in the process fill the same cache; the count of 1 below needs it empty first.
    r.clearCache();
    const TextStyle style{.fontSize = 30, .language = 1};
    auto first = r.renderShared("こんにちは", style);
    auto second = r.renderShared("こんにちは", style);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(r.cachedCount(), 1u);
    // This call returns an image by value, so its pixels are compared instead of its address.
    EXPECT_EQ(r.render("こんにちは", style).rgba, first->rgba);
}

TEST(TextCacheTest, EveryInputIsPartOfTheKey) {
    TextRenderer& r = sharedRenderer();
    const TextStyle base{.fontSize = 30, .maxWidthPx = 200, .maxHeightPx = 100};
    // Each row alters one field, and its name is printed on failure. Nothing notices a style field
    // without a row, so a new field needs one added here.
    const std::pair<const char*, std::function<void(TextStyle&)>> changes[] = {
        {"fontSize", [](TextStyle& s) { s.fontSize = 31; }},
        {"pixelScale", [](TextStyle& s) { s.pixelScale = 2; }},
        {"color", [](TextStyle& s) { s.color.g = 0.5f; }},
        {"alpha", [](TextStyle& s) { s.color.a = 0.5f; }},
        {"bold", [](TextStyle& s) { s.bold = true; }},
        {"maxWidthPx", [](TextStyle& s) { s.maxWidthPx = 210; }},
        {"maxHeightPx", [](TextStyle& s) { s.maxHeightPx = 110; }},
        {"ellipsis", [](TextStyle& s) { s.ellipsis = true; }},
        {"align", [](TextStyle& s) { s.align = TextAlign::Right; }},
        {"verticalAlign", [](TextStyle& s) { s.verticalAlign = TextVAlign::Bottom; }},
        {"lineSpacing", [](TextStyle& s) { s.lineSpacing = 1.2f; }},
        {"language", [](TextStyle& s) { s.language = 3; }},
    };
    auto original = r.renderShared("海 text", base);
    for (const auto& [name, change] : changes) {
        // Starting from the base each time keeps the changes from piling up, so a miss is due to
        // the one field.
        TextStyle changed = base;
        change(changed);
        // Addresses are compared, not pixels, so a field must count even where it would not alter
        // this picture.
        EXPECT_NE(r.renderShared("海 text", changed).get(), original.get()) << name;
    }
    EXPECT_NE(r.renderShared("海 texT", base).get(), original.get());
    // The original is still held after thirteen other pictures, twelve styles and one text, so the
    // shared renderer's limits must leave room for fourteen.
    EXPECT_EQ(r.renderShared("海 text", base).get(), original.get());
}

TEST(TextCacheTest, LeastRecentlyUsedGoesFirst) {
    // With 64 MiB allowed for such small pictures, the limit of three entries is the one that
    // takes effect.
    auto r = makeRenderer(3, 64u << 20);
    ASSERT_TRUE(r);
    const TextStyle s{.fontSize = 20};
    auto a = r->renderShared("a", s);
    auto b = r->renderShared("b", s);
    auto c = r->renderShared("c", s);
    EXPECT_EQ(r->renderShared("a", s).get(), a.get());   // a is now the most recent
    // From oldest to newest the cache held b, c, a; adding d leaves c, a, d.
    r->renderShared("d", s);                             // pushes out b
    EXPECT_EQ(r->cachedCount(), 3u);
    EXPECT_EQ(r->renderShared("a", s).get(), a.get());
    EXPECT_EQ(r->renderShared("c", s).get(), c.get());
    // Asked for last, because this miss stores b again and pushes out another entry, which would
    // upset the checks above.
    EXPECT_NE(r->renderShared("b", s).get(), b.get());
}

TEST(TextCacheTest, ByteBoundKeepsOnlyWhatFits) {
    const TextStyle s{.fontSize = 40};
    auto probe = makeRenderer(100, 64u << 20);
    ASSERT_TRUE(probe);
    const std::size_t one = probe->renderShared("Pomwick", s)->rgba.size();
    // If one picture takes 10000 bytes the limit is 25000: two fit with 20000, three would need
    // 30000. The half picture to spare absorbs small size differences between the four words.
    auto r = makeRenderer(100, one * 5 / 2);   // room for two such pictures
    ASSERT_TRUE(r);
    for (const char* text : {"Pomwick", "Pomwicx", "Pomwicy", "Pomwicz"}) r->renderShared(text, s);
    EXPECT_EQ(r->cachedCount(), 2u);
    auto tiny = makeRenderer(100, 1);   // the newest entry stays even when alone too big
    ASSERT_TRUE(tiny);
    auto kept = tiny->renderShared("Pomwick", s);
    EXPECT_EQ(tiny->cachedCount(), 1u);
    EXPECT_EQ(tiny->renderShared("Pomwick", s).get(), kept.get());
}

TEST(TextCacheTest, MeasureThenRenderFillsTheSameEntry) {
    auto r = makeRenderer(10, 64u << 20);
    ASSERT_TRUE(r);
    const TextStyle s{.fontSize = 30, .maxWidthPx = 150};
    // The renderer is new, so this one entry comes from measuring; the render below must find it
    // and add none.
    TextRenderer::Size size = r->measure(kSampleSentences[9], s);
    EXPECT_EQ(r->cachedCount(), 1u);
    Image img = r->render(kSampleSentences[9], s);
    EXPECT_EQ(r->cachedCount(), 1u);
    EXPECT_EQ(size, (TextRenderer::Size{img.width, img.height}));
}

TEST(TextRendererSetupTest, FailsWithAReasonWhenFontsOrCacheAreMissing) {
    const std::filesystem::path tmp = testing::TempDir();
    // The only font folder given does not exist, and the cache folder is separate from the one
    // other tests use.
    auto noFonts = TextRenderer::create({.cacheDir = tmp / "pomwick-text-nofonts", .fontDirs = {tmp / "no-such-fonts"}});
    ASSERT_FALSE(noFonts);
    EXPECT_NE(noFonts.error().find("Noto Sans"), std::string::npos) << noFonts.error();

    const std::filesystem::path file = tmp / "pomwick-text-not-a-folder";
    std::ofstream(file) << "x";
    // The parent is a regular file, so the folder cannot be created whatever rights the test runs
    // with.
    auto noCache = TextRenderer::create({.cacheDir = file / "cache"});
    ASSERT_FALSE(noCache);
    EXPECT_NE(noCache.error().find("cache"), std::string::npos) << noCache.error();
}

// A window takes the system's fontconfig as well: fonts installed anywhere it knows are found
// (here with no folder of the game's own at all), and the game's rules still choose Noto Sans.
TEST(TextRendererSetupTest, SystemFontsFindFontsOutsideTheGamesFolders) {
    const std::filesystem::path tmp = testing::TempDir();
    auto system = TextRenderer::create({.cacheDir = tmp / "pomwick-text-system", .fontDirs = {tmp / "no-such-fonts"},
                                        .systemFonts = true});
    ASSERT_TRUE(system) << system.error();
    EXPECT_EQ((*system)->fontFamilyAt("Hello", {}, 0), "Noto Sans");
    EXPECT_EQ((*system)->fontFamilyAt("\xe3\x81\x82", {.language = 1}, 0), "Noto Sans CJK JP");
}

TEST(TextRendererSetupTest, UsersFontConfigurationIsIgnored) {
    // A user configuration that would map everything to another family changes nothing.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "pomwick-text-userconf";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?><fontconfig><match target=\"pattern\"><edit name=\"family\" "
           "mode=\"prepend\" binding=\"strong\"><string>DejaVu Serif</string></edit></match>"
           "<dir>/usr/share/fonts</dir></fontconfig>";
    // Fontconfig takes its configuration file from this variable; the final 1 replaces a value
    // already set.
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    auto r = TextRenderer::create({.cacheDir = dir / "cache"});
    // Cleared before the assertion, because a failing ASSERT leaves the test at once and later
    // tests would inherit the variable.
    unsetenv("FONTCONFIG_FILE");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ((*r)->fontFamilyAt("Hello", {}, 0), "Noto Sans");
}

} // namespace
} // namespace pw::test

// Pango 1.50 and fontconfig keep font lists and patterns in caches that LeakSanitizer cannot
// see (some are filled by Pango's fontconfig worker thread); they are bounded and not ours.
// Leaks of our own objects (layouts, surfaces, configurations we fail to release through
// Pango) have other allocation stacks and are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\n"; }
