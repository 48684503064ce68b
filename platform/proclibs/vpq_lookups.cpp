// The procedure library "vpq": parameter look-ups over the call's
// components. Every routine takes a parameter's name (letters compared
// ignoring case) and a data-set number, of which there is one, 1; it fails
// (2) for another number, an unknown name or an output whose sizes do not
// fit the name, (3) when a component lacks the data.
//
// - "XJ55IF_gpipp", a value per component, sizes (n): "MW" kg/kmol, "TC"
//   and "TB" C, "PC" bar, "VC" m3/kmol, "OMEGA", "DHFORM" and "DGFORM"
//   GJ/kmol, "CHARGE".
// - "XJ55IF_gpippt", the coefficients of a correlation per component,
//   sizes (n, m): "ANTOINE" (m = 5: A, B, C of log10 p/mmHg = A - B / (T/C
//   + C), then the lowest and highest T in C), "CPIG" (m = 4: the ideal-gas
//   heat capacity a + b T + c T^2 + d T^3 in kJ/kmol/K, T in K).
// - "XJ55IF_gpipb", a value per pair of components, sizes (n, n), by the
//   usual combining rules: "TCIJ" sqrt(TCi TCj) (in C, the mean taken in
//   K), "VCIJ" ((VCi^1/3 + VCj^1/3) / 2)^3, "MWIJ" 2 MWi MWj / (MWi + MWj).
// - "XJ55IF_gpipbt", a correlation's coefficients per pair, sizes (n, n,
//   m): the mean of the pair's coefficients of "ANTOINE" or "CPIG".
// Element (i, j, k) is stored at i + n j + n^2 k: the first index fastest.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fields.h"
#include "proclib_api.h"
#include "propsys/units.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

namespace u = propsys::units;
using propsys::Component;

struct Pure {
  const char* name;
  std::optional<double> (*value)(const Component&);
};
std::optional<double> Critical(const Component& c, double v) {
  return c.has_critical ? std::optional<double>(v) : std::nullopt;
}
constexpr Pure kPure[] = {
    {"MW", [](const Component& c) -> std::optional<double> { return c.molar_mass; }},
    {"TC", [](const Component& c) { return Critical(c, u::celsius(c.tc)); }},
    {"PC", [](const Component& c) { return Critical(c, u::bar(c.pc)); }},
    {"VC", [](const Component& c) { return Critical(c, c.vc * 1e3); }},
    {"OMEGA", [](const Component& c) { return Critical(c, c.omega); }},
    {"TB", [](const Component& c) { return Critical(c, u::celsius(c.tb)); }},
    {"DHFORM", [](const Component& c) -> std::optional<double> { return u::gj_per_kmol(c.hf); }},
    {"DGFORM", [](const Component& c) -> std::optional<double> { return u::gj_per_kmol(c.gf); }},
    {"CHARGE", [](const Component& c) -> std::optional<double> { return c.charge; }},
};

struct Correlation {
  const char* name;
  int count;
  // Coefficient k of a component, or nothing without the data.
  std::optional<double> (*coefficient)(const Component&, int k);
};
constexpr Correlation kCorrelations[] = {
    {"ANTOINE", 5,
     [](const Component& c, int k) -> std::optional<double> {
       if (!c.has_antoine) return std::nullopt;
       const double v[] = {c.ant_a, c.ant_b, c.ant_c, c.ant_tmin, c.ant_tmax};
       return v[k];
     }},
    {"CPIG", 4,
     [](const Component& c, int k) -> std::optional<double> {
       return c.has_cp_ig ? std::optional<double>(u::kj_per_kmol_k(c.cp_ig[k])) : std::nullopt;
     }},
};

struct Binary {
  const char* name;
  std::optional<double> (*value)(const Component&, const Component&);
};
constexpr Binary kBinaries[] = {
    {"TCIJ",
     [](const Component& a, const Component& b) {
       return Critical(a, 0.0) && Critical(b, 0.0) ? std::optional<double>(u::celsius(std::sqrt(a.tc * b.tc)))
                                                   : std::nullopt;
     }},
    {"VCIJ",
     [](const Component& a, const Component& b) {
       const double m = (std::cbrt(a.vc * 1e3) + std::cbrt(b.vc * 1e3)) / 2.0;
       return Critical(a, 0.0) && Critical(b, 0.0) ? std::optional<double>(m * m * m) : std::nullopt;
     }},
    {"MWIJ",
     [](const Component& a, const Component& b) -> std::optional<double> {
       return 2.0 * a.molar_mass * b.molar_mass / (a.molar_mass + b.molar_mass);
     }},
};

template <class Row, std::size_t N>
const Row* Named(const Row (&rows)[N], const std::string& name) {
  for (const Row& r : rows)
    if (SameText(name, r.name)) return &r;
  return nullptr;
}

// The call's system when the data set is 1 and the output has the sizes
// `sizes` (n standing for the component count); null otherwise.
const propsys::System* Fitting(const Call& c, std::initializer_list<int> sizes, int n) {
  if (IntegerInput(c, 1) != 1 || c.outDims == nullptr) return nullptr;
  long long count = 1;
  int d = 0;
  for (int s : sizes) {
    if (c.outDims[d++] != s) return nullptr;
    count *= s;
  }
  return count == c.outputCount && n > 0 ? CurrentSystem() : nullptr;
}

// Fills element k of the output from f(k); fails (3) where f has no value.
template <class F>
int Fill(const Call& c, int count, F f) {
  double* out = c.Output(0);
  for (int k = 0; k < count; ++k) {
    const std::optional<double> v = f(k);
    if (!v) return 3;
    out[k] = *v;
  }
  return 0;
}

int ComponentCount() {
  const propsys::System* s = CurrentSystem();
  return s != nullptr ? static_cast<int>(s->size()) : 0;
}

int PureValues(const Call& c) {
  const int n = ComponentCount();
  const Pure* p = Named(kPure, TextInput(c, 0));
  const propsys::System* s = p != nullptr ? Fitting(c, {n}, n) : nullptr;
  if (s == nullptr) return 2;
  return Fill(c, n, [&](int i) { return p->value(s->component(static_cast<std::size_t>(i))); });
}

int Coefficients(const Call& c) {
  const int n = ComponentCount();
  const Correlation* r = Named(kCorrelations, TextInput(c, 0));
  const propsys::System* s = r != nullptr ? Fitting(c, {n, r->count}, n) : nullptr;
  if (s == nullptr) return 2;
  return Fill(c, n * r->count,
              [&](int k) { return r->coefficient(s->component(static_cast<std::size_t>(k % n)), k / n); });
}

int BinaryValues(const Call& c) {
  const int n = ComponentCount();
  const Binary* b = Named(kBinaries, TextInput(c, 0));
  const propsys::System* s = b != nullptr ? Fitting(c, {n, n}, n) : nullptr;
  if (s == nullptr) return 2;
  return Fill(c, n * n, [&](int k) {
    return b->value(s->component(static_cast<std::size_t>(k % n)), s->component(static_cast<std::size_t>(k / n)));
  });
}

int BinaryCoefficients(const Call& c) {
  const int n = ComponentCount();
  const Correlation* r = Named(kCorrelations, TextInput(c, 0));
  const propsys::System* s = r != nullptr ? Fitting(c, {n, n, r->count}, n) : nullptr;
  if (s == nullptr) return 2;
  return Fill(c, n * n * r->count, [&](int k) -> std::optional<double> {
    const int m = k / (n * n);
    const auto a = r->coefficient(s->component(static_cast<std::size_t>(k % n)), m);
    const auto b = r->coefficient(s->component(static_cast<std::size_t>(k / n % n)), m);
    return a && b ? std::optional<double>((*a + *b) / 2.0) : std::nullopt;
  });
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_gpipp, PureValues)
PROCLIB_ROUTINE(XJ55IF_gpippt, Coefficients)
PROCLIB_ROUTINE(XJ55IF_gpipb, BinaryValues)
PROCLIB_ROUTINE(XJ55IF_gpipbt, BinaryCoefficients)
