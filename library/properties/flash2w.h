// The free-water flash property models: a vapour, a first liquid and a
// second liquid of free water (the component the global WATERID names,
// alone):
// - QV_PROPS_FLASH2W: the flash on its own state, also held by streams and
//   sensors as the single element of an integer-indexed sub-model array;
// - QV_PROPS_FLASH2W_EXT: the flash on the state of the model that
//   encloses it (T, P, the phase fractions, compositions and enthalpies,
//   the vapour density and molar weight and the efficiency type are links
//   to the enclosing model's properties of the same names); it has no
//   polymer forms;
// - QV_PROPS_FLASH2W_ENTR: the flash with molar entropies.
//
// The three share one statement table and one assignment list
// (flash2w_tables.h), with the differences of each type as parameters.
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
#define BRINDLE_FLASH2W_GLOBALS(M)                                                                           \
  M(Global, QV_Global<QV_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method")                    \
  M(Global, QV_Global<QV_FLASHSMOOTHTOL>, GLOBALFLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash") \
  M(Global, QV_Global<QV_ONOFF>, GLOBALPROPDAMPING, "Flag for damping local property coefficients")          \
  M(Global, QV_Global<QV_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode")                              \
  M(Global, QV_Global<QV_REALPARAMETER>, MWW, nullptr)                                                       \
  BRINDLE_PROPS_LIMITS(M)                                                                                    \
  M(Global, QV_Global<QV_STRINGPARAMETER>, WATERID, "Water component ID")

#define BRINDLE_FLASH2W_SWITCHES(M)                                     \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Property calculation method")     \
  M(Prop, QV_EFFICTYPE, EFFTYPE, "Efficiency type")                     \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash")          \
  M(Prop, QV_STRINGPARAMETER, RIGOR, nullptr)                           \
  M(Prop, QV_ONOFF, PROPDAMPING, "Local property damping flag")         \
  M(Prop, QV_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash")

// From the efficiencies to the parameter-block handle, alike in all three.
#define BRINDLE_FLASH2W_TAIL(M)                                                                 \
  M(Array, brindle::ArrayS<QV_POS_SMALL>, EFF1, "Liquid 1 component efficiency", ComponentList) \
  M(Prop, QV_POS_SMALL, EFF2, "Liquid 2 component efficiency")                                  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, YIN, nullptr, ComponentList)                       \
  M(Array, brindle::ArrayS<QV_NOTYPE>, RESID, nullptr, ComponentList)                           \
  M(Array, brindle::ArrayS<QV_K_VALUE>, K1, nullptr, ComponentList)                             \
  M(Prop, QV_K_VALUE, K1W, nullptr)                                                             \
  M(Prop, QV_K_VALUE, K2W, nullptr)                                                             \
  M(Prop, QV_DENS_MASS_LIQ, RHOML1, nullptr)                                                    \
  M(Prop, QV_DENS_MASS_LIQ, RHOML2, nullptr)                                                    \
  M(Prop, QV_PHASEFACTOR, VFACTOR, nullptr)                                                     \
  M(Prop, QV_PHASEFACTOR, L1FACTOR, nullptr)                                                    \
  M(Prop, QV_PHASEFACTOR, L2FACTOR, nullptr)                                                    \
  M(Prop, QV_NOTYPE, ZFACTOR, nullptr)                                                          \
  M(Prop, QV_NOTYPE, DSID, nullptr)

#define QV_PROPS_FLASH2W_MEMBERS(M)       \
  BRINDLE_FLASH2W_GLOBALS(M)              \
  BRINDLE_FLASH2W_SWITCHES(M)             \
  BRINDLE_PROPS_THREE_PHASE_STATE(M)      \
  BRINDLE_PROPS_THREE_PHASE_PROPERTIES(M) \
  BRINDLE_FLASH2W_TAIL(M)                 \
  BRINDLE_PROPS_POLYMER(M)

// The enclosing model's properties come first after the globals, by name.
#define QV_PROPS_FLASH2W_EXT_MEMBERS(M)                                             \
  BRINDLE_FLASH2W_GLOBALS(M)                                                        \
  BRINDLE_PROPS_THREE_PHASE_EXTERNALS(M) \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Property calculation method")                 \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash")                      \
  M(Prop, QV_STRINGPARAMETER, RIGOR, nullptr)                                       \
  M(Prop, QV_ONOFF, PROPDAMPING, "Local property damping flag")                     \
  M(Prop, QV_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash")  \
  BRINDLE_PROPS_THREE_PHASE_EXT_OWN(M) \
  BRINDLE_FLASH2W_TAIL(M)

#define QV_PROPS_FLASH2W_ENTR_MEMBERS(M)      \
  BRINDLE_FLASH2W_GLOBALS(M)                  \
  BRINDLE_FLASH2W_SWITCHES(M)                 \
  BRINDLE_PROPS_THREE_PHASE_STATE(M)          \
  BRINDLE_PROPS_THREE_PHASE_ENTROPIES(M)      \
  BRINDLE_PROPS_THREE_PHASE_PROPERTIES(M)     \
  BRINDLE_FLASH2W_TAIL(M)                     \
  M(Prop, QV_NOTYPE, DSID_ENTR_VAP, nullptr)  \
  M(Prop, QV_NOTYPE, DSID_ENTR_LIQ1, nullptr) \
  M(Prop, QV_NOTYPE, DSID_ENTR_WAT, nullptr)  \
  BRINDLE_PROPS_POLYMER(M)

class BRINDLE_API QV_PROPS_FLASH2W : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_FLASH2W, QV_GENERICMODEL, QV_PROPS_FLASH2W_MEMBERS)

 public:
  // The sums over the component list, from 0 in the set's order: of Y and
  // X1 ("Equilibrium3"), of Y and X2 ("Equilibrium4").
  double Sigma140528184();
  double Sigma140528528();
  double Sigma140528944();
  double Sigma140529288();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_FLASH2W)

class BRINDLE_API QV_PROPS_FLASH2W_EXT : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_FLASH2W_EXT, QV_GENERICMODEL, QV_PROPS_FLASH2W_EXT_MEMBERS)

 public:
  // The sums of the linked Y, X1, Y and X2 over the own component list.
  double Sigma140628664();
  double Sigma140629008();
  double Sigma140629424();
  double Sigma140629768();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_FLASH2W_EXT)

class BRINDLE_API QV_PROPS_FLASH2W_ENTR : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_FLASH2W_ENTR, QV_GENERICMODEL, QV_PROPS_FLASH2W_ENTR_MEMBERS)

 public:
  double Sigma140721928();
  double Sigma140722272();
  double Sigma140722688();
  double Sigma140723032();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_FLASH2W_ENTR)

// The sub-model array through which streams and sensors hold the flash.
BRINDLE_DECLARE_ARRAY(I, QV_PROPS_FLASH2W)
