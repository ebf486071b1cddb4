// SPDX-License-Identifier: MIT
// The scene editor full: five avatars and 600 objects (150 in each object category). One frame
// headless and one in a real window, placing the 150th object, and the point query under the
// finger that every press on the scene makes.
//
// Best of 5 repetitions on the shared 15-core machine (load average in brackets), 720 x 1280:
//                                   before                after
//   BM_SceneFrameHeadless/150       4.75 ms mean (34)     3.10 ms (20)
//   BM_SceneFrameHeadless/0         0.17 ms mean (34)     0.15 ms (20)
//   BM_SceneDragFrameHeadless/150   9.68 ms mean (34)     9.44 ms (20)
//   BM_SceneFrameWindow/150         14.7 ms (24)          2.18 ms (18)    goal 16.7 ms (60 fps)
//   BM_SceneFrameWindow/0           8.74 ms (24)          0.89 ms (18)
//   BM_SceneDragFrameWindow/150     16.8 ms (24)          7.90 ms (18)    goal 16.7 ms (60 fps)
//   BM_PlaceThe150thObject          7.5 us mean (34)      5.7 us (20)
//   BM_PointQueryUnderTheFinger     9.7 us mean (34)      8.2 us (20)
//   BM_PressGrabsTheNodeUnderTheFinger  54 us mean (34)   44 us (20)
// The window gained from showing the software renderer's frame through the X server's shared
// memory instead of a GL texture (under Xvfb GL is llvmpipe): the old way, forced with
// SDL_FRAMEBUFFER_ACCELERATION=1 at load 11, gives 8.6 ms idle and 14.2 ms dragging (mean of 3).
// The other differences are mostly the machine's load.
#include <benchmark/benchmark.h>

#include "bench/bench_run.h"

#include <cstdlib>

#include "app/register_all.h"
#include "avatar/a_save_data.h"
#include "core/build_settings.h"
#include "core/singleton.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/prefs/pref_store.h"
#include "platform/screen/controller_registry.h"
#include "platform/screen/screen_manager.h"
#include "scene/drag_drop_controller.h"
#include "scene/scene_controller.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

namespace C = SceneCategory;


struct FullScene {
    pwtest::TempDir dir;
    std::unique_ptr<pw::Engine> engine;
    SceneController* scene = nullptr;

    /// windowed: a real window (needs a display); otherwise headless.
    /// perCategory objects in each of the four object categories, and five avatars.
    bool Open(bool windowed, int perCategory = 150) {
        if (windowed) {
            static pw::ControllerRegistry registry = [] {
                pw::ControllerRegistry r;
                RegisterAllControllers(r);
                return r;
            }();
            pw::EngineOptions o;
            o.headless = false;
            o.dataDir = dir.path();
            o.resourceRoot = pwtest::resourceRoot();
            o.allowedAddresses = BuildSettings::AllAddresses();
            auto e = pw::Engine::create(o, registry);
            if (!e.ok()) return false;
            engine = std::move(*e);
        } else {
            engine = pwtest::startGame(dir.path());
        }
        if (!engine) return false;
        engine->step();
        Singleton::instance->SetSTutorial(false);
        engine->prefs().setString("AvatarData0", ASaveDataToBase64(scenetest::SavedGirl()));
        Singleton::instance->SetLoadState(1);
        if (!pwtest::openScreen(*engine, "04.Scene")) return false;
        engine->step();
        scene = pwtest::findController<SceneController>(*engine);
        if (!scene) return false;
        for (int i = 0; i < 5; ++i) scene->OnClickAvatarSlot(0);
        for (int c = C::Etc; c <= C::Font; ++c) Fill(c, perCategory);
        for (int i = 0; i < 5; ++i) engine->step();
        return true;
    }
    void Fill(int c, int count) {
        if (scene->GetCurrentCategory() != c) scene->OnClickCategory(c);
        for (int i = int(scene->GetList(c).size()); i < count; ++i) scene->OnClickItem(i % 3);
    }
};

void BM_SceneFrameHeadless(benchmark::State& state) {
    FullScene s;
    if (!s.Open(false, int(state.range(0)))) return state.SkipWithError("the scene editor did not open");
    double redrawn = 0;
    for (auto _ : state) {
        s.engine->step();
        redrawn += double(s.engine->renderer().lastRedrawnPixels());
    }
    state.counters["redrawn_px"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
}
// 150 objects per category is the full scene; 0 is the editor with its five avatars only.
BENCHMARK(BM_SceneFrameHeadless)->Arg(150)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SceneFrameWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no display (run under xvfb-run)");
    FullScene s;
    if (!s.Open(true, int(state.range(0)))) return state.SkipWithError("the scene editor did not open in a window");
    double redrawn = 0;
    for (auto _ : state) {
        s.engine->step();
        redrawn += double(s.engine->renderer().lastRedrawnPixels());
    }
    state.counters["redrawn_px"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
    state.counters["window_px"] = double(s.engine->renderer().width() * s.engine->renderer().height());
}
BENCHMARK(BM_SceneFrameWindow)->Arg(150)->Arg(0)->Unit(benchmark::kMillisecond);

/// The frames a player sees while she drags: the finger holds the sticker under it and moves it
/// every frame, 8 px at a time, back and forth across a quarter of the screen.
void DragEveryFrame(FullScene& s, benchmark::State& state) {
    pw::Vec3 p = s.scene->GetListEtc().back().get()->worldPosition();
    const pw::Vec2 start = s.engine->renderer().mainCamera().toScreen({p.x, p.y});
    auto& input = s.engine->input();
    input.pointerMove(start);
    input.pointerDown(start);
    s.engine->step();
    auto* drag = pwtest::findController<DragDropController>(*s.engine);
    if (!drag || !drag->icon) return state.SkipWithError("the press grabbed nothing");
    double redrawn = 0;
    int frame = 0;
    pw::Vec2 at = start;
    for (auto _ : state) {
        int phase = frame++ % 60;
        float along = float(phase < 30 ? phase : 60 - phase) * 8;
        at = start + pw::Vec2{along, along / 2};
        input.pointerMove(at);
        s.engine->step();
        redrawn += double(s.engine->renderer().lastRedrawnPixels());
    }
    if (!drag->icon) state.SkipWithError("the sticker was let go during the drag");
    input.pointerUp(at);
    s.engine->step();
    state.counters["redrawn_px"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
}

void BM_SceneDragFrameHeadless(benchmark::State& state) {
    FullScene s;
    if (!s.Open(false, int(state.range(0)))) return state.SkipWithError("the scene editor did not open");
    DragEveryFrame(s, state);
}
BENCHMARK(BM_SceneDragFrameHeadless)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_SceneDragFrameWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no display (run under xvfb-run)");
    FullScene s;
    if (!s.Open(true, int(state.range(0)))) return state.SkipWithError("the scene editor did not open in a window");
    DragEveryFrame(s, state);
    state.counters["window_px"] = double(s.engine->renderer().width() * s.engine->renderer().height());
}
BENCHMARK(BM_SceneDragFrameWindow)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_PlaceThe150thObject(benchmark::State& state) {
    FullScene s;
    if (!s.Open(false)) return state.SkipWithError("the scene editor did not open");
    for (auto _ : state) {
        state.PauseTiming();
        if (s.scene->GetCurrentCategory() != C::Etc) s.scene->OnClickCategory(C::Etc);
        s.scene->DeleteAllItems();
        s.engine->screens().safePoint();
        s.Fill(C::Etc, 149);
        state.ResumeTiming();
        s.scene->OnClickItem(1);
    }
}
BENCHMARK(BM_PlaceThe150thObject)->Unit(benchmark::kMicrosecond)->Iterations(pwbench::iterations(20));

void BM_PointQueryUnderTheFinger(benchmark::State& state) {
    FullScene s;
    if (!s.Open(false)) return state.SkipWithError("the scene editor did not open");
    pw::Vec3 p = s.scene->GetListEtc().back().get()->worldPosition();
    auto& physics = *s.engine->services().physics;
    std::size_t hits = 0;
    for (auto _ : state) hits += physics.queryPoint(p.x, p.y).size();
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PointQueryUnderTheFinger)->Unit(benchmark::kMicrosecond);

void BM_PressGrabsTheNodeUnderTheFinger(benchmark::State& state) {
    FullScene s;
    if (!s.Open(false)) return state.SkipWithError("the scene editor did not open");
    auto* drag = pwtest::findController<DragDropController>(*s.engine);
    pw::Vec3 p = s.scene->GetListEtc().back().get()->worldPosition();
    pw::Vec2 px = s.engine->renderer().mainCamera().toScreen({p.x, p.y});
    s.engine->input().pointerMove(px);
    s.engine->step();
    for (auto _ : state) {
        drag->OnPointerDown();   // the point query and the look-up of the grabbed node
        drag->OnPointerUp();
    }
}
BENCHMARK(BM_PressGrabsTheNodeUnderTheFinger)->Unit(benchmark::kMicrosecond);

} // namespace
