// SPDX-License-Identifier: MIT
#include "app/register_all.h"

#include <cstdlib>
#include <iostream>

#include "avatar/avatar_controller.h"
#include "avatar/saved_avatars.h"
#include "capture/register_capture.h"
#include "catalogue/register_catalogue.h"
#include "core/register_controllers.h"
#include "core/singleton.h"
#include "help/register_help.h"
#include "platform/base/parse_number.h"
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
    std::optional<int> slot = a.size() > 2 ? pw::parseInt(a[2]) : std::optional<int>(-1);
    if (!slot || *slot < -1 || *slot >= kAvatarSlotCount) return "open-screen: the slot must be a number 0.." + std::to_string(kAvatarSlotCount - 1);
    LoadScreen(run.engine(), a[1], *slot);
    run.stepFrames(1);
    const std::string& err = run.engine().screens().lastError();
    if (!err.empty()) return "layout error: " + err;
    return run.engine().screens().activeName() == a[1] ? "" : "the screen is " + run.engine().screens().activeName();
}

// Script command `note TEXT`: prints TEXT on its own line at once, so a harness that kills the
// game can tell which steps were reached (e.g. which saves the game had reported done).
std::string NoteCommand(pw::ScriptRunner&, const std::vector<std::string>& a) {
    std::string text;
    for (std::size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
    std::cout << text << std::endl;
    return {};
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
    r.scripts().addCommand("note", NoteCommand);
}

void OpenScreenDirectly(pw::Engine& e, const std::string& screen, int avatarSlot) {
    e.step();   // the intro's first frame sets up the global state
    LoadScreen(e, screen, avatarSlot);
}
