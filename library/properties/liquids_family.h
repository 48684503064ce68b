// What the liquid-equilibrium models share beyond the property family: the
// phase-factor conditions of two liquids and the checks their set-up makes
// before it states anything.
#pragma once

#include <string>

#include "frame/print.h"
#include "procedures/density.h"
#include "procedures/equilibrium.h"
#include "procedures/helpers.h"
#include "procedures/thermal.h"
#include "properties/family.h"

// The terms the liquid-equilibrium tables (QV_PROPS_LWE and the
// liquid-liquid types) state their equations with, declared in the scope of
// the function that builds the table: the component list, the state, the
// liquids' properties, DSID, the polymer moments, X1(i), X2(i), all of X1.
#define BRINDLE_LIQUID_TERMS(S)                   \
  constexpr auto CL = Strings(&S::ComponentList); \
  constexpr auto T = var(&S::T);                  \
  constexpr auto P = var(&S::P);                  \
  constexpr auto LF1 = var(&S::LF1);              \
  constexpr auto LF2 = var(&S::LF2);              \
  constexpr auto HL1 = var(&S::HL1);              \
  constexpr auto HL2 = var(&S::HL2);              \
  constexpr auto RHOL1 = var(&S::RHOL1);          \
  constexpr auto RHOL2 = var(&S::RHOL2);          \
  constexpr auto RHOML1 = var(&S::RHOML1);        \
  constexpr auto RHOML2 = var(&S::RHOML2);        \
  constexpr auto MWL1 = var(&S::MWL1);            \
  constexpr auto DSID = var(&S::DSID);            \
  constexpr auto ZMOMC = var(&S::ZMOMC);          \
  constexpr auto SMOMC = var(&S::SMOMC);          \
  constexpr auto X1i = var(at<0>(&S::X1));        \
  constexpr auto X2i = var(at<0>(&S::X2));        \
  constexpr auto X1_ = Elements(CL, X1i);         \
  constexpr auto SFLOWC_ = Elements(Strings(&S::SEGMENTS), var(at<0>(&S::SFLOWC)))

namespace brindle::props::liquids {

using namespace brindle::st;

inline constexpr auto smoothed = [](auto& m) { return TextIs(m.FLASHBASIS, "SmoothEquation"); };

// min(FACTOR, F) = 0 for each liquid: smoothed ("Equilibrium3" and
// "Equilibrium4"), or by the phase-factor routine whose common output
// ZFACTOR is held at 1 ("Equilibrium5").
template <class S, int FirstId, int SecondId>
constexpr auto LiquidPhaseFactors() {
  constexpr auto LF1 = var(&S::LF1);
  constexpr auto LF2 = var(&S::LF2);
  constexpr auto L1 = var(&S::L1FACTOR);
  constexpr auto L2 = var(&S::L2FACTOR);
  constexpr auto ZFACTOR = var(&S::ZFACTOR);
  constexpr auto TOL = PositiveTolerance(var(&S::FLASHSMOOTHTOL));
  return If(smoothed, Eq("Equilibrium3", L1, 0.5 * ((L1 - LF1) + Sqrt(Sqr(L1 - LF1) + TOL))),
            Eq("Equilibrium4", L2, 0.5 * ((L2 - LF2) + Sqrt(Sqr(L2 - LF2) + TOL))))
      .Else(Unlisted<QVProc_PPHASEFAC, FirstId>("Equilibrium3", LF1, L1, ZFACTOR).Mode(20),
            Unlisted<QVProc_PPHASEFAC, SecondId>("Equilibrium4", LF2, L2, ZFACTOR).Mode(20),
            Residual("Equilibrium5", -1.0 + ZFACTOR));
}

// The key components as the parameter block takes them: the set of "0" and
// the members of KEYCOMPS, built at each use.
template <class S>
constexpr auto KeySet() {
  return Joined(StoredTexts("0"), Strings(&S::KEYCOMPS));
}
// The same set as the value the index set of KEYCOMPSA is given.
inline constexpr auto keySetValue = [](auto& m) {
  QV_StrSetValue v("0");
  v += (*m.KEYCOMPS).v();
  return v;
};

// The text of a switch, "" when it is not linked.
template <class M>
const char* TextOf(M& member) {
  auto* p = st::Through(member);
  return p != nullptr && p->String() != nullptr ? p->String() : "";
}

// The type's name, from its identity "Model <NAME>\tV7.0".
template <class M>
std::string TypeName(M&) {
  std::string identity = M::QV_ContainerId();
  const auto first = identity.find(' ') + 1;
  return identity.substr(first, identity.find('\t') - first);
}

// The member of the model's component list that the global WATERID names,
// ignoring case; empty when the list has none.
template <class M>
std::string WaterComponent(M& m) {
  const char* id = TextOf(m.WATERID);
  QV_StringSetIter it{QV_SetValue(m.ComponentList.v())};
  while (it.Next())
    if (XJValue::CompareCI(it.fv(), id) == 0) return it.fv();
  return {};
}
inline constexpr auto water = [](auto& m) { return WaterComponent(m); };
inline constexpr auto waterListed = [](auto& m) { return !WaterComponent(m).empty(); };
// Reports a WATERID that names no component of the list.
inline constexpr auto reportNoWater = [](auto& m) {
  const std::string list = QV_SetValue(m.ComponentList.v()).ToText();
  XjPrint(-1, "%s: WATERID \"%s\" names no component of the component list (%s)\n", TypeName(m).c_str(),
          TextOf(m.WATERID), list.c_str());
};

// Whether a switch holds one of texts (ignoring case), and the report of
// one that holds none of them.
template <auto Member, const char* const* Texts, int Count>
struct OneOf {
  template <class M>
  bool operator()(M& m) const {
    for (int i = 0; i < Count; ++i)
      if (TextIs(m.*Member, Texts[i])) return true;
    return false;
  }
};
template <auto Member, const char* const* Texts, int Count>
struct ReportNoneOf {
  const char* name;
  template <class M>
  void operator()(M& m) const {
    std::string known;
    for (int i = 0; i < Count; ++i) known += std::string(i == 0 ? "\"" : ", \"") + Texts[i] + "\"";
    XjPrint(-1, "%s: %s \"%s\" is none of %s; the model would have no equations for it\n", TypeName(m).c_str(),
            name, TextOf(m.*Member), known.c_str());
  }
};

}  // namespace brindle::props::liquids
