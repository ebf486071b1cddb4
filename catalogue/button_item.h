// SPDX-License-Identifier: MIT
#pragma once
// One button inside a cell of an item grid: shows a ButtonItemData (picture and mark) and hands
// presses to the grid.

#include <functional>
#include <memory>

#include "catalogue/button_item_data.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class ButtonItem final : public pw::Controller {
public:
    using SelectedDelegate = std::function<void(ButtonItem*)>;

    pw::NodeRef GO_Container;      // the visible body; hidden without data
    pw::NodeRef Img_ButtonSprite;  // the button picture
    pw::NodeRef GO_Selected;       // the selection mark

    ~ButtonItem() override;

    int DataIndex() const { return m_dataIndex; }
    const std::shared_ptr<ButtonItemData>& BID_data() const { return m_data; }

    /// Shows `data` (or nothing) as entry `dataIndex` of the grid's list; presses go to `handler`.
    void SetData(int dataIndex, std::shared_ptr<ButtonItemData> data, SelectedDelegate handler);
    /// The button's press, bound in the template.
    void OnSelected();

    void teardown() override;
    static void Bind(pw::Binder<ButtonItem>& b);

private:
    void Unlisten();
    void SelectedChanged(bool selected);

    SelectedDelegate selected;
    std::shared_ptr<ButtonItemData> m_data;   // BID_data
    int m_dataIndex = 0;
};
