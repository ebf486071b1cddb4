// SPDX-License-Identifier: MIT
#include "avatar/avatar_figure_view.h"

#include "catalogue/resource_paths.h"
#include "platform/screen/resources.h"

namespace {

// The folder a layer's drawings come from, so a name read from the layout becomes a path again.
std::string Folder(AvatarLayer l) {
    using L = AvatarLayer;
    // The body and the companions are not the base layer of a category, so the search below could
    // not find their folders.
    switch (l) {
    case L::Body: return "Images/Avatar/";
    case L::EyeLine: return "Images/Avatar/B/";
    case L::PoseLine: return "Images/Avatar/L/";
    case L::HairBackLine: case L::HairBackAcc: return "Images/Avatar/G/";
    case L::HairAddLine: case L::HairAddAcc: return "Images/Avatar/H/";
    case L::HairFrontLine: case L::HairFrontWhite: case L::HairFrontAcc: return "Images/Avatar/F/";
    default: break;
    }
    // A base layer takes its category's letter: Hat is found at 16, which gives
    // "Images/Avatar/Q/".
    for (int c = 0; c < kWearableCategoryCount; ++c)
        if (BaseLayerOf(c) == l) return std::string("Images/Avatar/") + CategoryLetter(c) + "/";
    return "Images/Avatar/";
}

} // namespace

pw::Status AvatarFigureView::Bind(pw::Node& root, pw::Resources& res, const std::string& prefix) {
    m_resources = &res;
    for (int i = 0; i < kAvatarLayerCount; ++i) {
        std::string name = prefix + std::string(AvatarLayerName(AvatarLayer(i)));
        pw::Node* n = root.find(name);
        // Nodes found before the missing one stay bound, so the returned status must be checked.
        if (!n) return pw::fail("avatar figure: no node named ", name);
        if (!n->picture()) n->addPicture();
        m_nodes[std::size_t(i)] = n->ref();
        // Remembering the layout's own drawing keeps the first Sync from loading a picture that is
        // already there. A node without a sprite is remembered as empty.
        m_shown[std::size_t(i)] = n->picture()->sprite ? Folder(AvatarLayer(i)) + n->picture()->name() : std::string();
    }
    return {};
}

void AvatarFigureView::ReadLayout(AvatarFigure& f) const {
    for (int i = 0; i < kAvatarLayerCount; ++i) {
        pw::Node* n = m_nodes[std::size_t(i)].get();
        if (!n) continue;
        FigureLayer& l = f.Layer(AvatarLayer(i));
        l.shown = n->activeSelf();
        // The path comes from m_shown because the picture itself holds only a name.
        l.drawing = m_shown[std::size_t(i)];
        l.tint = n->picture()->tint;
        l.order = n->picture()->order;
        if (!CompanionBase(AvatarLayer(i))) {
            l.position = n->localPosition();
            l.scale = n->localScale().xy();
        }
    }
}

void AvatarFigureView::Sync(const AvatarFigure& f) {
    for (int i = 0; i < kAvatarLayerCount; ++i) {
        pw::Node* n = m_nodes[std::size_t(i)].get();
        if (!n) continue;
        const FigureLayer& l = f.Layer(AvatarLayer(i));
        pw::Picture& p = *n->picture();
        // A picture is loaded only when the path differs from the one last put on the node.
        if (m_shown[std::size_t(i)] != l.drawing) {
            // A drawing that does not exist loads as nothing: the layer shows no picture.
            p.setSprite(l.drawing.empty() ? nullptr : m_resources->picture(l.drawing));
            // A missing picture still passes its name on, so code that reads the node's picture
            // name sees the worn code.
            if (!p.sprite && !l.drawing.empty()) p.rename(std::string(PictureName(l.drawing)));
            // The path is stored even if loading gave nothing, so the same missing picture is not
            // requested on each Sync.
            m_shown[std::size_t(i)] = l.drawing;
        }
        p.tint = l.tint;
        p.order = l.order;
        if (!CompanionBase(AvatarLayer(i))) {
            n->setLocalPosition(l.position);
            // The model holds only x and y scale, so the node's z is passed back unchanged.
            n->setLocalScale({l.scale.x, l.scale.y, n->localScale().z});
        }
        if (n->activeSelf() != l.shown) n->setActive(l.shown);
    }
}
