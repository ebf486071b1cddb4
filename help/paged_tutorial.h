// SPDX-License-Identifier: MIT
#pragma once
// A paged tutorial window, shared by both editors: each page is a screenshot, a label, a title
// and two texts, leafed through with previous and next. Texts take the current language every
// time the window is shown and at every page turn; the page survives closing within a visit.

#include <string>

#include "core/popup_window.h"

struct TutorialPage {
    enum class Second { Shown, Hidden, Unchanged };
    std::string sCapture;   // picture resource of the screenshot ("Tutorial/A1")
    std::string sLabel;     // "1 / 6"
    Second second = Second::Unchanged;   // the second panel GO_2 on this page
    std::string sTitle, sText1, sText2;  // message ids; an empty id clears the text
};

class PagedTutorial : public PopupWindow {
public:
    pw::NodeRef Img_Capture;
    pw::NodeRef GO_2;
    pw::NodeRef Txt_Title;
    pw::NodeRef Txt_Page;
    pw::NodeRef Txt_Tutorial1;
    pw::NodeRef Txt_Tutorial2;
    int iPage = 1;
    bool bFirst = true;   // until the first creation has rendered page 1

    /// First activation: renders page 1.
    void start() override;
    void OnClickNext();
    void OnClickPrev();

    /// Pages are numbered from 1.
    virtual int PageCount() const = 0;
    virtual TutorialPage Page(int iNumber) const = 0;
    /// Puts page n on the window in the current language.
    void RenderPage(int iNumber);

    template <typename T>
    static void BindTutorial(pw::Binder<T>& b) {
        BindWindow(b);
        b.node("Img_Capture", static_cast<pw::NodeRef T::*>(&PagedTutorial::Img_Capture));
        b.node("GO_2", static_cast<pw::NodeRef T::*>(&PagedTutorial::GO_2));
        b.node("Txt_Title", static_cast<pw::NodeRef T::*>(&PagedTutorial::Txt_Title));
        b.node("Txt_Page", static_cast<pw::NodeRef T::*>(&PagedTutorial::Txt_Page));
        b.node("Txt_Tutorial1", static_cast<pw::NodeRef T::*>(&PagedTutorial::Txt_Tutorial1));
        b.node("Txt_Tutorial2", static_cast<pw::NodeRef T::*>(&PagedTutorial::Txt_Tutorial2));
        b.handler("OnClickNext", static_cast<void (T::*)()>(&PagedTutorial::OnClickNext));
        b.handler("OnClickPrev", static_cast<void (T::*)()>(&PagedTutorial::OnClickPrev));
    }

protected:
    bool* WindowFlag() override;
    /// Shown again: the current page follows the current language.
    void OnWindowShown() override;
};
