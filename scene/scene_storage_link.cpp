// SPDX-License-Identifier: MIT
#include "scene/scene_storage_link.h"

#include "avatar/a_save_data.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/screen/binder_impl.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"
#include "storage/s_save_data.h"
#include "storage/s_save_load_controller.h"

void SceneStorageLink::awake() {
    if (SI_Controller) SI_Controller->SL_Controller = this;
}

std::vector<pw::Node*> SceneStorageLink::GetList(int c) {
    std::vector<pw::Node*> out;
    if (!SC_Controller || !SceneCategoryOf(c)) return out;
    for (const PlacedNode& p : SC_Controller->GetList(c))
        if (pw::Node* n = p.get()) out.push_back(n);
    return out;
}

bool SceneStorageLink::GetListM(int c, int i) {
    if (!SC_Controller || !SceneCategoryOf(c)) return false;
    const PlacedList& list = SC_Controller->GetList(c);
    return i >= 0 && i < int(list.size()) && list[std::size_t(i)].bMirror;
}

SavedAvatarColumns SceneStorageLink::GetListAvatarInfo(int i) {
    SavedAvatarColumns a;
    if (!SC_Controller) return a;
    const PlacedList& list = SC_Controller->GetListAvatar();
    if (i < 0 || i >= int(list.size()) || !list[std::size_t(i)].avatar) return a;
    const ASaveData& r = *list[std::size_t(i)].avatar;
    for (std::size_t k = 0; k < a.parts.size(); ++k) a.parts[k] = r.*kASaveDataParts[k];
    for (std::size_t k = 0; k < a.colors.size(); ++k) a.colors[k] = r.*kASaveDataColors[k];
    for (std::size_t k = 0; k < a.mirrors.size(); ++k) a.mirrors[k] = r.*kASaveDataMirrors[k];
    for (std::size_t k = 0; k < a.layers.size(); ++k) a.layers[k] = r.*kASaveDataLayers[k];
    return a;
}

int SceneStorageLink::GetBackgroundIndex() { return SC_Controller ? SC_Controller->GetBackgroundIndex() : 0; }
void SceneStorageLink::InitMultiItems() { if (SC_Controller) SC_Controller->InitMultiItems(); }
void SceneStorageLink::AddListM(int c, bool b) { if (SC_Controller && SceneCategoryOf(c)) SC_Controller->AddListM(c, b); }

void SceneStorageLink::LoadAvatar(const SSaveData& d, int i) {
    if (!SC_Controller || i < 0 || i >= int(d.iAvatarX.size())) return;
    auto at = std::size_t(i);
    ASaveData r;
    for (std::size_t k = 0; k < kASaveDataParts.size(); ++k) r.*kASaveDataParts[k] = (d.*kSSaveDataAvatarParts[k]).at(at);
    for (std::size_t k = 0; k < kASaveDataColors.size(); ++k) r.*kASaveDataColors[k] = (d.*kSSaveDataAvatarColors[k]).at(at);
    for (std::size_t k = 0; k < kASaveDataMirrors.size(); ++k) r.*kASaveDataMirrors[k] = (d.*kSSaveDataAvatarMirrors[k]).at(at);
    for (std::size_t k = 0; k < kASaveDataLayers.size(); ++k) r.*kASaveDataLayers[k] = (d.*kSSaveDataAvatarLayers[k]).at(at);
    SC_Controller->LoadAvatar(r, d.iAvatarX.at(at), d.iAvatarY.at(at));
}

void SceneStorageLink::LoadMultiItem(int c, int k, int x, int y, const std::string& s) {
    if (SC_Controller) SC_Controller->LoadMultiItem(c, k, x, y, s);
}
void SceneStorageLink::ChangeAvatarName() { if (SC_Controller) SC_Controller->ChangeAvatarName(); }
SceneTransforms SceneStorageLink::GetTransforms() { return SC_Controller ? SC_Controller->GetTransforms() : SceneTransforms{}; }
void SceneStorageLink::ApplyTransforms(const SceneTransforms& t) { if (SC_Controller) SC_Controller->ApplyTransforms(t); }
void SceneStorageLink::LoadChangeItemsName(int c) { if (SC_Controller) SC_Controller->LoadChangeItemsName(c); }
void SceneStorageLink::ApplyBackground(int i) { if (SC_Controller) SC_Controller->ApplyBackground(i); }
void SceneStorageLink::SelectedItem() { if (SC_Controller) SC_Controller->SelectedItem(); }

const std::vector<std::string>& SceneStorageLink::CatalogueCodes(int c) {
    static const std::vector<std::string> kNone;
    if (c < 1 || c > 4 || !SC_Controller || SC_Controller->SD_Data.size() < std::size_t(c)) return kNone;
    auto at = std::size_t(c);
    if (!m_codesRead[at]) {
        for (const auto& e : SC_Controller->SD_Data[at - 1].Llist) m_codes[at].push_back(e.sCode);
        m_codesRead[at] = true;
    }
    return m_codes[at];
}

void SceneStorageLink::CapturePosition(int f) { if (SC_Controller) SC_Controller->CapturePosition(f); }
void SceneStorageLink::ExitSaveLoad() { if (SC_Controller) SC_Controller->ExitSaveLoad(); }
bool SceneStorageLink::GetSaveLoad() { return SC_Controller && SC_Controller->GetSaveLoad(); }
bool SceneStorageLink::MessageShowing() { return Singleton::instance && Singleton::instance->GetShowInfoPopup(); }
void SceneStorageLink::PlayClick() { if (SC_Sounds) SC_Sounds->PlayClick(); }

void SceneStorageLink::FailedSearch() { if (SI_Controller) SI_Controller->FailedSearch(); }
void SceneStorageLink::LoadEmpty() { if (SI_Controller) SI_Controller->LoadEmpty(); }
void SceneStorageLink::LoadFailed() { if (SI_Controller) SI_Controller->LoadFailed(); }
void SceneStorageLink::SaveFailed() { if (SI_Controller) SI_Controller->SaveFailed(); }
void SceneStorageLink::DeleteFailed() { if (SI_Controller) SI_Controller->DeleteFailed(); }
void SceneStorageLink::SaveOverwrite(int p) { if (SI_Controller) SI_Controller->SaveOverwrite(p); }
void SceneStorageLink::DeleteSave(int p) { if (SI_Controller) SI_Controller->DeleteSave(p); }

bool SceneStorageLink::GetEyeColorBugFix() { return Singleton::instance && Singleton::instance->GetEyeColorBugFix(); }
void SceneStorageLink::SetEyeColorBugFix(bool b) { if (Singleton::instance) Singleton::instance->SetEyeColorBugFix(b); }
int SceneStorageLink::GetCurrentSceneData() { return Singleton::instance ? Singleton::instance->GetCurrentSceneData() : 0; }
void SceneStorageLink::SetCurrentSceneData(int i) { if (Singleton::instance) Singleton::instance->SetCurrentSceneData(i); }

void SceneStorageLink::DeleteData(int p) { if (SL_Controller) SL_Controller->DeleteData(p); }
void SceneStorageLink::SaveData(int p) { if (SL_Controller) SL_Controller->SaveData(p); }

void SceneStorageLink::Bind(pw::Binder<SceneStorageLink>& b) {
    BIND_CONTROLLER(b, SC_Controller);
    BIND_CONTROLLER(b, SI_Controller);
    BIND_CONTROLLER(b, SC_Sounds);
    BIND_CONTROLLER(b, SL_Controller);
}
