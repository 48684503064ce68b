// Local parameter-block procedures: the thirteen rows against their
// tables, the liquid-liquid block's worked layout, the pre- and post-call
// rules, the damping switch, and the handles that the block routines of
// "QVPropMod" make and the local routines read back.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fixtures/row_call.h"
#include "procedures/blocks.h"

namespace {

using namespace brindle::proc::blocks;
using row_call::RowModel;

const char* const kComponents[] = {"METHANOL", "WATER"};
constexpr int kN = 2;

class Blocks : public row_call::ListedCalls {
 protected:
  void SetUp() override {
    ListedCalls::SetUp();
    Publish(kComponents, kN);
  }
};

// A row of the family: routine, argument counts, dimension slots, preset
// outputs and written-back inputs, tables; every row in "QVPropMod" at level
// 1 with a pre- and post-call and the component list it is given. A member
// that declares AlwaysCall answers true (marked after the rows), but the
// answer is never consulted: the host's stands.
row_call::ExpectedFacts BlockRow(const char* routine, int nIn, int nOut, int slots, bool preset, bool postset,
                                 const std::string& isVar, const std::string& dims, const std::string& types) {
  return {.routine = routine,
          .library = "QVPropMod",
          .level = 1,
          .nIn = nIn,
          .nOut = nOut,
          .slots = slots,
          .types = types,
          .dims = dims,
          .isVar = isVar,
          .listed = true,
          .rowList = true,
          .preset = preset,
          .postset = postset,
          .always = false,
          .derivatives = false,
          .precall = true,
          .postcall = true,
          .mode = kFlashMode};
}

TEST(BlockDeclarations, EveryRowHasTheTablesAndPoliciesOfItsMember) {
  const std::string r20(20, '1'), z12(12, '0'), z13(13, '0');
  std::map<std::string, row_call::ExpectedFacts> expected = {
      {"QVProc_PFLASH2_PAR",
       BlockRow("XJ55IF_gpl2pf", 13, 1, 3, true, true, "1111111111110", "00110100000000", "44444444444424")},
      {"QVProc_PFLASH2W_PAR", BlockRow("XJ55IF_gpl2pw", 18, 1, 3, false, true, "111111111111111111",
                                       "0011001000000000000", "4444444444444444444")},
      {"QVProc_PFLASH3_PAR", BlockRow("XJ55IF_gpl3pf", 21, 3, 5, true, true, r20 + "0", "001110011" + z12 + "000",
                                      std::string(20, '4') + "2444")},
      {"QVProc_PFLASH3KC_PAR", BlockRow("XJ55IF_gpl3pfkc", 23, 3, 6, true, true, r20 + "001",
                                        "001110011" + z13 + "1000", std::string(20, '4') + "255444")},
      {"QVProc_PLIQUID_PAR", BlockRow("XJ55IF_gpllpr", 3, 1, 1, true, false, "111", "0010", "4444")},
      {"QVProc_PVAPOR_PAR", BlockRow("XJ55IF_gplvpr", 3, 1, 1, true, false, "111", "0010", "4444")},
      {"QVProc_PLIQ_ENTR_PAR", BlockRow("XJ55IF_gpllsp", 3, 1, 1, true, false, "111", "0010", "4444")},
      {"QVProc_PVAP_ENTR_PAR", BlockRow("XJ55IF_gplvsp", 3, 1, 1, true, false, "111", "0010", "4444")},
      {"QVProc_PWAT_PAR", BlockRow("XJ55IF_gplwpr", 2, 1, 0, true, false, "11", "000", "444")},
      {"QVProc_PWAT_ENTR_PAR", BlockRow("XJ55IF_gplwsp", 2, 1, 0, true, false, "11", "000", "444")},
      {"QVProc_PLWE_PAR",
       BlockRow("XJ55IF_gpllwe", 13, 1, 1, false, true, "1111111111111", "00100000000000", "44444444444444")},
      {"QVProc_PLLE_PAR",
       BlockRow("XJ55IF_gpllle", 15, 3, 3, true, true, "111111111111111", "001100100000000000", "444444444444444444")},
      {"QVProc_PLLEKC_PAR", BlockRow("XJ55IF_gplllekc", 17, 3, 4, true, true, "11111111111111101",
                                     "00110010000000001000", "44444444444444455444")},
  };
  for (const char* name : {"QVProc_PFLASH2_PAR", "QVProc_PFLASH3_PAR", "QVProc_PFLASH3KC_PAR", "QVProc_PLIQUID_PAR",
                           "QVProc_PVAPOR_PAR", "QVProc_PLIQ_ENTR_PAR", "QVProc_PVAP_ENTR_PAR", "QVProc_PWAT_PAR",
                           "QVProc_PWAT_ENTR_PAR", "QVProc_PLLE_PAR", "QVProc_PLLEKC_PAR"})
    expected.at(name).always = true;
#define BLOCK_FACTS(NAME, ROW, ...) {#NAME, row_call::FactsOf<NAME, ROW>(kFlashMode)},
  row_call::ExpectRows({BRINDLE_BLOCK_PROCEDURES(BLOCK_FACTS)}, expected);
#undef BLOCK_FACTS
}

TEST(BlockDeclarations, DampingIsOffOnlyForOffInAnyCase) {
  struct Case {
    const char* propdamping;
    int expected;
  } cases[] = {{"Off", 0}, {"off", 0}, {"OFF", 0}, {"On", 1}, {"of", 1}, {"Offset", 1}, {"", 1}, {nullptr, 1}};
  for (const Case& c : cases) EXPECT_EQ(DampingSwitch(c.propdamping), c.expected) << (c.propdamping ? c.propdamping : "null");
}

// Units of the argument area, equations and non-zeros of a counting pass.
template <class D, const auto& Row>
void ExpectLayout(int n, std::map<int, int> sizes, int units, int equations, int nonZeros) {
  RowModel<Row> m(n, sizes);
  int eqns = 0;
  EXPECT_EQ(m.template Count<D>(eqns), nonZeros);
  EXPECT_EQ(eqns, equations);
  D d(true, 0, nullptr);
  m.Describe(d);
  ASSERT_EQ(d.LastArgument(), 0);
  EXPECT_EQ(d.GetOffset(D::TotalArgs() - 1) + 1, units);
}

TEST_F(Blocks, CountsAndAreasOfTheWorkedLayouts) {
  // Liquid-liquid with key components, 2 components and KEYCOMPS empty (one
  // element, "0"): 3n + 5m + 20 units, 3 equations, 3 (12 + 3n) + 3 entries.
  ExpectLayout<QVProc_PLLEKC_PAR, kPLLEKC_PAR>(2, {{16, 1}}, 31, 3, 57);
  ExpectLayout<QVProc_PLLEKC_PAR, kPLLEKC_PAR>(2, {{16, 3}}, 41, 3, 57);
  ExpectLayout<QVProc_PLLE_PAR, kPLLE_PAR>(2, {}, 21, 3, 57);
  ExpectLayout<QVProc_PLWE_PAR, kPLWE_PAR>(2, {}, 15, 1, 15);
  ExpectLayout<QVProc_PWAT_ENTR_PAR, kPWAT_ENTR_PAR>(2, {}, 3, 1, 3);
  // No components: T, P and the handle at 2.
  ExpectLayout<QVProc_PLIQUID_PAR, kPLIQUID_PAR>(0, {}, 3, 1, 3);
  ExpectLayout<QVProc_PFLASH2_PAR, kPFLASH2_PAR>(2, {}, 17, 1, 16);
}

TEST_F(Blocks, TheLiquidLiquidBlockPlacesItsStringsAndLabelsItsOutputs) {
  RowModel<kPLLEKC_PAR> m(kN, {{16, 2}});
  m.SetText(15, 0, "Key components");
  // KEYCOMPSA("0") keeps no value; the key component's name is longer than
  // its field.
  m.SetText(16, 1, "A-KEY-COMPONENT-NAME-LONGER-THAN-FORTY-CHARACTERS");
  auto* d = m.Register<QVProc_PLLEKC_PAR>(kLiquidsMode, nullptr, "Loc_lle_par");
  ASSERT_EQ(m.status, 0);
  ASSERT_EQ(m.equations, 3);
  const char* labels[] = {"Loc_lle_par[1]", "Loc_lle_par[2]", "Loc_lle_par[3]"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.Equations()[static_cast<std::size_t>(i)].label, labels[i]);
  EXPECT_EQ(d->inputValueCount, 13 + 3 * kN + 2) << "each string element is one input value";
  m.Residuals(d);
  const char* area = reinterpret_cast<const char*>(d->argBuffer);
  EXPECT_EQ(std::string(area + 8 * (3 * kN + 12), 40), "Key components" + std::string(26, ' '));
  EXPECT_EQ(std::string(area + 8 * (3 * kN + 17), 40), std::string(40, ' ')) << "a missing name packs as blanks";
  EXPECT_EQ(std::string(area + 8 * (3 * kN + 22), 40), "A-KEY-COMPONENT-NAME-LONGER-THAN-FORTY-C") << "cut to its field";
  d->Release();
}

TEST_F(Blocks, PreAndPostCallsRunTheRoutineByTheirOwnRules) {
  RowModel<kPFLASH2_PAR> m(kN);
  auto* d = m.Register<QVProc_PFLASH2_PAR>(kFlashMode);
  ASSERT_EQ(m.status, 0);
  const auto calls = [] { return row_call::RoutineCalls("QVPropMod", "XJ55IF_gpl2pf"); };
  const auto fill = [&](double v) {
    for (int k = 0; k < d->derivCount; ++k) d->derivWork[k] = v;
  };
  const auto derivs = [&] { return std::vector<double>(d->derivWork, d->derivWork + d->derivCount); };
  ASSERT_GT(d->derivCount, 0);
  int before = calls();
  EXPECT_EQ(d->Postcall(true), 0);
  EXPECT_EQ(calls(), before) << "no post-call before any successful call";
  fill(9.0);
  EXPECT_EQ(d->Precall(true), 0);
  EXPECT_EQ(calls(), before + 1);
  EXPECT_EQ(derivs(), std::vector<double>(static_cast<std::size_t>(d->derivCount), 0.0)) << "the pre-call clears";
  fill(9.0);
  EXPECT_EQ(d->Precall(true), 0);
  EXPECT_EQ(calls(), before + 1) << "a pre-call right after a pre-call calls nothing";
  EXPECT_EQ(derivs()[0], 9.0);
  EXPECT_EQ(d->Postcall(true), 0);
  EXPECT_EQ(calls(), before + 2) << "a post-call runs with unchanged inputs";
  EXPECT_EQ(derivs()[0], 9.0) << "the post-call leaves the derivatives";
  EXPECT_EQ(d->Postcall(true), 0);
  EXPECT_EQ(calls(), before + 2);
  // Values: the first is called, the next with unchanged inputs is skipped
  // though the member declares AlwaysCall.
  m.Residuals(d);
  m.Residuals(d);
  EXPECT_EQ(calls(), before + 3);
  d->Release();
}

// The output slot as the routine finds it: made to fail, the routine
// leaves it as the call packed it.
template <class D, const auto& Row>
double OutputSlotSeen(const char* routine) {
  RowModel<Row> m(kN);
  m.Real(Row.nIn).SetValue(42.0);
  auto* d = m.template Register<D>();
  auto fail = reinterpret_cast<void (*)(const char*, int)>(hlx::ProcedureLibrarySymbol("QVPropMod", "HlxProcLibFail"));
  fail(routine, 2);
  int rc = 0;
  m.Residuals(d, &rc);
  fail(routine, 0);
  EXPECT_LT(rc, 0);
  const double seen = d->argBuffer[d->GetOffset(Row.nIn)].real;
  d->Release();
  return seen;
}

TEST_F(Blocks, OnlyPresettingMembersHandTheRoutineTheHandleTheModelHolds) {
  EXPECT_EQ((OutputSlotSeen<QVProc_PFLASH2_PAR, kPFLASH2_PAR>("XJ55IF_gpl2pf")), 42.0);
  EXPECT_EQ((OutputSlotSeen<QVProc_PFLASH2W_PAR, kPFLASH2W_PAR>("XJ55IF_gpl2pw")), 0.0) << "the host's answer: no";
}

// The handle of a registered block call after one value call (after the
// pre-call of a solution step: precall), and the state that the library
// keeps under it.
template <class D, const auto& Row>
double Handle(RowModel<Row>& m, std::vector<double>* state = nullptr, bool precall = false) {
  auto* d = m.template Register<D>();
  if (precall) {
    EXPECT_EQ(d->Precall(true), 0);
  }
  std::vector<double> r = m.Residuals(d);
  const double handle = *reinterpret_cast<const double*>(&d->argBuffer[d->GetOffset(Row.nIn)]);
  EXPECT_EQ(r[0], m.Real(Row.nIn).fv() - handle);
  d->Release();
  auto read = reinterpret_cast<int (*)(double, double*, int)>(
      hlx::ProcedureLibrarySymbol("QVPropMod", "HlxPropModBlockState"));
  if (state != nullptr && read != nullptr) {
    state->assign(64, 0.0);
    const int n = read(handle, state->data(), 64);
    state->resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  }
  return handle;
}

TEST_F(Blocks, ABlockKeepsItsHandleAndTheStateItWasGiven) {
  RowModel<kPLIQUID_PAR> a(kN), b(kN);
  a.Real(0).SetValue(60.0);
  a.Real(2, 0).SetValue(0.25);
  a.Real(2, 1).SetValue(0.75);
  std::vector<double> state;
  const double h = Handle<QVProc_PLIQUID_PAR, kPLIQUID_PAR>(a, &state);
  EXPECT_GE(h, 1.0);
  EXPECT_EQ(state, (std::vector<double>{60.0, 0.5, 0.25, 0.75})) << "read back under its handle";
  EXPECT_EQ(a.Real(0).fv(), 60.0) << "a block routine never changes an input";
  EXPECT_EQ((Handle<QVProc_PLIQUID_PAR, kPLIQUID_PAR>(b, &state)), h) << "the same block, the same handle";
  EXPECT_EQ(state, (std::vector<double>{60.0, 0.5, 0.25, 0.75})) << "a value call leaves it as fitted";
  EXPECT_EQ((Handle<QVProc_PLIQUID_PAR, kPLIQUID_PAR>(b, &state, true)), h);
  EXPECT_EQ(state, (std::vector<double>{0.5, 0.5, 0.5, 0.5})) << "a step's pre-call fits it again";
  RowModel<kPVAPOR_PAR> v(kN);
  EXPECT_NE((Handle<QVProc_PVAPOR_PAR, kPVAPOR_PAR>(v)), h) << "another kind of block";
  const char* const other[] = {"WATER", "METHANOL"};
  Publish(other, 2);
  EXPECT_NE((Handle<QVProc_PLIQUID_PAR, kPLIQUID_PAR>(b)), h) << "another component list";
}

// Held (a control for tests), a block keeps the state it was fitted at and
// its handle; a block routine that has no block yet still makes one.
TEST_F(Blocks, AHeldBlockKeepsTheStateItWasFittedAt) {
  auto hold = reinterpret_cast<void (*)(int)>(hlx::ProcedureLibrarySymbol("QVPropMod", "HlxPropModHoldBlocks"));
  ASSERT_NE(hold, nullptr);
  RowModel<kPLIQUID_PAR> a(kN);
  a.Real(0).SetValue(60.0);
  std::vector<double> fitted, state;
  const double h = Handle<QVProc_PLIQUID_PAR, kPLIQUID_PAR>(a, &fitted);
  hold(1);
  RowModel<kPLIQUID_PAR> b(kN);
  b.Real(0).SetValue(70.0);
  const double held = Handle<QVProc_PLIQUID_PAR, kPLIQUID_PAR>(b, &state, true);
  RowModel<kPLIQ_ENTR_PAR> e(kN);
  const double made = Handle<QVProc_PLIQ_ENTR_PAR, kPLIQ_ENTR_PAR>(e);
  hold(0);
  EXPECT_EQ(held, h);
  EXPECT_EQ(state, fitted);
  EXPECT_GE(made, 1.0);
  EXPECT_NE(made, h);
  EXPECT_EQ((Handle<QVProc_PLIQUID_PAR, kPLIQUID_PAR>(b, &state, true)), h);
  EXPECT_EQ(state[0], 70.0) << "released, the block is fitted again";
}

// The locks of the block as the step's pre-call fitted it: within the step
// a fraction that reaches 0 (or leaves it) does not flip them, so that
// their differences stay 0 at any point.
TEST_F(Blocks, LocksAreZeroWhileBothLiquidsExist) {
  struct Case {
    double lf1, lf2, lock1, lock2;
  } cases[] = {{0.4, 0.6, 0, 0}, {1.0, 0.0, 0, 1}, {0.0, 1.0, 1, 0}};
  for (const Case& c : cases) {
    RowModel<kPFLASH3KC_PAR> m(kN, {{22, 1}});
    m.Real(5).SetValue(c.lf1);
    m.Real(6).SetValue(c.lf2);
    auto* d = m.Register<QVProc_PFLASH3KC_PAR>(kThreePhaseMode);
    ASSERT_EQ(d->Precall(true), 0);
    m.Residuals(d);
    const double* out = reinterpret_cast<const double*>(&d->argBuffer[d->GetOffset(23)]);
    EXPECT_EQ(out[1], c.lock1) << c.lf1 << ", " << c.lf2;
    EXPECT_EQ(out[2], c.lock2) << c.lf1 << ", " << c.lf2;
    m.ExpectCentralDifferences(d, 1e-9);
    // The other liquid gone within the step: the locks stay.
    m.Real(5).SetValue(c.lf2);
    m.Real(6).SetValue(c.lf1);
    m.Residuals(d);
    EXPECT_EQ(out[1], c.lock1) << c.lf1 << ", " << c.lf2;
    EXPECT_EQ(out[2], c.lock2) << c.lf1 << ", " << c.lf2;
    d->Release();
  }
}

TEST_F(Blocks, CallsThatDoNotFitTheComponentListFail) {
  {
    RowModel<kPLIQUID_PAR> m(kN + 1);
    auto* d = m.Register<QVProc_PLIQUID_PAR>();
    int rc = 0;
    m.Residuals(d, &rc);
    EXPECT_LT(rc, 0) << "one mole fraction too many";
    d->Release();
  }
  Withdraw();
  RowModel<kPWAT_PAR> m(kN);
  auto* d = m.Register<QVProc_PWAT_PAR>();
  int rc = 0;
  m.Residuals(d, &rc);
  EXPECT_LT(rc, 0) << "no component list";
  d->Release();
}

}  // namespace
