// SPDX-License-Identifier: MIT
#pragma once
// Characters that live a little in the scene editor: placed girls blink now and then and breathe
// gently, a tapped pet wags, hops or purrs (with its sound), a new speech bubble pops in.
//
// It only watches the scene's layers of placed girls, pets and bubbles; it places nothing and
// keeps no record. Everything runs on game time and is deterministic (phases come from the
// frame clock and each node's order, never from a random source). Whenever game time stands
// still (a window is open) or a picture, movie or screenshot is being taken, every character is
// put back at rest at once: eyes open, in place, at full size. So no picture, GIF frame, saved
// position or thumbnail ever holds a closed eye or a pet in mid-hop.

#include <cstdint>
#include <vector>

#include "platform/base/vec.h"
#include "platform/node/node_ref.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class SceneController;

/// What a tapped pet does; by its place in the pet list, so each pet always answers alike.
enum class PetReaction { Wag, Hop, Purr };
PetReaction PetReactionOf(int iPetEntry);

/// The blink, breath and reaction curves, as pure functions of time so tests can read them.
namespace scene_life {
inline constexpr float kBlinkSeconds = 0.12f;    // eyes shut this long
inline constexpr float kEyesShut = 0.15f;        // eye height while shut, of its open height
inline constexpr float kBreathSeconds = 3.6f;    // one breath
inline constexpr float kBreathUnits = 1.6f;      // how far she rises and sinks
inline constexpr float kReactionSeconds = 0.7f;
inline constexpr float kPopSeconds = 0.28f;
/// Seconds between blinks of the girl at this place (3 to 5.1 s: girls side by side never blink together).
float BlinkInterval(int iPlace);
/// Whether the eyes are shut `age` seconds after the girl was placed.
bool EyesShut(float age, int iPlace);
/// How far up the girl is `age` seconds in (units), a slow sine.
float BreathOffset(float age);
/// A reaction `t` seconds in: the pet's offset (units) and its scale factors.
struct Pose {
    pw::Vec2 offset;
    pw::Vec2 scale{1, 1};
};
Pose ReactionPose(PetReaction r, float t);
/// A new bubble's size factor `t` seconds after it appeared: from 0.55 over its full size and back.
float PopScale(float t);
} // namespace scene_life

class SceneLifeController final : public pw::Controller {
public:
    SceneController* SC_Controller = nullptr;
    pw::NodeRef GO_Avatar;
    pw::NodeRef GO_Pet;
    pw::NodeRef GO_SpeechBubble;

    void onFrame(const pw::FrameTime& t) override;
    void teardown() override;
    static void Bind(pw::Binder<SceneLifeController>& b);
    /// Takes back what this controller has done to `n` now (an offset, a size), so a record of
    /// the scene holds where and how large the thing rests.
    void AtRest(const pw::Node& n, pw::Vec2& position, float& scale) const;

private:
    /// What the controller last changed on a node, so it can be taken back exactly.
    struct Applied {
        pw::Vec2 offset;
        pw::Vec2 scale{1, 1};
    };
    struct Girl {
        pw::NodeRef root, figure, eyes;
        float age = 0;
        Applied figureDone, eyesDone;
    };
    struct Pet {
        pw::NodeRef node;
        int iEntry = 0;
        float reaction = -1;   // seconds into the current reaction; < 0: at rest
        Applied done;
    };
    struct Bubble {
        pw::NodeRef node;
        float t = 0;
        Applied done;
    };

    void Discover();
    void RestAll();
    void WatchTaps();
    void React(Pet& pet);
    static void Apply(pw::Node& n, Applied& done, Applied want);

    std::vector<Girl> m_girls;
    std::vector<Pet> m_pets;
    std::vector<Bubble> m_bubbles;
    bool m_seenFirstFrame = false;
    bool m_pressed = false;
    pw::Vec2 m_pressAt;
    std::uint64_t m_pressKey = 0;
};
