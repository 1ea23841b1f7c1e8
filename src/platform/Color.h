/*
 * Packs three 8-bit channels into one integer, red in bits 16 to 23, green in 8 to 15, blue in 0
 * to 7, and takes them apart again.
 */
#pragma once
// Colours as 0xRRGGBB, independent of any toolkit.

#include <cstdint>

using TColor = std::uint32_t;

// Each channel must lie in 0 to 255, as nothing is masked: a green of 256 would set the lowest red
// bit.
constexpr TColor RgbColor(int red, int green, int blue) {
  return (static_cast<TColor>(red) << 16) | (static_cast<TColor>(green) << 8) | static_cast<TColor>(blue);
}
constexpr int RedOf(TColor color) { return (color >> 16) & 0xFF; }
constexpr int GreenOf(TColor color) { return (color >> 8) & 0xFF; }
constexpr int BlueOf(TColor color) { return color & 0xFF; }

inline constexpr TColor clWhite = RgbColor(255, 255, 255);
inline constexpr TColor clBlack = RgbColor(0, 0, 0);
inline constexpr TColor clGray = RgbColor(128, 128, 128);
inline constexpr TColor clMaroon = RgbColor(128, 0, 0);
inline constexpr TColor clNavy = RgbColor(0, 0, 128);
inline constexpr TColor clGreen = RgbColor(0, 128, 0);
inline constexpr TColor clPurple = RgbColor(128, 0, 128);
