// The apparent-to-true composition and electrolyte residual routines of
// "vpq".
//
// True composition (T, P, Z over the component list), by ideal rules: a salt
// dissociates completely into the ions of the list that make it up (the
// smallest whole numbers of one cation and one anion whose charges cancel
// and whose formulas add up to the salt's), a salt without such ions stays
// solid, ions stay in the liquid, and the molecules split into vapour and
// liquid by a two-phase flash at T and P of the molecules alone (where they
// part into two liquids, by the three-phase flash, both liquids the
// liquid). The true
// amounts are per mole of apparent mixture; their compositions are over the
// component list (a phase without amount reports the flash's incipient
// composition, or zeros). XJ55IF_gpitrvls answers TRUE_Y, TRUE_X, TRUE_S,
// TRUE_VF, TRUE_SF and TRUEAPPRATIO; XJ55IF_gpitr2 the same without the
// ratio; XJ55IF_gpitru the true overall composition, TRUE_VF and the ratio.
//
// Electrolyte residuals (T, P, X, CTYPE, STOIC of one reaction, and for the
// salt form its slack SFACTOR), ideal in mole fractions over the formation
// data. The ion product ln Q is the sum of STOIC(c) ln X(c) over the
// components that are not of type "Salt" (a solid salt's activity is 1);
// ln K(T) of the reaction is taken to the same mole-fraction basis: the
// formation data of the aqueous species are for 1 mol per kg of water, so
// each adds STOIC(c) ln(0.018015) (kg of water per mol). The equilibrium
// form answers ln Q - ln K; the salt form Q / K - 1 + SFACTOR, the slack
// being the fraction by which the solution falls short of saturation (0
// saturated, up to 1 with no ions), within the [0, 1] of the phase's
// complementarity. Both are 0 at equilibrium. Every array must run over
// the call's component list, the component types matched to it by name by
// the caller; arrays of other lengths, and a type other than "Dis", "Ion",
// "Salt" or "VLE", fail the call (2); a component of the reaction with no
// amount fails it (3), except a product of the salt form: its ion product
// is then 0, the limit it tends to (a brine drying out empties its liquid
// of one ion on the way), and the residual SFACTOR - 1.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formulas.h"
#include "proclib_api.h"
#include "routines.h"
#include "slots.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

using propsys::Kind;
using propsys::Status;

// How a salt dissociates: a of the cation, b of the anion (-1: it does not).
struct Split {
  int cation = -1, anion = -1, a = 0, b = 0;
};

Split Dissociation(const propsys::System& s, std::size_t salt) {
  const Elements target = FormulaElements(s.component(salt).formula);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto& cat = s.component(i);
    if (cat.kind != Kind::ion || cat.charge <= 0) continue;
    for (std::size_t j = 0; j < s.size(); ++j) {
      const auto& an = s.component(j);
      if (an.kind != Kind::ion || an.charge >= 0) continue;
      const int a = -an.charge, b = cat.charge;  // a * z+ + b * z- = 0
      Elements sum;
      for (const auto& [e, k] : FormulaElements(cat.formula)) sum[e] += a * k;
      for (const auto& [e, k] : FormulaElements(an.formula)) sum[e] += b * k;
      if (sum == target) return {static_cast<int>(i), static_cast<int>(j), a, b};
    }
  }
  return {};
}

// The flash of the molecules alone, over a system of their names.
Status MoleculeFlash(const propsys::System& s, const std::vector<std::size_t>& molecules, double t, double p,
                     const std::vector<double>& z, propsys::Flash2& f) {
  static std::vector<std::string> names;
  static propsys::System sub;
  std::vector<std::string> now;
  for (std::size_t i : molecules) now.push_back(s.component(i).name);
  if (now != names) {
    names.clear();
    if (const Status st = propsys::System::make(now, sub); st != Status::ok) return st;
    names = now;
  }
  if (const Status st = sub.flash2(propsys::Spec::tp, t, p, z, f, false); st != Status::no_solution) return st;
  // Molecules that part into two liquids, which no two-phase flash holds:
  // the three-phase flash, its two liquids together the liquid.
  propsys::Flash3 three;
  if (const Status st = sub.flash3(propsys::Spec::tp, t, p, z, propsys::Rigor::full, propsys::LiquidId::density, {},
                                   three, false);
      st != Status::ok)
    return st;
  const double l1 = 1.0 - three.vf - three.lf2, liquid = l1 + three.lf2;
  f.t = three.t;
  f.p = three.p;
  f.vf = three.vf;
  f.y = three.y;
  f.x.assign(z.size(), 0.0);
  for (std::size_t i = 0; i < z.size(); ++i)
    f.x[i] = liquid > 0.0 ? (l1 * three.x1[i] + three.lf2 * three.x2[i]) / liquid : three.x1[i];
  propsys::forget_failure();
  return Status::ok;
}

enum class Out { y, x, s, z, vf, sf, ratio };
struct TrueForm {
  const Out* outputs;
  int count;
};

template <const TrueForm& F>
int TrueComposition(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inDims == nullptr || c.inDims[0] != static_cast<int>(s->size())) return 2;
  const std::size_t n = s->size();
  int arrays = 0;
  for (int k = 0; k < F.count; ++k) {
    const bool array = F.outputs[k] == Out::y || F.outputs[k] == Out::x || F.outputs[k] == Out::s || F.outputs[k] == Out::z;
    if (array && (c.outDims == nullptr || c.outDims[arrays++] != static_cast<int>(n))) return 2;
  }
  if (c.inputCount != static_cast<int>(n) + 2 || c.outputCount != arrays * static_cast<int>(n) + F.count - arrays)
    return 2;
  const double* z = c.InputArray(2);
  std::vector<double> liquid(n, 0.0), vapour(n, 0.0), solid(n, 0.0), molecular;
  std::vector<std::size_t> molecules;
  double apparent = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    apparent += z[i];
    const auto& k = s->component(i);
    if (k.kind == Kind::molecule) {
      molecules.push_back(i);
      molecular.push_back(z[i]);
    } else if (k.kind == Kind::ion) {
      liquid[i] += z[i];
    } else if (const Split d = Dissociation(*s, i); d.cation >= 0) {
      liquid[static_cast<std::size_t>(d.cation)] += d.a * z[i];
      liquid[static_cast<std::size_t>(d.anion)] += d.b * z[i];
    } else {
      solid[i] += z[i];
    }
  }
  double m = 0.0;
  for (double v : molecular) m += v;
  std::vector<double> incipientY(n, 0.0), incipientX(n, 0.0);
  if (m > 0.0) {
    propsys::Flash2 f;
    for (double& v : molecular) v /= m;
    if (MoleculeFlash(*s, molecules, c.Input(0), c.Input(1), molecular, f) != Status::ok) return 3;
    for (std::size_t k = 0; k < molecules.size(); ++k) {
      vapour[molecules[k]] = f.vf * m * f.y[k];
      liquid[molecules[k]] += (1.0 - f.vf) * m * f.x[k];
      incipientY[molecules[k]] = f.y[k];
      incipientX[molecules[k]] = f.x[k];
    }
  }
  const auto total = [](const std::vector<double>& a) {
    double t = 0.0;
    for (double v : a) t += v;
    return t;
  };
  const double v = total(vapour), l = total(liquid), so = total(solid), all = v + l + so;
  if (!(apparent > 0.0) || !(all > 0.0)) return 3;
  double* out = c.Output(0);  // outputs follow one another
  const auto fractions = [&](const std::vector<double>& a, double sum, const std::vector<double>& none) {
    for (std::size_t i = 0; i < n; ++i) *out++ = sum > 0.0 ? a[i] / sum : none[i];
  };
  std::vector<double> overall(n);
  for (std::size_t i = 0; i < n; ++i) overall[i] = vapour[i] + liquid[i] + solid[i];
  for (int k = 0; k < F.count; ++k) switch (F.outputs[k]) {
      case Out::y: fractions(vapour, v, incipientY); break;
      case Out::x: fractions(liquid, l, incipientX); break;
      case Out::s: fractions(solid, so, std::vector<double>(n, 0.0)); break;
      case Out::z: fractions(overall, all, overall); break;
      case Out::vf: *out++ = v / all; break;
      case Out::sf: *out++ = so / all; break;
      case Out::ratio: *out++ = all / apparent; break;
    }
  return 0;
}

constexpr Out kVls[] = {Out::y, Out::x, Out::s, Out::vf, Out::sf, Out::ratio};
constexpr Out kTwo[] = {Out::y, Out::x, Out::s, Out::vf, Out::sf};
constexpr Out kOverall[] = {Out::z, Out::vf, Out::ratio};
constexpr TrueForm kVlsForm{kVls, 6}, kTwoForm{kTwo, 5}, kOverallForm{kOverall, 3};

template <bool Salt>
int Residual(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inDims == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  if (c.inDims[0] != n || c.inDims[1] != n || c.inDims[2] != n || c.inputCount != 2 + 3 * n + (Salt ? 1 : 0) ||
      c.outputCount != 1)
    return 2;
  const double* x = c.InputArray(2);
  const std::vector<double> nu(c.InputArray(4), c.InputArray(4) + n);
  double sum = 0.0;
  bool none = false;  // a product of the salt form has no amount: the ion product is 0
  for (int i = 0; i < n; ++i) {
    const std::string type = TextInput(c, 3, i);
    const bool salt = SameText(type, "Salt");
    if (!salt && !SameText(type, "Dis") && !SameText(type, "Ion") && !SameText(type, "VLE")) return 2;
    if (nu[static_cast<std::size_t>(i)] == 0.0 || salt) continue;
    if (Salt && x[i] == 0.0 && nu[static_cast<std::size_t>(i)] > 0.0) {
      none = true;
      continue;
    }
    if (!(x[i] > 0.0)) return 3;
    sum += nu[static_cast<std::size_t>(i)] * std::log(x[i]);
  }
  propsys::Reaction r;
  if (s->reaction(nu, propsys::Phase::liquid, c.Input(0), r) != Status::ok || !(r.k > 0.0) || !std::isfinite(r.k))
    return 3;
  constexpr double kWaterKgPerMol = 0.018015;
  double lnK = std::log(r.k);
  for (int i = 0; i < n; ++i)
    if (s->component(static_cast<std::size_t>(i)).reference == propsys::Reference::aqueous)
      lnK += nu[static_cast<std::size_t>(i)] * std::log(kWaterKgPerMol);
  const double residual = Salt ? (none ? 0.0 : std::exp(sum - lnK)) - 1.0 + c.Input(5) : sum - lnK;
  if (!std::isfinite(residual)) return 3;
  *c.Output(0) = residual;
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_gpitrvls, TrueComposition<kVlsForm>)
PROCLIB_ROUTINE(XJ55IF_gpitr2, TrueComposition<kTwoForm>)
PROCLIB_ROUTINE(XJ55IF_gpitru, TrueComposition<kOverallForm>)
PROCLIB_ROUTINE(XJ55IF_vpqEqResid, Residual<false>)
PROCLIB_ROUTINE(XJ55IF_vpqSaltResid, Residual<true>)
