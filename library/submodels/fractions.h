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

// The two types and the numbers of their sums over the components, each
// for the current values, taking the iterator of the caller's loop and
// leaving it aside: of MWC times ZN and of ZN (the mass fractions), of ZN
// times VLSTDC and of ZN (the standard-volume fractions).
#define BRINDLE_FRACTIONS_TYPES(X)                                \
  X(ASSAY, 142596056, 142596856, 142598296, 142599096)            \
  X(BLEND, 142610520, 142611320, 142612760, 142613560)
#define BRINDLE_FRACTIONS_CLASS(NAME, N1, N2, N3, N4)                       \
  class BRINDLE_API QV_##NAME : public QV_GENERICMODEL {                      \
    BRINDLE_CONTAINER(Model, NAME, QV_GENERICMODEL, QV_FRACTIONS_MEMBERS)     \
    double Sigma##N1(QV_StringSetIter& i);                                    \
    double Sigma##N2(QV_StringSetIter& i);                                    \
    double Sigma##N3(QV_StringSetIter& i);                                    \
    double Sigma##N4(QV_StringSetIter& i);                                    \
  };                                                                          \
  BRINDLE_CONTAINER_WRAPPERS(NAME)
BRINDLE_FRACTIONS_TYPES(BRINDLE_FRACTIONS_CLASS)

// The streams' arrays of them, by assay and blend name.
#define BRINDLE_FRACTIONS_ARRAYS(X) \
  X(S, QV_ASSAY)                    \
  X(S, QV_BLEND)
BRINDLE_FRACTIONS_ARRAYS(BRINDLE_DECLARE_ARRAY)
