// SPDX-License-Identifier: MIT
#include "avatar/surprise_outfit.h"

#include <algorithm>
#include <cmath>

#include "catalogue/resource_paths.h"

namespace C = AvatarCategory;
using L = AvatarLayer;

namespace {

// Draws a random outfit, puts one on a figure and checks a figure against the rules of dressing by
// hand. MakeSurpriseOutfit reads the lists and takes its choices from the random source, so its
// Outfit is a plain value of entries, palette indices and flags. DressFigure turns such a value
// into figure operations in a fixed order: parts, layer flags, drawing orders, then colours.
// CheckFigureByHand works apart from both: it derives what the layers should hold from the lists
// and the worn codes, then compares. The draws come in a fixed order, so adding or moving one
// changes the choices made after it.
struct Chance {
    int iWornPercent;     // how often an optional part is worn
    int iMirrorPercent;   // how often it is mirrored (only pieces that are not symmetric)
};

// By category 0..20. The parts that cannot be removed are always worn; tops, shoes and mouths
// nearly always, the extras less often, so a surprise looks dressed and not like a costume box.
constexpr std::array<Chance, kWearableCategoryCount> kChances = {{
    {100, 0},    // A Eyebrow
    {100, 0},    // B Eye
    {95, 0},     // C Mouth
    {100, 0},    // D Face
    {40, 0},     // E FaceAdorment
    {100, 25},   // F HairFront
    {65, 0},     // G HairBack
    {30, 50},    // H HairAdd
    {95, 0},     // I Shirt
    {100, 0},    // J Pants (one of J and K)
    {100, 0},    // K Pants
    {35, 40},    // L Pose
    {50, 0},     // M Socks
    {85, 0},     // N Shoes
    {30, 0},     // O Necklace
    {30, 0},     // P Earring
    {30, 30},    // Q Hat
    {20, 0},     // R Glass
    {25, 30},    // S Bag
    {15, 0},     // T Wing
    {12, 40},    // U Tail
}};

// A category with no list counts as an empty one, so callers need a single test for both.
int ListSize(const std::vector<AvatarData>& lists, int c) {
    return c >= 0 && c < int(lists.size()) ? int(lists[std::size_t(c)].Llist.size()) : 0;
}

// An index outside the palette gives white instead of reading past the list.
pw::Color PaletteEntry(const std::vector<AvatarData>& lists, int c, int i) {
    if (i < 0 || i >= ListSize(lists, c)) return pw::Color::white();
    return HtmlColorOr(lists[std::size_t(c)].Llist[std::size_t(i)].sCode);
}

struct Hsv {
    float h = 0, s = 0, v = 0;   // degrees, 0..1, 0..1
};

Hsv ToHsv(pw::Color c) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    Hsv o;
    o.v = mx;
    o.s = mx > 0 ? d / mx : 0;
    // Without a spread between the channels there is no hue; h stays 0 and the divisions by d
    // below are skipped.
    if (d <= 0) return o;
    // Adding 6 before the remainder keeps hues just below red positive: (1, 0, 0.5) gives -0.5 + 6
    // = 5.5, so 330 degrees and not -30.
    if (mx == c.r) o.h = 60 * std::fmod((c.g - c.b) / d + 6, 6.f);
    else if (mx == c.g) o.h = 60 * ((c.b - c.r) / d + 2);
    else o.h = 60 * ((c.r - c.g) / d + 4);
    return o;
}

/// Browns, blacks, blondes, greys: colours hair and eyes have without dye.
bool Natural(pw::Color c) {
    Hsv h = ToHsv(c);
    // Any one test is enough: little colour, dark, or a brownish hue that is not vivid. (0.6, 0.4,
    // 0.2) has hue 30 and saturation 0.67, so it is natural; (1, 0.5, 0) has the same hue at
    // saturation 1 and is not.
    return h.s < 0.25f || h.v < 0.35f || (h.h >= 15 && h.h <= 50 && h.s < 0.75f);
}

// Takes the shorter way round the circle: 350 and 20 differ by 330, so the distance is 30.
float HueDistance(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

bool Chosen(pw::RandomSource& random, int percent) { return random.below(100) < percent; }

} // namespace

bool EyeSuitsHair(pw::Color hair, pw::Color eye) {
    // This must come before the hue test: a grey has hue 0 and would otherwise be matched as if it
    // were red.
    if (Natural(hair) || Natural(eye)) return true;
    return HueDistance(ToHsv(hair).h, ToHsv(eye).h) <= 60;
}

Outfit MakeSurpriseOutfit(const std::vector<AvatarData>& lists, pw::RandomSource& random) {
    Outfit o;
    // One list dresses the pants: either may be picked, as a child picks either tab.
    bool skirt = ListSize(lists, C::PantsK) > 0 && (ListSize(lists, C::PantsJ) == 0 || random.below(2) == 1);
    for (int c = 0; c < kWearableCategoryCount; ++c) {
        int n = ListSize(lists, c);
        OutfitPart& p = o.parts[std::size_t(c)];
        // The part keeps its default entry of -1, not worn, and no draw is made from an empty
        // range.
        if (n == 0) continue;
        if (c == C::PantsJ && skirt) continue;
        if (c == C::PantsK && !skirt) continue;
        // CanRemove is asked first, so a part that must be worn spends no draw here and its
        // percentage has no effect.
        if (CanRemove(c) && !Chosen(random, kChances[std::size_t(c)].iWornPercent)) continue;
        p.iEntry = random.below(n);
        // The draw is made even where the mirror chance is 0, so changing a percentage does not
        // shift the draws that follow.
        p.bMirror = Chosen(random, kChances[std::size_t(c)].iMirrorPercent);
    }
    for (int c = 0; c < kWearableCategoryCount; ++c)
        if (IsSwitchable(c)) o.iLayer[std::size_t(c)] = random.below(4) == 0 ? 1 : 0;
    // The shirt over the pants and the glasses over the bangs read best: switched by default.
    o.iLayer[C::Shirt] = random.below(4) == 0 ? 0 : 1;
    // Like the shirt's, this replaces the flag drawn in the loop above and turns its odds round: 1
    // in three cases of four instead of one in four.
    o.iLayer[C::Glass] = random.below(4) == 0 ? 0 : 1;

    o.iColorSkinIndex = random.below(ListSize(lists, C::Skin));
    // The hair palette holds pairs, base colour then line colour, so the index counts pairs: index
    // 3 means entries 6 and 7.
    o.iColorHairIndex = random.below(ListSize(lists, C::Hair) / 2);
    pw::Color hair = PaletteEntry(lists, C::Hair, 2 * o.iColorHairIndex);
    std::vector<int> eyes;
    // Gathering the suitable eyes first lets a single draw settle the choice. If none suits, index
    // 0 is used.
    for (int i = 0; i < ListSize(lists, C::EyeColor); ++i)
        if (EyeSuitsHair(hair, PaletteEntry(lists, C::EyeColor, i))) eyes.push_back(i);
    o.iColorEyeIndex = eyes.empty() ? 0 : eyes[std::size_t(random.below(int(eyes.size())))];
    return o;
}

void DressFigure(AvatarFigure& figure, const Outfit& outfit) {
    for (int c = 0; c < kWearableCategoryCount; ++c) {
        const OutfitPart& p = outfit.parts[std::size_t(c)];
        // A part neither worn nor removable is left alone. That is how the unchosen pants list
        // passes without touching the layer it shares with the chosen one.
        if (p.iEntry >= 0) figure.ChooseClothes(c, p.iEntry, p.bMirror);
        else if (CanRemove(c)) figure.Remove(c);
    }
    // SwitchLayer takes no target value, so it is called only where the flag differs from the
    // wanted one. Categories without a flag give null and are skipped.
    for (int c = 0; c < kWearableCategoryCount; ++c)
        if (int* flag = figure.LayerFlag(c); flag && *flag != (outfit.iLayer[std::size_t(c)] ? 1 : 0)) figure.SwitchLayer(c);
    // As any press of the layer button leaves them: all six orders from the flags.
    figure.AdjustLayer();
    // Each index is stored before its Apply call, which is given no colour of its own.
    figure.iColorSkinIndex = outfit.iColorSkinIndex;
    figure.ApplyColorSkin();
    figure.iColorHairIndex = outfit.iColorHairIndex;
    figure.ApplyColorHair();
    figure.iColorEyeIndex = outfit.iColorEyeIndex;
    figure.ApplyColorEye();
}

pw::Status CheckFigureByHand(const AvatarFigure& f) {
    const std::vector<AvatarData>& lists = f.Lists();
    for (int c = 0; c < kWearableCategoryCount; ++c) {
        L base = BaseLayerOf(c);
        const FigureLayer& layer = f.Layer(base);
        std::string cat(1, CategoryLetter(c));
        if (!layer.shown) {
            if (!CanRemove(c)) return pw::fail(cat, ": cannot be removed, yet not worn");
            continue;
        }
        std::string_view code = f.DrawingName(base);
        int list = c;
        if (c == C::PantsJ || c == C::PantsK) {
            // Both pants categories lead to the same layer, so the loop meets it twice; the worn
            // code decides which pass checks it.
            list = PantsList(code) == 'K' ? C::PantsK : C::PantsJ;
            if (list != c) continue;   // the other pants list dresses the layer
        }
        int i = FindEntryByCode(lists[std::size_t(list)].Llist, code);
        if (i < 0) return pw::fail(cat, ": ", std::string(code), " is not in its list");
        const AvatarData::Contents& e = lists[std::size_t(list)].Llist[std::size_t(i)];
        if (layer.drawing != AvatarItemPath(CategoryLetter(list), e.sCode)) return pw::fail(cat, ": drawing ", layer.drawing);
        // A mirrored piece is flipped by a scale of -100 and its x changes sign with it: an entry
        // at x 40 must stand at -40.
        bool m = f.bMirror[std::size_t(list)];
        if (layer.position.x != float(m ? -e.iXPosition : e.iXPosition) || layer.position.y != float(e.iYPosition))
            return pw::fail(cat, ": not at its entry's position");
        if (layer.scale.x != (m ? -100.f : 100.f) || layer.scale.y != 100.f) return pw::fail(cat, ": mirror and scale disagree");
    }
    bool pose = f.Layer(L::PoseBase).shown;
    if (f.Layer(L::Body).drawing != BodyPath(pose)) return pw::fail("the body does not match the pose");
    if (pose) {
        std::string_view code = f.DrawingName(L::PoseBase);
        // A pose marked 'O' must have its line layer hidden; with another mark the line must show,
        // drawn from the 'C' companion.
        bool holds = VariantMark(code) == 'O';
        if (f.Layer(L::PoseLine).shown == holds) return pw::fail("pose line shown wrongly");
        if (!holds && f.Layer(L::PoseLine).drawing != AvatarCompanionPath('L', code, 'C')) return pw::fail("pose line drawing");
    }
    if (f.Layer(L::EyeLine).drawing != AvatarCompanionPath('B', f.DrawingName(L::EyeBase), 'L')) return pw::fail("eye line");
    struct Hair {
        L base, line, acc;
        char letter;
    };
    for (Hair h : {Hair{L::HairFrontBase, L::HairFrontLine, L::HairFrontAcc, 'F'},
                   Hair{L::HairBackBase, L::HairBackLine, L::HairBackAcc, 'G'},
                   Hair{L::HairAddBase, L::HairAddLine, L::HairAddAcc, 'H'}}) {
        if (!f.Layer(h.base).shown) continue;
        std::string_view code = f.DrawingName(h.base);
        if (f.Layer(h.line).drawing != AvatarCompanionPath(h.letter, code, 'L')) return pw::fail("hair line of ", std::string(code));
        // Not all hair has to show an accessory, so its drawing is compared only when the layer is
        // visible.
        if (f.Layer(h.acc).shown && f.Layer(h.acc).drawing != AvatarCompanionPath(h.letter, code, 'A'))
            return pw::fail("hair accessory of ", std::string(code));
    }
    if (f.Layer(L::HairFrontWhite).drawing != AvatarCompanionPath('F', f.DrawingName(L::HairFrontBase), 'W'))
        return pw::fail("front hair highlight");
    if (f.Layer(L::Hat).shown && f.Layer(L::Hat).order != HatOrder(f.DrawingName(L::Hat))) return pw::fail("hat order");
    struct Switch {
        int flag;
        L layer;
        int on, off;
    };
    // Each row gives the drawing order for flag 1, then for flag 0: glasses go to 36 or 30. The
    // wing runs the other way, 1 when switched and 10 when not.
    for (Switch s : {Switch{f.iLayerShirt, L::Shirt, 23, 20}, Switch{f.iLayerShoes, L::Shoes, 22, 19},
                     Switch{f.iLayerNecklace, L::Necklace, 27, 24}, Switch{f.iLayerEarring, L::Earring, 35, 28},
                     Switch{f.iLayerGlass, L::Glass, 36, 30}, Switch{f.iLayerWing, L::Wing, 1, 10}}) {
        // Tested before the order, because the next line takes any nonzero flag as on and would
        // let a 2 through.
        if (s.flag != 0 && s.flag != 1) return pw::fail("a layer flag is neither 0 nor 1");
        if (f.Layer(s.layer).order != (s.flag ? s.on : s.off)) return pw::fail(std::string(AvatarLayerName(s.layer)), " order");
    }
    // The three range checks must precede the tint checks: PaletteEntry answers white for a bad
    // index, which a white layer would match.
    if (f.iColorSkinIndex < 0 || f.iColorSkinIndex >= ListSize(lists, C::Skin)) return pw::fail("skin colour outside its palette");
    if (f.iColorHairIndex < 0 || f.iColorHairIndex >= ListSize(lists, C::Hair) / 2) return pw::fail("hair colour outside its palette");
    if (f.iColorEyeIndex < 0 || f.iColorEyeIndex >= ListSize(lists, C::EyeColor)) return pw::fail("eye colour outside its palette");
    pw::Color skin = PaletteEntry(lists, C::Skin, f.iColorSkinIndex);
    if (f.Layer(L::Face).tint != skin || f.Layer(L::Body).tint != skin) return pw::fail("skin tint");
    // Only a pose marked 'H' takes the skin colour; the others must keep a white tint.
    if (pose && f.Layer(L::PoseBase).tint != (VariantMark(f.DrawingName(L::PoseBase)) == 'H' ? skin : pw::Color::white()))
        return pw::fail("pose tint");
    pw::Color hairBase = PaletteEntry(lists, C::Hair, 2 * f.iColorHairIndex);
    pw::Color hairLine = PaletteEntry(lists, C::Hair, 2 * f.iColorHairIndex + 1);
    // Hair tints are compared even on hidden layers, so unworn hair must carry the current colour
    // too.
    for (L l : {L::HairFrontBase, L::HairBackBase, L::HairAddBase})
        if (f.Layer(l).tint != hairBase) return pw::fail("hair tint");
    for (L l : {L::HairFrontLine, L::HairBackLine, L::HairAddLine})
        if (f.Layer(l).tint != hairLine) return pw::fail("hair line tint");
    if (f.Layer(L::EyeBase).tint != PaletteEntry(lists, C::EyeColor, f.iColorEyeIndex)) return pw::fail("eye tint");
    return {};
}
