// SPDX-License-Identifier: MIT
#include "scene/scene_storage_link.h"

#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/screen/binder_impl.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"
#include "storage/s_save_load_controller.h"

// Passes calls between the save/load window, the scene editor, the message window and the global
// state, and keeps no scene data of its own. Awake registers this object with the message window,
// which closes a loop: Tell asks for a confirmation there, and the accepted answer comes back
// through SaveData or DeleteData to the save/load window. Each target is tested before use, so a
// call whose target is not bound does nothing or returns a neutral value.
void SceneStorageLink::awake() {
    if (SI_Controller) SI_Controller->SL_Controller = this;
}

void SceneStorageLink::RecordScene(SSaveData& record) { if (SC_Controller) SC_Controller->RecordScene(record); }
void SceneStorageLink::RebuildScene(const SSaveData& record) { if (SC_Controller) SC_Controller->RebuildScene(record); }
pw::Node* SceneStorageLink::ThumbnailScene() { return SC_Controller ? SC_Controller->ThumbnailScene() : nullptr; }

// The slot number matters only to the two confirmations, which need it to name the slot when the
// answer comes back; the failure messages drop it.
void SceneStorageLink::Tell(SaveLoadMessage message, int iPosition) {
    if (!SI_Controller) return;
    switch (message) {
    case SaveLoadMessage::FailedSearch: SI_Controller->FailedSearch(); break;
    case SaveLoadMessage::LoadEmpty: SI_Controller->LoadEmpty(); break;
    case SaveLoadMessage::LoadFailed: SI_Controller->LoadFailed(); break;
    case SaveLoadMessage::SaveFailed: SI_Controller->SaveFailed(); break;
    case SaveLoadMessage::DeleteFailed: SI_Controller->DeleteFailed(); break;
    case SaveLoadMessage::SaveOverwrite: SI_Controller->SaveOverwrite(iPosition); break;
    case SaveLoadMessage::DeleteSave: SI_Controller->DeleteSave(iPosition); break;
    }
}

bool SceneStorageLink::MessageShowing() { return Singleton::instance && Singleton::instance->GetShowInfoPopup(); }
void SceneStorageLink::PlayClick() { if (SC_Sounds) SC_Sounds->PlayClick(); }
void SceneStorageLink::CapturePosition(int f) { if (SC_Controller) SC_Controller->CapturePosition(f); }
void SceneStorageLink::ExitSaveLoad() { if (SC_Controller) SC_Controller->ExitSaveLoad(); }
bool SceneStorageLink::GetSaveLoad() { return SC_Controller && SC_Controller->GetSaveLoad(); }

bool SceneStorageLink::GetEyeColorBugFix() { return Singleton::instance && Singleton::instance->GetEyeColorBugFix(); }
void SceneStorageLink::SetEyeColorBugFix(bool b) { if (Singleton::instance) Singleton::instance->SetEyeColorBugFix(b); }
// Without the global state this returns 0, which a caller cannot tell from a stored 0.
int SceneStorageLink::GetCurrentSceneData() { return Singleton::instance ? Singleton::instance->GetCurrentSceneData() : 0; }
void SceneStorageLink::SetCurrentSceneData(int i) { if (Singleton::instance) Singleton::instance->SetCurrentSceneData(i); }

// Called once the player has agreed, so the slot is passed on without asking again.
void SceneStorageLink::DeleteData(int p) { if (SL_Controller) SL_Controller->DeleteData(p); }
void SceneStorageLink::SaveData(int p) { if (SL_Controller) SL_Controller->SaveData(p); }

void SceneStorageLink::Bind(pw::Binder<SceneStorageLink>& b) {
    BIND_CONTROLLER(b, SC_Controller);
    BIND_CONTROLLER(b, SI_Controller);
    BIND_CONTROLLER(b, SC_Sounds);
    BIND_CONTROLLER(b, SL_Controller);
}
