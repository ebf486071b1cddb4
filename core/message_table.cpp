#include "core/message_table.h"

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/screen/resources.h"

namespace {
using Table = std::map<std::string, std::vector<std::string>, std::less<>>;

const Table& Load(pw::Resources& res) {
    static Table table;
    static bool loaded = false;
    if (loaded) return table;
    loaded = true;
    auto text = res.text("Data/Messages");
    if (!text) {
        pw::logError("message table: " + text.error());
        return table;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.contains("messages") || !j["messages"].is_object()) {
        pw::logError("message table: Data/Messages is not a valid table");
        return table;
    }
    for (auto& [id, texts] : j["messages"].items()) {
        if (!texts.is_array()) continue;
        std::vector<std::string> row;
        for (auto& t : texts) row.push_back(t.is_string() ? t.get<std::string>() : std::string());
        table.emplace(id, std::move(row));
    }
    return table;
}
} // namespace

std::string MessageTable::Text(pw::Resources& res, std::string_view id, int language) {
    const Table& t = Load(res);
    auto it = t.find(id);
    if (it == t.end() || it->second.empty()) return std::string(id);
    int index = language >= 1 && language <= 11 ? language : 0;
    if (index >= int(it->second.size()) || it->second[index].empty()) index = 0;
    return it->second[index];
}
