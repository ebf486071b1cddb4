// SPDX-License-Identifier: MIT
#include "help/register_help.h"

#include "help/a_tutorial_controller.h"
#include "help/first_hint_controller.h"
#include "help/s_tutorial_controller.h"
#include "platform/screen/controller_registry.h"

// Adds the help controllers to the registry passed in, each under a string key that is spelled
// like its class name.
void RegisterHelpControllers(pw::ControllerRegistry& r) {
    r.add<ATutorialController>("ATutorialController");
    r.add<FirstHintController>("FirstHintController");
    r.add<STutorialController>("STutorialController");
}
