#pragma once
// A sum of weighted values as the quadratures form it (Boost's rules take it as their result
// type), with its rounding errors kept: the sum of the values, the error-free remainder of
// every addition (so that the sum of a few hundred terms stays exact to the last place), and
// the bound of every other error, the rounding of the products (at most 2^-63 of each) and
// the errors that the values bring with them.

#include <cmath>

struct TBoundedSum {
  long double Value = 0;
  long double Carry = 0;
  long double Radius = 0;

  TBoundedSum() = default;
  TBoundedSum(int value) : Value(value) {}
  TBoundedSum(long double value, long double radius) : Value(value), Radius(radius) {}
};

inline TBoundedSum operator+(const TBoundedSum& a, const TBoundedSum& b) {
  TBoundedSum s;
  s.Value = a.Value + b.Value;
  // The rounding error of the sum, exactly (Neumaier).
  const long double lost = std::fabs(a.Value) >= std::fabs(b.Value) ? (a.Value - s.Value) + b.Value : (b.Value - s.Value) + a.Value;
  s.Carry = a.Carry + b.Carry + lost;
  s.Radius = a.Radius + b.Radius + std::fabs(s.Carry) * 0x1p-63L;
  return s;
}

inline TBoundedSum operator-(const TBoundedSum& a) {
  TBoundedSum s = a;
  s.Value = -a.Value;
  s.Carry = -a.Carry;
  return s;
}

inline TBoundedSum operator-(const TBoundedSum& a, const TBoundedSum& b) { return a + -b; }

inline TBoundedSum& operator+=(TBoundedSum& a, const TBoundedSum& b) { return a = a + b; }

inline TBoundedSum operator*(const TBoundedSum& a, long double w) {
  TBoundedSum s;
  s.Value = a.Value * w;
  s.Carry = a.Carry * w;
  s.Radius = a.Radius * std::fabs(w) + (std::fabs(s.Value) + std::fabs(s.Carry)) * 0x1p-63L;
  return s;
}

inline TBoundedSum operator*(long double w, const TBoundedSum& a) { return a * w; }

// What the quadratures need of a result type besides the operators: its magnitude.
inline long double abs(const TBoundedSum& a) { return std::fabs(a.Value + a.Carry); }
