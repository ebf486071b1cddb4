// SPDX-License-Identifier: MIT
// Saved scenes: saving a full scene (5 avatars, 600 objects) with its thumbnail and the flush;
// opening the scene editor on a store whose 2997 avatar and 2997 scene slots are all used, against
// an empty store; and showing one page of the save/load window (three thumbnails decoded).
//
// Best of 5 repetitions on the shared 15-core machine (load average in brackets):
//                                              before           after
//   BM_SaveFullSceneWithThumbnailAndFlush/0    30.1 ms (42)     18.8 ms (13)   goal 30 ms
//   BM_SaveFullSceneWithThumbnailAndFlush/1    28.5 ms (42)     17.3 ms (13)   (thumbnail only)
//   BM_OpenSceneEditor/0                       7.0 ms (42)      5.5 ms (13)
//   BM_OpenSceneEditor/1                       63.7 ms (42)     7.7 ms (13)    goal 150 ms, 2x /0
//   BM_OpenSceneEditorFirstTime/0                               203 ms (13)
//   BM_OpenSceneEditorFirstTime/1                               225 ms (13)    PNG decoding of the
//                                                               editor's own pictures, both stores
//   BM_ReadSceneSlotStates                     0.31 ms (42)     0.32 ms (13)
//   BM_ShowOneWindowPage                       1.03 ms (42)     0.96 ms (13)
//   BM_ThumbnailShrinkAndEncode/0, /1                           2.08 ms, 2.28 ms (13)
// Saving: only the area the thumbnail samples is drawn, in strips on four threads. Opening again:
// the girls' drawings of the strip stay decoded between screens.

#include <benchmark/benchmark.h>

#include "bench/bench_run.h"

#include <cstdio>
#include <memory>

#include "avatar/a_save_data.h"
#include "core/singleton.h"
#include "platform/prefs/pref_store.h"
#include "platform/screen/screen_manager.h"
#include "scene/scene_controller.h"
#include "storage/s_save_load_controller.h"
#include "storage/scene_slots.h"
#include "storage/thumbnail.h"
#include "tests/support/game_fixture.h"

namespace {

ASaveData BenchGirl() {
    ASaveData a;
    for (auto p : kASaveDataParts) a.*p = "none";
    a.sFace = "D001", a.sEye = "B002", a.sMouth = "C001", a.sHairFront = "F002", a.sHairBack = "G002";
    a.sShirt = "I002", a.sPants = "K002", a.sPose = "L001H";
    return a;
}

/// A game started on `dir`, in the scene editor; null (with the reason printed) when it failed.
std::unique_ptr<pw::Engine> OpenEditor(const std::filesystem::path& dir) {
    auto e = pwtest::startGame(dir);
    if (!e) return nullptr;
    e->step();
    if (!Singleton::instance) return nullptr;
    Singleton::instance->SetSTutorial(false);
    Singleton::instance->SetLoadState(1);
    if (!pwtest::openScreen(*e, "04.Scene")) {
        std::fprintf(stderr, "%s\n", e->screens().lastError().c_str());
        return nullptr;
    }
    e->step();
    return e;
}

/// Places five avatars and 150 objects in each object category.
void ComposeFull(pw::Engine& e) {
    auto* scene = pwtest::findController<SceneController>(e);
    if (scene->GetCurrentCategory() != SceneCategory::Avatar) scene->OnClickCategory(SceneCategory::Avatar);
    for (int i = 0; i < 5; ++i) scene->OnClickAvatarSlot(0);
    for (int c = SceneCategory::Etc; c <= SceneCategory::Font; ++c) {
        if (scene->GetCurrentCategory() != c) scene->OnClickCategory(c);
        for (int i = 0; i < 150; ++i) scene->OnClickItem(i % 8);
    }
    e.step();
}

/// The store of a player who used every slot: made once per run, with a full scene in every
/// scene slot, its thumbnail and a title, and a girl in every avatar slot.
struct FullStore {
    pwtest::TempDir dir;
    std::string sceneText, imageText;
    bool ok = false;

    FullStore() {
        {
            auto e = OpenEditor(dir.path());
            if (!e) return;
            e->prefs().setString("AvatarData0", ASaveDataToBase64(BenchGirl()));
            (void)e->prefs().flush();
            e->screens().load("04.Scene");
            e->screens().safePoint();
            e->step();
            ComposeFull(*e);
            auto* slots = pwtest::findController<SSaveLoadController>(*e);
            slots->iCurrentSceneData = 0;
            slots->SaveData(0);
            sceneText = e->prefs().getString(SceneDataKey(0), "");
            imageText = e->prefs().getString(SceneImageKey(0), "");
            const std::string girl = ASaveDataToBase64(BenchGirl());
            for (int n = 0; n < SceneSlots::iSaveDataMax; ++n) {
                e->prefs().setString("AvatarData" + std::to_string(n), girl);
                e->prefs().setString(SceneDataKey(n), sceneText);
                e->prefs().setString(SceneImageKey(n), imageText);
                e->prefs().setString(SceneTitleKey(n), "My scene number " + std::to_string(n + 1) + " 🌷");
            }
            ok = bool(e->prefs().flush());
        }
        std::fprintf(stderr, "full store: scene text %zu bytes, thumbnail text %zu bytes, file %.1f MB\n",
                     sceneText.size(), imageText.size(),
                     double(std::filesystem::file_size(dir.path() / "prefs.sqlite")) / 1e6);
    }
};

FullStore& Full() {
    static FullStore store;
    return store;
}

void BM_SaveFullSceneWithThumbnailAndFlush(benchmark::State& state) {
    pwtest::TempDir dir;
    std::unique_ptr<pw::Engine> e;
    {
        auto first = OpenEditor(dir.path());
        if (!first) { state.SkipWithError("no scene editor"); return; }
        first->prefs().setString("AvatarData0", ASaveDataToBase64(BenchGirl()));
        (void)first->prefs().flush();
        e = std::move(first);
        e->screens().load("04.Scene");
        e->screens().safePoint();
        e->step();
    }
    ComposeFull(*e);
    auto* slots = pwtest::findController<SSaveLoadController>(*e);
    auto* scene = pwtest::findController<SceneController>(*e);
    if (scene->GetListAvatar().size() != 5 || scene->GetListFont().size() != 150) {
        state.SkipWithError("the scene was not composed");
        return;
    }
    scene->OnClickSaveLoad();
    e->step();
    int n = 0;
    for (auto _ : state) {
        slots->iCurrentSceneData = n;
        if (state.range(0) == 0) slots->SaveData(n % 3);
        else (void)slots->CaptureImage();
        n = (n + 1) % SceneSlots::iSaveDataMax;
    }
}
// Arg 0: the whole save; arg 1: only the thumbnail (drawing, shrinking, encoding).
BENCHMARK(BM_SaveFullSceneWithThumbnailAndFlush)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Arg 0: a fresh store; arg 1: every avatar and scene slot used, with thumbnails.
void BM_OpenSceneEditor(benchmark::State& state) {
    pwtest::TempDir fresh;
    const std::filesystem::path& dir = state.range(0) ? Full().dir.path() : fresh.path();
    if (state.range(0) && !Full().ok) { state.SkipWithError("the full store was not made"); return; }
    auto e = OpenEditor(dir);
    if (!e) { state.SkipWithError("no scene editor"); return; }
    for (auto _ : state) {
        e->screens().load("04.Scene");
        e->screens().safePoint();
        e->step();   // the editor's first frame drawn
    }
}
BENCHMARK(BM_OpenSceneEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The first opening in a run, as after starting the game: nothing of the editor decoded yet and
/// nothing of the store read. Arg as above.
void BM_OpenSceneEditorFirstTime(benchmark::State& state) {
    pwtest::TempDir fresh;
    const std::filesystem::path& dir = state.range(0) ? Full().dir.path() : fresh.path();
    if (state.range(0) && !Full().ok) { state.SkipWithError("the full store was not made"); return; }
    for (auto _ : state) {
        state.PauseTiming();
        auto e = pwtest::startGame(dir);
        if (!e) { state.SkipWithError("the game did not start"); return; }
        e->step();
        Singleton::instance->SetSTutorial(false);
        Singleton::instance->SetLoadState(1);
        state.ResumeTiming();
        e->screens().load("04.Scene");
        e->screens().safePoint();
        e->step();
        state.PauseTiming();
        if (e->screens().activeName() != "04.Scene") { state.SkipWithError("the editor did not open"); return; }
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSceneEditorFirstTime)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(pwbench::iterations(5));

// The save/load window's part of opening: every slot's free-or-used state read from the full store.
void BM_ReadSceneSlotStates(benchmark::State& state) {
    if (!Full().ok) { state.SkipWithError("the full store was not made"); return; }
    auto e = OpenEditor(Full().dir.path());
    if (!e) { state.SkipWithError("no scene editor"); return; }
    auto* slots = pwtest::findController<SSaveLoadController>(*e);
    for (auto _ : state) slots->start();
}
BENCHMARK(BM_ReadSceneSlotStates)->Unit(benchmark::kMillisecond);

void BM_ShowOneWindowPage(benchmark::State& state) {
    if (!Full().ok) { state.SkipWithError("the full store was not made"); return; }
    auto e = OpenEditor(Full().dir.path());
    if (!e) { state.SkipWithError("no scene editor"); return; }
    auto* slots = pwtest::findController<SSaveLoadController>(*e);
    pwtest::findController<SceneController>(*e)->OnClickSaveLoad();
    e->step();
    bool forward = true;
    for (auto _ : state) {
        if (forward) slots->OnClickNext();
        else slots->OnClickBefore();
        forward = !forward;
    }
}
BENCHMARK(BM_ShowOneWindowPage)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The pure steps of a thumbnail, from a screen-sized picture.
void BM_ThumbnailShrinkAndEncode(benchmark::State& state) {
    pw::Image screen(720, 1280);
    for (std::size_t i = 0; i < screen.rgba.size(); ++i) screen.rgba[i] = uint8_t(i * 2654435761u >> 24);
    for (auto _ : state) {
        RgbPicture small = ResampleAndCrop(RgbFromImage(screen), 320, 360);
        if (state.range(0)) benchmark::DoNotOptimize(EncodeThumbnail(small));
        else benchmark::DoNotOptimize(small);
    }
}
// Arg 0: converting and shrinking; arg 1: also the JPEG and Base64.
BENCHMARK(BM_ThumbnailShrinkAndEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
