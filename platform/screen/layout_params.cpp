// SPDX-License-Identifier: MIT
#include "platform/screen/layout_params.h"

#include <algorithm>
#include <cctype>

namespace pw {
namespace {

// The cast matters because isalnum() is undefined for negative values, which a plain char can hold
// for bytes outside ASCII.
bool paramChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Replaces every "$name" in a text by the parameter's text.
std::string substitute(const std::string& text, const Json& params, std::vector<std::string>& missing) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Takes the longest run of name characters. In "Slot $n!" the '$' is at 5 and end stops at
        // 7, so the name is "n" and i becomes 6 for the loop to step past. A '$' with no name
        // after it is copied as it is.
        std::size_t end = i + 1;
        while (text[i] == '$' && end < text.size() && paramChar(text[end])) ++end;
        if (text[i] != '$' || end == i + 1) { out += text[i]; continue; }
        std::string name = text.substr(i + 1, end - i - 1);
        auto v = params.find(name);
        // An unfilled name stays in the text with its '$'. Values that are not texts are written
        // as JSON, so 3 becomes "3".
        if (v == params.end()) { missing.push_back(name); out += text.substr(i, end - i); }
        else out += v->is_string() ? v->get<std::string>() : v->dump();
        i = end - 1;
    }
    return out;
}

} // namespace

bool isTemplateParam(const Json& v) {
    if (!v.is_string()) return false;
    const std::string& t = v.get_ref<const std::string&>();
    return t.size() > 1 && t[0] == '$' && std::all_of(t.begin() + 1, t.end(), paramChar);
}

Json withParams(const Json& templ, const Json& params, std::vector<std::string>& missing) {
    // Returns the parameter as it is, with its JSON type kept and any "$name" inside it not
    // expanded.
    if (isTemplateParam(templ)) {
        auto v = params.find(templ.get<std::string>().substr(1));
        if (v != params.end()) return *v;
        missing.push_back(templ.get<std::string>().substr(1));
        return templ;
    }
    if (templ.is_string()) return substitute(templ.get<std::string>(), params, missing);
    // Works on a copy and replaces values only; object keys are never substituted.
    Json out = templ;
    if (templ.is_object())
        for (auto& [key, value] : templ.items()) out[key] = withParams(value, params, missing);
    else if (templ.is_array())
        for (std::size_t i = 0; i < templ.size(); ++i) out[i] = withParams(templ[i], params, missing);
    return out;
}

} // namespace pw
