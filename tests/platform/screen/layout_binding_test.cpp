// SPDX-License-Identifier: MIT
// Layouts bind controllers by member names and buttons by handler names; faults name the culprit.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/engine.h"
#include "platform/screen/binder_impl.h"
#include "tests/support/game_fixture.h"

namespace {

// Records its life-cycle calls and clicks as "what node" lines. The log is static, so a test can
// read it without a pointer to the controller, even when a screen failed to load and there is none
// to find.
class Probe final : public pw::Controller {
public:
    // Required: a layout without this node fails to load. The controller's own node counts as a
    // match, which is why many layouts below put Probe on GO_Window itself.
    pw::NodeRef GO_Window;
    // The layouts set 5, 7 or 9, so a value left at 3 shows that binding did not reach it.
    int iCount = 3;
    std::vector<std::string>* log = nullptr;
    static std::vector<std::string> s_log;
    void awake() override { s_log.push_back("awake " + node()->name()); }
    void start() override { s_log.push_back("start " + node()->name()); }
    void onShow() override { s_log.push_back("show " + node()->name()); }
    void onHide() override { s_log.push_back("hide " + node()->name()); }
    // i is the button's "arg" from the layout, and the name logged is that of the controller's
    // node, not of the button.
    void OnClickGo(int i) { s_log.push_back("go " + std::to_string(i) + " " + node()->name()); }
    // The bound names are the members' own names, so renaming a member here means changing the
    // layouts below too.
    static void Bind(pw::Binder<Probe>& b) {
        BIND_NODE(b, GO_Window);
        BIND_VALUE(b, iCount);
        BIND_HANDLER(b, OnClickGo);
    }
};
std::vector<std::string> Probe::s_log;

// Holds its nodes as handles, as every controller does.
class Held final : public pw::Controller {
public:
    pw::NodeRef GO_Window;
    pw::NodeRef GO_Extra;
    std::vector<pw::NodeRef> Img_Slot;
    static void Bind(pw::Binder<Held>& b) {
        BIND_NODE(b, GO_Window);
        // Unlike GO_Window, this may be absent from the layout: the handle then stays empty and
        // the screen still loads.
        BIND_OPTIONAL_NODE(b, GO_Extra);
        // Fills the vector from numbered names, counting from 0: a count of 2 looks for Img_Slot0
        // and Img_Slot1, and the load fails if either is absent.
        BIND_NODES(b, Img_Slot, 2);
    }
};

// Shares the handler name OnClickGo with Probe, so a layout holding both makes the bare name
// ambiguous. Its handler takes no argument, so both handler forms get bound.
class Other final : public pw::Controller {
public:
    void OnClickGo() {}
    static void Bind(pw::Binder<Other>& b) { BIND_HANDLER(b, OnClickGo); }
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is static and outlives each test, so lines from an earlier one would otherwise
        // be left in it.
        Probe::s_log.clear();
        // The string is the type name a layout writes under "controllers"; "Missing" is left
        // unregistered for the error case below.
        registry.add<Probe>("Probe");
        registry.add<Other>("Other");
        registry.add<Held>("Held");
        std::filesystem::create_directories(res.path() / "Layouts");
    }
    // The name may hold a folder, as in "Prefab/Box", but that folder must exist already, since a
    // file stream makes none. The temporary stream closes at the end of the statement, so the text
    // is on disk before an engine reads it. Writing a name again replaces the file.
    void write(const std::string& name, const std::string& json) {
        std::ofstream(res.path() / "Layouts" / (name + ".json")) << json;
    }
    // Returns the Result unopened, so a test can look at the error when the first screen does not
    // bind.
    pw::Result<std::unique_ptr<pw::Engine>> start(const std::string& screen) {
        pw::EngineOptions o;
        o.headless = true;
        o.dataDir = data.path();
        o.resourceRoot = res.path();
        o.firstScreen = screen;
        return pw::Engine::create(o, registry);
    }
    pwtest::TempDir res, data;
    pw::ControllerRegistry registry;
};

TEST_F(LayoutTest, MembersValuesAndHandlersBindByName) {
    write("S", R"({"root": {"name": "Root", "controllers": [{"type": "Probe", "values": {"iCount": 7}}], "children": [
        {"name": "GO_Window", "size": [100, 100], "button": {"onClick": "OnClickGo", "arg": 4}}]}})");
    auto e = start("S");
    ASSERT_TRUE(e.ok()) << e.error();
    pw::Node* root = (*e)->screens().root();
    Probe* p = root->behaviour<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GO_Window, root->find("GO_Window"));
    EXPECT_EQ(p->iCount, 7);
    // The button is on the child and the handler on the root's controller: the click arrives with
    // arg 4 and logs the root's name.
    p->GO_Window->button()->onClick();
    EXPECT_EQ(Probe::s_log.back(), "go 4 Root");
}

TEST_F(LayoutTest, BoundHandlesNameTheirNodesAndEmptyOnceTheNodesAreFreed) {
    // Img_Slot0 lies inside the window and Img_Slot1 beside it, so destroying the window must
    // empty the first handle and leave the second. Held sits on the root and survives to be asked.
    write("S", R"({"root": {"name": "Root", "controllers": ["Held"], "children": [
        {"name": "GO_Window", "children": [{"name": "Img_Slot0"}]}, {"name": "Img_Slot1"}]}})");
    auto e = start("S");
    ASSERT_TRUE(e.ok()) << e.error();
    pw::Node* root = (*e)->screens().root();
    Held* h = root->behaviour<Held>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GO_Window, root->find("GO_Window"));
    EXPECT_EQ(h->GO_Window->name(), "GO_Window");
    EXPECT_EQ(h->GO_Extra, nullptr) << "an optional node that is not there stays empty";
    ASSERT_EQ(h->Img_Slot.size(), 2u);
    EXPECT_EQ(h->Img_Slot[0], root->find("Img_Slot0"));
    EXPECT_EQ(h->Img_Slot[1], root->find("Img_Slot1"));
    // The handles are checked after a step has followed destroy(), once the nodes are freed.
    h->GO_Window->destroy();
    (*e)->step();
    EXPECT_FALSE(h->GO_Window) << "the freed window's handle still answers";
    EXPECT_EQ(h->Img_Slot[0], nullptr) << "a freed child's handle still answers";
    EXPECT_EQ(h->Img_Slot[1], root->find("Img_Slot1"));

    // GO_Extra is missing here as well, but being optional it is not what the error names;
    // Img_Slot1 is.
    write("Short", R"({"root": {"name": "Root", "controllers": ["Held"], "children": [{"name": "GO_Window"}, {"name": "Img_Slot0"}]}})");
    auto bad = start("Short");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("no node named Img_Slot1"), std::string::npos) << bad.error();
}

TEST_F(LayoutTest, AMissingNodeOrHandlerOrAnAmbiguousOneIsAnErrorThatNamesIt) {
    struct Case { const char* layout; const char* mentions; };
    // In the second and third layouts Probe itself binds properly, so the error can only come from
    // the button: first a handler nobody has, then one that both Probe and Other have.
    const Case cases[] = {
        {R"({"root": {"name": "R", "controllers": ["Probe"]}})", "no node named GO_Window"},
        {R"({"root": {"name": "R", "children": [{"name": "GO_Window", "controllers": ["Probe"]},
            {"name": "B", "button": {"onClick": "OnClickNothing"}}]}})", "B: no handler OnClickNothing"},
        {R"({"root": {"name": "R", "children": [{"name": "GO_Window", "controllers": ["Probe"]}, {"name": "O", "controllers": ["Other"]},
            {"name": "B", "button": {"onClick": "OnClickGo"}}]}})", "ambiguous"},
        {R"({"root": {"name": "R", "controllers": ["Missing"]}})", "unknown controller type Missing"},
    };
    // Each round overwrites S.json and starts a new engine, so no case sees the one before it.
    for (const Case& c : cases) {
        write("S", c.layout);
        auto e = start("S");
        ASSERT_FALSE(e.ok()) << c.layout;
        EXPECT_NE(e.error().find(c.mentions), std::string::npos) << e.error();
    }
}

TEST_F(LayoutTest, AScreenThatDoesNotBindIsNeverShownAndTheOldOneStays) {
    write("Good", R"({"root": {"name": "Good", "children": [{"name": "GO_Window", "controllers": ["Probe"]}]}})");
    write("Bad", R"({"root": {"name": "Bad", "controllers": ["Probe"]}})");   // no GO_Window
    auto e = start("Good");
    ASSERT_TRUE(e.ok()) << e.error();
    // Starting Good has already logged its own Probe's calls. With those cleared, an empty log
    // later shows both that Bad's controller never woke and that Good's was not hidden meanwhile.
    Probe::s_log.clear();
    (*e)->screens().load("Bad");
    (*e)->screens().safePoint();
    EXPECT_EQ((*e)->screens().activeName(), "Good");
    EXPECT_EQ((*e)->screens().root()->name(), "Good");
    EXPECT_NE((*e)->screens().lastError().find("no node named GO_Window"), std::string::npos);
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(Probe::s_log.empty()) << "the bad screen's controller woke: " << Probe::s_log.front();
    (*e)->step();
    // The key is misspelt on purpose: an unknown key must fail the load and be named, not be
    // skipped.
    write("Typo", R"({"root": {"name": "Typo", "positon": [0, 0, 0]}})");
    (*e)->screens().load("Typo");
    (*e)->screens().safePoint();
    EXPECT_EQ((*e)->screens().activeName(), "Good");
    EXPECT_NE((*e)->screens().lastError().find("Typo: positon: unknown key"), std::string::npos) << (*e)->screens().lastError();
    (*e)->screens().load("Good");
    (*e)->screens().safePoint();
    // A load that succeeds clears the error left by the failed one.
    EXPECT_TRUE((*e)->screens().lastError().empty());
}

TEST_F(LayoutTest, ATemplateInstanceOverridesItsControllersValues) {
    std::filesystem::create_directories(res.path() / "Layouts" / "Prefab");
    // Three levels meet here: the class default 3, the template's 5, and instance B's 9. A gives
    // no value and keeps 5.
    write("Prefab/Box", R"({"root": {"controllers": [{"type": "Probe", "values": {"iCount": 5}}],
        "children": [{"name": "GO_Window"}]}})");
    write("S", R"({"root": {"name": "Root", "children": [
        {"name": "A", "prefab": "Prefab/Box"},
        {"name": "B", "prefab": "Prefab/Box", "controllers": [{"type": "Probe", "values": {"iCount": 9}}]}]}})");
    auto e = start("S");
    ASSERT_TRUE(e.ok()) << e.error();
    pw::Node* root = (*e)->screens().root();
    // Counts behaviours of all types, so a second Probe added by the instance's entry would make
    // it 2.
    auto count = [](pw::Node& n) { return int(n.behaviours().size()); };
    EXPECT_EQ(root->find("A")->behaviour<Probe>()->iCount, 5);
    EXPECT_EQ(root->find("B")->behaviour<Probe>()->iCount, 9);
    EXPECT_EQ(count(*root->find("B")), 1) << "the instance's entry merges into the template's controller";
}

TEST_F(LayoutTest, TemplateParametersNameAnInstancesNodesAndArguments) {
    std::filesystem::create_directories(res.path() / "Layouts" / "Prefab");
    // $k is replaced in names, in the button's argument and in children alike: with k = 1 the
    // instance becomes Slot1, holds Txt_Data1 and clicks with 1.
    write("Prefab/Slot", R"({"root": {"name": "Slot$k", "size": [10, 10], "button": {"onClick": "OnClickGo", "arg": "$k"},
        "children": [{"name": "Txt_Data$k"}]}})");
    write("S", R"({"root": {"name": "R", "children": [{"name": "GO_Window", "controllers": ["Probe"]},
        {"prefab": "Prefab/Slot", "params": {"k": 0}}, {"prefab": "Prefab/Slot", "params": {"k": 1}}]}})");
    // Passes j where the template wants k, so $k is left without a value and the error names the
    // template.
    write("Bad", R"({"root": {"name": "R", "children": [{"name": "GO_Window", "controllers": ["Probe"]},
        {"prefab": "Prefab/Slot", "params": {"j": 0}}]}})");
    auto e = start("S");
    ASSERT_TRUE(e.ok()) << e.error();
    pw::Node* root = (*e)->screens().root();
    ASSERT_NE(root->find("Txt_Data1"), nullptr);
    root->find("Slot1")->button()->onClick();
    // The slot is a sibling of the controller's node, so a button finds its handler without being
    // below the controller.
    EXPECT_EQ(Probe::s_log.back(), "go 1 GO_Window");
    auto bad = start("Bad");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("Prefab/Slot: no value for $k"), std::string::npos) << bad.error();
}

TEST_F(LayoutTest, QualifiedHandlersChooseTheControllerType) {
    // Probe and Other both offer OnClickGo, which as a bare name is refused as ambiguous; the
    // "Probe." prefix picks one.
    write("S", R"({"root": {"name": "R", "children": [{"name": "GO_Window", "controllers": ["Probe"]}, {"name": "O", "controllers": ["Other"]},
        {"name": "B", "size": [10, 10], "button": {"onClick": "Probe.OnClickGo", "arg": 2}}]}})");
    auto e = start("S");
    ASSERT_TRUE(e.ok()) << e.error();
    (*e)->screens().root()->find("B")->button()->onClick();
    EXPECT_EQ(Probe::s_log.back(), "go 2 GO_Window");
}

TEST_F(LayoutTest, HiddenControllersStartWhenFirstShown) {
    write("S", R"({"root": {"name": "R", "children": [{"name": "GO_Window", "controllers": ["Probe"]},
        {"name": "Win", "active": false, "children": [{"name": "Inner", "controllers": [{"type": "Probe"}],
          "children": [{"name": "GO_Window"}]}]}]}})");
    auto e = start("S");
    ASSERT_TRUE(e.ok()) << e.error();
    // Comparing the whole log fixes the order awake, show, start, and also proves that Inner,
    // under the hidden Win, has not even been woken.
    EXPECT_EQ(Probe::s_log, (std::vector<std::string>{"awake GO_Window", "show GO_Window", "start GO_Window"}));
    (*e)->screens().root()->find("Win")->setActive(true);
    // No step is run in between: setActive itself brings the controller as far as start, and below
    // it delivers the hide just as directly.
    EXPECT_EQ(Probe::s_log.back(), "start Inner");
    (*e)->screens().root()->find("Win")->setActive(false);
    EXPECT_EQ(Probe::s_log.back(), "hide Inner");
}

TEST_F(LayoutTest, AnAsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    write("A", R"({"root": {"name": "A"}})");
    write("B", R"({"root": {"name": "B"}})");
    auto e = start("A");
    ASSERT_TRUE(e.ok()) << e.error();
    auto op = (*e)->screens().loadAsync("B", false);
    // The second argument, false, withholds activation, so however many steps run, the load waits
    // at 0.9 with A still active.
    for (int i = 0; i < 30; ++i) (*e)->step();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ((*e)->screens().activeName(), "A");
    op->allowSceneActivation = true;
    (*e)->step();
    (*e)->step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ((*e)->screens().activeName(), "B");
}

} // namespace
