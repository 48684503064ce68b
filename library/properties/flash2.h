// The two-phase (vapour-liquid) flash property models: the flash on its own
// state (QV_PROPS_FLASH2, also held by streams and sensors as the single
// element of an integer-indexed sub-model array), the flash on the state of
// the model that encloses it (QV_PROPS_FLASH2_EXT: T, P, the phase
// fractions, compositions and enthalpies, the vapour molar weight and
// density and the efficiency type are links to the enclosing model's
// properties of the same names), and the flash with molar entropies
// (QV_PROPS_FLASH2_ENTR).
//
// The three share one statement table (flash2_equations.h) and one
// assignment list, with the differences of each type as parameters.
#pragma once

#include "basalt/generic.h"
#include "frame/arrays.h"
#include "frame/container.h"
#include "properties/member_rows.h"
#include "types/parameters/globals.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

// Member rows, in blocks the three types share.
#define BRINDLE_FLASH2_GLOBALS(M)                                                                   \
  M(Global, QV_Global<QV_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method")           \
  M(Global, QV_Global<QV_FLASHSMOOTHTOL>, GLOBALFLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash") \
  M(Global, QV_Global<QV_ONOFF>, GLOBALPROPDAMPING, "Flag for damping local property coefficients") \
  M(Global, QV_Global<QV_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode")                     \
  BRINDLE_PROPS_LIMITS(M)

#define BRINDLE_FLASH2_SWITCHES(M)                                      \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Property calculation method")     \
  M(Prop, QV_EFFICTYPE, EFFTYPE, "Efficiency type")                     \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash")          \
  M(Prop, QV_ONOFF, PROPDAMPING, "Local property damping flag")         \
  M(Prop, QV_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash")

#define BRINDLE_FLASH2_STATE(M)                                                     \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                               \
  M(Prop, QV_PRESSURE, P, nullptr)                                                  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X, nullptr, ComponentList)             \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Y, nullptr, ComponentList)             \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, nullptr, ComponentList)             \
  M(Prop, QV_LIQFRACTION, LF, nullptr)                                              \
  M(Prop, QV_VAPFRACTION, VF, nullptr)                                              \
  M(Prop, QV_VAPFRACTION_WIDE, VFR, nullptr)                                        \
  M(Prop, QV_ENTH_MOL, H, nullptr)                                                  \
  BRINDLE_PROPS_TWO_PHASE(M)                                                        \
  M(Array, brindle::ArrayS<QV_POS_SMALL>, EFF, "Component VLE efficiency", ComponentList) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, YIN, nullptr, ComponentList)           \
  M(Array, brindle::ArrayS<QV_NOTYPE>, RESID, nullptr, ComponentList)

#define BRINDLE_FLASH2_FACTORS(M)                                  \
  M(Array, brindle::ArrayS<QV_K_VALUE>, K, nullptr, ComponentList) \
  M(Prop, QV_DENS_MASS_LIQ, RHOML, nullptr)                        \
  M(Prop, QV_PHASEFACTOR, VFACTOR, nullptr)                        \
  M(Prop, QV_PHASEFACTOR, LFACTOR, nullptr)                        \
  M(Prop, QV_NOTYPE, ZFACTOR, nullptr)                             \
  M(Prop, QV_NOTYPE, DSID, nullptr)

#define QV_PROPS_FLASH2_MEMBERS(M) \
  BRINDLE_FLASH2_GLOBALS(M)        \
  BRINDLE_FLASH2_SWITCHES(M)       \
  BRINDLE_FLASH2_STATE(M)          \
  BRINDLE_FLASH2_FACTORS(M)        \
  BRINDLE_PROPS_POLYMER(M)         \
  M(Prop, QV_STRINGPARAMETER, VALIDPHASES, nullptr)

// The enclosing model's properties come first after the globals, by name.
#define QV_PROPS_FLASH2_EXT_MEMBERS(M)                                              \
  BRINDLE_FLASH2_GLOBALS(M)                                                         \
  M(Prop, QV_External<QV_EFFICTYPE>, EFFTYPE, nullptr)                              \
  M(Prop, QV_External<QV_ENTH_MOL_LIQ>, HL, nullptr)                                \
  M(Prop, QV_External<QV_ENTH_MOL_VAP>, HV, nullptr)                                \
  M(Prop, QV_External<QV_LIQFRACTION>, LF, nullptr)                                 \
  M(Prop, QV_External<QV_MOLWEIGHT>, MWV, nullptr)                                  \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                     \
  M(Prop, QV_External<QV_DENS_MOL_VAP>, RHOV, nullptr)                              \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                                  \
  M(Prop, QV_External<QV_VAPFRACTION>, VF, nullptr)                                 \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, X, nullptr)                \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, Y, nullptr)                \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Property calculation method")                 \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash")                      \
  M(Prop, QV_ONOFF, PROPDAMPING, "Local property damping flag")                     \
  M(Prop, QV_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash")  \
  M(Prop, QV_STRINGPARAMETER, VALIDPHASES, nullptr)                                 \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, nullptr, ComponentList)             \
  M(Prop, QV_VAPFRACTION_WIDE, VFR, nullptr)                                        \
  M(Prop, QV_ENTH_MOL, H, nullptr)                                                  \
  M(Prop, QV_DENS_MOL_LIQ, RHOL, nullptr)                                           \
  M(Prop, QV_MOLWEIGHT, MWL, nullptr)                                               \
  M(Array, brindle::ArrayS<QV_POS_SMALL>, EFF, "Component VLE efficiency", ComponentList) \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, YIN, nullptr, ComponentList)           \
  M(Array, brindle::ArrayS<QV_NOTYPE>, RESID, nullptr, ComponentList)               \
  BRINDLE_FLASH2_FACTORS(M)                                                         \
  BRINDLE_PROPS_POLYMER(M)

#define QV_PROPS_FLASH2_ENTR_MEMBERS(M)                 \
  BRINDLE_FLASH2_GLOBALS(M)                             \
  BRINDLE_FLASH2_SWITCHES(M)                            \
  M(Prop, QV_STRINGPARAMETER, VALIDPHASES, nullptr)     \
  BRINDLE_FLASH2_STATE(M)                               \
  M(Prop, QV_ENTR_MOL, S, nullptr)                      \
  M(Prop, QV_ENTR_MOL_LIQ, SL, nullptr)                 \
  M(Prop, QV_ENTR_MOL_VAP, SV, nullptr)                 \
  BRINDLE_FLASH2_FACTORS(M)                             \
  M(Prop, QV_NOTYPE, DSID_ENTR_VAP, nullptr)            \
  M(Prop, QV_NOTYPE, DSID_ENTR_LIQ, nullptr)            \
  BRINDLE_PROPS_POLYMER(M)

class BRINDLE_API QV_PROPS_FLASH2 : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_FLASH2, QV_GENERICMODEL, QV_PROPS_FLASH2_MEMBERS)

 public:
  // The sums of the vapour and of the liquid mole fractions over the
  // component list, from 0 in the set's order.
  double Sigma139874424();
  double Sigma139874736();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_FLASH2)

class BRINDLE_API QV_PROPS_FLASH2_EXT : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_FLASH2_EXT, QV_GENERICMODEL, QV_PROPS_FLASH2_EXT_MEMBERS)

 public:
  // The sums of the linked Y and X over the own component list.
  double Sigma139954976();
  double Sigma139955288();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_FLASH2_EXT)

class BRINDLE_API QV_PROPS_FLASH2_ENTR : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_FLASH2_ENTR, QV_GENERICMODEL, QV_PROPS_FLASH2_ENTR_MEMBERS)

 public:
  double Sigma140041704();
  double Sigma140042016();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_FLASH2_ENTR)

// The sub-model array through which streams and sensors hold the flash.
BRINDLE_DECLARE_ARRAY(I, QV_PROPS_FLASH2)
