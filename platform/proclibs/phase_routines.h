// Routine bodies shared by the density and transport routines of "vpq":
// a property of a phase at (T, P, composition) over the published
// component list, as one scalar with its derivatives, and the same for a
// polymer-carrying phase.
//
// The stand-in's polymer-carrying phase is the phase of its components:
// the zeroth moment, segment flows and second moment must be finite and
// not negative (else flag 3) and do not change the result.
#pragma once

#include <cmath>
#include <span>

#include "routines.h"
#include "system.h"

namespace brindle::proclibs {

// A property evaluator of the property system.
using Evaluate = propsys::Status (*)(const propsys::System& s, double t, double p, std::span<const double> x,
                                     propsys::Value& out, bool derivatives);

template <propsys::Property W, propsys::Phase Ph>
propsys::Status Fluid(const propsys::System& s, double t, double p, std::span<const double> x, propsys::Value& out,
                      bool derivatives) {
  return s.property(W, Ph, t, p, x, out, derivatives);
}

// Inputs T, P, X[c]; one output; derivatives with call type 4.
template <Evaluate E>
int StateScalar(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  if (c.inDims == nullptr || c.inDims[0] != n || c.inputCount != n + 2 || c.outputCount != 1) return 2;
  const bool derivs = c.callType == 4 && c.derivs != nullptr;
  propsys::Value v;
  if (E(*s, c.Input(0), c.Input(1), {c.InputArray(2), static_cast<std::size_t>(n)}, v, derivs) !=
      propsys::Status::ok)
    return 3;
  *c.Output(0) = v.value;
  if (derivs)
    for (int j = 0; j < n + 2; ++j) c.derivs[j] = v.d[static_cast<std::size_t>(j)];
  return 0;
}

// Inputs T, P, X[c], zeroth moment, segment flows[s], second moment; one
// output, without derivatives.
template <Evaluate E>
int PolymerScalar(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  if (c.inDims == nullptr || c.inDims[0] != n || c.inDims[1] < 0 || c.outputCount != 1 ||
      c.inputCount != n + c.inDims[1] + 4)
    return 2;
  const double* segments = c.InputArray(4);
  bool valid = c.Input(3) >= 0 && c.Input(5) >= 0 && std::isfinite(c.Input(3)) && std::isfinite(c.Input(5));
  for (int k = 0; k < c.inDims[1]; ++k) valid = valid && segments[k] >= 0 && std::isfinite(segments[k]);
  propsys::Value v;
  if (!valid || E(*s, c.Input(0), c.Input(1), {c.InputArray(2), static_cast<std::size_t>(n)}, v, false) !=
                    propsys::Status::ok)
    return 3;
  *c.Output(0) = v.value;
  return 0;
}

}  // namespace brindle::proclibs
