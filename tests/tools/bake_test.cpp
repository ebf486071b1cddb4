// SPDX-License-Identifier: MIT
#include "tools/bake/bake.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "platform/image/file_bytes.h"
#include "platform/image/image_ops.h"
#include "platform/image/picture_meta.h"
#include "platform/image/png_codec.h"
#include "platform/image/svg_raster.h"

namespace pw::bake {
namespace {

namespace fs = std::filesystem;

// Checks the bake from source trees to finished resources, using real files in a folder of each
// test's own. A test writes SVG, PNG, JSON or other files into one or more numbered source trees,
// runs the bake on them, then reads the output back and compares it with the report's counts.
// Pictures are plain rectangles of known size and colour, so dimensions and pixels can be worked
// out beforehand. Tests of repeated runs bake into the same output folder several times, and there
// the order of edits, time stamps and bakes matters. A second fixture adds screen layouts, which
// make the bake split an atlas into pages.
std::string svgRect(int w, int h, const char* fill, double opacity = 1.0) {
    std::ostringstream s;
    s << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << w << R"(" height=")" << h << R"(">)"
      << R"(<rect x="1" y="1" width=")" << w - 2 << R"(" height=")" << h - 2 << R"(" fill=")" << fill
      << R"(" fill-opacity=")" << opacity << R"("/></svg>)";
    return s.str();
}

// Makes an opaque picture of one colour, which a test can later compare with the baked pixels.
Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image img(w, h);
    // Four bytes make a pixel, so the index moves by whole pixels and i + 3 is the alpha.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = 255;
    }
    return img;
}

// Gives each test an empty root holding its sources and its output, along with helpers that write,
// bake and read back. The bake only sees what the test itself wrote.
class BakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run side by side out of each other's
        // folders.
        m_root = fs::temp_directory_path() /
                 ("pw_bake_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and old output would
        // change what the bake finds up to date.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Only names the folder; a tree comes into being with the first file written to it, so a test
    // can also bake a tree that does not exist yet.
    fs::path src(int tree = 0) const { return m_root / ("src" + std::to_string(tree)); }
    fs::path res() const { return m_root / "res"; }

    fs::path write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
        // statement, so the text is on disk before a bake starts.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    fs::path writePng(const fs::path& file, const Image& image) {
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(savePngFile(image, file));
        return file;
    }
    // Marks a source as edited after the last bake, whatever the clock's resolution.
    void touchLater(const fs::path& file) { fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(5)); }

    // An empty `out` means the usual output folder, and empty `layouts` leave atlases unsplit.
    // Repeated calls share that output, so later ones see what earlier ones made.
    BakeReport bake(std::vector<fs::path> sources, double density = 1.5, fs::path out = {}, fs::path layouts = {}) {
        BakeOptions options;
        options.out = out.empty() ? res() : out;
        options.density = density;
        options.sources = std::move(sources);
        // Several threads by default, so the ordinary tests also run the parallel path.
        options.threads = 4;
        options.layouts = std::move(layouts);
        return runBake(options);
    }

    // A file that cannot be read gives a marker text instead of an exception, so the comparison or
    // parse that follows fails with something readable.
    std::string read(const fs::path& file) {
        auto bytes = readFileBytes(file);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }

    fs::path m_root;
};

// Puts each error on its own line for the message of a failed assertion.
std::string joined(const std::vector<std::string>& errors) {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
}

TEST_F(BakeTest, SvgBecomesPngAtTheDensity) {
    write(src() / "Images/Bg/sky.svg", svgRect(40, 30, "#ff0000", 0.5));
    // All four rounds write to the same output, so each change of density has to remake the
    // picture. At 0.75 the height of 30 becomes 22.5 and is rounded up to 23.
    for (auto [density, w, h] : {std::tuple{1.5, 60, 45}, {2.0, 80, 60}, {1.0, 40, 30}, {0.75, 30, 23}}) {
        BakeReport report = bake({src()}, density);
        ASSERT_TRUE(report.ok()) << joined(report.errors);
        EXPECT_EQ(report.rasterised, 1);
        auto png = loadPngFile(res() / "Images/Bg/sky.png");
        ASSERT_TRUE(png) << png.error();
        EXPECT_EQ(png->width, w) << density;
        EXPECT_EQ(png->height, h) << density;
        // The rectangle stops one unit short of the edges, so the middle is sure to lie inside the
        // fill.
        const std::uint8_t* centre = png->pixel(w / 2, h / 2);
        // With premultiplied colour, half opacity would bring the red down to about 128.
        EXPECT_EQ(centre[0], 255) << "straight alpha, not premultiplied";
        // Half of 255 is 127.5, so either way of rounding is accepted.
        EXPECT_NEAR(centre[3], 128, 1);
    }
    EXPECT_FALSE(fs::exists(res() / "Images/Bg/sky.svg"));
}

TEST_F(BakeTest, AtlasPacksEveryPictureOnceWithoutOverlap) {
    const char* colours[] = {"#e33", "#3e3", "#33e", "#ee3", "#3ee", "#e3e"};
    std::vector<std::pair<std::string, std::pair<int, int>>> svgs;
    for (int i = 0; i < 6; ++i) {
        std::string name = "0" + std::to_string(10 + i);
        // Widths grow from 12 to 57 while heights shrink from 40 to 15, so the packer meets wide
        // and tall shapes and no two sizes are alike.
        int w = 12 + i * 9, h = 40 - i * 5;
        write(src() / "Atlas/Items.atlas" / (name + ".svg"), svgRect(w, h, colours[i]));
        svgs.push_back({name, {w, h}});
    }
    // A PNG member keeps its own pixels whatever the density, so this one is compared later at 7
    // by 5.
    Image star = solid(7, 5, 10, 20, 30);
    writePng(src() / "Atlas/Items.atlas/star.png", star);
    write(src() / "Atlas/Items.atlas/bake.json", R"({"unitsScale": 100})");

    BakeReport report = bake({src()});
    ASSERT_TRUE(report.ok()) << joined(report.errors);
    EXPECT_EQ(report.atlases, 1);
    EXPECT_FALSE(fs::exists(res() / "Atlas/Items.atlas"));
    auto index = parseAtlasIndex(read(res() / "Atlas/Items.atlas.json"));
    ASSERT_TRUE(index) << index.error();
    ASSERT_EQ(index->pages, std::vector<std::string>{"Items.png"});
    // The folder's scale of 100 times the density of 1.5.
    EXPECT_FLOAT_EQ(index->pixelsPerUnit, 150);
    auto atlas = loadPngFile(res() / "Atlas/Items.png");
    ASSERT_TRUE(atlas) << atlas.error();
    EXPECT_LE(atlas->width, kAtlasMaxSide);
    EXPECT_LE(atlas->height, kAtlasMaxSide);
    // Six SVGs and the star; the settings file in the folder is no sprite.
    ASSERT_EQ(index->sprites.size(), 7u);

    const int pad = kAtlasPadding;
    for (const AtlasSprite& s : index->sprites) {
        // Padding is also kept between a sprite and the edges of the page.
        EXPECT_GE(s.x, pad) << s.name;
        EXPECT_GE(s.y, pad) << s.name;
        EXPECT_LE(s.x + s.w + pad, atlas->width) << s.name;
        EXPECT_LE(s.y + s.h + pad, atlas->height) << s.name;
        for (const AtlasSprite& o : index->sprites) {
            if (&o == &s) continue;
            // Each box is widened by its own padding before the test, so two neighbours lie at
            // least twice the padding apart.
            bool apart = s.x + s.w + pad <= o.x - pad || o.x + o.w + pad <= s.x - pad ||
                         s.y + s.h + pad <= o.y - pad || o.y + o.h + pad <= s.y - pad;
            EXPECT_TRUE(apart) << s.name << " and " << o.name << " overlap or touch inside the padding";
        }
    }
    // Each sprite holds its own picture, and the ring of padding around it is clear.
    for (const auto& [name, size] : svgs) {
        const AtlasSprite* s = index->find(name);
        ASSERT_NE(s, nullptr) << name;
        // Rasterised again on its own at the same density, as the reference for what the atlas
        // should hold.
        auto alone = rasteriseSvgFile(src() / "Atlas/Items.atlas" / (name + ".svg"), 1.5);
        ASSERT_TRUE(alone);
        // A tolerance of 0 means that packing must not alter a single pixel.
        EXPECT_TRUE(sameWithin(crop(*atlas, {s->x, s->y, s->w, s->h}), *alone, 0)) << name;
        // This strip and the next lie above and below the sprite and take in the corners as well;
        // a neighbour's pixels there could bleed in when the sprite is drawn scaled.
        EXPECT_TRUE(isFullyTransparent(crop(*atlas, {s->x - pad, s->y - pad, s->w + 2 * pad, pad}))) << name;
        EXPECT_TRUE(isFullyTransparent(crop(*atlas, {s->x - pad, s->y + s->h, s->w + 2 * pad, pad}))) << name;
    }
    const AtlasSprite* s = index->find("star");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(sameWithin(crop(*atlas, {s->x, s->y, s->w, s->h}), star, 0));
}

TEST_F(BakeTest, PicturesJsonListsTheFolderScales) {
    // Settings at the root of a tree apply to pictures that no deeper folder covers.
    write(src(0) / "bake.json", R"({"unitsScale": 2})");
    write(src(0) / "Images/Avatar/bake.json", R"({"unitsScale": 50})");
    write(src(0) / "Images/Avatar/Hair/bake.json", R"({"unitsScale": 10})");
    write(src(1) / "Images/Avatar/bake.json", R"({"unitsScale": 100})");   // a later tree wins
    write(src(1) / "UI/Parts.atlas/bake.json", R"({"unitsScale": 4})");    // the atlas index carries it
    write(src(1) / "UI/Parts.atlas/a.svg", svgRect(4, 4, "#000"));
    BakeReport report = bake({src(0), src(1)}, 1.5);
    ASSERT_TRUE(report.ok()) << joined(report.errors);

    auto table = parsePictureDensity(read(res() / "pictures.json"));
    ASSERT_TRUE(table) << table.error();
    EXPECT_FLOAT_EQ(table->density, 1.5f);
    // Each value is a folder's scale times 1.5: 2 gives 3, the later tree's 100 gives 150, and 10
    // gives 15. The atlas folder has no entry here.
    std::vector<std::pair<std::string, float>> expected = {
        {"", 3.0f}, {"Images/Avatar/", 150.0f}, {"Images/Avatar/Hair/", 15.0f}};
    EXPECT_EQ(table->pixelsPerUnit, expected);
    // The deepest matching folder decides, so Hair's 15 wins over the 150 of Avatar around it.
    EXPECT_FLOAT_EQ(table->pixelsPerUnitFor("Images/Avatar/Hair/F001"), 15.0f);
    // No entry matches Images/Scene, so the root's value applies.
    EXPECT_FLOAT_EQ(table->pixelsPerUnitFor("Images/Scene/B001"), 3.0f);

    auto index = parseAtlasIndex(read(res() / "UI/Parts.atlas.json"));
    ASSERT_TRUE(index);
    // The atlas folder's scale of 4 times 1.5.
    EXPECT_FLOAT_EQ(index->pixelsPerUnit, 6.0f);
    EXPECT_FALSE(fs::exists(res() / "bake.json"));
    EXPECT_FALSE(fs::exists(res() / "Images/Avatar/bake.json"));
}

// With no settings at all the scale counts as 1, which leaves a single root entry equal to the
// density.
TEST_F(BakeTest, WithoutFolderSettingsEveryPictureUsesTheDensity) {
    write(src() / "a.txt", "x");
    ASSERT_TRUE(bake({src()}, 2.0).ok());
    auto table = parsePictureDensity(read(res() / "pictures.json"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->pixelsPerUnit, (std::vector<std::pair<std::string, float>>{{"", 2.0f}}));
}

TEST_F(BakeTest, OtherFilesAreCopiedByteForByte) {
    // The length is given because the text has a zero byte in it, where a plain C string would end
    // after four characters.
    std::string binary("OggS\0\x01\x02\xff\xfe", 9);
    std::vector<std::pair<std::string, std::string>> files = {
        {"Data/AvatarA.json", R"({"items": []})"}, {"Sounds/click.ogg", binary}, {"Fonts/a.ttf", "ttf"},
        {"Data/Notes.txt", "line\r\nline"},      {"Sounds/tap.wav", "RIFF"},
    };
    for (const auto& [path, content] : files) write(src() / path, content);
    // A PNG is copied as it is, not decoded and encoded again.
    auto png = encodePng(solid(3, 3, 1, 2, 3));
    ASSERT_TRUE(png);
    fs::create_directories(src() / "UI");
    // The encoded bytes are written directly, so the test holds the exact content to compare with
    // the copy.
    ASSERT_TRUE(writeFileBytes(src() / "UI/Logo.png", *png));

    BakeReport report = bake({src()});
    ASSERT_TRUE(report.ok()) << joined(report.errors);
    // Five plain files and the PNG, which counts as a copy and not as a rasterised picture.
    EXPECT_EQ(report.copied, 6);
    for (const auto& [path, content] : files) EXPECT_EQ(read(res() / path), content) << path;
    EXPECT_EQ(read(res() / "UI/Logo.png"), std::string(png->begin(), png->end()));
}

TEST_F(BakeTest, LaterTreesOverrideEarlierOnes) {
    // Both X sources lead to Images/X.png. In different trees that is an override, while in one
    // tree it is an error.
    write(src(0) / "Images/X.svg", svgRect(10, 10, "#f00"));
    writePng(src(1) / "Images/X.png", solid(2, 2, 0, 0, 255));
    write(src(0) / "Data/List.json", "old");
    write(src(1) / "Data/List.json", "new");
    write(src(0) / "Data/Only0.json", "zero");
    write(src(0) / "UI/Set.atlas/a.svg", svgRect(8, 8, "#f00"));
    write(src(0) / "UI/Set.atlas/b.svg", svgRect(8, 8, "#f00"));
    write(src(1) / "UI/Set.atlas/c.svg", svgRect(8, 8, "#00f"));

    BakeReport report = bake({src(0), src(1)});
    ASSERT_TRUE(report.ok()) << joined(report.errors);
    auto x = loadPngFile(res() / "Images/X.png");
    ASSERT_TRUE(x);
    // The PNG's own width; the overridden SVG would have come out 15 wide at 1.5.
    EXPECT_EQ(x->width, 2);
    EXPECT_EQ(read(res() / "Data/List.json"), "new");
    EXPECT_EQ(read(res() / "Data/Only0.json"), "zero");
    auto index = parseAtlasIndex(read(res() / "UI/Set.atlas.json"));
    ASSERT_TRUE(index);
    ASSERT_EQ(index->sprites.size(), 1u);   // the whole atlas is replaced, not merged
    EXPECT_EQ(index->sprites[0].name, "c");
}

TEST_F(BakeTest, SecondRunSkipsWhatIsUpToDateAndRedoesWhatChanged) {
    fs::path a = write(src() / "Images/a.svg", svgRect(10, 10, "#f00"));
    write(src() / "Images/b.svg", svgRect(10, 10, "#0f0"));
    write(src() / "UI/S.atlas/one.svg", svgRect(6, 6, "#00f"));
    fs::path copied = write(src() / "Data/d.json", "{}");
    fs::path gone = write(src() / "Data/gone.json", "{}");
    BakeReport first = bake({src()});
    ASSERT_TRUE(first.ok()) << joined(first.errors);
    // Two SVGs, one atlas and two data files; an atlas counts once however many pictures it holds.
    EXPECT_EQ(first.rasterised + first.atlases + first.copied, 5);

    BakeReport second = bake({src()});
    EXPECT_EQ(second.upToDate, 5);
    EXPECT_EQ(second.rasterised + second.atlases + second.copied, 0);

    // One SVG edited, one atlas picture added, one data file deleted.
    auto bTime = fs::last_write_time(res() / "Images/b.png");
    write(a, svgRect(20, 10, "#f00"));
    // The edit may fall within the same clock tick as the first bake, so the time is moved ahead
    // to make it count as newer.
    touchLater(a);
    fs::path added = write(src() / "UI/S.atlas/two.svg", svgRect(6, 6, "#0ff"));
    touchLater(added);
    // Adding a file changes the folder's time too, so that is moved ahead along with the file's.
    touchLater(added.parent_path());
    fs::remove(gone);
    BakeReport third = bake({src()});
    ASSERT_TRUE(third.ok()) << joined(third.errors);
    EXPECT_EQ(third.rasterised, 1);
    EXPECT_EQ(third.atlases, 1);
    EXPECT_EQ(third.copied, 0);
    // The output of a deleted source has to go as well, or the game would still find it.
    EXPECT_EQ(third.removed, 1);
    EXPECT_FALSE(fs::exists(res() / "Data/gone.json"));
    EXPECT_EQ(fs::last_write_time(res() / "Images/b.png"), bTime);
    // The new width of 20 times 1.5; the old picture was 15 wide.
    EXPECT_EQ(loadPngFile(res() / "Images/a.png")->width, 30);
    EXPECT_EQ(parseAtlasIndex(read(res() / "UI/S.atlas.json"))->sprites.size(), 2u);

    // Another density remakes every picture even though the files look newer; copies stay.
    BakeReport denser = bake({src()}, 2.0);
    // Both SVGs and the atlas depend on the density, while the data file does not and is left
    // alone.
    EXPECT_EQ(denser.rasterised, 2);
    EXPECT_EQ(denser.atlases, 1);
    EXPECT_EQ(denser.copied, 0);
    EXPECT_EQ(loadPngFile(res() / "Images/b.png")->width, 20);
    (void)copied;
}

// A file put into a later tree can be older than the output it replaces, so comparing times is not
// enough: the bake also has to notice that the output now comes from another source.
TEST_F(BakeTest, NewlyOverridingTreeIsPickedUpEvenWithAnOldFile) {
    write(src(0) / "Data/v.json", "first");
    // The second tree does not exist at this point and is passed over without an error.
    ASSERT_TRUE(bake({src(0), src(1)}).ok());
    fs::path later = write(src(1) / "Data/v.json", "second");
    // A day old, and so older than the output made a moment ago.
    fs::last_write_time(later, fs::file_time_type::clock::now() - std::chrono::hours(24));
    ASSERT_TRUE(bake({src(0), src(1)}).ok());
    EXPECT_EQ(read(res() / "Data/v.json"), "second");
}

TEST_F(BakeTest, FailuresNameTheFileAndSpareTheRest) {
    // Cut off inside a tag, so the file cannot be parsed as XML.
    fs::path bad = write(src() / "Images/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    write(src() / "Images/fine.svg", svgRect(10, 10, "#f00"));
    write(src() / "UI/A.atlas/ok.svg", svgRect(10, 10, "#f00"));
    fs::path badMember = write(src() / "UI/A.atlas/bad.svg", "not svg");
    BakeReport report = bake({src()});
    // One error for the picture and one for the atlas member, expected in this order.
    ASSERT_EQ(report.errors.size(), 2u) << joined(report.errors);
    EXPECT_NE(report.errors[0].find(bad.filename().string()), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[1].find("UI/A.atlas/bad.svg"), std::string::npos) << report.errors[1];
    EXPECT_TRUE(fs::exists(res() / "Images/fine.png"));
    EXPECT_FALSE(fs::exists(res() / "Images/broken.png"));
    // One bad member stops the whole atlas, although its other picture is fine.
    EXPECT_FALSE(fs::exists(res() / "UI/A.png"));

    // Nothing stale is left to look up to date: the next run tries again, and a fix is picked up.
    EXPECT_EQ(bake({src()}).errors.size(), 2u);
    // The two failures are cured in different ways, one by mending the file and the other by
    // deleting it.
    write(bad, svgRect(4, 4, "#000"));
    fs::remove(badMember);
    BakeReport fixed = bake({src()});
    EXPECT_TRUE(fixed.ok()) << joined(fixed.errors);
    EXPECT_TRUE(fs::exists(res() / "Images/broken.png"));
    EXPECT_TRUE(fs::exists(res() / "UI/A.png"));
}

// Each case holds one faulty tree and the parts its first error must contain, so that whoever
// reads the message can find the file. The word "png" serves as content where only the file's name
// matters.
TEST_F(BakeTest, SourceProblemsAreErrorsNamingTheFiles) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> named;   // parts the message must contain
    } cases[] = {
        {"two sources for one output", {{"I/X.svg", svgRect(4, 4, "#000")}, {"I/X.png", "png"}}, {"X.svg", "X.png"}},
        {"atlas beside a picture", {{"U.atlas/a.svg", svgRect(4, 4, "#000")}, {"U.png", "png"}}, {"U.atlas", "U.png"}},
        {"bake.json not JSON", {{"I/bake.json", "{nope"}}, {"I/bake.json"}},
        {"bake.json unknown key", {{"I/bake.json", R"({"pixelsPerUnit": 3})"}}, {"I/bake.json", "pixelsPerUnit"}},
        {"bake.json bad scale", {{"I/bake.json", R"({"unitsScale": 0})"}}, {"I/bake.json", "unitsScale"}},
        {"file in an atlas", {{"U.atlas/notes.txt", "x"}}, {"U.atlas/notes.txt"}},
        {"folder in an atlas", {{"U.atlas/sub/a.svg", svgRect(4, 4, "#000")}}, {"U.atlas/sub"}},
        {"empty atlas", {{"U.atlas/bake.json", R"({"unitsScale": 1})"}}, {"U.atlas"}},
        {"sprite twice", {{"U.atlas/a.svg", svgRect(4, 4, "#000")}, {"U.atlas/a.png", "png"}}, {"\"a\""}},
        {"pictures.json among the sources", {{"pictures.json", "{}"}}, {"pictures.json"}},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty tree, so the fault of the case before cannot be the one
        // reported.
        fs::remove_all(src());
        for (const auto& [path, content] : c.files) write(src() / path, content);
        BakeReport report = bake({src()});
        // Stops here if no error came, since the loop below reads the first one.
        ASSERT_FALSE(report.ok()) << c.what;
        for (const std::string& part : c.named)
            EXPECT_NE(report.errors[0].find(part), std::string::npos) << c.what << ": " << report.errors[0];
    }
}

TEST_F(BakeTest, AtlasThatCannotFitNamesTheAtlas) {
    Image big(2100, 2100);   // two of these fit in no 4096 x 4096 layout
    // Side by side or stacked, two of them need 4200 pixels, more than the 4096 allowed.
    writePng(src() / "UI/Big.atlas/a.png", big);
    writePng(src() / "UI/Big.atlas/b.png", big);
    BakeReport report = bake({src()});
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("Big.atlas"), std::string::npos) << report.errors[0];
    // The message has to give the limit too, so the reader knows how far to cut the atlas down.
    EXPECT_NE(report.errors[0].find("4096"), std::string::npos) << report.errors[0];
}

// Threads finish in a varying order, and none of that may show in the output. One thread and eight
// bake the same sources into two folders, which are then compared byte by byte.
TEST_F(BakeTest, OutputIsTheSameWhateverTheThreadCount) {
    for (int i = 0; i < 12; ++i) {
        std::string n = std::to_string(i);
        // Sizes differ from picture to picture, so a packing that depended on the order of
        // completion would give another layout.
        write(src() / "UI/Many.atlas" / (n + ".svg"), svgRect(5 + i * 3, 30 - i * 2, i % 2 ? "#f0f" : "#0f0", 0.7));
        write(src() / "Images" / (n + ".svg"), svgRect(8 + i, 8, "#123"));
    }
    // Fills the options itself, because the fixture's helper fixes the number of threads at 4.
    auto runWith = [&](int threads, const fs::path& out) {
        BakeOptions options{out, 1.5, {src()}, threads};
        return runBake(options);
    };
    ASSERT_TRUE(runWith(1, m_root / "one").ok());
    ASSERT_TRUE(runWith(8, m_root / "eight").ok());
    std::vector<fs::path> files;
    // Paths are kept relative to the first folder, so the same name can be looked up in the
    // second.
    for (const auto& e : fs::recursive_directory_iterator(m_root / "one"))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), m_root / "one"));
    EXPECT_EQ(files.size(), 12u + 2u + 1u + 1u);   // pictures, atlas pair, pictures.json, manifest
    for (const fs::path& f : files) EXPECT_EQ(read(m_root / "one" / f), read(m_root / "eight" / f)) << f;
}

// Expects 0 for a finished bake, 2 for arguments that cannot be used and 1 when the arguments are
// fine but a source fails.
TEST_F(BakeTest, CommandLineExitCodes) {
    write(src() / "a.svg", svgRect(4, 4, "#000"));
    std::string out = res().string(), in = src().string(), missing = (m_root / "missing").string();
    struct Case {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"--out", out, in, missing}, 0},   // a source tree that does not exist yet is skipped
        {{"--out", out, "--density", "2", "--jobs", "2", in}, 0},
        {{in}, 2},
        {{"--out", out}, 2},
        {{"--out", out, "--density", "zero", in}, 2},
        {{"--out", out, "--density", "-1", in}, 2},
        {{"--out", out, "--frobnicate", in}, 2},
    };
    for (const Case& c : cases) {
        // The program's name takes the first place, as in a real argv. The other pointers lead
        // into the strings of the case, which outlive the call.
        std::vector<const char*> argv{"pomwick-bake"};
        for (const auto& a : c.args) argv.push_back(a.c_str());
        EXPECT_EQ(runCommandLine(int(argv.size()), argv.data()), c.code) << c.args.size() << " args";
    }
    // Added only after the table has run, since a broken source would turn the cases that expect 0
    // into failures.
    write(src() / "b.svg", "broken");
    std::vector<const char*> argv{"pomwick-bake", "--out", out.c_str(), in.c_str()};
    EXPECT_EQ(runCommandLine(int(argv.size()), argv.data()), 1);
}


// An atlas split by screens: screens "A" and "B" (layouts), a template both use, a sprite only the
// uses table gives to B, and sprites of three screens that go to the shared page.
class PagedBakeTest : public BakeTest {
protected:
    fs::path layouts() const { return m_root / "layouts"; }

    void SetUp() override {
        // The base creates the empty root first; run later, it would delete the files written
        // below.
        BakeTest::SetUp();
        // A uses sprite a directly and t through the template. It also names a sprite that does
        // not exist, which must not fail the bake.
        write(layouts() / "A.json", R"({"root": {"name": "A", "children": [
            {"picture": {"sprite": "Atlas/UI:a"}}, {"prefab": "Prefab/T"},
            {"picture": {"sprite": "Atlas/UI:all1"}}, {"picture": {"sprite": "Atlas/UI:nosuch"}}]}})");
        // B reaches the same template through a list's cell instead of a prefab, so both kinds of
        // reference have to be followed.
        write(layouts() / "B.json", R"({"root": {"name": "B", "children": [
            {"picture": {"sprite": "Atlas/UI:b"}}, {"list": {"cell": "Prefab/T"}},
            {"picture": {"sprite": "Atlas/UI:all1"}}, {"picture": {"sprite": "Atlas/UI:all2"}}]}})");
        // C names the atlas as a whole but none of its sprites, so its pages can come only from
        // the table.
        write(layouts() / "C.json", R"({"root": {"name": "C", "controllers": ["X"], "SA_UI": "Atlas/UI"}})");
        write(layouts() / "Prefab/T.json", R"({"name": "T", "picture": {"sprite": "Atlas/UI:t"}})");
        // The table gives c to B, which no layout does, and the "*" entry marks two sprites as
        // belonging to every screen.
        write(src() / "Atlas/UI.uses.json", R"({"screens": {"B": {"sprites": ["c"]},
            "*": {"sprites": ["all1", "all2"]}}})");
        const char* colours[] = {"#f00", "#0f0", "#00f", "#ff0", "#0ff", "#f0f", "#888"};
        int i = 0;
        // Each picture a size and colour of its own; the arguments are read before the count moves on.
        for (const char* name : {"a", "b", "c", "t", "unused", "all1", "all2"}) {
            // Widths run from 20 to 44 in steps of 4, so a sprite that got another's pixels would
            // not match its own source.
            write(src() / "Atlas/UI.atlas" / (std::string(name) + ".svg"), svgRect(20 + 4 * i, 16, colours[i % 7]));
            ++i;
        }
    }

    // Reads the index afresh on each call, so it reflects the latest bake. If parsing fails, the
    // test is marked as failed and gets an empty index.
    AtlasIndex index() {
        auto parsed = parseAtlasIndex(read(res() / "Atlas/UI.atlas.json"));
        EXPECT_TRUE(parsed) << parsed.error();
        return parsed ? *parsed : AtlasIndex{};
    }
    // Collects the distinct pages of the named sprites, so the size of the set tells how many
    // pages they are spread over. Each name has to be in the index.
    static std::set<int> pagesOf(const AtlasIndex& index, std::initializer_list<const char*> sprites) {
        std::set<int> out;
        for (const char* s : sprites) out.insert(index.find(s)->page);
        return out;
    }
};

TEST_F(PagedBakeTest, SpritesGoToPagesByTheScreensThatUseThem) {
    BakeReport report = bake({src()}, 1.5, {}, layouts());
    ASSERT_TRUE(report.ok()) << joined(report.errors);
    EXPECT_FALSE(fs::exists(res() / "Atlas/UI.uses.json")) << "the table is read, not copied";
    // A split atlas has numbered pages, so the single picture under the plain name must not be
    // there.
    EXPECT_FALSE(fs::exists(res() / "Atlas/UI.png"));
    AtlasIndex idx = index();
    ASSERT_EQ(idx.sprites.size(), 7u);
    // One page per set of screens: {A}, {B}, {A, B} (the template), none, and the shared one.
    const int a = idx.find("a")->page, b = idx.find("b")->page, t = idx.find("t")->page, u = idx.find("unused")->page;
    EXPECT_EQ(idx.find("c")->page, b) << "the table gives c to B only, as b";
    // A set drops equal numbers, so a size of 4 proves that the four pages differ.
    EXPECT_EQ(std::set<int>({a, b, t, u}).size(), 4u);
    const int shared = idx.find("all1")->page;
    EXPECT_EQ(idx.find("all2")->page, shared) << "sprites of every screen share a page";
    // The four pages just compared and the shared one.
    EXPECT_EQ(idx.pages.size(), 5u);
    ASSERT_NE(idx.screenPages("A"), nullptr);
    // Compared as sets, since the order in which a screen lists its pages does not matter here.
    EXPECT_EQ(std::set<int>(idx.screenPages("A")->begin(), idx.screenPages("A")->end()), std::set<int>({a, t, shared}));
    EXPECT_EQ(std::set<int>(idx.screenPages("B")->begin(), idx.screenPages("B")->end()), std::set<int>({b, t, shared}));
    EXPECT_EQ(*idx.screenPages("C"), std::vector<int>{shared}) << "C names the atlas only; the table's \"*\" gives it the shared page";

    // Every sprite is on its page with its own pixels.
    for (const AtlasSprite& s : idx.sprites) {
        // Sprite positions are relative to their own page, so that page is loaded before cropping.
        auto page = loadPngFile(res() / "Atlas" / idx.pages[std::size_t(s.page)]);
        ASSERT_TRUE(page) << page.error();
        EXPECT_LE(page->width, kAtlasPageSide);
        auto alone = rasteriseSvgFile(src() / "Atlas/UI.atlas" / (s.name + ".svg"), 1.5);
        ASSERT_TRUE(alone);
        EXPECT_TRUE(sameWithin(crop(*page, {s.x, s.y, s.w, s.h}), *alone, 0)) << s.name;
    }
}

TEST_F(PagedBakeTest, PagesNoLongerMadeAreRemovedAndTheRestIsUpToDate) {
    ASSERT_TRUE(bake({src()}, 1.5, {}, layouts()).ok());
    // Counted before the layouts change, to work out later how many pages must have gone.
    const std::size_t before = index().pages.size();
    BakeReport again = bake({src()}, 1.5, {}, layouts());
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.atlases, 0) << "nothing changed";

    // B no longer names b or the template: its page set {B} still holds c; {A, B} becomes {A}.
    write(layouts() / "B.json", R"({"root": {"name": "B", "children": [{"picture": {"sprite": "Atlas/UI:all1"}}]}})");
    // The layout is an input of the atlas just like its pictures, so a newer one has to cause a
    // new bake.
    touchLater(layouts() / "B.json");
    BakeReport changed = bake({src()}, 1.5, {}, layouts());
    ASSERT_TRUE(changed.ok()) << joined(changed.errors);
    EXPECT_EQ(changed.atlases, 1);
    AtlasIndex idx = index();
    // Five pages should become four: a and t now share the page of A, and b joins the unused
    // sprite.
    EXPECT_LT(idx.pages.size(), before);
    EXPECT_EQ(changed.removed, int(before - idx.pages.size()));
    // Pages are numbered from 0, so the surplus ones are those from the new count up to the old.
    for (std::size_t p = idx.pages.size(); p < before; ++p)
        EXPECT_FALSE(fs::exists(res() / "Atlas" / ("UI-" + std::to_string(p) + ".png"))) << p;

    // Baked without the layouts, the atlas is one picture again and the pages go.
    BakeReport whole = bake({src()});
    ASSERT_TRUE(whole.ok()) << joined(whole.errors);
    EXPECT_EQ(index().pages, std::vector<std::string>{"UI.png"});
    // `idx` still holds the page names of the split bake, which must all be gone from the disk by
    // now.
    for (std::size_t p = 0; p < idx.pages.size(); ++p) EXPECT_FALSE(fs::exists(res() / "Atlas" / idx.pages[p])) << p;
}

TEST_F(PagedBakeTest, LargeSetsSpreadOverSeveralPagesOfAtMostThePageSide) {
    // PNG members are not scaled by the density, so each stays 1400 pixels a side.
    for (int i = 0; i < 3; ++i) writePng(src() / "Atlas/UI.atlas" / ("big" + std::to_string(i) + ".png"), solid(1400, 1400, 200, 40, 90));
    // Replaces the fixture's table and gives all three to A, so they form one set that has to be
    // spread for its size alone.
    write(src() / "Atlas/UI.uses.json", R"({"screens": {"A": {"sprites": ["big0", "big1", "big2"]}}})");
    BakeReport report = bake({src()}, 1.5, {}, layouts());
    ASSERT_TRUE(report.ok()) << joined(report.errors);
    AtlasIndex idx = index();
    EXPECT_EQ(pagesOf(idx, {"big0", "big1", "big2"}).size(), 3u) << "three 1400-pixel sprites need three pages";
    // The limit holds for each page, including those with the small sprites.
    for (const std::string& page : idx.pages) {
        auto image = loadPngFile(res() / "Atlas" / page);
        ASSERT_TRUE(image);
        EXPECT_LE(image->width, kAtlasPageSide);
        EXPECT_LE(image->height, kAtlasPageSide);
    }
}

// A fault in the table must stop the atlas instead of being passed over, as a misspelt name would
// otherwise leave a screen without its sprites. Each case expects exactly one error.
TEST_F(PagedBakeTest, TableFaultsNameTheTableAndMakeNoAtlas) {
    const char* cases[] = {
        R"({"screens": {"Z": {"sprites": ["a"]}}})",              // no such screen
        R"({"screens": {"A": {"sprites": ["zz"]}}})",             // no such sprite
        R"({"screens": {"A": {"templates": ["Prefab/None"]}}})",  // no such template
        R"({"screens": {"A": {"sprite": ["a"]}}})",               // misspelt key
        R"({"screen": {}})",
        R"({"screens": {"A": {"sprites": "a"}}})",
        "not json",
    };
    for (const char* table : cases) {
        write(src() / "Atlas/UI.uses.json", table);
        // The cases follow each other quickly, so the time is moved ahead to have each new table
        // seen as changed.
        touchLater(src() / "Atlas/UI.uses.json");
        BakeReport report = bake({src()}, 1.5, {}, layouts());
        ASSERT_EQ(report.errors.size(), 1u) << table;
        EXPECT_NE(report.errors[0].find("UI.uses.json"), std::string::npos) << report.errors[0];
        // No case bakes the atlas successfully, so an index found here could only come from a
        // faulty table.
        EXPECT_FALSE(fs::exists(res() / "Atlas/UI.atlas.json")) << table;
    }
}

} // namespace
} // namespace pw::bake
