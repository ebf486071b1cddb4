// SPDX-License-Identifier: MIT
#include "capture/register_capture.h"

#include "capture/backup_controller.h"
#include "capture/capture_script.h"
#include "capture/full_screen_controller.h"
#include "capture/permission_check.h"
#include "platform/screen/controller_registry.h"

// Enters the capture controllers in the registry, each under its class name as text, then adds the
// capture commands to the registry's own scripts.
void RegisterCaptureControllers(pw::ControllerRegistry& r) {
    r.add<BackupController>("BackupController");
    r.add<FullScreenController>("FullScreenController");
    r.add<PermissionCheck>("PermissionCheck");
    RegisterCaptureScriptCommands(r.scripts());
}
