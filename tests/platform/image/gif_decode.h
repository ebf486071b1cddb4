// SPDX-License-Identifier: MIT
#pragma once
// Reads a GIF back with giflib's DGifSlurp, a decoder that is not ours, the way any viewer would.

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/image/image.h"

namespace pw::test {

// Reads a GIF back with giflib itself, the way any viewer would.
struct DecodedGif {
    // These stay zero when the bytes cannot be opened or read as a GIF, so a check on frameCount
    // also catches a failed decode.
    int width = 0, height = 0, frameCount = 0;
    bool hasLoopExtension = false;
    // -1 means no loop extension was found; 0 is a real value there and means looping forever.
    int loopCount = -1;
    std::vector<int> delays;
    std::vector<Image> composited;   // what a viewer shows after each frame
};

// Borrows the bytes, which must outlive the decoding. pos never passes their size.
struct MemoryReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos = 0;
};

// Feeds giflib from memory. Near the end it returns fewer bytes than asked: with 10 left and 255
// wanted, it copies 10.
inline int readFromMemory(GifFileType* gif, GifByteType* out, int len) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    int n = int(std::min<std::size_t>(std::size_t(len), r->bytes->size() - r->pos));
    std::memcpy(out, r->bytes->data() + r->pos, std::size_t(n));
    r->pos += std::size_t(n);
    return n;
}

// Gives DGifCloseFile the one-argument form a unique_ptr deleter needs, so early returns close the
// handle too.
inline void closeGif(GifFileType* gif) { DGifCloseFile(gif, nullptr); }

inline DecodedGif decodeWithGiflib(const std::vector<std::uint8_t>& bytes) {
    DecodedGif out;
    MemoryReader reader{&bytes};
    int error = 0;
    std::unique_ptr<GifFileType, decltype(&closeGif)> gif(DGifOpen(&reader, readFromMemory, &error), closeGif);
    if (!gif) return out;
    if (DGifSlurp(gif.get()) != GIF_OK) return out;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.frameCount = gif->ImageCount;
    // One canvas is carried through the frames, so a frame that stores only its changes still
    // comes out as a whole picture.
    Image canvas(out.width, out.height);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        // Stops one block early because the loop count sits in the block after the identifier.
        for (int e = 0; e + 1 < frame.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = frame.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
                out.hasLoopExtension = true;
                const ExtensionBlock& data = frame.ExtensionBlocks[e + 1];
                // Low byte first, after a leading id byte: 300 is stored as 44 and 1, and 44 + 256
                // = 300.
                out.loopCount = data.Bytes[1] | data.Bytes[2] << 8;
            }
        }
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(gif.get(), i, &gcb);
        out.delays.push_back(gcb.DelayTime);
        // A frame's own palette takes precedence over the file's shared one.
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = frame.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                int index = frame.RasterBits[y * d.Width + x];
                // A transparent pixel keeps what earlier frames left there.
                if (index == gcb.TransparentColor) continue;
                std::uint8_t* p = canvas.pixel(d.Left + x, d.Top + y);
                p[0] = map->Colors[index].Red;
                p[1] = map->Colors[index].Green;
                p[2] = map->Colors[index].Blue;
                p[3] = 255;
            }
        // Stores a copy, so later frames do not alter this one.
        out.composited.push_back(canvas);
    }
    return out;
}

} // namespace pw::test
