// SPDX-License-Identifier: MIT
// Screen layouts and templates from a damaged resource tree: any text parsed as JSON and built
// into a node tree with every controller type of the game, then bound. Errors are reported as
// values; nothing may crash.
// Run: pomwick_layout_fuzz -max_len=16384 tests/fuzz/corpus-layout

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/register_all.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/node/tween.h"
#include "platform/screen/layout_builder.h"
#include "platform/screen/layout_check.h"
#include "platform/screen/resources.h"
#include "platform/time/frame_time.h"
#include "platform/time/routine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pw::ControllerRegistry registry = [] {
        pw::ControllerRegistry r;
        RegisterAllControllers(r);
        return r;
    }();
    static pw::Resources resources("/nonexistent-pomwick-res");
    // What controllers reach while they are made and torn down (no frame ever runs here).
    static pw::FrameClock clock;
    static pw::RoutineRunner routines;
    static pw::Tweens tweens;
    static pw::Input input;
    static pw::Device device(pw::DeviceOptions{.dataDir = "/nonexistent-pomwick-data", .headless = true});
    auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    // The game builds only layouts that pass the layout check; so does this target.
    if (!pw::checkLayout(json).empty()) return 0;
    pw::Services services;
    services.resources = &resources;
    services.clock = &clock;
    services.routines = &routines;
    services.tweens = &tweens;
    services.input = &input;
    services.device = &device;
    pw::LayoutBuilder builder(services, registry, [](std::string_view) -> const nlohmann::json* { return nullptr; });
    auto root = builder.build(json.contains("root") ? json["root"] : json);
    if (root) (void)builder.bind(*root, {root.get()});
    return 0;
}
