// SPDX-License-Identifier: MIT
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/node/node.h"

namespace {

// Writes "+Name" for shown, "-Name" for hidden and "xName" for destroyed notices of one tree.
struct Log final : pw::NodeEvents {
    std::vector<std::string> lines;
    void nodeShown(pw::Node& n) override { lines.push_back("+" + n.name()); }
    void nodeHidden(pw::Node& n) override { lines.push_back("-" + n.name()); }
    void nodeDestroyed(pw::Node& n) override { lines.push_back("x" + n.name()); }
};

// The parent owns the new node and the returned pointer only borrows it. The node is switched off
// after it has joined, so a hidden one may already be logged; tests that add hidden nodes to a
// logged tree clear the log before the step they check.
pw::Node* add(pw::Node& parent, const std::string& name, bool active = true) {
    pw::Node* n = parent.addChild(std::make_unique<pw::Node>(name));
    n->setActive(active);
    return n;
}

std::vector<std::string> names(const pw::Node& parent) {
    std::vector<std::string> out;
    for (auto& c : parent.children()) out.push_back(c->name());
    return out;
}

// The handle outlives its node on purpose: n dies at the end of the inner block, after its key has
// been copied for comparison.
TEST(NodeRefTest, AFreedNodesHandlesStayEmptyWhenNewNodesAreMade) {
    pw::NodeRef old;
    std::uint64_t oldKey = 0;
    {
        pw::Node n("Old");
        old = n.ref();
        oldKey = old.key();
        EXPECT_EQ(old.get(), &n);
    }
    EXPECT_EQ(old.get(), nullptr);
    // Many new nodes, some likely at the freed node's address: none answers the old handle.
    std::vector<std::unique_ptr<pw::Node>> fresh;
    // The new nodes are all kept alive, so 200 different keys are held against the old one.
    for (int i = 0; i < 200; ++i) {
        fresh.push_back(std::make_unique<pw::Node>("New"));
        EXPECT_NE(fresh.back()->ref().key(), oldKey) << "the old handle still holds its key";
        EXPECT_FALSE(fresh.back()->ref() == old);
    }
    EXPECT_FALSE(old);
    // An empty handle, whether default-made or made from null, gives a null pointer and key 0.
    EXPECT_EQ(pw::NodeRef().get(), nullptr);
    EXPECT_EQ(pw::NodeRef(nullptr).key(), 0u);
}

// Resetting the parent frees the child with it, so a handle must notice a death that came from
// higher up the tree.
TEST(NodeRefTest, AChildsHandleEmptiesWithItsParent) {
    auto parent = std::make_unique<pw::Node>("Parent");
    pw::NodeRef child = add(*parent, "Child")->ref();
    EXPECT_TRUE(child);
    parent.reset();
    EXPECT_FALSE(child);
}

TEST(NodeRefTest, AHandleReadsLikeThePointerItReplaces) {
    pw::Node n("N");
    pw::Node other("Other");
    pw::NodeRef r;
    EXPECT_TRUE(r == nullptr);
    r = &n;
    EXPECT_EQ(r->name(), "N");
    EXPECT_EQ(&*r, &n);
    EXPECT_TRUE(r == &n);
    EXPECT_TRUE(&n == r);
    EXPECT_TRUE(r != &other);
    EXPECT_TRUE(r == n.ref());
    r = nullptr;
    EXPECT_FALSE(r);
    EXPECT_EQ(r.key(), 0u);
    // This raw pointer dangles after the block and is only compared, never followed.
    const pw::Node* gone = nullptr;
    {
        auto temp = std::make_unique<pw::Node>("Temp");
        r = temp.get();
        gone = temp.get();
    }
    EXPECT_TRUE(r == nullptr) << "a freed node's handle compares equal to null";
    // The handle was made from this very address, yet once the node is gone it matches null and
    // not the old pointer.
    EXPECT_FALSE(r == gone);
}

// Members are destroyed in reverse order, so log, declared first, outlives the tree that holds a
// pointer to it. Keep that order.
struct NodeTreeTest : ::testing::Test {
    Log log;
    std::unique_ptr<pw::Node> root = std::make_unique<pw::Node>("Root");
    void SetUp() override { root->setTreeEvents(&log); }
};

TEST_F(NodeTreeTest, SetParentTellsShowAndHideOnlyWhenTheShownStateChanges) {
    pw::Node* shownBox = add(*root, "Shown");
    pw::Node* hiddenBox = add(*root, "Hidden", false);
    pw::Node* item = add(*shownBox, "Item");
    add(*item, "Part");
    log.lines.clear();

    struct Case { pw::Node* to; std::vector<std::string> expected; };
    // The cases share one item and run as a chain: each starts where the one before left it, so
    // reordering them changes what is expected.
    for (const Case& c : {Case{hiddenBox, {"-Part", "-Item"}},        // hide: children first
                          Case{hiddenBox, {}},                        // same parent: nothing
                          Case{shownBox, {"+Item", "+Part"}},         // show: parents first
                          Case{root.get(), {}}}) {                    // shown to shown: nothing
        log.lines.clear();
        item->setParent(c.to);
        EXPECT_EQ(log.lines, c.expected) << "moved under " << c.to->name();
        EXPECT_EQ(item->parent(), c.to);
        // Only the last case has siblings to be placed after: Root then holds Shown, Hidden and
        // Item, which gives index 2.
        EXPECT_EQ(item->siblingIndex(), int(c.to->childCount()) - 1) << "a moved node becomes the last child";
    }
}

// Both moved nodes are off by their own flag, so going from a shown parent to a hidden one, or the
// other way, leaves their shown state as it was.
TEST_F(NodeTreeTest, AHiddenNodeMovedStaysQuietAndItsHiddenChildrenAreNotTold) {
    pw::Node* hiddenBox = add(*root, "Hidden", false);
    pw::Node* item = add(*root, "Item", false);
    add(*item, "Part");
    pw::Node* off = add(*hiddenBox, "Off", false);
    add(*off, "OffPart");
    log.lines.clear();
    item->setParent(hiddenBox);
    off->setParent(root.get());
    EXPECT_TRUE(log.lines.empty());
    // Off has already left for the root, so Item is the only child here, and its own flag keeps it
    // and Part out of the log.
    hiddenBox->setActive(true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"+Hidden"})) << "Item stays hidden by its own flag";
}

TEST_F(NodeTreeTest, DestroyHidesThenTellsOnceAndTwoTreesHearOnlyTheirOwn) {
    pw::Node* a = add(*root, "A");
    add(*a, "A1");
    // Declared before the tree that reports to it, so that it is still there when that tree is
    // destroyed.
    Log otherLog;
    pw::Node other("Other");
    other.setTreeEvents(&otherLog);
    pw::Node* b = add(other, "B");
    log.lines.clear();
    a->destroy();
    // The second call needs the node to be still allocated, so destroy() must not free it at once.
    // The log shows one hide for each shown node and a single destroyed notice, for A itself.
    a->destroy();
    b->setActive(false);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"-A1", "-A", "xA"}));
    EXPECT_EQ(otherLog.lines, (std::vector<std::string>{"-B"}));
    pw::Node loose("Loose");
    add(loose, "L")->setActive(false);   // a tree without a listener tells no one
    EXPECT_EQ(loose.events(), nullptr);
}

TEST_F(NodeTreeTest, SetSiblingIndexMovesWithinTheParentAndClampsTheIndex) {
    for (const char* n : {"A", "B", "C", "D"}) add(*root, n);
    struct Case { std::string node; int index; std::vector<std::string> expected; };
    // Each case starts from the order the last one left. The index is the place the node ends up
    // in: A to 2 in A B C D gives B C A D. Out of range values clamp, so 99 means last and -5
    // means first.
    for (const Case& c : {Case{"A", 2, {"B", "C", "A", "D"}},
                          Case{"D", 0, {"D", "B", "C", "A"}},
                          Case{"B", 99, {"D", "C", "A", "B"}},
                          Case{"C", -5, {"C", "D", "A", "B"}},
                          Case{"A", 2, {"C", "D", "A", "B"}}}) {
        pw::Node* n = root->find(c.node);
        n->setSiblingIndex(c.index);
        EXPECT_EQ(names(*root), c.expected) << c.node << " to " << c.index;
        EXPECT_EQ(n->parent(), root.get());
    }
    root->find("D")->setAsLastSibling();
    EXPECT_EQ(names(*root), (std::vector<std::string>{"C", "A", "B", "D"}));
    // The log was not cleared after the four adds, so this also holds that adding an active node
    // reports nothing.
    EXPECT_TRUE(log.lines.empty()) << "reordering shows and hides nothing";
    root->setSiblingIndex(3);   // a root has no siblings: nothing happens
}

} // namespace
