/*
 * Supplies the defaults of the kinetics structures and derives the index sets, names and exponents
 * that follow from the choices made in a configuration; these structures carry no equations. The
 * configuration turns class numbers into class names and passes them down to its class and
 * reaction parameter unions, where the name decides which parameter array has elements. Data then
 * flows back up: the components of each listed reaction, including those of its adsorption terms,
 * and the phases of the reactions are collected. The reverse exponents come last, since they read
 * the active phases, the stoichiometry and the forward exponents.
 */
#include "kinetics/structures.h"

#include <optional>
#include <string>

#include "frame/equations/unions.h"
#include "hlxexp/value.h"
#include "kinetics/unit_factors.h"

using namespace brindle::st;

namespace {
// A coefficient's default: its value, then fixed.
template <class M, class V>
constexpr auto FixedAt(M member, V value) {
  return Then(Set(var(member), value), Fix(var(member)));
}

// The driving-force coefficients: exp(A + B/T + C ln T + D T) is 1 forward
// and exp(-10) in reverse by default.
template <class S>
constexpr auto DrivingForceDefaults() {
  // Sixteen statements, a value and a fix for each of eight coefficients. With all forward
  // coefficients 0 the exponent is 0 and the factor exp(0) = 1; AR = -10 alone makes the reverse
  // factor about 4.5e-5, small but not zero.
  return Then(FixedAt(&S::AF, 0.0), FixedAt(&S::BF, 0.0), FixedAt(&S::CF, 0.0), FixedAt(&S::DF, 0.0),
              FixedAt(&S::AR, -10.0), FixedAt(&S::BR, 0.0), FixedAt(&S::CR, 0.0), FixedAt(&S::DR, 0.0));
}

// The adsorption block: one term by default, its four coefficients and the
// adsorption power 0 and fixed (statements 2 to 7 after the index set).
template <class S>
constexpr auto AdsorptionDefaults() {
  // NADSTERM is given first because ADSTERMSET is built from it, and both loops over KADSCOEF run
  // on that set. With the default of 1 the set is {1}, so KADSCOEF(1,1) to KADSCOEF(1,4) become 0
  // and are fixed.
  return Then(Set(var(&S::NADSTERM), 1),
              Set(var(&S::ADSTERMSET), [](S& s) { return QV_IntSetValue(1, s.NADSTERM.v()); }),
              ForEvery(Integers(&S::ADSTERMSET), ForEvery(Range{1, 4}, Set(var(at(&S::KADSCOEF, ix<0>, ix<1>)), 0))),
              ForEvery(Integers(&S::ADSTERMSET), ForEvery(Range{1, 4}, Fix(var(at(&S::KADSCOEF, ix<0>, ix<1>))))),
              Set(var(&S::ADS_POWER), 0), Fix(var(&S::ADS_POWER)));
}
// The integers 1 to n, empty when n is not positive.
inline QV_IntSetValue UpTo(int n) { return n > 0 ? QV_IntSetValue(1, n) : QV_IntSetValue(); }
// The four coefficient numbers of an adsorption term.
template <class S>
constexpr auto CoefficientNumbers() {
  // Gives the second index of KADSCOEF its range 1 to 4. The loops of AdsorptionDefaults address
  // the same four numbers, so the two ranges must be changed together.
  return InitSet(var(&S::QV_KADSCOEF_SET2), [](S&) { return UpTo(4); });
}

// Whether a switch holds a text, letters compared ignoring case.
inline bool Is(const QV_STRINGPARAMETER& p, const char* text) { return p.v().CompareCI(text) == 0; }
}  // namespace

// This structure and the next two are plain data: they have neither equations nor default
// assignments.
template <>
struct brindle::Tables<QV_ZOTRXNATTRDEF> : brindle::NoTables {};
template <>
struct brindle::Tables<QV_RXNCLSDEFSTRUCT> : brindle::NoTables {};
template <>
struct brindle::Tables<QV_EQUILRXNPARAM> : brindle::NoTables {};

// A power-law reaction needs only the driving-force coefficients here; its rate constant and
// exponents belong to the enclosing QV_ZOTRXNPARAMUNION.
template <>
struct brindle::Tables<QV_POWERLAWRXNPARAM> {
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(DrivingForceDefaults<QV_POWERLAWRXNPARAM>());
};
// Holds the driving force alone, because the adsorption block of a GLHHW reaction is kept by its
// class in QV_GLHHWCLSPARAM, where the reactions of one subclass share it.
template <>
struct brindle::Tables<QV_GLHHWRXNPARAM> {
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(DrivingForceDefaults<QV_GLHHWRXNPARAM>());
};

// Each active component of an adsorption term starts with exponent 0, fixed. The loops follow
// ACTIVECOMPS, so a term without active components has nothing to set.
template <>
struct brindle::Tables<QV_ADSPARAM> {
  using S = QV_ADSPARAM;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(                         //
      ForEvery(Strings(&S::ACTIVECOMPS), Set(var(at(&S::EXPONENT, ix<0>)), 0)),  //
      ForEvery(Strings(&S::ACTIVECOMPS), Fix(var(at(&S::EXPONENT, ix<0>)))));
};

// Unlike GLHHW, an LHHW reaction owns its adsorption block, so this structure combines both groups
// of defaults. The trailing numbers count statements: 1 for the index set, 6 for adsorption and 16
// for the driving force.
template <>
struct brindle::Tables<QV_LHHWRXNPARAM> {
  using S = QV_LHHWRXNPARAM;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(CoefficientNumbers<S>(),   // 1
                                                  AdsorptionDefaults<S>(),   // 2-7
                                                  DrivingForceDefaults<S>()  // 8-23
  );
};

// K is a fixed input of 1000 by default, and the distinct solid-surface switch starts at "No".
template <>
struct brindle::Tables<QV_EQUILCLSPARAM> {
  using S = QV_EQUILCLSPARAM;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(  //
      Set(var(&S::USEDISTINCTSSRATEEQN), "No"),     //
      Fix(var(&S::K)),                              //
      Set(var(&S::K), 1000.0));
};

// The adsorption block shared by a GLHHW subclass, with the factors that convert its concentration
// basis. The factors start at 1 and 0; the selector below them names a pressure unit only when
// CBASIS is "Partial pressure" and gives null for every other basis.
template <>
struct brindle::Tables<QV_GLHHWCLSPARAM> {
  using S = QV_GLHHWCLSPARAM;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(
      CoefficientNumbers<S>(),  // 1
      AdsorptionDefaults<S>(),  // 2-7
      Fix(var(&S::CONCUNITCONV1)), Set(var(&S::CONCUNITCONV1), 1.0), Fix(var(&S::CONCUNITCONV2)),
      Set(var(&S::CONCUNITCONV2), 0.0),  // 8-11
      brindle::kinetics::PressureUnitFactors(
          [](S& s) { return Is(s.CBASIS, "Partial pressure") ? s.PRESUNIT.String() : nullptr; },
          var(&S::CONCUNITCONV1), var(&S::CONCUNITCONV2)));  // 12-31
};

// Stoichiometric coefficients are fixed for each active reaction but get no default value here, so
// the number has to come from elsewhere.
template <>
struct brindle::Tables<QV_CSTOICHPARAM> {
  using S = QV_CSTOICHPARAM;
  static constexpr auto equations = Table();
  static constexpr auto assignments =
      Assignments(ForEvery(Strings(&S::ACTIVERXN), Fix(var(at(&S::COEF, ix<0>)))));
};

// RXNCLASS, which the configuration assigns from ACTIVECLS, decides which array has elements. A
// GLHHW class has one per subclass, 1 to NSUBCLS, and an Equil class has exactly one; for any
// other class name both sets are empty.
template <>
struct brindle::Tables<QV_ZOTCLSPARAMUNION> {
  using S = QV_ZOTCLSPARAMUNION;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(
      InitSet(var(&S::QV_GLHHW_SET1), [](S& s) { return Is(s.RXNCLASS, "GLHHW") ? UpTo(s.NSUBCLS.v()) : UpTo(0); }),
      InitSet(var(&S::QV_EQUIL_SET1), [](S& s) { return UpTo(Is(s.RXNCLASS, "Equil") ? 1 : 0); }),
      Set(var(&S::NSUBCLS), 1), Lower(var(&S::NSUBCLS), 1), Upper(var(&S::NSUBCLS), 1));
};

// Counts become index sets through UpTo: three reactions in RXNSET give NRXN = 3 and RXNLISTSET =
// {1, 2, 3}, while a count of 0 gives an empty set. The second index of RXNCLS is 1 for the class
// number and 2 for the subclass number; that of ACTIVECONCTYPE is 1 for the phase and 2 for the
// basis.
template <>
struct brindle::Tables<QV_ZOTRXNBASECFG> {
  using S = QV_ZOTRXNBASECFG;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(
      InitSet(var(&S::QV_RXNLIST_SET1), [](S& s) { return UpTo(s.NRXN.v()); }),
      InitSet(var(&S::QV_ACTIVECLS_SET1), [](S& s) { return UpTo(s.NCLS.v()); }),
      InitSet(var(&S::QV_RXNCLS_SET2), [](S&) { return UpTo(2); }),
      InitSet(var(&S::QV_ACTIVECONCTYPE_SET1), [](S& s) { return UpTo(s.NCONCTYPE.v()); }),
      InitSet(var(&S::QV_ACTIVECONCTYPE_SET2), [](S&) { return UpTo(2); }),
      Set(var(&S::ZOTVERSION), "20.0"),                                      // 6
      Set(var(&S::CLSSET), [](S& s) { return UpTo(s.NCLS.v()); }),           // 7
      Set(var(&S::CONCTYPESET), [](S& s) { return UpTo(s.NCONCTYPE.v()); }),  // 8
      Set(var(&S::NRXN), [](S& s) { return s.RXNSET.v().SetSize(); }),       // 9
      Set(var(&S::RXNLISTSET), [](S& s) { return UpTo(s.NRXN.v()); }),       // 10
      ForEvery(Strings(&S::RXNACTDEF), Set(var(at(&S::RXNACT, ix<0>)), 1)),   // 11
      ForEvery(Strings(&S::RXNACTDEF), Fix(var(at(&S::RXNACT, ix<0>)))),     // 12
      Set(var(&S::PROPOPTION), "Rigorous"), Set(var(&S::CALCHEATOFREACTION), "Yes"), Set(var(&S::EPSPOW), 0.0001),
      Set(var(&S::REACTIONSVALID), true));  // 13-16
};

namespace {
using U = QV_ZOTRXNPARAMUNION;

// A coefficient fixed, then given its default.
template <class M, class V>
constexpr auto FixThenSet(M member, V value) {
  return Then(Fix(var(member)), Set(var(member), value));
}

// An equilibrium constant is needed: a reverse reaction whose parameters
// are derived, or an equilibrium reaction.
bool NeedsKeq(U& u) {
  // Equil qualifies whatever its REVERSIBLE says. For the other classes both switches must agree:
  // a reversible reaction whose reverse parameters are not "Automatic" needs no constant.
  return (Is(u.REVERSIBLE, "Yes") && Is(u.REVPARAMCALC, "Automatic")) || Is(u.RXNCLASS, "Equil");
}
// Its correlation coefficients are needed: by the method, or because the
// configuration computes properties the simple way.
bool NeedsKeqCoefficients(U& u) {
  // Tested first, so that neither the method nor the property option can open KEQCOEF for a
  // reaction that has no use for a constant.
  if (!NeedsKeq(u)) return false;
  if (Is(u.KEQMETHOD, "Correlation")) return true;
  // PROPOPTION is a link to the configuration's option. An unset link, or one to something other
  // than a string parameter, fails the cast and counts as not "Simple".
  auto* option = dynamic_cast<QV_STRINGPARAMETER*>(u.PROPOPTION.ExternalLink());
  return option != nullptr && Is(*option, "Simple");
}
// Serves only the default of PHASE_DH, the reference phase for the heat of reaction; a phase
// outside this list leaves it at "Vapor".
bool IsLiquidPhase(U& u) {
  for (const char* liquid : {"Liquid", "Liquid1", "Liquid2"})
    if (Is(u.PHASE, liquid)) return true;
  return false;
}
}  // namespace

// At most one of the four class sets is {1}, so a reaction carries the parameters of its own class
// alone, and of none when RXNCLASS matches no name. The predicates that size KEQCOEF and DTEQ are
// repeated in the loops that fill them; change both places together, or a loop will address
// elements that the set doesn't hold.
template <>
struct brindle::Tables<QV_ZOTRXNPARAMUNION> {
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(
      InitSet(var(&U::QV_KEQCOEF_SET1), [](U& u) { return UpTo(NeedsKeqCoefficients(u) ? 1 : 0); }),  // 1
      InitSet(var(&U::QV_KEQCOEF_SET2), [](U&) { return UpTo(4); }),                                    // 2
      InitSet(var(&U::QV_DTEQ_SET1), [](U& u) { return UpTo(NeedsKeq(u) ? 1 : 0); }),                    // 3
      InitSet(var(&U::QV_POWERLAW_SET1), [](U& u) { return UpTo(Is(u.RXNCLASS, "PowerLaw") ? 1 : 0); }),
      InitSet(var(&U::QV_LHHW_SET1), [](U& u) { return UpTo(Is(u.RXNCLASS, "LHHW") ? 1 : 0); }),
      InitSet(var(&U::QV_GLHHW_SET1), [](U& u) { return UpTo(Is(u.RXNCLASS, "GLHHW") ? 1 : 0); }),
      InitSet(var(&U::QV_EQUIL_SET1), [](U& u) { return UpTo(Is(u.RXNCLASS, "Equil") ? 1 : 0); }),  // 7
      Set(var(&U::REVERSIBLE), "No"), Set(var(&U::ISUBCLS), 1),                                       // 8, 9
      FixThenSet(&U::PRE_EXP, 0), Lower(var(&U::PRE_EXP), 0), Upper(var(&U::PRE_EXP), 1e15),         // 10-13
      FixThenSet(&U::ACT_ENERGY, 0), FixThenSet(&U::TEMP_EXP, 0), FixThenSet(&U::TREF, 0),           // 14-19
      ForEvery(Strings(&U::ACTIVECOMPS), Fix(var(at(&U::EXPONENT, ix<0>)))),                          // 20
      ForEvery(Strings(&U::ACTIVECOMPS), Set(var(at(&U::EXPONENT, ix<0>)), 1)),                       // 21
      Choose([](U& u) { return Is(u.REVERSIBLE, "Yes") && !Is(u.RXNCLASS, "Equil"); },
             Then(Set(var(&U::ACTIVECOMPSREV),
                      [](U& u) {
                        // A derived reverse rate may depend on whatever takes part in the reaction
                        // or drives the forward rate. Reactants A and B, products C and active
                        // components A and D yield A, B, C and D. Their exponents start at 0, and
                        // the configuration replaces them when the reverse parameters are derived.
                        QV_SetValue all(u.REACTANTS.v());
                        all += u.PRODUCTS.v();
                        all += u.ACTIVECOMPS.v();
                        return all;
                      })),
             Else()),                                                                // 22
      ForEvery(Strings(&U::ACTIVECOMPSREV), Fix(var(at(&U::EXPONENTREV, ix<0>)))),   // 23
      ForEvery(Strings(&U::ACTIVECOMPSREV), Set(var(at(&U::EXPONENTREV, ix<0>)), 0)),  // 24
      ForEvery([](U& u) { return Range{1, NeedsKeqCoefficients(u) ? 1 : 0}; },
               ForEvery(Range{1, 4}, Set(var(at(&U::KEQCOEF, ix<0>, ix<1>)), 0))),  // 25
      ForEvery([](U& u) { return Range{1, NeedsKeqCoefficients(u) ? 1 : 0}; },
               ForEvery(Range{1, 4}, Fix(var(at(&U::KEQCOEF, ix<0>, ix<1>))))),                                 // 26
      ForEvery([](U& u) { return Range{1, NeedsKeq(u) ? 1 : 0}; }, Set(var(at(&U::DTEQ, ix<0>)), 0.0)),      // 27
      ForEvery([](U& u) { return Range{1, NeedsKeq(u) ? 1 : 0}; }, Fix(var(at(&U::DTEQ, ix<0>)))),           // 28
      FixThenSet(&U::TREF_DH, 25.0), FixThenSet(&U::PREF_DH, 1.01325),                                       // 29-32
      Set(var(&U::PHASE_DH), "Vapor"),                                                                        // 33
      Choose(IsLiquidPhase, Then(Set(var(&U::PHASE_DH), "Liquid")), Else(Set(var(&U::PHASE_DH), "Vapor"))),  // 34, 35
      Set(var(&U::DHOPT), "Calculated"), Fix(var(&U::DHRXNREF)), Set(var(&U::HASIONS), "No"),                // 36-38
      FixThenSet(&U::RATEUNITCONV, 1.0),                                                                      // 39, 40
      brindle::kinetics::RateUnitFactors(
          [](U& u) {
            // Any basis other than "Reac-Vol" is treated as a rate per catalyst mass, so a new
            // basis needs its own branch here. Each branch pairs the unit text with the table it
            // is to be looked up in.
            return Is(u.RBASIS, "Reac-Vol")
                       ? brindle::kinetics::UnitChoice{u.RATEUNITVOL.String(), brindle::kinetics::kReactorVolume}
                       : brindle::kinetics::UnitChoice{u.RATEUNITCATWT.String(), brindle::kinetics::kCatalystMass};
          },
          var(&U::RATEUNITCONV)),                                                                // 41-48
      FixThenSet(&U::CONCUNITCONV1, 1.0), FixThenSet(&U::CONCUNITCONV2, 0.0),                    // 49-52
      brindle::kinetics::PressureUnitFactors(
          [](U& u) { return Is(u.CBASIS, "Partial pressure") ? u.PRESUNIT.String() : nullptr; },
          var(&U::CONCUNITCONV1), var(&U::CONCUNITCONV2)));  // 53-72
};

namespace {
using CFG = QV_ZOTRXNCFG;

// The reaction that RXNLIST names at the index of the outermost loop ("":
// none).
constexpr auto listedReaction = [](const auto& c) -> std::string {
  // The loop runs over list positions, while RXNPARAM and RXNCLS are keyed by name; this lookup
  // joins the two. A position without an element gives an empty name, which callers test before
  // using it as a key.
  auto* name = c.self.RXNLIST.At(get<0>(c.loops));
  return name != nullptr ? std::string(name->String()) : std::string();
};
// Builds a reference to a member of the listed reaction's parameters. The key is computed from the
// loop index, so one statement serves every position of RXNLIST.
constexpr auto P = [](auto... hops) { return var(at(&CFG::RXNPARAM, KeyAt(listedReaction)), hops...); };
// The parameters of the listed reaction, or null.
template <class C>
U* ListedParameters(const C& c) {
  // An empty name is stopped here and never reaches RXNPARAM as a key.
  const std::string r = listedReaction(c);
  return r.empty() ? nullptr : c.self.RXNPARAM.At(r.c_str());
}
// Whether the listed reaction's class is cls.
template <const char* Class>
constexpr auto listedClassIs = WithIndices([](const auto& c) {
  // A reaction without parameters belongs to no class, so it falls through both class tests to
  // statement 7, where ReactionComponents yields no value.
  U* u = ListedParameters(c);
  return u != nullptr && Is(u->RXNCLASS, Class);
});
// Named arrays, because a string literal can't be a template argument for the const char*
// parameter of listedClassIs.
constexpr char kLHHW[] = "LHHW";
constexpr char kGLHHW[] = "GLHHW";
// The components the listed reaction takes part with: reactants, products
// and the active components of both directions; none without the reaction.
template <class C>
std::optional<QV_SetValue> ReactionComponents(const C& c) {
  // No value, rather than an empty set, tells the assignment apart from a reaction that exists but
  // has no components.
  U* u = ListedParameters(c);
  if (u == nullptr) return std::nullopt;
  QV_SetValue all(u->REACTANTS.v());
  all += u->PRODUCTS.v();
  all += u->ACTIVECOMPS.v();
  all += u->ACTIVECOMPSREV.v();
  return all;
}

// The reaction of RXNSET at the outermost loop, and its component at the
// next loop.
template <class C>
U* ReactionParameters(const C& c) {
  // Null for a reaction without parameters. Only reverseDerived tests for that; the other helpers
  // below dereference the result and must therefore stay inside the branch that reverseDerived
  // guards.
  return c.self.RXNPARAM.At(get<0>(c.loops));
}
// Whether a set holds a text, ignoring case.
bool Holds(const XJValue& set, const char* text) {
  for (int k = 0; k < set.SetSize(); ++k)
    if (XJValue::CompareCI(set.String(k), text) == 0) return true;
  return false;
}
// The coefficient of component x in reaction r, in the reaction's phase
// (the element of ACTIVEPHASE that matches it), or none.
template <class C>
std::optional<double> Coefficient(const C& c) {
  // The phase is matched ignoring case, but CSTOICH is then addressed with the spelling found in
  // ACTIVEPHASE, since that is the set its elements follow. The first match settles the result: a
  // missing coefficient there ends the search with no value.
  U* u = ReactionParameters(c);
  const char* r = get<0>(c.loops);
  const char* x = get<1>(c.loops);
  const XJValue& phases = c.self.ACTIVEPHASE.v();
  for (int k = 0; k < phases.SetSize(); ++k) {
    if (XJValue::CompareCI(phases.String(k), u->PHASE.String()) != 0) continue;
    QV_CSTOICHPARAM* stoich = c.self.CSTOICH.At(phases.String(k), x);
    QV_REALVARIABLE* coef = stoich != nullptr ? stoich->COEF.At(r) : nullptr;
    if (coef == nullptr) return std::nullopt;
    return coef->fv();
  }
  return std::nullopt;
}
template <class C>
double ForwardExponent(const C& c) {
  // A missing exponent counts as 0, that is, no dependence on the component.
  QV_REALVARIABLE* e = ReactionParameters(c)->EXPONENT.At(get<1>(c.loops));
  return e != nullptr ? e->fv() : 0.0;
}
constexpr auto reverseDerived = WithIndices([](const auto& c) {
  // Equil is excluded because it has no reverse power law to derive, even when its switches read
  // "Yes" and "Automatic".
  U* u = ReactionParameters(c);
  return u != nullptr && Is(u->REVERSIBLE, "Yes") && Is(u->REVPARAMCALC, "Automatic") && !Is(u->RXNCLASS, "Equil");
});
constexpr auto inReaction = WithIndices([](const auto& c) {
  // Spectators, such as a component that is only listed as active, are neither reactant nor
  // product and have no coefficient to add.
  U* u = ReactionParameters(c);
  const char* x = get<1>(c.loops);
  return Holds(u->REACTANTS.v(), x) || Holds(u->PRODUCTS.v(), x);
});
constexpr auto activeForward =
    WithIndices([](const auto& c) { return Holds(ReactionParameters(c)->ACTIVECOMPS.v(), get<1>(c.loops)); });
constexpr auto EXPONENTREV = var(at(&CFG::RXNPARAM, ix<0>), at(&U::EXPONENTREV, ix<1>));
}  // namespace

// The order follows the data. Class names and subclass numbers (2 to 4) come before the component
// sets (5 to 7), which choose by class and look up the GLHHW subclass; the active phases (8) come
// before the reverse exponents (9 to 12), which find their coefficients through them.
template <>
struct brindle::Tables<QV_ZOTRXNCFG> {
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(
      Set(var(&CFG::ID), "ZOT"),  // 1
      ForEvery(Integers(&CFG::CLSSET),
               Set(var(at(&CFG::CLSPARAM, ix<0>), &QV_ZOTCLSPARAMUNION::RXNCLASS),
                   IndexedValue([](const auto& c) -> std::optional<const char*> {
                     auto* cls = c.self.ACTIVECLS.At(get<0>(c.loops));
                     if (cls == nullptr) return std::nullopt;
                     return cls->String();
                   }))),  // 2
      ForEvery(Integers(&CFG::RXNLISTSET),
               Set(P(&U::RXNCLASS), IndexedValue([](const auto& c) -> std::optional<const char*> {
                     const std::string r = listedReaction(c);
                     // Two lookups lead from reaction to class name: with RXNCLS(R1,1) = 2 and
                     // ACTIVECLS(2) = "LHHW", R1 gets RXNCLASS "LHHW". A gap at either step gives
                     // no value.
                     auto* number = r.empty() ? nullptr : c.self.RXNCLS.At(r.c_str(), 1);
                     auto* cls = number != nullptr ? c.self.ACTIVECLS.At(number->v()) : nullptr;
                     if (cls == nullptr) return std::nullopt;
                     return cls->String();
                   })),  // 3
               Set(P(&U::ISUBCLS), IndexedValue([](const auto& c) -> std::optional<int> {
                     const std::string r = listedReaction(c);
                     auto* sub = r.empty() ? nullptr : c.self.RXNCLS.At(r.c_str(), 2);
                     if (sub == nullptr) return std::nullopt;
                     return sub->v();
                   }))),  // 4
      ForEvery(
          Integers(&CFG::RXNLISTSET),
          Choose(listedClassIs<kLHHW>,
                 Then(Set(P(&U::RXNCOMPS), IndexedValue([](const auto& c) {
                            // The adsorption components join the set because the rate depends on
                            // them even where they neither react nor drive the reaction. They are
                            // added only when the reaction's parameters exist.
                            auto all = ReactionComponents(c);
                            if (all) *all += c.self.LhhwAdsorptionComponents(get<0>(c.loops));
                            return all;
                          }))),  // 5
                 Else(Choose(
                     listedClassIs<kGLHHW>,
                     // Only the reaction's own class: RXNCLS(n, 1).
                     Then(ForEvery(Integers(&CFG::CLSSET),
                                   Choose(WithIndices([](const auto& c) {
                                            // Index 0 is the position in RXNLIST and index 1 the
                                            // class number. Only the class that RXNCLS names
                                            // passes, so RXNCOMPS is assigned at most once per
                                            // reaction instead of being overwritten by each later
                                            // GLHHW class.
                                            const std::string r = listedReaction(c);
                                            const int cls = get<1>(c.loops);
                                            auto* own = c.self.RXNCLS.At(r.c_str(), 1);
                                            auto* u = c.self.CLSPARAM.At(cls);
                                            return own != nullptr && own->v() == cls && u != nullptr &&
                                                   Is(u->RXNCLASS, "GLHHW");
                                          }),
                                          Then(Set(P(&U::RXNCOMPS), IndexedValue([](const auto& c) {
                                                     auto all = ReactionComponents(c);
                                                     if (all)
                                                       *all += c.self.GlhhwAdsorptionComponents(get<0>(c.loops),
                                                                                                get<1>(c.loops));
                                                     return all;
                                                   }))),
                                          Else()))),  // 6
                     Else(Set(P(&U::RXNCOMPS), IndexedValue([](const auto& c) { return ReactionComponents(c); }))))))),  // 7
      Set(var(&CFG::ACTIVEPHASE), [](CFG& cfg) { return QV_SetValue(cfg.UnionFn126120784()); }),  // 8
      ForEvery(Strings(&CFG::RXNSET),
               Choose(reverseDerived,
                      Then(ForEvery(Strings(at(&CFG::RXNPARAM, ix<0>), &U::ACTIVECOMPSREV),
                                    Choose(inReaction,
                                           Then(Choose(activeForward,
                                                       Then(Set(EXPONENTREV, IndexedValue([](const auto& c) {
                                                              // At equilibrium the forward and reverse rates are
                                                              // equal, so their ratio reduces to the equilibrium
                                                              // constant only if the reverse exponent is the
                                                              // forward one plus the coefficient. For A + B to 2 C
                                                              // with forward exponents of 1 for A and B, A gets 1
                                                              // + (-1) = 0.
                                                              auto nu = Coefficient(c);
                                                              return nu ? std::optional<double>(ForwardExponent(c) + *nu)
                                                                        : std::nullopt;
                                                            }))),  // 9
                                                       Else(Set(EXPONENTREV, IndexedValue([](const auto& c) {
                                                              // The same rule with a forward exponent of 0: C in A
                                                              // + B to 2 C, not active in the forward direction,
                                                              // gets 2.
                                                              return Coefficient(c);
                                                            }))))),  // 10
                                           Else(Choose(activeForward,
                                                       Then(Set(EXPONENTREV, IndexedValue([](const auto& c) {
                                                              // The same rule with a coefficient of 0: a catalyst
                                                              // of forward order 0.5 keeps 0.5 in reverse. A
                                                              // component that is neither in the reaction nor
                                                              // active gets 0.
                                                              return ForwardExponent(c);
                                                            }))),     // 11
                                                       Else(Set(EXPONENTREV, 0.0))))))),  // 12
                      Else())));
};

// Collects the active components of all adsorption terms of the reaction at list position i. The
// LHHW array has element 1 only for that class, so a reaction of another class, like an unnamed
// position, adds nothing. Callers merge the returned reference into a set of their own.
QV_SetValue& QV_ZOTRXNCFG::LhhwAdsorptionComponents(int i) {
  return Unite<126105312>([&](auto add) {
    QV_STRINGPARAMETER* name = RXNLIST.At(i);
    QV_ZOTRXNPARAMUNION* u = name != nullptr ? RXNPARAM.At(name->String()) : nullptr;
    QV_LHHWRXNPARAM* lhhw = u != nullptr ? u->LHHW.At(1) : nullptr;
    if (lhhw == nullptr) return;
    QV_IntegerSetIter term(lhhw->ADSTERMSET.fv());
    while (term.Next())
      if (QV_ADSPARAM* ads = lhhw->ADSPARAM.At(term.fv())) add(ads->ACTIVECOMPS.v());
  });
}
// As for LHHW, but the terms are those of class c at the reaction's subclass. With ISUBCLS = 2 it
// reads CLSPARAM(c).GLHHW(2); i supplies only the subclass number.
QV_SetValue& QV_ZOTRXNCFG::GlhhwAdsorptionComponents(int i, int c) {
  return Unite<126116720>([&](auto add) {
    QV_STRINGPARAMETER* name = RXNLIST.At(i);
    QV_ZOTRXNPARAMUNION* u = name != nullptr ? RXNPARAM.At(name->String()) : nullptr;
    QV_ZOTCLSPARAMUNION* cls = CLSPARAM.At(c);
    // A subclass number of 0 or beyond NSUBCLS names no element.
    QV_GLHHWCLSPARAM* g = u != nullptr && cls != nullptr ? cls->GLHHW.At(u->ISUBCLS.v()) : nullptr;
    if (g == nullptr) return;
    QV_IntegerSetIter term(g->ADSTERMSET.fv());
    while (term.Next())
      if (QV_ADSPARAM* ads = g->ADSPARAM.At(term.fv())) add(ads->ACTIVECOMPS.v());
  });
}
// Entry points that take set iterators; they forward the current values, so both ways of calling
// give the same union.
QV_SetValue& QV_ZOTRXNCFG::UnionFn126105312(QV_IntegerSetIter& i) { return LhhwAdsorptionComponents(i.fv()); }
QV_SetValue& QV_ZOTRXNCFG::UnionFn126116720(QV_IntegerSetIter& i, QV_IntegerSetIter& c) {
  return GlhhwAdsorptionComponents(i.fv(), c.fv());
}
// The phases in which the configuration's reactions take place, which statement 8 stores as
// ACTIVEPHASE. Reactions in Vapor, Liquid and Vapor give Vapor and Liquid; a reaction without
// parameters is skipped.
QV_SetValue& QV_ZOTRXNCFG::UnionFn126120784() {
  return Unite<126120784>([&](auto add) {
    QV_StringSetIter r(RXNSET.fv());
    while (r.Next()) {
      QV_ZOTRXNPARAMUNION* u = RXNPARAM.At(r.fv());
      if (u == nullptr) continue;
      // The union is built from sets, so the single phase name is wrapped in one first.
      QV_StrSetValue phase;
      phase += u->PHASE.String();
      add(phase);
    }
  });
}

// NAME is written without its QV_ prefix, which the macro pastes on for the reference type. Uses
// belong after the Tables specializations, because C++ requires an explicit specialization to be
// declared before anything instantiates the template for that type.
#define BRINDLE_STRUCTURE_DEFINITIONS(NAME, MEMBERS) \
  BRINDLE_CONTAINER_DEFINITIONS(NAME, MEMBERS)       \
  BRINDLE_EXPORT_TEMPLATE(QV_GLOBALSTRUCTUREREFNAME<QV_##NAME>)

// The power-law and GLHHW reaction structures share one member list, that of the driving force,
// which is why DrivingForceDefaults fits both. A new structure needs its Tables entry above as
// well as a line here.
BRINDLE_STRUCTURE_DEFINITIONS(ZOTRXNATTRDEF, QV_ZOTRXNATTRDEF_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(RXNCLSDEFSTRUCT, QV_RXNCLSDEFSTRUCT_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(POWERLAWRXNPARAM, BRINDLE_DRIVING_FORCE_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(GLHHWRXNPARAM, BRINDLE_DRIVING_FORCE_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(ADSPARAM, QV_ADSPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(LHHWRXNPARAM, QV_LHHWRXNPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(EQUILRXNPARAM, QV_EQUILRXNPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(EQUILCLSPARAM, QV_EQUILCLSPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(GLHHWCLSPARAM, QV_GLHHWCLSPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(CSTOICHPARAM, QV_CSTOICHPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(ZOTCLSPARAMUNION, QV_ZOTCLSPARAMUNION_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(ZOTRXNBASECFG, QV_ZOTRXNBASECFG_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(ZOTRXNPARAMUNION, QV_ZOTRXNPARAMUNION_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(ZOTRXNCFG, QV_ZOTRXNCFG_MEMBERS)

BRINDLE_EXPORT_ARRAY(I, QV_ADSPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_POWERLAWRXNPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_GLHHWRXNPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_LHHWRXNPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_EQUILRXNPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_EQUILCLSPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_GLHHWCLSPARAM)
BRINDLE_EXPORT_ARRAY(SS, QV_CSTOICHPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_ZOTCLSPARAMUNION)
BRINDLE_EXPORT_ARRAY(S, QV_ZOTRXNPARAMUNION)
