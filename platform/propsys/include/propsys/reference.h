#pragma once
// The flashes of propsys.h along the reference path: Newton and the
// derivatives with every Jacobian taken by forward passes through the whole
// phase models, one per direction. Slower by far than System::flash2 and
// System::flash3, which take the models' derivatives in closed form and
// differentiate once at the solution; the two agree to round-off, and the
// tests hold the fast path to this one.
#include <span>
#include <string>

#include "propsys/propsys.h"

namespace propsys::reference {

Status flash2(const System& system, Spec spec, double a, double b, std::span<const double> z, Flash2& out,
              bool derivatives = true);
Status flash3(const System& system, Spec spec, double a, double b, std::span<const double> z, Rigor rigor,
              LiquidId id, std::span<const std::string> keys, Flash3& out, bool derivatives = true);

}  // namespace propsys::reference
