// SPDX-License-Identifier: MIT
#pragma once
// JSON documents for data files (layouts, catalogue lists, messages): the game reads them
// through this header so that the parser stays an engine detail.

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/result.h"

namespace pw {

using Json = nlohmann::json;
/// Keeps members in the order they were added (for output whose order means something).
using OrderedJson = nlohmann::ordered_json;

/// Parses `text`; the error names `source` (a path or resource name) and the byte where it broke.
Result<Json> parseJson(std::string_view text, std::string_view source);

} // namespace pw
