// The material stream: its properties as the host sees them, the default
// assignments (selection of its sub-models, specifications by switch,
// solid substreams) and its reconcile script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/global.h"
#include "hlxexp/structure.h"
#include "hlxexp/session.h"
#include "streams/material_stream.h"
#include "support/model_checks.h"
#include "support/specifications.h"

namespace {

using brindle::testing::GiveComponents;
using Names = std::vector<std::string>;
using S = QV_MATERIALSTREAM;

// Adds the names one at a time with +=, so an empty list gives an empty set; that is how a test
// below makes a stream without components.
QV_StrSetValue ListOf(const Names& names) {
  QV_StrSetValue members;
  for (const std::string& n : names) members += n.c_str();
  return members;
}

// A user's value, as the host's front end gives it.
template <class T>
void UserSets(QV_VarParamProp& target, T value) {
  // Wrapped as a user's value and not written with SetValue, since the tests rely on it still
  // standing when the default statements run: VALIDPHASES or PDRIVEN set this way before Assign()
  // is what the statements then read.
  const QV_Value v = QV_Value::User(XJValue(value));
  target.Assign(&v);
}

// Gives a zero-based place, or -1 for a name that is not there. In the order check below a missing
// array gives -1 against at least 0 on the other side, so a missing name cannot pass as a match.
int IndexOf(const Names& names, const std::string& name) {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// Keeps the order in which the owner holds its objects, which is what the registration test
// compares. The links to globals are not among these names; hlx::GlobalLinks lists them apart.
Names PropertyNames(const QV_Containable& owner) {
  Names names;
  for (QV_Type* p : owner.ContainedObjects()) names.emplace_back(p->Name());
  return names;
}

// The stream's selection sets that hold {1}.
Names SelectedSets(S& s) {
  // Filled in the stream's own order of members, so an expected list has to follow it:
  // QV_PFLASH2_SET1 stands before QV_PFLASH2_REV_SET1, and the reverse order would fail the
  // comparison.
  Names held;
  for (QV_Type* p : s.ContainedObjects())
    if (auto* set = dynamic_cast<QV_INTEGERSET*>(p); set != nullptr && std::string(p->Name()).ends_with("_SET1")) {
      // A selection set has two legal values, {1} and empty. Integer(0) is the zero-based first
      // member, whose value must be 1. Anything else is reported as a failure under the set's
      // name, and the set is left out of the result.
      if (set->v().SetSize() == 1 && set->v().Integer(0) == 1) held.emplace_back(p->Name());
      else EXPECT_EQ(set->v().SetSize(), 0) << p->Name();
    }
  return held;
}

// A stream driven as the host drives it on its own: dimensions (its ports'
// first), then one pass of assignments.
struct Driven {
  // The globals a test gives values to go with it.
  struct Globals {
    // Members are destroyed in the reverse of their declaration, so standing first makes this run
    // last: the globals are released after the problem has gone. A global that one test or table
    // row sets, such as GLOBALRFLOW, is thus not carried into the next Driven.
    ~Globals() { hlx::ReleaseGlobals(); }
  } globals;
  // Must stay declared ahead of problem, whose initialiser takes this pointer. Driven has no
  // delete of its own for the stream.
  S* s = new S(true);
  hlx::Problem problem{s};
  // The two default components are what the numbers in the tests rest on: even shares come out as
  // 1/2 = 0.5. Passing Names{} gives the stream no components at all.
  explicit Driven(const Names& components = {"BENZENE", "TOLUENE"}) { GiveComponents(s, ListOf(components)); }
  // The ports are dimensioned before the stream, then the statements run once. The result is
  // handed back unchecked, and callers expect it not to be negative. Tests that call more than
  // once raise the context by one for each further call.
  long Assign(int context = 1) {
    s->IN_F.SetDims();
    s->OUT_P.SetDims();
    s->SetDims();
    return s->ExecuteAssignments(100, context);
  }
};

// ------------------------------------------------------------- members

TEST(MaterialStream, RegistersItsPropertiesInOrder) {
  S s(true);
  Names globals;
  for (QV_GlobalBase* g : hlx::GlobalLinks(&s)) globals.emplace_back(g->Name());
  // The 27 names stand in alphabetical order, and the whole list is compared, so a global added,
  // dropped or registered elsewhere shows here first. The same 27 is the offset of the numbers
  // used further down.
  const Names expectedGlobals = {
      "CAUSR1COMPS",   "CAUSR2COMPS",   "CAUSR3COMPS",       "CAUSR4COMPS",  "CAUSR5COMPS",  "CAUSRACOMPS",
      "CAUSRATTS",     "CAUSRBCOMPS",   "CAUSRCCOMPS",       "CAUSRDCOMPS",  "CAUSRECOMPS",  "GENANALATTS",
      "GENANALCOMPS",  "GLOBALFLASHBASIS", "GLOBALPDRIVEN", "GLOBALRFLOW", "GLOBALSTREAMCLASS", "NINTERVALSCI",
      "NINTERVALSNC",  "PROXANALATTS",  "PROXANALCOMPS",     "STREAMCLASSSET", "SULFANALATTS", "SULFANALCOMPS",
      "ULTANALATTS",   "ULTANALCOMPS",  "UPDATEVERSION"};
  EXPECT_EQ(globals, expectedGlobals);

  const Names names = PropertyNames(s);
  // 27 links and 157 properties make 184. This is an ASSERT because the lines after it index into
  // names, and a shorter list would send them past its end.
  ASSERT_EQ(globals.size() + names.size(), 184u);
  EXPECT_EQ(Names(names.begin(), names.begin() + 4), (Names{"IN_F", "OUT_P", "VALIDPHASES", "FLOWBASIS"}));
  // Landmarks of the tables, by their numbers less the 27 global links.
  const std::vector<std::pair<int, const char*>> landmarks = {
      {51, "F"},         {65, "Z"},           {79, "T"},       {104, "MWV"},         {118, "CHEMID"},
      {129, "CHEMISTRYNAME"}, {130, "MIXEDSUBSTREAM"}, {131, "QV_PSOL_SET1"}, {132, "PSOL"},
      {169, "QV_PFLASH3_REV_SET1"}, {170, "PFLASH3_REV"}, {171, "ASSAYS"}, {173, "QV_SSENSOR_SET1"},
      {174, "SSENSOR"},  {175, "STREAMCLASS"}, {184, "RHO_CI"}};
  // Table numbers count from one and include the 27 links, so 28 comes off to reach a zero-based
  // index: IN_F would be 28 and give 0, F is 51 and gives 23, RHO_CI is 184 and gives 156, the
  // last of 157.
  for (const auto& [number, name] : landmarks) EXPECT_EQ(names.at(number - 28), name) << number;
  // Each sub-model array right after its internal set.
  for (const char* array : {"PSOL", "PVAP", "PEVAP", "PLIQ", "PELIQ", "PLIQW", "PFLASH2", "PEFLASH2", "PFLASH2W",
                            "PFLASH3", "PSOL_REV", "PVAP_REV", "PEVAP_REV", "PLIQ_REV", "PELIQ_REV", "PLIQW_REV",
                            "PFLASH2_REV", "PEFLASH2_REV", "PFLASH2W_REV", "PFLASH3_REV", "SSENSOR"})
    EXPECT_EQ(IndexOf(names, array), IndexOf(names, std::string("QV_") + array + "_SET1") + 1) << array;
}

// Three kinds of fixed data are checked on a stream that has been neither dimensioned nor
// assigned: descriptions, the ports' direction and type, and the identifiers by which the model is
// recognised.
TEST(MaterialStream, DescriptionsPortsAndTheSensorsMap) {
  S s(true);
  struct Described {
    QV_Containable* property;
    const char* description;  // null: registered without one
  };
  // Descriptions are compared character by character, so the blank at the end of MWV's text is
  // part of what is expected. A null entry asks that HasDescription() be false, and Description()
  // is then not called.
  const std::vector<Described> table = {
      {&s.IN_F, "Input, (Optional)"}, {&s.OUT_P, "Output, (Optional)"}, {&s.Z, nullptr},
      {&s.ZN, "Mole fraction"},       {&s.FEEDCOMPS, nullptr},          {&s.MWV, "Vapor molar weight "},
      {&s.CHEMISTRYNAME, "Name of the Global Structure of Electrolyte Chemistry Information"},
      {&s.SSENSOR, nullptr},          {&s.RHOM_NC, nullptr},            {&s.SOLIDSPRESENT, "NC or CI solids present?"}};
  for (const Described& d : table) {
    SCOPED_TRACE(d.property->Name());
    EXPECT_EQ(d.property->HasDescription(), d.description != nullptr);
    if (d.description != nullptr) {
      EXPECT_STREQ(d.property->Description(), d.description);
    }
  }
  // The expected answer is worked out from the name. Of the 27 globals, five end in ATTS and two
  // more are named here, so 7 have no description and the other 20 must have one.
  for (QV_GlobalBase* g : hlx::GlobalLinks(&s))
    EXPECT_EQ(g->HasDescription(), !std::string(g->Name()).ends_with("ATTS") &&
                                       std::string(g->Name()) != "STREAMCLASSSET" &&
                                       std::string(g->Name()) != "UPDATEVERSION")
        << g->Name();

  EXPECT_EQ(s.IN_F.Direction(), QV_DIRINPUT);
  EXPECT_EQ(s.OUT_P.Direction(), QV_DIROUTPUT);
  // The count of calls is checked beside the type so that a port whose type is set twice, even to
  // the same value, is noticed.
  for (QV_TESSELPORT* port : {&s.IN_F, &s.OUT_P}) {
    EXPECT_EQ(port->HostPortType(), QV_HOSTPORTMATERIAL);
    EXPECT_EQ(port->HostPortTypeCalls(), 1);
  }
  EXPECT_STREQ(s.SSENSOR.MappedExternal("TSTREAM"), "T");
  // The identifier has a tab between the name and the version. The checks below show that the
  // comparison ignores case and also accepts the identifier of the generic stream, but that a
  // blank in place of the tab does not match.
  EXPECT_STREQ(S::QV_ContainerId(), "Model MATERIALSTREAM\tV7.0");
  EXPECT_TRUE(s.ContainerDerivesFrom("model materialstream\tv7.0"));
  EXPECT_TRUE(s.ContainerDerivesFrom("Model GENERICSTREAM\tV7.0"));
  EXPECT_FALSE(s.ContainerDerivesFrom("Model MATERIALSTREAM V7.0"));
}

// The stream with the sub-model each of these options selects passes the
// equation checks.
TEST(MaterialStream, PassesTheEquationChecksWithTheSubModelsItSelects) {
  for (const char* phases : {"Vapor-Liquid", "Vapor-Only", "Liquid-Only", "Vapor-Liquid-Liquid"}) {
    SCOPED_TRACE(phases);
    Driven d;
    UserSets(d.s->VALIDPHASES, phases);
    ASSERT_EQ(d.problem.Build(), 0) << d.problem.Error();
    // The components are given a second time because the sub-model chosen by the phases comes into
    // being during the first build and was not there to receive them. The second build then runs
    // with the list in place, before the equations are checked.
    GiveComponents(d.s, ListOf({"BENZENE", "TOLUENE"}));
    ASSERT_EQ(d.problem.Build(), 0) << d.problem.Error();
    brindle::testing::CheckEquations(d.problem);
    brindle::testing::CheckLocalCounts(*d.s, d.problem);
  }
}

// A copy takes the values, the sub-models and the bookkeeping integers;
// its members stay its own.
TEST(MaterialStream, CopiesValuesSubModelsAndCounts) {
  Driven d;
  ASSERT_EQ(d.problem.Build(), 0) << d.problem.Error();
  // Three different numbers, so that a copy which mixed up the counters or left one behind would
  // show. FR gets 42.0 after the build for the same reason: it is not a value that the default
  // statements gave.
  d.s->m_GroupBase = 7;
  d.s->m_LocalEqnCount = 11;
  d.s->m_LocalNZCount = 13;
  d.s->FR.SetValue(42.0);
  S copy(true);
  copy = *d.s;
  // The value and the Fixed specification both come across, and so does the selection {1}. The
  // owner and the name are identity and not value: after the copy, FR must still belong to the
  // target stream.
  EXPECT_EQ(copy.FR.fv(), 42.0);
  EXPECT_EQ(copy.FR.SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(copy.m_GroupBase, 7);
  EXPECT_EQ(copy.m_LocalEqnCount, 11);
  EXPECT_EQ(copy.m_LocalNZCount, 13);
  EXPECT_EQ(copy.QV_PFLASH2_SET1.v().SetSize(), 1);
  EXPECT_EQ(copy.FR.Owner(), &copy);
  EXPECT_STREQ(copy.FR.Name(), "FR");
}

// ---------------------------------------------------- default assignments

TEST(MaterialStream, DefaultAssignmentsSelectTheTwoPhaseFlashAndFixTheFeed) {
  Driven d;
  ASSERT_EQ(d.problem.Build(), 0) << d.problem.Error();
  GiveComponents(d.s, ListOf({"BENZENE", "TOLUENE"}));  // the sub-model made in the build
  ASSERT_EQ(d.problem.Build(), 0) << d.problem.Error();
  S& s = *d.s;
  EXPECT_EQ(SelectedSets(s), Names{"QV_PFLASH2_SET1"});
  // A statement number tells which default statement gave a value, so the test fails when the
  // right value comes from the wrong place. Adding or removing a statement in the stream moves
  // these numbers.
  EXPECT_EQ(s.QV_PFLASH2_SET1.AssignedStatement(), 34);
  ASSERT_NE(s.PFLASH2.At(1), nullptr);
  EXPECT_STREQ(s.PFLASH2(1).FLASHBASIS.String(), "Equation");
  EXPECT_EQ(s.PFLASH2(1).FLASHBASIS.AssignedStatement(), 122);
  EXPECT_EQ(s.SSENSOR.At(1), nullptr);

  // A row gives the expected specification code and the statement that assigned it. Statement 0
  // goes with a specification that no statement touched, as for FMR, which stays free while the
  // flow basis is the default one.
  struct Spec {
    QV_Variable* variable;
    int code;
    int statement;
  };
  const std::vector<Spec> specs = {
      {&s.FR, QV_SPECFIXED, 165},        {&s.FCR("BENZENE"), QV_SPECFIXED, 174}, {&s.FCR("TOLUENE"), QV_SPECFIXED, 174},
      {&s.T, QV_SPECFIXED, 169},         {&s.P, QV_SPECFIXED, 170},              {&s.IN_F.AV, QV_SPECFIXED, 181},
      {&s.FMR, QV_SPECFREE, 0},          {&s.OUT_P.F, QV_SPECFREE, 0}};
  for (const Spec& spec : specs) {
    SCOPED_TRACE(spec.variable->Path());
    EXPECT_EQ(spec.variable->SPEC().Spec(), spec.code);
    EXPECT_EQ(spec.variable->SPEC().AssignedStatement(), spec.statement);
  }
  // The value and the specification of one variable are assigned by separate statements: 180 gives
  // AV its 1.0 and 181 fixes it, as the table above expects.
  EXPECT_EQ(s.IN_F.AV.fv(), 1.0);
  EXPECT_EQ(s.IN_F.AV.AssignedStatement(), 180);
  // The lower bound of zero belongs to a stream without reverse flow. Other tests below expect F
  // to keep its type's own bound when flow may reverse or the mixed substream is off.
  EXPECT_EQ(s.F.Lower(), 0.0);
  EXPECT_EQ(s.FCR("TOLUENE").Lower(), 0.0);
  // Even starting shares: with two components the share is 1/2, in the stream's own composition
  // and in its inlet port's alike.
  EXPECT_EQ(s.ZR("BENZENE").fv(), 0.5);
  EXPECT_EQ(s.IN_F.Z("TOLUENE").fv(), 0.5);
  EXPECT_TRUE(s.T.RECORD().v());
  EXPECT_EQ((*s.NINTERVALSNC).v(), 10);
  EXPECT_EQ((*s.UPDATEVERSION).v(), 13.2);
  EXPECT_EQ((*s.STREAMCLASSSET).v().SetSize(), 7);
  EXPECT_STREQ(s.STREAMCLASS.String(), "CONVEN");
  EXPECT_STREQ(s.SOLIDSPRESENT.String(), "No");
  EXPECT_EQ(s.PSDNC.v(), 0);
  EXPECT_EQ(s.FEEDINDEX.v().SetSize(), 2);
  EXPECT_EQ(s.VCOMPS.v().SetSize(), 2);
  EXPECT_EQ(s.L1COMPS.v().SetSize(), 0);
  EXPECT_EQ(s.SOLVENT.QV_VALIDValue().SetSize(), 2);
  EXPECT_STREQ(s.EFLASH.String(), "No");
  EXPECT_STREQ(s.TRUECOMPS.String(), "No");
}

// Records every value an internal index set takes.
struct SetHistory : QV_Set::Listener {
  // Holds a reference and registers itself with the set, so a recorder must be destroyed before
  // the stream that owns the set. Declaring it after the Driven, as the test does, gives that
  // order.
  QV_Set& set;
  std::vector<int> sizes;
  explicit SetHistory(QV_Set& s) : set(s) { set.AddListener(this); }
  ~SetHistory() { set.RemoveListener(this); }
  bool SetChanged(const QV_Set& s) override {
    // Keeps the size alone, which is enough to tell {1} from the empty set. An entry is added at
    // each notice, so the length of the list also shows how many times the set was given.
    sizes.push_back(s.v().SetSize());
    return true;
  }
  void SetDestroyed(const QV_Set&) override {}
};

// A fresh stream still holds its switches' type defaults (TRUECOMPS and
// SENSORACTIVE "Yes") when the first pass reads them; the second pass
// reads them as the statements left them.
TEST(MaterialStream, SelectionSetsAreGivenTwiceEachCall) {
  Driven d;
  SetHistory electrolyte(d.s->QV_PEFLASH2_SET1), sensor(d.s->QV_SSENSOR_SET1), flash(d.s->QV_PFLASH2_SET1);
  EXPECT_GE(d.Assign(), 0);
  // The first pass reads TRUECOMPS and SENSORACTIVE as "Yes" and selects the electrolyte flash and
  // the sensor; the statements then set both to "No", and the second pass empties these sets. The
  // plain flash goes the other way, 0 and then 1. With a single pass the wrong sub-model would
  // remain.
  EXPECT_EQ(electrolyte.sizes, (std::vector<int>{1, 0}));
  EXPECT_EQ(sensor.sizes, (std::vector<int>{1, 0}));
  EXPECT_EQ(flash.sizes, (std::vector<int>{0, 1}));
  EXPECT_EQ(d.s->PEFLASH2.At(1), nullptr);
  EXPECT_NE(d.s->PFLASH2.At(1), nullptr);
}

// Which sub-model the switches select: valid phases, chemistry (the
// electrolyte switches follow it), the ports and reverse flow.
TEST(MaterialStream, SelectionTable) {
  struct Case {
    const char* phases;
    bool chemistry;
    bool inletConnected;
    bool reverse;  // GLOBALRFLOW and PDRIVEN
    bool outletConnected;
    Names selected;
  };
  // Forward sub-models go with an open inlet, and the _REV ones with reverse flow and an open
  // outlet. Hence a connected inlet alone selects nothing, both ends open with reverse flow select
  // two, and a connected outlet takes the _REV one away. Chemistry changes the choice for
  // Vapor-Liquid, Vapor-Only and Liquid-Only; the free-water and three-phase rows keep their plain
  // sub-model in spite of it.
  const std::vector<Case> cases = {
      {"Vapor-Liquid", false, false, false, false, {"QV_PFLASH2_SET1"}},
      {"Vapor-Liquid", true, false, false, false, {"QV_PEFLASH2_SET1"}},
      {"Vapor-Only", false, false, false, false, {"QV_PVAP_SET1"}},
      {"Vapor-Only", true, false, false, false, {"QV_PEVAP_SET1"}},
      {"Liquid-Only", false, false, false, false, {"QV_PLIQ_SET1"}},
      {"Liquid-Only", true, false, false, false, {"QV_PELIQ_SET1"}},
      {"Solid-Only", false, false, false, false, {"QV_PSOL_SET1"}},
      {"Liquid-FreeWater", true, false, false, false, {"QV_PLIQW_SET1"}},
      {"Vapor-Liquid-FreeWater", false, false, false, false, {"QV_PFLASH2W_SET1"}},
      {"Vapor-Liquid-Liquid", true, false, false, false, {"QV_PFLASH3_SET1"}},
      {"Vapor-Liquid", false, true, false, false, {}},
      {"Vapor-Liquid", false, false, true, false, {"QV_PFLASH2_SET1", "QV_PFLASH2_REV_SET1"}},
      {"Solid-Only", false, true, true, false, {"QV_PSOL_REV_SET1"}},
      {"Vapor-Only", true, true, true, false, {"QV_PEVAP_REV_SET1"}},
      {"Vapor-Liquid", false, false, true, true, {"QV_PFLASH2_SET1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phases) + (c.chemistry ? " chemistry" : "") + (c.inletConnected ? " inlet" : "") +
                 (c.reverse ? " reverse" : "") + (c.outletConnected ? " outlet" : ""));
    Driven d;
    S& s = *d.s;
    UserSets(s.VALIDPHASES, c.phases);
    if (c.chemistry) {
      // Options are string sets in which a quote mark ends each member, so "Yes\"" is a set of
      // one. The stream puts "Chemistry." before the second option's name to form CHEMID, which is
      // checked below.
      s.ComponentList.OptionArray().SetOption("TRUE-COMP", QV_StrSetValue("Yes\""));
      s.ComponentList.OptionArray().SetOption("CHEMISTRY", QV_StrSetValue("BRINE\""));
    }
    if (c.inletConnected) s.IN_F.Connect();
    if (c.outletConnected) s.OUT_P.Connect();
    if (c.reverse) {
      // Reverse flow needs both switches. GLOBALRFLOW is reached through its link and is shared
      // beyond this stream, while PDRIVEN is the stream's own.
      UserSets(*s.GLOBALRFLOW, true);
      UserSets(s.PDRIVEN, true);
    }
    EXPECT_GE(d.Assign(), 0);
    EXPECT_EQ(SelectedSets(s), c.selected);
    EXPECT_STREQ(s.EFLASH.String(), c.chemistry ? "Yes" : "No");
    // TRUECOMPS follows the chemistry for two of the phase options only. Vapor-Only with chemistry
    // therefore has EFLASH "Yes" and TRUECOMPS "No", and still selects the electrolyte vapour
    // sub-model.
    const bool trueComps = c.chemistry && (std::string(c.phases) == "Liquid-Only" || std::string(c.phases) == "Vapor-Liquid");
    EXPECT_STREQ(s.TRUECOMPS.String(), trueComps ? "Yes" : "No");
    if (c.chemistry) {
      EXPECT_STREQ(s.CHEMID.String(), "Chemistry.BRINE");
    }
    // The electrolyte sub-model selected gets the stream's phases.
    if (c.selected == Names{"QV_PEVAP_SET1"}) {
      EXPECT_STREQ(s.PEVAP(1).VALIDPHASES.String(), "Vapor-Only");
    }
  }
}

// The electrolyte flash selected receives the name of the chemistry that
// the stream's reference reaches.
TEST(MaterialStream, TheElectrolyteFlashGetsTheChemistrysName) {
  // Registered under the very name that the stream builds from its CHEMISTRY option, and before
  // the first call, so that the reference has something to reach.
  ASSERT_TRUE(hlx::AddGlobalStructure("Chemistry.BRINE", new QV_CHEMISTRY(true)));
  Driven d;
  d.s->ComponentList.OptionArray().SetOption("TRUE-COMP", QV_StrSetValue("Yes\""));
  d.s->ComponentList.OptionArray().SetOption("CHEMISTRY", QV_StrSetValue("BRINE\""));
  EXPECT_GE(d.Assign(1), 0);
  // Two calls are needed. The first selects PEFLASH2 and so brings element 1 into being; the
  // statements that assign to that element find it from the second call on.
  EXPECT_GE(d.Assign(2), 0);
  EXPECT_STREQ(d.s->CHEMISTRYNAME.String(), "Chemistry.BRINE");
  ASSERT_NE(d.s->PEFLASH2.At(1), nullptr);
  EXPECT_STREQ(d.s->PEFLASH2(1).CHEMISTRYNAME.String(), "Chemistry.BRINE");
  // Driven releases the globals but not the structures. Left in place, this one would be found by
  // a later test that expects no chemistry under the name BRINE.
  hlx::ReleaseGlobalStructures();
}

// The mixed substream off: an unfed stream fixes its outlet's state and
// selects no sub-model.
TEST(MaterialStream, WithoutMixedSubstreamAnUnfedStreamFixesItsOutlet) {
  Driven d;
  UserSets(d.s->MIXEDSUBSTREAM, "No");
  EXPECT_GE(d.Assign(), 0);
  EXPECT_EQ(SelectedSets(*d.s), Names{});
  // The casts bring members of different variable types to one pointer type, which a braced list
  // in a range-for needs.
  for (QV_Variable* v : {static_cast<QV_Variable*>(&d.s->OUT_P.AV), static_cast<QV_Variable*>(&d.s->OUT_P.Z("BENZENE")),
                         static_cast<QV_Variable*>(&d.s->OUT_P.V)})
    EXPECT_EQ(v->SPEC().Spec(), QV_SPECFIXED) << v->Path();
  EXPECT_EQ(d.s->FR.SPEC().Spec(), QV_SPECFREE);
  // Compared with a fresh variable of the same type, so the test does not depend on the number
  // itself. A normal unfed stream would have 0.0 here.
  EXPECT_EQ(d.s->F.Lower(), QV_FLOW_MOL_REV(true).Lower()) << "no lower bound given";
}

// The specified total of the flow basis is free under any of four tests,
// else fixed; T and P are fixed unless a vapour fraction is.
TEST(MaterialStream, SpecificationMatrix) {
  // A row changes the stream through a function pointer, to which a lambda without captures
  // converts. One flag serves T and P together, since these rows fix both or neither.
  struct Case {
    const char* what;
    void (*set)(S&);
    int totalSpec;
    bool temperatureFixed;
  };
  const std::vector<Case> cases = {
      {"defaults", [](S&) {}, QV_SPECFIXED, true},
      {"inlet connected", [](S& s) { s.IN_F.Connect(); }, QV_SPECFREE, false},
      {"pressure driven", [](S& s) { UserSets(s.PDRIVEN, true); }, QV_SPECFREE, true},
      {"no normalised total", [](S& s) { UserSets(s.TOTFLOWSPEC, false); }, QV_SPECFREE, true},
      {"no normalised total, mole fractions",
       [](S& s) {
         // Without a normalised total, component flows determine the total by their sum, so fixing
         // FR as well would say the same thing twice. Fractions carry no amount: once the basis is
         // Mole-Frac, FR has to be fixed again.
         UserSets(s.TOTFLOWSPEC, false);
         UserSets(s.COMPBASIS, "Mole-Frac");
       },
       QV_SPECFIXED, true},
      {"cut", [](S& s) { UserSets(s.PASSTHROUGH, "Cut"); }, QV_SPECFREE, true},
      {"vapour fraction fixed",
       [](S& s) {
         // The specification is itself a property that takes a value, so it is given by the user
         // like any other. With a vapour fraction fixed, T and P must not both be fixed beside it,
         // and the statements leave them alone.
         const QV_Value fixed = QV_Value::User(XJValue(QV_SPECFIXED));
         s.VFR.SPEC().Assign(&fixed);
       },
       QV_SPECFIXED, false},
      {"mass vapour fraction fixed",
       [](S& s) {
         const QV_Value fixed = QV_Value::User(XJValue(QV_SPECFIXED));
         s.VFMR.SPEC().Assign(&fixed);
       },
       QV_SPECFIXED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Driven d;
    c.set(*d.s);
    EXPECT_GE(d.Assign(), 0);
    EXPECT_EQ(d.s->FR.SPEC().Spec(), c.totalSpec);
    EXPECT_EQ(d.s->T.SPEC().Spec() == QV_SPECFIXED, c.temperatureFixed);
    EXPECT_EQ(d.s->P.SPEC().Spec() == QV_SPECFIXED, c.temperatureFixed);
  }
  // Another flow basis specifies its own total.
  Driven mass;
  UserSets(mass.s->FLOWBASIS, "StdVol");
  EXPECT_GE(mass.Assign(), 0);
  EXPECT_EQ(mass.s->FR.SPEC().Spec(), QV_SPECFREE);
  EXPECT_EQ(mass.s->FVLSTDR.SPEC().Spec(), QV_SPECFIXED);
  // With the flow basis StdVol the total moves from FR to FVLSTDR, which a different statement
  // fixes: 168 in place of 165. The components' standard volumes are then fixed too.
  EXPECT_EQ(mass.s->FVLSTDR.SPEC().AssignedStatement(), 168);
  EXPECT_EQ(mass.s->VLSTDC("TOLUENE").SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(mass.s->ZVLSTDN("TOLUENE").fv(), 0.5) << "FEEDINDEX1 holds the components";
}

// A fed stream with reverse flow specifies the reverse feed at its outlet;
// the reverse variables of a connected port are fixed by whether they are
// matched.
TEST(MaterialStream, ReverseFlowBlocks) {
  {
    SCOPED_TRACE("fed, reverse flow, outlet free, mass basis");
    Driven d;
    S& s = *d.s;
    s.IN_F.Connect();
    UserSets(*s.GLOBALRFLOW, true);
    UserSets(s.PDRIVEN, true);
    UserSets(s.COMPBASIS, "Mass-Flow");
    // An arbitrary value that no default would give. Finding 42.0 in OUT_P.TREV afterwards shows
    // that the reverse temperature starts from the stream's own T.
    s.T.SetValue(42.0);
    EXPECT_GE(d.Assign(), 0);
    EXPECT_EQ(s.ZMR("BENZENE").SPEC().Spec(), QV_SPECFIXED);
    // Statement 183 gives the value of ZMR. A mass basis states the reverse feed in mass
    // fractions, so ZR has to stay free; with both fixed the composition would be given twice.
    EXPECT_EQ(s.ZMR("BENZENE").AssignedStatement(), 183);
    EXPECT_EQ(s.ZR("BENZENE").SPEC().Spec(), QV_SPECFREE);
    EXPECT_EQ(s.OUT_P.TREV.SPEC().Spec(), QV_SPECFIXED);
    EXPECT_EQ(s.OUT_P.TREV.fv(), 42.0);
    EXPECT_EQ(s.P.SPEC().AssignedStatement(), 188);
  }
  {
    SCOPED_TRACE("reverse flow, outlet connected");
    Driven d;
    S& s = *d.s;
    s.OUT_P.Connect();
    UserSets(*s.GLOBALRFLOW, true);
    UserSets(s.PDRIVEN, true);
    // Matched in this way, HREV gets its value from the other side of the connection and must stay
    // free. The reverse variables left unmatched, TREV and ZREV of BENZENE, have no such source
    // and are fixed. Connect(false) and Connect(true) both count as a match here.
    s.OUT_P.HREV.Connect(false);
    s.OUT_P.SetDims();  // makes ZREV's elements
    s.OUT_P.ZREV("TOLUENE").Connect(true);
    EXPECT_GE(d.Assign(), 0);
    EXPECT_EQ(s.OUT_P.TREV.SPEC().Spec(), QV_SPECFIXED);
    EXPECT_EQ(s.OUT_P.HREV.SPEC().Spec(), QV_SPECFREE) << "matched";
    EXPECT_EQ(s.OUT_P.ZREV("BENZENE").SPEC().Spec(), QV_SPECFIXED);
    EXPECT_EQ(s.OUT_P.ZREV("TOLUENE").SPEC().Spec(), QV_SPECFREE) << "matched";
    EXPECT_EQ(s.F.Lower(), QV_FLOW_MOL_REV(true).Lower()) << "reverse flow keeps no lower bound";
  }
  {
    // The rule is the opposite of the block above: with no reverse flow, the matched reverse
    // variables of a connected inlet are the ones fixed, and the unmatched TREV stays free.
    SCOPED_TRACE("no reverse flow, inlet connected");
    Driven d;
    S& s = *d.s;
    s.IN_F.Connect();
    s.IN_F.HREV.Connect(false);
    s.IN_F.AV.Connect(false);
    EXPECT_GE(d.Assign(), 0);
    EXPECT_EQ(s.IN_F.HREV.SPEC().Spec(), QV_SPECFIXED) << "matched";
    EXPECT_EQ(s.IN_F.TREV.SPEC().Spec(), QV_SPECFREE);
    EXPECT_EQ(s.IN_F.AV.SPEC().Spec(), QV_SPECFREE) << "matched: statements 90 and 91 pass it over";
    // Statement 189 frees the stream's pressure, because the stream is fed and not pressure
    // driven; 188, seen in the first block, fixes it when it is.
    EXPECT_EQ(s.P.SPEC().AssignedStatement(), 189);
  }
}

// The reverse compositions fixed by whether they are matched are those of
// the stream's components, not of a port's own longer list; the even
// shares that start a port's compositions run over the port's own list,
// each 1/N of the stream's N components.
TEST(MaterialStream, ReverseCompositionsOverTheStreamsComponents) {
  // One component more than the stream has. WATER exists on the port alone, which separates
  // statements that run over the stream's list from those that run over the port's.
  const QV_StrSetValue portList("BENZENE\"TOLUENE\"WATER\"");
  {
    SCOPED_TRACE("reverse flow, outlet connected: the unmatched ones");
    Driven d;
    S& s = *d.s;
    s.OUT_P.Connect();
    UserSets(*s.GLOBALRFLOW, true);
    UserSets(s.PDRIVEN, true);
    GiveComponents(&s.OUT_P, portList);
    s.OUT_P.SetDims();
    EXPECT_GE(d.Assign(), 0);
    EXPECT_EQ(s.OUT_P.ZREV("BENZENE").SPEC().Spec(), QV_SPECFIXED);
    EXPECT_EQ(s.OUT_P.ZREV("TOLUENE").SPEC().Spec(), QV_SPECFIXED);
    EXPECT_EQ(s.OUT_P.ZREV("WATER").SPEC().Spec(), QV_SPECFREE) << "not a component of the stream";
    // WATER gets 0.5 and not 1/3: the loop runs over the port's three names but divides by the
    // stream's two. Statement 71 starts the forward composition and 73 the reverse one.
    for (auto [z, statement] : {std::pair<QV_REALVARIABLE*, int>{&s.OUT_P.Z("WATER"), 71}, {&s.OUT_P.ZREV("WATER"), 73}}) {
      SCOPED_TRACE(statement);
      EXPECT_EQ(z->fv(), 0.5) << "the port's own component, 1/N of the stream's two";
      EXPECT_EQ(z->AssignedStatement(), statement);
    }
  }
  {
    SCOPED_TRACE("no reverse flow, inlet connected: the matched ones");
    Driven d;
    S& s = *d.s;
    s.IN_F.Connect();
    GiveComponents(&s.IN_F, portList);
    // Creates the ZREV elements for the longer list. Without it there would be no ZREV("WATER") to
    // connect on the next line.
    s.IN_F.SetDims();
    for (const char* c : {"TOLUENE", "WATER"}) s.IN_F.ZREV(c).Connect(false);
    EXPECT_GE(d.Assign(), 0);
    EXPECT_EQ(s.IN_F.ZREV("BENZENE").SPEC().Spec(), QV_SPECFREE) << "not matched";
    EXPECT_EQ(s.IN_F.ZREV("TOLUENE").SPEC().Spec(), QV_SPECFIXED);
    EXPECT_EQ(s.IN_F.ZREV("WATER").SPEC().Spec(), QV_SPECFREE)
        << "not a component of the stream";
  }
}

// Solids: the stream class names the substreams' lists, which the ports
// take by name; an unfed inlet fixes the substreams' state and their PSDs.
TEST(MaterialStream, SolidsOfStreamClassMcincpsd) {
  // The lists must exist before the statements run, because the stream class refers to them by the
  // names NC1 and CI1.
  hlx::DefineComponentList("NC1", QV_StrSetValue("COAL\""));
  hlx::DefineComponentList("CI1", QV_StrSetValue("CARBON\"SULFUR\""));
  Driven d;
  S& s = *d.s;
  UserSets(s.SOLIDSPRESENT, "Yes");
  UserSets(s.STREAMCLASS, "MCINCPSD");
  // These globals say which solid components carry an attribute. COAL is named for the proximate
  // analysis and SULFUR for the B attributes, so the elements looked up below exist for them.
  UserSets(*s.PROXANALCOMPS, QV_StrSetValue("COAL\""));
  UserSets(*s.CAUSRBCOMPS, QV_StrSetValue("SULFUR\""));
  ASSERT_EQ(d.problem.Build(), 0) << d.problem.Error();
  // The attributes of the components the globals name, by (substream,
  // component, attribute).
  ASSERT_NE(s.IN_F.PROXANAL.At(1, "COAL", "MOISTURE"), nullptr);
  EXPECT_EQ(s.IN_F.PROXANAL(1, "COAL", "MOISTURE").SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(s.IN_F.CAUSRB(1, "SULFUR", "ELEM10").SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(s.IN_F.CAUSRB(1, "SULFUR", "ELEM10").SPEC().AssignedStatement(), 244);
  EXPECT_STREQ(s.NCSOLIDS.ListName(), "NC1");
  EXPECT_STREQ(s.IN_F.CISOLIDS.ListName(), "CI1");
  // Two sizes that are easily confused: CISOLIDS holds the components of the list, here two, while
  // CISOLID holds the substreams, of which there is one.
  EXPECT_EQ(s.IN_F.CISOLIDS.v().SetSize(), 2);
  EXPECT_EQ(s.NCSOLID.v().SetSize(), 1);
  EXPECT_EQ(s.IN_F.CISOLID.v().SetSize(), 1);
  EXPECT_EQ(s.PSDNC.v(), 1);
  EXPECT_EQ(s.OUT_P.PSDCI.v(), 1);
  // Ten size intervals, the default that NINTERVALSNC was seen to have above. Element 11 must not
  // exist, which shows that the array follows that number exactly.
  for (int k = 1; k <= 10; ++k) {
    ASSERT_NE(s.IN_F.PSD_NC.At(1, k), nullptr) << k;
    EXPECT_EQ(s.IN_F.PSD_NC(1, k).SPEC().Spec(), QV_SPECFIXED) << k;
    EXPECT_EQ(s.IN_F.PSD_CI(1, k).SPEC().Spec(), QV_SPECFIXED) << k;
  }
  EXPECT_EQ(s.IN_F.PSD_NC.At(1, 11), nullptr);
  EXPECT_EQ(s.IN_F.ZM_NC(1, "COAL").SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(s.IN_F.Z_CI(1, "SULFUR").SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(s.IN_F.F_CI(1).SPEC().Spec(), QV_SPECFIXED);
  // The outlet's solid flow stays free where the inlet's is fixed, so the same quantity is not
  // specified at both ends.
  EXPECT_EQ(s.OUT_P.F_CI(1).SPEC().Spec(), QV_SPECFREE);
  hlx::ClearComponentLists();
}

// Which substreams and size distributions each stream class holds (its
// name compared ignoring case); a list named without components leaves its
// substream as it was.
TEST(MaterialStream, StreamClassTable) {
  struct Case {
    const char* streamClass;
    bool nc, ci;
    int psdNc, psdCi;
  };
  const std::vector<Case> cases = {
      {"CONVEN", false, false, 0, 0},  {"MIXNC", true, false, 0, 0},    {"MIXNCPSD", true, false, 1, 0},
      {"MIXCISLD", false, true, 0, 0}, {"MIXCIPSD", false, true, 0, 1}, {"MIXCINC", true, true, 0, 0},
      {"MCINCPSD", true, true, 1, 1},  {"mcincpsd", true, true, 1, 1}};
  // The second round repeats the table with CI1 defined but empty. The lists are global to the
  // process, so they are defined again at the start of a round and cleared after the last, to keep
  // them from other tests.
  for (const bool ciHasComponents : {true, false}) {
    hlx::DefineComponentList("NC1", QV_StrSetValue("COAL\""));
    hlx::DefineComponentList("CI1", ciHasComponents ? QV_StrSetValue("CARBON\"") : QV_StrSetValue());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.streamClass) + (ciHasComponents ? "" : ", CI1 without components"));
      Driven d;
      UserSets(d.s->SOLIDSPRESENT, "Yes");
      UserSets(d.s->STREAMCLASS, c.streamClass);
      EXPECT_GE(d.Assign(), 0);
      EXPECT_EQ(d.s->NCSOLID.v().SetSize(), c.nc ? 1 : 0);
      // With an empty list the CI substream is not made, yet the list's name and PSDCI still
      // follow the stream class. For MIXCIPSD in the second round this means no CISOLID, the list
      // name "CI1" and PSDCI equal to 1.
      EXPECT_EQ(d.s->CISOLID.v().SetSize(), c.ci && ciHasComponents ? 1 : 0);
      EXPECT_STREQ(d.s->CISOLIDS.ListName(), c.ci ? "CI1" : "");
      EXPECT_EQ(d.s->PSDNC.v(), c.psdNc);
      EXPECT_EQ(d.s->PSDCI.v(), c.psdCi);
      EXPECT_EQ(d.s->IN_F.NCSOLID.v().SetSize(), c.nc ? 1 : 0) << "handed to the ports";
      EXPECT_EQ(d.s->OUT_P.PSDNC.v(), c.nc ? c.psdNc : 0);
    }
  }
  hlx::ClearComponentLists();
}

// Guards of the statements whose values or targets may not exist.
TEST(MaterialStream, AssignmentsPassOverWhatDoesNotExist) {
  {
    SCOPED_TRACE("a feed index without components");
    Driven d(Names{});
    // With assay blending on, the feed index is taken from FEEDCOMPS, so ZR gets an element A1
    // although the stream has no components. A starting share of 1/N would then divide by N = 0;
    // the statement has to be passed over, which the assignment count of zero shows.
    UserSets(d.s->ASSAYBLEND, true);
    UserSets(d.s->FEEDCOMPS, QV_StrSetValue("A1\""));
    EXPECT_GE(d.Assign(), 0);
    EXPECT_EQ(d.s->FEEDINDEX.v().SetSize(), 1);
    ASSERT_NE(d.s->ZR.At("A1"), nullptr);
    EXPECT_EQ(d.s->ZR("A1").AssignmentCount(), 0) << "no share of no components";
    EXPECT_TRUE(std::isfinite(d.s->ZR("A1").fv()));
  }
  {
    SCOPED_TRACE("chemistry given after the first call; the switch flips between the passes");
    Driven d;
    EXPECT_GE(d.Assign(1), 0);
    d.s->ComponentList.OptionArray().SetOption("TRUE-COMP", QV_StrSetValue("Yes\""));
    d.s->ComponentList.OptionArray().SetOption("CHEMISTRY", QV_StrSetValue("<none>\""));
    // The chemistry named "<none>" is none: the switches stay "No".
    EXPECT_GE(d.Assign(2), 0);
    EXPECT_STREQ(d.s->CHEMID.String(), "Chemistry.<none>");
    EXPECT_STREQ(d.s->CHEMISTRYNAME.String(), "Chemistry.<none>");
    EXPECT_EQ(SelectedSets(*d.s), Names{"QV_PFLASH2_SET1"});
    d.s->ComponentList.OptionArray().SetOption("CHEMISTRY", QV_StrSetValue("BRINE\""));
    EXPECT_GE(d.Assign(3), 0) << "PEFLASH2(1) is selected before it exists";
    EXPECT_EQ(SelectedSets(*d.s), Names{"QV_PEFLASH2_SET1"});
    ASSERT_NE(d.s->PEFLASH2.At(1), nullptr);
    EXPECT_EQ(d.s->PEFLASH2(1).VALIDPHASES.AssignmentCount(), 0) << "assigned only from the next call on";
    EXPECT_GE(d.Assign(4), 0);
    EXPECT_EQ(d.s->PEFLASH2(1).VALIDPHASES.AssignedStatement(), 124);
    EXPECT_EQ(d.s->PEFLASH2(1).CHEMISTRYNAME.AssignedStatement(), 123);
    // Statement 123 did run, as the line above checks, but no structure is registered as
    // Chemistry.BRINE here, so the name it hands over is empty.
    EXPECT_STREQ(d.s->PEFLASH2(1).CHEMISTRYNAME.String(), "") << "no chemistry under the name";
  }
  {
    SCOPED_TRACE("a switch flipped between the assignments and the dimensioning");
    Driven d;
    EXPECT_GE(d.Assign(1), 0);
    UserSets(d.s->VALIDPHASES, "Vapor-Liquid-Liquid");
    UserSets(d.s->SENSORACTIVE, "Yes");
    // The steps of Assign() are written out to place the new switch values ahead of the
    // dimensioning. At this point the stream is dimensioned with the selection of the first call,
    // and the statements that follow must still arrive at the new one.
    d.s->SetDims();
    EXPECT_GE(d.s->ExecuteAssignments(100, 2), 0);
    EXPECT_EQ(SelectedSets(*d.s), (Names{"QV_PFLASH3_SET1", "QV_SSENSOR_SET1"}));
    ASSERT_NE(d.s->SSENSOR.At(1), nullptr);
    EXPECT_STREQ(d.s->SSENSOR(1).VALIDPHASES.String(), "Vapor-Liquid-Liquid");
    ASSERT_EQ(d.problem.Build(), 0) << d.problem.Error();
    // Addresses are compared, not values: the link has to lead to the stream's own T, and an equal
    // number in another variable would not do.
    EXPECT_EQ(&*d.s->SSENSOR(1).TSTREAM, &d.s->T) << "the sensor's link finds the stream's temperature";
    // Its fractions' link reaches the stream's wide fractions, and reads them.
    ASSERT_EQ(d.s->SSENSOR(1).Z.ExternalLink(), &d.s->Z);
    EXPECT_EQ(&(*d.s->SSENSOR(1).Z)("TOLUENE"), &d.s->Z("TOLUENE"));
    EXPECT_EQ((*d.s->SSENSOR(1).Z)("TOLUENE").Upper(), 1e30);
  }
}

TEST(MaterialStream, ServesItsReconcileScript) {
  // The argument is the script's name. The length, the opening, the ending and one line from the
  // middle are checked below, which notices a changed text without repeating all 656 characters.
  const char16_t* text = S::StaticScript(u"Reconcile", 0);
  ASSERT_NE(text, nullptr);
  std::u16string script(text);
  EXPECT_EQ(script.size(), 656u);
  EXPECT_TRUE(script.starts_with(u"RECONCILE\n\nFunction RECONCILE\n"));
  EXPECT_TRUE(script.ends_with(u"  Next\nEnd Function \n"));
  EXPECT_NE(script.find(u"   ELSEIF (CompBasis.value = \"StdVol-Flow\") THEN\n"), std::u16string::npos);
  S s(true);
  // Both sides are pointers, so this compares addresses and not text: the stream must serve the
  // same buffer again. It also shows that the name is matched ignoring case. A script name that is
  // not known gives null.
  EXPECT_EQ(s.Script(u"reconcile", 1), text) << "built once, served again";
  EXPECT_EQ(s.Script(u"Initialize", 0), nullptr);
}

}  // namespace

namespace {

using brindle::testing::FixedBy;
using brindle::testing::FreedBy;
using brindle::testing::NotFixed;
using brindle::testing::Spec;

// Every switch of the stream's specifications, over each value it takes
// and on both sides of each test: the total of each flow basis, fixed or
// freed; the one composition of each basis that an unfed stream fixes; the
// standard volumes; the basis of a fed stream's reverse feed; the pressure
// of a fed stream, passed through or cut.
TEST(MaterialStream, EverySpecificationSwitchOnBothSides) {
  using Values = std::vector<std::pair<std::string, std::string>>;
  // The values are paths with texts, applied in the order written. In the expectations FixedBy and
  // FreedBy carry the number of the statement concerned, while NotFixed names none.
  struct Case {
    Values values;
    bool inlet, outlet, reverse;  // connected; GLOBALRFLOW with PDRIVEN
    std::vector<Spec> specs;
  };
  const Values noTotal = {{"TOTFLOWSPEC", "false"}};
  // Takes the list by value and returns the changed copy, so noTotal stays as it is and can start
  // many rows.
  auto with = [](Values v, const char* path, const char* value) {
    v.emplace_back(path, value);
    return v;
  };
  // The totals FR, FMR, FVR and FVLSTDR are fixed by statements 165 to 168 and freed by 161 to
  // 164, in that order. Without TOTFLOWSPEC, Mole-Frac gives FR fixed by 165 and ZR by 171, while
  // Mole-Flow gives FR freed by 161 and FCR fixed by 174. Statement 179 fixes VLSTDC wherever a
  // standard volume basis is used.
  const std::vector<Case> cases = {
      // The composition basis: the feed's composition, and whether the
      // component flows make the total without TOTFLOWSPEC.
      {with(noTotal, "COMPBASIS", "Mole-Frac"), false, false, false,
       {FixedBy("FR", 165), FixedBy("ZR(BENZENE)", 171), NotFixed("FCR(BENZENE)"), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "COMPBASIS", "Mass-Frac"), false, false, false,
       {FixedBy("FR", 165), FixedBy("ZMR(TOLUENE)", 172), NotFixed("ZR(TOLUENE)"), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "COMPBASIS", "StdVol-Frac"), false, false, false,
       {FixedBy("FR", 165), FixedBy("ZVLSTDR(BENZENE)", 173), FixedBy("VLSTDC(TOLUENE)", 179)}},
      {with(noTotal, "COMPBASIS", "Mole-Flow"), false, false, false,
       {FreedBy("FR", 161), FixedBy("FCR(BENZENE)", 174), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "COMPBASIS", "Mass-Flow"), false, false, false,
       {FreedBy("FR", 161), FixedBy("FMCR(BENZENE)", 175), NotFixed("FCR(BENZENE)"), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "COMPBASIS", "StdVol-Flow"), false, false, false,
       {FreedBy("FR", 161), FixedBy("FVLSTDCR(TOLUENE)", 176), FixedBy("VLSTDC(BENZENE)", 179)}},
      {with(noTotal, "COMPBASIS", "Mole-Conc"), false, false, false,
       {FixedBy("FR", 165), FixedBy("C(BENZENE)", 177), NotFixed("CM(BENZENE)"), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "COMPBASIS", "Mass-Conc"), false, false, false,
       {FixedBy("FR", 165), FixedBy("CM(TOLUENE)", 178), NotFixed("C(TOLUENE)")}},
      // With TOTFLOWSPEC the total of flows is fixed all the same.
      {{{"COMPBASIS", "Mass-Flow"}}, false, false, false, {FixedBy("FR", 165), FixedBy("FMCR(TOLUENE)", 175)}},
      {{{"COMPBASIS", "StdVol-Flow"}}, false, false, false, {FixedBy("FR", 165), FixedBy("FVLSTDCR(BENZENE)", 176)}},
      // The flow basis: its own total, fixed or freed.
      {{{"FLOWBASIS", "Mass"}}, false, false, false, {FixedBy("FMR", 166), NotFixed("FR"), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "FLOWBASIS", "Mass"), false, false, false, {FreedBy("FMR", 162), NotFixed("FR")}},
      {{{"FLOWBASIS", "Volume"}}, false, false, false, {FixedBy("FVR", 167), NotFixed("FR")}},
      {with(noTotal, "FLOWBASIS", "Volume"), false, false, false, {FreedBy("FVR", 163), NotFixed("FR")}},
      {{{"FLOWBASIS", "StdVol"}}, false, false, false,
       {FixedBy("FVLSTDR", 168), NotFixed("FR"), FixedBy("VLSTDC(BENZENE)", 179)}},
      {with(noTotal, "FLOWBASIS", "StdVol"), false, false, false, {FreedBy("FVLSTDR", 164), NotFixed("FR")}},
      // The other tests that free the total; a cut stream fixes its state all the same.
      {{{"PDRIVEN", "true"}}, false, false, false, {FreedBy("FR", 161), FixedBy("FCR(BENZENE)", 174)}},
      {{{"PASSTHROUGH", "Cut"}}, true, false, false, {FreedBy("FR", 161), FixedBy("T", 169), FixedBy("P", 170)}},
      {{}, true, false, false, {FreedBy("FR", 161), NotFixed("T"), NotFixed("P")}},
      // A vapour fraction given on either basis leaves T and P to it.
      {{{"VFMR.SPEC", "Fixed"}}, false, false, false, {NotFixed("T"), NotFixed("P"), FixedBy("FR", 165)}},
      {{{"VFR.SPEC", "Fixed"}}, false, false, false, {NotFixed("T"), NotFixed("P")}},
      // A fed stream's reverse feed: mass fractions for a mass basis.
      {{{"COMPBASIS", "Mass-Conc"}}, true, false, true, {FixedBy("ZMR(BENZENE)", 182), NotFixed("ZR(BENZENE)")}},
      {{{"COMPBASIS", "Mass-Flow"}}, true, false, true, {FixedBy("ZMR(BENZENE)", 182), NotFixed("ZR(BENZENE)")}},
      {{{"COMPBASIS", "Mass-Frac"}}, true, false, true, {FixedBy("ZMR(TOLUENE)", 182), NotFixed("ZR(TOLUENE)")}},
      {{{"COMPBASIS", "Mole-Conc"}}, true, false, true, {FixedBy("ZR(BENZENE)", 184), NotFixed("ZMR(BENZENE)")}},
      {{{"COMPBASIS", "Mole-Flow"}}, true, false, true, {FixedBy("ZR(BENZENE)", 184), NotFixed("ZMR(BENZENE)")}},
      {{{"COMPBASIS", "Mole-Frac"}}, true, false, true, {FixedBy("ZR(TOLUENE)", 184), NotFixed("ZMR(TOLUENE)")}},
      {{{"COMPBASIS", "StdVol-Flow"}}, true, false, true, {FixedBy("ZR(BENZENE)", 184), NotFixed("ZMR(BENZENE)")}},
      {{{"COMPBASIS", "StdVol-Frac"}}, true, false, true, {FixedBy("ZR(BENZENE)", 184), NotFixed("ZMR(BENZENE)")}},
      // A fed stream's pressure: fixed when driven by pressure with its
      // outlet open; the inlet's, when cut, by the drive alone.
      {{}, true, false, false, {FreedBy("P", 189), NotFixed("IN_F.P")}},
      {{{"PDRIVEN", "true"}}, true, false, false, {FixedBy("P", 188)}},
      {{{"PDRIVEN", "true"}}, true, true, false, {FreedBy("P", 189)}},
      {{{"PASSTHROUGH", "Cut"}, {"PDRIVEN", "true"}}, true, false, false, {FixedBy("IN_F.P", 190)}},
      {{{"PASSTHROUGH", "Cut"}, {"PDRIVEN", "true"}}, true, true, false, {FixedBy("IN_F.P", 190)}},
      {{{"PASSTHROUGH", "Cut"}}, true, false, false, {FreedBy("IN_F.P", 191)}},
  };
  for (const Case& c : cases) {
    std::string trace = std::string(c.inlet ? "inlet " : "") + (c.outlet ? "outlet " : "") + (c.reverse ? "reverse " : "");
    for (const auto& [path, value] : c.values) trace += path + "=" + value + " ";
    SCOPED_TRACE(trace);
    Driven d;
    S& s = *d.s;
    if (c.inlet) s.IN_F.Connect();
    if (c.outlet) s.OUT_P.Connect();
    // Half of the reverse switch. PDRIVEN, the other half, is given by its path further down, once
    // the row's own values have been set.
    if (c.reverse) UserSets(*s.GLOBALRFLOW, true);
    s.IN_F.SetDims();
    s.OUT_P.SetDims();
    s.SetDims();  // the elements a path names
    std::string error;
    // An ASSERT, since a path that is not found would leave the row testing the defaults under a
    // wrong label; the text in error then says why.
    for (const auto& [path, value] : c.values) ASSERT_TRUE(d.problem.SetValue(path, value, &error)) << error;
    if (c.reverse) {
      ASSERT_TRUE(d.problem.SetValue("PDRIVEN", "true", &error)) << error;
    }
    EXPECT_GE(d.Assign(), 0);
    brindle::testing::ExpectSpecs(d.problem, c.specs);
  }
}

}  // namespace
