#include "scene/scene_controller.h"

#include <algorithm>

#include "catalogue/resource_paths.h"
#include "catalogue/scroller_controller.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/base/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/screen_manager.h"
#include "scene/drag_drop_controller.h"
#include "scene/s_info_controller.h"

namespace {

// Every "(Clone)" removed: a picture's name must equal its item code.
std::string WithoutClone(std::string s) {
    static constexpr std::string_view kClone = "(Clone)";
    for (auto at = s.find(kClone); at != std::string::npos; at = s.find(kClone)) s.erase(at, kClone.size());
    return s;
}

const char* kTags[] = {"Avatar", "Etc", "Pet", "SpeechBubble", "Font"};

} // namespace

void SceneController::start() {
    S_Singleton = Singleton::instance;
    S_Singleton->PlayMusic();
    // Half a centimetre of finger travel before a press becomes a drag.
    input().setDragThreshold(int(device().dpi() * 0.5f / 2.54f));
    if (auto lists = LoadSceneLists(resources())) SD_Data = std::move(*lists);
    else pw::logError("scene editor: " + lists.error());
    if (auto lists = LoadAvatarLists(resources())) AD_Data = std::move(*lists);
    else pw::logError("scene editor: " + lists.error());
    for (int c = 0; c <= SceneCategory::Background; ++c) {
        Img_Category.push_back(node()->find("Img_Category" + std::to_string(c)));
        GO_Category.push_back(node()->find("GO_Category" + std::to_string(c)));
    }
    if (GO_TrashArea) GO_TrashArea->setActive(false);
    S_Singleton->SetInfoPopup(true);
}

void SceneController::teardown() {
    L_Avatar.clear(); L_Etc.clear(); L_Pet.clear(); L_SpeechBubble.clear(); L_Font.clear();
    resources().unloadUnused();
}

void SceneController::ShowBanner() { Singleton::instance->ShowBannerAD(); }
void SceneController::HideBanner() { Singleton::instance->HideBannerAD(); }

void SceneController::OnClickCategory(int iCategory) {
    SC_Sounds->PlayClick();
    if (iCategory == iCurrentCategory) return;
    iCurrentCategory = iCategory;
    for (int c = 0; c < int(Img_Category.size()); ++c) {
        if (pw::Node* tab = Img_Category[std::size_t(c)]; tab && tab->picture() && SA_UI)
            if (auto s = SA_UI->sprite(ThreeDigits(42 + 2 * c + (c == iCategory ? 1 : 0)))) tab->picture()->setSprite(s);
        if (pw::Node* grid = GO_Category[std::size_t(c)]) grid->setActive(c == iCategory);
    }
    SelectedItem();
}

void SceneController::OnClickMirror() {
    SC_Sounds->PlayClick();
    bMirrorToggle = !bMirrorToggle;
    if (GO_ButtonMirror && GO_ButtonMirror->picture() && SA_UI)
        if (auto s = SA_UI->sprite(bMirrorToggle ? "067" : "066")) GO_ButtonMirror->picture()->setSprite(s);
}

int SceneController::DepthBase(int iCategory, int iMax) {
    static constexpr int kSlot[] = {0, 3, 2, 1, 5};
    return iCategory >= 1 && iCategory <= 4 ? 900 + iMax * kSlot[iCategory] : 0;
}

bool SceneController::Category(int c, ItemCategory& out) {
    int base = DepthBase(c, iMaxItemCount);
    switch (c) {
    case SceneCategory::Etc: out = {&L_Etc, &L_MEtc, GO_Etc, "Prefab/Image_Etc", "Image_Etc", 'B', base}; return true;
    case SceneCategory::Pet: out = {&L_Pet, &L_MPet, GO_Pet, "Prefab/Image_Pet", "Image_Pet", 'C', base}; return true;
    case SceneCategory::SpeechBubble:
        out = {&L_SpeechBubble, &L_MSpeechBubble, GO_SpeechBubble, "Prefab/Image_SpeechBubble", "Image_SpeechBubble", 'D', base};
        return true;
    case SceneCategory::Font: out = {&L_Font, &L_MFont, GO_Font, "Prefab/Image_Font", "Image_Font", 'E', base}; return true;
    default: return false;
    }
}

pw::Node* SceneController::MakeItem(const ItemCategory& cat, float fFlip) {
    pw::Node* made = cat.parent ? screens().instantiate(cat.prefab, *cat.parent) : nullptr;
    if (!made) {
        pw::logError(std::string("scene editor: cannot build ") + cat.prefab);
        return nullptr;
    }
    made->setLocalPosition({0, 0, 0});
    made->setLocalScale({fFlip, 1, 1});
    cat.nodes->push_back(made);
    return made;
}

void SceneController::OnClickItem(int iClickedIndex) {
    ItemCategory cat;
    if (!Category(iCurrentCategory, cat)) return;
    if (int(cat.nodes->size()) > iMaxItemCount - 1) {
        SI_Controller->LimitItemMaxcount(iMaxItemCount);
        return;
    }
    const auto& list = SD_Data.at(std::size_t(iCurrentCategory - 1)).Llist;
    int e = iCurrentCategory == SceneCategory::SpeechBubble ? 2 * iClickedIndex : iClickedIndex;
    int needed = iCurrentCategory == SceneCategory::SpeechBubble ? e + 1 : e;
    if (iClickedIndex < 0 || needed >= int(list.size())) return;   // a grid never offers these

    SC_Sounds->PlayClick();
    float s = bMirrorToggle ? -1.f : 1.f;
    V_MultiItemsMirror = {s, 1};
    cat.mirrors->push_back(bMirrorToggle);
    pw::Node* made = MakeItem(cat, s);
    if (!made) {
        cat.mirrors->pop_back();
        return;
    }
    ChangeItemsName();

    const SceneData::Contents& c = list[std::size_t(e)];
    V_ClothesSize = {float(c.iWidth), float(c.iHeight)};
    V_ClothesColliderSize = {float(c.iWidthCollider), float(c.iHeightCollider)};
    V_ClothesColliderOffset = {float(c.iOffsetX), float(c.iOffsetY)};
    V_ClothesPosition = {float(c.iXPosition), float(c.iYPosition), made->localPosition().z};
    made->setSize(V_ClothesSize);
    pw::BoxCollider& box = made->collider() ? *made->collider() : made->addCollider();
    box.size = V_ClothesColliderSize;
    box.offset = V_ClothesColliderOffset;
    made->setLocalPosition(V_ClothesPosition);
    if (iCurrentCategory == SceneCategory::SpeechBubble) DressSpeechBubbleText(made, e + 1, s);
    AttachHandlers(made);
    SetPicture(made, iCurrentCategory, iClickedIndex);
    made->setActive(true);
}

void SceneController::DressSpeechBubbleText(pw::Node* node, int iEntry, float fFlip) {
    const SceneData::Contents& t = SD_Data.at(SceneCategory::SpeechBubble - 1).Llist.at(std::size_t(iEntry));
    pw::Node* field = node->find("IF_SpeechBubble");
    if (!field) return;
    field->setSize({float(t.iWidth), float(t.iHeight)});
    field->setLocalPosition({float(t.iXPosition), float(t.iYPosition), node->localPosition().z});
    // Cancels the bubble's flip, so the text still reads left to right.
    field->setLocalScale({fFlip, 1, 1});
    C_Font = HtmlColorOr(t.sCode, pw::Color{0, 0, 0, 1});
    if (field->inputField())
        if (pw::Node* text = field->inputField()->textNode.get(); text && text->label()) text->label()->color = C_Font;
}

void SceneController::SetPicture(pw::Node* node, int iCategory, int iIndex) {
    ItemCategory cat;
    if (!Category(iCategory, cat)) return;
    int e = iCategory == SceneCategory::SpeechBubble ? 2 * iIndex : iIndex;
    const std::string& code = SD_Data.at(std::size_t(iCategory - 1)).Llist.at(std::size_t(e)).sCode;
    pw::Picture& pic = node->picture() ? *node->picture() : node->addPicture();
    pw::AnimationPlayer& anim = node->animation() ? *node->animation() : node->addAnimation();
    if (VariantMark(code) == '0') {
        anim.clear();
        pw::SpriteRef sprite;
        if (iCategory == SceneCategory::SpeechBubble) {
            sprite = resources().picture(SceneStillPath('D', code));
        } else {
            const auto& atlas = iCategory == SceneCategory::Etc ? SA_B : iCategory == SceneCategory::Pet ? SA_C : SA_E;
            if (atlas) sprite = atlas->sprite(AtlasSpriteName(cat.letter, iIndex));
        }
        pic.setSprite(sprite);
        if (sprite) pic.rename(WithoutClone(sprite->name));
    } else {
        anim.play(resources().animation(SceneAnimationPath(cat.letter, code)));
    }
}

void SceneController::AttachHandlers(pw::Node* node) {
    DragDropController* dd = DD;
    pw::PointerHandlers& h = node->handlers();
    h.onDown = [dd](const pw::PointerEvent&) { if (dd) dd->OnPointerDown(); };
    h.onUp = [dd](const pw::PointerEvent&) { if (dd) dd->OnPointerUp(); };
    h.onBeginDrag = [dd](const pw::PointerEvent&) { if (dd) dd->OnDragBegin(); };
    h.onDrag = [dd](const pw::PointerEvent&) { if (dd) dd->OnDrag(); };
}

void SceneController::LoadMultiItem(int iCategory, int iIndex, int iPositionX, int iPositionY, const std::string& sText) {
    ItemCategory cat;
    if (!Category(iCategory, cat) || cat.mirrors->empty()) return;
    float s = cat.mirrors->back() ? -1.f : 1.f;
    pw::Node* made = MakeItem(cat, s);
    if (!made) return;
    if (iCategory == SceneCategory::SpeechBubble) {
        const SceneData::Contents& t = SD_Data.at(SceneCategory::SpeechBubble - 1).Llist.at(std::size_t(iIndex + 1));
        if (pw::Node* field = made->find("IF_SpeechBubble")) {
            field->setSize({float(t.iWidth), float(t.iHeight)});
            pw::Vec3 p = field->localPosition();
            field->setLocalPosition({float(t.iXPosition), float(t.iYPosition), p.z});
            field->setLocalScale({s, 1, 1});
            C_Font = HtmlColorOr(t.sCode, pw::Color{0, 0, 0, 1});
            if (pw::InputField* in = field->inputField()) {
                in->text = sText;
                if (pw::Node* text = in->textNode.get(); text && text->label()) {
                    text->label()->setText(sText);
                    text->label()->color = C_Font;
                }
            }
        }
    }
    PostMultiItem(made, iCategory, iIndex, iPositionX, iPositionY);
}

void SceneController::PostMultiItem(pw::Node* node, int iCategory, int iIndex, int iPositionX, int iPositionY) {
    const SceneData::Contents& c = SD_Data.at(std::size_t(iCategory - 1)).Llist.at(std::size_t(iIndex));
    node->setSize({float(c.iWidth), float(c.iHeight)});
    pw::BoxCollider& box = node->collider() ? *node->collider() : node->addCollider();
    box.size = {float(c.iWidthCollider), float(c.iHeightCollider)};
    box.offset = {float(c.iOffsetX), float(c.iOffsetY)};
    node->setLocalPosition({float(iPositionX), float(iPositionY), node->localPosition().z});
    AttachHandlers(node);
    // The stored index of a bubble is already its entry (2k); the picture takes the bubble number.
    SetPicture(node, iCategory, iCategory == SceneCategory::SpeechBubble ? iIndex / 2 : iIndex);
    node->setActive(true);
}

void SceneController::ChangeItemsName() { Rename(iCurrentCategory); }
void SceneController::LoadChangeItemsName(int iCategory) { Rename(iCategory); }

void SceneController::Rename(int iCategory) {
    ItemCategory cat;
    if (!Category(iCategory, cat)) return;
    for (std::size_t i = 0; i < cat.nodes->size(); ++i) {
        pw::Node* n = (*cat.nodes)[i];
        n->setName(cat.prefix + std::to_string(i));
        pw::Vec3 p = n->localPosition();
        n->setLocalPosition({p.x, p.y, float(cat.depthBase + int(i))});
    }
}

void SceneController::InitMultiItems() {
    for (const char* tag : kTags) {
        std::string t = tag;
        if (t == "Avatar") { L_AvatarInfo.clear(); L_Avatar.clear(); L_MAvatar.clear(); }
        else if (t == "Etc") { L_Etc.clear(); L_MEtc.clear(); }
        else if (t == "Pet") { L_Pet.clear(); L_MPet.clear(); }
        else if (t == "SpeechBubble") { L_SpeechBubble.clear(); L_MSpeechBubble.clear(); }
        else { L_Font.clear(); L_MFont.clear(); }
        std::vector<pw::Node*> doomed;
        screens().root()->visit([&](pw::Node& n) {
            if (n.tag() == t && n.activeInHierarchy() && !n.pendingDestroy()) doomed.push_back(&n);
        });
        for (pw::Node* n : doomed) n->destroy();
    }
}

void SceneController::OnClickBackground(int iClickedIndex) {
    SC_Sounds->PlayClick();
    ApplyBackground(iClickedIndex);
}

void SceneController::ApplyBackground(int iClickedIndex) {
    const auto& list = SD_Data.at(SceneCategory::Background - 1).Llist;
    if (iClickedIndex < 0 || iClickedIndex >= int(list.size()) || !GO_Background) return;
    const std::string& code = list[std::size_t(iClickedIndex)].sCode;
    pw::Picture& pic = GO_Background->picture() ? *GO_Background->picture() : GO_Background->addPicture();
    pw::AnimationPlayer& anim = GO_Background->animation() ? *GO_Background->animation() : GO_Background->addAnimation();
    anim.clear();
    if (KindOfSceneEntry(code) == SceneEntryKind::Color) {
        pic.setSprite(resources().picture(kColorBackgroundPath));
        C_Background = HtmlColorOr(code);
        pic.tint = C_Background;
        pic.mode = pw::DrawMode::Filled;
    } else {
        pic.tint = pw::Color::white();
        pic.mode = pw::DrawMode::Tiled;
        if (VariantMark(code) == '0') pic.setSprite(resources().picture(SceneStillPath('F', code)));
        else anim.play(resources().animation(SceneAnimationPath('F', code)));
    }
    iBackgroundIndex = iClickedIndex;
}

void SceneController::SelectedItem() {
    if (iCurrentCategory != SceneCategory::Background) return;
    if (std::size_t(SceneCategory::Background) < GO_Category.size())
        if (pw::Node* grid = GO_Category[SceneCategory::Background])
            if (auto* g = grid->behaviour<ScrollerController>()) g->OnCheckSelected(iBackgroundIndex);
}

void SceneController::ShowButton(bool bShow) {
    // The tool buttons this screen has so far; the menu, delete, fold and full-screen buttons join them.
    for (pw::Node* n : {GO_ButtonMirror})
        if (n) n->setActive(bShow);
}

void SceneController::DragBegin(pw::Node* node) {
    ShowButton(false);
    iItemLayout = node->siblingIndex();
    node->setAsLastSibling();
    if (GO_MenuCategory) GO_MenuCategory->setActive(false);
    if (GO_TrashArea) GO_TrashArea->setActive(true);
}

void SceneController::DragEnd(pw::Node* node, bool bSpeechBubbleEdit) {
    ShowButton(true);
    if (iItemLayout >= 0) node->setSiblingIndex(iItemLayout);
    iItemLayout = -1;
    if (bDelete) {
        SC_Sounds->PlayDelete();
        const std::string picture = node->picture() ? node->picture()->name() : std::string();
        int c = picture.empty() ? 0 : picture[0] == 'B' ? 1 : picture[0] == 'C' ? 2 : picture[0] == 'D' ? 3 : picture[0] == 'E' ? 4 : 0;
        ItemCategory cat;
        if (Category(c, cat)) {
            for (std::size_t i = cat.nodes->size(); i-- > 0;)
                if ((*cat.nodes)[i]->name() == node->name()) {
                    cat.nodes->erase(cat.nodes->begin() + std::ptrdiff_t(i));
                    if (i < cat.mirrors->size()) cat.mirrors->erase(cat.mirrors->begin() + std::ptrdiff_t(i));
                }
        }
        node->destroy();
        ChangeItemsName();
        bDelete = false;
        bSpeechBubbleEdit = false;   // the node is gone
    }
    if (GO_MenuCategory) GO_MenuCategory->setActive(true);
    if (GO_TrashArea) GO_TrashArea->setActive(false);
    if (bSpeechBubbleEdit)
        if (pw::Node* field = node->find("IF_SpeechBubble"); field && field->inputField()) {
            field->inputField()->interactable = true;
            input().focus(field);
        }
}

void SceneController::DragAvatarBegin(pw::Node* node) {
    ShowButton(false);
    // Over every other avatar, whose orders stay below 500.
    node->visit([](pw::Node& n) { if (n.picture()) n.picture()->order += 2000; });
    if (GO_MenuCategory) GO_MenuCategory->setActive(false);
    if (GO_TrashArea) GO_TrashArea->setActive(true);
}

void SceneController::DragAvatarEnd(pw::Node* node) {
    ShowButton(true);
    node->visit([](pw::Node& n) { if (n.picture()) n.picture()->order -= 2000; });
    if (bDelete) {
        SC_Sounds->PlayDelete();
        for (std::size_t i = L_Avatar.size(); i-- > 0;)
            if (L_Avatar[i]->name() == node->name()) {
                L_Avatar.erase(L_Avatar.begin() + std::ptrdiff_t(i));
                if (i < L_AvatarInfo.size()) L_AvatarInfo.erase(L_AvatarInfo.begin() + std::ptrdiff_t(i));
                if (i < L_MAvatar.size()) L_MAvatar.erase(L_MAvatar.begin() + std::ptrdiff_t(i));
            }
        node->destroy();
        ChangeAvatarName();
        bDelete = false;
    }
    if (GO_MenuCategory) GO_MenuCategory->setActive(true);
    if (GO_TrashArea) GO_TrashArea->setActive(false);
}

void SceneController::ChangeAvatarName() {
    for (std::size_t i = 0; i < L_Avatar.size(); ++i) {
        L_Avatar[i]->setName("Image_Avatar" + std::to_string(i));
        pw::Vec3 p = L_Avatar[i]->localPosition();
        L_Avatar[i]->setLocalPosition({p.x, p.y, float(i)});
    }
}

void SceneController::Bind(pw::Binder<SceneController>& b) {
    BIND_CONTROLLER(b, SC_Sounds);
    BIND_CONTROLLER(b, SI_Controller);
    BIND_CONTROLLER(b, DD);
    BIND_ATLAS(b, SA_B);
    BIND_ATLAS(b, SA_C);
    BIND_ATLAS(b, SA_E);
    BIND_ATLAS(b, SA_UI);
    BIND_NODE(b, GO_Background);
    BIND_NODE(b, GO_Avatar);
    BIND_NODE(b, GO_Etc);
    BIND_NODE(b, GO_Pet);
    BIND_NODE(b, GO_SpeechBubble);
    BIND_NODE(b, GO_Font);
    BIND_NODE(b, GO_TrashArea);
    BIND_NODE(b, GO_MenuCategory);
    BIND_NODE(b, GO_ButtonMirror);
    BIND_HANDLER(b, OnClickCategory);
    BIND_HANDLER(b, OnClickMirror);
}
