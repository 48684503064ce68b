// Density, molecular-weight and transport-property procedures: every
// declaration's row against the expected table, the worked layouts and
// counts, and each routine family called through the template against the
// property system, with its Jacobian rows against central differences
// through the routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "fixtures/flash_call.h"
#include "fixtures/procedure_call.h"
#include "fixtures/row_call.h"
#include "procedures/blocks.h"
#include "procedures/density.h"
#include "procedures/transport.h"
#include "propsys/propsys.h"
#include "support/row_scale.h"

namespace {

using flash_fixture::kComponents;
using flash_fixture::kN;
using propsys::Phase;
using propsys::Property;

// ------------------------------------------------------------ the rows

// What a declaration answers: dimensions, types and write-back written as
// digits (inputs | output), its policies, level and names.
struct Answers {
  // The name is the class name as the macro spells it; the routine and library are what the
  // declaration would call.
  std::string name, routine, library;
  int level;
  // One digit per argument with a bar before the output, so "001|0" is two scalars, an array and a
  // scalar output, and a 2 is a two-dimensional array. The write-back string has no bar because it
  // covers inputs only.
  std::string dims, types, variable;
  bool derivatives, always, list;
};

// Made as the counting pass makes them.
#define BRINDLE_ANSWER(NAME, ROW, ...) {#NAME, row_call::FactsOf<NAME, ROW>(0, true)},

// Rows are matched by position, so the expected table must keep the order in which the two macro
// lists name their declarations. A declaration added to a list needs its row at the same place, or
// the name check fails from there on.
TEST(DensityProcedures, EveryDeclarationAnswersAsDeclared) {
  // Each expansion ends in a comma, which is what lets the two lists stand one after the other
  // inside a single initializer.
  const row_call::NamedFacts actual = {BRINDLE_DENSITY_PROCEDURES(BRINDLE_ANSWER)
                                          BRINDLE_TRANSPORT_PROCEDURES(BRINDLE_ANSWER)};
  const char* vpq = "vpq";
  const char* local = "QVPropMod";
  // The rows of the local library share one pattern: level 1, called on every request and no
  // component list. The other rows all take a list and are not called on every request.
  const std::vector<Answers> expected = {
      {"QVProc_PDENS_MOL_LIQ", "XJ55IF_gpidlmx", vpq, 2, "001|0", "444|4", "111", true, false, true},
      {"QVProc_PDENS_MOL_VAP", "XJ55IF_gpidvmx", vpq, 2, "001|0", "444|4", "111", true, false, true},
      {"QVProc_PDENS_MASS_LIQ", "XJ55IF_gpidldx", vpq, 2, "001|0", "444|4", "111", true, false, true},
      {"QVProc_PDENS_MASS_VAP", "XJ55IF_gpidvdx", vpq, 2, "001|0", "444|4", "111", true, false, true},
      {"QVProc_PDENS_MOL_WAT", "XJ55IF_gpidlmw", vpq, 2, "00|0", "44|4", "11", true, false, true},
      {"QVProc_PMOLWEIGHT", "XJ55IF_gpi0wx", vpq, 2, "1|0", "4|4", "1", false, false, true},
      {"QVProc_PMOLWEIGHTS", "XJ55IF_gpizw0", vpq, 2, "|1", "|4", "", false, false, true},
      {"QVProc_PMOLWEIGHTS_SEG", "XJ55IF_gpizsp", vpq, 2, "|1", "|4", "", false, false, true},
      {"QVProc_PDENS_MASS_LIQL", "XJ55IF_vpqldx", local, 1, "000|0", "442|4", "110", true, true, false},
      {"QVProc_PDENS_MOL_VAPL", "XJ55IF_vpqvmx", local, 1, "000|0", "444|4", "111", true, true, false},
      {"QVProc_PDENS_MASS_WATL", "XJ55IF_vpqwdx", local, 1, "00|0", "44|4", "11", true, true, false},
      {"QVProc_PMOLWEIGHTL", "XJ55IF_vpq0wx", local, 1, "10|0", "44|4", "11", true, true, false},
      {"QVProc_PDENS_MOL_LIQP", "XJ55IF_gpipden", vpq, 2, "001010|0", "444444|4", "111111", false, false, true},
      {"QVProc_PDENS_MOL_VAPP", "XJ55IF_gpipdenv", vpq, 2, "001010|0", "444444|4", "111111", false, false, true},
      {"QVProc_PDENS_MOL_SOL_PK", "XJ55IF_gpismx", vpq, 2, "001|0", "444|4", "001", false, false, true},
      {"QVProc_PDENS_MOL_SOL", "XJ55IF_gpismxci", vpq, 2, "001|0", "444|4", "111", false, false, true},
      {"QVProc_PDENS_MOL_CISOL", "XJ55IF_gpismxci", vpq, 2, "001|0", "444|4", "111", false, false, true},
      {"QVProc_PDENS_MASS_SOL", "XJ55IF_gpisdx", vpq, 2, "001|0", "444|4", "111", false, false, true},
      {"QVProc_PDENS_MASS_NCSOLID", "HLX13_gpdens_mass_ncsolid", vpq, 4, "0012222|0", "4444444|4", "1111111", false,
       false, true},
      {"QVProc_PCOND_LIQ", "XJ55IF_gpidlkx", vpq, 2, "001|0", "444|4", "111", true, false, true},
      {"QVProc_PCOND_VAP", "XJ55IF_gpidvkx", vpq, 2, "001|0", "444|4", "111", true, false, true},
      {"QVProc_PCOND_LIQP", "XJ55IF_GPIPLKX", vpq, 2, "001010|0", "444444|4", "111111", false, false, true},
      {"QVProc_PVISC_LIQ", "XJ55IF_gpidlvx", vpq, 2, "001|0", "444|4", "111", true, false, true},
      {"QVProc_PVISC_VAP", "XJ55IF_gpidvvx", vpq, 2, "001|0", "444|4", "111", true, false, true},
      {"QVProc_PVISC_MOL_LIQP", "XJ55IF_gpipvisc", vpq, 2, "001010|0", "444444|4", "111111", false, false, true},
      {"QVProc_PDIFFUS_LIQ", "XJ55IF_gpidldc", vpq, 2, "001|1", "444|4", "111", true, false, true},
      {"QVProc_PDIFFUS_VAP", "XJ55IF_gpidvdc", vpq, 2, "001|1", "444|4", "111", true, false, true},
      {"QVProc_PDIFFUS_BIN_LIQ", "XJ55IF_gpDiffus_bin_liq", vpq, 2, "001|2", "444|4", "111", false, false, true},
      {"QVProc_PDIFFUS_BIN_VAP", "XJ55IF_gpDiffus_bin_vap", vpq, 2, "001|2", "444|4", "111", false, false, true},
      {"QVProc_PSURF_TENS", "XJ55IF_gpidltx", vpq, 2, "001|0", "444|4", "111", true, false, true},
      {"QVProc_PSURF_TENSY", "XJ55IF_gpiltxy", vpq, 2, "0011|0", "4444|4", "1111", false, false, true},
  };
  // Fatal, because the loop below indexes both tables with the same k.
  ASSERT_EQ(actual.size(), expected.size());
  // The inputs stand before the "|", the one output after it.
  const auto split = [](const std::string& t) {
    // Only the bar goes: "001|0" becomes "0010", with the output's digit last.
    std::string digits = t;
    std::erase(digits, '|');
    return digits;
  };
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto& [name, facts] = actual[k];
    const Answers& e = expected[k];
    EXPECT_EQ(name, e.name);
    // One digit per argument makes the bar's position the number of inputs: 3 for "001|0", 0 for
    // "|1".
    const int inputs = static_cast<int>(e.dims.find('|'));
    // Guards the table itself: a types string with its bar elsewhere would describe another number
    // of inputs than the dims string.
    EXPECT_EQ(static_cast<int>(e.types.find('|')), inputs) << e.name;
    // `listed`: answers the constructor's component list.
    row_call::ExpectFacts(facts,
                          {.routine = e.routine, .library = e.library, .level = e.level, .nIn = inputs, .nOut = 1,
                           .types = split(e.types), .dims = split(e.dims), .isVar = e.variable, .listed = e.list,
                           .always = e.always, .derivatives = e.derivatives},
                          e.name);
  }
}

// ----------------------------------------------------------- the calls

int Calls(const char* library, const char* routine) {
  // The library's running count of calls to one routine, so tests compare differences. If the
  // counter cannot be found, both readings are -1 and their difference of 0 fails a test that
  // expects calls.
  auto calls = reinterpret_cast<int (*)(const char*)>(hlx::ProcedureLibrarySymbol(library, "HlxProcLibCalls"));
  return calls != nullptr ? calls(routine) : -1;
}

// A model holding one call's arguments, declared in order: scalars, arrays
// (with their sizes) and integer constants; the last argument is the output.
class CallModel : public procedure_fixture::CallModel {
 public:
  // Over the flash's components, the list its calls take.
  CallModel() : procedure_fixture::CallModel(kComponents, kN) {}
  // Takes one of three forms: a constant with no items, a scalar with one item and no sizes, or an
  // array with at least one size. Describe tells them apart by these fields alone.
  struct Argument {
    // Borrowed pointers into the model's store, in the order the elements are declared.
    std::vector<QV_NOTYPE*> items;
    std::vector<int> sizes;  // empty for a scalar
    bool constant = false;
    int value = 0;
  };

  CallModel& Scalar(double v) {
    args.push_back({{&Var(v)}, {}});
    return *this;
  }
  // Several sizes give a multi-dimensional array over the same flat list of values; the caller
  // keeps their product equal to the number of values, as nothing here compares them.
  CallModel& Array(const std::vector<double>& values, std::vector<int> sizes = {}) {
    Argument a;
    for (double v : values) a.items.push_back(&Var(v));
    // An array without given sizes gets its length as its one dimension, so even an empty one has
    // the size 0 and is not taken for a scalar.
    a.sizes = sizes.empty() ? std::vector<int>{static_cast<int>(values.size())} : sizes;
    args.push_back(a);
    return *this;
  }
  CallModel& Integer(int v) {
    args.push_back({{}, {}, true, v});
    return *this;
  }
  // Both lookups use at, so a wrong index, or the item of an integer constant, throws instead of
  // reading past the end.
  QV_NOTYPE& Item(std::size_t arg, std::size_t k = 0) { return *args.at(arg).items.at(k); }

  // Replays the arguments into d in the order they were added. The counting object and both passes
  // of a registration go through here, so each sees the same declaration.
  template <class D>
  void Describe(D& d) {
    for (Argument& a : args) {
      // Constants must be tested first: their sizes are empty too, and the scalar branch would
      // read the first item of an empty list.
      if (a.constant) {
        d.Argument(a.value);
      } else if (a.sizes.empty()) {
        d.Argument(*a.items[0]);
      } else {
        // An array is opened first, then given its dimensions, then its elements, one Element call
        // per item.
        d.Argument();
        for (int s : a.sizes) d.SetDimensionSize(s);
        for (QV_NOTYPE* v : a.items) d.Element(*v);
      }
    }
  }
  // The counting pass: the non-zeros returned, the equations added.
  template <class D>
  int Count(int& equations) {
    D d = row_call::Make<D>(true, 0, nullptr);
    Describe(d);
    BeginSetUp();
    // The equations are added to the caller's number, not stored over it, so a test can start from
    // any value.
    return d.NZAndEqnContribution(this, 1, equations);
  }
  // The pattern object: two passes, then its equations under "Stem".
  template <class D>
  D* Register() {
    // The lambda refers to this model, so its arguments have to be complete before registering.
    // The number of equations lands in the member that ExpectCall checks.
    return RegisterCall<D>([this](D& d) { Describe(d); }, "Stem", 4242, equations);
  }
  // The solver-variable elements of the inputs, in argument order.
  std::vector<QV_NOTYPE*> SolverInputs(int nIn) {
    // These match the Jacobian's columns after the leading one. Integer constants drop out because
    // they have no items, and fixed variables because they are not solver variables; nIn counts
    // arguments, not elements.
    std::vector<QV_NOTYPE*> out;
    for (int i = 0; i < nIn; ++i)
      for (QV_NOTYPE* v : args[static_cast<std::size_t>(i)].items)
        if (v->IsSolverVariable()) out.push_back(v);
    return out;
  }

  std::vector<Argument> args;
  int equations = 0;
  // Set by Evaluate, so that a test can recover an output after the declaration has been released.
  double residual = 0;  // the first residual of the last evaluation

 private:
  QV_NOTYPE& Var(double v) {
    store.emplace_back(true);
    store.back().SetValue(v);
    return store.back();
  }
  // A deque, because adding at its end leaves references to earlier elements valid. The arguments
  // hold such addresses while further variables are added; a vector would move its elements when
  // it grows.
  std::deque<QV_NOTYPE> store;
};

// Calls a registered declaration of `m` and checks its outputs against
// `expected` and each Jacobian row against central differences of the
// residuals through the routine, to `tolerance` of the row's scale.
// Columns of `fixed` inputs (handles) must be exactly 0 and are not
// differenced.
template <class D>
void ExpectCall(CallModel& m, const std::vector<double>& expected, double tolerance, const char* what,
                const std::vector<QV_NOTYPE*>& fixed = {}) {
  D* d = m.Register<D>();
  ASSERT_EQ(m.status, 0) << what;
  const int n = static_cast<int>(expected.size());
  // One equation per output element, which is also the number of rows the buffers below are sized
  // for.
  ASSERT_EQ(m.equations, n) << what;
  // Starts each request at position 0 with a cleared vector, since the call advances the position
  // by the rows it writes. The result code is returned so that the caller can stop on it.
  auto residuals = [&](std::vector<double>& r) {
    r.assign(static_cast<std::size_t>(n), 0.0);
    int pos = 0;
    const int rc = d->Residuals(r.data(), pos);
    EXPECT_EQ(pos, n) << what;
    return rc;
  };
  std::vector<double> r;
  ASSERT_EQ(residuals(r), 0) << what;
  const std::vector<QV_NOTYPE*> inputs = m.SolverInputs(D::InputArgs());
  // Each row holds the entry of its own output variable and then one per solver input: T, P and
  // three mole fractions give 1 + 5 = 6.
  const std::size_t width = inputs.size() + 1;
  for (int k = 0; k < n; ++k) {
    // The residual is the output variable less the routine's result, so the result is the variable
    // less the residual. With the variable at 0 and a residual of -2.5, the result is 2.5.
    const double value = m.args.back().items[static_cast<std::size_t>(k)]->Real() - r[static_cast<std::size_t>(k)];
    // The tolerance is relative, so an expected 0 would have to be met exactly.
    EXPECT_NEAR(value, expected[static_cast<std::size_t>(k)], 1e-12 * std::fabs(expected[static_cast<std::size_t>(k)]))
        << what << ": output " << k;
  }
  // Filled with -7 so that an entry the call leaves unwritten shows up in the comparisons below.
  std::vector<double> j(static_cast<std::size_t>(n) * width, -7.0);
  int pos = 0;
  // Taken before any input is moved, so the rows belong to the state the differences are centred
  // on.
  ASSERT_EQ(d->Jacobian(j.data(), pos), 0) << what;
  ASSERT_EQ(pos, static_cast<int>(j.size())) << what;
  for (std::size_t c = 0; c < inputs.size(); ++c) {
    QV_NOTYPE* v = inputs[c];
    // A handle names a stored block and is not a quantity that can vary: a small step away from it
    // would name no block and fail the call. Its column is therefore only checked to be zero.
    if (std::find(fixed.begin(), fixed.end(), v) != fixed.end()) {
      for (int k = 0; k < n; ++k) EXPECT_EQ(j[k * width + 1 + c], 0.0) << what << ": handle column";
      continue;
    }
    const double x = v->Real();
    // The step is relative, with a floor for small values: 6e-4 at T = 60, 2e-6 at a fraction of
    // 0.2, and 1e-7 at 0, where a purely relative step would vanish and divide by zero.
    const double h = 1e-5 * std::max(std::fabs(x), 1e-2);
    std::vector<double> up, down;
    v->SetValue(x + h);
    ASSERT_EQ(residuals(up), 0) << what;
    v->SetValue(x - h);
    ASSERT_EQ(residuals(down), 0) << what;
    // Put back before the next column, so that each difference moves one input only.
    v->SetValue(x);
    for (int k = 0; k < n; ++k) {
      // The scale comes from the input entries alone; the leading 1 is left out, as it would
      // loosen the check on rows with small derivatives. Both sides are derivatives of the
      // residual, so no sign changes.
      const double scale = brindle::testing::RowScale(&j[k * width + 1], width - 1);
      EXPECT_NEAR(j[k * width + 1 + c], (up[k] - down[k]) / (2 * h), brindle::testing::RowTolerance(scale, tolerance))
          << what << ": output " << k << ", input " << c;
    }
  }
  // The residual contains its output variable with the factor 1, whatever the routine returns.
  for (int k = 0; k < n; ++k) EXPECT_EQ(j[k * width], 1.0) << what;
  d->Release();
}

// The property system over the models' components, at the call's state.
class PropertyCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    // The system is built from the same component range that the models publish, so its values can
    // serve as the expected ones. A failure here stops the test before its body runs.
    ASSERT_EQ(propsys::System::make({kComponents, kComponents + kN}, system), propsys::Status::ok);
  }

  // The property system's own value at (t, kP, x).
  double Direct(Property w, Phase ph, double t, const std::vector<double>& x = kX) const {
    // The last argument leaves out the derivatives, as only the value is used. The pressure is the
    // fixture's; only the temperature and the composition can be chosen.
    propsys::Value v;
    EXPECT_EQ(system.property(w, ph, t, kP, x, v, false), propsys::Status::ok);
    return v.value;
  }
  double Solid(Property w) const {
    propsys::Value v;
    EXPECT_EQ(system.solid_property(w, kT, kP, kX, v, false), propsys::Status::ok);
    return v.value;
  }
  // T, P and X as a model declares them.
  static CallModel& State(CallModel& m, double t) { return m.Scalar(t).Scalar(kP).Array(kX); }
  // The result of a residual request of a registered call.
  template <class D>
  static int Evaluate(CallModel& m) {
    // Registers, asks for the residuals once and releases, handing back the result code unchecked
    // so that tests can also expect failures.
    D* d = m.Register<D>();
    // At least one element, because the first is read below even when the call has no equations.
    std::vector<double> r(static_cast<std::size_t>(std::max(m.equations, 1)));
    int pos = 0;
    const int rc = d->Residuals(r.data(), pos);
    // Kept whatever the result code, so it means something only after a result of 0.
    m.residual = r[0];
    d->Release();
    return rc;
  }
  // A scalar of (T, P, X) called through declaration D.
  template <class D>
  void Scalar(double t, double expected, double tolerance) {
    CallModel m;
    Output(State(m, t));
    // The type's name only labels failure messages; its spelling depends on the compiler.
    ExpectCall<D>(m, {expected}, tolerance, typeid(D).name());
  }
  // Adds the output last, which is where ExpectCall looks for it. No sizes give a scalar, {3, 3}
  // nine zeros in two dimensions, and {0} an array without elements, which is not the same as a
  // scalar.
  static CallModel& Output(CallModel& m, std::vector<int> sizes = {}) {
    if (sizes.empty()) return m.Scalar(0.0);
    int n = 1;
    for (int s : sizes) n *= s;
    return m.Array(std::vector<double>(static_cast<std::size_t>(n), 0.0), sizes);
  }

  // kT is used for liquids and solids, kTV for vapours, and the pressure is common to all of them.
  static constexpr double kT = 60.0, kTV = 120.0, kP = 1.0;
  static inline const std::vector<double> kX{0.3, 0.5, 0.2};
  propsys::System system;
};

TEST_F(PropertyCalls, LiquidMolarDensityLaysOutOneEquationOfSixNonZeros) {
  CallModel m;
  Output(State(m, kT));
  // Starts at 2 so that the 3 expected below shows the count being added to and not overwritten.
  int eqns = 2;
  EXPECT_EQ(m.Count<QVProc_PDENS_MOL_LIQ>(eqns), 6);
  EXPECT_EQ(eqns, 3);
  // A fixed variable has no column: 1 + P + three mole fractions leave 5 of the 6.
  m.Item(0).SPEC().SetSpec(QV_SPECFIXED);
  EXPECT_EQ(m.Count<QVProc_PDENS_MOL_LIQ>(eqns), 5) << "with T fixed";
  QVProc_PDENS_MOL_LIQ d(false, 0, nullptr);
  m.Describe(d);
  ASSERT_EQ(d.LastArgument(), 0);
  // One unit per value: T at 0, P at 1, the three fractions at 2 to 4 and the density at 5.
  const int offsets[] = {0, 1, 2, 5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.GetOffset(i), offsets[i]) << "argument " << i;

  CallModel w;
  w.Scalar(kT).Scalar(kP).Scalar(0.0);
  // Without a composition the row is 1 + T + P.
  EXPECT_EQ(w.Count<QVProc_PDENS_MOL_WAT>(eqns), 3);

  // One call serves the residual and the Jacobian row; a changed mole
  // fraction calls again.
  m.Item(0).SPEC().SetSpec(QV_SPECFREE);
  // With T free again the row is back to six entries, which is the size of j below.
  auto* r = m.Register<QVProc_PDENS_MOL_LIQ>();
  EXPECT_EQ(m.Equations().at(0).label, "Stem[1]");
  std::vector<double> v(1), j(6, -7.0);
  const int before = Calls("vpq", "XJ55IF_gpidlmx");
  int pos = 0;
  EXPECT_EQ(r->Residuals(v.data(), pos), 0);
  pos = 0;
  EXPECT_EQ(r->Jacobian(j.data(), pos), 0);
  EXPECT_EQ(pos, 6);
  // This routine returns its derivatives along with the value, so the Jacobian at unchanged inputs
  // is answered from the call the residual made.
  EXPECT_EQ(Calls("vpq", "XJ55IF_gpidlmx") - before, 1);
  m.Item(2, 1).SetValue(0.51);
  pos = 0;
  EXPECT_EQ(r->Residuals(v.data(), pos), 0);
  EXPECT_EQ(Calls("vpq", "XJ55IF_gpidlmx") - before, 2);
  r->Release();
}

TEST_F(PropertyCalls, FluidAndSolidScalarsAgreeWithThePropertySystem) {
  // The tight tolerance is for routines that return derivatives. The other declarations get their
  // Jacobian by differencing the routine, and its truncation error needs the looser one.
  const double analytic = 1e-6, differenced = 1e-4;
  Scalar<QVProc_PDENS_MOL_LIQ>(kT, Direct(Property::molar_density, Phase::liquid, kT), analytic);
  Scalar<QVProc_PDENS_MOL_VAP>(kTV, Direct(Property::molar_density, Phase::vapour, kTV), analytic);
  Scalar<QVProc_PDENS_MASS_LIQ>(kT, Direct(Property::mass_density, Phase::liquid, kT), analytic);
  Scalar<QVProc_PDENS_MASS_VAP>(kTV, Direct(Property::mass_density, Phase::vapour, kTV), analytic);
  // Three declarations are held to the same solid molar density; the last two of them also name
  // the same routine.
  Scalar<QVProc_PDENS_MOL_SOL_PK>(kT, Solid(Property::molar_density), differenced);
  Scalar<QVProc_PDENS_MOL_SOL>(kT, Solid(Property::molar_density), differenced);
  Scalar<QVProc_PDENS_MOL_CISOL>(kT, Solid(Property::molar_density), differenced);
  Scalar<QVProc_PDENS_MASS_SOL>(kT, Solid(Property::mass_density), differenced);
  Scalar<QVProc_PCOND_LIQ>(kT, Direct(Property::conductivity, Phase::liquid, kT), analytic);
  Scalar<QVProc_PCOND_VAP>(kTV, Direct(Property::conductivity, Phase::vapour, kTV), analytic);
  Scalar<QVProc_PVISC_LIQ>(kT, Direct(Property::viscosity, Phase::liquid, kT), analytic);
  Scalar<QVProc_PVISC_VAP>(kTV, Direct(Property::viscosity, Phase::vapour, kTV), analytic);
  Scalar<QVProc_PSURF_TENS>(kT, Direct(Property::surface_tension, Phase::liquid, kT), analytic);
  // Free water: pure water's liquid density, from T and P alone.
  CallModel w;
  w.Scalar(kT).Scalar(kP).Scalar(0.0);
  // The declaration passes no composition, so the reference value is asked for with the second
  // component alone, which is the water of this list.
  ExpectCall<QVProc_PDENS_MOL_WAT>(w, {Direct(Property::molar_density, Phase::liquid, kT, {0, 1, 0})}, analytic,
                                   "QVProc_PDENS_MOL_WAT");
}

TEST_F(PropertyCalls, MolecularWeightsWithoutInputsAreCalledOnEveryRequest) {
  CallModel mix;
  Output(mix.Array(kX));
  ExpectCall<QVProc_PMOLWEIGHT>(mix, {Direct(Property::molar_weight, Phase::liquid, kT)}, 1e-4, "QVProc_PMOLWEIGHT");

  std::vector<double> weights;
  for (int i = 0; i < kN; ++i) weights.push_back(system.component(static_cast<std::size_t>(i)).molar_mass);
  CallModel all;
  Output(all, {kN});
  int eqns = 0;
  // With no inputs, each row is only the 1 of its own output, so there are as many non-zeros as
  // equations.
  EXPECT_EQ(all.Count<QVProc_PMOLWEIGHTS>(eqns), kN);
  EXPECT_EQ(eqns, kN);
  // Values, and a Jacobian of one 1 per output element.
  ExpectCall<QVProc_PMOLWEIGHTS>(all, weights, 0.0, "QVProc_PMOLWEIGHTS");
  // Elements of an array output are numbered from 1 after an underscore, so index 2 is the third
  // weight.
  EXPECT_EQ(all.Equations().at(2).label, "Stem[1_3]");

  auto* d = all.Register<QVProc_PMOLWEIGHTS>();
  std::vector<double> r(kN);
  const int before = Calls("vpq", "XJ55IF_gpizw0");
  for (int k = 0; k < 2; ++k) {
    int pos = 0;
    EXPECT_EQ(d->Residuals(r.data(), pos), 0);
  }
  EXPECT_EQ(Calls("vpq", "XJ55IF_gpizw0") - before, 2) << "nothing to compare: every request calls";
  d->Release();

  // Segments: the stand-in's segments are the list's first components.
  CallModel segments;
  // Two elements over a list of three: this output may be shorter than the component list.
  Output(segments, {2});
  ExpectCall<QVProc_PMOLWEIGHTS_SEG>(segments, {weights[0], weights[1]}, 0.0, "QVProc_PMOLWEIGHTS_SEG");

  // An empty list: no equation, no non-zero.
  CallModel none;
  Output(none, {0});
  eqns = 0;
  EXPECT_EQ(none.Count<QVProc_PMOLWEIGHTS>(eqns), 0);
  EXPECT_EQ(eqns, 0);
  // Registering with nothing to solve for must still return an object that can be released.
  none.Register<QVProc_PMOLWEIGHTS>()->Release();
  EXPECT_EQ(none.equations, 0);
}

TEST_F(PropertyCalls, LocalFormsReadTheirParameterBlock) {
  // The pointer type has to match the exported function exactly, as the cast checks nothing. The
  // arguments are the routine's name, the reference T and P, three compositions, of which an
  // absent one is null, and the free-water flag.
  auto storeBlock = reinterpret_cast<double (*)(const char*, double, double, const double*, const double*,
                                                const double*, int)>(
      hlx::ProcedureLibrarySymbol("QVPropMod", "HlxPropModStoreBlock"));
  ASSERT_NE(storeBlock, nullptr);
  // A block is stored over a component list, as a block routine is called.
  procedure_fixture::CallModel listed(kComponents, kN);
  // Stores a block and returns its handle. The component list is published only between the begin
  // and end calls, so the store has to happen inside them.
  auto store = [&](const char* routine, double t, double p, const double* a, const double* b, const double* c,
                   int free) {
    listed.Components.BeginPropertiesCall();
    const double h = storeBlock(routine, t, p, a, b, c, free);
    listed.Components.EndPropertiesCall();
    return h;
  };
  // The reference state differs from the state of the calls, so the first-order terms count: at kT
  // = 60 the temperature term is 5 times its derivative.
  const double tb = 55.0, pb = 1.5;
  // The two liquids differ in composition, so a density read from the wrong one would not match.
  const std::vector<double> x1{0.3, 0.5, 0.2}, x2{0.1, 0.8, 0.1}, y{0.5, 0.3, 0.2}, water{0, 1, 0};
  // A three-phase block and a free-water block over the list.
  const double handle = store("XJ55IF_gpl3pf", tb, pb, x1.data(), x2.data(), y.data(), 0);
  const double freeHandle = store("XJ55IF_gpl2pw", tb, pb, x1.data(), nullptr, y.data(), 1);
  // Every handle a store hands out is at least 1; stopping here keeps a failed store from looking
  // like a failed density call.
  ASSERT_GE(handle, 1.0);
  ASSERT_GE(freeHandle, 1.0);
  // The block's density at its reference state, carried to (t, p) to first
  // order.
  auto local = [&](Property w, Phase ph, double t, double p, const std::vector<double>& x) {
    // The derivatives are requested because the extrapolation needs them: d[0] is by temperature
    // and d[1] by pressure.
    propsys::Value v;
    EXPECT_EQ(system.property(w, ph, tb, pb, x, v, true), propsys::Status::ok);
    return v.value + v.d[0] * (t - tb) + v.d[1] * (p - pb);
  };
  const double analytic = 1e-6;
  for (int liquid : {1, 2}) {
    CallModel m;
    m.Scalar(kT).Scalar(handle).Integer(liquid).Scalar(0.0);
    // This declaration has no pressure argument, so the expected value stays at the block's
    // pressure pb and its pressure term is zero. The handle, item 1, is passed as a fixed column.
    ExpectCall<QVProc_PDENS_MASS_LIQL>(m, {local(Property::mass_density, Phase::liquid, kT, pb, liquid == 1 ? x1 : x2)},
                                       analytic, "QVProc_PDENS_MASS_LIQL", {&m.Item(1)});
  }
  CallModel vap;
  vap.Scalar(kTV).Scalar(kP).Scalar(handle).Scalar(0.0);
  // Here both terms act: T moves by 120 - 55 = 65 and P by 1 - 1.5 = -0.5.
  ExpectCall<QVProc_PDENS_MOL_VAPL>(vap, {local(Property::molar_density, Phase::vapour, kTV, kP, y)}, analytic,
                                    "QVProc_PDENS_MOL_VAPL", {&vap.Item(2)});
  CallModel wat;
  wat.Scalar(kT).Scalar(freeHandle).Scalar(0.0);
  ExpectCall<QVProc_PDENS_MASS_WATL>(wat, {local(Property::mass_density, Phase::liquid, kT, pb, water)}, analytic,
                                     "QVProc_PDENS_MASS_WATL", {&wat.Item(1)});
  CallModel mw;
  mw.Array(kX).Scalar(handle).Scalar(0.0);
  // The weight follows from the fractions passed in, not from the block's compositions, so the
  // reference is taken at kX.
  ExpectCall<QVProc_PMOLWEIGHTL>(mw, {Direct(Property::molar_weight, Phase::liquid, kT)}, analytic,
                                 "QVProc_PMOLWEIGHTL", {&mw.Item(1)});
  // A block without free water has no free-water density, one without a
  // vapour no vapour density.
  CallModel noWater;
  noWater.Scalar(kT).Scalar(handle).Scalar(0.0);
  // The three-phase block was stored without the free-water flag, so this call has to fail.
  EXPECT_LT(Evaluate<QVProc_PDENS_MASS_WATL>(noWater), 0);
  CallModel noVapour;
  // This block is stored with two liquids and a null vapour composition.
  noVapour.Scalar(kTV).Scalar(kP).Scalar(store("XJ55IF_gplllekc", tb, pb, x1.data(), x2.data(), nullptr, 0)).Scalar(0.0);
  EXPECT_LT(Evaluate<QVProc_PDENS_MOL_VAPL>(noVapour), 0);

  // A block made by the liquid block routine, read back by the local liquid
  // density.
  CallModel fit;
  fit.Scalar(tb).Scalar(pb).Array(x2).Scalar(0.0);
  ASSERT_EQ(Evaluate<QVProc_PLIQUID_PAR>(fit), 0);
  // The declared output variable is still 0, so the handle the routine returned is the residual
  // with its sign turned.
  const double made = fit.Item(3).Real() - fit.residual;
  CallModel fitted;
  fitted.Scalar(kT).Scalar(made).Integer(1).Scalar(0.0);
  // The block was fitted at tb and pb to x2, so liquid 1 of it gives the density of x2 carried
  // from 55 to 60.
  ExpectCall<QVProc_PDENS_MASS_LIQL>(fitted, {local(Property::mass_density, Phase::liquid, kT, pb, x2)}, analytic,
                                     "QVProc_PDENS_MASS_LIQL on a fitted block", {&fitted.Item(1)});

  // The liquid number is a constant in its own unit: no element, no column.
  CallModel m;
  m.Scalar(kT).Scalar(handle).Integer(1).Scalar(0.0);
  int eqns = 0;
  // 1 + T + handle. The handle counts as a column although its derivative is zero; the integer
  // does not.
  EXPECT_EQ(m.Count<QVProc_PDENS_MASS_LIQL>(eqns), 3);
  m.Item(0).SPEC().SetSpec(QV_SPECFIXED);
  EXPECT_EQ(m.Count<QVProc_PDENS_MASS_LIQL>(eqns), 2) << "with T fixed";
  auto* d = m.Register<QVProc_PDENS_MASS_LIQL>();
  // Each argument takes exactly one unit, the integer included, so offsets and argument numbers
  // coincide.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d->GetOffset(i), i);
  // Called on every request, unchanged inputs or not; the row skips T.
  std::vector<double> r(1), j(2, -7.0);
  const int before = Calls("QVPropMod", "XJ55IF_vpqldx");
  int pos = 0;
  EXPECT_EQ(d->Residuals(r.data(), pos), 0);
  pos = 0;
  EXPECT_EQ(d->Residuals(r.data(), pos), 0);
  pos = 0;
  EXPECT_EQ(d->Jacobian(j.data(), pos), 0);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(j[0], 1.0);
  EXPECT_EQ(j[1], 0.0) << "the handle's entry";
  // Two residual requests and one Jacobian make three calls: nothing is reused here, even with
  // unchanged inputs, unlike the density over a component list.
  EXPECT_EQ(Calls("QVPropMod", "XJ55IF_vpqldx") - before, 3);
  // A handle that names no block fails the call.
  for (double bad : {handle + 1000.0, handle + 0.5, 0.0}) {
    // Tries a number beyond the stored blocks, a fraction between two numbers, and zero, which
    // lies below the smallest handle.
    m.Item(1).SetValue(bad);
    pos = 0;
    EXPECT_LT(d->Residuals(r.data(), pos), 0) << bad;
  }
  d->Release();
}

TEST_F(PropertyCalls, PolymerFormsDifferenceEveryElementOfBothArrays) {
  // Appends the seven arguments these declarations share: T, P, composition, a scalar, a
  // two-element array, another scalar and the output. It returns the model so that it can be
  // passed straight on to ExpectCall.
  auto polymer = [&](CallModel& m, double t) -> CallModel& {
    return m.Scalar(t).Scalar(kP).Array(kX).Scalar(2.0).Array({0.4, 0.6}).Scalar(5.0).Scalar(0.0);
  };
  CallModel m;
  polymer(m, kT);
  int eqns = 0;
  // 1 for the output, then T, P, three fractions, one scalar, two array elements and one scalar: 1
  // + 9 = 10.
  EXPECT_EQ(m.Count<QVProc_PDENS_MOL_LIQP>(eqns), 10);
  EXPECT_EQ(eqns, 1);
  auto* d = m.Register<QVProc_PDENS_MOL_LIQP>();
  // Arrays push the later arguments on by their length: the composition fills 2 to 4, the scalar
  // sits at 5, the pair at 6 and 7, the last input at 8 and the output at 9.
  const int offsets[] = {0, 1, 2, 5, 6, 8, 9};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d->GetOffset(i), offsets[i]) << "argument " << i;
  std::vector<double> r(1), j(10, -7.0);
  int pos = 0;
  EXPECT_EQ(d->Residuals(r.data(), pos), 0);
  // Read after the residual request, so the base call is not counted and only the perturbed ones
  // remain.
  const int before = Calls("vpq", "XJ55IF_gpipden");
  pos = 0;
  EXPECT_EQ(d->Jacobian(j.data(), pos), 0);
  EXPECT_EQ(pos, 10);
  EXPECT_EQ(Calls("vpq", "XJ55IF_gpipden") - before, 9) << "one perturbed call per solver input";
  // A negative segment flow is no polymer.
  m.Item(4, 1).SetValue(-1.0);
  pos = 0;
  EXPECT_LT(d->Residuals(r.data(), pos), 0);
  d->Release();

  const double differenced = 1e-4;
  CallModel liq, vap, cond, visc;
  // The expected values are the plain properties at kX: the polymer arguments are checked and
  // differenced but leave the result unchanged.
  ExpectCall<QVProc_PDENS_MOL_LIQP>(polymer(liq, kT), {Direct(Property::molar_density, Phase::liquid, kT)}, differenced,
                                    "QVProc_PDENS_MOL_LIQP");
  ExpectCall<QVProc_PDENS_MOL_VAPP>(polymer(vap, kTV), {Direct(Property::molar_density, Phase::vapour, kTV)},
                                    differenced, "QVProc_PDENS_MOL_VAPP");
  ExpectCall<QVProc_PCOND_LIQP>(polymer(cond, kT), {Direct(Property::conductivity, Phase::liquid, kT)}, differenced,
                                "QVProc_PCOND_LIQP");
  ExpectCall<QVProc_PVISC_MOL_LIQP>(polymer(visc, kT), {Direct(Property::viscosity, Phase::liquid, kT)}, differenced,
                                    "QVProc_PVISC_MOL_LIQP");
}

// The bytes of the argument buffer.
class BinaryProbe : public QVProc_PDIFFUS_BIN_LIQ {
 public:
  using QVProc_PDIFFUS_BIN_LIQ::QVProc_PDIFFUS_BIN_LIQ;
  // Counts the buffer's units, not bytes: a call with T, P, three fractions and nine outputs has 1
  // + 1 + 3 + 9 = 14.
  int Units() const { return bufSize; }
};

TEST_F(PropertyCalls, BinaryDiffusivitiesKeepTheFirstIndexFastest) {
  CallModel m;
  Output(State(m, kT), {kN, kN});
  int eqns = 0;
  // Nine output elements, each with a row of 1 + T + P + three fractions: 9 * 6 = 54.
  EXPECT_EQ(m.Count<QVProc_PDIFFUS_BIN_LIQ>(eqns), 54);
  EXPECT_EQ(eqns, 9);
  BinaryProbe probe(false, 0, nullptr);
  m.Describe(probe);
  ASSERT_EQ(probe.LastArgument(), 0);
  EXPECT_EQ(probe.Units(), 14);
  EXPECT_EQ(probe.GetOffset(3), 5);

  for (Phase ph : {Phase::liquid, Phase::vapour}) {
    const double t = ph == Phase::liquid ? kT : kTV;
    propsys::Values v;
    ASSERT_EQ(system.binary_diffusivity(ph, t, kP, kX, v, false), propsys::Status::ok);
    // Element (i, j), from 1, is the (i + (j - 1) n)-th.
    std::vector<double> expected(kN * kN);
    // The property system stores the matrix with the second index fastest, the routine with the
    // first, so it is transposed here. Element (2, 1) is entry 3 of the system's values and entry
    // 1 of the expected ones.
    for (int i = 1; i <= kN; ++i)
      for (int jj = 1; jj <= kN; ++jj)
        expected[static_cast<std::size_t>(i - 1 + (jj - 1) * kN)] = v.values[static_cast<std::size_t>((i - 1) * kN + jj - 1)];
    CallModel call;
    Output(State(call, t), {kN, kN});
    if (ph == Phase::liquid) {
      ExpectCall<QVProc_PDIFFUS_BIN_LIQ>(call, expected, 1e-4, "QVProc_PDIFFUS_BIN_LIQ");
      // Labels number a two-dimensional output by its flat position from 1, not by a pair of
      // indices.
      for (int k = 0; k < 9; ++k)
        EXPECT_EQ(call.Equations().at(static_cast<std::size_t>(k)).label, "Stem[1_" + std::to_string(k + 1) + "]");
    } else {
      ExpectCall<QVProc_PDIFFUS_BIN_VAP>(call, expected, 1e-4, "QVProc_PDIFFUS_BIN_VAP");
    }
  }
}

TEST_F(PropertyCalls, DiffusivitiesAndSurfaceTensionOfTwoCompositions) {
  // The second round fixes the pressure, so the rows must close up to five entries while the
  // values stay the same.
  for (bool pressureFixed : {false, true}) {
    for (Phase ph : {Phase::liquid, Phase::vapour}) {
      const double t = ph == Phase::liquid ? kT : kTV;
      propsys::Values v;
      ASSERT_EQ(system.component_property(propsys::ComponentProperty::diffusivity, ph, t, kP, kX, v, false),
                propsys::Status::ok);
      CallModel m;
      Output(State(m, t), {kN});
      if (pressureFixed) {
        m.Item(1).SPEC().SetSpec(QV_SPECFIXED);
        int eqns = 0;
        EXPECT_EQ(m.Count<QVProc_PDIFFUS_LIQ>(eqns), 3 * 5) << "rows of 1 + T + three mole fractions";
      }
      if (ph == Phase::liquid)
        ExpectCall<QVProc_PDIFFUS_LIQ>(m, v.values, 1e-6, "QVProc_PDIFFUS_LIQ");
      else
        ExpectCall<QVProc_PDIFFUS_VAP>(m, v.values, 1e-6, "QVProc_PDIFFUS_VAP");
    }
  }
  CallModel xy;
  xy.Scalar(kT).Scalar(kP).Array(kX).Array({0.6, 0.3, 0.1}).Scalar(0.0);
  int eqns = 0;
  // T, P and two compositions of three make eight input columns beside the output's 1.
  EXPECT_EQ(xy.Count<QVProc_PSURF_TENSY>(eqns), 1 + 8);
  // The reference depends on the liquid composition kX alone; the second composition still takes
  // part in the call and in the differences.
  ExpectCall<QVProc_PSURF_TENSY>(xy, {Direct(Property::surface_tension, Phase::liquid, kT)}, 1e-4,
                                 "QVProc_PSURF_TENSY");
}

TEST_F(PropertyCalls, MisSizedArraysFailTheCallInsteadOfReadingPastThem) {
  // A composition or an output over another list than the published one.
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each builds a model
    // of its own, so one failed case cannot affect the next.
    int (*run)();
  } cases[] = {
      {"composition of two", [] {
         CallModel m;
         m.Scalar(kT).Scalar(kP).Array({0.5, 0.5}).Scalar(0.0);
         return Evaluate<QVProc_PDENS_MOL_LIQ>(m);
       }},
      {"diffusivities of two", [] {
         CallModel m;
         Output(State(m, kT), {2});
         return Evaluate<QVProc_PDIFFUS_LIQ>(m);
       }},
      {"binary diffusivities of 3 x 2", [] {
         CallModel m;
         // Only the second dimension is wrong here, so checking the first one alone would let this
         // case through.
         Output(State(m, kT), {kN, 2});
         return Evaluate<QVProc_PDIFFUS_BIN_LIQ>(m);
       }},
      {"molar weights of four", [] {
         CallModel m;
         Output(m, {kN + 1});
         return Evaluate<QVProc_PMOLWEIGHTS>(m);
       }},
      {"segments beyond the list", [] {
         CallModel m;
         // Fewer segments than components are accepted, as the test of the weights shows with two,
         // but four exceed the list of three.
         Output(m, {kN + 1});
         return Evaluate<QVProc_PMOLWEIGHTS_SEG>(m);
       }},
  };
  for (const Case& c : cases) EXPECT_LT(c.run(), 0) << c.what;
}

TEST_F(PropertyCalls, NcSolidDensityTakesEveryAttributeElementAtLevelFour) {
  // Three mass fractions and attribute arrays of 2 x 4, 2 x 5, 1 x 3, 1 x 2.
  CallModel m;
  m.Scalar(kT).Scalar(kP).Array({0.2, 0.3, 0.5});
  for (auto [a, b] : {std::pair{2, 4}, {2, 5}, {1, 3}, {1, 2}})
    m.Array(std::vector<double>(static_cast<std::size_t>(a * b), 1.0), {a, b});
  m.Scalar(0.0);
  int eqns = 0;
  // The inputs are T, P, three fractions and 8 + 10 + 3 + 2 attribute elements, 28 in all, plus
  // the output's 1.
  EXPECT_EQ(m.Count<QVProc_PDENS_MASS_NCSOLID>(eqns), 1 + 28);
  EXPECT_EQ(eqns, 1);
  QVProc_PDENS_MASS_NCSOLID d(false, 0, nullptr);
  m.Describe(d);
  ASSERT_EQ(d.LastArgument(), 0);
  // The attribute arrays start at 5, 13, 23 and 26, each after all elements of the one before it;
  // the output follows at 28.
  const int offsets[] = {0, 1, 2, 5, 13, 23, 26, 28};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.GetOffset(i), offsets[i]) << "argument " << i;

  // The first call builds one (row, column) pair per input element, the
  // row always 1 and the columns 1 to 28.
  auto* r = m.Register<QVProc_PDENS_MASS_NCSOLID>();
  std::vector<double> v(1);
  int pos = 0;
  EXPECT_EQ(r->Residuals(v.data(), pos), 0);
  // Both tables are read right after the first call and before the release; the assertions stop
  // the test ahead of a null read.
  ASSERT_NE(r->derivRows, nullptr);
  ASSERT_NE(r->derivCols, nullptr);
  for (int k = 0; k < 28; ++k) {
    EXPECT_EQ(r->derivRows[k], 1);
    EXPECT_EQ(r->derivCols[k], k + 1);
  }
  r->Release();

  // The mass density of the mass fractions as a solid mixture, in g/cm3
  // (the property system's kg/m3 over 1000).
  const std::vector<double> w{0.2, 0.3, 0.5};
  std::vector<double> x;
  // Mass fractions become relative mole numbers by dividing each by its molar mass; they are
  // passed on without being scaled to a sum of 1.
  for (int i = 0; i < kN; ++i) x.push_back(w[static_cast<std::size_t>(i)] / system.component(static_cast<std::size_t>(i)).molar_mass);
  propsys::Value rho;
  ASSERT_EQ(system.solid_property(Property::mass_density, kT, kP, x, rho, false), propsys::Status::ok);
  // Every attribute was declared as 1.0 and none enters the expected value, yet all 28 input
  // columns are compared with differences.
  ExpectCall<QVProc_PDENS_MASS_NCSOLID>(m, {rho.value / 1000}, 1e-4, "QVProc_PDENS_MASS_NCSOLID");
}

}  // namespace
