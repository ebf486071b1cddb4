// SPDX-License-Identifier: MIT
#pragma once
// One cell of an item grid's recycling list: a fixed row of ButtonItems in layout order.

#include <memory>
#include <vector>

#include "catalogue/button_item.h"

class ButtonView final : public pw::Controller {
public:
    std::vector<ButtonItem*> GBI_Items;   // filled from the cell template, in layout order

    /// Button i shows entry start + i of `list`, or nothing past its end.
    void SetData(const std::vector<std::shared_ptr<ButtonItemData>>& list, int start, ButtonItem::SelectedDelegate handler);

    void awake() override { CollectItems(); }
    static void Bind(pw::Binder<ButtonView>&) {}

private:
    void CollectItems();
};
