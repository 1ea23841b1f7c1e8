#include "integral/TermParity.h"

#include <gtest/gtest.h>

#include <memory>

#include "integral/IntegralTerm.h"

namespace {

const char* Name(TParity parity) {
  switch (parity) {
  case TParity::Odd: return "odd";
  case TParity::Even: return "even";
  default: return "none";
  }
}

TEST(TermParityTest, ParityByTheStructureOfTheTerm) {
  const struct {
    const char* Term;
    TParity Parity;
  } Cases[] = {
      // the leaves, the sign and the four operations
      {"x", TParity::Odd},
      {"-x", TParity::Odd},
      {"2.5", TParity::Even},
      {"-3", TParity::Even},
      {"x^3-2*x", TParity::Odd},
      {"x*x*x+x/4", TParity::Odd},
      {"x*x", TParity::Even},
      {"1/x", TParity::Odd},
      {"x/(1+x^2)", TParity::Odd},
      {"x^4-x^2+1", TParity::Even},
      {"x+1", TParity::None},       // odd plus even
      {"x^2+x", TParity::None},
      {"(x+1)^3", TParity::None},   // odd about -1, not about 0
      // integral exponents, which the engine multiplies out
      {"x^1", TParity::Odd},
      {"x^5", TParity::Odd},
      {"x^2", TParity::Even},
      {"x^0", TParity::Even},
      {"(x^3)^3", TParity::Odd},
      {"x^2000001", TParity::Odd},  // by squaring
      // real and negative exponents: e^(k ln u), undefined for a negative base
      {"x^0.5", TParity::None},
      {"x^1.5", TParity::None},
      {"x^(-1)", TParity::None},
      {"x^(-3)", TParity::None},
      {"(x^2)^0.5", TParity::Even},
      {"(x^2)^(-1)", TParity::Even},
      {"abs(x)^1.5", TParity::Even},
      // functions of an odd argument: odd ones, even ones and those without a parity
      {"sin(x)", TParity::Odd},
      {"tg(x)", TParity::Odd},
      {"ctg(x)-1/x", TParity::Odd},
      {"sgn(x)", TParity::Odd},
      {"sign(x)", TParity::Odd},
      {"arcsin(x)", TParity::Odd},
      {"arctg(x)", TParity::Odd},
      {"sh(x)", TParity::Odd},
      {"th(x)/(1+x^2)", TParity::Odd},
      {"cth(x)", TParity::Odd},
      {"sin(x)*cos(2*x)+x/3", TParity::Odd},
      {"sin(sin(x))", TParity::Odd},
      {"cos(x)", TParity::Even},
      {"abs(x)", TParity::Even},
      {"ch(x)", TParity::Even},
      {"x*sin(x)", TParity::Even},
      {"sin(x)/x", TParity::Even},
      {"x*cos(x)", TParity::Odd},
      {"sqrt(x)", TParity::None},
      {"ln(x)", TParity::None},
      {"exp(x)", TParity::None},
      {"exp(x)-exp(-x)", TParity::None},  // sh(x) in value, but exp has no parity
      {"arccos(x)", TParity::None},       // pi - arccos(x) at -x
      {"arcctg(x)", TParity::None},       // pi - arcctg(x) at -x
      {"heaviside(x)", TParity::None},
      {"h(x)", TParity::None},
      {"sgn(x-0.5)", TParity::None},      // odd about 0,5 only
      {"sin(x)+cos(x)", TParity::None},
      // every function of an even argument is even
      {"sqrt(x^2)", TParity::Even},
      {"ln(1+x^2)", TParity::Even},
      {"exp(-x^2)", TParity::Even},
      {"heaviside(x^2-1)", TParity::Even},
      {"arccos(cos(x))", TParity::Even},
      {"x*exp(-x^2)", TParity::Odd},
      // literals and exponents that fail at every x: no parity
      {"1e5000*x", TParity::None},
      {"x^1e5000", TParity::None},
      {"x^1e300", TParity::None},
  };
  for (const auto& c : Cases) {
    const std::unique_ptr<const TIntegralTerm> term = ParseIntegralTerm(c.Term);
    ASSERT_NE(term, nullptr) << c.Term;
    EXPECT_STREQ(Name(TermParity(term->Program())), Name(c.Parity)) << c.Term;
  }
}

} // namespace
