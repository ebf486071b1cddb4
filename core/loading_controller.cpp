#include "core/loading_controller.h"

#include <algorithm>

#include "core/singleton.h"
#include "platform/input/widgets.h"
#include "platform/screen/screen_manager.h"

float LoadingBarStep(float v, float p, float& t, float gameDelta, bool& allow) {
    t += gameDelta;
    float k = std::clamp(t, 0.f, 1.f);
    allow = false;
    if (p >= 0.9f) {
        v = v + (1 - v) * k;
        if (v == 1.0f) allow = true;
    } else {
        v = v + (p - v) * k;
        if (v >= p) t = 0;
    }
    return v;
}

void LoadingController::start() {
    S_Singleton = Singleton::instance;
    S_Singleton->StopMusic();
    S_Singleton->SetInfoPopup(false);
    S_Singleton->HideBannerAD();
    S_Singleton->StopCountAdFullTime();
    startRoutine(LoadingRoutine());
}

void LoadingController::teardown() {
    SA_UI.reset();
    resources().unloadUnused();
}

pw::Routine LoadingController::LoadingRoutine() {
    const char* destination = "02.Main";
    auto setPicture = [this](pw::Node* n, const char* path) { n->addPicture().setSprite(resources().picture(path)); };
    auto setSprite = [this](pw::Node* n, const char* name) { if (SA_UI) n->addPicture().setSprite(SA_UI->sprite(name)); };
    switch (S_Singleton->GetLoadState()) {
    case 1:
        setPicture(Img_Background, "UI/Loading_BS");
        setPicture(Img_Loading, "UI/Loading_S");
        setSprite(Img_SliderBackgournd, "143");
        setSprite(Img_SliderFill, "144");
        destination = "04.Scene";
        break;
    case 2:
        setPicture(Img_Background, "UI/Loading_BA");
        setPicture(Img_Loading, "UI/Loading_A");
        setSprite(Img_SliderBackgournd, "111");
        setSprite(Img_SliderFill, "112");
        destination = "05.Avatar";
        break;
    default: break;
    }
    auto op = screens().loadAsync(destination, false);
    float t = 0;
    while (!op->isDone()) {
        bool allow = false;
        float v = LoadingBarStep(Sli_Loading->slider()->value, op->progress(), t, clock().now().gameDelta, allow);
        pw::setSliderValue(*Sli_Loading, v, false);
        if (allow) op->allowSceneActivation = true;
        co_await pw::NextFrame{};
    }
}
