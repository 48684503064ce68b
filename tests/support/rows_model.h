// A model of rows a test or benchmark chooses: each row's residual and its
// derivatives by the unknowns it lists, as functions of all the unknowns.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "types/variables/variable_types.h"

// Rows over unknowns named A, B, C, ... (U26, U27, ... past Z), each
// row's residual and its derivatives by the unknowns it lists, in that
// order, given as functions of all the unknowns' values.
struct Row {
  const char* label;
  std::vector<int> of;
  std::function<double(const std::vector<double>&)> r;
  std::function<std::vector<double>(const std::vector<double>&)> d;
};

class QV_ROWS : public QV_GENERICMODEL {
 public:
  QV_ROWS(int unknowns, std::vector<Row> rows)
      : QV_GENERICMODEL(false), m_unknowns(static_cast<std::size_t>(unknowns)), m_rows(std::move(rows)) {
    QV_GENERICMODEL::Construct();
    for (std::size_t u = 0; u < m_unknowns.size(); ++u)
      m_unknowns[u].AddProperty(this, Name(u).c_str(), nullptr, QV_DIRNONE, false);
  }
  int SetUpEquations() override {
    int n = QV_GENERICMODEL::SetUpEquations();
    m_group = m_stLastGroup + 1;
    SetGroupLimits(m_group);
    for (const Row& row : m_rows)
      for (int u : row.of) AddNonZero(&Unknown(u));
    return SetLocalEqnCount(n + static_cast<int>(m_rows.size()));
  }
  int JacPattern(int*& rows, int*& cols, QV_EquationType** e) override {
    ResetExpressions();
    int n = QV_GENERICMODEL::JacPattern(rows, cols, e);
    for (const Row& row : m_rows) {
      AddEquation(row.label, n, m_group);
      for (int u : row.of) AddTerm(&Unknown(u), rows, cols, n - 1);
    }
    return n;
  }
  int Residuals(double* r, int group, int pos) override {
    pos = QV_GENERICMODEL::Residuals(r, group, pos);
    const std::vector<double> x = Values();
    for (const Row& row : m_rows) r[pos++] = row.r(x);
    return pos;
  }
  int Jacobian(double* v, int group, int pos) override {
    pos = QV_GENERICMODEL::Jacobian(v, group, pos);
    const std::vector<double> x = Values();
    for (const Row& row : m_rows)
      for (double d : row.d(x)) v[pos++] = d;
    return pos;
  }
  QV_NOTYPE& Unknown(int u) { return m_unknowns[static_cast<std::size_t>(u)]; }

 private:
  static std::string Name(std::size_t u) {
    return u < 26 ? std::string(1, static_cast<char>('A' + u)) : "U" + std::to_string(u);
  }
  std::vector<double> Values() {
    std::vector<double> x;
    for (QV_NOTYPE& v : m_unknowns) x.push_back(v.fv());
    return x;
  }
  std::vector<QV_NOTYPE> m_unknowns;
  std::vector<Row> m_rows;
  int m_group = 0;
};


// A closed loop of k unknowns, x_i - x_(i+1) = 0 round it, whose amount
// nothing fixes: one singular block.
inline std::vector<Row> ClosedLoop(int k) {
  std::vector<Row> rows;
  for (int i = 0; i < k; ++i) {
    const int next = (i + 1) % k;
    rows.push_back({"Loop", {i, next}, [i, next](const std::vector<double>& x) { return x[i] - x[next]; },
                    [](const std::vector<double>&) { return std::vector<double>{1.0, -1.0}; }});
  }
  return rows;
}
