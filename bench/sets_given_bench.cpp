// The runner's check of --set values given twice (SetsGiven) over N values
// for sets: an owner of N parts, each with a set of its own, given one
// value each. A set's value reshapes the arrays over it, which the check
// must survive without looking up again the values before it: doubling N
// should double the time (Complexity reports O(N)).
//
//   ./build/bench/sets_given_bench --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "basalt/generic.h"
#include "checks.h"
#include "frame/assignments.h"
#include "frame/container.h"
#include "hlxexp/session.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"

#define QV_SETSPART_MEMBERS(M) M(Prop, QV_INTEGERSET, POINTS, nullptr)

class QV_SETSPART : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, SETSPART, QV_GENERICMODEL, QV_SETSPART_MEMBERS)
};

#define QV_SETSOWNER_MEMBERS(M)                  \
  M(Prop, QV_INTEGERPARAMETER0, N, nullptr)      \
  M(Prop, QV_INTEGERSET, QV_PARTS_SET1, nullptr) \
  M(Array, brindle::ArrayI<QV_SETSPART>, PARTS, nullptr, QV_PARTS_SET1)

class QV_SETSOWNER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, SETSOWNER, QV_GENERICMODEL, QV_SETSOWNER_MEMBERS)
};

template <>
struct brindle::Tables<QV_SETSPART> {
  static constexpr auto assignments = st::Assignments();
  static constexpr auto equations = st::Table();
};
template <>
struct brindle::Tables<QV_SETSOWNER> {
  using S = QV_SETSOWNER;
  static constexpr auto assignments =
      st::Assignments(st::InitSet(st::var(&S::QV_PARTS_SET1), [](S& s) { return QV_IntSetValue(1, (*s.N).fv()); }));
  static constexpr auto equations = st::Table();
};

BRINDLE_CONTAINER_DEFINITIONS(SETSPART, QV_SETSPART_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(SETSOWNER, QV_SETSOWNER_MEMBERS)

namespace {

// Checks N values for sets, PARTS(i).POINTS=1:2, each given as the runner
// gives it after its check (given once before the timing, so each pass
// sees the instance as the runner's would).
void SetValuesChecked(benchmark::State& state) {
  const long n = state.range(0);
  auto* owner = new QV_SETSOWNER(true);
  hlx::Problem problem(owner);
  std::string error;
  if (!problem.SetValue("N", std::to_string(n), &error) || problem.Build() != 0) {
    state.SkipWithError((error + problem.Error()).c_str());
    return;
  }
  std::vector<std::string> sets;
  for (long i = 1; i <= n; ++i) sets.push_back("PARTS(" + std::to_string(i) + ").POINTS=1:2");
  for (const std::string& set : sets) problem.SetValue(set.substr(0, set.find('=')), set.substr(set.find('=') + 1), &error);
  for (auto _ : state) {
    hlxrun::SetsGiven given(problem, sets);
    for (std::size_t i = 0; i < sets.size(); ++i)
      if (!given.Twice(i).empty()) {
        state.SkipWithError("a value was taken for one given twice");
        return;
      }
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(SetValuesChecked)->RangeMultiplier(2)->Range(2048, 8192)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
