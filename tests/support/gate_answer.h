// SPDX-License-Identifier: MIT
#pragma once
// Answering the parental gate as a grown-up (or a guessing child) would: typing digits.

#include <string>

#include "platform/engine/engine.h"

namespace pwtest {

/// Types `digits` into the shown gate and lets a frame pass.
inline void typeIntoGate(pw::Engine& e, const std::string& digits) {
    e.input().textInput(digits);
    e.step();
}
/// The right digits for the question shown.
inline void answerGate(pw::Engine& e) { typeIntoGate(e, e.gate().answer()); }
/// Three digits that are not the answer (its last digit changed).
inline void answerGateWrongly(pw::Engine& e) {
    std::string w = e.gate().answer();
    if (w.empty()) w = "000";   // during a break: the digits are dropped anyway
    w.back() = char('0' + (w.back() - '0' + 1) % 10);
    typeIntoGate(e, w);
}

} // namespace pwtest
