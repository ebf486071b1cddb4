// SPDX-License-Identifier: MIT
// The scene editor's answer to its grids about the player's language.
#include "core/singleton.h"
#include "scene/scene_controller.h"

int SceneController::GridLanguage() const {
    const Singleton* s = S_Singleton ? S_Singleton : Singleton::instance;
    return s ? s->GetLanguage() : 0;
}
