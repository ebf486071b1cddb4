// SPDX-License-Identifier: MIT
#pragma once
// Template parameters: an instance's "params" fill the "$name" values of the template it is made
// from, so repeated blocks that differ only in an index or a name are written once.

#include <string>
#include <vector>

#include "platform/json/json.h"

namespace pw {

/// A template as one instance builds it: each "$name" in its texts is replaced by the instance's
/// "params" value of that name; a text that is only "$name" takes the value itself, so a number
/// stays a number ("arg": "$slot"). Names the params lack are added to `missing`.
Json withParams(const Json& templ, const Json& params, std::vector<std::string>& missing);
/// A text that is only "$name": a value a template leaves to its instances.
bool isTemplateParam(const Json& value);

} // namespace pw
