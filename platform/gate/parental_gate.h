// SPDX-License-Identifier: MIT
#pragma once
// The parental gate: before the game opens anything outside itself, a small window over the
// current screen asks a grown-up to multiply two numbers written as words in the player's
// language ("fourteen times eight") and enter the product on a digit pad. A product of a teen and a
// digit is quick for a grown-up and out of reach of a young reader, the pad shows plain digits in
// every language, every answer has three digits (1 in 1000 for a guess), and a new question each
// time means a child cannot learn the answer by watching. While it is shown, nothing below takes
// input and game time stands still; a right answer lets the address through, three wrong answers,
// the close button, Back or a tap outside close it with nothing opened.
//
// Guessing is slowed on real time: after three openings in a row that ended with a wrong answer
// and no right one, the gate takes a break before it asks again (30 s, then twice as long after
// each further such opening, at most 15 minutes) and shows how long is left instead of the
// question. A right answer ends the run of misses. The misses and the time left are kept in the
// store, so closing the gate, the game or killing it does not end a break early.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/random.h"
#include "platform/gate/gate_texts.h"
#include "platform/node/node.h"
#include "platform/time/frame_time.h"

namespace pw {

class Input;
class FrameClock;
class PrefStore;
class Resources;
class Tweens;

class ParentalGate {
public:
    static constexpr int kDigits = 3;
    static constexpr int kTries = 3;
    /// Openings in a row that end with a miss before the first break.
    static constexpr int kMissedOpeningsBeforeWait = 3;
    /// The first break and the longest, in seconds of real time.
    static constexpr float kFirstWaitSeconds = 30;
    static constexpr float kLongestWaitSeconds = 15 * 60;
    static constexpr int kMostMissedOpenings = 1'000'000;   // counted no further
    /// The factors a question multiplies: a teen and a digit whose product has three digits.
    static constexpr int kTeenFrom = 12, kTeenTo = 19, kDigitFrom = 6, kDigitTo = 9;

    /// Seconds the card takes to grow in, on real time (game time is held while it shows).
    static constexpr float kOpenSeconds = 0.2f;

    /// Store keys: openings in a row that ended with a miss, and the seconds of break left.
    static constexpr const char* kMissedOpeningsKey = "ParentalGateMissedOpenings";
    static constexpr const char* kWaitKey = "ParentalGateWaitSeconds";

    /// `store` gives the store the misses are kept in (it may change, or be null, over a run).
    ParentalGate(Input& input, FrameClock& clock, Tweens& tweens, Resources& resources, RandomSource& random,
                 std::function<PrefStore*()> store = {});
    ~ParentalGate();

    /// The game's texts for the current language, asked each time the gate opens.
    void setTexts(std::function<GateTexts()> texts) { m_texts = std::move(texts); }
    /// Shows the gate; `pass` runs once after a right answer, never otherwise. False (and
    /// nothing shown) while the gate is already asking. `why`, when given, says what the answer
    /// lets through instead of the texts' usual sentence (a page outside the game).
    bool ask(std::function<void()> pass, std::string why = {});
    bool shown() const { return m_pass != nullptr; }

    /// Once a frame, after input is routed and before the screens: answers, Back, closing, and
    /// the break's countdown on the frame's real time (shown or not).
    void update(const FrameTime& t);
    /// The gate's nodes, drawn over everything else.
    Node& root() { return *m_root; }

    /// Reads the misses and the break left from the store (at start, and after it was reopened).
    void loadState();
    /// Writes the break left to the store (the game going to the background or quitting).
    void saveState();

    /// The break after `missedOpenings` openings in a row ended with a miss: 0 before the third.
    static float waitFor(int missedOpenings);

    // For checks: the digits that answer the current question ("" during a break), the wrong
    // answers of this opening, the openings missed in a row and the break's seconds left.
    const std::string& answer() const { return m_answer; }
    int wrongAnswers() const { return m_wrong; }
    int missedOpenings() const { return m_missedOpenings; }
    float waitLeft() const { return m_waitLeft; }
    bool waiting() const { return m_waitLeft > 0; }
    /// What a tap on the pad does.
    void pressDigit(int digit);
    void cancel();

private:
    void build();
    void newQuestion();
    void showWait();
    void dimPad(bool dim);
    void applyTexts();
    void close();
    void showEntered();
    void keep();

    Input& m_input;
    FrameClock& m_clock;
    Tweens& m_tweens;
    Resources& m_resources;
    RandomSource& m_random;
    std::function<PrefStore*()> m_store;
    std::function<GateTexts()> m_texts;
    GateTexts m_current;
    std::function<void()> m_pass;
    std::unique_ptr<Node> m_root;
    NodeRef m_window;
    NodeRef m_field;
    NodeRef m_entered;
    NodeRef m_question;
    NodeRef m_title;
    NodeRef m_why;
    NodeRef m_tryAgain;
    NodeRef m_focusBefore;
    std::vector<NodeRef> m_keys;   // the pad's digits and erase key
    std::string m_answer;
    int m_wrong = 0;
    int m_missedOpenings = 0;
    float m_waitLeft = 0;
    int m_waitShown = -1;   // whole seconds of the countdown on screen, -1 when none is
};

} // namespace pw
