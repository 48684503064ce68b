// Parameter blocks of the library "QVPropMod": what a block routine records
// for the local property routines that later evaluate on it. A block is
// found by its handle, a positive integer that travels as a real; a handle
// that is not finite, not integral or not registered finds nothing.
#pragma once

#include <vector>

#include "proclib_api.h"
#include "propsys/propsys.h"

namespace brindle::proclibs {

struct ParameterBlock {
  propsys::System system;  // the block's components
  double t = 0, p = 0;     // reference temperature (C) and pressure (bar)
  // Reference compositions of the liquids (by liquid number 1 and 2) and of
  // the vapour; empty where the block does not cover the phase.
  std::vector<double> liquid[2], vapour;
  bool freeWater = false;  // covers free water (the list's water alone)
};

// Keeps a block; its handle (1, 2, ...), or -1 when it cannot be kept.
int RegisterBlock(ParameterBlock block);
const ParameterBlock* FindBlock(double handle);
void ClearBlocks();

}  // namespace brindle::proclibs

// The same for tests and for hosts without block routines: a block given by
// component names and reference compositions (null where not covered).
extern "C" {
struct HlxPropModBlock {
  const char* const* components;
  int componentCount;
  double t, p;
  const double* liquid1;
  const double* liquid2;
  const double* vapour;
  int freeWater;
};
// The handle of the new block, or -1 (unknown components, no state).
PROCLIB_API double HlxPropModRegisterBlock(const HlxPropModBlock* block);
PROCLIB_API void HlxPropModClearBlocks(void);
}
