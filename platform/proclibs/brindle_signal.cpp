// The procedure library "brindle": signal elements. Texts are compared
// ignoring case; an unknown text fails the call (2), an inadmissible number
// (3). A pre-call (call type 1) computes as a value call does.
//
// - "XJ55IF_spdband", dead band: X, CENTRE, HALFWIDTH (>= 0), GAIN, EPS
//   (>= 0) -> GAIN s(X - CENTRE), where s is 0 within HALFWIDTH w of the
//   centre and moves with its input beyond, smoothed over EPS e:
//     s(u) = ((u - w) + sqrt((u - w)^2 + e^2)) / 2
//          + ((u + w) - sqrt((u + w)^2 + e^2)) / 2.
// - "XJ55IF_splim", limit: X, LO, HI (LO <= HI) -> X held within [LO, HI],
//   with its derivatives (by X within the limits, else by the limit met;
//   X at a limit counts as within).
// - "XJ55IF_spmanw", manual/auto station: MODE ("Auto" or "Manual"),
//   ACTION ("Direct" or "Reverse"), SP, PV, OPMAN, BIAS, GAIN, OPMIN,
//   OPMAX, PVMIN, PVMAX (PVMIN < PVMAX, OPMIN <= OPMAX), LIMIT ("Yes" or
//   "No") -> OP, ERR, AUTO. ERR = (SP - PV) / (PVMAX - PVMIN), negated for
//   "Direct"; OP = BIAS + GAIN ERR (OPMAX - OPMIN) in "Auto", OPMAN in
//   "Manual", held within [OPMIN, OPMAX] when LIMIT is "Yes"; AUTO is 1 in
//   "Auto", else 0.
// - "XJ55IF_spprbs", pseudo-random binary signal: STATE ("On" or "Off"),
//   TIME (>= 0), PERIOD (> 0), LOW, HIGH, SEED -> in "On" HIGH or LOW by
//   the lowest bit of a seven-bit maximal-length shift register (taps 7
//   and 6, period 127) advanced floor(TIME / PERIOD) steps from the state 1
//   + (|SEED| mod 127); in "Off" LOW.
#include <cmath>
#include <string>

#include "fields.h"
#include "proclib_api.h"
#include "routines.h"

namespace brindle::proclibs {
namespace {

int DeadBand(const Call& c) {
  const double w = c.Input(2), e = c.Input(4);
  if (!(w >= 0.0) || !(e >= 0.0)) return 3;
  const double u = c.Input(0) - c.Input(1);
  const double s = ((u - w) + std::hypot(u - w, e)) / 2.0 + ((u + w) - std::hypot(u + w, e)) / 2.0;
  *c.Output(0) = c.Input(3) * s;
  return 0;
}

int Limit(const Call& c) {
  const double x = c.Input(0), lo = c.Input(1), hi = c.Input(2);
  if (!(lo <= hi) || c.inputCount != 3) return 3;
  const int met = x < lo ? 1 : (x > hi ? 2 : 0);  // the input the output follows
  *c.Output(0) = met == 1 ? lo : (met == 2 ? hi : x);
  if (c.callType == 4 && c.derivs != nullptr)
    for (int j = 0; j < 3; ++j) c.derivs[j] = j == met ? 1.0 : 0.0;
  return 0;
}

// The index of `text` among `choices`, or -1.
int Choice(const std::string& text, std::initializer_list<const char*> choices) {
  int k = 0;
  for (const char* choice : choices) {
    if (SameText(text, choice)) return k;
    ++k;
  }
  return -1;
}

int ManualAuto(const Call& c) {
  const int mode = Choice(TextInput(c, 0), {"Manual", "Auto"});
  const int action = Choice(TextInput(c, 1), {"Reverse", "Direct"});
  const int limit = Choice(TextInput(c, 11), {"No", "Yes"});
  if (mode < 0 || action < 0 || limit < 0) return 2;
  const double sp = c.Input(2), pv = c.Input(3), opMan = c.Input(4), bias = c.Input(5), gain = c.Input(6);
  const double opMin = c.Input(7), opMax = c.Input(8), pvMin = c.Input(9), pvMax = c.Input(10);
  if (!(pvMin < pvMax) || !(opMin <= opMax)) return 3;
  const double err = (action == 1 ? pv - sp : sp - pv) / (pvMax - pvMin);
  double op = mode == 1 ? bias + gain * err * (opMax - opMin) : opMan;
  if (limit == 1) op = std::fmin(std::fmax(op, opMin), opMax);
  *c.Output(0) = op;
  *c.Output(1) = err;
  *c.Output(2) = mode;
  return 0;
}

int BinarySignal(const Call& c) {
  const int state = Choice(TextInput(c, 0), {"Off", "On"});
  if (state < 0) return 2;
  const double time = c.Input(1), period = c.Input(2), low = c.Input(3), high = c.Input(4);
  if (!(period > 0.0) || !(time >= 0.0) || !std::isfinite(c.Input(5)) || !std::isfinite(time / period)) return 3;
  if (state == 0) {
    *c.Output(0) = low;
    return 0;
  }
  unsigned reg = 1u + static_cast<unsigned>(std::fmod(std::fabs(std::trunc(c.Input(5))), 127.0));
  const long long steps = static_cast<long long>(std::fmod(std::floor(time / period), 127.0));
  for (long long k = 0; k < steps; ++k) reg = ((reg << 1) | (((reg >> 6) ^ (reg >> 5)) & 1u)) & 0x7Fu;
  *c.Output(0) = (reg & 1u) != 0 ? high : low;
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_spdband, DeadBand)
PROCLIB_ROUTINE(XJ55IF_splim, Limit)
PROCLIB_ROUTINE(XJ55IF_spmanw, ManualAuto)
PROCLIB_ROUTINE(XJ55IF_spprbs, BinarySignal)
