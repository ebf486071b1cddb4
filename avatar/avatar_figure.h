// SPDX-License-Identifier: MIT
#pragma once
// The dressed avatar as a model, without a window: 30 layers, each with a drawing, shown flag,
// tint, drawing order, local position and scale, and the rules by which wearing, removing,
// colouring and switching change them. AvatarFigureView shows it on the nodes of a layout.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/avatar_layers.h"
#include "catalogue/catalogue_data.h"
#include "platform/base/color.h"
#include "platform/base/vec.h"

struct FigureLayer {
    bool shown = true;       // own flag; a companion also hides with its base
    std::string drawing;     // resource path; the picture's name is the last element
    pw::Color tint = pw::Color::white();
    int order = 0;
    pw::Vec3 position;
    pw::Vec2 scale{100, 100};
    bool operator==(const FigureLayer&) const = default;
};

class AvatarFigure {
public:
    /// `lists`: the 24 avatar lists (index = category); they must outlive the figure.
    /// `drawingExists` answers whether a picture exists at a resource path (the optional hair accessory).
    AvatarFigure(const std::vector<AvatarData>& lists, std::function<bool(std::string_view)> drawingExists);

    // Per-category state, as the avatar editor names it.
    std::array<bool, kWearableCategoryCount> bMirror{};
    int iColorSkinIndex = 0, iColorHairIndex = 0, iColorEyeIndex = 0;
    pw::Color C_Skin, C_Hair, C_Eye;
    int iLayerWing = 0, iLayerShoes = 0, iLayerShirt = 1, iLayerNecklace = 0, iLayerEarring = 0, iLayerGlass = 1;
    pw::Vec3 V_ClothesPosition;
    pw::Vec2 V_ClothesMirror{100, 100};

    FigureLayer& Layer(AvatarLayer l) { return m_layers[std::size_t(l)]; }
    const FigureLayer& Layer(AvatarLayer l) const { return m_layers[std::size_t(l)]; }
    /// Shown in the figure: its own flag and, for a companion, its base's.
    bool IsVisible(AvatarLayer l) const;
    /// Name of the layer's drawing (the worn item's code on a base layer).
    std::string_view DrawingName(AvatarLayer l) const;
    /// A category is worn while its base layer is shown; its code is the drawing's name.
    bool IsWorn(int category) const { return Layer(BaseLayerOf(category)).shown; }
    std::string_view WornCode(int category) const { return DrawingName(BaseLayerOf(category)); }

    /// Wears entry i of list c as the player chose it, mirrored when `mirror` is on. False when
    /// c or i is not in the catalogue (nothing changes).
    bool ApplyClothes(int category, int entry, bool mirror);
    /// The editor's choice of an item: a pose first puts the body with a pose, then ApplyClothes.
    bool ChooseClothes(int category, int entry, bool mirror);
    /// Wears a saved code: the first entry whose code matches, else entry 0.
    bool LoadData(AvatarLayer base, int category, std::string_view code);
    /// Wears entry i of list c with the category's stored mirror flag; sets no tint.
    bool LoadClothes(AvatarLayer base, int category, int entry);
    /// The hair companions of part 0 front, 1 back, 2 additional from a hair code.
    void ApplyPostHair(int part, std::string_view code, AvatarLayer line, AvatarLayer accessory);
    /// Hides the base layer of a removable category (the pose also puts the body back); false otherwise.
    bool Remove(int category);

    void ApplyColorSkin();
    void ApplyColorHair();
    void ApplyColorEye();
    void LoadColors() { ApplyColorSkin(); ApplyColorHair(); ApplyColorEye(); }

    /// Drawing orders of the six switchable layers from their flags.
    void AdjustLayer();
    /// Flips a switchable category's flag (0 becomes 1, anything else 0), then AdjustLayer.
    bool SwitchLayer(int category);
    /// The flag of a switchable category, or null.
    int* LayerFlag(int category);

    /// Puts Body1, or Body2 when a pose is worn.
    void SetBodyDrawing(bool withPose);
    /// The default figure: colours 0, flags, Body1, optional parts hidden, entry 0 of J, I, F, D, C, B, A.
    void Reset();

    const std::vector<AvatarData>& Lists() const { return *m_lists; }
    /// Same look: every layer, flag, colour and switch (the catalogue it reads is not compared).
    bool operator==(const AvatarFigure& o) const;

private:
    const AvatarData* List(int category) const;
    pw::Color Palette(int category, int entry) const;
    void Put(AvatarLayer base, int x, int y, bool mirror);
    void WearCompanions(int category, std::string_view code);

    const std::vector<AvatarData>* m_lists;
    std::function<bool(std::string_view)> m_drawingExists;
    std::array<FigureLayer, kAvatarLayerCount> m_layers;
};
