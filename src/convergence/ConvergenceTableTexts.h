#pragma once
// Every German text of the table of the sums for growing n, spelled as the user reads it: the
// column headers and the sentences that answer the tolerance question.

#include <cstdint>
#include <string>

// The headers in the order of the columns (TConvergenceColumn).
inline constexpr const char* ConvergenceHeaders[] = {
    "n",
    "Obersumme",
    "Untersumme",
    "Intervallmitten",
    "Zufallsstellen",
    "Obersumme - Untersumme",
    "Sehnentrapezregel",
    "Keplersche Fassregel",
    "|Obersumme - Integral|",
    "|Untersumme - Integral|",
    "|Intervallmitten - Integral|",
    "|Zufallsstellen - Integral|",
    "|Sehnentrapezregel - Integral|",
    "|Keplersche Fassregel - Integral|",
};

// The measured order of a kind that the rows leave undetermined.
inline constexpr const char* NoOrderText = "nicht bestimmbar";

// The difference the tolerance question is about.
inline constexpr const char* DifferenceName = "Obersumme - Untersumme";
// Added to an answer where the difference did not fall with every n.
inline constexpr const char* UnsteadyDifferenceText =
    " Die Differenz fällt nicht monoton mit n: Das Ergebnis gilt für die geprüften n.";

// The answers; name is the difference as the question names it, limit the tolerance, values
// as the result lines show them; before is the difference at n - 1, or empty.
std::string SmallestPartCountFoundText(const std::string& name, const std::string& limit, std::int64_t n,
                                       const std::string& difference, const std::string& before);
std::string NeverBelowText(const std::string& name, const std::string& limit);
std::string NotBelowUpToText(std::int64_t n, const std::string& name, const std::string& limit,
                             const std::string& difference);
// The sum overflowed at n (overflow is the evaluator's word for it).
std::string OverflowAtText(const std::string& overflow, std::int64_t n);
// A search that its time limit ended, after seconds: n reached the tolerance (a smaller n is
// unchecked), no n was checked, or up to n none reached it.
std::string SearchStoppedReachedText(const std::string& seconds, std::int64_t n, const std::string& name,
                                     const std::string& limit, const std::string& difference);
std::string SearchStoppedBeforeAnyText(const std::string& seconds);
std::string SearchStoppedNotBelowText(const std::string& seconds, std::int64_t n, const std::string& name,
                                      const std::string& limit, const std::string& difference);
// Without an integral the difference of the sums never falls below the tolerance.
std::string NoIntegralNeverBelowText(const std::string& name, const std::string& limit);
