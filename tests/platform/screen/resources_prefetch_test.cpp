// SPDX-License-Identifier: MIT
#include "platform/screen/resources.h"

#include <gtest/gtest.h>

#include "platform/image/picture_meta.h"
#include "platform/image/png_codec.h"
#include "platform/image/file_bytes.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks that decoding pictures ahead of time changes nothing but the moment of the work. The
// fixture writes one plain picture and one atlas with its index into a temporary folder; the tests
// then call prefetch, watch decodingCount, and fetch through picture, which takes over the
// finished decode. A second Resources on the same folder, never prefetched, gives the pixels to
// compare with.
pw::Image pattern(int w, int h) {
    pw::Image img(w, h);
    for (std::size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = std::uint8_t(i * 7 + 3);
    return img;
}

class ResourcesPrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir.path() / "UI");
        fs::create_directories(m_dir.path() / "Atlas");
        ASSERT_TRUE(pw::savePngFile(pattern(24, 16), m_dir.path() / "UI/Card.png"));
        ASSERT_TRUE(pw::savePngFile(pattern(40, 20), m_dir.path() / "Atlas/Set.png"));
        pw::AtlasIndex index;
        index.pages = {"Set.png"};
        // The sprites are the left and right halves of the 40 wide page, so b has an offset that
        // is not zero.
        index.sprites = {{"a", 0, 0, 20, 20}, {"b", 20, 0, 20, 20}};
        std::string json = pw::atlasIndexToJson(index);
        ASSERT_TRUE(pw::writeFileBytes(m_dir.path() / "Atlas/Set.atlas.json",
                                       {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()}));
    }
    pwtest::TempDir m_dir;
};

// A prefetched picture or atlas is the same as one loaded directly; the decode is handed over once.
TEST_F(ResourcesPrefetchTest, PrefetchedPicturesMatchDirectLoads) {
    pw::Resources direct(m_dir.path()), early(m_dir.path());
    for (const char* path : {"UI/Card", "Atlas/Set:b", "Atlas/Set"}) early.prefetch(path);
    EXPECT_EQ(early.decodingCount(), 2u) << "the atlas is decoded once, whichever way it is named";
    auto a = direct.picture("UI/Card"), b = early.picture("UI/Card");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->texture->image.rgba, b->texture->image.rgba);
    auto sa = direct.picture("Atlas/Set:b"), sb = early.picture("Atlas/Set:b");
    ASSERT_TRUE(sa && sb);
    EXPECT_EQ(sa->x, sb->x);
    EXPECT_EQ(sa->texture->image.rgba, sb->texture->image.rgba);
    // Fetching the one sprite used up the atlas decode, so nothing is left over from prefetching
    // "Atlas/Set" by its own name.
    EXPECT_EQ(early.decodingCount(), 0u);
    early.prefetch("UI/Card");   // loaded already: nothing to do
    EXPECT_EQ(early.decodingCount(), 0u);
}

TEST_F(ResourcesPrefetchTest, MissingOrDamagedPicturesStayMissing) {
    ASSERT_TRUE(pw::writeFileBytes(m_dir.path() / "UI/Broken.png", std::vector<std::uint8_t>{1, 2, 3}));
    pw::Resources res(m_dir.path());
    for (const char* path : {"UI/Nothing", "Atlas/Nothing:a", "UI/Broken"}) res.prefetch(path);
    // Only the broken file exists, so only it starts a decode; the two missing paths start none.
    // Its three bytes are no PNG, which shows as a null picture below.
    EXPECT_EQ(res.decodingCount(), 1u);
    EXPECT_EQ(res.picture("UI/Broken"), nullptr);
    EXPECT_EQ(res.picture("UI/Nothing"), nullptr);
    // A failed decode is taken off the count as well, so it does not stay pending.
    EXPECT_EQ(res.decodingCount(), 0u);
}

} // namespace
