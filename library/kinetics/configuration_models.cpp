/*
 * Provides the reaction models that depend on a reaction configuration, and the calculator for
 * heats of reaction. The configuration model copies options and activities from the configuration,
 * multiplies the activities that apply to each reaction, and creates one calculator when the heat
 * of reaction is asked for. The calculator turns the stoichiometry into reactant and product
 * mixtures, gets their enthalpies from property procedures or heat capacities, and derives the
 * reference heat and its correction. Under the simple option the configuration model also feeds it
 * temperature, molecular weights and heat capacities. The base model holds only starting values
 * and bounds.
 */
#include "kinetics/configuration_models.h"

#include <optional>
#include <string>

#include "frame/equations/products.h"
#include "hlxexp/value.h"
#include "procedures/thermal.h"

using namespace brindle::st;

namespace {
using CFGB = QV_ZOTRXNBASECFG;
using CFG = QV_ZOTRXNCFG;
using U = QV_ZOTRXNPARAMUNION;

bool Is(const QV_STRINGPARAMETER& p, const char* text) { return p.v().CompareCI(text) == 0; }

// The configuration a model's reference follows (its placeholder while it
// names none), or null when memory is short.
template <class M>
auto* Configuration(M& m) {
  return &*brindle::st::Through(m.IRXNCFG);
}
// A text of the configuration, or none.
template <class M, class P>
std::optional<const char*> ConfigurationText(M& m, P CFGB::*member) {
  // The member pointer lets one function serve any text parameter of the base configuration. No
  // value is returned when the configuration can't be had, so callers must allow for that.
  auto* cfg = Configuration(m);
  if (cfg == nullptr) return std::nullopt;
  return ((*cfg).*member).String();
}
template <class M>
bool SimpleProperties(M& m) {
  // A configuration that can't be had counts as not simple.
  auto* cfg = Configuration(m);
  return cfg != nullptr && Is(cfg->PROPOPTION, "Simple");
}
}  // namespace

// ------------------------------------------------------------ ZOTRXNBASECFGMODEL

template <>
struct brindle::Tables<QV_ZOTRXNBASECFGMODEL> {
  using S = QV_ZOTRXNBASECFGMODEL;
  static constexpr auto equations = Table();
  // PROPOPTION is first given a fixed default and then the configuration's text, so 4 must stay
  // after 3 or the default would overwrite the user's choice.
  static constexpr auto assignments = Assignments(
      ForEvery(Strings(&S::IRXNCFG, &CFGB::RXNSET), Set(var(at(&S::DHRXNCORR, ix<0>)), 0.0)),  // 1
      ForEvery(Strings(&S::IRXNCFG, &CFGB::ACTIVEPHASE),
               ForEvery(Strings(&S::IRXNCFG, &CFGB::RXNSET), Set(var(at(&S::DHRXNCORRPHASE, ix<0>, ix<1>)), 0.0))),  // 2
      Set(var(&S::PROPOPTION), "Rigorous"),                                                          // 3
      Set(var(&S::PROPOPTION), [](S& m) { return ConfigurationText(m, &CFGB::PROPOPTION); }));       // 4
};

// ------------------------------------------------------------ CALCDHRXN

namespace {
using D = QV_CALCDHRXN;

// The reaction of the outermost loop, its parameters in the configuration.
template <class C>
U* Parameters(const C& c) {
  // Takes the reaction from loop 0, so the conditions and keys built on it work only where the
  // reaction loop is outermost. The result is null when the configuration or the reaction's entry
  // is missing.
  CFG* cfg = Configuration(c.self);
  return cfg != nullptr ? cfg->RXNPARAM.At(get<0>(c.loops)) : nullptr;
}
// The reaction's phase as the configuration's ACTIVEPHASE holds it ("":
// none), which indexes the stoichiometry.
template <class C>
std::string PhaseOf(const C& c) {
  U* u = Parameters(c);
  CFG* cfg = Configuration(c.self);
  if (u == nullptr || cfg == nullptr) return "";
  // The match ignores case, but the name returned is the one spelt in ACTIVEPHASE, as that is the
  // key of the stoichiometry. A reaction phase "LIQUID" thus finds an active phase "Liquid" and
  // returns "Liquid".
  const XJValue& phases = cfg->ACTIVEPHASE.v();
  for (int k = 0; k < phases.SetSize(); ++k)
    if (XJValue::CompareCI(phases.String(k), u->PHASE.String()) == 0) return phases.String(k);
  return "";
}
constexpr auto reactionPhase = KeyAt([](const auto& c) { return PhaseOf(c); });

constexpr auto RXNSET = Strings(&D::IRXNCFG, &CFGB::RXNSET);
constexpr auto CL = Strings(&D::ComponentList);
// Over the reaction r (loop 0), its reactants, products and inerts.
constexpr auto REACTANTS = Strings(&D::IRXNCFG, at(&CFG::RXNPARAM, ix<0>), &U::REACTANTS);
constexpr auto PRODUCTS = Strings(&D::IRXNCFG, at(&CFG::RXNPARAM, ix<0>), &U::PRODUCTS);
// Filled by assignment 5. Together with the reactants and the products that are not reactants, the
// inerts cover the component list, so each ZREAC entry gets one equation; ZPROD is covered in the
// same way.
constexpr auto INERTS = Strings(at(&D::INERTS, ix<0>));
// COEF(i, r): the coefficient of component i (loop 1) in reaction r.
constexpr auto COEF = var(&D::IRXNCFG, at(&CFGB::CSTOICH, reactionPhase, ix<1>), at(&QV_CSTOICHPARAM::COEF, ix<0>));
// These sums keep the sign of the coefficients. Equations 3 and 5 divide by them, so the
// coefficients of one side must not add up to 0.
constexpr auto SUMREAC = var(at(&D::SUMREAC, ix<0>));
constexpr auto SUMPROD = var(at(&D::SUMPROD, ix<0>));
constexpr auto ZREAC = var(at(&D::ZREAC, ix<0>, ix<1>));
constexpr auto ZPROD = var(at(&D::ZPROD, ix<0>, ix<1>));
constexpr auto HREAC = var(at(&D::HREAC, ix<0>));
constexpr auto HPROD = var(at(&D::HPROD, ix<0>));
constexpr auto DHPROP = var(at(&D::DHPROP, ix<0>));
constexpr auto DHRXNREF = var(at(&D::DHRXNREF, ix<0>));
// The part of the heat of reaction that the property enthalpies don't account for. It is 0 unless
// the user specifies the heat under an option other than simple.
constexpr auto DHRXNCORR = var(at(&D::DHRXNCORR, ix<0>));
constexpr auto HREACTION = var(at(&D::HREACTION, ix<0>));
constexpr auto SPECIFIED = var(&D::IRXNCFG, at(&CFG::RXNPARAM, ix<0>), &U::DHRXNREF);
constexpr auto TREF_DH = var(&D::IRXNCFG, at(&CFG::RXNPARAM, ix<0>), &U::TREF_DH);
constexpr auto PREF_DH = var(&D::IRXNCFG, at(&CFG::RXNPARAM, ix<0>), &U::PREF_DH);
// CPMC and MWC are read at loop 1, which is the component in the sum of Sensible, since the
// reaction loop around it is loop 0.
constexpr auto CPMC = var(at(&D::CPMC, ix<1>));
constexpr auto MWC = var(at(&D::MWC, ix<1>));
constexpr auto T = var(&D::T);
// The sensible enthalpy of a mixture: sum of z(c) * cp(c) * MW(c) * (T - TREF).
template <class Z>
constexpr auto Sensible(Z z) {
  // The sum runs over all components; those outside the mixture drop out because their fraction is
  // 0. With one component, z = 1, cp = 4, MW = 18 and T 10 above the reference, the sum is 720,
  // and equations 13 and 14 make the enthalpy 0.00072, a millionth of it.
  return Sum(CL, z * CPMC * (MWC * (T - TREF_DH)));
}

constexpr auto rigorous = [](D& m) { return Is(m.PROPOPTION, "Rigorous"); };
constexpr auto simple = [](D& m) { return Is(m.PROPOPTION, "Simple"); };
// Under the rigorous option any PHASE_DH other than "Vapor", including a missing one, falls to the
// next branch of the table and uses the liquid procedure.
constexpr auto rigorousVapour = WithIndices([](const auto& c) {
  U* u = Parameters(c);
  return rigorous(c.self) && u != nullptr && Is(u->PHASE_DH, "Vapor");
});
constexpr auto userSpecified = WithIndices([](const auto& c) {
  U* u = Parameters(c);
  return u != nullptr && Is(u->DHOPT, "User-Specified");
});
// Here loop 1 is an active phase, not a component, so this condition belongs only in the phase
// loop of equations 23 and 24. If no phase matches, each row of the reaction is set to 0.
constexpr auto reactionPhaseIs = WithIndices([](const auto& c) {
  U* u = Parameters(c);
  return u != nullptr && XJValue::CompareCI(u->PHASE.String(), get<1>(c.loops)) == 0;
});

// The enthalpy of a stoichiometric mixture at the reference state.
template <class Proc, int Id, class Z, class H>
constexpr auto Enthalpy(const char* stem, Z z, H h) {
  // The procedure receives the fractions of the whole component list, not just of the reacting
  // ones. This is why equations 4, 6, 7 and 8 must hold the other fractions at 0. The temperature
  // and pressure are the reference ones, so the result doesn't depend on T.
  return Call<Proc, Id>(TREF_DH, PREF_DH, Elements(CL, z), h).Label(stem).WithList(path(&D::ComponentList));
}
}  // namespace

template <>
struct brindle::Tables<QV_CALCDHRXN> {
  // For coefficients A = -1, B = -2, C = 3: SUMREAC = -3, ZREAC = 1/3 and 2/3, SUMPROD = 3,
  // ZPROD(C) = 1, and DHPROP = 3 * HPROD - 3 * HREAC, products minus reactants. Under the simple
  // option DHPROP is only the sensible part added to the specified heat. Otherwise a
  // user-specified heat gives DHRXNCORR = DHPROP - DHRXNREF: with -100 specified and -90 from the
  // properties it is 10. HREACTION has an equation only under the simple option.
  static constexpr auto equations = Table(
      Group(ForEach(RXNSET,                                                    //
                    Eq(SUMREAC, Sum(REACTANTS, COEF)),                         // 1
                    Eq(SUMPROD, Sum(PRODUCTS, COEF)),                          // 2
                    ForEach(REACTANTS, Eq(ZREAC, COEF / SUMREAC)),             // 3
                    ForEach(Minus(PRODUCTS, REACTANTS), IsZero(ZREAC)),        // 4
                    ForEach(PRODUCTS, Eq(ZPROD, COEF / SUMPROD)),              // 5
                    ForEach(Minus(REACTANTS, PRODUCTS), IsZero(ZPROD)),        // 6
                    ForEach(INERTS, IsZero(ZREAC), IsZero(ZPROD)))),           // 7, 8
      Group(ForEach(
          RXNSET,
          If(rigorousVapour, Enthalpy<QVProc_PENTH_MOL_VAP, 138966040>("QV_Eqn9", ZREAC, HREAC),
             Enthalpy<QVProc_PENTH_MOL_VAP, 138966680>("QV_Eqn10", ZPROD, HPROD))
              .ElseIf(rigorous, Enthalpy<QVProc_PENTH_MOL_LIQ, 138967400>("QV_Eqn11", ZREAC, HREAC),
                      Enthalpy<QVProc_PENTH_MOL_LIQ, 138968040>("QV_Eqn12", ZPROD, HPROD))
              .Else(Eq(1000000.0 * HREAC, Sensible(ZREAC)), Eq(1000000.0 * HPROD, Sensible(ZPROD))),  // 9-14
          Eq(DHPROP, HREAC * SUMREAC + HPROD * SUMPROD),                                             // 15
          If(simple, Eq(DHRXNREF, SPECIFIED), Eq(HREACTION, DHRXNREF + DHPROP), IsZero(DHRXNCORR))   // 16-18
              .ElseIf(userSpecified, Eq(DHRXNREF, SPECIFIED), Residual(DHRXNCORR + (DHRXNREF - DHPROP)))  // 19, 20
              .Else(Eq(DHRXNREF, DHPROP), IsZero(DHRXNCORR)),                                        // 21, 22
          // One row per active phase; the reaction's own phase takes the correction.
          ForEach(Strings(&D::IRXNCFG, &CFGB::ACTIVEPHASE),
                  If(reactionPhaseIs, Eq(var(at(&D::DHRXNCORRPHASE, ix<1>, ix<0>)), DHRXNCORR))  // 23
                      .Else(IsZero(var(at(&D::DHRXNCORRPHASE, ix<1>, ix<0>))))))));            // 24

  // The fractions start at 0 for every reaction and component, and equations 3 to 8 then determine
  // them. PROPOPTION gets a default here; the enclosing configuration model assigns the
  // configuration's choice in its assignment 9.
  static constexpr auto assignments = Assignments(
      Set(var(&D::C_TO_K), 273.15),                                                            // 1
      ForEvery(RXNSET, ForEvery(CL, Set(var(at(&D::ZREAC, ix<0>, ix<1>)), 0))),                 // 2
      ForEvery(RXNSET, ForEvery(CL, Set(var(at(&D::ZPROD, ix<0>, ix<1>)), 0))),                 // 3
      Set(var(&D::PROPOPTION), "Rigorous"),                                                    // 4
      ForEvery(RXNSET, Set(var(at(&D::INERTS, ix<0>)), IndexedValue([](const auto& c) -> std::optional<QV_StrSetValue> {
                             U* u = Parameters(c);
                             // Without parameters no value is returned, rather than the full
                             // component list, which would declare every component inert.
                             if (u == nullptr) return std::nullopt;
                             // Starts from all components and takes away both sides: with
                             // components {A, B, C, N}, reactants {A, B} and products {C}, the
                             // inerts are {N}.
                             QV_StrSetValue inerts(c.self.ComponentList.fv());
                             inerts -= u->PRODUCTS.v();
                             inerts -= u->REACTANTS.v();
                             return inerts;
                           }))));  // 5
};

namespace {
// The reaction's phase as the configuration's ACTIVEPHASE holds it ("":
// none).
std::string PhaseOf(QV_ZOTRXNCFG& cfg, U& u) {
  const XJValue& phases = cfg.ACTIVEPHASE.v();
  for (int k = 0; k < phases.SetSize(); ++k)
    if (XJValue::CompareCI(phases.String(k), u.PHASE.String()) == 0) return phases.String(k);
  return "";
}
// The sum of the coefficients of the members of one of reaction r's
// component sets, in the reaction's phase.
double Coefficients(D& m, const char* r, QV_STRINGSET U::*members) {
  // Gives the sums of equations 1 and 2 as plain numbers, with the set to add up chosen by the
  // member pointer. A missing reaction gives 0, and a missing coefficient adds 0.
  double sum = 0.0;
  CFG* cfg = Configuration(m);
  U* u = cfg != nullptr ? cfg->RXNPARAM.At(r) : nullptr;
  if (u == nullptr) return sum;
  const std::string phase = PhaseOf(*cfg, *u);
  QV_StringSetIter c{QV_SetValue((u->*members).v())};
  while (c.Next()) {
    QV_CSTOICHPARAM* stoich = cfg->CSTOICH.At(phase.c_str(), c.fv());
    QV_REALVARIABLE* coef = stoich != nullptr ? stoich->COEF.At(r) : nullptr;
    sum = sum + (coef != nullptr ? coef->fv() : 0.0);
  }
  return sum;
}
// The sensible enthalpy of reaction r's stoichiometric mixture z.
double SensibleEnthalpy(D& m, const char* r, brindle::ArraySS<QV_MOLEFRACTION>& z) {
  // Computes the same sum as Sensible from current values, without the factor of 1000000 on the
  // other side of the equations. A missing reaction makes the reference temperature 0, and a
  // missing element of any factor makes its term 0.
  double sum = 0.0;
  CFG* cfg = Configuration(m);
  U* u = cfg != nullptr ? cfg->RXNPARAM.At(r) : nullptr;
  const double tref = u != nullptr ? u->TREF_DH.fv() : 0.0;
  QV_StringSetIter c{QV_SetValue(m.ComponentList.v())};
  while (c.Next()) {
    auto value = [&](auto* e) { return e != nullptr ? static_cast<double>(e->fv()) : 0.0; };
    sum = sum + ((m.T.fv() - tref) * value(m.MWC.At(c.fv()))) * (value(m.CPMC.At(c.fv())) * value(z.At(r, c.fv())));
  }
  return sum;
}
}  // namespace

// The four functions below evaluate the sums in the equations for one reaction: the first two the
// coefficient sums of equations 1 and 2, the last two the sensible enthalpies of 13 and 14. The
// iterator must already stand on a reaction.
double QV_CALCDHRXN::Sigma138962680(QV_StringSetIter& r) { return Coefficients(*this, r.fv(), &U::REACTANTS); }
double QV_CALCDHRXN::Sigma138963056(QV_StringSetIter& r) { return Coefficients(*this, r.fv(), &U::PRODUCTS); }
double QV_CALCDHRXN::Sigma138968856(QV_StringSetIter& r) { return SensibleEnthalpy(*this, r.fv(), ZREAC); }
double QV_CALCDHRXN::Sigma138971000(QV_StringSetIter& r) { return SensibleEnthalpy(*this, r.fv(), ZPROD); }

// ------------------------------------------------------------ ZOTRXNCFGMODEL

namespace {
using Z = QV_ZOTRXNCFGMODEL;
// This set is {1} or empty, so a loop over it runs once or not at all. The steps below use such
// loops in place of a test for whether the calculator exists.
constexpr auto H = Integers(&Z::QV_CALCDHRXN_SET1);
constexpr auto ACTIVITIES = Strings(&Z::IRXNCFG, &CFGB::RXNACTDEF);
// The configuration's activity of the class of the outermost loop.
constexpr auto configurationActivity = IndexedValue([](const auto& c) -> std::optional<double> {
  // Reads the index of loop 0 only. In the pair loops of assignments 3 and 4 the second index has
  // no effect, and each activity gets the same value on every pass.
  auto* cfg = Configuration(c.self);
  QV_REALVARIABLE* a = cfg != nullptr ? cfg->RXNACT.At(get<0>(c.loops)) : nullptr;
  if (a == nullptr) return std::nullopt;
  return a->fv();
});
// The calculator d (loop L) and its member.
template <int L, class... Hops>
constexpr auto Calculator(Hops... hops) {
  // L is the depth of the calculator loop: 1 inside a component loop, 0 when the calculator loop
  // is the outer one. A wrong L would use the component as the calculator's index.
  return var(at(&Z::CALCDHRXN, ix<L>), hops...);
}
}  // namespace

template <>
struct brindle::Tables<QV_ZOTRXNCFGMODEL> {
  // TOTALACT of a reaction is the product of the activities listed for it: 0.5 and 0.8 give 0.4.
  // Equations 2 and 3 exist only under the simple option, as only the calculator's sensible
  // enthalpies use MWC and T.
  static constexpr auto equations = Table(
      Group(ForEach(Strings(&Z::IRXNCFG, &CFGB::RXNSET),
                    Eq(var(at(&Z::TOTALACT, ix<0>)),
                       ProductOver(Strings(&Z::IRXNCFG, at(&CFGB::ACTIVEACT, ix<0>)), var(at(&Z::RXNACT, ix<1>)))))),  // 1
      Group(If(SimpleProperties<Z>,
               ForEach(Strings(&Z::ComponentList),
                       ForEach(H, Eq(Calculator<1>(at(&D::MWC, ix<0>)), var(at(&Z::MWS, ix<0>))))),  // 2
               ForEach(H, Eq(Calculator<0>(&D::T), var(&Z::T))))));                                  // 3

  static constexpr auto assignments = Assignments(
      InitSet(var(&Z::QV_CALCDHRXN_SET1), [](Z& m) {
        // Any answer but "Yes" leaves the set empty; no calculator is then indexed, and equations
        // 2 and 3 and the loops over H have nothing to act on.
        return Is(m.CALCHEATOFREACTION, "Yes") ? QV_IntSetValue(1, 1) : QV_IntSetValue();
      }),                                                                                       // 1
      ForEvery(ACTIVITIES, Fix(var(at(&Z::RXNACT, ix<0>)))),                                    // 2
      ForEvery(Product(ACTIVITIES, ACTIVITIES),
               Set(var(at(&Z::RXNACT, ix<0>)), configurationActivity)),  // 3
      ForEvery(Product(ACTIVITIES, ACTIVITIES),
               Set(var(at(&Z::RXNACT, ix<0>)), configurationActivity)),  // 4
      Set(var(&Z::HOMFRACREAC), 1), Fix(var(&Z::HOMFRACREAC)),                                          // 5, 6
      Set(var(&Z::CALCHEATOFREACTION), [](Z& m) { return ConfigurationText(m, &CFGB::CALCHEATOFREACTION); }),  // 7
      // The calculator follows this model's configuration by name: the name
      // the configuration was reached by, assigned through the calculator's
      // own reference (which it rebinds).
      ForEvery(H, Set(Calculator<0>(&D::IRXNCFG), [](Z& m) -> std::optional<const char*> {
                 auto* cfg = Configuration(m);
                 if (cfg == nullptr) return std::nullopt;
                 return cfg->v().String();
               })),  // 8
      ForEvery(H, Set(Calculator<0>(&D::PROPOPTION), [](Z& m) { return ConfigurationText(m, &CFGB::PROPOPTION); })),  // 9
      Choose(SimpleProperties<Z>,
             Then(ForEvery(Strings(&Z::ComponentList),
                           ForEvery(H, Set(Calculator<1>(at(&D::COMPPRIMARYPHASE, ix<0>)),
                                           IndexedValue([](const auto& c) -> std::optional<const char*> {
                                             auto* p = c.self.COMPPRIMARYPHASE.At(get<0>(c.loops));
                                             if (p == nullptr) return std::nullopt;
                                             return p->String();
                                           }))),  // 10
                           ForEvery(H, Set(Calculator<1>(at(&D::CPMC, ix<0>)),
                                           IndexedValue([](const auto& c) -> std::optional<double> {
                                             // Heat capacities are handed down as assigned values,
                                             // unlike the molecular weights and the temperature,
                                             // which equations tie to the calculator.
                                             auto* p = c.self.CPMC.At(get<0>(c.loops));
                                             if (p == nullptr) return std::nullopt;
                                             return p->v();
                                           }))))),  // 11
             Else()),
      Set(var(&Z::POWMETHOD), [](Z& m) { return ConfigurationText(m, &CFGB::POWMETHOD); }),  // 12
      Set(var(&Z::EPSPOW), 0.0001),                                                          // 13
      Set(var(&Z::EPSPOW), [](Z& m) -> std::optional<double> {
        // The configuration's value comes after the default of 0.0001 and replaces it, so 14 must
        // follow 13.
        auto* cfg = Configuration(m);
        if (cfg == nullptr) return std::nullopt;
        return cfg->EPSPOW.v();
      }));  // 14
};

// Multiplies the activities of reaction r but leaves out the one at zero-based position skip,
// which is the derivative of the product with respect to that activity. Leaving the factor out,
// not dividing by it, also works when it is 0. For 0.5, 0.8 and 2 with skip = 1 the result is 1. A
// negative skip gives the full product, because the counter only falls and never reaches 0.
double QV_ZOTRXNCFGMODEL::Prod139010176(QV_StringSetIter& r, int skip) {
  double product = 1.0;
  auto* cfg = Configuration(*this);
  QV_STRINGSET* active = cfg != nullptr ? cfg->ACTIVEACT.At(r.fv()) : nullptr;
  // A reaction without a list of activities gets 1, the same as an empty list, so its rate is not
  // scaled. A listed activity that is missing counts as 0 instead and makes the product 0.
  if (active == nullptr) return product;
  int counter = skip;
  QV_StringSetIter a{QV_SetValue(active->v())};
  while (a.Next()) {
    if (counter != 0) {
      QV_REALVARIABLE* activity = RXNACT.At(a.fv());
      product = product * (activity != nullptr ? activity->fv() : 0.0);
    }
    --counter;
  }
  return product;
}

// ------------------------------------------------------------ ZOTRXNBASEMODEL

namespace {
using B = QV_ZOTRXNBASEMODEL;
constexpr auto PHASES = Strings(&B::IRXNCFG, &CFGB::ACTIVEPHASE);
constexpr auto REACTIONS = Strings(&B::IRXNCFG, &CFGB::RXNSET);
constexpr auto COMPONENTS = Strings(&B::ComponentList);
}  // namespace

template <>
struct brindle::Tables<QV_ZOTRXNBASEMODEL> {
  static constexpr auto equations = Table();
  // The bounds on KEQ and LNKEQ nearly agree: exp(35) is about 1.6e15, so the limit of 1e15 on
  // KEQ, whose logarithm is about 34.5, is reached first. CATEFF and QREACTION are fixed as well
  // as given values, so they act as inputs until they are freed.
  static constexpr auto assignments = Assignments(
      ForEvery(PHASES, ForEvery(COMPONENTS, Set(var(at(&B::Z, ix<0>, ix<1>)), [](B& m) {
                 // Starts each phase at an equal split, 0.25 each for four components, so the
                 // fractions add up to 1. An empty list causes no division by 0, as the component
                 // loop then never runs.
                 return 1.0 / static_cast<double>(m.ComponentList.v().SetSize());
               }))),                                                                   // 1
      ForEvery(PHASES, Set(var(at(&B::HOLDUP, ix<0>)), 0)),                            // 2
      ForEvery(PHASES, Fix(var(at(&B::CATEFF, ix<0>)))),                               // 3
      ForEvery(PHASES, Set(var(at(&B::CATEFF, ix<0>)), 1)),                            // 4
      ForEvery(REACTIONS, Set(var(at(&B::KREV, ix<0>)), 0)),                           // 5
      ForEvery(REACTIONS, Lower(var(at(&B::KEQ, ix<0>)), 0)),                          // 6
      ForEvery(REACTIONS, Upper(var(at(&B::KEQ, ix<0>)), 1e15)),                       // 7
      ForEvery(REACTIONS, Lower(var(at(&B::LNKEQ, ix<0>)), -35)),                      // 8
      ForEvery(REACTIONS, Upper(var(at(&B::LNKEQ, ix<0>)), 35)),                       // 9
      ForEvery(REACTIONS, Set(var(at(&B::DRVFORCETERMREV, ix<0>)), 0)),                // 10
      ForEvery(REACTIONS, Set(var(at(&B::RATE, ix<0>)), 0)),                           // 11
      ForEvery(PHASES, ForEvery(COMPONENTS, Set(var(at(&B::COMPRATE, ix<0>, ix<1>)), 0))),  // 12
      Set(var(&B::QRXNCORR), 0),                                                       // 13
      ForEvery(PHASES, Set(var(at(&B::QRXNCORRPHASE, ix<0>)), 0)),                     // 14
      Set(var(&B::QREACTION), 1.5), Fix(var(&B::QREACTION)));                          // 15, 16
};

BRINDLE_CONTAINER_DEFINITIONS(ZOTRXNBASEMODEL, QV_ZOTRXNBASEMODEL_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_ZOTRXNBASEMODEL)
BRINDLE_CONTAINER_DEFINITIONS(ZOTRXNBASECFGMODEL, QV_ZOTRXNBASECFGMODEL_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(CALCDHRXN, QV_CALCDHRXN_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(ZOTRXNCFGMODEL, QV_ZOTRXNCFGMODEL_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_ZOTRXNBASECFGMODEL)
BRINDLE_EXPORT_ARRAY(I, QV_CALCDHRXN)
BRINDLE_EXPORT_ARRAY(I, QV_ZOTRXNCFGMODEL)
