// The procedure library "vpq": reaction rates of first order over the
// call's components. Inputs T (C), P (bar), real arrays C1..Cm of one to
// three indices (concentrations, kmol/m3) and a string array of names;
// output k (of the shape of Ck) holds the rates
//   R = k(T) P / (1 bar) C,   k(T) = exp(2000 K (1 / 298.15 K - 1 / T)),
// element by element (kmol/m3/s). Every name must be a component of the
// call's list (letters compared ignoring case). They fail (2) for an output
// whose shape is not its array's, a name that is no component or no list,
// (3) for a temperature at or below absolute zero.
//
// The three routines differ only in their arrays: "XJ55IF_gpiprxn" (1, 1
// and 2 indices), "XJ55IF_gpiprio" (1, 2, 3, 2) and "XJ55IF_gpiprzn" (1, 2,
// 3, 1, 2).
#include <cmath>
#include <initializer_list>
#include <vector>

#include "fields.h"
#include "proclib_api.h"
#include "propsys/units.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

constexpr double kActivation = 2000.0;  // K

// Runs the rule over arrays with these numbers of indices.
int Rates(const Call& c, std::initializer_list<int> arrays) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inDims == nullptr || c.outDims == nullptr) return 2;
  const int m = static_cast<int>(arrays.size());
  // Sizes of the arrays, then of the names, then of the outputs.
  std::vector<long long> elements;
  const int* size = c.inDims;
  long long inputs = 2;
  for (int d : arrays) {
    long long n = 1;
    for (int k = 0; k < d; ++k) n *= *size++;
    elements.push_back(n);
    inputs += n;
  }
  const int names = *size++;
  inputs += names;
  if (size != c.outDims) return 2;
  long long outputs = 0;
  const int* arraySize = c.inDims;
  for (int d : arrays)
    for (int k = 0; k < d; ++k)
      if (*size++ != *arraySize++) return 2;
  for (long long n : elements) outputs += n;
  if (inputs != c.inputCount || outputs != c.outputCount) return 2;
  for (int k = 0; k < names; ++k)
    if (s->index(TextInput(c, 2 + m, k)) < 0) return 2;
  const double tk = propsys::units::kelvin(c.Input(0));
  if (!(tk > 0.0)) return 3;
  const double f = std::exp(kActivation * (1.0 / propsys::units::reference_temperature - 1.0 / tk)) * c.Input(1);
  for (int a = 0; a < m; ++a) {
    const double* conc = c.InputArray(2 + a);
    double* rate = c.Output(a);
    for (long long k = 0; k < elements[static_cast<std::size_t>(a)]; ++k) rate[k] = f * conc[k];
  }
  return 0;
}

int ReactionP(const Call& c) { return Rates(c, {1, 1, 2}); }
int ReactionPIO(const Call& c) { return Rates(c, {1, 2, 3, 2}); }
int ReactionPZN(const Call& c) { return Rates(c, {1, 2, 3, 1, 2}); }

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_gpiprxn, ReactionP)
PROCLIB_ROUTINE(XJ55IF_gpiprio, ReactionPIO)
PROCLIB_ROUTINE(XJ55IF_gpiprzn, ReactionPZN)
