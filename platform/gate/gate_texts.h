// SPDX-License-Identifier: MIT
#pragma once
// What the parental gate says, in one language. The game fills it from its own message table
// (the engine knows no messages); without it the gate speaks English.

#include <array>
#include <string>

namespace pw {

struct GateTexts {
    std::string title = "For grown-ups";
    std::string why = "This opens a page outside the game.\nA grown-up can answer the question to go on.";
    std::string prompt = "Multiply and enter the answer:";
    std::string product = "{a} times {b}";   // {a} and {b} become number words
    std::string tryAgain = "Try again";
    // Shown instead of the question while the gate waits; {time} becomes minutes:seconds.
    std::string wait = "Time for a little break!\nThe question comes back in {time}.";
    // The words of the numbers a question uses (see ParentalGate::kFactors); others stay empty.
    std::array<std::string, 20> numbers{"", "", "", "", "", "", "six", "seven", "eight", "nine",
                                        "", "", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
                                        "seventeen", "eighteen", "nineteen"};
};

} // namespace pw
