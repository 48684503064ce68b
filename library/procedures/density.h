// Density and molecular-weight procedures: the rigorous fluid-phase
// densities, the molecular weights (two of them without inputs), the local
// forms on a parameter-block handle, the polymer and the solid densities.
// Each declaration is one row; the classes come from the list below.
#pragma once

#include "frame/procedures/procedure_template.h"

namespace brindle::proc::density {

// Argument shapes: a real scalar or array input written back after a call
// when the row asks for it, a real scalar input that is not, the integer
// liquid number of the local liquid density, and real outputs.
inline constexpr Arg kIn{4, 0, true}, kInArray{4, 1, true}, kInMatrix{4, 2, true}, kFixedIn{4, 0, false},
    kLiquidNumber{2, 0, false}, kOut{4, 0, false}, kOutArray{4, 1, false};

// Temperature, pressure and composition to one real, over the model's
// component list, from the rigorous library.
constexpr Declaration<3, 1> Phase(const char* routine, bool derivatives, Arg t = kIn, Arg p = kIn) {
  return {.routine = routine, .library = "vpq", .level = 2, .args = {t, p, kInArray, kOut},
          .returnsDerivatives = derivatives, .componentList = true};
}
// A polymer-carrying phase: temperature, pressure, composition, zeroth
// moment, segment flows and second moment to one real.
constexpr Declaration<6, 1> PolymerPhase(const char* routine) {
  return {.routine = routine, .library = "vpq", .level = 2, .args = {kIn, kIn, kInArray, kIn, kInArray, kIn, kOut},
          .componentList = true};
}
// A local form: the parameter-block handle in place of the component list,
// called on every request, with its derivatives.
template <int NIn>
constexpr Declaration<NIn, 1> Local(const char* routine, std::array<Arg, NIn + 1> args) {
  return {.routine = routine, .library = "QVPropMod", .level = 1, .args = args, .alwaysCall = true,
          .returnsDerivatives = true};
}
// Without inputs: one output array over the component list or a segment set.
constexpr Declaration<0, 1> Listing(const char* routine) {
  return {.routine = routine, .library = "vpq", .level = 2, .args = {kOutArray}, .componentList = true};
}

// Fluid phases.
inline constexpr auto kPDENS_MOL_LIQ = Phase("XJ55IF_gpidlmx", true);
inline constexpr auto kPDENS_MOL_VAP = Phase("XJ55IF_gpidvmx", true);
inline constexpr auto kPDENS_MASS_LIQ = Phase("XJ55IF_gpidldx", true);
inline constexpr auto kPDENS_MASS_VAP = Phase("XJ55IF_gpidvdx", true);
inline constexpr Declaration<2, 1> kPDENS_MOL_WAT{.routine = "XJ55IF_gpidlmw", .library = "vpq", .level = 2,
                                                  .args = {kIn, kIn, kOut}, .returnsDerivatives = true,
                                                  .componentList = true};
// Molecular weights.
inline constexpr Declaration<1, 1> kPMOLWEIGHT{.routine = "XJ55IF_gpi0wx", .library = "vpq", .level = 2,
                                               .args = {kInArray, kOut}, .componentList = true};
inline constexpr auto kPMOLWEIGHTS = Listing("XJ55IF_gpizw0");
inline constexpr auto kPMOLWEIGHTS_SEG = Listing("XJ55IF_gpizsp");
// Local forms on a parameter-block handle.
inline constexpr auto kPDENS_MASS_LIQL = Local<3>("XJ55IF_vpqldx", {kIn, kIn, kLiquidNumber, kOut});
inline constexpr auto kPDENS_MOL_VAPL = Local<3>("XJ55IF_vpqvmx", {kIn, kIn, kIn, kOut});
inline constexpr auto kPDENS_MASS_WATL = Local<2>("XJ55IF_vpqwdx", {kIn, kIn, kOut});
inline constexpr auto kPMOLWEIGHTL = Local<2>("XJ55IF_vpq0wx", {kInArray, kIn, kOut});
// Polymer-carrying phases.
inline constexpr auto kPDENS_MOL_LIQP = PolymerPhase("XJ55IF_gpipden");
inline constexpr auto kPDENS_MOL_VAPP = PolymerPhase("XJ55IF_gpipdenv");
// Solids; the NC-solid density takes four component-attribute arrays.
inline constexpr auto kPDENS_MOL_SOL_PK = Phase("XJ55IF_gpismx", false, kFixedIn, kFixedIn);
inline constexpr auto kPDENS_MOL_SOL = Phase("XJ55IF_gpismxci", false);
inline constexpr auto kPDENS_MOL_CISOL = Phase("XJ55IF_gpismxci", false);
inline constexpr auto kPDENS_MASS_SOL = Phase("XJ55IF_gpisdx", false);
inline constexpr Declaration<7, 1> kPDENS_MASS_NCSOLID{
    .routine = "HLX13_gpdens_mass_ncsolid", .library = "vpq", .level = 4,
    .args = {kIn, kIn, kInArray, kInMatrix, kInMatrix, kInMatrix, kInMatrix, kOut}, .componentList = true};

}  // namespace brindle::proc::density

// Each row: the class, its row, and the hooks it defines itself.
#define BRINDLE_DENSITY_PROCEDURES(X)                                        \
  X(QVProc_PDENS_MOL_LIQ, brindle::proc::density::kPDENS_MOL_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PDENS_MOL_VAP, brindle::proc::density::kPDENS_MOL_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PDENS_MASS_LIQ, brindle::proc::density::kPDENS_MASS_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PDENS_MASS_VAP, brindle::proc::density::kPDENS_MASS_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PDENS_MOL_WAT, brindle::proc::density::kPDENS_MOL_WAT, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PMOLWEIGHT, brindle::proc::density::kPMOLWEIGHT, ComponentListName) \
  X(QVProc_PMOLWEIGHTS, brindle::proc::density::kPMOLWEIGHTS, ComponentListName) \
  X(QVProc_PMOLWEIGHTS_SEG, brindle::proc::density::kPMOLWEIGHTS_SEG, ComponentListName) \
  X(QVProc_PDENS_MASS_LIQL, brindle::proc::density::kPDENS_MASS_LIQL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PDENS_MOL_VAPL, brindle::proc::density::kPDENS_MOL_VAPL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PDENS_MASS_WATL, brindle::proc::density::kPDENS_MASS_WATL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PMOLWEIGHTL, brindle::proc::density::kPMOLWEIGHTL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PDENS_MOL_LIQP, brindle::proc::density::kPDENS_MOL_LIQP, ComponentListName) \
  X(QVProc_PDENS_MOL_VAPP, brindle::proc::density::kPDENS_MOL_VAPP, ComponentListName) \
  X(QVProc_PDENS_MOL_SOL_PK, brindle::proc::density::kPDENS_MOL_SOL_PK, ComponentListName) \
  X(QVProc_PDENS_MOL_SOL, brindle::proc::density::kPDENS_MOL_SOL, ComponentListName) \
  X(QVProc_PDENS_MOL_CISOL, brindle::proc::density::kPDENS_MOL_CISOL, ComponentListName) \
  X(QVProc_PDENS_MASS_SOL, brindle::proc::density::kPDENS_MASS_SOL, ComponentListName) \
  X(QVProc_PDENS_MASS_NCSOLID, brindle::proc::density::kPDENS_MASS_NCSOLID, ComponentListName)

BRINDLE_DENSITY_PROCEDURES(BRINDLE_PROCEDURE)
