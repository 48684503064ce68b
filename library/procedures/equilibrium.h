// Phase-equilibrium procedures: vapour-liquid, free-water, liquid-water and
// liquid-liquid K-values, tray relations with vaporisation and Murphree
// efficiencies, fugacity and activity coefficients, polymer log ratios and
// vapour pressures. One row per routine; the classes and their exported
// tables come from the rows.
//
// Forms: the rigorous form takes the model's component list, around whose
// calls the component list is published; a local form (suffix L) takes the
// handle of the model's local parameter block ("DSID") instead; a polymer
// form (suffix P or P_MOL) adds the polymer attributes ZMOMC, SFLOWC over
// SEGMENTS and SMOMC.
#pragma once

#include "frame/procedures/procedure_template.h"

namespace brindle::proc::equilibrium {

// Real inputs: a variable scalar, a variable array; a real passed by value
// or as a property that is never written back (a lock value, a handle); an
// integer constant (a liquid number); a text (a valid-phases text or a
// component name); an array of texts.
inline constexpr Arg kIn{4, 0, true}, kArray{4, 1, true}, kFixed{4, 0, false}, kInteger{2, 0, false},
    kText{5, 0, false}, kTexts{5, 1, true};
inline constexpr Arg kOut{4, 0, false}, kOutArray{4, 1, false};

// Vapour-liquid K-values: T, P, x, y -> K; local: T, P, DSID, liquid -> K;
// polymer: T, P, x, ZMOMC, SFLOWC, SMOMC, y -> K.
inline constexpr Declaration<4, 1> kPKVALUES{.routine = "XJ55IF_gpid0kx", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kArray, kOutArray}, .returnsDerivatives = true, .componentList = true};
inline constexpr Declaration<4, 1> kPKVALUESL{.routine = "XJ55IF_vpq0kx", .library = "QVPropMod", .level = 1,
    .args = {kIn, kIn, kIn, kInteger, kOutArray}, .alwaysCall = true, .returnsDerivatives = true};
inline constexpr Declaration<7, 1> kPKVALUESP_MOL{.routine = "XJ55IF_gpipkvl", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kIn, kArray, kIn, kArray, kOutArray}, .componentList = true};

// Tray relations with a vaporisation efficiency: Y, X, EFF, lock, T, P,
// VALIDPHASES -> RESID; local per component: y, x, eff, lock, T, P, name,
// DSID, liquid -> resid; polymer: ZMOMC, SFLOWC, SMOMC before VALIDPHASES.
inline constexpr Declaration<7, 1> kPYKX{.routine = "XJ55IF_spykxD", .library = "QVPropMod", .level = 1,
    .args = {kArray, kArray, kArray, kFixed, kIn, kIn, kText, kOutArray}, .returnsDerivatives = true,
    .componentList = true};
inline constexpr Declaration<9, 1> kPYKXL{.routine = "XJ55IF_spykxl", .library = "QVPropMod", .level = 1,
    .args = {kIn, kIn, kIn, kFixed, kIn, kIn, kText, kFixed, kInteger, kOut}, .alwaysCall = true,
    .returnsDerivatives = true, .componentList = true};
inline constexpr Declaration<10, 1> kPYKXP{.routine = "XJ55IF_spykxp", .library = "vpq", .level = 1,
    .args = {kArray, kArray, kArray, kFixed, kIn, kIn, kIn, kArray, kIn, kText, kOutArray}, .componentList = true};

// Murphree tray relations: Y, X, EFF, lock, YIN, T, P, VALIDPHASES -> RESID;
// local per component: y, x, eff, lock, yin, T, P, name, DSID, liquid ->
// resid; free water against liquid 1: Y, X1, EFF1, YIN, T, P -> RESID, and
// with a vaporisation efficiency Y, X1, EFF1, T, P -> RESID.
inline constexpr Declaration<8, 1> kPYKX_MURPHREE{.routine = "XJ55IF_spykx_murphreeD", .library = "QVPropMod",
    .level = 1, .args = {kArray, kArray, kArray, kFixed, kArray, kIn, kIn, kText, kOutArray},
    .returnsDerivatives = true, .componentList = true};
inline constexpr Declaration<10, 1> kPYKX_MURPHREEL{.routine = "XJ55IF_spykx_murphreel", .library = "QVPropMod",
    .level = 1, .args = {kIn, kIn, kIn, kFixed, kIn, kIn, kIn, kText, kFixed, kInteger, kOut}, .alwaysCall = true,
    .returnsDerivatives = true, .componentList = true};
inline constexpr Declaration<6, 1> kPYKX_MURPHREE_WAT{.routine = "XJ55IF_spykx_murphreew", .library = "QVPropMod",
    .level = 1, .args = {kArray, kArray, kArray, kArray, kIn, kIn, kOutArray}, .componentList = true};
inline constexpr Declaration<5, 1> kPYKX_WAT{.routine = "XJ55IF_spykxw", .library = "QVPropMod", .level = 1,
    .args = {kArray, kArray, kArray, kIn, kIn, kOutArray}, .componentList = true};

// Free-water K-values: T, P, X1, Y -> K1W, K2W; polymer: T, P, X1, ZMOMC,
// SFLOWC, SMOMC, Y -> K1W, K2W; local: T, P, DSID -> K2W.
inline constexpr Declaration<4, 2> kPKVALUES_WAT{.routine = "XJ55IF_gpikvw", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kArray, kOut, kOut}, .componentList = true};
inline constexpr Declaration<7, 2> kPKVALUESP_WAT{.routine = "XJ55IF_gpipkvw", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kIn, kArray, kIn, kArray, kOut, kOut}, .componentList = true};
inline constexpr Declaration<3, 1> kPKVALUES_WATL{.routine = "XJ55IF_vpq0kw", .library = "QVPropMod", .level = 1,
    .args = {kIn, kIn, kIn, kOut}, .alwaysCall = true, .returnsDerivatives = true};

// Liquid-water K-value: T, P, X1 -> KLW; polymer: T, P, X1, ZMOMC, SFLOWC,
// SMOMC -> KLW; local: T, DSID -> KLW.
inline constexpr Declaration<3, 1> kPKLWVALUES{.routine = "XJ55IF_gpiklw", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kOut}, .componentList = true};
inline constexpr Declaration<6, 1> kPKLWVALUESP{.routine = "XJ55IF_gpipklw", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kIn, kArray, kIn, kOut}, .componentList = true};
inline constexpr Declaration<2, 1> kPKLWVALUEL{.routine = "XJ55IF_vpqklw", .library = "QVPropMod", .level = 1,
    .args = {kIn, kIn, kOut}, .alwaysCall = true, .returnsDerivatives = true};

// Liquid-liquid K-values: T, P, X1, X2 -> K; local: T, DSID -> K; polymer:
// T, P, X1, ZMOMC, SFLOWC, SMOMC, X2 -> K.
inline constexpr Declaration<4, 1> kPKLLVALUES{.routine = "XJ55IF_gpidkll", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kArray, kOutArray}, .returnsDerivatives = true, .componentList = true};
inline constexpr Declaration<2, 1> kPKLLVALUESL{.routine = "XJ55IF_vpqkll", .library = "QVPropMod", .level = 1,
    .args = {kIn, kIn, kOutArray}, .alwaysCall = true, .returnsDerivatives = true};
inline constexpr Declaration<7, 1> kPKLLVALUESP_MOL{.routine = "XJ55IF_gpipkll", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kIn, kArray, kIn, kArray, kOutArray}, .componentList = true};

// Fugacity coefficients: T, P, x -> phi; polymer: T, P, x, ZMOMC, SFLOWC,
// SMOMC -> phi.
inline constexpr Declaration<3, 1> kPFUGA_LIQ{.routine = "XJ55IF_gpidlfu", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kOutArray}, .returnsDerivatives = true, .componentList = true};
inline constexpr Declaration<3, 1> kPFUGA_VAP{.routine = "XJ55IF_gpidvfu", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kOutArray}, .returnsDerivatives = true, .componentList = true};
inline constexpr Declaration<3, 1> kPFUGA_SOL{.routine = "XJ55IF_gpisfu", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kOutArray}, .componentList = true};
inline constexpr Declaration<6, 1> kPFUGA_MOL_LIQP{.routine = "XJ55IF_gpipful", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kIn, kArray, kIn, kOutArray}, .componentList = true};
inline constexpr Declaration<6, 1> kPFUGA_MOL_VAPP{.routine = "XJ55IF_gpipfuv", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kIn, kArray, kIn, kOutArray}, .componentList = true};

// Activity coefficients: T, P, x -> gamma; unsymmetric: T, P, x, solute
// names -> gamma*; the initialising form x, T, P, gamma*, solute names ->
// excess Gibbs energy / RT, whose routine returns x normalised and gamma*
// in its inputs, written back to the model's variables.
inline constexpr Declaration<3, 1> kPACT_COEFF_LIQ{.routine = "XJ55IF_gpilax", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kOutArray}, .componentList = true};
inline constexpr Declaration<4, 1> kPACT_COEFF_LIQ_UNSYMMETRIC{.routine = "XJ55IF_gpiluax", .library = "vpq",
    .level = 2, .args = {kIn, kIn, kArray, kTexts, kOutArray}, .componentList = true};
inline constexpr Declaration<5, 1> kPACT_COEFF_LIQ_INIT{.routine = "XJ55IF_gpiluaxini", .library = "vpq",
    .level = 2, .args = {kArray, kIn, kIn, kArray, kTexts, kOut}, .postsetInputs = true, .componentList = true};

// Polymer log ratios: T, P, x, ZMOMC, SFLOWC, SMOMC -> two log ratios.
inline constexpr Declaration<6, 2> kPLOG_RATIO_LIQ{.routine = "XJ55IF_gpiplrl", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kIn, kArray, kIn, kOut, kOut}, .componentList = true};
inline constexpr Declaration<6, 2> kPLOG_RATIO_VAP{.routine = "XJ55IF_gpiplrv", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kArray, kIn, kArray, kIn, kOut, kOut}, .componentList = true};

// Vapour pressures: T, x -> the mixture's; T -> each component's.
inline constexpr Declaration<2, 1> kPVAP_PRESSURE{.routine = "XJ55IF_gpi0px", .library = "vpq", .level = 2,
    .args = {kIn, kArray, kOut}, .componentList = true};
inline constexpr Declaration<2, 1> kPVAP_PRESSURE3{.routine = "XJ55IF_gpi3px", .library = "vpq", .level = 2,
    .args = {kIn, kArray, kOut}, .componentList = true};
inline constexpr Declaration<1, 1> kPVAP_PRESSURES{.routine = "XJ55IF_gpizp0", .library = "vpq", .level = 2,
    .args = {kIn, kOutArray}, .componentList = true};
inline constexpr Declaration<2, 1> kPVAP_PRESSUREW{.routine = "XJ55IF_gpiwpx", .library = "vpq", .level = 2,
    .args = {kIn, kArray, kOut}, .componentList = true};

}  // namespace brindle::proc::equilibrium

#define BRINDLE_EQUILIBRIUM_PROCEDURES(X)                                                  \
  X(QVProc_PKVALUES, brindle::proc::equilibrium::kPKVALUES, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PKVALUESL, brindle::proc::equilibrium::kPKVALUESL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PKVALUESP_MOL, brindle::proc::equilibrium::kPKVALUESP_MOL, ComponentListName) \
  X(QVProc_PYKX, brindle::proc::equilibrium::kPYKX, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PYKXL, brindle::proc::equilibrium::kPYKXL, ComponentListName, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PYKXP, brindle::proc::equilibrium::kPYKXP, ComponentListName) \
  X(QVProc_PYKX_MURPHREE, brindle::proc::equilibrium::kPYKX_MURPHREE, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PYKX_MURPHREEL, brindle::proc::equilibrium::kPYKX_MURPHREEL, ComponentListName, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PYKX_MURPHREE_WAT, brindle::proc::equilibrium::kPYKX_MURPHREE_WAT, ComponentListName) \
  X(QVProc_PYKX_WAT, brindle::proc::equilibrium::kPYKX_WAT, ComponentListName) \
  X(QVProc_PKVALUES_WAT, brindle::proc::equilibrium::kPKVALUES_WAT, ComponentListName) \
  X(QVProc_PKVALUESP_WAT, brindle::proc::equilibrium::kPKVALUESP_WAT, ComponentListName) \
  X(QVProc_PKVALUES_WATL, brindle::proc::equilibrium::kPKVALUES_WATL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PKLWVALUES, brindle::proc::equilibrium::kPKLWVALUES, ComponentListName) \
  X(QVProc_PKLWVALUESP, brindle::proc::equilibrium::kPKLWVALUESP, ComponentListName) \
  X(QVProc_PKLWVALUEL, brindle::proc::equilibrium::kPKLWVALUEL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PKLLVALUES, brindle::proc::equilibrium::kPKLLVALUES, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PKLLVALUESL, brindle::proc::equilibrium::kPKLLVALUESL, AlwaysCall, ReturnsDerivatives) \
  X(QVProc_PKLLVALUESP_MOL, brindle::proc::equilibrium::kPKLLVALUESP_MOL, ComponentListName) \
  X(QVProc_PFUGA_LIQ, brindle::proc::equilibrium::kPFUGA_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PFUGA_VAP, brindle::proc::equilibrium::kPFUGA_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PFUGA_SOL, brindle::proc::equilibrium::kPFUGA_SOL, ComponentListName) \
  X(QVProc_PFUGA_MOL_LIQP, brindle::proc::equilibrium::kPFUGA_MOL_LIQP, ComponentListName) \
  X(QVProc_PFUGA_MOL_VAPP, brindle::proc::equilibrium::kPFUGA_MOL_VAPP, ComponentListName) \
  X(QVProc_PACT_COEFF_LIQ, brindle::proc::equilibrium::kPACT_COEFF_LIQ, ComponentListName) \
  X(QVProc_PACT_COEFF_LIQ_UNSYMMETRIC, brindle::proc::equilibrium::kPACT_COEFF_LIQ_UNSYMMETRIC, ComponentListName) \
  X(QVProc_PACT_COEFF_LIQ_INIT, brindle::proc::equilibrium::kPACT_COEFF_LIQ_INIT, ComponentListName, PostsetInputs) \
  X(QVProc_PLOG_RATIO_LIQ, brindle::proc::equilibrium::kPLOG_RATIO_LIQ, ComponentListName) \
  X(QVProc_PLOG_RATIO_VAP, brindle::proc::equilibrium::kPLOG_RATIO_VAP, ComponentListName) \
  X(QVProc_PVAP_PRESSURE, brindle::proc::equilibrium::kPVAP_PRESSURE, ComponentListName) \
  X(QVProc_PVAP_PRESSURE3, brindle::proc::equilibrium::kPVAP_PRESSURE3, ComponentListName) \
  X(QVProc_PVAP_PRESSURES, brindle::proc::equilibrium::kPVAP_PRESSURES, ComponentListName) \
  X(QVProc_PVAP_PRESSUREW, brindle::proc::equilibrium::kPVAP_PRESSUREW, ComponentListName)

BRINDLE_EQUILIBRIUM_PROCEDURES(BRINDLE_PROCEDURE)
