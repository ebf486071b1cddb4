// SPDX-License-Identifier: MIT
#include "help/first_hint_controller.h"

#include <algorithm>
#include <cmath>

#include "core/singleton.h"
#include "platform/base/log.h"
#include "platform/base/parse_number.h"
#include "platform/gate/parental_gate.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/services.h"
#include "platform/time/frame_time.h"

namespace {

// Shows a hand that acts out a scripted list of taps and drags, over and over, until the player
// presses for the first time. At start the script is parsed and the stored flag is read; if both
// allow it, the RunHand routine loops over the moves and poses the hand through Place. Meanwhile
// onFrame watches for the press and calls Finish, which stops the routine and stores the flag as
// 0. An open window or the parental gate interrupts the loop, which later begins again at the
// first move.
constexpr float kMoveSeconds = 0.7f;    // gliding to the next place
constexpr float kPressSeconds = 0.18f;  // pressing down, and letting go
constexpr float kDragSeconds = 1.1f;
constexpr float kRestSeconds = 0.45f;   // after each move
constexpr float kLoopRestSeconds = 1.4f;
constexpr float kPressedScale = 0.82f;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Splits on runs of spaces by trimming before each word, so no empty word comes out; blank text
// gives an empty list.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    while (!(s = Trim(s)).empty()) {
        std::size_t end = s.find(' ');
        out.emplace_back(s.substr(0, end));
        s = end == std::string_view::npos ? std::string_view() : s.substr(end);
    }
    return out;
}

// Eases in and out: the slope is zero at both ends, and 0.25 gives about 0.16. Input outside 0 to
// 1 is clamped.
float Smooth(float k) {
    k = std::clamp(k, 0.f, 1.f);
    return k * k * (3 - 2 * k);
}

} // namespace

// Reads entries parted by semicolons: "tap A; drag A B" gives two moves. Blank entries are
// skipped, but one malformed entry discards the whole list, so a script never plays in part.
std::vector<FirstHintController::Move> FirstHintController::ParseMoves(std::string_view text) {
    std::vector<Move> moves;
    while (!text.empty()) {
        std::size_t end = text.find(';');
        std::vector<std::string> w = Words(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (w.empty()) continue;
        if (w[0] == "tap" && w.size() == 2) moves.push_back({false, w[1], ""});
        else if (w[0] == "drag" && w.size() == 3) moves.push_back({true, w[1], w[2]});
        else return {};
    }
    return moves;
}

void FirstHintController::start() {
    m_moves = ParseMoves(sMoves);
    if (m_moves.empty() && !sMoves.empty()) pw::logError("first hint: cannot read the moves \"" + sMoves + "\"");
    // A flag not stored yet reads as 1, so the hint runs until Finish has written 0.
    bActive = !sFlag.empty() && !m_moves.empty() && GO_Hand && prefs().getInt(sFlag, 1) != 0;
    if (GO_Hand) GO_Hand->setActive(false);
    if (GO_HintItem) GO_HintItem->setActive(false);
    if (!bActive) return;
    // Never in the way of a tap.
    for (const pw::NodeRef& n : {GO_Hand, GO_HintItem})
        if (n && n->picture()) n->picture()->raycastTarget = false;
    startRoutine(RunHand());
}

bool FirstHintController::WindowShown() const {
    const Singleton* s = Singleton::instance;
    bool gate = services().parentalGate && services().parentalGate->shown();
    return gate || (s && (s->bShowSettingPopup || s->bShowInfoPopup || s->bShowTutorialPopup || s->bShowMoreAppsPopup ||
                          s->bShowReviewPopup));
}

void FirstHintController::onFrame(const pw::FrameTime&) {
    if (!bActive) return;
    // The first press in the editor itself (not on a window above it) is the player's own move.
    bool held = input().pointerHeld();
    // Counts only the start of a press, and tests the window state of the previous frame, so a
    // press that closes a window is not taken for the player's own move.
    if (held && !m_heldBefore && !m_windowBefore) Finish();
    m_heldBefore = held;
    m_windowBefore = WindowShown();
}

void FirstHintController::teardown() { bActive = false; }

void FirstHintController::Finish() {
    bActive = false;
    // The routine stops before the nodes are hidden, since a later Place could show the carried
    // item again.
    stopAllRoutines();
    if (GO_Hand) GO_Hand->setActive(false);
    if (GO_HintItem) GO_HintItem->setActive(false);
    // Kept at once: the store is not flushed again before a kill.
    if (pw::Status s = prefs().writeNow({{sFlag, pw::PrefValue(0)}}); !s) pw::logError("first hint: " + s.error());
}

// Takes either a pair of numbers, as in "120,-40", or a node name searched from the topmost node.
// A pair that does not parse is tried as a name; if nothing is found, the result is 0, 0.
pw::Vec2 FirstHintController::Target(const std::string& where) const {
    if (std::size_t comma = where.find(','); comma != std::string::npos) {
        auto x = pw::parseDouble(std::string_view(where).substr(0, comma));
        auto y = pw::parseDouble(std::string_view(where).substr(comma + 1));
        if (x && y) return {float(*x), float(*y)};
    }
    pw::Node* root = node();
    while (root->parent()) root = root->parent();
    if (pw::Node* n = root->find(where)) {
        pw::Vec3 p = n->worldPosition();
        return {p.x, p.y};
    }
    return {0, 0};
}

void FirstHintController::Place(pw::Vec2 tip, float press, float carried) {
    pw::Node* hand = GO_Hand.get();
    if (!hand) return;
    // Full press gives scale 0.82. The tip offset shrinks with it, so the fingertip stays on the
    // target: an offset of 50 becomes 41.
    float s = 1 - (1 - kPressedScale) * press;
    hand->setLocalPosition({tip.x - fTipX * s, tip.y - fTipY * s, 0});
    hand->setLocalScale({s, s, 1});
    // The item a drag carries hangs under the fingertip; 0 is not held (hidden).
    if (pw::Node* item = GO_HintItem.get()) {
        item->setActive(carried > 0);
        item->setLocalPosition({tip.x, tip.y, 0});
        item->setLocalScale({carried, carried, 1});
    }
}

pw::Routine FirstHintController::RunHand() {
    for (;;) {
        if (GO_Hand) GO_Hand->setActive(false);
        if (GO_HintItem) GO_HintItem->setActive(false);
        co_await pw::WaitUntil{[this] { return !WindowShown(); }};
        co_await pw::WaitSeconds{0.6f};
        if (!GO_Hand) co_return;
        // There is a first move here, because start launches the routine only with a list that is
        // not empty.
        pw::Vec2 at = Target(m_moves.front().sFrom);
        at.y -= 160;   // comes in from below the first place
        Place(at, 0, 0);
        GO_Hand->setActive(true);
        bool interrupted = false;
        for (std::size_t i = 0; i < m_moves.size() && !interrupted; ++i) {
            const Move& m = m_moves[i];
            // Each phase is driven frame by frame on game time: from, to, seconds, pressed from, to.
            // A drag picks the item up as it presses and drops it into the target as it lets go.
            struct Phase {
                pw::Vec2 from, to;
                float seconds, pressFrom, pressTo, carryFrom = 0, carryTo = 0;
            };
            // Places are looked up anew for each move, so a node that has shifted since the last
            // loop is still hit.
            pw::Vec2 a = Target(m.sFrom);
            float carry = m.bDrag ? 1.f : 0.f;
            // A tap carries 0 throughout, which keeps the item hidden.
            std::vector<Phase> phases = {{at, a, kMoveSeconds, 0, 0}, {a, a, kPressSeconds, 0, 1, carry, carry}};
            pw::Vec2 end = a;
            if (m.bDrag) {
                end = Target(m.sTo);
                phases.push_back({a, end, kDragSeconds, 1, 1, 1, 1});
            }
            phases.push_back({end, end, kPressSeconds, 1, 0, carry, 0});
            phases.push_back({end, end, kRestSeconds, 0, 0});
            for (const Phase& ph : phases) {
                float t = 0;
                // The last step of a phase stays short of its end pose; the first step of the next
                // phase, at t = 0, sets it. The closing rest thus also hides a dropped item.
                while (t < ph.seconds) {
                    if (!GO_Hand || WindowShown()) { interrupted = true; break; }
                    float k = Smooth(t / ph.seconds);
                    Place({ph.from.x + (ph.to.x - ph.from.x) * k, ph.from.y + (ph.to.y - ph.from.y) * k},
                          ph.pressFrom + (ph.pressTo - ph.pressFrom) * k, ph.carryFrom + (ph.carryTo - ph.carryFrom) * k);
                    co_await pw::NextFrame{};
                    t += clock().now().gameDelta;
                }
                if (interrupted) break;
            }
            at = end;
        }
        if (GO_Hand) GO_Hand->setActive(false);
        if (GO_HintItem) GO_HintItem->setActive(false);
        // After an interruption this pause is skipped, as the wait at the top of the loop already
        // holds until the window closes.
        if (!interrupted) co_await pw::WaitSeconds{kLoopRestSeconds};
    }
}

void FirstHintController::Bind(pw::Binder<FirstHintController>& b) {
    BIND_NODE(b, GO_Hand);
    BIND_OPTIONAL_NODE(b, GO_HintItem);
    BIND_VALUE(b, sFlag);
    BIND_VALUE(b, sMoves);
    BIND_VALUE(b, fTipX);
    BIND_VALUE(b, fTipY);
}
