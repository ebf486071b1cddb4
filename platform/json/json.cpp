// SPDX-License-Identifier: MIT
#include "platform/json/json.h"

namespace pw {

// Parses without exceptions, turning malformed text into a failed Result that names the source.
Result<Json> parseJson(std::string_view text, std::string_view source) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail(source, ": not valid JSON");
    return j;
}

} // namespace pw
