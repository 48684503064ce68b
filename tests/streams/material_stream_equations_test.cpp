// The material stream's statement table as the host sees it: for a table of
// configurations the counts, the labels in order and the whole Jacobian
// against central differences (the shared checks, group by group
// included); the values of single statements by hand; the run-time
// alternatives at a flow of 0, below 0 and not a number; the summation and
// maximum helpers against the statements they serve.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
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
