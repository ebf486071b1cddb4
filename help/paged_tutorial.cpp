// SPDX-License-Identifier: MIT
#include "help/paged_tutorial.h"

#include "core/message_table.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/screen/resources.h"

// Draws the window from the TutorialPage that Page() gives for the number in iPage. start() shows
// page 1, a click steps one page within 1..PageCount(), and a later showing draws the current page
// again. Each path ends in RenderPage, which looks the texts up anew.
bool* PagedTutorial::WindowFlag() { return &S_Singleton->bShowTutorialPopup; }

void PagedTutorial::start() {
    bFirst = false;
    RenderPage(1);
}

void PagedTutorial::OnWindowShown() {
    // On the very first showing start() follows and renders page 1.
    if (!bFirst) RenderPage(iPage);
}

void PagedTutorial::OnClickNext() {
    SC_Sounds->PlayClick();
    if (iPage >= PageCount()) return;
    // iPage is raised before drawing, so page 1 of 8 goes to 2, while on page 8 the check above
    // leaves just the click sound.
    RenderPage(++iPage);
}

void PagedTutorial::OnClickPrev() {
    SC_Sounds->PlayClick();
    if (iPage <= 1) return;
    RenderPage(--iPage);
}

void PagedTutorial::RenderPage(int n) {
    TutorialPage p = Page(n);
    Img_Capture->picture()->setSprite(resources().picture(p.sCapture));
    if (p.second != TutorialPage::Second::Unchanged) GO_2->setActive(p.second == TutorialPage::Second::Shown);
    Txt_Page->label()->setText(p.sLabel);
    int lang = S_Singleton->GetLanguage();
    auto text = [&](const std::string& id) { return id.empty() ? std::string() : MessageTable::Text(resources(), id, lang); };
    Txt_Title->label()->setText(text(p.sTitle));
    Txt_Tutorial1->label()->setText(text(p.sText1));
    Txt_Tutorial2->label()->setText(text(p.sText2));
}
