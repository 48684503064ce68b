// The member rows the material and polymer streams share: the basis and
// mode parameters and the feed and phase component sets; the state of
// the stream (temperature, pressure, the specified vapour fractions,
// enthalpy, molar weight and densities), its phase compositions and
// fractions, the phase properties, the component data and the differences
// between inlet and outlet.
#pragma once

#include "submodels/stream_sensor.h"

// clang-format off
#define BRINDLE_STREAM_BASIS_ROWS(M) \
  M(Prop, QV_VALIDFWPHASETYPE, VALIDPHASES, "Valid phases") \
  M(Prop, QV_FLOWBASISVAL, FLOWBASIS, "Flow basis") \
  M(Prop, QV_COMPBASISVAL, COMPBASIS, "Composition basis") \
  M(Prop, QV_LOGICALPARAMETER, TOTFLOWSPEC, "Normalize component flows") \
  M(Prop, QV_LOGICALPARAMETER, PDRIVEN, "Model is pressure driven") \
  M(Prop, QV_SOLVENTTYPE, SOLVENT, "Component ID of solvent") \
  M(Prop, QV_LOGICALPARAMETER, ASSAYBLEND, "Use petroleum assays/blends") \
  M(Prop, QV_STRINGSET, FEEDCOMPS, nullptr) \
  M(Prop, QV_STRINGSET, FEEDINDEX, nullptr) \
  M(Prop, QV_STRINGSET, FEEDINDEX1, nullptr) \
  M(Prop, QV_STRINGSET, VCOMPS, nullptr) \
  M(Prop, QV_STRINGSET, LCOMPS, nullptr)

// The flows and compositions: the specified, unnormalised and normalised
// component flows and fractions on the three bases and the concentrations.
// The streams differ in the flow types (the material stream's may reverse)
// and in the set the concentrations run over.
#define BRINDLE_STREAM_FLOW_ROWS(M, MOL, MASS, VOL, CONCINDEX) \
  M(Prop, QV_FLOW_MOL_REV, F, "Total mole flow") \
  M(Prop, MASS, FM, "Total mass flow") \
  M(Prop, QV_FLOW_VOL_REV, FV, "Total volume flow") \
  M(Prop, VOL, FVLSTD, "Total std. liq. vol. flow") \
  M(Prop, MOL, FR, "Specified total molar flow") \
  M(Prop, MASS, FMR, "Specified total mass flow") \
  M(Prop, VOL, FVR, "Specified total volume flow") \
  M(Prop, VOL, FVLSTDR, "Specified total std. liq. vol. flow") \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION_WIDE>, ZR, "Specified mole fraction", FEEDINDEX) \
  M(Array, brindle::ArrayS<QV_MASSFRACTION_WIDE>, ZMR, "Specified mass fraction", FEEDINDEX) \
  M(Array, brindle::ArrayS<QV_POS_LARGE>, ZVLSTDR, "Specified std. liq. vol. fraction", FEEDINDEX) \
  M(Array, brindle::ArrayS<MOL>, FCR, "Specified component mole flow", FEEDINDEX) \
  M(Array, brindle::ArrayS<MASS>, FMCR, "Specified component mass flow", FEEDINDEX) \
  M(Array, brindle::ArrayS<VOL>, FVLSTDCR, "Specified component std. liq. vol. flow", FEEDINDEX) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION_WIDE>, Z, nullptr, ComponentList) \
  M(Array, brindle::ArrayS<QV_MASSFRACTION_WIDE>, ZM, nullptr, ComponentList) \
  M(Array, brindle::ArrayS<QV_POS_LARGE>, ZVLSTD, nullptr, FEEDINDEX1) \
  M(Array, brindle::ArrayS<MOL>, FC, nullptr, ComponentList) \
  M(Array, brindle::ArrayS<MASS>, FMC, nullptr, ComponentList) \
  M(Array, brindle::ArrayS<VOL>, FVLSTDC, nullptr, FEEDINDEX1) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, ZN, "Mole fraction", ComponentList) \
  M(Array, brindle::ArrayS<QV_MASSFRACTION>, ZMN, "Mass fraction", ComponentList) \
  M(Array, brindle::ArrayS<QV_FRACTION>, ZVLSTDN, "std. liq. vol. fraction", FEEDINDEX1) \
  M(Array, brindle::ArrayS<MOL>, FCN, "Component mole flow", ComponentList) \
  M(Array, brindle::ArrayS<MASS>, FMCN, "Component mass flow", ComponentList) \
  M(Array, brindle::ArrayS<VOL>, FVLSTDCN, "Component std. liq. vol. flow", FEEDINDEX1) \
  M(Array, brindle::ArrayS<QV_CONC_MOLE>, C, "Mole concentration", CONCINDEX) \
  M(Array, brindle::ArrayS<QV_CONC_MASS>, CM, "Mass concentration", CONCINDEX)

#define BRINDLE_STREAM_STATE_ROWS(M) \
  M(Prop, QV_TEMPERATURE, T, "Temperature") \
  M(Prop, QV_PRESSURE, P, "Pressure") \
  M(Prop, QV_NOTYPE, VFR, "Specified molar vapor fraction") \
  M(Prop, QV_NOTYPE, VFMR, "Specified mass vapor fraction") \
  M(Prop, QV_ENTH_MOL, H, "Molar enthalpy") \
  M(Prop, QV_MOLWEIGHT, MW, "Molar weight") \
  M(Prop, QV_DENS_MOL, RHO, "Molar density") \
  M(Prop, QV_DENS_MASS, RHOM, "Mass density") \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Y, "Vapor mole fraction", VCOMPS) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X, "Liquid mole fraction", LCOMPS) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X1, "Liquid 1 mole fraction", L1COMPS) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X2, "Liquid 2 mole fraction", L2COMPS) \
  M(Prop, QV_FRACTION, VF, "Molar vapor fraction") \
  M(Prop, QV_FRACTION, LF, "Molar liquid fraction") \
  M(Prop, QV_FRACTION, LF1, "Molar liquid 1 fraction") \
  M(Prop, QV_FRACTION, LF2, "Molar liquid 2 fraction") \
  M(Prop, QV_FRACTION, BETA, "Molar ratio of the first liquid phase to the total liquid mixture") \
  BRINDLE_PHASE_PROPERTY_ROWS(M) \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MWC, "Component molar weight", ComponentList) \
  M(Array, brindle::ArrayS<QV_VOL_MOL_LIQ>, VLSTDC, "Component std. liq. volume", ComponentList) \
  M(Prop, QV_NOTYPE, AV_DIFF, "In/Out diff") \
  M(Prop, QV_NOTYPE, F_DIFF, "In/Out diff") \
  M(Prop, QV_NOTYPE, T_DIFF, "In/Out diff") \
  M(Prop, QV_NOTYPE, P_DIFF, "In/Out diff") \
  M(Array, brindle::ArrayS<QV_NOTYPE>, Z_DIFF, "In/Out diff", ComponentList) \
  M(Prop, QV_NOTYPE, H_DIFF, "In/Out diff") \
  M(Prop, QV_NOTYPE, V_DIFF, "In/Out diff") \
  M(Prop, QV_NOTYPE, SLIP_DIFF, "In/Out diff")
// clang-format on
