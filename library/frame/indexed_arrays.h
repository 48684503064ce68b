// The integer-indexed arrays and the two- and three-index arrays of variable
// types, one row each: the template's index letters, the element type. The
// array of a type's base stands before it (and the host classes' arrays in
// host_arrays.h), since an array is an array of its element's base.
// Each is exported with its two reference wrappers (indexed_arrays.cpp).
#pragma once

#include "frame/arrays.h"
#include "types/parameters/host_arrays.h"
#include "types/variables/variable_types.h"

// clang-format off
#define BRINDLE_INDEXED_VARIABLE_ARRAYS(X) \
  /* one integer index */ \
  X(I, QV_CAT_FRACTION) \
  X(I, QV_CONTROL_SIGNAL) \
  X(I, QV_DENS_MASS_SOL) \
  X(I, QV_DENS_MOL) \
  X(I, QV_DENS_MOL_SOL) \
  X(I, QV_ENTH_MASS) \
  X(I, QV_ENTH_MOL) \
  X(I, QV_ENTH_MOL_SOL) \
  X(I, QV_ENTR_MOL_SOL) \
  X(I, QV_FLOW_MASS) \
  X(I, QV_FLOW_MOL) \
  X(I, QV_FRACTION) \
  X(I, QV_HEAT_REACT) \
  X(I, QV_MOLEFRACTION) \
  X(I, QV_MOLWEIGHT) \
  X(I, QV_NOTYPE) \
  X(I, QV_POSITIVE) \
  X(I, QV_POS_LARGE) \
  X(I, QV_PRESSURE) \
  X(I, QV_TEMPERATURE) \
  X(I, QV_TEMP_DIFF) \
  X(I, QV_VOL_MASS) \
  X(I, QV_VOL_MOL) \
  /* two and three indices */ \
  X(II, QV_MASSFRACTION) \
  X(IS, QV_MASSFRACTION) \
  X(IS, QV_MOLEFRACTION) \
  X(IS, QV_NOTYPE) \
  X(IS, QV_POLATTRIBUTES) \
  X(SI, QV_FLOW_MOL) \
  X(SI, QV_FRACTION) \
  X(SI, QV_MOLEFRACTION) \
  X(SI, QV_REACTION) \
  X(SS, QV_COMPONENTATTRIBUTE) \
  X(SS, QV_ENTH_MOL) \
  X(SS, QV_MOLEFRACTION) \
  X(SS, QV_POLATTRIBUTES) \
  X(SS, QV_REACTION) \
  X(ISS, QV_COMPONENTATTRIBUTE) \
  X(SIS, QV_POLATTRIBUTES)
// clang-format on


// The arrays the library makes only to stand under the arrays of the types
// derived from their element type, named by no row of the exported surface:
// made and kept inside the library (the same source file), and declared
// nowhere as the library's, so that a client that needs one makes its own.
#define BRINDLE_INDEXED_VARIABLE_BASE_ARRAYS(X) \
  X(I, QV_DENS_MASS) \
  X(I, QV_ENTR_MOL) \
  X(II, QV_FRACTION) \
  X(IS, QV_FRACTION) \
  X(SS, QV_FRACTION)
BRINDLE_INDEXED_VARIABLE_ARRAYS(BRINDLE_DECLARE_ARRAY)
