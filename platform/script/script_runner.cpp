// SPDX-License-Identifier: MIT
#include "platform/script/script_runner.h"

#include <algorithm>

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/base/float_from_chars.h"
#include "platform/base/parse_number.h"
#include "platform/image/png_codec.h"
#include "platform/script/script_extensions.h"
#include "platform/services/share_kit.h"

namespace pw {
namespace {

// How long tap and tap-node wait for their target to become visible: one second of frames.
constexpr int kAppearFrames = 60;
// How long they then wait for it to stand still (a window scaling open): two seconds of frames.
constexpr int kSettleFrames = 120;

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The text after the first `words` words of a line, unquoted and unescaped.
std::string rest(const std::string& line, int words) {
    // Works on the raw line, not on the split words, so that runs of blanks inside the text
    // survive. With words = 3, the line: expect text Title Hello  you, yields "Hello  you" with
    // both blanks.
    std::size_t i = 0;
    for (int w = 0; w < words; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    std::string r = line.substr(i);
    while (!r.empty() && std::isspace(static_cast<unsigned char>(r.back()))) r.pop_back();
    // Outer blanks were trimmed before this, so blanks that belong to the text can be kept by
    // quoting it. One pair of quotes goes, and only when both ends have one.
    if (r.size() >= 2 && r.front() == '"' && r.back() == '"') r = r.substr(1, r.size() - 2);
    return unescape(r);
}

} // namespace

// Splits at blanks outside double quotes; a quote may open or close in the middle of a word. The
// flag any records that a word has begun even if it has no characters, so "" gives an empty word
// instead of vanishing. An unclosed quote runs to the end of the line.
std::vector<std::string> splitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') { quoted = !quoted; any = true; continue; }
        if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (any) words.push_back(unescape(cur));
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) words.push_back(unescape(cur));
    return words;
}

// Steps up to n frames and stops early once the game asks to quit. The flag set here is never
// cleared in this code, and loops that wait for something must test it, since further calls step
// nothing.
void ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !m_engine.quitRequested(); ++i) m_engine.step();
    if (m_engine.quitRequested()) m_quitByGame = true;
}

// Gives the point to press, in screen pixels. For a node in the hit list it is the centre of the
// part left after clipping: an item 200 wide from x = 0, clipped to its right half, gives x = 150,
// not 100. A node that is not in the list falls back to the centre of its world rectangle, seen
// through the main camera.
Vec2 ScriptRunner::visibleCentre(Node& n) const {
    for (const HitItem& h : m_engine.renderer().hitItems()) {
        if (h.node.get() != &n) continue;
        Rect r = h.screen.intersect(h.clip);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    Camera cam = m_engine.renderer().mainCamera();
    Rect w = n.worldRect();
    return cam.toScreen({w.x + w.w / 2, w.y + w.h / 2});
}

// Climbs from the node that the hit test returns to its ancestors, so a press landing on a child
// of the target, such as a caption on a button, counts as reaching it.
bool ScriptRunner::reaches(Vec2 px, Node& target) const {
    for (Node* n = m_engine.input().hitTest(m_engine.renderer().hitItems(), px); n; n = n->parent())
        if (n == &target) return true;
    return false;
}

// The reference and the copied name are taken before waiting, because the frames stepped there can
// destroy n. Afterwards n must not be used; the node is fetched again and must still be active.
std::string ScriptRunner::tapNode(Node& n) {
    NodeRef target = n.ref();
    std::string name = n.name();
    waitUntilStill(n);
    Node* node = target.get();
    if (!node || !node->activeInHierarchy()) return name + " went away before it stood still";
    return tapAt(visibleCentre(*node), node);
}

// Gives no result: it also returns when the node has gone or kSettleFrames have passed. The caller
// has to look the node up again, and tapAt reports a target that still cannot be reached.
void ScriptRunner::waitUntilStill(Node& n) {
    // As a player waits for a window to finish opening, or for the one closing over the button
    // to go, before pressing: no tween moves the target or an ancestor, it lies where it lay a
    // frame before, and a press at its centre reaches it.
    NodeRef target = n.ref();
    std::optional<Vec2> last;
    for (int i = 0; i < kSettleFrames && !m_quitByGame; ++i) {
        Node* node = target.get();
        if (!node) return;
        Vec2 now = visibleCentre(*node);
        // On the first pass there is no earlier position, so a target without a tween that can be
        // reached is accepted without stepping a frame. Comparing positions catches movement that
        // no tween causes.
        bool still = !m_engine.tweens().moving(*node) && (!last || (now.x == last->x && now.y == last->y));
        if (still && reaches(now, *node)) return;
        last = now;
        frames(1);
    }
}

void ScriptRunner::markAction() {
    if (RecordingAudioSystem* rec = m_engine.recordedAudio()) m_effectsSeen = rec->effectsPlayed().size();
}

Node* ScriptRunner::findShown(const std::string& name) {
    // "Parent/Child": the shown child of that name under the first shown parent of its name.
    if (auto slash = name.find('/'); slash != std::string::npos) {
        Node* parent = findShown(name.substr(0, slash));
        if (!parent) return nullptr;
        std::string child = name.substr(slash + 1);
        Node* found = nullptr;
        parent->visit([&](Node& n) {
            if (!found && &n != parent && n.name() == child && n.activeInHierarchy()) found = &n;
        });
        return found;
    }
    for (Node* root : m_engine.roots()) {
        if (!root) continue;
        std::vector<Node*> all;
        root->findAll(name, all);
        for (Node* n : all)
            if (n->activeInHierarchy()) return n;
    }
    return nullptr;
}

// Accepts "method" or "Type.method". The type is compared with the binding's resolvedType, while a
// prefix in the binding's own handler is cut off before the method names are compared. The
// argument is compared as text, so "07" does not match 7. On failure why is filled in and null
// returned.
Node* ScriptRunner::findButton(const std::string& handler, const std::string* arg, std::string& why) {
    std::string type, method = handler;
    if (auto dot = handler.find('.'); dot != std::string::npos) { type = handler.substr(0, dot); method = handler.substr(dot + 1); }
    auto matches = [&](const Binding& b) {
        std::string m = b.handler.substr(b.handler.find('.') == std::string::npos ? 0 : b.handler.find('.') + 1);
        if (m != method) return false;
        if (!type.empty() && b.resolvedType != type) return false;
        if (arg && (!b.arg || std::to_string(*b.arg) != *arg)) return false;
        return true;
    };
    // Topmost first: the hit list is in draw order.
    const auto& hits = m_engine.renderer().hitItems();
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        Node* n = it->node.get();
        // Entries whose node is gone or inactive, or which are clipped away entirely, offer
        // nothing to press.
        if (!n || !n->activeInHierarchy() || it->screen.intersect(it->clip).empty()) continue;
        if (n->button() && matches(n->button()->binding)) return n;
    }
    why = "no visible button bound to " + handler + (arg ? " " + *arg : "");
    return nullptr;
}

std::string ScriptRunner::tapAt(Vec2 px, Node* expect) {
    if (expect && !reaches(px, *expect)) {
        Node* top = m_engine.input().hitTest(m_engine.renderer().hitItems(), px);
        return "the tap does not reach " + expect->name() + (top ? " (" + top->name() + " is on top)" : "");
    }
    markAction();
    m_engine.input().pointerDown(px);
    frames(1);
    m_engine.input().pointerUp(px);
    frames(1);
    return {};
}

std::string ScriptRunner::expect(const std::vector<std::string>& a, const std::string& line) {
    if (a.size() == 2 && a[1] == "quit") return m_quitByGame ? "" : "the game is still running";
    if (a.size() == 2 && a[1] == "running") return m_quitByGame ? "the game quit" : "";
    if (a.size() < 3) return "expect needs a kind and a value";
    const std::string& kind = a[1];
    if (kind == "screen") {
        if (!m_engine.screens().lastError().empty()) return "layout error: " + m_engine.screens().lastError();
        if (m_engine.screens().activeName() == a[2]) return {};
        return "the screen is " + m_engine.screens().activeName() + ", not " + a[2];
    }
    if (kind == "clipboard") {
        if (!m_engine.services().shareKit) return "no share kit";
        std::string have = m_engine.services().shareKit->clipboardText(), want = rest(line, 2);
        return have == want ? "" : "the clipboard holds \"" + have + "\", not \"" + want + "\"";
    }
    if (kind == "time") {
        // Game time as a window leaves it: paused (time scale 0) or running (1).
        float scale = m_engine.clock().timeScale();
        if (a[2] == "paused") return scale == 0 ? "" : "game time runs (scale " + std::to_string(scale) + ")";
        if (a[2] == "running") return scale == 1 ? "" : "game time is paused (scale " + std::to_string(scale) + ")";
        return "expect time knows paused and running";
    }
    if (kind == "sprite") {
        // The picture a node shows: its full name ("Atlas/UI:075") or the sprite alone ("075").
        if (a.size() < 4) return "expect sprite needs NODE SPRITE";
        Node* n = findShown(a[2]);
        if (!n || !n->picture()) return a[2] + (n ? " has no picture" : " is not shown");
        const std::string& have = n->picture()->name();
        bool same = have == a[3] || (have.size() > a[3].size() && have.ends_with(a[3]) && have[have.size() - a[3].size() - 1] == ':');
        return same ? "" : a[2] + " shows " + have + ", not " + a[3];
    }
    if (kind == "shown") return findShown(a[2]) ? "" : a[2] + " is not shown";
    if (kind == "apart") {
        // Two shown nodes whose rectangles do not overlap: a button laid over a title, say.
        if (a.size() < 4) return "expect apart needs two node names";
        Node* x = findShown(a[2]);
        Node* y = findShown(a[3]);
        if (!x || !y) return (x ? a[3] : a[2]) + " is not shown";
        Rect r = x->worldRect().intersect(y->worldRect());
        return r.empty() ? "" : a[2] + " and " + a[3] + " overlap by " + std::to_string(int(r.w)) + " x " + std::to_string(int(r.h));
    }
    if (kind == "hidden") return findShown(a[2]) ? a[2] + " is shown" : "";
    if (kind == "text") {
        Node* n = findShown(a[2]);
        if (!n) return a[2] + " is not shown";
        std::string want = rest(line, 3);
        std::string have = n->inputField() ? n->inputField()->text : n->label() ? n->label()->text : "";
        return have == want ? "" : a[2] + " shows \"" + have + "\", not \"" + want + "\"";
    }
    if (kind == "pref") {
        if (a.size() < 4) return "expect pref needs KEY VALUE";
        auto v = m_engine.prefs().get(a[2]);
        std::string want = rest(line, 3);
        if (!v) return want == "absent" ? "" : a[2] + " is not stored";
        std::string have;
        if (auto* i = std::get_if<int>(&*v)) have = std::to_string(*i);
        else if (auto* f = std::get_if<float>(&*v)) {
            char* end = nullptr;
            double w = std::strtod(want.c_str(), &end);
            if (end && *end == 0 && std::abs(w - *f) < 1e-4) return {};
            have = std::to_string(*f);
        } else if (auto* s = std::get_if<std::string>(&*v)) have = *s;
        return have == want ? "" : a[2] + " is " + have + ", not " + want;
    }
    if (kind == "music") {
        RecordingAudioSystem* rec = m_engine.recordedAudio();
        if (!rec) return "no audio record (not headless)";
        std::string have = rec->currentMusic();
        if (a[2] == "none") return have.empty() ? "" : "music " + have + " is playing";
        return have == a[2] ? "" : "the music is " + (have.empty() ? std::string("none") : have) + ", not " + a[2];
    }
    if (kind == "sound") {
        RecordingAudioSystem* rec = m_engine.recordedAudio();
        if (!rec) return "no audio record (not headless)";
        // Only what was played after the last tap, key, drag or typing, and after the last
        // expectation that held: a sound from an earlier step proves nothing about this one.
        auto fx = rec->effectsPlayed();
        for (std::size_t i = m_effectsSeen; i < fx.size(); ++i)
            if (fx[i].clip == a[2]) return {};
        return "no " + a[2] + " was played since the last step";
    }
    if (kind == "opened") {
        const auto& opened = m_engine.device().openedAddresses();
        if (a[2] == "none") return opened.empty() ? "" : opened.front() + " was opened";
        for (auto& s : opened)
            if (s == a[2]) return {};
        return a[2] + " was not opened";
    }
    if (const ScriptExtensionFn* fn = m_engine.registry().scripts().expectation(kind)) return (*fn)(*this, a);
    return "unknown expectation " + kind;
}

std::string ScriptRunner::expectWithin(std::vector<std::string> a, std::string line) {
    // "... within S": keep trying, frame by frame, until it holds or S seconds have gone by, both
    // in frames (so a slow machine still gets S seconds of game) and on the wall clock (so work
    // done on worker threads, like a GIF, has its time).
    double within = 0;
    std::string seconds;
    if (a.size() >= 4 && a[a.size() - 2] == "within") {
        const std::string& n = seconds = a.back();
        auto [end, ec] = floatFromChars(n.data(), n.data() + n.size(), within);
        if (ec != std::errc() || end != n.data() + n.size() || !(within >= 0) || within > 3600)
            return "within needs seconds (0 to 3600), not " + n;
        a.resize(a.size() - 2);
        line = line.substr(0, line.rfind("within"));
    }
    const auto start = std::chrono::steady_clock::now();
    const int minFrames = int(std::ceil(within * 60));
    for (int i = 0;; ++i) {
        std::string err = expect(a, line);
        if (err.empty()) markAction();
        if (err.empty() || within == 0 || m_quitByGame) return err;
        bool framesDone = i >= minFrames;
        if (framesDone && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= within)
            return err + " (waited " + seconds + " s, " + std::to_string(i) + " frames)";
        frames(1);
        // Past the frames, wait for the wall clock without spinning.
        if (framesDone) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string ScriptRunner::dump(const std::filesystem::path& file) {
    std::function<nlohmann::json(Node&)> node = [&](Node& n) {
        nlohmann::json j;
        j["name"] = n.name();
        j["shown"] = n.activeSelf();
        Vec3 p = n.localPosition();
        j["position"] = {p.x, p.y, p.z};
        Vec3 s = n.localScale();
        j["scale"] = {s.x, s.y, s.z};
        j["sibling"] = n.siblingIndex();
        if (Picture* pic = n.picture()) {
            j["sprite"] = pic->name();
            char tint[16];
            auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
            std::snprintf(tint, sizeof tint, "#%02X%02X%02X%02X", byte(pic->tint.r), byte(pic->tint.g), byte(pic->tint.b),
                          byte(pic->tint.a));
            j["tint"] = tint;
            j["order"] = pic->order;
        }
        if (Label* l = n.label()) j["text"] = l->text;
        if (InputField* f = n.inputField()) j["text"] = f->text;
        j["children"] = nlohmann::json::array();
        for (std::size_t i = 0; i < n.childCount(); ++i)
            if (!n.child(i)->pendingDestroy()) j["children"].push_back(node(*n.child(i)));
        return j;
    };
    nlohmann::json out = nlohmann::json::array();
    for (Node* r : m_engine.roots())
        if (r) out.push_back(node(*r));
    std::ofstream f(file);
    if (!f) return "cannot write " + file.string();
    // Labels may hold anything a player typed: ill-formed bytes are written as U+FFFD.
    f << out.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return {};
}

std::string ScriptRunner::drop() {
    if (!m_held) return "no drag is held";
    markAction();
    m_engine.input().pointerUp(*m_held);
    m_held.reset();
    frames(1);
    return {};
}

std::string ScriptRunner::execute(const std::string& line) {
    // A line may call game code between frames (a handler, a game command): it reaches this engine.
    Engine::Scope in(m_engine);
    std::vector<std::string> a = splitScriptLine(line);
    if (a.empty()) return {};
    const std::string& cmd = a[0];
    if (cmd == "frames") {
        auto n = a.size() < 2 ? std::nullopt : parseInt(a[1]);
        if (!n || *n < 0) return "frames needs a count";
        frames(*n);
        return {};
    }
    if (cmd == "wait") {
        auto s = a.size() < 2 ? std::nullopt : parseDouble(a[1]);
        if (!s || *s < 0 || *s > 3600) return "wait needs seconds (0 to 3600)";
        frames(int(std::ceil(*s * 60 - 1e-6)));
        return {};
    }
    if (cmd == "tap" || cmd == "tap-now") {
        if (a.size() < 2) return cmd + " needs a handler";
        // Like a player, wait a moment for the button to appear (a window opening, say).
        std::string why;
        Node* b = nullptr;
        for (int i = 0; i <= kAppearFrames && !m_quitByGame; ++i) {
            if ((b = findButton(a[1], a.size() > 2 ? &a[2] : nullptr, why))) break;
            frames(1);
        }
        if (!b) return why;
        // tap-now presses at once, even while the button moves: for taps a player makes mid-animation.
        if (cmd == "tap-now") return tapAt(visibleCentre(*b), b);
        return tapNode(*b);
    }
    if (cmd == "tap-node") {
        if (a.size() < 2) return "tap-node needs a name";
        Node* n = nullptr;
        for (int i = 0; i <= kAppearFrames && !m_quitByGame; ++i) {
            if ((n = findShown(a[1])) && !n->worldRect().empty()) break;
            frames(1);
        }
        if (!n) return a[1] + " is not shown";
        return tapNode(*n);
    }
    if (cmd == "tap-at") {
        auto x = a.size() < 3 ? std::nullopt : parseDouble(a[1]), y = a.size() < 3 ? std::nullopt : parseDouble(a[2]);
        if (!x || !y) return "tap-at needs X Y";
        Vec2 px = m_engine.renderer().mainCamera().toScreen({float(*x), float(*y)});
        return tapAt(px, nullptr);
    }
    if (cmd == "wheel") {
        // wheel X Y NOTCHES [sideways]: a mouse wheel turned with the pointer at world X Y,
        // NOTCHES away from the player (negative: towards her), as the window's wheel events.
        auto x = a.size() < 4 ? std::nullopt : parseDouble(a[1]), y = a.size() < 4 ? std::nullopt : parseDouble(a[2]);
        auto notches = a.size() < 4 ? std::nullopt : parseDouble(a[3]);
        if (!x || !y || !notches) return "wheel needs X Y NOTCHES [sideways]";
        markAction();
        Vec2 px = m_engine.renderer().mainCamera().toScreen({float(*x), float(*y)});
        m_engine.input().wheel(px, {0, float(*notches)}, a.size() > 4 && a[4] == "sideways");
        frames(1);
        return {};
    }
    if (cmd == "drag-node" || cmd == "drag-hold") {
        // drag-hold stops before the release, so a screenshot can show the drag under way; drop ends it.
        if (a.size() < 4) return cmd + " needs NAME DX DY";
        if (m_held) return "a drag is still held (drop it first)";
        Node* n = findShown(a[1]);
        if (!n) return a[1] + " is not shown";
        auto dx = parseDouble(a[2]), dy = parseDouble(a[3]);
        auto stepArg = a.size() > 4 ? parseInt(a[4]) : std::optional<int>(10);
        if (!dx || !dy || !stepArg) return cmd + " needs NAME DX DY [STEPS] as numbers";
        int steps = std::clamp(*stepArg, 1, 600);
        Camera cam = m_engine.renderer().mainCamera();
        Vec2 start = visibleCentre(*n);
        Vec2 d{float(*dx) * cam.scale(), -float(*dy) * cam.scale()};
        markAction();
        m_engine.input().pointerDown(start);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            m_engine.input().pointerMove(start + d * (float(i) / steps));
            frames(1);
        }
        m_held = start + d;
        return cmd == "drag-hold" ? std::string() : drop();
    }
    if (cmd == "drop") return drop();
    if (cmd == "key") {
        // back (a phone's), escape (a keyboard's), and the focus keys: tab, shift-tab, the arrows,
        // enter (or space)
        using M = Input::FocusMove;
        const std::pair<const char*, M> moves[] = {{"tab", M::Next}, {"shift-tab", M::Previous}, {"left", M::Left},
                                                   {"right", M::Right}, {"up", M::Up}, {"down", M::Down}};
        std::string k = a.size() < 2 ? "" : a[1];
        markAction();
        if (k == "back") m_engine.input().backKey();
        else if (k == "escape") m_engine.input().backKey(true);
        else if (k == "enter" || k == "space") m_engine.input().pressFocus();
        else {
            auto it = std::find_if(std::begin(moves), std::end(moves), [&](const auto& m) { return k == m.first; });
            if (it == std::end(moves)) return "key knows back, escape, tab, shift-tab, left, right, up, down, enter, space";
            m_engine.input().moveFocus(it->second);
        }
        frames(1);
        return {};
    }
    if (cmd == "window") {
        // As the window system tells a hidden or minimised window, and one seen again.
        if (a.size() < 2 || (a[1] != "hidden" && a[1] != "shown")) return "window wants hidden or shown";
        m_engine.setHidden(a[1] == "hidden");
        frames(1);
        return {};
    }
    if (cmd == "type") {
        if (!m_engine.input().focusedField()) return "no text field has the focus";
        markAction();
        m_engine.input().textInput(rest(line, 1));
        frames(1);
        return {};
    }
    if (cmd == "expect") return expectWithin(a, line);
    if (cmd == "screenshot") {
        if (a.size() < 2) return "screenshot needs a file";
        Status s = savePngFile(m_engine.renderer().readPixels(), a[1]);
        return s ? "" : s.error();
    }
    if (cmd == "dump") {
        if (a.size() < 2) return "dump needs a file";
        return dump(a[1]);
    }
    if (cmd == "restart") {
        // A second launch on the same saved data, optionally in another system language.
        // restart [--kill] [LOCALE]: --kill ends the run as a killed process would.
        bool killed = a.size() > 1 && a[1] == "--kill";
        std::size_t localeAt = killed ? 2 : 1;
        Status s = m_engine.restart(a.size() > localeAt ? a[localeAt] : std::string(), killed);
        if (!s) return "restart failed: " + s.error();
        frames(1);
        return {};
    }
    if (cmd == "set-pref") {
        // A value stored as it might be found on a device (an older build's, or edited by hand):
        // written at once, so a `restart` reads it.
        if (a.size() < 4) return "set-pref needs KEY int|float|string VALUE";
        std::string value = rest(line, 3);
        PrefValue v{std::string()};
        if (a[2] == "int") {
            auto i = parseInt(value);
            if (!i) return "set-pref int needs a whole number, not " + value;
            v = PrefValue(*i);
        } else if (a[2] == "float") {
            auto f = parseDouble(value);
            if (!f) return "set-pref float needs a number, not " + value;
            v = PrefValue(float(*f));
        } else if (a[2] == "string") {
            v = PrefValue(value);
        } else {
            return "set-pref knows int, float and string, not " + a[2];
        }
        m_engine.prefs().set(a[1], std::move(v));
        Status s = m_engine.prefs().flush();
        return s ? "" : "set-pref: " + s.error();
    }
    if (cmd == "opener") {
        // The program addresses are handed to from now on, started even in a headless run: a
        // missing one, or one that fails, shows what the player is told.
        if (a.size() != 2) return "opener needs a program name";
        m_engine.device().setOpener(a[1]);
        return {};
    }
    if (cmd == "quit") {
        m_stopped = true;
        return {};
    }
    if (const ScriptExtensionFn* fn = m_engine.registry().scripts().command(cmd)) return (*fn)(*this, a);
    return "unknown command " + cmd;
}

std::optional<int> ScriptRunner::runLine(const std::vector<std::string>& lines, std::size_t i, const std::string& source) {
    auto isCommand = [](const std::string& l) {
        auto first = l.find_first_not_of(" \t");
        return first != std::string::npos && l[first] != '#';
    };
    auto expectsQuit = [](const std::string& l) {
        std::vector<std::string> w = splitScriptLine(l);
        return w.size() >= 2 && w[0] == "expect" && w[1] == "quit";
    };
    if (i >= lines.size()) return 0;
    const std::string& line = lines[i];
    if (!isCommand(line)) return std::nullopt;
    std::string err = execute(line);
    if (!err.empty() && !m_quitByGame) {
        m_out << source << ":" << i + 1 << ": " << line << "\n  failed: " << err << "\n";
        return 1;
    }
    if (m_quitByGame) {
        // Quitting is a result a script states: the next line must be `expect quit`, so a
        // script that ends on the menu cannot pass whether or not the game quit.
        if (expectsQuit(line)) {
            m_out << "quit by game\n";
            return 0;
        }
        std::size_t next = i + 1;
        while (next < lines.size() && !isCommand(lines[next])) ++next;
        if (next < lines.size() && expectsQuit(lines[next])) {
            m_out << "quit by game\n";
            return 0;
        }
        m_out << source << ":" << i + 1 << ": " << line << "\n  failed: the game quit here"
              << (next < lines.size() ? ", but the script goes on: " + lines[next] : std::string(", and the script does not expect it"))
              << " (write `expect quit` after the step that quits)\n";
        return 1;
    }
    if (m_stopped) return 0;
    return std::nullopt;
}

int ScriptRunner::runLines(const std::vector<std::string>& lines, const std::string& source) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::optional<int> end = runLine(lines, i, source)) return *end;
    return 0;
}

// Reads the whole script before running its first line, so a command that changes the file does
// not affect this run. An unreadable file counts as a failure, 1.
int ScriptRunner::runFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        m_out << "cannot read the script " << file.string() << "\n";
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return runLines(lines, file.string());
}

} // namespace pw
