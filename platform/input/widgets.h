// SPDX-License-Identifier: MIT
#pragma once
// Behaviour of the interactive parts that is not input routing: scroll positions,
// slider values, text field editing and the drop-down's open list.

#include <string>
#include <vector>

#include "platform/node/node.h"

namespace pw {

/// Normalised scroll position: x 0 = left end, 1 = right end; y 0 = bottom end, 1 = top end.
Vec2 scrollNormalized(Node& scrollNode);
void setScrollNormalized(Node& scrollNode, Vec2 position);
/// Moves the content by a world offset, clamped to its ends; returns whether it hit an end.
bool scrollBy(Node& scrollNode, Vec2 delta);

/// Sets a slider's value (clamped, rounded for whole numbers), updates its fill and handle and
/// calls its handler when the value changed and `notify` is set.
void setSliderValue(Node& sliderNode, float value, bool notify);
/// Moves a slider's fill and handle to its value.
void layoutSlider(Node& sliderNode);

/// Sets a field's text (cut to its limits) and shows it.
void setFieldText(Node& fieldNode, std::string text);
/// Adds typed text at the end, honouring digits-only and the length limit. False when the
/// length limit turned characters away (the field is full).
bool typeIntoField(Node& fieldNode, const std::string& utf8);
void backspaceField(Node& fieldNode);
/// Sets the IME text being composed; a non-empty one replaces a selected text.
void composeInField(Node& fieldNode, std::string composition);
/// Ends a select-all without changing the text: the caret comes back at the end.
void endFieldSelection(Node& fieldNode);
/// Shows text + composition (or the placeholder) on the field's text node; a selected text
/// shows highlighted.
void refreshField(Node& fieldNode);

/// Selects a drop-down entry: caption, value, and its handler when `notify` is set.
void selectDropdown(Node& dropdownNode, int index, bool notify);
/// Opens the entry list under the drop-down, or closes it.
void toggleDropdown(Node& dropdownNode);

/// Switches off every control under a node for a while (a window that has begun closing takes
/// no presses): buttons, sliders, fields and drop-downs become not interactable, an open
/// drop-down list closes. release() gives back exactly what hold() took, so a control that was off
/// before stays off. Holding again first releases.
class HeldControls {
public:
    HeldControls() = default;
    HeldControls(const HeldControls&) = delete;
    HeldControls& operator=(const HeldControls&) = delete;
    void hold(Node& root);
    void release();
    bool holding() const { return m_holding; }

private:
    std::vector<NodeRef> m_buttons, m_sliders, m_fields, m_dropdowns;
    bool m_holding = false;
};

/// Number of UTF-8 characters.
std::size_t utf8Length(const std::string& s);

} // namespace pw
