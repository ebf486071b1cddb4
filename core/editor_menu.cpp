// SPDX-License-Identifier: MIT
#include "core/editor_menu.h"

#include "core/message_table.h"
#include "core/popup_window.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/screen/controller.h"

// Switches a menu panel, its labels and a banner together, with m_open as the one record of
// whether the menu stands open. Setup must run before OnClickMenu or OpenWindow, which use the
// owner unchecked; only ShowBanner and HideBanner do nothing without one. The owner and the sounds
// are kept as plain pointers, so they must outlive their use here.
void EditorMenu::Setup(pw::Controller& owner, Nodes nodes, SoundsController* sounds) {
    m_owner = &owner;
    m_sounds = sounds;
    m_nodes = std::move(nodes);
}

void EditorMenu::Show(bool bShow) {
    m_open = bShow;
    for (const pw::NodeRef& n : {m_nodes.panel, m_nodes.subMenu})
        if (n) n->setActive(bShow);
}

void EditorMenu::OnClickMenu() {
    if (m_sounds) m_sounds->PlayClick();
    if (m_open) {
        ShowBanner();
        Show(false);
        return;
    }
    HideBanner();
    // Written each time it opens, so a language chosen in the settings shows at once.
    Singleton* state = Singleton::Of(m_owner->services());
    // Without a Singleton the labels fall back to index 0, English.
    const int lang = state ? state->GetLanguage() : 0;
    const MessageTable& table = MessageTable::Shared(m_owner->resources());
    for (auto& [node, id] : m_nodes.labels)
        if (node && node->label()) node->label()->setText(table.Get(id, lang));
    Show(true);
}

void EditorMenu::OpenWindow(const pw::NodeRef& window, bool* flag) {
    // Nothing in this class sets the time scale back to running.
    m_owner->clock().setTimeScale(0);
    // Show is called directly because OnClickMenu would bring the banner back under the window.
    Show(false);
    if (window) PopupWindow::Open(*m_owner, *window, m_sounds, flag, false);
    else if (m_sounds) m_sounds->PlayClick();
}

void EditorMenu::ShowBanner() {
    if (!m_owner) return;
    if (Singleton* state = Singleton::Of(m_owner->services())) state->ShowBannerAD();
    if (m_nodes.banner) m_nodes.banner->setActive(true);
}

void EditorMenu::HideBanner() {
    if (!m_owner) return;
    if (Singleton* state = Singleton::Of(m_owner->services())) state->HideBannerAD();
    if (m_nodes.banner) m_nodes.banner->setActive(false);
}
