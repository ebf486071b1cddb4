#include "app/register_all.h"

#include <cstdlib>

#include "avatar/avatar_controller.h"
#include "capture/register_capture.h"
#include "catalogue/register_catalogue.h"
#include "core/register_controllers.h"
#include "core/singleton.h"
#include "help/register_help.h"
#include "platform/script/script_extensions.h"
#include "platform/script/script_runner.h"
#include "scene/scene_controller.h"
#include "storage/register_storage.h"

namespace {

// The editors expect the global state's hand-over values as the scene editor leaves them.
void LoadScreen(pw::Engine& e, const std::string& screen, int avatarSlot) {
    if (Singleton::instance) {
        if (screen == "05.Avatar") Singleton::instance->SetAvatarEdit(avatarSlot < 0 ? 0 : avatarSlot);
        Singleton::instance->SetLoadState(screen == "05.Avatar" ? 2 : screen == "04.Scene" ? 1 : 0);
    }
    e.screens().load(screen);
    e.screens().safePoint();
}

// Script command `open-screen NAME [SLOT]`: the development option --screen inside a script, so a
// script can start on an editor (and come back to it after `restart`).
std::string OpenScreenCommand(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    if (a.size() < 2) return "open-screen needs a screen name";
    for (int i = 0; i < 60 && !Singleton::instance; ++i) run.stepFrames(1);
    if (!Singleton::instance) return "the global state was never made";
    LoadScreen(run.engine(), a[1], a.size() > 2 ? std::atoi(a[2].c_str()) : -1);
    run.stepFrames(1);
    const std::string& err = run.engine().screens().lastError();
    if (!err.empty()) return "layout error: " + err;
    return run.engine().screens().activeName() == a[1] ? "" : "the screen is " + run.engine().screens().activeName();
}

} // namespace

void RegisterAllControllers(pw::ControllerRegistry& r) {
    RegisterCoreControllers(r);
    RegisterCatalogueControllers(r);
    RegisterSceneControllers(r);
    RegisterAvatarControllers(r);
    RegisterHelpControllers(r);
    RegisterCaptureControllers(r);
    RegisterStorageControllers(r);
    r.scripts().addCommand("open-screen", OpenScreenCommand);
}

void OpenScreenDirectly(pw::Engine& e, const std::string& screen, int avatarSlot) {
    e.step();   // the intro's first frame sets up the global state
    LoadScreen(e, screen, avatarSlot);
}
