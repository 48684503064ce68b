// The member rows the material and polymer streams share: the state of
// the stream (temperature, pressure, the specified vapour fractions,
// enthalpy, molar weight and densities), its phase compositions and
// fractions, the phase properties, the component data and the differences
// between inlet and outlet.
#pragma once

#include "submodels/stream_sensor.h"

// clang-format off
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
