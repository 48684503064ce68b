// The statement table and the assignments of the bubble-point and dew-point
// models, written once for both. Type S gives the members, Ids its call
// identifiers, Closed the composition whose sum is 1 (Y for the bubble
// point, X for the dew point).
//
// Groups: "Equilibrium1", Y(i) = K(i)·X(i) for each component;
// "Equilibrium2", the closing sum; the phase properties, by the rigorous
// procedures (PROPMODE "Rigorous", case ignored) or by the local routines
// over the parameter block DSID (any other text). Either way the liquid's
// molar and mass densities are tied by RHOML / MWL = RHOL.
#pragma once

#include "frame/equations/statements.h"
#include "procedures/blocks.h"
#include "procedures/density.h"
#include "procedures/equilibrium.h"
#include "procedures/thermal.h"
#include "properties/family.h"
#include "properties/single_phase_tables.h"

namespace brindle::props {

template <class S, class Ids, auto Closed>
constexpr auto BubbleDewTable() {
  using namespace brindle::st;
  constexpr auto CL = Strings(&S::ComponentList);
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  BRINDLE_TWO_PHASE_TERMS(S);
  constexpr auto DSID = var(&S::DSID);
  constexpr auto X_ = Fractions<&S::X, S>();
  constexpr auto Y_ = Fractions<&S::Y, S>();
  constexpr auto K_ = Fractions<&S::K, S>();

  constexpr auto rigorousSet = Sequence(
      Listed<QVProc_PENTH_MOL_VAP, Ids::rigHV, S>("Rig_enth_mol_vap", T, P, Y_, HV),
      Listed<QVProc_PDENS_MOL_VAP, Ids::rigRHOV, S>("Rig_dens_mol_vap", T, P, Y_, RHOV),
      Listed<QVProc_PDENS_MOL_LIQ, Ids::rigRHOL, S>("Rig_dens_mol_liq", T, P, X_, RHOL),
      MolarDensity("Rig_mole_dens_liq", RHOML, MWL, RHOL),
      Listed<QVProc_PENTH_MOL_LIQ, Ids::rigHL, S>("Rig_enth_mol_liq1", T, P, X_, HL),
      Listed<QVProc_PKVALUES, Ids::rigK, S>("Rig_kvalues", T, P, X_, Y_, K_),
      Listed<QVProc_PMOLWEIGHT, Ids::rigMWL, S>("Rig_molweight1", X_, MWL),
      Listed<QVProc_PMOLWEIGHT, Ids::rigMWV, S>("Rig_molweight2", Y_, MWV));

  // The block is fitted at the liquid fraction HALF, without damping.
  constexpr auto localSet = Sequence(
      Listed<QVProc_PFLASH2_PAR, Ids::locPar, S>("Local_flash2_par", T, P, X_, Y_, var(&S::HALF), K_, HL, HV, RHOML,
                                                 RHOV, MWL, MWV, 0, DSID)
          .Mode(brindle::proc::blocks::kFlashMode)
          .Flag(1),
      Unlisted<QVProc_PENTH_MOL_VAPL, Ids::locHV>("Local_enth_mol_vap", T, P, Y_, DSID, HV),
      Unlisted<QVProc_PDENS_MOL_VAPL, Ids::locRHOV>("Local_dens_mol_vap", T, P, DSID, RHOV),
      Unlisted<QVProc_PENTH_MOL_LIQL, Ids::locHL>("Local_enth_mol_liq1", T, X_, DSID, 1, HL),
      Unlisted<QVProc_PDENS_MASS_LIQL, Ids::locRHOML>("Local_dens_mass_liq1", T, DSID, 1, RHOML),
      MolarDensity("Loc_mole_dens_liq", RHOML, MWL, RHOL),
      Unlisted<QVProc_PMOLWEIGHTL, Ids::locMWL>("Local_molewt_liq1", X_, DSID, MWL),
      Unlisted<QVProc_PMOLWEIGHTL, Ids::locMWV>("Local_molewt_vap", Y_, DSID, MWV),
      Unlisted<QVProc_PKVALUESL, Ids::locK>("Local_kvalues1", T, P, DSID, 1, K_));

  return Table(Group(ForEach(CL, Eq("Equilibrium1", var(at<0>(&S::Y)), var(at<0>(&S::K)) * var(at<0>(&S::X))))),
               Group(Residual("Equilibrium2", -1.0 + Sum(CL, var(at<0>(Closed))))),
               Group(If(rigorous, rigorousSet).Else(localSet)));
}

// The defaults: the globals from the catalogue, the mode and the bounds of
// T and P from them, both compositions one over the number of components,
// and HALF fixed at 0.5.
template <class S>
constexpr auto BubbleDewAssignments() {
  using namespace brindle::st;
  return Apply(
      [](auto... a) {
        return Assignments(a..., ForEvery(Strings(&S::ComponentList), Set(var(at<0>(&S::Y)), oneOverComponents)),
                           Set(var(&S::HALF), 0.5), Fix(var(&S::HALF)));
      },
      PhaseAssignmentsStart<S, &S::X>());
}

}  // namespace brindle::props

// A type's tables after its call identifiers IDS and closed composition
// CLOSED, its sum of CLOSED over the component list, and its operations.
#define BRINDLE_BUBBLE_DEW_TYPE(NAME, IDS, CLOSED, SIGMA)                                        \
  template <>                                                                                   \
  struct brindle::Tables<QV_##NAME> {                                                           \
    static constexpr auto equations = brindle::props::BubbleDewTable<QV_##NAME, IDS, &QV_##NAME::CLOSED>(); \
    static constexpr auto assignments = brindle::props::BubbleDewAssignments<QV_##NAME>();       \
  };                                                                                            \
  double QV_##NAME::SIGMA() { return brindle::props::SumOver<&QV_##NAME::CLOSED>(*this); }       \
  BRINDLE_CONTAINER_DEFINITIONS(NAME, QV_##NAME##_MEMBERS)
