// SPDX-License-Identifier: MIT
#pragma once
// The keyboard focus made visible: a soft pink frame around the focused button, breathing
// gently, drawn over everything and taking no presses. Shown only while the keyboard moves the
// focus; the pointer hides it (Input::keyboardFocus).

#include <memory>

#include "platform/node/node.h"
#include "platform/time/frame_time.h"

namespace pw {

class Input;
class Resources;

class FocusRing {
public:
    explicit FocusRing(Resources& resources);
    /// Follows the focused button (its size and place this frame).
    void update(const Input& input, const FrameTime& t);
    Node& root() { return *m_root; }

private:
    std::unique_ptr<Node> m_root = std::make_unique<Node>("KeyboardFocus");
    Node* m_bars[4] = {};
};

} // namespace pw
