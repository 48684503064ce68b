// A model that makes one call of a declaration over variables and texts of
// its own, as a model library's type does: a counting pass, then the
// pattern object with its two passes and its equations, then evaluations.
// Also the stand-in libraries' controls and a check of a call's Jacobian
// block against central differences of its residuals.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "fixtures/row_call.h"
#include "frame/procedures/procedure_template.h"
#include "hlxexp/parameter.h"
#include "support/row_scale.h"
#include "types/variables/variable_types.h"

namespace call_model {

// A declaration with its buffer size readable.
template <class D>
struct Probe : D {
  using D::D;
  using D::bufSize;
};

using row_call::RoutineCalls;

// Makes `names` the members of `list`, which a call of a listed declaration
// publishes around its routine call.
inline void UseComponents(QV_COMPONENTLISTNAME& list, const char* const* names, int n) {
  QV_StrSetValue members;
  for (int i = 0; i < n; ++i) members += names[i];
  const QV_Value value(members, 1);
  EXPECT_EQ(list.Assign(&value), QV_ASSIGNED);
}

class CallModel : public QV_ModelTypeEx {
 public:
  // A variable, a solver variable unless fixed.
  QV_NOTYPE& Var(double value, bool solver = true) {
    QV_NOTYPE& v = vars.emplace_back(true);
    v.SetValue(value);
    if (!solver) v.SPEC().SetSpec(QV_SPECFIXED);
    return v;
  }
  QV_STRINGPARAMETER& Text(const char* text) {
    QV_STRINGPARAMETER& p = texts.emplace_back(true);
    const QV_Value value(text, 0);
    EXPECT_EQ(p.Assign(&value), QV_ASSIGNED);
    return p;
  }

  // The counting pass of SetUpEquations: (non-zeros, equations added).
  template <class D, class Describe>
  std::pair<int, int> Count(Describe describe, QV_COMPONENTLISTNAME* list = nullptr) {
    D d = row_call::Make<D>(true, 0, list);
    describe(d);
    int eqns = 0;
    BeginSetUp();
    const int nz = d.NZAndEqnContribution(this, 1, eqns);
    return {nz, eqns};
  }

  // The pattern object, registered in group 1; null when it could not be
  // made. `equations` receives the number of equations registered.
  template <class D, class Describe>
  D* Register(Describe describe, QV_COMPONENTLISTNAME* list = nullptr) {
    D* d = new D(row_call::Make<D>(false, 0, list));
    if (d == nullptr) return nullptr;
    status = procedure_fixture::RegisterInPattern(*this, *d, describe, "Proc", 4711, 0, equations, rows, cols,
                                                  &lastArgument);
    return d;
  }

  std::deque<QV_NOTYPE> vars;
  std::deque<QV_STRINGPARAMETER> texts;
  std::vector<int> rows, cols;
  int equations = 0, status = 0, lastArgument = 0;
};

// A scalar input: a variable or parameter, or a constant text, real or
// integer.
using In = std::variant<QV_VarParam*, const char*, double, int>;

// The argument sequence of a declaration whose arguments are all scalars.
template <class D>
void Scalars(D& d, const std::vector<In>& ins, const std::vector<QV_NOTYPE*>& outs) {
  for (const In& in : ins) std::visit([&](auto x) {
      if constexpr (std::is_same_v<decltype(x), QV_VarParam*>)
        d.Argument(*x);
      else
        d.Argument(x);
    }, in);
  for (QV_NOTYPE* o : outs) d.Argument(*o);
}

// Residuals of a call (status in `rc`).
inline std::vector<double> Residuals(QV_ProcedureType& p, int n, int& rc) {
  std::vector<double> r(static_cast<std::size_t>(n), 0.0);
  int pos = 0;
  rc = p.Residuals(r.data(), pos);
  EXPECT_EQ(pos, n);
  return r;
}

// Checks the Jacobian block of a call with `outputs` equations over the
// solver variables `inputs` (in argument order) against central
// differences of its residuals, to `tol` relative to each row's scale.
inline void ExpectCentralDifferences(QV_ProcedureType& p, int outputs, const std::vector<QV_NOTYPE*>& inputs,
                                     double tol, const std::string& what) {
  const int width = 1 + static_cast<int>(inputs.size());
  int rc = 0;
  Residuals(p, outputs, rc);
  ASSERT_GE(rc, 0) << what;
  std::vector<double> j(static_cast<std::size_t>(outputs * width), -7.0);
  int pos = 0;
  ASSERT_GE(p.Jacobian(j.data(), pos), 0) << what;
  ASSERT_EQ(pos, outputs * width) << what;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    QV_NOTYPE& v = *inputs[k];
    const double x = v.fv(), h = 1e-5 * std::max(std::fabs(x), 1e-2);
    v.SetValue(x + h);
    const std::vector<double> up = Residuals(p, outputs, rc);
    v.SetValue(x - h);
    const std::vector<double> dn = Residuals(p, outputs, rc);
    v.SetValue(x);
    for (int r = 0; r < outputs; ++r) {
      const double scale = brindle::testing::RowScale(&j[static_cast<std::size_t>(r * width + 1)], inputs.size());
      const double fd = (up[static_cast<std::size_t>(r)] - dn[static_cast<std::size_t>(r)]) / (2 * h);
      EXPECT_NEAR(j[static_cast<std::size_t>(r * width + 1 + static_cast<int>(k))], fd,
                  brindle::testing::RowTolerance(scale, tol))
          << what << ": row " << r << ", input " << k;
    }
  }
  for (int r = 0; r < outputs; ++r) EXPECT_EQ(j[static_cast<std::size_t>(r * width)], 1.0) << what;
}

// What a declaration class answers: its names, level, byte tables and
// policies.
struct Expected {
  const char* routine;
  const char* library;
  int level;
  std::vector<int> types, dims, written;
  bool preset = false, postset = false, always = false, derivatives = false, list = false, precall = false;
};

template <class D, const auto& Row>
void ExpectDeclaration(const Expected& e, const char* name) {
  const auto digits = [](const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += std::to_string(x);
    return s;
  };
  const int inputs = static_cast<int>(e.written.size());
  row_call::ExpectFacts(row_call::FactsOf<D, Row>(3),
                        {.routine = e.routine, .library = e.library, .level = e.level, .nIn = inputs,
                         .nOut = static_cast<int>(e.types.size()) - inputs, .types = digits(e.types),
                         .dims = digits(e.dims), .isVar = digits(e.written), .listed = e.list, .noList = !e.list,
                         .preset = e.preset, .postset = e.postset, .always = e.always, .derivatives = e.derivatives,
                         .precall = e.precall, .postcall = false, .cConvention = false, .mode = 3},
                        name);
}

}  // namespace call_model
