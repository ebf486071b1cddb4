// SPDX-License-Identifier: MIT
#include "capture/backup_controller.h"

#include "avatar/avatar_backup_slots.h"
#include "core/message_table.h"
#include "core/setting_controller.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/base/log.h"
#include "platform/device/device.h"
#include "platform/device/timestamp.h"
#include "platform/gate/parental_gate.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/screen_manager.h"
#include "platform/screen/services.h"
#include "platform/services/gallery.h"
#include "storage/backup_file.h"
#include "storage/s_save_load_controller.h"

namespace {

// Carries the settings window's backup and restore from a button tap to the result line. A tap
// only clears that line and hands the parental gate a callback, which then does the work in one
// go. Each failing step there logs its reason, plays the warning sound, shows a message and
// returns before the next step. A backup goes from the pref store through entries and bytes to the
// gallery, and a restore goes the opposite way. After a restore, TakeRestored must run, because
// the singleton, the open controls and the save/load window still hold values from before it.
std::string Fill(std::string text, std::initializer_list<std::string> parts) {
    int i = 0;
    for (const std::string& part : parts) {
        // The mark's number is the part's position: with parts 3 and 2, "{0} avatars, {1} scenes"
        // becomes "3 avatars, 2 scenes". A mark that the text lacks is skipped, and only the first
        // copy of a mark is replaced.
        std::string mark = "{" + std::to_string(i++) + "}";
        if (std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), part);
    }
    return text;
}

// Counts keys in which a digit directly follows the prefix: "AvatarData4" counts, while a bare
// "AvatarData" or "AvatarDataX" does not. The size test stands before the indexing, so the
// character read is inside the key.
int Count(const std::vector<BackupEntry>& entries, std::string_view prefix) {
    int n = 0;
    for (const BackupEntry& e : entries)
        if (e.key.starts_with(prefix) && e.key.size() > prefix.size() && e.key[prefix.size()] >= '0' && e.key[prefix.size()] <= '9') ++n;
    return n;
}

} // namespace

// The pointer may be null, so its readers test it: without a singleton, texts come out in language
// 0 and restored settings are not applied to it.
void BackupController::start() { S_Singleton = Singleton::instance; }

void BackupController::onShow() {
    // No language from 0 up equals -1, so the next onFrame sets both button labels again.
    m_language = -1;   // texts in the language chosen since
    ShowResult("");
}

std::string BackupController::Text(std::string_view id) const {
    return MessageTable::Text(resources(), id, S_Singleton ? S_Singleton->GetLanguage() : 0);
}

void BackupController::onFrame(const pw::FrameTime&) {
    // The language may change in this very window: the buttons follow at once.
    int lang = S_Singleton ? S_Singleton->GetLanguage() : 0;
    if (lang == m_language) return;
    m_language = lang;
    if (Txt_Backup) Txt_Backup->label()->setText(Text("SettingBackup"));
    if (Txt_Restore) Txt_Restore->label()->setText(Text("SettingRestore"));
}

void BackupController::ShowResult(const std::string& text) {
    // The window's line is small: a message's blank lines become plain line breaks there.
    std::string shown = text;
    // Each pass removes one of two adjacent line breaks and searches again from the start, so a
    // longer run shrinks to one as well: three breaks become two, then one.
    for (std::size_t at; (at = shown.find("\n\n")) != std::string::npos;) shown.erase(at, 1);
    if (Txt_BackupResult) Txt_BackupResult->label()->setText(shown);
}

void BackupController::OnClickBackup() {
    SC_Sounds->PlayClick();
    ShowResult("");
    // Without a gate service the tap ends here with the line cleared; the backup does not run
    // unasked.
    if (pw::ParentalGate* gate = services().parentalGate) gate->ask([this] { CallbackBackup(); }, Text("GateWhyBackup"));
}

void BackupController::OnClickRestore() {
    SC_Sounds->PlayClick();
    ShowResult("");
    if (pw::ParentalGate* gate = services().parentalGate) gate->ask([this] { CallbackRestore(); }, Text("GateWhyBackup"));
}

void BackupController::CallbackBackup() {
    pw::Gallery* gallery = services().gallery;
    std::vector<BackupEntry> entries = CollectBackup(prefs(), AvatarBackupSlots());
    std::vector<std::uint8_t> bytes = WriteBackupFile(entries);
    // A missing gallery becomes a failed result, so the one check below covers both a missing
    // gallery and a failed save.
    auto saved = gallery ? gallery->saveBytes(bytes, sFolder, pw::timestampName(device().now()), kBackupExtension, false)
                         : pw::Result<std::string>(pw::fail("no gallery"));
    if (!saved) {
        pw::logWarning("backup: " + saved.error());
        SC_Sounds->PlayWarning();
        ShowResult(Text("InfoBackupFailed"));
        return;
    }
    SC_Sounds->PlayGame();
    // The gallery pointer is not null here, since a null one gave the failed result that returned
    // above. The figures come from the collected entries, not from reading the file back.
    ShowResult(Fill(Text("InfoBackupDone"), {std::to_string(Count(entries, "AvatarData")),
                                             std::to_string(Count(entries, "SceneData")), gallery->placeShown(sFolder)}));
}

void BackupController::CallbackRestore() {
    pw::Gallery* gallery = services().gallery;
    // Folder and extension must stay the ones CallbackBackup saves with, or a restore no longer
    // finds those files.
    auto bytes = gallery ? gallery->readNewest(sFolder, kBackupExtension, kBackupLargestFile)
                         : pw::Result<std::vector<std::uint8_t>>(pw::fail("no gallery"));
    if (!bytes) {
        pw::logWarning("restore: " + bytes.error());
        SC_Sounds->PlayWarning();
        // With no gallery to say how the folder is shown to the player, the plain sFolder stands
        // in.
        ShowResult(Fill(Text("InfoRestoreNoFile"), {gallery ? gallery->placeShown(sFolder) : sFolder}));
        return;
    }
    // The whole file is parsed before the store is touched, so a refused file changes nothing.
    auto entries = ReadBackupFile(*bytes);
    if (!entries) {
        pw::logWarning("restore: refused: " + entries.error());
        SC_Sounds->PlayWarning();
        ShowResult(Text("InfoRestoreRefused"));
        return;
    }
    RestoreOptions options;
    // The avatar editor saves into its own slot later: it stays free for that.
    if (screens().activeName() == "05.Avatar" && S_Singleton) options.keepAvatarSlots.insert(S_Singleton->GetAvatarEdit());
    auto outcome = RestoreBackup(prefs(), *entries, AvatarBackupSlots(), options);
    if (!outcome) {
        pw::logWarning("restore: " + outcome.error());
        SC_Sounds->PlayWarning();
        ShowResult(Text("InfoRestoreFailed"));
        return;
    }
    // Refused records do not fail the restore: they are logged here and counted in the message
    // below, while the readable ones have been added.
    for (const std::string& why : outcome->unreadable) pw::logWarning("restore: not read: " + why);
    // This comes before the texts are built: when the file's settings were taken, the language
    // changes here, and Text then looks up the result message in the new one.
    TakeRestored(*outcome);
    std::string text = Fill(Text("InfoRestoreDone"), {std::to_string(outcome->iAvatars), std::to_string(outcome->iScenes)});
    if (outcome->iUnreadable > 0) {
        // What is left after avatars and scenes are the remaining refused entries: 5 unreadable
        // with 2 avatars and 1 scene leaves 2.
        int other = outcome->iUnreadable - outcome->iUnreadableAvatars - outcome->iUnreadableScenes;
        text += "\n" + Fill(Text("InfoRestoreUnreadable"), {std::to_string(outcome->iUnreadableAvatars),
                                                            std::to_string(outcome->iUnreadableScenes), std::to_string(other)});
    }
    if (outcome->iNoRoom > 0) text += "\n" + Fill(Text("InfoRestoreNoRoom"), {std::to_string(outcome->iNoRoom)});
    SC_Sounds->PlayGame();
    ShowResult(text);
}

// RestoreBackup changes only the store; this brings the objects already in memory into line with
// it.
void BackupController::TakeRestored(const RestoreOutcome& outcome) {
    if (outcome.bSettings && S_Singleton) {
        // The current value is the default for each setting, so a key missing from the store
        // leaves that setting as it is.
        S_Singleton->SetLanguage(prefs().getInt("Language", S_Singleton->GetLanguage()));
        S_Singleton->SetMusicVolume(prefs().getFloat("MusicVolume", S_Singleton->GetMusicVolume()));
        S_Singleton->SetSoundVolume(prefs().getFloat("SoundVolume", S_Singleton->GetSoundVolume()));
        // The window's own controls show what is set now.
        for (pw::Node* n = node(); n; n = n->parent())
            if (SettingController* s = n->behaviour<SettingController>()) {
                // The climb goes from this node up to the root without stopping at the first
                // match, and each control is optional.
                s->fMusicVolume = S_Singleton->GetMusicVolume();
                s->fSoundVolume = S_Singleton->GetSoundVolume();
                if (s->S_MusicVolume) pw::setSliderValue(*s->S_MusicVolume, s->fMusicVolume, false);
                if (s->S_SoundVolume) pw::setSliderValue(*s->S_SoundVolume, s->fSoundVolume, false);
                if (s->D_Language) pw::selectDropdown(*s->D_Language, S_Singleton->GetLanguage(), false);
            }
    }
    // The save/load window read its slots when the editor opened: the new scenes are used slots now.
    pw::Node* root = node();
    while (root->parent()) root = root->parent();
    // A slot number is used directly as the index into sSaveScene, and a number outside it is
    // skipped: slots 2 and 7 with six entries clear entry 2 only.
    if (!outcome.sceneSlots.empty())
        if (SSaveLoadController* saveLoad = root->behaviourBelow<SSaveLoadController>())
            for (int n : outcome.sceneSlots)
                if (n >= 0 && std::size_t(n) < saveLoad->sSaveScene.size()) saveLoad->sSaveScene[std::size_t(n)].clear();
}

// S_Singleton is not bound here, because start takes it from Singleton::instance.
void BackupController::Bind(pw::Binder<BackupController>& b) {
    BIND_CONTROLLER(b, SC_Sounds);
    BIND_NODE(b, Txt_Backup);
    BIND_NODE(b, Txt_Restore);
    BIND_NODE(b, Txt_BackupResult);
    BIND_VALUE(b, sFolder);
    BIND_HANDLER(b, OnClickBackup);
    BIND_HANDLER(b, OnClickRestore);
}
