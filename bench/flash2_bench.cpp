// The two-phase flash in a problem of the stand-in host (equation basis,
// rigorous properties), and beside it the liquid-liquid model (its
// defaults: rigorous properties and K-values, the stability block): what
// one evaluation of the residuals and of the Jacobian costs at 5 and 20
// components, and how much of it is spent outside the property routines
// (the model's own statements, the procedure template's packing and
// unpacking, the host's walk).
//
// Each residual evaluation is at a new temperature, so that every procedure
// calls its routine (with derivatives); the Jacobian is taken at the point of
// the residuals and uses the derivatives of that call. The counter
// "outside_routines" is the share of the measured time not spent inside the
// routines of the procedure libraries, which time their own calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <type_traits>
#include <vector>

#include "fixtures/flash2_fixture.h"
#include "hlxexp/procedure.h"
#include "properties/liquids.h"

namespace {

const std::vector<std::string> kComponents{
    "BENZENE", "TOLUENE", "N-HEXANE", "N-HEPTANE", "CYCLOHEXANE", "WATER", "METHANOL", "ETHANOL", "ACETONE",
    "NITROGEN", "OXYGEN", "CARBON-DIOXIDE", "METHANE", "PROPANE", "ETHANE", "N-BUTANE", "N-PENTANE", "N-OCTANE",
    "P-XYLENE", "1-PROPANOL"};

// Seconds spent so far inside the routines of the libraries the flash calls.
double RoutineSeconds() {
  double seconds = 0.0;
  for (const char* library : {"vpq", "QVPropMod"}) {
    auto spent = reinterpret_cast<double (*)()>(hlx::ProcedureLibrarySymbol(library, "HlxProcLibSeconds"));
    if (spent != nullptr) seconds += spent();
  }
  return seconds;
}

enum class Pass { residuals, jacobian, both };

// The temperatures the evaluations alternate between (C): two phases of
// the flash, two liquids of the liquid-liquid model.
template <class M>
constexpr double kT = std::is_same_v<M, QV_PROPS_LLE> ? 25.0 : 80.0;

template <class M, Pass pass>
void Evaluate(benchmark::State& state) {
  const std::vector<std::string> components(kComponents.begin(), kComponents.begin() + state.range(0));
  flash2_fixture::Built<M> flash(components);
  if (flash.problem.Build() != 0) {
    state.SkipWithError(flash.problem.Error().c_str());
    return;
  }
  flash.model->T.SetValue(kT<M>);
  std::vector<double> r, j;
  if (!flash.problem.Residuals(r) || !flash.problem.Jacobian(j)) {  // loads the libraries
    state.SkipWithError(flash.problem.Error().c_str());
    return;
  }
  long evaluations = 0;
  double inside = 0.0, total = 0.0;
  for (auto _ : state) {
    if (pass != Pass::jacobian) flash.model->T.SetValue(kT<M> + (evaluations % 2 == 0 ? 0.0 : 0.5));
    const double before = RoutineSeconds();
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    if (pass != Pass::jacobian) ok = flash.problem.Residuals(r);
    if (pass != Pass::residuals) ok = ok && flash.problem.Jacobian(j);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    inside += RoutineSeconds() - before;
    if (!ok) {
      state.SkipWithError(flash.problem.Error().c_str());
      return;
    }
    ++evaluations;
  }
  state.counters["equations"] = flash.problem.EquationCount();
  state.counters["outside_routines"] = total > 0.0 ? 1.0 - inside / total : 0.0;
}

void Residuals(benchmark::State& state) { Evaluate<QV_PROPS_FLASH2, Pass::residuals>(state); }
void Jacobian(benchmark::State& state) { Evaluate<QV_PROPS_FLASH2, Pass::jacobian>(state); }
void ResidualsThenJacobian(benchmark::State& state) { Evaluate<QV_PROPS_FLASH2, Pass::both>(state); }
void LiquidsResiduals(benchmark::State& state) { Evaluate<QV_PROPS_LLE, Pass::residuals>(state); }
void LiquidsJacobian(benchmark::State& state) { Evaluate<QV_PROPS_LLE, Pass::jacobian>(state); }
void LiquidsResidualsThenJacobian(benchmark::State& state) { Evaluate<QV_PROPS_LLE, Pass::both>(state); }

BENCHMARK(Residuals)->Arg(5)->Arg(20);
BENCHMARK(Jacobian)->Arg(5)->Arg(20);
BENCHMARK(ResidualsThenJacobian)->Arg(5)->Arg(20);
BENCHMARK(LiquidsResiduals)->Arg(5)->Arg(20);
BENCHMARK(LiquidsJacobian)->Arg(5)->Arg(20);
BENCHMARK(LiquidsResidualsThenJacobian)->Arg(5)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
