#include "scene/scene_controller.h"

#include "core/singleton.h"
#include "platform/screen/binder_impl.h"
#include "core/sounds_controller.h"
#include "platform/screen/controller_registry.h"

void SceneController::start() {
    S_Singleton = Singleton::instance;
    S_Singleton->PlayMusic();
    S_Singleton->SetInfoPopup(true);
}

void SceneController::ShowBanner() { Singleton::instance->ShowBannerAD(); }

void RegisterSceneControllers(pw::ControllerRegistry& r) { r.add<SceneController>("SceneController"); }

void SceneController::Bind(pw::Binder<SceneController>& b) {
    BIND_CONTROLLER(b, SC_Sounds);
}
