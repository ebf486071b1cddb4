// SPDX-License-Identifier: MIT
#pragma once
// The recycling scroll list: lays cells of a scroll view's content out along its scroll direction,
// keeps views only for the cells in sight and reuses views that scrolled away.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/node/components.h"
#include "platform/node/node_ref.h"

namespace pw {

class Node;

class RecyclingList {
public:
    RecyclingListDelegate* delegate = nullptr;
    std::function<Node*(Node& parent)> makeCell;   // builds a new cell view from the template under parent
    float spacing = 0;

    explicit RecyclingList(Node& owner) : m_owner(&owner) {}

    /// A view for a cell: a recycled one, or a new one made from the template.
    Node* dequeueCell();
    /// Asks the delegate again for everything; optionally scrolls back to the start.
    void reload(bool scrollToStart);
    /// Places the cells in sight after a scroll; the scroll view calls it.
    void refresh();

    int visibleCellCount() const { return int(m_active.size()); }
    float contentLength() const { return m_total; }
    const std::map<int, NodeRef>& activeCells() const { return m_active; }

private:
    void recycle(int cell);
    Node* m_owner;
    std::vector<float> m_offsets;   // start of each cell along the content
    std::vector<float> m_sizes;
    float m_total = 0;
    std::map<int, NodeRef> m_active;
    std::vector<NodeRef> m_pool;
};

} // namespace pw
