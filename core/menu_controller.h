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
    pw::Node* GO_WindowReview = nullptr;
    pw::Node* GO_WindowAge = nullptr;
    pw::Node* GO_ButtonReview = nullptr;
    pw::Node* GO_ButtonExit = nullptr;
    pw::Node* GO_ButtonOtherGames = nullptr;
    pw::Node* Txt_Privacy = nullptr;
    std::vector<pw::Node*> GO_Title;
    int iTitleLanguageCount = 12;
    pw::Node* GO_TovarinAd1 = nullptr;
    pw::Node* GO_TovarinAd2 = nullptr;
    pw::Node* GO_TovarinAd3 = nullptr;
    pw::Node* GO_TovarinAd4 = nullptr;
    pw::Node* GO_TovarinAd5 = nullptr;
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
};
