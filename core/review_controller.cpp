// SPDX-License-Identifier: MIT
#include "core/review_controller.h"

#include "core/build_settings.h"
#include "core/message_table.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/device/device.h"
#include "platform/screen/binder_impl.h"

// Invites a review and opens the store page once the window is gone. The choice travels in bReview
// from OnClickReview, through the closing animation, to OnWindowHidden. The text is set here once,
// not at each showing.
void ReviewController::start() {
    Txt_ReviewText->label()->setText(MessageTable::Text(resources(), "ReviewText", S_Singleton->GetLanguage()));
}

bool* ReviewController::WindowFlag() { return &S_Singleton->bShowReviewPopup; }

void ReviewController::OnClickReview() {
    SC_Sounds->PlayClick();
    bReview = true;
    CloseWindow();
}

void ReviewController::OnWindowHidden() {
    if (!bReview) return;
    // Cleared before the page opens, so a later plain close does not open it again.
    bReview = false;
    // Flavour 1 has no store page for this game: nothing opens.
    std::string page = BuildSettings::StorePage(S_Singleton->GetMarket());
    if (!page.empty()) device().openAddress(page);
}

void ReviewController::Bind(pw::Binder<ReviewController>& b) {
    BindWindow(b);
    BIND_NODE(b, Txt_ReviewText);
    BIND_HANDLER(b, OnClickReview);
}
