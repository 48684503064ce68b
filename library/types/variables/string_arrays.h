// The string-indexed arrays of variable types (most over the component
// list), one row each: the element type. Each is exported with its two
// reference wrappers (string_arrays.cpp). The array of a type's base stands
// before it (and the host classes' arrays in host_arrays.h), since an array
// is an array of its element's base.
#pragma once

#include "frame/arrays.h"
#include "types/parameters/host_arrays.h"
#include "types/variables/variable_types.h"

// clang-format off
#define BRINDLE_STRING_VARIABLE_ARRAYS(X) \
  X(S, QV_ACT_COEFF_LIQ) \
  X(S, QV_CONC_MASS) \
  X(S, QV_CONC_MOLE) \
  X(S, QV_DENS_MOL) \
  X(S, QV_ENTH_MOL) \
  X(S, QV_FLOW_MASS) \
  X(S, QV_FLOW_MASS_REV) \
  X(S, QV_FLOW_MOL) \
  X(S, QV_FLOW_MOL_REV) \
  X(S, QV_FLOW_VOL) \
  X(S, QV_FLOW_VOL_REV) \
  X(S, QV_FRACTION) \
  X(S, QV_FUGA_LIQ) \
  X(S, QV_FUGA_VAP) \
  X(S, QV_GIBBS_MOL_VAP) \
  X(S, QV_HEAT_REACT) \
  X(S, QV_HOLDUP_MASS) \
  X(S, QV_HOLDUP_MOL) \
  X(S, QV_K_VALUE) \
  X(S, QV_MASSFRACTION) \
  X(S, QV_MASSFRACTION_WIDE) \
  X(S, QV_MOLEFRACTION) \
  X(S, QV_MOLEFRACTION_WIDE) \
  X(S, QV_MOLWEIGHT) \
  X(S, QV_NOTYPE) \
  X(S, QV_POLATTRIBUTES) \
  X(S, QV_POS_LARGE) \
  X(S, QV_POS_SMALL) \
  X(S, QV_PRESSURE) \
  X(S, QV_REACTION) \
  X(S, QV_SEG_MASS) \
  X(S, QV_VOL_MOL_LIQ)
// clang-format on


// The arrays the library makes only to stand under the arrays of the types
// derived from their element type, named by no row of the exported surface:
// made and kept inside the library (the same source file), and declared
// nowhere as the library's, so that a client that needs one makes its own.
#define BRINDLE_STRING_VARIABLE_BASE_ARRAYS(X) \
  X(S, QV_ACT_COEFF) \
  X(S, QV_FUGACITY) \
  X(S, QV_GIBBS_MOL) \
  X(S, QV_POSITIVE) \
  X(S, QV_VOL_MOL)
BRINDLE_STRING_VARIABLE_ARRAYS(BRINDLE_DECLARE_ARRAY)
