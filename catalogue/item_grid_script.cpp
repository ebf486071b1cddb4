// SPDX-License-Identifier: MIT
#include "catalogue/item_grid_script.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/button_view.h"
#include "catalogue/scroller_controller.h"
#include "platform/base/parse_number.h"
#include "platform/input/widgets.h"
#include "platform/script/script_extensions.h"
#include "platform/script/script_runner.h"

namespace {

// The shown grid of that category (any category when empty); fails unless exactly one fits.
ScrollerController* FindGrid(pw::Engine& e, const std::string& letter, std::string& why) {
    // Hidden grids and those waiting to be destroyed are left out, so they cannot make the choice
    // ambiguous.
    std::vector<ScrollerController*> found;
    for (pw::Node* root : e.roots()) {
        if (!root) continue;
        root->visit([&](pw::Node& n) {
            if (n.pendingDestroy() || !n.activeInHierarchy()) return;
            if (auto* g = n.behaviour<ScrollerController>(); g && (letter.empty() || g->sCategory == letter)) found.push_back(g);
        });
    }
    if (found.size() == 1) return found[0];
    why = found.empty() ? "no item grid " + (letter.empty() ? std::string() : letter + " ") + "is shown"
                        : "several item grids are shown; name the category letter";
    return nullptr;
}

// Finds the node whose recycling list is the very object the grid points to. A null ES_Controller
// matches nothing.
pw::Node* ListNode(ScrollerController& g) {
    pw::Node* found = nullptr;
    g.node()->visit([&](pw::Node& n) { if (!found && n.recyclingList() && n.recyclingList() == g.ES_Controller) found = &n; });
    return found;
}

// The shown button showing entry p of the grid's list.
ButtonItem* ShownButton(ScrollerController& g, int p) {
    if (!g.ES_Controller) return nullptr;
    for (auto& [cell, ref] : g.ES_Controller->activeCells()) {
        pw::Node* n = ref.get();
        auto* view = n ? n->behaviour<ButtonView>() : nullptr;
        if (!view || !n->activeInHierarchy()) continue;
        // ButtonView numbers even the buttons past the end of the list, giving them null data, so
        // a matching index alone is not enough.
        for (ButtonItem* b : view->GBI_Items)
            if (b->DataIndex() == p && b->BID_data()) return b;
    }
    return nullptr;
}

// Scrolls so that the cell holding entry p sits in the middle of the view (clamped to the ends).
void ScrollToEntry(ScrollerController& g, int p) {
    pw::Node* listNode = ListNode(g);
    pw::ScrollView* sv = listNode ? listNode->scrollView() : nullptr;
    // iRowNumber is the divisor below, so zero must be stopped here.
    if (!sv || !sv->content || g.iRowNumber <= 0) return;
    // With three entries per cell, entry 7 is in cell 2, and start becomes the sizes of cells 0
    // and 1 plus two spacings.
    int cell = p / g.iRowNumber;
    float start = 0;
    for (int k = 0; k < cell; ++k) start += g.GetCellViewSize(k) + g.ES_Controller->spacing;
    float view = sv->horizontal ? listNode->size().x : listNode->size().y;
    float range = g.ES_Controller->contentLength() - view;
    // Content that fits the view cannot scroll, and range is a divisor below.
    if (range <= 0) return;
    // With start 400, cell size 100, view 300 and content 1000, this gives 400 + 50 - 150 = 300
    // out of a range of 700.
    float want = std::clamp(start + g.GetCellViewSize(cell) / 2 - view / 2, 0.f, range);
    float v = want / range;
    // The vertical axis runs the other way: the start of the list, v = 0, is sent as 1.
    pw::setScrollNormalized(*listNode, sv->horizontal ? pw::Vec2{v, 0} : pw::Vec2{0, 1 - v});
}

std::string TapItem(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    auto index = a.size() < 2 ? std::nullopt : pw::parseInt(a[1]);
    if (!index) return "tap-item needs INDEX [LETTER]";
    std::string why;
    ScrollerController* g = FindGrid(run.engine(), a.size() > 2 ? a[2] : "", why);
    if (!g) return why;
    int p = g->PositionOf(*index);
    if (p < 0) return "item grid " + g->sCategory + " has no button " + a[1];
    ScrollToEntry(*g, p);
    run.stepFrames(1);   // let the renderer see the new positions
    ButtonItem* b = ShownButton(*g, p);
    if (!b || !b->GO_Container) return "button " + a[1] + " of grid " + g->sCategory + " did not come into view";
    return run.tapNode(*b->GO_Container);
}

std::string ExpectMark(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    // a: expect mark INDEX|none [LETTER]
    bool none = a[2] == "none";
    auto index = none ? std::optional<int>(0) : pw::parseInt(a[2]);
    if (!index) return "expect mark needs INDEX or none";
    std::string why;
    ScrollerController* g = FindGrid(run.engine(), a.size() > 3 ? a[3] : "", why);
    if (!g) return why;
    std::string marked;
    // Every mark is collected, so a grid marking both 3 and 5 yields "3 5" and fails an
    // expectation of 3.
    for (auto& d : g->L_BID)
        if (d->Selected()) marked += (marked.empty() ? "" : " ") + std::to_string(d->iIndex);
    std::string want = none ? "" : std::to_string(*index);
    if (marked != want)
        return "grid " + g->sCategory + " marks " + (marked.empty() ? "none" : marked) + ", not " + (none ? "none" : want);
    // The views must agree with the data they show.
    for (std::size_t p = 0; p < g->L_BID.size(); ++p)
        if (ButtonItem* b = ShownButton(*g, int(p)); b && b->GO_Selected && b->GO_Selected->activeSelf() != g->L_BID[p]->Selected())
            return "button " + std::to_string(g->L_BID[p]->iIndex) + " shows a mark that its data does not hold";
    return {};
}

} // namespace

void RegisterItemGridScriptCommands(pw::ScriptExtensions& x) {
    x.addCommand("tap-item", TapItem);
    x.addExpectation("mark", ExpectMark);
}
