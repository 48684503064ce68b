/*
 * Ties the rate of an equilibrium reaction to its distance from equilibrium. Predicates read the
 * referenced configuration and choose whether the driving force is built from unit-converted
 * concentrations or from activities. The participants' values, raised to their stoichiometric
 * coefficients, multiply into CONCPROD, which the rate law compares with KEQ. The path constants
 * name the variables once for two tables: the equations, and the assignments that supply bounds
 * and starting values. ACTIVECOMPS is filled by an assignment, and the concentration equations
 * loop over it.
 */
#include "kinetics/equilibrium_rate.h"

#include <string>

#include "frame/print.h"
#include "kinetics/rate_kernel.h"
#include "procedures/equilibrium.h"
#include "procedures/helpers.h"

using namespace brindle::st;

namespace {
using M = QV_EQUILRXNRATE;
using U = QV_ZOTRXNPARAMUNION;
using CFG = QV_ZOTRXNCFG;
using brindle::kinetics::Is;
using brindle::kinetics::ParameterIs;

// The activity route: a rigorous equilibrium constant with rigorous
// properties; every other method (an unknown one too) takes the
// concentrations.
bool Activities(M& m) {
  // A missing configuration gives false, hence the concentration route; the null test has to stay
  // ahead of the PROPOPTION read.
  auto* cfg = static_cast<CFG*>(m.IRXNCFG.Dereference());
  return ParameterIs(m, &U::KEQMETHOD, "Rigorous") && cfg != nullptr && !Is(cfg->PROPOPTION, "Simple");
}
bool Concentrations(M& m) { return !Activities(m); }
bool WithIons(M& m) {
  // Values other than "No" count as ionic. Without a parameter record this and Liquid are both
  // false, which leaves the vapor branch.
  U* u = brindle::kinetics::ReactionParameters(m);
  return u != nullptr && !Is(u->HASIONS, "No");
}
bool Liquid(M& m) {
  U* u = brindle::kinetics::ReactionParameters(m);
  return u != nullptr && !Is(u->PHASE, "Vapor");
}
// The class's own steady-state equation.
bool DistinctSteadyState(M& m) {
  auto* cfg = static_cast<CFG*>(m.IRXNCFG.Dereference());
  // Links of this chain may be absent: without the class record or its EQUIL(1) the result is
  // false, so OneRate holds and the general rate law applies.
  auto* cls = cfg != nullptr ? static_cast<QV_ZOTCLSPARAMUNION*>(
                                   cfg->CLSPARAM.Find(brindle::kinetics::IntegerLink(m.ICLS)))
                             : nullptr;
  auto* equil = cls != nullptr ? static_cast<QV_EQUILCLSPARAM*>(cls->EQUIL.Find(1)) : nullptr;
  return equil != nullptr && Is(equil->USEDISTINCTSSRATEEQN, "Yes");
}
bool OneRate(M& m) { return !DistinctSteadyState(m); }
// The participants: the reactants with the products added.
std::optional<QV_StrSetValue> Participants(M& m) {
  return brindle::kinetics::ReactionUnion(m, &U::REACTANTS, &U::PRODUCTS);
}
int ClassIndex(M& m) { return brindle::kinetics::IntegerLink(m.ICLS); }

// The first participant without a coefficient in the reaction's phase
// ("": each has one).
std::string WithoutCoefficient(M& m) {
  auto* cfg = static_cast<CFG*>(m.IRXNCFG.Dereference());
  std::optional<QV_StrSetValue> rp = Participants(m);
  if (cfg == nullptr || !rp) return std::string();
  const std::string phase = brindle::kinetics::Phase(m), rxn = brindle::kinetics::ReactionName(m);
  QV_StringSetIter c(*rp);
  while (c.Next()) {
    // Both levels are tested because the equations read COEF by phase, component and reaction; an
    // entry for the component alone does not suffice.
    QV_CSTOICHPARAM* s = cfg->CSTOICH.At(phase.c_str(), c.fv());
    if (s == nullptr || s->COEF.At(rxn.c_str()) == nullptr) return c.fv();
  }
  return std::string();
}
bool EachHasACoefficient(M& m) { return WithoutCoefficient(m).empty(); }
void ReportNoCoefficient(M& m) {
  const std::string c = WithoutCoefficient(m), phase = brindle::kinetics::Phase(m),
                    rxn = brindle::kinetics::ReactionName(m);
  brindle::XjPrint(-1,
                   "EQUILRXNRATE: the configuration gives component %s no coefficient in reaction %s in phase "
                   "'%s'\n",
                   c.c_str(), rxn.c_str(), phase.c_str());
}

constexpr auto rxn = KeyFrom(&brindle::kinetics::ReactionName<M>);
constexpr auto phase = KeyFrom(&brindle::kinetics::Phase<M>);
constexpr auto icfg = KeyFrom(&brindle::kinetics::ConfigurationIndex<M>);
constexpr auto iconc = KeyFrom(&brindle::kinetics::ConcentrationType<M>);
constexpr auto RP = Joined(Strings(&M::IRXNCFG, at(&CFG::RXNPARAM, rxn), &U::REACTANTS),
                           Strings(&M::IRXNCFG, at(&CFG::RXNPARAM, rxn), &U::PRODUCTS));
constexpr auto ACTIVE = Strings(&M::ACTIVECOMPS);
constexpr auto CL = Strings(&M::ComponentList);
template <class Hop>
constexpr auto Param(Hop hop) {
  return var(&M::IRXNCFG, at(&CFG::RXNPARAM, rxn), hop);
}
// The equations use the pair as (CONC - CCV2) / CCV1: CCV1 = 1.8 and CCV2 = 32 turn 212 into 100.
// CCV1 must not be zero.
constexpr auto CCV1 = Param(&U::CONCUNITCONV1);
constexpr auto CCV2 = Param(&U::CONCUNITCONV2);
constexpr auto COEF = var(&M::IRXNCFG, at(&CFG::CSTOICH, phase, ix<0>), at(&QV_CSTOICHPARAM::COEF, rxn));
constexpr auto K = var(&M::IRXNCFG, at(&CFG::CLSPARAM, KeyFrom(&ClassIndex)), at(&QV_ZOTCLSPARAMUNION::EQUIL, 1),
                       &QV_EQUILCLSPARAM::K);
constexpr auto EPSPOW = var(at(&M::IRXNCFGMODEL, icfg), &QV_ZOTRXNCFGMODEL::EPSPOW);
constexpr auto KEQ = var(at(&M::KEQ, rxn));
constexpr auto RATE = var(at(&M::RATE, rxn));
constexpr auto CONCPROD = var(&M::CONCPROD);
constexpr auto SOLMODE = var(&M::SOLMODE);
constexpr auto T = var(&M::T);
constexpr auto P = var(&M::P);
constexpr auto P_REF = var(&M::P_REF);
constexpr auto CONCUSER = var(at(&M::CONCUSER, ix<0>));
constexpr auto CONC = var(at(&M::DRVFORCE, iconc), at(&QV_MF2CONC::CONC, ix<0>));
constexpr auto TERM = var(at(&M::COMPDRVFORCETERM, ix<0>));
constexpr auto ZEQ = var(at(&M::ZEQ, ix<0>));
constexpr auto Zp = var(at(&M::Z, phase, ix<0>));
constexpr auto A = var(at(&M::A, ix<0>));
constexpr auto GAMMA = var(at(&M::GAMMA, ix<0>));
constexpr auto FUGA_LIQ = var(at(&M::FUGA_COEFF_LIQ, ix<0>));
constexpr auto FUGA_VAP = var(at(&M::FUGA_COEFF_VAP, ix<0>));
constexpr auto standard = &brindle::kinetics::StandardPower<M>;

// CONCPROD from the participants' values x: the product of
// max(x, 1e-35)^COEF, or of the power procedure's factors (call CallId,
// one per member of `each`) (three statements).
template <int CallId, class Each, class X>
constexpr auto PowersProduct(Each each, X x) {
  // The floor keeps a zero value usable under a negative exponent: 0 with coefficient -1 becomes
  // 1e35 instead of a division by zero. Values 0.5 and 0.2 with coefficients -1 and 2 give 2 *
  // 0.04 = 0.08. On the procedure path TERM is filled over `each` but multiplied over RP, so
  // `each` has to cover the reactants and products.
  return If(standard, Eq(CONCPROD, ProductOver(RP, Pow(Max(x, 1e-35), COEF))))
      .Else(ForEach(each, Call<QVProc_PPOW, CallId>(x, COEF, EPSPOW, TERM)), Eq(CONCPROD, ProductOver(RP, TERM)));
}
// A property procedure of the phase's mole fractions (one statement).
template <class Proc, int CallId, class Out>
constexpr auto Coefficients(const char* stem, Out out) {
  return Call<Proc, CallId>(T, P, Elements(CL, ZEQ), Elements(CL, out)).Label(stem).WithList(path(&M::ComponentList));
}
// Zero at equilibrium and negative once CONCPROD exceeds KEQ: K = 10, KEQ = 4 and CONCPROD = 1
// give 7.5. The floor bounds the division for a tiny KEQ.
constexpr auto RATELAW = K * (KEQ - CONCPROD) / Max(KEQ, 1e-5);
}  // namespace

template <>
struct brindle::Tables<QV_EQUILRXNRATE> {
  // ZEQ copies the whole component list because the property procedures take full vectors, while
  // activities are formed for participants alone. In the liquid branch, a coefficient of 0.9,
  // fraction 0.2 and P at ten times P_REF give 1.8. With a distinct steady-state equation, SOLMODE
  // within 1e-5 of 1 replaces the rate law by KEQ = CONCPROD; RATE is then absent here and must
  // follow from the rest of the model. Both branches hold one equation, so the count stays the
  // same.
  static constexpr auto equations = Table(
      Group(Call<QVProc_PSOLMODE, 139312648>(SOLMODE)),  // 1
      Group(Require(&EachHasACoefficient, &ReportNoCoefficient),
            If(&Concentrations, ForEach(ACTIVE, Eq(CONCUSER, (CONC - CCV2) / CCV1)),  // 2
               PowersProduct<139313928>(ACTIVE, CONCUSER))                                  // 3-5
                .Else(ForEach(CL, Eq(ZEQ, Zp)),                                       // 6
                      If(&WithIons, Coefficients<QVProc_PACT_COEFF_LIQ, 139315208>("ActCoeff", GAMMA),
                         ForEach(RP, Eq("ElecAct", A, GAMMA * ZEQ)))                  // 7, 8
                          .ElseIf(&Liquid, Coefficients<QVProc_PFUGA_LIQ, 139316488>("LiqFugCoef", FUGA_LIQ),
                                  ForEach(RP, Eq("LiqAct", A, FUGA_LIQ * ZEQ * P / P_REF)))  // 9, 10
                          .Else(Coefficients<QVProc_PFUGA_VAP, 139317768>("VapFugCoef", FUGA_VAP),
                                ForEach(RP, Eq("VapAct", A, FUGA_VAP * P * ZEQ / P_REF))),  // 11, 12
                      No<13>(PowersProduct<139319048>(RP, A)))),                                 // 13-15
      Group(If(&OneRate, Eq("EquilRate", RATE, RATELAW))
                .Else(Alternative<8>(Below(Abs(-1.0 + SOLMODE), 1e-5), Branch(Eq("SSEquilRate", KEQ, CONCPROD)),
                                     Branch(Eq("DynEquilRate", RATE, RATELAW))))));

  // Order matters, as later entries overwrite earlier ones: CONCPROD first takes KEQ, where the
  // rate law is zero, and then the product from the chosen route. Activities start at the phase's
  // mole fractions, as if the coefficients were 1 and P equalled P_REF.
  static constexpr auto assignments = Assignments(
      Set(P_REF, 1.01325), Set(var(&M::EPS), 1e-8),                                          // 1, 2
      ForEvery(CL, Set(ZEQ, 0.0)), ForEvery(CL, Set(FUGA_VAP, 1.0)), ForEvery(CL, Set(FUGA_LIQ, 1.0)),  // 3-5
      ForEvery(CL, Set(A, 0.0)), ForEvery(CL, Free(A)), ForEvery(CL, Set(GAMMA, 1.0)),       // 6-8
      Set(var(&M::ACTIVECOMPS), &Participants),                                              // 9
      ForEvery(ACTIVE, Lower(TERM, 0)), ForEvery(ACTIVE, Lower(CONCUSER, 0)),                // 10, 11
      // The calculator follows this model's configuration by name.
      Set(var(&M::EQUILCALC, &QV_CALCKEQ::IRXNCFG), &brindle::kinetics::ConfigurationName<M>),  // 12
      Lower(CONCPROD, 0), Set(CONCPROD, ValueOf(KEQ)),                                       // 13, 14
      Choose(&Concentrations,
             Then(ForEvery(ACTIVE, Set(CONCUSER, ValueOf((CONC - CCV2) / CCV1))),            // 15
                  Choose(standard, Then(Set(CONCPROD, ValueOf(ProductOver(RP, Pow(Max(CONCUSER, 1e-35), COEF))))),
                         Else(ForEvery(ACTIVE, Set(TERM, ValueOf(brindle::kinetics::FirstPower(CONCUSER, COEF)))),
                              Set(CONCPROD, ValueOf(ProductOver(RP, TERM)))))),              // 16-18
             Else(ForEvery(CL, Set(A, ValueOf(Zp)), Set(ZEQ, ValueOf(Zp))),                  // 19, 20
                  Choose(standard, Then(Set(CONCPROD, ValueOf(ProductOver(RP, Pow(Max(A, 1e-35), COEF))))),
                         Else(Set(CONCPROD, ValueOf(ProductOver(RP, TERM))))))));            // 21, 22
};

// Kept below the Tables specialization, because C++ requires a specialization to be declared
// before any use that would instantiate the template.
BRINDLE_CONTAINER_DEFINITIONS(EQUILRXNRATE, QV_EQUILRXNRATE_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_EQUILRXNRATE)
