// SPDX-License-Identifier: MIT
#pragma once
// The settings window's backup for parents: "Back up" writes every saved avatar, scene, title,
// thumbnail and setting into one file in the gallery's Pomwick/Backups folder (a download in the
// browser), "Restore" reads the newest one there back into free slots. Both ask the parental gate
// first; the window says how it went in a line of its own, and a failure is never told as done.
// Restoring in the avatar editor leaves the slot being edited alone; in the scene editor the
// save/load window learns which slots are used now, so it never saves over one without asking.

#include <string>

#include "platform/screen/binder.h"
#include "platform/screen/controller.h"
#include "storage/backup_set.h"

class Singleton;
class SoundsController;

class BackupController final : public pw::Controller {
public:
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;
    pw::NodeRef Txt_Backup;
    pw::NodeRef Txt_Restore;
    pw::NodeRef Txt_BackupResult;
    /// Below the gallery, as pictures go to "Pomwick/Pictures".
    std::string sFolder = "Pomwick/Backups";

    void start() override;
    void onShow() override;
    void onFrame(const pw::FrameTime& t) override;
    void OnClickBackup();
    void OnClickRestore();
    /// After the grown-up's answer.
    void CallbackBackup();
    void CallbackRestore();

    static void Bind(pw::Binder<BackupController>& b);

private:
    std::string Text(std::string_view id) const;
    void ShowResult(const std::string& text);
    void TakeRestored(const RestoreOutcome& outcome);
    int m_language = -1;
};
