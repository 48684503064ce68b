// Values of the two-phase flash property models: residuals and Jacobian
// rows of their explicit equations against values worked out by hand, a
// rigorous call's rows against a direct call of its routine, the whole
// Jacobian of every structure against central differences, the smoothing
// at a tolerance of 0, and failing routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fixtures/flash2_fixture.h"
#include "fixtures/liquid_enthalpy_call.h"
#include "fixtures/procedure_call.h"
#include "procedures/thermal.h"
#include "propsys/propsys.h"
#include "support/model_checks.h"
#include "support/property_models.h"

namespace {

using brindle::testing::HeldBlocks;
using brindle::testing::Row;
using brindle::testing::RowOf;
using flash2_fixture::Built;
using Switches = std::vector<std::pair<const char*, const char*>>;

// Where a member of the flash is found from the top of its problem: the
// flash on external state reaches its state through links to the
// enclosure's properties, and is the enclosure's member FLASH.
template <class M>
std::string PathOf(const std::string& member) {
  if constexpr (std::is_same_v<M, QV_FLASH2ENCLOSURE>) {
    static const char* const linked[] = {"EFFTYPE", "HL", "HV", "LF", "MWV", "P", "RHOV", "T", "VF", "X", "Y"};
    const std::string name = member.substr(0, member.find('('));
    for (const char* l : linked)
      if (name == l) return member;
    return "FLASH." + member;
  } else {
    return member;
  }
}

// A feed of two or three components, at a temperature and pressure (C,
// bar) where it splits into two phases.
struct Feed {
  std::vector<std::string> components;
  std::vector<double> z;
  double t, p;
};
const Feed kTwo{{"BENZENE", "TOLUENE"}, {0.5, 0.5}, 95.0, 1.0};
const Feed kThree{{"BENZENE", "TOLUENE", "P-XYLENE"}, {0.4, 0.4, 0.2}, 100.0, 1.0};
// The segments of the polymer forms.
const std::vector<std::string> kSegments{"SEG1", "SEG2"};

// The flash of type M (the enclosure for the flash on external state) over
// a feed, with its switches, built, and its state set to the property
// system's own (T, P) flash of the feed.
template <class M>
struct Flash {
  Built<M> built;
  propsys::Flash2 split;
  Flash(const Feed& f, const Switches& switches, const std::vector<std::string>& segments = {})
      : built(f.components, segments) {
    for (const auto& [path, value] : switches) Set(PathOf<M>(path), value);
    EXPECT_EQ(built.problem.Build(), 0) << built.problem.Error();
    propsys::System s;
    EXPECT_EQ(propsys::System::make(f.components, s), propsys::Status::ok);
    EXPECT_EQ(s.flash2(propsys::Spec::tp, f.t, f.p, f.z, split, false), propsys::Status::ok);
    EXPECT_EQ(split.phases, 2);
    Value("T", f.t);
    Value("P", f.p);
    Value("VF", split.vf);
    Value("VFR", split.vf);
    Value("LF", 1.0 - split.vf);
    Value("H", split.h());
    Value("HV", split.hv);
    Value("HL", split.hl);
    Value("VFACTOR", 0.0);
    Value("LFACTOR", 0.0);
    Value("ZFACTOR", 1.0);
    for (std::size_t i = 0; i < f.components.size(); ++i) {
      const std::string c = "(" + f.components[i] + ")";
      Value("Z" + c, f.z[i]);
      Value("X" + c, split.x[i]);
      Value("Y" + c, split.y[i]);
      Value("YIN" + c, split.y[i]);
      Value("K" + c, split.y[i] / split.x[i]);
    }
    // Polymer attributes well inside their domain (not negative).
    for (const std::string& s : segments) Value("SFLOWC(" + s + ")", 1.0);
    if (!segments.empty()) Value("ZMOMC", 1.0);
  }
  hlx::Problem& problem() { return built.problem; }
  std::string Path(const std::string& member) const { return PathOf<M>(member); }
  void Set(const std::string& path, const std::string& value) {
    std::string error;
    EXPECT_TRUE(problem().SetValue(path, value, &error)) << path << ": " << error;
  }
  QV_REALVARIABLE* Variable(const std::string& member) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem().Find(PathOf<M>(member)));
    EXPECT_NE(v, nullptr) << member;
    return v;
  }
  double Get(const std::string& member) {
    QV_REALVARIABLE* v = Variable(member);
    return v != nullptr ? v->fv() : NAN;
  }
  void Value(const std::string& member, double value) {
    if (QV_REALVARIABLE* v = Variable(member)) v->SetValue(value);
  }
  // The flash model itself.
  QV_ModelType& Model() {
    if constexpr (std::is_same_v<M, QV_FLASH2ENCLOSURE>)
      return built.model->FLASH;
    else
      return *built.model;
  }
};

// Runs check.template operator()<M>() for the three types (the flash on
// external state in its enclosure).
template <class Check>
void ForEachType(Check check, bool entropyOnly = false) {
  if (!entropyOnly) {
    {
      SCOPED_TRACE("PROPS_FLASH2");
      check.template operator()<QV_PROPS_FLASH2>();
    }
    {
      SCOPED_TRACE("PROPS_FLASH2_EXT");
      check.template operator()<QV_FLASH2ENCLOSURE>();
    }
  }
  SCOPED_TRACE("PROPS_FLASH2_ENTR");
  check.template operator()<QV_PROPS_FLASH2_ENTR>();
}

// The parameter-block handles of the local property mode, and the rows
// whose call writes each.
const std::pair<const char*, const char*> kHandles[] = {
    {"DSID", "Loc_flash2_par"}, {"DSID_ENTR_LIQ", "Loc_entr_liq_par"}, {"DSID_ENTR_VAP", "Loc_entr_vap_par"}};

template <class M>
std::vector<std::string> SettleHandles(Flash<M>& f) {
  return brindle::testing::SettleHandles(f.problem(), f, kHandles);
}

// One explicit equation worked out by hand: the switches that make it
// stand, the values it reads, its expected residual and entries (variable,
// value) in registration order.
struct HandCase {
  const char* name;
  Switches switches;
  std::vector<std::pair<std::string, double>> values;
  std::string label;
  int occurrence;
  double residual;
  std::vector<std::pair<std::string, double>> entries;
  bool entropyOnly = false;
  std::vector<std::string> segments = {};
};

const Switches kRigorous{};
const Switches kSmooth{{"FLASHBASIS", "SmoothEquation"}};
const Switches kProcedure{{"FLASHBASIS", "Procedure"}};
const Switches kPolymerMurphree{{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}};

const std::vector<HandCase>& HandCases() {
  static const std::vector<HandCase> cases{
      {"phase fractions", kRigorous, {{"VF", 0.4}, {"LF", 0.6}}, "Phase_fractions", 0, 0.0, {{"VF", -1}, {"LF", -1}}},
      {"required vapour fraction",
       kRigorous,
       {{"VFR", 0.7}, {"VF", 0.4}, {"VFACTOR", 0.1}, {"LFACTOR", 0.2}},
       "Required_VF", 0,
       0.7 - (0.2 + (0.4 - 0.1)),
       {{"VFR", 1}, {"VF", -1}, {"VFACTOR", 1}, {"LFACTOR", -1}}},
      {"enthalpy balance",
       kRigorous,
       {{"H", 1.0}, {"VF", 0.4}, {"HV", 5.0}, {"LF", 0.6}, {"HL", -20.0}},
       "Enth_constraint", 0,
       1.0 - (0.4 * 5.0 + 0.6 * -20.0),
       {{"H", 1}, {"VF", -5.0}, {"HV", -0.4}, {"LF", 20.0}, {"HL", -0.6}}},
      {"component balance",
       kRigorous,
       {{"Z(TOLUENE)", 0.5}, {"VF", 0.4}, {"Y(TOLUENE)", 0.3}, {"LF", 0.6}, {"X(TOLUENE)", 0.7}},
       "Comp_constraint", 1,
       0.5 - (0.4 * 0.3 + 0.6 * 0.7),
       {{"Z(TOLUENE)", 1}, {"VF", -0.3}, {"Y(TOLUENE)", -0.4}, {"LF", -0.7}, {"X(TOLUENE)", -0.6}}},
      {"sums of the fractions",
       kRigorous,
       {{"VFACTOR", 0.1}, {"Y(BENZENE)", 0.6}, {"Y(TOLUENE)", 0.4}, {"LFACTOR", 0.2}, {"X(BENZENE)", 0.4},
        {"X(TOLUENE)", 0.55}},
       "Equilibrium2", 0,
       (0.1 + 1.0) - (0.2 + 0.95),
       {{"VFACTOR", 1}, {"Y(BENZENE)", 1}, {"Y(TOLUENE)", 1}, {"LFACTOR", -1}, {"X(BENZENE)", -1},
        {"X(TOLUENE)", -1}}},
      // u = LFACTOR - LF = 0, s = sqrt(1e-6) = 1e-3: -1 / (4 s) = -250.
      {"smoothed liquid factor",
       kSmooth,
       {{"LFACTOR", 0.6}, {"LF", 0.6}},
       "Equilibrium3", 0,
       0.6 - 0.5 * 1e-3,
       {{"LFACTOR", 1}, {"LFACTOR", -0.5}, {"LF", 0.5}, {"LFACTOR", 0}, {"LF", 0}, {"FLASHSMOOTHTOL", -250}}},
      // u = VFACTOR - VF = 0.04, s = sqrt(u^2 + 0.0009) = 0.05: the root's
      // entries -0.5 u / s and 0.5 u / s, the tolerance's -1 / (4 s).
      {"smoothed vapour factor",
       {{"FLASHBASIS", "SmoothEquation"}, {"FLASHSMOOTHTOL", "0.0009"}},
       {{"VFACTOR", 0.3}, {"VF", 0.26}},
       "Equilibrium4", 0,
       0.3 - 0.5 * (0.04 + 0.05),
       {{"VFACTOR", 1}, {"VFACTOR", -0.5}, {"VF", 0.5}, {"VFACTOR", -0.4}, {"VF", 0.4}, {"FLASHSMOOTHTOL", -5}}},
      {"phase factor of one", kRigorous, {{"ZFACTOR", 1.25}}, "Equilibrium5", 0, 0.25, {{"ZFACTOR", 1}}},
      {"phase factor of one, procedure path", kProcedure, {{"ZFACTOR", 0.5}}, "Equilibrium5", 0, -0.5,
       {{"ZFACTOR", 1}}},
      {"liquid density",
       kProcedure,
       {{"RHOML", 800.0}, {"MWL", 50.0}, {"RHOL", 16.0}},
       "Proc_mole_dens_liq", 0,
       0.0,
       {{"RHOML", 0.001}, {"MWL", -0.016}, {"RHOL", -0.05}}},
      // EFF = 1: Y - K X; the entries of YIN are -1 and 1.
      {"polymer Murphree relation",
       kPolymerMurphree,
       {{"Y(BENZENE)", 0.6}, {"YIN(BENZENE)", 0.5}, {"K(BENZENE)", 1.4}, {"X(BENZENE)", 0.4}},
       "Rig_Equilibrium1b", 0,
       0.6 - 1.4 * 0.4,
       {{"Y(BENZENE)", 1}, {"YIN(BENZENE)", -1}, {"EFF(BENZENE)", -(0.4 * 1.4 - 0.5)}, {"K(BENZENE)", -0.4},
        {"X(BENZENE)", -1.4}, {"YIN(BENZENE)", 1}},
       false,
       kSegments},
      {"entropy balance",
       kRigorous,
       {{"S", 10.0}, {"VF", 0.25}, {"SV", 20.0}, {"LF", 0.75}, {"SL", 4.0}},
       "Entr_constraint", 0,
       2.0,
       {{"S", 1}, {"VF", -20.0}, {"SV", -0.25}, {"LF", -4.0}, {"SL", -0.75}},
       true},
  };
  return cases;
}

template <class M>
void CheckHandCase(const HandCase& c) {
  Flash<M> f(kTwo, c.switches, c.segments);
  for (const auto& [member, value] : c.values) f.Value(member, value);
  const Row row = RowOf(f.problem(), c.label, c.occurrence);
  EXPECT_NEAR(row.residual, c.residual, 1e-12);
  ASSERT_EQ(row.entries.size(), c.entries.size());
  for (std::size_t k = 0; k < c.entries.size(); ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    EXPECT_EQ(row.entries[k].first, PathOf<M>(c.entries[k].first));
    EXPECT_NEAR(row.entries[k].second, c.entries[k].second, 1e-12);
  }
}

TEST(Flash2Values, ExplicitEquationsGiveTheValuesWorkedOutByHand) {
  for (const HandCase& c : HandCases()) {
    SCOPED_TRACE(c.name);
    ForEachType([&]<class M>() { CheckHandCase<M>(c); }, c.entropyOnly);
  }
}

// A structure of the flash: the switches that choose it, and the start of
// a label that shows they took effect.
struct Structure {
  const char* name;
  Switches switches;
  const char* mark;
  bool polymer = false;  // given segments
  bool local = false;    // on parameter blocks
};
void PrintTo(const Structure& s, std::ostream* os) { *os << s.name; }

// The whole Jacobian against central differences of the residuals, near
// the feed's split. In the local mode the blocks stay as they were fitted
// at the split and their handles unperturbed: the model's derivatives are
// those of the local models of its blocks, which the block calls give none
// for.
template <class M>
void CheckStructure(const Feed& feed, const Structure& s) {
  Flash<M> f(feed, s.switches, s.polymer ? kSegments : std::vector<std::string>{});
  const auto& rows = f.problem().Rows();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.label.rfind(s.mark, 0) == 0; }))
      << "no " << s.mark;
  brindle::testing::CheckOptions options;
  options.spread = 0.02;  // stay in the two-phase region
  options.tolerance = 1e-4;
  std::optional<HeldBlocks> held;
  if (s.local) {
    options.held = SettleHandles(f);
    held.emplace();
  }
  brindle::testing::CheckEquations(f.problem(), options);
}

class Flash2Structures : public ::testing::TestWithParam<Structure> {};

TEST_P(Flash2Structures, JacobianAgreesWithCentralDifferences) {
  for (const Feed* feed : {&kTwo, &kThree}) {
    SCOPED_TRACE(std::to_string(feed->components.size()) + " components");
    ForEachType([&]<class M>() { CheckStructure<M>(*feed, GetParam()); });
  }
}

const Structure kStructures[] = {
    {"Equation", {}, "Rig_Equilibrium1a["},
    {"SmoothEquation", {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium3"},
    {"Procedure", {{"FLASHBASIS", "Procedure"}}, "Proc_flash["},
    {"ProcedurePH", {{"FLASHBASIS", "ProcedurePH"}}, "Proc_flashPH["},
    {"ProcedurePV", {{"FLASHBASIS", "ProcedurePV"}}, "Proc_flashPV["},
    {"ProcedureTV", {{"FLASHBASIS", "ProcedureTV"}}, "Proc_flashTV["},
    {"Murphree", {{"EFFTYPE", "Murphree"}}, "Rig_Equilibrium1b["},
    {"Local", {{"PROPMODE", "Local"}}, "Loc_Equilibrium1a", false, true},
    {"LocalMurphree", {{"PROPMODE", "Local"}, {"EFFTYPE", "Murphree"}}, "Loc_Equilibrium1b", false, true},
    {"LocalDamped", {{"PROPMODE", "Local"}, {"PROPDAMPING", "On"}}, "Loc_flash2_par", false, true},
    {"Polymer", {{"POLYMERPROP", "Yes"}}, "QV_Eqn22", true},
    {"PolymerMurphree", {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}, "Rig_Equilibrium1b", true},
    {"PolymerProcedure", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "Procedure"}}, "Proc_flashPol", true},
    {"PolymerProcedurePH", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "ProcedurePH"}}, "Proc_flashPHPol", true},
    {"PolymerProcedurePV", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "ProcedurePV"}}, "Proc_flashPVOL", true},
    {"PolymerProcedureTV", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "ProcedureTV"}}, "Proc_flashTVOL", true},
};
INSTANTIATE_TEST_SUITE_P(Flash2Values, Flash2Structures, ::testing::ValuesIn(kStructures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Flash2Values, ARigorousCallGivesItsRoutinesRows) {
  ForEachType([]<class M>() {
    Flash<M> f(kTwo, {});
    f.Value("HL", f.split.hl + 0.01);  // a residual that is not 0
    const Row row = RowOf(f.problem(), "Rig_enth_mol_liq[1]", 0);

    // The model's declaration, called directly over the same components.
    std::vector<const char*> names;
    for (const std::string& c : kTwo.components) names.push_back(c.c_str());
    enthalpy_fixture::LiquidModel direct(names);
    direct.T.SetValue(f.Get("T"));
    direct.P.SetValue(f.Get("P"));
    direct.H.SetValue(f.Get("HL"));
    for (std::size_t i = 0; i < kTwo.components.size(); ++i)
      direct.X[i].SetValue(f.Get("X(" + kTwo.components[i] + ")"));
    int count = 0;
    auto* d = direct.Register<QVProc_PENTH_MOL_LIQ>(count);
    ASSERT_NE(d, nullptr);
    double residual = 0.0;
    std::vector<double> entries(5, 0.0);
    int pos = 0;
    EXPECT_EQ(d->Residuals(&residual, pos), 0);
    pos = 0;
    EXPECT_EQ(d->Jacobian(entries.data(), pos), 0);
    d->Release();

    EXPECT_EQ(row.residual, residual);
    std::vector<std::pair<std::string, double>> expected{{"HL", entries[0]}, {"T", entries[1]}, {"P", entries[2]}};
    for (std::size_t i = 0; i < kTwo.components.size(); ++i)
      expected.emplace_back("X(" + kTwo.components[i] + ")", entries[3 + i]);
    for (auto& [member, value] : expected) member = PathOf<M>(member);
    EXPECT_EQ(row.entries, expected);
  });
}

// A smoothing tolerance of 0 counts as the smallest positive double: with
// each phase fraction equal to its factor the smoothed rows stay finite.
TEST(Flash2Values, ASmoothingToleranceOfZeroKeepsTheSmoothedRowsFinite) {
  ForEachType([]<class M>() {
    Flash<M> f(kTwo, {{"FLASHBASIS", "SmoothEquation"}, {"FLASHSMOOTHTOL", "0"}});
    f.Value("LFACTOR", f.Get("LF"));
    f.Value("VFACTOR", f.Get("VF"));
    std::vector<double> r, j;
    ASSERT_TRUE(f.problem().Residuals(r)) << f.problem().Error();
    ASSERT_TRUE(f.problem().Jacobian(j)) << f.problem().Error();
    for (double v : r) EXPECT_TRUE(std::isfinite(v));
    for (double v : j) EXPECT_TRUE(std::isfinite(v));
    for (const auto& [label, factor, fraction] :
         {std::tuple{"Equilibrium3", "LFACTOR", "LF"}, std::tuple{"Equilibrium4", "VFACTOR", "VF"}}) {
      SCOPED_TRACE(label);
      const Row row = RowOf(f.problem(), label, 0);
      EXPECT_NEAR(row.residual, f.Get(factor), 1e-150);
      const std::vector<std::pair<std::string, double>> expected{
          {factor, 1.0}, {factor, -0.5}, {fraction, 0.5}, {factor, 0.0}, {fraction, 0.0}, {"FLASHSMOOTHTOL", 0.0}};
      ASSERT_EQ(row.entries.size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("entry " + std::to_string(k));
        EXPECT_EQ(row.entries[k].first, PathOf<M>(expected[k].first));
        if (k + 1 < expected.size()) {
          EXPECT_EQ(row.entries[k].second, expected[k].second);
        }
      }
      // -1 / (4 sqrt(tolerance)): large, as for a tolerance near 0.
      EXPECT_LT(row.entries.back().second, -1e150);
    }
  });
}

// A routine that fails makes the evaluation fail with a negative result,
// and the evaluation succeeds again once the routine does; the switches
// choose a path that calls it.
struct FailingRoutine {
  Switches switches;
  const char* library;
  const char* routine;
  bool entropyOnly = false;
};
const FailingRoutine kFailingRoutines[] = {
    {{}, "vpq", "XJ55IF_gpidlhx"},                             // rigorous liquid enthalpy
    {{{"FLASHBASIS", "Procedure"}}, "vpq", "XJ55IF_gpi2fe"},   // the flash
    {{{"PROPMODE", "Local"}}, "QVPropMod", "XJ55IF_vpqlex"},   // local liquid enthalpy
    {{}, "vpq", "XJ55IF_gpidlsx", true},                       // rigorous liquid entropy
};

TEST(Flash2Values, AFailingRoutineFailsTheEvaluation) {
  for (const FailingRoutine& c : kFailingRoutines) {
    SCOPED_TRACE(c.routine);
    ForEachType(
        [&]<class M>() {
          Flash<M> f(kTwo, c.switches);
          std::vector<std::string> handles;
          if (c.library == std::string("QVPropMod")) handles = SettleHandles(f);
          f.Value("T", kTwo.t + 0.5);  // a new call
          QV_ModelType& model = f.Model();
          std::vector<double> values(static_cast<std::size_t>(f.problem().NonZeroCount()), 0.0);
          ASSERT_TRUE(procedure_fixture::FailRoutine(c.library, c.routine, 5));
          EXPECT_LT(model.Residuals(values.data(), 0, model.FirstRow()), 0);
          model.BeginEvaluation();
          EXPECT_LT(model.Jacobian(values.data(), 0, model.FirstEntry()), 0);
          ASSERT_TRUE(procedure_fixture::FailRoutine(c.library, c.routine, 0));
          std::vector<double> r, j;
          EXPECT_TRUE(f.problem().Residuals(r)) << f.problem().Error();
          EXPECT_TRUE(f.problem().Jacobian(j)) << f.problem().Error();
        },
        c.entropyOnly);
  }
}

// A group that is none of the flash's: nothing written, the position past
// the flash's own rows or entries.
TEST(Flash2Values, AForeignGroupWritesNothing) {
  ForEachType([]<class M>() {
    Flash<M> f(kTwo, {});
    QV_ModelType& model = f.Model();
    const int foreign = QV_ModelType::m_stLastGroup + 1000;
    const double unwritten = -7.25;
    for (bool jacobian : {false, true}) {
      SCOPED_TRACE(jacobian ? "Jacobian" : "Residuals");
      std::vector<double> values(static_cast<std::size_t>(f.problem().NonZeroCount()), unwritten);
      auto run = [&](int group) {
        model.BeginEvaluation();
        return jacobian ? model.Jacobian(values.data(), group, model.FirstEntry())
                        : model.Residuals(values.data(), group, model.FirstRow());
      };
      const int all = run(0);
      ASSERT_GT(all, 0);
      std::fill(values.begin(), values.end(), unwritten);
      EXPECT_EQ(run(foreign), all);
      EXPECT_EQ(std::count(values.begin(), values.end(), unwritten), static_cast<long>(values.size()));
    }
  });
}

}  // namespace
