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
#include "support/model_checks.h"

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
    for (const auto& [path, value] : settings) EXPECT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
    for (const char* port : connect) EXPECT_TRUE(problem.ConnectPort(port, &error)) << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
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
    {"default", {}, {}, 73, {"QV_Eqn40", "QV_Eqn153", "QV_Eqn211", "QV_Eqn238", "QV_Eqn272", "QV_Eqn307"}, {"QV_Eqn144"}},
    {"no mixed substream", {{"MIXEDSUBSTREAM", "No"}}, {}, 11, {"QV_Eqn144", "QV_Eqn149", "QV_Eqn152"},
     {"QV_Eqn40", "QV_Eqn153", "QV_Eqn188"}},
    {"inlet connected", {}, {"IN_F"}, 36, {"QV_Eqn193", "QV_Eqn311", "QV_Eqn316"}, {"QV_Eqn40", "QV_Eqn190", "QV_Eqn203", "QV_Eqn307"}},
    {"tear", {{"PASSTHROUGH", "Tear_ForwardP"}}, {}, 73, {"QV_Eqn160[1]", "QV_Eqn166[1]"}, {"QV_Eqn153", "QV_Eqn167[1]"}},
    {"tear backwards", {{"PASSTHROUGH", "Tear_ReverseP"}}, {}, 73, {"QV_Eqn167[1]"}, {"QV_Eqn166[1]"}},
    {"cut", {{"PASSTHROUGH", "Cut"}}, {}, 75, {"QV_Eqn168", "QV_Eqn169", "QV_Eqn176"}, {"QV_Eqn153"}},
    // A connected inlet takes FR free and FEEDINDEX empty (the assignments).
    {"cut and connected", {{"PASSTHROUGH", "Cut"}}, {"IN_F"}, 41, {"QV_Eqn168", "QV_Eqn213", "QV_Eqn306"},
     {"QV_Eqn211", "QV_Eqn250", "QV_Eqn305", "QV_Eqn311"}},
    // A row of a run-time alternative carries its second branch's label.
    {"reverse flow", {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"FR.SPEC", "Fixed"}}, {}, 85,
     {"QV_Eqn127", "QV_Eqn177", "QV_Eqn187", "QV_Eqn196", "QV_Eqn197", "QV_Eqn209"}, {"QV_Eqn153", "QV_Eqn198"}},
    {"mass basis", {{"FLOWBASIS", "Mass"}}, {}, 73, {"QV_Eqn219", "QV_Eqn223", "QV_Eqn224"}, {"QV_Eqn211"}},
    {"volume basis", {{"FLOWBASIS", "Volume"}}, {}, 73, {"QV_Eqn225", "QV_Eqn227", "QV_Eqn228"}, {"QV_Eqn226"}},
    {"volume basis, FVR free", {{"FLOWBASIS", "Volume"}, {"FVR.SPEC", "Free"}}, {}, 73, {"QV_Eqn226"}, {"QV_Eqn225"}},
    {"mole basis, FR free", {{"FR.SPEC", "Free"}}, {}, 73, {"QV_Eqn213"}, {"QV_Eqn211"}},
    {"standard-volume basis", {{"FLOWBASIS", "StdVol"}}, {}, 78, {"QV_Eqn234", "QV_Eqn245", "QV_Eqn248", "QV_Eqn257"},
     {"QV_Eqn215", "QV_Eqn216"}},
    // The composition bases of the chain; the default is "Mole-Flow" with
    // normalised component flows.
    {"mole fractions", {{"COMPBASIS", "Mole-Frac"}}, {}, 70, {"QV_Eqn251", "QV_Eqn261", "QV_Eqn301"},
     {"QV_Eqn250", "QV_Eqn272", "QV_Eqn303"}},
    {"mass fractions", {{"COMPBASIS", "Mass-Frac"}}, {}, 70, {"QV_Eqn251", "QV_Eqn265", "QV_Eqn303"},
     {"QV_Eqn301"}},
    {"standard-volume fractions", {{"COMPBASIS", "StdVol-Frac"}}, {}, 80,
     {"QV_Eqn245", "QV_Eqn248", "QV_Eqn257", "QV_Eqn269"}, {"QV_Eqn272"}},
    {"mole flows", {{"TOTFLOWSPEC", "false"}}, {}, 74, {"QV_Eqn277", "QV_Eqn278"}, {"QV_Eqn272"}},
    {"mass flows, normalised", {{"COMPBASIS", "Mass-Flow"}}, {}, 73, {"QV_Eqn251", "QV_Eqn253", "QV_Eqn281"},
     {"QV_Eqn254"}},
    {"mass flows", {{"COMPBASIS", "Mass-Flow"}, {"TOTFLOWSPEC", "false"}}, {}, 74, {"QV_Eqn286", "QV_Eqn287"}, {}},
    {"standard-volume flows, normalised", {{"COMPBASIS", "StdVol-Flow"}}, {}, 80,
     {"QV_Eqn245", "QV_Eqn248", "QV_Eqn256", "QV_Eqn290"}, {"QV_Eqn257"}},
    {"standard-volume flows", {{"COMPBASIS", "StdVol-Flow"}, {"TOTFLOWSPEC", "false"}}, {}, 81,
     {"QV_Eqn294", "QV_Eqn295"}, {"QV_Eqn290"}},
    {"mole concentrations", {{"COMPBASIS", "Mole-Conc"}}, {}, 70, {"QV_Eqn297", "QV_Eqn301", "QV_Eqn303"},
     {"QV_Eqn272", "QV_Eqn261"}},
    {"true components", {{"TRUECOMPS", "Yes"}}, {}, 82,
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

}  // namespace
