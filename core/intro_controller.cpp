// SPDX-License-Identifier: MIT
#include "core/intro_controller.h"

#include "core/singleton.h"
#include "platform/screen/screen_manager.h"

void IntroController::start() {
    S_Singleton = Singleton::instance;
    if (S_Singleton) S_Singleton->PlayMusic();
    if (GO_LoadingText->activeSelf()) GO_LoadingText->setActive(false);
    startRoutine(PrefetchMenu());
}

pw::Routine IntroController::PrefetchMenu() {
    // The menu's pictures decode on worker threads while the intro plays (once its first frame
    // is shown, so that one is not held up); the load at the end of the intro then finds them ready.
    co_await pw::EndOfFrame{};
    screens().prefetch("02.Main");
}

void IntroController::CallbackShowLoading() { startRoutine(ShowLoading()); }

pw::Routine IntroController::ShowLoading() {
    GO_LoadingText->setActive(true);
    auto op = screens().loadAsync("02.Main", true);
    while (!op->isDone()) co_await pw::NextFrame{};
}
