#pragma once
// The scene editor "04.Scene" ("Decorate Background"): the hub the game's Play leads to. It keeps
// one list of placed nodes per scene category, turns grid presses into placed nodes, applies the
// background, and runs the begin and end of a press on a placed node (trash deletion).

#include <string>
#include <vector>

#include "avatar/a_save_data.h"
#include "catalogue/catalogue_data.h"
#include "catalogue/item_grid_host.h"
#include "core/banner_host.h"
#include "platform/base/color.h"
#include "platform/base/vec.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"
#include "platform/screen/resources.h"

namespace pw { class ControllerRegistry; }

class DragDropController;
class Singleton;
class SInfoController;
class SoundsController;

/// Scene categories as the item menu numbers them.
namespace SceneCategory {
inline constexpr int Avatar = 0, Etc = 1, Pet = 2, SpeechBubble = 3, Font = 4, Background = 5;
}

class SceneController final : public pw::Controller, public BannerHost, public ItemGridHost {
public:
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;
    SInfoController* SI_Controller = nullptr;
    // Item atlases of the Etc, Pet and Font pictures.
    std::shared_ptr<const pw::Atlas> SA_B, SA_C, SA_E;
    std::shared_ptr<const pw::Atlas> SA_UI;   // tab and toggle sprites
    std::vector<AvatarData> AD_Data;
    pw::Node* GO_Background = nullptr;
    pw::Color C_Background = pw::Color::white();
    int iBackgroundIndex = 0;
    pw::Color C_Font = pw::Color::white();
    // Parents of the placed nodes; their order in the layout decides which category draws on top.
    pw::Node* GO_Avatar = nullptr;
    pw::Node* GO_Etc = nullptr;
    pw::Node* GO_Pet = nullptr;
    pw::Node* GO_SpeechBubble = nullptr;
    pw::Node* GO_Font = nullptr;
    DragDropController* DD = nullptr;
    std::vector<ASaveData> L_AvatarInfo;
    std::vector<pw::Node*> L_Avatar, L_Etc, L_Pet, L_SpeechBubble, L_Font;
    int iMaxAvatarCount = 5;
    int iMaxItemCount = 150;
    std::vector<bool> L_MAvatar, L_MEtc, L_MPet, L_MSpeechBubble, L_MFont;
    int iCurrentCategory = 0;
    int iCategoryCount = kSceneCategoryCount;
    int iAvatarCategoryCount = kAvatarCategoryCount;
    std::vector<SceneData> SD_Data;
    pw::Vec2 V_ClothesSize, V_ClothesColliderSize, V_ClothesColliderOffset;
    pw::Vec3 V_ClothesPosition;
    pw::Vec2 V_MultiItemsMirror{1, 1};
    bool bMirrorToggle = false;

    // Press state.
    int iItemLayout = -1;         // sibling index of the grabbed node before it was raised
    bool bDelete = false;         // the grabbed node lies over the trash area
    bool bSaveLoad = false;       // the save/load window is open
    pw::Node* GO_TrashArea = nullptr;
    pw::Node* GO_MenuCategory = nullptr;
    pw::Node* GO_ButtonMirror = nullptr;         // tool button: the mirror toggle
    std::vector<pw::Node*> Img_Category;         // "Img_Category0".."5": the category tabs
    std::vector<pw::Node*> GO_Category;          // "GO_Category1".."5": the item grids (index 0 unused)

    void start() override;
    void teardown() override;

    // Banner (the windows closing over the editor call these).
    void ShowBanner() override;
    void HideBanner();

    /// Category tab: shows that category's grid (the avatar strip of tab 0 comes with the avatars).
    void OnClickCategory(int iCategory);
    /// Mirror toggle: later placements are flipped.
    void OnClickMirror();

    // Placement.
    void OnClickItem(int iClickedIndex) override;
    void OnClickBackground(int iClickedIndex) override;
    void ApplyBackground(int iClickedIndex);
    int GetBackgroundIndex() const { return iBackgroundIndex; }
    void SelectedItem();
    int GetMaxAvatarCount() const { return iMaxAvatarCount; }
    int GetMaxItemCount() const { return iMaxItemCount; }
    std::vector<ASaveData>& GetListAvatarInfo() { return L_AvatarInfo; }
    std::vector<pw::Node*>& GetListAvatar() { return L_Avatar; }
    std::vector<pw::Node*>& GetListEtc() { return L_Etc; }
    std::vector<pw::Node*>& GetListPet() { return L_Pet; }
    std::vector<pw::Node*>& GetListSpeechBubble() { return L_SpeechBubble; }
    std::vector<pw::Node*>& GetListFont() { return L_Font; }
    void AddListMAvatar(bool b) { L_MAvatar.push_back(b); }
    void AddListMEtc(bool b) { L_MEtc.push_back(b); }
    void AddListMPet(bool b) { L_MPet.push_back(b); }
    void AddListMSpeechBubble(bool b) { L_MSpeechBubble.push_back(b); }
    void AddListMFont(bool b) { L_MFont.push_back(b); }
    bool GetListMAvatar(int i) const { return L_MAvatar.at(std::size_t(i)); }
    bool GetListMEtc(int i) const { return L_MEtc.at(std::size_t(i)); }
    bool GetListMPet(int i) const { return L_MPet.at(std::size_t(i)); }
    bool GetListMSpeechBubble(int i) const { return L_MSpeechBubble.at(std::size_t(i)); }
    bool GetListMFont(int i) const { return L_MFont.at(std::size_t(i)); }
    /// Rebuilds one stored item; its mirror flag must already be the last of its mirror list.
    void LoadMultiItem(int iCategory, int iIndex, int iPositionX, int iPositionY, const std::string& sText);
    void PostMultiItem(pw::Node* node, int iCategory, int iIndex, int iPositionX, int iPositionY);
    void ChangeItemsName();
    void LoadChangeItemsName(int iCategory);
    /// Removes every placed node of the five placed categories; the background stays.
    void InitMultiItems();

    // A press on a placed node.
    void ShowButton(bool bShow);
    void DragBegin(pw::Node* node);
    void DragEnd(pw::Node* node, bool bSpeechBubbleEdit);
    void DragAvatarBegin(pw::Node* node);
    void DragAvatarEnd(pw::Node* node);
    void DeleteIcon(bool bFlag) { bDelete = bFlag; }
    /// Names "Image_Avatar" + i and depth values i, after a deletion.
    void ChangeAvatarName();

    /// The lists, parent, template, name prefix and depth base of item category 1..4 (null otherwise).
    struct ItemCategory {
        std::vector<pw::Node*>* nodes;
        std::vector<bool>* mirrors;
        pw::Node* parent;
        const char* prefab;
        const char* prefix;
        char letter;
        int depthBase;
    };
    bool Category(int iCategory, ItemCategory& out);
    static int DepthBase(int iCategory, int iMaxItemCount);

    static void Bind(pw::Binder<SceneController>& b);

private:
    pw::Node* MakeItem(const ItemCategory& cat, float fFlip);
    void DressSpeechBubbleText(pw::Node* node, int iEntry, float fFlip);
    void SetPicture(pw::Node* node, int iCategory, int iIndex);
    void AttachHandlers(pw::Node* node);
    void Rename(int iCategory);
};

/// Registers the scene editor's controllers (and its script commands).
void RegisterSceneControllers(pw::ControllerRegistry& registry);
