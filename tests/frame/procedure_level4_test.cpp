// Level-4 procedure calls: the 16-argument interface with its explicit
// derivative pattern (row and column arrays over output elements times
// input values, 1-based, by output element), analytic derivatives through
// it, and the level a library must state.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixtures/procedure_call.h"
#include "hlxexp/memory.h"
#include "support/procedure_declaration.h"
#include "types/variables/variable_types.h"

namespace {

using brindle::proc::Arg;
using brindle::proc::Declaration;

// X[n], A in; Y[n], S out (Y_k = X_k^A, S their sum).
constexpr Arg kX{4, 1, true}, kA{4, 0, true}, kY{4, 1, false}, kS{4, 0, false};
// Only the last flag sets this apart from kPowSumDifferenced. With it one call delivers results
// and derivatives together; without it the Jacobian costs one further call per input.
constexpr Declaration<2, 2> kPowSum{"HLX13_POWSUM", "vpq", 4, {kX, kA, kY, kS}, false, false, false, true};
constexpr Declaration<2, 2> kPowSumDifferenced{"HLX13_POWSUM", "vpq", 4, {kX, kA, kY, kS}};
// "Kestrelif" states level 2.
constexpr Declaration<2, 2> kPowSumLowLevel{"HLX13_POWSUM", "Kestrelif", 4, {kX, kA, kY, kS}};

class PowSum : public QV_ProcedureDeclaration<PowSum, kPowSum> {
 public:
  using QV_ProcedureDeclaration::QV_ProcedureDeclaration;
};
class PowSumDifferenced : public QV_ProcedureDeclaration<PowSumDifferenced, kPowSumDifferenced> {
 public:
  using QV_ProcedureDeclaration::QV_ProcedureDeclaration;
};
class PowSumLowLevel : public QV_ProcedureDeclaration<PowSumLowLevel, kPowSumLowLevel> {
 public:
  using QV_ProcedureDeclaration::QV_ProcedureDeclaration;
};

// Three elements give 4 outputs (Y and S) and, with A a variable, 4 inputs, so the pattern has 4 x
// 4 = 16 entries.
constexpr int kN = 3;
constexpr double kExponent = 1.7;

// A model calling the power sum over three elements, with A as a variable
// or as a constant.
class PowModel : public procedure_fixture::CallModel {
 public:
  explicit PowModel(bool constantA) : constant(constantA), A(true), S(true) {
    const double x[kN] = {1.5, 2.0, 0.5};
    // Describe passes these elements on one by one; with the room reserved, no emplace_back moves
    // an element already made. Y and S get no value here, and the residual checks below count on
    // their reading 1.
    X.reserve(kN);
    Y.reserve(kN);
    for (double v : x) {
      X.emplace_back(true);
      X.back().SetValue(v);
      Y.emplace_back(true);
    }
    A.SetValue(kExponent);
  }
  template <class D>
  void Describe(D& d) {
    // The arguments must follow the order of the declaration, X, A, Y, S, and an array states its
    // size before its elements.
    d.Argument();
    d.SetDimensionSize(kN);
    for (auto& x : X) d.Element(x);
    // A plain number is no solver input, so the call then has 3 inputs instead of 4.
    if (constant)
      d.Argument(kExponent);
    else
      d.Argument(A);
    d.Argument();
    d.SetDimensionSize(kN);
    for (auto& y : Y) d.Element(y);
    d.Argument(S);
  }
  template <class D>
  D* Register() {
    int count = 0;
    D* d = RegisterCall<D>([this](D& call) { Describe(call); }, "Proc_pow", 4711, count);
    EXPECT_EQ(status, 0);
    return d;
  }
  bool constant;
  QV_NOTYPE A, S;
  std::vector<QV_NOTYPE> X, Y;
};

int RoutineCalls() {
  // The counter lives in the routine's library, so callers compare two readings instead of
  // expecting a fixed count. -1 means the symbol was not found.
  auto calls = reinterpret_cast<int (*)(const char*)>(hlx::ProcedureLibrarySymbol("vpq", "HlxProcLibCalls"));
  return calls != nullptr ? calls("HLX13_POWSUM") : -1;
}

class LevelFour : public ::testing::Test {
 protected:
  void SetUp() override { hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER); }
};

TEST_F(LevelFour, TheDerivativePatternRunsOverOutputElementsTimesInputValues) {
  for (bool constantA : {false, true}) {
    SCOPED_TRACE(constantA ? "A constant" : "A a variable");
    PowModel m(constantA);
    PowSum* d = m.Register<PowSum>();
    EXPECT_EQ(d->derivRows, nullptr) << "made by the first call";
    std::vector<double> r(kN + 1);
    int pos = 0;
    ASSERT_EQ(d->Residuals(r.data(), pos), 0) << d->LastFailure();
    EXPECT_EQ(d->inputItemCount, constantA ? kN : kN + 1) << "a constant has no element";
    ASSERT_EQ(d->derivCount, (kN + 1) * (kN + 1)) << "but a column";
    ASSERT_NE(d->derivRows, nullptr);
    // The input index runs fastest: entry 6 has row 6 / 4 + 1 = 2 and column 6 % 4 + 1 = 3, that
    // is Y_2 by X_3.
    for (int i = 0; i < d->derivCount; ++i) {
      EXPECT_EQ(d->derivRows[i], i / (kN + 1) + 1) << "entry " << i;
      EXPECT_EQ(d->derivCols[i], i % (kN + 1) + 1) << "entry " << i;
    }
    double sum = 0.0;
    for (int k = 0; k < kN; ++k) {
      // A residual is the variable less the routine's result: for X = 2, y = 2^1.7 = 3.249 and the
      // row gives 1 - 3.249 = -2.249.
      const double y = std::pow(m.X[static_cast<std::size_t>(k)].fv(), kExponent);
      EXPECT_NEAR(r[static_cast<std::size_t>(k)], 1.0 - y, 1e-12);
      sum += y;
    }
    EXPECT_NEAR(r[kN], 1.0 - sum, 1e-12);
    d->Release();
  }
}

TEST_F(LevelFour, TheIndexArraysAreSizedFromTheCountsNotFromTheHostsDerivativeCount) {
  // A derivative count short of outputs times inputs: the arrays still hold
  // every entry the template writes (the sanitizer build sees a write past
  // them), and the routine, given the short count, refuses the call.
  PowModel m(false);
  PowSum* d = m.Register<PowSum>();
  d->derivCount = 1;
  std::vector<double> r(kN + 1);
  int pos = 0;
  EXPECT_LT(d->Residuals(r.data(), pos), 0);
  ASSERT_NE(d->derivRows, nullptr);
  // Entry 15 is the last of the 16. The arrays are filled before the routine refuses, so they can
  // be read after the failed call.
  const int last = (kN + 1) * (kN + 1) - 1;
  EXPECT_EQ(d->derivRows[last], kN + 1);
  EXPECT_EQ(d->derivCols[last], kN + 1);
  d->Release();
}

TEST_F(LevelFour, IndexArraysThatCannotBeMadeFailTheCallWithoutCallingTheRoutine) {
  for (long k : {1L, 2L}) {
    SCOPED_TRACE(k == 1 ? "row array" : "column array");
    PowModel m(false);
    PowSum* d = m.Register<PowSum>();
    const long live = hlx::LiveAllocations();
    const int before = RoutineCalls();
    std::vector<double> r(kN + 1);
    int pos = 0;
    // The row array is asked for first, so with k = 2 it already exists when the column array
    // fails and must be given back, or the live count would differ. 0 switches the failing off.
    hlx::FailAllocationAfter(k);
    EXPECT_LT(d->Residuals(r.data(), pos), 0);
    hlx::FailAllocationAfter(0);
    EXPECT_EQ(RoutineCalls(), before);
    EXPECT_EQ(d->derivRows, nullptr);
    EXPECT_EQ(d->derivCols, nullptr);
    EXPECT_EQ(hlx::LiveAllocations(), live);
    pos = 0;
    EXPECT_EQ(d->Residuals(r.data(), pos), 0) << "the next request makes them";
    EXPECT_NE(d->derivCols, nullptr);
    d->Release();
  }
}

// Residuals then the Jacobian block of a registered call.
template <class D>
std::vector<double> Block(int& status, int& calls) {
  PowModel m(false);
  D* d = m.template Register<D>();
  // Each of the 4 rows holds the output's own entry and then its 4 inputs, 20 entries in all. The
  // filler -7 shows up any entry left unwritten.
  std::vector<double> r(kN + 1), j((kN + 1) * (kN + 2), -7.0);
  int pos = 0;
  const int before = RoutineCalls();
  // The residuals come first so that an analytic Jacobian at the same point can use their call
  // instead of making another.
  status = d->Residuals(r.data(), pos);
  pos = 0;
  if (status >= 0) status = d->Jacobian(j.data(), pos);
  calls = RoutineCalls() - before;
  EXPECT_EQ(pos, (kN + 1) * (kN + 2));
  d->Release();
  return j;
}

TEST_F(LevelFour, AnalyticDerivativesAgreeWithFiniteDifferences) {
  int sa = 0, sd = 0, ca = 0, cd = 0;
  const std::vector<double> analytic = Block<PowSum>(sa, ca);
  const std::vector<double> differenced = Block<PowSumDifferenced>(sd, cd);
  ASSERT_EQ(sa, 0);
  ASSERT_EQ(sd, 0);
  EXPECT_EQ(ca, 1) << "residuals and analytic Jacobian at one point: one call";
  EXPECT_EQ(cd, 1 + kN + 1) << "one call per solver input";
  for (std::size_t k = 0; k < analytic.size(); ++k)
    EXPECT_NEAR(analytic[k], differenced[k], 1e-5 * (1 + std::fabs(analytic[k]))) << "entry " << k;
  // Row of S: 1, then -dS/dX_k = -A X_k^(A-1), then -dS/dA.
  EXPECT_EQ(analytic[kN * (kN + 2)], 1.0);
  // The row of S starts at 3 x 5 = 15, so entry 17 belongs to X_2 = 2.0: -1.7 x 2^0.7 = -2.762.
  EXPECT_NEAR(analytic[kN * (kN + 2) + 2], -kExponent * std::pow(2.0, kExponent - 1.0), 1e-12);
}

TEST_F(LevelFour, ALibraryOfALowerLevelIsRefused) {
  PowModel m(false);
  PowSumLowLevel* d = m.Register<PowSumLowLevel>();
  std::vector<double> r(kN + 1, -7.0);
  int pos = 0;
  EXPECT_EQ(d->Residuals(r.data(), pos), -2);
  // A refused call still moves past its 4 places, while the residuals keep their filler.
  EXPECT_EQ(pos, kN + 1);
  EXPECT_EQ(r[0], -7.0);
  EXPECT_EQ(d->derivRows, nullptr) << "no pattern without a call";
  d->Release();
}

}  // namespace
