// The three-phase (vapour, liquid 1, liquid 2) flash property models: the
// flash on its own state (QV_PROPS_FLASH3, also held by streams and sensors
// as the element of an integer-indexed sub-model array) and the flash on
// the state of the model that encloses it (QV_PROPS_FLASH3_EXT: T, P, the
// phase fractions, compositions and enthalpies, the vapour molar weight and
// density and the efficiency type are links to the enclosing model's
// properties of the same names; it has no polymer members), and the flash
// with molar entropies (QV_PROPS_FLASH3_ENTR).
//
// The three share one statement table and one assignment list
// (flash3_tables.h), with the differences of each type as parameters.
#pragma once

#include "basalt/generic.h"
#include "frame/arrays.h"
#include "frame/container.h"
#include "properties/member_rows.h"
#include "types/parameters/globals.h"
#include "types/parameters/host_arrays.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

// Member rows, in blocks the two types share.
#define BRINDLE_FLASH3_GLOBALS(M) \
  BRINDLE_PROPS_FLASH_SETTINGS(M) \
  BRINDLE_PROPS_LIMITS(M)

// The switches after the property mode and the efficiency type. The index
// set of KEYCOMPSA is registered before the array it sizes.
#define BRINDLE_FLASH3_SWITCHES(M)                                                       \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash")                           \
  M(Prop, QV_STRINGPARAMETER, RIGOR, nullptr)                                            \
  M(Prop, QV_ONOFF, PROPDAMPING, "Local property damping flag")                          \
  M(Prop, QV_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash")       \
  M(Prop, QV_ONOFF, LLSTABILITYCHECK, "Check for liquid-liquid stability")               \
  M(Prop, QV_STRINGSET, KEYCOMPS, "Key components")                                      \
  M(Prop, QV_STRINGSET, QV_KEYCOMPSA_SET1, nullptr)                                      \
  M(Array, brindle::ArrayS<QV_STRINGPARAMETER>, KEYCOMPSA, nullptr, QV_KEYCOMPSA_SET1)   \
  M(Prop, QV_LIQIDMETHODPARAM, LIQIDMETHOD, "Liquid phase identification method")        \
  M(Prop, QV_STRINGPARAMETER, VALIDPHASES, nullptr)

#define BRINDLE_FLASH3_FACTORS(M)                                                                    \
  BRINDLE_PROPS_TWO_LIQUID_EFFICIENCIES(M)                                                           \
  M(Array, brindle::ArrayS<QV_K_VALUE>, K1, nullptr, ComponentList)                                  \
  M(Array, brindle::ArrayS<QV_K_VALUE>, K2, nullptr, ComponentList)                                  \
  M(Prop, QV_DENS_MASS_LIQ, RHOML1, nullptr)                                                         \
  M(Prop, QV_DENS_MASS_LIQ, RHOML2, nullptr)                                                         \
  BRINDLE_PROPS_LOCKS_AND_FACTORS(M)                                                                 \
  M(Prop, QV_NOTYPE, ZFACTOR, nullptr)                                                               \
  M(Prop, QV_NOTYPE, DSID, nullptr)

// The own state of the types on their own state: the state and the phase
// fractions, then (with entropies) the molar entropies, then the phase
// properties.
#define BRINDLE_FLASH3_OWN_STATE(M)                                                 \
  BRINDLE_FLASH3_GLOBALS(M)                                                         \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Property calculation method")                 \
  M(Prop, QV_EFFICTYPE, EFFTYPE, "Efficiency type")                                 \
  BRINDLE_FLASH3_SWITCHES(M)                                                        \
  BRINDLE_PROPS_THREE_PHASE_STATE(M)

#define QV_PROPS_FLASH3_MEMBERS(M)        \
  BRINDLE_FLASH3_OWN_STATE(M)             \
  BRINDLE_PROPS_THREE_PHASE_PROPERTIES(M) \
  BRINDLE_FLASH3_FACTORS(M)               \
  BRINDLE_PROPS_POLYMER(M)

#define QV_PROPS_FLASH3_ENTR_MEMBERS(M)       \
  BRINDLE_FLASH3_OWN_STATE(M)                 \
  BRINDLE_PROPS_THREE_PHASE_ENTROPIES(M)      \
  BRINDLE_PROPS_THREE_PHASE_PROPERTIES(M)     \
  BRINDLE_FLASH3_FACTORS(M)                   \
  M(Prop, QV_NOTYPE, DSID_ENTR_VAP, nullptr)  \
  M(Prop, QV_NOTYPE, DSID_ENTR_LIQ1, nullptr) \
  M(Prop, QV_NOTYPE, DSID_ENTR_LIQ2, nullptr) \
  BRINDLE_PROPS_POLYMER(M)

// The enclosing model's properties come first after the globals, by name.
#define QV_PROPS_FLASH3_EXT_MEMBERS(M)                                              \
  BRINDLE_FLASH3_GLOBALS(M)                                                         \
  BRINDLE_PROPS_THREE_PHASE_EXTERNALS(M) \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Property calculation method")                 \
  BRINDLE_FLASH3_SWITCHES(M)                                                        \
  BRINDLE_PROPS_THREE_PHASE_EXT_OWN(M) \
  BRINDLE_FLASH3_FACTORS(M)

class BRINDLE_API QV_PROPS_FLASH3 : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_FLASH3, QV_GENERICMODEL, QV_PROPS_FLASH3_MEMBERS)

 public:
  // The sums over the component list, from 0 in the set's order: Y and X1
  // ("Equilibrium3"), Y and X2 ("Equilibrium4").
  double Sigma140145512();
  double Sigma140145856();
  double Sigma140146272();
  double Sigma140146616();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_FLASH3)

class BRINDLE_API QV_PROPS_FLASH3_EXT : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_FLASH3_EXT, QV_GENERICMODEL, QV_PROPS_FLASH3_EXT_MEMBERS)

 public:
  // The sums of the linked Y, X1, Y and X2 over the own component list.
  double Sigma140271072();
  double Sigma140271416();
  double Sigma140271832();
  double Sigma140272176();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_FLASH3_EXT)

class BRINDLE_API QV_PROPS_FLASH3_ENTR : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_FLASH3_ENTR, QV_GENERICMODEL, QV_PROPS_FLASH3_ENTR_MEMBERS)

 public:
  double Sigma140385384();
  double Sigma140385728();
  double Sigma140386144();
  double Sigma140386488();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_FLASH3_ENTR)

// The sub-model array through which streams and sensors hold the flash.
BRINDLE_DECLARE_ARRAY(I, QV_PROPS_FLASH3)
