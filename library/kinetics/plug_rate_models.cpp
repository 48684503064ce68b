#include "kinetics/plug_rate_models.h"

#include <vector>

#include "kinetics/rate_links.h"
#include "procedures/density.h"

using namespace brindle::st;
using namespace brindle::kinetics;

namespace {
using CFGB = QV_ZOTRXNBASECFG;
using BCM = QV_ZOTRXNBASECFGMODEL;
using B = QV_ZOTRXNBASEMODEL;

// Through the set's membership index: a look-up, not a walk.
bool Holds(const QV_INTEGERSET& set, int i) { return set.v().Contains(i); }
// The points 1..NPOINTS; none when no set can hold them all (the arrays
// over them are refused, and a count of INT_MAX would never end the walk).
template <class M>
std::vector<int> PointRange(M& m) {
  const int count = m.NPOINTS.v();
  if (count < 1 || count > hlx::kMaxSetMembers) return {};
  std::vector<int> points(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) points[static_cast<std::size_t>(i)] = i + 1;
  return points;
}
// The points the equations visit: 1..NPOINTS, each while every per-point
// array holds it. Between a new NPOINTS and the assignments that size the
// arrays to it, a point the arrays lack is left out of every walk alike.
template <class M>
std::vector<int> Points(M& m) {
  std::vector<int> points;
  for (int i : PointRange(m))
    if (Holds(m.QV_T_SET1, i) && Holds(m.QV_P_SET1, i) && Holds(m.QV_Z_SET2, i) && Holds(m.QV_RHO_SET1, i) &&
        Holds(m.QV_RATE_SET2, i) && Holds(m.QV_QRXNCORR_SET1, i) && Holds(m.QV_IRXNMODEL_SET1, i))
      points.push_back(i);
  return points;
}

// The statements of a plug-flow rate model M, written once: molar weights,
// their links, the catalyst links (where the type has them), per point the
// density, T, P, composition, density and holdup statements, the generation
// rates of every point, the heat-of-reaction links and every point's heat
// correction.
template <class M, CallIds Ids, bool Catalyst>
constexpr auto PlugTable() {
  constexpr auto C = Strings(&M::ComponentList);
  constexpr auto phase = KeyFrom([](M& m) { return ReactingPhase(m); });
  constexpr auto active = [](M& m) { return PhaseActive(m); };
  constexpr auto points = [](M& m) { return Points(m); };
  constexpr auto cfg1 = [](auto... hops) { return var(at(&M::IRXNCFGMODEL, 1), hops...); };
  // The reaction model of the point of loop 0.
  constexpr auto rxn = [](auto... hops) { return var(at(&M::IRXNMODEL, ix<0>), hops...); };
  constexpr auto T = var(at(&M::T, ix<0>));
  constexpr auto P = var(at(&M::P, ix<0>));
  constexpr auto RHO = var(at(&M::RHO, ix<0>));
  constexpr auto Zci = var(at(&M::Z, ix<1>, ix<0>));  // component of loop 1 at the point
  constexpr auto reactions = Product(Strings(&M::IRXNCFG, &CFGB::RXNSET),
                                     Strings(at(&M::IRXNCFGMODEL, 1), &BCM::IRXNCFG, &CFGB::RXNSET));

  constexpr auto molWeights =
      Group(inactivePhaseNotice, If(hasComponents, Call<QVProc_PMOLWEIGHTS, Ids.molWeights>(
                                                       Elements(C, var(at(&M::MWS, ix<0>))))
                                                       .WithList(path(&M::ComponentList))));
  constexpr auto mwsLinks = Group(ForEach(Product(Strings(at(&M::IRXNCFGMODEL, 1), &BCM::ComponentList), C),
                                          Eq(cfg1(at(&BCM::MWS, ix<0>)), var(at(&M::MWS, ix<0>)))));
  constexpr auto catalyst = Group(If([](M& m) { return SolidCatalyst(m); },
                                     Eq(cfg1(&BCM::CATDENSITY), var(&M::CATDENSITY)),
                                     Eq(cfg1(&BCM::BEDVOIDAGE), var(&M::BEDVOIDAGE))));
  constexpr auto perPoint = Group(ForEach(
      points,
      If([](M& m) { return LiquidPhase(m); },
         Call<QVProc_PDENS_MOL_LIQ, Ids.liquidDensity>(T, P, Elements(C, Zci), RHO).WithList(path(&M::ComponentList)))
          .ElseIf([](M& m) { return VapourPhase(m); },
                  Call<QVProc_PDENS_MOL_VAP, Ids.vapourDensity>(T, P, Elements(C, Zci), RHO)
                      .WithList(path(&M::ComponentList))),
      Eq(rxn(&B::T), T), Eq(rxn(&B::P), P),
      If(active, ForEach(C, Eq(rxn(at(&B::Z, phase, ix<1>)), Zci)), Eq(rxn(at(&B::RHO, phase)), RHO)),
      ForEach(Strings(at(&M::IRXNMODEL, ix<0>), &B::IRXNCFG, &CFGB::ACTIVEPHASE),
              Residual(-1.0 + rxn(at(&B::HOLDUP, ix<1>))))));
  constexpr auto rates = Group(If(
      active, ForEach(points, ForEach(C, Eq(var(at(&M::RATE, ix<1>, ix<0>)), rxn(at(&B::COMPRATE, phase, ix<1>)))))));
  constexpr auto heat = Group(If([](M& m) { return CalculatesHeat(m); },
                                 ForEach(reactions, Eq(var(at(&M::DHRXNREF, ix<0>)), cfg1(at(&BCM::DHRXNREF, ix<0>))))));
  constexpr auto corrections =
      Group(If(active, ForEach(points, Eq(var(at(&M::QRXNCORR, ix<0>)), rxn(at(&B::QRXNCORRPHASE, phase))))));
  if constexpr (Catalyst)
    return Table(molWeights, mwsLinks, catalyst, perPoint, rates, heat, corrections);
  else
    return Table(molWeights, mwsLinks, perPoint, rates, heat, corrections);
}

template <class M>
constexpr auto pointRange = [](M& m) { return QV_IntSetValue(1, m.NPOINTS.v()); };
}  // namespace

template <>
struct brindle::Tables<QV_ZOTPLUGRXNRATE> {
  using M = QV_ZOTPLUGRXNRATE;
  static constexpr auto equations = PlugTable<M, CallIds{139435184, 139439752, 139440640}, true>();
  static constexpr auto assignments = Assignments(
      InitSet(var(&M::QV_T_SET1), pointRange<M>), InitSet(var(&M::QV_P_SET1), pointRange<M>),            // 1, 2
      InitSet(var(&M::QV_Z_SET2), pointRange<M>), InitSet(var(&M::QV_RHO_SET1), pointRange<M>),          // 3, 4
      InitSet(var(&M::QV_RATE_SET2), pointRange<M>), InitSet(var(&M::QV_QRXNCORR_SET1), pointRange<M>),  // 5, 6
      InitSet(var(&M::QV_IRXNCFGMODEL_SET1), onlyOne), InitSet(var(&M::QV_IRXNMODEL_SET1), pointRange<M>),  // 7, 8
      Set(var(&M::NPOINTS), 1), Set(var(&M::SOLIDCATALYSTPRESENT), "No"),                                 // 9, 10
      NameConfigurationModel<M>(),               // 11
      ForEvery([](M& m) { return PointRange(m); }, Set(var(at(&M::IRXNMODEL, ix<0>), &B::IRXNCFG), configurationName)));  // 12
};

template <>
struct brindle::Tables<QV_ZOTPLUGRXNRATECUSTOM> {
  using M = QV_ZOTPLUGRXNRATECUSTOM;
  static constexpr auto equations = PlugTable<M, CallIds{139468280, 139469688, 139470576}, false>();
  static constexpr auto assignments = Assignments(
      InitSet(var(&M::QV_IRXNCFGMODEL_SET1), onlyOne), InitSet(var(&M::QV_IRXNMODEL_SET1), pointRange<M>),  // 1, 2
      InitSet(var(&M::QV_T_SET1), pointRange<M>), InitSet(var(&M::QV_P_SET1), pointRange<M>),              // 3, 4
      InitSet(var(&M::QV_Z_SET2), pointRange<M>), InitSet(var(&M::QV_RHO_SET1), pointRange<M>),            // 5, 6
      InitSet(var(&M::QV_RATE_SET2), pointRange<M>), InitSet(var(&M::QV_QRXNCORR_SET1), pointRange<M>),    // 7, 8
      Set(var(&M::NPOINTS), 1), Set(var(&M::SOLIDCATALYSTPRESENT), "No"),                                 // 9, 10
      ForEvery([](M& m) { return PointRange(m); }, Set(var(at(&M::QRXNCORR, ix<0>)), 0.0)),                    // 11
      NameConfigurationModel<M>(),               // 12
      ForEvery([](M& m) { return PointRange(m); }, Set(var(at(&M::IRXNMODEL, ix<0>), &B::IRXNCFG), configurationName)));  // 13
};

BRINDLE_CONTAINER_DEFINITIONS(ZOTPLUGRXNRATE, QV_ZOTPLUGRXNRATE_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(ZOTPLUGRXNRATECUSTOM, QV_ZOTPLUGRXNRATECUSTOM_MEMBERS)
