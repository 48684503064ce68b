// The stream sensor: the sub-model a material or polymer stream holds, as
// element 1 of its array SSENSOR, to compute what the stream itself does not
// carry. From the stream's flows, composition, pressure, temperature and
// enthalpy (its links below, TSTREAM being the stream's T) it computes, each
// part under a switch of its own: the phase split and phase properties at a
// flash temperature through the one property sub-model VALIDPHASES selects
// (CALCPHASEPROPS "Yes"), and the mixture densities; ZPROPS, the
// composition the property procedures work on (PROPPHASE); the
// true-component composition, the petroleum properties, the pH and the
// cumulative flows named in PROPERTYLIST; and the polymer attributes'
// links to the property sub-model (POLYMER_IN_STREAM "Yes").
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "properties/flash2.h"
#include "properties/flash2w.h"
#include "properties/flash3.h"
#include "properties/liquids.h"
#include "properties/single_phase.h"
#include "types/parameters/globals.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

// The enthalpies, molar densities and molar weights of the phases, which a
// material stream and its sensor both hold.
// clang-format off
#define BRINDLE_PHASE_PROPERTY_ROWS(M) \
  M(Prop, QV_ENTH_MOL_VAP, HV, "Vapor molar enthalpy") \
  M(Prop, QV_ENTH_MOL_LIQ, HL, "Liquid molar enthalpy") \
  M(Prop, QV_ENTH_MOL_LIQ, HL1, "Liquid 1 molar enthalpy") \
  M(Prop, QV_ENTH_MOL_LIQ, HL2, "Liquid 2 molar enthalpy") \
  M(Prop, QV_DENS_MOL_VAP, RHOV, "Vapor molar density") \
  M(Prop, QV_DENS_MOL_LIQ, RHOL, "Liquid molar density") \
  M(Prop, QV_DENS_MOL_LIQ, RHOL1, "Liquid 1 molar density") \
  M(Prop, QV_DENS_MOL_LIQ, RHOL2, "Liquid 2 molar density") \
  M(Prop, QV_MOLWEIGHT, MWV, "Vapor molar weight ") \
  M(Prop, QV_MOLWEIGHT, MWL, "Liquid molar weight") \
  M(Prop, QV_MOLWEIGHT, MWL1, "Liquid 1 molar weight") \
  M(Prop, QV_MOLWEIGHT, MWL2, "Liquid 2 molar weight")
// clang-format on

// A property sub-model array of the sensor, after its index set ({1} while
// the sub-model is in use).
#define BRINDLE_SENSOR_PROPERTY_MODEL(M, NAME, TYPE)  \
  M(Prop, QV_INTEGERSET, QV_##NAME##_SET1, nullptr) \
  M(Array, brindle::ArrayI<TYPE>, NAME, nullptr, QV_##NAME##_SET1)

// The property sub-models of the sensor and the streams, each after its
// index set.
#define BRINDLE_PROPERTY_SUBMODEL_ROWS(M)                     \
  BRINDLE_SENSOR_PROPERTY_MODEL(M, PVAP, QV_PROPS_VAPOR)     \
  BRINDLE_SENSOR_PROPERTY_MODEL(M, PLIQ, QV_PROPS_LIQUID)    \
  BRINDLE_SENSOR_PROPERTY_MODEL(M, PLIQW, QV_PROPS_LWE)      \
  BRINDLE_SENSOR_PROPERTY_MODEL(M, PFLASH2, QV_PROPS_FLASH2) \
  BRINDLE_SENSOR_PROPERTY_MODEL(M, PFLASH2W, QV_PROPS_FLASH2W) \
  BRINDLE_SENSOR_PROPERTY_MODEL(M, PFLASH3, QV_PROPS_FLASH3)

// Registration order.
#define QV_STRMSENSOR_MEMBERS(M)                                                                        \
  M(Global, QV_Global<QV_TIMESCALERPARAMETER>, GLOBALTIMESCALER, "Seconds per model time unit")        \
  M(Prop, QV_External<QV_FLOW_MOL_REV>, F, nullptr)                                                     \
  M(Prop, QV_External<QV_FLOW_VOL_REV>, FV, nullptr)                                                    \
  M(Prop, QV_External<QV_ENTH_MOL>, H, nullptr)                                                         \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLWEIGHT>>, MWC, nullptr)                                     \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                                         \
  M(Prop, QV_External<QV_TEMPERATURE>, TSTREAM, nullptr)                                                \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, Z, nullptr)                                    \
  M(Prop, QV_TIMESCALERPARAMETER, TIMESCALER, nullptr)                                                  \
  M(Prop, QV_STRINGSET, VALIDPROPERTIES, nullptr)                                                       \
  M(Prop, QV_VALIDFWPHASETYPE, VALIDPHASES, "Valid phases")                                             \
  M(Prop, QV_YESNO, CALCPHASEPROPS, "Calculate phase properties")                                       \
  M(Prop, QV_STRINGSET, PROPERTYLIST, "Required properties")                                            \
  M(Prop, QV_PROPPHASETYPE, PROPPHASE, "Calculate properties for phase")                                \
  M(Prop, QV_PRESSURE, PROPPRESSURE, "Property pressure")                                               \
  M(Prop, QV_PERCENT, PROPLVOLPCDIST, "Property liquid volume % distilled")                             \
  M(Prop, QV_REALVARIABLE, SG, "Specific Gravity (60/60F)")                                             \
  M(Prop, QV_REALVARIABLE, WAT, "Watson UOP K-factor")                                                  \
  M(Prop, QV_REALVARIABLE, CETANENO, "Cetane Number")                                                   \
  M(Prop, QV_PRESSURE, REIDVP, "Reid Vapor Pressure")                                                   \
  M(Prop, QV_TEMPERATURE, D86T, "ASTM D86 Temperature")                                                 \
  M(Prop, QV_TEMPERATURE, D1160T, "ASTM D1160 Temperature")                                             \
  M(Prop, QV_ENTH_MASS, QVALGRS, "Gross heating value")                                                 \
  M(Prop, QV_ENTH_MASS, QVALNET, "Net heating value")                                                   \
  M(Prop, QV_PH, PH, "pH")                                                                              \
  M(Array, brindle::ArrayS<QV_HOLDUP_MOL>, FCCUM, "Cumulative component mole flow", ComponentList)     \
  M(Array, brindle::ArrayS<QV_HOLDUP_MASS>, FMCCUM, "Cumulative component mass flow", ComponentList)   \
  M(Prop, QV_HOLDUP_MOL, FCUM, "Cumulative total mole flow")                                            \
  M(Prop, QV_HOLDUP_MASS, FMCUM, "Cumulative total mass flow")                                          \
  M(Prop, QV_VOLUME, FVCUM, "Cumulative total volume flow")                                             \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, TRUE_Y, "True vapor phase molefraction", ComponentList)   \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, TRUE_X, "True liquid phase molefraction", ComponentList)  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, TRUE_S, "True solid phase molefraction", ComponentList)   \
  M(Prop, QV_VAPFRACTION, TRUE_VF, "True molar vapor fraction")                                         \
  M(Prop, QV_SOLFRACTION, TRUE_SF, "True molar solid fraction")                                         \
  M(Prop, QV_RATIO_, TRUEAPPRATIO, "True to apparent mole ratio")                                       \
  M(Prop, QV_FLOW_MOL_REV, TRUETOTALFLOW, "True total mole flow")                                       \
  M(Prop, QV_FLOW_MOL_REV, TRUETOTALLIQUIDFLOW, "True liquid mole flow")                                \
  M(Prop, QV_FLOW_MOL_REV, TRUETOTALSOLIDFLOW, "True solid mole flow")                                  \
  M(Prop, QV_FLOW_MOL_REV, TRUETOTALVAPORFLOW, "True vapor mole flow")                                  \
  M(Array, brindle::ArrayS<QV_FLOW_MOL_REV>, TRUESOLIDFLOW, "True solid component mole flow", ComponentList) \
  M(Array, brindle::ArrayS<QV_FLOW_MOL_REV>, TRUELIQUIDFLOW, "True liquid component mole flow", ComponentList) \
  M(Array, brindle::ArrayS<QV_FLOW_MOL_REV>, TRUEVAPORFLOW, "True vapor component mole flow", ComponentList) \
  M(Array, brindle::ArrayS<QV_FLOW_MOL_REV>, TRUEFLOW, "True total component mole flow", ComponentList) \
  M(Prop, QV_TEMPERATURE, T, "Temperature")                                                             \
  M(Prop, QV_TEMPERATURE, TFLASH, nullptr)                                                              \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, ZPROPS, nullptr, ComponentList)                            \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Y, "Vapor mole fraction", ComponentList)                   \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X, "Liquid mole fraction", ComponentList)                  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X1, "Liquid 1 mole fraction", ComponentList)               \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X2, "Liquid 2 mole fraction", ComponentList)               \
  M(Prop, QV_FRACTION, VF, "Molar vapor fraction")                                                      \
  M(Prop, QV_FRACTION, LF, "Molar liquid fraction")                                                     \
  M(Prop, QV_FRACTION, LF1, "Molar liquid 1 fraction")                                                  \
  M(Prop, QV_FRACTION, LF2, "Molar liquid 2 fraction")                                                  \
  M(Prop, QV_MOLWEIGHT, MW, "Molar weight")                                                             \
  M(Prop, QV_DENS_MOL, RHO, "Molar density")                                                            \
  M(Prop, QV_DENS_MASS, RHOM, "Mass density")                                                           \
  M(Prop, QV_DENS_MASS_VAP, RHOMV, "Vapor mass density")                                                \
  M(Prop, QV_DENS_MASS_LIQ, RHOML, "Liquid mass density")                                               \
  M(Prop, QV_DENS_MASS_LIQ, RHOML1, "Liquid1 mass density")                                             \
  M(Prop, QV_DENS_MASS_LIQ, RHOML2, "Liquid2 mass density")                                             \
  BRINDLE_PHASE_PROPERTY_ROWS(M)                                                                        \
  M(Prop, QV_NOTYPE, SOLMODE, nullptr)                                                                  \
  BRINDLE_PROPERTY_SUBMODEL_ROWS(M)                                                                     \
  M(Prop, QV_YESNO, POLYMER_IN_STREAM, "Yes if stream contains any polymer")                            \
  M(Prop, QV_STRINGSET, SEGMENTS, nullptr)                                                              \
  M(Prop, QV_ZMOM_MASS, ZMOMC, nullptr)                                                                 \
  M(Array, brindle::ArrayS<QV_SEG_MASS>, SFLOWC, nullptr, SEGMENTS)                                     \
  M(Prop, QV_SMOM_MASS, SMOMC, nullptr)

class BRINDLE_API QV_STRMSENSOR : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, STRMSENSOR, QV_GENERICMODEL, QV_STRMSENSOR_MEMBERS)
  // The stream's molar weight, the sum over the components of MWC times
  // Z, one for each phase configuration that has it: "Liquid-FreeWater",
  // "Vapor-Liquid", and the three-phase configurations.
  double Sigma142699224();
  double Sigma142701984();
  double Sigma142704744();
  // The cumulative mole and mass flows: the sums of the component ones.
  double Sigma142724776();
  double Sigma142725176();
};
BRINDLE_CONTAINER_WRAPPERS(STRMSENSOR)

// The streams' array of it (SSENSOR), over their integer set of one.
BRINDLE_DECLARE_ARRAY(I, QV_STRMSENSOR)
