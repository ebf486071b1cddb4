// SPDX-License-Identifier: MIT
#pragma once
// The game's own fontconfig set: only the Noto folders, its own index cache, and rules that
// order the Noto families per language (Han forms of Japanese, Korean, Simplified and
// Traditional Chinese; Thai). Nothing of the user's or the system's font configuration is read.

#include "platform/base/result.h"
#include "platform/text/c_handles.h"

#include <filesystem>
#include <vector>

namespace pw::text_detail {

/// The family every style asks for; the rules add the per-language fallbacks behind it.
inline constexpr const char* kFamily = "Noto Sans";

Result<FcConfigPtr> makeFontConfig(const std::filesystem::path& cacheDir,
                                   const std::vector<std::filesystem::path>& fontDirs, bool systemFonts = false);

} // namespace pw::text_detail
