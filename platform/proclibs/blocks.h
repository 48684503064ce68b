// Parameter blocks of the local property routines of "QVPropMod", kept by
// handle. A handle is a positive integer held exactly in a double; a local
// routine given an unknown or non-integral handle fails (flag 2), and its
// derivative with respect to the handle is 0.
//
// A block holds its component list and the state it was fitted at: the
// pressure and the compositions of the first liquid, the second liquid and
// the vapour. The parameter-block routines make blocks; until they do,
// `HlxProcLibRegisterBlock` makes one directly (tests).
#pragma once

#include <vector>

#include "proclib_api.h"
#include "propsys/propsys.h"

namespace brindle::proclibs {

struct Block {
  propsys::System system;
  double p = 0;
  std::vector<double> liquid1, liquid2, vapour;
};

// The block of a handle, or null.
const Block* FindBlock(double handle);
// Keeps a block and answers its handle.
double AddBlock(Block block);

}  // namespace brindle::proclibs

// Registers a block of the n components `names` at pressure p (bar) with
// the three compositions (n values each); answers its handle, or -1 when
// the property system does not know the list or a composition is missing.
extern "C" PROCLIB_API double HlxProcLibRegisterBlock(const char* const* names, int n, double p,
                                                      const double* liquid1, const double* liquid2,
                                                      const double* vapour);
