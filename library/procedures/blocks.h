// Local parameter-block procedures: the routines of the procedure library
// "QVPropMod" that fit a parameter block to a property model's current
// state and answer its handle (and, in the three-output forms, the two
// liquid lock values). The model keeps the handle in a variable of its own
// and passes it to its local property procedures.
//
// Every member runs its routine also from the host's Precall and Postcall
// hooks (call types 1 and 2), takes the model's component list and is of
// level 1. Which members find their outputs' current values in the output
// slots (presetOutputs) and which have changed inputs written back into the
// model (postsetInputs) is in each row. The members that declare an
// AlwaysCall of their own (the hook cells name it) do not have it
// consulted: a call with unchanged inputs is skipped as the host decides,
// so their rows keep the host's answer.
//
// Inputs, in the order of the rows: T, P, the phase compositions (one
// element per component), the phase fractions, the K-values, the phase
// enthalpies, the mass then the molar densities and the molecular weights
// of the phases, then the damping switch (0 when PROPDAMPING is "Off",
// ignoring case, else 1) and, in the key-component forms, LIQIDMETHOD and
// KEYCOMPSA (one element for "0" and one per key component).
#pragma once

#include "frame/api.h"
#include "procedures/arg_kinds.h"

namespace brindle::proc::blocks {

using namespace kinds;

// A block member: routine, arguments, and its own policies.
template <int NIn, int NOut>
constexpr Declaration<NIn, NOut> Block(const char* routine, std::array<Arg, NIn + NOut> args, bool preset,
                                       bool postset) {
  return {.routine = routine, .library = "QVPropMod", .level = 1, .args = args, .presetOutputs = preset,
          .postsetInputs = postset, .componentList = true, .precall = true, .postcall = true,
          .parameterBlock = true};
}

// T, P, X, Y, LF, K, HL, HV, RHOML, RHOV, MWL, MWV, damping switch | DSID.
inline constexpr auto kPFLASH2_PAR = Block<13, 1>(
    "XJ55IF_gpl2pf",
    {kReal, kReal, kReals, kReals, kReal, kReals, kReal, kReal, kReal, kReal, kReal, kReal, kSwitch, kOut}, true, true);
// T, P, X1, Y, LF1, LF2, K1, K2W, HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2,
// RHOV, MWL1, MWV | DSID.
inline constexpr auto kPFLASH2W_PAR = Block<18, 1>(
    "XJ55IF_gpl2pw",
    {kReal, kReal, kReals, kReals, kReal, kReal, kReals, kReal, kReal, kReal, kReal, kReal, kReal, kReal, kReal,
     kReal, kReal, kReal, kOut},
    false, true);
// T, P, X1, X2, Y, LF1, LF2, K1, K2, HL1, HL2, HV, RHOML1, RHOML2, RHOL1,
// RHOL2, RHOV, MWL1, MWL2, MWV, damping switch | DSID, LOCK1, LOCK2.
inline constexpr std::array<Arg, 21> kThreePhase{kReal, kReal, kReals, kReals, kReals, kReal, kReal,
                                                 kReals, kReals, kReal, kReal, kReal, kReal, kReal,
                                                 kReal, kReal, kReal, kReal, kReal, kReal, kSwitch};
// T, P, X1, X2, LF1, LF2, K, HL1, HL2, RHOML1, RHOML2, RHOL1, RHOL2, MWL1,
// MWL2 | DSID, LOCK1, LOCK2.
inline constexpr std::array<Arg, 15> kTwoLiquids{kReal, kReal, kReals, kReals, kReal, kReal, kReals, kReal,
                                                 kReal, kReal, kReal, kReal, kReal, kReal, kReal};

inline constexpr std::array<Arg, 3> kLocks{kOut, kOut, kOut};
inline constexpr std::array<Arg, 2> kKeys{kText, kTexts};

inline constexpr auto kPFLASH3_PAR = Block<21, 3>("XJ55IF_gpl3pf", Join(kThreePhase, kLocks), true, true);
inline constexpr auto kPFLASH3KC_PAR =
    Block<23, 3>("XJ55IF_gpl3pfkc", Join(Join(kThreePhase, kKeys), kLocks), true, true);
// T, P, the phase's mole fractions | the handle.
inline constexpr auto kPLIQUID_PAR = Block<3, 1>("XJ55IF_gpllpr", {kReal, kReal, kReals, kOut}, true, false);
inline constexpr auto kPVAPOR_PAR = Block<3, 1>("XJ55IF_gplvpr", {kReal, kReal, kReals, kOut}, true, false);
inline constexpr auto kPLIQ_ENTR_PAR = Block<3, 1>("XJ55IF_gpllsp", {kReal, kReal, kReals, kOut}, true, false);
inline constexpr auto kPVAP_ENTR_PAR = Block<3, 1>("XJ55IF_gplvsp", {kReal, kReal, kReals, kOut}, true, false);
// T, P | the free-water handle.
inline constexpr auto kPWAT_PAR = Block<2, 1>("XJ55IF_gplwpr", {kReal, kReal, kOut}, true, false);
inline constexpr auto kPWAT_ENTR_PAR = Block<2, 1>("XJ55IF_gplwsp", {kReal, kReal, kOut}, true, false);
// T, P, X1, LF1, LF2, KLW, HL1, HL2, RHOML1, RHOML2, RHOL1, RHOL2, MWL1 | DSID.
inline constexpr auto kPLWE_PAR = Block<13, 1>(
    "XJ55IF_gpllwe",
    {kReal, kReal, kReals, kReal, kReal, kReal, kReal, kReal, kReal, kReal, kReal, kReal, kReal, kOut}, false, true);
inline constexpr auto kPLLE_PAR = Block<15, 3>("XJ55IF_gpllle", Join(kTwoLiquids, kLocks), true, true);
inline constexpr auto kPLLEKC_PAR = Block<17, 3>("XJ55IF_gplllekc", Join(Join(kTwoLiquids, kKeys), kLocks), true, true);

// The construction modes the property models pass.
inline constexpr int kFlashMode = 10;       // PFLASH2_PAR, PFLASH2W_PAR, PLWE_PAR
inline constexpr int kThreePhaseMode = 25;  // PFLASH3KC_PAR
inline constexpr int kPhaseMode = 5;        // the liquid, vapour, entropy and free-water entropy blocks
inline constexpr int kLiquidsMode = 20;     // PLLEKC_PAR

// The damping switch of PROPDAMPING: 0 for "Off" in any case, else 1.
int DampingSwitch(const char* propdamping);

}  // namespace brindle::proc::blocks

#define BRINDLE_BLOCK_PROCEDURES(X)                                  \
  X(QVProc_PFLASH2_PAR, brindle::proc::blocks::kPFLASH2_PAR, ComponentListName, PresetOutputs, PostsetInputs, AlwaysCall, Precall, Postcall) \
  X(QVProc_PFLASH2W_PAR, brindle::proc::blocks::kPFLASH2W_PAR, ComponentListName, PostsetInputs, Precall, Postcall) \
  X(QVProc_PFLASH3_PAR, brindle::proc::blocks::kPFLASH3_PAR, ComponentListName, PresetOutputs, PostsetInputs, AlwaysCall, Precall, Postcall) \
  X(QVProc_PFLASH3KC_PAR, brindle::proc::blocks::kPFLASH3KC_PAR, ComponentListName, PresetOutputs, PostsetInputs, AlwaysCall, Precall, Postcall) \
  X(QVProc_PLIQUID_PAR, brindle::proc::blocks::kPLIQUID_PAR, ComponentListName, PresetOutputs, AlwaysCall, Precall, Postcall) \
  X(QVProc_PVAPOR_PAR, brindle::proc::blocks::kPVAPOR_PAR, ComponentListName, PresetOutputs, AlwaysCall, Precall, Postcall) \
  X(QVProc_PLIQ_ENTR_PAR, brindle::proc::blocks::kPLIQ_ENTR_PAR, ComponentListName, PresetOutputs, AlwaysCall, Precall, Postcall) \
  X(QVProc_PVAP_ENTR_PAR, brindle::proc::blocks::kPVAP_ENTR_PAR, ComponentListName, PresetOutputs, AlwaysCall, Precall, Postcall) \
  X(QVProc_PWAT_PAR, brindle::proc::blocks::kPWAT_PAR, ComponentListName, PresetOutputs, AlwaysCall, Precall, Postcall) \
  X(QVProc_PWAT_ENTR_PAR, brindle::proc::blocks::kPWAT_ENTR_PAR, ComponentListName, PresetOutputs, AlwaysCall, Precall, Postcall) \
  X(QVProc_PLWE_PAR, brindle::proc::blocks::kPLWE_PAR, ComponentListName, PostsetInputs, Precall, Postcall) \
  X(QVProc_PLLE_PAR, brindle::proc::blocks::kPLLE_PAR, ComponentListName, PresetOutputs, PostsetInputs, AlwaysCall, Precall, Postcall) \
  X(QVProc_PLLEKC_PAR, brindle::proc::blocks::kPLLEKC_PAR, ComponentListName, PresetOutputs, PostsetInputs, AlwaysCall, Precall, Postcall)
BRINDLE_BLOCK_PROCEDURES(BRINDLE_PROCEDURE)
