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
    "|Obersumme - Integral|",
    "|Untersumme - Integral|",
    "|Intervallmitten - Integral|",
    "|Zufallsstellen - Integral|",
};

// The measured order of a kind that the rows leave undetermined.
inline constexpr const char* NoOrderText = "nicht bestimmbar";

// The difference the tolerance question is about.
inline constexpr const char* DifferenceName = "Obersumme - Untersumme";
// Added to an answer where the difference did not fall with every n.
inline constexpr const char* UnsteadyDifferenceText =
    " Die Differenz fällt nicht stetig mit n: Das Ergebnis gilt für die geprüften n.";

// The answers; name is the difference as the question names it, limit the tolerance, values
// as the result lines show them; before is the difference at n - 1, or empty.
std::string SmallestPartCountFoundText(const std::string& name, const std::string& limit, std::int64_t n,
                                       const std::string& difference, const std::string& before);
std::string NeverBelowText(const std::string& name, const std::string& limit);
std::string NotBelowUpToText(std::int64_t n, const std::string& name, const std::string& limit,
                             const std::string& difference);
// The sum overflowed at n (overflow is the evaluator's word for it).
std::string OverflowAtText(const std::string& overflow, std::int64_t n);
