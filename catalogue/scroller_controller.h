// SPDX-License-Identifier: MIT
#pragma once
// An item grid: the delegate of a recycling list that shows one category's buttons two to a
// cell, forwards presses to its editor as button indices and keeps the selection mark.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/button_item.h"
#include "catalogue/button_item_data.h"
#include "catalogue/item_grid_host.h"
#include "platform/node/recycling_list.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class ButtonView;

class ScrollerController final : public pw::Controller, public pw::RecyclingListDelegate {
public:
    // Editors receiving presses: found in the screen at awake (the host of the grid's side).
    ItemGridHost* AC_Controller = nullptr;   // avatar grids
    ItemGridHost* SC_Controller = nullptr;   // scene grids
    int iFlag = 0;                           // 1 avatar grid, 0 scene grid
    std::string sCategory;                   // the category letter
    int iItemCount = 0;
    std::vector<std::shared_ptr<ButtonItemData>> L_BID;   // ascending by iIndex (text stickers: the player's language first)
    pw::RecyclingList* ES_Controller = nullptr;           // on this node or the first below it
    std::string BV_Prefb = "Prefab/ButtonView";           // cell template, when the list names none
    std::string sImagePath;
    int iRowNumber = 2;
    bool bInit = false;

    bool GetInit() const { return bInit; }
    /// Deferred: once built, exactly the button whose iIndex is `iIndex` (else the first) is marked.
    void OnCheckSelected(int iIndex);
    /// Deferred: once built, no button is marked.
    void OnClearSelected();
    /// Every index below iItemCount gets exactly one entry, sorted; the list reloads at its start.
    void RefreshButton();

    /// The press routine the cells call with the pressed button.
    void CellViewSelected(ButtonItem* button);

    // The recycling list's questions.
    int GetNumberOfCells();
    float GetCellViewSize(int cellIndex);
    pw::Node* GetCellView(pw::RecyclingList& list, int cellIndex);
    int numberOfCells() override { return GetNumberOfCells(); }
    float cellSize(int cellIndex) override { return GetCellViewSize(cellIndex); }
    pw::Node* cellView(pw::RecyclingList& list, int cellIndex) override { return GetCellView(list, cellIndex); }

    char Letter() const { return sCategory.empty() ? 0 : sCategory[0]; }
    bool IsAvatarGrid() const { return iFlag == 1; }
    /// Position in L_BID of the entry with that iIndex, or -1.
    int PositionOf(int iIndex) const;

    void awake() override;
    void start() override { Build(); }
    static void Bind(pw::Binder<ScrollerController>& b);

private:
    void Build();
    void ClearSelected();
    std::shared_ptr<ButtonItemData> MakeData(int i) const;
    pw::Routine CheckSelected(int iIndex);
    pw::Routine CheckUnselected();
    void SortButtons();
    std::vector<int> m_rank;   // place of each index in the grid; empty: in list order
};
