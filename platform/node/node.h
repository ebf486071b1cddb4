// SPDX-License-Identifier: MIT
#pragma once
// The node tree: names, tags, shown/hidden, parent and children with sibling order,
// local position (x, y, z), scale and size in layout units (y up, origin at the parent's centre).
// The tree owns its nodes; everything else holds a NodeRef.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vec.h"
#include "platform/node/behaviour.h"
#include "platform/node/components.h"
#include "platform/node/node_ref.h"

namespace pw {

class RecyclingList;

/// Told when nodes of a tree become shown or hidden, and when they are destroyed; the screen
/// manager listens on the roots it owns.
class NodeEvents {
public:
    virtual ~NodeEvents() = default;
    virtual void nodeShown(Node& n) = 0;
    virtual void nodeHidden(Node& n) = 0;
    virtual void nodeDestroyed(Node& n) = 0;
};

struct WorldTransform {
    Vec3 position;
    Vec2 scale{1, 1};
    float rotation = 0;   // degrees, anticlockwise (y up); a child's position turns with it
};

class Node {
public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string t) { m_tag = std::move(t); }
    NodeRef ref() const { return NodeRef(this); }

    // Shown state: own flag, and shown in the hierarchy (own and every ancestor's).
    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool pendingDestroy() const { return m_pendingDestroy; }

    // Tree.
    Node* parent() const { return m_parent; }
    std::size_t childCount() const { return m_children.size(); }
    Node* child(std::size_t i) const { return m_children[i].get(); }
    const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }
    Node* addChild(std::unique_ptr<Node> child);
    /// Moves this node under another parent, keeping its local coordinates; it becomes the last child.
    void setParent(Node* newParent);
    std::unique_ptr<Node> detach();
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    /// First node of that name in this subtree (depth first, this node included); destroyed nodes are skipped.
    Node* find(std::string_view name);
    /// Every node of that name in this subtree.
    void findAll(std::string_view name, std::vector<Node*>& out);
    template <typename F> void visit(F&& f) {
        f(*this);
        for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->visit(f);
    }

    // Transform.
    Vec3 localPosition() const { return m_position; }
    void setLocalPosition(Vec3 p) { m_position = p; }
    Vec3 localScale() const { return m_scale; }
    void setLocalScale(Vec3 s) { m_scale = s; }
    /// Turn in degrees, anticlockwise on screen, about the node's centre; children turn with it.
    float localRotation() const { return m_rotation; }
    void setLocalRotation(float degrees) { m_rotation = degrees; }
    Vec2 size() const { return m_size; }
    void setSize(Vec2 s) { m_size = s; }
    WorldTransform world() const;
    Vec3 worldPosition() const { return world().position; }
    void setWorldPosition(Vec3 p);
    /// World-space rectangle of this node's size (centred on its position).
    Rect worldRect() const;
    /// Size to draw: the node's size, or the sprite's natural size when the node has none.
    Vec2 drawSize() const;

    // Parts.
    Picture* picture() { return m_picture.get(); }
    Picture& addPicture();
    Label* label() { return m_label.get(); }
    Label& addLabel();
    Button* button() { return m_button.get(); }
    Button& addButton();
    Slider* slider() { return m_slider.get(); }
    Slider& addSlider();
    Dropdown* dropdown() { return m_dropdown.get(); }
    Dropdown& addDropdown();
    InputField* inputField() { return m_input.get(); }
    InputField& addInputField();
    ScrollView* scrollView() { return m_scroll.get(); }
    ScrollView& addScrollView();
    RecyclingList* recyclingList() { return m_list.get(); }
    void setRecyclingList(std::unique_ptr<RecyclingList> list);
    AnimationPlayer* animation() { return m_anim.get(); }
    AnimationPlayer& addAnimation();
    BoxCollider* collider() { return m_collider.get(); }
    BoxCollider& addCollider();
    void removeCollider();
    PointerHandlers& handlers() { return m_handlers; }
    std::vector<AudioSource>& audio() { return m_audio; }
    std::vector<ShowStep>& showSteps() { return m_showSteps; }
    std::vector<TimedCall>& timedCalls() { return m_timedCalls; }
    bool sortingGroup() const { return m_sortingGroup; }
    void setSortingGroup(bool on) { m_sortingGroup = on; }
    /// Drawn (and pressed) over everything else of its tree, where it is, for as long as it is
    /// set: a piece held by the finger floats over the menus until it is let go.
    bool drawnOnTop() const { return m_onTop; }
    void setDrawnOnTop(bool on) { m_onTop = on; }
    bool clipsChildren() const { return m_clip; }
    void setClipsChildren(bool on) { m_clip = on; }

    // Behaviours (controllers) living on this node; the node owns them.
    Behaviour* addBehaviour(std::unique_ptr<Behaviour> b);
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return m_behaviours; }
    template <typename T> T* behaviour() {
        for (auto& b : m_behaviours)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    /// The first behaviour of type T on this node or under it, in tree order; null when none is.
    template <typename T> T* behaviourBelow() {
        T* found = nullptr;
        visit([&](Node& n) { if (!found) found = n.behaviour<T>(); });
        return found;
    }

    /// Marks the node for destruction: it hides now and is freed at the end of the frame.
    void destroy();

    /// Listener for show/hide/destroy of every node under this root (set on roots only).
    void setTreeEvents(NodeEvents* events) { m_events = events; }
    /// The listener of the tree this node is in: its root's, null for a tree without one.
    NodeEvents* events() const;

private:
    void notifyActivation(bool shown);
    void markDestroyed();

    std::string m_name, m_tag;
    bool m_active = true;
    bool m_pendingDestroy = false;
    bool m_sortingGroup = false;
    bool m_onTop = false;
    bool m_clip = false;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    Vec3 m_position;
    Vec3 m_scale{1, 1, 1};
    float m_rotation = 0;
    Vec2 m_size;

    std::unique_ptr<Picture> m_picture;
    std::unique_ptr<Label> m_label;
    std::unique_ptr<Button> m_button;
    std::unique_ptr<Slider> m_slider;
    std::unique_ptr<Dropdown> m_dropdown;
    std::unique_ptr<InputField> m_input;
    std::unique_ptr<ScrollView> m_scroll;
    std::unique_ptr<RecyclingList> m_list;
    std::unique_ptr<AnimationPlayer> m_anim;
    std::unique_ptr<BoxCollider> m_collider;
    PointerHandlers m_handlers;
    std::vector<AudioSource> m_audio;
    std::vector<ShowStep> m_showSteps;
    std::vector<TimedCall> m_timedCalls;
    std::vector<std::unique_ptr<Behaviour>> m_behaviours;

    NodeEvents* m_events = nullptr;        // on a root: who hears about this tree
    std::shared_ptr<NodeAnchor> m_anchor;  // shared with this node's NodeRefs
    friend class NodeRef;
};

} // namespace pw
