// SPDX-License-Identifier: MIT
#pragma once
// Least-recently-used store of set texts, keyed by the text and every style input, bounded by
// entry count and pixel bytes. A hit costs one hash and a string compare.

#include "platform/image/image.h"
#include "platform/text/text_style.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pw::text_detail {

struct CachedText {
    int width = 0, height = 0;
    std::shared_ptr<const Image> image;   // null until drawn (measure alone stores the size)
};

class RenderCache {
public:
    RenderCache(std::size_t maxEntries, std::size_t maxBytes) : m_maxEntries(maxEntries), m_maxBytes(maxBytes) {}

    /// The entry, marked most recently used; null when absent.
    CachedText* find(std::string_view text, const TextStyle& style);
    /// Stores or replaces an entry, then drops the least recently used ones over the bounds.
    CachedText& put(std::string_view text, const TextStyle& style, CachedText value);

    std::size_t size() const { return m_entries.size(); }
    std::size_t bytes() const { return m_bytes; }
    void clear();

private:
    struct Key {
        std::string text;
        TextStyle style;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        CachedText value;
        std::size_t bytes = 0;
    };

    void evict();

    std::size_t m_maxEntries, m_maxBytes;
    std::size_t m_bytes = 0;
    std::list<Entry> m_order;   // most recent first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_entries;
};

} // namespace pw::text_detail
