/*
 * Builds the German sentences that answer the tolerance question from numbers already turned into
 * text, so nothing here formats or rounds a value. The functions keep no state; the sentences for
 * a search that ran out of time share their opening through SearchStopped, and the one for a
 * missing integral extends NeverBelowText.
 */
#include "convergence/ConvergenceTableTexts.h"

// name is the caller's wording of the compared quantity, while the parenthesis names the plain
// difference through DifferenceName, so the two may differ.
std::string SmallestPartCountFoundText(const std::string& name, const std::string& limit, std::int64_t n,
                                       const std::string& difference, const std::string& before) {
  std::string text = "Kleinstes n mit " + name + " < " + limit + ": n = " + std::to_string(n) + " (" + DifferenceName +
                     " = " + difference;
  // An empty before leaves out the comparison with n - 1. With n = 172 and before "0,0100484317"
  // the text goes on "; bei n = 171: 0,0100484317".
  if (!before.empty()) text += "; bei n = " + std::to_string(n - 1) + ": " + before;
  return text + ").";
}

std::string NeverBelowText(const std::string& name, const std::string& limit) {
  return name + " wird für kein n kleiner als " + limit + ".";
}

std::string NotBelowUpToText(std::int64_t n, const std::string& name, const std::string& limit,
                             const std::string& difference) {
  return "Bis n = " + std::to_string(n) + " wird " + name + " nicht kleiner als " + limit + " (" + DifferenceName +
         " = " + difference + ").";
}

std::string OverflowAtText(const std::string& overflow, std::int64_t n) {
  return overflow + " bei n = " + std::to_string(n) + ".";
}

namespace {
// Ends in a colon and a space, so the callers continue in the same sentence.
std::string SearchStopped(const std::string& seconds) { return "Die Suche endete nach " + seconds + " s: "; }
} // namespace

std::string SearchStoppedReachedText(const std::string& seconds, std::int64_t n, const std::string& name,
                                     const std::string& limit, const std::string& difference) {
  // The closing clause keeps the answer from claiming that n is the smallest.
  return SearchStopped(seconds) + "n = " + std::to_string(n) + " erreicht " + name + " < " + limit + " (" +
         DifferenceName + " = " + difference + "); ob ein kleineres n reicht, ist nicht geprüft.";
}

std::string SearchStoppedBeforeAnyText(const std::string& seconds) { return SearchStopped(seconds) + "noch kein n geprüft."; }

std::string SearchStoppedNotBelowText(const std::string& seconds, std::int64_t n, const std::string& name,
                                      const std::string& limit, const std::string& difference) {
  return SearchStopped(seconds) + "bis n = " + std::to_string(n) + " wird " + name + " nicht kleiner als " + limit +
         " (" + DifferenceName + " = " + difference + ").";
}

std::string NoIntegralNeverBelowText(const std::string& name, const std::string& limit) {
  return "Das Integral existiert nicht: " + NeverBelowText(name, limit);
}
