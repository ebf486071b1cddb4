// SPDX-License-Identifier: MIT
#include "avatar/a_info_controller.h"
#include "avatar/avatar_controller.h"
#include "avatar/avatar_script.h"
#include "platform/screen/controller_registry.h"
#include "platform/script/script_extensions.h"

// Registers both avatar controllers under their names and adds the avatar script commands to the
// script extensions of the same registry.
void RegisterAvatarControllers(pw::ControllerRegistry& r) {
    r.add<AvatarController>("AvatarController");
    r.add<AInfoController>("AInfoController");
    RegisterAvatarScriptCommands(r.scripts());
}
