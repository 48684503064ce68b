#pragma once
// The tangent-plane test of trial phases against phases present: the one
// search behind the flashes' stability tests and the test of whether a
// phase would form from the phases reached (System::phase_forming).
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "at_temperature.h"

namespace propsys {

// Whether a phase forms from a trial whose stationary point has the sum of
// mole numbers `sum`: its tangent-plane distance there is -ln sum per RT
// and mole of the trial.
inline bool forms(double sum) { return sum > 0 && -std::log(sum) < kPhaseFormsBelow; }

// The trial phases of one kind and what they are tested against. A trial
// liquid takes the activity model `liquid` (ln gamma, against its pure
// liquids); a trial vapour (`liquid` null) is the ideal gas (ln phi 0,
// against its pure gases). The phases present hold component i (those of
// `in`) at the chemical potential d_i per RT less the trial's pure phase.
// Trials start from `phases`, the compositions of the phases present, too,
// and a trial that heads back to one of them is taken as its trivial
// solution.
struct TrialTest {
  const AtTemperature* liquid = nullptr;
  std::vector<double> d;
  std::vector<std::size_t> in;
  std::vector<std::vector<double>> phases;
};

// Each trial of the test that reaches a stationary point none before it
// reached, in turn, is given to `take` with its composition and the sum of
// its mole numbers there, until `take` answers true (enough).
using TakeStationary = std::function<bool(const std::vector<double>& w, double sum)>;
void tangent_plane(const TrialTest& test, const TakeStationary& take);

}  // namespace propsys
