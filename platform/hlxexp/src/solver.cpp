#include "hlxexp/solver.h"

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace hlx {
namespace {

double Largest(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::isnan(x) || std::isnan(m) ? std::nan("") : std::max(m, std::fabs(x));
  return m;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// Pairs equations with unknowns they contain (augmenting paths); answers
// the unknown of each equation, -1 where there is none.
std::vector<int> Match(const std::vector<std::vector<int>>& unknownsOf, int unknowns) {
  std::vector<int> equationOf(static_cast<std::size_t>(unknowns), -1);
  std::vector<int> unknownOf(unknownsOf.size(), -1);
  std::vector<int> seen(static_cast<std::size_t>(unknowns), -1);
  std::function<bool(int, int)> augment = [&](int row, int round) {
    for (int u : unknownsOf[static_cast<std::size_t>(row)]) {
      if (seen[static_cast<std::size_t>(u)] == round) continue;
      seen[static_cast<std::size_t>(u)] = round;
      int& holder = equationOf[static_cast<std::size_t>(u)];
      if (holder < 0 || augment(holder, round)) {
        holder = row;
        unknownOf[static_cast<std::size_t>(row)] = u;
        return true;
      }
    }
    return false;
  };
  for (int row = 0; row < static_cast<int>(unknownsOf.size()); ++row) augment(row, row);
  return unknownOf;
}

}  // namespace

SolveReport Solve(Problem& problem, const SolveOptions& options) {
  SolveReport report;
  if (problem.NeedsBuild() && problem.Build() != 0) {
    report.message = "the problem could not be built: " + problem.Error();
    return report;
  }
  // The unknowns (free real variables that some equation contains), and
  // their place among the columns; free ones in no equation stay as they are.
  std::vector<bool> inEquation(problem.Columns().size(), false);
  // Entries without a column (globals, loop indices) are no unknowns.
  for (const PatternEntry& e : problem.Pattern())
    if (e.column >= 0) inEquation[static_cast<std::size_t>(e.column)] = true;
  std::vector<QV_REALVARIABLE*> unknowns;
  std::vector<int> unknownOfColumn(problem.Columns().size(), -1);
  for (std::size_t c = 0; c < problem.Columns().size(); ++c) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Columns()[c]);
    if (v == nullptr || !v->IsSolverVariable()) continue;
    if (!inEquation[c]) {
      report.inNoEquation.push_back(Problem::PathOf(v, problem.Top()));
      continue;
    }
    unknownOfColumn[c] = static_cast<int>(unknowns.size());
    unknowns.push_back(v);
  }
  const int n = static_cast<int>(unknowns.size());
  const int rows = problem.EquationCount();
  report.unknowns = n;
  report.equations = rows;

  std::vector<std::vector<int>> unknownsOf(static_cast<std::size_t>(rows));
  for (const PatternEntry& e : problem.Pattern()) {
    if (e.column < 0) continue;
    const int u = unknownOfColumn[static_cast<std::size_t>(e.column)];
    if (u >= 0) unknownsOf[static_cast<std::size_t>(e.row)].push_back(u);
  }
  const std::vector<int> matched = Match(unknownsOf, n);
  std::vector<bool> used(static_cast<std::size_t>(n), false);
  for (int row = 0; row < rows; ++row) {
    const int u = matched[static_cast<std::size_t>(row)];
    if (u >= 0)
      used[static_cast<std::size_t>(u)] = true;
    else
      report.unmatchedEquations.push_back("row " + std::to_string(row) + " " +
                                          problem.Rows()[static_cast<std::size_t>(row)].label);
  }
  for (int u = 0; u < n; ++u)
    if (!used[static_cast<std::size_t>(u)])
      report.unmatchedVariables.push_back(Problem::PathOf(unknowns[static_cast<std::size_t>(u)], problem.Top()));
  report.square = report.unmatchedEquations.empty() && report.unmatchedVariables.empty();
  if (!report.square) {
    report.message = "the problem is not square: " + std::to_string(rows) + " equations, " + std::to_string(n) +
                     " free variables";
    return report;
  }

  std::vector<double> r, j;
  auto evaluate = [&](double& norm) {
    if (!problem.Residuals(r)) return false;
    norm = Largest(r);
    return true;
  };
  double norm = 0.0;
  if (!evaluate(norm)) {
    report.message = "the residuals could not be evaluated: " + problem.Error();
    return report;
  }
  report.iterations.push_back({0, norm, 0.0, 1.0});
  Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
  for (int k = 1;; ++k) {
    if (norm <= options.tolerance) {
      report.converged = true;
      return report;
    }
    if (std::isnan(norm)) {
      report.message = "a residual is not a number";
      return report;
    }
    if (k > options.maxIterations) {
      report.message = "no convergence after " + std::to_string(options.maxIterations) +
                       " iterations: largest residual " + Number(norm);
      return report;
    }
    if (!problem.Jacobian(j)) {
      report.message = "the Jacobian could not be evaluated: " + problem.Error();
      return report;
    }
    std::map<std::pair<int, int>, double> summed;
    for (std::size_t e = 0; e < problem.Pattern().size(); ++e) {
      if (problem.Pattern()[e].column < 0) continue;
      const int u = unknownOfColumn[static_cast<std::size_t>(problem.Pattern()[e].column)];
      if (u >= 0) summed[{problem.Pattern()[e].row, u}] += j[e];
    }
    std::vector<Eigen::Triplet<double>> triplets;
    for (const auto& [at, value] : summed) triplets.emplace_back(at.first, at.second, value);
    Eigen::SparseMatrix<double> J(rows, n);
    J.setFromTriplets(triplets.begin(), triplets.end());
    J.makeCompressed();
    lu.compute(J);
    if (lu.info() != Eigen::Success) {
      report.message = "the Jacobian is singular at iteration " + std::to_string(k);
      return report;
    }
    Eigen::VectorXd rhs(rows);
    for (int i = 0; i < rows; ++i) rhs[i] = -r[static_cast<std::size_t>(i)];
    const Eigen::VectorXd d = lu.solve(rhs);
    if (lu.info() != Eigen::Success || !d.allFinite()) {
      report.message = "the Newton step could not be solved at iteration " + std::to_string(k);
      return report;
    }
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int u = 0; u < n; ++u) x[static_cast<std::size_t>(u)] = unknowns[static_cast<std::size_t>(u)]->fv();
    double a = 1.0, next = norm, step = 0.0;
    bool lower = false;
    for (int halvings = 0; halvings <= 30 && !lower; ++halvings, a *= 0.5) {
      step = 0.0;
      for (int u = 0; u < n; ++u) {
        QV_REALVARIABLE* v = unknowns[static_cast<std::size_t>(u)];
        const double from = x[static_cast<std::size_t>(u)];
        const double to = std::clamp(from + a * d[u], v->QV_LOWERValue(), v->QV_UPPERValue());
        step = std::max(step, std::fabs(to - from));
        v->SetValue(to);
      }
      lower = evaluate(next) && !std::isnan(next) && next < norm;
      if (lower) break;
    }
    if (!lower) {
      for (int u = 0; u < n; ++u) unknowns[static_cast<std::size_t>(u)]->SetValue(x[static_cast<std::size_t>(u)]);
      evaluate(norm);
      report.message = "no step lowers the largest residual " + Number(norm) + " at iteration " + std::to_string(k);
      return report;
    }
    norm = next;
    report.iterations.push_back({k, norm, step, a});
  }
}

}  // namespace hlx
