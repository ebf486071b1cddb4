// SPDX-License-Identifier: MIT
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "avatar/avatar_figure_view.h"
#include "platform/image/png_codec.h"
#include "platform/json/json.h"
#include "platform/screen/controller_registry.h"
#include "tests/catalogue/overlay_res.h"

namespace {

namespace C = AvatarCategory;
using L = AvatarLayer;

// The figure template is built from the art's layer table: same orders, same parents.
TEST(AvatarFigureTemplateTest, FollowsTheLayerTable) {
    // The layer table is found from this source file's own path, so moving the test or the tools
    // folder breaks the lookup. The template comes from the resource root instead.
    std::ifstream lt(std::filesystem::path(__FILE__).parent_path() / "../../tools/content/avatar/layers.json");
    std::ifstream pt(pwtest::resourceRoot() / "Layouts/Prefab/AvatarFigure.json");
    ASSERT_TRUE(lt && pt);
    auto layers = pw::Json::parse(lt);
    auto prefab = pw::Json::parse(pt)["root"];
    EXPECT_TRUE(prefab.value("sortingGroup", false));
    // Keyed by node name, so two nodes with the same name collapse into one entry and the count of
    // 30 below fails.
    std::map<std::string, std::pair<int, std::string>> found;   // node -> order, parent
    // A std::function because the walk calls itself. The root is not recorded; its direct children
    // get the empty string as parent, and a picture without an order counts as 0.
    std::function<void(const pw::Json&, const std::string&)> walk = [&](const pw::Json& n, const std::string& parent) {
        for (auto& c : n.value("children", pw::Json::array())) {
            found[c["name"]] = {c["picture"].value("order", 0), parent};
            walk(c, c["name"]);
        }
    };
    walk(prefab, "");
    // Fatal, since the loop below indexes this array by layer number.
    ASSERT_EQ(layers.size(), 30u);
    EXPECT_EQ(found.size(), 30u);
    // Row i is compared with layer i, so the table must list its rows in the order of the
    // AvatarLayer enum.
    for (int i = 0; i < kAvatarLayerCount; ++i) {
        const auto& l = layers[std::size_t(i)];
        EXPECT_EQ(l["layer"].get<std::string>(), AvatarLayerName(AvatarLayer(i)));
        std::string node = "GO_" + l["layer"].get<std::string>();
        ASSERT_TRUE(found.count(node)) << node;
        EXPECT_EQ(found[node].first, l["order"].get<int>()) << node;
        // A companion layer's node must sit directly under its base's node, named "GO_" plus the
        // base's layer name. A layer without a base sits under the root, recorded as "".
        auto base = CompanionBase(AvatarLayer(i));
        EXPECT_EQ(found[node].second, base ? "GO_" + std::string(AvatarLayerName(*base)) : "") << node;
        EXPECT_EQ(l["parent"].is_null(), !base) << node;
    }
}

// Opens the figure prefab as the screen itself and binds one view to its root. A test prepares
// AvatarFigure values and passes them to Render, which syncs that single view to the figure before
// drawing, so each picture shows the last figure passed in.
class FigureRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = cattest::StartOn(pwtest::resourceRoot(), registry, "Prefab/AvatarFigure", data.path());
        ASSERT_TRUE(engine);
        auto l = LoadAvatarLists(engine->resources());
        ASSERT_TRUE(l.ok()) << l.error();
        lists = std::move(*l);
        root = engine->screens().root();
        ASSERT_TRUE(view.Bind(*root, engine->resources()).ok());
    }
    pw::Image Render(const AvatarFigure& f, const std::string& file) {
        view.Sync(f);
        // The area is centred on the origin at one pixel per unit: x runs from -260 to 260, so
        // pixel (260, 470) is the figure's origin.
        auto img = engine->renderer().renderToImage(*root, {-260, -470, 520, 940}, 520, 940, {0.93f, 0.95f, 1, 1});
        EXPECT_TRUE(img.ok());
        if (!img.ok()) return {};
        EXPECT_TRUE(pw::savePngFile(*img, file).ok());
        return std::move(*img);
    }
    // Counts pixels whose red and green differences add up to more than 30; blue and alpha are
    // ignored. Differences of 20 and 15 make 35 and count, while 15 and 15 make 30 and do not.
    static int Differing(const pw::Image& a, const pw::Image& b) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < a.rgba.size() && i < b.rgba.size(); i += 4)
            n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) > 30;
        return n;
    }

    // Members are destroyed in reverse order, so the view goes before the engine, and the engine
    // before the folder and registry it was started with.
    pw::ControllerRegistry registry;
    pwtest::TempDir data;
    std::unique_ptr<pw::Engine> engine;
    std::vector<AvatarData> lists;
    pw::Node* root = nullptr;
    AvatarFigureView view;
};

// Pictures for review: /tmp/pomwick_figure_*.png.
TEST_F(FigureRenderTest, DefaultAndDressedFigures) {
    auto exists = [this](std::string_view p) { return engine->resources().pictureExists(p); };
    AvatarFigure def(lists, exists);
    // The layout is read before the other figures are copied from def, so each copy starts with it
    // and with the default outfit.
    view.ReadLayout(def);
    def.Reset();
    pw::Image a = Render(def, "/tmp/pomwick_figure_default.png");

    AvatarFigure dressed = def;
    // The modulo keeps the index valid in short lists: a list of one entry gives 1 % 1 = 0. PantsJ
    // is skipped because J and K both dress the legs, and K is the one shown here.
    for (int c = 0; c < 21; ++c)
        if (c != C::PantsJ) dressed.ChooseClothes(c, 1 % int(lists[std::size_t(c)].Llist.size()), false);
    dressed.iColorSkinIndex = 2, dressed.iColorHairIndex = 3, dressed.iColorEyeIndex = 4;
    dressed.LoadColors();
    dressed.SwitchLayer(C::Wing);   // wings in front of the back hair
    pw::Image b = Render(dressed, "/tmp/pomwick_figure_dressed.png");

    AvatarFigure mirrored = def;
    for (int c = 0; c < 21; ++c)
        if (c != C::PantsJ) mirrored.ChooseClothes(c, 2 % int(lists[std::size_t(c)].Llist.size()), true);
    mirrored.LoadColors();
    pw::Image m = Render(mirrored, "/tmp/pomwick_figure_mirrored.png");

    // Only the skin colour and the pose differ from the default, so the bound below is 1000
    // pixels, against 5000 for whole outfits.
    AvatarFigure posed = def;
    posed.iColorSkinIndex = 2;
    posed.ChooseClothes(C::Pose, 1, false);
    posed.LoadColors();
    pw::Image p = Render(posed, "/tmp/pomwick_figure_pose.png");

    ASSERT_FALSE(a.empty());
    EXPECT_GT(Differing(a, p), 1000);
    // The default figure shows something on the background at the figure's middle and head.
    const uint8_t* mid = a.pixel(260, 470);
    // The background 0.93, 0.95, 1 comes out near 237, 242, 255, so a pixel above all three limits
    // counts as bare background.
    EXPECT_FALSE(mid[0] > 230 && mid[1] > 235 && mid[2] > 250) << "nothing drawn at the figure's middle";
    EXPECT_GT(Differing(a, b), 5000);
    EXPECT_GT(Differing(b, m), 5000);
}

} // namespace
