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

struct Stream : ::testing::Test {
  QV_MATERIALSTREAM* model = new QV_MATERIALSTREAM;
  hlx::Problem problem{model};
  void SetUp() override {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    Give(kThree);
  }
  void Give(const std::vector<std::string>& names) {
    QV_StrSetValue members;
    for (const std::string& n : names) members += n.c_str();
    brindle::testing::GiveComponents(model, members);
  }
  void Set(const Settings& values) {
    std::string error;
    for (const auto& [path, value] : values) ASSERT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
  }
  void Connect(const char* port) {
    std::string error;
    ASSERT_TRUE(problem.ConnectPort(port, &error)) << error;
  }
  // The stream's own rows: labels in order.
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (const auto& r : problem.Rows())
      if (r.model == model) labels.push_back(r.label);
    return labels;
  }
  // The number of rows of each label.
  std::map<std::string, int> Counts() {
    std::map<std::string, int> counts;
    for (const auto& label : Labels()) ++counts[label];
    return counts;
  }
  // The global row of the k-th row labelled label.
  int Row(const std::string& label, int k = 0) {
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
  void SetValue(const char* path, double v) {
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
};

TEST_F(Stream, ConfigurationsCountTheirRowsAndPassTheEquationChecks) {
  for (const Configuration& k : kConfigurations) {
    SCOPED_TRACE(k.name);
    auto* fresh = new QV_MATERIALSTREAM;
    hlx::Problem p(fresh);
    QV_StrSetValue members;
    for (const std::string& n : kThree) members += n.c_str();
    brindle::testing::GiveComponents(fresh, members);
    ASSERT_EQ(p.Build(), 0) << p.Error();  // makes the globals the stream links to
    std::string error;
    for (const auto& [path, value] : k.settings) ASSERT_TRUE(p.SetValue(path, value, &error)) << path << ": " << error;
    for (const char* port : k.connect) ASSERT_TRUE(p.ConnectPort(port, &error)) << error;
    ASSERT_EQ(p.Build(), 0) << p.Error();
    brindle::testing::GiveComponents(fresh, members);  // the sub-models the build made
    ASSERT_EQ(p.Build(), 0) << p.Error();
    std::map<std::string, int> counts;
    int own = 0;
    for (const auto& r : p.Rows())
      if (r.model == fresh) {
        ++counts[r.label];
        ++own;
      }
    EXPECT_EQ(own, k.equations);
    EXPECT_EQ(fresh->m_LocalEqnCount, k.equations);
    for (const char* label : k.present) EXPECT_GT(counts[label], 0) << label;
    for (const char* label : k.absent) EXPECT_EQ(counts[label], 0) << label;
    brindle::testing::CheckEquations(p);
    brindle::testing::CheckLocalCounts(*fresh, p);
  }
}

}  // namespace
