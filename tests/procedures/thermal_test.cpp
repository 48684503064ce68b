// Thermal property procedures: every declaration's row against an expected
// table, the argument layouts and counts of every shape, and each family of
// routines called through the template from a small model, its values
// against the property system's own and its Jacobian rows against central
// differences through the routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "fixtures/procedure_call.h"
#include "fixtures/row_call.h"
#include "hlxexp/procedure.h"
#include "procedures/thermal.h"
#include "propsys/thermal_forms.h"
#include "support/exports.h"
#include "support/row_scale.h"
#include "types/variables/variable_types.h"

namespace {

// ----------------------------------------------------------------- rows

struct Expected {
  const char* name;
  const char* routine;
  const char* library;
  int level;
  // In these strings 4 marks a real and 2 the integer that selects a liquid. The dimension digits
  // are ranks: 0 for a scalar, 1 for an array, 2 for a table.
  const char* types;  // one digit per argument
  const char* dims;
  // One digit shorter than the types, since every row here has a single output argument.
  const char* isVar;  // one digit per input
  // With derivatives the routine returns its own; with always it is called on every request, even
  // at unchanged inputs; list says that the object keeps the component list.
  bool derivatives, always, list;
};

// Transcribed independently of the rows.
const Expected kExpected[] = {
    {"QVProc_PENTH_MOL_LIQ", "XJ55IF_gpidlhx", "vpq", 2, "4444", "0010", "111", true, false, true},
    {"QVProc_PENTH_MOL_VAP", "XJ55IF_gpidvhx", "vpq", 2, "4444", "0010", "111", true, false, true},
    {"QVProc_PENTR_MOL_LIQ", "XJ55IF_gpidlsx", "vpq", 2, "4444", "0010", "111", true, false, true},
    {"QVProc_PENTR_MOL_VAP", "XJ55IF_gpidvsx", "vpq", 2, "4444", "0010", "111", true, false, true},
    {"QVProc_PCP_MOL_LIQ", "XJ55IF_gpidlcp", "vpq", 2, "4444", "0010", "111", true, false, true},
    {"QVProc_PCP_MOL_VAP", "XJ55IF_gpidvcp", "vpq", 2, "4444", "0010", "111", true, false, true},
    {"QVProc_PCV_MOL_LIQ", "XJ55IF_gpidlcv", "vpq", 2, "4444", "0010", "111", true, false, true},
    {"QVProc_PCV_MOL_VAP", "XJ55IF_gpidvcv", "vpq", 2, "4444", "0010", "111", true, false, true},
    {"QVProc_PGIBBS_MOL_LIQ", "XJ55IF_gpidlgx", "vpq", 2, "4444", "0010", "111", true, false, true},
    {"QVProc_PGIBBS_MOL_VAP", "XJ55IF_gpidvgx", "vpq", 2, "4444", "0010", "111", true, false, true},
    {"QVProc_PENTH_MOL_LIQL", "XJ55IF_vpqlex", "QVPropMod", 1, "44424", "01000", "1110", true, true, false},
    {"QVProc_PENTH_MOL_VAPL", "XJ55IF_vpqvex", "QVPropMod", 1, "44444", "00100", "1111", true, true, false},
    {"QVProc_PENTR_MOL_LIQL", "XJ55IF_vpqlsx", "QVPropMod", 1, "4444", "0100", "111", true, true, false},
    {"QVProc_PENTR_MOL_VAPL", "XJ55IF_vpqvsx", "QVPropMod", 1, "44444", "00100", "1111", true, true, false},
    {"QVProc_PENTH_MOL_WAT", "XJ55IF_gpidlhw", "vpq", 2, "444", "000", "11", true, false, true},
    {"QVProc_PENTH_MOL_WATL", "XJ55IF_vpqwex", "QVPropMod", 1, "444", "000", "11", true, true, false},
    {"QVProc_PENTR_MOL_WAT", "XJ55IF_gpidlsw", "vpq", 2, "444", "000", "11", true, false, true},
    {"QVProc_PENTR_MOL_WATL", "XJ55IF_vpqwsx", "QVPropMod", 1, "444", "000", "11", true, true, false},
    {"QVProc_PENTH_MOL_LIQP", "XJ55IF_gpipenth", "vpq", 2, "4444444", "0010100", "111111", false, false, true},
    {"QVProc_PENTH_MOL_VAPP", "XJ55IF_gpipenthv", "vpq", 2, "4444444", "0010100", "111111", false, false, true},
    {"QVProc_PENTR_MOL_LIQP", "XJ55IF_gpipent", "vpq", 2, "4444444", "0010100", "111111", false, false, true},
    {"QVProc_PCP_MOL_LIQP", "XJ55IF_gpipcp", "vpq", 2, "4444444", "0010100", "111111", false, false, true},
    {"QVProc_PENTH_MOL_SOL_PK", "XJ55IF_gpisex", "vpq", 2, "4444", "0010", "111", false, false, true},
    {"QVProc_PENTR_MOL_SOL", "XJ55IF_gpissx", "vpq", 2, "4444", "0010", "111", false, false, true},
    {"QVProc_PENTH_MOL_SOL", "XJ55IF_gpisexci", "vpq", 2, "4444", "0010", "111", false, false, true},
    {"QVProc_PENTH_MOL_CISOL", "XJ55IF_gpisexci", "vpq", 2, "4444", "0010", "111", false, false, true},
    {"QVProc_PGIBBS_MOL_SOL", "XJ55IF_gpisgx", "vpq", 2, "4444", "0010", "111", false, false, true},
    {"QVProc_PGIBB_MOL_SOL", "XJ55IF_gpisgx", "vpq", 2, "4444", "0010", "111", false, false, true},
    {"QVProc_PENTH_MASS_NCSOLID", "HLX13_gpenth_mass_ncsolid", "vpq", 4, "44444444", "00122220", "1111111", false,
     false, true},
    {"QVProc_PGIBBS_MOL_IDLGAS", "XJ55IF_gpizgx_idlgas", "vpq", 2, "444", "011", "11", false, false, true},
    {"QVProc_PENTH_MOL", "XJ55IF_gpi2ex", "vpq", 2, "4444", "0010", "111", false, false, true},
    {"QVProc_PENTR_MOL", "XJ55IF_gpi2sx", "vpq", 2, "4444", "0010", "111", false, false, true},
};

TEST(ThermalProcedures, EveryRowMatchesItsExpectedTableAndPolicies) {
  const row_call::NamedFacts actual = {BRINDLE_THERMAL_PROCEDURES(ROW_CALL_NAMED_FACTS)};
  // Rows are compared by position, so the counts must agree before the loop indexes the expected
  // table. A new row in the macro needs its entry at the same place here.
  ASSERT_EQ(actual.size(), std::size(kExpected));
  for (std::size_t k = 0; k < actual.size(); ++k) {
    const Expected& e = kExpected[k];
    const auto& [name, facts] = actual[k];
    EXPECT_EQ(name, e.name);
    // The component list is kept exactly where the row declares one.
    row_call::ExpectFacts(facts,
                          {.routine = e.routine, .library = e.library, .level = e.level, .types = e.types,
                           .dims = e.dims, .isVar = e.isVar, .listed = e.list, .preset = false, .postset = false,
                           .always = e.always, .derivatives = e.derivatives},
                          e.name);
#if !defined(_WIN32)  // a DLL exports no function-local static
    // The three tables are statics inside member functions, so their exported names are the class
    // name followed by these suffixes.
    for (const char* table : {"::Type(int)::iTypes", "::Dimensions(int)::nDims", "::IsVariableInput(int)::bIsVar"})
      EXPECT_TRUE(brindle::testing::ExportedNames().contains(name + table)) << table << " is not exported";
#endif
  }
}

// --------------------------------------------------------------- model

const char* const kComponents[] = {"METHANOL", "WATER", "ETHANOL"};
constexpr int kN = 3;

// One argument of a call: a scalar variable, an array of n, a table of n
// by m (first index fastest), an integer constant, a scalar output or an
// array output of n.
enum Kind { kScalar, kArray, kTable, kInteger, kOutput, kOutputArray };
struct Shape {
  Kind kind;
  // The defaults make a scalar count as one variable. A size of 0 is allowed and gives an argument
  // without elements.
  int n = 1, m = 1;
};

// A model holding the variables of one call, taking their values in
// argument order, and describing the call as a model does.
class ThermalModel : public procedure_fixture::CallModel {
 public:
  // Creates the variables argument by argument and hands out the values in the same order. Values
  // that run out leave the rest at 0, which is how the outputs, coming last, start at 0 when only
  // input values are given.
  ThermalModel(std::vector<Shape> shapes, const std::vector<double>& values, int integer = 1)
      : shapes(std::move(shapes)), integer(integer) {
    std::size_t v = 0;
    for (const Shape& s : this->shapes) {
      // An integer argument gets an empty entry too, so that args and shapes keep the same index.
      args.emplace_back();
      if (s.kind == kInteger) continue;
      const int count = s.kind == kTable ? s.n * s.m : s.n;
      for (int i = 0; i < count; ++i) {
        vars.emplace_back(true);
        vars.back().SetValue(v < values.size() ? values[v++] : 0.0);
        args.back().push_back(&vars.back());
      }
    }
  }
  // Announces each argument in the form its kind needs: the integer by value, a scalar by its
  // variable, anything else as an array with its sizes before its elements. A table gives n and
  // then m, and its elements follow in the order they were created.
  template <class D>
  void Describe(D& d) {
    for (std::size_t a = 0; a < shapes.size(); ++a) {
      const Shape& s = shapes[a];
      if (s.kind == kInteger) {
        d.Argument(integer);
      } else if (s.kind == kScalar || s.kind == kOutput) {
        d.Argument(*args[a][0]);
      } else {
        d.Argument();
        d.SetDimensionSize(s.n);
        if (s.kind == kTable) d.SetDimensionSize(s.m);
        for (QV_NOTYPE* v : args[a]) d.Element(*v);
      }
    }
  }
  template <class D>
  D* Register(const char* stem) {
    // The number of equations found while registering ends up in the member, next to the status
    // that the tests check.
    return RegisterCall<D>([&](D& d) { Describe(d); }, stem, 4711, equations);
  }
  // Every input variable in argument order; then the output variables.
  std::vector<QV_NOTYPE*> Inputs() {
    // The list is flat, so tests index it by element and not by argument: in a local liquid call T
    // is 0, the three fractions are 1 to 3 and the handle is 4. The integer contributes nothing,
    // having no variable.
    std::vector<QV_NOTYPE*> in;
    for (std::size_t a = 0; a < shapes.size(); ++a)
      if (shapes[a].kind != kOutput && shapes[a].kind != kOutputArray) in.insert(in.end(), args[a].begin(), args[a].end());
    return in;
  }
  // Relies on the output being the last shape, as it is in every list of shapes below.
  std::vector<QV_NOTYPE*>& Outputs() { return args.back(); }

  std::vector<Shape> shapes;
  // A deque, because args holds pointers to its elements: emplace_back on a deque leaves earlier
  // elements where they are, while a vector could move them.
  std::deque<QV_NOTYPE> vars;
  std::vector<std::vector<QV_NOTYPE*>> args;
  int integer;
  int equations = 0;
};

// The object with what the host was told when it was sized.
template <class D>
class Probe : public D {
 public:
  using D::D;
  using QV_ProcedureType::FirstOutputUnit;
  using QV_ProcedureType::Units;
};

// How often the library's routine has been called so far, or -1 when the library exports no
// counter. Tests take the difference of two readings, because earlier tests in the same process
// may have raised the count.
int Calls(const char* library, const char* routine) {
  auto calls = reinterpret_cast<int (*)(const char*)>(hlx::ProcedureLibrarySymbol(library, "HlxProcLibCalls"));
  return calls != nullptr ? calls(routine) : -1;
}
// Makes the routine report the given failure code. The setting outlives the call, so a test has to
// pass 0 afterwards or later tests would meet the failure. The function returns void because
// ASSERT_NE needs that.
void Fail(const char* library, const char* routine, int ifail) {
  auto fail = reinterpret_cast<void (*)(const char*, int)>(hlx::ProcedureLibrarySymbol(library, "HlxProcLibFail"));
  ASSERT_NE(fail, nullptr);
  fail(routine, ifail);
}

// Shapes and values of the families (T 60 C, P 1.5 bar, x over the list).
const std::vector<double> kX{0.2, 0.5, 0.3};
// Joins the parts into one flat list in argument order, the form in which ThermalModel hands out
// values.
std::vector<double> Values(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}
const std::vector<Shape> kPhase{{kScalar}, {kScalar}, {kArray, kN}, {kOutput}};
const std::vector<double> kPhaseValues = Values({{60.0, 1.5}, kX});
// The local liquid forms take no pressure: T, the fractions, the block's handle, then the number
// of the liquid. The vapour forms do take one, directly after T.
const std::vector<Shape> kLocalLiquid{{kScalar}, {kArray, kN}, {kScalar}, {kInteger}, {kOutput}};
const std::vector<Shape> kLocalVapour{{kScalar}, {kScalar}, {kArray, kN}, {kScalar}, {kOutput}};
const std::vector<Shape> kLocalEntropy{{kScalar}, {kArray, kN}, {kScalar}, {kOutput}};
const std::vector<Shape> kWater{{kScalar}, {kScalar}, {kOutput}};
const std::vector<Shape> kPolymer{{kScalar}, {kScalar}, {kArray, kN}, {kScalar}, {kArray, 2}, {kScalar}, {kOutput}};
// After T, P and the fractions come the scalar 0.02, the two segment values 0.3 and 0.1, and the
// scalar 20. The polymer test writes the same numbers out again, so both places have to change
// together.
const std::vector<double> kPolymerValues = Values({{60.0, 1.5}, kX, {0.02, 0.3, 0.1, 20.0}});
// Two components; PROXANAL 2 x 4, ULTANAL 2 x 3, SULFANAL 2 x 1, GENANAL
// without attributes.
const std::vector<Shape> kNcSolid{{kScalar}, {kScalar}, {kArray, 2},    {kTable, 2, 4},
                                  {kTable, 2, 3}, {kTable, 2, 1}, {kTable, 2, 0}, {kOutput}};
// Tables are stored with the component index fastest, so the first one reads 10, 40, 35, 15 for
// component 1 and 5, 30, 45, 20 for component 2. In all there are 4 + 8 + 6 + 2 = 20 values.
const std::vector<double> kNcSolidValues = Values(
    {{150.0, 1.5, 0.7, 0.3}, {10, 5, 40, 30, 35, 45, 15, 20}, {70, 60, 5, 6, 1, 2}, {0.5, 0.8}});
const std::vector<Shape> kIdealGas{{kScalar}, {kArray, kN}, {kOutputArray, kN}};

class Thermal : public ::testing::Test {
 protected:
  void SetUp() override {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    // The routines read the published list and the expected values come from the system, so both
    // are built from the same components in the same order.
    procedure_fixture::UseComponents(kComponents, kN);
    ASSERT_EQ(propsys::System::make({kComponents, kComponents + kN}, system), propsys::Status::ok);
  }
  // The published list is shared by the whole process; clearing it keeps one test's components
  // from reaching the next.
  void TearDown() override { procedure_fixture::UseComponents(nullptr, 0); }

  // The routine's outputs through Residuals, its Jacobian rows, and the
  // same rows by central differences of Residuals.
  template <class D>
  void Evaluate(ThermalModel& m, const char* stem, std::vector<double>& values, std::vector<double>& jac,
                std::vector<double>& central, int& status) {
    D* d = m.Register<D>(stem);
    ASSERT_EQ(m.status, 0);
    const int outs = static_cast<int>(m.Outputs().size());
    std::vector<QV_NOTYPE*> solvers;
    // A fixed input has no column in the Jacobian, so it is not perturbed either. The order of the
    // remaining inputs is the order of the columns.
    for (QV_NOTYPE* v : m.Inputs())
      if (v->IsSolverVariable()) solvers.push_back(v);
    // The extra column is the first one of each row and belongs to the equation's own output.
    const int width = 1 + static_cast<int>(solvers.size());
    std::vector<double> r(static_cast<std::size_t>(outs));
    int pos = 0;
    status = d->Residuals(r.data(), pos);
    EXPECT_EQ(pos, outs);
    values.resize(r.size());
    // A residual is the output variable less the routine's value, so the value is recovered by
    // subtracting the residual from the output.
    for (int j = 0; j < outs; ++j) values[j] = m.Outputs()[j]->fv() - r[j];
    // The filler of -7 shows up in the later comparison if the Jacobian leaves an entry unwritten.
    jac.assign(static_cast<std::size_t>(outs * width), -7.0);
    pos = 0;
    // Skipped after a failed residual request, so that the caller sees that failure and not the
    // status of a second request.
    if (status >= 0) status = d->Jacobian(jac.data(), pos);
    EXPECT_EQ(pos, outs * width);
    // The derivative of a residual with respect to its own output is 1. Filling with 1 settles the
    // first column, and the loop overwrites the others.
    central.assign(jac.size(), 1.0);
    for (int k = 0; k < width - 1; ++k) {
      QV_NOTYPE* v = solvers[static_cast<std::size_t>(k)];
      // The step is relative for large values and absolute below 1: 6e-4 at a temperature of 60,
      // 1e-5 at a fraction of 0.2.
      const double x = v->fv(), h = 1e-5 * std::max(1.0, std::fabs(x));
      std::vector<double> plus(r.size()), minus(r.size());
      v->SetValue(x + h);
      pos = 0;
      EXPECT_GE(d->Residuals(plus.data(), pos), 0);
      v->SetValue(x - h);
      pos = 0;
      EXPECT_GE(d->Residuals(minus.data(), pos), 0);
      // The value is restored before the next column, so each difference moves one input alone.
      v->SetValue(x);
      // Differences of residuals already carry the sign of the Jacobian, so the two can be
      // compared without negating. With a width of 6, the second output's first input lands at 1 *
      // 6 + 1 + 0 = 7.
      for (int j = 0; j < outs; ++j) central[static_cast<std::size_t>(j * width + 1 + k)] = (plus[j] - minus[j]) / (2 * h);
    }
    d->Release();
  }

  // Checks a call's values against `expected` and its Jacobian against
  // central differences (tolerance relative to the row's scale).
  template <class D>
  void Check(ThermalModel& m, const std::vector<double>& expected, double tolerance, const char* stem = "Thermal") {
    // The status starts at -1 because a failed assertion inside Evaluate returns from Evaluate
    // alone; the check after the call then stops this function as well.
    std::vector<double> values, jac, central;
    int status = -1;
    Evaluate<D>(m, stem, values, jac, central, status);
    ASSERT_EQ(status, 0) << row_call::Make<D>(true, 0, nullptr).ProcedureName();
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t j = 0; j < values.size(); ++j)
      EXPECT_NEAR(values[j], expected[j], 1e-12 * (1 + std::fabs(expected[j]))) << row_call::Make<D>(true, 0, nullptr).ProcedureName() << " output " << j;
    const std::size_t width = jac.size() / values.size();
    for (std::size_t k = 0; k < jac.size(); ++k) {
      // The scale comes from the row that holds entry k, without its leading 1. With a width of 6,
      // entry 8 belongs to the row starting at 6, so the pointer is 8 - 2 + 1 = 7 and five entries
      // are read.
      const double scale = brindle::testing::RowScale(&jac[k - k % width + 1], width - 1);
      EXPECT_NEAR(jac[k], central[k], brindle::testing::RowTolerance(scale, tolerance))
          << row_call::Make<D>(true, 0, nullptr).ProcedureName() << " entry " << k;
    }
  }

  // The property system's own value, by default at the temperature and pressure of kPhaseValues.
  // On request it also hands back the derivatives, ordered T, P, then the fractions.
  double Prop(propsys::Property w, propsys::Phase ph, const std::vector<double>& x, double t = 60.0,
                  double p = 1.5, std::vector<double>* d = nullptr) {
    propsys::Value v;
    EXPECT_EQ(system.property(w, ph, t, p, x, v, true), propsys::Status::ok);
    if (d != nullptr) *d = v.d;
    return v.value;
  }

  propsys::System system;
};

// --------------------------------------------------------------- layouts

struct Layout {
  // The first output's offset in the buffer, the buffer's size, the Jacobian entries and the
  // number of equations.
  int outputUnit, units, nonZeros, equations;
};

template <class D>
Layout LayoutOf(ThermalModel& m) {
  // Only the counting pass runs here: nothing is registered and no routine is called, which is why
  // shapes can be laid out with all their values at 0.
  Probe<D> counting = row_call::Make<Probe<D>>(true, 0, nullptr);
  m.Describe(counting);
  int eqns = 0;
  m.BeginSetUp();
  const int nz = counting.NZAndEqnContribution(&m, 1, eqns);
  EXPECT_EQ(counting.LastArgument(), 0);
  return {counting.FirstOutputUnit(), counting.Units(), nz, eqns};
}

TEST_F(Thermal, EveryShapeLaysOutItsBufferAndCountsItsEntries) {
  struct Case {
    std::function<Layout()> layout;
    Layout expected;
    const char* what;
  };
  // Packs a shape list and a declaration into a callable. It captures copies, since the model is
  // built later, inside the loop over the cases; the tag carries the declaration's type, which a
  // plain lambda parameter cannot.
  auto with = [](std::vector<Shape> shapes, std::vector<double> values, bool fixedFirst, auto tag) {
    return [=]() {
      ThermalModel m(shapes, values);
      // Fixing T takes away a column but not its place in the buffer: the liquid enthalpy keeps 6
      // units while its entries drop from 6 to 5.
      if (fixedFirst) m.Inputs()[0]->SPEC().SetSpec(QV_SPECFIXED);
      return LayoutOf<typename decltype(tag)::type>(m);
    };
  };
  using namespace std;
  // An array output gives an equation per element: the ideal-gas form has 1 + 3 = 4 input units, 3
  // outputs and 3 * (1 + 4) = 15 entries. The liquid number of the local form takes a unit but no
  // column, hence 7 units and 6 entries.
  const Case cases[] = {
      {with(kPhase, kPhaseValues, false, type_identity<QVProc_PENTH_MOL_LIQ>{}), {5, 6, 6, 1}, "rigorous liquid enthalpy"},
      {with(kPhase, kPhaseValues, true, type_identity<QVProc_PENTH_MOL_LIQ>{}), {5, 6, 5, 1}, "the same with T fixed"},
      {with(kPhase, kPhaseValues, false, type_identity<QVProc_PGIBBS_MOL_SOL>{}), {5, 6, 6, 1}, "solid Gibbs energy"},
      {with(kLocalLiquid, {}, false, type_identity<QVProc_PENTH_MOL_LIQL>{}), {6, 7, 6, 1}, "local liquid enthalpy"},
      {with(kLocalVapour, {}, false, type_identity<QVProc_PENTH_MOL_VAPL>{}), {6, 7, 7, 1}, "local vapour enthalpy"},
      {with(kLocalEntropy, {}, false, type_identity<QVProc_PENTR_MOL_LIQL>{}), {5, 6, 6, 1}, "local liquid entropy"},
      {with(kWater, {}, false, type_identity<QVProc_PENTH_MOL_WAT>{}), {2, 3, 3, 1}, "free water"},
      {with(kWater, {}, true, type_identity<QVProc_PENTR_MOL_WATL>{}), {2, 3, 2, 1}, "local free water, T fixed"},
      {with(kPolymer, kPolymerValues, false, type_identity<QVProc_PENTH_MOL_LIQP>{}), {9, 10, 10, 1}, "polymer"},
      {with({{kScalar}, {kScalar}, {kArray, kN}, {kScalar}, {kArray, 0}, {kScalar}, {kOutput}}, {}, false,
            type_identity<QVProc_PCP_MOL_LIQP>{}),
       {7, 8, 8, 1}, "polymer without segments"},
      {with(kNcSolid, kNcSolidValues, false, type_identity<QVProc_PENTH_MASS_NCSOLID>{}), {20, 21, 21, 1},
       "non-conventional solid"},
      {with(kIdealGas, {}, false, type_identity<QVProc_PGIBBS_MOL_IDLGAS>{}), {4, 7, 15, 3}, "ideal-gas Gibbs"},
      {with({{kScalar}, {kArray, 0}, {kOutputArray, 0}}, {}, false, type_identity<QVProc_PGIBBS_MOL_IDLGAS>{}),
       {1, 1, 0, 0}, "ideal-gas Gibbs without components"},
      {with({{kScalar}, {kScalar}, {kArray, 0}, {kOutput}}, {}, false, type_identity<QVProc_PENTH_MOL>{}),
       {2, 3, 3, 1}, "mixture enthalpy without components"},
  };
  for (const Case& c : cases) {
    const Layout l = c.layout();
    EXPECT_EQ(l.outputUnit, c.expected.outputUnit) << c.what;
    EXPECT_EQ(l.units, c.expected.units) << c.what;
    EXPECT_EQ(l.nonZeros, c.expected.nonZeros) << c.what;
    EXPECT_EQ(l.equations, c.expected.equations) << c.what;
  }
}

TEST_F(Thermal, IdealGasGibbsOnlyTemperatureFixedCountsOneColumnPerEquation) {
  ThermalModel m(kIdealGas, {});
  // Input 0 is T and stays free; fixing the three fractions leaves the output and T in each row,
  // so 3 * 2 = 6 entries.
  for (int i = 1; i <= kN; ++i) m.Inputs()[static_cast<std::size_t>(i)]->SPEC().SetSpec(QV_SPECFIXED);
  EXPECT_EQ(LayoutOf<QVProc_PGIBBS_MOL_IDLGAS>(m).nonZeros, 6);
}

// ------------------------------------------------------ rigorous phases

TEST_F(Thermal, RigorousPhaseFormsAgreeWithThePropertySystemAndDifferentiateExactly) {
  using propsys::Phase;
  using propsys::Property;
  auto run = [&](auto tag, Property w, Phase ph) {
    // Each procedure gets a fresh model, so no variable, equation or status carries over from the
    // one before.
    ThermalModel m(kPhase, kPhaseValues);
    Check<typename decltype(tag)::type>(m, {Prop(w, ph, kX)}, 1e-6);
  };
  using std::type_identity;
  run(type_identity<QVProc_PENTH_MOL_LIQ>{}, Property::enthalpy, Phase::liquid);
  run(type_identity<QVProc_PENTH_MOL_VAP>{}, Property::enthalpy, Phase::vapour);
  run(type_identity<QVProc_PENTR_MOL_LIQ>{}, Property::entropy, Phase::liquid);
  run(type_identity<QVProc_PENTR_MOL_VAP>{}, Property::entropy, Phase::vapour);
  run(type_identity<QVProc_PCP_MOL_LIQ>{}, Property::cp, Phase::liquid);
  run(type_identity<QVProc_PCP_MOL_VAP>{}, Property::cp, Phase::vapour);
  run(type_identity<QVProc_PCV_MOL_LIQ>{}, Property::cv, Phase::liquid);
  run(type_identity<QVProc_PCV_MOL_VAP>{}, Property::cv, Phase::vapour);
  run(type_identity<QVProc_PGIBBS_MOL_LIQ>{}, Property::gibbs, Phase::liquid);
  run(type_identity<QVProc_PGIBBS_MOL_VAP>{}, Property::gibbs, Phase::vapour);
}

TEST_F(Thermal, ARigorousResidualAndJacobianShareOneDerivativeCall) {
  ThermalModel m(kPhase, kPhaseValues);
  m.Inputs()[0]->SPEC().SetSpec(QV_SPECFIXED);  // T: its derivative is stepped over
  auto* d = m.Register<QVProc_PENTH_MOL_LIQ>("Rig_enth_mol_liq");
  EXPECT_EQ(m.Equations().at(0).label, "Rig_enth_mol_liq[1]");
  const int before = Calls("vpq", "XJ55IF_gpidlhx");
  double r = 0;
  // Five entries: the output, P and three fractions. T is fixed and has no column.
  std::vector<double> row(5, -7.0);
  int pos = 0;
  ASSERT_EQ(d->Residuals(&r, pos), 0);
  EXPECT_TRUE(d->LastCall(CallDerivatives)) << "the residual asks for values and derivatives";
  pos = 0;
  ASSERT_EQ(d->Jacobian(row.data(), pos), 0);
  EXPECT_EQ(pos, 5);
  // The Jacobian finds the inputs unchanged and uses the derivatives that came with the residual,
  // so both requests cost a single call.
  EXPECT_EQ(Calls("vpq", "XJ55IF_gpidlhx") - before, 1);
  std::vector<double> dh;
  Prop(propsys::Property::enthalpy, propsys::Phase::liquid, kX, 60.0, 1.5, &dh);
  // Signs are turned because the value is subtracted in the residual. dh[0], the derivative with
  // respect to T, is left out: writing it would shift all the others by one column.
  const std::vector<double> expected{1.0, -dh[1], -dh[2], -dh[3], -dh[4]};
  for (std::size_t k = 0; k < row.size(); ++k) EXPECT_NEAR(row[k], expected[k], 1e-12) << k;

  // A failed derivative call: the residual advances and fails, the row is
  // still written and the failure returned.
  Fail("vpq", "XJ55IF_gpidlhx", 3);
  // The pressure has to change, or the results of the earlier successful call would be used again
  // and the failure would not show.
  m.Inputs()[1]->SetValue(1.6);
  pos = 0;
  EXPECT_LT(d->Residuals(&r, pos), 0);
  EXPECT_EQ(pos, 1);
  pos = 0;
  EXPECT_LT(d->Jacobian(row.data(), pos), 0);
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(row[0], 1.0);
  // Takes the forced failure back, so that other tests calling this routine are not affected.
  Fail("vpq", "XJ55IF_gpidlhx", 0);
  d->Release();
}

TEST_F(Thermal, RoutinesRefuseArraysThatDoNotFitThePublishedList) {
  const char* const two[] = {"METHANOL", "WATER"};
  // Two components are published while the shapes keep arrays of three. The property system built
  // in SetUp plays no part, as no expected value is needed.
  procedure_fixture::UseComponents(two, 2);
  auto refused = [&](auto tag, std::vector<Shape> shapes, std::vector<double> values) {
    using D = typename decltype(tag)::type;
    ThermalModel m(shapes, values);
    D* d = m.Register<D>("Thermal");
    std::vector<double> r(m.Outputs().size(), -7.0);
    int pos = 0;
    EXPECT_LT(d->Residuals(r.data(), pos), 0) << d->ProcedureName();
    // The position advances by the number of outputs even on failure, so the residuals of the
    // equations after this call stay in their places.
    EXPECT_EQ(pos, static_cast<int>(r.size()));
    d->Release();
  };
  using std::type_identity;
  refused(type_identity<QVProc_PENTH_MOL_LIQ>{}, kPhase, kPhaseValues);
  refused(type_identity<QVProc_PENTH_MOL_LIQP>{}, kPolymer, kPolymerValues);
  refused(type_identity<QVProc_PENTR_MOL_SOL>{}, kPhase, kPhaseValues);
  refused(type_identity<QVProc_PGIBBS_MOL_IDLGAS>{}, kIdealGas, Values({{60.0}, kX}));
  // Free water needs water in the list.
  const char* const dry[] = {"METHANOL", "ETHANOL"};
  procedure_fixture::UseComponents(dry, 2);
  refused(type_identity<QVProc_PENTH_MOL_WAT>{}, kWater, {60.0, 1.5});
}

// ---------------------------------------------------------- local forms

class LocalThermal : public Thermal {
 protected:
  void SetUp() override {
    Thermal::SetUp();
    // The pointer comes from a symbol lookup and is called just below, so a missing symbol has to
    // stop the set-up here.
    ASSERT_NE(store, nullptr);
    // A three-phase flash block (both liquids and the vapour) and a
    // free-water entropy block, at 55 C and 1.2 bar, stored over the test's
    // list as a block routine's call is.
    procedure_fixture::DefaultList().BeginPropertiesCall();
    // The flash block gets a reference composition for each of its three phases. The free-water
    // block gets none, and differs in its last argument.
    handle = store("XJ55IF_gpl3pfkc", 55.0, 1.2, kRef1.data(), kRef2.data(), kRefV.data(), 0);
    waterHandle = store("XJ55IF_gplwsp", 55.0, 1.2, nullptr, nullptr, nullptr, 1);
    procedure_fixture::DefaultList().EndPropertiesCall();
    ASSERT_GT(handle, 0);
    ASSERT_GT(waterHandle, 0);
  }
  using Store = double (*)(const char*, double, double, const double*, const double*, const double*, int);
  Store store = reinterpret_cast<Store>(hlx::ProcedureLibrarySymbol("QVPropMod", "HlxPropModStoreBlock"));
  const std::vector<double> kRef1{0.3, 0.4, 0.3}, kRef2{0.05, 0.9, 0.05}, kRefV{0.5, 0.2, 0.3};
  // Handles are real numbers because they travel to the local forms as an ordinary real input.
  double handle = 0, waterHandle = 0;
};

TEST_F(LocalThermal, AtTheBlocksStateTheLocalFormsAreTheRigorousOnes) {
  using propsys::Phase;
  using propsys::Property;
  const std::vector<double> water{0, 1, 0};
  // The handle is fixed: a perturbed handle names no block.
  auto local = [&](auto tag, std::vector<Shape> shapes, std::vector<double> values, std::size_t handleAt, int number,
                   double expected) {
    // handleAt is the handle's place in the flat input list: 4 after T and three fractions, 5 when
    // P is there as well, 1 in the water forms, where it follows T directly.
    ThermalModel m(shapes, values, number);
    m.Inputs()[handleAt]->SPEC().SetSpec(QV_SPECFIXED);
    Check<typename decltype(tag)::type>(m, {expected}, 1e-7);
  };
  using std::type_identity;
  local(type_identity<QVProc_PENTH_MOL_LIQL>{}, kLocalLiquid, Values({{55.0}, kRef1, {handle}}), 4, 1,
        Prop(Property::enthalpy, Phase::liquid, kRef1, 55.0, 1.2));
  // Liquid number 2 selects the second stored composition. The two liquids differ in composition,
  // so a number that was ignored would give the wrong enthalpy in one of these two calls.
  local(type_identity<QVProc_PENTH_MOL_LIQL>{}, kLocalLiquid, Values({{55.0}, kRef2, {handle}}), 4, 2,
        Prop(Property::enthalpy, Phase::liquid, kRef2, 55.0, 1.2));
  local(type_identity<QVProc_PENTR_MOL_LIQL>{}, kLocalEntropy, Values({{55.0}, kRef1, {handle}}), 4, 1,
        Prop(Property::entropy, Phase::liquid, kRef1, 55.0, 1.2));
  local(type_identity<QVProc_PENTH_MOL_VAPL>{}, kLocalVapour, Values({{55.0, 1.2}, kRefV, {handle}}), 5, 1,
        Prop(Property::enthalpy, Phase::vapour, kRefV, 55.0, 1.2));
  local(type_identity<QVProc_PENTR_MOL_VAPL>{}, kLocalVapour, Values({{55.0, 1.2}, kRefV, {handle}}), 5, 1,
        Prop(Property::entropy, Phase::vapour, kRefV, 55.0, 1.2));
  local(type_identity<QVProc_PENTH_MOL_WATL>{}, kWater, {55.0, waterHandle}, 1, 1,
        Prop(Property::enthalpy, Phase::liquid, water, 55.0, 1.2));
  local(type_identity<QVProc_PENTR_MOL_WATL>{}, kWater, {55.0, waterHandle}, 1, 1,
        Prop(Property::entropy, Phase::liquid, water, 55.0, 1.2));
}

TEST_F(LocalThermal, TheLiquidNumberTravelsAsAnIntegerAndEveryRequestCallsTheRoutine) {
  ThermalModel m(kLocalLiquid, Values({{55.0}, kRef2, {handle}}), 2);
  auto* d = m.Register<QVProc_PENTH_MOL_LIQL>("Loc_enth_mol_liq2");
  const int before = Calls("QVPropMod", "XJ55IF_vpqlex");
  double r = 0;
  std::vector<double> row(6, -7.0);
  int pos = 0;
  ASSERT_EQ(d->Residuals(&r, pos), 0);
  pos = 0;
  ASSERT_EQ(d->Residuals(&r, pos), 0);
  pos = 0;
  ASSERT_EQ(d->Jacobian(row.data(), pos), 0);
  // Two residual requests and one Jacobian request at the same inputs make three calls, where a
  // rigorous form would make one.
  EXPECT_EQ(Calls("QVPropMod", "XJ55IF_vpqlex") - before, 3) << "called again at unchanged inputs";
  // Argument 3 is the liquid number, which follows T, three fractions and the handle: 1 + 3 + 1 =
  // 5 units.
  EXPECT_EQ(d->GetOffset(3), kN + 2);
  EXPECT_EQ(d->argBuffer[d->GetOffset(3)].integer[0], 2);
  // T, three fractions, the handle and the number are 6 input values. The Jacobian row also has 6
  // entries, but there the output's own column stands in place of the number.
  EXPECT_EQ(d->inputValueCount, kN + 3) << "the constant counts as an input value";
  EXPECT_EQ(pos, 6) << "T, x and the handle are solver variables; the number is not";
  // The handle is a free variable here and so has a column, but it merely names a block, and its
  // derivative is 0.
  EXPECT_EQ(row[5], 0.0) << "the handle's derivative";
  d->Release();
}

TEST_F(LocalThermal, UnknownHandlesAndLiquidsFail) {
  struct Case {
    double handle;
    // The cases cover a fractional handle, one that names no block, a negative one and a NaN, then
    // liquid numbers on either side of the valid 1 and 2.
    int number;
  } cases[] = {{handle + 0.5, 1}, {handle + 1000, 1}, {-1, 1}, {std::nan(""), 1}, {handle, 3}, {handle, 0}};
  for (const Case& c : cases) {
    ThermalModel m(kLocalLiquid, Values({{55.0}, kRef1, {c.handle}}), c.number);
    auto* d = m.Register<QVProc_PENTH_MOL_LIQL>("Loc");
    double r = -7.0;
    int pos = 0;
    EXPECT_LT(d->Residuals(&r, pos), 0) << c.handle << " liquid " << c.number;
    EXPECT_EQ(pos, 1);
    // On failure the position moves on but the residual itself is not written.
    EXPECT_EQ(r, -7.0);
    d->Release();
  }
  // A block serves only the phases its routine describes.
  const double liquidOnly = store("XJ55IF_gpllpr", 55.0, 1.2, kRef1.data(), nullptr, nullptr, 0);
  for (double h : {handle, liquidOnly}) {  // neither covers free water
    ThermalModel m(kWater, {55.0, h});
    auto* d = m.Register<QVProc_PENTH_MOL_WATL>("Loc");
    double r = 0;
    int pos = 0;
    EXPECT_LT(d->Residuals(&r, pos), 0) << h;
    d->Release();
  }
  // The handle is genuine and the composition fits; only the phase is absent from the block, so
  // that alone must cause the failure.
  ThermalModel m(kLocalVapour, Values({{55.0, 1.2}, kRefV, {liquidOnly}}));
  auto* d = m.Register<QVProc_PENTH_MOL_VAPL>("Loc");
  double r = 0;
  int pos = 0;
  EXPECT_LT(d->Residuals(&r, pos), 0) << "a liquid block has no vapour";
  d->Release();
}

// ----------------------------------------------------- other families

TEST_F(Thermal, FreeWaterFormsAreThePureWaterLiquid) {
  // Pure second component, which is WATER in the published list. The free-water forms take no
  // composition, so the expected value has to supply it.
  const std::vector<double> water{0, 1, 0};
  ThermalModel h(kWater, {60.0, 1.5});
  Check<QVProc_PENTH_MOL_WAT>(h, {Prop(propsys::Property::enthalpy, propsys::Phase::liquid, water)}, 1e-6);
  ThermalModel s(kWater, {60.0, 1.5});
  Check<QVProc_PENTR_MOL_WAT>(s, {Prop(propsys::Property::entropy, propsys::Phase::liquid, water)}, 1e-6);
}

TEST_F(Thermal, PolymerFormsAddTheSegmentsShare) {
  const std::vector<double> segments{0.3, 0.1};
  // The same numbers as the tail of kPolymerValues. The segments add up to 0.4, the factor in the
  // heat-capacity check at the end of the test.
  const propsys::PolymerMoments pm{0.02, segments, 20.0};
  auto expected = [&](propsys::Property w, propsys::Phase ph) {
    double v = 0;
    EXPECT_EQ(propsys::polymer_property(system, w, ph, 60.0, 1.5, kX, pm, v), propsys::Status::ok);
    return v;
  };
  using propsys::Phase;
  using propsys::Property;
  ThermalModel a(kPolymer, kPolymerValues), b(kPolymer, kPolymerValues), c(kPolymer, kPolymerValues),
      d(kPolymer, kPolymerValues);
  // These rows do not declare derivatives of their own, and their Jacobians are held to 1e-4
  // instead of the 1e-6 used for the rigorous forms that do.
  Check<QVProc_PENTH_MOL_LIQP>(a, {expected(Property::enthalpy, Phase::liquid)}, 1e-4);
  Check<QVProc_PENTH_MOL_VAPP>(b, {expected(Property::enthalpy, Phase::vapour)}, 1e-4);
  Check<QVProc_PENTR_MOL_LIQP>(c, {expected(Property::entropy, Phase::liquid)}, 1e-4);
  Check<QVProc_PCP_MOL_LIQP>(d, {expected(Property::cp, Phase::liquid)}, 1e-4);
  // The rule itself: the segments' heat capacity on top of the liquid's.
  EXPECT_NEAR(expected(Property::cp, Phase::liquid) - Prop(Property::cp, Phase::liquid, kX),
              Prop(Property::molar_weight, Phase::liquid, kX) * 0.4 * propsys::polymer_segment_cp, 1e-9);
}

TEST_F(Thermal, SolidFormsAndTheirDuplicatesCallTheSameRule) {
  // The solid rule takes no pressure, although the procedures accept one as their second argument.
  auto expected = [&](propsys::Property w) {
    double v = 0;
    EXPECT_EQ(propsys::solid_property(system, w, 60.0, kX, v), propsys::Status::ok);
    return v;
  };
  using propsys::Property;
  const struct {
    // Each declaration is a different type, so its Check is wrapped in a std::function; this lets
    // one table and one loop cover all six.
    std::function<void(ThermalModel&, double)> check;
    Property property;
  } cases[] = {
      {[&](ThermalModel& m, double v) { Check<QVProc_PENTH_MOL_SOL_PK>(m, {v}, 1e-4); }, Property::enthalpy},
      {[&](ThermalModel& m, double v) { Check<QVProc_PENTH_MOL_SOL>(m, {v}, 1e-4); }, Property::enthalpy},
      {[&](ThermalModel& m, double v) { Check<QVProc_PENTH_MOL_CISOL>(m, {v}, 1e-4); }, Property::enthalpy},
      {[&](ThermalModel& m, double v) { Check<QVProc_PENTR_MOL_SOL>(m, {v}, 1e-4); }, Property::entropy},
      {[&](ThermalModel& m, double v) { Check<QVProc_PGIBBS_MOL_SOL>(m, {v}, 1e-4); }, Property::gibbs},
      {[&](ThermalModel& m, double v) { Check<QVProc_PGIBB_MOL_SOL>(m, {v}, 1e-4); }, Property::gibbs},
  };
  for (const auto& c : cases) {
    ThermalModel m(kPhase, kPhaseValues);
    c.check(m, expected(c.property));
  }
  // G = H - T S at 60 C, which is 333.15 K; the factor 1e-6 brings the entropy term to the units
  // of the enthalpy.
  EXPECT_NEAR(expected(Property::gibbs), expected(Property::enthalpy) - 333.15 * expected(Property::entropy) * 1e-6,
              1e-12);
}

TEST_F(Thermal, TheNonConventionalSolidCallsItsLevelFourRoutine) {
  // Components unknown to the property system: the rule needs only the
  // fractions and the attribute tables.
  const char* const coal[] = {"COAL", "CHAR"};
  procedure_fixture::UseComponents(coal, 2);
  const double* v = kNcSolidValues.data();
  // The tables point into the flat value list behind T, P and the two fractions: 2 x 4 values from
  // 4, 2 x 3 from 12 and 2 x 1 from 18. The fourth has no columns and so no data.
  const propsys::AttributeTable tables[4] = {{2, 4, v + 4}, {2, 3, v + 12}, {2, 1, v + 18}, {2, 0, nullptr}};
  double h = 0;
  ASSERT_EQ(propsys::nc_solid_enthalpy(150.0, {v + 2, 2}, tables, h), propsys::Status::ok);
  // Ash, fixed carbon, moisture and volatile matter of each component (the
  // order of the default attribute set): water's heat capacity goes with
  // the moisture.
  const double cp1 = (10 * 0.80 + 40 * 0.71 + 35 * 4.18 + 15 * 1.75) / 100;
  const double cp2 = (5 * 0.80 + 30 * 0.71 + 45 * 4.18 + 20 * 1.75) / 100;
  // The heat capacities come to 2.0895 and 2.484, so the mixture has 0.7 * 2.0895 + 0.3 * 2.484 =
  // 2.20785. Times 125, the 150 C less 25 C, and 1e-3 this gives about 0.27598.
  EXPECT_NEAR(h, (0.7 * cp1 + 0.3 * cp2) * 125.0 * 1e-3, 1e-12);
  ThermalModel m(kNcSolid, kNcSolidValues);
  Check<QVProc_PENTH_MASS_NCSOLID>(m, {h}, 1e-4, "QV_Eqn342");

  // The index arrays: output 1 against each of the 20 input values, made
  // at the first call and kept.
  ThermalModel again(kNcSolid, kNcSolidValues);
  // Check releases its own object, so a second model is needed to look at the index arrays between
  // requests.
  auto* d = again.Register<QVProc_PENTH_MASS_NCSOLID>("QV_Eqn342");
  double r = 0;
  int pos = 0;
  ASSERT_EQ(d->Residuals(&r, pos), 0);
  ASSERT_NE(d->derivRows, nullptr);
  const int* rows = d->derivRows;
  // Two scalars, two fractions and 8 + 6 + 2 table entries are the 20 inputs. Rows and columns are
  // numbered from 1, so column k of the array holds k + 1.
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(d->derivRows[k], 1);
    EXPECT_EQ(d->derivCols[k], k + 1);
  }
  // A changed temperature forces a real second call; without it an unchanged pointer would prove
  // nothing.
  again.Inputs()[0]->SetValue(151.0);
  pos = 0;
  ASSERT_EQ(d->Residuals(&r, pos), 0);
  EXPECT_EQ(d->derivRows, rows);
  d->Release();

  // A table whose rows are not the substream's components is refused.
  std::vector<Shape> misfit = kNcSolid;
  // Three rows against two fractions. The 12 values of 25 fill this table, and the tables after it
  // stay at 0, as the value list ends there.
  misfit[3] = {kTable, 3, 4};
  ThermalModel bad(misfit, Values({{150.0, 1.5, 0.7, 0.3}, std::vector<double>(12, 25.0)}));
  d = bad.Register<QVProc_PENTH_MASS_NCSOLID>("QV_Eqn342");
  pos = 0;
  EXPECT_LT(d->Residuals(&r, pos), 0);
  EXPECT_EQ(pos, 1);
  d->Release();
}

TEST_F(Thermal, IdealGasGibbsEnergiesAreOnePerComponent) {
  std::vector<double> g;
  ASSERT_EQ(propsys::ideal_gas_gibbs(system, 60.0, g), propsys::Status::ok);
  // The pure ideal gas at the standard pressure, as the vapour property has it.
  for (int i = 0; i < kN; ++i) {
    // A fraction of 1 for one component turns the vapour mixture property into that component's
    // own value, so each output can be checked separately.
    std::vector<double> pure(kN, 0.0);
    pure[static_cast<std::size_t>(i)] = 1.0;
    EXPECT_NEAR(g[static_cast<std::size_t>(i)], Prop(propsys::Property::gibbs, propsys::Phase::vapour, pure, 60.0, 1.0),
                1e-12);
  }
  ThermalModel m(kIdealGas, Values({{60.0}, {1.0 / 3, 1.0 / 3, 1.0 / 3}}));
  // Three outputs against T and three fractions give 3 * (1 + 4) = 15 entries, so this also checks
  // the row offsets of a call with several equations.
  Check<QVProc_PGIBBS_MOL_IDLGAS>(m, g, 1e-4, "QV_Eqn4");
  // An array output is labelled with output and element, whereas a scalar output, as in the
  // rigorous test, has the bare [1].
  EXPECT_EQ(m.Equations().at(0).label, "QV_Eqn4[1_1]");
  EXPECT_EQ(m.Equations().at(2).label, "QV_Eqn4[1_3]");
}

TEST_F(Thermal, MixtureFormsWeighTheFlashPhases) {
  using propsys::Property;
  // The pressure is 1 here instead of the usual 1.5, in the expected values and in both models
  // alike.
  for (double t : {60.0, 85.0, 120.0}) {  // liquid, two phases, vapour
    double h = 0, s = 0;
    ASSERT_EQ(propsys::mixture_property(system, Property::enthalpy, t, 1.0, kX, h), propsys::Status::ok);
    ASSERT_EQ(propsys::mixture_property(system, Property::entropy, t, 1.0, kX, s), propsys::Status::ok);
    ThermalModel a(kPhase, Values({{t, 1.0}, kX})), b(kPhase, Values({{t, 1.0}, kX}));
    // The tolerance is the widest in these tests, 1e-3.
    Check<QVProc_PENTH_MOL>(a, {h}, 1e-3);
    Check<QVProc_PENTR_MOL>(b, {s}, 1e-3);
  }
}

}  // namespace
