// SPDX-License-Identifier: MIT
#pragma once
// Test resource trees: the built tree with some files replaced or added (fixture catalogues,
// fixture screens), linked file by file so nothing of the built tree is copied or changed.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "tests/support/game_fixture.h"

namespace cattest {

namespace fs = std::filesystem;

inline void MirrorInto(const fs::path& base, const fs::path& out, const std::string& rel,
                       const std::map<std::string, std::string>& files) {
    fs::create_directories(out / rel);
    for (auto& entry : fs::directory_iterator(base / rel)) {
        std::string name = (rel.empty() ? "" : rel + "/") + entry.path().filename().string();
        bool inside = false, replaced = files.count(name) > 0;
        for (auto& [path, _] : files)
            if (path.rfind(name + "/", 0) == 0) inside = true;
        if (replaced) continue;
        if (inside && entry.is_directory()) MirrorInto(base, out, name, files);
        else fs::create_symlink(entry.path(), out / name);
    }
}

class OverlayRes {
public:
    /// `files`: resource-relative file name ("Data/AvatarItemCount.json") -> contents.
    explicit OverlayRes(const std::map<std::string, std::string>& files, fs::path base = pwtest::resourceRoot()) {
        MirrorInto(fs::absolute(base), m_dir.path(), "", files);
        for (auto& [path, text] : files) {
            fs::create_directories((m_dir.path() / path).parent_path());
            std::ofstream(m_dir.path() / path) << text;
        }
    }
    const fs::path& root() const { return m_dir.path(); }

private:
    pwtest::TempDir m_dir;
};

/// A headless engine on a resource tree, starting on `screen`, with the given controller types.
inline std::unique_ptr<pw::Engine> StartOn(const fs::path& root, const pw::ControllerRegistry& registry,
                                           const std::string& screen, const fs::path& dataDir) {
    pw::EngineOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.resourceRoot = root;
    o.locale = "en_US.UTF-8";
    o.firstScreen = screen;
    auto e = pw::Engine::create(o, registry);
    EXPECT_TRUE(e.ok()) << (e.ok() ? "" : e.error());
    if (!e.ok()) return nullptr;
    auto engine = std::move(*e);
    engine->step();
    EXPECT_EQ(engine->screens().lastError(), "");
    return engine;
}

} // namespace cattest
