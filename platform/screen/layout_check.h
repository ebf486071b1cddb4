// SPDX-License-Identifier: MIT
#pragma once
// Checks a layout or template against the keys and values the layout builder understands (the
// component table, platform/screen/layout_parts.h), so a misspelt key or value is a fault that
// names its node instead of being ignored.

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"

namespace pw {

/// Every fault in the document (`{"root": NODE}` or a bare NODE), each naming the node's path
/// and the key: "Root/GO_Window: picture.mode: \"tilde\" is not one of simple, tiled, filled".
std::vector<std::string> checkLayout(const Json& document);

} // namespace pw
