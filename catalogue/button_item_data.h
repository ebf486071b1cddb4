// SPDX-License-Identifier: MIT
#pragma once
// The data of one item grid button. It outlives the cell views that show it, so the selection
// mark survives scrolling and the reuse of views.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class ButtonItemData {
public:
    using SelectedChangedDelegate = std::function<void(bool)>;

    int iIndex = 0;
    std::string sButtonImage;

    bool Selected() const { return _selected; }
    /// Stores the mark and tells the listeners; setting the value already held does nothing.
    void SetSelected(bool value) {
        if (value == _selected) return;
        _selected = value;
        auto listeners = selectedChanged;   // a listener may unsubscribe while being told
        for (auto& [owner, fn] : listeners) fn(value);
    }

    /// Listeners are keyed by their owner so that each can remove itself.
    void AddSelectedChanged(const void* owner, SelectedChangedDelegate fn) { selectedChanged.emplace_back(owner, std::move(fn)); }
    void RemoveSelectedChanged(const void* owner) {
        std::erase_if(selectedChanged, [owner](const auto& l) { return l.first == owner; });
    }

    std::vector<std::pair<const void*, SelectedChangedDelegate>> selectedChanged;

private:
    bool _selected = false;
};
