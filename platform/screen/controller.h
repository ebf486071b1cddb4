// SPDX-License-Identifier: MIT
#pragma once
// Base of the game's controllers: a behaviour on a node that reaches the engine through
// Services and owns its routines (cancelled when it is torn down).

#include "platform/node/behaviour.h"
#include "platform/node/node.h"
#include "platform/screen/services.h"
#include "platform/time/routine.h"

namespace pw {

class Controller : public Behaviour {
public:
    ~Controller() override;

    Services& services() const { return *m_services; }
    FrameClock& clock() const { return *m_services->clock; }
    Tweens& tweens() const { return *m_services->tweens; }
    Resources& resources() const { return *m_services->resources; }
    ScreenManager& screens() const { return *m_services->screens; }
    Input& input() const { return *m_services->input; }
    PrefStore& prefs() const { return *m_services->prefs; }
    Device& device() const { return *m_services->device; }
    AudioSystem& audio() const { return *m_services->audio; }

    /// Starts a routine owned by this controller; it runs now until its first wait.
    std::uint64_t startRoutine(Routine routine);
    void stopRoutine(std::uint64_t id);
    void stopAllRoutines();

    /// Game code overrides teardown(); the engine's part (routines) runs first.
    void onTeardown() final;
    virtual void teardown() {}

    Services* m_services = nullptr;
};

} // namespace pw
