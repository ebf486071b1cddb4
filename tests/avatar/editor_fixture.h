#pragma once
// The avatar editor running headless on a fresh data folder, reached the way the development
// option --screen does (intro frame first, then "05.Avatar" on a chosen slot).

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "avatar/a_info_controller.h"
#include "avatar/avatar_controller.h"
#include "catalogue/register_catalogue.h"
#include "catalogue/scroller_controller.h"
#include "core/register_controllers.h"
#include "core/singleton.h"
#include "help/register_help.h"
#include "platform/screen/controller_registry.h"
#include "scene/scene_controller.h"
#include "tests/support/game_fixture.h"

namespace edtest {

inline const pw::ControllerRegistry& Registry() {
    static pw::ControllerRegistry r = [] {
        pw::ControllerRegistry reg;
        RegisterCoreControllers(reg);
        RegisterCatalogueControllers(reg);
        RegisterSceneControllers(reg);
        RegisterAvatarControllers(reg);
        RegisterHelpControllers(reg);
        return reg;
    }();
    return r;
}

class EditorTest : public ::testing::Test {
public:
    /// Opens the editor on `slot`; `firstVisit` false marks the tutorial as already seen.
    void Open(int slot = 0, bool firstVisit = false) {
        pw::EngineOptions o;
        o.headless = true;
        o.dataDir = data.path();
        o.resourceRoot = pwtest::resourceRoot();
        o.locale = "en_US.UTF-8";
        auto e = pw::Engine::create(o, Registry());
        ASSERT_TRUE(e.ok()) << (e.ok() ? "" : e.error());
        engine = std::move(*e);
        engine->step();
        ASSERT_TRUE(Singleton::instance);
        if (!firstVisit) Singleton::instance->SetATutorial(false);
        Singleton::instance->SetAvatarEdit(slot);
        Singleton::instance->SetLoadState(2);
        engine->screens().load("05.Avatar");
        engine->screens().safePoint();
        Frames(2);
        ASSERT_EQ(engine->screens().lastError(), "");
        ASSERT_EQ(engine->screens().activeName(), "05.Avatar");
        editor = Find<AvatarController>();
        info = Find<AInfoController>();
        ASSERT_TRUE(editor && info);
    }
    template <typename T> T* Find() {
        T* found = nullptr;
        engine->screens().root()->visit([&](pw::Node& n) { if (!found) found = n.behaviour<T>(); });
        return found;
    }
    void Frames(int n) { for (int i = 0; i < n; ++i) engine->step(); }
    void Seconds(float s) { pwtest::runSeconds(*engine, s); }
    ScrollerController& Grid(int k) { return *editor->GO_Category[std::size_t(k)]->behaviour<ScrollerController>(); }
    /// The marked button of a grid, -1 for none.
    static int Marked(ScrollerController& g) {
        for (auto& d : g.L_BID)
            if (d->Selected()) return d->iIndex;
        return -1;
    }
    std::string Sprite(pw::Node* n) { return n && n->picture() ? n->picture()->name() : ""; }

    pwtest::TempDir data;
    std::unique_ptr<pw::Engine> engine;
    AvatarController* editor = nullptr;
    AInfoController* info = nullptr;
};

} // namespace edtest
