// The bubble-point and dew-point models: counts, rows and groups of both
// property sets, the explicit rows worked out by hand, the defaults, every
// structure's Jacobian against central differences, and the bubble and dew
// temperatures solved to the property system's own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/global.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "properties/bubble_dew.h"
#include "propsys/propsys.h"
#include "support/model_checks.h"
#include "support/property_models.h"

namespace {

using brindle::testing::HeldBlocks;
using brindle::testing::Row;
using brindle::testing::RowOf;
using brindle::testing::Rows;
using Settings = std::vector<std::pair<std::string, std::string>>;

enum class Point { Bubble, Dew };
const char* NameOf(Point p) { return p == Point::Bubble ? "PROPS_BUB2" : "PROPS_DEW2"; }

const std::vector<std::string> kTwo{"BENZENE", "TOLUENE"};
const std::vector<std::string> kThree{"BENZENE", "TOLUENE", "P-XYLENE"};

// One model in a problem of its own.
struct Subject {
  Subject(Point point, const std::vector<std::string>& components, const Settings& settings = {}) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    if (point == Point::Bubble) {
      auto* m = new QV_PROPS_BUB2;
      counts = [m] { return std::array<int, 3>{m->m_GroupBase, m->m_LocalEqnCount, m->m_LocalNZCount}; };
      model = m;
    } else {
      auto* m = new QV_PROPS_DEW2;
      counts = [m] { return std::array<int, 3>{m->m_GroupBase, m->m_LocalEqnCount, m->m_LocalNZCount}; };
      model = m;
    }
    brindle::testing::UseComponents(*model, components);
    problem = std::make_unique<hlx::Problem>(model);
    EXPECT_EQ(problem->Build(), 0) << problem->Error();  // sizes the arrays
    brindle::testing::SetOpened(*problem, settings, [](const std::string& name) { return name; });
    EXPECT_EQ(problem->Build(), 0) << problem->Error();
  }
  std::string Path(const std::string& name) const { return name; }
  QV_REALVARIABLE* Variable(const std::string& name) const { return brindle::testing::RealVariable(*problem, name); }
  double Get(const std::string& name) const { return brindle::testing::CurrentValue(*problem, name); }
  void Value(const std::string& name, double value) const {
    if (auto* v = Variable(name)) v->SetValue(value);
  }
  // The rows: (label, group - group base).
  std::vector<std::pair<std::string, int>> RowsOf() const {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& r : problem->Rows()) rows.emplace_back(r.label, r.group - counts()[0]);
    return rows;
  }

  QV_GENERICMODEL* model = nullptr;
  std::unique_ptr<hlx::Problem> problem;
  std::function<std::array<int, 3>()> counts;
};

const Settings kLocal{{"PROPMODE", "Local"}};

// ---------------------------------------------------------------------------
// Counts and rows. Entries with n components: Equilibrium1 3 each and
// Equilibrium2 n (4n), the density relation 3, and per call its output and
// each variable input element. Rigorous: HV, RHOV, RHOL and HL n + 3 each,
// K n·(2n + 3), the molar weights n + 1 each: 2n² + 13n + 17 in all. Local:
// the block 3n + 9 (HALF is fixed: a call has no entry for a fixed input),
// HV n + 4, RHOV 4, HL n + 3, RHOML 3, the molar weights n + 2 each, K 4n:
// 15n + 30 in all.
TEST(BubbleDew, CountsRowsAndGroupsOfBothPropertySets) {
  struct Case {
    Settings settings;
    bool rigorous;
  };
  // "Rigorous" in any case is the rigorous set, any other text the local.
  const Case cases[] = {{{}, true}, {{{"PROPMODE", "rIGOROUS"}}, true}, {kLocal, false},
                        {{{"PROPMODE", "Elsewhere"}}, false}};
  for (Point point : {Point::Bubble, Point::Dew})
    for (const Case& c : cases)
      for (const auto& components : {kTwo, kThree}) {
        const int n = static_cast<int>(components.size());
        SCOPED_TRACE(std::string(NameOf(point)) + (c.settings.empty() ? "" : " " + c.settings[0].second) + ", " +
                     std::to_string(n) + " components");
        Subject s(point, components, c.settings);
        Rows rows;
        rows.In(1)("Equilibrium1", n).In(2)("Equilibrium2").In(3);
        if (c.rigorous)
          rows("Rig_enth_mol_vap[1]")("Rig_dens_mol_vap[1]")("Rig_dens_mol_liq[1]")("Rig_mole_dens_liq")(
                  "Rig_enth_mol_liq1[1]")
              .Elements("Rig_kvalues", 1, n)("Rig_molweight1[1]")("Rig_molweight2[1]");
        else
          rows("Local_flash2_par[1]")("Local_enth_mol_vap[1]")("Local_dens_mol_vap[1]")("Local_enth_mol_liq1[1]")(
                  "Local_dens_mass_liq1[1]")("Loc_mole_dens_liq")("Local_molewt_liq1[1]")("Local_molewt_vap[1]")
              .Elements("Local_kvalues1", 1, n);
        EXPECT_EQ(s.RowsOf(), rows.rows);
        const int equations = c.rigorous ? 2 * n + 8 : 2 * n + 9;
        const int entries = c.rigorous ? 2 * n * n + 13 * n + 17 : 15 * n + 30;
        EXPECT_EQ(s.counts()[1], equations);
        EXPECT_EQ(s.counts()[2], entries);
        EXPECT_EQ(s.problem->EquationCount(), equations);
        EXPECT_EQ(s.problem->NonZeroCount(), entries);
      }
}

// Without components the closing sum still stands, with no entry: its
// residual is -1.
TEST(BubbleDew, AnEmptyComponentListKeepsTheClosingSum) {
  for (Point point : {Point::Bubble, Point::Dew}) {
    SCOPED_TRACE(NameOf(point));
    Subject s(point, {});
    EXPECT_EQ(s.counts()[1], 8);
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& row : s.RowsOf())
      if (row.second != 3) rows.push_back(row);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"Equilibrium2", 2}}));
    std::vector<double> r;
    ASSERT_TRUE(s.problem->Residuals(r, s.counts()[0] + 2)) << s.problem->Error();
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[0], -1.0);
    for (const auto& entry : s.problem->Pattern()) EXPECT_NE(entry.row, 0);
  }
}

// The explicit rows at values worked out by hand: Y(i) = K(i)·X(i), the
// closing sum (of Y at the bubble point, of X at the dew point), and
// 0.05·RHOML/MWL = 0.05·RHOL, the same in both sets.
TEST(BubbleDew, ExplicitRowsGiveTheValuesWorkedOutByHand) {
  for (Point point : {Point::Bubble, Point::Dew})
    for (const Settings& settings : {Settings{}, kLocal}) {
      const bool rigorous = settings.empty();
      SCOPED_TRACE(std::string(NameOf(point)) + (rigorous ? " rigorous" : " local"));
      Subject s(point, kTwo, settings);
      std::optional<HeldBlocks> held;
      if (!rigorous) held.emplace();
      s.Value("T", 95.0);
      s.Value("P", 1.2);
      s.Value("X(BENZENE)", 0.25);
      s.Value("X(TOLUENE)", 0.7);
      s.Value("Y(BENZENE)", 0.6);
      s.Value("Y(TOLUENE)", 0.3);
      s.Value("K(BENZENE)", 2.0);
      s.Value("K(TOLUENE)", 0.5);
      s.Value("RHOML", 800.0);
      s.Value("MWL", 40.0);
      s.Value("RHOL", 10.0);
      if (!rigorous) {
        const std::pair<const char*, const char*> handles[] = {{"DSID", "Local_flash2_par"}};
        brindle::testing::SettleHandles(*s.problem, s, handles);
      }

      Row r = RowOf(*s.problem, "Equilibrium1");
      EXPECT_NEAR(r.residual, 0.1, 1e-12);
      const std::vector<std::pair<std::string, double>> equilibrium{
          {"Y(BENZENE)", 1.0}, {"K(BENZENE)", -0.25}, {"X(BENZENE)", -2.0}};
      EXPECT_EQ(r.entries, equilibrium);

      r = RowOf(*s.problem, "Equilibrium2");
      const std::string closed = point == Point::Bubble ? "Y" : "X";
      EXPECT_NEAR(r.residual, point == Point::Bubble ? -0.1 : -0.05, 1e-12);
      const std::vector<std::pair<std::string, double>> sum{{closed + "(BENZENE)", 1.0}, {closed + "(TOLUENE)", 1.0}};
      EXPECT_EQ(r.entries, sum);

      r = RowOf(*s.problem, rigorous ? "Rig_mole_dens_liq" : "Loc_mole_dens_liq");
      EXPECT_NEAR(r.residual, 0.5, 1e-12);
      ASSERT_EQ(r.entries.size(), 3u);
      const char* order[] = {"RHOML", "MWL", "RHOL"};
      const double values[] = {0.00125, -0.025, -0.05};
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r.entries[k].first, order[k]);
        EXPECT_NEAR(r.entries[k].second, values[k], 1e-15);
      }
    }
}

// Each call's entries: its output element, then the inputs it reads, in
// order ([X] standing for X over the components; HALF is fixed and has no
// entry). A call that read the other phase's composition, or wrote its
// neighbour's output, shows here.
TEST(BubbleDew, EachCallReadsItsInputsAndWritesItsOutput) {
  using Calls = std::vector<std::pair<std::string, std::vector<std::string>>>;
  const Calls rigorous = {{"Rig_enth_mol_vap[1]", {"HV", "T", "P", "[Y]"}},
                          {"Rig_dens_mol_vap[1]", {"RHOV", "T", "P", "[Y]"}},
                          {"Rig_dens_mol_liq[1]", {"RHOL", "T", "P", "[X]"}},
                          {"Rig_enth_mol_liq1[1]", {"HL", "T", "P", "[X]"}},
                          {"Rig_kvalues[1_1]", {"K(BENZENE)", "T", "P", "[X]", "[Y]"}},
                          {"Rig_kvalues[1_2]", {"K(TOLUENE)", "T", "P", "[X]", "[Y]"}},
                          {"Rig_molweight1[1]", {"MWL", "[X]"}},
                          {"Rig_molweight2[1]", {"MWV", "[Y]"}}};
  const Calls local = {
      {"Local_flash2_par[1]", {"DSID", "T", "P", "[X]", "[Y]", "[K]", "HL", "HV", "RHOML", "RHOV", "MWL", "MWV"}},
      {"Local_enth_mol_vap[1]", {"HV", "T", "P", "[Y]", "DSID"}},
      {"Local_dens_mol_vap[1]", {"RHOV", "T", "P", "DSID"}},
      {"Local_enth_mol_liq1[1]", {"HL", "T", "[X]", "DSID"}},
      {"Local_dens_mass_liq1[1]", {"RHOML", "T", "DSID"}},
      {"Local_molewt_liq1[1]", {"MWL", "[X]", "DSID"}},
      {"Local_molewt_vap[1]", {"MWV", "[Y]", "DSID"}},
      {"Local_kvalues1[1_1]", {"K(BENZENE)", "T", "P", "DSID"}},
      {"Local_kvalues1[1_2]", {"K(TOLUENE)", "T", "P", "DSID"}}};
  for (Point point : {Point::Bubble, Point::Dew})
    for (const Settings& settings : {Settings{}, kLocal}) {
      SCOPED_TRACE(std::string(NameOf(point)) + (settings.empty() ? " rigorous" : " local"));
      Subject s(point, kTwo, settings);
      std::optional<HeldBlocks> held;
      if (!settings.empty()) {
        held.emplace();
        const std::pair<const char*, const char*> handles[] = {{"DSID", "Local_flash2_par"}};
        brindle::testing::SettleHandles(*s.problem, s, handles);
      }
      for (const auto& [label, inputs] : settings.empty() ? rigorous : local) {
        std::vector<std::string> expected;
        for (const std::string& in : inputs)
          if (in.front() == '[')
            for (const std::string& c : kTwo) expected.push_back(in.substr(1, 1) + "(" + c + ")");
          else
            expected.push_back(in);
        std::vector<std::string> names;
        for (const auto& e : RowOf(*s.problem, label).entries) names.push_back(e.first);
        EXPECT_EQ(names, expected) << label;
      }
    }
}

// Both compositions start at 1/n, HALF is 0.5 and fixed, the mode follows
// the global one and the bounds of T and P the global limits.
TEST(BubbleDew, DefaultAssignments) {
  for (Point point : {Point::Bubble, Point::Dew}) {
    SCOPED_TRACE(NameOf(point));
    Subject s(point, {"BENZENE", "TOLUENE", "ETHANOL", "ACETONE"});
    for (const char* c : {"BENZENE", "ACETONE"}) {
      EXPECT_EQ(s.Get(std::string("X(") + c + ")"), 0.25);
      EXPECT_EQ(s.Get(std::string("Y(") + c + ")"), 0.25);
    }
    EXPECT_EQ(s.Variable("Y(ACETONE)")->AssignedStatement(), 12);
    QV_REALVARIABLE* half = s.Variable("HALF");
    EXPECT_EQ(half->fv(), 0.5);
    EXPECT_EQ(half->SPEC().Spec(), QV_SPECFIXED);
    EXPECT_EQ(half->SPEC().AssignedStatement(), 14);
    EXPECT_EQ(s.Variable("X(BENZENE)")->SPEC().Spec(), s.Variable("T")->SPEC().Spec()) << "a start, not fixed";
    EXPECT_EQ(s.Variable("T")->LOWER().v(), -214);
    EXPECT_EQ(s.Variable("T")->UPPER().v(), 1995);
    EXPECT_EQ(s.Variable("P")->LOWER().v(), 1e-5);
    EXPECT_EQ(s.Variable("P")->UPPER().v(), 500);
    auto* mode = dynamic_cast<QV_VarParam*>(s.problem->Find("PROPMODE"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->ValueText(), "Rigorous");
    std::string error;
    ASSERT_TRUE(s.problem->SetValue("GLOBALPROPMODE", "Local", &error)) << error;
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    EXPECT_EQ(mode->ValueText(), "Local");
    ASSERT_TRUE(s.problem->SetValue("GLOBALPROPMODE", "Rigorous", &error)) << error;
  }
}

// ---------------------------------------------------------------------------
// Every structure's Jacobian against central differences, near a two-phase
// point; in the local set with the block's handle settled and held.
struct Structure {
  Point point;
  bool local;
};
class BubbleDewStructures : public ::testing::TestWithParam<Structure> {};

TEST_P(BubbleDewStructures, JacobianAgreesWithCentralDifferences) {
  const Structure& st = GetParam();
  for (const auto& components : {kTwo, kThree}) {
    SCOPED_TRACE(std::to_string(components.size()) + " components");
    Subject s(st.point, components, st.local ? kLocal : Settings{});
    s.Value("T", 100.0);
    s.Value("P", 1.01325);
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
      const double x = (i + 1.0) / (n * (n + 1) / 2.0);
      s.Value("X(" + components[i] + ")", x);
      s.Value("Y(" + components[i] + ")", i == 0 ? 0.6 : 0.4 / (n - 1));
      s.Value("K(" + components[i] + ")", 1.5 - 0.4 * i);
    }
    s.Value("RHOML", 800.0);
    s.Value("MWL", 85.0);
    brindle::testing::CheckOptions options;
    options.spread = 0.02;
    options.tolerance = 1e-4;
    std::optional<HeldBlocks> held;
    if (st.local) {
      const std::pair<const char*, const char*> handles[] = {{"DSID", "Local_flash2_par"}};
      options.held = brindle::testing::SettleHandles(*s.problem, s, handles);
      held.emplace();
    }
    brindle::testing::CheckEquations(*s.problem, options);
  }
}

INSTANTIATE_TEST_SUITE_P(BubbleDew, BubbleDewStructures,
                         ::testing::Values(Structure{Point::Bubble, false}, Structure{Point::Bubble, true},
                                           Structure{Point::Dew, false}, Structure{Point::Dew, true}),
                         [](const auto& info) {
                           return std::string(NameOf(info.param.point)).substr(6) +
                                  (info.param.local ? "Local" : "Rigorous");
                         });

// ---------------------------------------------------------------------------
// With P and the closed phase's composition fixed, Newton's method from a
// start away from the answer reaches the property system's bubble (dew)
// temperature and the composition of the phase in equilibrium, in both
// property sets.
TEST(BubbleDew, SolvesToThePropertySystemsBubbleAndDewTemperatures) {
  const std::vector<double> fixed{0.4, 0.6};
  constexpr double kP = 1.01325;
  propsys::System system;
  ASSERT_EQ(propsys::System::make(kTwo, system), propsys::Status::ok);
  for (Point point : {Point::Bubble, Point::Dew})
    for (const Settings& settings : {Settings{}, kLocal}) {
      SCOPED_TRACE(std::string(NameOf(point)) + (settings.empty() ? " rigorous" : " local"));
      propsys::Flash2 f;
      if (point == Point::Bubble)
        ASSERT_EQ(system.bubble_temperature(kP, fixed, f, false), propsys::Status::ok);
      else
        ASSERT_EQ(system.dew_temperature(kP, fixed, f, false), propsys::Status::ok);
      // The phase given and the phase found.
      const std::string given = point == Point::Bubble ? "X" : "Y";
      const std::string found = point == Point::Bubble ? "Y" : "X";
      const std::vector<double>& answer = point == Point::Bubble ? f.y : f.x;

      Subject s(point, kTwo, settings);
      Settings specs{{"P.SPEC", "Fixed"}};
      for (const std::string& c : kTwo) specs.emplace_back(given + "(" + c + ").SPEC", "Fixed");
      brindle::testing::SetOpened(*s.problem, specs, [](const std::string& name) { return name; });
      ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
      s.Value("P", kP);
      s.Value("T", f.t - 8.0);
      for (std::size_t i = 0; i < kTwo.size(); ++i) {
        const double shift = i == 0 ? 0.05 : -0.05;
        s.Value(given + "(" + kTwo[i] + ")", fixed[i]);
        s.Value(found + "(" + kTwo[i] + ")", answer[i] - shift);
        s.Value("K(" + kTwo[i] + ")", f.y[i] / f.x[i] * (1.0 + shift));
      }
      hlx::SolveReport report = hlx::Solve(*s.problem);
      ASSERT_TRUE(report.square) << report.message;
      ASSERT_TRUE(report.converged) << report.message;
      // On local properties the block stays as the step's pre-call fitted
      // it, at the start: the next steps fit it at the solution until the
      // two agree.
      for (int step = 0; step < 4 && !settings.empty(); ++step) {
        report = hlx::Solve(*s.problem);
        ASSERT_TRUE(report.converged) << report.message;
      }
      EXPECT_NEAR(s.Get("T"), f.t, 1e-7);
      for (std::size_t i = 0; i < kTwo.size(); ++i)
        EXPECT_NEAR(s.Get(found + "(" + kTwo[i] + ")"), answer[i], 1e-8) << kTwo[i];
      EXPECT_NEAR(s.Get("HV"), f.hv, 1e-8);
      EXPECT_NEAR(s.Get("HL"), f.hl, 1e-8);
    }
}

}  // namespace
