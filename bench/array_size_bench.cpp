// How a build grows with a count that sizes an array of sub-models: a
// count N makes the index set 1..N and N parts of a few variables each.
// Doubling N should double the time and the properties made (Complexity
// reports O(N)); a count past the property budget is refused before
// anything is made, in a time that does not grow with it. So should the
// material stream's intervals of its size distributions (NINTERVALSCI, the
// stream of solid substreams "MCINCPSD") and an integer set given member by
// member: each run's counter "per_doubling" is its time (processor time)
// over the time of half its size (about 2 where the cost is linear).
//
//   ./build/bench/array_size_bench --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <map>
#include <string>

#include "hlxexp/array.h"
#include "hlxexp/parameter.h"
#include "hlxexp/session.h"
#include "streams/material_stream.h"
#include "support/components.h"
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

// The mean time of a run of one benchmark at a size, kept to compare the
// next size with.
double PerDoubling(const char* name, long n, double seconds) {
  static std::map<std::pair<std::string, long>, double> times;
  times[{name, n}] = seconds;
  const auto half = times.find({name, n / 2});
  return half == times.end() || half->second <= 0 ? 0 : seconds / half->second;
}

// The processor time of this thread, which a busy machine does not
// stretch.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Times each iteration's work in processor time (not what undoes it after,
// nor a first run that loads what any size needs) and reports the ratio to
// half the size.
template <class Work, class Undo>
void TimeDoubling(benchmark::State& state, const char* name, Work&& work, Undo&& undo) {
  if (!work()) return;
  undo();
  double total = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    if (!work()) break;
    const double seconds = ThreadSeconds() - start;
    undo();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  const double mean = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
  state.counters["per_doubling"] = PerDoubling(name, state.range(0), mean);
  state.SetComplexityN(state.range(0));
}

// The material stream of one component and a solid substream with a size
// distribution, built with N intervals, as the runner builds it.
void StreamIntervals(benchmark::State& state) {
  const long n = state.range(0);
  QV_StrSetValue salt, benzene;
  salt += "NACL";
  benzene += "BENZENE";
  hlx::DefineComponentList("NC1", salt);
  hlx::DefineComponentList("CI1", salt);
  TimeDoubling(state, "StreamIntervals", [&] {
    auto* stream = new QV_MATERIALSTREAM;
    hlx::Problem problem(stream);
    std::string error;
    // The switches first; the intervals, a global, once a build has made it.
    const std::pair<std::string, std::string> values[] = {
        {"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MCINCPSD"}, {"NINTERVALSCI", std::to_string(n)}};
    for (int pass = 0; pass < 3; ++pass) {
      brindle::testing::GiveComponents(stream, benzene);  // the sub-models of the last build too
      for (const auto& [path, value] : values)
        if ((pass > 0 || path != "NINTERVALSCI") && !problem.SetValue(path, value, &error)) {
          state.SkipWithError(error.c_str());
          return false;
        }
      if (problem.Build() != 0) {
        state.SkipWithError(problem.Error().substr(0, 200).c_str());
        return false;
      }
    }
    return true;
  }, [] {});
  hlx::ClearComponentLists();
}
BENCHMARK(StreamIntervals)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->UseManualTime()->Complexity()->Unit(benchmark::kMillisecond);

// An integer set of N members given one by one, as the host stores a
// user's "0,1,...,N-1": read and held.
void IntegerSetMembers(benchmark::State& state) {
  const long n = state.range(0);
  std::string stored;
  for (long i = 0; i < n; ++i) stored += std::to_string(i) + '"';
  QV_INTEGERSET set;
  const auto give = [&](const QV_IntSetValue& members) {
    QV_Value v(members, 1u, 100u, 1);
    return set.Assign(&v) != QV_ASSIGNREJECTED;
  };
  TimeDoubling(
      state, "IntegerSetMembers",
      [&] {
        const bool given = give(QV_IntSetValue(stored.c_str())) && set.v().SetSize() == n;
        if (!given) state.SkipWithError("the set was not taken whole");
        return given;
      },
      [&] { give(QV_IntSetValue()); });
}
BENCHMARK(IntegerSetMembers)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->UseManualTime()->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
