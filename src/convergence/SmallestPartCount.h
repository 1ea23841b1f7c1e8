#pragma once
// The classroom question of the window "Konvergenz": given a tolerance ("Genauigkeit"), the
// smallest n at which Obersumme - Untersumme falls below it, over all n the n field takes.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The largest n the n field takes.
inline constexpr std::int64_t LargestFieldPartCount = 2147483647;

struct TToleranceTask {
  std::string Term;  // decimal-point form, as TTaskState::Term
  double A = 0;
  double B = 0;
  long double Tolerance = 0;  // |Obersumme - Untersumme| must fall below it
  std::int64_t Largest = LargestFieldPartCount;
  // How long the search may take; zero: as long as it needs.
  std::chrono::milliseconds TimeLimit{0};
};

enum class TToleranceOutcome {
  Found,       // PartCount is the answer
  NotReached,  // not even at PartCount = Largest (nor for any n when the tolerance is not above 0)
  Overflow,    // a sum at PartCount ended with "Gleitkommaüberlauf"
  Cancelled,
  // The time limit ended the search: PartCount is the smallest n found below the tolerance,
  // with Reached, or the largest tested that is not (0: none).
  TimedOut,
  // Not searched: the integral does not exist, and no n brings the sums together.
  NoIntegral,
};

struct TToleranceAnswer {
  TToleranceOutcome Outcome = TToleranceOutcome::Cancelled;
  // Found: the smallest n found; NotReached: the largest n tested (0: none); Overflow: the n
  // whose sum overflowed; Cancelled: 0.
  std::int64_t PartCount = 0;
  long double Difference = 0;                   // Obersumme - Untersumme at PartCount (Found, NotReached)
  std::optional<long double> DifferenceBefore{};  // the same at PartCount - 1 (Found above n = 2)
  // |Obersumme - Untersumme| never grew from one tested n to the next larger tested one.
  bool Monotone = true;
  // TimedOut: PartCount reaches the tolerance (a smaller n may as well); the limit in seconds.
  bool Reached = false;
  double TimeLimitSeconds = 0;
  // Every n tested with Obersumme - Untersumme there, in the order tested.
  std::vector<std::pair<std::int64_t, long double>> Tested{};
};

// Doubles n from 2 until |Obersumme - Untersumme| < Tolerance or n reaches Largest (the last
// step goes to Largest itself), then bisects between the last n above and the first below,
// so that the answer has |Obersumme - Untersumme| < Tolerance and the n before it has not.
// Each difference is that of the two values the result lines show for that n. Where the
// difference falls steadily with n, as about |f(b) - f(a)| * |b - a| / n for a monotone f,
// the answer is the smallest of all n; where the tested ones show otherwise, Monotone is
// false and the answer holds for the n tested. tested (if set) hears of every n with its
// difference on the calling thread; heights on threads threads as in ComputePartitionSum,
// cancel read after every chunk. After task.TimeLimit (if set) the search ends with TimedOut
// and what it has found so far, within a few milliseconds. Throws std::bad_alloc when memory
// runs out.
TToleranceAnswer SmallestPartCount(const TToleranceTask& task,
                                   const std::function<void(std::int64_t n, long double difference)>& tested = {},
                                   const std::atomic<bool>* cancel = nullptr, std::int32_t threads = 0);
