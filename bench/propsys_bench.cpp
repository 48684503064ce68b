// Flashes of the stand-in property system, with their derivatives: (T, P)
// and (P, H), at 5 and 20 components.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "propsys/propsys.h"

namespace {

using namespace propsys;

const std::vector<std::string> five{"methane", "propane", "n-hexane", "benzene", "toluene"};
const std::vector<std::string> twenty{"methane",   "ethane",    "propane",  "n-butane",  "n-pentane",
                                      "n-hexane",  "n-heptane", "n-octane", "cyclohexane", "benzene",
                                      "toluene",   "p-xylene",  "nitrogen", "oxygen",    "carbon-dioxide",
                                      "methanol",  "ethanol",   "1-propanol", "acetone", "water"};

// The mixture has equal fractions, 0.2 each for five names and 0.05 each for twenty. h comes from
// a flash at 60 and 5, so the (P, H) benchmark is given an enthalpy that belongs to the same point
// the (T, P) one solves.
struct Case {
  System s;
  std::vector<double> z;
  double h = 0;
  explicit Case(const std::vector<std::string>& names) {
    System::make(names, s);
    z.assign(names.size(), 1.0 / static_cast<double>(names.size()));
    Flash2 f;
    s.flash2(Spec::tp, 60.0, 5.0, z, f, false);
    h = f.h();
  }
};

void tp_flash(benchmark::State& state, const std::vector<std::string>& names) {
  Case c(names);
  Flash2 f;
  for (auto _ : state) {
    // Handing out the pointer to the derivatives keeps the compiler from dropping a flash whose
    // results nothing else reads.
    if (c.s.flash2(Spec::tp, 60.0, 5.0, c.z, f) != Status::ok) state.SkipWithError("flash failed");
    benchmark::DoNotOptimize(f.d.data());
  }
}

void ph_flash(benchmark::State& state, const std::vector<std::string>& names) {
  Case c(names);
  Flash2 f;
  for (auto _ : state) {
    // The pressure 5.0 moves to the first place here, where the tp call has the temperature; it
    // must equal the pressure Case used for h, or the two benchmarks would time different states.
    if (c.s.flash2(Spec::ph, 5.0, c.h, c.z, f) != Status::ok) state.SkipWithError("flash failed");
    benchmark::DoNotOptimize(f.d.data());
  }
}

BENCHMARK_CAPTURE(tp_flash, 5_components, five)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(tp_flash, 20_components, twenty)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ph_flash, 5_components, five)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ph_flash, 20_components, twenty)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
