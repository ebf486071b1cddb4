// SPDX-License-Identifier: MIT
#pragma once
// The scene editor running headless with its save/load window, on a fresh data folder: helpers
// to compose a scene, open the window, answer its confirmations and read what the store holds.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "avatar/a_save_data.h"
#include "core/singleton.h"
#include "platform/audio/recording_audio.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "platform/screen/screen_manager.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"
#include "storage/s_save_load_controller.h"
#include "storage/save_load_window.h"
#include "tests/support/game_fixture.h"

namespace storagetest {

/// A girl as the avatar editor stores her.
inline ASaveData Girl(const char* shirt) {
    ASaveData a;
    for (auto p : kASaveDataParts) a.*p = "none";
    a.sFace = "D001", a.sEye = "B002", a.sMouth = "C001", a.sHairFront = "F002", a.sHairBack = "G002";
    a.sShirt = shirt, a.sPants = "K002", a.sPose = "L001H";
    a.bMShirt = true;
    a.iColorHairIndex = 3, a.iColorEyeIndex = 5;
    a.iLayerWing = 1;
    return a;
}

class SaveLoadTest : public ::testing::Test {
public:
    void SetUp() override { Start(true); }

    /// Starts the game (first, or again as a new process on the same data) and opens the scene editor.
    void Start(bool first) {
        if (first) {
            engine = pwtest::startGame(data.path());
            ASSERT_TRUE(engine);
            engine->step();
            ASSERT_TRUE(Singleton::instance);
            Singleton::instance->SetSTutorial(false);
            engine->prefs().setString("AvatarData0", ASaveDataToBase64(Girl("I002")));
            engine->prefs().setString("AvatarData1", ASaveDataToBase64(Girl("I004")));
            BeforeScene();
            ASSERT_TRUE(engine->prefs().flush());
        } else {
            // A new process on the same data: whatever was not flushed is gone.
            engine.reset();
            engine = pwtest::startGame(data.path());
            ASSERT_TRUE(engine);
            engine->step();
            ASSERT_TRUE(Singleton::instance);
        }
        Singleton::instance->SetLoadState(1);
        ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene")) << engine->screens().lastError();
        Frames(2);
        ASSERT_EQ(engine->screens().lastError(), "");
        scene = Find<SceneController>();
        info = Find<SInfoController>();
        slots = Find<SSaveLoadController>();
        ASSERT_TRUE(scene && info && slots);
        window = slots->GO_SaveLoad->behaviour<SaveLoadWindow>();
        ASSERT_TRUE(window);
    }
    /// What a test stores before the editor first opens.
    virtual void BeforeScene() {}

    template <typename T> T* Find() { return pwtest::findController<T>(*engine); }
    void Frames(int n) { for (int i = 0; i < n; ++i) engine->step(); }
    void Seconds(float s) { pwtest::runSeconds(*engine, s); }
    pw::PrefStore& Prefs() { return engine->prefs(); }

    pw::Node* Place(int category, int index) {
        if (scene->GetCurrentCategory() != category) scene->OnClickCategory(category);
        scene->OnClickItem(index);
        Frames(1);
        const PlacedList& list = scene->GetList(category);
        return list.empty() ? nullptr : list.back().get();
    }
    void OpenWindow() {
        scene->OnClickSaveLoad();
        Seconds(0.4f);
        ASSERT_TRUE(slots->GO_SaveLoad->activeSelf());
    }
    void CloseWindow() {
        window->OnClickSaveLoadExit();
        Seconds(0.5f);
    }
    void GoToPage(int page) {
        pw::setFieldText(*slots->IF_Page, std::to_string(page));
        slots->CallbackSearchPage();
    }
    bool MessageShown() { return info->node()->activeSelf() && Singleton::instance->GetShowInfoPopup(); }
    std::string MessageText() { return info->Txt_Info->label()->text; }
    /// Accepts the message's confirmation with its accept button and lets the window close.
    void Accept(void (SInfoController::*button)()) {
        (info->*button)();
        Seconds(0.5f);
    }
    void Dismiss() {
        info->OnClickClose();
        Seconds(0.5f);
    }
    std::string Stored(const std::string& key) { return Prefs().getString(key, "<absent>"); }

    /// The scene as the player sees it: every shown node under the scene area, with its name,
    /// picture, position, flip and text.
    nlohmann::json Dump() {
        pw::Node* area = engine->screens().root()->find("GO_SceneArea");
        EXPECT_TRUE(area);
        return area ? DumpNode(*area) : nlohmann::json();
    }
    /// The first few differences between two dumps, as JSON patch operations ("" when equal).
    static std::string Differences(const nlohmann::json& a, const nlohmann::json& b) {
        nlohmann::json patch = nlohmann::json::diff(a, b);
        std::string out;
        for (std::size_t i = 0; i < patch.size() && i < 8; ++i) out += patch[i].dump() + "\n";
        return out;
    }
    static nlohmann::json DumpNode(pw::Node& n) {
        nlohmann::json j;
        j["name"] = n.name();
        pw::Vec3 p = n.localPosition();
        pw::Vec3 s = n.localScale();
        // Depth values (z) matter for placed nodes only; nothing draws by the z of their insides.
        bool placed = n.name().rfind("Image_", 0) == 0;
        j["position"] = placed ? nlohmann::json{p.x, p.y, p.z} : nlohmann::json{p.x, p.y};
        j["scale"] = {s.x, s.y};
        pw::AnimationPlayer* anim = n.animation();
        if (anim && anim->clip) j["animation"] = anim->clip->path;   // its frame depends on the time
        if (pw::Picture* pic = n.picture()) {
            if (!anim || !anim->clip) j["picture"] = pic->name();
            j["tint"] = {pic->tint.r, pic->tint.g, pic->tint.b, pic->tint.a};
            j["order"] = pic->order;
        }
        if (pw::InputField* f = n.inputField()) j["text"] = f->text;
        else if (pw::Label* l = n.label()) j["text"] = l->text;
        j["children"] = nlohmann::json::array();
        for (std::size_t i = 0; i < n.childCount(); ++i) {
            pw::Node* c = n.child(i);
            if (!c->pendingDestroy() && c->activeSelf()) j["children"].push_back(DumpNode(*c));
        }
        return j;
    }

    pwtest::TempDir data;
    std::unique_ptr<pw::Engine> engine;
    SceneController* scene = nullptr;
    SInfoController* info = nullptr;
    SSaveLoadController* slots = nullptr;
    SaveLoadWindow* window = nullptr;
};

} // namespace storagetest
