/*
 * Builds the equation and assignment tables of the two single-point rate models and of the
 * container that has only their slots. One template writes the equations of both models:
 * temperature, pressure, composition and density go down into the reaction model, and component
 * rates and the heat correction come back from it at the reacting phase. The assignments hand the
 * model's own configuration name to configuration model 1 and to the reaction model, so all three
 * follow one configuration.
 */
#include "kinetics/rate_models.h"

#include "kinetics/rate_links.h"
#include "procedures/density.h"

using namespace brindle::st;
using namespace brindle::kinetics;

namespace {
using CFGB = QV_ZOTRXNBASECFG;
using BCM = QV_ZOTRXNBASECFGMODEL;
using B = QV_ZOTRXNBASEMODEL;

// The twelve groups of a single-point rate model M, written once: the
// molar weights, their links to configuration model 1, the catalyst links,
// T, P, the reaction model's holdups, the density, the composition and
// density links, the generation rates, and the heat-of-reaction links
// (DHRXNREF and QRXNCORR, in the order the type gives them).
template <class M, CallIds Ids, bool CorrectionFirst>
constexpr auto RateTable() {
  constexpr auto C = Strings(&M::ComponentList);
  // The key is the configuration's spelling of the phase, not PHASE itself, because the match
  // ignores case: with PHASE "vapor" and an active phase "Vapor" the arrays are indexed by
  // "Vapor".
  constexpr auto phase = KeyFrom([](M& m) { return ReactingPhase(m); });
  // Guards each link that uses the phase key, since for an inactive phase the key is an empty
  // string and names no element.
  constexpr auto active = [](M& m) { return PhaseActive(m); };
  // Index 1 is fixed here and relies on the assignments below giving the index set {1}.
  constexpr auto cfg1 = [](auto... hops) { return var(at(&M::IRXNCFGMODEL, 1), hops...); };
  constexpr auto rxn = [](auto... hops) { return var(&M::IRXNMODEL, hops...); };
  // The reaction sets of both configurations enter this range, because the heat equation reads an
  // array of the model on one side and one of configuration model 1 on the other.
  constexpr auto reactions = Product(Strings(&M::IRXNCFG, &CFGB::RXNSET),
                                     Strings(at(&M::IRXNCFGMODEL, 1), &BCM::IRXNCFG, &CFGB::RXNSET));
  // CalculatesHeat is also false when no configuration is found, so these links then drop out as
  // well.
  constexpr auto heat = Group(If([](M& m) { return CalculatesHeat(m); },
                                 ForEach(reactions, Eq(var(at(&M::DHRXNREF, ix<0>)), cfg1(at(&BCM::DHRXNREF, ix<0>))))));
  constexpr auto correction =
      Group(If(active, Eq(var(&M::QRXNCORR), rxn(at(&B::QRXNCORRPHASE, phase)))));
  // The last two groups are parameters because their position in the table differs between the two
  // models; the first ten are the same for both.
  auto groups = [&](auto last11, auto last12) {
    // The trailing numbers count equations, not groups, so a group with two branches or two links
    // takes two numbers. Number 7 solves -1 + HOLDUP = 0, which holds the holdup of each active
    // phase at 1. Numbers 8 and 9 exclude each other: a liquid phase name calls the liquid density
    // procedure, "Vapor" the vapour one, and another name neither.
    return Table(
        Group(inactivePhaseNotice,
              If(hasComponents, Call<QVProc_PMOLWEIGHTS, Ids.molWeights>(Elements(C, var(at(&M::MWS, ix<0>))))
                                    .WithList(path(&M::ComponentList)))),                                                        // 1
        Group(ForEach(Product(Strings(at(&M::IRXNCFGMODEL, 1), &BCM::ComponentList), C),
                      Eq(cfg1(at(&BCM::MWS, ix<0>)), var(at(&M::MWS, ix<0>))))),                             // 2
        Group(If([](M& m) { return SolidCatalyst(m); }, Eq(cfg1(&BCM::CATDENSITY), var(&M::CATDENSITY)),
                 Eq(cfg1(&BCM::BEDVOIDAGE), var(&M::BEDVOIDAGE)))),                                           // 3, 4
        Group(Eq(rxn(&B::T), var(&M::T))),                                                                     // 5
        Group(Eq(rxn(&B::P), var(&M::P))),                                                                     // 6
        Group(ForEach(Strings(&M::IRXNMODEL, &B::IRXNCFG, &CFGB::ACTIVEPHASE),
                      Residual(-1.0 + rxn(at(&B::HOLDUP, ix<0>))))),                                         // 7
        Group(If([](M& m) { return LiquidPhase(m); },
                 Call<QVProc_PDENS_MOL_LIQ, Ids.liquidDensity>(var(&M::T), var(&M::P),
                                                                Elements(C, var(at(&M::Z, ix<0>))), var(&M::RHO))
                     .WithList(path(&M::ComponentList)))
                  .ElseIf([](M& m) { return VapourPhase(m); },
                          Call<QVProc_PDENS_MOL_VAP, Ids.vapourDensity>(var(&M::T), var(&M::P),
                                                                         Elements(C, var(at(&M::Z, ix<0>))),
                                                                         var(&M::RHO))
                              .WithList(path(&M::ComponentList)))),                                           // 8, 9
        Group(If(active, ForEach(C, Eq(rxn(at(&B::Z, phase, ix<0>)), var(at(&M::Z, ix<0>)))))),             // 10
        Group(If(active, Eq(rxn(at(&B::RHO, phase)), var(&M::RHO)))),                                         // 11
        Group(If(active, ForEach(C, Eq(var(at(&M::RATE, ix<0>)), rxn(at(&B::COMPRATE, phase, ix<0>)))))),  // 12
        last11, last12);                                                                                       // 13, 14
  };
  // With false the heats of reaction are number 13 and the correction number 14; with true they
  // change places.
  if constexpr (CorrectionFirst)
    return groups(correction, heat);
  else
    return groups(heat, correction);
}

}  // namespace

template <>
struct brindle::Tables<QV_ZOTRXNRATE> {
  using M = QV_ZOTRXNRATE;
  // The identifiers go in the order of the CallIds fields: molar weights, liquid density, vapour
  // density. They differ from those of the custom model below.
  static constexpr auto equations = RateTable<M, CallIds{139494336, 139498720, 139499632}, false>();
  // The set {1} creates the element that cfg1 and the configuration name need. A name that can't
  // be found yields no value rather than an empty one.
  static constexpr auto assignments = Assignments(
      InitSet(var(&M::QV_IRXNCFGMODEL_SET1), onlyOne),  // 1
      Set(var(&M::SOLIDCATALYSTPRESENT), "No"),                                          // 2
      NameConfigurationModel<M>(),  // 3
      Set(var(&M::IRXNMODEL, &B::IRXNCFG), configurationName));                                    // 4
};

template <>
struct brindle::Tables<QV_ZOTRXNRATECUSTOM> {
  using M = QV_ZOTRXNRATECUSTOM;
  static constexpr auto equations = RateTable<M, CallIds{139518600, 139521864, 139522776}, true>();
  // QRXNCORR is given 0.0 here because its link exists only for an active phase.
  static constexpr auto assignments = Assignments(
      InitSet(var(&M::QV_IRXNCFGMODEL_SET1), onlyOne),  // 1
      Set(var(&M::SOLIDCATALYSTPRESENT), "No"),                                          // 2
      Set(var(&M::QRXNCORR), 0.0),                                                       // 3
      NameConfigurationModel<M>(),  // 4
      Set(var(&M::IRXNMODEL, &B::IRXNCFG), configurationName));                                    // 5
};

template <>
struct brindle::Tables<QV_ZOTRXNCONTAINER> {
  using M = QV_ZOTRXNCONTAINER;
  static constexpr auto equations = Table();
  // The slots run from 1 to IMAXCFGS, so 3 gives {1, 2, 3}.
  static constexpr auto assignments = Assignments(
      InitSet(var(&M::QV_IRXNCFGMODEL_SET1), [](M& m) { return QV_IntSetValue(1, m.IMAXCFGS.v()); }));  // 1
};

// These expansions stay below the table specialisations, since C++ wants an explicit
// specialisation declared before the first use that would instantiate it.
BRINDLE_CONTAINER_DEFINITIONS(ZOTRXNRATE, QV_ZOTRXNRATE_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(ZOTRXNRATECUSTOM, QV_ZOTRXNRATECUSTOM_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(ZOTRXNCONTAINER, QV_ZOTRXNCONTAINER_MEMBERS)
