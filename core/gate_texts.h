// SPDX-License-Identifier: MIT
#pragma once
// The parental gate's texts in the player's language, from the game's message table: the engine
// asks for them each time the gate opens, so a language change shows at the next question.

#include "platform/gate/gate_texts.h"

class MessageTable;

pw::GateTexts GateTextsFor(const MessageTable& table, int language);
