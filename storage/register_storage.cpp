// SPDX-License-Identifier: MIT
#include "storage/register_storage.h"

#include "platform/screen/controller_registry.h"
#include "storage/s_save_load_controller.h"
#include "storage/save_load_window.h"
#include "storage/storage_script.h"

// Adds the two controller types to the caller's registry under their class names, then passes its
// script table on for the storage commands.
void RegisterStorageControllers(pw::ControllerRegistry& r) {
    r.add<SSaveLoadController>("SSaveLoadController");
    r.add<SaveLoadWindow>("SaveLoadWindow");
    RegisterStorageScriptCommands(r.scripts());
}
