// Whether the sampled upper and lower sums are the true ones: a value of f between the sample
// points beyond the sampled extremes, found where the enclosure of f leaves room for it.

#include "convergence/MissedExtremes.h"

#include <gtest/gtest.h>

#include <optional>

#include "integral/IntegralTerm.h"

namespace {

TEST(MissedExtremes, TheFirstNWhoseSumsMissAValueOfF) {
  const struct {
    const char* Term;
    double A, B;
    std::optional<std::int64_t> MissedAt;
  } Cases[] = {
      // The hump of x^3-2*x at -0,8165 lies between the samples -1 and -0,5 of n = 2: the
      // program's upper sum is 10, the true one 10,1773.
      {"x^3-2*x", -2, 2, 2},
      {"4-x^2", 0, 2, std::nullopt},   // monotone: its ends are sampled
      {"x^2", -1, 1, std::nullopt},    // monotone on each strip of every n
      {"sin(x)", 0, 3, 2},             // the top at pi/2 between 1,5 and 1,875
      {"sin(x)", 3, 0, 2},             // the interval from right to left alike
      {"sqrt(x)", -1, 1, std::nullopt},  // undefined samples: no question of extremes
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Term);
    const auto term = ParseIntegralTerm(c.Term);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(FirstPartCountMissingAnExtreme(*term, c.A, c.B), c.MissedAt);
  }
  EXPECT_EQ(MissedExtremeText(2),
            "Für n = 2 sind Obersumme und Untersumme nicht die wahre Ober- und Untersumme: f(x) nimmt zwischen den "
            "Stützstellen größere oder kleinere Werte an, als die Streifen zeigen.");
}

} // namespace
