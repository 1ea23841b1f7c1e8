// The memory of the terms' machine code: never writable and executable at once, and a system
// that gives no executable memory leaves every value as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "expression/MachineCode.h"
#include "RoundedValue.h"
#include "support/FakeDialogs.h"

namespace {

// The lines of /proc/self/maps whose mapping may be written and executed.
std::vector<std::string> WritableAndExecutableMappings() {
  std::ifstream maps("/proc/self/maps");
  std::vector<std::string> found;
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, permissions;
    fields >> range >> permissions;
    if (permissions.size() >= 3 && permissions[1] == 'w' && permissions[2] == 'x') found.push_back(line);
  }
  return found;
}

// Points where the terms below are defined, overflow, divide by zero or meet a non-finite x.
const std::vector<double> Points = {0,    -0.0,    1,    -1,   0.5,  -0.5,   2,      3,     -3.7,
                                    1e-30, 20000, 1e19, -1e300, 1e300, 1.7e308, 5e-324,
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN()};

// Terms that take the machine code, each with a refusal or an overflow somewhere in Points.
const char* const ArithmeticTerms[] = {
    "4-x^2", "1/(1+x^2)", "x^5-3*x^3+x", "sqrt(abs(x))/(x-0.1)", "(x-1)/(x+1)", "2/(x-x)", "(x-x)^0",
    "(1/x)^0", "0.1/(x+1)-(x*0.3)", "(x+1)*((x+2)*((x+3)*((x+4)*((x+5)*(x+6)))))", "x^17-x^16",
    "x^2+x^3+x^5", "x/x^2", "x^1000-x^999", "x*(x-1)",
};

// The block of points (Points unless given) through program, each value against the point
// runner's.
void ExpectBlockAgreesWithPoints(const TExprEngine& engine, const TExprProgram& program, const char* term,
                                 const std::vector<double>& points = Points) {
  TBlockScratch scratch(program);
  std::vector<double> values(points.size());
  bool defined[TBlockScratch::BlockSize];
  program.EvaluateBlock(points.data(), points.size(), values.data(), defined, scratch);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TRounded expected = RoundedAt(engine, points[i]);
    EXPECT_EQ(defined[i], expected.Defined) << term << " at " << points[i];
    EXPECT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(expected.Value))
        << term << " at " << points[i] << ": " << values[i] << " vs " << expected.Value;
  }
}

// Compiling terms with machine code, destroying some and compiling more leaves no mapping
// that is writable and executable, and the code still runs from its read-only pages.
TEST(MachineCode, NoMappingIsEverWritableAndExecutable) {
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  ASSERT_TRUE(WritableAndExecutableMappings().empty());
  std::vector<std::unique_ptr<TExprProgram>> programs;
  for (int round = 0; round < 3; ++round) {
    for (const char* term : ArithmeticTerms) {
      ASSERT_TRUE(engine.SetFormulaQuietly(term)) << term;
      programs.push_back(std::make_unique<TExprProgram>(*engine.Tree()));
      ASSERT_TRUE(programs.back()->RunsMachineCode()) << term;
    }
    EXPECT_EQ(WritableAndExecutableMappings(), std::vector<std::string>()) << "round " << round;
    // Every other program goes, with its code.
    for (std::size_t i = 0; i < programs.size(); i += 2) programs[i].reset();
    std::erase(programs, nullptr);
    EXPECT_EQ(WritableAndExecutableMappings(), std::vector<std::string>()) << "round " << round;
  }
  for (const char* term : ArithmeticTerms) {
    ASSERT_TRUE(engine.SetFormulaQuietly(term));
    ExpectBlockAgreesWithPoints(engine, TExprProgram(*engine.Tree()), term);
  }
}

// While the system refuses executable memory.
class TNoExecutableMemory {
public:
  TNoExecutableMemory() { TMachineCode::RefuseExecutableMemoryForTests(true); }
  ~TNoExecutableMemory() { TMachineCode::RefuseExecutableMemoryForTests(false); }
};

// Where the system gives no executable memory, a term keeps the column runner, and every
// value in a block is what the machine code gives and what the point runner gives.
TEST(MachineCode, WithoutExecutableMemoryTermsKeepTheColumnRunnerAndTheirValues) {
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  for (const char* term : ArithmeticTerms) {
    ASSERT_TRUE(engine.SetFormulaQuietly(term)) << term;
    const TExprProgram translated(*engine.Tree());
    ASSERT_TRUE(translated.RunsMachineCode()) << term;
    std::unique_ptr<TExprProgram> refused;
    {
      TNoExecutableMemory noExecutableMemory;
      refused = std::make_unique<TExprProgram>(*engine.Tree());
    }
    EXPECT_FALSE(refused->RunsMachineCode()) << term;
    ExpectBlockAgreesWithPoints(engine, *refused, term);

    TBlockScratch refusedScratch(*refused), translatedScratch(translated);
    std::vector<double> columns(Points.size()), machine(Points.size());
    bool columnsDefined[TBlockScratch::BlockSize], machineDefined[TBlockScratch::BlockSize];
    refused->EvaluateBlock(Points.data(), Points.size(), columns.data(), columnsDefined, refusedScratch);
    translated.EvaluateBlock(Points.data(), Points.size(), machine.data(), machineDefined, translatedScratch);
    for (std::size_t i = 0; i < Points.size(); ++i) {
      EXPECT_EQ(columnsDefined[i], machineDefined[i]) << term << " at " << Points[i];
      EXPECT_EQ(std::bit_cast<std::uint64_t>(columns[i]), std::bit_cast<std::uint64_t>(machine[i]))
          << term << " at " << Points[i];
    }
  }
  // Once the system gives executable memory again, terms take the machine code again.
  ASSERT_TRUE(engine.SetFormulaQuietly("4-x^2"));
  EXPECT_TRUE(TExprProgram(*engine.Tree()).RunsMachineCode());
}

// The instructions of one point in the listing's loop number loop (0: the loop for every
// block, 1: the one for blocks of finite points): the lines after the loop's label up to the
// label that the refusals return to.
std::vector<std::string> PointInstructions(const std::string& listing, int loop = 0) {
  std::istringstream lines(listing);
  std::vector<std::string> body;
  std::string line;
  int loops = -1;
  bool inside = false, atLabel = false;
  while (std::getline(lines, line)) {
    const bool label = !line.empty() && line.back() == ':';
    if (line == "xor rax, rax") {
      ++loops;
      atLabel = loops == loop;
    } else if (atLabel && label) {
      atLabel = false;
      inside = true;
    } else if (inside && label) {
      break;
    } else if (inside) {
      body.push_back(line);
    }
  }
  return body;
}

// x is loaded from memory once per point and its powers come from the stack: x^3 inside x^5
// is not computed twice, and no power copies its base to pop it again (fld st0 ... fstp st1).
TEST(MachineCode, PowersOfXAreComputedOnceFromXLoadedOnce) {
  const struct {
    const char* Term;
    std::size_t Instructions;   // per point, the result's store included
    std::size_t Multiplications;
  } Cases[] = {
      {"x^5-3*x^3+x", 12, 5},  // x^2 ... x^5 once, then 3*x^3
      {"4-x^2", 4, 1},
      {"x^7", 9, 6},
      {"x^2-x", 5, 1},
      {"x*(x-1)", 5, 1},
      {"x^2+x^3+x^5", 17, 4},  // 17: x, x^3 and x^5 stay below the values until popped
  };
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  for (const auto& c : Cases) {
    ASSERT_TRUE(engine.SetFormulaQuietly(c.Term)) << c.Term;
    const TExprProgram program(*engine.Tree());
    const std::vector<std::string> body = PointInstructions(program.MachineCodeListing());
    std::size_t loadsOfX = 0, multiplications = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
      if (body[i].find("[rdi+rax*8]") != std::string::npos) ++loadsOfX;
      if (body[i].rfind("fmul", 0) == 0) ++multiplications;
      EXPECT_NE(body[i], "fstp st1") << c.Term;
    }
    EXPECT_EQ(loadsOfX, 1u) << c.Term;
    EXPECT_EQ(multiplications, c.Multiplications) << c.Term;
    EXPECT_EQ(body.size(), c.Instructions) << c.Term;
    ExpectBlockAgreesWithPoints(engine, program, c.Term);
  }
}

// A guard that cannot refuse at a finite x (a divisor that is finite wherever x is) is left
// out of the code for blocks of finite points; a block with an infinite or NaN point takes the
// code with every guard. The values are the point runner's either way, at the largest doubles.
TEST(MachineCode, BlocksOfFinitePointsLeaveOutGuardsThatCannotRefuse) {
  const struct {
    const char* Term;
    std::size_t GuardsLeft;  // finiteness tests in the loop for finite points
  } Cases[] = {
      {"1/(1+x^2)", 0},
      {"1/x", 0},            // x finite: a division by zero is infinite, not hidden
      {"1/(x^15+1)", 0},     // below 2^16384 for every double x
      {"1/(x^16+1)", 1},     // 1.7e308^16 overflows: the test stays
      {"1/(1/x)", 1},        // a quotient may be infinite
      {"1/(x*1e4000)", 0},   // 1.7e308 * 1e4000 lies inside the 80-bit range
      {"1/(x*1e4700)", 1},   // beyond it at the largest doubles
      {"(x-1)/(x+1)-0.5/(x*x)", 0},
  };
  std::vector<double> finitePoints;
  for (const double x : Points)
    if (std::isfinite(x)) finitePoints.push_back(x);
  for (const double x : {1.7e308, -1.7e308, 1e-320, 1e154, 1e200}) finitePoints.push_back(x);
  TFakeDialogs dialogs;
  TExprEngine engine(dialogs);
  engine.Variables() = {"x"};
  for (const auto& c : Cases) {
    ASSERT_TRUE(engine.SetFormulaQuietly(c.Term)) << c.Term;
    const TExprProgram program(*engine.Tree());
    ASSERT_TRUE(program.RunsMachineCode()) << c.Term;
    const std::string listing = program.MachineCodeListing();
    // The loop for finite points, where the term has one; else the one loop.
    std::vector<std::string> finiteLoop = PointInstructions(listing, 1);
    if (finiteLoop.empty()) finiteLoop = PointInstructions(listing, 0);
    const std::size_t guards = std::count(finiteLoop.begin(), finiteLoop.end(), std::string("fucomip st0"));
    EXPECT_EQ(guards, c.GuardsLeft) << c.Term << "\n" << listing;
    // Finite points alone, then with the others.
    ExpectBlockAgreesWithPoints(engine, program, c.Term, finitePoints);
    ExpectBlockAgreesWithPoints(engine, program, c.Term);
  }
}

} // namespace
