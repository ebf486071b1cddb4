/*
 * Ties the names that layouts use to the core's controller classes. PopupWindow has no entry of
 * its own, because only the windows derived from it are registered.
 */
#include "core/register_controllers.h"

#include "core/age_controller.h"
#include "core/intro_controller.h"
#include "core/loading_controller.h"
#include "core/menu_controller.h"
#include "core/more_apps_controller.h"
#include "core/review_controller.h"
#include "core/setting_controller.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "core/store_notice_controller.h"

// Each name is a string separate from its class, so renaming a class does not change it.
void RegisterCoreControllers(pw::ControllerRegistry& r) {
    r.add<Singleton>("Singleton");
    r.add<SoundsController>("SoundsController");
    r.add<IntroController>("IntroController");
    r.add<MenuController>("MenuController");
    r.add<LoadingController>("LoadingController");
    r.add<AgeController>("AgeController");
    r.add<ReviewController>("ReviewController");
    r.add<MoreAppsController>("MoreAppsController");
    r.add<SettingController>("SettingController");
    r.add<StoreNoticeController>("StoreNoticeController");
}
