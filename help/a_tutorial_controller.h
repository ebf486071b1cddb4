// SPDX-License-Identifier: MIT
#pragma once
// The avatar editor's tutorial: six pages (template "Prefab/AvatarTutorial"). It opens by itself
// at the first visit ("ATutorial") and from the editor's menu, in both cases without pausing.

#include "help/paged_tutorial.h"

class ATutorialController final : public PagedTutorial {
public:
    static constexpr int kPageCount = 6;
    int PageCount() const override { return kPageCount; }
    TutorialPage Page(int iNumber) const override;

    static void Bind(pw::Binder<ATutorialController>& b) { BindTutorial(b); }
};
