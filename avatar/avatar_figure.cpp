// SPDX-License-Identifier: MIT
#include "avatar/avatar_figure.h"

#include <cstdint>
#include <limits>

#include "catalogue/resource_paths.h"

namespace C = AvatarCategory;
using L = AvatarLayer;

// Dresses a stack of layers held in memory when items are worn, removed, recoloured or reordered.
// A chosen item goes through ApplyClothes and a saved code through LoadData and LoadClothes; both
// place the base layer with Put and then refresh its companions with WearCompanions. LoadClothes
// reads bMirror, so the flag must be stored before a saved code is worn. It sets no tint either,
// so the colour methods run afterwards.
AvatarFigure::AvatarFigure(const std::vector<AvatarData>& lists, std::function<bool(std::string_view)> exists)
    : m_lists(&lists), m_drawingExists(std::move(exists)) {
    // Only the six switchable layers get an order here. The others stay at 0 until a layout is
    // read or, for the hat, until a hat is worn.
    Layer(L::Body).drawing = BodyPath(false);
    AdjustLayer();
}

bool AvatarFigure::IsVisible(AvatarLayer l) const {
    if (!Layer(l).shown) return false;
    // A companion's own flag can stay true while its base is hidden: after a pose is removed,
    // PoseLine is still marked shown but is not visible.
    auto base = CompanionBase(l);
    return !base || Layer(*base).shown;
}

std::string_view AvatarFigure::DrawingName(AvatarLayer l) const { return PictureName(Layer(l).drawing); }

const AvatarData* AvatarFigure::List(int c) const {
    return c >= 0 && c < int(m_lists->size()) ? &(*m_lists)[std::size_t(c)] : nullptr;
}

// A palette entry; an index outside the palette reads entry 0, an empty palette or a bad colour white.
pw::Color AvatarFigure::Palette(int c, int entry) const {
    const AvatarData* list = List(c);
    if (!list || list->Llist.empty()) return pw::Color::white();
    if (entry < 0 || entry >= int(list->Llist.size())) entry = 0;
    return HtmlColorOr(list->Llist[std::size_t(entry)].sCode);
}

void AvatarFigure::Put(AvatarLayer base, int x, int y, bool mirror) {
    // These two fields keep the last placement made on whichever layer it was. Equality compares
    // them, so the order of wearing counts too.
    V_ClothesPosition.x = float(x);
    V_ClothesPosition.y = float(y);
    V_ClothesMirror = mirror ? pw::Vec2{-100, 100} : pw::Vec2{100, 100};
    FigureLayer& b = Layer(base);
    b.position = V_ClothesPosition;
    b.scale = V_ClothesMirror;
}

// Steps shared by wearing by choice and wearing a saved code: eye line, hair companions, hat order.
void AvatarFigure::WearCompanions(int c, std::string_view code) {
    if (c == C::Eye) Layer(L::EyeLine).drawing = AvatarCompanionPath('B', code, 'L');
    if (c == C::HairAdd) ApplyPostHair(2, code, L::HairAddLine, L::HairAddAcc);
    if (c == C::HairBack) ApplyPostHair(1, code, L::HairBackLine, L::HairBackAcc);
    if (c == C::HairFront) ApplyPostHair(0, code, L::HairFrontLine, L::HairFrontAcc);
    if (c == C::Hat) Layer(L::Hat).order = HatOrder(code);
}

bool AvatarFigure::ApplyClothes(int c, int i, bool m) {
    const AvatarData* list = c >= 0 && c < kWearableCategoryCount ? List(c) : nullptr;
    // Every check comes before the first write, so a refused entry leaves the figure unchanged.
    if (!list || i < 0 || i >= int(list->Llist.size())) return false;
    const AvatarData::Contents& e = list->Llist[std::size_t(i)];
    AvatarLayer base = BaseLayerOf(c);
    // The offset is negated together with the scale: an entry at x = 12 worn mirrored gets
    // position -12 and x scale -100, which puts it on the reflected side.
    Put(base, m ? -e.iXPosition : e.iXPosition, e.iYPosition, m);
    bMirror[std::size_t(c)] = m;
    Layer(base).drawing = AvatarItemPath(CategoryLetter(c), e.sCode);
    Layer(base).shown = true;
    // The eye line follows the name of the drawing now shown, which is the code.
    WearCompanions(c, c == C::Eye ? DrawingName(L::EyeBase) : std::string_view(e.sCode));
    if (c == C::Pose) {
        std::string name(DrawingName(L::PoseBase));
        Layer(L::PoseLine).drawing = AvatarCompanionPath('L', name, 'C');
        Layer(L::PoseLine).shown = true;
        // The skin colour is read from the palette again before it tints the pose, so the pose
        // matches the current index.
        C_Skin = Palette(C::Skin, iColorSkinIndex);
        Layer(L::PoseBase).tint = C_Skin;
    }
    return true;
}

bool AvatarFigure::ChooseClothes(int c, int i, bool m) {
    // The range is tested here as well because ApplyClothes would refuse a bad index only after
    // the body drawing had already been swapped.
    if (c == C::Pose && List(c) && i >= 0 && i < int(List(c)->Llist.size())) SetBodyDrawing(true);
    return ApplyClothes(c, i, m);
}

bool AvatarFigure::LoadData(AvatarLayer base, int c, std::string_view code) {
    const AvatarData* list = c >= 0 && c < kWearableCategoryCount ? List(c) : nullptr;
    // An empty list has no entry 0 to fall back on, so it is refused before the code is looked up.
    if (!list || list->Llist.empty()) return false;
    return LoadClothes(base, c, AvatarEntryByCode(*list, code));
}

bool AvatarFigure::LoadClothes(AvatarLayer base, int c, int i) {
    const AvatarData* list = c >= 0 && c < kWearableCategoryCount ? List(c) : nullptr;
    if (!list || i < 0 || i >= int(list->Llist.size())) return false;
    const AvatarData::Contents& e = list->Llist[std::size_t(i)];
    // The mirror choice comes from the stored flag and is not changed here, so a caller restoring
    // a figure fills bMirror first.
    bool m = bMirror[std::size_t(c)];
    Put(base, m ? -e.iXPosition : e.iXPosition, e.iYPosition, m);
    Layer(base).drawing = AvatarItemPath(CategoryLetter(c), e.sCode);
    Layer(base).shown = true;
    WearCompanions(c, e.sCode);
    // The pose tint is left alone, so ApplyColorSkin has to follow or the layer keeps the colour
    // of the pose before it.
    if (c == C::Pose) {
        Layer(L::PoseLine).drawing = AvatarCompanionPath('L', e.sCode, 'C');
        Layer(L::PoseLine).shown = true;
    }
    return true;
}

void AvatarFigure::ApplyPostHair(int part, std::string_view code, AvatarLayer line, AvatarLayer accessory) {
    // The letters match the hair categories: part 2 is category 7, 'H'; part 1 is category 6, 'G';
    // part 0 is category 5, 'F'.
    char letter = part == 2 ? 'H' : part == 1 ? 'G' : 'F';
    if (part == 0) Layer(L::HairFrontWhite).drawing = AvatarCompanionPath('F', code, 'W');
    Layer(line).drawing = AvatarCompanionPath(letter, code, 'L');
    std::string acc = AvatarCompanionPath(letter, code, 'A');
    // Without a callback the accessory counts as absent; calling an empty std::function would
    // throw.
    bool exists = m_drawingExists && m_drawingExists(acc);
    // When there is no accessory the old drawing stays on the layer, so the shown flag must be
    // cleared or the previous hair's accessory would remain visible.
    if (exists) Layer(accessory).drawing = acc;
    Layer(accessory).shown = exists;
}

bool AvatarFigure::Remove(int c) {
    if (!CanRemove(c)) return false;
    // Only the base flag changes. The drawing stays, and companions disappear through IsVisible.
    Layer(BaseLayerOf(c)).shown = false;
    if (c == C::Pose) SetBodyDrawing(false);
    return true;
}

void AvatarFigure::ApplyColorSkin() {
    C_Skin = Palette(C::Skin, iColorSkinIndex);
    Layer(L::Face).tint = C_Skin;
    Layer(L::Body).tint = C_Skin;
    // A hidden pose keeps its old tint. A shown one takes the skin colour only if PoseKeepsSkin
    // accepts its name, and is otherwise drawn untinted in white.
    if (Layer(L::PoseBase).shown)
        Layer(L::PoseBase).tint = PoseKeepsSkin(DrawingName(L::PoseBase)) ? C_Skin : pw::Color::white();
}

namespace {
// Hair colour k uses entries 2k and 2k+1; a stored k too large for that reads as entry 0.
int HairEntry(int k, int line) {
    // The sum is done in 64 bits because doubling a large stored index can overflow int. Index 3
    // gives entries 6 and 7; the -1 for an unusable index makes Palette read entry 0.
    std::int64_t entry = std::int64_t(2) * k + line;
    return entry < 0 || entry > std::numeric_limits<int>::max() ? -1 : int(entry);
}
} // namespace

void AvatarFigure::ApplyColorHair() {
    C_Hair = Palette(C::Hair, HairEntry(iColorHairIndex, 0));
    for (L l : {L::HairFrontBase, L::HairBackBase, L::HairAddBase}) Layer(l).tint = C_Hair;
    // C_Hair is reused, so it ends up holding the line colour, not the base colour.
    C_Hair = Palette(C::Hair, HairEntry(iColorHairIndex, 1));
    for (L l : {L::HairFrontLine, L::HairBackLine, L::HairAddLine}) Layer(l).tint = C_Hair;
}

void AvatarFigure::ApplyColorEye() {
    C_Eye = Palette(C::EyeColor, iColorEyeIndex);
    Layer(L::EyeBase).tint = C_Eye;
}

void AvatarFigure::AdjustLayer() {
    // Any nonzero flag picks the first number. With the shirt flag at 1 and the shoes flag at 0
    // the orders are 23 and 19; with both reversed they are 20 and 22, so the shoes pass the
    // shirt.
    Layer(L::Shirt).order = iLayerShirt ? 23 : 20;
    Layer(L::Shoes).order = iLayerShoes ? 22 : 19;
    Layer(L::Necklace).order = iLayerNecklace ? 27 : 24;
    Layer(L::Earring).order = iLayerEarring ? 35 : 28;
    Layer(L::Glass).order = iLayerGlass ? 36 : 30;
    Layer(L::Wing).order = iLayerWing ? 1 : 10;
}

// The pointer leads into this figure. Writing through it does not change an order until
// AdjustLayer runs.
int* AvatarFigure::LayerFlag(int c) {
    switch (c) {
    case C::Shirt: return &iLayerShirt;
    case C::Shoes: return &iLayerShoes;
    case C::Necklace: return &iLayerNecklace;
    case C::Earring: return &iLayerEarring;
    case C::Glass: return &iLayerGlass;
    case C::Wing: return &iLayerWing;
    default: return nullptr;
    }
}

bool AvatarFigure::SwitchLayer(int c) {
    int* flag = LayerFlag(c);
    if (!flag) return false;
    *flag = !*flag;
    AdjustLayer();
    return true;
}

void AvatarFigure::SetBodyDrawing(bool withPose) { Layer(L::Body).drawing = BodyPath(withPose); }

void AvatarFigure::Reset() {
    iColorSkinIndex = iColorHairIndex = iColorEyeIndex = 0;
    // The indices must be zeroed first. Tinting before wearing is enough because none of the items
    // worn below sets a tint.
    LoadColors();
    iLayerEarring = 0, iLayerGlass = 1, iLayerWing = 1, iLayerShoes = 0, iLayerShirt = 1, iLayerNecklace = 0;
    AdjustLayer();
    SetBodyDrawing(false);
    for (L l : {L::HairBackBase, L::HairAddBase, L::Tail, L::Wing, L::FaceAdorment, L::Socks, L::Shoes, L::Necklace,
                L::PoseBase, L::Earring, L::Bag, L::Glass, L::Hat})
        Layer(l).shown = false;
    // Entry 0 is worn unmirrored, which also clears the mirror flag of these categories. PantsJ
    // alone is listed because both pants lists dress the same layer.
    for (int c : {C::PantsJ, C::Shirt, C::HairFront, C::Face, C::Mouth, C::Eye, C::Eyebrow}) ApplyClothes(c, 0, false);
}

bool AvatarFigure::operator==(const AvatarFigure& o) const {
    return bMirror == o.bMirror && iColorSkinIndex == o.iColorSkinIndex && iColorHairIndex == o.iColorHairIndex &&
           iColorEyeIndex == o.iColorEyeIndex && C_Skin == o.C_Skin && C_Hair == o.C_Hair && C_Eye == o.C_Eye &&
           iLayerWing == o.iLayerWing && iLayerShoes == o.iLayerShoes && iLayerShirt == o.iLayerShirt &&
           iLayerNecklace == o.iLayerNecklace && iLayerEarring == o.iLayerEarring && iLayerGlass == o.iLayerGlass &&
           V_ClothesPosition == o.V_ClothesPosition && V_ClothesMirror == o.V_ClothesMirror && m_layers == o.m_layers;
}
