// SPDX-License-Identifier: MIT
#pragma once
// Builds node trees from layout data (one JSON file per screen, templates under "Prefab/"),
// then binds their controllers' members and their buttons' handlers by name.
// A binding to a missing node or handler is an error that names it.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/result.h"
#include "platform/node/node.h"
#include "platform/screen/controller_registry.h"
#include "platform/screen/layout_parts.h"
#include "platform/screen/services.h"

namespace pw {

class LayoutBuilder {
public:
    LayoutBuilder(Services& services, const ControllerRegistry& registry, std::function<const nlohmann::json*(std::string_view)> prefabs);

    /// Builds the tree of one node description; controllers are made but not bound.
    std::unique_ptr<Node> build(const nlohmann::json& node);
    /// Binds what build() made, looking names up in the subtree first, then in each scope in turn.
    Status bind(Node& subtree, const std::vector<Node*>& scopes);
    /// Errors of the last build (bad values, unknown controller types or templates).
    const std::vector<std::string>& errors() const { return m_errors; }
    void clearErrors() { m_errors.clear(); }

    /// The list-cell factory hook: the screen manager builds cells through it.
    std::function<Node*(std::string_view prefab, Node& parent)> instantiate;

private:
    struct Made {
        Behaviour* behaviour;        // a controller to bind, or null for a part with child names
        const LayoutPart* part;
        NodeRef node;
        nlohmann::json values;
    };
    void buildInto(Node& n, const nlohmann::json& j);
    void addParts(Node& n, const nlohmann::json& j);
    /// Merges an instance's controller values into the one its template made; false when there is none.
    bool overrideValues(Node& n, const std::string& type, const nlohmann::json& entry);
    Status resolveHandlers(Node& subtree, const std::vector<Node*>& scopes);

    Services& m_services;
    const ControllerRegistry& m_registry;
    std::function<const nlohmann::json*(std::string_view)> m_prefabs;
    std::vector<Made> m_made;
    std::vector<std::string> m_errors;
    int m_hiddenDepth = 0;   // > 0 while building a subtree the layout starts hidden
};

} // namespace pw
