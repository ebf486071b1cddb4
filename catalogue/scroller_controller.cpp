// SPDX-License-Identifier: MIT
#include "catalogue/scroller_controller.h"

#include <algorithm>
#include <cmath>

#include "catalogue/button_view.h"
#include "catalogue/catalogue_data.h"
#include "catalogue/resource_paths.h"
#include "platform/base/log.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/resources.h"
#include "platform/screen/screen_manager.h"

namespace {

// The first editor in the screen that takes grid presses.
ItemGridHost* FindHost(pw::Node& from) {
    pw::Node* root = &from;
    while (root->parent()) root = root->parent();
    ItemGridHost* found = nullptr;
    // The callback cannot stop the walk, so the null test on found is what keeps the first match.
    root->visit([&](pw::Node& n) {
        for (auto& b : n.behaviours())
            if (!found) found = dynamic_cast<ItemGridHost*>(b.get());
    });
    return found;
}

pw::RecyclingList* FindList(pw::Node& from) {
    pw::RecyclingList* found = nullptr;
    from.visit([&](pw::Node& n) { if (!found) found = n.recyclingList(); });
    return found;
}

} // namespace

void ScrollerController::awake() {
    // host refers to the pointer field itself, so the assignment below fills that field. A field
    // already set is kept, which lets Build call awake again.
    ItemGridHost*& host = IsAvatarGrid() ? AC_Controller : SC_Controller;
    if (!host) host = FindHost(*node());
    if (!ES_Controller) ES_Controller = FindList(*node());
}

std::shared_ptr<ButtonItemData> ScrollerController::MakeData(int i) const {
    auto d = std::make_shared<ButtonItemData>();
    d->iIndex = i;
    d->sButtonImage = sImagePath + sCategory + "/" + ThreeDigits(i);
    return d;
}

void ScrollerController::Build() {
    if (bInit) return;
    L_BID.clear();
    if (!ES_Controller) awake();
    if (ES_Controller) {
        ES_Controller->delegate = this;
        if (!ES_Controller->makeCell) {
            std::string prefab = BV_Prefb;
            pw::ScreenManager* sm = &screens();
            ES_Controller->makeCell = [sm, prefab](pw::Node& parent) { return sm->instantiate(prefab, parent); };
        }
    }
    char letter = Letter();
    int count = 0;
    if (iFlag == 1 || iFlag == 0) {
        bool avatar = iFlag == 1;
        int category = letter - (avatar ? 'A' : 'B');
        sImagePath = avatar ? "ClothesButtons/Avatar/" : "ClothesButtons/Scene/";
        auto counts = LoadCategoryItemCount(resources(), avatar ? kAvatarItemCountPath : kSceneItemCountPath);
        if (!counts) pw::logError("item grid " + sCategory + ": " + counts.error());
        else if (category >= 0 && category < int(counts->iItemCount.size())) count = counts->iItemCount[category];
    }
    iItemCount = count;
    for (int i = 0; i < count; ++i) L_BID.push_back(MakeData(i));
    m_rank.clear();
    if (iFlag == 0 && letter == 'E') {
        // Text stickers in the player's language come first; a table that cannot be read keeps the
        // list's own order.
        int language = SC_Controller ? SC_Controller->GridLanguage() : 0;
        if (language < 0 || language > 11) language = 0;
        if (auto table = LoadStickerLanguages(resources())) {
            std::vector<int> order = ButtonOrderForLanguage(*table, count, language);
            m_rank.assign(std::size_t(count), 0);
            for (std::size_t k = 0; k < order.size(); ++k) m_rank[std::size_t(order[k])] = int(k);
        } else {
            pw::logError("item grid E: " + table.error());
        }
    }
    SortButtons();
    if (ES_Controller) ES_Controller->reload(true);
    bInit = true;
}

int ScrollerController::PositionOf(int iIndex) const {
    for (std::size_t j = 0; j < L_BID.size(); ++j)
        if (L_BID[j]->iIndex == iIndex) return int(j);
    return -1;
}

void ScrollerController::OnCheckSelected(int iIndex) { startRoutine(CheckSelected(iIndex)); }
void ScrollerController::OnClearSelected() { startRoutine(CheckUnselected()); }

pw::Routine ScrollerController::CheckSelected(int iIndex) {
    while (!bInit) co_await pw::NextFrame{};
    // An unknown index gives -1, which becomes position 0. With an empty list the test below fails
    // and nothing is marked.
    int p = std::max(0, PositionOf(iIndex));
    ClearSelected();
    if (p < int(L_BID.size())) L_BID[p]->SetSelected(true);
}

pw::Routine ScrollerController::CheckUnselected() {
    while (!bInit) co_await pw::NextFrame{};
    ClearSelected();
}

void ScrollerController::ClearSelected() {
    for (auto& d : L_BID)
        if (d->Selected()) d->SetSelected(false);
}

void ScrollerController::RefreshButton() {
    for (int i = 0; i < iItemCount; ++i)
        if (PositionOf(i) < 0) L_BID.push_back(MakeData(i));
    SortButtons();
    if (ES_Controller) ES_Controller->reload(true);
}

void ScrollerController::SortButtons() {
    auto rank = [this](int i) { return std::size_t(i) < m_rank.size() ? m_rank[std::size_t(i)] : i; };
    std::stable_sort(L_BID.begin(), L_BID.end(), [&](const auto& a, const auto& b) { return rank(a->iIndex) < rank(b->iIndex); });
}

void ScrollerController::CellViewSelected(ButtonItem* button) {
    if (!button) return;
    int p = button->DataIndex();
    if (p < 0 || p >= int(L_BID.size())) return;
    char letter = Letter();
    bool avatar = IsAvatarGrid();
    // Only avatar grids and scene category 'F' move the mark on a press; other scene categories
    // leave the marks as they are. This happens before the editor is looked at, so the mark moves
    // even without one.
    if (avatar || letter == 'F') {
        for (std::size_t j = 0; j < L_BID.size(); ++j) L_BID[j]->SetSelected(int(j) == p);
    }
    // The editor is told the entry's iIndex, not its position in the list.
    int index = L_BID[p]->iIndex;
    if (avatar) {
        if (!AC_Controller) return;
        if (letter == 'V' || letter == 'W' || letter == 'X') AC_Controller->OnClickColorItem(index);
        else AC_Controller->OnClickItem(index);
    } else {
        if (!SC_Controller) return;
        if (letter == 'F') SC_Controller->OnClickBackground(index);
        else SC_Controller->OnClickItem(index);
    }
}

int ScrollerController::GetNumberOfCells() {
    if (iRowNumber <= 0) return 0;
    // Rounds up so that a partly filled last cell counts: 5 entries at 2 per cell make 3 cells.
    return int(std::ceil(double(L_BID.size()) / double(iRowNumber)));
}

float ScrollerController::GetCellViewSize(int) {
    char l = Letter();
    return IsAvatarGrid() && (l == 'V' || l == 'W' || l == 'X') ? 68.f : 110.f;
}

pw::Node* ScrollerController::GetCellView(pw::RecyclingList& list, int cellIndex) {
    pw::Node* cell = list.dequeueCell();
    if (!cell) return nullptr;
    // The cell gets the position of its first button: cell 3 at 2 per cell starts at position 6.
    if (auto* view = cell->behaviour<ButtonView>())
        view->SetData(L_BID, cellIndex * iRowNumber, [this](ButtonItem* b) { CellViewSelected(b); });
    return cell;
}

void ScrollerController::Bind(pw::Binder<ScrollerController>& b) {
    BIND_VALUE(b, iFlag);
    BIND_VALUE(b, sCategory);
    BIND_VALUE(b, iRowNumber);
    BIND_VALUE(b, BV_Prefb);
    BIND_HANDLER(b, OnCheckSelected);
    BIND_HANDLER(b, OnClearSelected);
    BIND_HANDLER(b, RefreshButton);
}
