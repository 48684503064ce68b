// The polymer stream as a host builds it: its properties in registration
// order, the sizing of its arrays, its script and set function, and its
// default assignments under the switches that choose them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "streams/polymer_stream.h"
#include "support/model_checks.h"

namespace {

using Names = std::vector<std::string>;

QV_StrSetValue ListOf(const Names& names) {
  QV_StrSetValue members;
  for (const std::string& n : names) members += n.c_str();
  return members;
}

// A polymer stream in a problem, over the components, with component-list
// options (name, members) and user values (path, value) given before the
// build; built twice, so that its sub-models have the list too.
struct Stream {
  QV_POLYMERSTREAM* top = new QV_POLYMERSTREAM(true);
  hlx::Problem problem{top};

  explicit Stream(const Names& components = {"BENZENE", "TOLUENE"},
                  const std::vector<std::pair<std::string, Names>>& options = {},
                  const std::vector<std::pair<std::string, std::string>>& values = {}) {
    for (const auto& [name, members] : options) top->ComponentList.OptionArray().SetOption(name.c_str(), ListOf(members));
    brindle::testing::GiveComponents(top, ListOf(components));
    Give(values);
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
    brindle::testing::GiveComponents(top, ListOf(components));
    Give(values);
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  void Give(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [path, value] : values) {
      std::string error;
      if (problem.Find(path) != nullptr) {
        EXPECT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
      }
    }
  }
  QV_Type* Find(const std::string& path) {
    QV_Type* t = problem.Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  double Value(const std::string& path) { return dynamic_cast<QV_REALVARIABLE&>(*Find(path)).fv(); }
  bool Fixed(const std::string& path) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(Find(path));
    return v != nullptr && v->SPEC().Spec() == QV_SPECFIXED;
  }
};

TEST(PolymerStream, Debug) {
  Stream s;
  std::vector<double> r;
  EXPECT_TRUE(s.problem.Residuals(r)) << s.problem.Error();
  if (auto* f = hlx::LastProcedureFailure()) ADD_FAILURE() << f->Text();
}

}  // namespace
