/*
 * Turns the mole fractions of a phase into concentrations on the basis named by CBASIS, and feeds
 * such models with the state of the right phase. In the first model the basis name selects one
 * block of equations, preceded by a property procedure where activity or fugacity coefficients are
 * needed. The second model loops over the concentration types of a configuration and equates
 * density, mole fractions and molar weight in DRVFORCE(k) with those of the phase that type k
 * names.
 */
#include "kinetics/mf2conc.h"

#include <string>

#include "frame/equations/notices.h"
#include "frame/print.h"
#include "hlxexp/value.h"
#include "procedures/equilibrium.h"

using namespace brindle::st;

namespace {
using S = QV_MF2CONC;

// The blocks of equations a concentration basis selects, in the order the
// bases are compared.
enum class Basis {
  // The result when no name matches, and also when a molal basis is asked for without water in the
  // component list.
  None,
  MoleFraction,
  MassFraction,
  Molarity,
  Molality,
  PartialPressure,
  MassConcentration,
  MoleGamma,
  MolalGamma,
  Fugacity,
  Activity
};
struct BasisName {
  const char* name;
  Basis basis;
  bool needsWater;  // a molal basis: only with the water component listed
};
constexpr BasisName kBases[] = {
    {"Mole fraction", Basis::MoleFraction, false},   {"Mass fraction", Basis::MassFraction, false},
    {"Molarity", Basis::Molarity, false},            {"Molality", Basis::Molality, true},
    {"Partial pressure", Basis::PartialPressure, false}, {"Mass concentration", Basis::MassConcentration, false},
    {"Mole gamma", Basis::MoleGamma, false},         {"Molal gamma", Basis::MolalGamma, true},
    {"Fugacity", Basis::Fugacity, false},            {"Activity", Basis::Activity, false},
};

// The name of the water component ("" without one).
std::string Water(S& m) {
  // The pointer is tested because the global may have no object behind it; the text is returned as
  // a copy that the caller owns.
  const QV_STRINGPARAMETER* w = &*m.WATERID;
  return w != nullptr ? std::string(w->String()) : std::string();
}
bool WaterListed(S& m) {
  const std::string w = Water(m);
  const XJValue& list = m.ComponentList.v();
  for (int k = 0; k < list.SetSize(); ++k)
    if (XJValue::CompareCI(list.String(k), w.c_str()) == 0) return true;
  return false;
}
Basis BasisOf(S& m) {
  // A molal name without listed water does not end the search, but no later entry has the same
  // name, so the result is None.
  for (const BasisName& b : kBases)
    if (m.CBASIS.v().CompareCI(b.name) == 0 && (!b.needsWater || WaterListed(m))) return b.basis;
  return Basis::None;
}
template <Basis B>
constexpr auto basisIs = [](S& m) { return BasisOf(m) == B; };
// Narrows a basis to the vapour phase. In the equation table these tests must stand before the
// plain test of the same basis, which would otherwise also take the vapour case and use liquid
// coefficients.
template <Basis B>
constexpr auto vapourBasisIs = [](S& m) { return BasisOf(m) == B && m.PHASE.v().CompareCI("Vapor") == 0; };

// The index of the enclosing model's configuration model.
int Configuration(S& m) {
  // The cast yields null both for a missing link and for a link to another type, and the index is
  // then 0.
  auto* icfg = dynamic_cast<QV_INTEGERPARAMETER*>(m.ICFG.ExternalLink());
  return icfg != nullptr ? icfg->v() : 0;
}

constexpr auto C = Strings(&S::ComponentList);
constexpr auto CONC = var(at(&S::CONC, ix<0>));
constexpr auto Z = var(at(&S::Z, ix<0>));
// Water's mole fraction is looked up by the name in WATERID, not by the loop index, so it stays
// the same for each component of a molal equation.
constexpr auto ZW = var(at(&S::Z, KeyFrom(Water)));
constexpr auto MWS = var(at(&S::IRXNCFGMODEL, KeyFrom(Configuration)), at(&QV_ZOTRXNCFGMODEL::MWS, ix<0>));
constexpr auto MWSW = var(at(&S::IRXNCFGMODEL, KeyFrom(Configuration)), at(&QV_ZOTRXNCFGMODEL::MWS, KeyFrom(Water)));
constexpr auto MW = var(&S::MW);
constexpr auto RHO = var(&S::RHO);
constexpr auto P = var(&S::P);
constexpr auto T = var(&S::T);
constexpr auto P_REF = var(&S::P_REF);
constexpr auto BAR = var(&S::BAR_TO_N_M2);
constexpr auto KMOLE = var(&S::KMOLE_TO_MOLE);
constexpr auto GAMMA = var(at(&S::GAMMA, ix<0>));
constexpr auto FUGV = var(at(&S::FUGA_COEFF_VAP, ix<0>));
constexpr auto FUGL = var(at(&S::FUGA_COEFF_LIQ, ix<0>));

// The coefficients' procedure: T, P, the composition, the coefficients.
template <class Proc, int Id, class Out>
constexpr auto Coefficients(const char* stem, Out out) {
  // The coefficients are outputs of the procedure for the whole component list at once, which is
  // why the call stands outside the loop over components.
  return Call<Proc, Id>(T, P, Elements(C, Z), Elements(C, out)).Label(stem).WithList(path(&S::ComponentList));
}

// A basis that selects no equation is said at set-up, through the print
// facility: the model then contributes nothing. No basis yet (the owner
// gives it) is nothing to say.
void NoteNoEquation(S& m) {
  // An empty CBASIS is passed over silently; only a name that was given and selects nothing is
  // reported.
  if (BasisOf(m) != Basis::None || *m.CBASIS.String() == '\0') return;
  const std::string basis = m.CBASIS.String();
  brindle::XjPrint(0, "MF2CONC: the concentration basis '%s' gives no equation%s\n", basis.c_str(),
                   m.CBASIS.v().CompareCI("Molality") == 0 || m.CBASIS.v().CompareCI("Molal gamma") == 0
                       ? " (the water component is not in the component list)"
                       : "");
}
}  // namespace

template <>
struct brindle::Tables<QV_MF2CONC> {
  // The first matching branch wins, and without a match there are no equations. BAR converts P
  // from bar: Z = 0.5 at P = 2 gives a partial pressure of 100000 N/m2. Molality divides by the
  // mass of water: Z = 0.02, ZW = 0.98 and a water molar weight of 18.015 give 20 / 17.65, about
  // 1.13 mol/kg, so ZW must not be zero. Activity divides by P_REF in the same unit as P, so it
  // needs no conversion.
  static constexpr auto equations = Table(Group(
      SetUpNotice(NoteNoEquation),
      If(basisIs<Basis::MoleFraction>, ForEach(C, Eq(CONC, Z)))                                     // 1
          .ElseIf(basisIs<Basis::MassFraction>, ForEach(C, Eq(CONC, (Z * MWS) / MW)))               // 2
          .ElseIf(basisIs<Basis::Molarity>, ForEach(C, Eq(CONC, Z * RHO)))                          // 3
          .ElseIf(basisIs<Basis::Molality>, ForEach(C, Eq(CONC, (Z * KMOLE) / (ZW * MWSW))))        // 4
          .ElseIf(basisIs<Basis::PartialPressure>, ForEach(C, Eq(CONC, (Z * P) * BAR)))             // 5
          .ElseIf(basisIs<Basis::MassConcentration>, ForEach(C, Eq(CONC, (Z * RHO) * MWS)))         // 6
          .ElseIf(basisIs<Basis::MoleGamma>, Coefficients<QVProc_PACT_COEFF_LIQ, 130800007>("QV_Eqn7", GAMMA),
                  ForEach(C, Eq(CONC, Z * GAMMA)))  // 7, 8
          .ElseIf(basisIs<Basis::MolalGamma>, Coefficients<QVProc_PACT_COEFF_LIQ, 130800009>("QV_Eqn9", GAMMA),
                  ForEach(C, Eq(CONC, (GAMMA * (Z * KMOLE)) / (ZW * MWSW))))  // 9, 10
          .ElseIf(vapourBasisIs<Basis::Fugacity>, Coefficients<QVProc_PFUGA_VAP, 130800011>("QV_Eqn11", FUGV),
                  ForEach(C, Eq(CONC, (FUGV * P) * (Z * BAR))))  // 11, 12
          .ElseIf(basisIs<Basis::Fugacity>, Coefficients<QVProc_PFUGA_LIQ, 130800013>("QV_Eqn13", FUGL),
                  ForEach(C, Eq(CONC, (FUGL * Z) * (P * BAR))))  // 13, 14
          .ElseIf(vapourBasisIs<Basis::Activity>, Coefficients<QVProc_PFUGA_VAP, 130800015>("QV_Eqn15", FUGV),
                  ForEach(C, Eq(CONC, ((FUGV * P) * Z) / P_REF)))  // 15, 16
          .ElseIf(basisIs<Basis::Activity>, Coefficients<QVProc_PFUGA_LIQ, 130800017>("QV_Eqn17", FUGL),
                  ForEach(C, Eq(CONC, ((FUGL * Z) * P) / P_REF)))));  // 17, 18

  // The reference pressure is one standard atmosphere in bar. The water name has to match an entry
  // of the component list, or the molal bases select no equation.
  static constexpr auto assignments = Assignments(  //
      Set(var(&S::BAR_TO_N_M2), 100000.0),          // 1
      Set(var(&S::KMOLE_TO_MOLE), 1000.0),          // 2
      Set(var(&S::WATERID), "Water"),               // 3
      Set(var(&S::P_REF), 1.01325));                // 4
};

namespace {
using F = QV_CALCCONC;

// The phase that concentration type k (the outermost loop) names, as the
// configuration's ACTIVEPHASE holds it ("": none).
constexpr auto typePhase = KeyAt([](const auto& c) -> std::string {
  // The type number comes from the outermost loop, so this key works at any depth inside it. The
  // phase is returned in the spelling of ACTIVEPHASE, not that of the concentration type, because
  // it serves as the key into RHO, Z and MW. A type with no phase, or with one that is not active,
  // gives an empty key.
  QV_ZOTRXNCFG& cfg = *Through(c.self.IRXNCFG);  // throws when memory is short
  QV_STRINGPARAMETER* named = cfg.ACTIVECONCTYPE.At(get<0>(c.loops), 1);
  if (named == nullptr) return "";
  const XJValue& phases = cfg.ACTIVEPHASE.v();
  for (int k = 0; k < phases.SetSize(); ++k)
    if (XJValue::CompareCI(phases.String(k), named->String()) == 0) return phases.String(k);
  return "";
});
template <class... Hops>
constexpr auto Element(Hops... hops) {
  // Index 0 is the concentration type here, whereas in the table above it was the component.
  return var(at(&F::DRVFORCE, ix<0>), hops...);
}
}  // namespace

template <>
struct brindle::Tables<QV_CALCCONC> {
  // Inside the component loop, index 1 is the component while index 0 remains the type. If type 2
  // names the phase Liquid, DRVFORCE(2).Z of a component equals Z(Liquid, component).
  static constexpr auto equations = Table(Group(ForEach(
      Integers(&F::IRXNCFG, &QV_ZOTRXNBASECFG::CONCTYPESET),
      Eq(Element(&S::RHO), var(at(&F::RHO, typePhase))),                                               // 1
      ForEach(Strings(&F::ComponentList), Eq(Element(at(&S::Z, ix<1>)), var(at(&F::Z, typePhase, ix<1>)))),  // 2
      Eq(Element(&S::MW), var(at(&F::MW, typePhase))))));                                              // 3
  // The model brings no starting values of its own.
  static constexpr auto assignments = Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(MF2CONC, QV_MF2CONC_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(CALCCONC, QV_CALCCONC_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_MF2CONC)
BRINDLE_EXPORT_TEMPLATE(QV_External<QV_INTEGERPARAMETER>)
