// The stand-in procedure libraries: routines over the property system,
// called by the host through the 14-argument interface (levels 1 and 2).
//
// Rules of these libraries:
// - Each library exports `int HlxProcedureLibraryLevel(void)`: 4, or -1
//   (it refuses to load) when the environment variable
//   BRINDLE_PROCLIB_REFUSE names it (letters compared ignoring case).
// - Each exports `void HlxProcLibFail(const char* routine, int ifail)`: from
//   then on the routine reports failure flag `ifail` (0 clears it); with
//   ifail -1 the routine reports success but writes a NaN output. A null
//   routine clears every failure.
// - Each exports `int HlxProcLibCalls(const char* routine)`: how many times
//   the routine has been called in this process.
// - A routine reads its components from the host (HlxProcedureComponents,
//   which publishes the caller's component list during the call only) and
//   its inputs and outputs through the offsets it is given, 1-based.
//   It fails (flag 2) when the component list is missing or unknown to the
//   property system, or when an array's dimension is not the component
//   count; (3) when the property system reports a failure. With call type
//   4 it writes the derivatives of its outputs (row by output element,
//   column by input value) into the derivative array.
#pragma once

#include <span>

#include "proclib_api.h"

namespace brindle::proclibs {

// The arguments of one call, as the routine sees them.
struct Call {
  double* in;
  int* inDims;
  double* out;
  int* outDims;
  int* inOffsets;
  int* outOffsets;
  double* derivs;
  int outputCount;
  int inputCount;
  int callType;

  double Input(int arg) const { return in[inOffsets[arg] - 1]; }
  const double* InputArray(int arg) const { return in + (inOffsets[arg] - 1); }
  // An input's elements, for a routine that writes its inputs back.
  double* InputToWrite(int arg) const { return in + (inOffsets[arg] - 1); }
  double* Output(int arg) const { return out + (outOffsets[arg] - 1); }
};

// One routine: its exported name and what it computes; answers the failure
// flag.
struct Routine {
  const char* name;
  int (*run)(const Call& call);
};

// Runs routine `r` for the exported entry point with the host's arguments.
void Enter(const Routine& r, double* in, int* inDims, double* out, int* outDims, int* inOffsets,
           int* outOffsets, int* ifail, double* derivs, int* outputCount, int* inputCount, int* callType);

}  // namespace brindle::proclibs

// The exported entry point `symbol` of routine row `row` (namespace
// brindle::proclibs), with the 14-argument interface.
#define PROCLIB_ENTRY(symbol, row)                                                                          \
  extern "C" PROCLIB_API void symbol(double* in, int* inDims, double* out, int* outDims, int* inOffsets,    \
                                     int* outOffsets, int* ifail, int*, double*, int*, double* derivs,      \
                                     int* outputCount, int* inputCount, int* callType) {                    \
    brindle::proclibs::Enter(brindle::proclibs::row, in, inDims, out, outDims, inOffsets, outOffsets, ifail, \
                             derivs, outputCount, inputCount, callType);                                    \
  }
