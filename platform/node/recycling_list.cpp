// SPDX-License-Identifier: MIT
#include "platform/node/recycling_list.h"

#include <algorithm>

#include "platform/node/node.h"

namespace pw {

// Shows a long list with few nodes by keeping views just for the cells in sight. reload() measures
// the cells through the delegate and sizes the content. refresh(), needed again after scrolling,
// compares them with the visible window, recycles views that left it and asks the delegate for
// missing ones. The delegate normally gets its view from dequeueCell(), which prefers a pooled
// node, skips handles whose node was freed and otherwise calls makeCell.
Node* RecyclingList::dequeueCell() {
    while (!m_pool.empty()) {
        Node* n = m_pool.back().get();
        m_pool.pop_back();
        if (n) return n;
    }
    ScrollView* sv = m_owner->scrollView();
    Node* content = sv ? sv->content.get() : nullptr;
    if (!content || !makeCell) return nullptr;
    return makeCell(*content);
}

void RecyclingList::recycle(int cell) {
    auto it = m_active.find(cell);
    if (it == m_active.end()) return;
    if (Node* n = it->second.get()) {
        n->setActive(false);
        m_pool.push_back(n->ref());
    }
    m_active.erase(it);
}

void RecyclingList::reload(bool scrollToStart) {
    while (!m_active.empty()) recycle(m_active.begin()->first);
    m_offsets.clear();
    m_sizes.clear();
    m_total = 0;
    int n = delegate ? std::max(0, delegate->numberOfCells()) : 0;
    // Spacing goes between cells only: two of size 50 with spacing 10 get offsets 0 and 60, total
    // 110.
    for (int i = 0; i < n; ++i) {
        float s = delegate->cellSize(i);
        m_offsets.push_back(m_total);
        m_sizes.push_back(s);
        m_total += s + (i + 1 < n ? spacing : 0);
    }
    ScrollView* sv = m_owner->scrollView();
    Node* content = sv ? sv->content.get() : nullptr;
    if (content) {
        Vec2 view = m_owner->size();
        Vec2 size = content->size();
        if (sv->horizontal) size.x = std::max(m_total, view.x);
        else size.y = std::max(m_total, view.y);
        content->setSize(size);
        if (scrollToStart) {
            // Content is anchored so that its start touches the viewport's start.
            Vec3 p = content->localPosition();
            // Content 500 wide in a view of 300 goes to x = 100, so both left edges lie at -150.
            if (sv->horizontal) p.x = (size.x - view.x) / 2;
            else p.y = -(size.y - view.y) / 2;
            content->setLocalPosition(p);
            sv->velocity = {};
        }
    }
    refresh();
}

void RecyclingList::refresh() {
    ScrollView* sv = m_owner->scrollView();
    Node* content = sv ? sv->content.get() : nullptr;
    if (!content || !delegate) return;
    Vec2 view = m_owner->size();
    Vec2 csize = content->size();
    Vec3 cpos = content->localPosition();
    // Visible window along the content, measured from the content's start edge.
    float start, length;
    if (sv->horizontal) {
        start = (csize.x / 2 - cpos.x) - view.x / 2;
        length = view.x;
    } else {
        start = (csize.y / 2 + cpos.y) - view.y / 2;
        length = view.y;
    }
    float end = start + length;
    // With no cell in sight these bounds recycle all views and skip the fill loop below.
    int first = -1, last = -2;
    for (int i = 0; i < int(m_offsets.size()); ++i) {
        if (m_offsets[i] + m_sizes[i] > start && m_offsets[i] < end) {
            if (first < 0) first = i;
            last = i;
        }
    }
    // Collected first, since recycle() erases from the map being walked.
    std::vector<int> gone;
    for (auto& [cell, ref] : m_active)
        if (cell < first || cell > last || !ref.get()) gone.push_back(cell);
    for (int c : gone) recycle(c);
    for (int i = first; i >= 0 && i <= last; ++i) {
        if (m_active.count(i)) continue;
        Node* v = delegate->cellView(*this, i);
        if (!v) continue;
        // Offsets run from the start edge, while positions are relative to the content's centre
        // with y up.
        float mid = m_offsets[i] + m_sizes[i] / 2;
        if (sv->horizontal) v->setLocalPosition({mid - csize.x / 2, 0, 0});
        else v->setLocalPosition({0, csize.y / 2 - mid, 0});
        v->setActive(true);
        m_active[i] = v->ref();
    }
}

} // namespace pw
