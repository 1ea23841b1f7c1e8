#pragma once
// The running total of a block of heights as whole steps of one binade's double grid. While
// the total stays inside one binade, adding a height moves it by a whole number of steps that
// the height alone decides, except where the 80-bit sum lies exactly on a midpoint (a tie),
// where the total's parity decides. The totals of the block are then the total at its start
// plus integer prefix sums and a few tie corrections: no chain of floating-point additions, and
// the steps can be counted on a worker thread before that total is known. Only the sums of
// groups of heights are kept; a total inside a group counts the group's first heights again.
// Why this is exact: docs/exactness.md, "Totals in steps of one binade".

#include <cstdint>

struct TBinadeSteps {
  // Heights per group, whose steps are kept as one sum.
  static constexpr std::int64_t GroupSize = 64;

  // The binade [2^Exponent; 2^(Exponent + 1)) of magnitudes whose grid 2^(Exponent - 52) the
  // steps count in.
  std::int32_t Exponent = 0;
  // Every height was finite and small enough against the binade to count in steps.
  bool Counted = false;
  // Bounds of the running step sums of the block (ties counted down): none lies below Lowest
  // or above Highest.
  std::int64_t Lowest = 0;
  std::int64_t Highest = 0;
  // How many heights are ties, whose step the total's parity decides.
  std::int64_t Ties = 0;
};

// The exponent of total's binade where its steps can be counted (the grid and the scale onto
// it normal doubles); false for zero, subnormal, infinite and NaN totals and the binades at
// the ends of the range.
bool BinadeOf(double total, std::int32_t& exponent);

// Counts heights[0] ... heights[count - 1] (count >= 1) in steps of the binade of exponent
// (one BinadeOf gives): groups[g] becomes the steps of the heights before group g, ties counted
// down (count / GroupSize + 1 entries), ties[0 ... Ties - 1] the places of the ties in order
// (count entries).
TBinadeSteps CountBinadeSteps(const double* heights, std::int64_t count, std::int32_t exponent, std::int64_t* groups,
                              std::int32_t* ties);

// The running totals of a counted block, bit for bit as the sequential 80-bit additions give
// them.
struct TStepTotals {
  const double* Heights = nullptr;
  const std::int64_t* Groups = nullptr;
  const std::int32_t* Ties = nullptr;
  // After the tie Ties[i] every total lies Corrections[i] steps above what the steps say.
  const std::int64_t* Corrections = nullptr;
  std::int64_t TieCount = 0;
  std::int64_t Base = 0;  // the total at the block's start, in steps
  std::int32_t Exponent = 0;

  // The total after height j.
  double At(std::int64_t j) const;
  // The steps of heights 0 ... j, ties counted down.
  std::int64_t StepsUpTo(std::int64_t j) const;
};

// Whether the running totals of heights from total on follow the counted steps, as totals
// then gives them: false where total lies in another binade than the steps were counted in,
// or where some running total could leave it or come near its edges. Settles the ties, writing
// one entry of corrections for each.
bool TotalsFollowSteps(double total, const double* heights, const TBinadeSteps& counted, const std::int64_t* groups,
                       const std::int32_t* ties, std::int64_t* corrections, TStepTotals& totals);
