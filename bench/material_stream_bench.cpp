// Residuals and Jacobian of the material stream with its defaults (the
// two-phase flash selected, neither port connected) at 5 and 20
// components: the stream's own evaluation, its two procedure calls
// included, its main group alone, and the two calls alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "material_stream_hand.h"
#include "streams/material_stream.h"
#include "support/components.h"

namespace {

const char* const kNames[] = {"WATER",          "METHANOL", "ETHANOL",     "ACETONE",  "BENZENE",
                              "TOLUENE",        "N-HEXANE", "N-HEPTANE",   "NITROGEN", "OXYGEN",
                              "CARBON-DIOXIDE", "METHANE",  "PROPANE",     "ETHANE",   "N-BUTANE",
                              "N-PENTANE",      "N-OCTANE", "CYCLOHEXANE", "P-XYLENE", "1-PROPANOL"};

// The stream with the first n components, built as a host builds it.
struct Built {
  QV_MATERIALSTREAM* model = new QV_MATERIALSTREAM;
  hlx::Problem problem{model};
  std::vector<double> out;
  explicit Built(int n) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    QV_StrSetValue members;
    for (int i = 0; i < n; ++i) members += kNames[i];
    for (int pass = 0; pass < 2; ++pass) {
      brindle::testing::GiveComponents(model, members);  // the sub-models of the first build too
      if (problem.Build() != 0) {
        std::fprintf(stderr, "the stream does not build: %s\n", problem.Error().c_str());
        std::abort();
      }
    }
    out.assign(static_cast<std::size_t>(std::max(problem.EquationCount(), problem.NonZeroCount())), 0.0);
  }
};

// Group 0 (all), or the main group alone (the stream's group base + 144).
void StreamResiduals(benchmark::State& state) {
  Built b(static_cast<int>(state.range(0)));
  const int group = state.range(1) != 0 ? b.model->m_GroupBase + 144 : 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.model->Residuals(b.out.data(), group, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * b.model->m_LocalEqnCount);
}

void StreamJacobian(benchmark::State& state) {
  Built b(static_cast<int>(state.range(0)));
  const int group = state.range(1) != 0 ? b.model->m_GroupBase + 144 : 0;
  for (auto _ : state) {
    b.model->BeginEvaluation();
    benchmark::DoNotOptimize(b.model->Jacobian(b.out.data(), group, 0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * b.model->m_LocalEqnCount);
}

// The stream's procedure calls alone (its component molar weights and the
// molar weight of its mixture), their residuals (second argument 0) or
// their derivatives (1): the share of StreamResiduals/n/0 or
// StreamJacobian/n/0 spent in the routines, the rest being the stream's own
// walk.
void StreamRoutines(benchmark::State& state) {
  Built b(static_cast<int>(state.range(0)));
  std::vector<QV_ProcedureType*> calls;
  b.model->BeginEvaluation();
  while (QV_ProcedureType* call = b.model->ProcedureEquation(0, 0)) calls.push_back(call);
  for (auto _ : state) {
    for (QV_ProcedureType* call : calls) {
      int pos = 0;
      benchmark::DoNotOptimize(state.range(1) != 0 ? call->Jacobian(b.out.data(), pos)
                                                   : call->Residuals(b.out.data(), pos));
    }
    benchmark::ClobberMemory();
  }
  state.counters["calls"] = static_cast<double>(calls.size());
}

// The main group's residuals written by hand, checked against the table's
// before any timing: against StreamResiduals/n/1.
void MainGroupByHand(benchmark::State& state) {
  Built b(static_cast<int>(state.range(0)));
  std::vector<double> table(b.out.size(), 0.0), hand(b.out.size(), 0.0);
  const int end = b.model->Residuals(table.data(), b.model->m_GroupBase + 144, 0);
  int first = 0;
  while (b.problem.Rows()[static_cast<std::size_t>(first)].group != b.model->m_GroupBase + 144) ++first;
  const int last = HandMainGroup(*b.model, hand.data(), first);
  bool same = last > first && end >= 0;
  for (int i = first; same && i < last; ++i)
    same = hand[static_cast<std::size_t>(i)] == table[static_cast<std::size_t>(i)];
  if (!same) {
    std::fprintf(stderr, "the main group by hand differs from the table's\n");
    std::abort();
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(HandMainGroup(*b.model, b.out.data(), first));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * (last - first));
}

BENCHMARK(StreamResiduals)->ArgsProduct({{5, 20}, {0, 1}});
BENCHMARK(StreamJacobian)->ArgsProduct({{5, 20}, {0, 1}});
BENCHMARK(StreamRoutines)->ArgsProduct({{5, 20}, {0, 1}});
BENCHMARK(MainGroupByHand)->Arg(5)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
