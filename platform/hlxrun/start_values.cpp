// The runner's start values, set on the problem's unknowns before a solve.
#include "start_values.h"

#include <cmath>

#include "hlxexp/variable.h"
#include "time_rows.h"

namespace hlxrun {

void StartAtTheTime(hlx::Problem& problem) {
  if (problem.NeedsBuild() && problem.Build() != 0) return;
  for (int row = 0; row < static_cast<int>(problem.Rows().size()); ++row) {
    auto* variable = const_cast<QV_REALVARIABLE*>(GivenByTime(problem, row));
    if (variable == nullptr || !variable->IsSolverVariable()) continue;
    // Read again until the row's residual is 0: the right side read as the
    // variable less the residual may differ from it in the last digit.
    for (int pass = 0; pass < 3 && problem.EvaluateRow(row) != 0.0; ++pass) {
      const double value = RightSide(problem, row, variable, QV_REALVARIABLE::Time());
      if (!std::isfinite(value)) break;
      variable->SetCurrentValue(value);
    }
  }
}

}  // namespace hlxrun
