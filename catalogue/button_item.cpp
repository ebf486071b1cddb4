// SPDX-License-Identifier: MIT
#include "catalogue/button_item.h"

#include "platform/screen/binder_impl.h"
#include "platform/screen/resources.h"

// Shows one data entry as a button and keeps the mark in step by listening to that entry, keyed by
// the button's address. SetData moves the listener from the old entry to the new one. Teardown and
// the destructor both remove it, because the shared data can outlive the button and would go on
// calling it.
ButtonItem::~ButtonItem() { Unlisten(); }

void ButtonItem::teardown() { Unlisten(); }

void ButtonItem::Unlisten() {
    if (m_data) m_data->RemoveSelectedChanged(this);
}

void ButtonItem::SelectedChanged(bool on) {
    if (GO_Selected) GO_Selected->setActive(on);
}

void ButtonItem::SetData(int dataIndex, std::shared_ptr<ButtonItemData> data, SelectedDelegate handler) {
    selected = std::move(handler);
    if (GO_Container) GO_Container->setActive(data != nullptr);
    if (data && Img_ButtonSprite) {
        pw::Picture* p = Img_ButtonSprite->picture() ? Img_ButtonSprite->picture() : &Img_ButtonSprite->addPicture();
        p->setSprite(resources().picture(data->sButtonImage));
    }
    // Must run while m_data still points to the old entry.
    Unlisten();
    m_dataIndex = dataIndex;
    m_data = std::move(data);
    if (m_data) {
        m_data->RemoveSelectedChanged(this);
        m_data->AddSelectedChanged(this, [this](bool on) { SelectedChanged(on); });
        // Listeners hear only changes, so the present mark is applied by hand.
        SelectedChanged(m_data->Selected());
    }
}

void ButtonItem::OnSelected() {
    if (selected) selected(this);
}

void ButtonItem::Bind(pw::Binder<ButtonItem>& b) {
    BIND_NODE(b, GO_Container);
    BIND_NODE(b, Img_ButtonSprite);
    BIND_NODE(b, GO_Selected);
    BIND_HANDLER(b, OnSelected);
}
