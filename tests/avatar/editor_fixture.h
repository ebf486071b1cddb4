// SPDX-License-Identifier: MIT
#pragma once
// The avatar editor running headless on a fresh data folder, reached the way the development
// option --screen does (intro frame first, then "05.Avatar" on a chosen slot).

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "avatar/a_info_controller.h"
#include "avatar/avatar_controller.h"
#include "catalogue/scroller_controller.h"
#include "core/singleton.h"
#include "scene/scene_controller.h"
#include "tests/support/game_fixture.h"

namespace edtest {

class EditorTest : public ::testing::Test {
public:
    /// Opens the editor on `slot`; `firstVisit` false marks the tutorial as already seen.
    void Open(int slot = 0, bool firstVisit = false) {
        engine = pwtest::startGame(data.path());
        ASSERT_TRUE(engine);
        engine->step();
        ASSERT_TRUE(Singleton::instance);
        if (!firstVisit) Singleton::instance->SetATutorial(false);
        Singleton::instance->SetAvatarEdit(slot);
        Singleton::instance->SetLoadState(2);
        ASSERT_TRUE(pwtest::openScreen(*engine, "05.Avatar")) << engine->screens().lastError();
        Frames(2);
        ASSERT_EQ(engine->screens().lastError(), "");
        ASSERT_EQ(engine->screens().activeName(), "05.Avatar");
        editor = Find<AvatarController>();
        info = Find<AInfoController>();
        ASSERT_TRUE(editor && info);
    }
    template <typename T> T* Find() { return pwtest::findController<T>(*engine); }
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
    std::string Sprite(const pw::NodeRef& n) { return Sprite(n.get()); }

    pwtest::TempDir data;
    std::unique_ptr<pw::Engine> engine;
    AvatarController* editor = nullptr;
    AInfoController* info = nullptr;
};

} // namespace edtest
