// Flash procedure declarations: the routines of the procedure library "vpq"
// that flash a mixture given two of its state quantities, in two phases
// (vapour, liquid) or three (vapour, first liquid, second liquid), the
// three-phase forms also with the liquids told apart by key components, the
// polymer forms with the polymer's moments and segment flows as further
// inputs, and the bubble-point and dew-point temperatures.
//
// Every declaration is called with the model's component list (mode 100 in
// the flash property models). Arguments, inputs first:
//   state pair      T and P, P and H, P and VF, T and VF, or T and H
//   Z[c]            overall mole fractions, one per component
//   RIGOR           three-phase forms: "DECANT" (the second liquid is free
//                   water) or "FULL"
//   LIQIDMETHOD,    key-component forms: how the liquids are told apart,
//   KEYCOMPSA[k]    and the key-component names
//   ZMOMC, SFLOWC[s], SMOMC
//                   polymer forms: zeroth moment, segment flows, second
//                   moment
// and the outputs: the state quantity the pair leaves open first (T or P,
// then VF for the enthalpy forms), the compositions (Y, X or Y, X1, X2),
// VF after them in the temperature-pressure forms, LF2 in the three-phase
// forms, then the phase enthalpies (HV, HL or HV, HL1, HL2).
//
// All but the bubble and dew points and the four three-phase polymer forms
// preset their outputs: the routine finds the outputs' current values in
// its output slots. The three-phase polymer forms leave there what the
// routine itself wrote at the previous call.
#pragma once

#include <array>

#include "frame/api.h"
#include "frame/procedures/procedure_template.h"

namespace brindle::flash {

using brindle::proc::Join;

using proc::Arg;
using proc::Declaration;

inline constexpr Arg kReal{4, 0, true};       // a real input
inline constexpr Arg kReals{4, 1, true};      // an array of real inputs
inline constexpr Arg kText{5, 0, false};      // a string input, never written back
inline constexpr Arg kTexts{5, 1, true};      // the key-component names
inline constexpr Arg kOut{4, 0, false};       // a real output
inline constexpr Arg kOuts{4, 1, false};      // an array of real outputs

// Inputs: the state pair and Z; then RIGOR; then LIQIDMETHOD and KEYCOMPSA;
// or the polymer's ZMOMC, SFLOWC and SMOMC.
inline constexpr std::array<Arg, 3> kPlain{kReal, kReal, kReals};
inline constexpr std::array<Arg, 4> kRigor{kReal, kReal, kReals, kText};
inline constexpr std::array<Arg, 6> kKeys{kReal, kReal, kReals, kText, kText, kTexts};
inline constexpr std::array<Arg, 6> kPolymer{kReal, kReal, kReals, kReal, kReals, kReal};

// Two-phase outputs: Y, X, VF, HV, HL (T, P); T or P, VF, Y, X, HV, HL
// (P, H and T, H); T or P, Y, X, HV, HL (P, VF and T, VF).
inline constexpr std::array<Arg, 5> kTwoTP{kOuts, kOuts, kOut, kOut, kOut};
inline constexpr std::array<Arg, 6> kTwoH{kOut, kOut, kOuts, kOuts, kOut, kOut};
inline constexpr std::array<Arg, 5> kTwoVF{kOut, kOuts, kOuts, kOut, kOut};
// Three-phase outputs: Y, X1, X2, VF, LF2, HV, HL1, HL2 (T, P); T or P, VF,
// Y, X1, X2, LF2, HV, HL1, HL2 (P, H and T, H); T or P, Y, X1, X2, LF2, HV,
// HL1, HL2 (P, VF and T, VF).
inline constexpr std::array<Arg, 8> kThreeTP{kOuts, kOuts, kOuts, kOut, kOut, kOut, kOut, kOut};
inline constexpr std::array<Arg, 9> kThreeH{kOut, kOut, kOuts, kOuts, kOuts, kOut, kOut, kOut, kOut};
inline constexpr std::array<Arg, 8> kThreeVF{kOut, kOuts, kOuts, kOuts, kOut, kOut, kOut, kOut};

// One flash row of library "vpq", level 2, over the model's component list.
template <std::size_t I, std::size_t O>
constexpr Declaration<static_cast<int>(I), static_cast<int>(O)> Row(const char* routine, const std::array<Arg, I>& in,
                                                                     const std::array<Arg, O>& out, bool preset) {
  return {.routine = routine,
          .library = "vpq",
          .level = 2,
          .args = Join(in, out),
          .presetOutputs = preset,
          .componentList = true};
}
inline constexpr bool kOwn = true;    // presets its outputs
inline constexpr bool kHost = false;  // the host's answer: it does not

// Two-phase flashes.
inline constexpr auto kPFLASH = Row("XJ55IF_gpi2fe", kPlain, kTwoTP, kOwn);
inline constexpr auto kPFLASHPH = Row("XJ55IF_gpi2ph", kPlain, kTwoH, kOwn);
inline constexpr auto kPFLASHPV = Row("XJ55IF_gpi2pv", kPlain, kTwoVF, kOwn);
inline constexpr auto kPFLASHTV = Row("XJ55IF_gpi2tv", kPlain, kTwoVF, kOwn);
inline constexpr auto kPFLASHTH = Row("XJ55IF_gpi2th", kPlain, kTwoH, kOwn);
// Two-phase polymer flashes.
inline constexpr auto kPFLASHP_MOL = Row("XJ55IF_gpipfl2", kPolymer, kTwoTP, kOwn);
inline constexpr auto kPFLASHPHP = Row("XJ55IF_gpip2ph", kPolymer, kTwoH, kOwn);
inline constexpr auto kPFLASHPVP = Row("XJ55IF_gpip2pv", kPolymer, kTwoVF, kOwn);
inline constexpr auto kPFLASHTVP = Row("XJ55IF_gpip2tv", kPolymer, kTwoVF, kOwn);
// Three-phase flashes.
inline constexpr auto kPFLASH3 = Row("XJ55IF_gpi3fh", kRigor, kThreeTP, kOwn);
inline constexpr auto kPFLASH3PH = Row("XJ55IF_gpi3ph", kRigor, kThreeH, kOwn);
inline constexpr auto kPFLASH3PV = Row("XJ55IF_gpi3pv", kRigor, kThreeVF, kOwn);
inline constexpr auto kPFLASH3TV = Row("XJ55IF_gpi3tv", kRigor, kThreeVF, kOwn);
inline constexpr auto kPFLASH3TH = Row("XJ55IF_gpi3th", kRigor, kThreeH, kOwn);
// Three-phase polymer flashes.
inline constexpr auto kPFLASH3P_MOL = Row("XJ55IF_gpipfl3", kPolymer, kThreeTP, kHost);
inline constexpr auto kPFLASH3PHP = Row("XJ55IF_gpip3ph", kPolymer, kThreeH, kHost);
inline constexpr auto kPFLASH3PVP = Row("XJ55IF_gpip3pv", kPolymer, kThreeVF, kHost);
inline constexpr auto kPFLASH3TVP = Row("XJ55IF_gpip3tv", kPolymer, kThreeVF, kHost);
// Three-phase flashes with key components.
inline constexpr auto kPFLASH3KC = Row("XJ55IF_gpi3fhkc", kKeys, kThreeTP, kOwn);
inline constexpr auto kPFLASH3PHKC = Row("XJ55IF_gpi3phkc", kKeys, kThreeH, kOwn);
inline constexpr auto kPFLASH3PVKC = Row("XJ55IF_gpi3pvkc", kKeys, kThreeVF, kOwn);
inline constexpr auto kPFLASH3TVKC = Row("XJ55IF_gpi3tvkc", kKeys, kThreeVF, kOwn);
inline constexpr auto kPFLASH3THKC = Row("XJ55IF_gpi3thkc", kKeys, kThreeH, kOwn);
// Bubble-point and dew-point temperatures: P, X[c] (or Y[c]) in, T out.
inline constexpr std::array<Arg, 2> kSaturation{kReal, kReals};
inline constexpr std::array<Arg, 1> kTemperature{kOut};
inline constexpr auto kPBUBT = Row("XJ55IF_gpibtx", kSaturation, kTemperature, kHost);
inline constexpr auto kPDEWT = Row("XJ55IF_gpidtx", kSaturation, kTemperature, kHost);

}  // namespace brindle::flash

// Each row: the class, its row, and the hooks it defines itself.
#define BRINDLE_FLASH_PROCEDURES(X)                   \
  X(QVProc_PFLASH, brindle::flash::kPFLASH, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASHPH, brindle::flash::kPFLASHPH, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASHPV, brindle::flash::kPFLASHPV, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASHTV, brindle::flash::kPFLASHTV, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASHTH, brindle::flash::kPFLASHTH, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASHP_MOL, brindle::flash::kPFLASHP_MOL, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASHPHP, brindle::flash::kPFLASHPHP, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASHPVP, brindle::flash::kPFLASHPVP, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASHTVP, brindle::flash::kPFLASHTVP, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASH3, brindle::flash::kPFLASH3, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASH3PH, brindle::flash::kPFLASH3PH, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASH3PV, brindle::flash::kPFLASH3PV, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASH3TV, brindle::flash::kPFLASH3TV, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASH3TH, brindle::flash::kPFLASH3TH, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASH3P_MOL, brindle::flash::kPFLASH3P_MOL, ComponentListName) \
  X(QVProc_PFLASH3PHP, brindle::flash::kPFLASH3PHP, ComponentListName) \
  X(QVProc_PFLASH3PVP, brindle::flash::kPFLASH3PVP, ComponentListName) \
  X(QVProc_PFLASH3TVP, brindle::flash::kPFLASH3TVP, ComponentListName) \
  X(QVProc_PFLASH3KC, brindle::flash::kPFLASH3KC, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASH3PHKC, brindle::flash::kPFLASH3PHKC, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASH3PVKC, brindle::flash::kPFLASH3PVKC, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASH3TVKC, brindle::flash::kPFLASH3TVKC, ComponentListName, PresetOutputs) \
  X(QVProc_PFLASH3THKC, brindle::flash::kPFLASH3THKC, ComponentListName, PresetOutputs) \
  X(QVProc_PBUBT, brindle::flash::kPBUBT, ComponentListName) \
  X(QVProc_PDEWT, brindle::flash::kPDEWT, ComponentListName)

BRINDLE_FLASH_PROCEDURES(BRINDLE_PROCEDURE)
