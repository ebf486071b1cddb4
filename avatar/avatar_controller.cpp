#include "avatar/avatar_controller.h"

#include "core/singleton.h"
#include "platform/screen/binder_impl.h"
#include "core/sounds_controller.h"
#include "platform/screen/controller_registry.h"

void AvatarController::start() {
    S_Singleton = Singleton::instance;
    S_Singleton->PlayMusic();
    S_Singleton->SetInfoPopup(true);
}

void AvatarController::ShowBanner() { Singleton::instance->ShowBannerAD(); }

void RegisterAvatarControllers(pw::ControllerRegistry& r) { r.add<AvatarController>("AvatarController"); }

void AvatarController::Bind(pw::Binder<AvatarController>& b) {
    BIND_CONTROLLER(b, SC_Sounds);
}
