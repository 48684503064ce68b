// How a build grows with a count that sizes an array of sub-models: a
// count N makes the index set 1..N and N parts of a few variables each.
// Doubling N should double the time and the properties made (Complexity
// reports O(N)); a count past the property budget is refused before
// anything is made, in a time that does not grow with it.
//
//   ./build/bench/array_size_bench --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "hlxexp/array.h"
#include "hlxexp/session.h"
#include "support/sized_parts.h"

namespace {

// Builds an owner of N parts; the properties it made per build.
void BuildParts(benchmark::State& state) {
  const long n = state.range(0);
  long made = 0;
  for (auto _ : state) {
    const long before = hlx::LiveProperties();
    auto* owner = new QV_SIZEOWNER(true);
    hlx::Problem problem(owner);
    std::string error;
    if (!problem.SetValue("N", std::to_string(n), &error) || problem.Build() != 0) {
      state.SkipWithError((error + problem.Error()).c_str());
      break;
    }
    made = hlx::LiveProperties() - before;
  }
  state.counters["properties"] = static_cast<double>(made);
  state.counters["per_part"] = static_cast<double>(made) / static_cast<double>(n);
  state.SetComplexityN(n);
}
// Up to the default budget of properties (about 5 properties a part).
BENCHMARK(BuildParts)->RangeMultiplier(2)->Range(1 << 8, 1 << 14)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// A count past the budget: refused before the parts are made.
void RefuseParts(benchmark::State& state) {
  const long n = state.range(0);
  for (auto _ : state) {
    auto* owner = new QV_SIZEOWNER(true);
    hlx::Problem problem(owner);
    std::string error;
    problem.SetValue("N", std::to_string(n), &error);
    if (problem.Build() == 0) {
      state.SkipWithError("a count past the budget was built");
      break;
    }
  }
}
BENCHMARK(RefuseParts)->Arg(1 << 19)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A user's set of N texts ("{M1,M2,...}"), read and held: the members are
// checked once each through the set's index (O(N)).
void TextSetMembers(benchmark::State& state) {
  const long n = state.range(0);
  std::string text = "{";
  for (long i = 0; i < n; ++i) text += (i == 0 ? "M" : ",M") + std::to_string(i);
  text += "}";
  // A set of a million members is past the default budget.
  hlx::SetPropertyBudget(hlx::kMaxSetMembers);
  auto* owner = new QV_SIZEOWNER(true);
  hlx::Problem problem(owner);
  for (auto _ : state) {
    std::string error;
    if (!problem.SetValue("NAMES", text, &error)) {
      state.SkipWithError(error.substr(0, 200).c_str());
      break;
    }
    state.PauseTiming();
    problem.SetValue("NAMES", "{}", &error);
    state.ResumeTiming();
  }
  hlx::SetPropertyBudget(0);
  state.SetComplexityN(n);
}
BENCHMARK(TextSetMembers)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
