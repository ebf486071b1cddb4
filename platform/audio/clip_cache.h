// SPDX-License-Identifier: MIT
#pragma once
// Clips by file, held weakly: a clip lives while a player or screen holds it, and a screen's
// teardown frees the sounds nothing else uses.

#include "platform/audio/audio_system.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace pw {

class ClipCache {
public:
    /// The live clip loaded from this file, or null.
    ClipRef find(const std::filesystem::path& file) {
        auto it = m_clips.find(key(file));
        if (it == m_clips.end()) return nullptr;
        ClipRef clip = it->second.lock();
        if (!clip) m_clips.erase(it);
        return clip;
    }
    void insert(const std::filesystem::path& file, const ClipRef& clip) {
        std::erase_if(m_clips, [](const auto& entry) { return entry.second.expired(); });
        m_clips[key(file)] = clip;
    }

private:
    static std::string key(const std::filesystem::path& file) { return file.lexically_normal().string(); }
    std::map<std::string, std::weak_ptr<const Clip>> m_clips;
};

} // namespace pw
