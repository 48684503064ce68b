// The real-variable types, one row each: name, base, then the declared
// cells (default value, bounds, scale, physical quantity, base unit,
// unit-table row and column). A cell left out is inherited from the base.
// Every base stands before the types derived from it.
//
// The same rows make the classes below and the external and virtual
// wrappers of every type, instantiated once in variable_types.cpp.
#pragma once

#include "frame/wrappers.h"
#include "types/variables/variable_type.h"

// clang-format off
#define BRINDLE_VARIABLE_TYPES(X) \
  /* work and heat streams */ \
  X(QV_POWER, QV_REALVARIABLE, .value = 10, .lower = -1e8, .upper = 1e8, .quantity = "Power", .unit = "kW", .row = 19, .col = 3) \
  X(QV_VEL_ANGULAR, QV_REALVARIABLE, .value = 5000, .lower = 0, .upper = 100000, .quantity = "AngularVelocityRPM", .unit = "rpm", .row = 28, .col = 2) \
  X(QV_ENTHFLOW, QV_REALVARIABLE, .value = 1, .lower = -100000, .upper = 100000, .quantity = "HeatFlow", .unit = "GJ/hr", .row = 13, .col = 5) \
  /* temperatures and pressures */ \
  X(QV_TEMPERATURE, QV_REALVARIABLE, .value = 25, .lower = -246, .upper = 5000, .quantity = "Temperature", .unit = "C", .row = 22, .col = 4) \
  X(QV_TEMPERATURE_ABS, QV_REALVARIABLE, .value = 300, .lower = 27, .upper = 5273, .quantity = "AbsoluteTemperature", .unit = "K", .row = 22, .col = 1) \
  X(QV_REFTEMP, QV_TEMPERATURE_ABS, .value = 1e6, .upper = 1e6) \
  X(QV_TEMP_DIFF, QV_REALVARIABLE, .value = 10, .lower = -10000, .upper = 10000, .quantity = "TemperatureDifference", .unit = "C", .row = 31, .col = 4) \
  X(QV_TEMP_DROP, QV_TEMP_DIFF, .lower = 0, .upper = 1000) \
  X(QV_TEMP_RISE, QV_TEMP_DIFF, .lower = 0, .upper = 1000) \
  X(QV_PRESSURE, QV_REALVARIABLE, .value = 1, .lower = 1e-30, .upper = 5e6, .quantity = "Pressure", .unit = "bar", .row = 20, .col = 5) \
  X(QV_PRESSURE_BS, QV_PRESSURE, .lower = 1e-10) \
  X(QV_PRESS_DIFF, QV_REALVARIABLE, .value = 0.01, .lower = -5e6, .upper = 5e6, .quantity = "PressureDifference", .unit = "bar", .row = 75, .col = 5) \
  X(QV_PRESS_DROP, QV_PRESS_DIFF, .lower = 0) \
  X(QV_PRESS_RISE, QV_PRESS_DIFF, .lower = 0, .upper = 500) \
  X(QV_DELTA_P, QV_REALVARIABLE, .value = 100, .lower = 1, .upper = 100000, .quantity = "PressureDiffSmall", .unit = "N/m2", .row = 75, .col = 1) \
  X(QV_PRESS_DROP_COEFF, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1e30, .quantity = "PressureDropCoeff", .unit = "m1.5 kg0.5/hr/bar0.5", .row = 0, .col = 0) \
  X(QV_PRESS_DROP_COEFF2, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1e30, .quantity = "PressureDropCoeff2", .unit = "bar hr2/kg/m3", .row = 0, .col = 0) \
  X(QV_HEAD, QV_REALVARIABLE, .value = 50, .lower = -1e6, .upper = 1e6, .quantity = "Head", .unit = "kJ/kg", .row = 33, .col = 8) \
  /* flows, fluxes and reaction rates */ \
  X(QV_FLOW_MOL, QV_REALVARIABLE, .value = 10, .lower = 0, .upper = 1e10, .quantity = "MoleFlow", .unit = "kmol/hr", .row = 11, .col = 3) \
  X(QV_FLOW_MOL_, QV_FLOW_MOL, .lower = -1e30, .upper = 1e30) \
  X(QV_FLOW_MOL_LIQ, QV_FLOW_MOL, .value = 10, .lower = 0, .upper = 1e10) \
  X(QV_FLOW_MOL_VAP, QV_FLOW_MOL, .value = 10, .lower = 0, .upper = 1e10) \
  X(QV_FLOW_MOL_REV, QV_FLOW_MOL, .value = 10, .lower = -1e10, .upper = 1e10) \
  X(QV_FLOW_MOL_LIQ_REV, QV_FLOW_MOL_REV, .value = 10, .lower = -1e10, .upper = 1e10) \
  X(QV_FLOW_MOL_VAP_REV, QV_FLOW_MOL_REV, .value = 10, .lower = -1e10, .upper = 1e10) \
  X(QV_FLOW_MASS, QV_REALVARIABLE, .value = 1000, .lower = 0, .upper = 1e10, .quantity = "MassFlow", .unit = "kg/hr", .row = 10, .col = 3) \
  X(QV_FLOW_MASS_, QV_FLOW_MASS, .lower = -1e10) \
  X(QV_FLOW_MASS_LIQ, QV_FLOW_MASS, .value = 1000, .lower = 0, .upper = 1e10) \
  X(QV_FLOW_MASS_VAP, QV_FLOW_MASS, .value = 1000, .lower = 0, .upper = 1e10) \
  X(QV_FLOW_MASS_REV, QV_FLOW_MASS, .value = 1000, .lower = -1e10, .upper = 1e10) \
  X(QV_FLOW_MASS_LIQ_REV, QV_FLOW_MASS_REV, .value = 1000, .lower = -1e10, .upper = 1e10) \
  X(QV_FLOW_MASS_VAP_REV, QV_FLOW_MASS_REV, .value = 1000, .lower = -1e10, .upper = 1e10) \
  X(QV_FLOW_MASS_SPECIFIC, QV_REALVARIABLE, .value = 1, .lower = -10000, .upper = 10000, .quantity = "MassSpecificFlow", .unit = "kg/hr/m2", .row = 0, .col = 0) \
  X(QV_FLOW_VOL, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1e12, .quantity = "VolumetricFlow", .unit = "m3/hr", .row = 12, .col = 7) \
  X(QV_FLOW_VOL_LIQ, QV_FLOW_VOL, .value = 1, .lower = 0, .upper = 1e12) \
  X(QV_FLOW_VOL_VAP, QV_FLOW_VOL, .value = 1, .lower = 0, .upper = 1e12) \
  X(QV_FLOW_VOL_REV, QV_FLOW_VOL, .value = 1, .lower = -1e12, .upper = 1e12) \
  X(QV_FLOW_VOL_RPM, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1e12, .quantity = "VolFlowPerRPM", .unit = "m3/hr/rpm", .row = 100, .col = 7) \
  X(QV_FLUX_MASS, QV_REALVARIABLE, .value = 1, .lower = -1e6, .upper = 1e6, .quantity = "MassFlux", .unit = "kg/s/m2", .row = 70, .col = 1) \
  X(QV_FLUX_MOL, QV_REALVARIABLE, .value = 1, .lower = -10000, .upper = 10000, .quantity = "MolarFlux", .unit = "kmol/s/m2", .row = 121, .col = 1) \
  X(QV_FLUX_VOL, QV_REALVARIABLE, .value = 1, .lower = -10000, .upper = 10000, .quantity = "VolumetricFlux", .unit = "m3/s/m2", .row = 61, .col = 1) \
  X(QV_REACTION, QV_REALVARIABLE, .value = 10, .lower = -1e20, .upper = 1e20, .quantity = "MolarReactionRate", .unit = "kmol/hr/m3", .row = 123, .col = 3) \
  X(QV_REACTION_MASS, QV_REALVARIABLE, .value = 1000, .lower = -1e20, .upper = 1e20, .quantity = "MassReactionRate", .unit = "kg/hr/m3", .row = 0, .col = 0) \
  /* compositions */ \
  X(QV_FRACTION, QV_REALVARIABLE, .value = 0.5, .lower = 0, .upper = 1) \
  X(QV_FRACTIONPOSNEG, QV_FRACTION, .lower = -1) \
  X(QV_MOLEFRACTION, QV_FRACTION, .quantity = "MoleFraction", .unit = "kmol/kmol", .row = 85, .col = 1) \
  X(QV_MOLEFRACTION_WIDE, QV_MOLEFRACTION, .upper = 1e30) \
  X(QV_MASSFRACTION, QV_FRACTION, .quantity = "MassFraction", .unit = "kg/kg", .row = 85, .col = 1) \
  X(QV_MASSFRACTION_WIDE, QV_MASSFRACTION, .upper = 1e30) \
  X(QV_LIQFRACTION, QV_FRACTION, .quantity = "MoleFraction", .unit = "kmol/kmol", .row = 85, .col = 1) \
  X(QV_LIQMASSFRACTION, QV_FRACTION, .quantity = "MassFraction", .unit = "kg/kg", .row = 85, .col = 1) \
  X(QV_VAPFRACTION, QV_FRACTION, .quantity = "MoleFraction", .unit = "kmol/kmol", .row = 85, .col = 1) \
  X(QV_VAPFRACTION_WIDE, QV_FRACTION, .value = 0.5, .lower = -1, .upper = 1001, .quantity = "MoleFraction", .unit = "kmol/kmol", .row = 85, .col = 1) \
  X(QV_VAPMASSFRACTION, QV_FRACTION, .quantity = "MassFraction", .unit = "kg/kg", .row = 85, .col = 1) \
  X(QV_SOLFRACTION, QV_FRACTION, .quantity = "MoleFraction", .unit = "kmol/kmol", .row = 85, .col = 1) \
  X(QV_SOLMASSFRACTION, QV_FRACTION, .quantity = "MassFraction", .unit = "kg/kg", .row = 85, .col = 1) \
  X(QV_CAT_FRACTION, QV_REALVARIABLE, .value = 0, .lower = 0, .upper = 1) \
  X(QV_PERCENT, QV_REALVARIABLE, .value = 50, .lower = 0, .upper = 100, .quantity = "Percent", .unit = "%", .row = 85, .col = 2) \
  X(QV_PERCENTU, QV_PERCENT, .value = 1, .lower = -1e9, .upper = 1e9) \
  X(QV_MOLE_PERCENT, QV_PERCENT, .quantity = "MolePercent", .row = 0, .col = 0) \
  X(QV_WT_PERCENT, QV_PERCENT, .quantity = "WeightPercent", .row = 0, .col = 0) \
  X(QV_VOL_PERCENT, QV_PERCENT, .quantity = "VolumePercent", .row = 0, .col = 0) \
  X(QV_CONC_MASS, QV_REALVARIABLE, .value = 10, .lower = 0, .upper = 500000, .quantity = "MassDensity", .unit = "kg/m3", .row = 3, .col = 1) \
  X(QV_CONC_MOLE, QV_REALVARIABLE, .value = 0.5, .lower = 0, .upper = 5000, .quantity = "MolarDensity", .unit = "kmol/m3", .row = 37, .col = 1) \
  X(QV_MOLALITY, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1e30, .quantity = "MolesPerMass", .unit = "mol/kg", .row = 0, .col = 0) \
  X(QV_MOLE_MASS, QV_REALVARIABLE, .value = 0.0001, .lower = 0, .upper = 10000, .quantity = "MolesPerMass", .unit = "mol/kg", .row = 0, .col = 0) \
  X(QV_PH, QV_REALVARIABLE, .value = 7, .lower = -5, .upper = 20) \
  /* enthalpies, entropies, Gibbs energies and heat holdups */ \
  X(QV_ENTH_MOL, QV_REALVARIABLE, .value = 0.05, .lower = -1000, .upper = 1000, .quantity = "MolarEnthalpy", .unit = "GJ/kmol", .row = 39, .col = 11) \
  X(QV_ENTH_MOL_LIQ, QV_ENTH_MOL, .value = 0.025, .lower = -1000, .upper = 1000) \
  X(QV_ENTH_MOL_VAP, QV_ENTH_MOL, .value = 0.06, .lower = -1000, .upper = 1000) \
  X(QV_ENTH_MOL_SOL, QV_ENTH_MOL, .value = 0.025, .lower = -10, .upper = 10) \
  X(QV_ENTH_MASS, QV_REALVARIABLE, .value = 0.5, .lower = -1000, .upper = 1000, .quantity = "MassEnthalpy", .unit = "MJ/kg", .row = 40, .col = 10) \
  X(QV_ENTH_MASS_LIQ, QV_ENTH_MASS, .value = 0.5, .lower = -1000, .upper = 1000) \
  X(QV_ENTH_MASS_VAP, QV_ENTH_MASS, .value = 0.5, .lower = -1000, .upper = 1000) \
  X(QV_ENTR_MOL, QV_REALVARIABLE, .value = 0, .lower = -10000, .upper = 10000, .quantity = "MolarEntropy", .unit = "kJ/kmol/K", .row = 15, .col = 7) \
  X(QV_ENTR_MOL_LIQ, QV_ENTR_MOL) \
  X(QV_ENTR_MOL_VAP, QV_ENTR_MOL) \
  X(QV_ENTR_MOL_SOL, QV_ENTR_MOL) \
  X(QV_GIBBS_MOL, QV_REALVARIABLE, .value = 0.05, .lower = -1000, .upper = 1000, .quantity = "MolarEnthalpy", .unit = "GJ/kmol", .row = 39, .col = 11) \
  X(QV_GIBBS_MOL_LIQ, QV_GIBBS_MOL, .value = 0.05, .lower = -1000, .upper = 1000, .quantity = "MolarEnthalpy", .unit = "GJ/kmol", .row = 39, .col = 11) \
  X(QV_GIBBS_MOL_VAP, QV_GIBBS_MOL, .value = 0.05, .lower = -1000, .upper = 1000, .quantity = "MolarEnthalpy", .unit = "GJ/kmol", .row = 39, .col = 11) \
  X(QV_GIBBS_MOL_SOL, QV_GIBBS_MOL, .value = 0.05, .lower = -1000, .upper = 1000, .quantity = "MolarEnthalpy", .unit = "GJ/kmol", .row = 39, .col = 11) \
  X(QV_GIBB_MOL_SOL, QV_REALVARIABLE, .value = 0, .lower = -1000, .upper = 1000, .quantity = "MolarGibbs", .unit = "kJ/kmol", .row = 39, .col = 10) \
  X(QV_ENERGY_ACT, QV_REALVARIABLE, .value = 1, .lower = -1e9, .upper = 1e9, .quantity = "MolarEnthalpy", .unit = "GJ/kmol", .row = 39, .col = 11) \
  X(QV_HEAT_REACT, QV_REALVARIABLE, .value = 1, .lower = -100, .upper = 100, .quantity = "HeatOfReaction", .unit = "GJ/m3/hr", .row = 122, .col = 6) \
  X(QV_HOLDUP_HEAT, QV_REALVARIABLE, .value = 1, .lower = -1e10, .upper = 1e10, .quantity = "Energy", .unit = "GJ", .row = 5, .col = 7) \
  X(QV_HOLDUP_HEAT_LIQ, QV_HOLDUP_HEAT, .value = -1, .lower = -1e10, .upper = 1e10) \
  X(QV_HOLDUP_HEAT_VAP, QV_HOLDUP_HEAT, .value = 1, .lower = -1e10, .upper = 1e10) \
  /* heat capacities, heat flows and heat transfer */ \
  X(QV_CP_MOL, QV_REALVARIABLE, .value = 100, .lower = 1, .upper = 10000, .quantity = "MolarHeatCapacity", .unit = "kJ/kmol/K", .row = 0, .col = 0) \
  X(QV_CP_MOL_LIQ, QV_CP_MOL, .value = 100, .lower = 1, .upper = 10000) \
  X(QV_CP_MOL_VAP, QV_CP_MOL, .value = 100, .lower = 1, .upper = 10000) \
  X(QV_CV_MOL, QV_REALVARIABLE, .value = 100, .lower = 1, .upper = 10000, .quantity = "MolarHeatCapacity", .unit = "kJ/kmol/K", .row = 0, .col = 0) \
  X(QV_CV_MOL_LIQ, QV_CV_MOL, .value = 100, .lower = 1, .upper = 10000) \
  X(QV_CV_MOL_VAP, QV_CV_MOL, .value = 100, .lower = 1, .upper = 10000) \
  X(QV_CP_MASS, QV_REALVARIABLE, .value = 1, .lower = 0.1, .upper = 10, .quantity = "MassHeatCapacity", .unit = "kJ/kg/K", .row = 49, .col = 6) \
  X(QV_CP_MASS_LIQ, QV_CP_MASS, .value = 1, .lower = 0.1, .upper = 10) \
  X(QV_CP_MASS_VAP, QV_CP_MASS, .value = 1, .lower = 0.1, .upper = 10) \
  X(QV_ENTHFLOW_SMALL, QV_REALVARIABLE, .value = 1, .lower = -1e10, .upper = 1e10, .quantity = "HeatFlowSmall", .unit = "W", .row = 13, .col = 1) \
  X(QV_HEAT_FLUX, QV_REALVARIABLE, .value = 1, .lower = -100000, .upper = 100000, .quantity = "HeatFlux", .unit = "kW/m2", .row = 120, .col = 6) \
  X(QV_HEAT_FLUX_LIN, QV_REALVARIABLE, .value = 1, .lower = -1e8, .upper = 1e8, .quantity = "HeatFluxLinear", .unit = "W/m", .row = 80, .col = 1) \
  X(QV_HEAT_TRANS_COEFF, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1000, .quantity = "HeatTransferCoeff", .unit = "kW/m2/K", .row = 16, .col = 7) \
  X(QV_HT_COEF_AREA, QV_REALVARIABLE, .value = 10, .lower = 1e-20, .upper = 1e6, .quantity = "HTCoeffArea", .unit = "kW/K", .row = 0, .col = 0) \
  /* densities, volumes and molecular weights */ \
  X(QV_DENS_MASS, QV_REALVARIABLE, .value = 1000, .lower = 1e-30, .upper = 500000, .quantity = "MassDensity", .unit = "kg/m3", .row = 3, .col = 1) \
  X(QV_DENS_MASS_LIQ, QV_DENS_MASS) \
  X(QV_DENS_MASS_VAP, QV_DENS_MASS, .value = 1, .upper = 1000) \
  X(QV_DENS_MASS_SOL, QV_DENS_MASS, .value = 2000, .lower = 250) \
  X(QV_DENS_MOL, QV_REALVARIABLE, .value = 20, .lower = 1e-30, .upper = 5000, .quantity = "MolarDensity", .unit = "kmol/m3", .row = 37, .col = 1) \
  X(QV_DENS_MOL_LIQ, QV_DENS_MOL, .lower = 0.001) \
  X(QV_DENS_MOL_VAP, QV_DENS_MOL, .value = 0.01, .upper = 250) \
  X(QV_DENS_MOL_SOL, QV_DENS_MOL, .lower = 0.1) \
  X(QV_VOL_MOL, QV_REALVARIABLE, .value = 0.05, .lower = 0.0002, .upper = 1e30, .quantity = "MolarVolume", .unit = "m3/kmol", .row = 43, .col = 1) \
  X(QV_VOL_MOL_LIQ, QV_VOL_MOL, .value = 0.05, .lower = 0.0002, .upper = 1000) \
  X(QV_VOL_MOL_VAP, QV_VOL_MOL, .value = 100, .lower = 0.004, .upper = 1e30) \
  X(QV_VOL_ACT, QV_VOL_MOL, .value = 0, .lower = -1000000, .upper = 1000000) \
  X(QV_VOL_MASS, QV_REALVARIABLE, .value = 0.1, .lower = 2e-8, .upper = 1e30, .quantity = "MassSpecificVolume", .unit = "m3/kg", .row = 115, .col = 1) \
  X(QV_MOLWEIGHT, QV_REALVARIABLE, .value = 75, .lower = 1e-5, .upper = 1e10, .quantity = "MolarWeight", .unit = "kg/kmol", .row = 0, .col = 0) \
  /* transport and phase-equilibrium properties */ \
  X(QV_VISCOSITY, QV_REALVARIABLE, .value = 1, .lower = 1e-30, .upper = 100000, .quantity = "Viscosity", .unit = "cP", .row = 26, .col = 2) \
  X(QV_VISC_LIQ, QV_VISCOSITY, .value = 1) \
  X(QV_VISC_VAP, QV_VISCOSITY, .value = 0.01) \
  X(QV_CONDUCTIVITY, QV_REALVARIABLE, .value = 1, .lower = 0.001, .upper = 500, .quantity = "ThermalConductivity", .unit = "W/m/K", .row = 23, .col = 1) \
  X(QV_COND_LIQ, QV_CONDUCTIVITY, .value = 0.2, .lower = 0.01, .upper = 10) \
  X(QV_COND_VAP, QV_CONDUCTIVITY, .value = 0.1, .upper = 1) \
  X(QV_DIFFUSIVITY, QV_REALVARIABLE, .value = 0.001, .lower = 0, .upper = 1, .quantity = "Diffusivity", .unit = "cm2/s", .row = 4, .col = 3) \
  X(QV_DIFFUS_LIQ, QV_DIFFUSIVITY, .value = 1.5e-5, .upper = 0.01) \
  X(QV_DIFFUS_VAP, QV_DIFFUSIVITY, .value = 0.1) \
  X(QV_SURF_TENS, QV_REALVARIABLE, .value = 0.05, .lower = 0, .upper = 1, .quantity = "SurfaceTension", .unit = "N/m", .row = 21, .col = 1) \
  X(QV_K_VALUE, QV_REALVARIABLE, .value = 1, .lower = 1e-14, .upper = 1e30) \
  X(QV_FUGACITY, QV_REALVARIABLE, .value = 0.1, .lower = 0, .upper = 10) \
  X(QV_FUGA_LIQ, QV_FUGACITY, .value = 0.5, .lower = 0, .upper = 5) \
  X(QV_FUGA_VAP, QV_FUGACITY, .value = 0.5, .lower = 0, .upper = 10) \
  X(QV_FUGA_SOL, QV_FUGACITY, .value = 0.1, .lower = 0, .upper = 2) \
  X(QV_ACT_COEFF, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 30) \
  X(QV_ACT_COEFF_LIQ, QV_ACT_COEFF, .value = 1, .lower = 0, .upper = 30) \
  X(QV_PHASEFACTOR, QV_REALVARIABLE, .value = 0, .lower = 0, .upper = 1) \
  /* geometry, motion, time and electrical quantities */ \
  X(QV_LENGTH, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 5e6, .quantity = "Length", .unit = "m", .row = 17, .col = 1) \
  X(QV_LENGTHTPSR, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 2e35, .quantity = "Length", .unit = "m", .row = 17, .col = 1) \
  X(QV_LENGTH_DELTA, QV_REALVARIABLE, .value = 10, .lower = -1000, .upper = 1000, .quantity = "LengthShort", .unit = "mm", .row = 17, .col = 7) \
  X(QV_LENGTH_SHORT, QV_REALVARIABLE, .value = 10, .lower = 0, .upper = 1000, .quantity = "LengthShort", .unit = "mm", .row = 17, .col = 7) \
  X(QV_AREA, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1e6, .quantity = "Area", .unit = "m2", .row = 1, .col = 1) \
  X(QV_VOLUME, QV_REALVARIABLE, .value = 10, .lower = 0, .upper = 1e10, .quantity = "Volume", .unit = "m3", .row = 27, .col = 1) \
  X(QV_ANGLE, QV_REALVARIABLE, .value = 0, .lower = -7, .upper = 7, .quantity = "Angle", .unit = "rad", .row = 32, .col = 1) \
  X(QV_ANGLE_RAD, QV_ANGLE) \
  X(QV_VELOCITY, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 100000, .quantity = "Velocity", .unit = "m/s", .row = 25, .col = 1) \
  X(QV_VELOCITY_REV, QV_VELOCITY, .value = 1, .lower = -100000, .upper = 100000) \
  X(QV_CAPACITYFACTORTPSR, QV_REALVARIABLE, .value = 1e35, .lower = 0, .upper = 2e35, .quantity = "Velocity", .unit = "m/s", .row = 25, .col = 1) \
  X(QV_ROTATION, QV_REALVARIABLE, .value = 500, .lower = 0, .upper = 10000, .quantity = "AngularVelocity", .unit = "rad/s", .row = 28, .col = 4) \
  X(QV_MOMENTUM, QV_REALVARIABLE, .value = 1, .lower = -1e6, .upper = 1e6, .quantity = "Momentum", .unit = "tonne m/s", .row = 0, .col = 0) \
  X(QV_MOMENT_INERTIA, QV_REALVARIABLE, .value = 100, .lower = 0.001, .upper = 10000, .quantity = "MomentOfInertia", .unit = "kg m2", .row = 112, .col = 1) \
  X(QV_HOOKES_CONST, QV_REALVARIABLE, .value = 100000, .lower = 1, .upper = 1e10, .quantity = "HookesConstant", .unit = "N/m", .row = 21, .col = 1) \
  X(QV_SPEC_SURFACE_MASS, QV_REALVARIABLE, .value = 100, .lower = 0, .upper = 1e12, .quantity = "SpecificSurfaceMass", .unit = "m2/kg", .row = 0, .col = 0) \
  X(QV_SPEC_SURFACE_VOL, QV_REALVARIABLE, .value = 100000, .lower = 0, .upper = 1e15, .quantity = "SpecificSurfaceVol", .unit = "m2/m3", .row = 67, .col = 1) \
  X(QV_SPEC_SURFACE_VOLTPSR, QV_REALVARIABLE, .value = 100000, .lower = 0, .upper = 2e35, .quantity = "SpecificSurfaceVol", .unit = "m2/m3", .row = 67, .col = 1) \
  X(QV_PACKINGFACTOR, QV_REALVARIABLE, .value = 25, .lower = 0, .upper = 1000, .quantity = "PackingFactor", .unit = "1/m", .row = 76, .col = 1) \
  X(QV_PACKINGFACTORTPSR, QV_REALVARIABLE, .value = 1e35, .lower = 0, .upper = 2e35, .quantity = "PackingFactor", .unit = "1/m", .row = 76, .col = 1) \
  X(QV_FRICFACTOR, QV_REALVARIABLE, .value = 0.05, .lower = 1e-5, .upper = 2000) \
  X(QV_TIME_, QV_REALVARIABLE, .value = 1e-4, .lower = 0, .upper = 10000, .quantity = "Time", .unit = "hr", .row = 24, .col = 2) \
  X(QV_TIMESEC, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1e8, .quantity = "TimeSec", .unit = "s", .row = 24, .col = 1) \
  X(QV_TIMEMIN, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1e6, .quantity = "TimeMin", .unit = "min", .row = 24, .col = 5) \
  X(QV_CURRENT, QV_REALVARIABLE, .value = 10, .lower = 0, .upper = 1e12, .quantity = "ElectricalCurrent", .unit = "A", .row = 114, .col = 1) \
  X(QV_VOLTAGE, QV_REALVARIABLE, .value = 100, .lower = 0, .upper = 1e9, .quantity = "ElectricalVoltage", .unit = "V", .row = 113, .col = 1) \
  X(QV_POWER_ELECTRIC, QV_POWER, .value = 10, .lower = -1e8, .upper = 1e8, .quantity = "ElectricPower", .unit = "kW", .row = 47, .col = 2) \
  /* generic, signed and dimensionless values */ \
  X(QV_NOTYPE, QV_REALVARIABLE, .value = 1, .lower = -1e30, .upper = 1e30) \
  X(QV_NOTYPE_SMALL, QV_NOTYPE, .lower = -500, .upper = 500) \
  X(QV_POSITIVE, QV_REALVARIABLE, .value = 1, .lower = 1e-9, .upper = 1e9) \
  X(QV_POS_LARGE, QV_POSITIVE, .lower = 0, .upper = 1e30) \
  X(QV_POS_SMALL, QV_POSITIVE, .lower = 0, .upper = 500) \
  X(QV_NEGATIVE, QV_REALVARIABLE, .value = -1, .lower = -1e9, .upper = -1e-9) \
  X(QV_NEG_LARGE, QV_NEGATIVE, .lower = -1e30, .upper = 0) \
  X(QV_NEG_SMALL, QV_NEGATIVE, .lower = -500, .upper = 0) \
  X(QV_CONSTANT, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1e12) \
  X(QV_COEFFICIENT, QV_REALVARIABLE, .value = 1, .lower = -50, .upper = 50) \
  X(QV_RATIO_, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1000) \
  X(QV_GTE_ONE, QV_REALVARIABLE, .value = 1, .lower = 1, .upper = 1e30) \
  X(QV_CONTROL_SIGNAL, QV_REALVARIABLE, .value = 1, .lower = -1e9, .upper = 1e9) \
  X(QV_COMPONENTATTRIBUTE, QV_REALVARIABLE, .value = 1e35) \
  X(QV_POLATTRIBUTES, QV_REALVARIABLE, .value = 1, .lower = 0, .upper = 1e15) \
  X(QV_POLATTRATES, QV_REALVARIABLE, .value = 1000, .lower = -1e15, .upper = 1e15, .scale = 1000) \
  /* amounts, holdups, masses and polymer moments */ \
  X(QV_HOLDUP_MOL, QV_REALVARIABLE, .value = 2.5, .lower = 0, .upper = 1e10, .quantity = "Moles", .unit = "kmol", .row = 51, .col = 1) \
  X(QV_HOLDUP_MOL_LIQ, QV_HOLDUP_MOL, .value = 2.5, .lower = 0, .upper = 1e10) \
  X(QV_HOLDUP_MOL_VAP, QV_HOLDUP_MOL, .value = 2.5, .lower = 0, .upper = 1e10) \
  X(QV_HOLDUP_MASS, QV_REALVARIABLE, .value = 2.5, .lower = 0, .upper = 1e10, .quantity = "Mass", .unit = "kg", .row = 18, .col = 1) \
  X(QV_HOLDUP_MASS_LIQ, QV_HOLDUP_MASS, .value = 2.5, .lower = 0, .upper = 1e10) \
  X(QV_HOLDUP_MASS_VAP, QV_HOLDUP_MASS, .value = 2.5, .lower = 0, .upper = 1e10) \
  X(QV_MASS, QV_REALVARIABLE, .value = 10, .lower = 0, .upper = 1e10, .quantity = "Mass", .unit = "kg", .row = 18, .col = 1) \
  X(QV_SEG_MASS, QV_REALVARIABLE, .value = 10, .lower = 0, .upper = 1e8) \
  X(QV_ZMOM_MASS, QV_REALVARIABLE, .value = 0.01, .lower = 0, .upper = 100000) \
  X(QV_SMOM_MASS, QV_REALVARIABLE, .value = 10, .lower = 0, .upper = 1e8) \
  X(QV_TMOM_MASS, QV_REALVARIABLE, .value = 10, .lower = 0, .upper = 1e8)
// clang-format on

BRINDLE_VARIABLE_TYPES(BRINDLE_VARIABLE_TYPE)

// The wrappers of each type are made in the library only.
#define BRINDLE_VARIABLE_WRAPPERS(NAME, ...)        \
  extern template class BRINDLE_API QV_External<NAME>; \
  extern template class BRINDLE_API QV_Virtual<NAME>;
BRINDLE_VARIABLE_TYPES(BRINDLE_VARIABLE_WRAPPERS)
#undef BRINDLE_VARIABLE_WRAPPERS
