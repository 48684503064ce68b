// The molar entropy of a mixture (QV_PROPS_ENTR). VALIDPHASES names the
// phases: one phase gives S by one entropy procedure; two or three give the
// phase entropies, which "Molar_Entropy" weights with the phase fractions
// (inputs the model does not compute). Under PROPMODE "Rigorous" the
// rigorous procedures, else each phase's local block (DSIDV, DSIDL1,
// DSIDL2) and the local procedures. One group.
//
// VALIDPHASES has no default of its own: a text that is none of the five
// phase sets (an empty one included) selects no statement, and the model
// has no equations.
#include "procedures/blocks.h"
#include "properties/liquids.h"
#include "properties/liquids_family.h"

namespace {

using namespace brindle::st;
using namespace brindle::props;
using namespace brindle::props::liquids;
using S = QV_PROPS_ENTR;

// Yields a test that runs against the model each time it is called, not a fixed answer. The lambda
// keeps only the pointer, so the text must outlive the table; the string literals passed below do.
// The match ignores case: "vapor-only" selects the "Vapor-Only" branch.
constexpr auto phasesAre(const char* text) {
  return [text](S& m) { return TextIs(m.VALIDPHASES, text); };
}

// A phase's local entropy: its parameter block, then the entropy routine
// into OUT (the vapor's at T and P, a liquid's at T).
template <int ParId, int Id, class Y, class Out>
constexpr auto LocalVapor(const char* params, const char* entropy, Y y, Out out) {
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  // The vapor block is fixed here, while LocalLiquid takes its block as an argument: no phase set
  // has more than one vapor, but two liquids can be present and each needs a block of its own.
  constexpr auto DSIDV = var(&S::DSIDV);
  // DSIDV links the two calls: the entropy routine works from the block named in the parameter
  // call, so both must name the same one and the parameter call comes first. Only the parameter
  // call carries the component list.
  return Sequence(
      Listed<QVProc_PVAP_ENTR_PAR, ParId, S>(params, T, P, y, DSIDV).Mode(brindle::proc::blocks::kPhaseMode).Flag(1),
      Unlisted<QVProc_PENTR_MOL_VAPL, Id>(entropy, T, P, y, DSIDV, out));
}
template <int ParId, int Id, class X, class D, class Out>
constexpr auto LocalLiquid(const char* params, const char* entropy, X x, D dsid, Out out) {
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  // P enters the parameter call only; the entropy routine gets T, the composition and the block,
  // so pressure can affect a local liquid entropy only through the block's parameters.
  return Sequence(
      Listed<QVProc_PLIQ_ENTR_PAR, ParId, S>(params, T, P, x, dsid).Mode(brindle::proc::blocks::kPhaseMode).Flag(1),
      Unlisted<QVProc_PENTR_MOL_LIQL, Id>(entropy, T, x, dsid, out));
}

constexpr auto Equations() {
  constexpr auto CL = Strings(&S::ComponentList);
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  // The trailing underscore keeps the entropy term apart from S, which names the model type in
  // this file.
  constexpr auto S_ = var(&S::S);
  constexpr auto SV = var(&S::SV);
  constexpr auto SL = var(&S::SL);
  constexpr auto SL1 = var(&S::SL1);
  constexpr auto SL2 = var(&S::SL2);
  constexpr auto VF = var(&S::VF);
  constexpr auto DSIDL1 = var(&S::DSIDL1);
  constexpr auto DSIDL2 = var(&S::DSIDL2);
  constexpr auto Y_ = Elements(CL, var(at<0>(&S::Y)));
  constexpr auto X_ = Elements(CL, var(at<0>(&S::X)));
  constexpr auto X1_ = Elements(CL, var(at<0>(&S::X1)));
  constexpr auto X2_ = Elements(CL, var(at<0>(&S::X2)));
  // Needed only for the free-water parameter call, which is written out below because LocalLiquid
  // passes a composition and the water procedures take none.
  constexpr int block = brindle::proc::blocks::kPhaseMode;
  // Shared by both three-phase sets. The fractions are used as they stand, with no division by
  // their sum, so S is a true mean only if they add up to one. With VF 0.5, LF1 0.3, LF2 0.2 and
  // SV 100, SL1 40, SL2 20, S is 50 + 12 + 4 = 66.
  constexpr auto threePhases = Eq("Molar_Entropy", S_, (VF * SV + var(&S::LF1) * SL1) + var(&S::LF2) * SL2);

  // The single-phase branches write straight into S and have no "Molar_Entropy" equation. In the
  // others that equation follows the inner If, so it applies in both property modes. Two phases
  // weight the liquid with LF, three with LF1 and LF2. With free water the second liquid has no
  // composition, so X2 goes unused there. Each call has its own identifier, even where the same
  // procedure and label recur in another branch.
  return Table(Group(
      If(phasesAre("Vapor-Only"),
         If(rigorous, Listed<QVProc_PENTR_MOL_VAP, 141036760, S>("Rig_entr_mol_vap", T, P, Y_, S_))
             .Else(LocalVapor<141037560, 141038328>("Local_Property_Params", "Local_Entropy", Y_, S_)))
          .ElseIf(
              phasesAre("Liquid-Only"),
              If(rigorous, Listed<QVProc_PENTR_MOL_LIQ, 141039432, S>("Rig_entr_mol_liq", T, P, X_, S_))
                  .Else(LocalLiquid<141040232, 141040920>("Local_Property_Params", "Local_Entropy", X_, DSIDL1, S_)))
          .ElseIf(phasesAre("Vapor-Liquid"),
                  If(rigorous, Listed<QVProc_PENTR_MOL_VAP, 141042024, S>("Rig_entr_mol_vap", T, P, Y_, SV),
                     Listed<QVProc_PENTR_MOL_LIQ, 141042720, S>("Rig_entr_mol_liq", T, P, X_, SL))
                      .Else(LocalVapor<141043496, 141044264>("Local_Property_Params_v", "Local_Entropy_v", Y_, SV),
                            LocalLiquid<141044936, 141045600>("Local_Property_Params_l", "Local_Entropy_l", X_, DSIDL1,
                                                              SL)),
                  Eq("Molar_Entropy", S_, VF * SV + var(&S::LF) * SL))
          .ElseIf(phasesAre("Vapor-Liquid-FreeWater"),
                  If(rigorous, Listed<QVProc_PENTR_MOL_VAP, 141047312, S>("Rig_entr_mol_vap", T, P, Y_, SV),
                     Listed<QVProc_PENTR_MOL_LIQ, 141048008, S>("Rig_entr_mol_liq1", T, P, X1_, SL1),
                     Listed<QVProc_PENTR_MOL_WAT, 141048592, S>("Rig_entr_mol_liq2", T, P, SL2))
                      .Else(LocalVapor<141049368, 141050136>("Local_Property_Params_v", "Local_Entropy_v", Y_, SV),
                            LocalLiquid<141050816, 141051488>("Local_Property_Params_l1", "Local_Entropy_l1", X1_,
                                                              DSIDL1, SL1),
                            Listed<QVProc_PWAT_ENTR_PAR, 141052080, S>("Local_Property_Params_l2", T, P, DSIDL2)
                                .Mode(block)
                                .Flag(1),
                            Unlisted<QVProc_PENTR_MOL_WATL, 141052704>("Local_Entropy_l2", T, DSIDL2, SL2)),
                  threePhases)
          .ElseIf(phasesAre("Vapor-Liquid-Liquid"),
                  If(rigorous, Listed<QVProc_PENTR_MOL_VAP, 141054672, S>("Rig_entr_mol_vap", T, P, Y_, SV),
                     Listed<QVProc_PENTR_MOL_LIQ, 141055368, S>("Rig_entr_mol_liq1", T, P, X1_, SL1),
                     Listed<QVProc_PENTR_MOL_LIQ, 141056040, S>("Rig_entr_mol_liq2", T, P, X2_, SL2))
                      .Else(LocalVapor<141056816, 141057584>("Local_Property_Params_v", "Local_Entropy_v", Y_, SV),
                            LocalLiquid<141058264, 141058936>("Local_Property_Params_l1", "Local_Entropy_l1", X1_,
                                                              DSIDL1, SL1),
                            LocalLiquid<141059616, 141060304>("Local_Property_Params_l2", "Local_Entropy_l2", X2_,
                                                              DSIDL2, SL2)),
                  threePhases)));
}

constexpr auto Defaults() {
  constexpr auto CL = Strings(&S::ComponentList);
  // The globals come first because later entries read them through their links: PROPMODE copies
  // GLOBALPROPMODE, and the bounds of T and P come from the four limits. Each composition starts
  // uniform, so its fractions sum to one: four components give 0.25 each. The phase fractions get
  // no default here.
  return Assignments(
      CatalogueValue<brindle::globals::GLOBALPROPMODE>(var(&S::GLOBALPROPMODE)),
      CatalogueValue<brindle::globals::P_MAX>(var(&S::P_MAX)), CatalogueValue<brindle::globals::P_MIN>(var(&S::P_MIN)),
      CatalogueValue<brindle::globals::T_MAX>(var(&S::T_MAX)), CatalogueValue<brindle::globals::T_MIN>(var(&S::T_MIN)),
      Set(var(&S::PROPMODE), textOf<&S::GLOBALPROPMODE>), Lower(var(&S::T), valueOf<&S::T_MIN>),
      Upper(var(&S::T), valueOf<&S::T_MAX>), Lower(var(&S::P), valueOf<&S::P_MIN>),
      Upper(var(&S::P), valueOf<&S::P_MAX>), ForEvery(CL, Set(var(at<0>(&S::Y)), oneOverComponents)),
      ForEvery(CL, Set(var(at<0>(&S::X)), oneOverComponents)), ForEvery(CL, Set(var(at<0>(&S::X1)), oneOverComponents)),
      ForEvery(CL, Set(var(at<0>(&S::X2)), oneOverComponents)));
}

}  // namespace

// An explicit specialization must be declared before anything uses Tables for this type, so it
// stands ahead of the container definitions. Both tables are compile-time constants and hold no
// model state; their tests and value readers receive the model as an argument.
template <>
struct brindle::Tables<QV_PROPS_ENTR> {
  static constexpr auto equations = Equations();
  static constexpr auto assignments = Defaults();
};
BRINDLE_CONTAINER_DEFINITIONS(PROPS_ENTR, QV_PROPS_ENTR_MEMBERS)
