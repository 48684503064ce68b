// Arrays over the host's plain base types (real, string and integer
// parameters, real variables), for properties that have no generated type
// of their own. Each element is an object of the host class, made through
// the library's allocation (frame/allocation.h): a plain host object with
// the host's defaults, freed through the library when released.
#pragma once

#include "frame/arrays.h"
#include "hlxexp/parameter.h"
#include "hlxexp/variable.h"

// One row each: index letters, element type.
// clang-format off
#define BRINDLE_HOST_ARRAYS(X) \
  X(I, QV_REALPARAMETER) \
  X(IS, QV_REALPARAMETER) \
  X(S, QV_REALPARAMETER) \
  X(I, QV_STRINGPARAMETER) \
  X(II, QV_STRINGPARAMETER) \
  X(IS, QV_STRINGPARAMETER) \
  X(S, QV_STRINGPARAMETER) \
  X(I, QV_INTEGERPARAMETER) \
  X(IS, QV_INTEGERPARAMETER) \
  X(S, QV_INTEGERPARAMETER) \
  X(SI, QV_INTEGERPARAMETER) \
  X(I, QV_REALVARIABLE) \
  X(II, QV_REALVARIABLE) \
  X(IS, QV_REALVARIABLE) \
  X(S, QV_REALVARIABLE)
// clang-format on

// The arrays the library makes only to stand under the arrays of the types
// derived from their element type, named by no row of the exported surface:
// made and kept inside the library (the same source file), and declared
// nowhere as the library's, so that a client that needs one makes its own.
#define BRINDLE_HOST_BASE_ARRAYS(X) \
  X(ISS, QV_REALVARIABLE) \
  X(SI, QV_REALVARIABLE) \
  X(SIS, QV_REALVARIABLE) \
  X(SS, QV_REALVARIABLE)
BRINDLE_HOST_ARRAYS(BRINDLE_DECLARE_ARRAY)
