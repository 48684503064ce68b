// A solve's time against the size of the problem: rows of units in series
// (each unit a small nonlinear block fed by the one before), 16 to 1,024
// units of three unknowns; a closed loop whose amount nothing fixes, 250
// to 4,000 unknowns in one singular block, and the rank work of its
// solve's points beside the solve; and copies of the 20-component stream
// at 80 C and 1 atm on the three-phase flash, 1 to 64 of them in one
// problem. A
// solver whose cost grows with the problem as n log n takes at most 25
// times as long for 16 times the size. Each solve starts from the same
// values.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "factorised.h"
#include "frame/assignments.h"
#include "frame/container.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "streams/material_stream.h"
#include "support/components.h"
#include "support/rows_model.h"

#define QV_STREAMCOPIES_MEMBERS(M)    \
  M(Prop, QV_INTEGERSET, COPIES, nullptr) \
  M(Array, brindle::ArrayI<QV_MATERIALSTREAM>, S, nullptr, COPIES)

class QV_STREAMCOPIES : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, STREAMCOPIES, QV_GENERICMODEL, QV_STREAMCOPIES_MEMBERS)
};

template <>
struct brindle::Tables<QV_STREAMCOPIES> {
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(STREAMCOPIES, QV_STREAMCOPIES_MEMBERS)

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// Unit i of a, b, c fed by the c before it (5 into the first): a b = 0.4
// c_before, b = a + 1, c = a + b; the units' a fall to 0.5403, where a^2 +
// 0.2 a = 0.4.
std::vector<Row> UnitsInSeries(int units) {
  std::vector<Row> rows;
  for (int i = 0; i < units; ++i) {
    const int a = 3 * i, b = a + 1, c = a + 2, before = a - 1;
    if (i == 0)
      rows.push_back({"Product", {a, b}, [a, b](const std::vector<double>& x) { return x[a] * x[b] - 2.0; },
                      [a, b](const std::vector<double>& x) { return std::vector<double>{x[b], x[a]}; }});
    else
      rows.push_back({"Product", {a, b, before},
                      [a, b, before](const std::vector<double>& x) { return x[a] * x[b] - 0.4 * x[before]; },
                      [a, b](const std::vector<double>& x) { return std::vector<double>{x[b], x[a], -0.4}; }});
    rows.push_back({"Difference", {b, a}, [a, b](const std::vector<double>& x) { return x[b] - x[a] - 1.0; },
                    [](const std::vector<double>&) { return std::vector<double>{1.0, -1.0}; }});
    rows.push_back({"Sum", {c, a, b}, [a, b, c](const std::vector<double>& x) { return x[c] - x[a] - x[b]; },
                    [](const std::vector<double>&) { return std::vector<double>{1.0, -1.0, -1.0}; }});
  }
  return rows;
}

void Solved(benchmark::State& state, hlx::Problem& problem, const std::vector<QV_REALVARIABLE*>& unknowns) {
  std::vector<double> start;
  for (const QV_REALVARIABLE* v : unknowns) start.push_back(v->fv());
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t u = 0; u < unknowns.size(); ++u) unknowns[u]->SetValue(start[u]);
    state.ResumeTiming();
    const hlx::SolveReport report = hlx::Solve(problem);
    if (!report.converged) Fail("not converged: " + report.message);
    state.counters["unknowns"] = report.unknowns;
    state.counters["iterations"] = static_cast<double>(report.iterations.size());
  }
}

void SolveUnitsInSeries(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  auto* model = new QV_ROWS(3 * units, UnitsInSeries(units));
  hlx::Problem problem(model);
  if (problem.Build() != 0) Fail(problem.Error());
  std::vector<QV_REALVARIABLE*> unknowns;
  for (int u = 0; u < 3 * units; ++u) {
    model->Unknown(u).SetValue(1.0);
    unknowns.push_back(&model->Unknown(u));
  }
  Solved(state, problem, unknowns);
}
BENCHMARK(SolveUnitsInSeries)->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMillisecond);

// A closed loop of k unknowns, x_i - x_(i+1) = 0 round it, whose amount
// nothing fixes: its Jacobian is singular, one block, at every iteration,
// and the converged point names every unknown free. Started at x_i = 1 +
// i/k.
void SolveClosedLoop(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  auto* model = new QV_ROWS(k, ClosedLoop(k));
  hlx::Problem problem(model);
  if (problem.Build() != 0) Fail(problem.Error());
  std::vector<QV_REALVARIABLE*> unknowns;
  for (int u = 0; u < k; ++u) {
    model->Unknown(u).SetValue(1.0 + static_cast<double>(u) / k);
    unknowns.push_back(&model->Unknown(u));
  }
  Solved(state, problem, unknowns);
}
BENCHMARK(SolveClosedLoop)->RangeMultiplier(2)->Range(250, 4000)->Unit(benchmark::kMillisecond);

// The loop's Jacobian, x_i - x_(i+1) round it, in one block paired on its
// diagonal; with `closing` the slope of the last row's x_0 (1 closes the
// loop, singular; 0.5 leaves a regular matrix of the same pattern).
Eigen::SparseMatrix<double> LoopJacobian(int k, double closing) {
  std::vector<Eigen::Triplet<double>> entries;
  for (int i = 0; i < k; ++i) {
    entries.emplace_back(i, i, 1.0);
    entries.emplace_back(i, (i + 1) % k, i + 1 == k ? -closing : -1.0);
  }
  Eigen::SparseMatrix<double> J(k, k);
  J.setFromTriplets(entries.begin(), entries.end());
  return J;
}

// The rank work of the closed loop's solve beside the solve: its Jacobian,
// the same at both points its solve linearises, factorised and its blocks
// analysed once, then what each point asks of that decision (the step's,
// the particular step and the null space of the least-norm step; the
// converged point's, the directions near it that its free unknowns are
// read from); less the factorisation alone, which a regular Jacobian of
// the same pattern takes for its step (the blocks, which a solve finds
// once from the pattern, are given). Each iteration's
// time is that rank work of the solve; the counter share is its
// percentage of the solve's time: what deciding the rank costs beyond the
// factorisation that a regular point pays too, so neither the
// factorisation nor the blocks' ordering is counted in it. The thresholds
// are the solver's (a singular value of 1e-12, and the tolerance 1e-10
// over a move of 0.01).
void DecideClosedLoop(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int k = static_cast<int>(state.range(0));
  auto* model = new QV_ROWS(k, ClosedLoop(k));
  hlx::Problem problem(model);
  if (problem.Build() != 0) Fail(problem.Error());
  hlx::solving::BlockOrder order;
  order.rows.emplace_back();
  for (int i = 0; i < k; ++i) {
    order.rows[0].push_back(i);
    order.unknownOf.push_back(i);
  }
  const auto blocks = [&]() -> const hlx::solving::BlockOrder& { return order; };
  const Eigen::SparseMatrix<double> singular = LoopJacobian(k, 1.0), regular = LoopJacobian(k, 0.5);
  Eigen::VectorXd right = Eigen::VectorXd::Zero(k), d;
  right[0] = 1.0;
  right[k / 3] = -1.0;
  double rank = 0.0, solve = 0.0;
  for (auto _ : state) {
    // The step's point, whose least-norm step asks the particular step and
    // the null space, then the converged one, which asks what is near it.
    const auto start = Clock::now();
    { hlx::solving::Factorised alone(regular, blocks, 1e-12, 1e-8); }
    const auto factorised = Clock::now();
    {
      hlx::solving::Factorised decided(singular, blocks, 1e-12, 1e-8);
      const bool asked =
          decided.Particular(right, d) && decided.NullSpace().cols() == 1 && decided.NearlyNull().cols() == 1;
      if (decided.Regular() || !asked) Fail("the closed loop is not decided singular with one null direction");
    }
    const std::chrono::duration<double> spent = Clock::now() - factorised - (factorised - start);
    const double work = spent.count();
    state.SetIterationTime(work);
    for (int u = 0; u < k; ++u) model->Unknown(u).SetValue(1.0 + static_cast<double>(u) / k);
    const auto solving = Clock::now();
    const hlx::SolveReport report = hlx::Solve(problem);
    const std::chrono::duration<double> solved = Clock::now() - solving;
    if (!report.converged || report.iterations.size() != 2) Fail("not converged in one step: " + report.message);
    rank += work;
    solve += solved.count();
  }
  state.counters["share"] = 100.0 * rank / solve;
}
BENCHMARK(DecideClosedLoop)->RangeMultiplier(2)->Range(250, 4000)->UseManualTime()->Unit(benchmark::kMillisecond);

const char* const kNames[] = {"WATER",          "METHANOL", "ETHANOL",     "ACETONE",  "BENZENE",
                              "TOLUENE",        "N-HEXANE", "N-HEPTANE",   "NITROGEN", "OXYGEN",
                              "CARBON-DIOXIDE", "METHANE",  "PROPANE",     "ETHANE",   "N-BUTANE",
                              "N-PENTANE",      "N-OCTANE", "CYCLOHEXANE", "P-XYLENE", "1-PROPANOL"};

void SolveStreamCopies(benchmark::State& state) {
  hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
  const int copies = static_cast<int>(state.range(0));
  auto* model = new QV_STREAMCOPIES;
  hlx::Problem problem(model);
  QV_StrSetValue members;
  for (const char* name : kNames) members += name;
  std::string error;
  const hlx::HostInputs inputs{[&]() -> std::size_t {
                                 std::size_t given = problem.SetValue("COPIES", "1:" + std::to_string(copies), &error);
                                 for (int i = 1; i <= copies; ++i)
                                   for (const auto& [member, value] :
                                        {std::pair{".VALIDPHASES", "Vapor-Liquid-Liquid"}, {".T", "80"}, {".P", "1.01325"}})
                                     given += problem.SetValue("S(" + std::to_string(i) + ")" + member, value, &error);
                                 return given;
                               },
                               [&] { brindle::testing::GiveComponents(model, members); }};
  if (hlx::BuildAsTheHostDoes(problem, inputs) != 0) Fail(problem.Error());
  std::vector<QV_REALVARIABLE*> unknowns;
  for (QV_VarParam* column : problem.Columns())
    if (auto* v = dynamic_cast<QV_REALVARIABLE*>(column); v != nullptr && v->IsSolverVariable()) unknowns.push_back(v);
  Solved(state, problem, unknowns);
}
BENCHMARK(SolveStreamCopies)->RangeMultiplier(4)->Range(1, 64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
