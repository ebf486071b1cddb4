// SPDX-License-Identifier: MIT
#include "storage/nrbf_record_view.h"

// Decodes the members of a message's root object into C++ values and refuses those whose stored
// type does not match. Root checks the node's kind and class name once and returns a view. Each
// reader then finds its value through Member, checks its kind and converts it, and the array
// readers go through Array first. Failures found here are worded by Bad and handed up as results.
// The view keeps plain pointers into the message, so the message must outlive it and stay
// unchanged.
pw::Result<NrbfRecordView> NrbfRecordView::Root(const NrbfMessage& message, std::string_view className) {
    const NrbfNode& root = message.Root();
    if (root.kind != NrbfNode::Kind::Object)
        return pw::fail("record: the message's root is not an object, expected ", className);
    const std::string& name = message.ClassOf(root).name;
    if (name != className) return pw::fail("record: the message holds a ", name, ", expected ", className);
    return NrbfRecordView(message, root);
}

// Puts the root's class name in front, so a failed lookup of "x" in class "C" reads "C: member x
// is missing".
pw::Error NrbfRecordView::Bad(std::string_view member, std::string_view what) const {
    return pw::fail(m_message->ClassOf(*m_object).name, ": member ", member, " ", what);
}

pw::Result<const NrbfValue*> NrbfRecordView::Member(std::string_view member) const {
    const NrbfValue* v = m_message->FindMember(*m_object, member);
    if (!v) return Bad(member, "is missing");
    return v;
}

pw::Result<int32_t> NrbfRecordView::Int32(std::string_view member) const {
    auto v = Member(member);
    if (!v) return pw::Error{v.error()};
    // Int32 and Boolean values share the raw field bits, so the type must be checked before bits
    // is converted.
    if (!(*v)->Is(NrbfPrimitiveType::Int32)) return Bad(member, "is not an Int32");
    return static_cast<int32_t>((*v)->bits);
}

pw::Result<bool> NrbfRecordView::Bool(std::string_view member) const {
    auto v = Member(member);
    if (!v) return pw::Error{v.error()};
    if (!(*v)->Is(NrbfPrimitiveType::Boolean)) return Bad(member, "is not a Boolean");
    return (*v)->bits != 0;
}

pw::Result<NullableString> NrbfRecordView::String(std::string_view member) const {
    auto v = Member(member);
    if (!v) return pw::Error{v.error()};
    if ((*v)->IsNull()) return NullableString{};
    // The kind is tested first because node is used as an index into the message's nodes only for
    // values of kind Node.
    if ((*v)->kind == NrbfValue::Kind::Node && m_message->nodes[(*v)->node].kind == NrbfNode::Kind::String)
        return NullableString{m_message->nodes[(*v)->node].text};
    return Bad(member, "is not a string");
}

// Has three outcomes: an error, a node, or success holding nullptr for a null member. Callers must
// therefore test the result first and the pointer second.
pw::Result<const NrbfNode*> NrbfRecordView::Array(std::string_view member) const {
    auto v = Member(member);
    if (!v) return pw::Error{v.error()};
    if ((*v)->IsNull()) return static_cast<const NrbfNode*>(nullptr);
    if ((*v)->kind == NrbfValue::Kind::Node) {
        const NrbfNode& n = m_message->nodes[(*v)->node];
        if (n.kind == NrbfNode::Kind::Array && n.shape == NrbfArrayShape::Single) return &n;
    }
    return Bad(member, "is not a one-dimensional array");
}

// Null elements stay in place as empty optionals, so indexes match the stored array: "a", null,
// "b" gives three entries. One element of another type fails the whole call, and no partial list
// is returned.
pw::Result<std::vector<NullableString>> NrbfRecordView::StringArray(std::string_view member) const {
    auto a = Array(member);
    if (!a) return pw::Error{a.error()};
    std::vector<NullableString> out;
    if (!*a) return out;
    out.reserve((*a)->values.size());
    for (const auto& v : (*a)->values) {
        if (v.IsNull()) {
            out.emplace_back();
        } else if (v.kind == NrbfValue::Kind::Node && m_message->nodes[v.node].kind == NrbfNode::Kind::String) {
            out.emplace_back(m_message->nodes[v.node].text);
        } else {
            return Bad(member, "holds an element that is not a string");
        }
    }
    return out;
}

pw::Result<std::vector<int32_t>> NrbfRecordView::Int32Array(std::string_view member) const {
    auto a = Array(member);
    if (!a) return pw::Error{a.error()};
    std::vector<int32_t> out;
    if (!*a) return out;
    out.reserve((*a)->values.size());
    for (const auto& v : (*a)->values) {
        if (!v.Is(NrbfPrimitiveType::Int32)) return Bad(member, "holds an element that is not an Int32");
        out.push_back(static_cast<int32_t>(v.bits));
    }
    return out;
}

pw::Result<std::vector<bool>> NrbfRecordView::BoolArray(std::string_view member) const {
    auto a = Array(member);
    if (!a) return pw::Error{a.error()};
    std::vector<bool> out;
    if (!*a) return out;
    out.reserve((*a)->values.size());
    for (const auto& v : (*a)->values) {
        if (!v.Is(NrbfPrimitiveType::Boolean)) return Bad(member, "holds an element that is not a Boolean");
        out.push_back(v.bits != 0);
    }
    return out;
}
