#pragma once
// The scene editor "04.Scene" ("Decorate Background"): the hub the game's Play leads to.

#include "core/banner_host.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

namespace pw { class ControllerRegistry; }

class Singleton;
class SoundsController;

class SceneController final : public pw::Controller, public BannerHost {
public:
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;

    void start() override;
    /// Shows the banner advert again after a window closed (unless in the full-screen view).
    void ShowBanner() override;

    static void Bind(pw::Binder<SceneController>& b);
};

void RegisterSceneControllers(pw::ControllerRegistry& registry);
