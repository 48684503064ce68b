// Member rows the property models list alike: the global limits of the
// state, the two-phase properties and the polymer attributes.
#pragma once

#define BRINDLE_PROPS_LIMITS(M)                                                     \
  M(Global, QV_Global<QV_REALPARAMETER>, P_MAX, "Pressure upper limit (bar)")       \
  M(Global, QV_Global<QV_REALPARAMETER>, P_MIN, "Pressure lower limit (bar)")       \
  M(Global, QV_Global<QV_REALPARAMETER>, T_MAX, "Temperature upper limit (C)")      \
  M(Global, QV_Global<QV_REALPARAMETER>, T_MIN, "Temperature lower limit (C)")

// The global switches of the three- and four-phase flashes.
#define BRINDLE_PROPS_FLASH_SETTINGS(M) \
  M(Global, QV_Global<QV_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method")                  \
  M(Global, QV_Global<QV_FLASHSMOOTHTOL>, GLOBALFLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash") \
  M(Global, QV_Global<QV_ONOFF>, GLOBALLLSTABILITYCHECK,                                                   \
    "Check for liquid-liquid stability - requires tearing = Update")                                       \
  M(Global, QV_Global<QV_ONOFF>, GLOBALPROPDAMPING, "Flag for damping local property coefficients")        \
  M(Global, QV_Global<QV_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode")

#define BRINDLE_PROPS_POLYMER(M)                                    \
  M(Prop, QV_YESNO, POLYMERPROP, nullptr)                           \
  M(Prop, QV_STRINGSET, SEGMENTS, nullptr)                          \
  M(Prop, QV_ZMOM_MASS, ZMOMC, nullptr)                             \
  M(Array, brindle::ArrayS<QV_SEG_MASS>, SFLOWC, nullptr, SEGMENTS) \
  M(Prop, QV_SMOM_MASS, SMOMC, nullptr)

// The enthalpies, molar densities and molar weights of a liquid and a
// vapour.
#define BRINDLE_PROPS_TWO_PHASE(M)          \
  M(Prop, QV_ENTH_MOL_LIQ, HL, nullptr)     \
  M(Prop, QV_ENTH_MOL_VAP, HV, nullptr)     \
  M(Prop, QV_DENS_MOL_LIQ, RHOL, nullptr)   \
  M(Prop, QV_DENS_MOL_VAP, RHOV, nullptr)   \
  M(Prop, QV_MOLWEIGHT, MWL, nullptr)       \
  M(Prop, QV_MOLWEIGHT, MWV, nullptr)
