// The electrolyte flash over a chemistry: equation counts of the
// configurations the switches choose, the sodium chloride solution with
// its salt reaction (counts, the local reaction sets and the starting salt
// phase, rows worked out by hand), every structure's Jacobian against
// central differences, an unbound chemistry, and the solution solved with
// the salt dissolved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/eflash_enclosure.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "hlxexp/structure.h"
#include "kinetics/chemistry.h"
#include "properties/eflash.h"
#include "support/messages.h"
#include "support/model_checks.h"
#include "support/property_models.h"
#include "support/submodel_holder.h"

namespace {

using brindle::testing::Row;
using brindle::testing::RowOf;
using Settings = std::vector<std::pair<std::string, std::string>>;

const std::vector<std::string> kSalt{"WATER", "NACL", "NA+", "CL-"};
// Sodium chloride dissolving: NACL -> NA+ + CL-, reaction 1 of type "Salt".
const Settings kSaltChemistry{{"NRXN", "1"},
                              {"NSRXN", "1"},
                              {"RXN_TYPE(1)", "Salt"},
                              {"REAC(1)", "{NACL}"},
                              {"PROD(1)", "{NA+,CL-}"},
                              {"STOIC(1,NACL)", "-1"},
                              {"STOIC(1,NA+)", "1"},
                              {"STOIC(1,CL-)", "1"},
                              {"CTYPE(NACL)", "Salt"},
                              {"CTYPE(NA+)", "Ion"},
                              {"CTYPE(CL-)", "Ion"},
                              {"CSALT(NACL)", "1"}};

// An electrolyte flash following the global chemistry "CH" (when one is
// given), both over the same components. On the enclosing model's state
// (ext) the flash is the enclosure's FLASH: paths name the enclosure's
// property for a link, the flash's "FLASH.<name>" otherwise.
struct Subject {
  explicit Subject(const std::vector<std::string>& components, const Settings& chemistry = {},
                   const Settings& settings = {}, bool bind = true, bool ext = false,
                   const std::vector<std::string>& chemistryAlso = {})
      : ext(ext) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    hlx::ReleaseGlobalStructures();
    if (!chemistry.empty()) {
      QV_CHEMISTRY* chem = brindle::NewInstance<QV_CHEMISTRY>();
      QV_StrSetValue members;
      for (const std::string& n : components) members += n.c_str();
      for (const std::string& n : chemistryAlso) members += n.c_str();
      const QV_Value list(members, 1);
      chem->ComponentList.AssignAlways(&list);
      EXPECT_TRUE(hlx::AddGlobalStructure("CH", chem));  // the host's reference
    }
    QV_GENERICMODEL* top = nullptr;
    if (ext) {
      auto* enclosure = brindle::NewInstance<QV_EFLASHENCLOSURE>();
      top = enclosure;
      flash = extModel = &enclosure->FLASH;
      brindle::testing::UseComponents(enclosure->FLASH, components);
    } else {
      top = flash = model = brindle::NewInstance<QV_PROPS_EFLASH>();
    }
    brindle::testing::UseComponents(*top, components);
    problem = std::make_unique<hlx::Problem>(top);
    Settings all;
    for (const auto& [path, value] : chemistry) all.emplace_back("CH." + path, value);
    if (bind && !chemistry.empty()) all.emplace_back("CHEMISTRYNAME", "CH");
    all.insert(all.end(), settings.begin(), settings.end());
    // In rounds: an array's elements exist once its sets are given.
    std::string error;
    for (int round = 0; round < 3; ++round) {
      built = problem->Build();
      for (const auto& [path, value] : all)
        if (problem->Find(Path(path)) != nullptr) Set(path, value);
    }
    built = problem->Build();
  }
  // Sets a user's value, the valid list of a switch opened.
  void Set(const std::string& path, const std::string& value) {
    brindle::testing::SetOpened(*problem, {{path, value}}, [this](const std::string& name) { return Path(name); });
  }
  ~Subject() {
    problem.reset();
    hlx::ReleaseGlobalStructures();
  }
  QV_REALVARIABLE* Variable(const std::string& name) const {
    return brindle::testing::RealVariable(*problem, Path(name));
  }
  double Get(const std::string& name) const { return brindle::testing::CurrentValue(*problem, Path(name)); }
  void Value(const std::string& name, double value) const {
    if (auto* v = Variable(name)) v->SetValue(value);
  }
  std::string Path(const std::string& name) const {
    if (!ext || name.starts_with("CH.")) return name;
    return brindle::testing::EnclosedPath(
        name, {"EFFTYPE", "GEN", "HLS", "HV", "LSF", "MWV", "P", "RHOV", "T", "VF", "XS", "Y"}, "FLASH");
  }
  int Calls() const {
    int calls = 0;
    for (const auto& p : flash->ProcCalls()) calls += p.procedure != nullptr ? 1 : 0;
    return calls;
  }
  int LocalEquations() const { return ext ? extModel->m_LocalEqnCount : model->m_LocalEqnCount; }

  bool ext = false;
  QV_PROPS_EFLASH* model = nullptr;
  QV_PROPS_EFLASH_EXT* extModel = nullptr;
  QV_GENERICMODEL* flash = nullptr;
  std::unique_ptr<hlx::Problem> problem;
  int built = -1;
};

// ---------------------------------------------------------------------------
// Counts. With n components and no chemistry bound (its placeholder has no
// reactions): the defaults ("Vapor-Liquid", "Equation", TCRXNS "Yes", the
// four Yes/No switches "No") TF = 1, the true balances n + 2, the
// liquid+salt phase n + 5, the liquid's and the vapour's calls 7, ZFACTOR,
// the split 6, VLE n and the extents n: 4n + 22; "Liquid-Only" 3n + 13;
// "Vapor-Only" with the balances and entropies n + 7, without entropies
// n + 6. The sodium chloride solution adds to 4n + 22 the salt phase's
// factor call, its composition (n), its three calls and density relation,
// the consumed salt held at 0 in the liquid and the salt equilibrium: 49
// with 15 calls.
TEST(Eflash, EquationCountsOfTheConfigurations) {
  const std::vector<std::string> two{"BENZENE", "TOLUENE"};
  struct Case {
    Settings settings;
    int equations;
  };
  const Case cases[] = {
      {{}, 4 * 2 + 22},
      {{{"VALIDPHASES", "Liquid-Only"}}, 3 * 2 + 13},
      {{{"VALIDPHASES", "Vapor-Only"},
        {"MATERIALBALANCE", "Yes"},
        {"ENERGYBALANCE", "Yes"},
        {"ENTROPYCALCULATION", "Yes"}},
       2 + 7},
      {{{"VALIDPHASES", "Vapor-Only"}, {"MATERIALBALANCE", "Yes"}, {"ENERGYBALANCE", "Yes"}}, 2 + 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.empty() ? "defaults" : c.settings[0].second);
    Subject s(two, {}, c.settings);
    ASSERT_EQ(s.built, 0) << s.problem->Error();
    EXPECT_EQ(s.model->m_LocalEqnCount, c.equations);
    EXPECT_EQ(s.problem->EquationCount(), c.equations);
  }
  Subject salt(kSalt, kSaltChemistry);
  ASSERT_EQ(salt.built, 0) << salt.problem->Error();
  EXPECT_EQ(salt.model->m_LocalEqnCount, 49);
  EXPECT_EQ(salt.Calls(), 15);
  // 79 members: the six global links and 73 properties of its own.
  EXPECT_EQ(salt.model->ContainedObjects().size(), 73u);
}

// The defaults over the sodium chloride chemistry: its one reaction local
// and a salt reaction, the salt alone in its phase, neither the salt nor
// the ions in the vapour, the ion product and the salt's fraction at the
// starting liquid, and the phase's slack 0 as the salt is there.
TEST(Eflash, SodiumChlorideDefaults) {
  Subject s(kSalt, kSaltChemistry);
  ASSERT_EQ(s.built, 0) << s.problem->Error();
  QV_PROPS_EFLASH& m = *s.model;
  EXPECT_EQ(m.NRXN.v().ToText(), QV_IntSetValue("1\"").ToText());
  EXPECT_EQ(m.NSRXN.v().ToText(), QV_IntSetValue("1\"").ToText());
  EXPECT_DOUBLE_EQ(m.XIONPROD(1).fv(), 0.0625);
  EXPECT_DOUBLE_EQ(m.XSALT(1).fv(), 0.25);
  EXPECT_EQ(s.Get("SFACTOR(1)"), 0.0);
  EXPECT_DOUBLE_EQ(s.Get("XLOG(WATER)"), std::log(0.25));
  EXPECT_EQ(s.Get("W(1,NACL)"), 1.0);
  for (const char* c : {"WATER", "NA+", "CL-"}) EXPECT_EQ(s.Get(std::string("W(1,") + c + ")"), 0.0) << c;
  EXPECT_EQ(s.Get("X(NACL)"), 0.0);
  EXPECT_EQ(s.Get("X(WATER)"), 0.25);
  for (const char* c : {"NACL", "NA+", "CL-"}) EXPECT_EQ(s.Get(std::string("Y(") + c + ")"), 0.0) << c;
  EXPECT_EQ(s.Variable("EQRESID(1)")->SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(s.Variable("VFR")->UPPER().v(), 2);
  // The statements that set them last, numbered as the list has them (the
  // extent from the salt's generation, 0 / -1).
  const std::pair<const char*, int> statements[] = {{"NRXN", 71},       {"NSRXN", 73},   {"XIONPROD(1)", 75},
                                                    {"X(NACL)", 76},    {"Y(NA+)", 77},  {"W(1,NACL)", 78},
                                                    {"XSALT(1)", 79},   {"SFACTOR(1)", 80}, {"W(1,WATER)", 83},
                                                    {"EXT(1)", 84},     {"PT", 68},      {"XLOG(WATER)", 28}};
  for (const auto& [path, n] : statements) {
    const QV_VarParamProp* target = s.problem->Find(path);
    ASSERT_NE(target, nullptr) << path;
    EXPECT_EQ(target->AssignedStatement(), n) << path;
  }
}

// The salt phase's starting slack by what there is to form it: 0 while the
// liquid+salt phase holds the salt (above 1e-5), else 0.1 while the ions'
// product at the starting liquid is 1e-10 or more, else 1.
TEST(Eflash, TheSaltPhasesStartingSlackFollowsWhatFormsIt) {
  struct Case {
    Settings settings;
    double slack;
  };
  const Case cases[] = {{{{"XS(NACL)", "2e-5"}}, 0.0},
                        {{{"XS(NACL)", "1e-5"}}, 0.1},
                        {{{"XS(NACL)", "0"}, {"X(NA+)", "1e-5"}, {"X(CL-)", "2e-5"}}, 0.1},
                        {{{"XS(NACL)", "0"}, {"X(NA+)", "1e-5"}, {"X(CL-)", "9e-6"}}, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.back().first + " " + c.settings.back().second);
    Subject s(kSalt, kSaltChemistry, c.settings);
    ASSERT_EQ(s.built, 0) << s.problem->Error();
    EXPECT_EQ(s.Get("SFACTOR(1)"), c.slack);
  }
}

// The reaction's rows by its type and by the two statuses: an equilibrium
// or salt reaction switched off (in the chemistry or alone) holds its
// extent at 0; a dissociation holds each consumed component of type "Dis"
// out of the liquid; a switched-on equilibrium gets its residual call.
TEST(Eflash, TheReactionRowsFollowItsTypeAndStatus) {
  struct Case {
    Settings changes;
    std::vector<std::string> rows;  // the reaction's rows, in order
  };
  const Case cases[] = {
      {{}, {"SaltEquilibrium[1]"}},
      {{{"STATUS", "Off"}}, {"Equilibrium_off"}},
      {{{"RXN_STATUS(1)", "Off"}}, {"Equilibrium_off"}},
      {{{"RXN_TYPE(1)", "Equil"}}, {"Equilibrium[1]"}},
      {{{"RXN_TYPE(1)", "Equil"}, {"RXN_STATUS(1)", "Off"}}, {"Equilibrium_off"}},
      {{{"RXN_TYPE(1)", "Dis"}, {"CTYPE(NACL)", "Dis"}}, {"Dis_Rxn"}},
      {{{"RXN_TYPE(1)", "Dis"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changes.empty() ? "salt" : c.changes.front().first + " " + c.changes.front().second);
    Settings chemistry = kSaltChemistry;
    for (const auto& change : c.changes) {
      auto at = std::find_if(chemistry.begin(), chemistry.end(), [&](const auto& e) { return e.first == change.first; });
      if (at != chemistry.end())
        at->second = change.second;
      else
        chemistry.push_back(change);
    }
    Subject s(kSalt, chemistry);
    ASSERT_EQ(s.built, 0) << s.problem->Error();
    std::vector<std::string> rows;
    for (const auto& row : s.problem->Rows())
      for (const char* label : {"SaltEquilibrium[1]", "Equilibrium[1]", "Equilibrium_off", "Dis_Rxn"})
        if (row.label == label) rows.push_back(label);
    EXPECT_EQ(rows, c.rows);
    if (rows.size() == 1 && rows[0].find('[') == std::string::npos) {
      s.Value("EXT(1)", 0.052);
      s.Value("X(NACL)", 0.035);
      std::vector<double> r;
      ASSERT_TRUE(s.problem->Residuals(r)) << s.problem->Error();
      for (std::size_t k = 0; k < r.size(); ++k) {
        if (s.problem->Rows()[k].label == rows[0]) {
          EXPECT_EQ(r[k], rows[0] == "Dis_Rxn" ? 0.035 : 0.052);
        }
      }
    }
  }
}

// Rows worked out by hand on the smoothed flash.
TEST(Eflash, RowsWorkedOutByHand) {
  Subject s(kSalt, kSaltChemistry, {{"FLASHBASIS", "SmoothEquation"}});
  ASSERT_EQ(s.built, 0) << s.problem->Error();
  s.Value("T", 25.0);
  s.Value("P", 1.01325);
  // Salt_Factor with SFACTOR = SF and STOL 0.001: 0.3 - 0.5·0.001.
  s.Value("SF(1)", 0.3);
  s.Value("SFACTOR(1)", 0.3);
  // Vapor_Factor with VFACTOR = VF1 and FLASHSMOOTHTOL 1e-6: 0.2 - 0.5·0.001.
  s.Value("VFACTOR", 0.2);
  s.Value("VF1", 0.2);
  s.Value("VF", 0.3);
  s.Value("LF", 0.5);
  auto expectRow = [](const Row& r, double residual, const std::vector<std::pair<std::string, double>>& entries) {
    brindle::testing::ExpectRow(r, residual, entries, [](const std::string& name) { return name; }, 1e-9);
  };
  expectRow(RowOf(*s.problem, "Salt_Factor"), 0.2995,
            {{"SFACTOR(1)", 1}, {"SFACTOR(1)", -0.5}, {"SF(1)", 0.5}, {"SFACTOR(1)", 0}, {"SF(1)", 0},
             {"STOL", -0.5}});
  expectRow(RowOf(*s.problem, "Vapor_Factor"), 0.1995,
            {{"VFACTOR", 1}, {"VFACTOR", -0.5}, {"VF1", 0.5}, {"VFACTOR", 0}, {"VF1", 0}, {"FLASHSMOOTHTOL", -250}});
  // VF1 = VF / (VF + LF): 0.2 - 0.375; VF's two values add up to
  // -LF / (VF + LF)².
  expectRow(RowOf(*s.problem, "Vapor_Fraction"), -0.175,
            {{"VF1", 1}, {"VF", -1.25}, {"VF", 0.46875}, {"LF", 0.46875}});
}

// The prefix trees of the explicit equations: the forms of equal value the
// model sends (the subtraction on the left-hand side's last term, x = 1 as
// -1 + x, x = 0 as [1] x, 0 = E as [15] E). The chemistry's parameters
// are outside the model: their paths start at the structure, unnamed.
TEST(Eflash, PrefixTreesOfTheExplicitEquations) {
  Subject s(kSalt, kSaltChemistry, {{"FLASHBASIS", "SmoothEquation"}, {"MATERIALBALANCE", "Yes"}});
  ASSERT_EQ(s.built, 0) << s.problem->Error();
  auto tree = [&](const std::string& label, int occurrence = 0) {
    for (const auto& e : s.model->Equations())
      if (e.label == label && occurrence-- == 0) return brindle::testing::PrefixTree(e.expr, s.problem->Top());
    return "no equation " + label;
  };
  EXPECT_EQ(tree("Material_Bal"), "19 FF 20 44 GEN(WATER) GEN(NACL) GEN(NA+) GEN(CL-) 0 TF ");
  EXPECT_EQ(tree("Component_Bal"), "19 21 FF ZF(WATER) 20 GEN(WATER) 21 TF ZT(WATER) ");
  EXPECT_EQ(tree("True_Fix"), "19 r-1 TF ");
  EXPECT_EQ(tree("True_comp_salt"), "20 21 TF ZT(NACL) 19 19 21 VF Y(NACL) 21 LF X(NACL) SF(1) ");
  EXPECT_EQ(tree("Rig_dens_mol_liq_salt"), "20 22 LSF RHOLS 19 22 LF RHOL 44 22 SF(1) RHOS(1) 0 ");
  EXPECT_EQ(tree("Liq_salt_comp", 1), "15 21 .ESCALE 20 20 21 LSF XS(NACL) 21 LF X(NACL) 44 21 SF(1) W(1,NACL) 0 ");
  EXPECT_EQ(tree("Salt_Factor"),
            "20 SFACTOR(1) 21 r0.5 19 20 SFACTOR(1) SF(1) 35 19 40 20 SFACTOR(1) SF(1) 40 .STOL ");
  EXPECT_EQ(tree("Salt_comp_zero"), "1 W(1,WATER) ");
  EXPECT_EQ(tree("Salt_comp_one"), "19 r-1 W(1,NACL) ");
  EXPECT_EQ(tree("Rig_dens_mas_salt"), "20 RHOMS(1) 21 RHOS(1) MWS(1) ");
  EXPECT_EQ(tree("Liquid_Fraction"), "19 LF1 19 r-1 VF1 ");
  EXPECT_EQ(tree("Salt_comp"), "1 X(NACL) ");
  EXPECT_EQ(tree("Extent", 1), "20 GEN(NACL) 44 21 .STOIC(1,NACL) EXT(1) 0 ");
}

// Every structure's Jacobian against central differences, at a liquid of
// the salt's ions (their charges balanced) and a vapour of water; of the
// flash on its own state and on its enclosing model's.
TEST(Eflash, JacobianAgreesWithCentralDifferences) {
  for (bool ext : {false, true}) {
    SCOPED_TRACE(ext ? "PROPS_EFLASH_EXT" : "PROPS_EFLASH");
    const Settings structures[] = {
        {},
        {{"FLASHBASIS", "SmoothEquation"},
         {"MATERIALBALANCE", "Yes"},
         {"ENERGYBALANCE", "Yes"},
         {"ENTROPYCALCULATION", "Yes"},
         {"APPROXSOLIDDEN", "Yes"},
         {"EFFTYPE", "Murphree"}},
        {{"VALIDPHASES", "Liquid-Only"}, {"TCRXNS", "No"}},
        {{"VALIDPHASES", "Vapor-Only"}, {"ENTROPYCALCULATION", "Yes"}},
    };
    for (const Settings& settings : structures) {
      SCOPED_TRACE(settings.empty() ? "defaults" : settings[0].second);
      Subject s(kSalt, kSaltChemistry, settings, true, ext);
      ASSERT_EQ(s.built, 0) << s.problem->Error();
      s.Value("T", 25.0);
      s.Value("P", 1.01325);
      // The vapour holds water alone: the property system has no vapour of
      // the salt or its ions, whose fractions the check leaves at 0.
      brindle::testing::CheckOptions options;
      const double x[] = {0.899, 0.001, 0.05, 0.05};
      for (std::size_t i = 0; i < kSalt.size(); ++i) {
        s.Value("X(" + kSalt[i] + ")", x[i]);
        s.Value("XS(" + kSalt[i] + ")", x[i]);
        s.Value("W(1," + kSalt[i] + ")", i == 1 ? 0.97 : 0.01);
        s.Value("Y(" + kSalt[i] + ")", i == 0 ? 1.0 : 0.0);
        if (i > 0) options.held.push_back(s.Path("Y(" + kSalt[i] + ")"));
      }
      s.Value("VF", 0.2);
      s.Value("LF", 0.7);
      s.Value("SF(1)", 0.1);
      s.Value("SFACTOR(1)", 0.2);
      s.Value("EXT(1)", 0.05);
      // At this point only: the property system takes a liquid of ions only
      // while their charges balance, which spread points break.
      options.points = 0;
      options.tolerance = 1e-4;
      brindle::testing::CheckEquations(*s.problem, options);
    }
  }
}

// A salt that names no salt reaction (CSALT 0) has no phase of its own: its
// true balance takes the liquid form, with no look-up of SF(0); and the
// extent of its one reaction is not divided out of a coefficient of 0.
TEST(Eflash, ASaltWithoutItsReactionStaysInTheLiquid) {
  Settings chemistry;
  for (const auto& row : kSaltChemistry)
    if (row.first != "CSALT(NACL)" && row.first != "STOIC(1,CL-)") chemistry.push_back(row);
  Subject s(kSalt, chemistry, {{"MATERIALBALANCE", "Yes"}});
  ASSERT_EQ(s.built, 0) << s.problem->Error();
  int salt = 0, plain = 0;
  for (const auto& row : s.problem->Rows()) {
    salt += row.label == "True_comp_salt" ? 1 : 0;
    plain += row.label == "True_comp" ? 1 : 0;
  }
  EXPECT_EQ(salt, 0);
  EXPECT_EQ(plain, 4);
  EXPECT_EQ(s.Get("EXT(1)"), 0.0) << "CL- has only reaction 1, with a coefficient of 0";
}

// A solution of 0.8 % salt at 25 C and 1.01325 bar, from its feed and a
// liquid start (no vapour at 25 C): on the property system's data the salt
// dissolves whole, far from its saturation near 6 mol/kg, and the slack of
// its phase comes out at 1 - x(NA+)·x(CL-) / K, inside the [0, 1] the
// defaults give it. With a vapour allowed the vapour stays absent, its
// incipient water fraction x(WATER)·psat / P (about 0.031) short of 1 by
// the vapour's slack.
TEST(Eflash, TheSaltSolutionSolvesWithTheSaltDissolved) {
  for (bool ext : {false, true})
    for (const char* phases : {"Liquid-Only", "Vapor-Liquid"}) {
      SCOPED_TRACE(std::string(ext ? "PROPS_EFLASH_EXT " : "PROPS_EFLASH ") + phases);
      Subject s(kSalt, kSaltChemistry, {{"VALIDPHASES", phases}, {"MATERIALBALANCE", "Yes"}}, true, ext);
      ASSERT_EQ(s.built, 0) << s.problem->Error();
      Settings specs{{"T.SPEC", "Fixed"}, {"P.SPEC", "Fixed"}};
      for (const std::string& c : kSalt) specs.emplace_back("ZF(" + c + ").SPEC", "Fixed");
      for (const auto& [path, value] : specs) s.Set(path, value);
      ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
      s.Value("T", 25.0);
      s.Value("P", 1.01325);
      const double zf[] = {0.992, 0.008, 0.0, 0.0};
      const double x[] = {0.984, 0.0, 0.008, 0.008};
      for (std::size_t i = 0; i < kSalt.size(); ++i) {
        s.Value("ZF(" + kSalt[i] + ")", zf[i]);
        s.Value("X(" + kSalt[i] + ")", x[i]);
      }
      s.Value("Y(WATER)", 1.0);
      s.Value("VF", 0.0);
      s.Value("VF1", 0.0);
      s.Value("LF1", 1.0);
      s.Value("EXT(1)", 0.008);
      const hlx::SolveReport report = hlx::Solve(*s.problem);
      ASSERT_TRUE(report.square) << report.message;
      ASSERT_TRUE(report.converged) << report.message;
      // Every mole of salt fed gives a mole of each ion: 1 + 0.008 moles in
      // all for 1 fed.
      const double ff = 1.0 / 1.008;
      EXPECT_NEAR(s.Get("FF"), ff, 1e-9);
      EXPECT_NEAR(s.Get("EXT(1)"), 0.008 * ff, 1e-9);
      EXPECT_NEAR(s.Get("SF(1)"), 0.0, 1e-9);
      EXPECT_NEAR(s.Get("X(NACL)"), 0.0, 1e-9);
      EXPECT_NEAR(s.Get("X(NA+)"), 0.008 * ff, 1e-9);
      EXPECT_NEAR(s.Get("X(WATER)"), 0.992 * ff, 1e-9);
      EXPECT_GT(s.Get("SFACTOR(1)"), 0.99);
      EXPECT_LT(s.Get("SFACTOR(1)"), 1.0);
      if (std::string(phases) == "Vapor-Liquid") {
        EXPECT_NEAR(s.Get("VF"), 0.0, 1e-9);
        EXPECT_NEAR(s.Get("Y(WATER)"), 0.031, 0.002);
      }
    }
}

// The extent row of each component sums every reaction of the chemistry it
// takes part in, local or not: with hydrogen chloride (HCL + WATER -> H3O+
// + CL-, whose HCL and H3O+ the model lacks) beside the salt, water's row
// takes that reaction's extent and the chloride's both. The local sets keep
// the salt alone (switched off: no equilibrium call over the chemistry's
// longer list). Residuals and the chloride's entries (GEN; then STOIC and
// EXT of each reaction in set order) worked out by hand.
TEST(Eflash, TheExtentSumsEveryReactionOfTheComponent) {
  Settings chemistry = kSaltChemistry;
  chemistry.front().second = "{1,2}";
  chemistry.insert(chemistry.end(), {{"RXN_TYPE(2)", "Equil"}, {"REAC(2)", "{HCL,WATER}"}, {"PROD(2)", "{H3O+,CL-}"},
                                     {"STOIC(2,HCL)", "-1"}, {"STOIC(2,WATER)", "-1"}, {"STOIC(2,H3O+)", "1"},
                                     {"STOIC(2,CL-)", "1"}, {"CTYPE(HCL)", "Dis"}, {"CTYPE(H3O+)", "Ion"},
                                     {"STATUS", "Off"}});  // no equilibrium call over the longer list
  for (bool ext : {false, true}) {
    SCOPED_TRACE(ext ? "PROPS_EFLASH_EXT" : "PROPS_EFLASH");
    Subject s(kSalt, chemistry, {}, true, ext, {"HCL", "H3O+"});
    ASSERT_EQ(s.built, 0) << s.problem->Error();
    auto* flash = ext ? static_cast<QV_GENERICMODEL*>(s.extModel) : s.model;
    EXPECT_EQ(dynamic_cast<QV_INTEGERSET*>(flash->FindProperty("NRXN"))->v(), QV_IntSetValue(1, 1));
    for (const auto& [name, value] : std::vector<std::pair<std::string, double>>{
             {"EXT(1)", 0.011}, {"EXT(2)", 0.0037}, {"GEN(WATER)", -0.0052}, {"GEN(NACL)", -0.013},
             {"GEN(NA+)", 0.0093}, {"GEN(CL-)", 0.0171}})
      s.Value(name, value);
    // GEN(i) - sum of STOIC(r, i) EXT(r), the components in list order.
    const double residuals[] = {-0.0052 - (-1 * 0.0037), -0.013 - (-1 * 0.011), 0.0093 - 0.011, 0.0171 - (0.011 + 0.0037)};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(brindle::testing::RowOf(*s.problem, "Extent", i).residual, residuals[i], 1e-15) << i;
    const std::vector<std::pair<std::string, double>> chloride = {
        {s.Path("GEN(CL-)"), 1}, {"CH.STOIC(1,CL-)", -0.011}, {s.Path("EXT(1)"), -1},
        {"CH.STOIC(2,CL-)", -0.0037}, {s.Path("EXT(2)"), -1}};
    const auto entries = brindle::testing::RowOf(*s.problem, "Extent", 3).entries;
    ASSERT_EQ(entries.size(), chloride.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
      EXPECT_NEAR(entries[k].second, chloride[k].second, 1e-15) << k;
      EXPECT_NE(entries[k].first.find(chloride[k].first.substr(chloride[k].first.find('.') + 1)), std::string::npos)
          << entries[k].first;
    }
  }
}

// A name that no chemistry has: the model follows the placeholder (the host
// says so) and states no reaction, as over an empty chemistry.
TEST(Eflash, AnUnboundChemistryGivesTheEquationsOfNone) {
  Subject s(kSalt, kSaltChemistry, {{"CHEMISTRYNAME", "NOSUCH"}}, false);
  ASSERT_EQ(s.built, 0) << s.problem->Error();
  EXPECT_FALSE(s.model->CHEM.IsBound());
  EXPECT_EQ(s.model->m_LocalEqnCount, 4 * 4 + 22);
  EXPECT_EQ(s.model->NRXN.v().ToText(), QV_IntSetValue().ToText());
  bool reported = false;
  for (const std::string& r : hlx::StructureReports()) reported = reported || r.find("NOSUCH") != std::string::npos;
  EXPECT_TRUE(reported);
}

// Held as streams hold it, the one element of a sub-model array while its
// set is {1}, constructed with its 73 properties registered.
TEST(Eflash, TheSubModelArrayHoldsOneFlashWhileItsSetIsOne) {
  auto* holder = new QV_TESTHOLDER;
  hlx::Problem problem(holder);
  std::string error;
  ASSERT_TRUE(problem.SetValue("HELD", "{PEFLASH}", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  auto* flash = dynamic_cast<QV_PROPS_EFLASH*>(holder->PEFLASH.Find(1));
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(&holder->PEFLASH(1), flash);
  EXPECT_EQ(flash->ContainedObjects().size(), 73u);
  EXPECT_EQ(holder->PEFLASH.Find(2), nullptr);
  ASSERT_TRUE(problem.SetValue("HELD", "{}", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(holder->PEFLASH.Find(1), nullptr);
  EXPECT_EQ(problem.EquationCount(), 0);
}

// ---------------------------------------------------------------------------
// Every row at one point of distinct values, in three configurations: the
// vapour and liquid on the smoothed flash, the liquid alone, and the
// vapour and liquid on the equation flash with the Murphree efficiency, the
// salt's density at 25 C and 1.01325 bar and no reactions. No two phases,
// compositions, enthalpies, entropies, densities or molar weights alike;
// the chemistry's coefficients of the two ions differ (1 and 2); the
// vapour holds water alone, as the property system has no vapour of the
// salt or its ions. Each
// explicit row's residual was worked out apart from the model from the
// stated equations (a call's, NaN here, is the property system's); a
// call's entries name the inputs it reads and its output.
const Settings kDistinctChemistry = [] {
  Settings chemistry = kSaltChemistry;
  for (auto& [path, value] : chemistry)
    if (path == "STOIC(1,CL-)") value = "2";
  chemistry.emplace_back("ESCALE", "1.7");
  chemistry.emplace_back("STOL", "0.0023");
  return chemistry;
}();
const std::vector<std::pair<std::string, double>> kDistinctPoint = {
    {"FF", 0.93},  {"ZF(WATER)", 0.71}, {"ZF(NACL)", 0.17}, {"ZF(NA+)", 0.07}, {"ZF(CL-)", 0.05},
    {"TF", 1.06},  {"ZT(WATER)", 0.68}, {"ZT(NACL)", 0.09}, {"ZT(NA+)", 0.13}, {"ZT(CL-)", 0.10},
    {"GEN(WATER)", 0.011}, {"GEN(NACL)", -0.043}, {"GEN(NA+)", 0.057}, {"GEN(CL-)", 0.061},
    {"HF", -0.287}, {"HT", -0.301}, {"ST", -0.157}, {"VF", 0.21}, {"LF", 0.62}, {"SF(1)", 0.14}, {"LSF", 0.79},
    {"HV", -0.241}, {"HL", -0.289}, {"HS(1)", -0.412}, {"SV", -0.043}, {"SL", -0.167}, {"SS(1)", -0.071},
    {"Y(WATER)", 0.86}, {"Y(NACL)", 0.0}, {"Y(NA+)", 0.0}, {"Y(CL-)", 0.0},
    {"X(WATER)", 0.74}, {"X(NACL)", 0.035}, {"X(NA+)", 0.12}, {"X(CL-)", 0.09},
    {"XS(WATER)", 0.66}, {"XS(NACL)", 0.21}, {"XS(NA+)", 0.08}, {"XS(CL-)", 0.06},
    {"W(1,WATER)", 0.015}, {"W(1,NACL)", 0.93}, {"W(1,NA+)", 0.025}, {"W(1,CL-)", 0.018},
    {"HLS", -0.318}, {"SLS", -0.139}, {"RHOLS", 48.3}, {"RHOL", 52.7}, {"RHOS(1)", 36.1}, {"RHOMLS", 1093.0},
    {"MWLS", 22.9}, {"RHOML", 1041.0}, {"MWL", 19.4}, {"RHOMS(1)", 2071.0}, {"MWS(1)", 58.44},
    {"VFR", 0.37}, {"VFACTOR", 0.047}, {"LFACTOR", 0.029}, {"VF1", 0.31}, {"LF1", 0.66}, {"SFACTOR(1)", 0.083},
    {"EXT(1)", 0.052}, {"ZFACTOR", 1.3}, {"T", 25.0}, {"P", 1.01325}};
using Worked = std::vector<std::pair<std::string, double>>;
const Worked kVaporLiquidRows = {
      {"Material_Bal", -0.044000000000000039},
      {"Component_Bal", -0.049500000000000099},
      {"Component_Bal", 0.019700000000000023},
      {"Component_Bal", -0.015699999999999992},
      {"Component_Bal", 0.0015000000000000013},
      {"Energy_Bal", 0.05215000000000003},
      {"True_Fix", 0.060000000000000053},
      {"True_mole", 0.09000000000000008},
      {"True_enth", -0.031590000000000062},
      {"True_entr", -0.043910000000000005},
      {"True_comp", 0.081400000000000139},
      {"True_comp_salt", -0.066300000000000012},
      {"True_comp", 0.063400000000000012},
      {"True_comp", 0.050200000000000015},
      {"Mole_liq_salt", 0.030000000000000027},
      {"Rig_enth_mol_liq_salt", -0.014360000000000012},
      {"Rig_entr_mol_liq_salt", 0.0036699999999999927},
      {"Rig_dens_mol_liq_salt", 0.00071328543461223956},
      {"Rig_dens_mas_liq_salt", -0.028537117903929765},
      {"Rig_MW_liq_salt[1]", NAN},
      {"Liq_salt_comp", -0.10285000000000018},
      {"Liq_salt_comp", -0.023799999999999974},
      {"Liq_salt_comp", 0.024989999999999978},
      {"Liq_salt_comp", 0.018563999999999994},
      {"Rig_enth_mol_liq[1]", NAN},
      {"Rig_entr_mol_liq[1]", NAN},
      {"Rig_dens_mol_liq[1]", NAN},
      {"Rig_dens_mas_liq", 0.047989690721649492},
      {"Rig_MW_liq[1]", NAN},
      {"Rig_enth_mol_vap[1]", NAN},
      {"Rig_entr_mol_vap[1]", NAN},
      {"Rig_dens_mol_vap[1]", NAN},
      {"Rig_MW_vap[1]", NAN},
      {"Salt_Factor", 0.082976807682168544},
      {"Salt_comp_zero", 0.014999999999999999},
      {"Salt_comp_one", -0.069999999999999951},
      {"Salt_comp_zero", 0.025000000000000001},
      {"Salt_comp_zero", 0.017999999999999999},
      {"Rig_enth_mol_salt[1]", NAN},
      {"Rig_entr_mol_salt[1]", NAN},
      {"Rig_dens_mol_salt[1]", NAN},
      {"Rig_dens_mas_salt", -38.684000000000196},
      {"Rig_MW_sol[1]", NAN},
      {"Required_VF", 0.17800000000000002},
      {"Vapor_Fraction", 0.056987951807228932},
      {"Liquid_Fraction", -0.030000000000000027},
      {"Vapor_Factor", 0.046648758064248799},
      {"Liquid_Factor", 0.028853441330338601},
      {"Flash", -0.10699999999999998},
      {"VLE[1_1]", NAN},
      {"VLE[1_2]", NAN},
      {"VLE[1_3]", NAN},
      {"VLE[1_4]", NAN},
      {"Salt_comp", 0.035000000000000003},
      {"SaltEquilibrium[1]", NAN},
      {"Extent", 0.010999999999999999},
      {"Extent", 0.0090000000000000011},
      {"Extent", 0.0050000000000000044},
      {"Extent", -0.042999999999999997}};
const Worked kLiquidRows = {
      {"Material_Bal", -0.044000000000000039},
      {"Component_Bal", -0.049500000000000099},
      {"Component_Bal", 0.019700000000000023},
      {"Component_Bal", -0.015699999999999992},
      {"Component_Bal", 0.0015000000000000013},
      {"Energy_Bal", 0.05215000000000003},
      {"True_Fix", 0.060000000000000053},
      {"True_mole", 0.30000000000000004},
      {"True_enth", -0.082200000000000023},
      {"True_entr", -0.052940000000000001},
      {"True_comp", 0.26200000000000012},
      {"True_comp_salt", -0.066300000000000012},
      {"True_comp", 0.063400000000000012},
      {"True_comp", 0.050200000000000015},
      {"Mole_liq_salt", 0.030000000000000027},
      {"Rig_enth_mol_liq_salt", -0.014360000000000012},
      {"Rig_entr_mol_liq_salt", 0.0036699999999999927},
      {"Rig_dens_mol_liq_salt", 0.00071328543461223956},
      {"Rig_dens_mas_liq_salt", -0.028537117903929765},
      {"Rig_MW_liq_salt[1]", NAN},
      {"Liq_salt_comp", -0.10285000000000018},
      {"Liq_salt_comp", -0.023799999999999974},
      {"Liq_salt_comp", 0.024989999999999978},
      {"Liq_salt_comp", 0.018563999999999994},
      {"Rig_enth_mol_liq[1]", NAN},
      {"Rig_entr_mol_liq[1]", NAN},
      {"Rig_dens_mol_liq[1]", NAN},
      {"Rig_dens_mas_liq", 0.047989690721649492},
      {"Rig_MW_liq[1]", NAN},
      {"Salt_Factor", 0.082976807682168544},
      {"Salt_comp_zero", 0.014999999999999999},
      {"Salt_comp_one", -0.069999999999999951},
      {"Salt_comp_zero", 0.025000000000000001},
      {"Salt_comp_zero", 0.017999999999999999},
      {"Rig_enth_mol_salt[1]", NAN},
      {"Rig_entr_mol_salt[1]", NAN},
      {"Rig_dens_mol_salt[1]", NAN},
      {"Rig_dens_mas_salt", -38.684000000000196},
      {"Rig_MW_sol[1]", NAN},
      {"Salt_comp", 0.035000000000000003},
      {"SaltEquilibrium[1]", NAN},
      {"Extent", 0.010999999999999999},
      {"Extent", 0.0090000000000000011},
      {"Extent", 0.0050000000000000044},
      {"Extent", -0.042999999999999997}};
const Worked kEquationRows = {
      {"Material_Bal", -0.044000000000000039},
      {"Component_Bal", -0.049500000000000099},
      {"Component_Bal", 0.019700000000000023},
      {"Component_Bal", -0.015699999999999992},
      {"Component_Bal", 0.0015000000000000013},
      {"Energy_Bal", 0.05215000000000003},
      {"True_Fix", 0.060000000000000053},
      {"True_mole", 0.09000000000000008},
      {"True_enth", -0.031590000000000062},
      {"True_entr", -0.043910000000000005},
      {"True_comp", 0.081400000000000139},
      {"True_comp_salt", -0.066300000000000012},
      {"True_comp", 0.063400000000000012},
      {"True_comp", 0.050200000000000015},
      {"Mole_liq_salt", 0.030000000000000027},
      {"Rig_enth_mol_liq_salt", -0.014360000000000012},
      {"Rig_entr_mol_liq_salt", 0.0036699999999999927},
      {"Rig_dens_mol_liq_salt", 0.00071328543461223956},
      {"Rig_dens_mas_liq_salt", -0.028537117903929765},
      {"Rig_MW_liq_salt[1]", NAN},
      {"Liq_salt_comp", -0.10285000000000018},
      {"Liq_salt_comp", -0.023799999999999974},
      {"Liq_salt_comp", 0.024989999999999978},
      {"Liq_salt_comp", 0.018563999999999994},
      {"Rig_enth_mol_liq[1]", NAN},
      {"Rig_entr_mol_liq[1]", NAN},
      {"Rig_dens_mol_liq[1]", NAN},
      {"Rig_dens_mas_liq", 0.047989690721649492},
      {"Rig_MW_liq[1]", NAN},
      {"Rig_enth_mol_vap[1]", NAN},
      {"Rig_entr_mol_vap[1]", NAN},
      {"Rig_dens_mol_vap[1]", NAN},
      {"Rig_MW_vap[1]", NAN},
      {"QV_Eqn35", 0.30000000000000004},
      {"QV_Eqn36[1]", NAN},
      {"Salt_comp_zero", 0.014999999999999999},
      {"Salt_comp_one", -0.069999999999999951},
      {"Salt_comp_zero", 0.025000000000000001},
      {"Salt_comp_zero", 0.017999999999999999},
      {"Rig_enth_mol_salt[1]", NAN},
      {"Rig_entr_mol_salt[1]", NAN},
      {"Rig_dens_mol_salt[1]", NAN},
      {"Rig_dens_mas_salt", -38.684000000000196},
      {"Rig_MW_sol[1]", NAN},
      {"Required_VF", 0.17800000000000002},
      {"Vapor_Fraction", 0.056987951807228932},
      {"Liquid_Fraction", -0.030000000000000027},
      {"LFactorEq[1]", NAN},
      {"VFactorEq[1]", NAN},
      {"Flash", -0.10699999999999998},
      {"VLE_Murphree[1_1]", NAN},
      {"VLE_Murphree[1_2]", NAN},
      {"VLE_Murphree[1_3]", NAN},
      {"VLE_Murphree[1_4]", NAN},
      {"Salt_comp", 0.035000000000000003},
      {"QV_Eqn63", 0.010999999999999999},
      {"QV_Eqn63", -0.042999999999999997},
      {"QV_Eqn63", 0.057000000000000002},
      {"QV_Eqn63", 0.060999999999999999}};

// A call's entries: its output element, then the variables it reads in
// order ([X] standing for X over the components, [W] for W(1, ·)).
const std::vector<std::pair<std::string, std::vector<std::string>>> kCallEntries = {
    {"Rig_MW_liq_salt[1]", {"MWLS", "[XS]"}},
    {"Rig_enth_mol_liq[1]", {"HL", "T", "P", "[X]"}},
    {"Rig_entr_mol_liq[1]", {"SL", "T", "P", "[X]"}},
    {"Rig_dens_mol_liq[1]", {"RHOL", "T", "P", "[X]"}},
    {"Rig_MW_liq[1]", {"MWL", "[X]"}},
    {"Rig_enth_mol_vap[1]", {"HV", "T", "P", "[Y]"}},
    {"Rig_entr_mol_vap[1]", {"SV", "T", "P", "[Y]"}},
    {"Rig_dens_mol_vap[1]", {"RHOV", "T", "P", "[Y]"}},
    {"Rig_MW_vap[1]", {"MWV", "[Y]"}},
    {"Rig_enth_mol_salt[1]", {"HS(1)", "T", "P", "[W]"}},
    {"Rig_entr_mol_salt[1]", {"SS(1)", "T", "P", "[W]"}},
    {"Rig_MW_sol[1]", {"MWS(1)", "[W]"}},
    {"QV_Eqn36[1]", {"ZFACTOR", "SF(1)", "SFACTOR(1)"}},
    {"LFactorEq[1]", {"ZFACTOR", "LF1", "LFACTOR"}},
    {"VFactorEq[1]", {"ZFACTOR", "VF1", "VFACTOR"}},
    {"VLE[1_2]", {"RESID(NACL)", "[Y]", "[X]", "T", "P"}},
    {"VLE_Murphree[1_2]", {"RESID(NACL)", "[Y]", "[X]", "[YIN]", "T", "P"}},
    {"SaltEquilibrium[1]", {"EQRESID(1)", "T", "P", "[X]", "SFACTOR(1)"}}};

TEST(Eflash, EveryRowAtDistinctValues) {
  struct Case {
    Settings settings;
    const Worked* rows;
  };
  const Settings common{{"MATERIALBALANCE", "Yes"}, {"ENERGYBALANCE", "Yes"}, {"ENTROPYCALCULATION", "Yes"},
                        {"FLASHSMOOTHTOL", "0.00037"}};
  const Case cases[] = {
      {{{"FLASHBASIS", "SmoothEquation"}}, &kVaporLiquidRows},
      {{{"FLASHBASIS", "SmoothEquation"}, {"VALIDPHASES", "Liquid-Only"}}, &kLiquidRows},
      {{{"FLASHBASIS", "Equation"}, {"EFFTYPE", "Murphree"}, {"APPROXSOLIDDEN", "Yes"}, {"TCRXNS", "No"}},
       &kEquationRows},
  };
  for (bool ext : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(ext ? "PROPS_EFLASH_EXT " : "PROPS_EFLASH ") + c.settings.back().second);
      Settings settings = common;
      settings.insert(settings.end(), c.settings.begin(), c.settings.end());
      Subject s(kSalt, kDistinctChemistry, settings, true, ext);
      ASSERT_EQ(s.built, 0) << s.problem->Error();
      for (const auto& [name, value] : kDistinctPoint) s.Value(name, value);
      std::vector<double> r;
      ASSERT_TRUE(s.problem->Residuals(r)) << s.problem->Error();
      const auto& rows = s.problem->Rows();
      ASSERT_EQ(rows.size(), c.rows->size());
      for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto& [label, residual] = (*c.rows)[k];
        SCOPED_TRACE("row " + std::to_string(k) + " " + label);
        if (!ext || !label.starts_with("QV_Eqn")) {
          EXPECT_EQ(rows[k].label, label);
        }
        if (!std::isnan(residual)) {
          EXPECT_NEAR(r[k], residual, 1e-12 * std::max(1.0, std::abs(residual)));
        }
      }
      for (const auto& [callLabel, entries] : kCallEntries) {
        const std::string& label = callLabel;
        if ((ext && label.starts_with("QV_Eqn")) ||
            std::none_of(c.rows->begin(), c.rows->end(), [&](const auto& row) { return row.first == label; }))
          continue;
        std::vector<std::string> expected;
        for (const std::string& e : entries)
          if (e.front() != '[')
            expected.push_back(s.Path(e));
          else
            for (const std::string& i : kSalt)
              expected.push_back(s.Path(e == "[W]" ? "W(1," + i + ")" : e.substr(1, e.size() - 2) + "(" + i + ")"));
        std::vector<std::string> names;
        for (const auto& e : RowOf(*s.problem, label).entries) names.push_back(e.first);
        EXPECT_EQ(names, expected) << label;
      }
    }
}

// ---------------------------------------------------------------------------
// The flash on its enclosing model's state.

// Its registrations: the globals, then its own properties (its twelve
// links are named and owned by it but are none of its properties), with
// the added arrays sized over the chemistry's reactions.
TEST(EflashExt, RegistersItsMembersAndSizesTheAddedArrays) {
  Subject s(kSalt, kSaltChemistry, {}, true, true);
  ASSERT_EQ(s.built, 0) << s.problem->Error();
  std::vector<std::string> names;
  std::map<std::string, std::string> descriptions;
  for (const auto& [name, description, kind] : brindle::testing::RegisteredMembers(*s.flash)) {
    names.push_back(name);
    descriptions[name] = description;
  }
  ASSERT_EQ(names.size() + 12, 83u);
  EXPECT_EQ(names.front(), "GLOBALFLASHBASIS");
  EXPECT_EQ(names[6], "CHEMISTRYNAME");
  EXPECT_EQ(names.back(), "XIONPROD");
  EXPECT_EQ(descriptions["ACTC"], "Activity coeficients");
  EXPECT_EQ(descriptions["TERMP"], "Equilibrium product terms");
  EXPECT_EQ(descriptions["TERMR"], "Equilibrium reaction terms");
  EXPECT_EQ(descriptions["KCHELOG"], "Log of the equlibrium constants");
  QV_PROPS_EFLASH_EXT& f = *s.extModel;
  const QV_ExternalBase* links[] = {&f.EFFTYPE, &f.GEN, &f.HLS, &f.HV, &f.LSF, &f.MWV,
                                    &f.P,       &f.RHOV, &f.T,  &f.VF, &f.XS, &f.Y};
  const char* linkNames[] = {"EFFTYPE", "GEN", "HLS", "HV", "LSF", "MWV", "P", "RHOV", "T", "VF", "XS", "Y"};
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_TRUE(links[k]->IsRegistered()) << linkNames[k];
    EXPECT_EQ(links[k]->Owner(), &f) << linkNames[k];
    EXPECT_STREQ(links[k]->Name(), linkNames[k]);
    EXPECT_EQ(std::find(names.begin(), names.end(), linkNames[k]), names.end()) << linkNames[k];
  }
  // Its identity in any letter case; the electrolyte flash's is the base's
  // to answer, which it is not.
  EXPECT_TRUE(f.ContainerDerivesFrom("model props_eflash_ext\tv7.0"));
  EXPECT_FALSE(f.ContainerDerivesFrom("Model PROPS_EFLASH\tV7.0"));
  EXPECT_EQ(f.ACTC.ContainedObjects().size(), 4u);
  EXPECT_EQ(f.TERMP.ContainedObjects().size(), 4u);
  EXPECT_EQ(f.TERMR.ContainedObjects().size(), 4u);
  EXPECT_EQ(f.KCHELOG.ContainedObjects().size(), 1u);
}

// Counts against the flash on its own state: equal but for a vapour alone
// with entropies, where the vapour-entropy call is missing; the numbered
// labels one lower; the calls under identifiers of their own.
TEST(EflashExt, CountsLabelsAndCallsAgainstTheFlashOnItsOwnState) {
  const std::vector<std::string> two{"BENZENE", "TOLUENE"};
  struct Case {
    std::vector<std::string> components;
    Settings chemistry, settings;
    int own, ext;
  };
  const Case cases[] = {
      {two, {}, {}, 4 * 2 + 22, 4 * 2 + 22},
      {two, {}, {{"VALIDPHASES", "Liquid-Only"}}, 3 * 2 + 13, 3 * 2 + 13},
      {two, {}, {{"VALIDPHASES", "Vapor-Only"}, {"MATERIALBALANCE", "Yes"}, {"ENERGYBALANCE", "Yes"},
                 {"ENTROPYCALCULATION", "Yes"}}, 2 + 7, 2 + 6},
      {two, {}, {{"VALIDPHASES", "Vapor-Only"}, {"MATERIALBALANCE", "Yes"}, {"ENERGYBALANCE", "Yes"}}, 2 + 6, 2 + 6},
      {kSalt, kSaltChemistry, {}, 49, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.empty() ? "defaults" : c.settings[0].second);
    Subject own(c.components, c.chemistry, c.settings);
    Subject ext(c.components, c.chemistry, c.settings, true, true);
    ASSERT_EQ(own.built, 0) << own.problem->Error();
    ASSERT_EQ(ext.built, 0) << ext.problem->Error();
    EXPECT_EQ(own.LocalEquations(), c.own);
    EXPECT_EQ(ext.LocalEquations(), c.ext);
    EXPECT_EQ(ext.problem->EquationCount(), c.ext);
  }
  // A vapour alone with entropies: three calls, under the variant's
  // identifiers, and no equation for SV.
  Subject vapour(two, {}, {{"VALIDPHASES", "Vapor-Only"}, {"ENTROPYCALCULATION", "Yes"}}, true, true);
  ASSERT_EQ(vapour.built, 0) << vapour.problem->Error();
  std::vector<int> ids;
  for (const auto& p : vapour.flash->ProcCalls()) ids.push_back(p.callId);
  EXPECT_EQ(ids, (std::vector<int>{141271936, 141272632, 141273128}));
  std::vector<std::string> labels;
  for (const auto& r : vapour.problem->Rows()) labels.push_back(r.label);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Rig_entr_mol_vap"), 0);
  // The salt solution: its calls under the variant's identifiers (the
  // vapour's entropy with entropies among them), the ZFACTOR equation and
  // the salt phase's factor call numbered one lower, and without the
  // reactions the generation equations.
  Subject salt(kSalt, kSaltChemistry, {{"ENTROPYCALCULATION", "Yes"}}, true, true);
  ASSERT_EQ(salt.built, 0) << salt.problem->Error();
  ids.clear();
  for (const auto& p : salt.flash->ProcCalls()) ids.push_back(p.callId);
  EXPECT_EQ(ids, (std::vector<int>{141278944, 141281696, 141282520, 141283312, 141284264, 141285088, 141285936,
                                   141286656, 141287152, 141288208, 141290992, 141291832, 141292688, 141294360,
                                   141296680, 141297280, 141301008, 141306472}));
  labels.clear();
  for (const auto& r : salt.problem->Rows()) labels.push_back(r.label);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "QV_Eqn34"), 1);
  const auto factorCalls =
      std::count_if(labels.begin(), labels.end(), [](const std::string& l) { return l.starts_with("QV_Eqn35"); });
  EXPECT_GE(factorCalls, 1);
  Subject off(kSalt, kSaltChemistry, {{"TCRXNS", "No"}}, true, true);
  ASSERT_EQ(off.built, 0) << off.problem->Error();
  labels.clear();
  for (const auto& r : off.problem->Rows()) labels.push_back(r.label);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "QV_Eqn62"), 4);
}

// The defaults reach the enclosing model's properties; the activity
// coefficients start at 1 under a raised bound; the extents stay 0
// whatever the generation, as no statement divides it out.
TEST(EflashExt, DefaultsReachTheEnclosingModel) {
  Subject s(kSalt, kSaltChemistry, {}, true, true);
  ASSERT_EQ(s.built, 0) << s.problem->Error();
  for (const std::string& c : kSalt) {
    QV_REALVARIABLE* a = s.Variable("ACTC(" + c + ")");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->fv(), 1.0);
    EXPECT_EQ(a->UPPER().v(), 1e30);
    EXPECT_EQ(a->LOWER().v(), 0.0);
  }
  auto* efftype = dynamic_cast<QV_STRINGPARAMETER*>(s.problem->Find("EFFTYPE"));
  ASSERT_NE(efftype, nullptr);
  EXPECT_STREQ(efftype->String(), "Vaporization");
  QV_PROPS_EFLASH_EXT& f = *s.extModel;
  EXPECT_EQ(s.Variable("T")->LOWER().v(), (*f.T_MIN).fv());
  EXPECT_EQ(s.Variable("T")->UPPER().v(), (*f.T_MAX).fv());
  EXPECT_EQ(s.Variable("P")->LOWER().v(), (*f.P_MIN).fv());
  EXPECT_EQ(s.Variable("P")->UPPER().v(), (*f.P_MAX).fv());
  EXPECT_DOUBLE_EQ(s.extModel->XSALT(1).fv(), 0.25);
  EXPECT_DOUBLE_EQ(s.extModel->XIONPROD(1).fv(), 0.0625);
  EXPECT_EQ(s.Get("EXT(1)"), 0.0);
  const std::pair<const char*, int> statements[] = {
      {"EFFTYPE", 12},  {"XS(WATER)", 24},  {"ACTC(WATER)", 29}, {"VF", 31},          {"GEN(NACL)", 54},
      {"EXT(1)", 65},   {"PT", 70},         {"NRXN", 73},        {"XIONPROD(1)", 77}, {"Y(NA+)", 79},
      {"XSALT(1)", 81}, {"SFACTOR(1)", 82}, {"W(1,WATER)", 85}};
  for (const auto& [path, n] : statements) {
    const QV_VarParamProp* target = s.problem->Find(s.Path(path));
    ASSERT_NE(target, nullptr) << path;
    EXPECT_EQ(target->AssignedStatement(), n) << path;
  }
}

// Outside an enclosure its links resolve to nothing: the set-up fails,
// naming them, instead of stating equations on them.
TEST(EflashExt, UnresolvedLinksFailTheSetUpWithAMessage) {
  brindle::testing::PrintedMessages printed;
  auto* flash = brindle::NewInstance<QV_PROPS_EFLASH_EXT>();
  brindle::testing::UseComponents(*flash, {"BENZENE", "TOLUENE"});
  hlx::Problem problem(flash);
  EXPECT_NE(problem.Build(), 0);
  EXPECT_NE(printed.text.find("PROPS_EFLASH_EXT: the links EFFTYPE, GEN, HLS, HV, LSF, MWV, P, RHOV, T, VF, XS, Y "
                              "resolve to no property of an enclosing model"),
            std::string::npos)
      << printed.text;
}

}  // namespace
