// SPDX-License-Identifier: MIT
// The parents' backup: a whole store out and back, records placed only in free slots, and files
// that are damaged, cut or built to hurt refused with the store untouched.
#include "app/backup_command.h"
#include "avatar/a_save_data.h"
#include "avatar/avatar_backup_slots.h"
#include "avatar/saved_avatars.h"
#include "storage/backup_file.h"
#include "storage/backup_set.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/pref_store.h"
#include "storage/base64.h"
#include "storage/s_save_data.h"
#include "storage/scene_slots.h"
#include "tests/platform/prefs/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using pw::test::ScratchDir;
using Snapshot = std::map<std::string, pw::PrefValue>;

// A readable avatar record whose skin index tells it apart: a slot that equals Avatar(3) got the
// record made with skin 3 and no other one used in the test.
std::string Avatar(int skin) {
    ASaveData a;
    for (auto m : kASaveDataParts) a.*m = std::string("none");
    a.sFace = std::string("D001");
    a.sEye = std::string("B001");
    a.iColorSkinIndex = skin;
    return ASaveDataToBase64(a);
}

// The scene counterpart of Avatar: both arrays get their full length before encoding, and the
// background index tells one record from another.
std::string Scene(int background) {
    SSaveData s;
    s.InitAvatars(kSSaveDataAvatarLength);
    s.InitItems(kSSaveDataObjectLength);
    s.iBackgroundIndex = background;
    return SSaveDataToBase64(s);
}

// 200 bytes in Base64 that start as a JPEG does, FF D8 FF E0, and go on with 196 copies of `fill`,
// since resize keeps the first four. It is no decodable picture, yet the restore test below
// expects it to be stored.
std::string Thumbnail(std::uint8_t fill) {
    std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0};
    jpeg.resize(200, fill);
    return Base64Encode(jpeg);
}

class BackupTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::filesystem::path storeFile() { return dir / "data" / pw::kPrefsFileName; }

    // The folder is made first because the store file lies inside it. EXPECT stands here instead
    // of ASSERT because ASSERT returns without a value and cannot be used in a function that
    // returns one.
    pw::PrefStore open() {
        std::filesystem::create_directories(dir / "data");
        auto s = pw::PrefStore::open(storeFile());
        EXPECT_TRUE(s.ok()) << (s ? "" : s.error());
        return std::move(*s);
    }
    // Copies the store into a sorted map, so that two states compare with a single == whatever
    // order keys() gives. Values keep their type: an int and a float under one key would differ.
    static Snapshot snapshot(pw::PrefStore& s) {
        Snapshot out;
        for (const std::string& k : s.keys())
            if (auto v = s.get(k)) out[k] = *v;
        return out;
    }
    /// A store a family leaves after a while: girls and scenes here and there, one freed slot.
    void fill(pw::PrefStore& s) {
        s.setInt("Language", 4);
        s.setFloat("MusicVolume", 0.25f);
        s.setFloat("SoundVolume", 0.75f);
        // The skins come out as 0, 1, 2 and 1 for slots 0, 1, 7 and 2996. The gaps between the
        // slots leave room for restored records and show whether an import keeps the slot numbers.
        for (int n : {0, 1, 7, 2996}) s.setString(AvatarSlotKey(n), Avatar(n % 5));
        // The key stays in the store with the text "empty", so a test for a free slot has to look
        // at the value and not just ask whether the key exists.
        s.setString(AvatarSlotKey(3), "empty");
        for (int n : {0, 5}) {
            s.setString(SceneDataKey(n), Scene(n + 1));
            s.setString(SceneTitleKey(n), n == 0 ? "Picnic" : "Ночь у моря");
            s.setString(SceneImageKey(n), Thumbnail(std::uint8_t(n)));
        }
        s.setInt("STutorial", 0);   // not a setting of the settings window: not in a backup
        ASSERT_TRUE(s.flush());
    }
    // Runs the command in this process on the test's own data folder, so callers pass just the
    // command and its file. `printed` is replaced at each call and holds standard output followed
    // by the errors.
    int command(std::vector<std::string> args, std::string* printed = nullptr) {
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        std::ostringstream out, err;
        int code = runBackupCommand(args, out, err);
        if (printed) *printed = out.str() + err.str();
        return code;
    }
};

TEST_F(BackupTest, ExportDeleteImportGivesBackEverySlotAsItWas) {
    Snapshot before;
    {
        pw::PrefStore s = open();
        fill(s);
        // The backup does not carry this key, so it has to go before the snapshot, or the
        // comparison at the end would miss it. The block around these lines closes the store
        // before the command opens the same file.
        s.remove("STutorial");
        s.remove(AvatarSlotKey(3));   // a freed slot holds "empty": nothing to keep
        ASSERT_TRUE(s.flush());
        before = snapshot(s);
    }
    std::filesystem::path file = dir / "family.pwbackup";
    std::string printed;
    ASSERT_EQ(command({"export", file.string()}, &printed), 0) << printed;
    // With the folder gone, the import starts from nothing. Slots 0, 1, 7 and 2996 are then free,
    // so the records must return to their own numbers and not move to the lowest free ones.
    std::filesystem::remove_all(dir / "data");
    ASSERT_EQ(command({"import", file.string()}, &printed), 0) << printed;
    EXPECT_NE(printed.find("added 4 avatars and 2 scenes"), std::string::npos) << printed;
    pw::PrefStore s = open();
    EXPECT_EQ(snapshot(s), before);
}

TEST_F(BackupTest, RestoreFillsOnlyFreeSlotsAndKeepsTheEditedOne) {
    pw::PrefStore s = open();
    fill(s);
    std::vector<BackupEntry> file = {
        {AvatarSlotKey(0), Avatar(3)},    // slot 0 is used: goes to the lowest free one
        {AvatarSlotKey(9), Avatar(4)},    // 9 is free, but the editor is editing it
        {SceneDataKey(0), Scene(9)}, {SceneTitleKey(0), std::string("Again")}, {SceneImageKey(0), Thumbnail(9)},
        {"Language", 2},
    };
    Snapshot before = snapshot(s);
    RestoreOptions options;
    options.keepAvatarSlots = {9};
    auto r = RestoreBackup(s, file, AvatarBackupSlots(), options);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->iAvatars, 2);
    EXPECT_EQ(r->iScenes, 1);
    EXPECT_TRUE(r->bSettings);
    // Two keys are meant to change and are left out: Language, which goes from 4 to the file's 2,
    // and slot 3, whose "empty" is replaced by an avatar. The rest must keep their old values.
    for (const auto& [key, value] : before)
        if (key != "Language" && value != pw::PrefValue(std::string("empty"))) {
            EXPECT_EQ(s.get(key), value) << key << " was written over";
        }
    EXPECT_EQ(s.getString(AvatarSlotKey(2), ""), Avatar(3));   // 0 and 1 used: 2
    EXPECT_EQ(s.getString(AvatarSlotKey(3), ""), Avatar(4));   // "empty" counts as free; 9 is kept
    EXPECT_FALSE(s.has(AvatarSlotKey(9)));
    // Scene slots 0 and 5 are used, so the scene from slot 0 lands in 1. Its title and picture
    // must move with it, or they would end up beside another scene.
    EXPECT_EQ(s.getString(SceneDataKey(1), ""), Scene(9));
    EXPECT_EQ(s.getString(SceneTitleKey(1), ""), "Again");
    EXPECT_EQ(s.getString(SceneImageKey(1), ""), Thumbnail(9));
    EXPECT_EQ(s.getInt("Language", 0), 2);
}

TEST_F(BackupTest, RecordsTheirReaderRefusesAreCountedAndNotWritten) {
    pw::PrefStore s = open();
    std::vector<BackupEntry> file = {
        {AvatarSlotKey(0), std::string("bm90IGFuIGF2YXRhcg==")},   // Base64, but no record
        {AvatarSlotKey(1), 5},                                     // not a text
        {AvatarSlotKey(2), Avatar(1)},
        {SceneDataKey(3), std::string("AAAA")},
        {SceneTitleKey(3), std::string("lost")},
        {SceneDataKey(4), Scene(2)},
        {SceneImageKey(4), std::string("not a picture")},           // the scene comes, its picture not
        {"MusicVolume", std::string("loud")},
        {"CurrentData", 3},                                       // not something a backup holds
    };
    // Bad records do not fail the restore: the result is a success that carries counts. Of the
    // nine entries, avatar 2 and the data of scene 4 are taken; avatars 0 and 1 make the two
    // unreadable avatars, and scene 3 the one unreadable scene.
    auto r = RestoreBackup(s, file, AvatarBackupSlots());
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->iAvatars, 1);
    EXPECT_EQ(r->iScenes, 1);
    EXPECT_EQ(r->iUnreadable, 6) << ::testing::PrintToString(r->unreadable);
    EXPECT_EQ(r->iUnreadableAvatars, 2);
    EXPECT_EQ(r->iUnreadableScenes, 1);
    EXPECT_FALSE(s.has(AvatarSlotKey(0)));
    EXPECT_FALSE(s.has(AvatarSlotKey(1)));
    EXPECT_EQ(s.getString(AvatarSlotKey(2), ""), Avatar(1));
    EXPECT_FALSE(s.has(SceneDataKey(3)));
    EXPECT_FALSE(s.has(SceneTitleKey(3)));
    EXPECT_EQ(s.getString(SceneDataKey(4), ""), Scene(2));
    EXPECT_FALSE(s.has(SceneImageKey(4)));
    EXPECT_FALSE(s.has("MusicVolume"));
    EXPECT_FALSE(s.has("CurrentData"));
}

TEST_F(BackupTest, AFailedStoreWriteIsAFailureAndLeavesNothingPending) {
    pw::PrefStore s = open();
    fill(s);
    Snapshot before = snapshot(s);
    // Set after fill(), whose own flush has to succeed. The restore then fails on its write and
    // must also take back what it changed in memory: a change left pending could reach the disk
    // with a later flush.
    s.refuseWrites("disk full");
    auto r = RestoreBackup(s, std::vector<BackupEntry>{{AvatarSlotKey(4), Avatar(2)}}, AvatarBackupSlots());
    EXPECT_FALSE(r);
    EXPECT_FALSE(s.hasPendingWrites());
    EXPECT_EQ(snapshot(s), before);
}

/// A file built by hand, with a right checksum unless told otherwise.
std::vector<std::uint8_t> Handmade(std::uint16_t version, std::uint32_t count, const std::vector<std::uint8_t>& payload) {
    // The layout is 8 bytes of signature, 2 of version, 2 of zero, 4 for the entry count and 8 for
    // the payload length, 24 in all, then the payload and a 4-byte checksum.
    std::vector<std::uint8_t> f = {'P', 'W', 'B', 'A', 'C', 'K', 'U', 'P'};
    // Appends the low n bytes of v, lowest first: le(2, 2) adds 02 00.
    auto le = [&f](std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) f.push_back(std::uint8_t(v >> (8 * i)));
    };
    le(version, 2);
    le(0, 2);
    le(count, 4);
    le(payload.size(), 8);
    f.insert(f.end(), payload.begin(), payload.end());
    // The checksum is computed before le() appends anything, so it covers the whole file except
    // itself.
    le(Crc32(f), 4);
    return f;
}

// One entry: type, key length in two bytes, key, then four value bytes, lowest first. "Language"
// takes 3 + 8 + 4 = 15 bytes. The high length byte is fixed at 0, so keys must stay under 256
// bytes. `type` lets the same layout carry the bits of a float or a type the reader does not know.
std::vector<std::uint8_t> IntEntry(std::string_view key, std::uint32_t v, std::uint8_t type = 0) {
    std::vector<std::uint8_t> e;
    e.reserve(3 + key.size() + 4);
    e.push_back(type);
    e.push_back(std::uint8_t(key.size()));
    e.push_back(0);
    for (char c : key) e.push_back(std::uint8_t(c));
    for (int i = 0; i < 4; ++i) e.push_back(std::uint8_t(v >> (8 * i)));
    return e;
}

TEST_F(BackupTest, DamagedAndHostileFilesAreRefusedAndChangeNothing) {
    std::vector<std::uint8_t> good = WriteBackupFile(std::vector<BackupEntry>{
        {"Language", 1}, {AvatarSlotKey(5), Avatar(2)}, {"MusicVolume", 0.5f}});
    // Shows that the undamaged file is readable, so the refusals of its altered copies below come
    // from the alteration.
    ASSERT_TRUE(ReadBackupFile(good));
    auto flipped = good;
    // Byte 40 lies beyond the 24-byte header, and flipping one bit keeps the length, so the
    // checksum has to notice it.
    flipped[40] ^= 0x20;
    std::vector<std::uint8_t> twice = IntEntry("Language", 1);
    auto second = IntEntry("Language", 2);
    twice.insert(twice.end(), second.begin(), second.end());
    float nan = std::numeric_limits<float>::quiet_NaN();
    std::uint32_t nanBits = 0;
    // Copies the bit pattern, since converting a NaN to an integer has no defined result.
    std::memcpy(&nanBits, &nan, 4);
    // The last four bytes read as 0x7FFFFFFF, a length of 2147483647 with no text behind it.
    std::vector<std::uint8_t> longText = {2, 1, 0, 'K', 0xFF, 0xFF, 0xFF, 0x7F};   // 2 GiB claimed
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* said;
    };
    // Handmade files carry a matching checksum, so they get past that check and reach the rule
    // named in the case. The shortened and the lengthened copy both expect the length message,
    // although their checksum no longer fits either.
    const Case cases[] = {
        {"empty", {}, "not a backup"},
        {"a picture", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "not a backup"},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 9), "cut short"},
        {"bytes added", [&] { auto b = good; b.push_back(0); return b; }(), "cut short"},
        {"one byte changed", flipped, "checksum"},
        {"newer version", Handmade(2, 0, {}), "newer"},
        {"count beyond any store", Handmade(1, 0xFFFFFFFF, {}), "too many"},
        {"count above the entries", Handmade(1, 2, IntEntry("Language", 1)), "cut short"},
        {"entries after the count", Handmade(1, 0, IntEntry("Language", 1)), "after the last"},
        {"a key twice", Handmade(1, 2, twice), "twice"},
        {"a key with a path in it", Handmade(1, 1, IntEntry("../x\n", 1)), "not a key"},
        {"a float that is no number", Handmade(1, 1, IntEntry("MusicVolume", nanBits, 1)), "not a number"},
        {"unknown type", Handmade(1, 1, IntEntry("Language", 1, 7)), "unknown type"},
        {"a text longer than the file", Handmade(1, 1, longText), "too long"},
    };
    pw::PrefStore s = open();
    fill(s);
    Snapshot before = snapshot(s);
    // Replacing the object lets go of the open store, so the commands below work on a file this
    // test no longer holds.
    s = pw::PrefStore::unavailable("closed for the command");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is tried twice: on the bytes directly, for the exact reason, and as a file
        // through the command, for the exit status and the message to the user.
        auto read = ReadBackupFile(c.bytes);
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().find(c.said), std::string::npos) << read.error();
        std::filesystem::path file = dir / "hostile.pwbackup";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the command reads it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        std::string printed;
        EXPECT_EQ(command({"import", file.string()}, &printed), 1);
        EXPECT_NE(printed.find("nothing was changed"), std::string::npos) << printed;
    }
    // Opened anew, so the comparison is with what is on disk.
    pw::PrefStore after = open();
    EXPECT_EQ(snapshot(after), before);
}

TEST_F(BackupTest, AnExportThatCannotBeWrittenFailsAndLeavesNoFile) {
    {
        pw::PrefStore s = open();
        fill(s);
    }
    // The parent folder does not exist and the export must not create it. That is a failure with
    // status 1, while a missing file name or an unknown command gives status 2.
    std::filesystem::path file = dir / "no such folder" / "x.pwbackup";
    std::string printed;
    EXPECT_EQ(command({"export", file.string()}, &printed), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(command({"export"}, &printed), 2);
    EXPECT_EQ(command({"restore", "x"}, &printed), 2);
}

} // namespace
