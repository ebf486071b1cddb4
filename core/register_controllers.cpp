// SPDX-License-Identifier: MIT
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
#include "core/quit_question_controller.h"
#include "core/store_notice_controller.h"
#include "core/core_options.h"
#include "platform/base/parse_number.h"
#include "platform/engine/engine.h"
#include "platform/script/script_extensions.h"
#include "platform/script/script_runner.h"

namespace {

// Script command `store-flavour N`: plays the rest of the run as a build of store flavour N
// would (0 Google Play, 1 ONE store, 2 App Store); screens shown after it follow its rules.
std::string StoreFlavourCommand(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    std::optional<int> n = a.size() == 2 ? pw::parseInt(a[1]) : std::nullopt;
    if (!n || *n < 0 || *n > 2) return "store-flavour needs 0, 1 or 2";
    run.engine().game().get<CoreOptions>().iMarket = *n;
    return {};
}

} // namespace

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
    r.add<QuitQuestionController>("QuitQuestionController");
    r.scripts().addCommand("store-flavour", StoreFlavourCommand);
}
