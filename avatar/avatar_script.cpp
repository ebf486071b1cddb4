// SPDX-License-Identifier: MIT
#include "avatar/avatar_script.h"

#include <algorithm>
#include <string>
#include <vector>

#include "avatar/avatar_controller.h"
#include "avatar/saved_avatars.h"
#include "platform/base/parse_number.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "platform/script/script_extensions.h"
#include "platform/script/script_runner.h"

namespace {

// Lets a script tap a category tab and check what the figure or a stored slot holds. Each
// expectation takes its own arguments from a[2] on and returns an empty string when the check
// holds, or a sentence saying what differs. The figure checks read the scene's nodes, so they see
// what was last put on screen and not the model. The slot check decodes the stored preference text
// itself.
AvatarController* Editor(pw::Engine& e) {
    AvatarController* found = nullptr;
    if (pw::Node* root = e.screens().root())
        root->visit([&](pw::Node& n) {
            // The visit goes on after a match, so the test on found keeps the first editor. A node
            // waiting to be destroyed is passed over, so an editor that is closing is not used.
            if (!found && !n.pendingDestroy()) found = n.behaviour<AvatarController>();
        });
    return found;
}

int Category(const std::string& letter) {
    // 'U' is category 20, the last wearable one. Lower case, longer words and the letters of the
    // colour lists give -1.
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'U') return -1;
    return letter[0] - 'A';
}

std::string TapTab(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    AvatarController* ed = Editor(run.engine());
    if (!ed) return "the avatar editor is not open";
    // A missing number and one that does not parse both become -1, so the range test below reports
    // them alike.
    int k = a.size() > 1 ? pw::parseInt(a[1]).value_or(-1) : -1;
    if (k < 0 || k >= kWearableCategoryCount) return "tap-tab needs a tab 0..20";
    pw::Node* row = ed->TabRow();
    pw::Node* tab = ed->Img_Category[std::size_t(k)].get();
    if (row && row->scrollView() && row->scrollView()->content.get()) {
        // Centre the tab in the row (clamped to the ends).
        pw::Node* content = row->scrollView()->content.get();
        // This is how far the content can scroll. At zero or less the whole row already fits and
        // nothing is moved.
        float range = content->size().x - row->size().x;
        if (range > 0) {
            // Half the content width turns a position measured from the centre into one measured
            // from the left edge. With content 1000 wide, a row of 400 and a tab at x = 100, left
            // is 100 + 500 - 200 = 400; the range is 600, so the row scrolls to about 0.67.
            float left = tab->localPosition().x + content->size().x / 2 - row->size().x / 2;
            pw::setScrollNormalized(*row, {std::clamp(left / range, 0.f, 1.f), 0});
        }
    }
    // A frame passes between scrolling and tapping so that the tap meets the row in its new place.
    run.stepFrames(1);
    return run.tapNode(*tab);
}

std::string ExpectWorn(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    if (a.size() < 4) return "expect worn needs LETTER CODE|none";
    AvatarController* ed = Editor(run.engine());
    int c = Category(a[2]);
    if (!ed || c < 0) return !ed ? "the avatar editor is not open" : "no category " + a[2];
    pw::Node* n = run.engine().screens().root()->find("GO_" + std::string(AvatarLayerName(BaseLayerOf(c))));
    if (!n) return "no layer node for " + a[2];
    // A hidden layer counts as "none" even though its picture still carries the name of the last
    // item.
    std::string have = n->activeSelf() && n->picture() ? n->picture()->name() : "none";
    // Both pants lists share a layer: J shows only J codes, K only K codes.
    if ((c == AvatarCategory::PantsJ || c == AvatarCategory::PantsK) && (have.empty() || have[0] != a[2][0])) have = "none";
    return have == a[3] ? "" : "category " + a[2] + " shows " + have + ", not " + a[3];
}

std::string ExpectMirrored(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    if (a.size() < 4) return "expect mirrored needs LETTER yes|no";
    int c = Category(a[2]);
    pw::Node* n = c < 0 ? nullptr : run.engine().screens().root()->find("GO_" + std::string(AvatarLayerName(BaseLayerOf(c))));
    if (!n) return "no layer node for " + a[2];
    // Mirroring is stored as a negative x scale, -100 against 100, so the sign alone decides.
    bool mirrored = n->localScale().x < 0;
    return mirrored == (a[3] == "yes") ? "" : "category " + a[2] + (mirrored ? " is" : " is not") + " mirrored";
}

std::string ExpectOrder(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    if (a.size() < 4) return "expect order needs LAYER N";
    pw::Node* n = run.engine().screens().root()->find("GO_" + a[2]);
    if (!n || !n->picture()) return "no figure layer " + a[2];
    int have = n->picture()->order;
    // The numbers are compared as text, so a script must write 7 and not 07.
    return std::to_string(have) == a[3] ? "" : a[2] + " draws at order " + std::to_string(have) + ", not " + a[3];
}

std::string Field(const ASaveData& r, const std::string& name) {
    for (std::size_t i = 0; i < kASaveDataParts.size(); ++i) {
        // Part and mirror names share one index, so a single pass covers the code and the flag of
        // each part.
        if (name == kAvatarPartMembers[i]) {
            // A null code reads as "null", which a script can tell apart from an empty one.
            const NullableString& s = r.*kASaveDataParts[i];
            return s ? *s : "null";
        }
        if (name == kAvatarMirrorMembers[i]) return r.*kASaveDataMirrors[i] ? "true" : "false";
    }
    for (std::size_t i = 0; i < kASaveDataColors.size(); ++i)
        if (name == kAvatarColorMembers[i]) return std::to_string(r.*kASaveDataColors[i]);
    for (std::size_t i = 0; i < kASaveDataLayers.size(); ++i)
        if (name == kAvatarLayerMembers[i]) return std::to_string(r.*kASaveDataLayers[i]);
    // The question mark tells ExpectSlot that no member has this name.
    return "?";
}

std::string ExpectSlot(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    if (a.size() < 4) return "expect slot needs N FIELD VALUE or N empty";
    auto slot = pw::parseInt(a[2]);
    if (!slot || *slot < 0 || *slot >= kAvatarSlotCount) return "expect slot needs a slot number 0.." + std::to_string(kAvatarSlotCount - 1);
    // The default makes a slot that was never written read the same as one that stores the word
    // "empty".
    std::string text = run.engine().prefs().getString(AvatarSlotKey(*slot), "empty");
    if (a[3] == "empty") return text == "empty" ? "" : "slot " + a[2] + " is used";
    if (a.size() < 5) return "expect slot needs N FIELD VALUE";
    if (text == "empty") return "slot " + a[2] + " is empty";
    // The text is decoded only after the empty cases are settled, so a decoding error refers to a
    // slot that is really in use.
    auto record = ASaveDataFromBase64(text);
    if (!record) return "slot " + a[2] + " is unreadable: " + record.error();
    std::string have = Field(*record, a[3]);
    if (have == "?") return "no record member " + a[3];
    return have == a[4] ? "" : "slot " + a[2] + " " + a[3] + " is " + have + ", not " + a[4];
}

} // namespace

void RegisterAvatarScriptCommands(pw::ScriptExtensions& x) {
    x.addCommand("tap-tab", TapTab);
    x.addExpectation("worn", ExpectWorn);
    x.addExpectation("mirrored", ExpectMirrored);
    x.addExpectation("order", ExpectOrder);
    x.addExpectation("slot", ExpectSlot);
}
