// The two- and three-index arrays of the system library. They follow the
// host's array rules (hlxexp/array.h) with one set per index, in the order
// of the letters of their names: I an integer set, S a text set.
#pragma once

#include "basalt/api.h"
#include "hlxexp/array.h"

// One row each: name, then the index types in order.
#define BASALT_ARRAY_BASES(X)                 \
  X(QV_BASE_II, int, int)                     \
  X(QV_BASE_IS, int, const char*)             \
  X(QV_BASE_SI, const char*, int)             \
  X(QV_BASE_SS, const char*, const char*)     \
  X(QV_BASE_ISS, int, const char*, const char*) \
  X(QV_BASE_SIS, const char*, int, const char*)
#define BASALT_DECLARE_ARRAY_BASE(NAME, ...) HLX_ARRAY_BASE(BASALT_API, NAME, __VA_ARGS__)
BASALT_ARRAY_BASES(BASALT_DECLARE_ARRAY_BASE)
