// The statement tables and the assignments of the single-phase property
// models. Type S gives the members (its own or links; the paths follow
// links), Ids the type's call identifiers.
//
// - The vapour: group 1 the enthalpy and the density, after the parameter
//   block in the local mode (PROPMODE other than "Rigorous"), by the polymer
//   procedures when POLYMERPROP is other than "No"; group 2 the molar
//   weight. The vapour with entropies adds group 3, its entropy, rigorous or
//   through a block of its own (PROPMODE alone decides).
// - The solid: one call per group (enthalpy, density, molar weight), with
//   no switch.
// - The liquids: one group. Rigorous: enthalpy, molar density (polymer
//   forms when POLYMERPROP is other than "No"), molar weight, then the
//   mass density by RHOM / MW = RHO; local: the block, then the enthalpy,
//   mass density and molar weight by the block, then the molar density by
//   the same relation. With entropies a call for S stands after each
//   density call of the rigorous forms, and in the local mode a block of
//   its own after the first and its call after the relation.
#pragma once

#include "frame/equations/statements.h"
#include "procedures/blocks.h"
#include "procedures/density.h"
#include "procedures/thermal.h"
#include "properties/family.h"

namespace brindle::props {

using namespace brindle::st;

// The composition of a phase over the component list and the segment
// flows over the segments, as array arguments.
template <auto Composition, class S>
constexpr auto Fractions() {
  return Elements(Strings(&S::ComponentList), var(at<0>(Composition)));
}
template <class S>
constexpr auto SegmentFlows() {
  return Elements(Strings(&S::SEGMENTS), var(at<0>(&S::SFLOWC)));
}

template <class S, class Ids>
constexpr auto VaporTable() {
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  constexpr auto Y_ = Fractions<&S::Y, S>();
  constexpr auto DSID = var(&S::DSID);
  constexpr auto H = var(&S::H);
  constexpr auto RHO = var(&S::RHO);
  constexpr auto ZMOMC = var(&S::ZMOMC);
  constexpr auto SFLOWC_ = SegmentFlows<S>();
  constexpr auto SMOMC = var(&S::SMOMC);
  return Table(
      Group(If(rigorous,
               If(noPolymer, Listed<QVProc_PENTH_MOL_VAP, Ids::rigH, S>("Rig_enth_mol_vap", T, P, Y_, H),
                  Listed<QVProc_PDENS_MOL_VAP, Ids::rigRHO, S>("Rig_dens_mol_vap", T, P, Y_, RHO))
                   .Else(Listed<QVProc_PENTH_MOL_VAPP, Ids::polH, S>("QV_Eqn3", T, P, Y_, ZMOMC, SFLOWC_, SMOMC, H),
                         Listed<QVProc_PDENS_MOL_VAPP, Ids::polRHO, S>("QV_Eqn4", T, P, Y_, ZMOMC, SFLOWC_, SMOMC,
                                                                        RHO)))
                .Else(Listed<QVProc_PVAPOR_PAR, Ids::locPar, S>("Loc_vapor_par", T, P, Y_, DSID).Mode(5).Flag(1),
                      Unlisted<QVProc_PENTH_MOL_VAPL, Ids::locH>("Loc_enth_mol_vap", T, P, Y_, DSID, H),
                      Unlisted<QVProc_PDENS_MOL_VAPL, Ids::locRHO>("Loc_dens_mol_vap", T, P, DSID, RHO))),
      Group(Listed<QVProc_PMOLWEIGHT, Ids::MW, S>("Rig_molweight", Y_, var(&S::MW))));
}

// The group the vapour with entropies adds after the vapour's.
template <class S, class Ids>
constexpr auto VaporEntropyTable() {
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  constexpr auto Y_ = Fractions<&S::Y, S>();
  constexpr auto S_ = var(&S::S);
  constexpr auto DSID_ENTR = var(&S::DSID_ENTR);
  return Table(Group(
      If(rigorous, Listed<QVProc_PENTR_MOL_VAP, Ids::rigS, S>("Rig_entr_mol_vap", T, P, Y_, S_))
          .Else(Listed<QVProc_PVAP_ENTR_PAR, Ids::locPar, S>("Loc_entr_par", T, P, Y_, DSID_ENTR).Mode(5).Flag(1),
                Unlisted<QVProc_PENTR_MOL_VAPL, Ids::locS>("Loc_entr_mol_vap", T, P, Y_, DSID_ENTR, S_))));
}

template <class S, class Ids>
constexpr auto SolidTable() {
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  constexpr auto X_ = Fractions<&S::X, S>();
  return Table(Group(Listed<QVProc_PENTH_MOL_SOL_PK, Ids::H, S>("Rig_enth_mol_sol", T, P, X_, var(&S::H))),
               Group(Listed<QVProc_PDENS_MOL_SOL_PK, Ids::RHO, S>("Rig_dens_mol_sol", T, P, X_, var(&S::RHO))),
               Group(Listed<QVProc_PMOLWEIGHT, Ids::MW, S>("Rig_molweight", X_, var(&S::MW))));
}

// RHOM / MW = RHO.
template <class S>
constexpr auto MassDensity(const char* label) {
  return Eq(label, var(&S::RHOM) / var(&S::MW), var(&S::RHO));
}

// The liquids; with Entropy the calls for S and the entropy block stand.
// The polymer calls have no label of their own: "QV_Eqn<n>" after their
// numbers (3 and 4, with entropies 4, 5 and 6).
template <class S, class Ids, bool Entropy>
constexpr auto LiquidTable() {
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  constexpr auto X_ = Fractions<&S::X, S>();
  constexpr auto ZMOMC = var(&S::ZMOMC);
  constexpr auto SFLOWC_ = SegmentFlows<S>();
  constexpr auto SMOMC = var(&S::SMOMC);
  constexpr auto H = var(&S::H);
  constexpr auto RHO = var(&S::RHO);
  constexpr auto MW = var(&S::MW);
  constexpr auto RHOM = var(&S::RHOM);
  constexpr auto DSID = var(&S::DSID);
  return Table(Group(
      If(rigorous,
         If(noPolymer, Listed<QVProc_PENTH_MOL_LIQ, Ids::R1, S>("Rig_enth_mol_liq", T, P, X_, H),
            Listed<QVProc_PDENS_MOL_LIQ, Ids::R2, S>("Rig_dens_mol_liq", T, P, X_, RHO),
            OnlyWith<Entropy, S, Ids>([=](auto m) {
              using M = typename decltype(m)::type;
              using I = typename decltype(m)::ids;
              return Listed<QVProc_PENTR_MOL_LIQ, I::R5, M>("Rig_entr_mol_liq", T, P, X_, var(&M::S));
            }))
             .Else(Call<QVProc_PENTH_MOL_LIQP, Ids::R1p>(T, P, X_, ZMOMC, SFLOWC_, SMOMC, H)
                       .WithList(path(&S::ComponentList)),
                   Call<QVProc_PDENS_MOL_LIQP, Ids::R2p>(T, P, X_, ZMOMC, SFLOWC_, SMOMC, RHO)
                       .WithList(path(&S::ComponentList)),
                   OnlyWith<Entropy, S, Ids>([=](auto m) {
                     using M = typename decltype(m)::type;
                     using I = typename decltype(m)::ids;
                     return Call<QVProc_PENTR_MOL_LIQP, I::R5p>(T, P, X_, ZMOMC, SFLOWC_, SMOMC, var(&M::S))
                         .WithList(path(&M::ComponentList));
                   })),
         Listed<QVProc_PMOLWEIGHT, Ids::R3, S>("Rig_molweight", X_, MW), MassDensity<S>("Rig_dens_mass_liq"))
          .Else(Listed<QVProc_PLIQUID_PAR, Ids::L1, S>("Loc_Params", T, P, X_, DSID).Mode(5).Flag(1),
                OnlyWith<Entropy, S, Ids>([=](auto m) {
                  using M = typename decltype(m)::type;
                  using I = typename decltype(m)::ids;
                  return Listed<QVProc_PLIQ_ENTR_PAR, I::L6, M>("Loc_entr_par", T, P, X_, var(&M::DSID_ENTR))
                      .Mode(5)
                      .Flag(1);
                }),
                Unlisted<QVProc_PENTH_MOL_LIQL, Ids::L2>("Loc_enth_mol_liq", T, X_, DSID, 1, H),
                Unlisted<QVProc_PDENS_MASS_LIQL, Ids::L3>("Loc_dens_mass_liq", T, DSID, 1, RHOM),
                Unlisted<QVProc_PMOLWEIGHTL, Ids::L4>("Loc_molweight", X_, DSID, MW),
                MassDensity<S>("Loc_dens_mol_liq"),
                OnlyWith<Entropy, S, Ids>([=](auto m) {
                  using M = typename decltype(m)::type;
                  using I = typename decltype(m)::ids;
                  return Unlisted<QVProc_PENTR_MOL_LIQL, I::L7>("Loc_entr_mol_liq", T, X_, var(&M::DSID_ENTR),
                                                                var(&M::S));
                }))));
}

// The default assignments of a phase over its composition: the globals
// from the catalogue, the mode and the bounds of T and P from them, the
// composition one over the number of components; with Polymer the polymer
// switch "No", the segments from the component list's option "SEGMENTS"
// and, last, PROPMODE "Rigorous" when POLYMERPROP holds "Yes".
template <class S, auto Composition>
constexpr auto PhaseAssignmentsStart() {
  return MakeTuple(
      CatalogueValue<globals::GLOBALPROPMODE>(var(&S::GLOBALPROPMODE)),
      CatalogueValue<globals::P_MAX>(var(&S::P_MAX)), CatalogueValue<globals::P_MIN>(var(&S::P_MIN)),
      CatalogueValue<globals::T_MAX>(var(&S::T_MAX)), CatalogueValue<globals::T_MIN>(var(&S::T_MIN)),
      Set(var(&S::PROPMODE), textOf<&S::GLOBALPROPMODE>),
      Lower(var(&S::T), valueOf<&S::T_MIN>), Upper(var(&S::T), valueOf<&S::T_MAX>),
      Lower(var(&S::P), valueOf<&S::P_MIN>), Upper(var(&S::P), valueOf<&S::P_MAX>),
      ForEvery(Strings(&S::ComponentList), Set(var(at<0>(Composition)), oneOverComponents)));
}
template <class S, auto Composition>
constexpr auto PhaseAssignments() {
  return Apply([](auto... a) { return Assignments(a...); }, PhaseAssignmentsStart<S, Composition>());
}
template <class S, auto Composition>
constexpr auto PolymerPhaseAssignments() {
  return Apply(
      [](auto... a) {
        return Assignments(a..., Set(var(&S::POLYMERPROP), "No"),
                           Set(var(&S::SEGMENTS), componentListOption("SEGMENTS")),
                           Choose([](S& m) { return TextIs(m.POLYMERPROP, "Yes"); },
                                  Then(Set(var(&S::PROPMODE), "Rigorous")), Else()));
      },
      PhaseAssignmentsStart<S, Composition>());
}

}  // namespace brindle::props

// A liquid type's tables after its call identifiers IDS (ENTROPY: with the
// molar entropy), and its operations.
#define BRINDLE_LIQUID_TYPE(NAME, IDS, ENTROPY)                                                              \
  template <>                                                                                                \
  struct brindle::Tables<QV_##NAME> {                                                                        \
    static constexpr auto equations = brindle::props::LiquidTable<QV_##NAME, IDS, ENTROPY>();                \
    static constexpr auto assignments = brindle::props::PolymerPhaseAssignments<QV_##NAME, &QV_##NAME::X>(); \
  };                                                                                                         \
  BRINDLE_CONTAINER_DEFINITIONS(NAME, QV_##NAME##_MEMBERS)

