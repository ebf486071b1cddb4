// SPDX-License-Identifier: MIT
// The stored text of a composed scene, byte for byte, against texts kept in tests/storage/data/:
// whatever is rebuilt inside the editor or storage, a scene saved today reads as one saved
// before. A second save after clearing categories keeps what the working record left behind,
// and a stored text loaded and saved again comes back unchanged.
//
// After an intended change of the stored form, regenerate with POMWICK_UPDATE_FIXTURES=1.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalogue/catalogue_data.h"
#include "storage/scene_slots.h"
#include "tests/storage/save_load_fixture.h"

namespace storagetest {
namespace {

const std::filesystem::path kDataDir = std::filesystem::path(POMWICK_SOURCE_DIR) / "tests" / "storage" / "data";

std::string ReadFixture(const std::string& name) {
    std::ifstream in(kDataDir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Compares with the kept text, or rewrites it when asked to.
void ExpectFixture(const std::string& name, const std::string& text) {
    if (std::getenv("POMWICK_UPDATE_FIXTURES")) {
        std::filesystem::create_directories(kDataDir);
        std::ofstream(kDataDir / name, std::ios::binary) << text;
        return;
    }
    const std::string kept = ReadFixture(name);
    ASSERT_FALSE(kept.empty()) << name << " is missing (POMWICK_UPDATE_FIXTURES=1 makes it)";
    EXPECT_EQ(text.size(), kept.size()) << name;
    EXPECT_TRUE(text == kept) << name << ": the stored text differs from the kept one";
}

class StoredSceneFixtureTest : public SaveLoadTest {
public:
    pw::Node* PlaceIn(int category, int index) {
        if (scene->GetCurrentCategory() != category) scene->OnClickCategory(category);
        scene->OnClickItem(index);
        Frames(1);
        const PlacedList& list = scene->GetList(category);
        return list.empty() ? nullptr : list.back().get();
    }
    static void MoveTo(pw::Node* n, float x, float y) { n->setLocalPosition({x, y, n->localPosition().z}); }
    void ToggleMirror() { scene->OnClickMirror(); }
    int FirstAnimatedEtc() {
        auto lists = LoadSceneLists(engine->resources());
        EXPECT_TRUE(lists);
        if (!lists) return -1;
        const auto& etc = (*lists)[0].Llist;
        for (std::size_t i = 0; i < etc.size(); ++i)
            if (etc[i].sCode.size() > 4 && etc[i].sCode[4] != '0') return int(i);
        return -1;
    }

    /// Two girls (the second flipped and moved), still and animated items, pets, two bubbles
    /// with typed text (one flipped), letters and a background; positions with fractions.
    void Compose() {
        scene->OnClickAvatarSlot(0);
        ToggleMirror();
        scene->OnClickAvatarSlot(1);
        ToggleMirror();
        Frames(1);
        ASSERT_EQ(scene->GetListAvatar().size(), 2u);
        MoveTo(scene->GetListAvatar()[1].get(), -120.75f, 40.5f);
        MoveTo(PlaceIn(SceneCategory::Etc, 3), 12.9f, -7.6f);
        ToggleMirror();
        MoveTo(PlaceIn(SceneCategory::Etc, 5), -50, -80);
        ToggleMirror();
        const int animated = FirstAnimatedEtc();
        ASSERT_GE(animated, 0);
        MoveTo(PlaceIn(SceneCategory::Etc, animated), 33, 44);
        MoveTo(PlaceIn(SceneCategory::Pet, 2), 10, -300.99f);
        PlaceIn(SceneCategory::Pet, 7);
        pw::Node* bubble = PlaceIn(SceneCategory::SpeechBubble, 1);
        pw::setFieldText(*bubble->find("IF_SpeechBubble"), "Hello, 세계 🌷");
        ToggleMirror();
        pw::Node* second = PlaceIn(SceneCategory::SpeechBubble, 0);
        ToggleMirror();
        pw::setFieldText(*second->find("IF_SpeechBubble"), "Pom!");
        MoveTo(second, 150, 250);
        PlaceIn(SceneCategory::Font, 2);
        MoveTo(PlaceIn(SceneCategory::Font, 4), -200, 300);
        scene->OnClickCategory(SceneCategory::Background);
        scene->OnClickBackground(7);
        Frames(2);
    }
};

TEST_F(StoredSceneFixtureTest, AComposedSceneIsStoredAsBefore) {
    Compose();
    ASSERT_FALSE(HasFailure());
    OpenWindow();
    slots->OnClickSave(0);
    ExpectFixture("composed_scene.txt", Stored(SceneDataKey(0)));

    // The girls and the items cleared, the same slot position saved again: the working record
    // keeps what the cleared entries held where the stored form leaves them.
    CloseWindow();
    for (int c : {SceneCategory::Avatar, SceneCategory::Etc}) {
        scene->OnClickCategory(c);
        scene->OnClickDelete();
        Accept(&SInfoController::OnClickDeleteAllItems);
    }
    ASSERT_TRUE(scene->GetListAvatar().empty());
    ASSERT_TRUE(scene->GetListEtc().empty());
    OpenWindow();
    slots->OnClickSave(1);
    ExpectFixture("cleared_scene.txt", Stored(SceneDataKey(1)));
}

TEST_F(StoredSceneFixtureTest, AKeptSceneLoadedAndSavedAgainIsUnchanged) {
    const std::string kept = ReadFixture("composed_scene.txt");
    ASSERT_FALSE(kept.empty());
    Prefs().setString(SceneDataKey(2), kept);
    ASSERT_TRUE(Prefs().flush());
    Start(false);
    ASSERT_FALSE(HasFailure());
    OpenWindow();
    slots->OnClickLoad(2);
    Seconds(0.5f);
    ASSERT_EQ(scene->GetListAvatar().size(), 2u);
    ASSERT_EQ(scene->GetListEtc().size(), 3u);
    ASSERT_EQ(scene->GetListSpeechBubble().size(), 2u);
    OpenWindow();
    slots->OnClickSave(0);
    EXPECT_TRUE(Stored(SceneDataKey(0)) == kept) << "a loaded scene saved again is stored as it was";
}

} // namespace
} // namespace storagetest
