// SPDX-License-Identifier: MIT
#pragma once
// The age window of the main menu at first start: a slider 0..65 with minus and plus, the age
// shown with two digits ("65+" at the top), accept only above 0. Accepting stores the age and
// the year, closes by scale alone, and then starts the adverts. No flag, no pause, no Back.

#include <memory>

#include "core/popup_window.h"

namespace pw { class Atlas; }

class AgeController final : public PopupWindow {
public:
    pw::NodeRef Sli_Age;
    pw::NodeRef Txt_AgeEnter;
    pw::NodeRef Txt_Age;
    pw::NodeRef Img_Button;
    std::shared_ptr<const pw::Atlas> SA_UI;
    int iLanguage = 0;

    void start() override;

    void OnValueChangedAge(float fValue);
    void OnClickLeft();
    void OnClickRight();
    void OnClickAccept();
    void CallbackShowOff() override;

    /// The age as shown for a slider value: "65+" at 65, else at least two digits.
    static std::string AgeText(int iValue);

    static void Bind(pw::Binder<AgeController>& b);

private:
    int Value() const;
    void SetValue(int iValue);
    void SetAgeText(int iValue);
    void SetAcceptPicture(bool bUsable);
};
