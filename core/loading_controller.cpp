// SPDX-License-Identifier: MIT
#include "core/loading_controller.h"

#include <algorithm>

#include "core/singleton.h"
#include "platform/input/widgets.h"
#include "platform/screen/screen_manager.h"

// Eases a progress bar toward a running load and lets the screen change only once the bar is full.
// LoadingRoutine picks the pictures and destination, starts the load held back, then feeds this
// step every frame with the bar's value, the load's progress and the growing t. Below 0.9 the bar
// closes the fraction k of its gap: from 0.4 toward 0.6 with k at 0.5 it moves to 0.5, and on
// catching up t restarts at 0. From 0.9 on it heads for 1, which it meets exactly because k itself
// grows to 1.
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
    // The screen lets go of its atlas first, so that this reference does not keep it in use during
    // the unloading.
    SA_UI.reset();
    resources().unloadUnused();
}

pw::Routine LoadingController::LoadingRoutine() {
    // Pictures and destination by load state; any other state keeps the layout's pictures and
    // goes to the main menu.
    struct Look { const char* background; const char* picture; const char* barBack; const char* barFill; const char* screen; };
    static constexpr Look kScene{"UI/Loading_BS", "UI/Loading_S", "143", "144", "04.Scene"};
    static constexpr Look kAvatar{"UI/Loading_BA", "UI/Loading_A", "111", "112", "05.Avatar"};
    int state = S_Singleton->GetLoadState();
    const Look* look = state == 1 ? &kScene : state == 2 ? &kAvatar : nullptr;
    const char* destination = "02.Main";
    if (look) {
        Img_Background->addPicture().setSprite(resources().picture(look->background));
        Img_Loading->addPicture().setSprite(resources().picture(look->picture));
        if (SA_UI) {
            Img_SliderBackgournd->addPicture().setSprite(SA_UI->sprite(look->barBack));
            Img_SliderFill->addPicture().setSprite(SA_UI->sprite(look->barFill));
        }
        destination = look->screen;
    }
    // Passing false holds the finished load back until allowSceneActivation is set below.
    auto op = screens().loadAsync(destination, false);
    float t = 0;
    while (!op->isDone()) {
        bool allow = false;
        float v = LoadingBarStep(Sli_Loading->slider()->value, op->progress(), t, clock().now().gameDelta, allow);
        pw::setSliderValue(*Sli_Loading, v, false);
        // Only ever switched on: allow starts as false again in the next frame, the activation
        // does not.
        if (allow) op->allowSceneActivation = true;
        co_await pw::NextFrame{};
    }
}
