// SPDX-License-Identifier: MIT
#pragma once
// The main menu's review window: an invitation to rate the game. The store page opens only
// after the window has finished closing, and only when the player chose to review.

#include "core/popup_window.h"

class ReviewController final : public PopupWindow {
public:
    pw::NodeRef Txt_ReviewText;
    bool bReview = false;

    void start() override;
    void OnClickReview();

    static void Bind(pw::Binder<ReviewController>& b);

protected:
    bool* WindowFlag() override;
    void OnWindowHidden() override;
};
