// SPDX-License-Identifier: MIT
// The settings window's backup, as a parent uses it in the avatar editor: asked by the gate,
// written into the gallery's folder, read back into free slots; a damaged file or a failed
// write is told as such and changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "avatar/saved_avatars.h"
#include "capture/backup_controller.h"
#include "storage/backup_file.h"
#include "platform/prefs/pref_store.h"
#include "tests/avatar/editor_fixture.h"
#include "tests/support/gate_answer.h"

namespace {

using Snapshot = std::map<std::string, pw::PrefValue>;

// Tests share one order: SetUp points the pictures folder into the test's own data folder, OpenOn
// opens the editor and its settings window, and the store and files are then filled by hand before
// a backup or restore.
class BackupWindowTest : public edtest::EditorTest {
protected:
    // The variable is set before OpenOn opens the editor, so a pictures folder looked up from then
    // on lies inside the temporary data folder and not in the user's own.
    void SetUp() override {
        gallery = data.path() / "Gallery";
        setenv("XDG_PICTURES_DIR", gallery.c_str(), 1);
    }
    // The slot given here is the one being edited, which a restore treats differently from the
    // rest. The wait gives the settings window time to open.
    void OpenOn(int slot) {
        Open(slot);
        backup = Find<BackupController>();
        ASSERT_TRUE(backup);
        editor->OnClickSetting();
        Seconds(0.6f);
    }
    std::filesystem::path Folder() const { return gallery / "Pomwick" / "Backups"; }
    // A missing folder gives an empty list: with the error code passed, a failed open yields the
    // end iterator instead of throwing. Tests can therefore ask before any backup exists.
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(Folder(), ec)) out.push_back(e.path());
        return out;
    }
    std::string Result() const { return backup->Txt_BackupResult->label()->text; }
    // Copies the whole store into an ordered map, so two moments can be compared with one ==
    // whatever order the keys come in.
    Snapshot Store() {
        Snapshot s;
        for (const std::string& k : engine->prefs().keys())
            if (auto v = engine->prefs().get(k)) s[k] = *v;
        return s;
    }
    // Takes the figure now in the editor and changes the skin index alone, so it needs OpenOn
    // first. The same skin gives the same text while the figure is untouched, which lets a test
    // call it again to get the expected value.
    std::string Avatar(int skin) {
        ASaveData a;
        FillRecordFromFigure(editor->Figure(), a);
        a.iColorSkinIndex = skin;
        return ASaveDataToBase64(a);
    }

    std::filesystem::path gallery;
    BackupController* backup = nullptr;
};

TEST_F(BackupWindowTest, BackUpAsksTheGateThenWritesOneFileAndSaysWhatItHolds) {
    OpenOn(0);
    engine->prefs().setString(AvatarSlotKey(3), Avatar(2));
    engine->prefs().setString(AvatarSlotKey(8), Avatar(4));
    // The click by itself must not write. The file appears after the gate has been answered, which
    // is why the folder is checked on both sides of the answer.
    backup->OnClickBackup();
    Frames(2);
    ASSERT_TRUE(engine->gate().shown());
    EXPECT_TRUE(Files().empty()) << "nothing before the answer";
    pwtest::answerGate(*engine);
    Frames(2);
    auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".pwbackup");
    // rfind with position 0 is a prefix test. The folder path that follows in the message differs
    // from run to run and is left out.
    EXPECT_EQ(Result().rfind("Backup saved: 2 avatars and 0 scenes, in the folder:", 0), 0u) << Result();
    std::ifstream in(files[0], std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration; the {} is the
    // end-of-stream iterator.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto entries = ReadBackupFile(bytes);
    ASSERT_TRUE(entries) << entries.error();
    // Both key and value must match, so the record is shown to be kept under slot 8 and not
    // renumbered in the file.
    EXPECT_NE(std::find(entries->begin(), entries->end(), BackupEntry{AvatarSlotKey(8), Avatar(4)}), entries->end());
}

TEST_F(BackupWindowTest, RestoreAddsIntoFreeSlotsButNeverTheOneBeingEdited) {
    OpenOn(0);   // editing slot 0, still free
    std::filesystem::create_directories(Folder());
    // Neither record can return to its own slot: 0 is being edited and 1 is in use. They take the
    // next free ones in file order, so skin 3 goes from slot 0 to 2 and skin 1 from slot 1 to 3.
    auto bytes = WriteBackupFile(std::vector<BackupEntry>{{AvatarSlotKey(0), Avatar(3)}, {AvatarSlotKey(1), Avatar(1)}});
    std::ofstream(Folder() / "20260601100000.pwbackup", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    engine->prefs().setString(AvatarSlotKey(1), Avatar(5));   // used: not written over
    // The callback is called directly, so no gate has to be answered here.
    backup->CallbackRestore();
    EXPECT_EQ(Result(), "Restored: 2 avatars and 0 scenes came in.");
    EXPECT_FALSE(engine->prefs().has(AvatarSlotKey(0))) << "the edited slot stays for the editor's own save";
    EXPECT_EQ(engine->prefs().getString(AvatarSlotKey(1), ""), Avatar(5));
    EXPECT_EQ(engine->prefs().getString(AvatarSlotKey(2), ""), Avatar(3));
    EXPECT_EQ(engine->prefs().getString(AvatarSlotKey(3), ""), Avatar(1));
}

TEST_F(BackupWindowTest, RecordsThatCannotBeReadAreCountedInTheAnswer) {
    OpenOn(0);
    std::filesystem::create_directories(Folder());
    // One entry for each count in the answer: slot 4 is a proper record and comes in, slot 5 and
    // SceneData2 hold text that does not read as a record, and CurrentData is neither an avatar
    // nor a scene, so it is counted among the other parts.
    auto bytes = WriteBackupFile(std::vector<BackupEntry>{
        {AvatarSlotKey(4), Avatar(3)}, {AvatarSlotKey(5), std::string("bm90IGEgZ2lybA==")}, {"SceneData2", std::string("AAAA")},
        {"CurrentData", 1}});
    std::ofstream(Folder() / "20260601100000.pwbackup", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    backup->CallbackRestore();
    EXPECT_EQ(Result(), "Restored: 1 avatars and 0 scenes came in.\nNot read, left out: 1 avatars, 1 scenes, 1 other parts.");
    // A record that was left out must not leave its key behind, or the slot would count as used.
    EXPECT_FALSE(engine->prefs().has(AvatarSlotKey(5)));
    EXPECT_FALSE(engine->prefs().has("SceneData2"));
}

TEST_F(BackupWindowTest, ADamagedFileIsRefusedAndTheStoreStaysAsItWas) {
    OpenOn(0);
    engine->prefs().setString(AvatarSlotKey(5), Avatar(2));
    ASSERT_TRUE(engine->prefs().flush());
    std::filesystem::create_directories(Folder());
    auto bytes = WriteBackupFile(std::vector<BackupEntry>{{AvatarSlotKey(0), Avatar(3)}, {"Language", 2}});
    // Flipping a bit keeps the file's length, so the refusal has to come from checking the
    // contents and not the size.
    bytes[bytes.size() / 2] ^= 0x01;   // one bit, as a bad copy leaves it
    std::ofstream(Folder() / "20260601100000.pwbackup", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Taken right before the restore, so a difference afterwards can come from nothing else.
    Snapshot before = Store();
    backup->CallbackRestore();
    EXPECT_EQ(Result(), "This file is damaged or is not a backup.\nNothing was changed.");
    EXPECT_EQ(Store(), before);
    // The file carries Language 2. Staying at 0 shows that the setting was not applied to the
    // running game either.
    EXPECT_EQ(Singleton::instance->GetLanguage(), 0);
}

TEST_F(BackupWindowTest, AFailedWriteIsToldAsAFailure) {
    OpenOn(0);
    std::filesystem::create_directories(gallery / "Pomwick");
    // A plain file at this path makes creating the folder fail for every user, where removed write
    // rights would not stop an administrator.
    std::ofstream(gallery / "Pomwick" / "Backups") << "a file where the folder should be";
    backup->CallbackBackup();
    EXPECT_EQ(Result(), "The backup could not be saved.\nPlease try again.");
    backup->CallbackRestore();
    // The same blocked path reads as having no backup, not as a damaged one.
    EXPECT_EQ(Result().rfind("No backup was found in the folder:", 0), 0u) << Result();
}

} // namespace
