// SPDX-License-Identifier: MIT
#include "catalogue/button_view.h"

void ButtonView::CollectItems() {
    if (!GBI_Items.empty()) return;
    // Depth first in tree order, so the array follows the template's layout order.
    node()->visit([this](pw::Node& n) {
        if (&n == node()) return;
        if (auto* item = n.behaviour<ButtonItem>()) GBI_Items.push_back(item);
    });
}

void ButtonView::SetData(const std::vector<std::shared_ptr<ButtonItemData>>& list, int start, ButtonItem::SelectedDelegate handler) {
    CollectItems();
    for (std::size_t i = 0; i < GBI_Items.size(); ++i) {
        // With start 6, three buttons and 8 entries, the third button gets index 8 and null data.
        std::size_t index = std::size_t(start) + i;
        std::shared_ptr<ButtonItemData> data = index < list.size() ? list[index] : nullptr;
        GBI_Items[i]->SetData(int(index), std::move(data), handler);
    }
}
