// SPDX-License-Identifier: MIT
#pragma once
// The platform's online-services layer, started once at launch. The game uses nothing it returns;
// the desktop build has no such service, so initialising completes at once with success.

#include <string>

#include "platform/base/result.h"

namespace pw {

class OnlineServices {
public:
    virtual ~OnlineServices() = default;
    /// Starts initialisation for an environment ("production"); poll finished() from the frame loop.
    virtual void initialize(const std::string& environment) = 0;
    virtual bool finished() const = 0;
    virtual Status outcome() const = 0;
};

/// The desktop layer: nothing to reach, so it is ready as soon as it is asked.
class DesktopOnlineServices final : public OnlineServices {
public:
    void initialize(const std::string& environment) override { m_environment = environment; m_finished = true; }
    bool finished() const override { return m_finished; }
    Status outcome() const override { return {}; }
    const std::string& environment() const { return m_environment; }

private:
    std::string m_environment;
    bool m_finished = false;
};

} // namespace pw
