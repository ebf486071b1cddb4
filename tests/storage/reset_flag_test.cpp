// SPDX-License-Identifier: MIT
// The one-time scene reset's flag ("EyeColorBugFix") never costs the player her scenes: a store
// the game makes holds it from the start, and a store that holds scenes without it as true (the
// key deleted, stored with another type, lost in a salvage, a second window at first start) keeps
// every scene, title and picture when the scene editor opens; only the flag is set.

#include <fstream>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "core/singleton.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/pref_store.h"
#include "scene/scene_controller.h"
#include "storage/s_save_data.h"
#include "storage/s_save_load_controller.h"
#include "storage/scene_slots.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr const char* kFlag = "EyeColorBugFix";

std::filesystem::path StoreFile(const pwtest::TempDir& dir) { return dir.path() / pw::kPrefsFileName; }

/// A scene with one pet, as the editor stores it.
std::string AScene(int pet) {
    SSaveData d;
    d.InitAvatars(kSSaveDataAvatarLength);
    d.InitItems(kSSaveDataObjectLength);
    d.iCountPet = 1;
    d.sPet[0] = "C00" + std::to_string(pet) + "0";
    d.iBackgroundIndex = pet;
    return SSaveDataToBase64(d);
}

/// The player's work in a store: every scene, title and picture by key.
using Work = std::map<std::string, std::string>;

Work WorkIn(pw::PrefStore& store) {
    Work out;
    for (const std::string& key : store.keys())
        if (key.rfind("SceneData", 0) == 0 || key.rfind("SceneTitle", 0) == 0 || key.rfind("SceneImage", 0) == 0)
            out[key] = store.getString(key, "<not text>");
    return out;
}

/// Three saved scenes with titles and pictures, and a title typed into a free slot.
void SaveWork(pw::PrefStore& store) {
    for (int n : {0, 4, 2996}) {
        store.setString(SceneDataKey(n), AScene(n % 7 + 1));
        store.setString(SceneTitleKey(n), "Scene " + std::to_string(n));
        store.setString(SceneImageKey(n), "picture of " + std::to_string(n));
    }
    store.setString(SceneTitleKey(7), "Next time");
}

/// Opens the scene editor of a started game and returns the store's work once it has opened.
void OpenSceneEditor(pw::Engine& engine) {
    ASSERT_TRUE(Singleton::instance);
    Singleton::instance->SetSTutorial(false);
    Singleton::instance->SetLoadState(1);
    ASSERT_TRUE(pwtest::openScreen(engine, "04.Scene")) << engine.screens().lastError();
    pwtest::runSeconds(engine, 0.2f);
    ASSERT_TRUE(pwtest::findController<SSaveLoadController>(engine));
}

struct FlagCase {
    const char* what;
    std::function<void(pw::PrefStore&)> flag;   // what the store holds under the flag's key
};

const FlagCase kFlagCases[] = {
    {"the key deleted", [](pw::PrefStore& s) { s.remove(kFlag); }},
    {"stored as text", [](pw::PrefStore& s) { s.setString(kFlag, "true"); }},
    {"stored as a float", [](pw::PrefStore& s) { s.setFloat(kFlag, 1.0f); }},
    {"stored as 0", [](pw::PrefStore& s) { s.setInt(kFlag, 0); }},
};

TEST(ResetFlagTest, AStoreWithScenesButNoFlagKeepsEverySceneTitleAndPicture) {
    for (const FlagCase& c : kFlagCases) {
        pwtest::TempDir data;
        Work before;
        {
            auto store = pw::PrefStore::open(StoreFile(data));
            ASSERT_TRUE(store) << store.error();
            SaveWork(*store);
            c.flag(*store);
            ASSERT_TRUE(store->flush());
            before = WorkIn(*store);
        }
        auto engine = pwtest::startGame(data.path());
        ASSERT_TRUE(engine);
        engine->step();
        OpenSceneEditor(*engine);
        auto* slots = pwtest::findController<SSaveLoadController>(*engine);
        EXPECT_EQ(WorkIn(engine->prefs()), before) << c.what;
        EXPECT_FALSE(slots->SlotFree(0)) << c.what;
        EXPECT_FALSE(slots->SlotFree(2996)) << c.what;
        EXPECT_EQ(engine->prefs().getInt(kFlag, 0), 1) << c.what << ": the flag is set instead";
        engine.reset();
        // On disk too, and at the next start.
        auto store = pw::PrefStore::open(StoreFile(data));
        ASSERT_TRUE(store);
        EXPECT_EQ(WorkIn(*store), before) << c.what;
    }
}

TEST(ResetFlagTest, AStoreTheGameMakesHoldsTheFlagFromItsCreation) {
    pwtest::TempDir data;
    auto engine = pwtest::startGame(data.path());
    ASSERT_TRUE(engine);
    engine->step();
    ASSERT_TRUE(Singleton::instance);
    EXPECT_TRUE(Singleton::instance->GetEyeColorBugFix());
    {
        // Already on disk, before any screen has been shown: another window sees it at once.
        auto other = pw::PrefStore::open(StoreFile(data));
        ASSERT_TRUE(other);
        EXPECT_EQ(other->getInt(kFlag, 0), 1);
    }
    OpenSceneEditor(*engine);
    // Opening the editor writes nothing into the slots of a fresh store.
    EXPECT_EQ(WorkIn(engine->prefs()), Work{});
}

// Two windows of the game opened at the same first start: the first saves a scene while the
// second, started on the store when it was still fresh, opens its scene editor afterwards.
TEST(ResetFlagTest, ASecondWindowOpenedAtFirstStartFreesNothingTheFirstSaved) {
    pwtest::TempDir data;
    auto second = pwtest::startGame(data.path());
    ASSERT_TRUE(second);
    second->step();
    Work saved;
    {
        // The first window, writing through a store of its own on the same file.
        auto first = pw::PrefStore::open(StoreFile(data));
        ASSERT_TRUE(first);
        SaveWork(*first);
        ASSERT_TRUE(first->flush());
        saved = WorkIn(*first);
    }
    OpenSceneEditor(*second);
    (void)second->prefs().flush();
    second.reset();
    auto store = pw::PrefStore::open(StoreFile(data));
    ASSERT_TRUE(store);
    EXPECT_EQ(WorkIn(*store), saved);
}

void Poke(const std::filesystem::path& file, std::streamoff offset, char value) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.put(value);
}

// A damaged page that recovery could not read held the flag: the scenes it salvaged stay.
TEST(ResetFlagTest, ScenesASalvageKeptStayWhenItLostTheFlag) {
    constexpr std::streamoff kPage = 4096;
    pwtest::TempDir data;
    {
        auto store = pw::PrefStore::open(StoreFile(data));
        ASSERT_TRUE(store);
        store->setInt(kFlag, 1);
        // Settings written with the flag fill its page, so the scenes' rows, written after, lie
        // on pages of their own.
        for (int i = 0; i < 400; ++i) store->setInt("Setting" + std::to_string(i), i);
        ASSERT_TRUE(store->flush());
        SaveWork(*store);
        ASSERT_TRUE(store->flush());
    }
    // The table page holding the flag's row (its key text followed by its type and value),
    // not the key index's page: its page type becomes one no b-tree page has.
    std::string bytes;
    {
        std::ifstream f(StoreFile(data), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    std::size_t at = 0;
    std::vector<std::streamoff> pages;
    while ((at = bytes.find(kFlag, at)) != std::string::npos) {
        pages.push_back(std::streamoff(at) / kPage);
        at += 1;
    }
    ASSERT_FALSE(pages.empty());
    for (std::streamoff page : pages)
        if (page > 0) Poke(StoreFile(data), page * kPage, 0x00);

    auto engine = pwtest::startGame(data.path());
    ASSERT_TRUE(engine);
    engine->step();
    ASSERT_EQ(engine->prefs().howOpened(), pw::StoreStart::Recovered);
    ASSERT_FALSE(engine->prefs().has(kFlag)) << "the damage was to take the flag";
    const Work salvaged = WorkIn(engine->prefs());
    int scenes = 0;
    for (const auto& [key, value] : salvaged) scenes += key.rfind("SceneData", 0) == 0 && value != "empty";
    ASSERT_GT(scenes, 0) << "the damage was to leave some scenes";
    OpenSceneEditor(*engine);
    EXPECT_EQ(WorkIn(engine->prefs()), salvaged);
    EXPECT_EQ(engine->prefs().getInt(kFlag, 0), 1);
}

} // namespace
