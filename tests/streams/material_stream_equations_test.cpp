// The material stream's statement table as the host sees it: for a table of
// configurations the counts, the labels in order and the whole Jacobian
// against central differences (the shared checks, group by group
// included); the values of single statements by hand; the run-time
// alternatives at a flow of 0, below 0 and not a number; the summation and
// maximum helpers against the statements they serve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "streams/material_stream.h"
#include "support/messages.h"
#include "support/model_checks.h"
#include "support/property_models.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

const std::vector<std::string> kThree{"BENZENE", "TOLUENE", "ETHANOL"};

// A stream with the components BENZENE, TOLUENE and ETHANOL in a problem,
// built as a host builds it: once to make its globals and sub-models, then
// with the user's settings and connections, the sub-models it made given
// the list, and settings of those sub-models last.
struct Subject {
  QV_MATERIALSTREAM* model = new QV_MATERIALSTREAM;
  hlx::Problem problem{model};
  QV_StrSetValue members;
  Subject(const Settings& settings, const std::vector<const char*>& connect = {}, const Settings& after = {}) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    for (const std::string& n : kThree) members += n.c_str();
    brindle::testing::GiveComponents(model, members);
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
    std::string error;
    for (const auto& [path, value] : settings)
      EXPECT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
    for (const char* port : connect) EXPECT_TRUE(problem.ConnectPort(port, &error)) << error;
    {
      // Makes the sub-models, which may not yet hold what the stream reads.
      brindle::testing::PrintedMessages quiet;
      problem.Build();
    }
    brindle::testing::GiveComponents(model, members);
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
    if (after.empty()) return;
    for (const auto& [path, value] : after) EXPECT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
    brindle::testing::GiveComponents(model, members);
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  // The stream's own rows: their labels, and how many of each.
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const auto& r : problem.Rows())
      if (r.model == model) labels.push_back(r.label);
    return labels;
  }
  std::map<std::string, int> Counts() const {
    std::map<std::string, int> counts;
    for (const auto& label : Labels()) ++counts[label];
    return counts;
  }
  // The global row of the k-th row labelled label.
  int Row(const std::string& label, int k = 0) const {
    for (std::size_t i = 0; i < problem.Rows().size(); ++i)
      if (problem.Rows()[i].model == model && problem.Rows()[i].label == label && k-- == 0) return static_cast<int>(i);
    ADD_FAILURE() << "no row " << label;
    return 0;
  }
  double Residual(const std::string& label, int k = 0) {
    std::vector<double> r;
    EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
    return r.at(static_cast<std::size_t>(Row(label, k)));
  }
  // The residual of the k-th row labelled label as the stream writes it,
  // whatever its value (the host refuses rows that are not numbers).
  double Written(const std::string& label, int k = 0) {
    std::vector<double> r(static_cast<std::size_t>(problem.EquationCount()), -7.0);
    EXPECT_GE(model->Residuals(r.data(), 0, 0), 0);
    return r.at(static_cast<std::size_t>(Row(label, k) - model->FirstRow()));
  }
  // The entries of the k-th row labelled label, in order.
  std::vector<double> Entries(const std::string& label, int k = 0) {
    std::vector<double> j;
    EXPECT_TRUE(problem.Jacobian(j)) << problem.Error();
    const int row = Row(label, k);
    std::vector<double> entries;
    for (std::size_t e = 0; e < problem.Pattern().size(); ++e)
      if (problem.Pattern()[e].row == row) entries.push_back(j[e]);
    return entries;
  }
  void Value(const std::string& path, double v) {
    auto* p = dynamic_cast<QV_REALVARIABLE*>(problem.Find(path));
    ASSERT_NE(p, nullptr) << path;
    p->SetValue(v);
  }
};

}  // namespace

namespace {

// One configuration of the switches: what is set and connected, the
// stream's equation count (derived from the statements' conditions for
// BENZENE, TOLUENE and ETHANOL) and statements that must or must not have
// rows.
struct Configuration {
  const char* name;
  Settings settings;
  std::vector<const char*> connect;
  int equations;
  std::vector<const char*> present;
  std::vector<const char*> absent;
  Settings after = {};
};

const std::vector<Configuration> kConfigurations = {
    {"default",
     {},
     {},
     73,
     {"QV_Eqn40", "QV_Eqn153", "QV_Eqn211", "QV_Eqn238", "QV_Eqn272", "QV_Eqn307"},
     {"QV_Eqn144"}},
    {"no mixed substream",
     {{"MIXEDSUBSTREAM", "No"}},
     {},
     11,
     {"QV_Eqn144", "QV_Eqn149", "QV_Eqn152"},
     {"QV_Eqn40", "QV_Eqn153", "QV_Eqn188"}},
    {"inlet connected",
     {},
     {"IN_F"},
     36,
     {"QV_Eqn193", "QV_Eqn311", "QV_Eqn316"},
     {"QV_Eqn40", "QV_Eqn190", "QV_Eqn203", "QV_Eqn307"}},
    {"tear",
     {{"PASSTHROUGH", "Tear_ForwardP"}},
     {},
     73,
     {"QV_Eqn160[1]", "QV_Eqn166[1]"},
     {"QV_Eqn153", "QV_Eqn167[1]"}},
    {"tear backwards", {{"PASSTHROUGH", "Tear_ReverseP"}}, {}, 73, {"QV_Eqn167[1]"}, {"QV_Eqn166[1]"}},
    {"cut", {{"PASSTHROUGH", "Cut"}}, {}, 75, {"QV_Eqn168", "QV_Eqn169", "QV_Eqn176"}, {"QV_Eqn153"}},
    // A connected inlet takes FR free and FEEDINDEX empty (the assignments).
    {"cut and connected",
     {{"PASSTHROUGH", "Cut"}},
     {"IN_F"},
     41,
     {"QV_Eqn168", "QV_Eqn213", "QV_Eqn306"},
     {"QV_Eqn211", "QV_Eqn250", "QV_Eqn305", "QV_Eqn311"}},
    // A row of a run-time alternative carries its second branch's label.
    {"reverse flow",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FR.SPEC", "Fixed"}},
     {},
     85,
     {"QV_Eqn127", "QV_Eqn177", "QV_Eqn187", "QV_Eqn196", "QV_Eqn197", "QV_Eqn209"},
     {"QV_Eqn153", "QV_Eqn198"}},
    {"mass basis", {{"FLOWBASIS", "Mass"}}, {}, 73, {"QV_Eqn219", "QV_Eqn223", "QV_Eqn224"}, {"QV_Eqn211"}},
    {"volume basis", {{"FLOWBASIS", "Volume"}}, {}, 73, {"QV_Eqn225", "QV_Eqn227", "QV_Eqn228"}, {"QV_Eqn226"}},
    {"volume basis, FVR free", {{"FLOWBASIS", "Volume"}, {"FVR.SPEC", "Free"}}, {}, 73, {"QV_Eqn226"}, {"QV_Eqn225"}},
    {"mole basis, FR free", {{"FR.SPEC", "Free"}}, {}, 73, {"QV_Eqn213"}, {"QV_Eqn211"}},
    {"standard-volume basis",
     {{"FLOWBASIS", "StdVol"}},
     {},
     78,
     {"QV_Eqn234", "QV_Eqn245", "QV_Eqn248", "QV_Eqn257"},
     {"QV_Eqn215", "QV_Eqn216"}},
    // The composition bases of the chain; the default is "Mole-Flow" with
    // normalised component flows.
    {"mole fractions",
     {{"COMPBASIS", "Mole-Frac"}},
     {},
     70,
     {"QV_Eqn251", "QV_Eqn261", "QV_Eqn301"},
     {"QV_Eqn250", "QV_Eqn272", "QV_Eqn303"}},
    {"mass fractions", {{"COMPBASIS", "Mass-Frac"}}, {}, 70, {"QV_Eqn251", "QV_Eqn265", "QV_Eqn303"}, {"QV_Eqn301"}},
    {"standard-volume fractions",
     {{"COMPBASIS", "StdVol-Frac"}},
     {},
     80,
     {"QV_Eqn245", "QV_Eqn248", "QV_Eqn257", "QV_Eqn269"},
     {"QV_Eqn272"}},
    {"mole flows", {{"TOTFLOWSPEC", "false"}}, {}, 74, {"QV_Eqn277", "QV_Eqn278"}, {"QV_Eqn272"}},
    {"mass flows, normalised",
     {{"COMPBASIS", "Mass-Flow"}},
     {},
     73,
     {"QV_Eqn251", "QV_Eqn253", "QV_Eqn281"},
     {"QV_Eqn254"}},
    {"mass flows", {{"COMPBASIS", "Mass-Flow"}, {"TOTFLOWSPEC", "false"}}, {}, 74, {"QV_Eqn286", "QV_Eqn287"}, {}},
    {"standard-volume flows, normalised",
     {{"COMPBASIS", "StdVol-Flow"}},
     {},
     80,
     {"QV_Eqn245", "QV_Eqn248", "QV_Eqn256", "QV_Eqn290"},
     {"QV_Eqn257"}},
    {"standard-volume flows",
     {{"COMPBASIS", "StdVol-Flow"}, {"TOTFLOWSPEC", "false"}},
     {},
     81,
     {"QV_Eqn294", "QV_Eqn295"},
     {"QV_Eqn290"}},
    {"mole concentrations",
     {{"COMPBASIS", "Mole-Conc"}},
     {},
     70,
     {"QV_Eqn297", "QV_Eqn301", "QV_Eqn303"},
     {"QV_Eqn272", "QV_Eqn261"}},
    {"true components",
     {{"TRUECOMPS", "Yes"}},
     {},
     82,
     {"QV_Eqn53", "QV_Eqn67", "QV_Eqn203", "QV_Eqn204", "QV_Eqn205[1]", "QV_Eqn210", "QV_Eqn246", "QV_Eqn249",
      "QV_Eqn300", "QV_Eqn302"},
     {"QV_Eqn40", "QV_Eqn247", "QV_Eqn250"}},
    {"sensor link", {{"SENSORACTIVE", "Yes"}}, {"IN_F"}, 37, {"QV_Eqn341"}, {}, {{"SSENSOR(1).CALCPHASEPROPS", "Yes"}}},
    {"sensor without phase properties", {{"SENSORACTIVE", "Yes"}}, {"IN_F"}, 36, {}, {"QV_Eqn341"}},
};

TEST(MaterialStreamEquations, ConfigurationsCountTheirRowsAndPassTheEquationChecks) {
  for (const Configuration& k : kConfigurations) {
    SCOPED_TRACE(k.name);
    Subject stream(k.settings, k.connect, k.after);
    auto counts = stream.Counts();
    EXPECT_EQ(static_cast<int>(stream.Labels().size()), k.equations);
    EXPECT_EQ(stream.model->m_LocalEqnCount, k.equations);
    for (const char* label : k.present) EXPECT_GT(counts[label], 0) << label;
    for (const char* label : k.absent) EXPECT_EQ(counts[label], 0) << label;
    brindle::testing::CheckEquations(stream.problem);
    brindle::testing::CheckLocalCounts(*stream.model, stream.problem);
  }
}

// Rows worked out by hand from the statements' formulas.
TEST(MaterialStreamEquations, RowsByHand) {
  {
    SCOPED_TRACE("203: FR - F_T * (1.0 - sum of GEN)");
    Subject stream(Settings{{"TRUECOMPS", "Yes"}});
    stream.Value("FR", 0.65);
    stream.Value("F_T", 1.0);
    for (const char* c : {"BENZENE", "TOLUENE", "ETHANOL"}) stream.Value(std::string("GEN(") + c + ")", 0.05);
    EXPECT_DOUBLE_EQ(stream.Residual("QV_Eqn203"), -0.2);
    EXPECT_EQ(stream.Entries("QV_Eqn203"), (std::vector<double>{1.0, -0.85, 1.0, 1.0, 1.0}));
    EXPECT_EQ(stream.model->Sigma142961864(), 0.05 + 0.05 + 0.05) << "the helper of 203 is its sum";
  }
  {
    SCOPED_TRACE("152: OUT_P.SLIP + -1.0");
    Subject stream(Settings{{"MIXEDSUBSTREAM", "No"}});
    stream.Value("OUT_P.SLIP", 3.0);
    EXPECT_EQ(stream.Residual("QV_Eqn152"), 2.0);
  }
  {
    SCOPED_TRACE("238: 1 - RHO * (VF / RHOV + (1 - VF) / RHOL)");
    Subject stream(Settings{});
    const double rho = 8, vf = 0.25, rhov = 0.04, rhol = 9.5;
    stream.Value("RHO", rho);
    stream.Value("VF", vf);
    stream.Value("RHOV", rhov);
    stream.Value("RHOL", rhol);
    EXPECT_DOUBLE_EQ(stream.Residual("QV_Eqn238"), 1 - rho * (vf / rhov + (1 - vf) / rhol));
    const auto e = stream.Entries("QV_Eqn238");
    ASSERT_EQ(e.size(), 5u) << "VF twice";
    EXPECT_DOUBLE_EQ(e[0], -(vf / rhov + (1 - vf) / rhol));
    EXPECT_DOUBLE_EQ(e[1], -rho / rhov);
    EXPECT_DOUBLE_EQ(e[2], rho * vf / (rhov * rhov));
    EXPECT_DOUBLE_EQ(e[3], rho / rhol);
    EXPECT_DOUBLE_EQ(e[4], rho * (1 - vf) / (rhol * rhol));
  }
  {
    SCOPED_TRACE("248: ZN(c) * sum(ZVLSTDN / VLSTDC) * VLSTDC(c) - ABS(ZVLSTDN(c))");
    Subject stream(Settings{{"FLOWBASIS", "StdVol"}});
    const double z[] = {0.2, 0.3, 0.5};
    int k = 0;
    for (const char* c : {"BENZENE", "TOLUENE", "ETHANOL"}) {
      stream.Value(std::string("VLSTDC(") + c + ")", 0.1);
      stream.Value(std::string("ZVLSTDN(") + c + ")", z[k++]);
    }
    stream.Value("ZN(BENZENE)", 0.15);
    EXPECT_NEAR(stream.Residual("QV_Eqn248"), -0.05, 1e-15);
    stream.Value("ZVLSTDN(BENZENE)", -0.2);
    EXPECT_EQ(stream.Entries("QV_Eqn248").back(), 1.0) << "a negative ZVLSTDN(c) through ABS";
  }
  {
    SCOPED_TRACE("253: IN_F.Z(c) - FMCR(c) / (MWC(c) * (1e-05 + sum of FMCR / MWC))");
    Subject stream(Settings{{"COMPBASIS", "Mass-Flow"}});
    const double f[] = {30, 50, 20}, mw[] = {78, 92, 46};
    int k = 0;
    double sum = 0;
    for (const char* c : {"BENZENE", "TOLUENE", "ETHANOL"}) {
      stream.Value(std::string("FMCR(") + c + ")", f[k]);
      stream.Value(std::string("MWC(") + c + ")", mw[k]);
      sum += f[k] / mw[k];
      ++k;
    }
    stream.Value("IN_F.Z(BENZENE)", 0.3);
    const double d = mw[0] * (1e-05 + sum);
    EXPECT_DOUBLE_EQ(stream.Residual("QV_Eqn253"), 0.3 - f[0] / d);
    const auto e = stream.Entries("QV_Eqn253");
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(e[0], 1.0);
    EXPECT_DOUBLE_EQ(e[1], -1 / d);
    EXPECT_DOUBLE_EQ(e[2], f[0] / (d * d) * (1e-05 + sum));
    EXPECT_DOUBLE_EQ(e[3], f[0] / (d * d) * mw[0] / mw[0]) << "FMCR(BENZENE) inside the sum";
  }
  {
    SCOPED_TRACE("265 and its maximum: IN_F.Z(c) * MAX(sum of ZMR / MWC, 0.01 / max MWC) * MWC(c) - ZMR(c)");
    Subject stream(Settings{{"COMPBASIS", "Mass-Frac"}});
    const double zmr[] = {0.0001, 0.0002, 0.0003}, mw[] = {78, 92, 46};
    int k = 0;
    for (const char* c : {"BENZENE", "TOLUENE", "ETHANOL"}) {
      stream.Value(std::string("ZMR(") + c + ")", zmr[k]);
      stream.Value(std::string("MWC(") + c + ")", mw[k]);
      ++k;
    }
    stream.Value("IN_F.Z(BENZENE)", 0.2);
    // The sum (about 1.1e-05) lies below 0.01 / 92: the bound holds.
    EXPECT_DOUBLE_EQ(stream.Residual("QV_Eqn265"), 0.2 * (0.01 / 92) * 78 - 0.0001);
    QV_StringSetIter c(QV_StrSetValue("BENZENE\""));
    c.Next();
    EXPECT_EQ(stream.model->Max143027280(c, -1, 0.0), 92.0);
    // The row is its helpers' values combined, to the last bit.
    const double s = stream.model->Sigma143026344(c), bound = 0.01 / stream.model->Max143027280(c, -1, 0.0);
    EXPECT_EQ(stream.Residual("QV_Eqn265"), 0.2 * (bound <= s ? s : bound) * 78 - 0.0001);
    EXPECT_EQ(stream.model->Max143027280(c, 1, 92.0), 1.0) << "TOLUENE at position 1";
    EXPECT_EQ(stream.model->Max143027280(c, 0, 92.0), 0.0);
    EXPECT_EQ(stream.model->Max143027280(c, 3, 92.0), 0.0) << "no position 3";
    EXPECT_EQ(stream.model->Max143027280(c, -2, 92.0), 0.0);
  }
  {
    SCOPED_TRACE("261 over a sum that is not a number: the bound 0.01");
    Subject stream(Settings{{"COMPBASIS", "Mole-Frac"}});
    stream.Value("ZR(TOLUENE)", std::numeric_limits<double>::quiet_NaN());
    stream.Value("ZR(BENZENE)", 0.4);
    stream.Value("IN_F.Z(BENZENE)", 0.5);
    EXPECT_DOUBLE_EQ(stream.Written("QV_Eqn261"), 0.5 * 0.01 - 0.4);
    EXPECT_TRUE(std::isnan(stream.Written("QV_Eqn261", 1))) << "TOLUENE's own ZR";
  }
}

// The run-time alternatives take their first branch at a value of 0 and
// their second below 0 and at a value that is not a number, in the same
// rows.
TEST(MaterialStreamEquations, AlternativesAtZeroBelowAndNotANumber) {
  Subject stream(Settings{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FR.SPEC", "Fixed"}});
  stream.Value("H", 0.5);
  stream.Value("IN_F.H", 0.2);
  stream.Value("OUT_P.HREV", -0.3);
  stream.Value("FR", 10);
  stream.Value("IN_F.AV", 0.75);
  stream.Value("OUT_P.AVREV", 0.5);
  stream.Value("F", 6);
  struct Case {
    double value;
    double h;   // "QV_If31": H - IN_F.H, or H - OUT_P.HREV
    double fr;  // "QV_If50": FR * IN_F.AV - F, or FR * OUT_P.AVREV - F
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& k : {Case{0.0, 0.3, 1.5}, Case{-1.0, 0.8, -1.0}, Case{nan, 0.8, nan}}) {
    SCOPED_TRACE(k.value);
    stream.Value("F", k.value);
    EXPECT_DOUBLE_EQ(stream.Written("QV_Eqn196"), k.h);
  }
  for (const double fr : {0.0, -4.0, nan}) {
    SCOPED_TRACE(fr);
    stream.Value("F", 6);
    stream.Value("FR", fr);
    const double written = stream.Written("QV_Eqn209");
    if (std::isnan(fr))
      EXPECT_TRUE(std::isnan(written)) << "the second branch, FR * OUT_P.AVREV - F";
    else
      EXPECT_DOUBLE_EQ(written, fr >= 0 ? fr * 0.75 - 6 : fr * 0.5 - 6);
  }
}

// The NC and CI substreams of the ports, both through the property
// procedures (inlet free) and passed on (inlet connected).
TEST(MaterialStreamEquations, SolidSubstreams) {
  // The stand-in's one solid component, in both substreams.
  hlx::DefineComponentList("NC1", QV_StrSetValue("NACL\""));
  hlx::DefineComponentList("CI1", QV_StrSetValue("NACL\""));
  const Settings solids{{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MCINCPSD"}};
  {
    SCOPED_TRACE("inlet free");
    Subject stream(solids);
    auto counts = stream.Counts();
    // NC: 342, 343, 344, 347, 348, 349 for NACL, 350 for ten PSD positions;
    // CI likewise: 355 to 357, 360 to 362, 363.
    EXPECT_EQ(static_cast<int>(stream.Labels().size()), 73 + 16 + 16);
    EXPECT_EQ(counts["QV_Eqn350"], 10);
    EXPECT_EQ(counts["QV_Eqn362"], 1);
    EXPECT_EQ(counts["QV_Eqn345"], 0);
    // The solid's property routines hold only near the values.
    brindle::testing::CheckEquations(stream.problem, {.points = 0});
  }
  {
    SCOPED_TRACE("inlet connected");
    Subject stream(solids, {"IN_F"});
    auto counts = stream.Counts();
    EXPECT_EQ(counts["QV_Eqn342[1]"], 0);
    EXPECT_EQ(counts["QV_Eqn345"], 1);
    EXPECT_EQ(counts["QV_Eqn359"], 1);
    brindle::testing::CheckEquations(stream.problem);
  }
  hlx::ClearComponentLists();
}

// The assay mixing weights an assay's fractions by its specified value;
// a stream whose FEEDINDEX lacks an assay's name is refused with the name.
TEST(MaterialStreamEquations, AssayMixing) {
  const Settings assays{{"ASSAYBLEND", "true"},
                        {"COMPBASIS", "Mole-Frac"},
                        {"ASSAYNAMES", "{A1}"},
                        {"FEEDCOMPS", "{BENZENE, TOLUENE, ETHANOL, A1}"}};
  {
    Subject stream(assays);
    EXPECT_EQ(stream.Counts()["QV_Eqn258"], 3);
    stream.Value("Z(BENZENE)", 0.1);
    stream.Value("ZR(BENZENE)", 0.2);
    stream.Value("ZR(A1)", 0.5);
    stream.Value("ASSAYS(A1).ZN(BENZENE)", 0.4);
    EXPECT_DOUBLE_EQ(stream.Residual("QV_Eqn258"), 0.1 - (0.2 + 0.5 * 0.4));
    EXPECT_EQ(stream.Entries("QV_Eqn258"), (std::vector<double>{1.0, -1.0, -0.4, -0.5}));
    brindle::testing::CheckEquations(stream.problem);
  }
  auto* model = new QV_MATERIALSTREAM;
  hlx::Problem problem(model);
  QV_StrSetValue members;
  for (const std::string& n : kThree) members += n.c_str();
  brindle::testing::GiveComponents(model, members);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  std::string error;
  for (const auto& [path, value] : assays)
    ASSERT_TRUE(problem.SetValue(path, path == "FEEDCOMPS" ? "{BENZENE, TOLUENE, ETHANOL}" : value, &error)) << error;
  brindle::testing::PrintedMessages printed;
  EXPECT_LT(problem.Build(), 0);
  EXPECT_NE(printed.text.find("MATERIALSTREAM: ASSAYBLEND: the assay \"A1\" is not a member of FEEDINDEX"),
            std::string::npos)
      << printed.text;
}

// "QV_If31" with an outlet whose list is shorter than the inlet's: its
// branches differ in size, and the alternative keeps the larger one's rows
// whichever branch holds.
TEST(MaterialStreamEquations, AlternativeBranchesOfUnequalSize) {
  Subject stream(Settings{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}});
  const QV_Value one(QV_StrSetValue("BENZENE\""), 1);
  stream.model->OUT_P.ComponentList.AssignAlways(&one);
  ASSERT_EQ(stream.problem.Build(), 0) << stream.problem.Error();
  EXPECT_EQ(static_cast<int>(stream.Labels().size()), 85 - 2 - 2 - 2)
      << "one outlet component: 180, 186 and the reverse flash's link 129 lose two rows each, QV_If31 none";
  for (const double f : {1.0, -1.0}) {
    SCOPED_TRACE(f);
    stream.Value("F", f);
    brindle::testing::CheckEquations(stream.problem, {.points = 1});
  }
}

// Prefix trees as the host receives them: integer and real literals told
// apart, the roots that are sums, the sums and maxima over their sets.
TEST(MaterialStreamEquations, PrefixTrees) {
  const auto tree = [](Subject& stream, const char* label) {
    return brindle::testing::PrefixTreeOf(*stream.model, label, stream.model);
  };
  {
    Subject stream(Settings{{"TRUECOMPS", "Yes"}, {"MIXEDSUBSTREAM", "Yes"}});
    EXPECT_EQ(tree(stream, "QV_Eqn203"), "20 FR 21 F_T 20 r1 44 GEN(BENZENE) GEN(TOLUENE) GEN(ETHANOL) 0 ");
  }
  {
    Subject stream(Settings{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"PASSTHROUGH", "Cut"}});
    EXPECT_EQ(tree(stream, "QV_Eqn239"), "20 i1 21 RHO 19 19 22 VF RHOV 22 LF1 RHOL1 22 20 20 i1 VF LF1 RHOL2 ");
    EXPECT_EQ(tree(stream, "QV_Eqn168"), "19 AV_DIFF 20 OUT_P.AV IN_F.AV ");
    EXPECT_EQ(tree(stream, "QV_Eqn169"), "19 r-1 OUT_P.AV ");
  }
  {
    Subject stream(Settings{{"FLOWBASIS", "StdVol"}, {"COMPBASIS", "Mass-Frac"}});
    EXPECT_EQ(tree(stream, "QV_Eqn248"),
              "20 21 21 ZN(BENZENE) 44 22 ZVLSTDN(BENZENE) VLSTDC(BENZENE) 22 ZVLSTDN(TOLUENE) VLSTDC(TOLUENE) "
              "22 ZVLSTDN(ETHANOL) VLSTDC(ETHANOL) 0 VLSTDC(BENZENE) 39 ZVLSTDN(BENZENE) ");
    EXPECT_EQ(tree(stream, "QV_Eqn265"),
              "20 21 21 IN_F.Z(BENZENE) 98 44 22 ZMR(BENZENE) MWC(BENZENE) 22 ZMR(TOLUENE) MWC(TOLUENE) "
              "22 ZMR(ETHANOL) MWC(ETHANOL) 0 22 r0.01 46 MWC(BENZENE) MWC(TOLUENE) MWC(ETHANOL) 0 MWC(BENZENE) "
              "ZMR(BENZENE) ");
  }
  {
    Subject stream(Settings{{"MIXEDSUBSTREAM", "No"}});
    EXPECT_EQ(tree(stream, "QV_Eqn152"), "19 r-1 OUT_P.SLIP ");
  }
  {
    Subject stream(Settings{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}});
    ASSERT_FALSE(stream.model->Conditions().empty());
    EXPECT_EQ(stream.model->Conditions()[0].label, "QV_If31");
    EXPECT_EQ(brindle::testing::PrefixTree(stream.model->Conditions()[0].tree, stream.model), "11 F i0 ");
  }
}

// Every run-time alternative: its condition as the host receives it, its
// first branch at a value of exactly 0, its second just below 0 and at a
// value that is not a number (there, where the tested value occurs in the
// row itself, the row is not a number either way).
TEST(MaterialStreamEquations, EveryAlternativeChoosesByItsSign) {
  struct Case {
    const char* label;
    Settings settings;
    std::vector<const char*> connect;
    const char* variable;
    const char* row;  // the label of the alternative's first row
  };
  const Settings reverse{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}};
  const auto with = [&](Settings more) {
    more.insert(more.begin(), reverse.begin(), reverse.end());
    return more;
  };
  const std::vector<Case> cases = {
      {"QV_If29", reverse, {"IN_F"}, "F", "QV_Eqn192"},
      {"QV_If31", reverse, {}, "F", "QV_Eqn196"},
      {"QV_If49", with({{"TRUECOMPS", "Yes"}, {"FR.SPEC", "Fixed"}}), {}, "FR", "QV_Eqn207"},
      {"QV_If50", with({{"FR.SPEC", "Fixed"}}), {}, "FR", "QV_Eqn209"},
      {"QV_If57", with({{"FLOWBASIS", "Mass"}, {"FMR.SPEC", "Fixed"}}), {}, "FMR", "QV_Eqn218"},
      {"QV_If67",
       with({{"FLOWBASIS", "StdVol"}, {"TRUECOMPS", "Yes"}, {"FVLSTDR.SPEC", "Fixed"}}),
       {},
       "FVLSTDR",
       "QV_Eqn230"},
      {"QV_If68", with({{"FLOWBASIS", "StdVol"}, {"FVLSTDR.SPEC", "Fixed"}}), {}, "FVLSTDR", "QV_Eqn232"},
      {"QV_If139", with({{"FR.SPEC", "Fixed"}}), {"IN_F"}, "FR", "QV_Eqn320"},
      {"QV_If145", with({{"FMR.SPEC", "Fixed"}}), {"IN_F"}, "FMR", "QV_Eqn325"},
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), tiny = 1e-300;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    Subject stream(k.settings, k.connect);
    bool declared = false;
    for (const auto& c : stream.model->Conditions())
      if (c.label == k.label) {
        declared = true;
        EXPECT_EQ(brindle::testing::PrefixTree(c.tree, stream.model), std::string("11 ") + k.variable + " i0 ");
      }
    EXPECT_TRUE(declared);
    // Branches told apart by the values of the inlet's and the outlet's
    // reverse-flow variables.
    stream.Value("IN_F.AV", 0.75);
    stream.Value("OUT_P.AVREV", 0.5);
    stream.Value("IN_F.T", 40);
    stream.Value("OUT_P.TREV", 60);
    stream.Value("IN_F.H", 0.2);
    stream.Value("OUT_P.HREV", -0.3);
    // The row's residual and entries at a value of the tested variable.
    const auto at = [&](double v) {
      stream.Value(k.variable, v);
      return std::make_pair(stream.Written(k.row), std::isnan(v) ? std::vector<double>{} : stream.Entries(k.row));
    };
    // Whether two rows are the same branch's (the tested value, tiny, may
    // stand in the row and its entries).
    const auto same = [](const auto& a, const auto& b) {
      if (std::fabs(a.first - b.first) > 1e-12 || a.second.size() != b.second.size()) return false;
      for (std::size_t e = 0; e < a.second.size(); ++e)
        if (std::fabs(a.second[e] - b.second[e]) > 1e-12) return false;
      return true;
    };
    const auto zero = at(0.0), above = at(tiny), below = at(-tiny), unordered = at(nan);
    EXPECT_TRUE(same(zero, above)) << "0 takes the first branch";
    EXPECT_FALSE(same(below, above)) << "below 0 the second";
    if (!std::isnan(unordered.first)) {
      EXPECT_EQ(unordered.first, below.first) << "not a number: the second";
    }
    for (const double v : {1.0, -1.0}) {
      stream.Value(k.variable, v);
      brindle::testing::CheckEquations(stream.problem, {.points = 0});
    }
  }
}

}  // namespace
namespace {

// ------------------------------------------------------------ worked values

// The links of the stream's property sub-models, its outlet and its inlet
// state: statement, left side, right side ((i) element 1, (c) a component).
const std::vector<std::tuple<int, const char*, const char*>> kLinkStatements = {
    {1, "PSOL(i).T", "T"}, {2, "PSOL(i).P", "P"}, {3, "PSOL(i).X(c)", "IN_F.Z(c)"},
    {4, "PSOL(i).H", "IN_F.H"}, {5, "PSOL(i).RHO", "RHO"}, {6, "PVAP(i).T", "T"},
    {7, "PVAP(i).P", "P"}, {8, "PVAP(i).Y(c)", "IN_F.Z(c)"}, {9, "PVAP(i).H", "IN_F.H"},
    {10, "PVAP(i).RHO", "RHO"}, {11, "PEVAP(i).T", "T"}, {12, "PEVAP(i).P", "P"},
    {13, "PEVAP(i).Y(c)", "IN_F.Z(c)"}, {14, "PEVAP(i).HV", "IN_F.H"}, {15, "PEVAP(i).RHOV", "RHO"},
    {16, "PLIQ(i).T", "T"}, {17, "PLIQ(i).P", "P"}, {18, "PLIQ(i).X(c)", "IN_F.Z(c)"},
    {19, "PLIQ(i).H", "IN_F.H"}, {20, "PLIQ(i).RHO", "RHO"}, {21, "PELIQ(i).T", "T"},
    {22, "PELIQ(i).P", "P"}, {23, "PELIQ(i).XS(c)", "IN_F.Z(c)"}, {24, "PELIQ(i).RHOLS", "RHO"},
    {25, "PELIQ(i).RHOL", "RHO_A"}, {26, "PELIQ(i).HLS", "IN_F.H"}, {27, "PELIQ(i).GEN(c)", "GEN(c)"},
    {28, "PLIQW(i).T", "T"}, {29, "PLIQW(i).P", "P"}, {30, "PLIQW(i).Z(c)", "IN_F.Z(c)"},
    {31, "PLIQW(i).X1(c)", "X1(c)"}, {32, "PLIQW(i).X2(c)", "X2(c)"}, {33, "PLIQW(i).LF1", "LF1"},
    {34, "PLIQW(i).LF2", "LF2"}, {35, "PLIQW(i).H", "IN_F.H"}, {36, "PLIQW(i).RHOL1", "RHOL1"},
    {37, "PLIQW(i).RHOL2", "RHOL2"}, {38, "PLIQW(i).MWL1", "MWL1"}, {39, "PLIQW(i).MWL2", "MWL2"},
    {40, "PFLASH2(i).T", "T"}, {41, "PFLASH2(i).P", "P"}, {42, "PFLASH2(i).Z(c)", "IN_F.Z(c)"},
    {43, "PFLASH2(i).X(c)", "X(c)"}, {44, "PFLASH2(i).Y(c)", "Y(c)"}, {45, "PFLASH2(i).VF", "VF"},
    {46, "PFLASH2(i).VFR", "VFR"}, {47, "PFLASH2(i).LF", "LF"}, {48, "PFLASH2(i).H", "IN_F.H"},
    {49, "PFLASH2(i).RHOV", "RHOV"}, {50, "PFLASH2(i).RHOL", "RHOL"}, {51, "PFLASH2(i).MWV", "MWV"},
    {52, "PFLASH2(i).MWL", "MWL"}, {53, "PEFLASH2(i).T", "T"}, {54, "PEFLASH2(i).P", "P"},
    {55, "PEFLASH2(i).ZT(c)", "IN_F.Z(c)"}, {56, "PEFLASH2(i).XS(c)", "X(c)"}, {57, "PEFLASH2(i).Y(c)", "Y(c)"},
    {58, "PEFLASH2(i).VF", "VF"}, {59, "PEFLASH2(i).VFR", "VFR"}, {60, "PEFLASH2(i).LSF", "LF"},
    {61, "PEFLASH2(i).HT", "IN_F.H"}, {62, "PEFLASH2(i).RHOV", "RHOV"}, {63, "PEFLASH2(i).RHOLS", "RHOL"},
    {64, "PEFLASH2(i).RHOL", "RHO_A"}, {65, "PEFLASH2(i).MWV", "MWV"}, {66, "PEFLASH2(i).MWLS", "MWL"},
    {67, "PEFLASH2(i).GEN(c)", "GEN(c)"}, {68, "PFLASH2W(i).T", "T"}, {69, "PFLASH2W(i).P", "P"},
    {70, "PFLASH2W(i).Z(c)", "IN_F.Z(c)"}, {71, "PFLASH2W(i).X1(c)", "X1(c)"}, {72, "PFLASH2W(i).X2(c)", "X2(c)"},
    {73, "PFLASH2W(i).Y(c)", "Y(c)"}, {74, "PFLASH2W(i).VF", "VF"}, {75, "PFLASH2W(i).VFR", "VFR"},
    {76, "PFLASH2W(i).LF1", "LF1"}, {77, "PFLASH2W(i).LF2", "LF2"}, {78, "PFLASH2W(i).H", "IN_F.H"},
    {79, "PFLASH2W(i).RHOV", "RHOV"}, {80, "PFLASH2W(i).RHOL1", "RHOL1"}, {81, "PFLASH2W(i).RHOL2", "RHOL2"},
    {82, "PFLASH2W(i).MWV", "MWV"}, {83, "PFLASH2W(i).MWL1", "MWL1"}, {84, "PFLASH2W(i).MWL2", "MWL2"},
    {85, "PFLASH3(i).T", "T"}, {86, "PFLASH3(i).P", "P"}, {87, "PFLASH3(i).Z(c)", "IN_F.Z(c)"},
    {88, "PFLASH3(i).X1(c)", "X1(c)"}, {89, "PFLASH3(i).X2(c)", "X2(c)"}, {90, "PFLASH3(i).Y(c)", "Y(c)"},
    {91, "PFLASH3(i).VF", "VF"}, {92, "PFLASH3(i).VFR", "VFR"}, {93, "PFLASH3(i).LF1", "LF1"},
    {94, "PFLASH3(i).LF2", "LF2"}, {95, "PFLASH3(i).H", "IN_F.H"}, {96, "PFLASH3(i).RHOV", "RHOV"},
    {97, "PFLASH3(i).RHOL1", "RHOL1"}, {98, "PFLASH3(i).RHOL2", "RHOL2"}, {99, "PFLASH3(i).MWV", "MWV"},
    {100, "PFLASH3(i).MWL1", "MWL1"}, {101, "PFLASH3(i).MWL2", "MWL2"}, {144, "OUT_P.AV", "IN_F.AV"},
    {145, "OUT_P.F", "IN_F.F"}, {146, "OUT_P.T", "IN_F.T"}, {147, "OUT_P.P", "IN_F.P"},
    {148, "OUT_P.P", "P"}, {149, "OUT_P.Z(c)", "IN_F.Z(c)"}, {150, "OUT_P.H", "IN_F.H"},
    {151, "OUT_P.V", "IN_F.V"}, {153, "OUT_P.AV", "IN_F.AV"}, {154, "OUT_P.F", "IN_F.F"},
    {155, "OUT_P.T", "IN_F.T"}, {156, "OUT_P.P", "IN_F.P"}, {157, "OUT_P.Z(c)", "IN_F.Z(c)"},
    {158, "OUT_P.H", "IN_F.H"}, {159, "OUT_P.V", "IN_F.V"}, {177, "OUT_P.F", "IN_F.F"},
    {178, "OUT_P.P", "IN_F.P"}, {179, "OUT_P.T", "IN_F.T"}, {180, "OUT_P.Z(c)", "IN_F.Z(c)"},
    {181, "OUT_P.H", "IN_F.H"}, {182, "OUT_P.V", "IN_F.V"}, {183, "OUT_P.AV", "IN_F.AV"},
    {184, "OUT_P.TREV", "IN_F.TREV"}, {185, "OUT_P.HREV", "IN_F.HREV"}, {186, "OUT_P.ZREV(c)", "IN_F.ZREV(c)"},
    {187, "OUT_P.AVREV", "IN_F.AVREV"}, {188, "F", "IN_F.F"}, {189, "P", "IN_F.P"},
    {190, "T", "IN_F.T"}, {191, "T", "IN_F.T"}, {192, "T", "OUT_P.TREV"},
    {193, "T", "IN_F.T"}, {194, "H", "IN_F.H"}, {195, "ZN(c)", "IN_F.Z(c)"},
    {196, "H", "OUT_P.HREV"}, {197, "ZN(c)", "OUT_P.ZREV(c)"}, {198, "H", "IN_F.H"},
    {199, "ZN(c)", "IN_F.Z(c)"},
};

// Each link row's two entries are its statement's two sides: over every
// configuration, the element, port or stream variable on the left, its
// source on the right, component by component (an alternative's row holds
// its first branch's entries, then its second's, whose label it carries).
TEST(MaterialStreamEquations, LinksReadTheirStatementsSides) {
  std::map<std::string, std::pair<std::string, std::string>> sides;
  for (const auto& [n, left, right] : kLinkStatements) sides["QV_Eqn" + std::to_string(n)] = {left, right};
  auto expand = [](std::string text, const std::string& component) {
    for (std::size_t at; (at = text.find("(i)")) != std::string::npos;) text.replace(at, 3, "(1)");
    if (const std::size_t at = text.find("(c)"); at != std::string::npos) text.replace(at, 3, "(" + component + ")");
    return text;
  };
  struct Case {
    const char* name;
    Settings settings;
    std::vector<const char*> connect;
  };
  const Case cases[] = {{"vapour", {{"VALIDPHASES", "Vapor-Only"}}, {}},
                        {"liquid", {{"VALIDPHASES", "Liquid-Only"}}, {}},
                        {"solid", {{"VALIDPHASES", "Solid-Only"}}, {}},
                        {"two phases", {}, {}},
                        {"three phases", {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, {}},
                        {"true components", {{"TRUECOMPS", "Yes"}}, {}},
                        {"reverse flow", {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FR.SPEC", "Fixed"}}, {}},
                        {"tear", {{"PASSTHROUGH", "Tear_ForwardP"}}, {}},
                        {"inlet connected", {}, {"IN_F"}}};
  int checked = 0;
  std::set<std::string> seen;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Subject stream(k.settings, k.connect);
    std::vector<double> j;
    ASSERT_TRUE(stream.problem.Jacobian(j)) << stream.problem.Error();
    std::map<int, std::vector<std::string>> columns;
    for (std::size_t e = 0; e < stream.problem.Pattern().size(); ++e)
      columns[stream.problem.Pattern()[e].row].push_back(stream.problem.EntryName(e));
    for (std::size_t row = 0; row < stream.problem.Rows().size(); ++row) {
      const auto& info = stream.problem.Rows()[row];
      const auto found = sides.find(info.label);
      if (info.model != stream.model || found == sides.end()) continue;
      const std::vector<std::string>& entries = columns[static_cast<int>(row)];
      ASSERT_GE(entries.size(), 2u) << info.label;
      const std::string& left = entries[entries.size() - 2];
      std::string component;
      if (found->second.first.find("(c)") != std::string::npos)
        component = left.substr(left.rfind('(') + 1, left.size() - left.rfind('(') - 2);
      EXPECT_EQ(left, expand(found->second.first, component)) << info.label;
      EXPECT_EQ(entries.back(), expand(found->second.second, component)) << info.label;
      ++checked;
      seen.insert(info.label);
    }
  }
  EXPECT_GT(checked, 100);
  // The vapour, liquid, solid, flash and three-phase models, the outlet's
  // pass-through and the inlet state.
  for (const char* label : {"QV_Eqn1", "QV_Eqn6", "QV_Eqn16", "QV_Eqn40", "QV_Eqn53", "QV_Eqn85", "QV_Eqn153",
                            "QV_Eqn188", "QV_Eqn199"})
    EXPECT_EQ(seen.count(label), 1u) << label;
}

// Distinct values: mole fractions summing to 0.95, mass fractions, true
// and specified fractions all different, every density, flow and molar
// weight its own.
const std::vector<std::pair<std::string, double>> kStreamValues = {
    {"F", 5.3}, {"FV", 2.9}, {"FM", 410}, {"RHO", 1.7}, {"RHOM", 150}, {"MW", 81.5}, {"RHO_A", 1.45}, {"F_T", 5.9},
    {"VFMR", 0.62}, {"VFR", 0.48}, {"MWV", 70.2}, {"IN_F.V", 0.61}, {"VF", 0.35}, {"RHOV", 0.045}, {"RHOL", 9.2},
    {"LF1", 0.4}, {"RHOL1", 8.7}, {"RHOL2", 47},
    {"ZN(BENZENE)", 0.21}, {"ZN(TOLUENE)", 0.33}, {"ZN(ETHANOL)", 0.41},
    {"ZMN(BENZENE)", 0.27}, {"ZMN(TOLUENE)", 0.48}, {"ZMN(ETHANOL)", 0.19},
    {"MWC(BENZENE)", 78.11}, {"MWC(TOLUENE)", 92.14}, {"MWC(ETHANOL)", 46.07},
    {"ZR_N(BENZENE)", 0.18}, {"ZR_N(TOLUENE)", 0.37}, {"ZR_N(ETHANOL)", 0.42},
    {"FCN(BENZENE)", 1.2}, {"FCN(TOLUENE)", 1.9}, {"FCN(ETHANOL)", 2.3},
    {"FMCN(BENZENE)", 95}, {"FMCN(TOLUENE)", 170}, {"FMCN(ETHANOL)", 105},
    {"C(BENZENE)", 0.4}, {"C(TOLUENE)", 0.6}, {"C(ETHANOL)", 0.75},
    {"CM(BENZENE)", 30}, {"CM(TOLUENE)", 70}, {"CM(ETHANOL)", 28},
    {"ZMR(BENZENE)", 0.26}, {"ZMR(TOLUENE)", 0.5}, {"ZMR(ETHANOL)", 0.2},
    {"ZR(BENZENE)", 0.22}, {"ZR(TOLUENE)", 0.31}, {"ZR(ETHANOL)", 0.44},
    {"IN_F.Z(BENZENE)", 0.23}, {"IN_F.Z(TOLUENE)", 0.36}, {"IN_F.Z(ETHANOL)", 0.38}};

// A statement's rows worked by hand at kStreamValues, one residual per
// component (or one), and its columns, "(c)" the row's component.
struct WorkedStatement {
  const char* label;
  std::vector<double> residuals;
  std::vector<std::string> columns;
};
struct WorkedConfiguration {
  const char* name;
  Settings settings;
  std::vector<const char*> connect;
  std::vector<WorkedStatement> statements;
};

const std::vector<WorkedConfiguration> kWorked = {
    {"default",
     {},
     {},
     {{"QV_Eqn202", {11.45}, {"RHOM", "RHO", "MW"}},
      {"QV_Eqn238", {-12.342330917874396}, {"RHO", "VF", "RHOV", "VF", "RHOL"}},
      {"QV_Eqn240", {-0.037}, {"IN_F.V", "RHO"}},
      {"QV_Eqn241", {0.37}, {"F", "FV", "RHO"}},
      {"QV_Eqn242", {-21.95}, {"FM", "F", "MW"}},
      {"QV_Eqn247", {5.6019, 8.7138, -3.4037}, {"ZMN(c)", "MW", "ZN(c)", "MWC(c)"}},
      {"QV_Eqn254", {-15.7, -26.8, 27.1}, {"FMCN(c)", "FM", "ZMN(c)"}},
      {"QV_Eqn272", {0.087, 0.151, 0.127}, {"FCN(c)", "ZN(c)", "F"}},
      {"QV_Eqn297", {0.043, 0.039, 0.053}, {"C(c)", "ZN(c)", "RHO"}},
      {"QV_Eqn299", {-10.5, -2, -0.5}, {"CM(c)", "ZMN(c)", "RHOM"}},
      {"QV_Eqn301", {-0.01, 0.02, 0.01}, {"ZMR(c)", "ZMN(c)"}},
      {"QV_Eqn303", {0.01, -0.02, 0.03}, {"ZR(c)", "ZN(c)"}},
      // VFMR S(MWC IN_F.Z) - VFR MWV S(IN_F.Z).
      {"QV_Eqn304",
       {9.873106},
       {"VFMR", "MWC(BENZENE)", "IN_F.Z(BENZENE)", "MWC(TOLUENE)", "IN_F.Z(TOLUENE)", "MWC(ETHANOL)",
        "IN_F.Z(ETHANOL)", "VFR", "MWV", "IN_F.Z(BENZENE)", "IN_F.Z(TOLUENE)", "IN_F.Z(ETHANOL)"}}}},
    {"true components, mole concentrations",
     {{"TRUECOMPS", "Yes"}, {"COMPBASIS", "Mole-Conc"}},
     {},
     {{"QV_Eqn246",
       {2.155515, 2.64915, -5.461645},
       {"ZMN(c)", "MWC(BENZENE)", "ZN(BENZENE)", "MWC(TOLUENE)", "ZN(TOLUENE)", "MWC(ETHANOL)", "ZN(ETHANOL)",
        "ZN(BENZENE)", "ZN(TOLUENE)", "ZN(ETHANOL)", "ZN(c)", "MWC(c)"}},
      {"QV_Eqn296", {0.139, 0.0635, 0.141}, {"C(c)", "ZR_N(c)", "RHO_A"}},
      {"QV_Eqn300",
       {3.912254, 0.681454, -5.268718},
       {"ZMR(c)", "MWC(BENZENE)", "ZR_N(BENZENE)", "MWC(TOLUENE)", "ZR_N(TOLUENE)", "MWC(ETHANOL)", "ZR_N(ETHANOL)",
        "ZR_N(BENZENE)", "ZR_N(TOLUENE)", "ZR_N(ETHANOL)", "ZR_N(c)", "MWC(c)"}},
      {"QV_Eqn302", {0.04, -0.06, 0.02}, {"ZR(c)", "ZR_N(c)"}}}},
    {"true components, mass concentrations",
     {{"TRUECOMPS", "Yes"}, {"COMPBASIS", "Mass-Conc"}},
     {},
     {{"QV_Eqn297", {0.043, 0.039, 0.053}, {"C(c)", "ZN(c)", "RHO"}},
      {"QV_Eqn298", {9.61329, 20.56689, -0.05663}, {"CM(c)", "ZR_N(c)", "MWC(c)", "RHO_A"}}}},
    {"mass flows", {{"COMPBASIS", "Mass-Flow"}}, {}, {{"QV_Eqn281", {-15.7, -26.8, 27.1}, {"FMCN(c)", "ZMN(c)", "FM"}}}},
    {"three phases",
     {{"VALIDPHASES", "Vapor-Liquid-Liquid"}},
     {},
     {{"QV_Eqn239", {-12.309425694953941}, {"RHO", "VF", "RHOV", "LF1", "RHOL1", "VF", "LF1", "RHOL2"}}}},
    {"inlet connected",
     {},
     {"IN_F"},
     {{"QV_Eqn311", {0.087, 0.151, 0.127}, {"FCN(c)", "F", "ZN(c)"}},
      {"QV_Eqn312",
       {1.33536, 1.12884, -6.40608},
       {"ZMN(c)", "ZN(BENZENE)", "MWC(BENZENE)", "ZN(TOLUENE)", "MWC(TOLUENE)", "ZN(ETHANOL)", "MWC(ETHANOL)",
        "ZN(c)", "MWC(c)"}},
      {"QV_Eqn313", {1.268, -5.066, -0.961}, {"FMCN(c)", "FCN(c)", "MWC(c)"}},
      {"QV_Eqn314", {40}, {"FM", "FMCN(BENZENE)", "FMCN(TOLUENE)", "FMCN(ETHANOL)"}},
      {"QV_Eqn315", {0.37}, {"F", "FV", "RHO"}},
      {"QV_Eqn316", {-0.037}, {"IN_F.V", "RHO"}}}},
};

// Concentrations, mass flows and fractions, the vapour mass fraction, the
// mixture densities and the connected inlet's derived flows, row by row.
TEST(MaterialStreamEquations, DerivedQuantitiesWorkedByHand) {
  for (const WorkedConfiguration& k : kWorked) {
    SCOPED_TRACE(k.name);
    Subject stream(k.settings, k.connect);
    // A connected inlet has no specified fractions.
    for (const auto& [path, value] : kStreamValues)
      if (stream.problem.Find(path) != nullptr) stream.Value(path, value);
    std::vector<double> r, j;
    ASSERT_TRUE(stream.problem.Residuals(r)) << stream.problem.Error();
    ASSERT_TRUE(stream.problem.Jacobian(j)) << stream.problem.Error();
    for (const WorkedStatement& w : k.statements) {
      SCOPED_TRACE(w.label);
      ASSERT_EQ(stream.Counts()[w.label], static_cast<int>(w.residuals.size()));
      for (std::size_t n = 0; n < w.residuals.size(); ++n) {
        const int row = stream.Row(w.label, static_cast<int>(n));
        EXPECT_NEAR(r[static_cast<std::size_t>(row)], w.residuals[n], 1e-9 * std::max(1.0, std::fabs(w.residuals[n])))
            << "row " << n;
        std::vector<std::string> expected, actual;
        for (std::string c : w.columns) {
          if (const std::size_t at = c.find("(c)"); at != std::string::npos) c.replace(at, 3, "(" + kThree[n] + ")");
          expected.push_back(c);
        }
        for (std::size_t e = 0; e < j.size(); ++e)
          if (stream.problem.Pattern()[e].row == row) actual.push_back(stream.problem.EntryName(e));
        EXPECT_EQ(actual, expected) << "row " << n;
      }
    }
  }
  // The vapour mass fraction's entries: S(MWC IN_F.Z), then VFMR IN_F.Z(j)
  // and VFMR MWC(j), -MWV S(IN_F.Z), -VFR S(IN_F.Z), -VFR MWV for each j.
  Subject stream(Settings{});
  for (const auto& [path, value] : kStreamValues) stream.Value(path, value);
  const std::vector<double> entries = stream.Entries("QV_Eqn304");
  const std::vector<double> expected{68.6423, 0.1426, 48.4282, 0.2232, 57.1268, 0.2356, 28.5634,
                                     -68.094, -0.4656, -33.696, -33.696, -33.696};
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t e = 0; e < entries.size(); ++e) EXPECT_NEAR(entries[e], expected[e], 1e-9) << e;
}

}  // namespace
