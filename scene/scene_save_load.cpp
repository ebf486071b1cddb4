// SPDX-License-Identifier: MIT
// The scene editor's side of the save/load window: opening it from the menu, the layers standing
// at the folded height while it is open, and the return to the editor.

#include "core/sounds_controller.h"
#include "platform/node/tween.h"
#include "scene/scene_controller.h"
#include "storage/s_save_load_controller.h"

void SceneController::OnClickSaveLoad() {
    if (!GO_SaveLoad) return;
    SC_Sounds->PlayClick();
    ShowMenu(false);
    bSaveLoad = true;
    if (SL_Controller) SL_Controller->InitSaveLoad();
    else GO_SaveLoad->setActive(true);
}

void SceneController::CapturePosition(int iFlag) {
    // Thumbnails see the scene at its own size at the height they always had; folded, the
    // scene is drawn larger, so it goes back to that size for the picture and returns after.
    if (iMenuClothes != MenuFold::Unfolded && iMenuClothes != MenuFold::Folded) return;
    LayerPose pose = iFlag == 1 ? LayerPose{kLayersFoldedY, 1} : FoldedPose();
    for (const pw::NodeRef& layer : {GO_AvatarLayer, GO_ObjectLayer}) {
        if (!layer) continue;
        tweens().kill(*layer);
        pw::Vec3 p = layer->localPosition();
        layer->setLocalPosition({p.x, pose.fY, p.z});
        layer->setLocalScale({pose.fScale, pose.fScale, 1});
    }
}

void SceneController::ExitSaveLoad() {
    // A scene loaded from a slot is one step back to the scene it replaced.
    RecordStep();
    ShowBanner();
    bSaveLoad = false;
    if (GO_SaveLoad) GO_SaveLoad->setActive(false);
}
