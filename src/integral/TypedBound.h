#pragma once
// A bound of [a; b] as the user typed it. The sums run on the double the field's text rounds
// to, but the task is the decimal number typed (0,1 is not a double): the integral over the
// typed bounds covers the gap between the two (Integral.h).

#include <string>

struct TTypedBound {
  double Stored = 0;       // the double the sums use
  long double Typed = 0;   // the typed decimal rounded to 80 bits
  long double Residue = 0; // |decimal - Typed| <= Residue; 0 where 80 bits hold the decimal
  // Where Residue > 0, the decimal itself as signed digits without leading or trailing zeros
  // and its power of ten ("-25e-1"), so that two decimals that round alike stay apart;
  // empty where it is not known.
  std::string Decimal;
};

// The bound whose stored double is stored, typed as text (decimal-point form, as the number
// reading of the fields takes it). A text that is no number is taken as its stored double.
TTypedBound TypedBound(const std::string& text, double stored);

// A bound typed as a double holds it: no gap.
inline TTypedBound StoredBound(double stored) { return {stored, stored, 0, {}}; }

// Whether the decimal a is exactly -b, as typed (a = b = 0 included).
bool OppositeBounds(const TTypedBound& a, const TTypedBound& b);
