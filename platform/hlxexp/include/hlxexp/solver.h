// Solving a problem in the stand-in host: Newton's method over the free
// variables, with the Jacobian the models give.
//
// Host rules (stand-in engine):
// - The unknowns are the real variables among the problem's columns that
//   are free (IsSolverVariable) and occur in at least one equation of the
//   pattern; fixed variables and parameters keep their values. A free
//   variable that no equation contains (one a model only uses in another
//   configuration) is no unknown: it keeps its value and the report lists
//   it (inNoEquation). The problem is square when there are as many unknowns as
//   equations and every equation can be paired with an unknown it contains
//   (a maximum matching of the pattern). Otherwise the report names the
//   unknowns left without an equation (to be fixed) and the equations left
//   without an unknown (to be freed or dropped), and nothing is changed.
// - Each iteration evaluates the residuals r and the Jacobian J (entries of
//   one row and column summed), solves J d = -r by sparse LU, and takes the
//   step x + a d with a = 1, halved (at most 30 times) until the largest
//   absolute residual falls. A step never leaves a variable's bounds: it
//   stops at the bound.
// - It has converged when the largest absolute residual is at most the
//   tolerance. It fails, with a message, when the evaluation fails, the
//   Jacobian is singular, no step lowers the residual, or the iterations
//   run out; the variables then keep the last values reached.
#pragma once

#include <string>
#include <vector>

#include "hlxexp/api.h"
#include "hlxexp/session.h"

namespace hlx {

struct SolveOptions {
  int maxIterations = 50;
  double tolerance = 1e-10;
};

struct SolveIteration {
  int iteration;         // 0: the start
  double residual;       // largest absolute residual
  double step;           // largest absolute change of an unknown (0 at the start)
  double damping;        // the step factor taken (1 at the start)
};

struct SolveReport {
  bool converged = false;
  bool square = false;
  int unknowns = 0;
  int equations = 0;
  std::vector<std::string> unmatchedVariables;  // paths of unknowns without an equation
  std::vector<std::string> unmatchedEquations;  // labels of equations without an unknown
  std::vector<std::string> inNoEquation;        // paths of free variables that no equation contains
  std::vector<SolveIteration> iterations;
  std::string message;  // why it stopped, when it did not converge
};

HLXEXP_API SolveReport Solve(Problem& problem, const SolveOptions& options = {});

}  // namespace hlx
