// Prints the threads a compute pass starts, one per core the process may use, for the CTests
// that run it under taskset.

#include <iostream>

#include "sums/ParallelHeights.h"

int main() {
  std::cout << DefaultHeightThreads() << "\n";
  return 0;
}
