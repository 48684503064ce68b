#include "kinetics/powerlaw.h"

#include <optional>
#include <string>

#include "frame/equations/logic.h"
#include "frame/equations/power.h"
#include "frame/equations/products.h"
#include "frame/expression_values.h"
#include "hlxexp/value.h"
#include "procedures/power.h"

using namespace brindle::st;

namespace {
using M = QV_POWERLAWRXNRATE;
using CFG = QV_ZOTRXNCFG;
using U = QV_ZOTRXNPARAMUNION;
using brindle::kinetics::ReactionName;
using brindle::kinetics::ReactionParameters;

bool Is(const QV_STRINGPARAMETER& p, const char* text) { return p.v().CompareCI(text) == 0; }
int IntegerLink(QV_External<QV_INTEGERPARAMETER>& link) {
  auto* p = dynamic_cast<QV_INTEGERPARAMETER*>(link.ExternalLink());
  return p != nullptr ? p->v() : 0;
}
// The configuration model of the enclosing reaction model, or null.
QV_ZOTRXNCFGMODEL* ConfigurationModel(M& m) {
  auto* models = dynamic_cast<brindle::ArrayI<QV_ZOTRXNCFGMODEL>*>(m.IRXNCFGMODEL.ExternalLink());
  return models != nullptr ? static_cast<QV_ZOTRXNCFGMODEL*>(models->Find(IntegerLink(m.ICFG))) : nullptr;
}
// A text of the reaction's parameters tested ("" when there are none).
template <class P>
bool ParameterIs(M& m, P U::*member, const char* text) {
  U* u = ReactionParameters(m);
  return u != nullptr && Is(u->*member, text);
}
bool Scaled(M& m) { return ParameterIs(m, &U::CBASIS, "Partial pressure") && ParameterIs(m, &U::PRESUNIT, "N/sqm"); }
bool Reversible(M& m) { return ParameterIs(m, &U::REVERSIBLE, "Yes"); }
bool UserReverse(M& m) { return Reversible(m) && ParameterIs(m, &U::REVPARAMCALC, "User-Specified"); }
// The calculator exists whenever the reverse constant comes from KEQ.
bool Automatic(M& m) { return Reversible(m) && !ParameterIs(m, &U::REVPARAMCALC, "User-Specified"); }
bool StandardPower(M& m) {
  QV_ZOTRXNCFGMODEL* c = ConfigurationModel(m);
  return c != nullptr && Is(c->POWMETHOD, "Standard");
}
bool PressureBasis(M& m) {
  return ParameterIs(m, &U::CBASIS, "Partial pressure") || ParameterIs(m, &U::CBASIS, "Fugacity");
}
constexpr auto standardK = [](M& m) { return ParameterIs(m, &U::KMETHOD, "Standard"); };
constexpr auto referenceK = [](M& m) { return ParameterIs(m, &U::KMETHOD, "Reference"); };
constexpr auto scaled = [](M& m) { return Scaled(m); };
constexpr auto standardScaled = [](M& m) { return standardK(m) && Scaled(m); };
constexpr auto referenceScaled = [](M& m) { return referenceK(m) && Scaled(m); };
constexpr auto reversible = [](M& m) { return Reversible(m); };
constexpr auto userReverse = [](M& m) { return UserReverse(m); };
constexpr auto standardPower = [](M& m) { return StandardPower(m); };
constexpr auto standardPressure = [](M& m) { return StandardPower(m) && PressureBasis(m); };
constexpr auto reacVol = [](M& m) { return ParameterIs(m, &U::RBASIS, "Reac-Vol"); };
constexpr auto catWt = [](M& m) { return ParameterIs(m, &U::RBASIS, "Cat-Wt"); };

// The reaction phase as a key of HOLDUP and CATEFF ("": none).
std::string Phase(M& m) {
  U* u = ReactionParameters(m);
  return u != nullptr ? std::string(u->PHASE.String()) : std::string();
}
constexpr auto rxn = KeyFrom([](M& m) { return ReactionName(m); });
constexpr auto icfg = KeyFrom([](M& m) { return IntegerLink(m.ICFG); });
constexpr auto iconc = KeyFrom([](M& m) { return IntegerLink(m.IRXNCONCTYPE); });
constexpr auto phase = KeyFrom(Phase);

template <class... Hops>
constexpr auto Param(Hops... hops) {
  return var(&M::IRXNCFG, at(&CFG::RXNPARAM, rxn), hops...);
}
template <class Hop>
constexpr auto PowerLaw(Hop hop) {
  return var(&M::IRXNCFG, at(&CFG::RXNPARAM, rxn), at(&U::POWERLAW, 1), hop);
}
template <class Hop>
constexpr auto CfgModel(Hop hop) {
  return var(at(&M::IRXNCFGMODEL, icfg), hop);
}
constexpr auto FORWARD = Strings(&M::IRXNCFG, at(&CFG::RXNPARAM, rxn), &U::ACTIVECOMPS);
constexpr auto REVERSE = Strings(&M::IRXNCFG, at(&CFG::RXNPARAM, rxn), &U::ACTIVECOMPSREV);
constexpr auto ACTIVE = Strings(&M::ACTIVECOMPS);
constexpr auto EQUILCALCS = Integers(&M::QV_EQUILCALC_SET1);

constexpr auto T = var(&M::T);
constexpr auto C_TO_K = var(&M::C_TO_K);
constexpr auto R = var(&M::R);
constexpr auto HR_TO_S = var(&M::HR_TO_S);
constexpr auto TK = T + C_TO_K;
constexpr auto TREFK = Param(&U::TREF) + C_TO_K;
constexpr auto PRE_EXP = Param(&U::PRE_EXP);
constexpr auto ACT_ENERGY = Param(&U::ACT_ENERGY);
constexpr auto TEMP_EXP = Param(&U::TEMP_EXP);
constexpr auto CCV1 = Param(&U::CONCUNITCONV1);
constexpr auto CCV2 = Param(&U::CONCUNITCONV2);
constexpr auto RATEUNITCONV = Param(&U::RATEUNITCONV);
constexpr auto EXPONENT = Param(at(&U::EXPONENT, ix<0>));
constexpr auto EXPONENTREV = Param(at(&U::EXPONENTREV, ix<0>));
constexpr auto K = var(at(&M::K, rxn));
constexpr auto KREV = var(at(&M::KREV, rxn));
constexpr auto KEQ = var(at(&M::KEQ, rxn));
constexpr auto DFT = var(at(&M::DRVFORCETERM, rxn));
constexpr auto DFTREV = var(at(&M::DRVFORCETERMREV, rxn));
constexpr auto RATE = var(at(&M::RATE, rxn));
constexpr auto HOLDUP = var(at(&M::HOLDUP, phase));
constexpr auto CATEFF = var(at(&M::CATEFF, phase));
constexpr auto DFC = var(&M::DFC);
constexpr auto DFCREV = var(&M::DFCREV);
constexpr auto DRVSCALE = var(&M::DRVSCALE);
constexpr auto CONCUSER = var(at(&M::CONCUSER, ix<0>));
constexpr auto CONC = var(at(&M::DRVFORCE, iconc), at(&QV_MF2CONC::CONC, ix<0>));
constexpr auto TERM = var(at(&M::COMPDRVFORCETERM, ix<0>));
constexpr auto TERMREV = var(at(&M::COMPDRVFORCETERMREV, ix<0>));
constexpr auto EPSPOW = CfgModel(&QV_ZOTRXNCFGMODEL::EPSPOW);

// K = PRE_EXP T_K^n exp(-E / (R T_K)), or about the reference temperature.
constexpr auto Es = Exp((-1e6 * ACT_ENERGY) / (R * TK));
constexpr auto Er = Exp(-((1e6 * ACT_ENERGY) / R * (1 / TK - 1 / TREFK)));
// The user's concentration bounded below, raised to an exponent.
template <class E>
constexpr auto Term(E exponent) {
  return Pow(Max(CONCUSER, 1e-35), exponent);
}
// exp(A + B / T_K + C ln T_K + D T_K) of the power-law parameters.
template <class A, class B, class C, class D>
constexpr auto Correlation(A a, B b, C c, D d) {
  return Exp((PowerLaw(a) + PowerLaw(b) / TK) + (PowerLaw(c) * Ln(TK) + PowerLaw(d) * TK));
}
constexpr auto NET = K * DFT - KREV * DFTREV;
}  // namespace

template <>
struct brindle::Tables<QV_POWERLAWRXNRATE> {
  static constexpr auto equations = Table(
      Group(If(standardScaled, Residual("RateConstantP", K / (1e-35 + PRE_EXP) - Pow(TK, TEMP_EXP) * Es))
                .ElseIf(standardK, Residual("RateConstant", K - PRE_EXP * Pow(TK, TEMP_EXP) * Es))
                .ElseIf(referenceScaled, Residual("RateConstantP", K / (1e-35 + PRE_EXP) - Pow(TK / TREFK, TEMP_EXP) * Er))
                .ElseIf(referenceK, Residual("RateConstant", K - PRE_EXP * Pow(TK / TREFK, TEMP_EXP) * Er))
                .Else(IsZero("RateConstant", K))),
      Group(ForEach(ACTIVE, Eq("QV_Eqn6", CONCUSER, (CONC - CCV2) / CCV1))),
      Group(ForEach(FORWARD, If(standardPressure, Residual("QV_Eqn7", -(0.001 * (CCV1 * (TERM - Term(EXPONENT))))))
                                 .ElseIf(standardPower, Residual("QV_Eqn8", -(100 * (TERM - Term(EXPONENT)))))
                                 .Else(Call<QVProc_PPOW, 139402312>(CONCUSER, EXPONENT, EPSPOW, TERM).Label("QV_Eqn9")))),
      Group(Eq("DFTerm", DFT, 1.0 / DRVSCALE * DFC * ProductOver(FORWARD, TERM))),
      Group(If(userReverse, Eq("DFConst", DFC, Correlation(&QV_POWERLAWRXNPARAM::AF, &QV_POWERLAWRXNPARAM::BF,
                                                            &QV_POWERLAWRXNPARAM::CF, &QV_POWERLAWRXNPARAM::DF)),
               Eq("DFConstRev", DFCREV, Correlation(&QV_POWERLAWRXNPARAM::AR, &QV_POWERLAWRXNPARAM::BR,
                                                    &QV_POWERLAWRXNPARAM::CR, &QV_POWERLAWRXNPARAM::DR)),
               Eq("RateConstantRev", KREV, K))
                .ElseIf(reversible, Residual("QV_Eqn14", -1.0 + DFC), Residual("QV_Eqn15", -1.0 + DFCREV),
                        Eq("QV_Eqn16", KREV * KEQ, K)),
            If(reversible,
               ForEach(REVERSE, If(standardPower, Residual("QV_Eqn17", 1 - TERMREV / Term(EXPONENTREV)))
                                    .Else(Call<QVProc_PPOW, 139403592>(CONCUSER, EXPONENTREV, EPSPOW, TERMREV)
                                              .Label("QV_Eqn18"))),
               Eq("DFTermrev", DFTREV, 1.0 / DRVSCALE * DFCREV * ProductOver(REVERSE, TERMREV)))
                .Else(Residual("QV_Eqn20", -1.0 + DFC), IsZero("QV_Eqn21", DFTREV), IsZero("QV_Eqn22", KREV))),
      Group(If(reacVol, Eq("ReactionRate", RATE, HR_TO_S * RATEUNITCONV * (DRVSCALE * NET)))
                .ElseIf(catWt, Eq("ReactionRate", RATE * HOLDUP,
                                  HR_TO_S * RATEUNITCONV *
                                      (DRVSCALE * (1.0 - CfgModel(&QV_ZOTRXNCFGMODEL::BEDVOIDAGE)) *
                                       (CfgModel(&QV_ZOTRXNCFGMODEL::CATDENSITY) * CATEFF * NET))))));

  static constexpr auto assignments = Assignments(
      Set(var(&M::BAR_TO_N_M2), 100000.0), Set(var(&M::C_TO_K), 273.15),  // 1, 2
      Set(var(&M::HR_TO_S), 3600.0), Set(var(&M::R), 8.31433),            // 3, 4
      InitSet(var(&M::QV_EQUILCALC_SET1),
              [](M& m) { return Automatic(m) ? QV_IntSetValue(1, 1) : QV_IntSetValue(); }),  // 5
      Set(DFC, 1.0), Set(DFCREV, 0.0),                                                        // 6, 7
      // The calculator follows this model's configuration by name.
      ForEvery(EQUILCALCS, Set(var(at(&M::EQUILCALC, ix<0>), &QV_CALCKEQ::IRXNCFG),
                               [](M& m) -> std::optional<const char*> {
                                 auto* cfg = static_cast<QV_ZOTRXNCFG*>(m.IRXNCFG.Dereference());
                                 if (cfg == nullptr) return std::nullopt;
                                 return cfg->v().String();
                               })),                                           // 8
      ForEvery(FORWARD, Lower(TERM, 0)), ForEvery(REVERSE, Lower(TERMREV, 0)),  // 9, 10
      Set(var(&M::ACTIVECOMPS), [](M& m) -> std::optional<QV_StrSetValue> {
        U* u = ReactionParameters(m);
        if (u == nullptr) return std::nullopt;
        QV_StrSetValue all;
        all += u->ACTIVECOMPS.v();
        all += u->ACTIVECOMPSREV.v();
        return all;
      }),                                                                      // 11
      ForEvery(ACTIVE, Lower(CONCUSER, 0)), Fix(DRVSCALE), Set(DRVSCALE, 1.0),  // 12-14
      Choose(standardK, Then(Set(K, ValueOf(Es * (Pow(TK, TEMP_EXP) * PRE_EXP)))),
             Else(Choose(referenceK, Then(Set(K, ValueOf(Er * (Pow(TK / TREFK, TEMP_EXP) * PRE_EXP)))),
                         Else(Set(K, 0))))),                                                          // 15-17
      ForEvery(ACTIVE, Set(CONCUSER, ValueOf((CONC - CCV2) / CCV1))),                                 // 18
      ForEvery(FORWARD, Set(TERM, ValueOf(Pow(CONCUSER + 1e-35, EXPONENT)))),                         // 19
      Choose(scaled, Then(Set(DRVSCALE, ValueOf(ProductOver(FORWARD, Pow(var(&M::BAR_TO_N_M2), EXPONENT))))),
             Else(Set(DRVSCALE, 1.0))),                                                               // 20, 21
      Set(DFT, ValueOf(ProductOver(FORWARD, TERM) * (DFC * (1.0 / DRVSCALE)))),                       // 22
      Choose(userReverse,
             Then(Set(DFC, ValueOf(Correlation(&QV_POWERLAWRXNPARAM::AF, &QV_POWERLAWRXNPARAM::BF,
                                               &QV_POWERLAWRXNPARAM::CF, &QV_POWERLAWRXNPARAM::DF))),
                  Set(DFCREV, ValueOf(Correlation(&QV_POWERLAWRXNPARAM::AR, &QV_POWERLAWRXNPARAM::BR,
                                                  &QV_POWERLAWRXNPARAM::CR, &QV_POWERLAWRXNPARAM::DR))),
                  Set(KREV, ValueOf(K))),                                                             // 23-25
             Else(Choose(reversible, Then(Set(DFC, 1.0), Set(DFCREV, 1.0), Set(KREV, ValueOf(K / (KEQ + 1e-5)))),
                         Else()))),                                                                   // 26-28
      Choose(reversible,
             Then(ForEvery(REVERSE, Set(TERMREV, ValueOf(Pow(CONCUSER + 1e-35, EXPONENTREV)))),
                  Set(DFTREV, ValueOf(ProductOver(REVERSE, TERMREV) * (DFCREV * (1.0 / DRVSCALE))))),  // 29, 30
             Else(Set(DFC, 1.0), Set(DFTREV, 0.0), Set(KREV, 0.0))),                                   // 31-33
      Choose(reacVol, Then(Set(RATE, ValueOf(NET * DRVSCALE * (RATEUNITCONV * HR_TO_S)))),
             Else(Choose(catWt,
                         Then(Set(RATE, ValueOf(NET * CATEFF *
                                                (CfgModel(&QV_ZOTRXNCFGMODEL::CATDENSITY) *
                                                 (1.0 - CfgModel(&QV_ZOTRXNCFGMODEL::BEDVOIDAGE))) *
                                                (DRVSCALE * RATEUNITCONV) * (HR_TO_S * (1.0 / (HOLDUP + 1e-5)))))),
                         Else()))));  // 34, 35
};

BRINDLE_CONTAINER_DEFINITIONS(POWERLAWRXNRATE, QV_POWERLAWRXNRATE_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_POWERLAWRXNRATE)
