#pragma once
// The n slider of the window "Konvergenz": whole-numbered positions 0 ... SliderLastPosition
// for n from 2 to 10,000. Up to n = 100 each step adds 1, so every small n is reachable; above
// it the steps grow with n, a factor of 10^(1/100) each, so the slider covers four orders of
// magnitude and still moves the bars a little at a time.

#include <cstdint>

inline constexpr std::int64_t SliderSmallestPartCount = 2;
inline constexpr std::int64_t SliderLargestPartCount = 10000;
// The largest n reached by steps of 1.
inline constexpr std::int64_t SliderLinearPartCount = 100;
// Steps from SliderLinearPartCount to SliderLargestPartCount, each a factor of 10^(1/100).
inline constexpr int SliderLogarithmicSteps = 200;
inline constexpr int SliderLastPosition =
    static_cast<int>(SliderLinearPartCount - SliderSmallestPartCount) + SliderLogarithmicSteps;

// The n at a position; positions outside 0 ... SliderLastPosition count as the nearest end.
// Strictly increasing with the position.
std::int64_t SliderPartCount(int position);

// The position whose n lies nearest to n (the lower one of two equally near); n outside
// 2 ... 10,000 gives the nearest end.
int SliderPosition(std::int64_t n);
