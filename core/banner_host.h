// SPDX-License-Identifier: MIT
#pragma once
// What an editor screen offers the windows that close over it: showing its banner again
// (the editor decides, e.g. not in the scene editor's full-screen view).

class BannerHost {
public:
    virtual ~BannerHost() = default;
    virtual void ShowBanner() = 0;
};
