// SPDX-License-Identifier: MIT
#include "scene/scene_controller.h"
#include "scene/scene_life.h"
#include "platform/base/utf8.h"

#include <algorithm>
#include <cmath>

#include "catalogue/resource_paths.h"
#include "catalogue/scroller_controller.h"
#include "core/build_settings.h"
#include "core/market.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/base/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/screen_manager.h"
#include "platform/services/gallery.h"
#include "platform/services/gif_recorder.h"
#include "scene/drag_drop_controller.h"
#include "scene/s_info_controller.h"
#include "storage/s_save_load_controller.h"

namespace {

/// The first `count` characters of `text` (whole UTF-8 sequences; invalid bytes count as one).
std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        std::uint32_t cp = 0;
        std::size_t len = pw::decodeUtf8Char(std::span(reinterpret_cast<const std::uint8_t*>(text.data()) + at, text.size() - at), cp);
        at += len ? len : 1;
    }
    return std::string(text.substr(0, std::min(at, text.size())));
}

// Every "(Clone)" removed: a picture's name must equal its item code.
std::string WithoutClone(std::string s) {
    static constexpr std::string_view kClone = "(Clone)";
    // The search starts from the front again after each erase, so repeated markers go too:
    // "A(Clone)(Clone)" becomes "A(Clone)" and then "A". Each pass shortens the string, so the
    // loop ends.
    for (auto at = s.find(kClone); at != std::string::npos; at = s.find(kClone)) s.erase(at, kClone.size());
    return s;
}

// The GIF recording of the full-screen view: four seconds at ten frames a second, played once.
constexpr float kGifSeconds = 4.0f;
// Together with kGifSeconds this makes 4 x 10 = 40 frames.
constexpr int kGifFramesPerSecond = 10;
constexpr int kGifLoop = 1;
constexpr int kGifQuality = 15;

} // namespace

bool SceneController::ShouldRequestGalleryPermission(int iMarket, int iAndroidSDK, bool bGranted) {
    if (bGranted) return false;
    // An Android SDK level of 0 means the game is not on Android (the desktop build).
    return MarketOf(iMarket) == Market::AppStore || (iAndroidSDK > 0 && iAndroidSDK <= 32);
}

void SceneController::awake() {
    m_menu.Setup(*this,
                 {.panel = GO_MenuPanel, .subMenu = GO_SubMenu, .banner = GO_BannerAds,
                  .labels = {{Txt_Init, "MenuReset"}, {Txt_SaveLoad, "MenuSaveLoad"}, {Txt_Settings, "MenuSetting"},
                             {Txt_Tutorial, "MenuTutorial"}, {Txt_MoreApps, "MenuMoreGames"}, {Txt_Exit, "MenuLeaveGame"}}},
                 SC_Sounds);
    // The message window reaches this editor only through what it needs of it.
    if (SI_Controller) SI_Controller->SC_Controller = this;
}

void SceneController::start() {
    // The display stays awake while the editor is open; half a centimetre of movement starts a
    // drag. The engine routes one pointer only, so a second touch is never used.
    device().keepScreenOn(true);
    input().setDragThreshold(pw::Input::touchDragThreshold(device().dpi()));
    S_Singleton = Singleton::instance;
    S_Singleton->PlayMusic();
    for (const pw::NodeRef& n : {GO_TrashArea, GO_ButtonFullScreenCancel, GO_WindowSetting, GO_WindowTutorial, GO_WindowMoreApps,
                        GO_WindowInfo, GO_SaveLoad})
        if (n) n->setActive(false);
    ShowMenu(false);
    // The item grids are named by their category: "GO_Category1" .. "GO_Category5".
    GO_Category.clear();
    for (int c = 1; c <= SceneCategory::Background; ++c) GO_Category.emplace_back(node()->find("GO_Category" + std::to_string(c)));
    if (auto lists = LoadSceneLists(resources())) SD_Data = std::move(*lists);
    else pw::logError("scene editor: " + lists.error());
    if (auto lists = LoadAvatarLists(resources())) AD_Data = std::move(*lists);
    else pw::logError("scene editor: " + lists.error());
    if (AD_Data.size() < std::size_t(kAvatarCategoryCount)) AD_Data.resize(kAvatarCategoryCount);
    SetTab(SceneCategory::Avatar, true);
    // Outside this build's desktop development runs the gallery asks for its permission early.
    if (pw::Gallery* gallery = services().gallery) {
        bool granted = gallery->checkPermission(true) == pw::GalleryPermission::Granted;
        if (ShouldRequestGalleryPermission(S_Singleton->GetMarket(), S_Singleton->GetAndroidSDK(), granted))
            gallery->requestPermission(false);
    }
    S_Singleton->ShowBannerAD();
    if (S_Singleton->GetShowAdFull() != 1) S_Singleton->StartCountAdFullTime();
    // First visit: the tutorial opens by itself, without pausing.
    if (S_Singleton->GetSTutorial()) {
        HideBanner();
        S_Singleton->SetSTutorial(false);
        S_Singleton->bShowTutorialPopup = true;
        if (GO_WindowTutorial) GO_WindowTutorial->setActive(true);
    }
    // The preview figures and every avatar slot.
    pw::Resources* res = &resources();
    for (std::size_t k = 0; k < m_preview.size(); ++k) {
        Preview& p = m_preview[k];
        p.figure = std::make_unique<AvatarFigure>(AD_Data, [res](std::string_view path) { return res->pictureExists(path); });
        if (auto s = p.view.Bind(*GO_AvatarImg[k], resources()); !s) pw::logError("scene editor: " + s.error());
        p.view.ReadLayout(*p.figure);
    }
    m_avatarSlots.Clear();   // slots are read when a page shows them
    ShowPageControls(true);
    AvatarCategory();
    if (pw::GifRecorder* gif = services().gifRecorder) {
        pw::GifRecordSettings s;
        s.autoAspect = true;
        s.width = device().screenWidth();
        s.height = device().screenHeight();
        s.durationSeconds = kGifSeconds;
        s.framesPerSecond = kGifFramesPerSecond;
        s.loop = kGifLoop;
        s.quality = kGifQuality;
        gif->setRecordSettings(s);
    }
    // A full-screen advert that fell due on another screen appears on arrival.
    if (S_Singleton->GetShowAdFull() == 1) S_Singleton->ShowInterstitialAD();
    // From now on a message window hides the banner as it opens (the loading screen clears this).
    S_Singleton->SetInfoPopup(true);
}

void SceneController::onFrame(const pw::FrameTime& t) {
    // Every controller of the screen has started by the first frame: the history and the draft
    // begin here.
    if (!m_history.Begun()) BeginHistory();
    if (KeysTakeCommands()) {
        if (input().commandPressed(pw::Input::Command::Undo)) OnClickUndo();
        else if (input().commandPressed(pw::Input::Command::Redo)) OnClickRedo();
    }
    RestGesture(t.realDelta);
    // The windows close themselves on Back; here it closes the menu or leaves the full-screen view.
    if (input().backPressed()) m_menu.OnBackKey();
    if (bFullScreen && !bTakingPicture && input().backPressed() && CancelFullScreen) CancelFullScreen();
    // The page field starts empty when it takes the finger, so a new number is typed, not added.
    bool focused = GO_InputField && input().focusedField() == GO_InputField;
    if (focused && !bPageFieldFocused) pw::setFieldText(*GO_InputField, "");
    bPageFieldFocused = focused;
}

void SceneController::teardown() {
    device().keepScreenOn(false);
    m_history.End();
    CancelFullScreen = nullptr;
    for (PlacedList& l : m_scene.lists) l.clear();
    for (Preview& p : m_preview) {
        p.view = AvatarFigureView();
        p.figure.reset();
    }
    m_avatarSlots.Clear();
    SD_Data.clear();
    AD_Data.clear();
    resources().unloadUnused();
}

// ---- Placement --------------------------------------------------------------------------------

pw::Node* SceneController::PlaceObject(PlacedObject record, std::string_view prefab) {
    const int c = record.iCategory;
    const pw::NodeRef* parents[] = {&GO_Avatar, &GO_Etc, &GO_Pet, &GO_SpeechBubble, &GO_Font};
    pw::Node* parent = c >= 0 && c < SceneCategory::kPlacedCount ? parents[c]->get() : nullptr;
    pw::Node* made = parent ? screens().instantiate(prefab, *parent) : nullptr;
    if (!made) {
        pw::logError("scene editor: cannot build " + std::string(prefab));
        return nullptr;
    }
    float s = record.bMirror ? -1.f : 1.f;
    made->setLocalPosition({0, 0, 0});
    made->setLocalScale({s, 1, 1});
    record.node = made->ref();
    m_scene.of(c).push_back(std::move(record));
    AttachHandlers(made);
    return made;
}

void SceneController::OnClickItem(int iClickedIndex) {
    int c = iCurrentCategory;
    const SceneCategoryRow* row = SceneCategoryOf(c);
    if (!row || c == SceneCategory::Avatar) return;
    if (int(GetList(c).size()) > iMaxItemCount - 1) {
        SI_Controller->LimitItemMaxcount(iMaxItemCount);
        return;
    }
    const auto& list = SD_Data.at(std::size_t(c - 1)).Llist;
    int e = c == SceneCategory::SpeechBubble ? 2 * iClickedIndex : iClickedIndex;
    int needed = c == SceneCategory::SpeechBubble ? e + 1 : e;
    if (iClickedIndex < 0 || needed >= int(list.size())) return;   // a grid never offers these

    SC_Sounds->PlayClick();
    const float s = bMirrorToggle ? -1.f : 1.f;
    pw::Node* made = PlaceObject(PlacedObject{.iCategory = c, .iEntry = e, .bMirror = bMirrorToggle}, row->prefab);
    if (!made) return;
    ChangeItemsName();
    DressItem(made, c, e, s, std::nullopt, nullptr);
    KeepApartFromLast(*made);
    m_lastPlaced = made->ref();
    SetPicture(made, c, iClickedIndex);
    made->setActive(true);
    SyncFromNode(m_scene.of(c).back());
    RecordStep();
}

void SceneController::KeepApartFromLast(pw::Node& made) const {
    // Two taps on one button, or two entries that start near each other: the new object goes
    // down and to the side of the one just placed, towards the middle of the scene, so it
    // never hides it.
    constexpr float kApart = 80, kStep = 96, kHalfW = 270, kHalfH = 320;
    const pw::Node* last = m_lastPlaced.get();
    if (!last || !last->activeInHierarchy() || last->parent() == nullptr || made.parent() == nullptr) return;
    pw::Vec3 was = last->worldPosition(), at = made.worldPosition();
    if (std::abs(was.x - at.x) >= kApart || std::abs(was.y - at.y) >= kApart) return;
    pw::Vec3 centre = made.parent()->worldPosition();
    float dx = was.x - centre.x > 0 ? -kStep : kStep;
    float dy = was.y - centre.y - kStep < -kHalfH ? kStep : -kStep;
    pw::Vec3 p = {was.x + dx, was.y + dy, at.z};
    p.x = std::clamp(p.x, centre.x - kHalfW, centre.x + kHalfW);
    made.setWorldPosition(p);   // z as it was: the depth value stays
}

void SceneController::DressItem(pw::Node* node, int c, int e, float fFlip, std::optional<pw::Vec2> position,
                                const std::string* sText) {
    const SceneData::Contents& entry = SD_Data.at(std::size_t(c - 1)).Llist.at(std::size_t(e));
    pw::Vec2 at = position.value_or(pw::Vec2{float(entry.iXPosition), float(entry.iYPosition)});
    node->setSize({float(entry.iWidth), float(entry.iHeight)});
    pw::BoxCollider& box = node->collider() ? *node->collider() : node->addCollider();
    box.size = {float(entry.iWidthCollider), float(entry.iHeightCollider)};
    box.offset = {float(entry.iOffsetX), float(entry.iOffsetY)};
    node->setLocalPosition({at.x, at.y, node->localPosition().z});
    if (c == SceneCategory::SpeechBubble) DressSpeechBubbleText(node, e + 1, fFlip, sText);
}

namespace {
// Units the text of a bubble keeps from the edges of its text area, all round together.
constexpr float kBubbleTextInset = 12;
} // namespace

void SceneController::DressSpeechBubbleText(pw::Node* node, int iEntry, float fFlip, const std::string* sText) {
    const SceneData::Contents& t = SD_Data.at(SceneCategory::SpeechBubble - 1).Llist.at(std::size_t(iEntry));
    pw::Node* field = node->find("IF_SpeechBubble");
    if (!field) return;
    field->setSize({float(t.iWidth), float(t.iHeight)});
    // The text field takes the bubble's depth value, placed or rebuilt alike.
    field->setLocalPosition({float(t.iXPosition), float(t.iYPosition), node->localPosition().z});
    // Cancels the bubble's flip, so the text still reads left to right.
    field->setLocalScale({fFlip, 1, 1});
    C_Font = HtmlColorOr(t.sCode, pw::Color{0, 0, 0, 1});
    pw::InputField* in = field->inputField();
    if (!in) return;
    // A stored text longer than a bubble takes (another writer's record) shows as much as she
    // could type: laying out thousands of letters to fit a bubble would stall every frame.
    std::string shown;
    if (sText) shown = in->maxLength > 0 ? FirstCharacters(*sText, std::size_t(in->maxLength)) : *sText;
    if (sText) in->text = shown;
    if (pw::Node* text = in->textNode.get(); text && text->label()) {
        if (sText) text->label()->setText(shown);
        text->label()->color = C_Font;
        // The text's box is the bubble's text area, a little inside it: the text grows or
        // shrinks to fill it and never crosses the bubble's outline.
        text->setSize({std::max(1.f, float(t.iWidth) - kBubbleTextInset), std::max(1.f, float(t.iHeight) - kBubbleTextInset)});
    }
}

// Shows the still picture or plays the animation of an item, as the code's variant mark decides.
// For bubbles iIndex is the bubble number k, not the entry, and is doubled here; passing an entry
// would pick the wrong bubble.
void SceneController::SetPicture(pw::Node* node, int c, int iIndex) {
    const SceneCategoryRow* row = SceneCategoryOf(c);
    if (!row || c == SceneCategory::Avatar) return;
    int e = c == SceneCategory::SpeechBubble ? 2 * iIndex : iIndex;
    const std::string& code = SD_Data.at(std::size_t(c - 1)).Llist.at(std::size_t(e)).sCode;
    pw::Picture& pic = node->picture() ? *node->picture() : node->addPicture();
    pw::AnimationPlayer& anim = node->animation() ? *node->animation() : node->addAnimation();
    if (VariantMark(code) == '0') {
        anim.clear();
        pw::SpriteRef sprite;
        if (c == SceneCategory::SpeechBubble) {
            // Bubbles load their still picture by a path made from the code, while the other
            // categories take a sprite from their atlas by index. A missing atlas leaves the
            // sprite empty, and the picture is then not renamed.
            sprite = resources().picture(SceneStillPath(row->letter, code));
        } else {
            const auto& atlas = c == SceneCategory::Etc ? SA_B : c == SceneCategory::Pet ? SA_C : SA_E;
            if (atlas) sprite = atlas->sprite(AtlasSpriteName(row->letter, iIndex));
        }
        pic.setSprite(sprite);
        if (sprite) pic.rename(WithoutClone(sprite->name));
    } else {
        anim.play(resources().animation(SceneAnimationPath(row->letter, code)));
    }
}

void SceneController::AttachHandlers(pw::Node* node) {
    DragDropController* dd = DD;
    pw::PointerHandlers& h = node->handlers();
    h.onDown = [dd](const pw::PointerEvent&) { if (dd) dd->OnPointerDown(); };
    h.onUp = [dd](const pw::PointerEvent&) { if (dd) dd->OnPointerUp(); };
    h.onBeginDrag = [dd](const pw::PointerEvent&) { if (dd) dd->OnDragBegin(); };
    h.onDrag = [dd](const pw::PointerEvent&) { if (dd) dd->OnDrag(); };
    // The node is this screen's; its handlers go with it before the controller does.
    pw::NodeRef self = node->ref();
    h.onGesture = [this, self](const pw::GestureEvent& g) { OnObjectGesture(self.get(), g); };
}

void SceneController::LoadMultiItem(int c, int iIndex, int iPositionX, int iPositionY, const std::string& sText) {
    if (!SceneCategoryOf(c) || c == SceneCategory::Avatar) return;
    bool mirror = m_nextMirror[std::size_t(c)];
    m_nextMirror[std::size_t(c)] = false;
    PlaceRecord(PlacedObject{.iCategory = c, .iEntry = iIndex, .bMirror = mirror,
                             .position = {float(iPositionX), float(iPositionY)}, .sText = sText});
}

void SceneController::PlaceRecord(const PlacedObject& o) {
    const int c = o.iCategory;
    const SceneCategoryRow* row = SceneCategoryOf(c);
    if (!row) return;
    if (c == SceneCategory::Avatar) {
        if (!o.avatar) return;
        int before = int(GetListAvatar().size());
        PlacedObject record = o;
        record.iEntry = 0;
        pw::Node* made = PlaceObject(std::move(record), kLoadAvatarPrefab);
        if (!made) return;
        made->setLocalPosition({o.position.x, o.position.y, 0});
        pw::Node* figure = made->childCount() > 0 ? made->child(0) : nullptr;
        if (figure) {
            figure->setName("Avatar" + std::to_string(before));
            pw::Resources* res = &resources();
            AvatarFigure model(AD_Data, [res](std::string_view path) { return res->pictureExists(path); });
            AvatarFigureView view;
            if (auto st = view.Bind(*figure, resources()); st) {
                view.ReadLayout(model);
                DrawFigure(model, view, *o.avatar);
            } else {
                pw::logError("scene editor: " + st.error());
            }
        }
        PutTransform(*made, o.transform);
        made->setActive(true);
        return;
    }
    const auto& list = SD_Data.at(std::size_t(c - 1)).Llist;
    int iIndex = o.iEntry;
    int needed = c == SceneCategory::SpeechBubble ? iIndex + 1 : iIndex;
    if (iIndex < 0 || needed >= int(list.size())) iIndex = 0;   // the loader's fallback for a lost code
    PlacedObject record = o;
    record.iEntry = iIndex;
    pw::Node* made = PlaceObject(std::move(record), row->prefab);
    if (!made) return;
    if (c == SceneCategory::SpeechBubble) {
        // The depth value the loader's renaming gives this node, so its text field gets it too.
        int at = int(m_scene.of(c).size()) - 1;
        made->setLocalPosition({0, 0, float(SceneDepthValue(c, at, iMaxItemCount))});
        DressSpeechBubbleText(made, iIndex + 1, o.bMirror ? -1.f : 1.f, &o.sText);
    }
    DressRebuilt(made, c, iIndex, o.position);
    PutTransform(*made, o.transform);
}

int SceneController::FindSceneEntry(int c, std::string_view sCode) const {
    return Codes().Entry(c, std::string(sCode));
}

void SceneController::PostMultiItem(pw::Node* node, int c, int iIndex, int iPositionX, int iPositionY) {
    DressRebuilt(node, c, iIndex, {float(iPositionX), float(iPositionY)});
}

void SceneController::DressRebuilt(pw::Node* node, int c, int iIndex, pw::Vec2 position) {
    const SceneData::Contents& e = SD_Data.at(std::size_t(c - 1)).Llist.at(std::size_t(iIndex));
    node->setSize({float(e.iWidth), float(e.iHeight)});
    pw::BoxCollider& box = node->collider() ? *node->collider() : node->addCollider();
    box.size = {float(e.iWidthCollider), float(e.iHeightCollider)};
    box.offset = {float(e.iOffsetX), float(e.iOffsetY)};
    node->setLocalPosition({position.x, position.y, node->localPosition().z});
    AttachHandlers(node);
    // The index of a bubble is its own entry (2k); the picture takes the bubble number.
    SetPicture(node, c, c == SceneCategory::SpeechBubble ? iIndex / 2 : iIndex);
    node->setActive(true);
}

void SceneController::ChangeItemsName() { Rename(iCurrentCategory); }
void SceneController::LoadChangeItemsName(int c) { Rename(c); }

void SceneController::Rename(int c) {
    const SceneCategoryRow* row = SceneCategoryOf(c);
    if (!row || c == SceneCategory::Avatar) return;
    const PlacedList& list = m_scene.of(c);
    for (std::size_t i = 0; i < list.size(); ++i) {
        pw::Node* n = list[i].get();
        if (!n) continue;
        n->setName(std::string(row->prefix) + std::to_string(i));
        pw::Vec3 p = n->localPosition();
        n->setLocalPosition({p.x, p.y, float(SceneDepthValue(c, int(i), iMaxItemCount))});
    }
}

std::vector<ASaveData> SceneController::GetListAvatarInfo() const {
    std::vector<ASaveData> out;
    for (const PlacedObject& p : GetListAvatar()) out.push_back(p.avatar ? *p.avatar : ASaveData{});
    return out;
}

void SceneController::ClearCategory(int c) {
    const SceneCategoryRow* row = SceneCategoryOf(c);
    if (!row) return;
    m_scene.of(c).clear();
    // Every shown node with the tag goes, also one a list no longer holds.
    std::vector<pw::Node*> doomed;
    screens().root()->visit([&](pw::Node& n) {
        if (n.tag() == row->tag && n.activeInHierarchy() && !n.pendingDestroy()) doomed.push_back(&n);
    });
    for (pw::Node* n : doomed) n->destroy();
}

void SceneController::InitMultiItems() {
    for (const SceneCategoryRow& row : kSceneCategories) ClearCategory(row.index);
}

void SceneController::DeleteAllItems() {
    ClearCategory(std::clamp(iCurrentCategory, 0, int(SceneCategory::Font)));
    RecordStep();
}

PlacedObject* SceneController::RecordOf(const pw::Node& node) {
    for (PlacedList& list : m_scene.lists)
        for (PlacedObject& o : list)
            if (o.node == &node) return &o;
    return nullptr;
}

const PlacedObject* SceneController::FindRecord(const pw::Node& node) const {
    return const_cast<SceneController*>(this)->RecordOf(node);
}

bool SceneController::EraseRecord(const pw::Node& node) {
    for (PlacedList& list : m_scene.lists) {
        auto before = list.size();
        std::erase_if(list, [&](const PlacedObject& o) { return o.node == &node; });
        if (list.size() != before) return true;
    }
    return false;
}

const SceneLifeController* SceneController::Life() {
    if (!m_lifeLooked) {
        m_lifeLooked = true;
        if (SceneLifeController* life = node()->behaviourBelow<SceneLifeController>()) m_lifeNode = life->node()->ref();
    }
    pw::Node* n = m_lifeNode.get();
    return n ? n->behaviour<SceneLifeController>() : nullptr;
}

void SceneController::SyncFromNode(PlacedObject& o) {
    pw::Node* n = o.get();
    if (!n) return;
    pw::Vec3 p = n->localPosition();
    o.position = {p.x, p.y};
    o.transform = {.fScale = std::abs(n->localScale().y), .fTurnDegrees = n->localRotation()};
    // A pet mid-hop or a bubble still popping in is recorded where and as large as it rests.
    if (const SceneLifeController* life = Life()) life->AtRest(*n, o.position, o.transform.fScale);
    if (o.iCategory != SceneCategory::SpeechBubble) return;
    pw::Node* field = n->find("IF_SpeechBubble");
    o.sText = field && field->inputField() ? field->inputField()->text : std::string();
}

void SceneController::SpeechBubbleTextEnded(const pw::Node& bubble) {
    for (const pw::Node* n = &bubble; n; n = n->parent())
        if (PlacedObject* o = RecordOf(*n)) {
            SyncFromNode(*o);
            RecordStep();   // the typed text is a change of the scene: one step to undo
            return;
        }
}

SceneRecords SceneController::Records() {
    SceneRecords out;
    out.iBackgroundIndex = m_scene.iBackgroundIndex;
    for (std::size_t c = 0; c < m_scene.lists.size(); ++c)
        for (PlacedObject& o : m_scene.lists[c]) {
            SyncFromNode(o);
            out.lists[c].push_back(o.Detached());
        }
    return out;
}

void SceneController::RecordScene(SSaveData& record) {
    for (PlacedList& list : m_scene.lists)
        for (PlacedObject& o : list) SyncFromNode(o);
    WriteSceneRecord(m_scene, Codes(), record);
}

void SceneController::RebuildScene(const SSaveData& record) { RestoreRecords(RecordsFromSaveData(record, Codes())); }

void SceneController::RestoreRecords(const SceneRecords& scene) {
    InitMultiItems();
    // Avatars first, then each object kind, each in list order: the nodes are made in the order
    // they draw in, and each category is renumbered once all of it stands.
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c) {
        const int limit = c == SceneCategory::Avatar ? iMaxAvatarCount : iMaxItemCount;
        const PlacedList& list = scene.of(c);
        for (std::size_t i = 0; i < list.size() && int(i) < limit; ++i) PlaceRecord(list[i]);
    }
    if (!GetListAvatar().empty()) ChangeAvatarName();
    for (int c = SceneCategory::Etc; c <= SceneCategory::Font; ++c)
        if (!GetList(c).empty()) LoadChangeItemsName(c);
    ApplyBackground(scene.iBackgroundIndex);
    SelectedItem();
}

bool SceneController::DeleteObject(int c, int i) {
    if (!SceneCategoryOf(c) || i < 0 || i >= int(GetList(c).size())) return false;
    PlacedList& list = m_scene.of(c);
    pw::NodeRef node = list[std::size_t(i)].node;
    list.erase(list.begin() + i);
    if (pw::Node* n = node.get()) n->destroy();
    if (c == SceneCategory::Avatar) ChangeAvatarName();
    else LoadChangeItemsName(c);
    return true;
}

void SceneController::OnClickBackground(int iClickedIndex) {
    SC_Sounds->PlayClick();
    ApplyBackground(iClickedIndex);
    RecordStep();
}

void SceneController::ApplyBackground(int iClickedIndex) {
    if (SD_Data.size() < std::size_t(SceneCategory::Background)) return;
    const auto& list = SD_Data[SceneCategory::Background - 1].Llist;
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
    m_scene.iBackgroundIndex = iClickedIndex;
}

void SceneController::SelectedItem() {
    if (iCurrentCategory != SceneCategory::Background) return;
    if (pw::Node* grid = GO_Category[SceneCategory::Background - 1].get())
        if (auto* g = grid->behaviour<ScrollerController>()) g->OnCheckSelected(m_scene.iBackgroundIndex);
}

// ---- A press on a placed node -------------------------------------------------------------------

// In the full-screen view a press moves the node and nothing else: none of the editor comes back
// (a picture or GIF taken next would hold it) and there is no trash to drop on.
void SceneController::ShowPressTools(bool bPressed) {
    if (bFullScreen) return;
    ShowButton(!bPressed);
    if (GO_MenuCategory) GO_MenuCategory->setActive(!bPressed);
    if (GO_TrashArea) GO_TrashArea->setActive(bPressed);
}

void SceneController::DragBegin(pw::Node* node) {
    iItemLayout = node->siblingIndex();
    node->setAsLastSibling();
    // While held it floats over the menu and the trash; let go, it is back in its layer.
    node->setDrawnOnTop(true);
    ShowPressTools(true);
}

void SceneController::DragEnd(pw::Node* node, bool bSpeechBubbleEdit) {
    iItemLayout = -1;
    node->setDrawnOnTop(false);
    // The object touched last stays in front of its category (it was raised at the press).
    if (!bDelete) BringToFront(node);
    PlacedObject* record = RecordOf(*node);
    if (record) SyncFromNode(*record);
    if (bDelete) {
        SC_Sounds->PlayDelete();
        // The record names its category; the node itself goes, not one of the same name.
        int c = record ? record->iCategory : -1;
        EraseRecord(*node);
        node->destroy();
        ChangeItemsName();
        if (c >= 0 && c != iCurrentCategory) LoadChangeItemsName(c);
        bDelete = false;
        bSpeechBubbleEdit = false;   // the node is gone
    }
    ShowPressTools(false);
    RecordStep();
    if (bSpeechBubbleEdit)
        if (pw::Node* field = node->find("IF_SpeechBubble"); field && field->inputField()) {
            field->inputField()->interactable = true;
            input().focus(field);
        }
}

void SceneController::DragAvatarBegin(pw::Node* node) {
    // Over every other avatar, whose orders stay below 500.
    node->visit([](pw::Node& n) { if (n.picture()) n.picture()->order += 2000; });
    node->setDrawnOnTop(true);
    ShowPressTools(true);
}

void SceneController::DragAvatarEnd(pw::Node* node) {
    node->visit([](pw::Node& n) { if (n.picture()) n.picture()->order -= 2000; });
    node->setDrawnOnTop(false);
    if (PlacedObject* record = RecordOf(*node)) SyncFromNode(*record);
    if (bDelete) {
        SC_Sounds->PlayDelete();
        EraseRecord(*node);
        node->destroy();
        ChangeAvatarName();
        bDelete = false;
    } else {
        BringToFront(node);
    }
    ShowPressTools(false);
    RecordStep();
}

void SceneController::Bind(pw::Binder<SceneController>& b) {
    BIND_CONTROLLER(b, SC_Sounds);
    BIND_CONTROLLER(b, SI_Controller);
    BIND_CONTROLLER(b, DD);
    BIND_NODE(b, GO_BannerAds);
    BIND_ATLAS(b, SA_UI);
    BIND_ATLAS(b, SA_B);
    BIND_ATLAS(b, SA_C);
    BIND_ATLAS(b, SA_E);
    BIND_NODE(b, GO_Background);
    BIND_NODE(b, GO_SceneArea);
    BIND_NODE(b, GO_Avatar);
    BIND_NODE(b, GO_Etc);
    BIND_NODE(b, GO_Pet);
    BIND_NODE(b, GO_SpeechBubble);
    BIND_NODE(b, GO_Font);
    BIND_NODE(b, GO_AvatarLayer);
    BIND_NODE(b, GO_ObjectLayer);
    BIND_NODE(b, GO_ButtonFullScreen);
    BIND_NODE(b, GO_ButtonUndo);
    BIND_NODE(b, GO_ButtonRedo);
    BIND_NODE(b, GO_ButtonDelete);
    BIND_NODE(b, GO_ButtonMenu);
    BIND_NODE(b, GO_MenuPanel);
    BIND_NODE(b, GO_ButtonToggle);
    BIND_NODE(b, GO_ButtonMirror);
    BIND_NODE(b, GO_SubMenu);
    BIND_NODE(b, GO_ButtonLeft);
    BIND_NODE(b, GO_ButtonRight);
    BIND_NODE(b, GO_TxtPage);
    BIND_NODE(b, GO_InputField);
    BIND_NODE(b, GO_TrashArea);
    BIND_NODE(b, GO_MenuCategory);
    BIND_OPTIONAL_NODE(b, GO_MenuBand);
    BIND_NODE(b, GO_ButtonFullScreenCancel);
    BIND_NODE(b, GO_WindowSetting);
    BIND_NODE(b, GO_WindowTutorial);
    BIND_NODE(b, GO_WindowMoreApps);
    BIND_NODE(b, GO_WindowInfo);
    BIND_OPTIONAL_NODE(b, GO_SaveLoad);
    BIND_OPTIONAL_CONTROLLER(b, SL_Controller);
    BIND_NODE(b, Txt_Init);
    BIND_NODE(b, Txt_SaveLoad);
    BIND_NODE(b, Txt_Settings);
    BIND_NODE(b, Txt_Tutorial);
    BIND_NODE(b, Txt_MoreApps);
    BIND_NODE(b, Txt_Exit);
    BIND_NODE(b, GO_Category_Avatar);
    BIND_NODE(b, GO_Category_Items);
    BIND_NODES(b, Img_Category, SceneCategory::kTabCount);
    BIND_NODES(b, GO_AvatarImg, AvatarStrip::iSlotMax);
    BIND_NODES(b, GO_EmptyImg, AvatarStrip::iSlotMax);
    BIND_NODES(b, GO_DamagedImg, AvatarStrip::iSlotMax);
    BIND_NODES(b, GO_AvatarEditButton, AvatarStrip::iSlotMax);
    BIND_NODES(b, GO_AvatarDeleteButton, AvatarStrip::iSlotMax);
    BIND_NODES(b, Txt_Data, AvatarStrip::iSlotMax);
    BIND_HANDLER(b, OnClickMenu);
    BIND_HANDLER(b, OnClickInit);
    BIND_HANDLER(b, OnClickSaveLoad);
    BIND_HANDLER(b, OnClickSetting);
    BIND_HANDLER(b, OnClickTutorial);
    BIND_HANDLER(b, OnClickMoreApps);
    BIND_HANDLER(b, OnClickExit);
    BIND_HANDLER(b, OnClickToggleMenu);
    BIND_HANDLER(b, OnClickMirror);
    BIND_HANDLER(b, OnClickDelete);
    BIND_HANDLER(b, OnClickUndo);
    BIND_HANDLER(b, OnClickRedo);
    BIND_HANDLER(b, OnClickCategory);
    BIND_HANDLER(b, OnClickNextAvatar);
    BIND_HANDLER(b, OnClickBeforeAvatar);
    BIND_HANDLER(b, CallbackSearchPage);
    BIND_HANDLER(b, OnClickAvatarSlot);
    BIND_HANDLER(b, OnClickAvatarEdit);
    BIND_HANDLER(b, OnClickAvatarDelete);
}
