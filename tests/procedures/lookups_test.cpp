// Parameter look-ups: the four declarations, their layouts and labels, and
// the routines' values against the component data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "procedures/call_model.h"
#include "procedures/lookups.h"
#include "propsys/propsys.h"
#include "propsys/units.h"

namespace {

using namespace call_model;
namespace lk = brindle::proc::lookups;

// Positions matter: the expected values below use index 0 for water and index 2 for benzene, so
// reordering the names changes which data each case must meet.
const char* const kComponents[] = {"WATER", "METHANOL", "BENZENE"};
constexpr int kN = 3;

class LookUps : public ::testing::Test {
 protected:
  void SetUp() override {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    // Fills the fixture's `list`, which Call hands to Register with the description, so the
    // components must be in place before a look-up is made.
    UseComponents(list, kComponents, kN);
  }

  // A look-up of `name` (a constant, or a string parameter) and data set
  // `set`, its output sized `sizes`, over fresh output variables.
  template <class D>
  D* Call(const char* name, std::vector<int> sizes, int set = 1, bool asParameter = false) {
    // Drops the previous call's pointers, so that `outs` describes the latest look-up and its
    // count matches the new sizes.
    outs.clear();
    // The product of the sizes is the number of output variables: {3, 4} makes 12, and a zero
    // among the sizes makes none.
    long long n = 1;
    for (int s : sizes) n *= s;
    for (long long k = 0; k < n; ++k) outs.push_back(&m.Var(0.0));
    // Made outside the description, so that the description passes the same parameter object
    // however often Register runs it.
    QV_STRINGPARAMETER* text = asParameter ? &m.Text(name) : nullptr;
    return m.Register<D>([&](auto& d) {
      text != nullptr ? d.Argument(*text) : d.Argument(name);
      d.Argument(set);
      // An argument without a value opens the output; the sizes and then the elements that follow
      // belong to it, so this order must stay.
      d.Argument();
      for (int s : sizes) d.SetDimensionSize(s);
      for (QV_NOTYPE* v : outs) d.Element(*v);
    }, &list);
  }
  // A look-up by one of the four declarations.
  enum Routine { kParam, kParamT, kParamBin, kParamBinT };
  // Turns a run-time choice into the template argument Call needs, so that tables of cases can
  // name their declaration. The caller gets the common base pointer and releases it.
  QV_ProcedureType* CallOf(Routine r, const char* name, std::vector<int> sizes, int set = 1) {
    switch (r) {
      case kParam:
        return Call<QVProc_PPARAM>(name, sizes, set);
      case kParamT:
        return Call<QVProc_PPARAMT>(name, sizes, set);
      case kParamBin:
        return Call<QVProc_PPARAMBIN>(name, sizes, set);
      case kParamBinT:
        return Call<QVProc_PPARAMBINT>(name, sizes, set);
    }
    return nullptr;
  }
  // The routine's values: the residuals of outputs held at 0, negated.
  static std::vector<double> Values(QV_ProcedureType& p, int n, int& rc) {
    // A residual is the output less the routine's value. With the output at 0 it is 0 - v, and the
    // sign change gives v back. A caller must look at rc before using the numbers.
    std::vector<double> r = Residuals(p, n, rc);
    for (double& x : r) x = -x;
    return r;
  }

  CallModel m;
  QV_COMPONENTLISTNAME list;
  std::vector<QV_NOTYPE*> outs;
};

TEST(LookUpDeclarations, RowsGiveTheirNamesTablesAndPolicies) {
  // The rows differ in the routine's name and in `dims`, the number of dimensions of the output: 1
  // for a value per component, up to 3 for PPARAMBINT. The name and the integer are scalars, hence
  // the two zeros before it.
  const auto row = [](const char* routine, int dims) {
    return Expected{routine, "vpq", 2, {5, 2, 4}, {0, 0, dims}, {0, 0}, false, false, false, false, true};
  };
  ExpectDeclaration<QVProc_PPARAM, lk::kPPARAM>(row("XJ55IF_gpipp", 1), "PPARAM");
  ExpectDeclaration<QVProc_PPARAMBIN, lk::kPPARAMBIN>(row("XJ55IF_gpipb", 2), "PPARAMBIN");
  ExpectDeclaration<QVProc_PPARAMBINT, lk::kPPARAMBINT>(row("XJ55IF_gpipbt", 3), "PPARAMBINT");
  ExpectDeclaration<QVProc_PPARAMT, lk::kPPARAMT>(row("XJ55IF_gpippt", 2), "PPARAMT");
}

// Output sizes, labels, buffer units and counts of calls whose name and
// data set are constants.
TEST_F(LookUps, OutputsAreOneBlockAfterTheNameAndTheInteger) {
  // The number of sizes picks the declaration and `elements` is their product. The last two cases
  // have a zero size, so their calls have neither output nor equation.
  struct Case {
    std::vector<int> sizes;
    int elements;
  } cases[] = {{{5}, 5}, {{3, 4}, 12}, {{2, 3, 4}, 24}, {{0}, 0}, {{3, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "elements " << c.elements);
    // One description serves both the count and the layout probe, so the two checks cannot drift
    // apart.
    const auto describe = [&](auto& d) {
      d.Argument("MW");
      d.Argument(1);
      d.Argument();
      for (int s : c.sizes) d.SetDimensionSize(s);
      for (int k = 0; k < c.elements; ++k) d.Element(m.Var(0.0));
    };
    std::pair<int, int> counted;
    if (c.sizes.size() == 1) counted = m.Count<QVProc_PPARAM>(describe);
    if (c.sizes.size() == 2) counted = m.Count<QVProc_PPARAMBIN>(describe);
    if (c.sizes.size() == 3) counted = m.Count<QVProc_PPARAMBINT>(describe);
    // Both numbers equal the outputs: an equation per element, with that element as its one entry.
    // Sizes {3, 4} give (12, 12).
    EXPECT_EQ(counted, std::make_pair(c.elements, c.elements)) << "constants add no column";
    Probe<QVProc_PPARAMBINT> probe(false, 0, nullptr);
    if (c.sizes.size() == 3) {
      describe(probe);
      // The layout is closed here, before the offsets and the buffer size are read.
      ASSERT_EQ(probe.LastArgument(), 0);
      EXPECT_EQ(probe.GetOffset(0), 0);
      // The name fills units 0 to 4, the integer is unit 5 and the output starts at 6. With sizes
      // {2, 3, 4} the buffer is 6 + 24 = 30 units.
      EXPECT_EQ(probe.GetOffset(1), 5);
      EXPECT_EQ(probe.GetOffset(2), 6);
      EXPECT_EQ(probe.bufSize, 6 + c.elements);
    }
  }
  Probe<QVProc_PPARAMBIN> bin(false, 0, nullptr);
  bin.Argument("MW");
  bin.Argument(1);
  bin.Argument();
  bin.SetDimensionSize(3);
  bin.SetDimensionSize(4);
  ASSERT_EQ(bin.LastArgument(), 0);
  EXPECT_EQ(bin.GetOffset(2), 6) << "the output block is units 6 to 17";
  EXPECT_EQ(bin.bufSize, 18);
  Probe<QVProc_PPARAM> empty(false, 0, nullptr);
  empty.Argument("MW");
  empty.Argument(1);
  empty.Argument();
  empty.SetDimensionSize(0);
  ASSERT_EQ(empty.LastArgument(), 0);
  EXPECT_EQ(empty.bufSize, 6) << "an empty output takes no unit";
}

TEST_F(LookUps, EveryElementIsOneLabelledEquationWithItsOutputAlone) {
  QVProc_PPARAMBIN* p = Call<QVProc_PPARAMBIN>("MWIJ", {kN, kN});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(m.status, 0);
  ASSERT_EQ(m.equations, kN * kN);
  // Labels count from 1 in one flat sequence, even for a two-dimensional output: k = 8 must be
  // labelled Proc[1_9].
  for (int k = 0; k < kN * kN; ++k)
    EXPECT_EQ(m.Equations()[static_cast<std::size_t>(k)].label, "Proc[1_" + std::to_string(k + 1) + "]");
  int rc = 0;
  // Evaluates the call ahead of its Jacobian. The residuals themselves are not used; rc shows that
  // the routine answered.
  Residuals(*p, kN * kN, rc);
  ASSERT_EQ(rc, 0);
  // The fill of -7.0 is no valid entry here, so a slot the Jacobian leaves unwritten fails the
  // comparison with 1.0.
  std::vector<double> j(kN * kN, -7.0);
  int pos = 0;
  EXPECT_EQ(p->Jacobian(j.data(), pos), 0);
  EXPECT_EQ(pos, kN * kN) << "rows of the output's 1.0 alone";
  for (double v : j) EXPECT_EQ(v, 1.0);
  p->Release();
}

TEST_F(LookUps, RoutinesAnswerTheComponentDataFirstIndexFastest) {
  // The expected values come from a property system built directly from the same names in the same
  // order, not through a procedure call.
  propsys::System s;
  ASSERT_EQ(propsys::System::make({kComponents, kComponents + kN}, s), propsys::Status::ok);
  const auto& w = s.component(0);
  const auto& b = s.component(2);
  // With the first index fastest, element (i, j) of an array with kN rows lies at i + kN * j.
  // ANTOINE at 1 * 3 + 2 = 5 is benzene's second coefficient, and TCIJ at 0 + 3 * 2 = 6 is the
  // pair water and benzene. For TCIJ the geometric mean is taken first and converted to Celsius
  // afterwards.
  struct Case {
    Routine routine;
    const char* name;
    std::vector<int> sizes;
    int element;  // flattened position
    double expected;
  } cases[] = {
      {kParam, "tc", {kN}, 2, propsys::units::celsius(b.tc)},
      {kParam, "PC", {kN}, 0, propsys::units::bar(w.pc)},
      {kParamT, "ANTOINE", {kN, 5}, 1 * kN + 2, b.ant_b},
      {kParamT, "CPIG", {kN, 4}, 3 * kN + 0, w.cp_ig[3]},
      {kParamBin, "MWIJ", {kN, kN}, 2 + kN * 0, 2 * w.molar_mass * b.molar_mass / (w.molar_mass + b.molar_mass)},
      {kParamBin, "TCIJ", {kN, kN}, 0 + kN * 2, propsys::units::celsius(std::sqrt(w.tc * b.tc))},
      {kParamBinT, "ANTOINE", {kN, kN, 5}, 2 + kN * 0 + kN * kN * 0, (w.ant_a + b.ant_a) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = 1;
    for (int x : c.sizes) n *= x;
    QV_ProcedureType* p = CallOf(c.routine, c.name, c.sizes);
    ASSERT_NE(p, nullptr);
    int rc = 0;
    const std::vector<double> v = Values(*p, n, rc);
    ASSERT_EQ(rc, 0);
    // The tolerance is relative, because the expected values differ widely in size from case to
    // case.
    EXPECT_NEAR(v[static_cast<std::size_t>(c.element)], c.expected, 1e-12 * std::fabs(c.expected));
    p->Release();
  }
}

TEST_F(LookUps, ANameGivenByParameterFillsTheSameField) {
  QVProc_PPARAM* constant = Call<QVProc_PPARAM>("MW", {kN});
  QVProc_PPARAM* parameter = Call<QVProc_PPARAM>("MW", {kN}, 1, true);
  int rc = 0;
  const std::vector<double> a = Values(*constant, kN, rc);
  ASSERT_EQ(rc, 0);
  const std::vector<double> b = Values(*parameter, kN, rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(a, b);
  // Units 0 to 4 hold the name. Comparing their bytes also compares the padding, so a parameter's
  // text must be filled up exactly as a constant's is.
  EXPECT_EQ(std::memcmp(constant->argBuffer, parameter->argBuffer, 5 * sizeof(QV_ArgUnit)), 0);
  // The length is given because the field is padded with blanks; "MW" is followed by six of them
  // in the first unit.
  EXPECT_EQ(std::string(constant->argBuffer[0].text, 8), "MW      ") << "blank-padded";
  constant->Release();
  parameter->Release();
}

TEST_F(LookUps, CallsThatDoNotFitTheirNameFail) {
  // The cases cover a data set of 2, the name KIJ, four outputs for three components, ANTOINE with
  // 4 columns where 5 succeed above, and CPIG asked of the binary routine.
  struct Case {
    Routine routine;
    const char* name;
    std::vector<int> sizes;
    int set;
  } cases[] = {{kParam, "MW", {kN}, 2},
               {kParamBin, "KIJ", {kN, kN}, 1},
               {kParam, "MW", {kN + 1}, 1},
               {kParamT, "ANTOINE", {kN, 4}, 1},
               {kParamBinT, "CPIG", {kN, kN, 5}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Such a call can still be registered; the mismatch shows as a negative rc when the residuals
    // are evaluated.
    QV_ProcedureType* p = CallOf(c.routine, c.name, c.sizes, c.set);
    int rc = 0;
    int n = 1;
    for (int x : c.sizes) n *= x;
    Residuals(*p, n, rc);
    EXPECT_LT(rc, 0);
    p->Release();
  }
  // Ions have no critical data.
  const char* const ions[] = {"WATER", "H+", "OH-"};
  // Replaces the fixture's components for the rest of this test. SetUp publishes the usual ones
  // again for the next test.
  UseComponents(list, ions, 3);
  QVProc_PPARAM* p = Call<QVProc_PPARAM>("TC", {3});
  int rc = 0;
  Residuals(*p, 3, rc);
  EXPECT_LT(rc, 0);
  p->Release();
}

}  // namespace
