// SPDX-License-Identifier: MIT
#include "scene/scene_script.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/parse_number.h"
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
    // The rectangle is the node's size times its world scale without the sign, so a mirrored
    // background still gives a positive width. A 720 x 810 node at scale 1 around (0, 0) gives a
    // corner at (-360, -405), drawn into 180 x 202 pixels.
    const pw::WorldTransform w = bg->world();
    pw::Vec3 centre = w.position;
    pw::Vec2 size{bg->size().x * std::abs(w.scale.x), bg->size().y * std::abs(w.scale.y)};
    pw::Rect seen{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    return run.engine().renderer().renderToImage(*bg, seen, kWidth, kHeight, pw::Color{0, 0, 0, 1});
}

/// The share of pixels that differ by more than the slack in some channel.
double Differing(const pw::Image& a, const pw::Image& b) {
    // Both pictures come from DrawBackground at kWidth x kHeight, so one index serves both. Alpha
    // is not compared. The break counts a pixel once, however many of its channels differ: 100
    // against 103 still matches, 100 against 104 does not.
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

/// The first shown node of that name.
pw::Node* FindShown(pw::ScriptRunner& run, const std::string& name) {
    pw::Node* root = run.engine().screens().root();
    pw::Node* n = nullptr;
    // The visit is not stopped at a match, so the !n test is what keeps the first one. A node
    // waiting to be destroyed is passed over, as it may still be in the tree under the same name.
    if (root) root->visit([&](pw::Node& m) { if (!n && m.name() == name && m.activeInHierarchy() && !m.pendingDestroy()) n = &m; });
    return n;
}

} // namespace

void RegisterSceneScriptCommands(pw::ScriptExtensions& x) {
    // expect position NAME X Y: a placed object's local position, within a unit.
    x.addExpectation("position", [](pw::ScriptRunner& run, const std::vector<std::string>& a) -> std::string {
        // The command words are part of the arguments: a[0] is "expect" and a[1] "position", so
        // the name is a[2]. An empty string returned means the expectation holds; any other text
        // says why it failed.
        if (a.size() < 5) return "expect position needs NAME X Y";
        std::optional<double> px = pw::parseDouble(a[3]), py = pw::parseDouble(a[4]);
        if (!px || !py) return "expect position needs X and Y as numbers";
        pw::Node* n = FindShown(run, a[2]);
        if (!n) return a[2] + " is not shown";
        const pw::Vec3 p = n->localPosition();
        if (std::abs(p.x - *px) <= 1 && std::abs(p.y - *py) <= 1) return {};
        return a[2] + " stands at " + std::to_string(p.x) + " " + std::to_string(p.y);
    });
    // expect transform NAME SCALE DEGREES: a placed object's size (1 as placed) and turn.
    x.addExpectation("transform", [](pw::ScriptRunner& run, const std::vector<std::string>& a) -> std::string {
        if (a.size() < 5) return "expect transform needs NAME SCALE DEGREES";
        std::optional<double> scale = pw::parseDouble(a[3]), turn = pw::parseDouble(a[4]);
        if (!scale || !turn) return "expect transform needs SCALE and DEGREES as numbers";
        pw::Node* n = FindShown(run, a[2]);
        if (!n) return a[2] + " is not shown";
        // The size is the y scale without its sign, so a flip on that axis does not change it. The
        // turn is compared as a plain number: an expected 360 does not match 0.
        const double gotScale = std::abs(n->localScale().y), gotTurn = n->localRotation();
        if (std::abs(gotScale - *scale) <= 0.01 && std::abs(gotTurn - *turn) <= 0.01) return {};
        return a[2] + " is at " + std::to_string(gotScale) + "x turned " + std::to_string(gotTurn) + " degrees";
    });
    // Shared ownership gives both commands below the same map and keeps it alive after this
    // function has returned.
    auto kept = std::make_shared<std::map<std::string, pw::Image>>();
    x.addCommand("keep-background", [kept](pw::ScriptRunner& run, const std::vector<std::string>& a) -> std::string {
        if (a.size() < 2) return "keep-background needs a name";
        // One frame runs first so that what earlier script lines changed can take effect before
        // the picture is taken. Keeping the same name again replaces its picture.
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
        // The exact share decides, not the rounded one: a single pixel of the 36360 fails, though
        // the message then says 0.0 %. With 450 pixels the share is about 0.0124, which gives 12
        // tenths and prints 1.2 %.
        if (share == 0) return {};
        const long tenths = std::lround(share * 1000);   // of a per cent
        return "the background differs from " + a[2] + " in " + std::to_string(tenths / 10) + "." +
               std::to_string(tenths % 10) + " % of its pixels";
    });
}
