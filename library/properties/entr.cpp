// The molar entropy of a mixture (QV_PROPS_ENTR). VALIDPHASES names the
// phases: one phase gives S by one entropy procedure; two or three give the
// phase entropies, which "Molar_Entropy" weights with the phase fractions
// (inputs the model does not compute). Under PROPMODE "Rigorous" the
// rigorous procedures, else each phase's local block (DSIDV, DSIDL1,
// DSIDL2) and the local procedures. One group.
//
// VALIDPHASES has no default of its own: a text that is none of the five
// phase sets (an empty one included) would leave the model without an
// equation, and the set-up refuses it with a message naming the five.
#include "procedures/blocks.h"
#include "properties/liquids.h"
#include "properties/liquids_family.h"

namespace {

using namespace brindle::st;
using namespace brindle::props;
using namespace brindle::props::liquids;
using S = QV_PROPS_ENTR;

constexpr const char* kPhaseSets[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater",
                                      "Vapor-Liquid-Liquid"};
constexpr auto phasesAre(const char* text) {
  return [text](S& m) { return TextIs(m.VALIDPHASES, text); };
}

constexpr auto Equations() {
  constexpr auto CL = Strings(&S::ComponentList);
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  constexpr auto S_ = var(&S::S);
  constexpr auto SV = var(&S::SV);
  constexpr auto SL = var(&S::SL);
  constexpr auto SL1 = var(&S::SL1);
  constexpr auto SL2 = var(&S::SL2);
  constexpr auto VF = var(&S::VF);
  constexpr auto DSIDV = var(&S::DSIDV);
  constexpr auto DSIDL1 = var(&S::DSIDL1);
  constexpr auto DSIDL2 = var(&S::DSIDL2);
  constexpr auto Y_ = Elements(CL, var(at<0>(&S::Y)));
  constexpr auto X_ = Elements(CL, var(at<0>(&S::X)));
  constexpr auto X1_ = Elements(CL, var(at<0>(&S::X1)));
  constexpr auto X2_ = Elements(CL, var(at<0>(&S::X2)));
  constexpr int block = brindle::proc::blocks::kPhaseMode;
  constexpr auto threePhases =
      Eq("Molar_Entropy", S_, (VF * SV + var(&S::LF1) * SL1) + var(&S::LF2) * SL2);

  return Table(Group(
      Require(OneOf<&S::VALIDPHASES, kPhaseSets, 5>{}, ReportNoneOf<&S::VALIDPHASES, kPhaseSets, 5>{"VALIDPHASES"}),
      If(phasesAre("Vapor-Only"),
         If(rigorous, Listed<QVProc_PENTR_MOL_VAP, 141036760, S>("Rig_entr_mol_vap", T, P, Y_, S_))
             .Else(Listed<QVProc_PVAP_ENTR_PAR, 141037560, S>("Local_Property_Params", T, P, Y_, DSIDV)
                       .Mode(block)
                       .Flag(1),
                   Unlisted<QVProc_PENTR_MOL_VAPL, 141038328>("Local_Entropy", T, P, Y_, DSIDV, S_)))
          .ElseIf(phasesAre("Liquid-Only"),
                  If(rigorous, Listed<QVProc_PENTR_MOL_LIQ, 141039432, S>("Rig_entr_mol_liq", T, P, X_, S_))
                      .Else(Listed<QVProc_PLIQ_ENTR_PAR, 141040232, S>("Local_Property_Params", T, P, X_, DSIDL1)
                                .Mode(block)
                                .Flag(1),
                            Unlisted<QVProc_PENTR_MOL_LIQL, 141040920>("Local_Entropy", T, X_, DSIDL1, S_)))
          .ElseIf(phasesAre("Vapor-Liquid"),
                  If(rigorous, Listed<QVProc_PENTR_MOL_VAP, 141042024, S>("Rig_entr_mol_vap", T, P, Y_, SV),
                     Listed<QVProc_PENTR_MOL_LIQ, 141042720, S>("Rig_entr_mol_liq", T, P, X_, SL))
                      .Else(Listed<QVProc_PVAP_ENTR_PAR, 141043496, S>("Local_Property_Params_v", T, P, Y_, DSIDV)
                                .Mode(block)
                                .Flag(1),
                            Unlisted<QVProc_PENTR_MOL_VAPL, 141044264>("Local_Entropy_v", T, P, Y_, DSIDV, SV),
                            Listed<QVProc_PLIQ_ENTR_PAR, 141044936, S>("Local_Property_Params_l", T, P, X_, DSIDL1)
                                .Mode(block)
                                .Flag(1),
                            Unlisted<QVProc_PENTR_MOL_LIQL, 141045600>("Local_Entropy_l", T, X_, DSIDL1, SL)),
                  Eq("Molar_Entropy", S_, VF * SV + var(&S::LF) * SL))
          .ElseIf(phasesAre("Vapor-Liquid-FreeWater"),
                  If(rigorous, Listed<QVProc_PENTR_MOL_VAP, 141047312, S>("Rig_entr_mol_vap", T, P, Y_, SV),
                     Listed<QVProc_PENTR_MOL_LIQ, 141048008, S>("Rig_entr_mol_liq1", T, P, X1_, SL1),
                     Listed<QVProc_PENTR_MOL_WAT, 141048592, S>("Rig_entr_mol_liq2", T, P, SL2))
                      .Else(Listed<QVProc_PVAP_ENTR_PAR, 141049368, S>("Local_Property_Params_v", T, P, Y_, DSIDV)
                                .Mode(block)
                                .Flag(1),
                            Unlisted<QVProc_PENTR_MOL_VAPL, 141050136>("Local_Entropy_v", T, P, Y_, DSIDV, SV),
                            Listed<QVProc_PLIQ_ENTR_PAR, 141050816, S>("Local_Property_Params_l1", T, P, X1_, DSIDL1)
                                .Mode(block)
                                .Flag(1),
                            Unlisted<QVProc_PENTR_MOL_LIQL, 141051488>("Local_Entropy_l1", T, X1_, DSIDL1, SL1),
                            Listed<QVProc_PWAT_ENTR_PAR, 141052080, S>("Local_Property_Params_l2", T, P, DSIDL2)
                                .Mode(block)
                                .Flag(1),
                            Unlisted<QVProc_PENTR_MOL_WATL, 141052704>("Local_Entropy_l2", T, DSIDL2, SL2)),
                  threePhases)
          .ElseIf(phasesAre("Vapor-Liquid-Liquid"),
                  If(rigorous, Listed<QVProc_PENTR_MOL_VAP, 141054672, S>("Rig_entr_mol_vap", T, P, Y_, SV),
                     Listed<QVProc_PENTR_MOL_LIQ, 141055368, S>("Rig_entr_mol_liq1", T, P, X1_, SL1),
                     Listed<QVProc_PENTR_MOL_LIQ, 141056040, S>("Rig_entr_mol_liq2", T, P, X2_, SL2))
                      .Else(Listed<QVProc_PVAP_ENTR_PAR, 141056816, S>("Local_Property_Params_v", T, P, Y_, DSIDV)
                                .Mode(block)
                                .Flag(1),
                            Unlisted<QVProc_PENTR_MOL_VAPL, 141057584>("Local_Entropy_v", T, P, Y_, DSIDV, SV),
                            Listed<QVProc_PLIQ_ENTR_PAR, 141058264, S>("Local_Property_Params_l1", T, P, X1_, DSIDL1)
                                .Mode(block)
                                .Flag(1),
                            Unlisted<QVProc_PENTR_MOL_LIQL, 141058936>("Local_Entropy_l1", T, X1_, DSIDL1, SL1),
                            Listed<QVProc_PLIQ_ENTR_PAR, 141059616, S>("Local_Property_Params_l2", T, P, X2_, DSIDL2)
                                .Mode(block)
                                .Flag(1),
                            Unlisted<QVProc_PENTR_MOL_LIQL, 141060304>("Local_Entropy_l2", T, X2_, DSIDL2, SL2)),
                  threePhases)));
}

constexpr auto Defaults() {
  constexpr auto CL = Strings(&S::ComponentList);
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

template <>
struct brindle::Tables<QV_PROPS_ENTR> {
  static constexpr auto equations = Equations();
  static constexpr auto assignments = Defaults();
};
BRINDLE_CONTAINER_DEFINITIONS(PROPS_ENTR, QV_PROPS_ENTR_MEMBERS)
