// Residuals and Jacobian of models written as statement tables, against the
// same equations written by hand: a model of a few thousand equations over
// one index, and a stream shaped like the material stream
// (synthetic_stream.h).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "basalt/generic.h"
#include "hlxexp/session.h"
#include "frame/container.h"
#include "support/variable_bank.h"
#include "synthetic_stream.h"
#include "types/variables/variable_types.h"

namespace {
constexpr int kSize = 1000;  // three equations per element
}

using BENCHBANK = brindle::testing::VariableBank<QV_POWER, kSize>;

// The one list feeds both the class body and BRINDLE_CONTAINER_DEFINITIONS below, so a member
// added or renamed here changes in both places.
#define QV_BENCHTABLE_MEMBERS(M) \
  M(Prop, QV_POWER, A, nullptr)  \
  M(Prop, QV_POWER, B, nullptr)  \
  M(Prop, BENCHBANK, X, nullptr) \
  M(Prop, BENCHBANK, Y, nullptr) \
  M(Prop, BENCHBANK, Z, nullptr)

class QV_BENCHTABLE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, BENCHTABLE, QV_GENERICMODEL, QV_BENCHTABLE_MEMBERS)
};

using namespace brindle::st;

// QV_BENCHHAND repeats these equations term by term, each residual being left side minus right
// side. A change to a statement here needs the same change in its SetUpEquations, Residuals and
// Jacobian, or the two timings no longer measure equal work.
template <>
struct brindle::Tables<QV_BENCHTABLE> {
  using S = QV_BENCHTABLE;
  static constexpr auto A = var(&S::A);
  static constexpr auto B = var(&S::B);
  // at<0> takes the bank's element at the index of the enclosing ForEach, the X(i) of the
  // hand-written loops.
  static constexpr auto X = var(at<0>(&S::X));
  static constexpr auto Y = var(at<0>(&S::Y));
  static constexpr auto Z = var(at<0>(&S::Z));
  static constexpr auto all = [](const S&) { return Range{1, kSize}; };
  static constexpr auto equations = Table(  //
      Group(ForEach(all, Eq(Y, X * Z + A))),
      Group(ForEach(all, Eq(Z * X / Y, B))),
      Group(ForEach(all, Eq(X, (1 - Y) * A))));
  static constexpr auto assignments = Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(BENCHTABLE, QV_BENCHTABLE_MEMBERS)

// The same equations, written by hand.
class QV_BENCHHAND : public QV_GENERICMODEL {
 public:
  QV_BENCHHAND() : QV_GENERICMODEL(false) {
    QV_GENERICMODEL::Construct();
    A.AddProperty(this, "A", nullptr, QV_DIRNONE, false);
    B.AddProperty(this, "B", nullptr, QV_DIRNONE, false);
    X.AddProperty(this, "X", nullptr, QV_DIRNONE, false);
    Y.AddProperty(this, "Y", nullptr, QV_DIRNONE, false);
    Z.AddProperty(this, "Z", nullptr, QV_DIRNONE, false);
  }
  // The order of the AddNonZero calls within a row fixes the order in which Jacobian must write,
  // since that method writes bare values without naming a variable. The rows hold 4, 4 and 3
  // entries, 11 per element.
  int SetUpEquations() override {
    int n = QV_GENERICMODEL::SetUpEquations();
    // Read after the base class has set up its own groups, so that the three groups here are
    // numbered on from its last one.
    m_GroupBase = m_stLastGroup;
    for (int i = 1; i <= kSize; ++i) {
      SetGroupLimits(m_GroupBase + 1);
      ++n;
      AddNonZero(&Y(i));
      AddNonZero(&X(i));
      AddNonZero(&Z(i));
      AddNonZero(&A);
    }
    for (int i = 1; i <= kSize; ++i) {
      SetGroupLimits(m_GroupBase + 2);
      ++n;
      AddNonZero(&Z(i));
      AddNonZero(&X(i));
      AddNonZero(&Y(i));
      AddNonZero(&B);
    }
    for (int i = 1; i <= kSize; ++i) {
      SetGroupLimits(m_GroupBase + 3);
      ++n;
      AddNonZero(&X(i));
      AddNonZero(&Y(i));
      AddNonZero(&A);
    }
    return SetLocalEqnCount(n);
  }
  // p goes on from where the base class stopped and rises by one per row, in the order
  // SetUpEquations declared them. The group argument only reaches the base class; the three loops
  // run whatever its value.
  int Residuals(double* r, int group, int pos) override {
    int p = QV_GENERICMODEL::Residuals(r, group, pos);
    const double a = A.fv(), b = B.fv();
    for (int i = 1; i <= kSize; ++i) r[p++] = Y(i).fv() - (X(i).fv() * Z(i).fv() + a);
    for (int i = 1; i <= kSize; ++i) r[p++] = Z(i).fv() * X(i).fv() / Y(i).fv() - b;
    for (int i = 1; i <= kSize; ++i) r[p++] = X(i).fv() - (1 - Y(i).fv()) * a;
    return p;
  }
  int Jacobian(double* v, int group, int pos) override {
    int p = QV_GENERICMODEL::Jacobian(v, group, pos);
    const double a = A.fv();
    for (int i = 1; i <= kSize; ++i) {
      const double x = X(i).fv(), z = Z(i).fv();
      // Derivatives of Y - (X * Z + A) by Y, X, Z and A: x = 2 and z = 3 give 1, -3, -2, -1.
      v[p++] = 1.0;
      v[p++] = -z;
      v[p++] = -x;
      v[p++] = -1.0;
    }
    for (int i = 1; i <= kSize; ++i) {
      const double x = X(i).fv(), y = Y(i).fv(), z = Z(i).fv();
      // Derivatives of Z * X / Y - B by Z, X, Y and B: x = 1, y = 2 and z = 3 give 0.5, 1.5,
      // -0.75, -1.
      v[p++] = x / y;
      v[p++] = z / y;
      v[p++] = -(z * x / (y * y));
      v[p++] = -1.0;
    }
    for (int i = 1; i <= kSize; ++i) {
      const double y = Y(i).fv();
      // Derivatives of X - (1 - Y) * A by X, Y and A; the two minus signs cancel in the Y entry.
      v[p++] = 1.0;
      v[p++] = a;
      v[p++] = -(1 - y);
    }
    return p;
  }
  QV_POWER A, B;
  BENCHBANK X, Y, Z;
  int m_GroupBase = 0;
};

namespace {

template <class Model>
struct Prepared {
  // Must stay declared before problem, which is initialised from it.
  Model* model = new Model;
  hlx::Problem problem{model};
  std::vector<double> out;
  Prepared() {
    problem.Build();
    // X runs from 1.001 to 2, Y from 2.001 to 3 and Z from 2.999 down to 2, so the division by Y
    // never meets zero.
    for (int i = 1; i <= kSize; ++i) {
      model->X(i).SetValue(1.0 + i * 1e-3);
      model->Y(i).SetValue(2.0 + i * 1e-3);
      model->Z(i).SetValue(3.0 - i * 1e-3);
    }
    // Sized for the Jacobian, 4 + 4 + 3 entries per element or 11000 in all; the 3000 residuals
    // fit in the same buffer.
    out.assign(11 * kSize, 0.0);  // entries of the three groups
  }
};

template <class Model>
void Residuals(benchmark::State& state) {
  Prepared<Model> p;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.model->Residuals(p.out.data(), 0, 0));
    // Makes the compiler treat the values in out as used, so that it cannot drop the stores being
    // timed.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 3 * kSize);
}

template <class Model>
void Jacobian(benchmark::State& state) {
  Prepared<Model> p;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.model->Jacobian(p.out.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  // Counts equations and not Jacobian entries, which keeps the rate in the same unit as that of
  // Residuals.
  state.SetItemsProcessed(state.iterations() * 3 * kSize);
}

// The synthetic stream, built once; the hand-written evaluation is checked
// against the table's before any timing.
template <class Model>
struct Synthetic {
  Model* model = new Model;
  hlx::Problem problem{model};
  std::vector<double> out;
  Synthetic() {
    if (!PrepareSyntheticStream(*model, problem)) Fail("the synthetic stream does not build: " + problem.Error());
    // The larger of the two counts, because residuals and Jacobian share the buffer.
    out.assign(static_cast<std::size_t>(std::max(problem.EquationCount(), problem.NonZeroCount())), 0.0);
    if constexpr (std::is_same_v<Model, QV_SYNTHHAND>) Compare();
  }
  // Callers rely on this not returning: none of them leaves its own function after a failed check.
  static void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
  }
  // Table and hand give the same residuals and Jacobian.
  void Compare() {
    for (bool values : {false, true}) {
      std::vector<double> hand, table(out.size(), 0.0);
      if (!(values ? problem.Jacobian(hand) : problem.Residuals(hand))) Fail(problem.Error());
      model->BeginEvaluation();
      // The qualified name bypasses the override in QV_SYNTHHAND and runs the table's version on
      // the same model at the same values.
      int p = values ? model->QV_SYNTHSTREAM::Jacobian(table.data(), 0, 0)
                     : model->QV_SYNTHSTREAM::Residuals(table.data(), 0, 0);
      if (p != static_cast<int>(hand.size())) Fail("the table wrote " + std::to_string(p) + " values");
      // The tolerance is absolute for table values up to 1 in size and relative above: a value of
      // 300 allows a difference of 3e-10.
      for (std::size_t i = 0; i < hand.size(); ++i)
        if (std::fabs(hand[i] - table[i]) > 1e-12 * std::max(1.0, std::fabs(table[i])))
          Fail(std::string(values ? "Jacobian" : "residual") + " " + std::to_string(i) + ": hand " +
               std::to_string(hand[i]) + ", table " + std::to_string(table[i]));
    }
  }
};

template <class Model>
void SyntheticResiduals(benchmark::State& state) {
  Synthetic<Model> p;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.model->Residuals(p.out.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * p.problem.EquationCount());
}

template <class Model>
void SyntheticJacobian(benchmark::State& state) {
  Synthetic<Model> p;
  for (auto _ : state) {
    // Lies inside the timed loop, so its cost counts for table and hand alike.
    p.model->BeginEvaluation();
    benchmark::DoNotOptimize(p.model->Jacobian(p.out.data(), 0, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * p.problem.EquationCount());
}

BENCHMARK_TEMPLATE(Residuals, QV_BENCHTABLE);
BENCHMARK_TEMPLATE(Residuals, QV_BENCHHAND);
BENCHMARK_TEMPLATE(Jacobian, QV_BENCHTABLE);
BENCHMARK_TEMPLATE(Jacobian, QV_BENCHHAND);
BENCHMARK_TEMPLATE(SyntheticResiduals, QV_SYNTHSTREAM);
BENCHMARK_TEMPLATE(SyntheticResiduals, QV_SYNTHHAND);
BENCHMARK_TEMPLATE(SyntheticJacobian, QV_SYNTHSTREAM);
BENCHMARK_TEMPLATE(SyntheticJacobian, QV_SYNTHHAND);

}  // namespace

BENCHMARK_MAIN();
