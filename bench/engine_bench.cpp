// SPDX-License-Identifier: MIT
// Start-up to the first menu frame, and one headless frame full of tinted sprites.
#include <benchmark/benchmark.h>

#include "bench/bench_run.h"

#include "platform/render/renderer.h"
#include "platform/screen/resources.h"
#include "tests/support/game_fixture.h"

namespace {

void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        pwtest::TempDir dir;
        auto e = pwtest::startGame(dir.path());
        if (!e || !pwtest::runUntilScreen(*e, "02.Main", 20)) {
            state.SkipWithError("the menu was not reached");
            return;
        }
        e->step();   // the menu's first frame drawn
    }
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(pwbench::iterations(3));

void BM_FrameWith1000TintedSprites(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto renderer = pw::Renderer::headless(720, 1280);
    pw::Resources res(pwtest::resourceRoot());
    auto atlas = res.atlas("Atlas/B");
    if (!renderer || !atlas || atlas->names().empty()) {
        state.SkipWithError("no resources (build the content first)");
        return;
    }
    pw::Node root("Root");
    int i = 0;
    std::vector<pw::SpriteRef> sprites;
    for (const std::string& name : atlas->names()) sprites.push_back(atlas->sprite(name));
    for (; i < 1000; ++i) {
        auto n = std::make_unique<pw::Node>("Sprite" + std::to_string(i));
        n->setLocalPosition({float((i * 37) % 720 - 360), float((i * 53) % 1280 - 640), 0});
        n->setSize({120, 120});
        pw::Picture& p = n->addPicture();
        p.setSprite(sprites[i % sprites.size()]);
        p.tint = {1.f, 0.6f + (i % 4) * 0.1f, 0.8f, 0.9f};
        root.addChild(std::move(n));
    }
    (*renderer)->drawFrame({&root});   // the first frame prepares the scaled, tinted copies
    for (auto _ : state) (*renderer)->drawFrame({&root});
}
BENCHMARK(BM_FrameWith1000TintedSprites)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Building the avatar editor screen: 21 grids, the figure, every window (the loading screen's
// async load spreads the picture reads; this is the activation that follows).
void BM_OpenAvatarEditor(benchmark::State& state) {
    pwtest::TempDir dir;
    auto e = pwtest::startGame(dir.path());
    if (!e) {
        state.SkipWithError("the game did not start");
        return;
    }
    e->step();
    for (auto _ : state) {
        e->screens().load("05.Avatar");
        e->screens().safePoint();
        e->step();   // its first frame drawn
        state.PauseTiming();
        e->screens().load("02.Main");
        e->screens().safePoint();
        e->step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAvatarEditor)->Unit(benchmark::kMillisecond)->Iterations(pwbench::iterations(5));

} // namespace
