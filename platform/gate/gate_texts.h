#pragma once
// What the parental gate says, in one language. The game fills it from its own message table
// (the engine knows no messages); without it the gate speaks English.

#include <array>
#include <string>

namespace pw {

struct GateTexts {
    std::string title = "For grown-ups";
    std::string why = "This opens a page outside the game.\nA grown-up can enter the numbers to go on.";
    std::string prompt = "Enter the numbers:";
    std::string separator = ", ";      // between the number words
    std::string tryAgain = "Try again";
    std::array<std::string, 10> digits{"zero", "one", "two", "three", "four",
                                       "five", "six", "seven", "eight", "nine"};
};

} // namespace pw
