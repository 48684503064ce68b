// Phase-equilibrium procedures: the declaration rows, the worked argument
// layouts and counts, and every routine called through its declaration as a
// model calls it, against the property system and against central
// differences of its own residuals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "fixtures/procedure_call.h"
#include "fixtures/row_call.h"
#include "hlxexp/memory.h"
#include "hlxexp/value.h"
#include "procedures/equilibrium.h"
#include "propsys/propsys.h"
#include "support/row_scale.h"
#include "types/variables/variable_types.h"

namespace eq = brindle::proc::equilibrium;

// A parameter block of the local routines' library over the model's
// component list, fitted at T, P and its two liquids' compositions: T, P,
// X1, X2 -> DSID (a routine for tests).
inline constexpr brindle::proc::Declaration<4, 1> kTestBlock{
    .routine = "XJ55IF_vpqeqtestblock", .library = "QVPropMod", .level = 1,
    .args = {eq::kIn, eq::kIn, eq::kArray, eq::kArray, eq::kOut}, .componentList = true};
// The declaration and its definitions stand at global scope, ahead of the unnamed namespace.
// Unlike the local forms under test, this block takes the component list, so a list must be
// published when it is called.
BRINDLE_PROCEDURE(QVProc_PEQTESTBLOCK, kTestBlock, ComponentListName)
BRINDLE_PROCEDURE_DEFINITIONS(QVProc_PEQTESTBLOCK, kTestBlock, ComponentListName)

namespace {

// Water with two hydrocarbons, whose activity coefficients in water are far
// from 1.
const char* const kComponents[] = {"BENZENE", "WATER", "TOLUENE"};
// The order matters below: index 1 is WATER wherever an expected value picks out a single
// component.
constexpr int kN = 3;
constexpr int kCallId = 139036592;

// One argument as a model passes it: variables (a scalar or an array, free
// or fixed), a constant, or string parameters.
struct Operand {
  // The kind decides which of the other fields count: values and fixed for scalar and array, real
  // or integer for the number constants, names for the text kinds, member for set_member.
  enum Kind { scalar, array, constant_real, constant_integer, constant_text, set_member, strings } kind = scalar;
  std::vector<double> values;
  // A fixed variable is still passed as a variable but is no solver variable, so it has no
  // Jacobian column and is not written back.
  bool fixed = false;
  double real = 0.0;
  int integer = 0;
  std::vector<std::string> names;
  // Not owned: the iterator must outlive the call's description, and the member passed is the one
  // it stands on at that moment.
  const QV_StringSetIter* member = nullptr;
};
// An empty vector is allowed and gives an array argument of size 0, as for a polymer without
// segments.
Operand Vars(std::vector<double> v, bool fixed = false) {
  Operand p;
  p.kind = Operand::array;
  p.values = std::move(v);
  p.fixed = fixed;
  return p;
}
Operand Var(double v, bool fixed = false) {
  Operand p = Vars({v}, fixed);
  // Only the kind differs from a one-element array: a scalar goes in directly, without a dimension
  // size.
  p.kind = Operand::scalar;
  return p;
}
// A number constant has no variable behind it, so it adds neither a non-zero nor a column.
Operand Real(double v) {
  Operand p;
  p.kind = Operand::constant_real;
  p.real = v;
  return p;
}
Operand Int(int v) {
  Operand p;
  p.kind = Operand::constant_integer;
  p.integer = v;
  return p;
}
// Each text becomes a string parameter of its own. A blank one still counts as an element, which
// keeps the later texts at their component's position.
Operand Texts(std::vector<std::string> t) {
  Operand p;
  p.kind = Operand::strings;
  p.names = std::move(t);
  return p;
}
Operand Member(const QV_StringSetIter& at) {
  Operand p;
  p.kind = Operand::set_member;
  p.member = &at;
  return p;
}
Operand Text(std::string t) {
  Operand p = Texts({std::move(t)});
  // The single text stays in names[0], and Describe passes it as a character constant instead of
  // an array of parameters.
  p.kind = Operand::constant_text;
  return p;
}
// Outputs start at 0 because Computed relies on it. Out(0) means a scalar, so an empty output
// array has to be written as Vars({}).
Operand Out(int n = 0) { return n == 0 ? Var(0.0) : Vars(std::vector<double>(static_cast<std::size_t>(n), 0.0)); }

// Makes `names` the members of a component list.
void Members(QV_COMPONENTLISTNAME& list, const std::vector<const char*>& names) {
  QV_StrSetValue members;
  for (const char* c : names) members += c;
  const QV_Value assigned(members, 1u);
  // A failed assertion leaves only this helper, and the calling test goes on.
  ASSERT_EQ(list.Assign(&assigned), QV_ASSIGNED);
}

// A model holding the variables of one call and calling it. Its calls
// take no component list: the routines find the one the test publishes.
class CallModel : public procedure_fixture::CallModel {
 public:
  // Builds one slot per operand. Slots keep plain pointers into vars and texts, and these are
  // deques so that growing them leaves the earlier addresses valid.
  explicit CallModel(std::vector<Operand> operands) : operands_(std::move(operands)) {
    for (const Operand& p : operands_) {
      std::vector<QV_VarParam*> slot;
      for (double v : p.values) {
        QV_NOTYPE& x = vars.emplace_back(true);
        x.SetValue(v);
        // The specification has to be set before the call is registered, since the number of
        // non-zeros depends on it.
        if (p.fixed) x.SPEC().SetSpec(QV_SPECFIXED);
        slot.push_back(&x);
      }
      if (p.kind == Operand::strings)
        for (const std::string& name : p.names) {
          QV_STRINGPARAMETER& s = texts.emplace_back(true);
          const QV_Value value(name.c_str(), 0u);
          s.Assign(&value);
          slot.push_back(&s);
        }
      // Constants push an empty slot too, so slot i always belongs to operand i.
      slots.push_back(slot);
    }
  }
  // Replays the operands onto a declaration object in argument order. Counting, registering and
  // layout checks all go through here, so they see the same call.
  template <class D>
  void Describe(D& d) {
    for (std::size_t i = 0; i < operands_.size(); ++i) {
      const Operand& p = operands_[i];
      switch (p.kind) {
        case Operand::scalar: d.Argument(*slots[i][0]); break;
        case Operand::constant_real: d.Argument(p.real); break;
        case Operand::constant_integer: d.Argument(p.integer); break;
        case Operand::constant_text: d.Argument(p.names[0].c_str()); break;
        case Operand::set_member: d.Argument(*p.member); break;
        case Operand::array:
        case Operand::strings:
          // The size goes in ahead of the elements and may be 0, in which case no element follows.
          d.Argument();
          d.SetDimensionSize(static_cast<int>(slots[i].size()));
          for (QV_VarParam* v : slots[i]) d.Element(*v);
          break;
      }
    }
  }
  // The counting pass: equations added and non-zeros.
  template <class D>
  int Count(int& equations) {
    // The list has no members. It only fills the constructor's parameter, and the array sizes come
    // from the operands.
    QV_COMPONENTLISTNAME list;
    D counting = row_call::Make<D>(true, 0, &list);
    Describe(counting);
    BeginSetUp();
    // The return value is the number of non-zeros, while equations is added to, not set.
    return counting.NZAndEqnContribution(this, 1, equations);
  }
  // The registered object: two passes, then its equations in group 1.
  template <class D>
  D* Register(const char* stem = "Proc_test") {
    D* d = RegisterCall<D>([this](D& call) { Describe(call); }, stem, kCallId, equations);
    // This gives up only the caller's reference. The model keeps the registered object, so the
    // returned pointer can be used as long as the model lives.
    d->Release();
    return d;
  }
  // The variables of input operand i's elements in call order.
  std::vector<QV_NOTYPE*> SolverInputs(int nIn) {
    // The order is that of the Jacobian's columns after the output's. Fixed variables and string
    // parameters are no solver variables and drop out, which also makes the cast to QV_NOTYPE
    // hold.
    std::vector<QV_NOTYPE*> out;
    for (int i = 0; i < nIn; ++i)
      for (QV_VarParam* v : slots[static_cast<std::size_t>(i)])
        if (v->IsSolverVariable()) out.push_back(static_cast<QV_NOTYPE*>(v));
    return out;
  }
  // Meant for scalar and array operands only: a constant's slot is empty, and a text's slot holds
  // another type than the cast names.
  QV_NOTYPE& At(int operand, int k = 0) { return *static_cast<QV_NOTYPE*>(slots[static_cast<std::size_t>(operand)][static_cast<std::size_t>(k)]); }

  // A vector would move its elements as it grows and leave the pointers in slots dangling.
  std::deque<QV_NOTYPE> vars;
  std::deque<QV_STRINGPARAMETER> texts;
  std::vector<std::vector<QV_VarParam*>> slots;
  // Filled by registration; tests size their residual and Jacobian buffers from it.
  int equations = 0;

 private:
  std::vector<Operand> operands_;
};

// The routine's values: the residuals with every output at 0, negated.
template <class D>
std::vector<double> Computed(D* d, int outputs, int& status) {
  // The caller must give at least the call's number of equations, because the routine writes one
  // residual for each into this buffer.
  std::vector<double> r(static_cast<std::size_t>(outputs), 0.0);
  int pos = 0;
  status = d->Residuals(r.data(), pos);
  // With a residual of output minus value and an output of 0, a routine value of 2.5 arrives as
  // -2.5 and is turned round here.
  for (double& v : r) v = -v;
  return r;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const char* name) {
  // Stops before the loop if the sizes differ, since the loop indexes both vectors by the length
  // of the first.
  ASSERT_EQ(got.size(), want.size()) << name;
  // The tolerance is absolute near 0 and relative for large values: 1e-10 for an expected 0 and
  // 1.01e-8 for an expected 100.
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-10 * (1 + std::fabs(want[i]))) << name << " output " << i;
}

class Equilibrium : public ::testing::Test {
 protected:
  void SetUp() override {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    // The routines take their components from this published list and the expected values come
    // from system, so both must name the same components in the same order.
    Publish(kComponents, kN);
    ASSERT_EQ(propsys::System::make({"BENZENE", "WATER", "TOLUENE"}, system), propsys::Status::ok);
  }
  // The published list is shared by all calls, so a test that changes it must not leave it to the
  // next one.
  void TearDown() override { procedure_fixture::UseComponents(nullptr, 0); }
  static void Publish(const char* const* names, int n) { procedure_fixture::UseComponents(names, n); }

  // The handle of a parameter block fitted at kBlockT, 1 bar and the
  // liquids x and x2.
  double Block() const {
    // The handle outlives this model: m is gone on return, and the tests pass the number to calls
    // in other models.
    CallModel m({Var(kBlockT), Var(1.0), Vars(x), Vars(x2), Out()});
    auto* d = m.Register<QVProc_PEQTESTBLOCK>();
    int status = 0;
    // The output is read from the residual. The output variable itself stays at 0, as nothing here
    // solves the equation.
    const double h = Computed(d, 1, status)[0];
    EXPECT_EQ(status, 0);
    return h;
  }

  std::vector<double> K(double t, double p, const std::vector<double>& x) const {
    // K-values of a liquid of composition x, taken straight from the property system as the
    // reference for the routines.
    propsys::Values v;
    EXPECT_EQ(system.component_property(propsys::ComponentProperty::k_value, propsys::Phase::liquid, t, p, x, v, false),
              propsys::Status::ok);
    return v.values;
  }
  // A failed lookup is reported but does not stop the test; whatever v then holds is still
  // returned.
  std::vector<double> Each(propsys::ComponentProperty what, propsys::Phase ph, double t, double p,
                           const std::vector<double>& x) const {
    propsys::Values v;
    EXPECT_EQ(system.component_property(what, ph, t, p, x, v, false), propsys::Status::ok);
    return v.values;
  }
  // Defaults to the calling temperature kT. The tests of the local forms pass kBlockT instead,
  // since their coefficients are frozen there.
  std::vector<double> Gamma(const std::vector<double>& x, double t = kT) const {
    return Each(propsys::ComponentProperty::activity_coefficient, propsys::Phase::liquid, t, kP, x);
  }
  std::vector<double> Psat(double t) const {
    // Pressure and composition are fixed fillers: the tests use the result as a function of
    // temperature alone.
    return Each(propsys::ComponentProperty::vapour_pressure, propsys::Phase::liquid, t, 1.0, {1, 1, 1});
  }

  propsys::System system;
  // The block's temperature lies well away from kT, so a local form that wrongly took its activity
  // coefficients at the calling temperature would miss the expected values.
  static constexpr double kT = 70.0, kP = 1.2, kBlockT = 25.0;
  // The two liquids differ strongly in water, 0.5 against 0.8, so a mix-up of liquid 1 and liquid
  // 2 shows. The efficiencies differ between components, which reveals a shifted index.
  const std::vector<double> x{0.2, 0.5, 0.3}, y{0.4, 0.3, 0.3}, x2{0.1, 0.8, 0.1}, eff{0.9, 1.0, 0.8},
      yin{0.3, 0.4, 0.3};
};

// ------------------------------------------------------------------ rows

// What the rows give: routine, library, level, argument counts, dimension
// slots, tables (type codes, dimensions, written-back inputs) and policies
// (d derivatives, a always called, w inputs written back, l component list).
struct Expected {
  // Types and dims have one character per argument, outputs included, while variable covers the
  // inputs only. PKVALUES with 4 inputs and 1 output thus has five, five and four characters.
  const char* routine;
  const char* library;
  int level, nIn, nOut, slots;
  // In types, 4 stands for a real, 2 for an integer and 5 for a text, and a 1 in dims marks an
  // array. PKVALUESL has "44424" because its fourth argument is the liquid number, and "00001"
  // because only its output is an array.
  const char *types, *dims, *variable, *policies;
};
// The key is the declaration's name as the macro list spells it. A new declaration needs an entry
// here and a higher total in the test below.
const std::map<std::string, Expected> kExpected = {
    {"QVProc_PKVALUES", {"XJ55IF_gpid0kx", "vpq", 2, 4, 1, 3, "44444", "00111", "1111", "dl"}},
    {"QVProc_PKVALUESL", {"XJ55IF_vpq0kx", "QVPropMod", 1, 4, 1, 1, "44424", "00001", "1110", "da"}},
    {"QVProc_PKVALUESP_MOL", {"XJ55IF_gpipkvl", "vpq", 2, 7, 1, 4, "44444444", "00101011", "1111111", "l"}},
    {"QVProc_PYKX", {"XJ55IF_spykxD", "QVPropMod", 1, 7, 1, 4, "44444454", "11100001", "1110110", "dl"}},
    {"QVProc_PYKXL", {"XJ55IF_spykxl", "QVPropMod", 1, 9, 1, 0, "4444445424", "0000000000", "111011000", "dal"}},
    {"QVProc_PYKXP", {"XJ55IF_spykxp", "vpq", 1, 10, 1, 5, "44444444454", "11100001001", "1110111110", "l"}},
    {"QVProc_PYKX_MURPHREE", {"XJ55IF_spykx_murphreeD", "QVPropMod", 1, 8, 1, 5, "444444454", "111010001", "11101110", "dl"}},
    {"QVProc_PYKX_MURPHREEL", {"XJ55IF_spykx_murphreel", "QVPropMod", 1, 10, 1, 0, "44444445424", "00000000000", "1110111000", "dal"}},
    {"QVProc_PYKX_MURPHREE_WAT", {"XJ55IF_spykx_murphreew", "QVPropMod", 1, 6, 1, 5, "4444444", "1111001", "111111", "l"}},
    {"QVProc_PYKX_WAT", {"XJ55IF_spykxw", "QVPropMod", 1, 5, 1, 4, "444444", "111001", "11111", "l"}},
    {"QVProc_PKVALUES_WAT", {"XJ55IF_gpikvw", "vpq", 2, 4, 2, 2, "444444", "001100", "1111", "l"}},
    {"QVProc_PKVALUESP_WAT", {"XJ55IF_gpipkvw", "vpq", 2, 7, 2, 3, "444444444", "001010100", "1111111", "l"}},
    {"QVProc_PKVALUES_WATL", {"XJ55IF_vpq0kw", "QVPropMod", 1, 3, 1, 0, "4444", "0000", "111", "da"}},
    {"QVProc_PKLWVALUES", {"XJ55IF_gpiklw", "vpq", 2, 3, 1, 1, "4444", "0010", "111", "l"}},
    {"QVProc_PKLWVALUESP", {"XJ55IF_gpipklw", "vpq", 2, 6, 1, 2, "4444444", "0010100", "111111", "l"}},
    {"QVProc_PKLWVALUEL", {"XJ55IF_vpqklw", "QVPropMod", 1, 2, 1, 0, "444", "000", "11", "da"}},
    {"QVProc_PKLLVALUES", {"XJ55IF_gpidkll", "vpq", 2, 4, 1, 3, "44444", "00111", "1111", "dl"}},
    {"QVProc_PKLLVALUESL", {"XJ55IF_vpqkll", "QVPropMod", 1, 2, 1, 1, "444", "001", "11", "da"}},
    {"QVProc_PKLLVALUESP_MOL", {"XJ55IF_gpipkll", "vpq", 2, 7, 1, 4, "44444444", "00101011", "1111111", "l"}},
    {"QVProc_PFUGA_LIQ", {"XJ55IF_gpidlfu", "vpq", 2, 3, 1, 2, "4444", "0011", "111", "dl"}},
    {"QVProc_PFUGA_VAP", {"XJ55IF_gpidvfu", "vpq", 2, 3, 1, 2, "4444", "0011", "111", "dl"}},
    {"QVProc_PFUGA_SOL", {"XJ55IF_gpisfu", "vpq", 2, 3, 1, 2, "4444", "0011", "111", "l"}},
    {"QVProc_PFUGA_MOL_LIQP", {"XJ55IF_gpipful", "vpq", 2, 6, 1, 3, "4444444", "0010101", "111111", "l"}},
    {"QVProc_PFUGA_MOL_VAPP", {"XJ55IF_gpipfuv", "vpq", 2, 6, 1, 3, "4444444", "0010101", "111111", "l"}},
    {"QVProc_PACT_COEFF_LIQ", {"XJ55IF_gpilax", "vpq", 2, 3, 1, 2, "4444", "0011", "111", "l"}},
    {"QVProc_PACT_COEFF_LIQ_UNSYMMETRIC", {"XJ55IF_gpiluax", "vpq", 2, 4, 1, 3, "44454", "00111", "1111", "l"}},
    {"QVProc_PACT_COEFF_LIQ_INIT", {"XJ55IF_gpiluaxini", "vpq", 2, 5, 1, 3, "444454", "100110", "11111", "wl"}},
    {"QVProc_PLOG_RATIO_LIQ", {"XJ55IF_gpiplrl", "vpq", 2, 6, 2, 2, "44444444", "00101000", "111111", "l"}},
    {"QVProc_PLOG_RATIO_VAP", {"XJ55IF_gpiplrv", "vpq", 2, 6, 2, 2, "44444444", "00101000", "111111", "l"}},
    {"QVProc_PVAP_PRESSURE", {"XJ55IF_gpi0px", "vpq", 2, 2, 1, 1, "444", "010", "11", "l"}},
    {"QVProc_PVAP_PRESSURE3", {"XJ55IF_gpi3px", "vpq", 2, 2, 1, 1, "444", "010", "11", "l"}},
    {"QVProc_PVAP_PRESSURES", {"XJ55IF_gpizp0", "vpq", 2, 1, 1, 1, "44", "01", "1", "l"}},
    {"QVProc_PVAP_PRESSUREW", {"XJ55IF_gpiwpx", "vpq", 2, 2, 1, 1, "444", "010", "11", "l"}},
};

// Row is bound by reference as a template argument, so the facts come from the same declaration
// constant that the procedure class was made from.
template <class D, const auto& Row>
void CheckRow(const char* name, int& seen) {
  // Counted before the lookup, so a declaration without an entry still adds to the total and the
  // comparison of totals fails as well.
  ++seen;
  const auto it = kExpected.find(name);
  ASSERT_NE(it, kExpected.end()) << name;
  const Expected& e = it->second;
  const std::string policies = e.policies;
  const auto has = [&](char p) { return policies.find(p) != std::string::npos; };
  // A mistyped policy letter would otherwise be ignored and its policy expected to be off.
  ASSERT_EQ(policies.find_first_not_of("dawl"), std::string::npos) << name;
  // No declaration in the table has the preset policy or a mode other than 0, so both are
  // constants here and not columns of the table.
  row_call::ExpectFacts(row_call::FactsOf<D, Row>(),
                        {.routine = e.routine, .library = e.library, .level = e.level, .nIn = e.nIn,
                         .nOut = e.nOut, .slots = e.slots, .types = e.types, .dims = e.dims, .isVar = e.variable,
                         .listed = has('l'), .preset = false, .postset = has('w'), .always = has('a'),
                         .derivatives = has('d'), .mode = 0},
                        name);
}

TEST(EquilibriumRows, EveryDeclarationHasItsRoutineTablesAndPolicies) {
  int seen = 0;
// The list macro applies this once per declaration. The stringised name is the key into kExpected,
// and further macro arguments are dropped.
#define CHECK_ROW(NAME, ROW, ...) CheckRow<NAME, ROW>(#NAME, seen);
  BRINDLE_EQUILIBRIUM_PROCEDURES(CHECK_ROW)
#undef CHECK_ROW
  EXPECT_EQ(seen, static_cast<int>(kExpected.size()));
  // The line above still holds if a declaration and its entry vanish together; the fixed total
  // catches that.
  EXPECT_EQ(seen, 33);
}

// --------------------------------------------------------------- layouts

template <class D>
struct Open : D {
  using D::D;
  using D::bufSize;
};

TEST_F(Equilibrium, KValueLayoutsFollowTheArgumentOrder) {
  struct Case {
    const char* name;
    std::function<void(std::vector<int>&, int&)> layout;
    std::vector<int> offsets;
    int units;
  };
  // A generic lambda cannot be given its type explicitly, so the declaration type travels in a
  // type_identity value and is read back from the tag.
  auto layout = [](auto tag, std::vector<Operand> operands) {
    using D = typename decltype(tag)::type;
    // The operands are captured by value, because the returned function runs after layout's own
    // parameters are gone.
    return [operands](std::vector<int>& offsets, int& units) {
      CallModel m(operands);
      // The object is built directly and not registered, so its offsets can be read without any
      // model equations.
      Open<D> d = row_call::Make<Open<D>>(false, 0, nullptr);
      m.Describe(d);
      ASSERT_EQ(d.LastArgument(), 0);
      // An offset is the number of units taken by the arguments before it. A scalar takes one unit
      // and an array one per element, so an empty array shares its offset with the argument after
      // it.
      for (int i = 0; i < D::TotalArgs(); ++i) offsets.push_back(d.GetOffset(i));
      units = d.bufSize;
    };
  };
  // For PKVALUES, T and P take units 0 and 1, X units 2 to 4, Y units 5 to 7 and the output units
  // 8 to 10, 11 in all. In PYKX_MURPHREEL the text WATER starts at 7 and the next argument at 12,
  // so the text takes five units.
  const std::vector<Case> cases = {
      {"PKVALUES", layout(std::type_identity<QVProc_PKVALUES>{}, {Var(kT), Var(kP), Vars(x), Vars(y), Out(kN)}),
       {0, 1, 2, 5, 8}, 11},
      {"PKVALUESL", layout(std::type_identity<QVProc_PKVALUESL>{}, {Var(kT), Var(kP), Var(1.0), Int(2), Out(kN)}),
       {0, 1, 2, 3, 4}, 4 + kN},
      // No segments: SMOMC follows ZMOMC directly.
      {"PKVALUESP_MOL",
       layout(std::type_identity<QVProc_PKVALUESP_MOL>{},
              {Var(kT), Var(kP), Vars(x), Var(1.0), Vars({}), Var(2.0), Vars(y), Out(kN)}),
       {0, 1, 2, 5, 6, 6, 7, 10}, 13},
      {"PYKX_MURPHREEL",
       layout(std::type_identity<QVProc_PYKX_MURPHREEL>{},
              {Var(0.3), Var(0.2), Var(1.0), Real(0.0), Var(0.3), Var(kT), Var(kP), Text("WATER"), Var(1.0), Int(1), Out()}),
       {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14}, 15},
  };
  for (const Case& c : cases) {
    std::vector<int> offsets;
    int units = 0;
    c.layout(offsets, units);
    EXPECT_EQ(offsets, c.offsets) << c.name;
    EXPECT_EQ(units, c.units) << c.name;
  }
}

TEST_F(Equilibrium, CountsAndLabelsOfTheWorkedCalls) {
  struct Case {
    const char* name;
    std::function<int(int&)> count;
    int equations, nonZeros;
  };
  auto count = [](auto tag, std::vector<Operand> operands) {
    using D = typename decltype(tag)::type;
    // A fresh model for every count, so no case sees the variables or the set-up of another.
    return [operands](int& equations) {
      CallModel m(operands);
      return m.Count<D>(equations);
    };
  };
  // Non-zeros are equations times solver-variable input values, plus one per equation for its
  // output. PKVALUES has 2 + 3 + 3 = 8 input values, so 3 * 8 + 3 = 27; fixing T takes one from
  // each of three equations and leaves 24. Constants and texts count nothing, so a variable lock
  // in PYKX_MURPHREE adds three.
  const std::vector<Case> cases = {
      {"PKVALUES, all solver inputs", count(std::type_identity<QVProc_PKVALUES>{}, {Var(kT), Var(kP), Vars(x), Vars(y), Out(kN)}), 3, 27},
      {"PKVALUES, T fixed", count(std::type_identity<QVProc_PKVALUES>{}, {Var(kT, true), Var(kP), Vars(x), Vars(y), Out(kN)}), 3, 24},
      {"PYKX_MURPHREE, lock constant", count(std::type_identity<QVProc_PYKX_MURPHREE>{},
           {Vars(y), Vars(x), Vars(eff), Real(0.0), Vars(yin), Var(kT), Var(kP), Text("Vapor-Liquid"), Out(kN)}), 3, 3 * (4 * kN + 2) + 3},
      {"PYKX_MURPHREE, lock variable", count(std::type_identity<QVProc_PYKX_MURPHREE>{},
           {Vars(y), Vars(x), Vars(eff), Var(0.0), Vars(yin), Var(kT), Var(kP), Text("Vapor-Liquid"), Out(kN)}), 3, 3 * (4 * kN + 3) + 3},
      {"PYKX_MURPHREEL", count(std::type_identity<QVProc_PYKX_MURPHREEL>{},
           {Var(0.3), Var(0.2), Var(1.0), Real(0.0), Var(0.3), Var(kT), Var(kP), Text("WATER"), Var(1.0), Int(1), Out()}), 1, 7 + 1},
      {"PKLWVALUEL", count(std::type_identity<QVProc_PKLWVALUEL>{}, {Var(kT), Var(1.0), Out()}), 1, 3},
      {"PVAP_PRESSURE", count(std::type_identity<QVProc_PVAP_PRESSURE>{}, {Var(kT), Vars(x), Out()}), 1, 5},
      {"PVAP_PRESSURE, parameter", count(std::type_identity<QVProc_PVAP_PRESSURE>{}, {Var(kT, true), Vars(x), Out()}), 1, 4},
      {"PVAP_PRESSUREW", count(std::type_identity<QVProc_PVAP_PRESSUREW>{}, {Var(kT), Vars(x), Out()}), 1, 5},
      {"PVAP_PRESSURES", count(std::type_identity<QVProc_PVAP_PRESSURES>{}, {Var(kT), Out(4)}), 4, 8},
      {"PVAP_PRESSURES, constant", count(std::type_identity<QVProc_PVAP_PRESSURES>{}, {Real(kT), Out(4)}), 4, 4},
      {"PVAP_PRESSURES, no element", count(std::type_identity<QVProc_PVAP_PRESSURES>{}, {Var(kT), Vars({})}), 0, 0},
      {"PACT_COEFF_LIQ_UNSYMMETRIC", count(std::type_identity<QVProc_PACT_COEFF_LIQ_UNSYMMETRIC>{},
           {Var(kT), Var(kP), Vars(x), Texts({"WATER", ""}), Out(kN)}), 3, 3 * 5 + 3},
      {"PLOG_RATIO_LIQ", count(std::type_identity<QVProc_PLOG_RATIO_LIQ>{},
           {Var(kT), Var(kP), Vars(x), Var(1.0), Vars({2.0, 3.0}), Var(9.0), Out(), Out()}), 2, 2 * 9 + 2},
  };
  for (const Case& c : cases) {
    // Starting from 5 shows that the count adds to the caller's number of equations and does not
    // overwrite it.
    int equations = 5;
    EXPECT_EQ(c.count(equations), c.nonZeros) << c.name;
    EXPECT_EQ(equations, 5 + c.equations) << c.name;
  }
}

TEST_F(Equilibrium, RegisteredCallsLabelTheirEquationsAndCallsWithoutOutputsHaveNoObject) {
  // Taken before the inner block and compared after it, when every model and procedure object made
  // inside has been destroyed.
  const long live = hlx::LiveAllocations();
  {
    CallModel m({Var(kT), Var(kP), Vars(x), Vars(y), Out(kN)});
    auto* d = m.Register<QVProc_PKVALUES>("Rig_kvalues");
    EXPECT_EQ(m.status, 0);
    ASSERT_EQ(m.equations, 3);
    // An element of an array output is labelled with the output's number and its own, both from 1,
    // so the third reads [1_3].
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(m.Equations()[static_cast<std::size_t>(i)].label, "Rig_kvalues[1_" + std::to_string(i + 1) + "]");
    EXPECT_EQ(m.FindGroup(1)->entries, 27);
    EXPECT_EQ(m.ProcCalls().back().procedure, d);

    // The derivative storage of the Murphree form: every input value, the
    // lock constant and the text included, for each output element.
    CallModel mur({Vars(y), Vars(x), Vars(eff), Real(0.0), Vars(yin), Var(kT), Var(kP), Text("Vapor-Liquid"), Out(kN)});
    auto* murphree = mur.Register<QVProc_PYKX_MURPHREE>("Rig_Equilibrium1b");
    // This is 3 * 16 = 48: twelve values from the four arrays plus lock, T, P and text, for each
    // output element. It differs from the 45 non-zeros, which leave out the constants and count
    // the outputs.
    EXPECT_EQ(murphree->derivCount, kN * (4 * kN + 4));
    EXPECT_NE(murphree->derivMatrix, nullptr);
    EXPECT_EQ(mur.Equations()[2].label, "Rig_Equilibrium1b[1_3]");

    CallModel w({Var(kT), Var(kP), Vars(x), Vars(y), Out(), Out()});
    w.Register<QVProc_PKVALUES_WAT>("Rig_kvalues2");
    ASSERT_EQ(w.equations, 2);
    // A scalar output has no element number, so its label carries the output's number alone.
    EXPECT_EQ(w.Equations()[0].label, "Rig_kvalues2[1]");
    EXPECT_EQ(w.Equations()[1].label, "Rig_kvalues2[2]");

    // An empty component list, an empty output index.
    CallModel empty({Var(kT), Var(kP), Vars({}), Vars({}), Vars({})});
    empty.Register<QVProc_PKVALUES>();
    EXPECT_EQ(empty.equations, 0);
    // A call without outputs is still recorded in the model, but with a null procedure, so code
    // that walks the calls has to expect that.
    ASSERT_EQ(empty.ProcCalls().size(), 1u);
    EXPECT_EQ(empty.ProcCalls()[0].procedure, nullptr);
    CallModel none({Var(kT), Vars({})});
    none.Register<QVProc_PVAP_PRESSURES>();
    EXPECT_EQ(none.equations, 0);
    EXPECT_EQ(none.ProcCalls()[0].procedure, nullptr);

    // One argument more than the declaration has is refused, not written
    // past its tables.
    CallModel extra({Var(kT), Vars(x), Out(), Out()});
    // Described directly and not registered: three arguments fit this declaration, and the fourth
    // makes LastArgument answer a negative status.
    QVProc_PVAP_PRESSURE d2(false, 0, nullptr);
    extra.Describe(d2);
    EXPECT_LT(d2.LastArgument(), 0);
  }
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

// ---------------------------------------------------- values of the routines

// The routine's outputs through a registered call.
template <class D>
std::vector<double> Outputs(std::vector<Operand> operands, int outputs) {
  // The model lives only for this call, so the values are copied out before it and the procedure
  // are destroyed.
  CallModel m(std::move(operands));
  D* d = m.template Register<D>();
  int status = -1;
  std::vector<double> v = Computed(d, outputs, status);
  // LastFailure may be null, and a null character pointer must not be streamed, hence the empty
  // text in its place.
  EXPECT_EQ(status, 0) << d->ProcedureName() << ": " << (d->LastFailure() != nullptr ? d->LastFailure() : "");
  return v;
}

TEST_F(Equilibrium, RoutinesAnswerThePropertySystemsValues) {
  using CP = propsys::ComponentProperty;
  using PH = propsys::Phase;
  const std::vector<double> k = K(kT, kP, x), g = Gamma(x), g2 = Gamma(x2), ps = Psat(kT);
  // In a nearly ideal liquid all activity coefficients would be close to 1, and a routine that
  // left them out would still pass.
  ASSERT_GT(g[0], 2.0) << "a non-ideal liquid";
  const double lock = 0.1;
  std::vector<double> tray(kN), murphree(kN), trayWater(kN), murphreeWater(kN), kll(kN), solid(kN);
  for (int i = 0; i < kN; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    // The plain tray form is y - eff * K * (1 + lock) * x. Component 0 gives 0.4 - 0.9 * K * 1.1 *
    // 0.2 = 0.4 - 0.198 K.
    tray[u] = y[u] - eff[u] * k[u] * (1 + lock) * x[u];
    // The Murphree form moves from the entering vapour towards equilibrium by the efficiency.
    // Component 0 gives 0.4 - (0.3 + 0.9 * (0.22 K - 0.3)) = 0.37 - 0.198 K.
    murphree[u] = y[u] - (yin[u] + eff[u] * (k[u] * (1 + lock) * x[u] - yin[u]));
    // The WAT forms have no lock argument, so the factor 1 + lock is missing from both of their
    // expressions.
    trayWater[u] = y[u] - eff[u] * k[u] * x[u];
    murphreeWater[u] = y[u] - (yin[u] + eff[u] * (k[u] * x[u] - yin[u]));
    // Between two liquids at the same T and P the vapour pressures cancel, and the ratio of the
    // activity coefficients is left.
    kll[u] = g[u] / g2[u];
    solid[u] = ps[u] / kP;
  }
  // Water as a solute, referred to infinite dilution in the alcohols.
  std::vector<double> unsymmetric = g;
  // Only the solute is rescaled, by its coefficient in the same liquid with its own amount set to
  // 0. The other components keep the pure-liquid reference.
  unsymmetric[1] /= Gamma({0.2, 0.0, 0.3})[1];
  double bubble = 0.0;
  // The bubble pressure of the whole liquid: the sum of x times activity coefficient times vapour
  // pressure.
  for (int i = 0; i < kN; ++i) bubble += x[static_cast<std::size_t>(i)] * g[static_cast<std::size_t>(i)] * ps[static_cast<std::size_t>(i)];
  const std::vector<double> dry = Gamma({0.4, 0.0, 0.6});
  // Free water adds its full vapour pressure, and the remaining liquid is normalised without it:
  // 0.2 / 0.5 = 0.4 and 0.3 / 0.5 = 0.6.
  const double freeWater = ps[1] + 0.4 * dry[0] * ps[0] + 0.6 * dry[2] * ps[2];
  // The operands shared by the polymer forms: T, P and x, then the zeroth moment 2, two segment
  // values that sum to 8, and 40.
  const auto polymer = [&](std::vector<double> tail) {
    std::vector<Operand> p{Var(kT), Var(kP), Vars(x), Var(2.0), Vars({3.0, 5.0}), Var(40.0)};
    for (double v : tail) p.push_back(Var(v));
    return p;
  };
  auto withOut = [](std::vector<Operand> p, std::vector<Operand> tail) {
    p.insert(p.end(), tail.begin(), tail.end());
    return p;
  };

  // The got values are computed while the table is being built, so every call has run before the
  // first comparison.
  struct Case {
    const char* name;
    std::vector<double> got, want;
  };
  // PVAP_PRESSURE gets {0.4, 1.0, 0.6}, twice x, and must still answer the same bubble pressure,
  // so its composition is normalised. The log ratios use the polymer operands: ln(8 / 2) and ln(40
  // * 2 / 8^2) = ln 1.25. The lower-case "water" shows that solutes are matched ignoring case, and
  // the blank text before it leaves BENZENE unscaled.
  const std::vector<Case> cases = {
      {"PKVALUES", Outputs<QVProc_PKVALUES>({Var(kT), Var(kP), Vars(x), Vars(y), Out(kN)}, kN), k},
      {"PKVALUESP_MOL", Outputs<QVProc_PKVALUESP_MOL>(withOut(polymer({}), {Vars(y), Out(kN)}), kN), k},
      {"PYKX", Outputs<QVProc_PYKX>({Vars(y), Vars(x), Vars(eff), Var(lock), Var(kT), Var(kP), Text("Vapor-Liquid-Liquid"), Out(kN)}, kN), tray},
      {"PYKXP", Outputs<QVProc_PYKXP>({Vars(y), Vars(x), Vars(eff), Var(lock), Var(kT), Var(kP), Var(2.0), Vars({3.0}), Var(9.0), Text("Vapor-Liquid"), Out(kN)}, kN), tray},
      {"PYKX_MURPHREE", Outputs<QVProc_PYKX_MURPHREE>({Vars(y), Vars(x), Vars(eff), Var(lock), Vars(yin), Var(kT), Var(kP), Text("Vapor-Liquid"), Out(kN)}, kN), murphree},
      {"PYKX_MURPHREE_WAT", Outputs<QVProc_PYKX_MURPHREE_WAT>({Vars(y), Vars(x), Vars(eff), Vars(yin), Var(kT), Var(kP), Out(kN)}, kN), murphreeWater},
      {"PYKX_WAT", Outputs<QVProc_PYKX_WAT>({Vars(y), Vars(x), Vars(eff), Var(kT), Var(kP), Out(kN)}, kN), trayWater},
      {"PKVALUES_WAT", Outputs<QVProc_PKVALUES_WAT>({Var(kT), Var(kP), Vars(x), Vars(y), Out(), Out()}, 2), {k[1], ps[1] / kP}},
      {"PKVALUESP_WAT", Outputs<QVProc_PKVALUESP_WAT>(withOut(polymer({}), {Vars(y), Out(), Out()}), 2), {k[1], ps[1] / kP}},
      {"PKLWVALUES", Outputs<QVProc_PKLWVALUES>({Var(kT), Var(kP), Vars(x), Out()}, 1), {g[1]}},
      {"PKLWVALUESP", Outputs<QVProc_PKLWVALUESP>(withOut(polymer({}), {Out()}), 1), {g[1]}},
      {"PKLLVALUES", Outputs<QVProc_PKLLVALUES>({Var(kT), Var(kP), Vars(x), Vars(x2), Out(kN)}, kN), kll},
      {"PKLLVALUESP_MOL", Outputs<QVProc_PKLLVALUESP_MOL>(withOut(polymer({}), {Vars(x2), Out(kN)}), kN), kll},
      {"PFUGA_LIQ", Outputs<QVProc_PFUGA_LIQ>({Var(kT), Var(kP), Vars(x), Out(kN)}, kN), Each(CP::fugacity_coefficient, PH::liquid, kT, kP, x)},
      {"PFUGA_VAP", Outputs<QVProc_PFUGA_VAP>({Var(kT), Var(kP), Vars(y), Out(kN)}, kN), {1.0, 1.0, 1.0}},
      {"PFUGA_SOL", Outputs<QVProc_PFUGA_SOL>({Var(kT), Var(kP), Vars(x), Out(kN)}, kN), solid},
      {"PFUGA_MOL_LIQP", Outputs<QVProc_PFUGA_MOL_LIQP>(withOut(polymer({}), {Out(kN)}), kN), k},
      {"PFUGA_MOL_VAPP", Outputs<QVProc_PFUGA_MOL_VAPP>(withOut(polymer({}), {Out(kN)}), kN), {1.0, 1.0, 1.0}},
      {"PACT_COEFF_LIQ", Outputs<QVProc_PACT_COEFF_LIQ>({Var(kT), Var(kP), Vars(x), Out(kN)}, kN), g},
      {"PACT_COEFF_LIQ_UNSYMMETRIC", Outputs<QVProc_PACT_COEFF_LIQ_UNSYMMETRIC>({Var(kT), Var(kP), Vars(x), Texts({"", "water"}), Out(kN)}, kN), unsymmetric},
      {"PLOG_RATIO_LIQ", Outputs<QVProc_PLOG_RATIO_LIQ>(withOut(polymer({}), {Out(), Out()}), 2), {std::log(8.0 / 2.0), std::log(40.0 * 2.0 / 64.0)}},
      {"PLOG_RATIO_VAP", Outputs<QVProc_PLOG_RATIO_VAP>(withOut(polymer({}), {Out(), Out()}), 2), {std::log(8.0 / 2.0), std::log(40.0 * 2.0 / 64.0)}},
      {"PVAP_PRESSURE", Outputs<QVProc_PVAP_PRESSURE>({Var(kT), Vars({0.4, 1.0, 0.6}), Out()}, 1), {bubble}},
      {"PVAP_PRESSURE3", Outputs<QVProc_PVAP_PRESSURE3>({Var(kT), Vars(x), Out()}, 1), {bubble}},
      {"PVAP_PRESSUREW", Outputs<QVProc_PVAP_PRESSUREW>({Var(kT), Vars(x), Out()}, 1), {freeWater}},
      {"PVAP_PRESSURES", Outputs<QVProc_PVAP_PRESSURES>({Var(kT), Out(kN)}, kN), ps},
  };
  for (const Case& c : cases) ExpectNear(c.got, c.want, c.name);
}

TEST_F(Equilibrium, LocalFormsReadTheirParameterBlock) {
  // The block has to be fitted while the list is still published, because the test block's
  // declaration takes the component list.
  const double h = Block();
  ASSERT_GE(h, 1.0);
  // Comes from the fixture's own property system, which does not depend on the published list.
  const std::vector<double> ps = Psat(kT);
  // The local forms have no component list: nothing is published for them.
  Publish(nullptr, 0);
  // Activity coefficients frozen at the block's temperature and liquids.
  const std::vector<double> g1 = Gamma(x, kBlockT), g2 = Gamma(x2, kBlockT);
  std::vector<double> k(kN), k2(kN), kll(kN);
  for (std::size_t i = 0; i < k.size(); ++i) {
    // The activity coefficient is the one at 25 C, while the vapour pressure follows the calling
    // temperature of 70 C.
    k[i] = g1[i] * ps[i] / kP;
    k2[i] = g2[i] * ps[i] / kP;
    kll[i] = g1[i] / g2[i];
  }
  // With two similar liquids the ratio would be near 1, and the checks below could not tell liquid
  // 1 from liquid 2.
  ASSERT_GT(std::fabs(kll[0] - 1.0), 0.5) << "two different liquids";
  ExpectNear(Outputs<QVProc_PKVALUESL>({Var(kT), Var(kP), Var(h), Int(1), Out(kN)}, kN), k, "PKVALUESL");
  ExpectNear(Outputs<QVProc_PKVALUESL>({Var(kT), Var(kP), Var(h), Int(2), Out(kN)}, kN), k2, "PKVALUESL, liquid 2");
  // This form has no liquid argument: it answers water's K-value in the block's second liquid.
  ExpectNear(Outputs<QVProc_PKVALUES_WATL>({Var(kT), Var(kP), Var(h), Out()}, 1), {k2[1]}, "PKVALUES_WATL");
  // Water's coefficient in liquid 1 over that in liquid 2, the same ratio that PKLLVALUESL gives
  // for element 1.
  ExpectNear(Outputs<QVProc_PKLWVALUEL>({Var(kT), Var(h), Out()}, 1), {kll[1]}, "PKLWVALUEL");
  ExpectNear(Outputs<QVProc_PKLLVALUESL>({Var(kT), Var(h), Out(kN)}, kN), kll, "PKLLVALUESL");
  // One component, named ignoring case, against its own K-value.
  const double got = Outputs<QVProc_PYKX_MURPHREEL>(
      {Var(0.3), Var(0.2), Var(0.9), Var(0.1), Var(0.4), Var(kT), Var(kP), Text("toluene"), Var(h, true), Int(1), Out()}, 1)[0];
  // Toluene is component 2. The numbers reduce to 0.3 - (0.04 + 0.198 K) = 0.26 - 0.198 K, so a
  // wrong component or a lost lock factor changes the result.
  EXPECT_NEAR(got, 0.3 - (0.4 + 0.9 * (k[2] * 1.1 * 0.2 - 0.4)), 1e-12);
  EXPECT_NEAR(Outputs<QVProc_PYKXL>({Var(0.3), Var(0.2), Var(0.9), Real(0.0), Var(kT), Var(kP), Text("WATER"), Var(h, true), Int(2), Out()}, 1)[0],
              0.3 - 0.9 * k2[1] * 0.2, 1e-12);

  // One call per component of the model's list, named by the list's
  // iterator where the call is built.
  QV_COMPONENTLISTNAME list;
  Members(list, {std::begin(kComponents), std::end(kComponents)});
  // The iterator starts ahead of the first member; the loop's first Next moves it there.
  QV_StringSetIter at(list.fv());
  std::size_t i = 0;
  for (; at.Next(); ++i) {
    // The operand keeps a pointer to the iterator, so the call has to be made before Next moves it
    // on. The index i stays in step because the list keeps the order of kComponents.
    const std::vector<Operand> call{Var(y[i]), Var(x[i]), Var(eff[i]), Real(0.0), Var(yin[i]), Var(kT), Var(kP),
                                  Member(at), Var(h, true), Int(1), Out()};
    ExpectNear(Outputs<QVProc_PYKX_MURPHREEL>(call, 1), {y[i] - (yin[i] + eff[i] * (k[i] * x[i] - yin[i]))}, at.fv());
  }
  // Without this the test would also pass if the iterator gave no member and the loop never ran.
  EXPECT_EQ(i, static_cast<std::size_t>(kN));

  // A handle that names no block, an unknown liquid, an unknown component.
  struct Bad {
    const char* name;
    std::vector<Operand> operands;
  } bad[] = {
      {"no block", {Var(kT), Var(kP), Var(h + 100), Int(1), Out(kN)}},
      {"fractional handle", {Var(kT), Var(kP), Var(h + 0.5), Int(1), Out(kN)}},
      {"liquid 3", {Var(kT), Var(kP), Var(h), Int(3), Out(kN)}},
      {"two components", {Var(kT), Var(kP), Var(h), Int(1), Out(2)}},
  };
  for (const Bad& b : bad) {
    CallModel m(b.operands);
    auto* d = m.Register<QVProc_PKVALUESL>();
    // The fill of -7 is no plausible residual, so the check below shows that a failed call leaves
    // the caller's buffer untouched.
    std::vector<double> r(static_cast<std::size_t>(m.equations), -7.0);
    int pos = 0;
    EXPECT_LT(d->Residuals(r.data(), pos), 0) << b.name;
    // Calls write one after another into a shared array. A failed call that did not advance the
    // position would shift the rows of those that follow.
    EXPECT_EQ(pos, m.equations) << b.name << ": the position passes the call's equations";
    EXPECT_EQ(r[0], -7.0) << b.name;
  }
  // NITROGEN is not among the block's components. The name is looked up at evaluation, so
  // registration succeeds and Residuals reports the failure.
  CallModel unknown({Var(0.3), Var(0.2), Var(1.0), Real(0.0), Var(kT), Var(kP), Text("NITROGEN"), Var(h), Int(1), Out()});
  std::vector<double> r(1);
  int pos = 0;
  EXPECT_LT(unknown.Register<QVProc_PYKXL>()->Residuals(r.data(), pos), 0);
}

TEST_F(Equilibrium, RigorousRoutinesFailWithoutTheirComponentsOrWater) {
  struct Case {
    const char* name;
    std::vector<const char*> list;
    std::function<int()> call;
  };
  auto status = [](auto tag, std::vector<Operand> operands) {
    using D = typename decltype(tag)::type;
    // The model is built only when the function is called, after the loop has published that
    // case's list.
    return [operands] {
      CallModel m(operands);
      // Eight places are more than any case here needs, the largest having three equations.
      std::vector<double> r(8);
      int pos = 0;
      return m.Register<D>()->Residuals(r.data(), pos);
    };
  };
  const std::vector<double> two{0.5, 0.5};
  // Each case publishes the list its failure depends on. The last two use the full list, so they
  // fail through the solute's name and the zero moment and not through missing components.
  const std::vector<Case> cases = {
      {"no list", {}, status(std::type_identity<QVProc_PKVALUES>{}, {Var(kT), Var(kP), Vars(x), Vars(y), Out(kN)})},
      {"arrays of another size", {"METHANOL", "ETHANOL"}, status(std::type_identity<QVProc_PKVALUES>{}, {Var(kT), Var(kP), Vars(x), Vars(y), Out(kN)})},
      {"free water without water", {"METHANOL", "ETHANOL"}, status(std::type_identity<QVProc_PKVALUES_WAT>{}, {Var(kT), Var(kP), Vars(two), Vars(two), Out(), Out()})},
      {"vapour pressure without water", {"METHANOL", "ETHANOL"}, status(std::type_identity<QVProc_PVAP_PRESSUREW>{}, {Var(kT), Vars(two), Out()})},
      {"an unknown solute", {"BENZENE", "WATER", "TOLUENE"}, status(std::type_identity<QVProc_PACT_COEFF_LIQ_UNSYMMETRIC>{}, {Var(kT), Var(kP), Vars(x), Texts({"NITROGEN"}), Out(kN)})},
      {"no zeroth moment", {"BENZENE", "WATER", "TOLUENE"}, status(std::type_identity<QVProc_PLOG_RATIO_LIQ>{}, {Var(kT), Var(kP), Vars(x), Var(0.0), Vars({1.0}), Var(1.0), Out(), Out()})},
  };
  for (const Case& c : cases) {
    // An empty list is published as a null pointer with count 0, the same state that TearDown
    // leaves.
    Publish(c.list.empty() ? nullptr : c.list.data(), static_cast<int>(c.list.size()));
    EXPECT_LT(c.call(), 0) << c.name;
  }
}

// ------------------------------------------------------------- Jacobians

// The call's Jacobian block against central differences of its residuals
// in every solver-variable input; answers the number of entries compared.
template <class D>
int CheckJacobian(const std::vector<Operand>& operands, const char* name) {
  CallModel m(operands);
  D* d = m.template Register<D>();
  EXPECT_EQ(m.status, 0) << name;
  const int rows = m.equations;
  // Only input arguments are collected. The output has its own place as the first column of each
  // row.
  std::vector<QV_NOTYPE*> inputs = m.SolverInputs(D::InputArgs());
  // A row holds the output's derivative first, then one entry per solver-variable input in call
  // order.
  const int width = 1 + static_cast<int>(inputs.size());
  // An entry the routine leaves unwritten keeps -7 and fails the comparison instead of passing as
  // a 0.
  std::vector<double> r(static_cast<std::size_t>(rows)), j(static_cast<std::size_t>(rows * width), -7.0);
  int pos = 0;
  EXPECT_EQ(d->Residuals(r.data(), pos), 0) << name;
  pos = 0;
  EXPECT_EQ(d->Jacobian(j.data(), pos), 0) << name;
  EXPECT_EQ(pos, rows * width) << name;
  int compared = 0;
  for (std::size_t c = 0; c < inputs.size(); ++c) {
    QV_NOTYPE& v = *inputs[c];
    // The step grows with the value but never falls below 1e-5: a temperature of 70 moves by 7e-4,
    // a fraction of 0.2 by 1e-5.
    const double x0 = v.fv(), h = 1e-5 * std::max(1.0, std::fabs(x0));
    std::vector<double> plus(r.size()), minus(r.size());
    v.SetValue(x0 + h);
    pos = 0;
    EXPECT_EQ(d->Residuals(plus.data(), pos), 0) << name;
    v.SetValue(x0 - h);
    pos = 0;
    EXPECT_EQ(d->Residuals(minus.data(), pos), 0) << name;
    // The value must be restored before the next column, or later differences would be taken at a
    // shifted point.
    v.SetValue(x0);
    for (int i = 0; i < rows; ++i) {
      const double central = (plus[static_cast<std::size_t>(i)] - minus[static_cast<std::size_t>(i)]) / (2 * h);
      // Rows lie one after another, so input c of row i is at i * width + 1 + c. With width 9, the
      // first input of row 1 is entry 10.
      const double entry = j[static_cast<std::size_t>(i * width) + 1 + c];
      // The tolerance comes from the row's input entries together, since an entry that is truly 0
      // gives no scale of its own for the rounding of the difference.
      const double scale = brindle::testing::RowScale(&j[static_cast<std::size_t>(i * width) + 1], inputs.size());
      EXPECT_NEAR(entry, central, brindle::testing::RowTolerance(scale, 1e-4)) << name << " row " << i << " column " << c;
      ++compared;
    }
  }
  // The residual is output minus value, so its derivative with respect to its own output is
  // exactly 1.
  for (int i = 0; i < rows; ++i) EXPECT_EQ(j[static_cast<std::size_t>(i * width)], 1.0) << name;
  // The count lets the caller notice an input that silently lost its column, which the loop above
  // would simply not visit.
  return compared;
}

TEST_F(Equilibrium, JacobianRowsAgreeWithCentralDifferences) {
  const double h = Block();
  // Six of these operands' solver variables are not part of x: T, P, the 2, the two segment values
  // and the 40. They are the 6 in the entry counts of the polymer forms.
  const std::vector<Operand> poly{Var(kT), Var(kP), Vars(x), Var(2.0), Vars({3.0, 5.0}), Var(40.0)};
  auto with = [&](std::vector<Operand> tail) {
    std::vector<Operand> p = poly;
    p.insert(p.end(), tail.begin(), tail.end());
    return p;
  };
  struct Case {
    const char* name;
    std::function<int(const char*)> check;
    int entries;  // rows x solver-variable inputs
  };
  auto jac = [](auto tag, std::vector<Operand> operands) {
    using D = typename decltype(tag)::type;
    // Returns a function, so the check runs in the loop below with the case's name in its
    // messages.
    return [operands](const char* name) { return CheckJacobian<D>(operands, name); };
  };
  const int n = kN;
  // The block handle is passed fixed throughout: as a solver variable it would be stepped by a
  // fraction and then name no block. PKVALUESL is thus left with T and P, two entries per row.
  // PYKXP passes its lock as a constant, so its columns are 3 * n for the arrays and 5 for T, P
  // and the three polymer values.
  const std::vector<Case> cases = {
      {"PKVALUES", jac(std::type_identity<QVProc_PKVALUES>{}, {Var(kT), Var(kP), Vars(x), Vars(y), Out(n)}), n * (2 + 2 * n)},
      {"PKVALUESL", jac(std::type_identity<QVProc_PKVALUESL>{}, {Var(kT), Var(kP), Var(h, true), Int(1), Out(n)}), n * 2},
      {"PKVALUESP_MOL", jac(std::type_identity<QVProc_PKVALUESP_MOL>{}, with({Vars(y), Out(n)})), n * (6 + 2 * n)},
      {"PYKX", jac(std::type_identity<QVProc_PYKX>{}, {Vars(y), Vars(x), Vars(eff), Var(0.1), Var(kT), Var(kP), Text("Vapor-Liquid-Liquid"), Out(n)}), n * (3 * n + 3)},
      {"PYKXL", jac(std::type_identity<QVProc_PYKXL>{}, {Var(0.3), Var(0.2), Var(0.9), Var(0.1), Var(kT), Var(kP), Text("BENZENE"), Var(h, true), Int(1), Out()}), 6},
      {"PYKXP", jac(std::type_identity<QVProc_PYKXP>{}, {Vars(y), Vars(x), Vars(eff), Real(0.0), Var(kT), Var(kP), Var(2.0), Vars({3.0}), Var(9.0), Text("Vapor-Liquid"), Out(n)}), n * (3 * n + 5)},
      {"PYKX_MURPHREE", jac(std::type_identity<QVProc_PYKX_MURPHREE>{}, {Vars(y), Vars(x), Vars(eff), Var(0.1), Vars(yin), Var(kT), Var(kP), Text("Vapor-Liquid"), Out(n)}), n * (4 * n + 3)},
      // The lock constant, the name and the liquid number have no column.
      {"PYKX_MURPHREEL", jac(std::type_identity<QVProc_PYKX_MURPHREEL>{}, {Var(0.3), Var(0.2), Var(0.9), Real(0.0), Var(0.4), Var(kT), Var(kP), Text("WATER"), Var(h, true), Int(2), Out()}), 6},
      {"PYKX_MURPHREE_WAT", jac(std::type_identity<QVProc_PYKX_MURPHREE_WAT>{}, {Vars(y), Vars(x), Vars(eff), Vars(yin), Var(kT), Var(kP), Out(n)}), n * (4 * n + 2)},
      {"PYKX_WAT", jac(std::type_identity<QVProc_PYKX_WAT>{}, {Vars(y), Vars(x), Vars(eff), Var(kT), Var(kP), Out(n)}), n * (3 * n + 2)},
      {"PKVALUES_WAT", jac(std::type_identity<QVProc_PKVALUES_WAT>{}, {Var(kT), Var(kP), Vars(x), Vars(y), Out(), Out()}), 2 * (2 + 2 * n)},
      {"PKVALUESP_WAT", jac(std::type_identity<QVProc_PKVALUESP_WAT>{}, with({Vars(y), Out(), Out()})), 2 * (6 + 2 * n)},
      {"PKVALUES_WATL", jac(std::type_identity<QVProc_PKVALUES_WATL>{}, {Var(kT), Var(kP), Var(h, true), Out()}), 2},
      {"PKLWVALUES", jac(std::type_identity<QVProc_PKLWVALUES>{}, {Var(kT), Var(kP), Vars(x), Out()}), 2 + n},
      {"PKLWVALUESP", jac(std::type_identity<QVProc_PKLWVALUESP>{}, with({Out()})), 6 + n},
      {"PKLWVALUEL", jac(std::type_identity<QVProc_PKLWVALUEL>{}, {Var(kT), Var(h, true), Out()}), 1},
      {"PKLLVALUES", jac(std::type_identity<QVProc_PKLLVALUES>{}, {Var(kT), Var(kP), Vars(x), Vars(x2), Out(n)}), n * (2 + 2 * n)},
      {"PKLLVALUESL", jac(std::type_identity<QVProc_PKLLVALUESL>{}, {Var(kT), Var(h, true), Out(n)}), n},
      {"PKLLVALUESP_MOL", jac(std::type_identity<QVProc_PKLLVALUESP_MOL>{}, with({Vars(x2), Out(n)})), n * (6 + 2 * n)},
      {"PFUGA_LIQ", jac(std::type_identity<QVProc_PFUGA_LIQ>{}, {Var(kT), Var(kP), Vars(x), Out(n)}), n * (2 + n)},
      {"PFUGA_VAP", jac(std::type_identity<QVProc_PFUGA_VAP>{}, {Var(kT), Var(kP), Vars(y), Out(n)}), n * (2 + n)},
      {"PFUGA_SOL", jac(std::type_identity<QVProc_PFUGA_SOL>{}, {Var(kT), Var(kP), Vars(x), Out(n)}), n * (2 + n)},
      {"PFUGA_MOL_LIQP", jac(std::type_identity<QVProc_PFUGA_MOL_LIQP>{}, with({Out(n)})), n * (6 + n)},
      {"PFUGA_MOL_VAPP", jac(std::type_identity<QVProc_PFUGA_MOL_VAPP>{}, with({Out(n)})), n * (6 + n)},
      {"PACT_COEFF_LIQ", jac(std::type_identity<QVProc_PACT_COEFF_LIQ>{}, {Var(kT), Var(kP), Vars(x), Out(n)}), n * (2 + n)},
      // The texts are parameters: no columns.
      {"PACT_COEFF_LIQ_UNSYMMETRIC", jac(std::type_identity<QVProc_PACT_COEFF_LIQ_UNSYMMETRIC>{}, {Var(kT), Var(kP), Vars(x), Texts({"WATER", ""}), Out(n)}), n * (2 + n)},
      {"PLOG_RATIO_LIQ", jac(std::type_identity<QVProc_PLOG_RATIO_LIQ>{}, with({Out(), Out()})), 2 * (6 + n)},
      {"PLOG_RATIO_VAP", jac(std::type_identity<QVProc_PLOG_RATIO_VAP>{}, with({Out(), Out()})), 2 * (6 + n)},
      {"PVAP_PRESSURE", jac(std::type_identity<QVProc_PVAP_PRESSURE>{}, {Var(kT), Vars(x), Out()}), 1 + n},
      {"PVAP_PRESSURE3", jac(std::type_identity<QVProc_PVAP_PRESSURE3>{}, {Var(kT), Vars(x), Out()}), 1 + n},
      {"PVAP_PRESSUREW", jac(std::type_identity<QVProc_PVAP_PRESSUREW>{}, {Var(kT), Vars(x), Out()}), 1 + n},
      {"PVAP_PRESSURES", jac(std::type_identity<QVProc_PVAP_PRESSURES>{}, {Var(kT), Out(n)}), n},
  };
  for (const Case& c : cases) EXPECT_EQ(c.check(c.name), c.entries) << c.name;
}

// --------------------------------------------------------- write-back

TEST_F(Equilibrium, TheInitialisingFormWritesItsReturnedInputsBack) {
  // x (not normalised), T, P, activity-coefficient estimates, solutes.
  auto operands = [&](bool fixedEstimate) {
    // The composition sums to 2 and is twice x, so the returned normalised values differ from
    // those passed in and have to be written.
    return std::vector<Operand>{Vars({0.4, 1.0, 0.6}), Var(kT), Var(kP),
                              Vars({1.0, 1.0, 1.0}, fixedEstimate), Texts({"", "water"}), Out()};
  };
  std::vector<double> unsymmetric = Gamma(x);
  // The reference liquid is x without water, already normalised: 0.2 / 0.5 = 0.4 and 0.3 / 0.5 =
  // 0.6.
  unsymmetric[1] /= Gamma({0.4, 0.0, 0.6})[1];

  // Counts notifications only; which variables were written follows from the value checks below.
  struct Counting : QV_Controller {
    void VariableChanged(QV_VarParam*) override { ++changed; }
    int changed = 0;
  } controller;
  hlx::SetProcedureController(&controller);
  CallModel m(operands(false));
  // The first estimate holds a user's value, the others their defaults.
  const QV_Value user = QV_Value::User(XJValue(1.0));
  // The assignment has to be made before the call, since the test checks that writing back keeps
  // the kind of assignment found there.
  ASSERT_EQ(m.At(3, 0).Assign(&user), QV_ASSIGNED);
  auto* d = m.Register<QVProc_PACT_COEFF_LIQ_INIT>();
  int status = -1;
  const double gibbs = Computed(d, 1, status)[0];
  // Cleared before the first assertion that can leave the test, because the controller is a local
  // object. The later calls are then not counted either.
  hlx::SetProcedureController(nullptr);
  ASSERT_EQ(status, 0);
  // Three mole fractions and three estimates make six. T and P are inputs too, but they cause no
  // notification.
  EXPECT_EQ(controller.changed, 2 * kN) << "the controller hears of every variable written";
  double expected = 0.0;
  for (int i = 0; i < kN; ++i) {
    EXPECT_NEAR(m.At(0, i).fv(), x[static_cast<std::size_t>(i)], 1e-15) << "x normalised, element " << i;
    EXPECT_NEAR(m.At(3, i).fv(), unsymmetric[static_cast<std::size_t>(i)], 1e-12) << "estimate " << i;
    // The output is the sum of x times ln of the activity coefficient, built from the normalised x
    // and the returned coefficients.
    expected += x[static_cast<std::size_t>(i)] * std::log(unsymmetric[static_cast<std::size_t>(i)]);
  }
  EXPECT_NEAR(gibbs, expected, 1e-12);
  EXPECT_TRUE(m.At(3, 0).IsUserAssigned()) << "a written value keeps the user's assignment";
  EXPECT_TRUE(m.At(3, 1).IsDefaultAssignment()) << "and a default stays a default";
  // The routine returns "water" as "WATER": texts are parameters, never
  // written, and the blank one stays blank.
  EXPECT_EQ(m.texts[0].ValueText(), "");
  EXPECT_EQ(m.texts[1].ValueText(), "water");

  // Fixed estimates are no solver variables: they keep their values.
  CallModel fixed(operands(true));
  // No controller is set any more; the written values alone show the effect.
  Computed(fixed.Register<QVProc_PACT_COEFF_LIQ_INIT>(), 1, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(fixed.At(3, 1).fv(), 1.0);
  // The composition is still free in this call and is normalised, 1.0 / 2.0 = 0.5, so being fixed
  // holds back only the estimates.
  EXPECT_NEAR(fixed.At(0, 1).fv(), 0.5, 1e-15);

  // A failed call writes nothing.
  CallModel failed({Vars({0.4, 1.0, 0.6}), Var(kT), Var(kP), Vars({1.0, 1.0, 1.0}), Texts({"NITROGEN"}), Out()});
  Computed(failed.Register<QVProc_PACT_COEFF_LIQ_INIT>(), 1, status);
  EXPECT_LT(status, 0);
  // Water's amount is still 1.0 and not 0.5, so not even the normalisation reaches the model when
  // the solute is unknown.
  EXPECT_EQ(failed.At(0, 1).fv(), 1.0);
  EXPECT_EQ(failed.At(3, 1).fv(), 1.0);
}

}  // namespace
