// SPDX-License-Identifier: MIT
#pragma once
// The menu, its windows and the banner as both editors have them, written once. The menu button
// opens the panel with its entries (their labels written in the current language, the banner
// hidden) and closes it again (the banner back); an entry closes the menu without the banner,
// since the window it opens shows the banner when it closes. Every window opened from the menu
// stops game time first, then clicks, sets its flag and shows: one rule for both editors.
// It knows no editor: each editor hands it its own bound nodes once the screen stands.

#include <utility>
#include <vector>

#include "platform/node/node_ref.h"

namespace pw { class Controller; }
class Singleton;
class SoundsController;

class EditorMenu {
public:
    /// The nodes an editor's menu is made of; labels pair a text node with its message id.
    struct Nodes {
        pw::NodeRef panel;      // GO_MenuPanel
        pw::NodeRef subMenu;    // GO_SubMenu, the list of entries
        pw::NodeRef banner;     // GO_BannerAds, the banner's place in the layout
        std::vector<std::pair<pw::NodeRef, const char*>> labels;
    };

    void Setup(pw::Controller& owner, Nodes nodes, SoundsController* sounds);

    bool IsOpen() const { return m_open; }
    /// Shows or hides the panel and its entries (no sound, banner untouched).
    void Show(bool bShow);
    /// The menu button: click; closes the open menu and shows the banner, or hides the banner,
    /// writes the labels in the current language and opens the menu.
    void OnClickMenu();
    /// The Back key closes an open menu (as its button does).
    void OnBackKey() {
        if (m_open) OnClickMenu();
    }
    /// A menu entry that opens a window: game time stops, the menu closes, click, the window's
    /// flag is set and the window shown (a missing window only clicks).
    void OpenWindow(const pw::NodeRef& window, bool* flag);
    /// The banner advert and its placeholder node, shown or hidden together.
    void ShowBanner();
    void HideBanner();

private:
    pw::Controller* m_owner = nullptr;
    SoundsController* m_sounds = nullptr;
    Nodes m_nodes;
    bool m_open = false;
};
