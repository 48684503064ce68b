// The polymer stream as a host builds it: its properties in registration
// order, the sizing of its arrays, its script and set function, and its
// default assignments under the switches that choose them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/array.h"
#include "hlxexp/global.h"
#include "hlxexp/memory.h"
#include "hlxexp/session.h"
#include "streams/polymer_stream.h"
#include "support/model_checks.h"
#include "support/specifications.h"

namespace {

using Names = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, std::string>>;

QV_StrSetValue ListOf(const Names& names) {
  QV_StrSetValue members;
  for (const std::string& n : names) members += n.c_str();
  return members;
}
Names Members(const XJValue& set) {
  Names names;
  for (int i = 0; i < set.SetSize(); ++i)
    names.emplace_back(set.ValueType() == XJValue::kIntegerSet ? std::to_string(set.Integer(i)) : set.String(i));
  return names;
}

// A polymer stream in a problem, over the components, with component-list
// options (name, members) and user values (path, value, globals by name)
// given before each of two builds: the second gives the sub-models that the
// first made their list and values.
struct Stream {
  QV_POLYMERSTREAM* top = new QV_POLYMERSTREAM(true);
  hlx::Problem problem{top};

  explicit Stream(const Values& values = {}, const Names& components = {"BENZENE", "TOLUENE"},
                  const std::vector<std::pair<std::string, Names>>& options = {}) {
    for (const auto& [name, members] : options)
      top->ComponentList.OptionArray().SetOption(name.c_str(), ListOf(members));
    for (int build = 0; build < 2; ++build) {
      EXPECT_TRUE(brindle::testing::GiveComponents(top, ListOf(components)));
      for (const auto& [path, value] : values) {
        std::string error;
        const bool given = problem.SetValue(path, value, &error);
        if (build == 1) {
          EXPECT_TRUE(given) << path << ": " << error;
        }
      }
      // The first build's sub-models may lack the list they need.
      const int built = problem.Build();
      if (build == 1) {
        EXPECT_EQ(built, 0) << problem.Error();
      }
    }
  }
  QV_Type* Find(const std::string& path) {
    QV_Type* t = problem.Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  double Value(const std::string& path) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(Find(path));
    return v != nullptr ? v->fv() : -1.0;
  }
  bool Fixed(const std::string& path) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(Find(path));
    return v != nullptr && v->SPEC().Spec() == QV_SPECFIXED;
  }
  Names Set(const std::string& path) {
    auto* s = dynamic_cast<QV_Set*>(Find(path));
    return s != nullptr ? Members(s->v()) : Names{"(none)"};
  }
  std::string Text(const std::string& path) {
    auto* p = dynamic_cast<QV_STRINGPARAMETER*>(Find(path));
    return p != nullptr ? p->String() : "(none)";
  }
};

// ------------------------------------------------------------ properties

TEST(PolymerStream, RegistersItsPropertiesInOrder) {
  QV_POLYMERSTREAM stream;
  // The 47 global links, then the 266 others.
  const std::vector<QV_GlobalBase*> globals = hlx::GlobalLinks(&stream);
  const std::vector<QV_Type*> members = stream.ContainedObjects();
  ASSERT_EQ(globals.size(), 47u);
  ASSERT_EQ(members.size(), 266u);
  auto nameAt = [&](std::size_t i) { return std::string(i < 47 ? globals[i]->Name() : members[i - 47]->Name()); };
  // The globals first, letters folded to lower case: "CIS_FLOW_SCALE"
  // before "CISFLOW_SCALE".
  EXPECT_EQ(nameAt(0), "ASEFLOW_SCALE");
  EXPECT_EQ(nameAt(9), "CIS_FLOW_SCALE");
  EXPECT_EQ(nameAt(10), "CISFLOW_SCALE");
  EXPECT_EQ(nameAt(46), "ZMOM_SCALE");
  // Each internal index set directly before its array, the sensor's too.
  const std::vector<std::pair<std::size_t, const char*>> at = {
      {47, "IN_F"},     {48, "OUT_P"},          {49, "VALIDPHASES"},  {68, "F"},          {135, "QV_PVAP_SET1"},
      {136, "PVAP"},    {147, "ASSAYS"},        {149, "QV_SSENSOR_SET1"}, {150, "SSENSOR"}, {151, "EPS"},
      {170, "POLSCALES"}, {240, "ASEFLOW"},     {285, "SMWSEG"},      {309, "RSET"},       {310, "QV_RARRAY_SET1"},
      {311, "RARRAY"},  {312, "N"}};
  for (const auto& [i, name] : at) EXPECT_EQ(nameAt(i), name) << i;

  // Only the ports have a direction and a host port type (1, material).
  for (QV_Type* m : members) {
    const std::string name = m->Name();
    const bool port = name == "IN_F" || name == "OUT_P";
    EXPECT_EQ(m->Direction(), name == "IN_F" ? QV_DIRINPUT : name == "OUT_P" ? QV_DIROUTPUT : QV_DIRNONE) << name;
    EXPECT_EQ(m->HostPortType(), port ? QV_HOSTPORTMATERIAL : QV_HOSTPORTNONE) << name;
  }
  // Descriptions as given, blanks included; none where there is none.
  auto description = [](auto& m, const char* d) { EXPECT_STREQ(m.Description(), d) << m.Name(); };
  description(stream.DISTRIBUTION, "Switch for Polymer MWD");
  description(stream.ASEFLOW_SCALE, "");
  description(stream.IN_F, "Input, (Optional)");
  description(stream.MWV, "Vapor molar weight ");
  description(stream.ASMWSEG, "Site aggregate average  segment MW");
  description(stream.DSEFRAC, "Site dissociated end Segment molefractions (0th)");
  description(stream.LSSFRAC, "Live Segment molefractions (1st)");
  description(stream.ZMOM, "Composite zeroth moment");
  description(stream.ZMOMC, "");
  description(stream.SFLOWC, "");
  description(stream.Z, "");
  description(stream.N, "DPN or MWN");
}

TEST(PolymerStream, IdentityAndScript) {
  QV_POLYMERSTREAM stream;
  EXPECT_STREQ(QV_POLYMERSTREAM::QV_ContainerId(), "Model POLYMERSTREAM\tV7.0");
  EXPECT_TRUE(stream.ContainerDerivesFrom("MODEL POLYMERSTREAM\tV7.0"));
  EXPECT_TRUE(stream.ContainerDerivesFrom("Model GENERICSTREAM\tV7.0"));
  EXPECT_FALSE(stream.ContainerDerivesFrom("Model MATERIALSTREAM\tV7.0"));
  const char16_t* script = stream.Script(u"Reconcile", 0);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(std::u16string(script).size(), 656u);
  EXPECT_EQ(std::u16string(script).substr(0, 10), u"RECONCILE\n");
  EXPECT_EQ(std::u16string(script).substr(642), u"End Function \n");
}

// The sensor's TSTREAM is the stream's T, its Z the stream's ZN (not Z),
// its other links the stream's properties of their names.
TEST(PolymerStream, SensorLinksFindTheStreamsTAndZN) {
  Stream s(Values{{"SENSORACTIVE", "Yes"}});
  ASSERT_EQ(s.Set("QV_SSENSOR_SET1"), Names{"1"});
  QV_STRMSENSOR& sensor = s.top->SSENSOR(1);
  EXPECT_EQ(sensor.TSTREAM.ExternalLink(), &s.top->T);
  EXPECT_EQ(sensor.Z.ExternalLink(), &s.top->ZN);
  EXPECT_EQ(sensor.P.ExternalLink(), &s.top->P);
  EXPECT_EQ(sensor.MWC.ExternalLink(), &s.top->MWC);
  EXPECT_EQ(s.Text("SSENSOR(1).VALIDPHASES"), "Vapor-Liquid");
}

// ------------------------------------------------------------ array sizes

// With two components, segments {S1, S2}, three sites, the feed sets of an
// unconnected stream and every attribute selected, each array has as many
// elements as its sets give.
TEST(PolymerStream, SetDimsBindsEveryArrayToItsSets) {
  const Names all = {"ZMOM", "SFLOW", "SMOM", "TMOM", "LCB", "SCB", "FRAGFLOW", "HTHFLOW", "LSFLOW", "LEFLOW",
                     "CIS-FLOW", "TRANSFLO", "TDBFLOW", "XFLOW", "LSMOM", "SZMOM", "SSFLOW", "SSMOM", "STMOM",
                     "SLCB", "SSCB", "LSSFLOW", "LSEFLOW", "LSSMOM", "SATFLOW", "LSTMOM", "ASSFLOW", "ASEFLOW",
                     "ASSMOM", "ASTMOM", "DSSFLOW", "DSEFLOW", "DSSMOM", "DSTMOM"};
  const Names catalyst = {"CPSFLOW", "CDSFLOW", "CVSFLOW", "CISFLOW", "P0FLOW", "PT0FLOW", "CIONFLOW"};
  Stream s(Values{{"FLOWBASIS", "StdVol"}, {"DISTRIBUTION", "On"}, {"POLYMER_IN_STREAM", "Yes"}, {"NPTSMWD", "5"}},
           {"BENZENE", "TOLUENE"},
           {{"Segments", {"S1", "S2"}}, {"SITES", {"3"}}, {"POLY-ATT", all}, {"CATA-ATT", catalyst}});
  int arrays = 0;
  for (QV_Type* m : s.top->ContainedObjects()) arrays += dynamic_cast<QV_Matrix*>(m) != nullptr ? 1 : 0;
  EXPECT_EQ(arrays, 136);
  const std::vector<std::pair<const char*, int>> sizes = {
      {"ZR", 2},        {"ZVLSTD", 2},   {"C", 2},          {"Y", 2},          {"X", 2},        {"X1", 0},
      {"X2", 0},        {"Z_DIFF", 2},   {"PVAP", 0},       {"PFLASH2", 1},    {"ASSAYS", 0},   {"SSENSOR", 0},
      {"POLSCALES", 41}, {"POLSCALAR", 8}, {"POLSEG", 14},  {"POLSITE", 36},   {"POLSITESEG", 42}, {"CATSCALAR", 2},
      {"CATSITE", 15},  {"SFLOW", 2},    {"SFLOWC", 2},     {"SZMOM", 3},      {"SSFLOW", 6},   {"ASEFLOW", 6},
      {"DSSMOM", 3},    {"LSPFRAC", 3},  {"SSFRAC", 6},     {"CIONFLOW", 3},   {"RARRAY", 5},   {"N", 5}};
  for (const auto& [name, n] : sizes) {
    auto* array = dynamic_cast<QV_Matrix*>(s.Find(name));
    ASSERT_NE(array, nullptr) << name;
    EXPECT_EQ(static_cast<int>(array->ContainedObjects().size()), n) << name;
  }
}

// ------------------------------------------------------------ set function

// The defaults (UPPER 100000, NPTSMWD 100): the points are the integer parts
// of 10^(i/20), 89 of them distinct; the set function's result is RSET and
// indexes N. Off, or without polymer, nothing is sampled.
TEST(PolymerStream, DistributionPointsAndTheirSet) {
  Stream s(Values{{"DISTRIBUTION", "On"}, {"POLYMER_IN_STREAM", "Yes"}});
  auto point = [&](int i) { return s.top->RARRAY(i).fv(); };
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(point(i), 1) << i;
  EXPECT_EQ(point(7), 2);
  EXPECT_EQ(point(20), 10);
  EXPECT_EQ(point(100), 100000);
  EXPECT_EQ(s.Set("QV_RARRAY_SET1").size(), 100u);
  EXPECT_EQ(s.Set("RSET").size(), 89u);
  EXPECT_EQ(s.Set("IN_F.RSET").size(), 89u);
  EXPECT_EQ(static_cast<int>(s.top->N.ContainedObjects().size()), 89);
  // The inlet's distribution is a fixed zero at each point.
  EXPECT_EQ(s.Value("IN_F.W(100000)"), 0.0);
  EXPECT_TRUE(s.Fixed("IN_F.W(100000)"));
  EXPECT_EQ(Members(s.top->UnionFn137323104()).size(), 89u);

  for (const Values& off : {Values{{"DISTRIBUTION", "Off"}, {"POLYMER_IN_STREAM", "Yes"}},
                            Values{{"DISTRIBUTION", "on"}, {"POLYMER_IN_STREAM", "No"}}}) {
    Stream o(off);
    EXPECT_TRUE(o.Set("RSET").empty());
    EXPECT_TRUE(o.Set("QV_RARRAY_SET1").empty());
    EXPECT_TRUE(Members(o.top->UnionFn137323104()).empty());
  }
  // Letters compared ignoring case; UPPER 1 gives the one point 1.
  Stream one(Values{{"DISTRIBUTION", "ON"}, {"POLYMER_IN_STREAM", "yes"}, {"UPPER", "1"}, {"NPTSMWD", "4"}});
  EXPECT_EQ(one.Set("RSET"), Names{"1"});
}

// ------------------------------------------------------------ assignments

// A fresh unconnected stream: the globals' defaults, the feed sets, the
// flash sub-model alone, and a feed's specifications on the mole-flow basis.
TEST(PolymerStream, DefaultsOfAnUnconnectedStream) {
  Stream s;
  EXPECT_EQ(s.Text("DISTRIBUTION"), "Off");
  EXPECT_EQ(s.Text("GLOBALFLASHBASIS"), "Equation");
  EXPECT_EQ(s.Value("GLOBALMAX_SITES"), 1.0);
  EXPECT_FALSE(s.Fixed("GLOBALMAX_SITES"));
  EXPECT_EQ(s.Set("ATTSET"), (Names{"FRAGFLOW", "HTHFLOW", "LCB", "LSMOM", "SCB", "SMOM", "TMOM", "ZMOM"}));
  const Names both = {"BENZENE", "TOLUENE"};
  EXPECT_EQ(s.Set("FEEDINDEX"), both);
  EXPECT_TRUE(s.Set("FEEDINDEX1").empty());
  EXPECT_EQ(s.Set("VCOMPS"), both);
  EXPECT_EQ(s.Set("LCOMPS"), both);
  EXPECT_TRUE(s.Set("L1COMPS").empty());
  for (const char* set : {"QV_PVAP_SET1", "QV_PLIQ_SET1", "QV_PLIQW_SET1", "QV_PFLASH2W_SET1", "QV_PFLASH3_SET1",
                          "QV_SSENSOR_SET1", "QV_RARRAY_SET1"})
    EXPECT_TRUE(s.Set(set).empty()) << set;
  EXPECT_EQ(s.Set("QV_PFLASH2_SET1"), Names{"1"});
  EXPECT_EQ(s.Text("PFLASH2(1).FLASHBASIS"), "Equation");
  EXPECT_EQ(s.Value("ZR(BENZENE)"), 0.5);
  EXPECT_EQ(s.Value("IN_F.Z(TOLUENE)"), 0.5);
  for (const char* fixed : {"FR", "T", "P", "FCR(BENZENE)", "FCR(TOLUENE)", "MAX_SITES"})
    EXPECT_TRUE(s.Fixed(fixed)) << fixed;
  for (const char* free : {"FMR", "ZR(BENZENE)", "DPN", "CPSFRAC"}) EXPECT_FALSE(s.Fixed(free)) << free;
  EXPECT_EQ(s.Value("CPSFRAC"), 1.0);
  EXPECT_EQ(s.Text("POLYMER_IN_STREAM"), "No");
}

struct SpecCase {
  Values values;
  Names fixed;
  Names free;
};

// The total flow and the composition fixed by the bases; the total flow
// freed by each of the switch's tests; a connected stream's pressure.
TEST(PolymerStream, SpecificationsByBasis) {
  const std::vector<SpecCase> cases = {
      {{{"FLOWBASIS", "Mass"}, {"COMPBASIS", "Mole-Frac"}}, {"FMR", "ZR(BENZENE)", "T"}, {"FR", "FCR(BENZENE)"}},
      {{{"FLOWBASIS", "Volume"}, {"COMPBASIS", "Mass-Frac"}}, {"FVR", "ZMR(TOLUENE)"}, {"FR"}},
      {{{"FLOWBASIS", "StdVol"}, {"COMPBASIS", "StdVol-Frac"}},
       {"FVLSTDR", "ZVLSTDR(BENZENE)", "VLSTDC(BENZENE)"}, {"FR"}},
      {{{"COMPBASIS", "Mass-Flow"}}, {"FR", "FMCR(BENZENE)"}, {"FCR(BENZENE)", "VLSTDC(BENZENE)"}},
      {{{"COMPBASIS", "StdVol-Flow"}}, {"FR", "FVLSTDCR(TOLUENE)", "VLSTDC(TOLUENE)"}, {}},
      // Concentrations over the feed components that have one.
      {{{"COMPBASIS", "Mole-Conc"}}, {"C(BENZENE)"}, {"CM(BENZENE)"}},
      {{{"COMPBASIS", "Mass-Conc"}}, {"CM(TOLUENE)"}, {"C(TOLUENE)"}},
      // Component flows that need not add up: the total is free.
      {{{"TOTFLOWSPEC", "false"}}, {"FCR(BENZENE)"}, {"FR"}},
      {{{"PDRIVEN", "true"}}, {"FCR(BENZENE)"}, {"FR"}},
      {{{"PASSTHROUGH", "Cut"}}, {"FCR(BENZENE)"}, {"FR"}},
      // A given vapour fraction leaves T and P free.
      {{{"VFR.SPEC", "Fixed"}}, {"FCR(BENZENE)"}, {"T", "P"}},
  };
  for (const SpecCase& c : cases) {
    std::string trace;
    for (const auto& [p, v] : c.values) trace += p + "=" + v + " ";
    SCOPED_TRACE(trace);
    Stream s(c.values);
    for (const std::string& f : c.fixed) EXPECT_TRUE(s.Fixed(f)) << f;
    for (const std::string& f : c.free) EXPECT_FALSE(s.Fixed(f)) << f;
  }
}

// A connected inlet: no sub-model, no feed sets, nothing of the feed fixed;
// its pressure by the pass-through mode and the pressure drive.
TEST(PolymerStream, ConnectedInlet) {
  struct Case {
    Values values;
    const char* fixed;
    const char* free;
  };
  const std::vector<Case> cases = {
      {{}, nullptr, "P"},
      {{{"PDRIVEN", "true"}}, "P", "IN_F.P"},
      {{{"PASSTHROUGH", "Cut"}}, "T", "IN_F.P"},
      {{{"PASSTHROUGH", "Cut"}, {"PDRIVEN", "true"}}, "IN_F.P", "FR"},
  };
  for (const Case& c : cases) {
    Values values = c.values;
    values.emplace_back("IN_F.CONNECTED", "true");
    Stream s(values);
    EXPECT_TRUE(s.Set("QV_PFLASH2_SET1").empty());
    EXPECT_TRUE(s.Set("FEEDINDEX").empty());
    EXPECT_TRUE(s.Set("VCOMPS").empty());
    EXPECT_FALSE(s.Fixed("FR"));
    if (c.fixed != nullptr) {
      EXPECT_TRUE(s.Fixed(c.fixed)) << c.fixed;
    }
    EXPECT_FALSE(s.Fixed(c.free)) << c.free;
  }
}

// The index sets are made before the stream's other assignments and again
// after them: a phase switch given in another case selects its model in
// both passes, and one that matches none of the six leaves all empty.
TEST(PolymerStream, InternalIndexSetsFollowThePhasesAndSensor) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"vapor-liquid", "QV_PFLASH2_SET1"},          {"Vapor-Only", "QV_PVAP_SET1"},
      {"Liquid-Only", "QV_PLIQ_SET1"},              {"LIQUID-FREEWATER", "QV_PLIQW_SET1"},
      {"Vapor-Liquid-FreeWater", "QV_PFLASH2W_SET1"}, {"Vapor-Liquid-Liquid", "QV_PFLASH3_SET1"},
      {"Solid-Only", ""}};
  const Names sets = {"QV_PVAP_SET1", "QV_PLIQ_SET1", "QV_PLIQW_SET1", "QV_PFLASH2_SET1", "QV_PFLASH2W_SET1",
                      "QV_PFLASH3_SET1"};
  for (const auto& [phases, selected] : cases) {
    SCOPED_TRACE(phases);
    Stream s(Values{{"VALIDPHASES", phases}, {"SENSORACTIVE", "Yes"}}, {"WATER", "BENZENE"});
    for (const std::string& set : sets) EXPECT_EQ(s.Set(set), set == selected ? Names{"1"} : Names{}) << set;
    EXPECT_EQ(s.Set("QV_SSENSOR_SET1"), Names{"1"});
    EXPECT_EQ(XJValue::CompareCI(s.Text("SSENSOR(1).VALIDPHASES").c_str(), phases.c_str()), 0);
  }
}

// The index sets are given their values twice: from the values held on
// entry, before the stream's other statements, and after them. Phases held
// "Vapor-Only" on entry (a value below the stream's level) make the vapour
// model in the first pass; statement 57 makes them "Vapor-Liquid", so the
// flash's element 1 does not exist yet when statement 320 would give it
// the segments (it is passed over), and the second pass makes the flash
// alone. The next call finds the flash in its first pass and gives it.
TEST(PolymerStream, IndexSetsArePassedTwice) {
  QV_POLYMERSTREAM stream;
  stream.ComponentList.OptionArray().SetOption("Segments", ListOf({"S1"}));
  EXPECT_TRUE(brindle::testing::GiveComponents(&stream, ListOf({"BENZENE"})));
  stream.SetDims();
  const QV_Value vapour("Vapor-Only", 1, 0, 1);
  stream.VALIDPHASES.Assign(&vapour);
  const QV_Value yes = QV_Value::User(XJValue("Yes"));
  stream.POLYMER_IN_STREAM.Assign(&yes);
  EXPECT_GE(stream.ExecuteAssignments(1, 1), 0);
  EXPECT_STREQ(stream.VALIDPHASES.String(), "Vapor-Liquid");
  EXPECT_EQ(Members(stream.QV_PVAP_SET1.v()), Names{});
  EXPECT_EQ(Members(stream.QV_PFLASH2_SET1.v()), Names{"1"});
  EXPECT_EQ(stream.PVAP.ContainedObjects().size(), 0u);
  ASSERT_NE(stream.PFLASH2.At(1), nullptr);
  EXPECT_EQ(Members(stream.PFLASH2(1).SEGMENTS.v()), Names{});
  EXPECT_GE(stream.ExecuteAssignments(1, 2), 0);
  EXPECT_EQ(Members(stream.PFLASH2(1).SEGMENTS.v()), Names{"S1"});
  // The globals the stream's links made, outside a problem.
  hlx::ReleaseGlobals();
}

// Attributes from the component list's options: the selections are the
// options' members in the attribute-set globals, the scaling factors the
// globals', the polymer options reach the flash and the sensor, and a feed
// fixes what was selected.
TEST(PolymerStream, ScalingFactorsAndSelectedAttributes) {
  const Names poly = {"STMOM", "SFLOW", "SMOM", "SSMOM", "ASEFLOW", "CIS-FLOW", "ZMOM", "UNKNOWN"};
  Stream s(Values{{"POLYMER_IN_STREAM", "Yes"}, {"SENSORACTIVE", "Yes"}}, {"BENZENE", "TOLUENE"},
           {{"Segments", {"S1", "S2"}}, {"SITES", {"2"}}, {"POLY-ATT", poly}, {"CATA-ATT", {"CVSFLOW"}}});
  const std::vector<std::pair<const char*, double>> scales = {
      {"STMOM", 1000}, {"SFLOW", 0.001}, {"SMOM", 1}, {"ASEFLOW", 1e-9}, {"CIS-FLOW", 0.001}};
  for (const auto& [name, value] : scales) EXPECT_EQ(s.top->POLSCALES(name).fv(), value) << name;
  EXPECT_EQ(Names(s.Set("ATTS")).size(), 2u);  // SMOM, ZMOM
  EXPECT_EQ(Names(s.Set("SITEATTS")), (Names{"STMOM", "SSMOM"}));
  EXPECT_EQ(Names(s.Set("CATSITEATTS")), Names{"CVSFLOW"});
  EXPECT_EQ(s.Set("SITES"), (Names{"1", "2"}));
  EXPECT_EQ(s.Text("ASEG"), "S2");
  EXPECT_EQ(s.Set("OUT_P.SITEATTS"), (Names{"STMOM", "SSMOM"}));
  EXPECT_EQ(s.Value("SPFRAC(2)"), 0.5);
  EXPECT_EQ(s.Text("PFLASH2(1).POLYMERPROP"), "Yes");
  EXPECT_EQ(s.Set("PFLASH2(1).SEGMENTS"), (Names{"S1", "S2"}));
  EXPECT_EQ(s.Text("SSENSOR(1).POLYMER_IN_STREAM"), "Yes");
  // Sites: per-site attributes fixed, the composite ones not.
  for (const char* fixed : {"SDPN(1)", "SSFRAC(S2,2)", "SPFRAC(1)", "SDPW(1)", "SDPZ(2)", "CVSFRAC(2)"})
    EXPECT_TRUE(s.Fixed(fixed)) << fixed;
  for (const char* free : {"DPN", "DPW", "CISFRAC(1)", "ASSFRAC(S1,1)"}) EXPECT_FALSE(s.Fixed(free)) << free;
}

// Each scale element takes its own global, given here a value of its own:
// the site attributes those of their composite attributes, the live site
// attributes those of the live ones, statements 149 to 189 in order.
TEST(PolymerStream, EveryScaleElementTakesItsOwnGlobal) {
  const Names globals = {"ZMOM",    "SFLOW",   "SMOM",    "TMOM",    "LCB",     "SCB",      "FRAGFLOW", "HTHFLOW",
                         "LSFLOW",  "LEFLOW",  "CIS_FLOW", "TRANSFLO", "TDBFLOW", "XFLOW",   "LSMOM",    "SATFLOW",
                         "CPSFLOW", "CDSFLOW", "CVSFLOW", "CISFLOW", "LSTMOM",  "ASSFLOW", "ASEFLOW",  "ASSMOM",
                         "ASTMOM",  "DSSFLOW", "DSEFLOW", "DSSMOM",  "DSTMOM",  "P0FLOW",  "PT0FLOW",  "CIONFLOW"};
  // Element, global.
  const std::vector<std::pair<const char*, const char*>> table = {
      {"ZMOM", "ZMOM"},         {"SFLOW", "SFLOW"},       {"SMOM", "SMOM"},         {"TMOM", "TMOM"},
      {"LCB", "LCB"},           {"SCB", "SCB"},           {"FRAGFLOW", "FRAGFLOW"}, {"HTHFLOW", "HTHFLOW"},
      {"LSFLOW", "LSFLOW"},     {"LEFLOW", "LEFLOW"},     {"CIS-FLOW", "CIS_FLOW"}, {"TRANSFLO", "TRANSFLO"},
      {"TDBFLOW", "TDBFLOW"},   {"XFLOW", "XFLOW"},       {"LSMOM", "LSMOM"},       {"SZMOM", "ZMOM"},
      {"SSFLOW", "SFLOW"},      {"SSMOM", "SMOM"},        {"STMOM", "TMOM"},        {"SLCB", "LCB"},
      {"SSCB", "SCB"},          {"LSSFLOW", "LSFLOW"},    {"LSEFLOW", "LEFLOW"},    {"LSSMOM", "LSMOM"},
      {"SATFLOW", "SATFLOW"},   {"CPSFLOW", "CPSFLOW"},   {"CDSFLOW", "CDSFLOW"},   {"CVSFLOW", "CVSFLOW"},
      {"CISFLOW", "CISFLOW"},   {"LSTMOM", "LSTMOM"},     {"ASSFLOW", "ASSFLOW"},   {"ASEFLOW", "ASEFLOW"},
      {"ASSMOM", "ASSMOM"},     {"ASTMOM", "ASTMOM"},     {"DSSFLOW", "DSSFLOW"},   {"DSEFLOW", "DSEFLOW"},
      {"DSSMOM", "DSSMOM"},     {"DSTMOM", "DSTMOM"},     {"P0FLOW", "P0FLOW"},     {"PT0FLOW", "PT0FLOW"},
      {"CIONFLOW", "CIONFLOW"}};
  Values values{{"POLYMER_IN_STREAM", "Yes"}, {"CATALYST_IN_STREAM", "Yes"}};
  std::map<std::string, double> given;
  for (std::size_t k = 0; k < globals.size(); ++k) {
    given[globals[k]] = 2.0 + 0.25 * static_cast<double>(k);
    values.emplace_back(globals[k] + "_SCALE", std::to_string(given[globals[k]]));
  }
  Names poly, cata;
  for (const auto& [element, global] : table) poly.push_back(element);
  Stream s(values, {"BENZENE", "TOLUENE"},
           {{"Segments", {"S1", "S2"}}, {"SITES", {"2"}}, {"POLY-ATT", poly},
            {"CATA-ATT", {"CPSFLOW", "CDSFLOW", "CVSFLOW", "CISFLOW", "P0FLOW", "PT0FLOW", "CIONFLOW"}}});
  int present = 0;
  for (std::size_t n = 0; n < table.size(); ++n) {
    const auto& [element, global] = table[n];
    auto* p = dynamic_cast<QV_REALPARAMETER*>(s.problem.Find(std::string("POLSCALES(") + element + ")"));
    if (p == nullptr) continue;
    ++present;
    EXPECT_EQ(p->fv(), given[global]) << element;
    EXPECT_EQ(p->AssignedStatement(), 149 + static_cast<int>(n)) << element;
  }
  EXPECT_GE(present, 30);
}

// Without sites: the composite attributes by selection; a live pair needs
// both its names.
TEST(PolymerStream, CompositeSpecificationsWithoutSites) {
  Stream s(Values{{"POLYMER_IN_STREAM", "Yes"}}, {"BENZENE", "TOLUENE"},
           {{"Segments", {"S1"}}, {"POLY-ATT", {"SMOM", "LSFLOW", "XFLOW"}}});
  for (const char* fixed : {"DPN", "SFRAC(S1)", "DPW", "XDENSITY(S1)"}) EXPECT_TRUE(s.Fixed(fixed)) << fixed;
  for (const char* free : {"DPZ", "LEFRAC(S1)", "LPFRAC", "CPSFRAC"}) EXPECT_FALSE(s.Fixed(free)) << free;
}

// Catalyst without polymer: the ports get the catalyst sets, and a feed
// fixes the selected catalyst attributes; nothing of the polymer.
TEST(PolymerStream, CatalystWithoutPolymer) {
  Stream s(Values{{"CATALYST_IN_STREAM", "Yes"}}, {"BENZENE"},
           {{"SITES", {"2"}}, {"CATA-ATT", {"CVSFLOW", "CPSFLOW"}}});
  EXPECT_EQ(s.Set("IN_F.SITES"), (Names{"1", "2"}));
  EXPECT_EQ(s.Set("OUT_P.CATATTS"), Names{"CPSFLOW"});
  EXPECT_TRUE(s.Set("IN_F.SEGMENTS").empty());
  for (const char* fixed : {"CPSFRAC", "CVSFRAC(1)", "CVSFRAC(2)"}) EXPECT_TRUE(s.Fixed(fixed)) << fixed;
  for (const char* free : {"CDSFRAC", "CISFRAC(1)", "DPN", "SDPN(1)"}) EXPECT_FALSE(s.Fixed(free)) << free;
}

// Every site and segment array through the assignments and the evaluation
// with a partial selection and with none: no element is reached that the
// arrays lack, and the statements that read one skip it.
TEST(PolymerStream, PartialSelectionsRunWithoutAMissingElement) {
  for (const Names& poly : {Names{"SSFLOW", "LSSFLOW"}, Names{}}) {
    Stream s(Values{{"POLYMER_IN_STREAM", "Yes"}, {"DISTRIBUTION", "On"}, {"NPTSMWD", "3"}}, {"BENZENE"},
             {{"Segments", {"S1"}}, {"SITES", {"1"}}, {"POLY-ATT", poly}});
    EXPECT_EQ(s.top->POLSCALES.MissedLookups(), 0);
    EXPECT_EQ(s.top->SSENSOR.MissedLookups(), 0);
    EXPECT_EQ(s.top->RARRAY.MissedLookups(), 0);
    std::vector<double> r;
    EXPECT_TRUE(s.problem.Residuals(r)) << s.problem.Error();
  }
}

}  // namespace

namespace {
// Statements whose loop reaches past the arrays it assigns, or whose value
// is not defined, pass the element over: fed components that have no
// concentration (C is over FEEDINDEX1), no components at all (1/N) and an
// UPPER below 1 (its logarithm).
TEST(PolymerStream, UndefinedElementsAndValuesArePassedOver) {
  Stream fed(Values{{"ASSAYBLEND", "true"}, {"FEEDCOMPS", "{BENZENE, NOTFED}"}, {"COMPBASIS", "Mole-Conc"}});
  EXPECT_EQ(fed.Set("FEEDINDEX"), (Names{"BENZENE", "NOTFED"}));
  EXPECT_TRUE(fed.Fixed("C(BENZENE)"));
  EXPECT_EQ(fed.top->C.MissedLookups(), 0);
  EXPECT_EQ(fed.top->ZR.MissedLookups(), 0);

  Stream none(Values{}, Names{});
  EXPECT_TRUE(none.Set("FEEDINDEX").empty());
  EXPECT_EQ(none.Value("IN_F.F"), 10.0);

  Stream low(Values{{"DISTRIBUTION", "On"}, {"POLYMER_IN_STREAM", "Yes"}, {"UPPER", "0"}, {"NPTSMWD", "3"}});
  EXPECT_EQ(low.Set("QV_RARRAY_SET1").size(), 3u);
  // The points keep the one value they had (none is computed).
  EXPECT_EQ(low.Set("RSET"), Names{"0"});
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
// standard volumes; T and P under the vapour fractions; the pressure of a
// connected stream.
TEST(PolymerStream, EverySpecificationSwitchOnBothSides) {
  struct Case {
    Values values;
    std::vector<Spec> specs;
  };
  const Values noTotal = {{"TOTFLOWSPEC", "false"}};
  const Values fed = {{"IN_F.CONNECTED", "true"}};
  auto with = [](Values v, const char* path, const char* value) {
    v.emplace_back(path, value);
    return v;
  };
  const std::vector<Case> cases = {
      // The composition basis: the feed's composition, and whether the
      // component flows make the total without TOTFLOWSPEC.
      {with(noTotal, "COMPBASIS", "Mole-Frac"),
       {FixedBy("FR", 110), FixedBy("ZR(BENZENE)", 116), NotFixed("FCR(BENZENE)"), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "COMPBASIS", "Mass-Frac"),
       {FixedBy("FR", 110), FixedBy("ZMR(TOLUENE)", 117), NotFixed("ZR(TOLUENE)"), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "COMPBASIS", "StdVol-Frac"),
       {FixedBy("FR", 110), FixedBy("ZVLSTDR(BENZENE)", 118), FixedBy("VLSTDC(TOLUENE)", 124)}},
      {with(noTotal, "COMPBASIS", "Mole-Flow"),
       {FreedBy("FR", 106), FixedBy("FCR(BENZENE)", 119), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "COMPBASIS", "Mass-Flow"),
       {FreedBy("FR", 106), FixedBy("FMCR(BENZENE)", 120), NotFixed("FCR(BENZENE)"), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "COMPBASIS", "StdVol-Flow"),
       {FreedBy("FR", 106), FixedBy("FVLSTDCR(TOLUENE)", 121), FixedBy("VLSTDC(BENZENE)", 124)}},
      {with(noTotal, "COMPBASIS", "Mole-Conc"),
       {FixedBy("FR", 110), FixedBy("C(BENZENE)", 122), NotFixed("CM(BENZENE)"), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "COMPBASIS", "Mass-Conc"), {FixedBy("FR", 110), FixedBy("CM(TOLUENE)", 123), NotFixed("C(TOLUENE)")}},
      // With TOTFLOWSPEC the total of flows is fixed all the same.
      {{{"COMPBASIS", "Mass-Flow"}}, {FixedBy("FR", 110), FixedBy("FMCR(TOLUENE)", 120)}},
      {{{"COMPBASIS", "StdVol-Flow"}}, {FixedBy("FR", 110), FixedBy("FVLSTDCR(BENZENE)", 121)}},
      // The flow basis: its own total, fixed or freed.
      {{{"FLOWBASIS", "Mass"}}, {FixedBy("FMR", 111), NotFixed("FR"), NotFixed("VLSTDC(BENZENE)")}},
      {with(noTotal, "FLOWBASIS", "Mass"), {FreedBy("FMR", 107), NotFixed("FR")}},
      {{{"FLOWBASIS", "Volume"}}, {FixedBy("FVR", 112), NotFixed("FR")}},
      {with(noTotal, "FLOWBASIS", "Volume"), {FreedBy("FVR", 108), NotFixed("FR")}},
      {{{"FLOWBASIS", "StdVol"}}, {FixedBy("FVLSTDR", 113), NotFixed("FR"), FixedBy("VLSTDC(BENZENE)", 124)}},
      {with(noTotal, "FLOWBASIS", "StdVol"), {FreedBy("FVLSTDR", 109), NotFixed("FR")}},
      // The other tests that free the total; a cut stream fixes its state all the same.
      {{{"PDRIVEN", "true"}}, {FreedBy("FR", 106), FixedBy("FCR(BENZENE)", 119)}},
      {with(fed, "PASSTHROUGH", "Cut"), {FreedBy("FR", 106), FixedBy("T", 114), FixedBy("P", 115)}},
      {fed, {FreedBy("FR", 106), NotFixed("T")}},
      // A vapour fraction given on either basis leaves T and P to it.
      {{}, {FixedBy("T", 114), FixedBy("P", 115)}},
      {{{"VFMR.SPEC", "Fixed"}}, {NotFixed("T"), NotFixed("P"), FixedBy("FR", 110)}},
      {{{"VFR.SPEC", "Fixed"}}, {NotFixed("T"), NotFixed("P")}},
      // A connected stream's pressure: fixed when driven by pressure with
      // its outlet open; the inlet's, when cut, by the drive alone.
      {fed, {FreedBy("P", 126), NotFixed("IN_F.P")}},
      {with(fed, "PDRIVEN", "true"), {FixedBy("P", 125)}},
      {with(with(fed, "PDRIVEN", "true"), "OUT_P.CONNECTED", "true"), {FreedBy("P", 126)}},
      {with(with(fed, "PASSTHROUGH", "Cut"), "PDRIVEN", "true"), {FixedBy("IN_F.P", 127)}},
      {with(fed, "PASSTHROUGH", "Cut"), {FreedBy("IN_F.P", 128)}},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& [path, value] : c.values) trace += path + "=" + value + " ";
    SCOPED_TRACE(trace);
    Stream s(c.values);
    brindle::testing::ExpectSpecs(s.problem, c.specs);
  }
}

}  // namespace

namespace {

// Each polymer and catalyst attribute of a feed fixes its own variables
// and no other's: every attribute alone, against every variable that some
// attribute of its family fixes. A live pair fixes only with both names.
TEST(PolymerStream, EachAttributeFixesItsOwnVariables) {
  using Fixes = std::vector<std::pair<Names, Names>>;  // attributes selected, variables fixed
  // Composite attributes of a stream without sites (segment S1).
  const Fixes composite = {
      {{"SMOM"}, {"DPW"}},
      {{"SMOM", "TMOM"}, {"DPW", "DPZ"}},  // the third moment reads the second
      {{"LCB"}, {"FLCB"}},
      {{"SCB"}, {"FSCB"}},
      {{"FRAGFLOW"}, {"FRAGFLOW"}},
      {{"HTHFLOW"}, {"HTHFRAC"}},
      {{"CIS-FLOW"}, {"CIS_FRAC(S1)"}},
      {{"TRANSFLO"}, {"TRANSFRA(S1)"}},
      {{"TDBFLOW"}, {"TDBFRAC(S1)"}},
      {{"XFLOW"}, {"XDENSITY(S1)"}},
      {{"LSFLOW", "LEFLOW"}, {"LEFRAC(S1)", "LSFRAC(S1)", "LPFRAC", "LDPN"}},
      {{"LSFLOW"}, {}},
      {{"LEFLOW"}, {}},
      {{"LSMOM"}, {"LDPW"}},
  };
  // Site attributes of a stream with sites 1 and 2.
  const Fixes site = {
      {{"SSMOM"}, {"SDPW(2)"}},
      {{"SSMOM", "STMOM"}, {"SDPW(2)", "SDPZ(2)"}},
      {{"SLCB"}, {"SFLCB(2)"}},
      {{"SSCB"}, {"SFSCB(2)"}},
      {{"SATFLOW"}, {"SATFRAC(2)"}},
      {{"LSSFLOW", "LSEFLOW"}, {"LSSFRAC(S1,2)", "LSEFRAC(S1,2)", "LSPFRAC(2)", "LSDPN(2)"}},
      {{"LSSFLOW"}, {}},
      {{"LSSMOM"}, {"LSDPW(2)"}},
      {{"ASSFLOW", "ASEFLOW"}, {"ASSFRAC(S1,2)", "ASEFRAC(S1,2)", "ASPFRAC(2)", "ASDPN(2)"}},
      {{"ASEFLOW"}, {}},
      {{"ASSMOM"}, {"ASDPW(2)"}},
      {{"DSSFLOW", "DSEFLOW"}, {"DSSFRAC(S1,2)", "DSEFRAC(S1,2)", "DSPFRAC(2)", "DSDPN(2)"}},
      {{"DSSFLOW"}, {}},
      {{"DSSMOM"}, {"DSDPW(2)"}},
  };
  // Catalyst attributes, sites 1 and 2, no polymer.
  const Fixes catalyst = {
      {{"CPSFLOW"}, {"CPSFRAC"}},       {{"CDSFLOW"}, {"CDSFRAC"}},       {{"CVSFLOW"}, {"CVSFRAC(2)"}},
      {{"CISFLOW"}, {"CISFRAC(2)"}},    {{"P0FLOW"}, {"P0FLOW(2)"}},      {{"PT0FLOW"}, {"PT0FLOW(2)"}},
      {{"CIONFLOW"}, {"CIONFLOW(2)"}},
  };
  struct Family {
    const char* name;
    const Fixes& fixes;
    Values values;
    std::vector<std::pair<std::string, Names>> options;
    const char* list;  // the option that selects the attributes
  };
  const Family families[] = {
      {"composite", composite, {{"POLYMER_IN_STREAM", "Yes"}}, {{"Segments", {"S1"}}}, "POLY-ATT"},
      {"site", site, {{"POLYMER_IN_STREAM", "Yes"}}, {{"Segments", {"S1"}}, {"SITES", {"2"}}}, "POLY-ATT"},
      {"catalyst", catalyst, {{"CATALYST_IN_STREAM", "Yes"}}, {{"SITES", {"2"}}}, "CATA-ATT"},
  };
  for (const Family& family : families) {
    Names every;
    for (const auto& [attributes, fixed] : family.fixes) every.insert(every.end(), fixed.begin(), fixed.end());
    for (const auto& [attributes, fixed] : family.fixes) {
      std::string trace = std::string(family.name) + ":";
      for (const std::string& a : attributes) trace += " " + a;
      SCOPED_TRACE(trace);
      auto options = family.options;
      options.emplace_back(family.list, attributes);
      Stream s(family.values, {"BENZENE", "TOLUENE"}, options);
      for (const std::string& v : every) {
        const bool expected = std::find(fixed.begin(), fixed.end(), v) != fixed.end();
        EXPECT_EQ(s.Fixed(v), expected) << v;
      }
    }
  }
}

}  // namespace
