// SPDX-License-Identifier: MIT
#include "platform/gate/parental_gate.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/input/widgets.h"
#include "platform/node/tween.h"
#include "platform/prefs/pref_store.h"
#include "platform/screen/resources.h"
#include "platform/time/frame_time.h"

namespace pw {
namespace {

constexpr Color kPlum{0x6B / 255.f, 0x4A / 255.f, 0x7A / 255.f, 1};
constexpr Color kWrong{0xD0 / 255.f, 0x3A / 255.f, 0x6A / 255.f, 1};

// The parent owns the new node; the returned pointer only serves to go on building it.
Node* add(Node& parent, std::string name, Vec2 position, Vec2 size) {
    auto n = std::make_unique<Node>(std::move(name));
    n->setLocalPosition({position.x, position.y, 0});
    n->setSize(size);
    return parent.addChild(std::move(n));
}

void picture(Node& n, Resources& res, std::string_view sprite) { n.addPicture().setSprite(res.picture(sprite)); }

Label& label(Node& n, float size, Color color, bool bold, bool wrap) {
    Label& l = n.addLabel();
    l.fontSize = size;
    l.color = color;
    l.bold = bold;
    l.wrap = wrap;
    return l;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Every pair of factors whose product has three digits.
std::vector<std::pair<int, int>> factorPairs() {
    std::vector<std::pair<int, int>> pairs;
    for (int teen = ParentalGate::kTeenFrom; teen <= ParentalGate::kTeenTo; ++teen)
        for (int digit = ParentalGate::kDigitFrom; digit <= ParentalGate::kDigitTo; ++digit)
            if (teen * digit >= 100) pairs.emplace_back(teen, digit);
    return pairs;
}

std::string minutesAndSeconds(float seconds) {
    int whole = int(std::ceil(seconds));
    std::string s = std::to_string(whole % 60);
    return std::to_string(whole / 60) + ":" + (s.size() < 2 ? "0" : "") + s;
}

} // namespace

ParentalGate::ParentalGate(Input& input, FrameClock& clock, Tweens& tweens, Resources& resources, RandomSource& random,
                           std::function<PrefStore*()> store)
    : m_input(input), m_clock(clock), m_tweens(tweens), m_resources(resources), m_random(random), m_store(std::move(store)),
      m_root(std::make_unique<Node>("ParentalGate")) {
    build();
    m_root->setActive(false);
    loadState();
}

float ParentalGate::waitFor(int missedOpenings) {
    if (missedOpenings < kMissedOpeningsBeforeWait) return 0;
    float wait = kFirstWaitSeconds;
    for (int i = kMissedOpeningsBeforeWait; i < missedOpenings && wait < kLongestWaitSeconds; ++i) wait *= 2;
    return std::min(wait, kLongestWaitSeconds);
}

void ParentalGate::loadState() {
    PrefStore* store = m_store ? m_store() : nullptr;
    if (!store) return;
    // Values from outside the game are brought within what the gate itself writes: a count no
    // one reaches by hand, a break no longer than the longest (NaN reads as the longest).
    m_missedOpenings = std::clamp(store->getInt(kMissedOpeningsKey, 0), 0, kMostMissedOpenings);
    float wait = store->getFloat(kWaitKey, 0);
    m_waitLeft = std::isnan(wait) ? kLongestWaitSeconds : std::clamp(wait, 0.f, kLongestWaitSeconds);
    m_waitShown = -1;
}

void ParentalGate::saveState() { keep(); }

void ParentalGate::keep() {
    PrefStore* store = m_store ? m_store() : nullptr;
    if (!store) return;
    // An opening with a miss that has not ended yet keeps the break it will bring, so that
    // quitting or killing the game mid-opening does not escape it.
    float wait = m_waitLeft;
    if (shown() && m_wrong > 0) wait = std::max(wait, waitFor(m_missedOpenings));
    if (store->getInt(kMissedOpeningsKey, 0) == m_missedOpenings && store->getFloat(kWaitKey, 0) == wait) return;
    store->setInt(kMissedOpeningsKey, m_missedOpenings);
    store->setFloat(kWaitKey, wait);
    if (Status s = store->flush(); !s) logWarning("parental gate: the break could not be kept: " + s.error());
}

ParentalGate::~ParentalGate() = default;

void ParentalGate::build() {
    Node& r = *m_root;
    Resources& res = m_resources;
    // The backdrop covers the whole window, bars included: a tap on it cancels, and nothing
    // below can be reached through it.
    Node* back = add(r, "GO_GatePanel", {}, {2880, 5120});
    picture(*back, res, "Atlas/UI:Backdrop");
    back->addButton().onClick = [this] { cancel(); };

    m_window = add(r, "GO_GateWindow", {}, {620, 760});
    picture(*m_window, res, "Atlas/UI:Window");
    Node* ribbon = add(*m_window, "Ribbon", {0, 332}, {440, 96});
    picture(*ribbon, res, "Atlas/UI:Ribbon");
    m_title = add(*ribbon, "Txt_GateTitle", {}, {400, 80});
    label(*m_title, 34, Color::white(), true, false);
    Node* close = add(*m_window, "ButtonGateClose", {262, 330}, {84, 84});
    picture(*close, res, "Atlas/UI:Close");
    close->addButton().onClick = [this] { cancel(); };

    m_why = add(*m_window, "Txt_GateWhy", {0, 240}, {560, 88});
    label(*m_why, 22, kPlum, false, true);
    m_question = add(*m_window, "Txt_GateQuestion", {0, 150}, {560, 84});
    label(*m_question, 32, kPlum, true, true);

    Node* box = add(*m_window, "GO_GateEntry", {0, 60}, {300, 88});
    picture(*box, res, "Atlas/UI:Panel_Small");
    m_entered = add(*box, "Txt_GateEntered", {0, 6}, {280, 80});
    label(*m_entered, 52, kPlum, true, false);
    // Typing goes through a digits-only field, so a keyboard works as well as the pad.
    m_field = add(*box, "IF_GateAnswer", {}, {300, 88});
    InputField& f = m_field->addInputField();
    f.digitsOnly = true;
    f.maxLength = kDigits;

    m_tryAgain = add(*m_window, "Txt_GateTryAgain", {0, -2}, {560, 40});
    label(*m_tryAgain, 28, kWrong, true, false);

    // 1 2 3 / 4 5 6 / 7 8 9 / erase 0: the pad of a phone, digits readable in every language.
    const char* colours[] = {"Atlas/UI:Button_Sky_Small", "Atlas/UI:Button_Mint_Small", "Atlas/UI:Button_Lavender_Small"};
    for (int i = 0; i < 11; ++i) {
        int digit = i < 9 ? i + 1 : 0;
        int row = i < 9 ? i / 3 : 3, col = i < 9 ? i % 3 : 1;
        Vec2 at{-172.f + 172.f * col, -64.f - 84.f * row};
        Node* b = add(*m_window, "ButtonGateDigit" + std::to_string(digit), at, {160, 76});
        picture(*b, res, colours[row % 3]);
        b->addButton().onClick = [this, digit] { pressDigit(digit); };
        m_keys.push_back(b->ref());
        Node* t = add(*b, "Txt_Digit", {0, 2}, {150, 70});
        label(*t, 44, Color::white(), true, false).setText(std::to_string(digit));
    }
    Node* erase = add(*m_window, "ButtonGateErase", {-172, -316}, {160, 76});
    picture(*erase, res, "Atlas/UI:Button_Peach_Small");
    erase->addButton().onClick = [this] {
        if (m_field) backspaceField(*m_field);
    };
    m_keys.push_back(erase->ref());
    Node* arrow = add(*erase, "Icon", {}, {64, 64});
    picture(*arrow, res, "Atlas/UI:Arrow_Left");
}

bool ParentalGate::ask(std::function<void()> pass, std::string why) {
    if (shown() || !pass) return false;
    m_pass = std::move(pass);
    m_wrong = 0;
    m_current = m_texts ? m_texts() : GateTexts{};
    if (!why.empty()) m_current.why = std::move(why);
    applyTexts();
    m_tryAgain->label()->setText("");
    if (waiting()) showWait();
    else newQuestion();
    m_focusBefore = m_input.focusedField() ? m_input.focusedField()->ref() : NodeRef();
    m_root->setActive(true);
    // It grows in like the game's windows do.
    m_tweens.kill(*m_window);
    m_window->setLocalScale({0.8f, 0.8f, 1});
    m_tweens.scale(*m_window, {1, 1, 1}, kOpenSeconds, Ease::OutBack, Clock::Real);
    m_input.setModalRoot(m_root.get());
    m_input.focus(m_field.get());
    m_clock.holdGameTime(true);
    return true;
}

void ParentalGate::applyTexts() {
    m_title->label()->setText(m_current.title);
    m_why->label()->setText(m_current.why);
}

void ParentalGate::newQuestion() {
    static const std::vector<std::pair<int, int>> pairs = factorPairs();
    auto [teen, digit] = pairs[std::size_t(m_random.below(int(pairs.size())))];
    bool teenFirst = m_random.below(2) == 0;
    m_answer = std::to_string(teen * digit);
    auto word = [&](int n) {
        const std::string& w = m_current.numbers[std::size_t(n)];
        return w.empty() ? GateTexts{}.numbers[std::size_t(n)] : w;
    };
    std::string product = m_current.product;
    replaceAll(product, "{a}", word(teenFirst ? teen : digit));
    replaceAll(product, "{b}", word(teenFirst ? digit : teen));
    m_question->label()->setText(m_current.prompt + "\n" + product);
    m_waitShown = -1;
    dimPad(false);
    setFieldText(*m_field, "");
    showEntered();
}

void ParentalGate::dimPad(bool dim) {
    // The keys fade while a break lasts, so it is plain that tapping them does nothing.
    for (NodeRef& key : m_keys)
        if (Node* k = key.get(); k && k->picture()) k->picture()->tint.a = dim ? 0.45f : 1.f;
}

void ParentalGate::showWait() {
    m_answer.clear();
    dimPad(true);
    int seconds = int(std::ceil(m_waitLeft));
    if (seconds != m_waitShown) {
        std::string text = m_current.wait;
        replaceAll(text, "{time}", minutesAndSeconds(m_waitLeft));
        m_question->label()->setText(text);
        m_waitShown = seconds;
    }
    if (!m_field->inputField()->text.empty()) setFieldText(*m_field, "");
    showEntered();
}

// Pads the entry with underscores to its full length: after typing 4 the box reads "4  _  _".
void ParentalGate::showEntered() {
    const std::string& t = m_field->inputField()->text;
    std::string shown;
    for (int i = 0; i < kDigits; ++i) {
        if (i) shown += "  ";
        shown += i < int(t.size()) ? t[std::size_t(i)] : '_';
    }
    m_entered->label()->setText(shown);
}

void ParentalGate::pressDigit(int digit) {
    if (!shown() || waiting() || digit < 0 || digit > 9) return;
    typeIntoField(*m_field, std::to_string(digit));
}

void ParentalGate::update(const FrameTime& time) {
    // The break counts down on real time whether the gate is shown or not.
    if (m_waitLeft > 0) {
        m_waitLeft = std::max(0.f, m_waitLeft - time.realDelta);
        if (m_waitLeft == 0) {
            keep();
            if (shown()) {
                m_tryAgain->label()->setText("");
                newQuestion();
            }
        }
    }
    if (!shown()) return;
    // Back belongs to the gate while it is shown: it cancels, and the screen below never sees it.
    if (m_input.backPressed()) {
        m_input.consumeBack();
        cancel();
        return;
    }
    // Enter or a click elsewhere may have taken the focus away; typing keeps going to the gate.
    if (m_input.focusedField() != m_field) m_input.focus(m_field.get());
    if (waiting()) {
        showWait();   // typing is dropped until the break ends
        return;
    }
    const std::string& t = m_field->inputField()->text;
    showEntered();
    if (int(t.size()) < kDigits) return;
    if (t == m_answer) {
        // A grown-up got through: the run of misses ends.
        m_wrong = 0;
        m_missedOpenings = 0;
        m_waitLeft = 0;
        keep();
        auto pass = std::move(m_pass);
        close();
        pass();
        return;
    }
    if (m_wrong++ == 0) {
        m_missedOpenings = std::min(m_missedOpenings + 1, kMostMissedOpenings);
        keep();
    }
    if (m_wrong >= kTries) {
        close();
        return;
    }
    m_tryAgain->label()->setText(m_current.tryAgain);
    newQuestion();
}

void ParentalGate::cancel() {
    if (shown()) close();
}

void ParentalGate::close() {
    // An opening that ends with a miss and no right answer may bring a break.
    if (m_wrong > 0 && waitFor(m_missedOpenings) > m_waitLeft) {
        m_waitLeft = waitFor(m_missedOpenings);
        m_waitShown = -1;
    }
    m_wrong = 0;
    m_pass = nullptr;
    keep();
    m_answer.clear();
    setFieldText(*m_field, "");
    m_input.unfocus();
    m_input.setModalRoot(nullptr);
    m_tweens.kill(*m_window);
    m_window->setLocalScale({1, 1, 1});
    m_root->setActive(false);
    m_clock.holdGameTime(false);
    if (Node* f = m_focusBefore.get()) m_input.focus(f);
    m_focusBefore = {};
}

} // namespace pw
