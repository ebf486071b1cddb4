// SPDX-License-Identifier: MIT
// The browser benchmark (?bench=scene on the page): the scene editor full, five avatars and 600
// objects (150 in each object category) as bench/scene_bench.cpp makes it, then frames driven by
// the browser as in play: 300 standing still, then 300 while a finger drags a sticker back and
// forth. The page gets `pomwickBench` with each phase's frames per second and frame times, and
// the game's own share of a frame (the engine's step: the rest is the browser drawing and waiting).

#include "app/web/bench.h"

#include <emscripten.h>
#include <emscripten/heap.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "avatar/a_save_data.h"
#include "core/singleton.h"
#include "platform/engine/browser_frames.h"
#include "scene/drag_drop_controller.h"
#include "scene/scene_controller.h"


namespace {

constexpr int kFramesPerPhase = 300;
constexpr int kPerCategory = 150;

template <class T>
T* findController(pw::Engine& e) {
    T* found = nullptr;
    e.screens().root()->visit([&](pw::Node& n) {
        for (auto& b : n.behaviours())
            if (!found) found = dynamic_cast<T*>(b.get());
    });
    return found;
}

ASaveData girl() {
    ASaveData r;
    for (auto m : kASaveDataParts) r.*m = std::string("none");
    r.sEyebrow = "A000";
    r.sEye = "B000";
    r.sMouth = "C000";
    r.sFace = "D000";
    r.sHairFront = "F000";
    r.sShirt = "I002";
    r.sPants = "J000";
    return r;
}


struct Phase {
    std::vector<double> frames;   // ms between frames
    std::vector<double> steps;    // ms of the engine's step in each frame
    std::string json(const char* name) const {
        std::vector<double> f = frames;
        std::sort(f.begin(), f.end());
        double sum = 0;
        for (double v : f) sum += v;
        double mean = f.empty() ? 0 : sum / double(f.size());
        auto at = [&](double q) { return f.empty() ? 0 : f[std::min(f.size() - 1, std::size_t(q * double(f.size())))]; };
        return std::string("\"") + name + "\":{\"fps\":" + std::to_string(mean > 0 ? 1000 / mean : 0) +
               ",\"mean_ms\":" + std::to_string(mean) + ",\"p50_ms\":" + std::to_string(at(0.5)) +
               ",\"p95_ms\":" + std::to_string(at(0.95)) + ",\"max_ms\":" + std::to_string(f.empty() ? 0 : f.back()) +
               ",\"step_p50_ms\":" + std::to_string(median(steps)) + "}";
    }
    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

} // namespace

bool runSceneBench(std::shared_ptr<void> keep, pw::Engine& e) {
    e.step();
    if (!Singleton::instance) return false;
    Singleton::instance->SetSTutorial(false);
    e.prefs().setString("AvatarData0", ASaveDataToBase64(girl()));
    Singleton::instance->SetLoadState(1);
    e.screens().load("04.Scene");
    e.screens().safePoint();
    if (e.screens().activeName() != "04.Scene") return false;
    e.step();
    auto* scene = findController<SceneController>(e);
    if (!scene) return false;
    for (int i = 0; i < 5; ++i) scene->OnClickAvatarSlot(0);
    for (int c = SceneCategory::Etc; c <= SceneCategory::Font; ++c) {
        if (scene->GetCurrentCategory() != c) scene->OnClickCategory(c);
        for (int i = int(scene->GetList(c).size()); i < kPerCategory; ++i) scene->OnClickItem(i % 3);
    }
    for (int i = 0; i < 5; ++i) e.step();

    struct State {
        std::shared_ptr<void> keep;
        pw::Engine* engine;
        SceneController* scene;
        Phase idle, drag;
        int frame = 0;
        double last = 0;
        pw::Vec2 start;
    };
    auto s = std::make_shared<State>(State{std::move(keep), &e, scene, {}, {}, 0, 0, {}});
    pw::runBrowserFrames([s] {
        pw::Engine& e = *s->engine;
        double now = emscripten_get_now();
        if (s->last > 0) (s->frame <= kFramesPerPhase ? s->idle : s->drag).frames.push_back(now - s->last);
        s->last = now;
        if (s->frame == kFramesPerPhase) {
            // The finger goes down on the last sticker placed and moves it every frame from now on.
            pw::Vec3 p = s->scene->GetListEtc().back().get()->worldPosition();
            s->start = e.renderer().mainCamera().toScreen({p.x, p.y});
            e.input().pointerMove(s->start);
            e.input().pointerDown(s->start);
        } else if (s->frame > kFramesPerPhase) {
            int phase = s->frame % 60;
            float along = float(phase < 30 ? phase : 60 - phase) * 8;
            e.input().pointerMove(s->start + pw::Vec2{along, along / 2});
        }
        if (s->frame == 2 * kFramesPerPhase) {
            auto* drag = findController<DragDropController>(e);
            std::string json = "{\"objects\":" + std::to_string(4 * kPerCategory) + ",\"avatars\":5,\"width\":" +
                               std::to_string(e.renderer().width()) + ",\"height\":" + std::to_string(e.renderer().height()) +
                               ",\"dragging\":" + (drag && drag->icon ? "true" : "false") +
                               ",\"heap_mb\":" + std::to_string(double(emscripten_get_heap_size()) / 1048576) + "," +
                               s->idle.json("idle") + "," +
                               s->drag.json("drag") + "}";
            EM_ASM({ globalThis.pomwickBench = JSON.parse(UTF8ToString($0)); console.log("pomwick bench " + UTF8ToString($0)); }, json.c_str());
            return false;
        }
        ++s->frame;
        double before = emscripten_get_now();
        e.step();
        (s->frame <= kFramesPerPhase ? s->idle : s->drag).steps.push_back(emscripten_get_now() - before);
        return true;
    }, pw::FramePace::Display);
    return true;
}
