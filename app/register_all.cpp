#include "app/register_all.h"

#include "avatar/avatar_controller.h"
#include "catalogue/register_catalogue.h"
#include "core/register_controllers.h"
#include "core/singleton.h"
#include "scene/scene_controller.h"

void RegisterAllControllers(pw::ControllerRegistry& r) {
    RegisterCoreControllers(r);
    RegisterCatalogueControllers(r);
    RegisterSceneControllers(r);
    RegisterAvatarControllers(r);
}

void OpenScreenDirectly(pw::Engine& e, const std::string& screen, int avatarSlot) {
    e.step();   // the intro's first frame sets up the global state
    if (Singleton::instance) {
        if (screen == "05.Avatar") Singleton::instance->SetAvatarEdit(avatarSlot < 0 ? 0 : avatarSlot);
        Singleton::instance->SetLoadState(screen == "05.Avatar" ? 2 : screen == "04.Scene" ? 1 : 0);
    }
    e.screens().load(screen);
    e.screens().safePoint();
}
