// SPDX-License-Identifier: MIT
#pragma once
// A clip that nothing in the game looks like, for the GIF encoder's benchmarks: a panning
// photo-like texture with grain that changes every frame, a turning full-hue gradient, a spinning
// colour wheel and balls that jump 60-110 px a frame. Hundreds of thousands of colours in a frame,
// most pixels changing: the worst case for a palette per frame. Deterministic.

#include <filesystem>
#include <vector>

#include "platform/image/image.h"

namespace pwbench {

std::vector<pw::Image> hardClipFrames(int width, int height, int count);

/// A cartoon clip the encoder was never tuned on: one of the game's backgrounds stretched to the
/// frame, with a dozen of its clothing and accessory pictures flying over it on curved paths, half
/// of them turning colour as they go. Empty when the baked pictures are not found.
std::vector<pw::Image> cartoonClipFrames(const std::filesystem::path& resources, int width, int height, int count);

/// PSNR in dB of `shown` against `source`, RGB over every frame (one MSE for the whole clip).
double clipPsnr(const std::vector<pw::Image>& source, const std::vector<pw::Image>& shown);

} // namespace pwbench
