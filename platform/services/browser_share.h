// SPDX-License-Identifier: MIT
#pragma once
// The browser's share sheet (Web Share with files): where the browser can share the file, its
// share sheet opens with the file and the text; elsewhere the file is downloaded and the text
// copied. The page's side is browser_share.js. Web Share needs the tap's activation, so a share
// starts in the frames right after the player's own Share press.

#include "platform/services/share_kit.h"

namespace pw {

class BrowserFileSharer final : public FileSharer {
public:
    int start(std::span<const std::uint8_t> bytes, const std::string& fileName, const std::string& mediaType,
              const std::string& text) override;
    std::optional<ShareOutcome> outcome(int id) override;
};

} // namespace pw
