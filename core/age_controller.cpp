// SPDX-License-Identifier: MIT
#include "core/age_controller.h"

#include <cmath>
#include <cstdio>

#include "core/message_table.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "core/ui_sprites.h"
#include "platform/device/device.h"
#include "platform/input/widgets.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/resources.h"

namespace {
// Keeps the slider, the age text and the accept picture in step, with the slider's rounded value
// as the only record of the age until it is accepted. A slider change arrives in
// OnValueChangedAge, while minus and plus read Value, step it by one and write it back. Accept
// stores the age and year before it closes the window, so both are set when CallbackShowOff starts
// the adverts.
constexpr int kMaxAge = 65;
} // namespace

std::string AgeController::AgeText(int v) {
    if (v >= kMaxAge) return "65+";
    char s[16];
    // Raising a negative to 0 keeps a minus sign out of the text: -3 gives "00", 7 gives "07" and
    // 12 stays "12".
    std::snprintf(s, sizeof s, "%02d", v < 0 ? 0 : v);
    return s;
}

void AgeController::start() {
    iLanguage = S_Singleton->GetLanguage();
    Txt_AgeEnter->label()->setText(MessageTable::Text(resources(), "AgeEnter", iLanguage));
    // The display follows the slider's starting value from the layout.
    SetAgeText(Value());
    SetAcceptPicture(Value() != 0);
}

// Rounds to the nearest year, so a slider at 6.9999 counts as 7 where a plain cast would give 6.
int AgeController::Value() const { return int(std::lround(Sli_Age->slider()->value)); }

void AgeController::SetValue(int v) { pw::setSliderValue(*Sli_Age, float(v), true); }

void AgeController::SetAgeText(int v) { Txt_Age->label()->setText(AgeText(v)); }

void AgeController::SetAcceptPicture(bool bUsable) {
    if (SA_UI) Img_Button->picture()->setSprite(SA_UI->sprite(bUsable ? UiSprite::kAgeAcceptUsable : UiSprite::kAgeAcceptUnusable));
}

void AgeController::OnValueChangedAge(float f) {
    int v = int(std::lround(f));
    SetAgeText(v);
    SetAcceptPicture(v != 0);
}

void AgeController::OnClickLeft() {
    SC_Sounds->PlayClick();
    int v = Value();
    if (v > 0) {
        SetValue(v - 1);
        SetAgeText(v - 1);
    } else {
        SetAcceptPicture(false);
    }
}

void AgeController::OnClickRight() {
    SC_Sounds->PlayClick();
    int v = Value();
    if (v == 0) SetAcceptPicture(true);
    if (v < kMaxAge) {
        SetValue(v + 1);
        SetAgeText(v + 1);
    }
}

void AgeController::OnClickAccept() {
    int v = Value();
    if (v == 0) return;
    SC_Sounds->PlayClick();
    // Stored without padding, 7 as "7" and the top as "65", so it cannot equal the "00" by which
    // the menu knows that no age was given.
    S_Singleton->SetAge(std::to_string(v));
    char year[8];
    std::snprintf(year, sizeof year, "%04d", device().now().year);
    S_Singleton->SetAgeCheckYear(year);
    CloseWindow(false);
}

void AgeController::CallbackShowOff() {
    S_Singleton->AdInit();
    bClosing = false;
    node()->setActive(false);
}

void AgeController::Bind(pw::Binder<AgeController>& b) {
    BindWindow(b);
    BIND_NODE(b, Sli_Age);
    BIND_NODE(b, Txt_AgeEnter);
    BIND_NODE(b, Txt_Age);
    BIND_NODE(b, Img_Button);
    BIND_ATLAS(b, SA_UI);
    BIND_HANDLER(b, OnValueChangedAge);
    BIND_HANDLER(b, OnClickLeft);
    BIND_HANDLER(b, OnClickRight);
    BIND_HANDLER(b, OnClickAccept);
}
