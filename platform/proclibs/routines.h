// The stand-in procedure libraries: routines over the property system,
// called by the host through the 14-argument interface (levels 1 and 2) or
// the 16-argument one (level 4).
//
// Rules of these libraries:
// - Each library exports `int HlxProcedureLibraryLevel(void)`: its level, or -1
//   (it refuses to load) when the environment variable
//   BRINDLE_PROCLIB_REFUSE names it (letters compared ignoring case).
// - Each exports `void HlxProcLibFail(const char* routine, int ifail)`: from
//   then on the routine reports failure flag `ifail` (0 clears it); with
//   ifail -1 the routine reports success but writes a NaN output. A null
//   routine clears every failure.
// - Each exports `int HlxProcLibCalls(const char* routine)`: how many times
//   the routine has been called in this process.
// - Each exports `double HlxProcLibSeconds(void)`: the time (seconds, a
//   steady clock) spent inside the library's routines in this process.
// - Each exports `const char* HlxProcLibLastFailure(void)`: why the last
//   call of one of its routines failed, "" when it succeeded. A routine
//   that knows the cause states it (Reason); otherwise the text says what
//   its failure flag means.
// - A routine reads its components from the host (HlxProcedureComponents,
//   which publishes the caller's component list during the call only) and
//   its inputs and outputs through the offsets it is given, 1-based
//   (0-based for a routine of the C convention).
//   It fails (flag 2) when the component list is missing or unknown to the
//   property system, or when an array's dimension is not the component
//   count; (3) when the property system reports a failure. With call type
//   4 it writes the derivatives of its outputs (row by output element,
//   column by input value) into the derivative array.
// - A level-4 routine (16 arguments, PROCLIB_ENTRY13) learns its shape from
//   the derivative count and the 1-based row and column arrays: its output
//   and input counts are their largest entries.
// - A library states level 4 unless its build gives PROCLIB_LEVEL.
#pragma once

#include <span>
#include <string>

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
  int base = 1;  // the language base index of the offsets
  // Level 4 only: the derivative pattern.
  int derivCount = 0;
  const int* derivRows = nullptr;
  const int* derivCols = nullptr;

  double Input(int arg) const { return in[inOffsets[arg] - base]; }
  const double* InputArray(int arg) const { return in + (inOffsets[arg] - base); }
  double* Output(int arg) const { return out + (outOffsets[arg] - base); }
  // The first byte of an input's slot (texts, integers, address tables).
  const char* Slot(int arg) const { return reinterpret_cast<const char*>(in + (inOffsets[arg] - base)); }
  // An input's elements, for a routine that writes its inputs back.
  double* InputToWrite(int arg) const { return in + (inOffsets[arg] - base); }
};

// One routine: its exported name, what it computes (answers the failure
// flag), and the base index of the offsets it is given.
struct Routine {
  const char* name;
  int (*run)(const Call& call);
  int base = 1;
};

// States why the call in progress fails (the last statement stands).
void Reason(std::string why);

// Runs routine `r` for the exported entry point with the host's arguments:
// the 14 of levels 1 and 2, or the 16 of level 4.
void Enter(const Routine& r, double* in, int* inDims, double* out, int* outDims, int* inOffsets,
           int* outOffsets, int* ifail, double* derivs, int* outputCount, int* inputCount, int* callType);
void Enter13(const Routine& r, int* callType, double* in, int* inDims, double* out, int* outDims, int* inOffsets,
             int* outOffsets, int* derivCount, int* derivRows, int* derivCols, double* derivs, int* ifail);

}  // namespace brindle::proclibs

// The exported entry point `symbol` of routine row `row` (namespace
// brindle::proclibs), with the 14-argument interface of levels 1 and 2, or
// (PROCLIB_ENTRY13) the 16 of level 4.
#define PROCLIB_ENTRY(symbol, row)                                                                          \
  extern "C" PROCLIB_API void symbol(double* in, int* inDims, double* out, int* outDims, int* inOffsets,    \
                                     int* outOffsets, int* ifail, int*, double*, int*, double* derivs,      \
                                     int* outputCount, int* inputCount, int* callType) {                    \
    brindle::proclibs::Enter(brindle::proclibs::row, in, inDims, out, outDims, inOffsets, outOffsets, ifail, \
                             derivs, outputCount, inputCount, callType);                                    \
  }
#define PROCLIB_ENTRY13(symbol, row)                                                                           \
  extern "C" PROCLIB_API void symbol(int* callType, double* in, int* inDims, double* out, int* outDims,         \
                                     int* inOffsets, int* outOffsets, int*, double*, int*, int* derivCount,    \
                                     int* derivRows, int* derivCols, int*, double* derivs, int* ifail) {       \
    brindle::proclibs::Enter13(brindle::proclibs::row, callType, in, inDims, out, outDims, inOffsets,          \
                               outOffsets, derivCount, derivRows, derivCols, derivs, ifail);                   \
  }

// A routine and its exported entry point at once: `symbol` names both, run
// by the rest (the function, and the base index of its offsets where it is
// not 1); PROCLIB_ROUTINE13 for level 4.
#define PROCLIB_ROUTINE_THROUGH(entry, symbol, ...)   \
  namespace brindle::proclibs {                       \
  namespace {                                         \
  constexpr Routine k_##symbol{#symbol, __VA_ARGS__}; \
  }                                                   \
  }                                                   \
  entry(symbol, k_##symbol)
#define PROCLIB_ROUTINE(symbol, ...) PROCLIB_ROUTINE_THROUGH(PROCLIB_ENTRY, symbol, __VA_ARGS__)
#define PROCLIB_ROUTINE13(symbol, ...) PROCLIB_ROUTINE_THROUGH(PROCLIB_ENTRY13, symbol, __VA_ARGS__)
