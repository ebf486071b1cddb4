// SPDX-License-Identifier: MIT
#pragma once
// Shows an AvatarFigure on the 30 layer nodes of a layout (named prefix + layer name: "GO_"
// in the avatar editor, "Sprite_" in the scene editor's avatar template).

#include <array>
#include <string>

#include "avatar/avatar_figure.h"
#include "platform/base/result.h"
#include "platform/node/node.h"

namespace pw { class Resources; }

class AvatarFigureView {
public:
    /// Finds the 30 nodes under root; fails naming the first that is missing.
    pw::Status Bind(pw::Node& root, pw::Resources& resources, const std::string& prefix = "GO_");
    /// Takes what the layout shows (drawings, shown flags, tints, orders, base positions) into the figure.
    void ReadLayout(AvatarFigure& figure) const;
    /// Puts the figure's state on the nodes. Companions keep their layout offsets.
    void Sync(const AvatarFigure& figure);

    pw::Node* Node(AvatarLayer l) const { return m_nodes[std::size_t(l)].get(); }

private:
    std::array<pw::NodeRef, kAvatarLayerCount> m_nodes;
    std::array<std::string, kAvatarLayerCount> m_shown;   // drawing last put on each node
    pw::Resources* m_resources = nullptr;
};
