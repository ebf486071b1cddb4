#include "core/intro_controller.h"

#include "core/singleton.h"
#include "platform/screen/screen_manager.h"

void IntroController::start() {
    S_Singleton = Singleton::instance;
    if (S_Singleton) S_Singleton->PlayMusic();
    if (GO_LoadingText->activeSelf()) GO_LoadingText->setActive(false);
}

void IntroController::CallbackShowLoading() { startRoutine(ShowLoading()); }

pw::Routine IntroController::ShowLoading() {
    GO_LoadingText->setActive(true);
    auto op = screens().loadAsync("02.Main", true);
    while (!op->isDone()) co_await pw::NextFrame{};
}
