// SPDX-License-Identifier: MIT
#include "platform/screen/game_context.h"

namespace pw {
namespace {
// Per thread, never shared: each engine sets itself here while it runs on this thread.
thread_local GameContext* t_current = nullptr;
} // namespace

GameContext* GameContext::current() { return t_current; }

GameContext::Scope::Scope(GameContext* context) : m_previous(t_current) { t_current = context; }

GameContext::Scope::~Scope() { t_current = m_previous; }

void GameContext::makeCurrent(GameContext* context) { t_current = context; }

void GameContext::release(GameContext* context) {
    if (t_current == context) t_current = nullptr;
}

} // namespace pw
