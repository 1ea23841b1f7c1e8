#pragma once
// Whether the upper and lower sums, which take the largest and smallest of s values on each
// strip (5 for n < 20, 3 up to n = 100, 2 above), are the true upper and lower sums of a task:
// the enclosure of f on a strip shows where a larger or smaller value may lie between the
// sample points, and a value found there proves that the sum misses it.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

class TIntegralTerm;

// The smallest n of 2, 4, ..., largest at which some strip of [a; b] holds a value of f above
// its sampled largest or below its sampled smallest one (beyond rounding); none where no such
// value was found, or when cancel (if set) was raised. Looks only where the enclosure of f on
// the strip leaves room for one.
std::optional<std::int64_t> FirstPartCountMissingAnExtreme(const TIntegralTerm& term, double a, double b,
                                                           const std::atomic<bool>* cancel = nullptr,
                                                           std::int64_t largest = 64);

// The window's line for that n: "Für n = 2 sind Obersumme und Untersumme nicht die wahre …".
std::string MissedExtremeText(std::int64_t n);
