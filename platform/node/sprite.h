// SPDX-License-Identifier: MIT
#pragma once
// Pictures as the node tree sees them: a texture (decoded once, uploaded by the renderer),
// a named region of it, and frame animations made of named sprites.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/vec.h"
#include "platform/base/log.h"
#include "platform/base/result.h"
#include "platform/image/image.h"

namespace pw {

/// Pixels of one loaded picture or atlas page. The renderer keeps its own upload keyed by `id`.
struct Texture {
    std::uint64_t id = 0;
    std::string path;   // resource path it came from
    Image image;        // straight alpha; a window's renderer frees the pixels once they are on the GPU
    // A picture nothing has drawn yet (its node was built hidden): its pixels come when first asked for.
    std::function<Result<Image>()> pending;

    /// Decodes a picture left for its first drawing; false when that fails (the picture stays empty).
    bool decodeIfPending() {
        if (!pending) return true;
        auto decode = std::move(pending);
        pending = nullptr;
        Result<Image> img = decode();
        if (!img) {
            logWarning("picture " + path + ": " + img.error());
            return false;
        }
        image = std::move(*img);
        return true;
    }
};

/// A drawable region of a texture with its name and natural size in layout units.
struct Sprite {
    std::string name;                  // picture name: the last path element, or the atlas entry
    std::shared_ptr<Texture> texture;
    int x = 0, y = 0, w = 0, h = 0;    // region in texture pixels
    float pixelsPerUnit = 1.5f;
    Vec2 naturalSize() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
};
using SpriteRef = std::shared_ptr<const Sprite>;

/// A frame animation: sprites shown one after another on game time.
struct AnimationClip {
    std::string path;
    float fps = 8;
    bool loop = true;
    std::vector<SpriteRef> frames;
    float duration() const { return frames.empty() || fps <= 0 ? 0 : frames.size() / fps; }
};
using AnimationRef = std::shared_ptr<const AnimationClip>;

} // namespace pw
