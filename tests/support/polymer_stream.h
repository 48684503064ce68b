// A polymer stream in a problem of its own, as the tests of its equations
// drive it: the values given before each build, the rows of one group by
// label, a row's residual, entries and prefix tree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/session.h"
#include "streams/polymer_stream.h"
#include "support/components.h"

namespace brindle::testing {

using Names = std::vector<std::string>;
using Values = std::vector<std::pair<std::string, std::string>>;

// A polymer stream over the components with the values given before each
// of its two builds (the second gives its sub-models the list), its inlet
// connected or not.
struct PolymerStream {
  QV_POLYMERSTREAM* top = new QV_POLYMERSTREAM(true);
  hlx::Problem problem{top};

  // The second build is expected to give `built` (0, or -1 where the set-up
  // is refused).
  explicit PolymerStream(const Names& components, const Values& values = {}, bool connected = false,
                         int built = 0) {
    QV_StrSetValue list;
    for (const std::string& n : components) list += n.c_str();
    if (connected) {
      std::string error;
      EXPECT_TRUE(problem.ConnectPort("IN_F", &error)) << error;
    }
    for (int pass = 0; pass < 2; ++pass) {
      brindle::testing::GiveComponents(top, list);
      for (const auto& [path, value] : values) {
        std::string error;
        if (problem.Find(path) != nullptr) {
          EXPECT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
        }
      }
      // The first build makes the sub-models, which may need the list.
      const int result = problem.Build();
      if (pass == 1) {
        EXPECT_EQ(result, built) << problem.Error();
      }
    }
  }
  // The labels of the stream's own rows in group k.
  Names Group(int k) const {
    Names labels;
    for (const auto& r : problem.Rows())
      if (r.model == top && r.group == top->m_GroupBase + k) labels.push_back(r.label);
    return labels;
  }
  int Row(const std::string& label) const {
    for (std::size_t i = 0; i < problem.Rows().size(); ++i)
      if (problem.Rows()[i].model == top && problem.Rows()[i].label == label) return static_cast<int>(i);
    ADD_FAILURE() << "no row " << label;
    return -1;
  }
  // The entries of a row, as (column path, value).
  std::vector<std::pair<std::string, double>> Entries(int row) {
    std::vector<double> j;
    EXPECT_TRUE(problem.Jacobian(j)) << problem.Error();
    std::vector<std::pair<std::string, double>> entries;
    for (std::size_t k = 0; k < problem.Pattern().size(); ++k) {
      const auto& e = problem.Pattern()[k];
      if (e.row != row) continue;
      entries.emplace_back(e.column < 0 ? "#" : hlx::Problem::PathOf(problem.Columns()[static_cast<std::size_t>(e.column)], top), j[k]);
    }
    return entries;
  }
  double Residual(int row) {
    std::vector<double> r;
    EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
    return r[static_cast<std::size_t>(row)];
  }
  // The prefix tree of a row in the notation of its description: "=" the
  // difference, "SUM[" ... "]" a sum, "#" and the member a loop index.
  std::string Tree(const std::string& label) {
    const auto& row = problem.Rows()[static_cast<std::size_t>(Row(label))];
    std::string out;
    for (const auto& n : top->Equations()[static_cast<std::size_t>(row.index)].expr) {
      if (!out.empty()) out += ' ';
      char real[32];
      switch (n.kind) {
        case hlx::ExprNode::Op: {
          static const std::map<int, const char*> ops = {{20, "="}, {19, "+"}, {21, "*"}, {22, "/"},
                                                        {39, "ABS"}, {1, "EQ0"}, {44, "SUM["}, {0, "]"}};
          out += ops.count(n.code) != 0 ? ops.at(n.code) : std::to_string(n.code);
          break;
        }
        case hlx::ExprNode::Variable: out += hlx::Problem::PathOf(n.variable, top); break;
        case hlx::ExprNode::Integer: out += std::to_string(n.integer); break;
        case hlx::ExprNode::Real:
          std::snprintf(real, sizeof real, n.real == static_cast<int>(n.real) ? "%.1f" : "%g", n.real);
          out += real;
          break;
        case hlx::ExprNode::Text: out += n.text; break;
        case hlx::ExprNode::Index: out += '#' + std::to_string(n.integer); break;
      }
    }
    return out;
  }
  // Gives every variable of the problem a value of its own, from its path
  // alone: 0.3 + (h mod 1000003) / 700000, h the FNV-1a hash of the path
  // through the 64-bit finalizer of MurmurHash3, so that a table worked
  // apart from the code can name the same values.
  void Spread() {
    for (QV_VarParam* column : problem.Columns())
      if (auto* v = dynamic_cast<QV_REALVARIABLE*>(column)) v->SetValue(Spread(hlx::Problem::PathOf(column, top)));
  }
  static double Spread(const std::string& path) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char b : path) h = (h ^ b) * 0x100000001b3ull;
    h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdull;
    h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return 0.3 + static_cast<double>(h % 1000003) / 700000.0;
  }
  double Value(const char* path) { return dynamic_cast<QV_REALVARIABLE&>(*problem.Find(path)).fv(); }
  void Set(const char* path, double value) { dynamic_cast<QV_REALVARIABLE&>(*problem.Find(path)).SetValue(value); }
};

// One row worked apart from the code: its label, residual and (for the
// first instance of a label) its entries, column by column.
struct WorkedStreamRow {
  const char* label;
  double residual;
  std::vector<std::pair<const char*, double>> entries = {};
};

// The stream's rows of groups k1 to k2 numbered first to last, each group
// evaluated alone, against the table one by one in walk order.
inline void CheckWorkedRows(PolymerStream& s, int k1, int k2, int first, int last, const std::vector<WorkedStreamRow>& table) {
  auto near = [](double actual, double expected) {
    return std::fabs(actual - expected) <= 1e-9 * std::max(1e-6, std::fabs(expected));
  };
  std::size_t next = 0;
  for (int k = k1; k <= k2; ++k) {
    const int group = s.top->m_GroupBase + k;
    std::vector<double> r, j;
    ASSERT_TRUE(s.problem.Residuals(r, group)) << s.problem.Error();
    ASSERT_TRUE(s.problem.Jacobian(j, group)) << s.problem.Error();
    std::vector<std::vector<std::pair<std::string, double>>> entries(r.size());
    for (std::size_t e = 0; e < s.problem.Pattern().size(); ++e) {
      const auto& p = s.problem.Pattern()[e];
      entries[static_cast<std::size_t>(p.row)].emplace_back(
          p.column < 0 ? "#" : hlx::Problem::PathOf(s.problem.Columns()[static_cast<std::size_t>(p.column)], s.top),
          j[e]);
    }
    for (std::size_t row = 0; row < s.problem.Rows().size(); ++row) {
      const auto& info = s.problem.Rows()[row];
      if (info.model != s.top || info.group != group) continue;
      const int n = std::atoi(info.label.c_str() + 6);
      if (n < first || n > last) continue;
      if (next == table.size()) {
        ADD_FAILURE() << "a row beyond the table: " << info.label;
        return;
      }
      const WorkedStreamRow& w = table[next++];
      SCOPED_TRACE(std::string(w.label) + " #" + std::to_string(next));
      ASSERT_EQ(info.label, w.label);
      EXPECT_TRUE(near(r[row], w.residual)) << r[row] << " against " << w.residual;
      if (w.entries.empty()) continue;
      const auto& got = entries[row];
      ASSERT_EQ(got.size(), w.entries.size());
      for (std::size_t e = 0; e < got.size(); ++e) {
        EXPECT_EQ(got[e].first, w.entries[e].first) << "entry " << e;
        EXPECT_TRUE(near(got[e].second, w.entries[e].second))
            << got[e].first << ": " << got[e].second << " against " << w.entries[e].second;
      }
    }
  }
  EXPECT_EQ(next, table.size()) << "rows missing from " << first << " to " << last;
}

}  // namespace brindle::testing
