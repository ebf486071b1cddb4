// SPDX-License-Identifier: MIT
// The avatar editor's surprise button: a whole random outfit at one tap.
#include "avatar/avatar_controller.h"

#include "catalogue/scroller_controller.h"
#include "core/sounds_controller.h"
#include "platform/base/random.h"
#include "platform/screen/services.h"

void AvatarController::OnClickSurprise() {
    if (!m_figure) return;
    SC_Sounds->PlaySurprise();
    pw::RandomSource* random = services().random;
    if (!random) return;
    DressInOutfit(MakeSurpriseOutfit(AD_Data, *random));
}

void AvatarController::DressInOutfit(const Outfit& outfit) {
    DressFigure(*m_figure, outfit);
    Sync();
    SelectedItem();
    ClearDebugTexts();
}
