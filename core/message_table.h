#pragma once
// Every text the player reads, in the twelve languages, looked up by a stable message id.
// The table is the data resource "Data/Messages" (one JSON file a translator can edit).

#include <string>
#include <string_view>

namespace pw { class Resources; }

class MessageTable {
public:
    /// The text of a message in a language; English for any index outside 1..11, and the id
    /// itself when the message is missing (so a gap shows instead of an empty label).
    static std::string Text(pw::Resources& resources, std::string_view id, int language);
};
