// Transport-property procedures: thermal conductivity, viscosity,
// diffusivity and surface tension, from the rigorous library. The
// scalar three-input forms return their derivatives; the polymer, binary
// and two-array forms are differenced by the template.
#pragma once

#include "procedures/density.h"

namespace brindle::proc::transport {

using density::kIn;
using density::kInArray;
using density::kOut;
using density::kOutArray;
using density::Phase;
using density::PolymerPhase;
// Taken by the two binary diffusivities as their single output, where the other diffusivities use
// kOutArray.
inline constexpr Arg kOutMatrix{4, 2, false};

// Temperature, pressure and composition to one array over its own sizes.
constexpr Declaration<3, 1> PhaseArray(const char* routine, bool derivatives, Arg out) {
  // The four args follow the template counts, three inputs and then one output. The derivatives
  // flag set here has to agree with the ReturnsDerivatives tag on the procedure's row in the list
  // below.
  return {.routine = routine, .library = "vpq", .level = 2, .args = {kIn, kIn, kInArray, out},
          .returnsDerivatives = derivatives, .componentList = true};
}

inline constexpr auto kPCOND_LIQ = Phase("XJ55IF_gpidlkx", true);
inline constexpr auto kPCOND_VAP = Phase("XJ55IF_gpidvkx", true);
// The polymer forms pass no derivatives flag, so their rows carry no ReturnsDerivatives. Routine
// names are plain text that the compiler cannot check, so keep each one's mix of capitals as it
// stands.
inline constexpr auto kPCOND_LIQP = PolymerPhase("XJ55IF_GPIPLKX");
inline constexpr auto kPVISC_LIQ = Phase("XJ55IF_gpidlvx", true);
inline constexpr auto kPVISC_VAP = Phase("XJ55IF_gpidvvx", true);
inline constexpr auto kPVISC_MOL_LIQP = PolymerPhase("XJ55IF_gpipvisc");
inline constexpr auto kPDIFFUS_LIQ = PhaseArray("XJ55IF_gpidldc", true, kOutArray);
inline constexpr auto kPDIFFUS_VAP = PhaseArray("XJ55IF_gpidvdc", true, kOutArray);
inline constexpr auto kPDIFFUS_BIN_LIQ = PhaseArray("XJ55IF_gpDiffus_bin_liq", false, kOutMatrix);
inline constexpr auto kPDIFFUS_BIN_VAP = PhaseArray("XJ55IF_gpDiffus_bin_vap", false, kOutMatrix);
inline constexpr auto kPSURF_TENS = Phase("XJ55IF_gpidltx", true);
// Written out in full because PhaseArray is fixed at three inputs and this one takes two arrays,
// making four. returnsDerivatives is not set, in step with its row below.
inline constexpr Declaration<4, 1> kPSURF_TENSY{.routine = "XJ55IF_gpiltxy", .library = "vpq", .level = 2,
                                                .args = {kIn, kIn, kInArray, kInArray, kOut},
                                                .componentList = true};

}  // namespace brindle::proc::transport

// One row per procedure: the exported name, its declaration, then its tags, which vary in number.
// The list is expanded here and again in transport.cpp, so a new procedure needs a constant above
// and one row. The declarations are fully qualified because both expansions stand outside the
// namespace.
#define BRINDLE_TRANSPORT_PROCEDURES(X)                                        \
  X(QVProc_PCOND_LIQ, brindle::proc::transport::kPCOND_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PCOND_VAP, brindle::proc::transport::kPCOND_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PCOND_LIQP, brindle::proc::transport::kPCOND_LIQP, ComponentListName) \
  X(QVProc_PVISC_LIQ, brindle::proc::transport::kPVISC_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PVISC_VAP, brindle::proc::transport::kPVISC_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PVISC_MOL_LIQP, brindle::proc::transport::kPVISC_MOL_LIQP, ComponentListName) \
  X(QVProc_PDIFFUS_LIQ, brindle::proc::transport::kPDIFFUS_LIQ, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PDIFFUS_VAP, brindle::proc::transport::kPDIFFUS_VAP, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PDIFFUS_BIN_LIQ, brindle::proc::transport::kPDIFFUS_BIN_LIQ, ComponentListName) \
  X(QVProc_PDIFFUS_BIN_VAP, brindle::proc::transport::kPDIFFUS_BIN_VAP, ComponentListName) \
  X(QVProc_PSURF_TENS, brindle::proc::transport::kPSURF_TENS, ComponentListName, ReturnsDerivatives) \
  X(QVProc_PSURF_TENSY, brindle::proc::transport::kPSURF_TENSY, ComponentListName)

BRINDLE_TRANSPORT_PROCEDURES(BRINDLE_PROCEDURE)
