// Reaction-rate procedures: the declarations, the worked layout of the
// first (ten equations, 130 non-zeros), labels of multi-index and empty
// outputs, the routines' rates and their Jacobian, and the pre-call.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "procedures/call_model.h"
#include "procedures/reaction_rates.h"
#include "propsys/units.h"

namespace {

using namespace call_model;
namespace rr = brindle::proc::reaction_rates;

const char* const kComponents[] = {"METHANOL", "WATER", "ETHANOL"};

// The shapes of a call: the real arrays' sizes (the outputs repeat them)
// and the number of names.
struct Shape {
  std::vector<std::vector<int>> arrays;
  int names;
};

// Builds one call as model variables. Make creates them from a Shape, Describe announces them as
// arguments, and counting, probing and registering all go through Describe. Make has to come
// first, because Describe and Outputs read the variables, names and shape it leaves behind; a
// second Make in the same test replaces them.
class ReactionRates : public ::testing::Test {
 protected:
  void SetUp() override {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    UseComponents(list, kComponents, 3);
  }

  // The product of the sizes: {2, 3} gives 6, any size of 0 gives an empty array, and an empty
  // size list gives 1.
  static int Elements(const std::vector<int>& sizes) {
    int n = 1;
    for (int s : sizes) n *= s;
    return n;
  }
  // Variables for every input and output of `shape`: T, P, the arrays'
  // elements (concentrations 0.1, 0.2, ...), the names as string
  // parameters, the outputs at 0.
  void Make(const Shape& shape) {
    t = &m.Var(50.0);
    p = &m.Var(2.0);
    solverInputs = {t, p};
    in.assign(shape.arrays.size(), {});
    out.assign(shape.arrays.size(), {});
    for (std::size_t a = 0; a < shape.arrays.size(); ++a)
      for (int k = 0; k < Elements(shape.arrays[a]); ++k) {
        // The list already holds T and P, so the first element gets 0.1 * (2 - 1) = 0.1 and the
        // next 0.2. Distinct values let the rate test notice an element packed in the wrong place.
        in[a].push_back(&m.Var(0.1 * static_cast<double>(solverInputs.size() - 1)));
        solverInputs.push_back(in[a].back());
        // With the output at 0 the residual, output less value, is minus the routine's value.
        out[a].push_back(&m.Var(0.0));
      }
    names.clear();
    for (int k = 0; k < shape.names; ++k) names.push_back(&m.Text(kComponents[k % 3]));
    this->shape = shape;
  }
  // The order is T, P, the input arrays, the names, then the output arrays. One body serves the
  // count, the probe and the registration, so they cannot disagree about the call.
  void Describe(auto& d) {
    d.Argument(*t);
    d.Argument(*p);
    const auto array = [&](const std::vector<int>& sizes, const std::vector<QV_NOTYPE*>& vars) {
      // An Argument without a variable opens an array; its sizes must follow before its elements.
      // An array with a size of 0 announces its sizes and then no element.
      d.Argument();
      for (int s : sizes) d.SetDimensionSize(s);
      for (QV_NOTYPE* v : vars) d.Element(*v);
    };
    for (std::size_t a = 0; a < shape.arrays.size(); ++a) array(shape.arrays[a], in[a]);
    d.Argument();
    d.SetDimensionSize(static_cast<int>(names.size()));
    for (QV_STRINGPARAMETER* n : names) d.Element(*n);
    for (std::size_t a = 0; a < shape.arrays.size(); ++a) array(shape.arrays[a], out[a]);
  }
  template <class D>
  D* Register() {
    return m.Register<D>([&](auto& d) { Describe(d); }, &list);
  }
  int Outputs() const {
    int n = 0;
    for (const auto& sizes : shape.arrays) n += Elements(sizes);
    return n;
  }

  CallModel m;
  QV_COMPONENTLISTNAME list;
  Shape shape;
  QV_NOTYPE *t = nullptr, *p = nullptr;
  std::vector<std::vector<QV_NOTYPE*>> in, out;
  std::vector<QV_STRINGPARAMETER*> names;
  std::vector<QV_NOTYPE*> solverInputs;
};

TEST(ReactionRateDeclarations, RowsGiveTheirNamesTablesAndPolicies) {
  ExpectDeclaration<QVProc_PREACTIONP_MOL, rr::kPREACTIONP_MOL>(
      {"XJ55IF_gpiprxn", "vpq", 2, {4, 4, 4, 4, 4, 5, 4, 4, 4}, {0, 0, 1, 1, 2, 1, 1, 1, 2}, {1, 1, 1, 1, 1, 1},
       false, false, false, false, true, true},
      "PREACTIONP_MOL");
  ExpectDeclaration<QVProc_PREACTIONPIO_MOL, rr::kPREACTIONPIO_MOL>(
      {"XJ55IF_gpiprio", "vpq", 2, {4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4}, {0, 0, 1, 2, 3, 2, 1, 1, 2, 3, 2},
       {1, 1, 1, 1, 1, 1, 1}, false, false, false, false, true},
      "PREACTIONPIO_MOL");
  ExpectDeclaration<QVProc_PREACTIONPZN_MOL, rr::kPREACTIONPZN_MOL>(
      {"XJ55IF_gpiprzn", "vpq", 2, {4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4}, {0, 0, 1, 2, 3, 1, 2, 1, 1, 2, 3, 1, 2},
       {1, 1, 1, 1, 1, 1, 1, 1}, false, false, false, false, true},
      "PREACTIONPZN_MOL");
  // The slots are the sum of the ranks in the dimension table: 1 + 1 + 2 + 1 + 1 + 1 + 2 = 9 for
  // this row.
  EXPECT_EQ(rr::kPREACTIONP_MOL.DimSlots(), 9);
  EXPECT_EQ(rr::kPREACTIONPIO_MOL.DimSlots(), 17);
  EXPECT_EQ(rr::kPREACTIONPZN_MOL.DimSlots(), 19);
}

TEST_F(ReactionRates, TheWorkedCallHasTenEquationsAndOneHundredThirtyNonZeros) {
  Make({{{2}, {2}, {2, 3}}, 2});
  // T, P and 2 + 2 + 6 concentrations are 12 columns, and the output's own makes 13; 10 equations
  // of 13 entries are 130. The names are texts and add no column.
  EXPECT_EQ(m.Count<QVProc_PREACTIONP_MOL>([&](auto& d) { Describe(d); }, &list), std::make_pair(130, 10));
  Probe<QVProc_PREACTIONP_MOL> probe(false, 0, &list);
  Describe(probe);
  ASSERT_EQ(probe.LastArgument(), 0);
  EXPECT_EQ(probe.GetOffset(5), 2 + 2 + 2 + 6) << "the names follow the real inputs";
  EXPECT_EQ(probe.GetOffset(6), 2 + 2 + 2 + 6 + 5 * 2) << "40 characters per name";
  EXPECT_EQ(probe.bufSize, 22 + 10);

  QVProc_PREACTIONP_MOL* call = Register<QVProc_PREACTIONP_MOL>();
  ASSERT_EQ(m.status, 0);
  ASSERT_EQ(m.equations, 10);
  const char* labels[] = {"[1_1]", "[1_2]", "[2_1]", "[2_2]", "[3_1]", "[3_2]", "[3_3]", "[3_4]", "[3_5]", "[3_6]"};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(m.Equations()[static_cast<std::size_t>(k)].label, std::string("Proc") + labels[k]);
  EXPECT_EQ(m.FindGroup(1)->entries, 130);
  std::vector<double> r(10), j(130, -7.0);
  int pos = 0;
  EXPECT_EQ(call->Residuals(r.data(), pos), 0);
  EXPECT_EQ(pos, 10);
  pos = 0;
  EXPECT_EQ(call->Jacobian(j.data(), pos), 0);
  EXPECT_EQ(pos, 130);
  call->Release();
}

// The label holds the output's number among the outputs and the element's position in it. A {2, 2,
// 2} output therefore runs from 1 to 8, and an empty first output still uses up number 1, so the
// next one starts at [2_1].
TEST_F(ReactionRates, LabelsNumberElementsStraightThroughAndKeepEmptyOutputsNumbers) {
  struct Case {
    Shape shape;
    std::vector<std::string> labels;
  } cases[] = {
      {{{{1}, {1, 1}, {2, 2, 2}, {1, 1}}, 1},
       {"[1_1]", "[2_1]", "[3_1]", "[3_2]", "[3_3]", "[3_4]", "[3_5]", "[3_6]", "[3_7]", "[3_8]", "[4_1]"}},
      {{{{0}, {2, 1}, {1, 1, 1}, {0, 3}}, 1}, {"[2_1]", "[2_2]", "[3_1]"}},
      {{{{0}, {0, 1}, {1, 0, 1}, {0, 0}}, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.labels.size() << " labels");
    Make(c.shape);
    const int n = static_cast<int>(c.labels.size());
    const std::pair<int, int> counted = m.Count<QVProc_PREACTIONPIO_MOL>([&](auto& d) { Describe(d); }, &list);
    // The second shape has T, P and three concentrations, so its 3 equations hold 3 * (1 + 5) = 18
    // entries; the shape with nothing but empty arrays counts none.
    EXPECT_EQ(counted, std::make_pair(n * (1 + static_cast<int>(solverInputs.size())), n));
    QVProc_PREACTIONPIO_MOL* call = Register<QVProc_PREACTIONPIO_MOL>();
    ASSERT_EQ(m.equations, n);
    for (int k = 0; k < n; ++k)
      EXPECT_EQ(m.Equations()[static_cast<std::size_t>(k)].label, "Proc" + c.labels[static_cast<std::size_t>(k)]);
    EXPECT_EQ(m.ProcedureEquation(1, 4711), n > 0 ? call : nullptr) << "registered without an object when empty";
    call->Release();
  }
}

TEST_F(ReactionRates, RatesFollowTheirConcentrationsWithTheirJacobian) {
  // The expected rate per unit of concentration: an Arrhenius factor relative to 298.15 K, times
  // the pressure of 2. At 323.15 K it is about 1.68 * 2 = 3.36, so a concentration of 0.1 gives
  // about 0.336.
  const double f = std::exp(2000.0 * (1 / 298.15 - 1 / propsys::units::kelvin(50.0))) * 2.0;
  struct Case {
    const char* what;
    Shape shape;
  } cases[] = {{"P", {{{2}, {2}, {2, 3}}, 2}}, {"IO", {{{2}, {1, 2}, {2, 1, 1}, {1, 1}}, 3}},
               {"ZN", {{{1}, {1, 2}, {1, 1, 2}, {2}, {2, 1}}, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.shape);
    QV_ProcedureType* call = nullptr;
    // The number of input arrays, 3, 4 or 5, selects the declaration, so a new case has to keep
    // these counts distinct.
    if (c.shape.arrays.size() == 3) call = Register<QVProc_PREACTIONP_MOL>();
    if (c.shape.arrays.size() == 4) call = Register<QVProc_PREACTIONPIO_MOL>();
    if (c.shape.arrays.size() == 5) call = Register<QVProc_PREACTIONPZN_MOL>();
    ASSERT_NE(call, nullptr);
    int rc = 0;
    const std::vector<double> r = Residuals(*call, Outputs(), rc);
    ASSERT_EQ(rc, 0);
    std::size_t k = 0;
    // The outputs repeat the inputs' shapes in the same order, so one running index pairs each
    // residual with its own concentration.
    for (std::size_t a = 0; a < in.size(); ++a)
      for (QV_NOTYPE* v : in[a]) EXPECT_NEAR(-r[k++], f * v->fv(), 1e-12 * f) << "output " << a + 1;
    ExpectCentralDifferences(*call, Outputs(), solverInputs, 1e-4, c.what);
    call->Release();
  }
}

TEST_F(ReactionRates, CallsThatDoNotFitFail) {
  Make({{{2}, {2}, {2, 3}}, 2});
  const QV_Value unknown("NITROGEN", 0);
  // The name is replaced after Make and before the first request. Registration still succeeds; the
  // error appears as the status of the residual request.
  ASSERT_EQ(names[1]->Assign(&unknown), QV_ASSIGNED);
  QVProc_PREACTIONP_MOL* call = Register<QVProc_PREACTIONP_MOL>();
  int rc = 0;
  Residuals(*call, 10, rc);
  EXPECT_LT(rc, 0) << "a name that is no component of the list";
  call->Release();
}

TEST_F(ReactionRates, APrecallCallsTheRoutineUnlessTheLastCallWasOne) {
  Make({{{1}, {1}, {1, 1}}, 1});
  QVProc_PREACTIONP_MOL* call = Register<QVProc_PREACTIONP_MOL>();
  int rc = 0;
  Residuals(*call, 3, rc);
  ASSERT_EQ(rc, 0);
  const int before = RoutineCalls("vpq", "XJ55IF_gpiprxn");
  // The last request was for residuals, so the pre-call runs the routine even at unchanged inputs.
  // The second pre-call finds that the last call was already a pre-call and leaves the count at 1.
  EXPECT_EQ(call->Precall(true), 0);
  EXPECT_EQ(RoutineCalls("vpq", "XJ55IF_gpiprxn") - before, 1) << "called although no input changed";
  EXPECT_EQ(call->Precall(true), 0);
  EXPECT_EQ(RoutineCalls("vpq", "XJ55IF_gpiprxn") - before, 1) << "after a pre-call, none again";
  // This object is given no arguments at all: its pre-call has to succeed without reading any.
  QVProc_PREACTIONPIO_MOL plain(true, 0, &list);
  EXPECT_EQ(plain.Precall(true), 0) << "the host's pre-call, which calls nothing";
  call->Release();
}

}  // namespace
