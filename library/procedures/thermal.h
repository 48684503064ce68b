// Thermal property procedures: molar enthalpies, entropies, Gibbs energies
// and heat capacities of fluid phases, free water, polymer-carrying phases,
// solids and mixtures, as rows over the procedure template.
//
// Families, by the shape of their arguments (inputs, then the output):
// - rigorous phase forms ("vpq", level 2, analytic derivatives): T, P,
//   the phase's mole fractions over the component list; the property.
// - local forms ("QVPropMod", level 1, analytic derivatives, called on
//   every request): T (and P for the vapour), the phase's mole fractions,
//   the parameter-block handle (and, for the liquid enthalpy, the integer
//   number of the liquid in the block, 1 or 2); the property.
// - free-water forms: T and P (rigorous) or T and the handle (local).
// - polymer forms ("vpq", finite differences): T, P, mole fractions, the
//   polymer's zeroth moment, segment flows and second moment.
// - solid forms ("vpq", finite differences): T, P, fractions; the
//   non-conventional solid enthalpy (level 4) adds the four attribute tables
//   PROXANAL, ULTANAL, SULFANAL and GENANAL, component index fastest.
// - mixture forms and the ideal-gas Gibbs energies ("vpq", finite
//   differences); the latter take T and the mole fractions and give one
//   value per component.
#pragma once

#include "frame/procedures/procedure_template.h"

namespace brindle::proc::thermal {

inline constexpr Arg kIn{4, 0, true}, kInArray{4, 1, true}, kInTable{4, 2, true}, kLiquidNumber{2, 0, false},
    kOut{4, 0, false}, kOutArray{4, 1, false};

// Rigorous phase forms: T, P, x[c] -> property.
inline constexpr std::array<Arg, 4> kPhaseArgs{kIn, kIn, kInArray, kOut};
constexpr Declaration<3, 1> Rigorous(const char* routine) {
  return {.routine = routine, .library = "vpq", .level = 2, .args = kPhaseArgs, .returnsDerivatives = true,
          .componentList = true};
}
// The same shape, derivatives by finite differences.
constexpr Declaration<3, 1> Plain(const char* routine) {
  return {.routine = routine, .library = "vpq", .level = 2, .args = kPhaseArgs, .componentList = true};
}
// Local forms on a parameter block.
template <int NIn>
constexpr Declaration<NIn, 1> Local(const char* routine, std::array<Arg, NIn + 1> args) {
  return {.routine = routine, .library = "QVPropMod", .level = 1, .args = args, .alwaysCall = true,
          .returnsDerivatives = true};
}
// Polymer forms: T, P, x[c], ZMOM, SFLOW[s], SMOM -> property.
constexpr Declaration<6, 1> Polymer(const char* routine) {
  return {.routine = routine, .library = "vpq", .level = 2,
          .args = {kIn, kIn, kInArray, kIn, kInArray, kIn, kOut}, .componentList = true};
}

inline constexpr auto kPENTH_MOL_LIQ = Rigorous("XJ55IF_gpidlhx");
inline constexpr auto kPENTH_MOL_VAP = Rigorous("XJ55IF_gpidvhx");
inline constexpr auto kPENTR_MOL_LIQ = Rigorous("XJ55IF_gpidlsx");
inline constexpr auto kPENTR_MOL_VAP = Rigorous("XJ55IF_gpidvsx");
inline constexpr auto kPCP_MOL_LIQ = Rigorous("XJ55IF_gpidlcp");
inline constexpr auto kPCP_MOL_VAP = Rigorous("XJ55IF_gpidvcp");
inline constexpr auto kPCV_MOL_LIQ = Rigorous("XJ55IF_gpidlcv");
inline constexpr auto kPCV_MOL_VAP = Rigorous("XJ55IF_gpidvcv");
inline constexpr auto kPGIBBS_MOL_LIQ = Rigorous("XJ55IF_gpidlgx");
inline constexpr auto kPGIBBS_MOL_VAP = Rigorous("XJ55IF_gpidvgx");

inline constexpr auto kPENTH_MOL_LIQL = Local<4>("XJ55IF_vpqlex", {kIn, kInArray, kIn, kLiquidNumber, kOut});
inline constexpr auto kPENTH_MOL_VAPL = Local<4>("XJ55IF_vpqvex", {kIn, kIn, kInArray, kIn, kOut});
inline constexpr auto kPENTR_MOL_LIQL = Local<3>("XJ55IF_vpqlsx", {kIn, kInArray, kIn, kOut});
inline constexpr auto kPENTR_MOL_VAPL = Local<4>("XJ55IF_vpqvsx", {kIn, kIn, kInArray, kIn, kOut});

inline constexpr Declaration<2, 1> kPENTH_MOL_WAT{.routine = "XJ55IF_gpidlhw", .library = "vpq", .level = 2,
                                                  .args = {kIn, kIn, kOut}, .returnsDerivatives = true,
                                                  .componentList = true};
inline constexpr Declaration<2, 1> kPENTR_MOL_WAT{.routine = "XJ55IF_gpidlsw", .library = "vpq", .level = 2,
                                                  .args = {kIn, kIn, kOut}, .returnsDerivatives = true,
                                                  .componentList = true};
inline constexpr auto kPENTH_MOL_WATL = Local<2>("XJ55IF_vpqwex", {kIn, kIn, kOut});
inline constexpr auto kPENTR_MOL_WATL = Local<2>("XJ55IF_vpqwsx", {kIn, kIn, kOut});

inline constexpr auto kPENTH_MOL_LIQP = Polymer("XJ55IF_gpipenth");
inline constexpr auto kPENTH_MOL_VAPP = Polymer("XJ55IF_gpipenthv");
inline constexpr auto kPENTR_MOL_LIQP = Polymer("XJ55IF_gpipent");
inline constexpr auto kPCP_MOL_LIQP = Polymer("XJ55IF_gpipcp");

inline constexpr auto kPENTH_MOL_SOL_PK = Plain("XJ55IF_gpisex");
inline constexpr auto kPENTR_MOL_SOL = Plain("XJ55IF_gpissx");
inline constexpr auto kPENTH_MOL_SOL = Plain("XJ55IF_gpisexci");
inline constexpr auto kPENTH_MOL_CISOL = Plain("XJ55IF_gpisexci");
inline constexpr auto kPGIBBS_MOL_SOL = Plain("XJ55IF_gpisgx");
inline constexpr auto kPGIBB_MOL_SOL = Plain("XJ55IF_gpisgx");
inline constexpr Declaration<7, 1> kPENTH_MASS_NCSOLID{
    .routine = "HLX13_gpenth_mass_ncsolid", .library = "vpq", .level = 4,
    .args = {kIn, kIn, kInArray, kInTable, kInTable, kInTable, kInTable, kOut}, .componentList = true};

inline constexpr Declaration<2, 1> kPGIBBS_MOL_IDLGAS{.routine = "XJ55IF_gpizgx_idlgas", .library = "vpq",
                                                      .level = 2, .args = {kIn, kInArray, kOutArray},
                                                      .componentList = true};
inline constexpr auto kPENTH_MOL = Plain("XJ55IF_gpi2ex");
inline constexpr auto kPENTR_MOL = Plain("XJ55IF_gpi2sx");

}  // namespace brindle::proc::thermal

#define BRINDLE_THERMAL_PROCEDURES(X)                                    \
  X(QVProc_PENTH_MOL_LIQ, brindle::proc::thermal::kPENTH_MOL_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PENTH_MOL_VAP, brindle::proc::thermal::kPENTH_MOL_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PENTR_MOL_LIQ, brindle::proc::thermal::kPENTR_MOL_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PENTR_MOL_VAP, brindle::proc::thermal::kPENTR_MOL_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PCP_MOL_LIQ, brindle::proc::thermal::kPCP_MOL_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PCP_MOL_VAP, brindle::proc::thermal::kPCP_MOL_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PCV_MOL_LIQ, brindle::proc::thermal::kPCV_MOL_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PCV_MOL_VAP, brindle::proc::thermal::kPCV_MOL_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PGIBBS_MOL_LIQ, brindle::proc::thermal::kPGIBBS_MOL_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PGIBBS_MOL_VAP, brindle::proc::thermal::kPGIBBS_MOL_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PENTH_MOL_LIQL, brindle::proc::thermal::kPENTH_MOL_LIQL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PENTH_MOL_VAPL, brindle::proc::thermal::kPENTH_MOL_VAPL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PENTR_MOL_LIQL, brindle::proc::thermal::kPENTR_MOL_LIQL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PENTR_MOL_VAPL, brindle::proc::thermal::kPENTR_MOL_VAPL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PENTH_MOL_WAT, brindle::proc::thermal::kPENTH_MOL_WAT, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PENTH_MOL_WATL, brindle::proc::thermal::kPENTH_MOL_WATL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PENTR_MOL_WAT, brindle::proc::thermal::kPENTR_MOL_WAT, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PENTR_MOL_WATL, brindle::proc::thermal::kPENTR_MOL_WATL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PENTH_MOL_LIQP, brindle::proc::thermal::kPENTH_MOL_LIQP, ComponentListName) \
  X(QVProc_PENTH_MOL_VAPP, brindle::proc::thermal::kPENTH_MOL_VAPP, ComponentListName) \
  X(QVProc_PENTR_MOL_LIQP, brindle::proc::thermal::kPENTR_MOL_LIQP, ComponentListName) \
  X(QVProc_PCP_MOL_LIQP, brindle::proc::thermal::kPCP_MOL_LIQP, ComponentListName) \
  X(QVProc_PENTH_MOL_SOL_PK, brindle::proc::thermal::kPENTH_MOL_SOL_PK, ComponentListName) \
  X(QVProc_PENTR_MOL_SOL, brindle::proc::thermal::kPENTR_MOL_SOL, ComponentListName) \
  X(QVProc_PENTH_MOL_SOL, brindle::proc::thermal::kPENTH_MOL_SOL, ComponentListName) \
  X(QVProc_PENTH_MOL_CISOL, brindle::proc::thermal::kPENTH_MOL_CISOL, ComponentListName) \
  X(QVProc_PGIBBS_MOL_SOL, brindle::proc::thermal::kPGIBBS_MOL_SOL, ComponentListName) \
  X(QVProc_PGIBB_MOL_SOL, brindle::proc::thermal::kPGIBB_MOL_SOL, ComponentListName) \
  X(QVProc_PENTH_MASS_NCSOLID, brindle::proc::thermal::kPENTH_MASS_NCSOLID, ComponentListName) \
  X(QVProc_PGIBBS_MOL_IDLGAS, brindle::proc::thermal::kPGIBBS_MOL_IDLGAS, ComponentListName) \
  X(QVProc_PENTH_MOL, brindle::proc::thermal::kPENTH_MOL, ComponentListName) \
  X(QVProc_PENTR_MOL, brindle::proc::thermal::kPENTR_MOL, ComponentListName)

BRINDLE_THERMAL_PROCEDURES(BRINDLE_PROCEDURE)
