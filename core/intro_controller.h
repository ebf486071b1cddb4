// SPDX-License-Identifier: MIT
#pragma once
// The intro screen: plays the menu music and, at the end of the presentation, loads the menu.

#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class Singleton;

class IntroController final : public pw::Controller {
public:
    Singleton* S_Singleton = nullptr;
    pw::NodeRef GO_LoadingText;

    void start() override;
    void CallbackShowLoading();

    static void Bind(pw::Binder<IntroController>& b) {
        BIND_NODE(b, GO_LoadingText);
        BIND_HANDLER(b, CallbackShowLoading);
    }

private:
    pw::Routine ShowLoading();
    pw::Routine PrefetchMenu();
};
