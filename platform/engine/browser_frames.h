// SPDX-License-Identifier: MIT
#pragma once
// The browser build's frame loop: the browser calls the game, the game never loops. A page's
// main thread that loops is a page that never draws, never sees a touch and never lets its
// workers start.

#include <functional>
#include <string>

namespace pw {

enum class FramePace {
    Display,   // once per display refresh (requestAnimationFrame): play
    Soon,      // as soon as the page has handled its events: scripts
};

/// Calls `frame` from the browser's event loop until it returns false; returns at once (the
/// loop owns `frame` and whatever it holds, and frees it when the loop ends).
void runBrowserFrames(std::function<bool()> frame, FramePace pace);

/// Tells the page's test runner how a script ended: a global `pomwickResult` ({passed, message})
/// and a console line starting "pomwick script ".
void reportScriptResult(bool passed, const std::string& message);

} // namespace pw
