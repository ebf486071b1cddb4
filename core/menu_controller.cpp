// SPDX-License-Identifier: MIT
#include "core/menu_controller.h"

#include "core/build_settings.h"
#include "core/message_table.h"
#include "core/popup_window.h"
#include "core/singleton.h"
#include "platform/screen/binder_impl.h"
#include "core/sounds_controller.h"
#include "core/quit_question_controller.h"
#include "core/store_notice_controller.h"
#include "platform/prefs/pref_store.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/screen/screen_manager.h"

// Sets up the main menu for the store flavour and language, then runs its buttons and the Back
// key. At the first visit it either starts the adverts or, with the age still "00", shows the age
// window, whose CallbackShowOff starts them instead. The advert flag is set in both cases, so a
// later visit goes to the interstitial check. Outside flavour 0 the exit button makes room for the
// review button and the promotions rotate: a stored 0 shows none, then 1, 2 and so on up to
// iTovarinAdsMax, and back to 0.
void MenuController::start() {
    S_Singleton = Singleton::instance;
    if (!S_Singleton->IsPlayMusic()) S_Singleton->PlayMusic();
    GO_WindowReview->setActive(false);
    GO_WindowAge->setActive(false);
    int lang = S_Singleton->GetLanguage();
    for (int i = 0; i < iTitleLanguageCount && i < int(GO_Title.size()); ++i) GO_Title[i]->setActive(i == lang);
    V_Position = {0, 200};
    if (S_Singleton->GetMarket() != 0) {
        GO_ButtonExit->setLocalPosition({-230, 200, GO_ButtonExit->localPosition().z});
        GO_ButtonReview->setLocalPosition({V_Position.x, V_Position.y, GO_ButtonReview->localPosition().z});
        GO_ButtonOtherGames->setActive(true);
        int c = S_Singleton->GetTovarinAds();
        if (c >= 1 && c <= iTovarinAdsMax) TovarinAd(c)->setActive(true);
        S_Singleton->SetTovarinAds(c + 1 > iTovarinAdsMax ? 0 : c + 1);
    }
    if (!S_Singleton->GetADInit()) {
        if (S_Singleton->GetAge() == "00") GO_WindowAge->setActive(true);
        else S_Singleton->AdInit();
        S_Singleton->SetADInit(true);
    } else if (S_Singleton->GetShowAdFull() == 1) {
        S_Singleton->ShowInterstitialAD();
    }
    Txt_Privacy->label()->setText(MessageTable::Text(resources(), "PrivacyPolicy", lang));
    ShowStoreNotice();
    // The Android API level is never read: this desktop build has none, so it stays 0.
}

void MenuController::ShowStoreNotice() {
    // Once in a run: the store was rebuilt from a damaged file, or nothing can be stored.
    const char* message = StoreNoticeController::MessageFor(prefs().howOpened(), prefs().recoveredWhole());
    if (!message || S_Singleton->bStoreNoticeShown) return;
    // The flag lives in the Singleton, not in this controller, so coming back to the menu does not
    // repeat the notice. It is set before the window is made, so a failed creation is not tried
    // again either.
    S_Singleton->bStoreNoticeShown = true;
    pw::Node* window = screens().instantiate("Prefab/StoreNotice", *node());
    if (auto* notice = window ? window->behaviour<StoreNoticeController>() : nullptr) notice->Show(message);
}

// Counts from 1 and checks nothing: i must be 1..5, or the array is read outside its bounds. The
// caller start therefore tests the stored number first. The pointer is null when that node is not
// bound.
pw::Node* MenuController::TovarinAd(int i) const {
    const pw::NodeRef ads[] = {GO_TovarinAd1, GO_TovarinAd2, GO_TovarinAd3, GO_TovarinAd4, GO_TovarinAd5};
    return ads[i - 1].get();
}

void MenuController::onFrame(const pw::FrameTime&) {
    // An open review or info window keeps Back from ending the game underneath it.
    if (!input().backPressed() || S_Singleton->GetShowReviewPopup() || S_Singleton->GetShowInfoPopup()) return;
    // A phone's Back ends the game; a keyboard's Escape, within a child's easy reach, asks first.
    if (input().backFromKeyboard()) AskQuit();
    else OnClickExit();
}

void MenuController::AskQuit() {
    // Made at the first Escape and shown again at the next: closing only hides it.
    if (!m_quitQuestion) {
        // A failed creation leaves m_quitQuestion empty, so the next Escape tries again.
        if (pw::Node* made = screens().instantiate("Prefab/QuitQuestion", *node())) m_quitQuestion = made->ref();
    }
    pw::Node* window = m_quitQuestion.get();
    if (auto* question = window ? window->behaviour<QuitQuestionController>() : nullptr) question->Show();
}

void MenuController::OnClickExit() {
    SC_Sounds->PlayClick();
    device().quit();
}

void MenuController::OnClickPlay() {
    SC_Sounds->PlayGame();
    startRoutine(Play());
}

// Runs as a routine so that the half second passes without blocking the frames.
pw::Routine MenuController::Play() {
    co_await pw::WaitSeconds{0.5f};
    // Must be set before the load: LoadingController reads it when it starts, and 1 leads to
    // "04.Scene". With a state other than 1 or 2 the loading screen would return to this menu.
    S_Singleton->SetLoadState(1);
    screens().load("03.Loading");
}

void MenuController::OnClickWindowReview() {
    PopupWindow::Open(*this, *GO_WindowReview, SC_Sounds, &S_Singleton->bShowReviewPopup, true);
}

void MenuController::OnClickOtherGames() {
    SC_Sounds->PlayClick();
    // No check for an empty page is needed here, as DeveloperPage has one for every flavour.
    device().openAddress(BuildSettings::DeveloperPage(S_Singleton->GetMarket()));
}

void MenuController::OnClickAd(int iAd) {
    SC_Sounds->PlayClick();
    // Flavour 1 and numbers outside 1..5 have no page: nothing opens.
    std::string page = BuildSettings::OtherGamePage(iAd, S_Singleton->GetMarket());
    if (!page.empty()) device().openAddress(page);
}

void MenuController::OnClickPrivacy() {
    SC_Sounds->PlayClick();
    device().openAddress(BuildSettings::PrivacyPolicy());
}

void MenuController::Bind(pw::Binder<MenuController>& b) {
    BIND_CONTROLLER(b, SC_Sounds);
    BIND_NODE(b, GO_WindowReview);
    BIND_NODE(b, GO_WindowAge);
    BIND_NODE(b, GO_ButtonReview);
    BIND_NODE(b, GO_ButtonExit);
    BIND_NODE(b, GO_ButtonOtherGames);
    BIND_NODE(b, Txt_Privacy);
    // One title for each language index 0..11, in the order of LanguageIndex, because start shows
    // the one whose position equals the language. A new language needs another node and a higher
    // count here.
    BIND_NODES(b, GO_Title, 12);
    BIND_NODE(b, GO_TovarinAd1);
    BIND_NODE(b, GO_TovarinAd2);
    BIND_NODE(b, GO_TovarinAd3);
    BIND_NODE(b, GO_TovarinAd4);
    BIND_NODE(b, GO_TovarinAd5);
    BIND_HANDLER(b, OnClickPlay);
    BIND_HANDLER(b, OnClickExit);
    BIND_HANDLER(b, OnClickWindowReview);
    BIND_HANDLER(b, OnClickOtherGames);
    BIND_HANDLER(b, OnClickAd);
    BIND_HANDLER(b, OnClickPrivacy);
}
