// SPDX-License-Identifier: MIT
#pragma once
// The scene editor running headless on a fresh data folder, opened the way the loading screen
// opens it, with helpers to press and drag on the screen as a finger would.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/singleton.h"
#include "platform/audio/recording_audio.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/screen/screen_manager.h"
#include "scene/drag_drop_controller.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"
#include "scene/trash.h"
#include "tests/support/game_fixture.h"

#include "avatar/a_save_data.h"
#include "avatar/avatar_controller.h"

namespace scenetest {

/// A saved girl: the always-worn parts, a top and pants, nothing else.
inline ASaveData SavedGirl(const char* shirt = "I002") {
    ASaveData r;
    for (auto m : kASaveDataParts) r.*m = std::string("none");
    r.sEyebrow = std::string("A000");
    r.sEye = std::string("B000");
    r.sMouth = std::string("C000");
    r.sFace = std::string("D000");
    r.sHairFront = std::string("F000");
    r.sShirt = std::string(shirt);
    r.sPants = std::string("J000");
    return r;
}

class SceneTest : public ::testing::Test {
public:
    /// The data folder the game starts on.
    virtual std::filesystem::path DataPath() { return data.path(); }
    void SetUp() override {
        engine = pwtest::startGame(DataPath());
        ASSERT_TRUE(engine);
        engine->step();
        ASSERT_TRUE(Singleton::instance);
        Singleton::instance->SetSTutorial(false);
        Singleton::instance->SetLoadState(1);
        ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene")) << engine->screens().lastError();
        Frames(2);
        ASSERT_EQ(engine->screens().lastError(), "");
        ASSERT_EQ(engine->screens().activeName(), "04.Scene");
        scene = Find<SceneController>();
        info = Find<SInfoController>();
        drag = Find<DragDropController>();
        trash = Find<Trash>();
        ASSERT_TRUE(scene && info && drag && trash);
    }
    template <typename T> T* Find() { return pwtest::findController<T>(*engine); }
    void Frames(int n) { for (int i = 0; i < n; ++i) engine->step(); }
    void Seconds(float s) { pwtest::runSeconds(*engine, s); }
    /// Places `count` nodes of entry `index` in a category.
    pw::Node* Place(int category, int index, int count = 1) {
        if (scene->GetCurrentCategory() != category) scene->OnClickCategory(category);
        for (int i = 0; i < count; ++i) scene->OnClickItem(index);
        Frames(1);
        return LastOf(category);
    }
    pw::Node* LastOf(int category) {
        const PlacedList& list = scene->GetList(category);
        return list.empty() ? nullptr : list.back().get();
    }
    pw::Vec2 Px(pw::Vec2 world) { return engine->renderer().mainCamera().toScreen(world); }
    /// The centre of a node's touch box, in world units.
    static pw::Vec2 TouchCentre(const pw::Node& n) {
        pw::WorldTransform w = n.world();
        const pw::BoxCollider* c = const_cast<pw::Node&>(n).collider();
        return {w.position.x + c->offset.x * w.scale.x, w.position.y + c->offset.y * w.scale.y};
    }
    void Press(pw::Vec2 world) { engine->input().pointerDown(Px(world)); Frames(1); }
    void MoveTo(pw::Vec2 world) { engine->input().pointerMove(Px(world)); Frames(1); }
    void Release(pw::Vec2 world) { engine->input().pointerUp(Px(world)); Frames(1); }
    /// A drag from `from` to `to` in ten steps; the finger is still down at the end.
    void DragTo(pw::Vec2 from, pw::Vec2 to) {
        Press(from);
        for (int i = 1; i <= 10; ++i) MoveTo({from.x + (to.x - from.x) * i / 10.f, from.y + (to.y - from.y) * i / 10.f});
    }
    int EffectCount(const std::string& clip) {
        int n = 0;
        for (auto& e : engine->recordedAudio()->effectsPlayed()) n += e.clip == clip;
        return n;
    }

    pwtest::TempDir data;
    std::unique_ptr<pw::Engine> engine;
    SceneController* scene = nullptr;
    SInfoController* info = nullptr;
    DragDropController* drag = nullptr;
    Trash* trash = nullptr;
};

} // namespace scenetest
