// SPDX-License-Identifier: MIT
#include "scene/scene_script.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/render/renderer.h"
#include "platform/screen/screen_manager.h"
#include "platform/script/script_extensions.h"
#include "platform/script/script_runner.h"

namespace {

// A quarter of the scene area's 720 x 810 units: enough to tell one background from another.
constexpr int kWidth = 180, kHeight = 202;
// Channel difference taken as the same pixel (the software renderer is exact; this is slack only).
constexpr int kSlack = 3;

pw::Result<pw::Image> DrawBackground(pw::ScriptRunner& run) {
    pw::Node* root = run.engine().screens().root();
    pw::Node* bg = root ? root->find("GO_Background") : nullptr;
    if (!bg || !bg->activeInHierarchy()) return pw::fail("no GO_Background is shown");
    const pw::WorldTransform w = bg->world();
    pw::Vec3 centre = w.position;
    pw::Vec2 size{bg->size().x * std::abs(w.scale.x), bg->size().y * std::abs(w.scale.y)};
    pw::Rect seen{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    return run.engine().renderer().renderToImage(*bg, seen, kWidth, kHeight, pw::Color{0, 0, 0, 1});
}

/// The share of pixels that differ by more than the slack in some channel.
double Differing(const pw::Image& a, const pw::Image& b) {
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > kSlack) {
                ++differ;
                break;
            }
    const std::size_t pixels = a.rgba.size() / 4;
    return double(differ) / double(pixels);
}

} // namespace

void RegisterSceneScriptCommands(pw::ScriptExtensions& x) {
    auto kept = std::make_shared<std::map<std::string, pw::Image>>();
    x.addCommand("keep-background", [kept](pw::ScriptRunner& run, const std::vector<std::string>& a) -> std::string {
        if (a.size() < 2) return "keep-background needs a name";
        run.stepFrames(1);
        auto drawn = DrawBackground(run);
        if (!drawn) return drawn.error();
        (*kept)[a[1]] = std::move(*drawn);
        return {};
    });
    x.addExpectation("background", [kept](pw::ScriptRunner& run, const std::vector<std::string>& a) -> std::string {
        if (a.size() < 3) return "expect background needs the name of a kept background";
        auto it = kept->find(a[2]);
        if (it == kept->end()) return "no background kept as " + a[2];
        auto drawn = DrawBackground(run);
        if (!drawn) return drawn.error();
        double share = Differing(it->second, *drawn);
        if (share == 0) return {};
        const long tenths = std::lround(share * 1000);   // of a per cent
        return "the background differs from " + a[2] + " in " + std::to_string(tenths / 10) + "." +
               std::to_string(tenths % 10) + " % of its pixels";
    });
}
