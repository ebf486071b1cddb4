// SPDX-License-Identifier: MIT
#include "catalogue/scroller_controller.h"

#include <sstream>

#include <gtest/gtest.h>

#include "catalogue/button_view.h"
#include "catalogue/register_catalogue.h"
#include "platform/input/widgets.h"
#include "platform/screen/controller_registry.h"
#include "platform/script/script_runner.h"
#include "tests/catalogue/overlay_res.h"

namespace {

// Stands in for an editor: records every press the grids route to it.
class GridTestHost final : public pw::Controller, public ItemGridHost {
public:
    // One entry per press, as kind and index in the order received, so tests can check both the
    // latest call and how many there were.
    std::vector<std::string> calls;
    void OnClickItem(int i) override { calls.push_back("item " + std::to_string(i)); }
    void OnClickColorItem(int i) override { calls.push_back("color " + std::to_string(i)); }
    void OnClickBackground(int i) override { calls.push_back("background " + std::to_string(i)); }
    // The host takes no values from the layout, so there is nothing to bind.
    static void Bind(pw::Binder<GridTestHost>&) {}
};

// Builds the layout JSON of one grid. The flag is 1 for the avatar side and 0 for the scene side;
// "active" is written only for a hidden grid.
std::string Grid(const char* name, int flag, const char* letter, float y, const char* cell, bool active = true) {
    return std::string(R"({"name": ")") + name + R"(", "position": [0, )" + std::to_string(y) + R"(, 0], "size": [720, 230],)" +
           (active ? "" : R"( "active": false,)") + R"( "controllers": [{"type": "ScrollerController", "values": {"iFlag": )" +
           std::to_string(flag) + R"(, "sCategory": ")" + letter + R"("}}], "scroll": {"content": "Content", "horizontal": true},
            "list": {"cell": ")" + cell + R"("}, "children": [{"name": "Content", "size": [720, 230]}]})";
}

// Avatar grids A (20 buttons: more than fit), V (colours, 3), C (5, hidden at first), D (none);
// scene grids B (5) and F (3).
std::string Screen() {
    // The grids are 230 high and 240 apart, so the visible ones do not cover each other's buttons.
    // C and D share a place, which works because C starts hidden and D has no buttons. The host
    // sits on the root, above every grid.
    return std::string(R"({"root": {"name": "GridTest", "size": [720, 1280], "controllers": ["GridTestHost"], "children": [)") +
           Grid("Grid_A", 1, "A", 500, "Prefab/ButtonView") + "," + Grid("Grid_V", 1, "V", 260, "Prefab/ButtonViewColor") + "," +
           Grid("Grid_C", 1, "C", 20, "Prefab/ButtonView", false) + "," + Grid("Grid_D", 1, "D", 20, "Prefab/ButtonView") + "," +
           Grid("Grid_B", 0, "B", -220, "Prefab/ButtonView") + "," + Grid("Grid_F", 0, "F", -460, "Prefab/ButtonView") + "]}}";
}

// Gives every test its own engine on an overlay tree with the screen and the two count files
// replaced. Controller types must be registered and the overlay written before the engine starts,
// because its first screen already needs both.
class ItemGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_registry.add<GridTestHost>("GridTestHost");
        RegisterCatalogueControllers(m_registry);
        // One count per letter from A to X, 2 unless set below. The scene counts further down run
        // from B to F, so 5 belongs to B and 3 to F.
        std::vector<int> avatar(24, 2);
        avatar['A' - 'A'] = 20, avatar['V' - 'A'] = 3, avatar['C' - 'A'] = 5, avatar['D' - 'A'] = 0;
        std::string counts;
        for (int c : avatar) counts += (counts.empty() ? "" : ", ") + std::to_string(c);
        m_overlay = std::make_unique<cattest::OverlayRes>(std::map<std::string, std::string>{
            {"Layouts/GridTest.json", Screen()},
            {"Data/AvatarItemCount.json", R"({"iItemCount": [)" + counts + "]}"},
            {"Data/SceneItemCount.json", R"({"iItemCount": [5, 2, 2, 2, 3]})"},
        });
        // StartOn also steps the engine once, which is why the tests find the visible grids
        // already built.
        m_engine = cattest::StartOn(m_overlay->root(), m_registry, "GridTest", m_data.path());
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // engine and host unchecked.
        ASSERT_TRUE(m_engine);
        m_run = std::make_unique<pw::ScriptRunner>(*m_engine, m_out);
        m_host = m_engine->screens().root()->find("GridTest")->behaviour<GridTestHost>();
        ASSERT_TRUE(m_host);
    }
    // The name must be a node of Screen() that carries a ScrollerController, since the pointers
    // are not checked. Hidden grids are found too.
    ScrollerController& G(const std::string& name) {
        return *m_engine->screens().root()->find(name)->behaviour<ScrollerController>();
    }
    // Gives an empty string on success and the error text otherwise.
    std::string Do(const std::string& line) { return m_run->execute(line); }
    void Frames(int n) { m_run->stepFrames(n); }
    // Reads the marks from the data, not the views, so buttons scrolled out of sight are included.
    std::vector<bool> Marks(ScrollerController& g) {
        std::vector<bool> m;
        for (auto& d : g.L_BID) m.push_back(d->Selected());
        return m;
    }

    // Members are destroyed in reverse order, so the script runner goes before the stream and
    // engine it refers to, and the engine before the overlay and registry. Keep that order when
    // adding members.
    pw::ControllerRegistry m_registry;
    pwtest::TempDir m_data;
    std::unique_ptr<cattest::OverlayRes> m_overlay;
    std::unique_ptr<pw::Engine> m_engine;
    std::ostringstream m_out;
    std::unique_ptr<pw::ScriptRunner> m_run;
    GridTestHost* m_host = nullptr;
};

TEST(ButtonItemDataTest, SelectedNotifiesOnlyOnChange) {
    ButtonItemData d;
    std::vector<bool> told;
    int a = 0, b = 0;
    // The addresses only serve as keys for removing a listener. The second listener records the
    // opposite value, so the record shows who was told and in which order.
    d.AddSelectedChanged(&a, [&](bool v) { told.push_back(v); });
    d.AddSelectedChanged(&b, [&](bool v) { told.push_back(!v); });
    // The data starts unselected, so this is no change and nobody is told.
    d.SetSelected(false);
    EXPECT_TRUE(told.empty());
    d.SetSelected(true);
    d.SetSelected(true);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    d.RemoveSelectedChanged(&b);
    // Only the first listener is left, so a single false is added.
    d.SetSelected(false);
    EXPECT_EQ(told, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(d.Selected());
}

TEST_F(ItemGridTest, BuildsFromTheCountsWithTwoButtonsACell) {
    struct Case { const char* grid; int count; int cells; float size; const char* firstImage; };
    // Cells are the count halved and rounded up: 20 gives 10, 5 gives 3, 3 gives 2. Colour cells
    // measure 68 instead of 110, and the empty grid still reports a cell size but has no first
    // image to compare.
    for (Case c : {Case{"Grid_A", 20, 10, 110, "ClothesButtons/Avatar/A/000"}, Case{"Grid_V", 3, 2, 68, "ClothesButtons/Avatar/V/000"},
                   Case{"Grid_D", 0, 0, 110, nullptr}, Case{"Grid_B", 5, 3, 110, "ClothesButtons/Scene/B/000"},
                   Case{"Grid_F", 3, 2, 110, "ClothesButtons/Scene/F/000"}}) {
        ScrollerController& g = G(c.grid);
        EXPECT_TRUE(g.GetInit()) << c.grid;
        EXPECT_EQ(g.iItemCount, c.count) << c.grid;
        EXPECT_EQ(g.GetNumberOfCells(), c.cells) << c.grid;
        EXPECT_EQ(g.GetCellViewSize(0), c.size) << c.grid;
        for (int i = 0; i < int(g.L_BID.size()); ++i) { EXPECT_EQ(g.L_BID[std::size_t(i)]->iIndex, i); }
        if (c.firstImage) { EXPECT_EQ(g.L_BID[0]->sButtonImage, c.firstImage) << c.grid; }
    }
    EXPECT_EQ(G("Grid_A").L_BID[12]->sButtonImage, "ClothesButtons/Avatar/A/012");
    // The last cell of 5 shows one button and hides the second button's body.
    ScrollerController& b = G("Grid_B");
    // Only cells in view have a view object, so the test asserts that cell 2 is there before
    // reaching into it. It holds button 4 and an unused second place.
    ASSERT_TRUE(b.ES_Controller->activeCells().count(2));
    auto* view = b.ES_Controller->activeCells().at(2).get()->behaviour<ButtonView>();
    ASSERT_EQ(view->GBI_Items.size(), 2u);
    EXPECT_TRUE(view->GBI_Items[0]->GO_Container->activeSelf());
    EXPECT_EQ(view->GBI_Items[0]->DataIndex(), 4);
    EXPECT_FALSE(view->GBI_Items[1]->GO_Container->activeSelf());
    EXPECT_FALSE(view->GBI_Items[1]->BID_data());
}

TEST_F(ItemGridTest, PressesReachTheEditorAndMoveTheMark) {
    struct Step { const char* line; const char* call; const char* markA; const char* markB; const char* markF; };
    // The steps build on each other: the mark columns give the state after all presses so far, so
    // moving a row changes what the later ones must expect.
    for (Step s : {
             Step{"tap-item 3 A", "item 3", "3", "none", "none"},
             Step{"tap-item 3 A", "item 3", "3", "none", "none"},    // the marked button keeps its mark, still calls
             Step{"tap-item 17 A", "item 17", "17", "none", "none"}, // scrolled into view first
             Step{"tap-item 1 V", "color 1", "17", "none", "none"},  // each grid has its own mark
             Step{"tap-item 4 B", "item 4", "17", "none", "none"},   // loose items leave no mark
             Step{"tap-item 2 F", "background 2", "17", "none", "2"},
             Step{"tap-item 0 F", "background 0", "17", "none", "0"},
         }) {
        std::size_t before = m_host->calls.size();
        ASSERT_EQ(Do(s.line), "") << s.line;
        // Exactly one more call: a press must not reach the host twice or by two routes.
        ASSERT_EQ(m_host->calls.size(), before + 1) << s.line;
        EXPECT_EQ(m_host->calls.back(), s.call) << s.line;
        EXPECT_EQ(Do(std::string("expect mark ") + s.markA + " A"), "") << s.line;
        EXPECT_EQ(Do(std::string("expect mark ") + s.markB + " B"), "") << s.line;
        EXPECT_EQ(Do(std::string("expect mark ") + s.markF + " F"), "") << s.line;
    }
    // V has kept its mark through the later presses in other grids. The line after it shows that
    // the command does fail on a wrong index.
    EXPECT_EQ(Do("expect mark 1 V"), "");
    EXPECT_NE(Do("expect mark 2 V"), "");
}

TEST_F(ItemGridTest, ScriptCommandsFailClearly) {
    struct Case { const char* line; const char* why; };
    // A has 20 buttons, so 19 is the last valid index. Without a letter the command works only if
    // one grid is meant, and a hidden grid is reported just like one that does not exist. The last
    // case needs A unpressed.
    for (Case c : {Case{"tap-item 20 A", "has no button 20"}, Case{"tap-item 0", "several item grids"},
                   Case{"tap-item 0 Q", "no item grid Q"}, Case{"tap-item 1 C", "no item grid C"},   // hidden
                   Case{"tap-item x A", "needs INDEX"}, Case{"expect mark 0 Q", "no item grid Q"},
                   Case{"expect mark 0 A", "marks none, not 0"}}) {
        std::string err = Do(c.line);
        EXPECT_NE(err.find(c.why), std::string::npos) << c.line << " -> " << err;
    }
}

TEST_F(ItemGridTest, TheMarkSurvivesScrollingAndViewReuse) {
    ASSERT_EQ(Do("tap-item 0 A"), "");
    ASSERT_EQ(Do("tap-item 19 A"), "");     // scrolls to the far end: the first cells' views are reused
    ASSERT_EQ(Do("tap-item 0 A"), "");
    ScrollerController& g = G("Grid_A");
    pw::Node* list = m_engine->screens().root()->find("Grid_A");
    // 1 is the far end of the horizontal scroll and 0 the start. The frame that follows lets the
    // scroller hand its views to the cells now in sight.
    pw::setScrollNormalized(*list, {1, 0});
    Frames(1);
    EXPECT_EQ(Do("expect mark 0 A"), "");
    // Views now showing other entries carry no mark.
    for (auto& [cell, ref] : g.ES_Controller->activeCells())
        for (ButtonItem* b : ref.get()->behaviour<ButtonView>()->GBI_Items)
            EXPECT_EQ(b->GO_Selected->activeSelf(), b->DataIndex() == 0) << b->DataIndex();
    // Back at the start, cell 0 gets a view again, which has to take its mark from the data.
    pw::setScrollNormalized(*list, {0, 0});
    Frames(1);
    EXPECT_EQ(Do("expect mark 0 A"), "");
    EXPECT_TRUE(g.ES_Controller->activeCells().count(0));
    EXPECT_TRUE(g.ES_Controller->activeCells().at(0).get()->behaviour<ButtonView>()->GBI_Items[0]->GO_Selected->activeSelf());
}

TEST_F(ItemGridTest, DeferredRequestsWaitForTheBuildAndActOnceInOrder) {
    ScrollerController& c = G("Grid_C");
    EXPECT_FALSE(c.GetInit());
    // Replayed in order, these mark 3, then 1, then nothing, then 4. If the clear came last or the
    // requests were reordered, the final mark would differ.
    c.OnCheckSelected(3);
    c.OnCheckSelected(1);
    c.OnClearSelected();
    c.OnCheckSelected(4);
    // Frames alone do not build a hidden grid; the requests stay pending and the list stays empty.
    Frames(3);
    EXPECT_FALSE(c.GetInit());
    EXPECT_TRUE(c.L_BID.empty());
    m_engine->screens().root()->find("Grid_C")->setActive(true);   // first shown: builds
    EXPECT_TRUE(c.GetInit());
    // The build happens on activation itself, but the waiting requests are given frames to act.
    Frames(2);
    EXPECT_EQ(Marks(c), (std::vector<bool>{false, false, false, false, true}));
    // Built: a request acts at once; one for an index not in the list marks the first button.
    c.OnCheckSelected(2);
    EXPECT_EQ(Marks(c), (std::vector<bool>{false, false, true, false, false}));
    c.OnCheckSelected(99);
    EXPECT_EQ(Marks(c), (std::vector<bool>{true, false, false, false, false}));
    c.OnClearSelected();
    EXPECT_EQ(Marks(c), (std::vector<bool>(5, false)));
    // An empty grid has nothing to mark.
    ScrollerController& d = G("Grid_D");
    // The fallback to the first button must not reach into an empty list.
    d.OnCheckSelected(0);
    d.OnClearSelected();
    EXPECT_TRUE(d.L_BID.empty());
    EXPECT_EQ(d.GetNumberOfCells(), 0);
}

TEST_F(ItemGridTest, RefreshButtonRestoresEveryIndexInOrder) {
    ScrollerController& g = G("Grid_B");
    // From 0, 1, 2, 3, 4 this leaves 0, 2, 3, 4, and the swap makes it 3, 2, 0, 4. The refresh
    // must therefore both add the lost 1 and sort the rest.
    g.L_BID.erase(g.L_BID.begin() + 1);
    std::swap(g.L_BID[0], g.L_BID[2]);
    // This is the entry with index 2. It is held here so that its mark can be checked after the
    // refresh has moved it.
    auto marked = g.L_BID[1];
    marked->SetSelected(true);
    g.RefreshButton();
    ASSERT_EQ(g.L_BID.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.L_BID[std::size_t(i)]->iIndex, i);
    EXPECT_TRUE(marked->Selected());   // kept entries keep their data
    EXPECT_EQ(g.GetNumberOfCells(), 3);
}

} // namespace
