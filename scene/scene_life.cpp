// SPDX-License-Identifier: MIT
#include "scene/scene_life.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "catalogue/resource_paths.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/screen/binder_impl.h"
#include "platform/services/frame_grabber.h"
#include "scene/scene_controller.h"

namespace {
constexpr float kTapSlop = 16;   // units the finger may move and still tap
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// The visit can't be stopped early, so the `!found` test keeps the first match in visiting order.
// Null when neither name occurs.
pw::Node* FindNamed(pw::Node& root, std::string_view a, std::string_view b) {
    pw::Node* found = nullptr;
    root.visit([&](pw::Node& n) {
        if (!found && (n.name() == a || n.name() == b)) found = &n;
    });
    return found;
}

// The pet's place in its list, from the code its picture or animation is named after ("C" +
// three digits + mark); 0 when it cannot be read.
int PetEntryOf(pw::Node& n) {
    std::string name;
    // A clip wins over a still picture, and the picture is not tried when the clip's name can't be
    // read.
    if (const pw::AnimationPlayer* a = n.animation(); a && a->clip) name = std::string(PictureName(a->clip->path));
    else if (const pw::Picture* p = n.picture()) name = p->name();
    if (name.size() < 4 || name[0] != 'C') return 0;
    int v = 0;
    for (int i = 1; i < 4; ++i) {
        if (name[std::size_t(i)] < '0' || name[std::size_t(i)] > '9') return 0;
        // "C023" builds 0, 2, 23. Whatever follows the three digits is ignored. An unreadable name
        // gives 0, which is also a real entry, so such a pet purrs.
        v = v * 10 + (name[std::size_t(i)] - '0');
    }
    return v;
}
} // namespace

PetReaction PetReactionOf(int iPetEntry) {
    // Cats purr, dogs wag; the rest hop, and every third of them wags instead so not all alike.
    switch (iPetEntry) {
    // The listed entries must stay ahead of the remainder rule: by it 0 would wag and 22 and 23
    // would hop. Of the others, 3 wags and 4 hops.
    case 0:
    case 22: return PetReaction::Purr;
    case 1:
    case 23: return PetReaction::Wag;
    default: return iPetEntry % 3 == 0 ? PetReaction::Wag : PetReaction::Hop;
    }
}

namespace scene_life {

// 5 and 8 share no factor, so eight places in a row get eight different intervals between 3.0 and
// 5.1 s and the girls don't blink together: place 0 gives 3.0, place 1 gives 4.5, place 2 gives
// 3.6.
float BlinkInterval(int iPlace) { return 3.f + float((iPlace * 5) % 8) * 0.3f; }

bool EyesShut(float age, int iPlace) {
    const float every = BlinkInterval(iPlace);
    // The first blink comes a while after she is placed, never at once.
    const float into = std::fmod(age, every);
    return age >= every && into < kBlinkSeconds;
}

// Starts at 0, peaks at kBreathUnits halfway through a breath and returns to 0. It is never
// negative, so a new girl starts from her rest position without a jump.
float BreathOffset(float age) { return kBreathUnits * 0.5f * (1 - std::cos(kTau * age / kBreathSeconds)); }

Pose ReactionPose(PetReaction r, float t) {
    Pose p;
    if (t < 0 || t >= kReactionSeconds) return p;
    const float fade = 1 - t / kReactionSeconds;
    switch (r) {
    // The absolute sine makes two arches from one full turn, peaking at 26 and then 14.3 units.
    // The height factor changes at half time, where the sine is zero, so the switch does not show.
    case PetReaction::Hop:
        // Two hops, the second lower; moved only, never resized, so it costs no new drawings.
        p.offset.y = 26.f * std::abs(std::sin(kTau * t / kReactionSeconds)) * (t < kReactionSeconds / 2 ? 1.f : 0.55f);
        break;
    // Width and height swing against each other four times a second; the fade brings both back to
    // 1 by the end.
    case PetReaction::Wag:
        p.scale = {1 + 0.07f * fade * std::sin(kTau * 4 * t), 1 - 0.03f * fade * std::sin(kTau * 4 * t)};
        break;
    // The sideways tremble needs the fade to end at rest; the swelling does not, as its half sine
    // goes from 1 to 1.04 and back by itself.
    case PetReaction::Purr:
        p.offset.x = 1.5f * fade * std::sin(kTau * 22 * t);
        p.scale = {1 + 0.04f * std::sin(std::numbers::pi_v<float> * t / kReactionSeconds),
                   1 + 0.04f * std::sin(std::numbers::pi_v<float> * t / kReactionSeconds)};
        break;
    }
    return p;
}

// Runs from 0.55 at t = 0 to about 1.05 a little past halfway, then to 1. It never reaches zero,
// which matters because Apply later divides by the scale it applied.
float PopScale(float t) {
    if (t >= kPopSeconds) return 1;
    const float u = std::max(t, 0.f) / kPopSeconds;
    // Out-back: past full size a little, then settling.
    const float c1 = 1.9f, c3 = c1 + 1;
    const float back = 1 + c3 * std::pow(u - 1, 3.f) + c1 * std::pow(u - 1, 2.f);
    return 0.55f + 0.45f * back;
}

} // namespace scene_life

using namespace scene_life;

// Takes out what was applied last and puts in the new pose, so moves made by others in between
// survive: at y 100 with 4 applied, dragged to 150, a wanted 10 gives 156. Scale is a factor, so a
// mirrored node keeps its negative x.
void SceneLifeController::Apply(pw::Node& n, Applied& done, Applied want) {
    pw::Vec3 p = n.localPosition();
    n.setLocalPosition({p.x - done.offset.x + want.offset.x, p.y - done.offset.y + want.offset.y, p.z});
    pw::Vec3 s = n.localScale();
    n.setLocalScale({s.x / done.scale.x * want.scale.x, s.y / done.scale.y * want.scale.y, s.z});
    done = want;
}

// Corrects the caller's values and leaves the node alone. `scale` must have been read from the
// node's y, since a wag stretches x and y differently. Girls need no entry here: their motion sits
// on child nodes, not on the placed root.
void SceneLifeController::AtRest(const pw::Node& n, pw::Vec2& position, float& scale) const {
    auto undo = [&](const Applied& done) {
        position = {position.x - done.offset.x, position.y - done.offset.y};
        if (done.scale.y != 0) scale /= done.scale.y;
    };
    for (const Pet& p : m_pets)
        if (p.node.get() == &n) undo(p.done);
    for (const Bubble& b : m_bubbles)
        if (b.node.get() == &n) undo(b.done);
}

// Reactions and pops are ended, not paused, while a girl's age is kept, so her breathing goes on
// from the same phase afterwards.
void SceneLifeController::RestAll() {
    for (Girl& g : m_girls) {
        if (pw::Node* f = g.figure.get()) Apply(*f, g.figureDone, {});
        if (pw::Node* e = g.eyes.get()) Apply(*e, g.eyesDone, {});
    }
    for (Pet& p : m_pets) {
        if (pw::Node* n = p.node.get()) Apply(*n, p.done, {});
        p.reaction = -1;
    }
    for (Bubble& b : m_bubbles) {
        if (pw::Node* n = b.node.get()) Apply(*n, b.done, {});
        b.t = kPopSeconds;
    }
}

// Polls the layers each frame, so code that places or deletes nodes need not report it. Erasing a
// girl shifts the later ones down a place, which changes their blink interval.
void SceneLifeController::Discover() {
    std::erase_if(m_girls, [](const Girl& g) { return !g.root; });
    std::erase_if(m_pets, [](const Pet& p) { return !p.node; });
    std::erase_if(m_bubbles, [](const Bubble& b) { return !b.node; });
    if (pw::Node* layer = GO_Avatar.get())
        for (std::size_t i = 0; i < layer->childCount(); ++i) {
            pw::Node* n = layer->child(i);
            // The figure is taken from child 0, so a root without children is passed over and
            // looked at again next frame.
            if (!n->activeSelf() || n->pendingDestroy() || n->childCount() == 0) continue;
            if (std::any_of(m_girls.begin(), m_girls.end(), [&](const Girl& g) { return g.root.get() == n; })) continue;
            Girl g;
            g.root = n->ref();
            g.figure = n->child(0)->ref();
            if (pw::Node* eyes = FindNamed(*n->child(0), "Sprite_EyeBase", "GO_EyeBase")) g.eyes = eyes->ref();
            m_girls.push_back(std::move(g));
        }
    if (pw::Node* layer = GO_Pet.get())
        for (std::size_t i = 0; i < layer->childCount(); ++i) {
            pw::Node* n = layer->child(i);
            if (!n->activeSelf() || n->pendingDestroy()) continue;
            if (std::any_of(m_pets.begin(), m_pets.end(), [&](const Pet& p) { return p.node.get() == n; })) continue;
            // The entry is read once, when the pet is first seen active; a picture changed later
            // does not change its reaction. -1 means no reaction is running.
            m_pets.push_back(Pet{n->ref(), PetEntryOf(*n), -1, {}});
        }
    if (pw::Node* layer = GO_SpeechBubble.get())
        for (std::size_t i = 0; i < layer->childCount(); ++i) {
            pw::Node* n = layer->child(i);
            if (!n->activeSelf() || n->pendingDestroy()) continue;
            if (std::any_of(m_bubbles.begin(), m_bubbles.end(), [&](const Bubble& b) { return b.node.get() == n; })) continue;
            // The bubbles of the scene the editor opens with are simply there; later ones pop in.
            m_bubbles.push_back(Bubble{n->ref(), m_seenFirstFrame ? 0.f : kPopSeconds, {}});
        }
}

void SceneLifeController::WatchTaps() {
    // A tap is a press and a release in about the same place; the grab itself is the
    // drag-and-drop controller's, this only watches which pet was pressed.
    const pw::Input& in = input();
    if (in.pointerHeld() && !m_pressed) {
        m_pressed = true;
        m_pressKey = 0;
        m_pressAt = in.pointerWorld();
        if (services().physics) {
            std::vector<std::uint64_t> hits = services().physics->queryPoint(m_pressAt.x, m_pressAt.y);
            // Only the last hit counts. If it belongs to something other than a pet, no pet
            // matches on release.
            if (!hits.empty()) m_pressKey = hits.back();
        }
    }
    if (!m_pressed) return;
    pw::Vec2 d = in.pointerWorld() - m_pressAt;
    // Clearing the key is final for this press: moving back does not make it a tap again. An
    // offset of (12, 10) still taps, (12, 12) does not.
    if (d.x * d.x + d.y * d.y > kTapSlop * kTapSlop) m_pressKey = 0;   // moved away: a drag
    if (in.pointerHeld()) return;
    m_pressed = false;
    if (m_pressKey == 0) return;
    for (Pet& p : m_pets)
        if (p.node && p.node.key() == m_pressKey) React(p);
}

// Tapping a reacting pet restarts it from 0; Apply swaps out the pose still on the node, so
// nothing adds up.
void SceneLifeController::React(Pet& pet) {
    pet.reaction = 0;
    // The node's sounds, in the layout's order: purr, wag, hop.
    std::size_t which = 0;
    switch (PetReactionOf(pet.iEntry)) {
    case PetReaction::Purr: which = 0; break;
    case PetReaction::Wag: which = 1; break;
    case PetReaction::Hop: which = 2; break;
    }
    auto& sounds = node()->audio();
    // A sound missing from the node is skipped and the motion still plays.
    if (which < sounds.size() && sounds[which].player) sounds[which].player->play();
}

void SceneLifeController::onFrame(const pw::FrameTime& t) {
    Discover();
    // Set only after Discover, or the bubbles present at opening would pop in too.
    m_seenFirstFrame = true;
    const bool capturing = (SC_Controller && SC_Controller->GetTakingPicture()) ||
                           (services().frameGrabber && services().frameGrabber->waiting());
    // Paused or captured frames must show the scene at rest. Discover has already run, so a bubble
    // first seen now is finished by RestAll and never pops.
    if (t.gameDelta <= 0 || capturing) {
        RestAll();
        m_pressed = false;
        return;
    }
    WatchTaps();
    for (std::size_t i = 0; i < m_girls.size(); ++i) {
        Girl& g = m_girls[i];
        g.age += t.gameDelta;
        // In half-unit steps: between them nothing moves, so a still scene stays still for the renderer.
        const float rise = std::round(BreathOffset(g.age) * 2) / 2;
        if (pw::Node* f = g.figure.get()) Apply(*f, g.figureDone, {{0, rise}, {1, 1}});
        if (pw::Node* e = g.eyes.get())
            Apply(*e, g.eyesDone, {{}, {1, EyesShut(g.age, int(i)) ? kEyesShut : 1.f}});
    }
    for (Pet& p : m_pets) {
        pw::Node* n = p.node.get();
        if (!n || p.reaction < 0) continue;
        p.reaction += t.gameDelta;
        // The rest pose is applied once here; afterwards the negative reaction keeps this loop off
        // the node.
        if (p.reaction >= kReactionSeconds) {
            Apply(*n, p.done, {});
            p.reaction = -1;
            continue;
        }
        Pose pose = ReactionPose(PetReactionOf(p.iEntry), p.reaction);
        Apply(*n, p.done, {pose.offset, pose.scale});
    }
    for (Bubble& b : m_bubbles) {
        pw::Node* n = b.node.get();
        // The step that passes kPopSeconds still runs and gets exactly 1 from PopScale, so the
        // bubble ends at full size before it is skipped.
        if (!n || b.t >= kPopSeconds) continue;
        b.t += t.gameDelta;
        float s = PopScale(b.t);
        Apply(*n, b.done, {{}, {s, s}});
    }
}

void SceneLifeController::teardown() {
    m_girls.clear();
    m_pets.clear();
    m_bubbles.clear();
}

// Discover passes over a layer that is not bound, and onFrame does without SC_Controller when it
// is null.
void SceneLifeController::Bind(pw::Binder<SceneLifeController>& b) {
    BIND_CONTROLLER(b, SC_Controller);
    BIND_NODE(b, GO_Avatar);
    BIND_NODE(b, GO_Pet);
    BIND_NODE(b, GO_SpeechBubble);
}
