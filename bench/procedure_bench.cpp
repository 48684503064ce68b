// Procedure calls: what a model evaluation costs in routine calls and time.
// Residuals then Jacobian at one point calls the routine once with analytic
// derivatives, and 1 + (solver inputs) times with finite differences (for
// the flash over n = 3 components, n + 2 = 5 solver inputs: 6 calls); the
// counter "calls" gives the routine calls per evaluation. Residuals alone
// gives the cost of one value call, against which the derivative call of
// the analytic path compares.
#include <benchmark/benchmark.h>

#include "fixtures/flash_call.h"

namespace {

using namespace flash_fixture;

template <class D, bool withJacobian>
void Evaluate(benchmark::State& state) {
  hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
  FlashModel m;
  int count = 0;
  D* f = m.Register<D>(count);
  std::vector<double> r(9), j(9 * 6);
  const int before = RoutineCalls();
  long evaluations = 0;
  for (auto _ : state) {
    m.T.SetValue(evaluations % 2 == 0 ? 80.0 : 80.5);  // a new point each time
    int pos = 0;
    benchmark::DoNotOptimize(f->Residuals(r.data(), pos));
    if (withJacobian) {
      pos = 0;
      benchmark::DoNotOptimize(f->Jacobian(j.data(), pos));
    }
    ++evaluations;
  }
  state.counters["calls"] = static_cast<double>(RoutineCalls() - before) / static_cast<double>(evaluations);
  f->Release();
}

void ResidualsThenAnalyticJacobian(benchmark::State& state) { Evaluate<FlashAnalytic, true>(state); }
void ResidualsThenFiniteDifferenceJacobian(benchmark::State& state) { Evaluate<Flash, true>(state); }
void ResidualsAlone(benchmark::State& state) { Evaluate<Flash, false>(state); }

BENCHMARK(ResidualsThenAnalyticJacobian);
BENCHMARK(ResidualsThenFiniteDifferenceJacobian);
BENCHMARK(ResidualsAlone);

}  // namespace

BENCHMARK_MAIN();
