// The equations that give a variable from the time alone, from the rows.
#include "time_rows.h"

#include <cstddef>
#include <vector>

#include "hlxexp/model.h"

namespace hlxrun {

// Recognises a row, stored operator first, whose left operand is a lone real variable and whose
// other side changes with time alone, so that the row's residual yields the variable without a
// solve.
const QV_REALVARIABLE* GivenByTime(const hlx::Problem& problem, int row) {
  const hlx::Problem::RowInfo& info = problem.Rows()[static_cast<std::size_t>(row)];
  const hlx::EquationRecord& record = info.model->Equations()[static_cast<std::size_t>(info.index)];
  const std::vector<hlx::ExprNode>& e = record.expr;
  // The size test must come before e[0] and e[1] are read.
  if (record.procedure || record.alternative >= 0 || e.size() < 3 || e[0].kind != hlx::ExprNode::Op ||
      (e[0].code != EOp_Minus && e[0].code != EOp_Plus) || e[1].kind != hlx::ExprNode::Variable)
    return nullptr;
  const auto* variable = dynamic_cast<const QV_REALVARIABLE*>(e[1].variable);
  if (variable == nullptr || dynamic_cast<const QV_Derivative*>(variable) != nullptr) return nullptr;
  bool timed = false;
  for (auto n = e.begin() + 2; n != e.end(); ++n) {
    timed = timed || (n->kind == hlx::ExprNode::Op && n->code == EOp_Time);
    if (n->kind != hlx::ExprNode::Variable) continue;
    const auto* read = dynamic_cast<const QV_REALVARIABLE*>(n->variable);
    // The variable on its own other side would make the row implicit.
    if (n->variable == variable || (read != nullptr && read->IsSolverVariable())) return nullptr;
  }
  return timed ? variable : nullptr;
}

// The variable enters with coefficient 1, so its present value cancels: at 5, a row v - 60 * t
// read at time 2 gives -115, and 5 + 115 = 120.
double RightSide(const hlx::Problem& problem, int row, const QV_REALVARIABLE* variable, double time) {
  return variable->NumericValue() - problem.EvaluateRowAt(row, time);
}

}  // namespace hlxrun
