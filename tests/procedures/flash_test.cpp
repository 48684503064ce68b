// Flash procedure declarations: every row's tables and policies, the
// argument layouts and equation counts of worked calls, the call skipping
// and output presetting, and each family of flash routines called through
// its declaration against the property system's own results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fixtures/procedure_call.h"
#include "fixtures/row_call.h"
#include "hlxexp/memory.h"
#include "hlxexp/parameter.h"
#include "procedures/flash.h"
#include "propsys/propsys.h"
#include "support/exports.h"
#include "support/procedure_declaration.h"
#include "types/parameters/globals.h"
#include "types/variables/variable_types.h"

namespace {

// A declaration object with its layout in view.
template <class D>
class Probe : public D {
 public:
  using D::D;
  using D::dimSizes;
  // The qualified call reaches the base class member. An unqualified FirstOutputUnit() here would
  // name this wrapper and recurse without end; the same holds for Units() below.
  int FirstOutputUnit() const { return QV_ProcedureType::FirstOutputUnit(); }
  int Units() const { return QV_ProcedureType::Units(); }
};

// The component names the models of a test take for their lists.
std::vector<const char*>& ComponentNames() {
  // One list shared by the whole test program. CallModel's constructor copies it, so a test must
  // set the names before it builds a model, and a later change does not reach models that already
  // exist.
  static std::vector<const char*> names;
  return names;
}

// A model holding one variable or parameter per argument element of
// declaration D: compositions of n components, the second input array (key
// components or segments) of `extra` elements, and its component list (the
// test's names). Reals start free (solver variables), texts blank.
template <class D>
class CallModel : public QV_ModelTypeEx {
 public:
  // Builds the storage from D's own tables, so one template serves every declaration in the file.
  // A scalar argument gets one element. An array gets n or `extra`, and either may be 0, which
  // leaves an argument with no elements at all.
  CallModel(int n, int extra) {
    QV_StrSetValue names;
    for (const char* c : ComponentNames()) names += c;
    const QV_Value value(names, 1);
    list.Assign(&value);
    bool secondArray = false;
    for (int i = 0; i < D::TotalArgs(); ++i) {
      int size = 1;
      if (D::Dimensions(i) > 0) {
        const bool input = i < D::InputArgs();
        // Only the second and later input arrays take `extra`; output arrays take n, even after a
        // second input array has been seen. QVProc_PFLASH3PHKC with n = 3 and extra = 1 has dims
        // 001001/001110000, so its arrays get 3 and 1 elements on the input side and 3, 3, 3 on
        // the output side.
        size = input && secondArray ? extra : n;
        secondArray = secondArray || input;
      }
      std::vector<QV_VarParam*> e;
      for (int k = 0; k < size; ++k) {
        // Type code 5 is a text argument; the other code in these tables, 4, is a real. Text and
        // SetInputs cast the stored pointers back by the same split, so the two must stay in step.
        if (D::Type(i) == 5)
          e.push_back(&texts.emplace_back(true));
        else
          e.push_back(&reals.emplace_back(true));
      }
      args.push_back(e);
    }
  }
  // The cast is unchecked: `arg` must be a real argument of D, counted over inputs and then
  // outputs, and `k` must lie within the size the constructor gave it.
  QV_NOTYPE& Real(int arg, int k = 0) { return static_cast<QV_NOTYPE&>(*args[Index(arg)][Index(k)]); }
  void Text(int arg, const char* text, int k = 0) {
    const QV_Value v(text, 0u);
    // As with Real, the cast trusts the caller, here that `arg` is a text argument of D. For the
    // three-phase forms that is 3, and also 4 and 5 for those with key components.
    static_cast<QV_STRINGPARAMETER&>(*args[Index(arg)][Index(k)]).AssignAlways(&v);
  }
  // The values of the real input elements in argument order (the given
  // pair and the composition); later ones keep 0.
  void SetInputs(const std::vector<double>& values) {
    // One running index crosses argument borders, and text arguments are stepped over without
    // using up a value. {25, 1, 0.5, 0.5} on QVProc_PFLASH3KC therefore fills arguments 0 and 1
    // and both elements of argument 2. Values beyond the last real input are ignored.
    std::size_t next = 0;
    for (int i = 0; i < D::InputArgs(); ++i)
      if (D::Type(i) == 4)
        for (QV_VarParam* v : args[Index(i)])
          if (next < values.size()) static_cast<QV_NOTYPE*>(v)->SetValue(values[next++]);
  }
  // The number of components of a call given these input values.
  static int Components(const std::vector<double>& values) {
    // The composition follows one leading scalar when argument 1 is already the array, else two.
    // {1.0, 0.4, 0.6} for QVProc_PBUBT gives 3 - 1 = 2 components; {100, 1, 0.4, 0.6} for
    // QVProc_PFLASH gives 4 - 2 = 2. The input must hold nothing after the composition.
    return static_cast<int>(values.size()) - (D::Dimensions(1) > 0 ? 1 : 2);
  }
  // Fixes every real input: no solver variable among the inputs.
  void FixInputs() {
    // Call this before the counting pass and before Register, since both take their columns from
    // the specification the variables have at that moment.
    for (int i = 0; i < D::InputArgs(); ++i)
      if (D::Type(i) == 4)
        for (QV_VarParam* v : args[Index(i)]) static_cast<QV_NOTYPE*>(v)->SPEC().SetSpec(QV_SPECFIXED);
  }
  template <class Decl>
  void Describe(Decl& d) {
    // Passes the arguments in table order, inputs first, which is the order the declaration lays
    // them out in. It is a template because it serves both the counting object in Lay and the call
    // object that RegisterInPattern hands to Register's lambda.
    for (int i = 0; i < D::TotalArgs(); ++i) {
      const std::vector<QV_VarParam*>& e = args[Index(i)];
      if (D::Dimensions(i) == 0) {
        d.Argument(*e[0]);
        continue;
      }
      // An array is opened without an item, then sized, then filled element by element. The size
      // is also given for an empty array, so that its dimension slot reads 0; the cases without
      // components check exactly that.
      d.Argument();
      d.SetDimensionSize(static_cast<int>(e.size()));
      for (QV_VarParam* v : e) d.Element(*v);
    }
  }
  // The pattern object, as a model's JacPattern makes it: two passes, then
  // its equations under "Proc_flash" in group 1.
  Probe<D>* Register() {
    // The caller ends the use of the returned object with Release(). The object refers to this
    // model's variables through its argument items, so it must not be used once the model is gone.
    auto* d = new Probe<D>(false, 100, &list);
    int count = 0;
    status = procedure_fixture::RegisterInPattern(*this, *d, [&](auto& call) { Describe(call); }, "Proc_flash", 4242,
                                                  0, count, rows, cols);
    return d;
  }
  // The routine's values: each output variable less its residual.
  int Results(QV_ProcedureType& d, std::vector<double>& out) {
    // A residual is the output variable minus the routine's value, so subtracting it from the
    // variable gives the value back. With an output at 123 and a residual of 123 - v, the result
    // is v whatever the variable held. Look at the returned status before using the numbers.
    out.assign(static_cast<std::size_t>(d.outputCount), 0.0);
    int pos = 0;
    const int r = d.Residuals(out.data(), pos);
    // argItems holds the input items first and the output items after them, so output j sits at
    // inputItemCount + j. This is an item index, not a buffer unit: a text counts once here.
    for (int j = 0; j < d.outputCount; ++j) out[Index(j)] = d.argItems[d.inputItemCount + j]->Real() - out[Index(j)];
    return r;
  }
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

  QV_COMPONENTLISTNAME list;
  // A deque keeps its elements in place while emplace_back adds more. `args` stores raw pointers
  // to them, and a vector would invalidate those pointers when it grew.
  std::deque<QV_NOTYPE> reals;
  std::deque<QV_STRINGPARAMETER> texts;
  // Indexed by argument, then by element, with inputs before outputs. The pointers lead into
  // `reals` and `texts`, which own the objects.
  std::vector<std::vector<QV_VarParam*>> args;
  std::vector<int> rows, cols;
  int status = 0;
};

// Reads the library's own count of calls to a routine. The count runs on across tests, so take a
// difference between two readings. If the symbol cannot be found both readings are -1, and a test
// that expects a difference of 1 fails.
int Calls(const char* routine) {
  auto calls = reinterpret_cast<int (*)(const char*)>(hlx::ProcedureLibrarySymbol("vpq", "HlxProcLibCalls"));
  return calls != nullptr ? calls(routine) : -1;
}
// Makes the named routine report `ifail` until it is set back with 0, so every use needs its
// matching reset. The assertion returns from this helper only and does not stop the calling test.
void Fail(const char* routine, int ifail) {
  auto fail = reinterpret_cast<void (*)(const char*, int)>(hlx::ProcedureLibrarySymbol("vpq", "HlxProcLibFail"));
  ASSERT_NE(fail, nullptr);
  fail(routine, ifail);
}

// Points the host at the library folder before each test, because the routines are looked up there
// when called. Names are cleared afterwards so that a test which sets none starts from an empty
// list and does not inherit its predecessor's.
class FlashProcedures : public ::testing::Test {
 protected:
  void SetUp() override { hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER); }
  void TearDown() override { ComponentNames().clear(); }
  // The component list of the models made from now on.
  void UseComponents(const std::vector<const char*>& names) { ComponentNames() = names; }
};

// ------------------------------------------------------------------ rows

TEST(FlashDeclarations, EveryRowHasItsRoutineTablesAndPolicies) {
// Expands once for each entry of the procedure list, pairing the class name as text with the facts
// read from its tables. The trailing parameters of the list are accepted and ignored.
#define FLASH_FACTS(NAME, ROW, ...) {#NAME, row_call::FactsOf<NAME, ROW>(100, true)},
  const row_call::NamedFacts rows = {BRINDLE_FLASH_PROCEDURES(FLASH_FACTS)};
#undef FLASH_FACTS
  // Each string has one digit per argument. `counts` is inputs/outputs/slots, with one slot per
  // array argument: 001/11000 has three arrays, hence 3/5/3. isVar cannot be derived from the
  // types: the key-component rows give 111001 for 444555, so their last text input is flagged
  // while the two before it are not.
  struct Expected {
    const char *name, *routine, *counts, *isVar, *dims, *types;
    bool preset;
  } expected[] = {
      {"QVProc_PFLASH", "XJ55IF_gpi2fe", "3/5/3", "111", "001/11000", "444/44444", true},
      {"QVProc_PFLASHPH", "XJ55IF_gpi2ph", "3/6/3", "111", "001/001100", "444/444444", true},
      {"QVProc_PFLASHPV", "XJ55IF_gpi2pv", "3/5/3", "111", "001/01100", "444/44444", true},
      {"QVProc_PFLASHTV", "XJ55IF_gpi2tv", "3/5/3", "111", "001/01100", "444/44444", true},
      {"QVProc_PFLASHTH", "XJ55IF_gpi2th", "3/6/3", "111", "001/001100", "444/444444", true},
      {"QVProc_PFLASHP_MOL", "XJ55IF_gpipfl2", "6/5/4", "111111", "001010/11000", "444444/44444", true},
      {"QVProc_PFLASHPHP", "XJ55IF_gpip2ph", "6/6/4", "111111", "001010/001100", "444444/444444", true},
      {"QVProc_PFLASHPVP", "XJ55IF_gpip2pv", "6/5/4", "111111", "001010/01100", "444444/44444", true},
      {"QVProc_PFLASHTVP", "XJ55IF_gpip2tv", "6/5/4", "111111", "001010/01100", "444444/44444", true},
      {"QVProc_PFLASH3", "XJ55IF_gpi3fh", "4/8/4", "1110", "0010/11100000", "4445/44444444", true},
      {"QVProc_PFLASH3PH", "XJ55IF_gpi3ph", "4/9/4", "1110", "0010/001110000", "4445/444444444", true},
      {"QVProc_PFLASH3PV", "XJ55IF_gpi3pv", "4/8/4", "1110", "0010/01110000", "4445/44444444", true},
      {"QVProc_PFLASH3TV", "XJ55IF_gpi3tv", "4/8/4", "1110", "0010/01110000", "4445/44444444", true},
      {"QVProc_PFLASH3TH", "XJ55IF_gpi3th", "4/9/4", "1110", "0010/001110000", "4445/444444444", true},
      {"QVProc_PFLASH3P_MOL", "XJ55IF_gpipfl3", "6/8/5", "111111", "001010/11100000", "444444/44444444", false},
      {"QVProc_PFLASH3PHP", "XJ55IF_gpip3ph", "6/9/5", "111111", "001010/001110000", "444444/444444444", false},
      {"QVProc_PFLASH3PVP", "XJ55IF_gpip3pv", "6/8/5", "111111", "001010/01110000", "444444/44444444", false},
      {"QVProc_PFLASH3TVP", "XJ55IF_gpip3tv", "6/8/5", "111111", "001010/01110000", "444444/44444444", false},
      {"QVProc_PFLASH3KC", "XJ55IF_gpi3fhkc", "6/8/5", "111001", "001001/11100000", "444555/44444444", true},
      {"QVProc_PFLASH3PHKC", "XJ55IF_gpi3phkc", "6/9/5", "111001", "001001/001110000", "444555/444444444", true},
      {"QVProc_PFLASH3PVKC", "XJ55IF_gpi3pvkc", "6/8/5", "111001", "001001/01110000", "444555/44444444", true},
      {"QVProc_PFLASH3TVKC", "XJ55IF_gpi3tvkc", "6/8/5", "111001", "001001/01110000", "444555/44444444", true},
      {"QVProc_PFLASH3THKC", "XJ55IF_gpi3thkc", "6/9/5", "111001", "001001/001110000", "444555/444444444", true},
      {"QVProc_PBUBT", "XJ55IF_gpibtx", "2/1/1", "11", "01/0", "44/4", false},
      {"QVProc_PDEWT", "XJ55IF_gpidtx", "2/1/1", "11", "01/0", "44/4", false},
  };
  // The loop pairs the two tables by position, so a different length has to stop the test here. A
  // procedure added to the list needs an entry above, at the same place.
  ASSERT_EQ(rows.size(), std::size(expected));
  // Used only in the block that is left out on Windows, hence the attribute.
  [[maybe_unused]] const std::set<std::string>& exported = brindle::testing::ExportedNames();
  // "in/out/slots"; the tables split into inputs and outputs at the "/".
  const auto split = [](const std::string& t, int in) {
    // The slash must stand right after the last input digit, which ties each table to the input
    // count. For "001/11000" and 3 inputs it is at position 3, and "00111000" is returned.
    EXPECT_EQ(t.find('/'), static_cast<std::size_t>(in)) << t;
    std::string digits = t;
    std::erase(digits, '/');
    return digits;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& [name, facts] = rows[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(name, e.name);
    int in = -1, out = -1, slots = -1;
    ASSERT_EQ(std::sscanf(e.counts, "%d/%d/%d", &in, &out, &slots), 3) << e.counts;
    // Every row answers the component list it was given, with no forced
    // call, write-back or derivatives.
    row_call::ExpectFacts(facts,
                          {.routine = e.routine, .library = "vpq", .nIn = in, .nOut = out, .slots = slots,
                           .types = split(e.types, in), .dims = split(e.dims, in), .isVar = e.isVar,
                           .listed = true, .preset = e.preset, .postset = false, .always = false,
                           .derivatives = false, .mode = 100},
                          e.name);
#if !defined(_WIN32)  // a DLL exports no function-local static
    // Looks for the tables under their full names, such as QVProc_PFLASH::Type(int)::iTypes.
    // Renaming one of these local statics, or hiding its symbol, fails here.
    for (const char* table : {"::Type(int)::iTypes", "::Dimensions(int)::nDims", "::IsVariableInput(int)::bIsVar"})
      EXPECT_TRUE(exported.contains(name + table)) << table << " is not exported";
#endif
  }
}

// ---------------------------------------------------------------- layouts

struct Layout {
  // Units measure the argument buffer. A real takes one and, by the expected figures below, a text
  // takes five: three-phase (P, H) with 3 components has 2 + 3 + 5 = 10 before its first output,
  // and 15 output reals bring it to 25. inputValues counts a text once, giving 6 for the same
  // call.
  int equations = 0, nonZeros = 0, firstOutput = 0, units = 0, inputValues = 0;
  std::string dims, labels;
};

// The counting pass and the pattern of a call of D; all real inputs solver
// variables unless `fixed`.
template <class D>
Layout Lay(int n, int extra, bool fixed) {
  // Counts with one object and registers with another, then compares the two. The specifications
  // must be settled before either, and no routine is called, so the layouts can be checked without
  // a usable component list.
  Layout l;
  CallModel<D> m(n, extra);
  if (fixed) m.FixInputs();
  {
    // The counting object stays in its own block so that it is gone before Register builds the
    // pattern object for the same model.
    Probe<D> counting(true, 100, &m.list);
    m.Describe(counting);
    m.BeginSetUp();
    l.nonZeros = counting.NZAndEqnContribution(&m, 1, l.equations);
  }
  Probe<D>* d = m.Register();
  EXPECT_EQ(m.status, 0);
  l.firstOutput = d->FirstOutputUnit();
  l.units = d->Units();
  l.inputValues = d->inputValueCount;
  int slots = 0;
  // Dimensions is 0 or 1 for each argument, so the sum is the number of array arguments and with
  // it the number of dimSizes entries worth reading.
  for (int i = 0; i < D::TotalArgs(); ++i) slots += D::Dimensions(i);
  for (int s = 0; s < slots; ++s) l.dims += (s > 0 ? "," : "") + std::to_string(d->dimSizes[s]);
  // "Proc_flash" is ten characters long, so the substring leaves just the index part, such as
  // [3_2]. The prefix itself is checked for each equation below.
  for (const auto& e : m.Equations()) l.labels += (l.labels.empty() ? "" : " ") + e.label.substr(10);
  EXPECT_EQ(static_cast<int>(m.Equations().size()), l.equations);
  for (const auto& e : m.Equations()) EXPECT_EQ(e.label.substr(0, 10), "Proc_flash");
  d->Release();
  return l;
}

// There is one equation per output element, and each has an entry for its own output and one per
// real input that is a solver variable. Two-phase (T, P) with 3 components gives 3 + 3 + 1 + 1 + 1
// = 9 equations and 9 * (5 + 1) = 54 entries. With the inputs fixed only the output's own entry
// remains, as in the 10 and 10 of the last case.
TEST_F(FlashProcedures, WorkedCallsLayTheirArgumentsOutAndCountTheirEquations) {
  struct Case {
    const char* what;
    // A plain function pointer lets one table hold instances of Lay for different declarations.
    Layout (*lay)(int, int, bool);
    int n, extra;
    bool fixed;
    Layout expected;
  } cases[] = {
      {"two-phase (T, P), 3 components", Lay<QVProc_PFLASH>, 3, 0, false, {9, 54, 5, 14, 5, "3,3,3", ""}},
      {"three-phase (P, H), 3 components", Lay<QVProc_PFLASH3PH>, 3, 0, false,
       {15, 90, 10, 25, 6, "3,3,3,3", "[1] [2] [3_1] [3_2] [3_3] [4_1] [4_2] [4_3] [5_1] [5_2] [5_3] [6] [7] [8] [9]"}},
      {"three-phase (P, VF), 3 components", Lay<QVProc_PFLASH3PV>, 3, 0, false, {14, 84, 10, 24, 6, "3,3,3,3", ""}},
      {"three-phase (P, H), 1 component", Lay<QVProc_PFLASH3PH>, 1, 0, false,
       {9, 36, 8, 17, 4, "1,1,1,1", "[1] [2] [3_1] [4_1] [5_1] [6] [7] [8] [9]"}},
      {"three-phase (P, H), no component", Lay<QVProc_PFLASH3PH>, 0, 0, false,
       {6, 18, 7, 13, 3, "0,0,0,0", "[1] [2] [6] [7] [8] [9]"}},
      {"three-phase (P, VF), no component", Lay<QVProc_PFLASH3PV>, 0, 0, false,
       {5, 15, 7, 12, 3, "0,0,0,0", "[1] [5] [6] [7] [8]"}},
      // No key component: KEYCOMPSA still holds its element "0".
      {"key components (P, H), 3 components, element 0 only", Lay<QVProc_PFLASH3PHKC>, 3, 1, false,
       {15, 90, 20, 35, 8, "3,1,3,3,3", ""}},
      {"key components (T, P), 1 component, 2 keys", Lay<QVProc_PFLASH3KC>, 1, 3, false,
       {8, 32, 28, 36, 8, "1,3,1,1,1", "[1_1] [2_1] [3_1] [4] [5] [6] [7] [8]"}},
      {"polymer three-phase (T, P), 3 components, 2 segments", Lay<QVProc_PFLASH3P_MOL>, 3, 2, false,
       {14, 140, 9, 23, 9, "3,2,3,3,3", ""}},
      {"polymer three-phase (P, H), 3 components, 2 segments", Lay<QVProc_PFLASH3PHP>, 3, 2, false,
       {15, 150, 9, 24, 9, "3,2,3,3,3", ""}},
      {"polymer three-phase (T, P), no segment", Lay<QVProc_PFLASH3P_MOL>, 3, 0, false, {14, 112, 7, 21, 7, "3,0,3,3,3", ""}},
      {"two-phase (T, H), 3 components", Lay<QVProc_PFLASHTH>, 3, 0, false,
       {10, 60, 5, 15, 5, "3,3,3", "[1] [2] [3_1] [3_2] [3_3] [4_1] [4_2] [4_3] [5] [6]"}},
      {"two-phase (T, H), no component", Lay<QVProc_PFLASHTH>, 0, 0, false, {4, 12, 2, 6, 2, "0,0,0", "[1] [2] [5] [6]"}},
      {"bubble point, 3 components", Lay<QVProc_PBUBT>, 3, 0, false, {1, 5, 4, 5, 4, "3", "[1]"}},
      {"bubble point, no solver input", Lay<QVProc_PBUBT>, 3, 0, true, {1, 1, 4, 5, 4, "3", "[1]"}},
      {"two-phase (T, H), no solver input", Lay<QVProc_PFLASHTH>, 3, 0, true, {10, 10, 5, 15, 5, "3,3,3", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Layout l = c.lay(c.n, c.extra, c.fixed);
    EXPECT_EQ(l.equations, c.expected.equations);
    EXPECT_EQ(l.nonZeros, c.expected.nonZeros);
    EXPECT_EQ(l.firstOutput, c.expected.firstOutput) << "FinalizeConstruction's first output unit";
    EXPECT_EQ(l.units, c.expected.units) << "FinalizeConstruction's units";
    EXPECT_EQ(l.inputValues, c.expected.inputValues);
    EXPECT_EQ(l.dims, c.expected.dims);
    // An empty string means that the labels are not compared for this case. Labels carry the
    // output argument's number, so an empty array leaves a gap: (P, VF) without components goes
    // from [1] to [5].
    if (!c.expected.labels.empty()) {
      EXPECT_EQ(l.labels, c.expected.labels);
    }
  }
}

// ----------------------------------------------------------- the routines

std::vector<double> Cat(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
// Outputs come as head, vapour and liquid compositions, mid, then the two enthalpies. `head` takes
// the scalars that a form returns before its arrays and `mid` those between arrays and enthalpies,
// so (T, P) has the vapour fraction in `mid` while (P, H) has temperature and vapour fraction in
// `head`.
std::vector<double> Two(const propsys::Flash2& r, std::initializer_list<double> head, std::initializer_list<double> mid = {}) {
  return Cat({head, r.y, r.x, mid, {r.hv, r.hl}});
}

// Calls declaration D over (a, b, z) and answers the routine's values.
template <class D>
std::vector<double> CallThrough(const std::vector<double>& in, int& status) {
  // Texts stay blank and inputs after the composition stay at 0, so this suits forms without text
  // arguments. The 2 sizes the second input array of the polymer forms and has no effect on the
  // others.
  CallModel<D> m(CallModel<D>::Components(in), 2);
  m.SetInputs(in);
  Probe<D>* d = m.Register();
  std::vector<double> out;
  status = m.Results(*d, out);
  d->Release();
  return out;
}

TEST_F(FlashProcedures, TwoPhaseRoutinesGiveThePropertySystemsFlash) {
  UseComponents({"BENZENE", "TOLUENE"});
  propsys::System s;
  ASSERT_EQ(propsys::System::make({"BENZENE", "TOLUENE"}, s), propsys::Status::ok);
  const std::vector<double> z{0.4, 0.6};
  propsys::Flash2 tp;
  ASSERT_EQ(s.flash2(propsys::Spec::tp, 100.0, 1.0, z, tp, false), propsys::Status::ok);
  // Both phases must be present. With a single phase the vapour fraction would sit at its limit
  // and would no longer determine the temperature or pressure that the other forms have to find.
  ASSERT_EQ(tp.phases, 2);
  // Every form, given the pair that the (T, P) flash implies, returns its
  // state in the order of its outputs; the polymer forms treat the
  // polymer inputs as inert.
  const std::vector<double> asTP = Two(tp, {}, {tp.vf});
  // The head holds what each form solves for. Given P and H it returns the temperature and the
  // vapour fraction; the forms given a vapour fraction return only the other variable, 100 or 1.
  const std::vector<double> asPH = Two(tp, {100.0, tp.vf});
  const std::vector<double> asVF = Two(tp, {100.0});
  const std::vector<double> asTV = Two(tp, {1.0});
  const std::vector<double> asTH = Two(tp, {1.0, tp.vf});
  struct Case {
    const char* what;
    std::vector<double> (*run)(const std::vector<double>&, int&);
    double a, b;
    const std::vector<double>& expected;
  } cases[] = {
      {"T, P", CallThrough<QVProc_PFLASH>, 100.0, 1.0, asTP},       {"P, H", CallThrough<QVProc_PFLASHPH>, 1.0, tp.h(), asPH},
      {"P, VF", CallThrough<QVProc_PFLASHPV>, 1.0, tp.vf, asVF},    {"T, VF", CallThrough<QVProc_PFLASHTV>, 100.0, tp.vf, asTV},
      {"T, H", CallThrough<QVProc_PFLASHTH>, 100.0, tp.h(), asTH},  {"polymer T, P", CallThrough<QVProc_PFLASHP_MOL>, 100.0, 1.0, asTP},
      {"polymer P, H", CallThrough<QVProc_PFLASHPHP>, 1.0, tp.h(), asPH},
      {"polymer P, VF", CallThrough<QVProc_PFLASHPVP>, 1.0, tp.vf, asVF},
      {"polymer T, VF", CallThrough<QVProc_PFLASHTVP>, 100.0, tp.vf, asTV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A start value that no check accepts, so a status left unset cannot pass for success.
    int status = -9;
    const std::vector<double> got = c.run({c.a, c.b, z[0], z[1]}, status);
    ASSERT_EQ(status, 0);
    // Sizes must agree before the loop indexes both vectors. The tolerance below is absolute near
    // zero and relative for large values: an expected 100 allows about 1e-5.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.expected[k], 1e-7 * (1 + std::fabs(c.expected[k]))) << k;
  }
}

TEST_F(FlashProcedures, BubbleAndDewTemperaturesAreThePropertySystems) {
  UseComponents({"BENZENE", "TOLUENE"});
  propsys::System s;
  ASSERT_EQ(propsys::System::make({"BENZENE", "TOLUENE"}, s), propsys::Status::ok);
  const std::vector<double> x{0.4, 0.6};
  propsys::Flash2 bubble, dew;
  ASSERT_EQ(s.bubble_temperature(1.0, x, bubble, false), propsys::Status::ok);
  ASSERT_EQ(s.dew_temperature(1.0, x, dew, false), propsys::Status::ok);
  // Given the same arguments, the two declarations differ only in the routine.
  using Runner = std::vector<double> (*)(const std::vector<double>&, int&);
  // The pair type is spelled out because the braced list needs a single element type, and a
  // template function's name gives none until it is converted to a pointer.
  for (auto [run, expected] : {std::pair<Runner, double>{CallThrough<QVProc_PBUBT>, bubble.t},
                               std::pair<Runner, double>{CallThrough<QVProc_PDEWT>, dew.t}}) {
    int status = -9;
    std::vector<double> got = run({1.0, x[0], x[1]}, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0], expected, 1e-9);
  }
  // A check that does not rest on the property system agreeing with itself: near atmospheric
  // pressure pure benzene boils at roughly 80 °C and pure toluene at roughly 111 °C, so the
  // mixture's two temperatures must lie between them, bubble below dew.
  EXPECT_GT(bubble.t, 80.0);
  EXPECT_LT(bubble.t, dew.t);
  EXPECT_LT(dew.t, 111.0);
}

std::vector<double> Three(const propsys::Flash3& r, std::initializer_list<double> head,
                          std::initializer_list<double> mid) {
  // The same scheme as Two with a second liquid. For 2 components and an empty head, positions 0-1
  // are y, 2-3 x1, 4-5 x2, 6 the vapour fraction, 7 the second liquid's fraction and 8-10 the
  // enthalpies. Later tests index results by these positions.
  return Cat({head, r.y, r.x1, r.x2, mid, {r.hv, r.hl1, r.hl2}});
}

TEST_F(FlashProcedures, WaterAndBenzeneSplitIntoTwoLiquidsByTheirRule) {
  UseComponents({"WATER", "BENZENE"});
  propsys::System s;
  ASSERT_EQ(propsys::System::make({"WATER", "BENZENE"}, s), propsys::Status::ok);
  const std::vector<double> z{0.5, 0.5};
  using propsys::LiquidId;
  using propsys::Rigor;
  auto direct = [&](Rigor rigor, LiquidId id, std::vector<std::string> keys) {
    propsys::Flash3 f;
    EXPECT_EQ(s.flash3(propsys::Spec::tp, 25.0, 1.0, z, rigor, id, keys, f, false), propsys::Status::ok);
    return f;
  };
  const propsys::Flash3 decant = direct(Rigor::decant, LiquidId::density, {});
  const propsys::Flash3 full = direct(Rigor::full, LiquidId::density, {});
  // The first key is blank because the declaration's key array begins with an element "0" that the
  // models leave empty. The real key therefore goes second, both here and in the call below.
  const propsys::Flash3 keyed = direct(Rigor::full, LiquidId::key_components, {"", "BENZENE"});
  ASSERT_EQ(decant.phases, 2);
  // These two conditions make the cases tell the rules apart. By density the water-rich liquid
  // comes second, by key component the benzene-rich one does, so a call that ignored its method
  // could not match both.
  ASSERT_GT(decant.x2[0], 0.99) << "the free water";
  ASSERT_GT(keyed.x2[1], 0.99) << "the benzene, richer in the key component";
  // A null method selects the form without key components; any other value, even with an empty
  // key, selects the one that takes them. The mixed spellings check that texts are matched without
  // regard to case.
  struct Case {
    const char* what;
    const char *rigor, *method, *key;
    const propsys::Flash3& expected;
  } cases[] = {
      {"DECANT", "DECANT", nullptr, nullptr, decant},
      {"decant, any case", "decant", nullptr, nullptr, decant},
      {"FULL", "FULL", nullptr, nullptr, full},
      {"FULL, density", "FULL", "Density", "", full},
      {"FULL, key components", "FULL", "key components", "benzene", keyed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> got;
    int status = -9;
    if (c.method == nullptr) {
      CallModel<QVProc_PFLASH3> m(2, 0);
      m.SetInputs({25.0, 1.0, z[0], z[1]});
      m.Text(3, c.rigor);
      auto* d = m.Register();
      status = m.Results(*d, got);
      d->Release();
    } else {
      CallModel<QVProc_PFLASH3KC> m(2, 2);
      m.SetInputs({25.0, 1.0, z[0], z[1]});
      m.Text(3, c.rigor);
      m.Text(4, c.method);
      m.Text(5, c.key, 1);  // element "0" keeps the blank default
      auto* d = m.Register();
      status = m.Results(*d, got);
      d->Release();
    }
    ASSERT_EQ(status, 0);
    const std::vector<double> expected = Three(c.expected, {}, {c.expected.vf, c.expected.lf2});
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-9 * (1 + std::fabs(expected[k]))) << k;
  }

  // The other given pairs return the same state; the polymer form, which
  // takes no rigour, settles the free water of a list that holds it.
  const std::vector<double> inPH{1.0, decant.h(), z[0], z[1]};
  int status = -9;
  std::vector<double> got = CallThrough<QVProc_PFLASH3PHP>(inPH, status);
  ASSERT_EQ(status, 0);
  const std::vector<double> expected = Three(decant, {25.0, decant.vf}, {decant.lf2});
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-6 * (1 + std::fabs(expected[k]))) << k;
}

TEST_F(FlashProcedures, RoutinesReadTextsAtEveryCallAndRefuseWhatDoesNotFit) {
  UseComponents({"WATER", "BENZENE"});
  CallModel<QVProc_PFLASH3> m(2, 0);
  m.SetInputs({80.0, 1.01325, 0.5, 0.5});
  m.Text(3, "DECANT");
  auto* d = m.Register();
  std::vector<double> decant, full, bad;
  ASSERT_EQ(m.Results(*d, decant), 0);
  // Read after the first call, so the difference below covers the second one alone. No number
  // changes in between: the changed text by itself must be enough to prevent the skip.
  const int before = Calls("XJ55IF_gpi3fh");
  m.Text(3, "FULL");
  ASSERT_EQ(m.Results(*d, full), 0);
  EXPECT_EQ(Calls("XJ55IF_gpi3fh") - before, 1) << "a new rigour is a new call";
  // Index 5 is the benzene fraction of the second liquid: y and x1 take two places each, then
  // comes water and then benzene.
  EXPECT_NEAR(decant[2 * 2 + 1], 0.0, 1e-12) << "DECANT: the second liquid is pure water";
  EXPECT_NE(decant, full);
  m.Text(3, "SOMETIMES");
  EXPECT_LT(m.Results(*d, bad), 0) << "an unknown rigour fails the call";
  d->Release();

  // A key component the list does not hold fails the key-component flash.
  CallModel<QVProc_PFLASH3KC> k(2, 2);
  k.SetInputs({25.0, 1.0, 0.5, 0.5});
  k.Text(3, "FULL");
  k.Text(4, "Key components");
  // Element 1 is the first real key. Element 0 stays blank, as in a model that names its keys from
  // 1.
  k.Text(5, "TOLUENE", 1);
  auto* kd = k.Register();
  EXPECT_LT(k.Results(*kd, bad), 0);
  kd->Release();

  // A call sized for another component list than the host's fails.
  UseComponents({"WATER", "BENZENE", "TOLUENE"});
  // The composition has 2 elements while the component list now holds 3 names. The mismatch is
  // reported as a negative status by the call itself; registering the procedure does not reject
  // it.
  CallModel<QVProc_PFLASH> two(2, 0);
  two.SetInputs({80.0, 1.0, 0.5, 0.5});
  auto* td = two.Register();
  EXPECT_LT(two.Results(*td, bad), 0);
  td->Release();
}

// The three-phase polymer forms take no rigour (the free-water and the
// three-phase models call them alike): they settle the same free water as
// "DECANT" where the list holds the component WATERID names, and split the
// liquid in full, the denser second, where it does not.
TEST_F(FlashProcedures, DecantSettlesTheComponentTheWaterIdentifierNames) {
  UseComponents({"WATER", "BENZENE"});
  QV_ModelTypeEx owner;
  QV_Global<QV_STRINGPARAMETER> waterId;
  // Puts the identifier where the routines look it up by name. It is shared by everything that
  // runs while it exists, so the test releases the globals at its end to keep it from later tests.
  waterId.AddProperty(&owner, "WATERID", nullptr, QV_DIRNONE, false);
  propsys::System sys;
  ASSERT_EQ(propsys::System::make({"WATER", "BENZENE"}, sys), propsys::Status::ok);
  propsys::Flash3 full;
  const std::vector<double> z{0.5, 0.5};
  ASSERT_EQ(sys.flash3(propsys::Spec::tp, 25.0, 1.0, z, propsys::Rigor::full, propsys::LiquidId::density, {},
                       full, false),
            propsys::Status::ok);
  ASSERT_GT(full.x2[0], 0.99) << "the water, the denser";
  // Without this the test could not tell the two rules apart: decanting gives exactly 0 benzene in
  // the water, and a full split must differ from that by more than the tolerances used below.
  ASSERT_GT(full.x2[1], 1e-5) << "a full split leaves some benzene in it";
  // `status` holds only the sign expected of a DECANT call. A blank identifier falls back to
  // water, " Benzene " matches despite its spaces and case, and TOLUENE fails because it is not in
  // the list.
  struct Case {
    const char* id;
    int status;
    double water, benzene;  // the second liquid
  } cases[] = {{"", 0, 1.0, 0.0}, {"water", 0, 1.0, 0.0}, {" Benzene ", 0, 0.0, 1.0}, {"TOLUENE", -1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("WATERID \"") + c.id + "\"");
    const QV_Value v(c.id, 0u);
    (*waterId).AssignAlways(&v);
    CallModel<QVProc_PFLASH3> m(2, 0);
    m.SetInputs({25.0, 1.0, 0.5, 0.5});
    m.Text(3, "DECANT");
    auto* d = m.Register();
    std::vector<double> got;
    const int status = m.Results(*d, got);
    d->Release();
    EXPECT_EQ(status < 0 ? -1 : 0, c.status);
    if (status < 0 || c.status < 0) continue;
    // Places 4 and 5 are the second liquid's composition and place 7 its share. The share is
    // checked too, because a pure composition alone could belong to a liquid that is not there.
    EXPECT_NEAR(got[4], c.water, 1e-12);
    EXPECT_NEAR(got[5], c.benzene, 1e-12);
    EXPECT_GT(got[7], 0.3) << "a second liquid settles";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("polymer form, WATERID \"") + c.id + "\"");
    const QV_Value v(c.id, 0u);
    (*waterId).AssignAlways(&v);
    int status = -9;
    const std::vector<double> got = CallThrough<QVProc_PFLASH3P_MOL>({25.0, 1.0, 0.5, 0.5}, status);
    ASSERT_EQ(status, 0);
    // For TOLUENE the polymer form does not fail as DECANT does. It returns the full split, so
    // that case is compared with `full` and its status must still be 0.
    const bool listed = c.status == 0;
    EXPECT_NEAR(got[4], listed ? c.water : full.x2[0], 1e-9);
    EXPECT_NEAR(got[5], listed ? c.benzene : full.x2[1], 1e-9);
  }
  hlx::ReleaseGlobals();
}

// The same routines asked for their derivatives (call type 4), as a
// declaration that declares them would ask: the analytic Jacobian block
// agrees with the finite differences of the declaration as it stands.
template <const auto& Row>
constexpr auto Analytic() {
  // Copies the row at compile time and changes one policy, so the copy keeps the routine, tables
  // and argument counts of the original and the two Jacobian blocks can be compared entry by
  // entry.
  auto r = Row;
  r.returnsDerivatives = true;
  return r;
}
// Named constants at namespace scope, because a reference template parameter needs an object with
// static storage; the temporary that Analytic returns could not be used directly.
inline constexpr auto kAnalyticFLASH3PH = Analytic<brindle::flash::kPFLASH3PH>();
inline constexpr auto kAnalyticFLASH3KC = Analytic<brindle::flash::kPFLASH3KC>();
inline constexpr auto kAnalyticDEWT = Analytic<brindle::flash::kPDEWT>();
// The class passes itself as the first template argument, as the declarations expect. Inherited
// constructors keep the access they have in the base, so Probe can use them although this using
// line stands in the private part.
class AnalyticFLASH3PH : public QV_ProcedureDeclaration<AnalyticFLASH3PH, kAnalyticFLASH3PH> {
  using QV_ProcedureDeclaration::QV_ProcedureDeclaration;
};
class AnalyticFLASH3KC : public QV_ProcedureDeclaration<AnalyticFLASH3KC, kAnalyticFLASH3KC> {
  using QV_ProcedureDeclaration::QV_ProcedureDeclaration;
};
class AnalyticDEWT : public QV_ProcedureDeclaration<AnalyticDEWT, kAnalyticDEWT> {
  using QV_ProcedureDeclaration::QV_ProcedureDeclaration;
};

// The Jacobian block of D at the inputs, with RIGOR and LIQIDMETHOD where D
// has them.
template <class D>
std::vector<double> Block(const std::vector<double>& in, const char* rigor, int& status) {
  CallModel<D> m(CallModel<D>::Components(in), 1);
  m.SetInputs(in);
  // The argument count stands in for the form: 2 inputs have no text, 4 have the rigour at 3, and
  // 6 add the method at 4. The polymer forms also have 6 inputs but all real, so Block must not be
  // used with them.
  if (D::InputArgs() > 3) m.Text(3, rigor);
  if (D::InputArgs() > 4) m.Text(4, "Density");
  Probe<D>* d = m.Register();
  // Each equation has one entry for its own output and one for each solver input. Three-phase (P,
  // H) with 3 components gives 15 * (1 + 5) = 90, the count expected in the layout test.
  std::vector<double> r(static_cast<std::size_t>(d->outputCount)), j(r.size() * static_cast<std::size_t>(1 + d->solverInputCount));
  int pos = 0;
  // Residuals goes first because the Jacobian builds on that call's results. `pos` is advanced by
  // each call and has to return to 0 for the new array; if the residuals fail, it stays 0 and the
  // size check reports that as well.
  status = d->Residuals(r.data(), pos);
  pos = 0;
  if (status >= 0) status = d->Jacobian(j.data(), pos);
  EXPECT_EQ(pos, static_cast<int>(j.size()));
  d->Release();
  return j;
}

TEST_F(FlashProcedures, RoutinesGiveDerivativesThatAgreeWithDifferences) {
  UseComponents({"WATER", "TOLUENE", "N-HEXANE"});
  propsys::System s;
  ASSERT_EQ(propsys::System::make({"WATER", "TOLUENE", "N-HEXANE"}, s), propsys::Status::ok);
  const std::vector<double> z{0.5, 0.3, 0.2};
  propsys::Flash3 tp;
  ASSERT_EQ(s.flash3(propsys::Spec::tp, 75.0, 1.0, z, propsys::Rigor::decant, propsys::LiquidId::density, {}, tp, false),
            propsys::Status::ok);
  // With all three phases present, the outputs of each phase take part in the comparison and none
  // of them belongs to an absent phase.
  ASSERT_EQ(tp.phases, 3);
  using Blocks = std::vector<double> (*)(const std::vector<double>&, const char*, int&);
  struct Case {
    const char* what;
    Blocks analytic, differences;
    std::vector<double> in;
    const char* rigor;
  } cases[] = {
      {"three-phase (P, H), DECANT", Block<AnalyticFLASH3PH>, Block<QVProc_PFLASH3PH>, {1.0, tp.h(), 0.5, 0.3, 0.2}, "DECANT"},
      {"key components (T, P), FULL", Block<AnalyticFLASH3KC>, Block<QVProc_PFLASH3KC>, {75.0, 1.0, 0.5, 0.3, 0.2}, "FULL"},
      {"dew point", Block<AnalyticDEWT>, Block<QVProc_PDEWT>, {1.0, 0.1, 0.5, 0.4}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int sa = -9, sd = -9;
    const std::vector<double> a = c.analytic(c.in, c.rigor, sa);
    const std::vector<double> d = c.differences(c.in, c.rigor, sd);
    ASSERT_EQ(sa, 0);
    ASSERT_EQ(sd, 0);
    ASSERT_EQ(a.size(), d.size());
    // Differences carry truncation and rounding error, so the agreement asked for is far looser
    // than for values: an entry of 9 may differ by 0.01.
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], d[k], 1e-3 * (1 + std::fabs(a[k]))) << "entry " << k;
  }
}

// ------------------------------------------------------ skipping, presetting

// After a call, an output variable changes and the call is asked again:
// unchanged inputs skip the routine. Then a changed input calls it again,
// made to fail so that the output slots show what it was given: the
// outputs' current values where the declaration presets them, else the
// previous call's results.
template <class D>
void CheckSkippingAndPresetting(const char* routine, std::vector<double> in, bool preset) {
  SCOPED_TRACE(routine);
  CallModel<D> m(CallModel<D>::Components(in), 1);
  m.SetInputs(in);
  Probe<D>* d = m.Register();
  std::vector<double> first, again;
  const int before = Calls(routine);
  ASSERT_EQ(m.Results(*d, first), 0);
  const int outputs = d->outputCount;
  QV_NOTYPE& out = static_cast<QV_NOTYPE&>(*d->argItems[d->inputItemCount]);
  // Only an output moves here. That must not count as a changed input, even for a declaration that
  // hands its outputs to the routine as starting values.
  out.SetValue(123.0);
  std::vector<double> r(static_cast<std::size_t>(outputs));
  int pos = 0;
  ASSERT_EQ(d->Residuals(r.data(), pos), 0);
  EXPECT_EQ(Calls(routine) - before, 1) << "unchanged inputs: no call";
  EXPECT_DOUBLE_EQ(r[0], 123.0 - first[0]) << "the last results stand";

  Fail(routine, 5);
  // One per cent is enough to count as a new input. The failure set above stops the routine from
  // writing results, so what the buffer holds afterwards is what went in.
  m.Real(0).SetValue(in[0] * 1.01);
  pos = 0;
  EXPECT_LT(d->Residuals(r.data(), pos), 0);
  // Reset before the checks that follow, so that the routine works again for later tests whatever
  // these checks find.
  Fail(routine, 0);
  EXPECT_EQ(Calls(routine) - before, 2);
  // Outputs are all real and take one unit each, so from the first output argument's offset the
  // slots can be read as one run of `outputs` numbers.
  const double* slots = &d->argBuffer[d->GetOffset(D::InputArgs())].real;
  for (int j = 0; j < outputs; ++j) {
    const double now = d->argItems[d->inputItemCount + j]->Real();
    // Slot 0 tells the two policies apart: with presetting it holds the 123 set above, without it
    // the first call's result, which a changed variable must not overwrite.
    EXPECT_DOUBLE_EQ(slots[j], preset ? now : first[static_cast<std::size_t>(j)]) << "output slot " << j;
  }
  d->Release();
}

TEST_F(FlashProcedures, UnchangedInputsSkipTheCallAndPresetOutputsReachTheRoutine) {
  UseComponents({"BENZENE", "TOLUENE"});
  propsys::System s;
  ASSERT_EQ(propsys::System::make({"BENZENE", "TOLUENE"}, s), propsys::Status::ok);
  propsys::Flash2 tp;
  ASSERT_EQ(s.flash2(propsys::Spec::tp, 100.0, 1.0, std::vector{0.4, 0.6}, tp, false), propsys::Status::ok);
  // One declaration that presets and two that do not. The enthalpy comes from a flash at 100 and
  // 1, so the first call has a solution and can succeed before the failure is set.
  CheckSkippingAndPresetting<QVProc_PFLASHTH>("XJ55IF_gpi2th", {100.0, tp.h(), 0.4, 0.6}, true);
  CheckSkippingAndPresetting<QVProc_PFLASH3P_MOL>("XJ55IF_gpipfl3", {100.0, 1.0, 0.4, 0.6}, false);
  CheckSkippingAndPresetting<QVProc_PBUBT>("XJ55IF_gpibtx", {1.0, 0.4, 0.6}, false);
}

}  // namespace
