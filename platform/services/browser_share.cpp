// SPDX-License-Identifier: MIT
#include "platform/services/browser_share.h"

#include <emscripten.h>

namespace pw {

// Passes a file and its text to the page's script, then lets the caller poll for the end. start
// returns the page's id, or 0 for empty bytes or a missing share object, and outcome takes that
// id.
int BrowserFileSharer::start(std::span<const std::uint8_t> bytes, const std::string& fileName,
                             const std::string& mediaType, const std::string& text) {
    if (bytes.empty()) return 0;
    return EM_ASM_INT(
        {
            if (!Module.pomwickShare) return 0;
            return Module.pomwickShare.start(HEAPU8.slice($0, $0 + $1), UTF8ToString($2), UTF8ToString($3), UTF8ToString($4));
        },
        bytes.data(), int(bytes.size()), fileName.c_str(), mediaType.c_str(), text.c_str());
}

std::optional<ShareOutcome> BrowserFileSharer::outcome(int id) {
    // 0 while the share sheet is open, then 1 shared, 2 cancelled, 3 downloaded, 4 failed.
    switch (EM_ASM_INT({ return Module.pomwickShare ? Module.pomwickShare.outcome($0) : 4; }, id)) {
    case 0: return std::nullopt;
    case 1: return ShareOutcome::Shared;
    case 2: return ShareOutcome::Cancelled;
    case 3: return ShareOutcome::Downloaded;
    // A missing share object yields 4 and lands here, so polling ends with a failure.
    default: return ShareOutcome::Failed;
    }
}

} // namespace pw
