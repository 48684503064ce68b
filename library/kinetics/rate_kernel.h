// What the rate models share: the reaction's name through IRXN, its
// parameters in the configuration, the sets their arrays are sized by, and
// the statement fragments of the power-law kernel (rate constant,
// concentrations in user units, component terms, driving forces, reverse
// reaction and rate basis), each written once over the model type.
#pragma once

#include <optional>
#include <string>

#include "frame/equations/logic.h"
#include "frame/equations/power.h"
#include "frame/equations/products.h"
#include "frame/equations/statements.h"
#include "frame/expression_values.h"
#include "hlxexp/value.h"
#include "kinetics/rate_members.h"
#include "procedures/power.h"

namespace brindle::kinetics {

inline bool Is(const QV_STRINGPARAMETER& p, const char* text) { return p.v().CompareCI(text) == 0; }
// The value of a linked integer (0 while unlinked).
inline int IntegerLink(QV_External<QV_INTEGERPARAMETER>& link) {
  auto* p = dynamic_cast<QV_INTEGERPARAMETER*>(link.ExternalLink());
  return p != nullptr ? p->v() : 0;
}
// The configuration model of the enclosing reaction model, or null.
template <class M>
QV_ZOTRXNCFGMODEL* ConfigurationModel(M& m) {
  auto* models = dynamic_cast<brindle::ArrayI<QV_ZOTRXNCFGMODEL>*>(m.IRXNCFGMODEL.ExternalLink());
  return models != nullptr ? static_cast<QV_ZOTRXNCFGMODEL*>(models->Find(IntegerLink(m.ICFG))) : nullptr;
}
// A text of the reaction's parameters tested (false when there are none).
template <class M, class P>
bool ParameterIs(M& m, P QV_ZOTRXNPARAMUNION::*member, const char* text) {
  QV_ZOTRXNPARAMUNION* u = ReactionParameters(m);
  return u != nullptr && Is(u->*member, text);
}
// The reaction phase as a key of HOLDUP and CATEFF ("": none).
template <class M>
std::string Phase(M& m) {
  QV_ZOTRXNPARAMUNION* u = ReactionParameters(m);
  return u != nullptr ? std::string(u->PHASE.String()) : std::string();
}
template <class M>
int ConfigurationIndex(M& m) {
  return IntegerLink(m.ICFG);
}
template <class M>
int ConcentrationType(M& m) {
  return IntegerLink(m.IRXNCONCTYPE);
}

// The tests that choose the kernel's statements.
template <class M>
bool Scaled(M& m) {
  using U = QV_ZOTRXNPARAMUNION;
  return ParameterIs(m, &U::CBASIS, "Partial pressure") && ParameterIs(m, &U::PRESUNIT, "N/sqm");
}
template <class M>
bool StandardK(M& m) {
  return ParameterIs(m, &QV_ZOTRXNPARAMUNION::KMETHOD, "Standard");
}
template <class M>
bool ReferenceK(M& m) {
  return ParameterIs(m, &QV_ZOTRXNPARAMUNION::KMETHOD, "Reference");
}
template <class M>
bool StandardScaled(M& m) {
  return StandardK(m) && Scaled(m);
}
template <class M>
bool ReferenceScaled(M& m) {
  return ReferenceK(m) && Scaled(m);
}
template <class M>
bool Reversible(M& m) {
  return ParameterIs(m, &QV_ZOTRXNPARAMUNION::REVERSIBLE, "Yes");
}
template <class M>
bool UserReverse(M& m) {
  return Reversible(m) && ParameterIs(m, &QV_ZOTRXNPARAMUNION::REVPARAMCALC, "User-Specified");
}
// The calculator exists whenever the reverse constant comes from KEQ.
template <class M>
bool Automatic(M& m) {
  return Reversible(m) && !ParameterIs(m, &QV_ZOTRXNPARAMUNION::REVPARAMCALC, "User-Specified");
}
template <class M>
bool StandardPower(M& m) {
  QV_ZOTRXNCFGMODEL* c = ConfigurationModel(m);
  return c != nullptr && Is(c->POWMETHOD, "Standard");
}
template <class M>
bool ReacVol(M& m) {
  return ParameterIs(m, &QV_ZOTRXNPARAMUNION::RBASIS, "Reac-Vol");
}
template <class M>
bool CatWt(M& m) {
  return ParameterIs(m, &QV_ZOTRXNPARAMUNION::RBASIS, "Cat-Wt");
}

// The union of two of the reaction's component sets, a value of its own
// (none while the reaction can't be found).
template <class M>
std::optional<QV_StrSetValue> ReactionUnion(M& m, QV_STRINGSET QV_ZOTRXNPARAMUNION::*a,
                                            QV_STRINGSET QV_ZOTRXNPARAMUNION::*b) {
  QV_ZOTRXNPARAMUNION* u = ReactionParameters(m);
  if (u == nullptr) return std::nullopt;
  QV_StrSetValue all;
  all += (u->*a).v();
  all += (u->*b).v();
  return all;
}
// The components of both driving forces.
template <class M>
std::optional<QV_StrSetValue> DrivingComponents(M& m) {
  return ReactionUnion(m, &QV_ZOTRXNPARAMUNION::ACTIVECOMPS, &QV_ZOTRXNPARAMUNION::ACTIVECOMPSREV);
}

// The set value of QV_EQUILCALC_SET1: {1} while the reverse constant
// comes from the equilibrium constant.
template <class M>
QV_IntSetValue CalculatorSet(M& m) {
  return Automatic(m) ? QV_IntSetValue(1, 1) : QV_IntSetValue();
}
// The configuration's name, which each calculator's IRXNCFG is given.
template <class M>
std::optional<const char*> ConfigurationName(M& m) {
  auto* cfg = static_cast<QV_ZOTRXNCFG*>(m.IRXNCFG.Dereference());
  if (cfg == nullptr) return std::nullopt;
  return cfg->v().String();
}

// The first value of a component power: (x + 1e-35)^e, the base kept at
// 1e-35 or above (a negative concentration has no real power).
template <class X, class E>
constexpr auto FirstPower(X x, E exponent) {
  return st::Pow(st::Max(x + 1e-35, 1e-35), exponent);
}

// The power-law kernel of model M, whose driving-force coefficients AF to
// DR are those of the reaction's class parameters Class(1), of type P.
template <class M, class P, brindle::ArrayI<P> QV_ZOTRXNPARAMUNION::*Class>
struct RateKernel {
  using U = QV_ZOTRXNPARAMUNION;
  using CFG = QV_ZOTRXNCFG;

  static constexpr auto rxn = st::KeyFrom(&ReactionName<M>);
  static constexpr auto icfg = st::KeyFrom(&ConfigurationIndex<M>);
  static constexpr auto iconc = st::KeyFrom(&ConcentrationType<M>);
  static constexpr auto phase = st::KeyFrom(&Phase<M>);

  template <class... Hops>
  static constexpr auto Param(Hops... hops) {
    return st::var(&M::IRXNCFG, st::at(&CFG::RXNPARAM, rxn), hops...);
  }
  template <class Hop>
  static constexpr auto ClassParam(Hop hop) {
    return st::var(&M::IRXNCFG, st::at(&CFG::RXNPARAM, rxn), st::at(Class, 1), hop);
  }
  template <class Hop>
  static constexpr auto CfgModel(Hop hop) {
    return st::var(st::at(&M::IRXNCFGMODEL, icfg), hop);
  }

  static constexpr auto FORWARD = st::Strings(&M::IRXNCFG, st::at(&CFG::RXNPARAM, rxn), &U::ACTIVECOMPS);
  static constexpr auto REVERSE = st::Strings(&M::IRXNCFG, st::at(&CFG::RXNPARAM, rxn), &U::ACTIVECOMPSREV);
  static constexpr auto ACTIVE = st::Strings(&M::ACTIVECOMPS);
  static constexpr auto EQUILCALCS = st::Integers(&M::QV_EQUILCALC_SET1);

  static constexpr auto T = st::var(&M::T);
  static constexpr auto C_TO_K = st::var(&M::C_TO_K);
  static constexpr auto R = st::var(&M::R);
  static constexpr auto HR_TO_S = st::var(&M::HR_TO_S);
  static constexpr auto BAR_TO_N_M2 = st::var(&M::BAR_TO_N_M2);
  static constexpr auto TK = T + C_TO_K;
  static constexpr auto TREFK = Param(&U::TREF) + C_TO_K;
  static constexpr auto PRE_EXP = Param(&U::PRE_EXP);
  static constexpr auto ACT_ENERGY = Param(&U::ACT_ENERGY);
  static constexpr auto TEMP_EXP = Param(&U::TEMP_EXP);
  static constexpr auto CCV1 = Param(&U::CONCUNITCONV1);
  static constexpr auto CCV2 = Param(&U::CONCUNITCONV2);
  static constexpr auto RATEUNITCONV = Param(&U::RATEUNITCONV);
  static constexpr auto EXPONENT = Param(st::at(&U::EXPONENT, st::ix<0>));
  static constexpr auto EXPONENTREV = Param(st::at(&U::EXPONENTREV, st::ix<0>));
  static constexpr auto K = st::var(st::at(&M::K, rxn));
  static constexpr auto KREV = st::var(st::at(&M::KREV, rxn));
  static constexpr auto KEQ = st::var(st::at(&M::KEQ, rxn));
  static constexpr auto DFT = st::var(st::at(&M::DRVFORCETERM, rxn));
  static constexpr auto DFTREV = st::var(st::at(&M::DRVFORCETERMREV, rxn));
  static constexpr auto RATE = st::var(st::at(&M::RATE, rxn));
  static constexpr auto HOLDUP = st::var(st::at(&M::HOLDUP, phase));
  static constexpr auto CATEFF = st::var(st::at(&M::CATEFF, phase));
  static constexpr auto DFC = st::var(&M::DFC);
  static constexpr auto DFCREV = st::var(&M::DFCREV);
  static constexpr auto DRVSCALE = st::var(&M::DRVSCALE);
  static constexpr auto CONCUSER = st::var(st::at(&M::CONCUSER, st::ix<0>));
  static constexpr auto CONC = st::var(st::at(&M::DRVFORCE, iconc), st::at(&QV_MF2CONC::CONC, st::ix<0>));
  static constexpr auto TERM = st::var(st::at(&M::COMPDRVFORCETERM, st::ix<0>));
  static constexpr auto TERMREV = st::var(st::at(&M::COMPDRVFORCETERMREV, st::ix<0>));
  static constexpr auto EPSPOW = CfgModel(&QV_ZOTRXNCFGMODEL::EPSPOW);
  static constexpr auto BEDVOIDAGE = CfgModel(&QV_ZOTRXNCFGMODEL::BEDVOIDAGE);
  static constexpr auto CATDENSITY = CfgModel(&QV_ZOTRXNCFGMODEL::CATDENSITY);

  // K = PRE_EXP T_K^n exp(-E / (R T_K)), or about the reference temperature.
  static constexpr auto Es = st::Exp((-1e6 * ACT_ENERGY) / (R * TK));
  static constexpr auto Er = st::Exp(-((1e6 * ACT_ENERGY) / R * (1 / TK - 1 / TREFK)));
  // The net driving term K DRVFORCETERM - KREV DRVFORCETERMREV.
  static constexpr auto NET = K * DFT - KREV * DFTREV;
  // The products over the forward and the reverse components: of their
  // terms, and of BAR_TO_N_M2 to each forward exponent (the driving scale).
  static constexpr auto FORWARD_TERMS = st::ProductOver(FORWARD, TERM);
  static constexpr auto REVERSE_TERMS = st::ProductOver(REVERSE, TERMREV);
  static constexpr auto SCALE_POWERS = st::ProductOver(FORWARD, st::Pow(BAR_TO_N_M2, EXPONENT));

  // The user's concentration bounded below, raised to an exponent.
  template <class E>
  static constexpr auto Term(E exponent) {
    return st::Pow(st::Max(CONCUSER, 1e-35), exponent);
  }
  // exp(A + B / T_K + C ln T_K + D T_K) of the class parameters.
  template <class A, class B, class C, class D>
  static constexpr auto Correlation(A a, B b, C c, D d) {
    return st::Exp((ClassParam(a) + ClassParam(b) / TK) + (ClassParam(c) * st::Ln(TK) + ClassParam(d) * TK));
  }
  static constexpr auto Forward() { return Correlation(&P::AF, &P::BF, &P::CF, &P::DF); }
  static constexpr auto Backward() { return Correlation(&P::AR, &P::BR, &P::CR, &P::DR); }

  // ---------------------------------------------------------- equations
  // The rate constant by the reaction's method (five statements).
  static constexpr auto RateConstant() {
    using namespace st;
    return If(&StandardScaled<M>, Residual("RateConstantP", K / (1e-35 + PRE_EXP) - Pow(TK, TEMP_EXP) * Es))
        .ElseIf(&StandardK<M>, Residual("RateConstant", K - PRE_EXP * Pow(TK, TEMP_EXP) * Es))
        .ElseIf(&ReferenceScaled<M>, Residual("RateConstantP", K / (1e-35 + PRE_EXP) - Pow(TK / TREFK, TEMP_EXP) * Er))
        .ElseIf(&ReferenceK<M>, Residual("RateConstant", K - PRE_EXP * Pow(TK / TREFK, TEMP_EXP) * Er))
        .Else(IsZero("RateConstant", K));
  }
  // CONCUSER(c) from the concentration model, for every active component
  // (named by its statement number without a label).
  static constexpr auto UserConcentrations(const char* label = nullptr) {
    return st::ForEach(ACTIVE, st::Eq(label, CONCUSER, (CONC - CCV2) / CCV1));
  }
  // 1 - term / max(CONCUSER, 1e-35)^exponent, or the power procedure
  // (call CallId) while the configuration model's POWMETHOD is not
  // "Standard" (two statements).
  template <int CallId, class Target, class E>
  static constexpr auto RatioTerm(Target term, E exponent) {
    return st::If(&StandardPower<M>, st::Residual(1 - term / Term(exponent)))
        .Else(st::Call<QVProc_PPOW, CallId>(CONCUSER, exponent, EPSPOW, term));
  }
  static constexpr auto ForwardDrivingForce() {
    return st::Eq("DFTerm", DFT, 1.0 / DRVSCALE * DFC * FORWARD_TERMS);
  }
  // The reverse constants: by the correlations with user-specified reverse
  // parameters, from KEQ otherwise (six statements).
  static constexpr auto ReverseConstants() {
    using namespace st;
    return If(&UserReverse<M>, Eq("DFConst", DFC, Forward()), Eq("DFConstRev", DFCREV, Backward()),
              Eq("RateConstantRev", KREV, K))
        .ElseIf(&Reversible<M>, Residual(-1.0 + DFC), Residual(-1.0 + DFCREV), Eq(KREV * KEQ, K));
  }
  // The reverse terms and driving force of a reversible reaction (three
  // statements); the caller gives the irreversible case.
  template <int CallId>
  static constexpr auto ReverseDrivingForce() {
    using namespace st;
    return If(&Reversible<M>, ForEach(REVERSE, RatioTerm<CallId>(TERMREV, EXPONENTREV)),
              Eq("DFTermrev", DFTREV, 1.0 / DRVSCALE * DFCREV * REVERSE_TERMS));
  }

  // The rate divided by an adsorption expression and its scale (the LHHW
  // forms; two statements).
  template <class A, class S>
  static constexpr auto AdsorbedRate(A ads, S scale) {
    using namespace st;
    return If(&ReacVol<M>, Eq("ReactionRate", RATE * ads, DRVSCALE / scale * HR_TO_S * (RATEUNITCONV * NET)))
        .ElseIf(&CatWt<M>, Eq("ReactionRate", RATE * ads * HOLDUP,
                              DRVSCALE / scale * HR_TO_S *
                                  (RATEUNITCONV * (1.0 - BEDVOIDAGE) * (CATDENSITY * CATEFF * NET))));
  }

  // -------------------------------------------------------- assignments
  // Blocks of assignments stand where one statement does.
  static constexpr auto Globals() {
    using namespace st;
    return Then(Set(BAR_TO_N_M2, 100000.0), Set(C_TO_K, 273.15), Set(HR_TO_S, 3600.0), Set(R, 8.31433));
  }
  static constexpr auto CalculatorSetStatement() {
    return st::InitSet(st::var(&M::QV_EQUILCALC_SET1), &CalculatorSet<M>);
  }
  // Each calculator follows this model's configuration by name.
  static constexpr auto CalculatorConfigurations() {
    return st::ForEvery(EQUILCALCS, st::Set(st::var(st::at(&M::EQUILCALC, st::ix<0>), &QV_CALCKEQ::IRXNCFG),
                                            &ConfigurationName<M>));
  }
  // K by the reaction's method (three statements).
  static constexpr auto RateConstantValue() {
    using namespace st;
    return Choose(&StandardK<M>, Then(Set(K, ValueOf(Es * (Pow(TK, TEMP_EXP) * PRE_EXP)))),
                  Else(Choose(&ReferenceK<M>, Then(Set(K, ValueOf(Er * (Pow(TK / TREFK, TEMP_EXP) * PRE_EXP)))),
                              Else(Set(K, 0)))));
  }
  static constexpr auto UserConcentrationValues() {
    return st::ForEvery(ACTIVE, st::Set(CONCUSER, st::ValueOf((CONC - CCV2) / CCV1)));
  }
  template <class Set, class Target, class E>
  static constexpr auto TermValues(Set set, Target term, E exponent) {
    return st::ForEvery(set, st::Set(term, st::ValueOf(FirstPower(CONCUSER, exponent))));
  }
  // DRVSCALE: BAR_TO_N_M2 to the power of each forward exponent in the
  // scaled-pressure case, else 1 (two statements).
  static constexpr auto DrivingScaleValue() {
    using namespace st;
    return Choose(&Scaled<M>, Then(Set(DRVSCALE, ValueOf(SCALE_POWERS))),
                  Else(Set(DRVSCALE, 1.0)));
  }
  static constexpr auto ForwardDrivingForceValue() {
    return st::Set(DFT, st::ValueOf(FORWARD_TERMS * (DFC * (1.0 / DRVSCALE))));
  }
  // DFC, DFCREV and KREV of a reversible reaction (six statements).
  static constexpr auto ReverseConstantValues() {
    using namespace st;
    return Choose(&UserReverse<M>,
                  Then(Set(DFC, ValueOf(Forward())), Set(DFCREV, ValueOf(Backward())), Set(KREV, ValueOf(K))),
                  Else(Choose(&Reversible<M>,
                              Then(Set(DFC, 1.0), Set(DFCREV, 1.0), Set(KREV, ValueOf(K / (KEQ + 1e-5)))), Else())));
  }
  static constexpr auto ReverseDrivingForceValues() {
    using namespace st;
    return Then(TermValues(REVERSE, TERMREV, EXPONENTREV),
                    Set(DFTREV, ValueOf(REVERSE_TERMS * (DFCREV * (1.0 / DRVSCALE)))));
  }
  // The first rate of the LHHW forms (two statements). On catalyst weight
  // the divisor keeps 1e-5 above HOLDUP times the expression; on reaction
  // volume only the generalised form keeps it, the LHHW form divides by the
  // expression itself.
  template <bool GuardedVolume, class A, class S>
  static constexpr auto AdsorbedRateValue(A ads, S scale) {
    using namespace st;
    constexpr auto volumeDivisor = [](A a) {
      if constexpr (GuardedVolume)
        return a + 1e-5;
      else
        return a;
    };
    return Choose(&ReacVol<M>,
                  Then(Set(RATE, ValueOf(NET * (RATEUNITCONV * HR_TO_S) *
                                         ((DRVSCALE / scale) * (1.0 / volumeDivisor(ads)))))),
                  Else(Choose(&CatWt<M>,
                              Then(Set(RATE, ValueOf(NET * CATEFF * (CATDENSITY * (1.0 - BEDVOIDAGE)) *
                                                     (RATEUNITCONV * HR_TO_S) *
                                                     ((DRVSCALE / scale) * (1.0 / (HOLDUP * ads + 1e-5)))))),
                              Else())));
  }
};

}  // namespace brindle::kinetics
