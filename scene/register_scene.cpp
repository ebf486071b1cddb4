// SPDX-License-Identifier: MIT
#include "platform/screen/controller_registry.h"
#include "scene/drag_drop_controller.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"
#include "scene/scene_life.h"
#include "scene/scene_script.h"
#include "scene/scene_storage_link.h"
#include "scene/speech_bubble_disable.h"
#include "scene/trash.h"

// Adds the scene's controller types to the registry, each under a string equal to its class name,
// then registers the scene's script commands with the same registry's scripts. A renamed class
// keeps its registered string unless that is changed too.
void RegisterSceneControllers(pw::ControllerRegistry& r) {
    r.add<SceneController>("SceneController");
    r.add<SInfoController>("SInfoController");
    r.add<DragDropController>("DragDropController");
    r.add<SceneLifeController>("SceneLifeController");
    r.add<Trash>("Trash");
    r.add<SpeechBubbleDisable>("SpeechBubbleDisable");
    r.add<SceneStorageLink>("SceneStorageLink");
    RegisterSceneScriptCommands(r.scripts());
}
