// Member rows the property models list alike: the global limits of the
// state, the two-phase properties, the state and properties of the
// vapour-liquid-liquid flashes and the polymer attributes.
#pragma once

#define BRINDLE_PROPS_LIMITS(M)                                                     \
  M(Global, QV_Global<QV_REALPARAMETER>, P_MAX, "Pressure upper limit (bar)")       \
  M(Global, QV_Global<QV_REALPARAMETER>, P_MIN, "Pressure lower limit (bar)")       \
  M(Global, QV_Global<QV_REALPARAMETER>, T_MAX, "Temperature upper limit (C)")      \
  M(Global, QV_Global<QV_REALPARAMETER>, T_MIN, "Temperature lower limit (C)")

// The global switches of the three- and four-phase flashes.
#define BRINDLE_PROPS_FLASH_SETTINGS(M)                                                                      \
  M(Global, QV_Global<QV_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method")                    \
  M(Global, QV_Global<QV_FLASHSMOOTHTOL>, GLOBALFLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash") \
  M(Global, QV_Global<QV_ONOFF>, GLOBALLLSTABILITYCHECK,                                                     \
    "Check for liquid-liquid stability - requires tearing = Update")                                         \
  M(Global, QV_Global<QV_ONOFF>, GLOBALPROPDAMPING, "Flag for damping local property coefficients")          \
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

// The own state of a vapour-liquid-liquid flash: T, P, the compositions of
// the two liquids, the vapour and the feed, the phase fractions and the
// required vapour fraction.
#define BRINDLE_PROPS_THREE_PHASE_STATE(M)                               \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                    \
  M(Prop, QV_PRESSURE, P, nullptr)                                       \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X1, nullptr, ComponentList) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X2, nullptr, ComponentList) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Y, nullptr, ComponentList)  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, nullptr, ComponentList)  \
  M(Prop, QV_LIQFRACTION, LF1, nullptr)                                  \
  M(Prop, QV_LIQFRACTION, LF2, nullptr)                                  \
  M(Prop, QV_VAPFRACTION, VF, nullptr)                                   \
  M(Prop, QV_VAPFRACTION_WIDE, VFR, nullptr)

// The mixture's enthalpy and the three phases' enthalpies, molar densities
// and molar weights.
#define BRINDLE_PROPS_THREE_PHASE_PROPERTIES(M) \
  M(Prop, QV_ENTH_MOL, H, nullptr)              \
  M(Prop, QV_ENTH_MOL_LIQ, HL1, nullptr)        \
  M(Prop, QV_ENTH_MOL_LIQ, HL2, nullptr)        \
  M(Prop, QV_ENTH_MOL_VAP, HV, nullptr)         \
  M(Prop, QV_DENS_MOL_LIQ, RHOL1, nullptr)      \
  M(Prop, QV_DENS_MOL_LIQ, RHOL2, nullptr)      \
  M(Prop, QV_DENS_MOL_VAP, RHOV, nullptr)       \
  M(Prop, QV_MOLWEIGHT, MWL1, nullptr)          \
  M(Prop, QV_MOLWEIGHT, MWL2, nullptr)          \
  M(Prop, QV_MOLWEIGHT, MWV, nullptr)

// The enclosing three-phase state an external-state flash links to: the
// efficiency type, the phases' enthalpies, fractions, compositions and the
// vapour's density and molar weight, T and P (by name).
#define BRINDLE_PROPS_THREE_PHASE_EXTERNALS(M)                        \
  M(Prop, QV_External<QV_EFFICTYPE>, EFFTYPE, nullptr)                \
  M(Prop, QV_External<QV_ENTH_MOL_LIQ>, HL1, nullptr)                 \
  M(Prop, QV_External<QV_ENTH_MOL_LIQ>, HL2, nullptr)                 \
  M(Prop, QV_External<QV_ENTH_MOL_VAP>, HV, nullptr)                  \
  M(Prop, QV_External<QV_LIQFRACTION>, LF1, nullptr)                  \
  M(Prop, QV_External<QV_LIQFRACTION>, LF2, nullptr)                  \
  M(Prop, QV_External<QV_MOLWEIGHT>, MWV, nullptr)                    \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                       \
  M(Prop, QV_External<QV_DENS_MOL_VAP>, RHOV, nullptr)                \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                    \
  M(Prop, QV_External<QV_VAPFRACTION>, VF, nullptr)                   \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, X1, nullptr) \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, X2, nullptr) \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, Y, nullptr)

// What an external-state three-phase flash keeps of its own: the feed, the
// required vapour fraction, the mixture's enthalpy and the liquids'
// densities and molar weights.
#define BRINDLE_PROPS_THREE_PHASE_EXT_OWN(M)                             \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, nullptr, ComponentList) \
  M(Prop, QV_VAPFRACTION_WIDE, VFR, nullptr)                             \
  M(Prop, QV_ENTH_MOL, H, nullptr)                                       \
  M(Prop, QV_DENS_MOL_LIQ, RHOL1, nullptr)                               \
  M(Prop, QV_DENS_MOL_LIQ, RHOL2, nullptr)                               \
  M(Prop, QV_MOLWEIGHT, MWL1, nullptr)                                   \
  M(Prop, QV_MOLWEIGHT, MWL2, nullptr)

// The molar entropies of the mixture and the three phases.
#define BRINDLE_PROPS_THREE_PHASE_ENTROPIES(M) \
  M(Prop, QV_ENTR_MOL, S, nullptr)             \
  M(Prop, QV_ENTR_MOL_LIQ, SL1, nullptr)       \
  M(Prop, QV_ENTR_MOL_LIQ, SL2, nullptr)       \
  M(Prop, QV_ENTR_MOL_VAP, SV, nullptr)

// The efficiencies and residuals of the two liquids' equilibria with the
// vapour, and the liquids' locks and the phases' factors.
#define BRINDLE_PROPS_TWO_LIQUID_EFFICIENCIES(M)                                                \
  M(Array, brindle::ArrayS<QV_POS_SMALL>, EFF1, "Liquid 1 component efficiency", ComponentList) \
  M(Array, brindle::ArrayS<QV_POS_SMALL>, EFF2, "Liquid 2 component efficiency", ComponentList) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, YIN, nullptr, ComponentList)                       \
  M(Array, brindle::ArrayS<QV_NOTYPE>, RESID, nullptr, ComponentList)
#define BRINDLE_PROPS_LOCKS_AND_FACTORS(M)   \
  M(Prop, QV_NOTYPE, LOCK1, nullptr)         \
  M(Prop, QV_NOTYPE, LOCK2, nullptr)         \
  M(Prop, QV_PHASEFACTOR, VFACTOR, nullptr)  \
  M(Prop, QV_PHASEFACTOR, L1FACTOR, nullptr) \
  M(Prop, QV_PHASEFACTOR, L2FACTOR, nullptr)
