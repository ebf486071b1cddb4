// SPDX-License-Identifier: MIT
#pragma once
// What the save/load window needs from the scene editor it sits in, and nothing more: the scene
// written into a record and rebuilt from one, the tree its thumbnail is drawn from, the player's
// messages, the window's place in the editor and two values the global state keeps. Storage
// never sees the editor's nodes, lists or catalogues.

#include "storage/s_save_data.h"

namespace pw { class Node; }

/// The messages of the editor's message window that the save/load window asks for.
enum class SaveLoadMessage {
    FailedSearch,    // a page number outside 1..999
    LoadEmpty,       // load of a free slot
    LoadFailed,      // a stored scene that cannot be decoded
    SaveFailed,      // the store could not be written: the slot keeps what it had
    DeleteFailed,    // a delete the store would not keep: the scene is still there
    SaveOverwrite,   // confirmation: save over the slot at the position given
    DeleteSave,      // confirmation: free the slot at the position given
};

class SaveLoadHost {
public:
    virtual ~SaveLoadHost() = default;

    // The scene.
    /// Writes the scene into the working record: the counts, their entries and the background;
    /// entries at and after the counts are left as they are.
    virtual void RecordScene(SSaveData& record) = 0;
    /// Replaces the scene on screen by a stored one (decoded, its counts within the limits).
    virtual void RebuildScene(const SSaveData& record) = 0;
    /// The tree the thumbnail camera draws (the scene's background and layers); null without one.
    virtual pw::Node* ThumbnailScene() = 0;

    // The player.
    /// Shows a message; a confirmation runs the save/load window's action for iPosition once accepted.
    virtual void Tell(SaveLoadMessage message, int iPosition = 0) = 0;
    virtual bool MessageShowing() = 0;
    virtual void PlayClick() = 0;

    // The window in the editor.
    /// The scene's layers at the folded height (1) or back (0), so thumbnails show what the window sees.
    virtual void CapturePosition(int iFlag) = 0;
    /// The window has closed: the editor takes the screen back.
    virtual void ExitSaveLoad() = 0;
    /// Whether the editor has the window open.
    virtual bool GetSaveLoad() = 0;

    // Values the global state keeps.
    virtual bool GetEyeColorBugFix() = 0;
    virtual void SetEyeColorBugFix(bool b) = 0;
    virtual int GetCurrentSceneData() = 0;
    virtual void SetCurrentSceneData(int i) = 0;
};
