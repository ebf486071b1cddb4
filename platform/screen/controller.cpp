// SPDX-License-Identifier: MIT
#include "platform/screen/controller.h"

#include "platform/time/frame_time.h"

namespace pw {

// Routines are started with the controller as owner, and both teardown and the destructor cancel
// by that owner, so a freed controller leaves none running; without services there is nothing to
// cancel.
Controller::~Controller() {
    if (m_services && m_services->routines) m_services->routines->cancel(this);
}

std::uint64_t Controller::startRoutine(Routine routine) {
    return m_services->routines->start(this, std::move(routine), m_services->clock->now().frame);
}

void Controller::stopRoutine(std::uint64_t id) { m_services->routines->stop(id); }
void Controller::stopAllRoutines() { m_services->routines->cancel(this); }

void Controller::onTeardown() {
    stopAllRoutines();
    teardown();
}

} // namespace pw
