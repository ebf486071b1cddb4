#pragma once
// The avatar editor "05.Avatar" ("Decorate Avatar"), opened from the scene editor for one slot.

#include "catalogue/item_grid_host.h"
#include "core/banner_host.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

namespace pw { class ControllerRegistry; }

class Singleton;
class SoundsController;

class AvatarController final : public pw::Controller, public ItemGridHost, public BannerHost {
public:
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;

    void start() override;
    void ShowBanner() override;
    // Presses of the item grids (the editor fills these in).
    void OnClickItem(int) override {}
    void OnClickColorItem(int) override {}

    static void Bind(pw::Binder<AvatarController>& b);
};

void RegisterAvatarControllers(pw::ControllerRegistry& registry);
