// SPDX-License-Identifier: MIT
#include "platform/text/render_cache.h"

#include <bit>
#include <functional>

namespace pw::text_detail {
namespace {

// Keeps set texts in a list ordered by last use, with a hash map from key to list node. Both hold
// the same entries between calls, and m_bytes is the sum of the sizes recorded in them. A lookup
// moves its hit to the front; storing adds at the front, then trims from the back.
void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
std::size_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

std::size_t entryBytes(const std::string& text, const CachedText& v) {
    return text.size() + sizeof(CachedText) + (v.image ? v.image->rgba.size() : 0);
}

} // namespace

std::size_t RenderCache::KeyHash::operator()(const Key& k) const {
    const TextStyle& s = k.style;
    std::size_t h = std::hash<std::string>{}(k.text);
    for (float f : {s.fontSize, s.pixelScale, s.color.r, s.color.g, s.color.b, s.color.a, s.lineSpacing, s.highlight.r,
                    s.highlight.g, s.highlight.b, s.highlight.a, s.minFontScale, s.maxFontScale})
        mix(h, bitsOf(f));
    for (int i : {int(s.bold), s.maxWidthPx, s.maxHeightPx, int(s.ellipsis), int(s.align), int(s.verticalAlign),
                  s.language, s.fitWidthPx})
        mix(h, std::size_t(i));
    return h;
}

CachedText* RenderCache::find(std::string_view text, const TextStyle& style) {
    auto it = m_entries.find(Key{std::string(text), style});
    if (it == m_entries.end()) return nullptr;
    // Relinks the node without copying it, so the iterator held in the map stays valid.
    m_order.splice(m_order.begin(), m_order, it->second);
    return &it->second->value;
}

CachedText& RenderCache::put(std::string_view text, const TextStyle& style, CachedText value) {
    Key key{std::string(text), style};
    if (auto it = m_entries.find(key); it != m_entries.end()) {
        m_bytes -= it->second->bytes;
        m_order.erase(it->second);
        m_entries.erase(it);
    }
    // Measured before the move below, which would leave value without its picture.
    std::size_t bytes = entryBytes(key.text, value);
    m_order.push_front(Entry{key, std::move(value), bytes});
    m_entries.emplace(std::move(key), m_order.begin());
    m_bytes += bytes;
    evict();
    // The newest entry always stays, even when it alone is over the byte bound.
    return m_order.front().value;
}

void RenderCache::evict() {
    // With a byte bound of 100, adding 50 to an older 60 makes 110, so the older entry goes and 50
    // remains.
    while (m_order.size() > 1 && (m_order.size() > m_maxEntries || m_bytes > m_maxBytes)) {
        Entry& last = m_order.back();
        m_bytes -= last.bytes;
        // The map entry goes first: last.key lives in the node that pop_back destroys.
        m_entries.erase(last.key);
        m_order.pop_back();
    }
}

void RenderCache::clear() {
    m_entries.clear();
    m_order.clear();
    m_bytes = 0;
}

} // namespace pw::text_detail
