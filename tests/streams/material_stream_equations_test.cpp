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

// The order matters beyond this list. It is the order in which a statement's component rows come,
// so residual n of a worked statement without members of its own belongs to kThree[n], and row 0
// of a component statement is BENZENE's.
const std::vector<std::string> kThree{"BENZENE", "TOLUENE", "ETHANOL"};

// A stream with the components BENZENE, TOLUENE and ETHANOL in a problem,
// built as a host builds it: once to make its globals and sub-models, then
// with the user's settings and connections, the sub-models it made given
// the list, and settings of those sub-models last.
struct Subject {
  // Declared before problem because members are initialised in the order of their declaration, and
  // problem's initialiser takes this pointer. With the two swapped, the problem would be given an
  // uninitialised pointer.
  QV_MATERIALSTREAM* model = new QV_MATERIALSTREAM;
  hlx::Problem problem{model};
  QV_StrSetValue members;
  // The settings in after are kept apart because their paths lie inside sub-models, which exist
  // only once a build has made them: "SSENSOR(1).CALCPHASEPROPS" cannot be found on a stream that
  // has not yet been built with its sensor on. Failures are reported through EXPECT, since a fatal
  // ASSERT returns from its function and cannot be used in a constructor, so a test goes on with a
  // stream whose set-up failed.
  Subject(const Settings& settings, const std::vector<const char*>& connect = {}, const Settings& after = {}) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    for (const std::string& n : kThree) members += n.c_str();
    brindle::testing::GiveComponents(model, members);
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
    std::string error;
    // Settings are applied one by one in the order of the list, so of two entries for the same
    // path the later one decides. The solid tests rely on this when they append an override to a
    // common list.
    for (const auto& [path, value] : settings)
      EXPECT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
    // A port by its name; a variable ("IN_F.SLIP") as the input of a stream
    // of the flowsheet.
    for (const std::string path : connect)
      EXPECT_TRUE(path.find('.') == std::string::npos ? problem.ConnectPort(path, &error)
                                                       : problem.ConnectVariable(path, false, &error))
          << error;
    {
      // Makes the sub-models, which may not yet hold what the stream reads,
      // then gives them their settings and lets them make theirs.
      brindle::testing::PrintedMessages quiet;
      // The result goes unchecked, since sub-models that still lack their component list may make
      // this build fail. What has to succeed is the build at the end of the constructor, after
      // GiveComponents has run a second time and so reached the sub-models made here. The messages
      // of the builds in this block are caught until the block ends.
      problem.Build();
      if (!after.empty()) {
        for (const auto& [path, value] : after)
          EXPECT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
        // A setting of a sub-model may call for further sub-models or rows, so the build is
        // repeated before the component list is handed out again. Without settings in after, the
        // one build above is enough.
        problem.Build();
      }
    }
    brindle::testing::GiveComponents(model, members);
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  // The stream's own rows: their labels, and how many of each.
  std::vector<std::string> Labels() const {
    // The problem's rows run over the stream and its sub-models together. Comparing the model
    // pointer keeps the sub-models' rows out, so the counts expected in the tests are those of the
    // stream alone.
    std::vector<std::string> labels;
    for (const auto& r : problem.Rows())
      if (r.model == model) labels.push_back(r.label);
    return labels;
  }
  // Callers keep the returned map in a variable that is not const and index it with labels that
  // may have no rows. operator[] then adds the label with a count of 0, which is what the checks
  // for absent statements compare with.
  std::map<std::string, int> Counts() const {
    std::map<std::string, int> counts;
    for (const auto& label : Labels()) ++counts[label];
    return counts;
  }
  // The global row of the k-th row labelled label.
  int Row(const std::string& label, int k = 0) const {
    // The decrement of k stands last in the condition, so it happens only on rows whose model and
    // label match. With k = 2 the first match sees 2 and leaves 1, the second sees 1 and leaves 0,
    // and the third sees 0 and is returned. Moving the decrement forward would count foreign rows
    // as well.
    for (std::size_t i = 0; i < problem.Rows().size(); ++i)
      if (problem.Rows()[i].model == model && problem.Rows()[i].label == label && k-- == 0) return static_cast<int>(i);
    // A missing label is recorded as a failure that does not stop the test, and 0 is returned to
    // give the caller an index it can go on with. Values reported after this message belong to
    // global row 0 and say nothing about the label asked for.
    ADD_FAILURE() << "no row " << label;
    return 0;
  }
  // Evaluates the whole problem through the host and picks one row by its global index. Because
  // the host refuses rows that are not numbers, a test that puts such a value into a variable
  // reads the row through Written instead.
  double Residual(const std::string& label, int k = 0) {
    std::vector<double> r;
    EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
    return r.at(static_cast<std::size_t>(Row(label, k)));
  }
  // The residual of the k-th row labelled label as the stream writes it,
  // whatever its value (the host refuses rows that are not numbers).
  double Written(const std::string& label, int k = 0) {
    // The vector is as long as the whole problem, which is at least what the stream itself writes.
    // The filling of -7.0 makes a row the stream leaves unwritten show up as -7 in a comparison,
    // where a filling of 0 could pass for a satisfied equation.
    std::vector<double> r(static_cast<std::size_t>(problem.EquationCount()), -7.0);
    EXPECT_GE(model->Residuals(r.data(), 0, 0), 0);
    // Called directly, the stream writes its rows from index 0, while Row gives the index in the
    // whole problem. Subtracting FirstRow turns one into the other: with a first row of 10, global
    // row 12 is found at position 2.
    return r.at(static_cast<std::size_t>(Row(label, k) - model->FirstRow()));
  }
  // The entries of the k-th row labelled label, in order.
  std::vector<double> Entries(const std::string& label, int k = 0) {
    // The Jacobian's values run parallel to the pattern, so j[e] belongs to Pattern()[e], and the
    // row's entries keep the pattern's order. A variable that occurs twice in a formula has two
    // entries here, which are not added up; tests that index the result depend on both points.
    std::vector<double> j;
    EXPECT_TRUE(problem.Jacobian(j)) << problem.Error();
    const int row = Row(label, k);
    std::vector<double> entries;
    for (std::size_t e = 0; e < problem.Pattern().size(); ++e)
      if (problem.Pattern()[e].row == row) entries.push_back(j[e]);
    return entries;
  }
  void Value(const std::string& path, double v) {
    // A path that is not found and a path to something other than a real variable both end in a
    // null pointer here, because dynamic_cast passes null through. The ASSERT then leaves only
    // this method: the calling test continues with the variable's old value, so its later failures
    // may follow from this one.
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
  // Counts the stream's own rows, without those of its sub-models, and holds for three components.
  // A change to the component list changes the number of rows of each statement that runs over
  // components, and with it these totals.
  int equations;
  // A sample of the statements and not the full list. The total in equations catches a row that is
  // missing or too many elsewhere; these labels tell whether the right alternatives supplied the
  // rows when two of them have equal counts, as with 73 for the mole, mass and volume bases.
  std::vector<const char*> present;
  std::vector<const char*> absent;
  // Needed where a row hangs on a sub-model's own setting. The last two configurations show it:
  // with CALCPHASEPROPS at Yes on the sensor the stream has 37 rows, among them QV_Eqn341, and
  // without that setting it has 36 and no such row.
  Settings after = {};
};

// The totals can be checked against each other. In the default stream the pass-through statements
// 153 to 159 give nine rows, six single ones and three for Z. With PASSTHROUGH at Cut, statements
// 168 to 176 take their place with eleven, eight single ones and three for Z_DIFF, which turns 73
// into 75. A new statement has to be added to each configuration whose conditions it meets.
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
    // A copy's row: the output minus the input, its columns the output and
    // then the inputs the routine reads (none that is fixed).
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
    // The inlet's SLIP matched with a stream of the flowsheet: the outlet's
    // follows it.
    {"cut and connected, SLIP matched",
     {{"PASSTHROUGH", "Cut"}},
     {"IN_F", "IN_F.SLIP"},
     41,
     {"QV_Eqn305"},
     {"QV_Eqn306", "QV_Eqn339", "QV_Eqn340"}},
    {"inlet connected, SLIP matched", {}, {"IN_F", "IN_F.SLIP"}, 36, {"QV_Eqn339"}, {"QV_Eqn305", "QV_Eqn340"}},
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
    // A new stream for each configuration, so that no setting, connection or component list
    // carries over from the one before. SCOPED_TRACE names the configuration in failures,
    // including those raised inside the constructor.
    Subject stream(k.settings, k.connect, k.after);
    auto counts = stream.Counts();
    // Two counts have to agree with the table: the rows the host holds for this model, and the
    // number the model keeps itself in m_LocalEqnCount. They come from different places, and a
    // difference between them would mean that the model and the host disagree on where its block
    // of rows ends.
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
    // By hand: the three GEN values add up to 0.15, so the row is 0.65 - 1.0 * (1.0 - 0.15) =
    // -0.2.
    EXPECT_DOUBLE_EQ(stream.Residual("QV_Eqn203"), -0.2);
    // The entries follow the formula from left to right: 1 for FR, -(1.0 - 0.15) = -0.85 for F_T,
    // and F_T itself, here 1.0, for each of the three GEN, because two minus signs cancel.
    EXPECT_EQ(stream.Entries("QV_Eqn203"), (std::vector<double>{1.0, -0.85, 1.0, 1.0, 1.0}));
    // The expected value is written as a sum of three terms, since EXPECT_EQ compares to the last
    // bit and adding 0.05 three times in floating point need not give the literal 0.15.
    EXPECT_EQ(stream.model->Sigma142961864(), 0.05 + 0.05 + 0.05) << "the helper of 203 is its sum";
  }
  {
    SCOPED_TRACE("152: OUT_P.SLIP + -1.0");
    Subject stream(Settings{{"MIXEDSUBSTREAM", "No"}});
    stream.Value("OUT_P.SLIP", 3.0);
    // 3.0 - 1.0 has no rounding error, so an exact comparison is enough here.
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
    // With these values VF / RHOV is 6.25 and (1 - VF) / RHOL is about 0.0789, so the row is 1 - 8
    // * 6.3289, about -49.63. The vapour term dominates by far, which is why the entries are
    // checked one by one below as well.
    EXPECT_DOUBLE_EQ(stream.Residual("QV_Eqn238"), 1 - rho * (vf / rhov + (1 - vf) / rhol));
    const auto e = stream.Entries("QV_Eqn238");
    // VF stands in both fractions and has an entry for each: e[1] = -8 / 0.04 = -200 from the
    // vapour term and e[3] = 8 / 9.5, about 0.842, from the liquid term. The derivative with
    // respect to VF is their sum. The ASSERT also guards the indexing that follows.
    ASSERT_EQ(e.size(), 5u) << "VF twice";
    EXPECT_DOUBLE_EQ(e[0], -(vf / rhov + (1 - vf) / rhol));
    EXPECT_DOUBLE_EQ(e[1], -rho / rhov);
    // The derivative of -RHO * VF / RHOV with respect to RHOV has the sign turned round by the
    // quotient: 8 * 0.25 / 0.0016 = 1250. The entry for RHOL below has the same form with 1 - VF
    // in place of VF.
    EXPECT_DOUBLE_EQ(e[2], rho * vf / (rhov * rhov));
    EXPECT_DOUBLE_EQ(e[3], rho / rhol);
    EXPECT_DOUBLE_EQ(e[4], rho * (1 - vf) / (rhol * rhol));
  }
  {
    SCOPED_TRACE("237: 1 - RHO * (LF1 / RHOL1 + (1 - LF1) / RHOL2), as the stream writes it");
    Subject stream(Settings{{"VALIDPHASES", "Liquid-FreeWater"}}, {}, {{"WATERID", "ETHANOL"}});
    stream.Value("RHO", 1.7);
    stream.Value("LF1", 0.4);
    // LF2 is set to a value that does not complete LF1 to 1, so that the row shows which of the
    // two it reads. The formula takes 1 - LF1 = 0.6 for the second liquid and gives 1 - 1.7 * (0.4
    // / 8.7 + 0.6 / 47), about 0.90014. With LF2 = 0.27 in that place it would give about 0.91207.
    stream.Value("LF2", 0.27);
    stream.Value("RHOL1", 8.7);
    stream.Value("RHOL2", 47);
    EXPECT_DOUBLE_EQ(stream.Written("QV_Eqn237"), 0.90013695280019568);
  }
  {
    SCOPED_TRACE("248: ZN(c) * sum(ZVLSTDN / VLSTDC) * VLSTDC(c) - ABS(ZVLSTDN(c))");
    Subject stream(Settings{{"FLOWBASIS", "StdVol"}});
    // The fractions add up to 1 and each VLSTDC is 0.1, so the sum of the quotients is 2 + 3 + 5 =
    // 10 and can be followed by hand.
    const double z[] = {0.2, 0.3, 0.5};
    int k = 0;
    for (const char* c : {"BENZENE", "TOLUENE", "ETHANOL"}) {
      stream.Value(std::string("VLSTDC(") + c + ")", 0.1);
      stream.Value(std::string("ZVLSTDN(") + c + ")", z[k++]);
    }
    stream.Value("ZN(BENZENE)", 0.15);
    // For BENZENE the row is 0.15 * 10 * 0.1 - 0.2 = -0.05. The small absolute tolerance allows
    // for the rounding of the sum of quotients.
    EXPECT_NEAR(stream.Residual("QV_Eqn248"), -0.05, 1e-15);
    stream.Value("ZVLSTDN(BENZENE)", -0.2);
    // ZVLSTDN(BENZENE) has two entries, one from inside the sum and, as the last of the row, one
    // from the ABS term. The derivative of -|x| is -1 for a positive x and +1 for a negative one,
    // so at -0.2 the last entry has to turn to 1.0.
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
      // The sum is built here in the same component order as in the stream: 30 / 78 + 50 / 92 + 20
      // / 46, about 1.3629.
      sum += f[k] / mw[k];
      ++k;
    }
    stream.Value("IN_F.Z(BENZENE)", 0.3);
    // The added 1e-05 keeps the denominator above zero when all the component flows are 0, as long
    // as the molar weight is positive. With the values here d is about 106.3 and the residual 0.3
    // - 30 / 106.3, about 0.0178.
    const double d = mw[0] * (1e-05 + sum);
    EXPECT_DOUBLE_EQ(stream.Residual("QV_Eqn253"), 0.3 - f[0] / d);
    const auto e = stream.Entries("QV_Eqn253");
    // Nine entries: IN_F.Z(c), FMCR(c) and MWC(c) from outside the sum, then a pair of FMCR and
    // MWC for each of the three components inside it. BENZENE's flow and weight therefore occur
    // twice, once in each part.
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(e[0], 1.0);
    EXPECT_DOUBLE_EQ(e[1], -1 / d);
    // This is the derivative with respect to the factor MWC(c) in front of the bracket. It leaves
    // out what MWC(BENZENE) does inside the sum, which has an entry of its own further on.
    EXPECT_DOUBLE_EQ(e[2], f[0] / (d * d) * (1e-05 + sum));
    EXPECT_DOUBLE_EQ(e[3], f[0] / (d * d) * mw[0] / mw[0]) << "FMCR(BENZENE) inside the sum";
  }
  {
    SCOPED_TRACE("265 and its maximum: IN_F.Z(c) * MAX(sum of ZMR / MWC, 0.01 / max MWC) * MWC(c) - ZMR(c)");
    Subject stream(Settings{{"COMPBASIS", "Mass-Frac"}});
    // Fractions this small keep the sum of ZMR / MWC under the floor of 0.01 / 92, about 1.087e-4,
    // so that the maximum is decided by the floor. BENZENE's row is then 0.2 * 1.087e-4 * 78 -
    // 0.0001, about 0.0015957.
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
    // The helpers take the statement's component through the iterator, so it is moved on to
    // BENZENE before they are called.
    c.Next();
    // At position -1 the helper returns the maximum itself, 92, the molar weight of TOLUENE. With
    // a position from 0 to 2 and the known maximum as the last argument it returns the derivative
    // with respect to that element instead: 1 where the element supplies the maximum and 0
    // elsewhere. The calls below check both uses, including positions outside the list, for which
    // 0 comes back.
    EXPECT_EQ(stream.model->Max143027280(c, -1, 0.0), 92.0);
    // The row is its helpers' values combined, to the last bit.
    const double s = stream.model->Sigma143026344(c), bound = 0.01 / stream.model->Max143027280(c, -1, 0.0);
    // The comparison is written as bound <= s to mirror the row's own choice between the two
    // values. The direction matters when the sum is not a number: the comparison is then false and
    // the bound is taken, which the block on statement 261 checks. Because the same helpers supply
    // the operands, exact equality can be asked for.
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
    // TOLUENE's value spoils the sum for each of the components, yet BENZENE's row stays finite,
    // because the maximum falls back on 0.01: 0.5 * 0.01 - 0.4 = -0.395.
    EXPECT_DOUBLE_EQ(stream.Written("QV_Eqn261"), 0.5 * 0.01 - 0.4);
    // Row 1 is TOLUENE's. Its maximum is 0.01 as well, but its own ZR is subtracted afterwards and
    // carries the NaN into the result. The fallback thus protects the other rows and does not hide
    // the bad value in its own row.
    EXPECT_TRUE(std::isnan(stream.Written("QV_Eqn261", 1))) << "TOLUENE's own ZR";
  }
}

// The run-time alternatives take their first branch at a value of 0 and
// their second below 0 and at a value that is not a number, in the same
// rows.
TEST(MaterialStreamEquations, AlternativesAtZeroBelowAndNotANumber) {
  // All three settings are needed. GLOBALRFLOW and PDRIVEN bring in the alternatives for reverse
  // flow, and a fixed FR adds the one that tests FR and carries the label QV_Eqn209.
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
  // QV_If31 tests F, and F does not occur in the row itself. The row is therefore a plain number
  // even when F is NaN: H - IN_F.H = 0.5 - 0.2 = 0.3 at a flow of 0, and H - OUT_P.HREV = 0.5 +
  // 0.3 = 0.8 for the other two.
  for (const Case& k : {Case{0.0, 0.3, 1.5}, Case{-1.0, 0.8, -1.0}, Case{nan, 0.8, nan}}) {
    SCOPED_TRACE(k.value);
    stream.Value("F", k.value);
    // Written is used and not Residual, since with F at NaN some rows of the stream are not
    // numbers and the host would refuse the evaluation as a whole.
    EXPECT_DOUBLE_EQ(stream.Written("QV_Eqn196"), k.h);
  }
  for (const double fr : {0.0, -4.0, nan}) {
    SCOPED_TRACE(fr);
    // The loop above ends with F at NaN. F is subtracted in this row, so without a finite value
    // put back here the result would be NaN whatever the branch.
    stream.Value("F", 6);
    stream.Value("FR", fr);
    // Unlike F in the rows above, the tested FR is a factor of the row. At -4 the second branch
    // gives -4 * 0.5 - 6 = -8, where the first would give -9; at NaN the product itself is NaN, so
    // the branch cannot be read from the value.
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
  // Component lists are defined through free functions of the host library and not on a stream, so
  // they have to be in place before a stream is built. Names in the text are each closed by a
  // double quote.
  hlx::DefineComponentList("CI1", QV_StrSetValue("NACL\""));
  const Settings solids{{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MCINCPSD"}};
  {
    SCOPED_TRACE("inlet free");
    Subject stream(solids);
    auto counts = stream.Counts();
    // NC: 342, 343, 344, 347, 348, 349 for NACL, 350 for ten PSD positions;
    // CI likewise: 355 to 357, 360 to 362, 363.
    EXPECT_EQ(static_cast<int>(stream.Labels().size()), 73 + 16 + 16);
    // PSD_NC has one row for each position of the size distribution, ten in all, whereas the
    // fractions in 349 and 362 have one row per solid component and so a single row with one
    // component in the list.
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
    // With the inlet connected, HM_NC and V_CI are copied from the inlet by statements 345 and
    // 359. They take the place of the property procedure 342 and of the volume statement 357,
    // which belong to a free inlet, and that is why 342 has no row in this block.
    EXPECT_EQ(counts["QV_Eqn345"], 1);
    EXPECT_EQ(counts["QV_Eqn359"], 1);
    brindle::testing::CheckEquations(stream.problem);
  }
  // The lists outlive the streams of this test, so they are cleared at the end. A later test that
  // expects the lists to be empty, such as the one on solids without a substream, would otherwise
  // get solid rows it does not expect.
  hlx::ClearComponentLists();
}

// Solids present without a substream (a class without one, or lists
// without components): group 146 has no row, and the stream sets up
// without reading a substream element that does not exist.
TEST(MaterialStreamEquations, SolidsWithoutSubstreamHaveNoSolidRows) {
  // The two classes reach the same result by different ways. CONVEN has no solid substream;
  // MCINCPSD has them, but the lists NC1 and CI1 hold no components here. The second case
  // therefore depends on the preceding tests having cleared their component lists.
  for (const char* cls : {"CONVEN", "MCINCPSD"}) {
    SCOPED_TRACE(cls);
    Subject stream(Settings{{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", cls}});
    auto counts = stream.Counts();
    // 73 is the count of the default configuration: switching SOLIDSPRESENT on adds nothing as
    // long as there is no substream with components.
    EXPECT_EQ(static_cast<int>(stream.Labels().size()), 73);
    for (const char* label : {"QV_Eqn344", "QV_Eqn347", "QV_Eqn357", "QV_Eqn360"}) EXPECT_EQ(counts[label], 0) << label;
  }
}

// The solid substreams row by row. Passed on (inlet connected), each row
// is OUT_P.X(...) - IN_F.X(...) of its own member X at the same indices,
// entries +1 and -1, the attributes over their own components and
// attributes; from the property procedures (inlet free), the outlet's
// volume is 0.001/RHOM_NC per mass (NC) and 1/RHO_CI per mole (CI), and
// the enthalpies and densities are those of the property data.
TEST(MaterialStreamEquations, SolidSubstreamRowsReadTheirOwnMembers) {
  // Two solid components instead of one, so that the order of components and a mix-up between them
  // can be seen in the rows.
  hlx::DefineComponentList("NC1", QV_StrSetValue("NACL\"CL-\""));
  hlx::DefineComponentList("CI1", QV_StrSetValue("NACL\"CL-\""));
  const Settings solids{{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MCINCPSD"}};
  // Each attribute array its own components (any names: nothing but the
  // links reads them) and attributes.
  Settings attributes{{"PROXANALCOMPS", "{NACL,CL-}"}, {"PROXANALATTS", "{FC,VM}"},
                      {"ULTANALCOMPS", "{CL-}"},       {"ULTANALATTS", "{CARBON,SULFUR}"},
                      {"GENANALCOMPS", "{NACL}"},      {"GENANALATTS", "{ELEM4}"},
                      {"SULFANALCOMPS", "{COAL}"},     {"SULFANALATTS", "{PYRITIC,SULFATE}"},
                      {"CAUSRATTS", "{ELEM2,ELEM7}"}};
  // The order has to follow the numbers of the statements, because the links built below pair
  // entry n with statement 364 + n.
  const char* const ci[] = {"1", "2", "3", "4", "5", "A", "B", "C", "D", "E"};
  // Each array gets a component named after itself, such as K3 for CAUSR3. If a statement copied
  // another array's element, the name in the entry would show it at once.
  for (const char* x : ci) attributes.emplace_back(std::string("CAUSR") + x + "COMPS", std::string("{K") + x + "}");
  // The extra settings go to the end of the list on purpose. Subject applies settings in order, so
  // an entry such as ULTANALCOMPS = "{}" replaces the components given earlier in the same list.
  auto with = [&](Settings more) {
    Settings all = solids;
    all.insert(all.end(), attributes.begin(), attributes.end());
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // Every variable a value of its own.
  auto spread = [](Subject& stream) {
    // The value is raised before it is used, so the columns get 0.3237, 0.3374, 0.3511 and so on.
    // No two of them are equal, which means that a copy from the wrong source leaves a residual
    // different from the expected one. Columns that are not real variables are skipped.
    double value = 0.31;
    for (QV_VarParam* column : stream.problem.Columns())
      if (auto* v = dynamic_cast<QV_REALVARIABLE*>(column)) v->SetValue(value += 0.0137);
  };
  auto valueOf = [](Subject& stream, std::size_t entry) {
    const int column = stream.problem.Pattern()[entry].column;
    // The cast is to a reference, so a column of another type raises std::bad_cast and does not
    // give a null pointer to be read.
    return dynamic_cast<QV_REALVARIABLE&>(*stream.problem.Columns()[static_cast<std::size_t>(column)]).fv();
  };
  // One copied member: the statement's label, the member it copies, its number of rows and, where
  // the order of the indices is checked, the index text of each row. Members without index texts,
  // such as PSD_NC, are still checked for distinct elements.
  struct Link {
    std::string label, member;
    int rows;
    std::vector<std::string> indices = {};  // where given, each row's, in order
  };
  std::vector<Link> links = {
      {"QV_Eqn345", "HM_NC", 1},
      {"QV_Eqn346", "VM_NC", 1},
      {"QV_Eqn347", "FM_NC", 1},
      {"QV_Eqn348", "T_NC", 1},
      {"QV_Eqn349", "ZM_NC", 2, {"1,NACL", "1,CL-"}},
      {"QV_Eqn350", "PSD_NC", 10},
      {"QV_Eqn351", "PROXANAL", 4, {"1,NACL,FC", "1,NACL,VM", "1,CL-,FC", "1,CL-,VM"}},
      {"QV_Eqn352", "ULTANAL", 2, {"1,CL-,CARBON", "1,CL-,SULFUR"}},
      {"QV_Eqn353", "GENANAL", 1, {"1,NACL,ELEM4"}},
      {"QV_Eqn354", "SULFANAL", 2, {"1,COAL,PYRITIC", "1,COAL,SULFATE"}},
      {"QV_Eqn358", "H_CI", 1},
      {"QV_Eqn359", "V_CI", 1},
      {"QV_Eqn360", "F_CI", 1},
      {"QV_Eqn361", "T_CI", 1},
      {"QV_Eqn362", "Z_CI", 2, {"1,NACL", "1,CL-"}},
      {"QV_Eqn363", "PSD_CI", 10}};
  // 364 to 373: CAUSR1 to CAUSRE, each over its own components.
  for (int n = 0; n < 10; ++n) {
    // For n = 5 this gives QV_Eqn369, CAUSRA and the places 1,KA,ELEM2 and 1,KA,ELEM7. The two
    // attributes of CAUSRATTS serve each of the ten arrays, so only the component tells the arrays
    // apart.
    const std::string at = std::string("1,K") + ci[n];
    links.push_back({"QV_Eqn" + std::to_string(364 + n), std::string("CAUSR") + ci[n], 2, {at + ",ELEM2", at + ",ELEM7"}});
  }
  {
    Subject stream(with({}), {"IN_F"});
    // The values are spread after the build in the constructor, since the problem's columns are
    // known only then, and before the residuals and the Jacobian are evaluated.
    spread(stream);
    std::vector<double> r, j;
    ASSERT_TRUE(stream.problem.Residuals(r)) << stream.problem.Error();
    ASSERT_TRUE(stream.problem.Jacobian(j)) << stream.problem.Error();
    for (const Link& link : links) {
      SCOPED_TRACE(link.label);
      ASSERT_EQ(stream.Counts()[link.label], link.rows);
      // Gathers the outlet elements of the statement's rows. If several rows copied the same
      // element, each of them would pass the checks on its own; the size of this set, compared
      // with the number of rows after the loop, shows the repetition. For the ten PSD rows this is
      // the only check on the positions.
      std::set<std::string> places;
      for (int n = 0; n < link.rows; ++n) {
        const int row = stream.Row(link.label, n);
        std::vector<std::size_t> entries;
        for (std::size_t e = 0; e < j.size(); ++e)
          if (stream.problem.Pattern()[e].row == row) entries.push_back(e);
        ASSERT_EQ(entries.size(), 2u) << "row " << n;
        // The output's entry comes first in the row and the input's second. The signs checked
        // below depend on this order: +1 for the outlet's element and -1 for the inlet's.
        const std::string out = stream.problem.EntryName(entries[0]), in = stream.problem.EntryName(entries[1]);
        // A search with rfind from position 0 can match only at the start of the text, so this
        // asks whether the name begins with the port, the member and an opening bracket. The
        // bracket keeps a member whose name merely begins the same way from passing.
        EXPECT_EQ(out.rfind("OUT_P." + link.member + "(", 0), 0u) << out;
        if (!link.indices.empty()) {
          EXPECT_EQ(out, "OUT_P." + link.member + "(" + link.indices[static_cast<std::size_t>(n)] + ")");
        }
        // "OUT_P." has six characters, so substr(6) leaves the member with its indices.
        // OUT_P.ZM_NC(1,CL-) must be paired with IN_F.ZM_NC(1,CL-): the same member at the same
        // place.
        EXPECT_EQ(in, "IN_F." + out.substr(6));
        places.insert(out);
        EXPECT_EQ(j[entries[0]], 1.0);
        EXPECT_EQ(j[entries[1]], -1.0);
        EXPECT_DOUBLE_EQ(r[static_cast<std::size_t>(row)], valueOf(stream, entries[0]) - valueOf(stream, entries[1]));
      }
      EXPECT_EQ(places.size(), static_cast<std::size_t>(link.rows)) << "each row its own element";
    }
  }
  {
    // The procedures' own values hold only near sensible states: the
    // volumes and densities alone get values of their own.
    Subject stream(with({{"ULTANALCOMPS", "{}"}, {"GENANALCOMPS", "{}"}, {"SULFANALCOMPS", "{}"}}));
    // Both volumes are chosen far from, or a little off, the value their density would give, so
    // neither row is zero. The numbers are held as text because the Settings type stores pairs of
    // strings, and std::stod turns them back.
    for (const auto& [path, value] : Settings{{"OUT_P.VM_NC(1)", "0.37"}, {"RHOM_NC", "1850"},
                                              {"OUT_P.V_CI(1)", "0.043"}, {"RHO_CI", "23.5"}})
      stream.Value(path, std::stod(value));
    // The two statements share one form, volume - numerator / density, and differ in the
    // numerator: 0.001 for the volume per mass and 1.0 for the volume per mole.
    for (const auto& [label, volume, density, numerator] :
         {std::tuple{"QV_Eqn344", "OUT_P.VM_NC(1)", "RHOM_NC", 0.001}, std::tuple{"QV_Eqn357", "OUT_P.V_CI(1)", "RHO_CI", 1.0}}) {
      SCOPED_TRACE(label);
      auto get = [&](const char* path) { return dynamic_cast<QV_REALVARIABLE&>(*stream.problem.Find(path)).fv(); };
      const double v = get(volume), rho = get(density);
      // For the NC substream this is 0.37 - 0.001 / 1850, about 0.36999946, and for the CI
      // substream 0.043 - 1 / 23.5, about 0.000447.
      EXPECT_NEAR(stream.Residual(label), v - numerator / rho, 1e-12);
      const std::vector<double> entries = stream.Entries(label);
      ASSERT_EQ(entries.size(), 2u);
      EXPECT_EQ(entries[0], 1.0);
      // The derivative of -numerator / rho is +numerator / rho^2: about 2.92e-10 for NC and
      // 0.00181 for CI. The absolute tolerance has to stay well below the first of these to say
      // anything about it, so it must not be loosened to the 1e-9 used elsewhere.
      EXPECT_NEAR(entries[1], numerator / (rho * rho), 1e-12);
    }
    // The procedures from the property data. NC: the mass enthalpy
    // sum of w(c) cp(c) (T - 25) 1e-3 at the inlet's temperature and the
    // outlet's mass fractions, cp(c) of the proximate analysis by position
    // (0.80 and 0.71 kJ/kg/K per weight percent / 100 of the first two
    // attributes, ash's and fixed carbon's), and the mass density sum of w / sum of w(c) V(c) / M(c),
    // in g/cm3 (M 58.443 and 35.453, V 27.02 and 17.83 cm3/mol); CI: the molar
    // enthalpy sum of x(c) (Hf(c) + Cp(c) (T - 298.15 K)) 1e-6 (Hf -411153
    // and -167159 J/mol, Cp 50.5 and -136.4 J/mol/K) and the molar density
    // 1e-3 / sum of x(c) V(c), x normalised. The inlet's analysis, fractions
    // and the outlet's temperatures differ, so that reading one for another
    // shows.
    const std::pair<const char*, double> state[] = {
        {"IN_F.T_NC(1)", 63.5},           {"OUT_P.T_NC(1)", 70.2},          {"P", 2.2},
        {"OUT_P.ZM_NC(1,NACL)", 0.62},    {"OUT_P.ZM_NC(1,CL-)", 0.31},     {"IN_F.ZM_NC(1,NACL)", 0.2},
        {"IN_F.ZM_NC(1,CL-)", 0.75},      {"OUT_P.PROXANAL(1,NACL,FC)", 23}, {"OUT_P.PROXANAL(1,CL-,FC)", 41},
        {"OUT_P.PROXANAL(1,NACL,VM)", 52}, {"OUT_P.PROXANAL(1,CL-,VM)", 30}, {"IN_F.PROXANAL(1,NACL,FC)", 35},
        {"IN_F.PROXANAL(1,CL-,FC)", 12},  {"IN_F.PROXANAL(1,NACL,VM)", 44}, {"IN_F.PROXANAL(1,CL-,VM)", 27},
        {"OUT_P.HM_NC(1)", 0.09},         {"IN_F.T_CI(1)", 41.5},           {"OUT_P.T_CI(1)", 12},
        {"OUT_P.Z_CI(1,NACL)", 0.7},      {"OUT_P.Z_CI(1,CL-)", 0.2},       {"IN_F.Z_CI(1,NACL)", 0.15},
        {"IN_F.Z_CI(1,CL-)", 0.8},        {"OUT_P.H_CI(1)", -0.35}};
    // The enthalpy of the NC substream at this state, by hand: cp is (0.80 * 23 + 0.71 * 52) / 100
    // = 0.5532 for NACL and (0.80 * 41 + 0.71 * 30) / 100 = 0.541 for CL-. Weighted with 0.62 and
    // 0.31 they give 0.510694, times 63.5 - 25 = 38.5 and 1e-3 this is 0.019661719, and 0.09 less
    // that value is the expected 0.070338281.
    for (const auto& [path, value] : state) stream.Value(path, value);
    // The order is that of the procedure's argument: the attribute changes last, so both
    // components come with FC before both come with VM. The copied rows of PROXANAL run the other
    // way, with the attribute changing first.
    const std::vector<std::string> prox{"OUT_P.PROXANAL(1,NACL,FC)", "OUT_P.PROXANAL(1,CL-,FC)",
                                        "OUT_P.PROXANAL(1,NACL,VM)", "OUT_P.PROXANAL(1,CL-,VM)"};
    auto columns = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
      head.insert(head.end(), tail.begin(), tail.end());
      return head;
    };
    // The CI substream by hand, with fractions normalised by 0.7 + 0.2 = 0.9 and T - 298.15 K =
    // 16.5: the enthalpies are -410319.75 and -169409.6 J/mol, their mean times 1e-6 is
    // -0.356784161, and -0.35 less that value is 0.006784161. The mean volume is 22.48 / 0.9 =
    // 24.978 cm3/mol, so the density is 40.0356 and the row 23.5 - 40.0356. The NC enthalpy, in
    // contrast, takes its fractions as they stand.
    const std::tuple<const char*, double, std::vector<std::string>> procedures[] = {
        {"QV_Eqn342[1]", 0.070338281,
         columns({"OUT_P.HM_NC(1)", "OUT_P.ZM_NC(1,NACL)", "OUT_P.ZM_NC(1,CL-)"}, prox)},
        // RHOM_NC (1850, set above) less the density, 0.93 / 0.4425503...
        {"QV_Eqn343[1]", 1850 - 2.1014569487118547,
         columns({"RHOM_NC", "OUT_P.ZM_NC(1,NACL)", "OUT_P.ZM_NC(1,CL-)"}, prox)},
        {"QV_Eqn355[1]", 0.006784161111111131, {"OUT_P.H_CI(1)", "OUT_P.Z_CI(1,NACL)", "OUT_P.Z_CI(1,CL-)"}},
        {"QV_Eqn356[1]", -16.535587188612105, {"RHO_CI", "OUT_P.Z_CI(1,NACL)", "OUT_P.Z_CI(1,CL-)"}}};
    std::vector<double> r, j;
    ASSERT_TRUE(stream.problem.Residuals(r)) << stream.problem.Error();
    ASSERT_TRUE(stream.problem.Jacobian(j)) << stream.problem.Error();
    for (const auto& [label, residual, names] : procedures) {
      SCOPED_TRACE(label);
      ASSERT_EQ(stream.Counts()[label], 1);
      const int row = stream.Row(label);
      // The tolerance is absolute up to a residual of 1 and relative above it: 1e-9 for the two
      // enthalpies, but about 1.8e-6 for the density row near 1848.
      EXPECT_NEAR(r[static_cast<std::size_t>(row)], residual, 1e-9 * std::max(1.0, std::fabs(residual)));
      std::vector<std::string> actual;
      for (std::size_t e = 0; e < j.size(); ++e)
        if (stream.problem.Pattern()[e].row == row) actual.push_back(stream.problem.EntryName(e));
      // The inlet's temperature enters the value of the enthalpy procedures but is missing from
      // the columns, since a fixed input gets no entry. The comparison of whole lists checks the
      // order and the number of the entries along with their names.
      EXPECT_EQ(actual, names) << "the output, then the free inputs in argument order";
    }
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
    // One row for each of the three real components. The assay's name A1 belongs to the feed list
    // and carries a share in ZR, but it gets no row of its own.
    EXPECT_EQ(stream.Counts()["QV_Eqn258"], 3);
    stream.Value("Z(BENZENE)", 0.1);
    stream.Value("ZR(BENZENE)", 0.2);
    stream.Value("ZR(A1)", 0.5);
    stream.Value("ASSAYS(A1).ZN(BENZENE)", 0.4);
    // By hand: the specified 0.2 of BENZENE and the assay's part, 0.5 * 0.4 = 0.2, add up to 0.4,
    // so the row is 0.1 - 0.4 = -0.3.
    EXPECT_DOUBLE_EQ(stream.Residual("QV_Eqn258"), 0.1 - (0.2 + 0.5 * 0.4));
    // The entries belong to Z(c), ZR(c), ZR(A1) and ASSAYS(A1).ZN(c). The last two come from one
    // product, so each holds the other factor with a minus sign: -0.4 for the share and -0.5 for
    // the fraction.
    EXPECT_EQ(stream.Entries("QV_Eqn258"), (std::vector<double>{1.0, -1.0, -0.4, -0.5}));
    brindle::testing::CheckEquations(stream.problem);
  }
  // This stream is set up by hand because Subject expects its last build to succeed, whereas here
  // the build after the settings has to fail.
  auto* model = new QV_MATERIALSTREAM;
  hlx::Problem problem(model);
  QV_StrSetValue members;
  for (const std::string& n : kThree) members += n.c_str();
  brindle::testing::GiveComponents(model, members);
  // The first build comes before the settings as it does in Subject, so that the paths can be
  // found. It has to succeed, which shows that the later failure stems from the settings.
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  std::string error;
  // The settings are those of the accepted stream above except for FEEDCOMPS, which is given
  // without A1. The refusal can therefore be traced to this one difference.
  for (const auto& [path, value] : assays)
    ASSERT_TRUE(problem.SetValue(path, path == "FEEDCOMPS" ? "{BENZENE, TOLUENE, ETHANOL}" : value, &error)) << error;
  // The object has to exist before the build starts, since it gathers what is printed during its
  // lifetime. The build reports failure by a negative result, and the reason is found only in the
  // text.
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
  // The outlet's list is replaced on a stream that is already built, so the problem has to be
  // built again before the rows are counted; the counts and patterns of the build in the
  // constructor still stand for three components.
  stream.model->OUT_P.ComponentList.AssignAlways(&one);
  ASSERT_EQ(stream.problem.Build(), 0) << stream.problem.Error();
  // 85 less three times two rows is 79. QV_If31 keeps its size because its first branch still has
  // four rows, H and three ZN, while the second is down to two, H and the one component left in
  // ZREV. The larger branch decides.
  EXPECT_EQ(static_cast<int>(stream.Labels().size()), 85 - 2 - 2 - 2)
      << "one outlet component: 180, 186 and the reverse flash's link 129 lose two rows each, QV_If31 none";
  // Both signs of F are tried so that each branch is the active one once. With F at -1 the shorter
  // branch holds, and the equation checks then run over a block that has more rows than the branch
  // itself supplies.
  for (const double f : {1.0, -1.0}) {
    SCOPED_TRACE(f);
    stream.Value("F", f);
    brindle::testing::CheckEquations(stream.problem, {.points = 1});
  }
}

// Prefix trees as the host receives them: integer and real literals told
// apart, the roots that are sums, the sums and maxima over their sets.
TEST(MaterialStreamEquations, PrefixTrees) {
  // Looks a tree up by the statement's label. For a statement that runs over the components the
  // expected texts show the tree of its first member, BENZENE.
  const auto tree = [](Subject& stream, const char* label) {
    return brindle::testing::PrefixTreeOf(*stream.model, label, stream.model);
  };
  {
    Subject stream(Settings{{"TRUECOMPS", "Yes"}, {"MIXEDSUBSTREAM", "Yes"}});
    // Read against the formula FR - F_T * (1.0 - sum of GEN), the text is in prefix order: 20
    // stands where the minus signs are, 21 for the product and 44 for the sum, whose terms run up
    // to the closing 0. An r in front of a number marks a real literal and an i an integer one, so
    // r1 is the 1.0 of this statement.
    EXPECT_EQ(tree(stream, "QV_Eqn203"), "20 FR 21 F_T 20 r1 44 GEN(BENZENE) GEN(TOLUENE) GEN(ETHANOL) 0 ");
  }
  {
    Subject stream(Settings{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"PASSTHROUGH", "Cut"}});
    // Written out, this is 1 - RHO * (VF / RHOV + LF1 / RHOL1 + (1 - VF - LF1) / RHOL2). The 1 is
    // an integer literal here, unlike in 203. LF2 does not occur: the second liquid's share is
    // what the other two leave over, as the worked row of 239 confirms.
    EXPECT_EQ(tree(stream, "QV_Eqn239"), "20 i1 21 RHO 19 19 22 VF RHOV 22 LF1 RHOL1 22 20 20 i1 VF LF1 RHOL2 ");
    EXPECT_EQ(tree(stream, "QV_Eqn168"), "19 AV_DIFF 20 OUT_P.AV IN_F.AV ");
    // A statement whose root is a sum with a constant puts the constant first, although the
    // formula names the variable first. 152 below follows the same pattern.
    EXPECT_EQ(tree(stream, "QV_Eqn169"), "19 r-1 OUT_P.AV ");
  }
  {
    Subject stream(Settings{{"FLOWBASIS", "StdVol"}, {"COMPBASIS", "Mass-Frac"}});
    // The sum over the components stands in full inside BENZENE's tree, so ZVLSTDN(BENZENE) and
    // VLSTDC(BENZENE) turn up both inside the sum and outside it. The 39 in front of the last name
    // is the ABS of the statement.
    EXPECT_EQ(tree(stream, "QV_Eqn248"),
              "20 21 21 ZN(BENZENE) 44 22 ZVLSTDN(BENZENE) VLSTDC(BENZENE) 22 ZVLSTDN(TOLUENE) VLSTDC(TOLUENE) "
              "22 ZVLSTDN(ETHANOL) VLSTDC(ETHANOL) 0 VLSTDC(BENZENE) 39 ZVLSTDN(BENZENE) ");
    // Two kinds of maximum meet in this tree. 98 takes two operands, the sum and the floor, while
    // 46 runs over a set and is closed by a 0 just as the sum is.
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
    // Asserted because the next lines read the first element, and indexing an empty list would be
    // undefined.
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
    // The label is that of the second branch, since a row shared by two branches carries it
    // whichever branch holds.
    const char* row;  // the label of the alternative's first row
  };
  const Settings reverse{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}};
  // The extra settings are put after the two reverse-flow switches. Each alternative in the table
  // needs these two; the rest of its settings choose the flow basis and fix the total that is
  // tested.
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
  // 1e-300 is large enough to have a sign and far too small to move a residual or an entry by the
  // 1e-12 that the comparison allows. A change between +tiny and -tiny can therefore come only
  // from a change of branch.
  const double nan = std::numeric_limits<double>::quiet_NaN(), tiny = 1e-300;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    Subject stream(k.settings, k.connect);
    // The search may find no condition with this label, and the check inside the loop would then
    // be skipped without a word. The flag turns that case into a failure.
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
    // The factors 0.75 and 0.5, and the inlet's and outlet's temperatures and enthalpies set next
    // to them, differ from each other so that the two branches cannot give the same row by chance.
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
    // The four values are set one after another, and the last leaves the variable at NaN. The loop
    // over 1 and -1 further down gives it a number again before the equation checks run.
    const auto zero = at(0.0), above = at(tiny), below = at(-tiny), unordered = at(nan);
    EXPECT_TRUE(same(zero, above)) << "0 takes the first branch";
    EXPECT_FALSE(same(below, above)) << "below 0 the second";
    // Where the tested variable is not part of the row, as F in QV_If31 or FR in QV_If49, the
    // value at NaN is a number and must be that of the second branch. In QV_If50 and QV_If57 the
    // variable is a factor of the row, and there is nothing to compare.
    if (!std::isnan(unordered.first)) {
      EXPECT_EQ(unordered.first, below.first) << "not a number: the second";
    }
    // The equation checks are made at 1 and -1 and not at 0, since they take differences around
    // the point, and a step across 0 would mix the values of two branches.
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
    {100, "PFLASH3(i).MWL1", "MWL1"}, {101, "PFLASH3(i).MWL2", "MWL2"},
    {102, "PSOL_REV(i).T", "OUT_P.TREV"}, {103, "PSOL_REV(i).P", "P"}, {104, "PSOL_REV(i).X(c)", "OUT_P.ZREV(c)"},
    {105, "PSOL_REV(i).H", "OUT_P.HREV"}, {106, "PVAP_REV(i).T", "OUT_P.TREV"}, {107, "PVAP_REV(i).P", "P"},
    {108, "PVAP_REV(i).Y(c)", "OUT_P.ZREV(c)"}, {109, "PVAP_REV(i).H", "OUT_P.HREV"},
    {110, "PEVAP_REV(i).T", "OUT_P.TREV"}, {111, "PEVAP_REV(i).P", "P"}, {112, "PEVAP_REV(i).Y(c)", "OUT_P.ZREV(c)"},
    {113, "PEVAP_REV(i).HV", "OUT_P.HREV"}, {114, "PLIQ_REV(i).T", "OUT_P.TREV"}, {115, "PLIQ_REV(i).P", "P"},
    {116, "PLIQ_REV(i).X(c)", "OUT_P.ZREV(c)"}, {117, "PLIQ_REV(i).H", "OUT_P.HREV"},
    {118, "PELIQ_REV(i).T", "OUT_P.TREV"}, {119, "PELIQ_REV(i).P", "P"}, {120, "PELIQ_REV(i).XS(c)", "OUT_P.ZREV(c)"},
    {121, "PELIQ_REV(i).HLS", "OUT_P.HREV"}, {122, "PELIQ_REV(i).GEN(c)", "GEN(c)"},
    {123, "PLIQW_REV(i).T", "OUT_P.TREV"}, {124, "PLIQW_REV(i).P", "P"}, {125, "PLIQW_REV(i).Z(c)", "OUT_P.ZREV(c)"},
    {126, "PLIQW_REV(i).H", "OUT_P.HREV"}, {127, "PFLASH2_REV(i).T", "OUT_P.TREV"}, {128, "PFLASH2_REV(i).P", "P"},
    {129, "PFLASH2_REV(i).Z(c)", "OUT_P.ZREV(c)"}, {130, "PFLASH2_REV(i).H", "OUT_P.HREV"},
    {131, "PEFLASH2_REV(i).T", "OUT_P.TREV"}, {132, "PEFLASH2_REV(i).P", "P"},
    {133, "PEFLASH2_REV(i).ZT(c)", "OUT_P.ZREV(c)"}, {134, "PEFLASH2_REV(i).HT", "OUT_P.HREV"},
    {135, "PEFLASH2_REV(i).GEN(c)", "GEN(c)"}, {136, "PFLASH2W_REV(i).T", "OUT_P.TREV"},
    {137, "PFLASH2W_REV(i).P", "P"}, {138, "PFLASH2W_REV(i).Z(c)", "OUT_P.ZREV(c)"},
    {139, "PFLASH2W_REV(i).H", "OUT_P.HREV"}, {140, "PFLASH3_REV(i).T", "OUT_P.TREV"}, {141, "PFLASH3_REV(i).P", "P"},
    {142, "PFLASH3_REV(i).Z(c)", "OUT_P.ZREV(c)"}, {143, "PFLASH3_REV(i).H", "OUT_P.HREV"},
    {144, "OUT_P.AV", "IN_F.AV"},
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
    {199, "ZN(c)", "IN_F.Z(c)"}, {341, "VF", "SSENSOR(i).VF"},
};

// Each link row's two entries are its statement's two sides: over every
// configuration, the element, port or stream variable on the left, its
// source on the right, component by component (an alternative's row holds
// its first branch's entries, then its second's, whose label it carries).
TEST(MaterialStreamEquations, LinksReadTheirStatementsSides) {
  std::map<std::string, std::pair<std::string, std::string>> sides;
  // Turns the table into a lookup by the row's label, so that the loop over the rows can pass over
  // statements which are not plain links.
  for (const auto& [n, left, right] : kLinkStatements) sides["QV_Eqn" + std::to_string(n)] = {left, right};
  // Fills in a template from the table: "PFLASH2(i).X(c)" with TOLUENE becomes
  // "PFLASH2(1).X(TOLUENE)". A template without "(c)" ignores the component, which is why an empty
  // one may be passed for single rows.
  auto expand = [](std::string text, const std::string& component) {
    for (std::size_t at; (at = text.find("(i)")) != std::string::npos;) text.replace(at, 3, "(1)");
    if (const std::size_t at = text.find("(c)"); at != std::string::npos) text.replace(at, 3, "(" + component + ")");
    return text;
  };
  struct Case {
    const char* name;
    Settings settings;
    std::vector<const char*> connect;
    Settings after = {};
  };
  // Each set of valid phases with reverse flow: its forward and its reverse
  // sub-model.
  const auto reverse = [](Settings more) {
    // Appends the two reverse-flow switches to a copy of the given settings, so that the forward
    // sub-model and its reverse partner are checked on the same stream.
    more.insert(more.end(), {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}});
    return more;
  };
  const Case cases[] = {
      {"vapour", reverse({{"VALIDPHASES", "Vapor-Only"}}), {}},
      {"electrolyte vapour", reverse({{"VALIDPHASES", "Vapor-Only"}, {"EFLASH", "Yes"}}), {}},
      {"liquid", reverse({{"VALIDPHASES", "Liquid-Only"}}), {}},
      {"electrolyte liquid", reverse({{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}}), {}},
      {"solid", reverse({{"VALIDPHASES", "Solid-Only"}}), {}},
      {"liquid and free water", reverse({{"VALIDPHASES", "Liquid-FreeWater"}}), {}, {{"WATERID", "ETHANOL"}}},
      {"two phases", {}, {}},
      {"two phases and free water",
       reverse({{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
       {},
       {{"WATERID", "ETHANOL"}}},
      {"three phases", reverse({{"VALIDPHASES", "Vapor-Liquid-Liquid"}}), {}},
      {"true components", reverse({{"TRUECOMPS", "Yes"}}), {}},
      {"reverse flow", reverse({{"FR.SPEC", "Fixed"}}), {}},
      {"reverse flow, inlet connected", reverse({}), {"IN_F"}},
      {"tear", {{"PASSTHROUGH", "Tear_ForwardP"}}, {}},
      {"inlet connected", {}, {"IN_F"}},
      {"sensor link", {{"SENSORACTIVE", "Yes"}}, {"IN_F"}, {{"SSENSOR(1).CALCPHASEPROPS", "Yes"}}}};
  // Both this counter and the set of labels below guard against a test that passes because nothing
  // was compared. A row that matches no statement is skipped in silence, so a change in the labels
  // would otherwise go unnoticed.
  int checked = 0;
  std::set<std::string> seen;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The pattern alone: the free-water models' routines take no list
    // without water.
    Subject stream(k.settings, k.connect, k.after);
    // Gathers the entry names of each row once, in the pattern's order, so that the loop over the
    // rows need not search the whole pattern again each time.
    std::map<int, std::vector<std::string>> columns;
    for (std::size_t e = 0; e < stream.problem.Pattern().size(); ++e)
      columns[stream.problem.Pattern()[e].row].push_back(stream.problem.EntryName(e));
    for (std::size_t row = 0; row < stream.problem.Rows().size(); ++row) {
      const auto& info = stream.problem.Rows()[row];
      const auto found = sides.find(info.label);
      // Rows of the sub-models are left out, because the table describes the stream's own
      // statements. The stream's rows that are not in the table, such as the density row 238, are
      // passed over too.
      if (info.model != stream.model || found == sides.end()) continue;
      const std::vector<std::string>& entries = columns[static_cast<int>(row)];
      // Asserted because the next line computes entries.size() - 2 without a sign, and with fewer
      // than two entries the result would wrap round to a huge index.
      ASSERT_GE(entries.size(), 2u) << info.label;
      // The last two entries are taken, and not the first two, because of the alternatives. A row
      // labelled QV_Eqn196 holds H and IN_F.H from the first branch, then H and OUT_P.HREV from
      // the second, and its label belongs to the second pair. In a plain link the last two are the
      // whole row.
      const std::string& left = entries[entries.size() - 2];
      std::string component;
      // The component is read from the left side's name, between the last opening bracket and the
      // closing one. For "ZN(BENZENE)" the bracket is at position 2 of 11 characters, which leaves
      // 11 - 2 - 2 = 7, the length of BENZENE. The right side is then expanded with the same
      // component, so a link that crosses components fails.
      if (found->second.first.find("(c)") != std::string::npos)
        component = left.substr(left.rfind('(') + 1, left.size() - left.rfind('(') - 2);
      EXPECT_EQ(left, expand(found->second.first, component)) << info.label;
      EXPECT_EQ(entries.back(), expand(found->second.second, component)) << info.label;
      ++checked;
      seen.insert(info.label);
    }
  }
  EXPECT_GT(checked, 100);
  // Every forward and reverse sub-model, the outlet's pass-through and
  // reverse block, and the inlet state: each link statement has rows.
  for (const auto& [n, left, right] : kLinkStatements) {
    // The statements left out have no rows under their own labels in these cases. 144 to 151
    // belong to a stream with MIXEDSUBSTREAM at No, which no case sets. 191, 194 and 195 are first
    // branches, whose rows are labelled after the second branches 192, 196 and 197.
    if (n == 144 || (n >= 145 && n <= 151) || n == 191 || n == 194 || n == 195) continue;
    EXPECT_EQ(seen.count("QV_Eqn" + std::to_string(n)), 1u) << n;
  }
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
    {"IN_F.Z(BENZENE)", 0.23}, {"IN_F.Z(TOLUENE)", 0.36}, {"IN_F.Z(ETHANOL)", 0.38},
    // The specified totals, the ports' factors and slips, and the
    // unnormalised, standard-volume and reverse-flow compositions.
    {"FR", 5.1}, {"FMR", 420}, {"FVR", 3.1}, {"FVLSTD", 0.57}, {"FVLSTDR", 0.6}, {"MW_A", 79.3}, {"LF2", 0.27},
    {"IN_F.AV", 0.83}, {"OUT_P.AVREV", 0.71}, {"IN_F.SLIP", 1.3}, {"OUT_P.SLIP", 1.12},
    {"Z(BENZENE)", 0.19}, {"Z(TOLUENE)", 0.29}, {"Z(ETHANOL)", 0.43},
    {"ZM(BENZENE)", 0.17}, {"ZM(TOLUENE)", 0.39}, {"ZM(ETHANOL)", 0.31},
    {"ZVLSTD(BENZENE)", 0.23}, {"ZVLSTD(TOLUENE)", 0.34}, {"ZVLSTD(ETHANOL)", 0.28},
    {"FC(BENZENE)", 1.3}, {"FC(TOLUENE)", 2.1}, {"FC(ETHANOL)", 1.7},
    {"FMC(BENZENE)", 101}, {"FMC(TOLUENE)", 160}, {"FMC(ETHANOL)", 87},
    {"FVLSTDC(BENZENE)", 0.11}, {"FVLSTDC(TOLUENE)", 0.27}, {"FVLSTDC(ETHANOL)", 0.19},
    {"ZVLSTDR(BENZENE)", 0.24}, {"ZVLSTDR(TOLUENE)", 0.29}, {"ZVLSTDR(ETHANOL)", 0.36},
    {"FCR(BENZENE)", 1.4}, {"FCR(TOLUENE)", 2.2}, {"FCR(ETHANOL)", 1.1},
    {"FMCR(BENZENE)", 88}, {"FMCR(TOLUENE)", 140}, {"FMCR(ETHANOL)", 61},
    {"FVLSTDCR(BENZENE)", 0.13}, {"FVLSTDCR(TOLUENE)", 0.21}, {"FVLSTDCR(ETHANOL)", 0.17},
    {"VLSTDC(BENZENE)", 0.089}, {"VLSTDC(TOLUENE)", 0.106}, {"VLSTDC(ETHANOL)", 0.058},
    {"ZVLSTDN(BENZENE)", 0.26}, {"ZVLSTDN(TOLUENE)", 0.39}, {"ZVLSTDN(ETHANOL)", 0.29},
    {"FVLSTDCN(BENZENE)", 0.12}, {"FVLSTDCN(TOLUENE)", 0.2}, {"FVLSTDCN(ETHANOL)", 0.24},
    {"GEN(BENZENE)", 0.013}, {"GEN(TOLUENE)", 0.021}, {"GEN(ETHANOL)", 0.008},
    {"OUT_P.ZREV(BENZENE)", 0.24}, {"OUT_P.ZREV(TOLUENE)", 0.35}, {"OUT_P.ZREV(ETHANOL)", 0.37},
    // The ports' state and the cut stream's differences.
    {"OUT_P.AV", 0.9}, {"OUT_P.F", 5.6}, {"IN_F.F", 5.25}, {"OUT_P.T", 61}, {"IN_F.T", 58.5}, {"OUT_P.P", 2.4},
    {"IN_F.P", 2.55}, {"OUT_P.H", -0.11}, {"IN_F.H", -0.13}, {"OUT_P.V", 0.66},
    {"OUT_P.Z(BENZENE)", 0.25}, {"OUT_P.Z(TOLUENE)", 0.32}, {"OUT_P.Z(ETHANOL)", 0.4},
    {"AV_DIFF", 0.02}, {"F_DIFF", -0.04}, {"T_DIFF", 0.7}, {"P_DIFF", -0.03}, {"H_DIFF", 0.005}, {"V_DIFF", -0.008},
    {"SLIP_DIFF", 0.06}, {"Z_DIFF(BENZENE)", 0.011}, {"Z_DIFF(TOLUENE)", -0.017}, {"Z_DIFF(ETHANOL)", 0.023},
    // The assay A1 and the blend B1: their specified shares and fractions.
    {"ZR(A1)", 0.35}, {"ZR(B1)", 0.15}, {"ZMR(A1)", 0.33}, {"ZMR(B1)", 0.12}, {"ZVLSTDR(A1)", 0.31},
    {"ZVLSTDR(B1)", 0.14}, {"FCR(A1)", 0.9}, {"FCR(B1)", 0.6}, {"FMCR(A1)", 57}, {"FMCR(B1)", 33},
    {"FVLSTDCR(A1)", 0.09}, {"FVLSTDCR(B1)", 0.05},
    {"ASSAYS(A1).ZN(BENZENE)", 0.41}, {"ASSAYS(A1).ZN(TOLUENE)", 0.27}, {"ASSAYS(A1).ZN(ETHANOL)", 0.19},
    {"ASSAYS(A1).ZMN(BENZENE)", 0.36}, {"ASSAYS(A1).ZMN(TOLUENE)", 0.22}, {"ASSAYS(A1).ZMN(ETHANOL)", 0.29},
    {"ASSAYS(A1).ZVLSTDN(BENZENE)", 0.44}, {"ASSAYS(A1).ZVLSTDN(TOLUENE)", 0.18},
    {"ASSAYS(A1).ZVLSTDN(ETHANOL)", 0.25},
    {"BLENDS(B1).ZN(BENZENE)", 0.12}, {"BLENDS(B1).ZN(TOLUENE)", 0.53}, {"BLENDS(B1).ZN(ETHANOL)", 0.26},
    {"BLENDS(B1).ZMN(BENZENE)", 0.21}, {"BLENDS(B1).ZMN(TOLUENE)", 0.47}, {"BLENDS(B1).ZMN(ETHANOL)", 0.16},
    {"BLENDS(B1).ZVLSTDN(BENZENE)", 0.31}, {"BLENDS(B1).ZVLSTDN(TOLUENE)", 0.38},
    {"BLENDS(B1).ZVLSTDN(ETHANOL)", 0.14}};

// A statement's rows worked by hand at kStreamValues, one residual per
// member of its index set (BENZENE, TOLUENE, ETHANOL unless given) or one,
// its columns, "(c)" the row's member, and where given the first row's
// Jacobian values, one per column.
struct WorkedStatement {
  const char* label;
  // The length of this list is also the expected number of rows: the test compares it with the
  // count for the label before it reads a value.
  std::vector<double> residuals;
  // One list serves all the rows of a statement, since "(c)" is replaced by the row's member.
  // Order and repetition count: a variable that occurs twice in the formula is listed twice, as VF
  // is in 238.
  std::vector<std::string> columns;
  // Left empty, the rows belong to the components in the order of kThree. Single rows that go on
  // to give entries have {"BENZENE"} here as a filler, because the fields are filled by position
  // and entries comes after this one; without a "(c)" in the columns the name has no effect.
  std::vector<std::string> members = {};
  // Checked for the first row alone, with one value per column in the same order. In the row of an
  // alternative the entries of the branch that does not hold are expected as 0.
  std::vector<double> entries = {};
  // Relative; a routine without derivatives has its entries differenced.
  double tolerance = 1e-9;
};
// Settings, connections and after are passed to Subject as in the configurations further up. The
// statements listed are those of interest in this state and not the stream's full set.
struct WorkedConfiguration {
  const char* name;
  Settings settings;
  std::vector<const char*> connect;
  std::vector<WorkedStatement> statements;
  Settings after = {};
  // Values given after kStreamValues, in their place.
  std::vector<std::pair<std::string, double>> values = {};
};

// The assay A1 and the blend B1 mixed into the stream, every component
// and both names specified.
Settings Assays(Settings more) {
  Settings assays{{"ASSAYBLEND", "true"},
                  {"ASSAYNAMES", "{A1}"},
                  {"BLENDNAMES", "{B1}"},
                  {"FEEDCOMPS", "{BENZENE, TOLUENE, ETHANOL, A1, B1}"}};
  // The caller's settings come last, so a path given in both lists ends with the caller's value.
  // FEEDCOMPS has to name A1 and B1 along with the real components, because a stream whose feed
  // list lacks an assay's name is refused.
  assays.insert(assays.end(), more.begin(), more.end());
  return assays;
}

// The residuals are tied to kStreamValues: changing one value there changes the numbers of each
// configuration that reads it. Two rows of the default stream as a pattern: 202 is RHOM - RHO * MW
// = 150 - 1.7 * 81.5 = 11.45, and 247 for BENZENE is ZMN * MW - ZN * MWC = 0.27 * 81.5 - 0.21 *
// 78.11 = 5.6019. The values deliberately do not satisfy the equations, so that a wrong operand
// shows in the residual.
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
        "IN_F.Z(ETHANOL)", "VFR", "MWV", "IN_F.Z(BENZENE)", "IN_F.Z(TOLUENE)", "IN_F.Z(ETHANOL)"}},
      {"QV_Eqn211", {-1.0670000000000002}, {"FR", "IN_F.AV", "F"}, {"BENZENE"}, {0.82999999999999996, 5.0999999999999996, -1}},
      {"QV_Eqn215", {4.3500000000000227}, {"FMR", "FR", "MW"}, {"BENZENE"}, {1, -81.5, -5.0999999999999996}},
      {"QV_Eqn216", {-0.16999999999999993}, {"FR", "FVR", "RHO"}},
      {"QV_Eqn250", {0.31899999999999973, 0.50800000000000023, -0.68599999999999994}, {"FCR(c)", "FCR(BENZENE)", "FCR(TOLUENE)", "FCR(ETHANOL)", "IN_F.Z(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -0.23000000000000001, -0.23000000000000001, -0.23000000000000001, -4.7000000000000002}},
      {"QV_Eqn307", {0.12000000000000011}, {"OUT_P.SLIP"}},
      // The component molar weights of the property data (78.114, 92.141,
      // 46.069) in the list's order, and the molar weight of ZN, normalised.
      {"QV_Eqn200[1_1]", {-0.0040000000000048885}, {"MWC(BENZENE)"}},
      {"QV_Eqn200[1_2]", {-0.0010000000000047748}, {"MWC(TOLUENE)"}},
      {"QV_Eqn200[1_3]", {0.0009999999999976694}, {"MWC(ETHANOL)"}},
      {"QV_Eqn201[1]", {12.343410526315779}, {"MW", "ZN(BENZENE)", "ZN(TOLUENE)", "ZN(ETHANOL)"}}}},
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
    {"inlet connected, SLIP matched",
     {},
     {"IN_F", "IN_F.SLIP"},
     {{"QV_Eqn339", {-0.17999999999999994}, {"OUT_P.SLIP", "IN_F.SLIP"}, {"BENZENE"}, {1, -1}}}},
    {"cut and connected", {{"PASSTHROUGH", "Cut"}}, {"IN_F"}, {{"QV_Eqn306", {0.12000000000000011}, {"OUT_P.SLIP"}}}},
    {"cut and connected, SLIP matched",
     {{"PASSTHROUGH", "Cut"}},
     {"IN_F", "IN_F.SLIP"},
     {{"QV_Eqn305", {-0.17999999999999994}, {"OUT_P.SLIP", "IN_F.SLIP"}, {"BENZENE"}, {1, -1}}}},
    // Generated from the statements' formulas, the entries by the derivative
    // through each occurrence.
    {"cut",
     {{"PASSTHROUGH", "Cut"}},
     {},
     {{"QV_Eqn168", {0.090000000000000066}, {"AV_DIFF", "OUT_P.AV", "IN_F.AV"}, {"BENZENE"}, {1, 1, -1}},
      {"QV_Eqn170", {0.30999999999999966}, {"F_DIFF", "OUT_P.F", "IN_F.F"}},
      {"QV_Eqn171", {3.2000000000000002}, {"T_DIFF", "OUT_P.T", "IN_F.T"}},
      {"QV_Eqn172", {-0.17999999999999991}, {"P_DIFF", "OUT_P.P", "IN_F.P"}},
      {"QV_Eqn174", {0.025000000000000005}, {"H_DIFF", "OUT_P.H", "IN_F.H"}},
      {"QV_Eqn175", {0.042000000000000044}, {"V_DIFF", "OUT_P.V", "IN_F.V"}},
      {"QV_Eqn176", {-0.11999999999999994}, {"SLIP_DIFF", "OUT_P.SLIP", "IN_F.SLIP"}},
      {"QV_Eqn169", {-0.099999999999999978}, {"OUT_P.AV"}},
      {"QV_Eqn173", {0.030999999999999989, -0.056999999999999981, 0.043000000000000017}, {"Z_DIFF(c)", "OUT_P.Z(c)", "IN_F.Z(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, 1, -1}},}},
    // A copy's row: the output minus the input, its columns the output and
    // then the inputs the routine reads (none that is fixed).
    {"tear",
     {{"PASSTHROUGH", "Tear_ForwardP"}},
     {},
     {{"QV_Eqn160[1]", {0.070000000000000062}, {"OUT_P.AV"}},
      {"QV_Eqn161[1]", {0.34999999999999964}, {"OUT_P.F", "IN_F.F"}},
      {"QV_Eqn162[1]", {2.5}, {"OUT_P.T", "IN_F.T"}},
      {"QV_Eqn164[1]", {0.020000000000000004}, {"OUT_P.H", "IN_F.H"}},
      {"QV_Eqn165[1]", {0.050000000000000044}, {"OUT_P.V", "IN_F.V"}},
      {"QV_Eqn166[1]", {-0.14999999999999991}, {"OUT_P.P", "IN_F.P"}},
      {"QV_Eqn163[1_1]", {0.01999999999999999}, {"OUT_P.Z(BENZENE)", "IN_F.Z(BENZENE)", "IN_F.Z(TOLUENE)", "IN_F.Z(ETHANOL)"}},
      {"QV_Eqn163[1_2]", {-0.03999999999999998}, {"OUT_P.Z(TOLUENE)", "IN_F.Z(BENZENE)", "IN_F.Z(TOLUENE)", "IN_F.Z(ETHANOL)"}},
      {"QV_Eqn163[1_3]", {0.020000000000000018}, {"OUT_P.Z(ETHANOL)", "IN_F.Z(BENZENE)", "IN_F.Z(TOLUENE)", "IN_F.Z(ETHANOL)"}},}},
    {"tear backwards",
     {{"PASSTHROUGH", "Tear_ReverseP"}},
     {},
     {{"QV_Eqn167[1]", {0.14999999999999991}, {"IN_F.P", "OUT_P.P"}}}},
    {"reverse flow, own equations, FR fixed",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FR.SPEC", "Fixed"}},
     {},
     {{"QV_Eqn209", {-1.0670000000000002}, {"FR", "IN_F.AV", "F", "FR", "OUT_P.AVREV", "F"}},}},
    {"reverse flow, own equations, FR fixed, true components",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FR.SPEC", "Fixed"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn207", {-0.40299999999999958}, {"F_T", "IN_F.AV", "F", "F_T", "OUT_P.AVREV", "F"}},}},
    {"reverse flow, own equations, mass basis",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FLOWBASIS", "Mass"}, {"FMR.SPEC", "Fixed"}},
     {},
     {{"QV_Eqn218", {-61.400000000000034}, {"FMR", "IN_F.AV", "FM", "FMR", "OUT_P.AVREV", "FM"}},}},
    {"reverse flow, own equations, standard-volume basis",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FLOWBASIS", "StdVol"}, {"FVLSTDR.SPEC", "Fixed"}},
     {},
     {{"QV_Eqn232", {-0.072000000000000008}, {"FVLSTDR", "IN_F.AV", "FVLSTD", "FVLSTDR", "OUT_P.AVREV", "FVLSTD"}},}},
    {"reverse flow, own equations, standard-volume basis, true components",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FLOWBASIS", "StdVol"}, {"FVLSTDR.SPEC", "Fixed"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn230", {-0.40299999999999958}, {"F_T", "IN_F.AV", "F", "F_T", "OUT_P.AVREV", "F"}},}},
    // The tested total below 0: each alternative's second branch, over the
    // outlet's reverse-flow factor; the first branch's entries stay unwritten.
    {"reverse flow, own equations, FR below 0, true components",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FR.SPEC", "Fixed"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn207", {-1.1109999999999998}, {"F_T", "IN_F.AV", "F", "F_T", "OUT_P.AVREV", "F"}, {"BENZENE"},
       {0, 0, 0, 0.71, 5.9, -1}}},
     {},
     {{"FR", -2.3}}},
    {"reverse flow, own equations, FR below 0",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FR.SPEC", "Fixed"}},
     {},
     {{"QV_Eqn209", {-6.933}, {"FR", "IN_F.AV", "F", "FR", "OUT_P.AVREV", "F"}, {"BENZENE"}, {0, 0, 0, 0.71, -2.3, -1}}},
     {},
     {{"FR", -2.3}}},
    {"reverse flow, own equations, mass basis, FMR below 0",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FLOWBASIS", "Mass"}, {"FMR.SPEC", "Fixed"}},
     {},
     {{"QV_Eqn218", {-502.3}, {"FMR", "IN_F.AV", "FM", "FMR", "OUT_P.AVREV", "FM"}, {"BENZENE"},
       {0, 0, 0, 0.71, -130, -1}}},
     {},
     {{"FMR", -130}}},
    {"reverse flow, own equations, standard-volume basis, FVLSTDR below 0",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FLOWBASIS", "StdVol"}, {"FVLSTDR.SPEC", "Fixed"}},
     {},
     {{"QV_Eqn232", {-0.8895}, {"FVLSTDR", "IN_F.AV", "FVLSTD", "FVLSTDR", "OUT_P.AVREV", "FVLSTD"}, {"BENZENE"},
       {0, 0, 0, 0.71, -0.45, -1}}},
     {},
     {{"FVLSTDR", -0.45}}},
    {"reverse flow, own equations, standard-volume basis, true components, FVLSTDR below 0",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FLOWBASIS", "StdVol"}, {"FVLSTDR.SPEC", "Fixed"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn230", {-1.1109999999999998}, {"F_T", "IN_F.AV", "F", "F_T", "OUT_P.AVREV", "F"}, {"BENZENE"},
       {0, 0, 0, 0.71, 5.9, -1}}},
     {},
     {{"FVLSTDR", -0.45}}},
    {"true components",
     {{"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn204", {-0.36230000000000007, -0.11309999999999998, -0.052800000000000402}, {"FR", "ZR_N(c)", "F_T", "IN_F.Z(c)", "GEN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.17999999999999999, 5.0999999999999996, -0.21700000000000003, -5.9000000000000004, 5.9000000000000004}},
      {"QV_Eqn210", {-0.40299999999999958}, {"F_T", "IN_F.AV", "F"}},
      // MW_A from ZR_N: its normalised mixture of the data's molar weights,
      // each entry (mixture - MWC(j)) / sum of ZR_N.
      {"QV_Eqn205[1]", {9.710649484536077}, {"MW_A", "ZR_N(BENZENE)", "ZR_N(TOLUENE)", "ZR_N(ETHANOL)"}, {"BENZENE"},
       {1, -8.788298437666066, -23.24912317993411, 24.24778403656074},
       1e-5},
      {"QV_Eqn249", {0.55399999999999994, 0.46100000000000008, -0.87399999999999989}, {"FCR(c)", "FCR(BENZENE)", "FCR(TOLUENE)", "FCR(ETHANOL)", "ZR_N(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -0.17999999999999999, -0.17999999999999999, -0.17999999999999999, -4.7000000000000002}},}},
    {"mole fractions",
     {{"COMPBASIS", "Mole-Frac"}},
     {},
     {{"QV_Eqn261", {0.0030999999999999917, 0.039199999999999957, -0.071400000000000019}, {"IN_F.Z(c)", "ZR(BENZENE)", "ZR(TOLUENE)", "ZR(ETHANOL)", "ZR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.96999999999999986, 0.23000000000000001, 0.23000000000000001, 0.23000000000000001, -1}},}},
    {"mole fractions, true components",
     {{"COMPBASIS", "Mole-Frac"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn260", {-0.045400000000000024, 0.048899999999999999, -0.032600000000000018}, {"ZR_N(c)", "ZR(BENZENE)", "ZR(TOLUENE)", "ZR(ETHANOL)", "ZR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.96999999999999986, 0.17999999999999999, 0.17999999999999999, 0.17999999999999999, -1}},}},
    {"mass fractions",
     {{"COMPBASIS", "Mass-Frac"}},
     {},
     {{"QV_Eqn265", {-0.024719535489472533, -0.065587709640250902, 0.029273153245423122}, {"IN_F.Z(c)", "ZMR(BENZENE)", "MWC(BENZENE)", "ZMR(TOLUENE)", "MWC(TOLUENE)", "ZMR(ETHANOL)", "MWC(ETHANOL)", "MWC(BENZENE)", "MWC(TOLUENE)", "MWC(ETHANOL)", "MWC(c)", "ZMR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1.0229585413501192, 0.23000000000000001, -0.0007655869927025989, 0.19497829390058607, -0.0010580545577414048, 0.38995658780117215, -0.0016928872923862475, 0, 0, 0, 0.0030121682820449043, -1}},}},
    {"mass fractions, true components",
     {{"COMPBASIS", "Mass-Frac"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn264", {-0.075867462556978515, -0.053520701574702401, 0.053407169376520236}, {"ZR_N(c)", "ZMR(BENZENE)", "MWC(BENZENE)", "ZMR(TOLUENE)", "MWC(TOLUENE)", "ZMR(ETHANOL)", "MWC(ETHANOL)", "MWC(BENZENE)", "MWC(TOLUENE)", "MWC(ETHANOL)", "MWC(c)", "ZMR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1.0229585413501192, 0.17999999999999999, -0.00059915503776725122, 0.15259170827002386, -0.00082804269736283834, 0.30518341654004771, -0.0013248683157805416, 0, 0, 0, 0.0023573490902960119, -1}},}},
    {"mole flows, not normalised, true components",
     {{"TOTFLOWSPEC", "false"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn275", {0.39999999999999947}, {"FR", "FCR(BENZENE)", "FCR(TOLUENE)", "FCR(ETHANOL)"}},
      {"QV_Eqn276", {0.086999999999999966, 0.1509999999999998, 0.12700000000000022}, {"FCN(c)", "ZN(c)", "F"}},}},
    {"mole flows, not normalised",
     {{"TOTFLOWSPEC", "false"}},
     {},
     {{"QV_Eqn277", {-0.19999999999999996, -0.30000000000000027, 1.1999999999999997}, {"FCN(c)", "FCR(c)"}},
      {"QV_Eqn278", {-0.099999999999999645}, {"F", "FCN(BENZENE)", "FCN(TOLUENE)", "FCN(ETHANOL)"}},}},
    {"mass flows, not normalised, true components",
     {{"COMPBASIS", "Mass-Flow"}, {"TOTFLOWSPEC", "false"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn214", {15.57000000000005}, {"FMR", "FR", "MW_A"}},
      {"QV_Eqn252", {-32.18097243325375, -4.6516220714377141, 15.819349635129939}, {"ZR_N(c)", "FMCR(BENZENE)", "MWC(BENZENE)", "FMCR(TOLUENE)", "MWC(TOLUENE)", "FMCR(ETHANOL)", "MWC(ETHANOL)", "MWC(c)", "FMCR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {310.1057087041458, 0.17999999999999999, -0.20279093585968502, 0.15259170827002386, -0.23185195526159477, 0.30518341654004771, -0.40408483631306513, 0.71462076004027963, -1}},
      {"QV_Eqn284", {131}, {"FMR", "FMCR(BENZENE)", "FMCR(TOLUENE)", "FMCR(ETHANOL)"}},
      {"QV_Eqn285", {-15.700000000000003, -26.799999999999983, 27.099999999999994}, {"FMCN(c)", "ZMN(c)", "FM"}},}},
    {"mass flows, not normalised",
     {{"COMPBASIS", "Mass-Flow"}, {"TOTFLOWSPEC", "false"}},
     {},
     {{"QV_Eqn286", {7, 30, 44}, {"FMCN(c)", "FMCR(c)"}},
      {"QV_Eqn287", {40}, {"FM", "FMCN(BENZENE)", "FMCN(TOLUENE)", "FMCN(ETHANOL)"}},}},
    {"mass basis",
     {{"FLOWBASIS", "Mass"}},
     {},
     {{"QV_Eqn219", {-61.400000000000034}, {"FMR", "IN_F.AV", "FM"}, {"BENZENE"}, {0.82999999999999996, 420, -1}},
      {"QV_Eqn223", {4.3500000000000227}, {"FMR", "FR", "MW"}},
      {"QV_Eqn224", {-0.16999999999999993}, {"FR", "FVR", "RHO"}},}},
    {"mass basis, true components",
     {{"FLOWBASIS", "Mass"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn222", {15.57000000000005}, {"FMR", "FR", "MW_A"}},}},
    {"mass basis, FMR free",
     {{"FLOWBASIS", "Mass"}, {"FMR.SPEC", "Free"}},
     {},
     {{"QV_Eqn221", {10}, {"FMR", "FM"}},}},
    {"mass basis, FMR free, true components",
     {{"FLOWBASIS", "Mass"}, {"FMR.SPEC", "Free"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn220", {0.60000000000000053}, {"F_T", "F"}},}},
    {"volume basis",
     {{"FLOWBASIS", "Volume"}},
     {},
     {{"QV_Eqn225", {-0.32699999999999996}, {"FVR", "IN_F.AV", "FV"}, {"BENZENE"}, {0.82999999999999996, 3.1000000000000001, -1}},
      {"QV_Eqn227", {4.3500000000000227}, {"FMR", "FR", "MW"}},
      {"QV_Eqn228", {-0.16999999999999993}, {"FR", "FVR", "RHO"}},}},
    {"volume basis, FVR free",
     {{"FLOWBASIS", "Volume"}, {"FVR.SPEC", "Free"}},
     {},
     {{"QV_Eqn226", {0.20000000000000018}, {"FVR", "FV"}},}},
    {"mole basis, FR free",
     {{"FR.SPEC", "Free"}},
     {},
     {{"QV_Eqn213", {-0.20000000000000018}, {"FR", "F"}},}},
    {"mole basis, FR free, true components",
     {{"FR.SPEC", "Free"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn212", {0.60000000000000053}, {"F_T", "F"}},}},
    {"standard-volume flow basis, true components",
     {{"FLOWBASIS", "StdVol"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn233", {-0.40299999999999958}, {"F_T", "IN_F.AV", "F"}},}},
    {"standard-volume flow basis, FVLSTDR free",
     {{"FLOWBASIS", "StdVol"}, {"FVLSTDR.SPEC", "Free"}},
     {},
     {{"QV_Eqn236", {0.030000000000000027}, {"FVLSTDR", "FVLSTD"}},}},
    {"standard-volume flow basis, FVLSTDR free, true components",
     {{"FLOWBASIS", "StdVol"}, {"FVLSTDR.SPEC", "Free"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn235", {0.60000000000000053}, {"F_T", "F"}},}},
    {"assays, mole fractions",
     Assays({{"COMPBASIS", "Mole-Frac"}}),
     {},
     {{"QV_Eqn258", {-0.1915, -0.19400000000000001, -0.11549999999999999}, {"Z(c)", "ZR(c)", "ZR(A1)", "ASSAYS(A1).ZN(c)", "ZR(B1)", "BLENDS(B1).ZN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.40999999999999992, -0.34999999999999998, -0.12000000000000001, -0.14999999999999999}},
      {"QV_Eqn259", {0.019299999999999984, 0.037599999999999967, -0.084199999999999997}, {"IN_F.Z(c)", "Z(BENZENE)", "Z(TOLUENE)", "Z(ETHANOL)", "Z(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.90999999999999992, 0.23000000000000001, 0.23000000000000001, 0.23000000000000001, -1}},}},
    {"assays, mass fractions",
     Assays({{"COMPBASIS", "Mass-Frac"}}),
     {},
     {{"QV_Eqn262", {-0.23400000000000001, -0.23899999999999999, -0.0049000000000000155}, {"ZM(c)", "ZMR(c)", "ZMR(A1)", "ASSAYS(A1).ZMN(c)", "ZMR(B1)", "BLENDS(B1).ZMN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.35999999999999999, -0.33000000000000002, -0.20999999999999999, -0.12000000000000001}},
      {"QV_Eqn263", {0.066028076839591915, 0.045792651389066574, -0.079998322877992578}, {"IN_F.Z(c)", "ZM(BENZENE)", "MWC(BENZENE)", "ZM(TOLUENE)", "MWC(TOLUENE)", "ZM(ETHANOL)", "MWC(ETHANOL)", "MWC(BENZENE)", "MWC(TOLUENE)", "MWC(ETHANOL)", "MWC(c)", "ZM(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1.0262090297373561, 0.23000000000000001, -0.00050057611061323783, 0.19497829390058607, -0.0008252825550382957, 0.38995658780117215, -0.0026239753031986838, 0, 0, 0, 0.0030217395575418246, -1}},}},
    {"assays, std-vol fractions",
     Assays({{"COMPBASIS", "StdVol-Frac"}}),
     {},
     {{"QV_Eqn266", {-0.18979999999999994, -0.058999999999999997, -0.17709999999999998}, {"ZVLSTD(c)", "ZVLSTDR(c)", "ZVLSTDR(A1)", "ASSAYS(A1).ZVLSTDN(c)", "ZVLSTDR(B1)", "BLENDS(B1).ZVLSTDN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.44000000000000006, -0.31, -0.31, -0.14000000000000001}},
      {"QV_Eqn267", {-0.012620819778789844, 0.065236419992251049, -0.045948357006571988}, {"IN_F.Z(c)", "ZVLSTD(BENZENE)", "VLSTDC(BENZENE)", "ZVLSTD(TOLUENE)", "VLSTDC(TOLUENE)", "ZVLSTD(ETHANOL)", "VLSTDC(ETHANOL)", "VLSTDC(c)", "ZVLSTD(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.94512687052700062, 0.23000000000000004, -0.59438202247191019, 0.19311320754716982, -0.61941972232111076, 0.35293103448275859, -1.7038049940546967, 2.4424626991147211, -1}},}},
    {"assays, mole flows normalised",
     Assays({}),
     {},
     {{"QV_Eqn270", {-0.54099999999999993, -0.66100000000000003, 0.27299999999999991}, {"FC(c)", "FCR(c)", "FCR(A1)", "ASSAYS(A1).ZN(c)", "FCR(B1)", "BLENDS(B1).ZN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.40999999999999992, -0.90000000000000002, -0.12000000000000001, -0.59999999999999998}},
      {"QV_Eqn271", {0.22899999999999987, 0.41699999999999982, -0.39100000000000024}, {"FC(c)", "ZN(c)", "FC(BENZENE)", "FC(TOLUENE)", "FC(ETHANOL)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -5.1000000000000005, -0.20999999999999999, -0.20999999999999999, -0.20999999999999999}},
      {"QV_Eqn251", {0.086999999999999966, 0.1509999999999998, 0.12700000000000022}, {"FCN(c)", "F", "ZN(c)"}},}},
    {"assays, mole flows",
     Assays({{"TOTFLOWSPEC", "false"}}),
     {},
     {{"QV_Eqn273", {-0.54099999999999993, -0.66100000000000003, 0.27299999999999991}, {"FC(c)", "FCR(c)", "FCR(A1)", "ASSAYS(A1).ZN(c)", "FCR(B1)", "BLENDS(B1).ZN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.40999999999999992, -0.90000000000000002, -0.12000000000000001, -0.59999999999999998}},
      {"QV_Eqn274", {-0.10000000000000009, -0.20000000000000018, 0.59999999999999987}, {"FCN(c)", "FC(c)"}},
      {"QV_Eqn278", {-0.099999999999999645}, {"F", "FCN(BENZENE)", "FCN(TOLUENE)", "FCN(ETHANOL)"}},}},
    {"assays, mass flows normalised",
     Assays({{"COMPBASIS", "Mass-Flow"}}),
     {},
     {{"QV_Eqn279", {-14.449999999999989, -8.0499999999999829, 4.1899999999999977}, {"FMC(c)", "FMCR(c)", "FMCR(A1)", "ASSAYS(A1).ZMN(c)", "FMCR(B1)", "BLENDS(B1).ZMN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.35999999999999999, -57, -0.20999999999999999, -33}},
      {"QV_Eqn280", {7.039999999999992, -7.039999999999992, 20.879999999999995}, {"FMC(c)", "ZMN(c)", "FMC(BENZENE)", "FMC(TOLUENE)", "FMC(ETHANOL)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -348, -0.27000000000000002, -0.27000000000000002, -0.27000000000000002}},}},
    {"assays, mass flows",
     Assays({{"COMPBASIS", "Mass-Flow"}, {"TOTFLOWSPEC", "false"}}),
     {},
     {{"QV_Eqn282", {-14.449999999999989, -8.0499999999999829, 4.1899999999999977}, {"FMC(c)", "FMCR(c)", "FMCR(A1)", "ASSAYS(A1).ZMN(c)", "FMCR(B1)", "BLENDS(B1).ZMN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.35999999999999999, -57, -0.20999999999999999, -33}},
      {"QV_Eqn283", {-6, 10, 18}, {"FMCN(c)", "FMC(c)"}},
      {"QV_Eqn287", {40}, {"FM", "FMCN(BENZENE)", "FMCN(TOLUENE)", "FMCN(ETHANOL)"}},}},
    {"assays, std-vol flows normalised",
     Assays({{"COMPBASIS", "StdVol-Flow"}}),
     {},
     {{"QV_Eqn288", {-0.075099999999999986, 0.024800000000000044, -0.0095000000000000084}, {"FVLSTDC(c)", "FVLSTDCR(c)", "FVLSTDCR(A1)", "ASSAYS(A1).ZVLSTDN(c)", "FVLSTDCR(B1)", "BLENDS(B1).ZVLSTDN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.44000000000000006, -0.089999999999999997, -0.31, -0.049999999999999996}},
      {"QV_Eqn289", {-0.038200000000000026, 0.047699999999999992, 0.0247}, {"FVLSTDC(c)", "FVLSTDC(BENZENE)", "FVLSTDC(TOLUENE)", "FVLSTDC(ETHANOL)", "ZVLSTDN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -0.26000000000000001, -0.26000000000000001, -0.26000000000000001, -0.57000000000000006}},
      {"QV_Eqn257", {-0.028200000000000003, -0.022299999999999986, 0.074700000000000016}, {"FVLSTDCN(c)", "FVLSTD", "ZVLSTDN(c)"}},}},
    {"assays, std-vol flows",
     Assays({{"COMPBASIS", "StdVol-Flow"}, {"TOTFLOWSPEC", "false"}}),
     {},
     {{"QV_Eqn291", {-0.075099999999999986, 0.024800000000000044, -0.0095000000000000084}, {"FVLSTDC(c)", "FVLSTDCR(c)", "FVLSTDCR(A1)", "ASSAYS(A1).ZVLSTDN(c)", "FVLSTDCR(B1)", "BLENDS(B1).ZVLSTDN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.44000000000000006, -0.089999999999999997, -0.31, -0.049999999999999996}},
      {"QV_Eqn292", {0.009999999999999995, -0.070000000000000007, 0.049999999999999989}, {"FVLSTDCN(c)", "FVLSTDC(c)"}},
      {"QV_Eqn295", {0.0099999999999998979}, {"FVLSTD", "FVLSTDCN(BENZENE)", "FVLSTDCN(TOLUENE)", "FVLSTDCN(ETHANOL)"}},}},
    {"assays, reverse flow, mass fractions",
     Assays({{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"COMPBASIS", "Mass-Frac"}}),
     {"IN_F"},
     {{"QV_Eqn330", {-0.23400000000000001, -0.23899999999999999, -0.0049000000000000155}, {"ZM(c)", "ZMR(c)", "ZMR(A1)", "ASSAYS(A1).ZMN(c)", "ZMR(B1)", "BLENDS(B1).ZMN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.35999999999999999, -0.33000000000000002, -0.20999999999999999, -0.12000000000000001}},
      {"QV_Eqn331", {4.0899722800000013, 0.39825780000000321, -6.8560673199999957}, {"OUT_P.ZREV(BENZENE)", "OUT_P.ZREV(TOLUENE)", "OUT_P.ZREV(ETHANOL)", "OUT_P.ZREV(c)", "MWC(c)", "ZM(BENZENE)", "ZM(TOLUENE)", "ZM(ETHANOL)", "ZM(c)", "MWC(BENZENE)", "OUT_P.ZREV(BENZENE)", "MWC(TOLUENE)", "OUT_P.ZREV(TOLUENE)", "MWC(ETHANOL)", "OUT_P.ZREV(ETHANOL)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {16.309368000000003, 16.309368000000003, 16.309368000000003, 65.237472000000011, 0.20044800000000004, 17.996544, 17.996544, 17.996544, -68.041299999999993, -0.040800000000000003, -13.278700000000001, -0.059499999999999997, -15.663800000000002, -0.062899999999999998, -7.831900000000001}},
      {"QV_Eqn338", {-0.29000000000000004}, {"OUT_P.AVREV"}},}},
    {"assays, reverse flow",
     Assays({{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}}),
     {"IN_F"},
     {{"QV_Eqn334", {-0.1915, -0.19400000000000001, -0.11549999999999999}, {"Z(c)", "ZR(c)", "ZR(A1)", "ASSAYS(A1).ZN(c)", "ZR(B1)", "BLENDS(B1).ZN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1, -1, -0.40999999999999992, -0.34999999999999998, -0.12000000000000001, -0.14999999999999999}},
      {"QV_Eqn335", {0.028399999999999981, 0.02849999999999997, -0.09330000000000005}, {"OUT_P.ZREV(c)", "Z(BENZENE)", "Z(TOLUENE)", "Z(ETHANOL)", "Z(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.90999999999999992, 0.24000000000000002, 0.24000000000000002, 0.24000000000000002, -1}},}},
    {"reverse flow, mass fractions",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"COMPBASIS", "Mass-Frac"}},
     {"IN_F"},
     {{"QV_Eqn333", {-0.41405576000000011, -4.2999715999999992, 2.101241439999999}, {"OUT_P.ZREV(BENZENE)", "OUT_P.ZREV(TOLUENE)", "OUT_P.ZREV(ETHANOL)", "OUT_P.ZREV(c)", "MWC(c)", "ZMR(BENZENE)", "ZMR(TOLUENE)", "ZMR(ETHANOL)", "ZMR(c)", "MWC(BENZENE)", "OUT_P.ZREV(BENZENE)", "MWC(TOLUENE)", "OUT_P.ZREV(TOLUENE)", "MWC(ETHANOL)", "OUT_P.ZREV(ETHANOL)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {17.996544, 17.996544, 17.996544, 71.986176, 0.22118399999999999, 17.996544, 17.996544, 17.996544, -68.041299999999993, -0.062400000000000004, -20.308600000000002, -0.090999999999999984, -23.956400000000002, -0.096199999999999994, -11.978200000000001}},
      {"QV_Eqn338", {-0.29000000000000004}, {"OUT_P.AVREV"}},
      {"QV_Eqn323", {0.20000000000000018}, {"F", "FR"}},
      {"QV_Eqn329", {-10}, {"FM", "FMR"}},
      {"QV_Eqn340", {0.12000000000000011}, {"OUT_P.SLIP"}},}},
    {"reverse flow, true components, mass fractions",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"TRUECOMPS", "Yes"}, {"COMPBASIS", "Mass-Frac"}},
     {"IN_F"},
     {{"QV_Eqn308", {-0.55220000000000091}, {"FR", "F_T", "GEN(BENZENE)", "GEN(TOLUENE)", "GEN(ETHANOL)"}, {"BENZENE"}, {1, -0.95799999999999985, 5.9000000000000004, 5.9000000000000004, 5.9000000000000004}},
      {"QV_Eqn309", {-0.42130000000000001, -0.054100000000000037, 0.0061999999999997613}, {"FR", "ZR_N(c)", "F_T", "OUT_P.ZREV(c)", "GEN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.17999999999999999, 5.0999999999999996, -0.22699999999999998, -5.9000000000000004, 5.9000000000000004}},
      {"QV_Eqn322", {0.80000000000000071}, {"F_T", "FR"}},
      {"QV_Eqn328", {60.850000000000023}, {"F_T", "MW", "FMR"}, {"BENZENE"}, {81.5, 5.9000000000000004, -1}},
      {"QV_Eqn332", {-4.7332263200000018, -2.6016471199999991, 4.2241470399999965}, {"OUT_P.ZREV(BENZENE)", "OUT_P.ZREV(TOLUENE)", "OUT_P.ZREV(ETHANOL)", "ZR_N(c)", "MWC(c)", "ZMR(BENZENE)", "ZMR(TOLUENE)", "ZMR(ETHANOL)", "ZMR(c)", "MWC(BENZENE)", "OUT_P.ZREV(BENZENE)", "MWC(TOLUENE)", "OUT_P.ZREV(TOLUENE)", "MWC(ETHANOL)", "OUT_P.ZREV(ETHANOL)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {13.497407999999998, 13.497407999999998, 13.497407999999998, 71.986176, 0.16588799999999998, 13.497407999999998, 13.497407999999998, 13.497407999999998, -68.041299999999993, -0.062400000000000004, -20.308600000000002, -0.090999999999999984, -23.956400000000002, -0.096199999999999994, -11.978200000000001}},}},
    {"reverse flow, true components",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"TRUECOMPS", "Yes"}},
     {"IN_F"},
     {{"QV_Eqn310[1]", {9.710649484536077}, {"MW_A", "ZR_N(BENZENE)", "ZR_N(TOLUENE)", "ZR_N(ETHANOL)"}},
      {"QV_Eqn336", {-0.045400000000000024, 0.048899999999999999, -0.032600000000000018}, {"ZR_N(c)", "ZR(BENZENE)", "ZR(TOLUENE)", "ZR(ETHANOL)", "ZR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.96999999999999986, 0.17999999999999999, 0.17999999999999999, 0.17999999999999999, -1}},}},
    {"reverse flow",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}},
     {"IN_F"},
     {{"QV_Eqn337", {0.012799999999999978, 0.029499999999999971, -0.081100000000000005}, {"OUT_P.ZREV(c)", "ZR(BENZENE)", "ZR(TOLUENE)", "ZR(ETHANOL)", "ZR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.96999999999999986, 0.24000000000000002, 0.24000000000000002, 0.24000000000000002, -1}},}},
    {"reverse flow, FR and FMR fixed: first branches",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FR.SPEC", "Fixed"}, {"FMR.SPEC", "Fixed"}},
     {"IN_F"},
     {{"QV_Eqn320", {1.0670000000000002}, {"F", "FR", "IN_F.AV", "F", "FR", "OUT_P.AVREV"}},
      {"QV_Eqn325", {61.400000000000034}, {"FM", "FMR", "IN_F.AV", "FM", "FMR", "OUT_P.AVREV"}},}},
    {"reverse flow, true components, FR and FMR fixed",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"TRUECOMPS", "Yes"}, {"FR.SPEC", "Fixed"}, {"FMR.SPEC", "Fixed"}},
     {"IN_F"},
     {{"QV_Eqn319", {0.40299999999999958}, {"F", "F_T", "IN_F.AV", "F", "F_T", "OUT_P.AVREV"}},
      {"QV_Eqn326", {15.57000000000005}, {"FMR", "FR", "MW_A"}},}},
    {"reverse flow, FR and FMR fixed and below 0: second branches",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FR.SPEC", "Fixed"}, {"FMR.SPEC", "Fixed"}},
     {"IN_F"},
     {{"QV_Eqn320", {6.933}, {"F", "FR", "IN_F.AV", "F", "FR", "OUT_P.AVREV"}, {"BENZENE"}, {0, 0, 0, 1, -0.71, 2.3}},
      {"QV_Eqn325", {502.3}, {"FM", "FMR", "IN_F.AV", "FM", "FMR", "OUT_P.AVREV"}, {"BENZENE"},
       {0, 0, 0, 1, -0.71, 130}}},
     {},
     {{"FR", -2.3}, {"FMR", -130}}},
    {"reverse flow, true components, FR and FMR fixed and below 0",
     {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"TRUECOMPS", "Yes"}, {"FR.SPEC", "Fixed"}, {"FMR.SPEC", "Fixed"}},
     {"IN_F"},
     {{"QV_Eqn319", {1.1109999999999998}, {"F", "F_T", "IN_F.AV", "F", "F_T", "OUT_P.AVREV"}, {"BENZENE"},
       {0, 0, 0, 1, -0.71, -5.9}},
      {"QV_Eqn326", {52.389999999999986}, {"FMR", "FR", "MW_A"}, {"BENZENE"}, {1, -79.3, 2.3}}},
     {},
     {{"FR", -2.3}, {"FMR", -130}}},
    {"inlet connected, FR and FMR fixed",
     {{"FR.SPEC", "Fixed"}, {"FMR.SPEC", "Fixed"}},
     {"IN_F"},
     {{"QV_Eqn321", {1.0670000000000002}, {"F", "FR", "IN_F.AV"}, {"BENZENE"}, {1, -0.82999999999999996, -5.0999999999999996}},
      {"QV_Eqn327", {61.400000000000034}, {"FM", "FMR", "IN_F.AV"}, {"BENZENE"}, {1, -0.82999999999999996, -420}},}},
    {"standard-volume flow basis",
     {{"FLOWBASIS", "StdVol"}},
     {},
     {{"QV_Eqn234", {-0.072000000000000008}, {"FVLSTDR", "IN_F.AV", "FVLSTD"}, {"BENZENE"}, {0.82999999999999996, 0.59999999999999998, -1}},
      {"QV_Eqn245", {0.15951500000000002}, {"FVLSTD", "F", "ZN(BENZENE)", "VLSTDC(BENZENE)", "ZN(TOLUENE)", "VLSTDC(TOLUENE)", "ZN(ETHANOL)", "VLSTDC(ETHANOL)"}, {"BENZENE"}, {1, -0.077449999999999991, -0.47169999999999995, -1.113, -0.56179999999999997, -1.7490000000000001, -0.30740000000000001, -2.1729999999999996}},
      {"QV_Eqn248", {-0.043184905660377415, 0.015788764044943726, -0.014137884248463017}, {"ZN(c)", "ZVLSTDN(BENZENE)", "VLSTDC(BENZENE)", "ZVLSTDN(TOLUENE)", "VLSTDC(TOLUENE)", "ZVLSTDN(ETHANOL)", "VLSTDC(ETHANOL)", "VLSTDC(c)", "ZVLSTDN(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1.0324528301886791, 0.20999999999999999, -0.61348314606741583, 0.17632075471698111, -0.64872730509077958, 0.32224137931034474, -1.6112068965517239, 2.4361246555013776, -1}},
      {"QV_Eqn257", {-0.028200000000000003, -0.022299999999999986, 0.074700000000000016}, {"FVLSTDCN(c)", "FVLSTD", "ZVLSTDN(c)"}},}},
    {"standard-volume fractions",
     {{"COMPBASIS", "StdVol-Frac"}},
     {},
     {{"QV_Eqn269", {-0.0017419973975276726, 0.15415854320030997, -0.10346817892728427}, {"IN_F.Z(c)", "ZVLSTDR(BENZENE)", "VLSTDC(BENZENE)", "ZVLSTDR(TOLUENE)", "VLSTDC(TOLUENE)", "ZVLSTDR(ETHANOL)", "VLSTDC(ETHANOL)", "VLSTDC(c)", "ZVLSTDR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1.0359043591411841, 0.23000000000000004, -0.62022471910112376, 0.19311320754716982, -0.5283285866856533, 0.35293103448275859, -2.1906064209274669, 2.6770562090165431, -1}},}},
    {"standard-volume fractions, true components",
     {{"COMPBASIS", "StdVol-Frac"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn243", {0.19403999999999999}, {"FVLSTDR", "FR", "ZR_N(BENZENE)", "VLSTDC(BENZENE)", "ZR_N(TOLUENE)", "VLSTDC(TOLUENE)", "ZR_N(ETHANOL)", "VLSTDC(ETHANOL)"}, {"BENZENE"}, {1, -0.079600000000000004, -0.45389999999999991, -0.91799999999999993, -0.54059999999999997, -1.8869999999999996, -0.29580000000000001, -2.1419999999999995}},
      {"QV_Eqn268", {-0.053537215354586859, 0.16649628051142962, -0.076464829340682605}, {"ZR_N(c)", "ZVLSTDR(BENZENE)", "VLSTDC(BENZENE)", "ZVLSTDR(TOLUENE)", "VLSTDC(TOLUENE)", "ZVLSTDR(ETHANOL)", "VLSTDC(ETHANOL)", "VLSTDC(c)", "ZVLSTDR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {1.0359043591411841, 0.17999999999999999, -0.48539325842696635, 0.1511320754716981, -0.41347454610181561, 0.27620689655172415, -1.7143876337693222, 2.0950874679259903, -1}},}},
    {"standard-volume flows, normalised",
     {{"COMPBASIS", "StdVol-Flow"}},
     {},
     {{"QV_Eqn256", {0.00045204944697460614, 0.033187601704765562, -0.029542590629637488}, {"IN_F.Z(c)", "FVLSTDCR(BENZENE)", "VLSTDC(BENZENE)", "FVLSTDCR(TOLUENE)", "VLSTDC(TOLUENE)", "FVLSTDCR(ETHANOL)", "VLSTDC(ETHANOL)", "VLSTDC(c)", "FVLSTDCR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.56718282368249839, 0.23000000000000004, -0.33595505617977539, 0.19311320754716982, -0.3825827696689213, 0.35293103448275859, -1.0344530321046375, 1.4657533645727485, -1}},
      {"QV_Eqn290", {-0.028200000000000003, -0.022299999999999986, 0.074700000000000016}, {"FVLSTDCN(c)", "FVLSTD", "ZVLSTDN(c)"}},}},
    {"standard-volume flows",
     {{"COMPBASIS", "StdVol-Flow"}, {"TOTFLOWSPEC", "false"}},
     {},
     {{"QV_Eqn294", {-0.010000000000000009, -0.0099999999999999811, 0.069999999999999979}, {"FVLSTDCN(c)", "FVLSTDCR(c)"}},
      {"QV_Eqn295", {0.0099999999999998979}, {"FVLSTD", "FVLSTDCN(BENZENE)", "FVLSTDCN(TOLUENE)", "FVLSTDCN(ETHANOL)"}},}},
    {"standard-volume flows, true components",
     {{"COMPBASIS", "StdVol-Flow"}, {"TOTFLOWSPEC", "false"}, {"TRUECOMPS", "Yes"}},
     {},
     {{"QV_Eqn244", {-0.60000000000000053}, {"F", "F_T"}},
      {"QV_Eqn255", {-0.027907091737150322, 0.039942812863231286, -0.014757600169599344}, {"ZR_N(c)", "FVLSTDCR(BENZENE)", "VLSTDC(BENZENE)", "FVLSTDCR(TOLUENE)", "VLSTDC(TOLUENE)", "FVLSTDCR(ETHANOL)", "VLSTDC(ETHANOL)", "VLSTDC(c)", "FVLSTDCR(c)"}, {"BENZENE", "TOLUENE", "ETHANOL"}, {0.56718282368249839, 0.17999999999999999, -0.26292134831460678, 0.1511320754716981, -0.29941260234959055, 0.27620689655172415, -0.80957193816884665, 1.1471113287960639, -1}},
      {"QV_Eqn293", {0.089999999999999969}, {"FVLSTDR", "FVLSTDCR(BENZENE)", "FVLSTDCR(TOLUENE)", "FVLSTDCR(ETHANOL)"}},}},
};

// Concentrations, mass flows and fractions, the vapour mass fraction, the
// mixture densities and the connected inlet's derived flows; the assay and
// blend mixing under every composition basis, the outlet's reverse-flow
// composition, the standard-volume rows and the specified totals, row by
// row.
TEST(MaterialStreamEquations, DerivedQuantitiesWorkedByHand) {
  for (const WorkedConfiguration& k : kWorked) {
    SCOPED_TRACE(k.name);
    Subject stream(k.settings, k.connect, k.after);
    // A connected inlet has no specified fractions.
    for (const auto& [path, value] : kStreamValues)
      if (stream.problem.Find(path) != nullptr) stream.Value(path, value);
    // Has to follow the common values, which it replaces in part. With FR changed from 5.1 to
    // -2.3, statement 209 takes its second branch and gives -2.3 * 0.71 - 5.3 = -6.933, and the
    // three entries of the first branch are 0.
    for (const auto& [path, value] : k.values) stream.Value(path, value);
    std::vector<double> r, j;
    // Residuals and Jacobian are evaluated once for each configuration, after the last value is
    // set, and the statements below read from these two vectors.
    ASSERT_TRUE(stream.problem.Residuals(r)) << stream.problem.Error();
    ASSERT_TRUE(stream.problem.Jacobian(j)) << stream.problem.Error();
    for (const WorkedStatement& w : k.statements) {
      SCOPED_TRACE(w.label);
      // Ends the test if the count is off, because Row would otherwise return row 0 for a missing
      // label and the comparisons would be made with a foreign row.
      ASSERT_EQ(stream.Counts()[w.label], static_cast<int>(w.residuals.size()));
      for (std::size_t n = 0; n < w.residuals.size(); ++n) {
        const int row = stream.Row(w.label, static_cast<int>(n));
        // The tolerance is 1e-9 for residuals up to 1 in size and grows in proportion above that,
        // to about 5e-7 for the -502.3 of statement 218.
        EXPECT_NEAR(r[static_cast<std::size_t>(row)], w.residuals[n], 1e-9 * std::max(1.0, std::fabs(w.residuals[n])))
            << "row " << n;
        // Without members of its own a statement may have at most three rows, since n then indexes
        // kThree.
        const std::string& member = w.members.empty() ? kThree[n] : w.members[n];
        std::vector<std::string> expected, actual;
        // Taken by value because the text is changed in place, while the table must keep its "(c)"
        // for the next row.
        for (std::string c : w.columns) {
          if (const std::size_t at = c.find("(c)"); at != std::string::npos) c.replace(at, 3, "(" + member + ")");
          expected.push_back(c);
        }
        std::vector<double> values;
        for (std::size_t e = 0; e < j.size(); ++e)
          if (stream.problem.Pattern()[e].row == row) {
            actual.push_back(stream.problem.EntryName(e));
            values.push_back(j[e]);
          }
        EXPECT_EQ(actual, expected) << "row " << n;
        // The names are compared for each row, the values for the first one alone, and only where
        // the table gives them. Statements without values still have the order of their entries
        // checked by the comparison above.
        if (n != 0 || w.entries.empty()) continue;
        ASSERT_EQ(values.size(), w.entries.size());
        for (std::size_t e = 0; e < values.size(); ++e)
          EXPECT_NEAR(values[e], w.entries[e], w.tolerance * std::max(1.0, std::fabs(w.entries[e]))) << "entry " << e;
      }
    }
  }
  // The vapour mass fraction's entries: S(MWC IN_F.Z), then VFMR IN_F.Z(j)
  // and VFMR MWC(j), -MWV S(IN_F.Z), -VFR S(IN_F.Z), -VFR MWV for each j.
  Subject stream(Settings{});
  for (const auto& [path, value] : kStreamValues)
    if (stream.problem.Find(path) != nullptr) stream.Value(path, value);
  // The row is VFMR * S(MWC * IN_F.Z) - VFR * MWV * S(IN_F.Z), with 68.6423 for the first sum and
  // 0.97 for the second.
  const std::vector<double> entries = stream.Entries("QV_Eqn304");
  // For BENZENE the pair is 0.62 * 0.23 = 0.1426 for its molar weight and 0.62 * 78.11 = 48.4282
  // for its fraction. The second part gives -70.2 * 0.97 = -68.094 for VFR, -0.48 * 0.97 = -0.4656
  // for MWV and -0.48 * 70.2 = -33.696 for each fraction. The fractions thus have two entries
  // each, one from either sum.
  const std::vector<double> expected{68.6423, 0.1426, 48.4282, 0.2232, 57.1268, 0.2356, 28.5634,
                                     -68.094, -0.4656, -33.696, -33.696, -33.696};
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t e = 0; e < entries.size(); ++e) EXPECT_NEAR(entries[e], expected[e], 1e-9) << e;
}

}  // namespace
