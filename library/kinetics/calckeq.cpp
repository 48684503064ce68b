/*
 * Gives the equations and initial assignments that find a reaction's equilibrium constant KEQ, and
 * its logarithm LNKEQ, at the temperature TEQ. The reaction's name is read through the IRXN link
 * and selects its parameters in the configuration that IRXNCFG follows. MethodOf reads those
 * parameters to choose a branch of the equations: a correlation in temperature, ideal-gas Gibbs
 * energies or an electrolyte procedure. The helpers keep no state and look everything up from the
 * model at each call, so a changed link or option shows at the next evaluation.
 */
#include "kinetics/calckeq.h"

#include <optional>
#include <string>

#include "frame/equations/logic.h"
#include "frame/equations/set_functions.h"
#include "hlxexp/value.h"
#include "procedures/electrolyte.h"
#include "procedures/thermal.h"

using namespace brindle::st;

namespace {
using K = QV_CALCKEQ;
using CFGB = QV_ZOTRXNBASECFG;
using CFG = QV_ZOTRXNCFG;
using U = QV_ZOTRXNPARAMUNION;

bool Is(const QV_STRINGPARAMETER& p, const char* text) { return p.v().CompareCI(text) == 0; }

// The reaction's name, as the enclosing model's IRXN holds it ("": none).
std::string Reaction(K& m) {
  // The cast gives null for a link without a target as well as for one that isn't a string
  // parameter; both end as the empty name.
  auto* irxn = dynamic_cast<QV_STRINGPARAMETER*>(m.IRXN.ExternalLink());
  return irxn != nullptr ? std::string(irxn->v().String()) : std::string();
}
CFG* Configuration(K& m) { return &*Through(m.IRXNCFG); }
// The reaction's parameters in the configuration, or null.
U* Parameters(K& m) {
  CFG* cfg = Configuration(m);
  const std::string r = Reaction(m);
  // The empty name is ruled out before the lookup, so At is asked only for a named reaction.
  return cfg != nullptr && !r.empty() ? cfg->RXNPARAM.At(r.c_str()) : nullptr;
}
// The reaction's phase as the configuration's ACTIVEPHASE holds it ("":
// none), which indexes the stoichiometry.
std::string Phase(K& m) {
  U* u = Parameters(m);
  CFG* cfg = Configuration(m);
  if (u == nullptr || cfg == nullptr) return "";
  const XJValue& phases = cfg->ACTIVEPHASE.v();
  // Case is ignored in the match, but the set's own spelling is returned, because that is the key
  // used for CSTOICH.
  for (int k = 0; k < phases.SetSize(); ++k)
    if (XJValue::CompareCI(phases.String(k), u->PHASE.String()) == 0) return phases.String(k);
  return "";
}

// How K is found. A KEQMETHOD outside its valid values (under rigorous
// properties) names no method: the calculator then sets only TEQ, and
// LNKEQ and KEQ get no equation from it.
enum class Method { correlation, idealGas, electrolyte, none };
Method MethodOf(K& m) {
  U* u = Parameters(m);
  CFG* cfg = Configuration(m);
  // This test comes first, so PROPOPTION "Simple" overrides KEQMETHOD "Rigorous", and a reaction
  // without parameters also takes the correlation.
  if (u == nullptr || cfg == nullptr || Is(u->KEQMETHOD, "Correlation") || Is(cfg->PROPOPTION, "Simple"))
    return Method::correlation;
  if (!Is(u->KEQMETHOD, "Rigorous")) return Method::none;
  // Only "No" selects the ideal gas; any other HASIONS value goes to the electrolyte procedure.
  return Is(u->HASIONS, "No") ? Method::idealGas : Method::electrolyte;
}
template <Method M>
constexpr auto method = [](K& m) { return MethodOf(m) == M; };
constexpr auto rigorous = [](K& m) {
  const Method how = MethodOf(m);
  return how == Method::idealGas || how == Method::electrolyte;
};

constexpr auto rxn = KeyFrom(Reaction);
constexpr auto CL = Strings(&K::ComponentList);
// S: the reaction's reactants and products.
constexpr auto S = Joined(Strings(&K::IRXNCFG, at(&CFG::RXNPARAM, rxn), &U::REACTANTS),
                          Strings(&K::IRXNCFG, at(&CFG::RXNPARAM, rxn), &U::PRODUCTS));
// True when the component of the innermost loop is a reactant or product of the reaction; false
// without parameters.
constexpr auto inS = WithIndices([](const auto& c) {
  U* u = Parameters(c.self);
  if (u == nullptr) return false;
  const char* name = get<0>(c.loops);
  return u->REACTANTS.v().Contains(name) || u->PRODUCTS.v().Contains(name);
});
template <class... Keys>
constexpr auto Param(auto member, Keys... keys) {
  return var(&K::IRXNCFG, at(&CFG::RXNPARAM, rxn), at(member, keys...));
}
// COEF(c) of the component of loop 0.
constexpr auto COEF = var(&K::IRXNCFG, at(&CFGB::CSTOICH, KeyFrom(Phase), ix<0>), at(&QV_CSTOICHPARAM::COEF, rxn));
constexpr auto TEQ = var(&K::TEQ);
// Absolute temperature: with C_TO_K at 273.15, a TEQ of 25 gives 298.15.
constexpr auto TK = TEQ + var(&K::C_TO_K);
constexpr auto KEQ = var(at(&K::KEQ, rxn));
constexpr auto LNKEQ = var(at(&K::LNKEQ, rxn));
constexpr auto G_0 = var(at(&K::G_0, ix<0>));
constexpr auto STOIC = var(at(&K::STOIC_COEF, ix<0>));
constexpr auto DG_0 = var(&K::DG_0);
// The Gibbs energy of reaction: SIGMA(c in S: G_0(c) * COEF(c)).
constexpr auto GIBBS_SUM = Sum(S, G_0 * COEF);
// K from ln K, capped at 1e15.
constexpr auto Capped(const char* label) { return Eq(label, KEQ, Min(Exp(LNKEQ), 1e15)); }
}  // namespace

template <>
struct brindle::Tables<QV_CALCKEQ> {
  // The first group holds under every method. In the ideal-gas branch LNKEQ = -DG_0 * 1e6 /
  // (8.31433 * TK): DG_0 = -0.01 at 298.15 gives about 4.03, so KEQ is about 56.5. The cap takes
  // over once LNKEQ passes about 34.54. The electrolyte branch zeroes STOIC outside S, since its
  // procedure is handed a coefficient for the whole component list.
  static constexpr auto equations = Table(
      Group(Eq("QV_Eqn1", TEQ, var(&K::T) + Param(&U::DTEQ, 1))),
      Group(If(method<Method::correlation>,
               Eq("LnKeqTermCorr", LNKEQ,
                  (Param(&U::KEQCOEF, 1, 1) + Param(&U::KEQCOEF, 1, 2) / TK) +
                      (Param(&U::KEQCOEF, 1, 3) * Ln(TK) + Param(&U::KEQCOEF, 1, 4) * TK)),
               Capped("KeqTermCorr"))
                .ElseIf(method<Method::idealGas>,
                        Call<QVProc_PGIBBS_MOL_IDLGAS, 139103240>(TEQ, Elements(CL, var(at(&K::ZEQ, ix<0>))),
                                                                  Elements(CL, G_0))
                            .Label("QV_Eqn4")
                            .WithList(path(&K::ComponentList)),
                        Eq("QV_Eqn5", DG_0, GIBBS_SUM),
                        Residual("LnKeqTermRig", LNKEQ + DG_0 * var(&K::GJ_TO_KJ) / (var(&K::R) * TK)),
                        Capped("QV_Eqn10"))
                .ElseIf(method<Method::electrolyte>,
                        ForEach(CL, If(inS, Eq("QV_Eqn7", STOIC, COEF)).Else(IsZero("QV_Eqn8", STOIC))),
                        Call<QVProc_PKEQ_ELEC, 139103880>(TEQ, Elements(CL, STOIC), KEQ)
                            .Label("LnKeqTermRigElec")
                            .WithList(path(&K::ComponentList)),
                        Capped("QV_Eqn10"))));

  static constexpr auto assignments = Assignments(
      Set(var(&K::C_TO_K), 273.15), Set(var(&K::GJ_TO_KJ), 1000000.0),  // 1, 2
      Set(var(&K::HR_TO_S), 3600.0), Set(var(&K::R), 8.31433),           // 3, 4
      Set(var(&K::P_REF), 1.01325), Set(var(&K::EPS), 1e-8),             // 5, 6
      ForEvery(CL, Fix(var(at(&K::ZEQ, ix<0>)))),                        // 7
      ForEvery(CL, Free(var(at(&K::STOIC_COEF, ix<0>)))),                // 8
      ForEvery(CL, Set(var(at(&K::STOIC_COEF, ix<0>)), 0.0)),            // 9
      Set(var(&K::TEQ), [](K& m) -> std::optional<double> {
        // TEQ starts at the linked temperature, without DTEQ; a link that leads to no temperature
        // yields no value.
        auto* t = dynamic_cast<QV_TEMPERATURE*>(m.T.ExternalLink());
        if (t == nullptr) return std::nullopt;
        return t->fv();
      }),  // 10
      Choose(rigorous,
             Then(ForEvery(CL, Set(var(at(&K::ZEQ, ix<0>)), [](K& m) {
                    // Equal fractions that add up to 1: four components get 0.25 each. ZEQ is
                    // fixed above, so these are inputs to the ideal-gas procedure, not guesses to
                    // be solved.
                    return 1.0 / static_cast<double>(m.ComponentList.v().SetSize());
                  }))),
             Else()));  // 11
};

BRINDLE_CONTAINER_DEFINITIONS(CALCKEQ, QV_CALCKEQ_MEMBERS)

double QV_CALCKEQ::Sigma139103432() { return ValueAt(GIBBS_SUM, *this); }
BRINDLE_EXPORT_ARRAY(I, QV_CALCKEQ)
