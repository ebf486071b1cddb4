// SPDX-License-Identifier: MIT
#pragma once
// A wordless first hint for children who cannot read yet: at an editor's first visit a small hand
// shows the first moves (tap a tab, tap an item, drag it onto the trash) over and over, on game
// time, and goes away for good at the player's first press in the editor. It takes no presses
// itself, hides while a window is shown (the tutorial's pages come first), and its store key is
// cleared once the player has acted, so a child who leaves before touching anything sees it again.
//
// Layout values: `sFlag`, the store key (1 or missing: show the hint); `sMoves`, the moves as
// "tap TARGET; drag TARGET TARGET; ..." where TARGET is a node's name (its centre) or "X,Y" in
// screen units. The node this controller is on must have a child "GO_Hand" (the hand picture,
// its fingertip (`fTipX`, `fTipY`) from its centre) and sit at the screen's centre, unscaled; a
// child "GO_HintItem", if there, is the item a drag carries.

#include <string>
#include <vector>

#include "platform/base/vec.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class FirstHintController final : public pw::Controller {
public:
    pw::NodeRef GO_Hand;
    pw::NodeRef GO_HintItem;   // optional: the item a drag carries (drawn under the hand)
    std::string sFlag;
    std::string sMoves;
    float fTipX = -11, fTipY = 42;   // the fingertip, from the picture's centre

    void start() override;
    void onFrame(const pw::FrameTime& t) override;
    void teardown() override;

    /// The hint is on screen or waiting behind a window.
    bool Active() const { return bActive; }

    static void Bind(pw::Binder<FirstHintController>& b);

    struct Move {
        bool bDrag = false;
        std::string sFrom, sTo;   // sTo only for a drag
    };
    /// "tap A; drag B C": nothing for text of any other form.
    static std::vector<Move> ParseMoves(std::string_view text);

private:
    bool WindowShown() const;
    pw::Vec2 Target(const std::string& where) const;
    void Place(pw::Vec2 tip, float press, float carried);
    void Finish();
    pw::Routine RunHand();

    std::vector<Move> m_moves;
    bool bActive = false;
    bool m_windowBefore = true;
    bool m_heldBefore = false;
};
