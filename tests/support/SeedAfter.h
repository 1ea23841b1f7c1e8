#pragma once
// The generator of the random points written out: each draw moves the seed to
// seed * 134775813 + 1 mod 2^32. Tests compare the program's generator with it.

#include <cstdint>

// The seed after draws draws from seed. Draws compose the map s -> 134775813 s + 1; the map
// of 2^(k+1) draws is that of 2^k applied twice, so a billion draws take 30 steps.
constexpr std::uint32_t SeedAfter(std::uint32_t seed, std::uint64_t draws) {
  std::uint32_t multiplier = 134775813u, increment = 1u;
  for (; draws != 0; draws >>= 1) {
    if (draws & 1) seed = seed * multiplier + increment;
    increment = increment * multiplier + increment;
    multiplier *= multiplier;
  }
  return seed;
}

static_assert(SeedAfter(0, 1) == 1u && SeedAfter(0, 2) == 134775814u && SeedAfter(5, 0) == 5u);
