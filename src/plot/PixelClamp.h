#pragma once
// Pixel positions of far values are clamped before they are narrowed to 32 bits and handed
// to the canvas. The clamp bounds lie PixelGuard pixels outside the drawable area, farther
// than any tick label reaches, so a clamped position is invisible exactly when the true one is.

#include <algorithm>
#include <cstdint>

inline constexpr std::int64_t PixelGuard = 256;

// position clamped to [-PixelGuard; extent + PixelGuard], where extent is the width (or
// height) of everything the canvas shows.
inline int ClampPixel(std::int64_t position, int extent) {
  const std::int64_t high = std::max<std::int64_t>(extent, 0) + PixelGuard;
  return static_cast<int>(std::clamp<std::int64_t>(position, -PixelGuard, high));
}
