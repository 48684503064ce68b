// The flash routines of "vpq": two-phase and three-phase flashes at any
// given pair of state quantities, the key-component and polymer forms, and
// bubble-point and dew-point temperatures, over the property system.
//
// Arguments (the flash declarations' order): the given pair (a, b), Z[c],
// then by form
//   rigour:   RIGOR, a 40-character text: "DECANT" settles the second liquid
//             as free water, the pure component that the global "WATERID"
//             names (its default "Water" before any model made the global
//             or while it is blank), by name or formula ignoring case
//             (failure flag 3 when the list has none); "FULL" splits the
//             liquid by the activity model, the second liquid the denser;
//   keys:     RIGOR, LIQIDMETHOD ("Density" or "Key components") and one
//             key-component name per element of KEYCOMPSA; with "Key
//             components" the second liquid is the one richer in the named
//             components (blank names are passed over; with none, the
//             denser);
//   polymer:  ZMOMC, SFLOWC[s], SMOMC. Segments are taken as ordinary
//             pseudo-components: the component list names every species the
//             flash sees, segments included, each with its own data, and Z
//             holds their fractions. The moments and segment flows are
//             read by no rule here (inert), so a polymer form gives the
//             plain form's results. The three-phase polymer forms take no
//             rigour (the free-water and the three-phase models call them
//             alike): they settle the second liquid as free water, as
//             "DECANT" does, where the list holds the free-water component,
//             and flash "FULL" by density where it does not.
// Texts are compared ignoring case and surrounding blanks; any other text is
// failure flag 2, like a count or dimension that does not fit.
//
// The output slots may hold starting values on entry (the outputs' current
// values where the declaration presets them, the routine's previous results
// where it does not); the property system finds its own start, so they are
// only overwritten. With call type 4 the derivatives of every output with
// respect to the pair and Z are written; the other inputs have none.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hlxexp/global.h"
#include "hlxexp/parameter.h"
#include "proclib_api.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

using propsys::Spec;

enum class Form { plain, rigor, keys, polymer, bubble, dew };

// One flash routine: phases, the given pair and the inputs after Z.
struct Shape {
  int phases;
  Spec spec;
  Form form;
};

// Quantities in the property system's output order, two-phase
// (T, P, VF, y, x, HV, HL) or three-phase (T, P, VF, LF2, y, x1, x2, HV,
// HL1, HL2); X1 and HL1 stand for the one liquid of a two-phase flash.
enum class Q { T, P, VF, LF2, Y, X1, X2, HV, HL1, HL2 };

// The routine's outputs in order: the state quantity the pair leaves open
// (then VF for the enthalpy pairs), the compositions, VF in the
// temperature-pressure flash, LF2, the enthalpies.
std::vector<Q> Outputs(const Shape& f) {
  if (f.form == Form::bubble || f.form == Form::dew) return {Q::T};
  const bool three = f.phases == 3;
  std::vector<Q> o;
  if (f.spec != Spec::tp) o.push_back(f.spec == Spec::tv || f.spec == Spec::th ? Q::P : Q::T);
  if (f.spec == Spec::ph || f.spec == Spec::th) o.push_back(Q::VF);
  o.insert(o.end(), {Q::Y, Q::X1});
  if (three) o.push_back(Q::X2);
  if (f.spec == Spec::tp) o.push_back(Q::VF);
  if (three) o.push_back(Q::LF2);
  o.insert(o.end(), {Q::HV, Q::HL1});
  if (three) o.push_back(Q::HL2);
  return o;
}

bool Composition(Q q) { return q == Q::Y || q == Q::X1 || q == Q::X2; }
bool Fraction(Q q) { return Composition(q) || q == Q::VF || q == Q::LF2; }

// A fraction on 0 or 1 where it passes them by no more than the rounding
// of the flash's last step (it converges to 1e-13); any other as it is.
double WithinRounding(double fraction) {
  constexpr double kRounding = 1e-12;
  if (fraction < 0.0 && fraction >= -kRounding) return 0.0;
  if (fraction > 1.0 && fraction <= 1.0 + kRounding) return 1.0;
  return fraction;
}

// Row of quantity q (element i) among the property system's outputs.
std::size_t Row(Q q, std::size_t i, std::size_t n, bool three) {
  const std::size_t c = three ? 4 : 3;  // the first composition row
  switch (q) {
    case Q::T: return 0;
    case Q::P: return 1;
    case Q::VF: return 2;
    case Q::LF2: return 3;
    case Q::Y: return c + i;
    case Q::X1: return c + n + i;
    case Q::X2: return c + 2 * n + i;
    case Q::HV: return c + (three ? 3 : 2) * n;
    case Q::HL1: return c + (three ? 3 : 2) * n + 1;
    case Q::HL2: return c + 3 * n + 2;
  }
  return 0;
}

// The text of a 40-character field, without surrounding blanks and NULs.
std::string Text(const Call& c, int arg, int k = 0) {
  const char* field = reinterpret_cast<const char*>(c.InputArray(arg)) + 40 * k;
  std::string_view t(field, 40);
  const auto blank = [](char ch) { return ch == ' ' || ch == '\0'; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return std::string(t);
}

bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The free-water component's name: the global "WATERID"; its default
// "Water" while no model has made it or given it a value.
std::string WaterId() {
  const auto* id = dynamic_cast<const QV_STRINGPARAMETER*>(hlx::FindGlobal("WATERID"));
  std::string name = id != nullptr ? id->ValueText() : std::string();
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return "Water";
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// Inputs after Z, read and checked: the three-phase options and keys.
struct Options {
  propsys::Rigor rigor = propsys::Rigor::full;
  propsys::LiquidId id = propsys::LiquidId::density;
  std::vector<std::string> keys;
  int extraDims = 0;    // the second input array's size (keys, segments)
  int extraValues = 0;  // input values after Z
};

int ReadOptions(const Shape& f, const Call& c, Options& o) {
  if (f.form == Form::polymer) {
    o.extraDims = c.inDims[1];
    o.extraValues = 2 + o.extraDims;
    return o.extraDims >= 0 ? 0 : 2;
  }
  if (f.form != Form::rigor && f.form != Form::keys) return 0;
  const std::string rigor = Text(c, 3);
  if (Same(rigor, "DECANT")) {
    o.rigor = propsys::Rigor::decant;
  } else if (!Same(rigor, "FULL")) {
    Reason("RIGOR \"" + rigor + "\" is none of its values (DECANT, FULL)");
    return 2;
  }
  o.extraValues = 1;
  if (f.form == Form::rigor) return 0;
  const std::string method = Text(c, 4);
  if (Same(method, "Key components")) {
    o.id = propsys::LiquidId::key_components;
  } else if (!Same(method, "Density")) {
    Reason("LIQIDMETHOD \"" + method + "\" is none of its values (Density, Key components)");
    return 2;
  }
  o.extraDims = c.inDims[1];
  if (o.extraDims < 0) return 2;
  for (int k = 0; k < o.extraDims; ++k) o.keys.push_back(Text(c, 5, k));
  o.extraValues = 2 + o.extraDims;
  return 0;
}

// The flash the property system was asked for and its inputs, in the base
// units, for a failure's reason.
std::string Asked(const Shape& f, const Call& c, const std::vector<double>& z) {
  auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  static const int given[][2] = {{0, 1}, {1, 2}, {1, 3}, {0, 3}, {0, 2}};  // tp, ph, pv, tv, th
  std::string text;
  if (f.form == Form::bubble || f.form == Form::dew) {
    text = std::string(f.form == Form::bubble ? "bubble point" : "dew point") + " at P = " + number(c.Input(0)) + " bar";
  } else {
    static const char* const pairs[][2] = {{"T", "C"}, {"P", "bar"}, {"H", "GJ/kmol"}, {"VF", ""}};
    const int* pair = given[static_cast<int>(f.spec)];
    text = std::string(f.phases == 3 ? "three-phase flash" : "flash") + " at ";
    for (int k = 0; k < 2; ++k) {
      const char* const* q = pairs[pair[k]];
      text += std::string(k == 0 ? "" : ", ") + q[0] + " = " + number(c.Input(k)) + (*q[1] != '\0' ? " " : "") + q[1];
    }
  }
  double sum = 0;
  for (double x : z) sum += x;
  const double nan = std::nan("");
  const bool saturation = f.form == Form::bubble || f.form == Form::dew;
  const int* pair = saturation ? nullptr : given[static_cast<int>(f.spec)];
  auto input = [&](int q) {
    if (saturation) return q == 1 ? c.Input(0) : nan;
    return pair[0] == q ? c.Input(0) : pair[1] == q ? c.Input(1) : nan;
  };
  NoteState(input(0), input(1), &z);
  return text + " (composition summing to " + number(sum) + ")";
}

// Whether the call's arguments have the sizes the routine's shape takes for
// the system's n components (the outputs, outs, in their order).
bool SizesFit(const Shape& f, const Call& c, int ni, const std::vector<Q>& outs) {
  const bool saturation = f.form == Form::bubble || f.form == Form::dew;
  int expected = 0;
  for (Q q : outs) expected += Composition(q) ? ni : 1;
  if (c.inDims[0] != ni || c.outputCount != expected) return false;
  if (!saturation)
    for (int k = 0; k < (f.phases == 3 ? 3 : 2); ++k)
      if (c.outDims == nullptr || c.outDims[k] != ni) return false;
  return true;
}

// The three-phase flash's outputs in the property system's order, with
// their derivatives (0), or the status that refuses the call. Free water
// is decanted as the component the options name water.
int Flash3Values(const Shape& f, const Call& c, const propsys::System* s, const Options& o,
                 const std::vector<double>& z, bool derivs, std::vector<double>* v, std::vector<double>* d) {
  const propsys::System* sys = s;
  propsys::System freeWater;
  if (o.rigor == propsys::Rigor::decant) {
    const std::string water = WaterId();
    if (s->index(water) < 0) return 3;
    if (s->index(water) != s->index("WATER")) {
      freeWater = *s;
      if (freeWater.choose_water(water) != propsys::Status::ok) return 3;
      sys = &freeWater;
    }
  }
  propsys::Flash3 r;
  if (const propsys::Status st = sys->flash3(f.spec, c.Input(0), c.Input(1), z, o.rigor, o.id, o.keys, r, derivs);
      st != propsys::Status::ok)
    return Refused(st, Asked(f, c, z));
  *v = {r.t, r.p, r.vf, r.lf2};
  v->insert(v->end(), r.y.begin(), r.y.end());
  v->insert(v->end(), r.x1.begin(), r.x1.end());
  v->insert(v->end(), r.x2.begin(), r.x2.end());
  v->insert(v->end(), {r.hv, r.hl1, r.hl2});
  *d = std::move(r.d);
  return 0;
}

// The two-phase flash's (or saturation point's) outputs in the property
// system's order, with their derivatives (0), or the status that refuses
// the call.
int Flash2Values(const Shape& f, const Call& c, const propsys::System* s, const std::vector<double>& z, bool derivs,
                 std::vector<double>* v, std::vector<double>* d) {
  propsys::Flash2 r;
  propsys::Status st = f.form == Form::bubble ? s->bubble_temperature(c.Input(0), z, r, derivs)
                       : f.form == Form::dew  ? s->dew_temperature(c.Input(0), z, r, derivs)
                                              : s->flash2(f.spec, c.Input(0), c.Input(1), z, r, derivs);
  if (st != propsys::Status::ok) return Refused(st, Asked(f, c, z));
  *v = {r.t, r.p, r.vf};
  v->insert(v->end(), r.y.begin(), r.y.end());
  v->insert(v->end(), r.x.begin(), r.x.end());
  v->insert(v->end(), {r.hv, r.hl});
  *d = std::move(r.d);
  return 0;
}

// Outputs argument by argument, with their derivative rows: columns of
// the pair and Z (bubble and dew points: P and the composition, the
// system's VF column dropped), zero for every later input.
void WriteOutputs(const Shape& f, const Call& c, const std::vector<Q>& outs, std::size_t n,
                  const std::vector<double>& v, const std::vector<double>& d, bool derivs) {
  const bool saturation = f.form == Form::bubble || f.form == Form::dew;
  const std::size_t cols = n + 2;
  int element = 0;
  for (std::size_t a = 0; a < outs.size(); ++a) {
    const std::size_t count = Composition(outs[a]) ? n : 1;
    double* slot = c.Output(static_cast<int>(a));
    for (std::size_t i = 0; i < count; ++i, ++element) {
      const std::size_t row = Row(outs[a], i, n, f.phases == 3);
      // A fraction past 0 or 1 by no more than the rounding of the property
      // system's last step (an absent phase's fraction, whose equation is
      // the fraction = 0, left at -1e-32) is given on the bound; any other
      // is given as it is, for the variable's bound to refuse.
      slot[i] = Fraction(outs[a]) ? WithinRounding(v[row]) : v[row];
      if (!derivs) continue;
      double* out = c.derivs + static_cast<std::size_t>(element) * static_cast<std::size_t>(c.inputCount);
      std::fill(out, out + c.inputCount, 0.0);
      const double* from = d.data() + row * cols;
      if (saturation) {
        out[0] = from[0];
        std::copy(from + 2, from + cols, out + 1);
      } else {
        std::copy(from, from + cols, out);
      }
    }
  }
}

int Flash(const Shape& f, const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inDims == nullptr) return 2;
  const std::size_t n = s->size();
  const int ni = static_cast<int>(n);
  const bool saturation = f.form == Form::bubble || f.form == Form::dew;
  const bool three = f.phases == 3;
  const std::vector<Q> outs = Outputs(f);
  if (!SizesFit(f, c, ni, outs)) return 2;
  Options o;
  if (int r = ReadOptions(f, c, o); r != 0) return r;
  if (three && f.form == Form::polymer && s->index(WaterId()) >= 0) o.rigor = propsys::Rigor::decant;
  if (c.inputCount != (saturation ? 1 : 2) + ni + o.extraValues) return 2;

  const int zArg = saturation ? 1 : 2;
  const std::vector<double> z(c.InputArray(zArg), c.InputArray(zArg) + n);
  const bool derivs = c.callType == 4 && c.derivs != nullptr;
  std::vector<double> v, d;  // all outputs in the property system's order
  const int refused = three ? Flash3Values(f, c, s, o, z, derivs, &v, &d) : Flash2Values(f, c, s, z, derivs, &v, &d);
  if (refused != 0) return refused;
  WriteOutputs(f, c, outs, n, v, d, derivs);
  return 0;
}

template <const Shape& S>
int Run(const Call& c) {
  return Flash(S, c);
}

// Routine, phases, given pair, form.
#define VPQ_FLASH_ROUTINES(X)                  \
  X(XJ55IF_gpi2fe, 2, tp, plain)               \
  X(XJ55IF_gpi2ph, 2, ph, plain)               \
  X(XJ55IF_gpi2pv, 2, pv, plain)               \
  X(XJ55IF_gpi2tv, 2, tv, plain)               \
  X(XJ55IF_gpi2th, 2, th, plain)               \
  X(XJ55IF_gpipfl2, 2, tp, polymer)            \
  X(XJ55IF_gpip2ph, 2, ph, polymer)            \
  X(XJ55IF_gpip2pv, 2, pv, polymer)            \
  X(XJ55IF_gpip2tv, 2, tv, polymer)            \
  X(XJ55IF_gpi3fh, 3, tp, rigor)               \
  X(XJ55IF_gpi3ph, 3, ph, rigor)               \
  X(XJ55IF_gpi3pv, 3, pv, rigor)               \
  X(XJ55IF_gpi3tv, 3, tv, rigor)               \
  X(XJ55IF_gpi3th, 3, th, rigor)               \
  X(XJ55IF_gpipfl3, 3, tp, polymer)            \
  X(XJ55IF_gpip3ph, 3, ph, polymer)            \
  X(XJ55IF_gpip3pv, 3, pv, polymer)            \
  X(XJ55IF_gpip3tv, 3, tv, polymer)            \
  X(XJ55IF_gpi3fhkc, 3, tp, keys)              \
  X(XJ55IF_gpi3phkc, 3, ph, keys)              \
  X(XJ55IF_gpi3pvkc, 3, pv, keys)              \
  X(XJ55IF_gpi3tvkc, 3, tv, keys)              \
  X(XJ55IF_gpi3thkc, 3, th, keys)              \
  X(XJ55IF_gpibtx, 2, pv, bubble)              \
  X(XJ55IF_gpidtx, 2, pv, dew)

#define VPQ_FLASH_ROW(symbol, phases, spec, form) constexpr Shape k_##symbol##_shape{phases, Spec::spec, Form::form};
VPQ_FLASH_ROUTINES(VPQ_FLASH_ROW)

}  // namespace
}  // namespace brindle::proclibs

#define VPQ_FLASH_ENTRY(symbol, phases, spec, form) PROCLIB_ROUTINE(symbol, Run<k_##symbol##_shape>)
VPQ_FLASH_ROUTINES(VPQ_FLASH_ENTRY)
