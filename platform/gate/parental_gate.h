#pragma once
// The parental gate: before the game opens anything outside itself, a small window over the
// current screen asks for three numbers written as words in the player's language ("seven, two,
// four") to be entered on a digit pad. Reading number words is easy for a grown-up and out of
// reach of a young child, the pad shows plain digits in every language, and a new question each
// time means a child cannot learn the answer by watching. While it is shown, nothing below takes
// input and game time stands still; a right answer lets the address through, three wrong answers,
// the close button, Back or a tap outside close it with nothing opened. Nothing is stored.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/random.h"
#include "platform/gate/gate_texts.h"
#include "platform/node/node.h"

namespace pw {

class Input;
class FrameClock;
class Resources;
class Tweens;

class ParentalGate {
public:
    static constexpr int kDigits = 3;
    static constexpr int kTries = 3;

    /// Seconds the card takes to grow in, on real time (game time is held while it shows).
    static constexpr float kOpenSeconds = 0.2f;

    ParentalGate(Input& input, FrameClock& clock, Tweens& tweens, Resources& resources, RandomSource& random);
    ~ParentalGate();

    /// The game's texts for the current language, asked each time the gate opens.
    void setTexts(std::function<GateTexts()> texts) { m_texts = std::move(texts); }
    /// Shows the gate; `pass` runs once after a right answer, never otherwise. False (and
    /// nothing shown) while the gate is already asking.
    bool ask(std::function<void()> pass);
    bool shown() const { return m_pass != nullptr; }

    /// Once a frame, after input is routed and before the screens: answers, Back, closing.
    void update();
    /// The gate's nodes, drawn over everything else.
    Node& root() { return *m_root; }

    // For checks: the digits that answer the current question, and the wrong answers so far.
    const std::string& answer() const { return m_answer; }
    int wrongAnswers() const { return m_wrong; }
    /// What a tap on the pad does.
    void pressDigit(int digit);
    void cancel();

private:
    void build();
    void newQuestion();
    void applyTexts();
    void close();
    void showEntered();

    Input& m_input;
    FrameClock& m_clock;
    Tweens& m_tweens;
    Resources& m_resources;
    RandomSource& m_random;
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
    std::string m_answer;
    int m_wrong = 0;
};

} // namespace pw
