// SPDX-License-Identifier: MIT
// Pointer routing: a tap clicks the button under it, a drag past the threshold does not, drag
// handlers get the movement, the topmost picture takes the press, scroll views coast or stop.
#include <functional>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/widgets.h"
#include "platform/render/camera.h"

namespace {

struct Scene {
    pw::Node root{"Root"};
    pw::Input input;
    pw::Camera cam = pw::Camera::letterbox(720, 1280);
    std::vector<pw::HitItem> hits;
    pw::FrameClock clock;

    pw::Node* add(pw::Node& parent, const char* name, pw::Vec2 pos, pw::Vec2 size) {
        auto n = std::make_unique<pw::Node>(name);
        n->setLocalPosition({pos.x, pos.y, 0});
        n->setSize(size);
        return parent.addChild(std::move(n));
    }
    // What the renderer would list: every node in tree order (later is on top).
    void listHits() {
        hits.clear();
        root.visit([&](pw::Node& n) {
            pw::Rect w = n.worldRect();
            pw::Vec2 a = cam.toScreen({w.x, w.y + w.h}), b = cam.toScreen({w.x + w.w, w.y});
            hits.push_back({n.ref(), {a.x, a.y, b.x - a.x, b.y - a.y}, cam.viewport});
        });
    }
    void frame(float seconds = 1.f / 60) { listHits(); input.process(hits, cam, clock.advance(seconds)); }
    pw::Vec2 px(float x, float y) { return cam.toScreen({x, y}); }
};

TEST(InputRoutingTest, ATapClicksAndADragPastTheThresholdDoesNot) {
    Scene s;
    s.input.setDragThreshold(20);
    pw::Node* b = s.add(s.root, "Button", {0, 0}, {200, 100});
    int clicks = 0;
    b->addButton().onClick = [&] { ++clicks; };
    // The empty handler makes the button a drag target too, so that a tap and a drag compete for
    // the same press.
    b->handlers().onDrag = [](const pw::PointerEvent&) {};

    s.input.pointerDown(s.px(0, 0)); s.frame();
    s.input.pointerMove(s.px(10, 0)); s.frame();   // within the threshold: still a tap
    s.input.pointerUp(s.px(10, 0)); s.frame();
    EXPECT_EQ(clicks, 1);

    s.input.pointerDown(s.px(0, 0)); s.frame();
    // 50 is past the threshold of 20 but still over the button, so only the drag can have
    // cancelled the click.
    s.input.pointerMove(s.px(50, 0)); s.frame();
    s.input.pointerUp(s.px(50, 0)); s.frame();
    EXPECT_EQ(clicks, 1) << "a drag is not a click";

    s.input.pointerDown(s.px(0, 0)); s.frame();
    s.input.pointerUp(s.px(300, 300)); s.frame();
    EXPECT_EQ(clicks, 1) << "released away from the button";
}

TEST(InputRoutingTest, HandlersSeeDownBeginDragDragAndUpWithWorldMovement) {
    Scene s;
    s.input.setDragThreshold(5);
    pw::Node* item = s.add(s.root, "Item", {100, 100}, {120, 120});
    std::vector<std::string> log;
    float moved = 0;
    item->handlers().onDown = [&](const pw::PointerEvent&) { log.push_back("down"); };
    item->handlers().onBeginDrag = [&](const pw::PointerEvent&) { log.push_back("begin"); };
    // Summed rather than logged: four moves of 10 must add up to 40 world units, including the
    // first one, which crosses the threshold of 5 and starts the drag.
    item->handlers().onDrag = [&](const pw::PointerEvent& e) { moved += e.delta.x; };
    item->handlers().onUp = [&](const pw::PointerEvent&) { log.push_back("up"); };
    s.input.pointerDown(s.px(100, 100)); s.frame();
    for (int i = 1; i <= 4; ++i) { s.input.pointerMove(s.px(100 + 10 * i, 100)); s.frame(); }
    s.input.pointerUp(s.px(140, 100)); s.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "up"}));
    EXPECT_NEAR(moved, 40, 0.5f);
}

TEST(InputRoutingTest, TheTopmostPictureTakesThePressSoAWindowBlocksWhatIsBehind) {
    Scene s;
    pw::Node* back = s.add(s.root, "Behind", {0, 0}, {300, 300});
    int clicks = 0;
    back->addButton().onClick = [&] { ++clicks; };
    // Added after the button and therefore on top of it. It has a picture but no button or
    // handler, and that must be enough to keep the press from going through.
    pw::Node* window = s.add(s.root, "Window", {0, 0}, {400, 400});
    window->addPicture();
    s.input.pointerDown(s.px(0, 0)); s.frame();
    s.input.pointerUp(s.px(0, 0)); s.frame();
    EXPECT_EQ(clicks, 0);
    // The same tap must reach the button once the window is inactive, which shows that the window
    // was what blocked it.
    window->setActive(false);
    s.input.pointerDown(s.px(0, 0)); s.frame();
    s.input.pointerUp(s.px(0, 0)); s.frame();
    EXPECT_EQ(clicks, 1);
}

TEST(InputRoutingTest, ScrollViewsCoastOnlyWithInertiaAndStopAtTheirEnds) {
    for (bool inertia : {true, false}) {
        Scene s;
        s.input.setDragThreshold(5);
        pw::Node* view = s.add(s.root, "Scroll", {0, 0}, {400, 100});
        // The content is 1600 wider than the view, so the drag of 100 to the left covers only a
        // small part of the range and leaves room to coast.
        pw::Node* content = s.add(*view, "Content", {0, 0}, {2000, 100});
        pw::ScrollView& sv = view->addScrollView();
        sv.content = content->ref();
        sv.inertia = inertia;
        pw::setScrollNormalized(*view, {0, 0});
        s.input.pointerDown(s.px(100, 0)); s.frame();
        for (int i = 1; i <= 5; ++i) { s.input.pointerMove(s.px(100 - 20 * i, 0)); s.frame(); }
        s.input.pointerUp(s.px(0, 0)); s.frame();
        // Taken after the frame that handled the release; the 30 frames that follow are half a
        // second in which no event arrives.
        float atRelease = pw::scrollNormalized(*view).x;
        EXPECT_GT(atRelease, 0);
        for (int i = 0; i < 30; ++i) s.frame();
        float later = pw::scrollNormalized(*view).x;
        if (inertia) EXPECT_GT(later, atRelease);
        else EXPECT_EQ(later, atRelease);
        EXPECT_LE(later, 1.0f);
    }
}

// A fling feels the same at any frame rate: the finger moves 600 units a second for a fifth of a
// second and lets go, and the list comes to rest at the same place at 30, 60 and 120 frames a
// second (within what stepping the slow-down frame by frame makes differ).
TEST(InputRoutingTest, AFlingCoastsAsFarAtAnyFrameRate) {
    std::vector<float> restAt;
    for (int rate : {30, 60, 120}) {
        Scene s;
        s.input.setDragThreshold(2);   // under the first move's length at every rate
        pw::Node* view = s.add(s.root, "Scroll", {0, 0}, {400, 100});
        pw::Node* content = s.add(*view, "Content", {0, 0}, {40000, 100});
        pw::ScrollView& sv = view->addScrollView();
        sv.content = content->ref();
        pw::setScrollNormalized(*view, {0, 0});
        const float dt = 1.f / float(rate);
        const float startX = content->localPosition().x;
        s.input.pointerDown(s.px(100, 0)); s.frame(dt);
        const int frames = rate / 5;
        for (int i = 1; i <= frames; ++i) {
            s.input.pointerMove(s.px(100 - 120.f * float(i) / float(frames), 0));
            s.frame(dt);
        }
        s.input.pointerUp(s.px(-20, 0)); s.frame(dt);
        for (int i = 0; i < rate * 4; ++i) s.frame(dt);
        EXPECT_EQ(sv.velocity.x, 0) << rate << " Hz: at rest after four seconds";
        restAt.push_back(startX - content->localPosition().x);
    }
    // Coasting from 600 units a second with 0.135 of the speed left after each second goes 300
    // units (600 / -ln 0.135) further than the 120 dragged.
    for (float at : restAt) EXPECT_NEAR(at, 420, 5) << "30, 60, 120 Hz: " << restAt[0] << ", " << restAt[1] << ", " << restAt[2];
}

// The wheel scrolls the nearest scroll view under the pointer: a list up and down, a row of
// categories sideways (by the plain wheel too, since it has no other way), Shift for sideways,
// and nothing where the pointer is over no scroll view.
TEST(InputRoutingTest, TheWheelScrollsWhatIsUnderThePointer) {
    struct Case {
        bool horizontal, vertical;
        pw::Vec2 at, notches;
        bool sideways;
        float dx, dy;   // expected movement of the content
    } cases[] = {
        {false, true, {0, 0}, {0, -1}, false, 0, 120},    // towards oneself: what lies below comes up
        {false, true, {0, 0}, {0, 1}, false, 0, -120},
        {false, true, {0, 0}, {0, -1}, true, 0, 0},       // Shift over a list that cannot go sideways
        {true, false, {0, 0}, {0, -1}, false, -120, 0},   // a row: the plain wheel goes right
        {true, false, {0, 0}, {0, -1}, true, -120, 0},
        {true, false, {0, 0}, {1, 0}, false, -120, 0},    // a sideways wheel
        {true, true, {0, 0}, {0, -1}, true, -120, 0},     // Shift on a view that goes both ways
        {true, true, {0, 0}, {0, -0.5f}, false, 0, 60},   // a touchpad's fraction
        {false, true, {0, 500}, {0, -1}, false, 0, 0},    // not over the view
    };
    for (const Case& c : cases) {
        Scene s;
        pw::Node* view = s.add(s.root, "Scroll", {0, 0}, {400, 400});
        pw::Node* content = s.add(*view, "Content", {0, 0}, {800, 800});
        pw::Node* cell = s.add(*content, "Cell", {0, 0}, {100, 100});   // the pointer lands on a cell
        cell->addButton();
        pw::ScrollView& sv = view->addScrollView();
        sv.content = content->ref();
        sv.horizontal = c.horizontal;
        sv.vertical = c.vertical;
        s.input.wheel(s.px(c.at.x, c.at.y), c.notches, c.sideways);
        s.frame();
        pw::Vec3 p = content->localPosition();
        EXPECT_FLOAT_EQ(p.x, c.dx) << c.horizontal << c.vertical << " " << c.notches.x << "," << c.notches.y << c.sideways;
        EXPECT_FLOAT_EQ(p.y, c.dy) << c.horizontal << c.vertical << " " << c.notches.x << "," << c.notches.y << c.sideways;
    }
}

// Tab goes through the buttons that can be pressed in reading order, the arrows to the nearest
// one that way, Enter presses the focused one; a button under a window is skipped, and the
// pointer hides the focus until the keyboard is used again.
TEST(InputRoutingTest, KeyboardFocusMovesOverPressableButtonsAndPresses) {
    Scene s;
    std::string pressed;
    auto button = [&](const char* name, pw::Vec2 at) {
        pw::Node* b = s.add(s.root, name, at, {100, 80});
        b->addButton().onClick = [&pressed, name] { pressed += name; };
        return b;
    };
    // Two rows: A B C on top, D below A; E is hidden, F lies under a window.
    button("A", {-200, 300});
    button("B", {0, 310});   // a little off the row: still the same row
    button("C", {200, 300});
    button("D", {-200, 0});
    button("E", {0, 0})->setActive(false);
    button("F", {200, -300});
    s.add(s.root, "Window", {200, -300}, {300, 300});   // later in the tree: on top of F
    using M = pw::Input::FocusMove;
    auto focus = [&] {
        s.frame();
        pw::Node* f = s.input.keyboardFocus();
        return f ? f->name() : std::string("none");
    };
    EXPECT_EQ(focus(), "none");
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        s.input.moveFocus(M::Next);
        order.push_back(focus());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D", "A"}));
    s.input.moveFocus(M::Previous);
    EXPECT_EQ(focus(), "D");
    s.input.moveFocus(M::Up);
    EXPECT_EQ(focus(), "A");
    s.input.moveFocus(M::Right);
    EXPECT_EQ(focus(), "B");
    s.input.moveFocus(M::Right);
    EXPECT_EQ(focus(), "C");
    s.input.moveFocus(M::Right);   // nothing further: stays
    EXPECT_EQ(focus(), "C");
    s.input.moveFocus(M::Down);    // F is covered: D is the one below
    EXPECT_EQ(focus(), "D");
    s.input.pressFocus();
    s.frame();
    EXPECT_EQ(pressed, "D");
    // The pointer hides it; a press then presses nothing.
    s.input.pointerDown(s.px(300, 600)); s.frame();
    s.input.pointerUp(s.px(300, 600)); s.frame();
    EXPECT_EQ(focus(), "none");
    s.input.pressFocus();
    s.frame();
    EXPECT_EQ(pressed, "D");
}

TEST(InputRoutingTest, BackIsTrueOnlyInTheFrameItWentDown) {
    Scene s;
    // The key is queued before the frame; the first process call reports it and the second has to
    // clear it.
    s.input.backKey();
    s.frame();
    EXPECT_TRUE(s.input.backPressed());
    s.frame();
    EXPECT_FALSE(s.input.backPressed());
}

TEST(InputRoutingTest, FieldsTakeDigitsOnlyAndTheirLengthLimit) {
    Scene s;
    pw::Node* field = s.add(s.root, "Field", {0, 0}, {300, 80});
    pw::InputField& f = field->addInputField();
    f.maxLength = 3;
    f.digitsOnly = true;
    std::string ended;
    f.onEndEdit = [&](const std::string& t) { ended = t; };
    s.input.pointerDown(s.px(0, 0)); s.frame();
    s.input.pointerUp(s.px(0, 0)); s.frame();
    ASSERT_EQ(s.input.focusedField(), field);
    // Filtering comes before the limit: the digits 12345 are cut to 123. Cutting to three
    // characters first would leave only 12.
    s.input.textInput("1a2b345"); s.frame();
    EXPECT_EQ(f.text, "123");
    s.input.backspace(); s.frame();
    // Enter ends the edit, which hands the current text to onEndEdit and drops the focus.
    s.input.enter(); s.frame();
    EXPECT_EQ(ended, "12");
    EXPECT_EQ(s.input.focusedField(), nullptr);
}

// A field that selects all on focus: the tap selects the title (shown highlighted, no caret),
// typing or composing replaces it, a backspace empties it, a second tap keeps it and puts the caret.
TEST(InputRoutingTest, ASelectAllFieldReplacesItsTextWhenTypedInto) {
    struct Case {
        const char* name;
        std::function<void(Scene&, pw::Node&)> act;
        std::string text;   // the field's text after the act
        bool selected;
    };
    // Presses at the world origin, where the fields of this test sit, and ignores its node
    // argument. Press and release get a frame each.
    auto tap = [](Scene& s, pw::Node&) { s.input.pointerDown(s.px(0, 0)); s.frame(); s.input.pointerUp(s.px(0, 0)); s.frame(); };
    // Typing twice within one frame must replace the text once and then append. A tab is filtered
    // out and so must not clear the selected text. While composing, the old text is gone but the
    // composed character is not yet part of the field's text, which is therefore empty.
    const Case cases[] = {
        {"tapped", [](Scene&, pw::Node&) {}, "My park", true},
        {"typed", [](Scene& s, pw::Node&) { s.input.textInput("Zoo"); s.frame(); }, "Zoo", false},
        {"typed twice", [](Scene& s, pw::Node&) { s.input.textInput("Z"); s.input.textInput("oo"); s.frame(); }, "Zoo", false},
        {"a control character only", [](Scene& s, pw::Node&) { s.input.textInput("\t"); s.frame(); }, "My park", true},
        {"backspace", [](Scene& s, pw::Node&) { s.input.backspace(); s.frame(); }, "", false},
        {"composed", [](Scene& s, pw::Node&) { s.input.textEditing("\xE3\x81\x82"); s.frame(); }, "", false},
        {"tapped again", [&](Scene& s, pw::Node& f) { tap(s, f); s.input.textInput("!"); s.frame(); }, "My park!", false},
        {"set by the game", [](Scene&, pw::Node& f) { pw::setFieldText(f, "Beach"); }, "Beach", false},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so that neither focus nor selection carries over.
        Scene s;
        pw::Node* f = s.add(s.root, "IF_Title", {0, 0}, {270, 76});
        pw::Node* t = s.add(*f, "Text", {0, 0}, {250, 70});
        t->addLabel();
        pw::InputField& in = f->addInputField();
        in.selectAllOnFocus = true;
        // The field shows its text, highlight and caret through this label, which is where the
        // checks below look for them.
        in.textNode = t->ref();
        pw::setFieldText(*f, "My park");
        tap(s, *f);
        ASSERT_EQ(s.input.focusedField(), f) << c.name;
        c.act(s, *f);
        EXPECT_EQ(in.text, c.text) << c.name;
        EXPECT_EQ(in.allSelected, c.selected) << c.name;
        EXPECT_EQ(t->label()->highlight.a > 0, c.selected) << c.name << ": the highlight shows the selection";
        EXPECT_EQ(t->label()->text.ends_with("|"), !c.selected) << c.name << ": the caret shows without a selection";
        // No frame follows: losing the focus has to clear the selection and the highlight at once.
        s.input.unfocus();
        EXPECT_FALSE(in.allSelected) << c.name;
        EXPECT_EQ(t->label()->highlight.a, 0) << c.name;
    }

    // Without the option, or with nothing to select, a tap puts the caret after the text.
    for (bool option : {false, true}) {
        Scene s;
        pw::Node* f = s.add(s.root, "IF_Page", {0, 0}, {200, 84});
        pw::InputField& in = f->addInputField();
        in.selectAllOnFocus = option;
        // With the option off the field holds "12" and typing appends, giving "123". With it on
        // the field stays empty, so there is nothing to select and the result is "3".
        if (!option) pw::setFieldText(*f, "12");
        tap(s, *f);
        s.input.textInput("3");
        s.frame();
        EXPECT_EQ(in.text, option ? "3" : "123");
        EXPECT_FALSE(in.allSelected);
    }
}

} // namespace
