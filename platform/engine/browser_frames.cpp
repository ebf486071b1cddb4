// SPDX-License-Identifier: MIT
#include "platform/engine/browser_frames.h"

#include <emscripten.h>

#include <memory>


namespace pw {
namespace {


struct Loop {
    std::function<bool()> frame;
};

void tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    delete loop;   // taken over from the unique_ptr in runBrowserFrames
}

} // namespace

void runBrowserFrames(std::function<bool()> frame, FramePace pace) {
    auto loop = std::make_unique<Loop>(Loop{std::move(frame)});
    // Not simulating an infinite loop: the caller returns, and the loop alone holds the game.
    emscripten_set_main_loop_arg(tick, loop.release(), 0, false);
    if (pace == FramePace::Soon) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void reportScriptResult(bool passed, const std::string& message) {
    // EM_ASM, not EM_JS: this toolchain (emcc 3.1.69 with binaryen 108) links no EM_JS function.
    EM_ASM(
        {
            // No comma outside parentheses here: the macro would split the code there.
            const result = {};
            result.passed = !!$0;
            result.message = UTF8ToString($1);
            globalThis.pomwickResult = result;
            console.log("pomwick script " + (result.passed ? "passed" : "failed") + (result.message ? ": " + result.message : ""));
        },
        passed, message.c_str());
}

} // namespace pw
