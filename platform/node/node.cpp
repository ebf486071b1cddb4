// SPDX-License-Identifier: MIT
#include "platform/node/node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/node/recycling_list.h"

namespace pw {

// Keeps a tree in which parents own their children and the root's listener hears when nodes are
// shown, hidden or destroyed. setActive, setParent and destroy report showing and hiding through
// notifyActivation, which climbs to the root for the listener. destroy() just hides and marks a
// subtree; memory goes when the owning pointer does, and NodeRefs turn null then. World transforms
// are not cached but worked out from the ancestors on each call.
const std::string& Picture::name() const {
    static const std::string empty;
    if (nameOverride) return *nameOverride;
    return sprite ? sprite->name : empty;
}

NodeRef::NodeRef(const Node* n) {
    if (n) m_anchor = n->m_anchor;
}

Node::Node(std::string name) : m_name(std::move(name)), m_anchor(std::make_shared<NodeAnchor>()) {
    m_anchor->node = this;
}

Node::~Node() {
    // Teardown runs while children, parts and anchor still exist, so onTeardown can reach them.
    // The flag is set first so that no behaviour is torn down twice.
    for (auto& b : m_behaviours) {
        if (!b->m_tornDown) {
            b->m_tornDown = true;
            b->onTeardown();
        }
    }
    m_behaviours.clear();
    m_children.clear();
    // Cleared last: handles to this node still resolve while its behaviours and children are torn
    // down.
    m_anchor->node = nullptr;
}

NodeEvents* Node::events() const {
    const Node* top = this;
    while (top->m_parent) top = top->m_parent;
    return top->m_events;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_active) return false;
    return true;
}

void Node::setActive(bool active) {
    if (m_pendingDestroy && active) return;
    if (m_active == active) return;
    // Under a hidden parent only the flag changes; the events follow once the ancestors are shown.
    bool parentShown = !m_parent || m_parent->activeInHierarchy();
    if (active) {
        m_active = true;
        if (parentShown) notifyActivation(true);
    } else {
        // Must come before the flag is cleared, as notifyActivation ignores a node whose own flag
        // is off.
        if (parentShown) notifyActivation(false);
        m_active = false;
    }
}

void Node::notifyActivation(bool shown) {
    // Children first on hide, parents first on show, as a window's controller expects its parts ready.
    if (!m_active) return;
    NodeEvents* sink = events();
    if (shown && sink) sink->nodeShown(*this);
    // Indexed because a listener may add children meanwhile, which could invalidate iterators.
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->notifyActivation(shown);
    if (!shown && sink) sink->nodeHidden(*this);
}

Node* Node::addChild(std::unique_ptr<Node> child) {
    assert(child && !child->m_parent);
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

// Hands ownership to the caller, so dropping the result frees the node. No hide event is sent;
// setParent compares the shown state itself.
std::unique_ptr<Node> Node::detach() {
    if (!m_parent) return nullptr;
    auto& sib = m_parent->m_children;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    sib.erase(it);
    m_parent = nullptr;
    return self;
}

void Node::setParent(Node* newParent) {
    if (!newParent || newParent == m_parent) {
        if (newParent) setAsLastSibling();
        return;
    }
    bool wasShown = activeInHierarchy();
    auto self = detach();
    if (!self) return;   // a root cannot be moved this way
    newParent->addChild(std::move(self));
    bool nowShown = activeInHierarchy();
    // Sent after the move, so it reaches the listener of the tree the node now lies in.
    if (wasShown != nowShown) notifyActivation(nowShown);
}

int Node::siblingIndex() const {
    if (!m_parent) return 0;
    auto& sib = m_parent->m_children;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return int(i);
    return 0;
}

void Node::setSiblingIndex(int index) {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    int from = siblingIndex();
    index = std::clamp(index, 0, int(sib.size()) - 1);
    if (from == index) return;
    // Removing before inserting makes index the final position: in A B C D, moving A to 2 gives B
    // C A D.
    auto self = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + index, std::move(self));
}

void Node::setAsLastSibling() {
    if (m_parent) setSiblingIndex(int(m_parent->m_children.size()) - 1);
}

Node* Node::find(std::string_view name) {
    if (m_pendingDestroy) return nullptr;
    if (m_name == name) return this;
    for (auto& c : m_children)
        if (Node* f = c->find(name)) return f;
    return nullptr;
}

void Node::findAll(std::string_view name, std::vector<Node*>& out) {
    if (m_pendingDestroy) return;
    if (m_name == name) out.push_back(this);
    for (auto& c : m_children) c->findAll(name, out);
}

namespace {
Vec2 turned(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * 3.14159265358979f / 180.f, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

// The parent's scale applies first, then its rotation, then its position. Under a parent at (100,
// 0) with scale 2 and rotation 90, a child at (10, 0) is scaled to (20, 0), turned to (0, 20) and
// lands at (100, 20).
WorldTransform Node::world() const {
    if (!m_parent) return {m_position, {m_scale.x, m_scale.y}, m_rotation};
    WorldTransform p = m_parent->world();
    Vec2 off = turned({m_position.x * p.scale.x, m_position.y * p.scale.y}, p.rotation);
    // Under a mirrored parent a child's own turn goes the other way, as its picture is flipped.
    const float way = (p.scale.x < 0) != (p.scale.y < 0) ? -1.f : 1.f;
    return {{p.position.x + off.x, p.position.y + off.y, p.position.z + m_position.z},
            {p.scale.x * m_scale.x, p.scale.y * m_scale.y},
            p.rotation + way * m_rotation};
}

void Node::setWorldPosition(Vec3 w) {
    if (!m_parent) {
        m_position = w;
        return;
    }
    // Undoes the steps of world() in reverse order. A zero parent scale counts as 1 to avoid
    // dividing by zero.
    WorldTransform p = m_parent->world();
    float sx = p.scale.x == 0 ? 1 : p.scale.x, sy = p.scale.y == 0 ? 1 : p.scale.y;
    Vec2 off = turned({w.x - p.position.x, w.y - p.position.y}, -p.rotation);
    m_position = {off.x / sx, off.y / sy, w.z - p.position.z};
}

Vec2 Node::drawSize() const {
    // One positive axis is enough: (100, 0) is returned as it stands, without asking the sprite.
    if (m_size.x > 0 || m_size.y > 0) return m_size;
    if (m_picture && m_picture->sprite) return m_picture->sprite->naturalSize();
    return {};
}

Rect Node::worldRect() const {
    WorldTransform w = world();
    Vec2 s = drawSize();
    // Mirrored nodes have negative scales, hence the abs; rotation does not enter the rectangle.
    float ww = std::abs(s.x * w.scale.x), hh = std::abs(s.y * w.scale.y);
    return {w.position.x - ww / 2, w.position.y - hh / 2, ww, hh};
}

// Adding a part that is already there returns it with its data kept; the same holds down to
// addCollider.
Picture& Node::addPicture() { if (!m_picture) m_picture = std::make_unique<Picture>(); return *m_picture; }
Label& Node::addLabel() { if (!m_label) m_label = std::make_unique<Label>(); return *m_label; }
Button& Node::addButton() { if (!m_button) m_button = std::make_unique<Button>(); return *m_button; }
Slider& Node::addSlider() { if (!m_slider) m_slider = std::make_unique<Slider>(); return *m_slider; }
Dropdown& Node::addDropdown() { if (!m_dropdown) m_dropdown = std::make_unique<Dropdown>(); return *m_dropdown; }
InputField& Node::addInputField() { if (!m_input) m_input = std::make_unique<InputField>(); return *m_input; }
ScrollView& Node::addScrollView() { if (!m_scroll) m_scroll = std::make_unique<ScrollView>(); return *m_scroll; }
void Node::setRecyclingList(std::unique_ptr<RecyclingList> list) { m_list = std::move(list); }
AnimationPlayer& Node::addAnimation() { if (!m_anim) m_anim = std::make_unique<AnimationPlayer>(); return *m_anim; }
BoxCollider& Node::addCollider() { if (!m_collider) m_collider = std::make_unique<BoxCollider>(); return *m_collider; }
void Node::removeCollider() { m_collider.reset(); }

Behaviour* Node::addBehaviour(std::unique_ptr<Behaviour> b) {
    b->m_node = this;
    m_behaviours.push_back(std::move(b));
    return m_behaviours.back().get();
}

void Node::markDestroyed() {
    m_pendingDestroy = true;
    for (auto& c : m_children) c->markDestroyed();
}

void Node::destroy() {
    if (m_pendingDestroy) return;
    bool shown = activeInHierarchy();
    if (shown) notifyActivation(false);
    m_active = false;
    // Marks descendants too, so a later destroy() on one of them returns at once and sends no
    // second event.
    markDestroyed();
    if (NodeEvents* sink = events()) sink->nodeDestroyed(*this);
}

} // namespace pw
