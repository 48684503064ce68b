// The runner's start values, set on the problem's unknowns before a solve.
#include "start_values.h"

#include <cmath>

#include "checks.h"
#include "flashcheck.h"
#include "hlxexp/variable.h"
#include "time_rows.h"

namespace hlxrun {

// Goes through the rows in order and writes each unknown as it is found, so a later row is
// evaluated with the values set before it. A failed build returns with no unknown changed.
void StartAtTheTime(hlx::Problem& problem) {
  if (problem.NeedsBuild() && problem.Build() != 0) return;
  for (int row = 0; row < static_cast<int>(problem.Rows().size()); ++row) {
    auto* variable = const_cast<QV_REALVARIABLE*>(GivenByTime(problem, row));
    if (variable == nullptr || !variable->IsSolverVariable()) continue;
    // Read again until the residual is 0 (the last digit may differ).
    for (int pass = 0; pass < 3 && problem.EvaluateRow(row) != 0.0; ++pass) {
      const double value = RightSide(problem, row, variable, QV_REALVARIABLE::Time());
      // A right side that is infinite or NaN is not written: the unknown keeps the value it had.
      if (!std::isfinite(value)) break;
      variable->SetCurrentValue(value);
    }
  }
}

void SolveFromFreeWaterState(hlx::Problem& problem, const QV_StrSetValue& components,
                             const std::vector<std::pair<QV_REALVARIABLE*, double>>& start, hlx::SolveReport* solved) {
  if (solved->converged || solved->attempts.empty()) return;
  // Read before the start values go back in, so that a second solve that fails can leave the
  // unknowns where the first one ended.
  const std::vector<std::pair<QV_REALVARIABLE*, double>> end = UnknownValues(problem);
  // The start goes in before the state is computed and laid over it; an unknown the state does not
  // list is solved from its start value, not from where the failed solve left it.
  for (const auto& [v, value] : start) v->SetValue(value);
  const std::vector<std::pair<QV_REALVARIABLE*, double>> state = FreeWaterStart(problem, components);
  for (const auto& [v, value] : state) v->SetValue(value);
  hlx::SolveReport again = state.empty() ? hlx::SolveReport() : hlx::Solve(problem);
  if (!again.converged) {
    for (const auto& [v, value] : end) v->SetValue(value);
    return;
  }
  FollowFirst(
      solved, std::move(again),
      [](const std::string& method) {
        return method + ", its liquid and free water started at the property system's state";
      },
      true);
}

void FollowFirst(hlx::SolveReport* first, hlx::SolveReport again,
                 const std::function<std::string(const std::string&)>& named, bool taken) {
  const int before = static_cast<int>(first->attempts.size());
  for (hlx::SolveAttempt& attempt : again.attempts) attempt.method = named(attempt.method);
  // Attempts of the second solve follow the first's, so its iterations shift with them: after 2
  // earlier attempts, an iteration of attempt 1 belongs to attempt 3.
  for (hlx::SolveIteration& iteration : again.iterations) iteration.attempt += before;
  std::vector<hlx::SolveAttempt> attempts = std::move(first->attempts);
  attempts.insert(attempts.end(), again.attempts.begin(), again.attempts.end());
  std::vector<hlx::SolveIteration> iterations = std::move(first->iterations);
  iterations.insert(iterations.end(), again.iterations.begin(), again.iterations.end());
  const int failed = first->failedTrials + again.failedTrials;
  // Replaces the whole report, lists and count included, so the joined ones are built before this
  // and put back after it.
  if (taken) *first = std::move(again);
  first->attempts = std::move(attempts);
  first->iterations = std::move(iterations);
  first->failedTrials = failed;
}

std::vector<std::string> WithoutStarts(const hlx::Problem& problem, const std::vector<std::string>& arguments,
                                       std::string* starts) {
  std::vector<std::string> out;
  starts->clear();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // A last "--set" with nothing after it gives an empty text, finds no variable and is kept as
    // an argument.
    const std::string set = a == "--set" && i + 1 < arguments.size() ? arguments[i + 1] : "";
    // For "A=3" this looks up "A"; without "=" the whole text is the path.
    const auto* v =
        dynamic_cast<const QV_REALVARIABLE*>(set.empty() ? nullptr : problem.Find(set.substr(0, set.find('='))));
    if (v == nullptr || !v->IsSolverVariable()) {
      out.push_back(a);
      continue;
    }
    *starts += (starts->empty() ? "" : " ") + SetsText({set});
    // Steps over the value too, so that neither half of the pair reaches the result.
    ++i;
  }
  return out;
}

}  // namespace hlxrun
