// The petroleum assay and blend sub-models of the material and polymer
// streams: one composition over the stream's components, given as mole
// fractions ZN (fixed inputs), from which the mass fractions ZMN and, on a
// standard-liquid-volume basis, the standard-volume fractions ZVLSTDN
// follow, through the owning stream's component molar weights MWC and
// standard liquid molar volumes VLSTDC. The two types are the same model
// under two names. The stream holds them in string-indexed arrays over its
// assay and blend names.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/structures.h"  // exports the link to a host text parameter
#include "types/parameters/parameter_types.h"
#include "types/variables/string_arrays.h"


#define QV_FRACTIONS_MEMBERS(M)                                           \
  M(Prop, QV_External<QV_STRINGPARAMETER>, COMPBASIS, nullptr)            \
  M(Prop, QV_External<QV_STRINGPARAMETER>, FLOWBASIS, nullptr)            \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLWEIGHT>>, MWC, nullptr)       \
  M(Prop, QV_External<brindle::ArrayS<QV_VOL_MOL_LIQ>>, VLSTDC, nullptr)  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, ZN, nullptr, ComponentList)  \
  M(Array, brindle::ArrayS<QV_MASSFRACTION>, ZMN, nullptr, ComponentList) \
  M(Array, brindle::ArrayS<QV_FRACTION>, ZVLSTDN, nullptr, ComponentList)

BRINDLE_CONTAINER_CLASS(Model, ASSAY, QV_GENERICMODEL, QV_FRACTIONS_MEMBERS)
BRINDLE_CONTAINER_CLASS(Model, BLEND, QV_GENERICMODEL, QV_FRACTIONS_MEMBERS)

// The streams' arrays of them, by assay and blend name.
#define BRINDLE_FRACTIONS_ARRAYS(X) \
  X(S, QV_ASSAY)                    \
  X(S, QV_BLEND)
BRINDLE_FRACTIONS_ARRAYS(BRINDLE_DECLARE_ARRAY)
