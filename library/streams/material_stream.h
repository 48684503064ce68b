// The material stream: the stream through which material passes between the
// models of a flowsheet. It holds an inlet IN_F and an outlet OUT_P of the
// simulator's port type, its flows and composition on every basis, its
// thermodynamic state, the property sub-models its options select (one of
// each kind at most, ten for forward flow and ten "_REV" twins for reverse
// flow), an optional stream sensor, petroleum assays and blends, the
// reference to the electrolyte chemistry and the NC and CI solid
// substreams that the ports carry.
//
// Each property sub-model array is sized by an internal index set that the
// assignments make {1} or empty, so that a sub-model exists only while its
// option stands; the sensor array likewise. The stream also offers the host
// its "Reconcile" script.
#pragma once

#include <cstddef>

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/scripts.h"
#include "frame/structure_refs.h"
#include "kinetics/chemistry.h"
#include "ports/tessel_port.h"
#include "properties/eflash.h"
#include "properties/flash2.h"
#include "properties/flash2w.h"
#include "properties/flash3.h"
#include "properties/liquids.h"
#include "properties/single_phase.h"
#include "streams/stream_rows.h"
#include "submodels/fractions.h"
#include "streams/material_stream_helpers.h"
#include "submodels/stream_sensor.h"
#include "types/parameters/globals.h"
#include "types/parameters/parameter_types.h"
#include "types/variables/string_arrays.h"

// The property sub-models, forward and reverse: (M, name, element type),
// each an array after its internal index set (as the sensor holds its own).
#define QV_MATERIALSTREAM_SUBMODELS(M, X)   \
  X(M, PSOL, QV_PROPS_SOLID)                \
  X(M, PVAP, QV_PROPS_VAPOR)                \
  X(M, PEVAP, QV_PROPS_EFLASH)              \
  X(M, PLIQ, QV_PROPS_LIQUID)               \
  X(M, PELIQ, QV_PROPS_EFLASH)              \
  X(M, PLIQW, QV_PROPS_LWE)                 \
  X(M, PFLASH2, QV_PROPS_FLASH2)            \
  X(M, PEFLASH2, QV_PROPS_EFLASH)           \
  X(M, PFLASH2W, QV_PROPS_FLASH2W)          \
  X(M, PFLASH3, QV_PROPS_FLASH3)            \
  X(M, PSOL_REV, QV_PROPS_SOLID)            \
  X(M, PVAP_REV, QV_PROPS_VAPOR)            \
  X(M, PEVAP_REV, QV_PROPS_EFLASH)          \
  X(M, PLIQ_REV, QV_PROPS_LIQUID)           \
  X(M, PELIQ_REV, QV_PROPS_EFLASH)          \
  X(M, PLIQW_REV, QV_PROPS_LWE)             \
  X(M, PFLASH2_REV, QV_PROPS_FLASH2)        \
  X(M, PEFLASH2_REV, QV_PROPS_EFLASH)       \
  X(M, PFLASH2W_REV, QV_PROPS_FLASH2W)      \
  X(M, PFLASH3_REV, QV_PROPS_FLASH3)

// clang-format off
#define QV_MATERIALSTREAM_MEMBERS(M) \
  QV_SOLID_GLOBALS_CAUSR_GENANAL(M) \
  M(Global, QV_Global<QV_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method") \
  M(Global, QV_Global<QV_LOGICALPARAMETER>, GLOBALPDRIVEN, "Simulation is pressure driven") \
  M(Global, QV_Global<QV_LOGICALPARAMETER>, GLOBALRFLOW, "Simulation supports reverse flow") \
  M(Global, QV_Global<QV_COMPONENTS>, GLOBALSTREAMCLASS, "Global Stream Class") \
  QV_SOLID_GLOBALS_INTERVALS_PROXANAL(M) \
  M(Global, QV_Global<QV_STRINGSET>, STREAMCLASSSET, nullptr) \
  QV_SOLID_GLOBALS_SULFANAL_ULTANAL(M) \
  M(Global, QV_Global<QV_REALPARAMETER>, UPDATEVERSION, nullptr) \
  M(Port, QV_TESSELPORT, IN_F, "Input, (Optional)", QV_DIRINPUT, QV_HOSTPORTMATERIAL) \
  M(Port, QV_TESSELPORT, OUT_P, "Output, (Optional)", QV_DIROUTPUT, QV_HOSTPORTMATERIAL) \
  BRINDLE_STREAM_BASIS_ROWS(M) \
  M(Prop, QV_STRINGSET, SCOMPS, nullptr) \
  M(Prop, QV_STRINGSET, L1COMPS, nullptr) \
  M(Prop, QV_STRINGSET, L2COMPS, nullptr) \
  M(Prop, QV_STRINGSET, ASSAYNAMES, nullptr) \
  M(Prop, QV_STRINGSET, BLENDNAMES, nullptr) \
  M(Prop, QV_YESNO, SENSORACTIVE, "Stream sensor is active") \
  M(Prop, QV_PASSTHROUGHVAL, PASSTHROUGH, "Input to output connection") \
  M(Prop, QV_LOGICALPARAMETER, TEARSTREAM, "Tear the stream") \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash") \
  BRINDLE_STREAM_FLOW_ROWS(M, QV_FLOW_MOL_REV, QV_FLOW_MASS_REV, QV_FLOW_VOL_REV, FEEDINDEX) \
  BRINDLE_STREAM_STATE_ROWS(M) \
  M(Prop, QV_STRINGPARAMETER, CHEMID, nullptr) \
  M(Prop, QV_FLOW_MOL_REV, F_T, "True total mole flow") \
  M(Array, brindle::ArrayS<QV_NOTYPE>, GEN, "Electrolyte Chemistry Component Generation", ComponentList) \
  M(Prop, QV_STRINGSET, GLOBALCHEM, nullptr) \
  M(Prop, QV_MOLWEIGHT, MW_A, "Molar weight of specified feed") \
  M(Prop, QV_DENS_MOL_LIQ, RHO_A, "Liquid molar density") \
  M(Prop, QV_STRINGSET, SIMAPP, "Simulation approach") \
  M(Prop, QV_STRINGPARAMETER, SSIMAPP, nullptr) \
  M(Prop, QV_YESNO, TRUECOMPS, "Flash uses True Components") \
  M(Prop, QV_YESNO, EFLASH, "Flash uses True Components") \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION_WIDE>, ZR_N, nullptr, ComponentList) \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_CHEMISTRY>, CHEMISTRYNAME, \
    "Name of the Global Structure of Electrolyte Chemistry Information") \
  M(Prop, QV_YESNO, MIXEDSUBSTREAM, "Mixed substream is present") \
  QV_MATERIALSTREAM_SUBMODELS(M, BRINDLE_SENSOR_PROPERTY_MODEL) \
  M(Array, brindle::ArrayS<QV_ASSAY>, ASSAYS, nullptr, ASSAYNAMES) \
  M(Array, brindle::ArrayS<QV_BLEND>, BLENDS, nullptr, BLENDNAMES) \
  M(Prop, QV_INTEGERSET, QV_SSENSOR_SET1, nullptr) \
  M(Mapped, brindle::ArrayI<QV_STRMSENSOR>, SSENSOR, nullptr, "TSTREAM", QV_SSENSOR_SET1) \
  M(Prop, QV_COMPONENTS, STREAMCLASS, "Local stream class") \
  M(Prop, QV_YESNO, SOLIDSPRESENT, "NC or CI solids present?") \
  M(Prop, QV_INTEGERSET, NCSOLID, nullptr) \
  M(Prop, QV_INTEGERSET, CISOLID, nullptr) \
  M(Prop, QV_INTEGERPARAMETER, PSDCI, nullptr) \
  M(Prop, QV_INTEGERPARAMETER, PSDNC, nullptr) \
  M(Prop, QV_COMPONENTLISTNAME, NCSOLIDS, "Componentlist name of NC substream") \
  M(Prop, QV_COMPONENTLISTNAME, CISOLIDS, "Componentlist name of CI substream") \
  M(Prop, QV_POS_SMALL, RHOM_NC, nullptr) \
  M(Prop, QV_DENS_MOL, RHO_CI, nullptr)
// clang-format on

class BRINDLE_API QV_MATERIALSTREAM : public QV_GENERICSTREAM {
  BRINDLE_CONTAINER(Model, MATERIALSTREAM, QV_GENERICSTREAM, QV_MATERIALSTREAM_MEMBERS)

 public:
  BRINDLE_SCRIPTED
  BRINDLE_MATERIALSTREAM_HELPER_DECLARATIONS
};
BRINDLE_CONTAINER_WRAPPERS(MATERIALSTREAM)
