#pragma once
// The rounding errors of 80-bit sums and products, exactly: sum + SumError is a + b and
// product + ProductError is a * b, with no rounding (Knuth's TwoSum; Dekker's product with
// Veltkamp's split at 32 bits, the 64-bit significand in two halves).
// TwoSum is exact for finite operands and a finite sum. The product's error is exact while
// neither the product nor its error leaves the normal range and the split does not overflow.

inline long double SumError(long double a, long double b, long double sum) {
  const long double back = sum - a;
  return (a - (sum - back)) + (b - back);
}

inline long double ProductError(long double a, long double b, long double product) {
  constexpr long double Split = 0x1p32L + 1;
  const long double ta = Split * a, tb = Split * b;
  const long double aHigh = ta - (ta - a), aLow = a - aHigh;
  const long double bHigh = tb - (tb - b), bLow = b - bHigh;
  return ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
}
