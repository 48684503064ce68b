// Calls of declarations whose arguments are all scalars, over the
// procedure library "brindle".
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "procedures/call_model.h"

namespace call_model {

class ScalarCalls : public ::testing::Test {
 protected:
  void SetUp() override { hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER); }

  // The registered call of inputs `ins` with `nOut` fresh outputs at 0.
  template <class D>
  D* Make(const std::vector<In>& ins, int nOut) {
    outs.clear();
    for (int k = 0; k < nOut; ++k) outs.push_back(&m.Var(0.0));
    return m.Register<D>([&](auto& d) { Scalars(d, ins, outs); });
  }
  // The routine's values (outputs less residuals); rc its status.
  std::vector<double> Values(QV_ProcedureType& p, int& rc) {
    std::vector<double> r = Residuals(p, static_cast<int>(outs.size()), rc);
    for (std::size_t k = 0; k < r.size(); ++k) r[k] = outs[k]->fv() - r[k];
    return r;
  }
  double Value(QV_ProcedureType& p) {
    int rc = 0;
    const double v = Values(p, rc)[0];
    EXPECT_EQ(rc, 0);
    return v;
  }
  // The value of a call of one output made and released; its status in
  // `rc` when asked for, else expected to be success.
  template <class D>
  double Evaluate(const std::vector<In>& ins, int* rc = nullptr) {
    D* p = Make<D>(ins, 1);
    int r = 0;
    const double v = Values(*p, r)[0];
    p->Release();
    if (rc != nullptr)
      *rc = r;
    else
      EXPECT_EQ(r, 0);
    return v;
  }
  // The first output unit and the buffer size of a first pass over `ins`.
  template <class D>
  std::pair<int, int> Finalized(const std::vector<In>& ins, int nOut) {
    Probe<D> d = row_call::Make<Probe<D>>(false, 0, nullptr);
    std::vector<QV_NOTYPE*> o;
    for (int k = 0; k < nOut; ++k) o.push_back(&m.Var(0.0));
    Scalars(d, ins, o);
    EXPECT_EQ(d.LastArgument(), 0);
    return {d.GetOffset(D::InputArgs()), d.bufSize};
  }

  CallModel m;
  std::vector<QV_NOTYPE*> outs;
};

}  // namespace call_model
