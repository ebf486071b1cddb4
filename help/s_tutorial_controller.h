// SPDX-License-Identifier: MIT
#pragma once
// The scene editor's tutorial: eight pages (template "Prefab/SceneTutorial"). It opens by itself
// at the first visit ("STutorial") without pausing, and from the editor's menu with game time
// paused. The last page says where pictures and GIFs are stored on this platform.

#include "help/paged_tutorial.h"

class STutorialController final : public PagedTutorial {
public:
    static constexpr int kPageCount = 8;
    int PageCount() const override { return kPageCount; }
    TutorialPage Page(int iNumber) const override;

    /// Message id of page 8's second text for a store flavour and Android SDK level (0: not read).
    static const char* StorageText(int iMarket, int iAndroidSDK, bool bDesktop);

    static void Bind(pw::Binder<STutorialController>& b) { BindTutorial(b); }
};
