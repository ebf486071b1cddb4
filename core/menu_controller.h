// SPDX-License-Identifier: MIT
#pragma once
// The main menu: title per language, Play into the scene editor through the loading screen,
// Exit and Back quit, the store-flavour arrangement with promotion banners, the advert start.

#include <vector>

#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class Singleton;
class SoundsController;

class MenuController final : public pw::Controller {
public:
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;
    pw::NodeRef GO_WindowReview;
    pw::NodeRef GO_WindowAge;
    pw::NodeRef GO_ButtonReview;
    pw::NodeRef GO_ButtonExit;
    pw::NodeRef GO_ButtonOtherGames;
    pw::NodeRef Txt_Privacy;
    std::vector<pw::NodeRef> GO_Title;
    int iTitleLanguageCount = 12;
    pw::NodeRef GO_TovarinAd1;
    pw::NodeRef GO_TovarinAd2;
    pw::NodeRef GO_TovarinAd3;
    pw::NodeRef GO_TovarinAd4;
    pw::NodeRef GO_TovarinAd5;
    int iTovarinAdsMax = 5;
    pw::Vec2 V_Position;

    void start() override;
    void onFrame(const pw::FrameTime& t) override;

    void OnClickPlay();
    void OnClickExit();
    void OnClickWindowReview();
    void OnClickOtherGames();
    void OnClickAd(int iAd);
    void OnClickPrivacy();

    static void Bind(pw::Binder<MenuController>& b);

private:
    pw::Routine Play();
    pw::Node* TovarinAd(int i) const;
    void ShowStoreNotice();
    /// The question before quitting that a keyboard's Escape brings.
    void AskQuit();
    pw::NodeRef m_quitQuestion;
};
