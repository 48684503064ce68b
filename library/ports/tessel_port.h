// The port of the steady-state simulator's streams: the reverse-flow
// polymer material port with the simulator's NC and CI solid substreams,
// their PSDs and component attributes, and links to the globals that name
// the attributes' components and elements and the PSD interval counts.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/indexed_arrays.h"
#include "ports/material_ports.h"
#include "types/parameters/globals.h"

// The most PSD positions (PSDs times intervals) a substream may have: a
// product beyond it is refused rather than sized.
inline constexpr int kMaxPsdPositions = 100000;

#define QV_TESSEL_CAUSR(M, A) \
  M(Array, brindle::ArrayISS<QV_COMPONENTATTRIBUTE>, CAUSR##A, "CAUSR" #A " attributes", CISOLID, *CAUSR##A##COMPS, *CAUSRATTS)
#define QV_TESSEL_ANALYSIS(M, NAME) \
  M(Array, brindle::ArrayISS<QV_COMPONENTATTRIBUTE>, NAME, #NAME, NCSOLID, *NAME##COMPS, *NAME##ATTS)

// The links to the globals that name the substreams' attribute components
// and elements and the PSD interval counts, in three runs: a type that
// declares further globals puts its own between them, in name order.
// clang-format off
#define QV_SOLID_GLOBALS_CAUSR_GENANAL(M) \
  M(Global, QV_Global<QV_STRINGSET>, CAUSR1COMPS, "Components with CAUSR1 attribute") \
  M(Global, QV_Global<QV_STRINGSET>, CAUSR2COMPS, "Components with CAUSR2 attribute") \
  M(Global, QV_Global<QV_STRINGSET>, CAUSR3COMPS, "Components with CAUSR3 attribute") \
  M(Global, QV_Global<QV_STRINGSET>, CAUSR4COMPS, "Components with CAUSR4 attribute") \
  M(Global, QV_Global<QV_STRINGSET>, CAUSR5COMPS, "Components with CAUSR5 attribute") \
  M(Global, QV_Global<QV_STRINGSET>, CAUSRACOMPS, "Components with CAUSRA attribute") \
  M(Global, QV_Global<QV_STRINGSET>, CAUSRATTS, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, CAUSRBCOMPS, "Components with CAUSRB attribute") \
  M(Global, QV_Global<QV_STRINGSET>, CAUSRCCOMPS, "Components with CAUSRC attribute") \
  M(Global, QV_Global<QV_STRINGSET>, CAUSRDCOMPS, "Components with CAUSRD attribute") \
  M(Global, QV_Global<QV_STRINGSET>, CAUSRECOMPS, "Components with CAUSRE attribute") \
  M(Global, QV_Global<QV_STRINGSET>, GENANALATTS, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, GENANALCOMPS, "Components with GENANAL attribute")
#define QV_SOLID_GLOBALS_INTERVALS_PROXANAL(M) \
  M(Global, QV_Global<QV_INTEGERPARAMETER>, NINTERVALSCI, "Number of intervals for CI substreams") \
  M(Global, QV_Global<QV_INTEGERPARAMETER>, NINTERVALSNC, "Number of intervals for NC substreams") \
  M(Global, QV_Global<QV_STRINGSET>, PROXANALATTS, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, PROXANALCOMPS, "Components with PROXANAL attribute")
#define QV_SOLID_GLOBALS_SULFANAL_ULTANAL(M) \
  M(Global, QV_Global<QV_STRINGSET>, SULFANALATTS, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, SULFANALCOMPS, "Components with SULFANAL attribute") \
  M(Global, QV_Global<QV_STRINGSET>, ULTANALATTS, nullptr) \
  M(Global, QV_Global<QV_STRINGSET>, ULTANALCOMPS, "Components with ULTANAL attribute")
#define QV_TESSELPORT_MEMBERS(M) \
  QV_SOLID_GLOBALS_CAUSR_GENANAL(M) \
  QV_SOLID_GLOBALS_INTERVALS_PROXANAL(M) \
  QV_SOLID_GLOBALS_SULFANAL_ULTANAL(M) \
  M(Prop, QV_COMPONENTLISTNAME, NCSOLIDS, nullptr) \
  M(Prop, QV_COMPONENTLISTNAME, CISOLIDS, nullptr) \
  M(Prop, QV_INTEGERSET, NCSOLID, nullptr) \
  M(Prop, QV_INTEGERSET, CISOLID, nullptr) \
  M(Prop, QV_INTEGERPARAMETER, PSDCI, nullptr) \
  M(Prop, QV_INTEGERPARAMETER, PSDNC, nullptr) \
  M(Array, brindle::ArrayI<QV_TEMPERATURE>, T_NC, "Temperature", NCSOLID) \
  M(Array, brindle::ArrayI<QV_FLOW_MASS>, FM_NC, "Mass flow rate", NCSOLID) \
  M(Array, brindle::ArrayIS<QV_MASSFRACTION>, ZM_NC, "Mass fractions", NCSOLID, NCSOLIDS) \
  M(Array, brindle::ArrayI<QV_VOL_MASS>, VM_NC, "Mass specific volume", NCSOLID) \
  M(Array, brindle::ArrayI<QV_ENTH_MASS>, HM_NC, "Mass specific enthalpy", NCSOLID) \
  M(Prop, QV_INTEGERSET, QV_PSD_NC_SET2, nullptr) \
  M(Array, brindle::ArrayII<QV_MASSFRACTION>, PSD_NC, "PSD weight fractions", NCSOLID, QV_PSD_NC_SET2) \
  QV_TESSEL_ANALYSIS(M, PROXANAL) \
  QV_TESSEL_ANALYSIS(M, ULTANAL) \
  QV_TESSEL_ANALYSIS(M, SULFANAL) \
  QV_TESSEL_ANALYSIS(M, GENANAL) \
  M(Array, brindle::ArrayI<QV_TEMPERATURE>, T_CI, "Temperature", CISOLID) \
  M(Array, brindle::ArrayI<QV_FLOW_MOL>, F_CI, "Molar flow rate", CISOLID) \
  M(Array, brindle::ArrayIS<QV_MOLEFRACTION>, Z_CI, "Mole fractions", CISOLID, CISOLIDS) \
  M(Array, brindle::ArrayI<QV_VOL_MOL>, V_CI, "Molar volume", CISOLID) \
  M(Array, brindle::ArrayI<QV_ENTH_MOL>, H_CI, "Molar enthalpy", CISOLID) \
  M(Prop, QV_INTEGERSET, QV_PSD_CI_SET2, nullptr) \
  M(Array, brindle::ArrayII<QV_MASSFRACTION>, PSD_CI, "PSD weight fractions", CISOLID, QV_PSD_CI_SET2) \
  QV_TESSEL_CAUSR(M, 1) \
  QV_TESSEL_CAUSR(M, 2) \
  QV_TESSEL_CAUSR(M, 3) \
  QV_TESSEL_CAUSR(M, 4) \
  QV_TESSEL_CAUSR(M, 5) \
  QV_TESSEL_CAUSR(M, A) \
  QV_TESSEL_CAUSR(M, B) \
  QV_TESSEL_CAUSR(M, C) \
  QV_TESSEL_CAUSR(M, D) \
  QV_TESSEL_CAUSR(M, E)
// clang-format on

BRINDLE_PORT_CLASS(TESSELPORT, QV_MATERIALPORTRPREV, QV_TESSELPORT_MEMBERS)
