// The procedure library "vpq": equilibrium constants of reactions with
// ions, from the formation data of the call's components (molecules in the
// liquid, ions aqueous, salts solid). K is the reaction's equilibrium
// constant; temperatures are in C. The coefficients
// NU hold one stoichiometric coefficient per component (negative for
// reactants); they fail (2) when NU is not one per component, (3) when the
// property system cannot form the reaction.
//
// - "XJ55IF_gpikeq_elec": T, NU[n] -> K(T) itself.
// - "XJ55IF_gpikrxn_elec": T, TREF, NU[n] -> ln K(T) from the constant and
//   the heat of reaction at TREF (van 't Hoff with a constant heat):
//   ln K(TREF) - dH(TREF) / R (1 / T - 1 / TREF), temperatures in K.
// - "XJ55IF_gpikrxn_init": T, TREF, LNKREF, NU[n] -> the same from the
//   given ln K at TREF, after it has replaced LNKREF in its input slot by the
//   formation data's value at TREF (for the caller to write back).
#include <cmath>
#include <vector>

#include "proclib_api.h"
#include "propsys/units.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

namespace u = propsys::units;

// The reaction at temperature t (C) of the coefficients in input `arg`,
// when the call's inputs are `scalars` reals before them.
bool Reaction(const Call& c, int arg, int scalars, double t, propsys::Reaction& r) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inDims == nullptr) return false;
  const int n = static_cast<int>(s->size());
  if (c.inDims[0] != n || c.inputCount != scalars + n || c.outputCount != 1) return false;
  const std::vector<double> nu(c.InputArray(arg), c.InputArray(arg) + n);
  return s->reaction(nu, propsys::Phase::liquid, t, r) == propsys::Status::ok;
}

double LnK(const propsys::Reaction& r, double t) {
  return -u::j_per_mol(r.dg) / (u::gas_constant * u::kelvin(t));
}
// ln K at t from ln K and the heat of reaction of r at tref.
double VantHoff(double lnKRef, const propsys::Reaction& r, double t, double tref) {
  return lnKRef - u::j_per_mol(r.dh) / u::gas_constant * (1.0 / u::kelvin(t) - 1.0 / u::kelvin(tref));
}

// Flag 2 for a call that does not fit the components, else 3.
int Failed() { return CurrentSystem() == nullptr ? 2 : 3; }

int KeqElec(const Call& c) {
  propsys::Reaction r;
  const double t = c.Input(0);
  if (!Reaction(c, 1, 1, t, r)) return Failed();
  *c.Output(0) = std::exp(LnK(r, t));
  return 0;
}

int KrxnElec(const Call& c) {
  propsys::Reaction r;
  const double tref = c.Input(1);
  if (!Reaction(c, 2, 2, tref, r)) return Failed();
  *c.Output(0) = VantHoff(LnK(r, tref), r, c.Input(0), tref);
  return 0;
}

int KrxnInit(const Call& c) {
  propsys::Reaction r;
  const double tref = c.Input(1);
  if (!Reaction(c, 3, 3, tref, r)) return Failed();
  double& lnKRef = c.in[c.inOffsets[2] - c.base];
  lnKRef = LnK(r, tref);
  *c.Output(0) = VantHoff(lnKRef, r, c.Input(0), tref);
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_gpikeq_elec, KeqElec)
PROCLIB_ROUTINE(XJ55IF_gpikrxn_elec, KrxnElec)
PROCLIB_ROUTINE(XJ55IF_gpikrxn_init, KrxnInit)
