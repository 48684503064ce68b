// Parameter blocks of a procedure library: what a block routine was given
// (its kind, the component list of the call and the state), kept under a
// handle that the library's local routines take as an input instead of a
// component list.
//
// Rules of the stand-in libraries:
// - A handle is a positive whole number carried in a real (1, 2, ...).
// - The same block, the same kind of block routine over the same component
//   list (names compared ignoring case), keeps its handle. A block is
//   fitted when it is made and refitted (its state replaced) only by the
//   pre-call of a solution step: value and derivative calls within the
//   step, and the post-call, answer its handle and leave it as fitted, so
//   that the local calls of the step all see one block.
// - Handles are per library and per process; a handle that no block of
//   this library has (0, a fraction, an unknown number, a NaN) finds none,
//   and a routine given one fails with flag 2.
// - While blocks are held (HoldBlocks, for tests), a block routine that
//   already has its block over the call's component list answers that
//   block's handle and leaves the block as it was fitted; a routine that has
//   none still makes one.
#pragma once

#include <string>
#include <vector>

#include "propsys/propsys.h"

namespace brindle::proclibs {

// The state a block routine fitted its block at, read from its inputs: T
// (C), P (bar) and the mole fractions of the first and second liquid and of
// the vapour (one per component; empty for a phase the routine does not
// take), and whether the block covers free water (the second liquid of the
// free-water blocks, the whole of the water blocks).
struct BlockPhases {
  double t = 0, p = 0;
  std::vector<double> liquid1, liquid2, vapour;
  bool freeWater = false;
  double lf1 = 1.0, lf2 = 1.0;  // the two liquids' fractions (1 where not given)
};

struct Block {
  std::string kind;                     // the block routine that made it
  std::vector<std::string> components;  // the component list of its call
  propsys::System system;               // over those components
  std::vector<double> state;            // the block routine's real inputs, as given
  BlockPhases phases;                   // the same, read as phases
};

// Stores block b made by routine `kind` over the system of the call in
// progress (CurrentSystem()), refitting a block it already has only when
// `refit`; answers its handle, or 0 when there is no system.
double StoreBlock(const char* kind, const std::vector<double>& state, const BlockPhases& phases = {},
                  bool refit = true);
// The block of handle h, or null.
const Block* FindBlock(double h);
// Holds the blocks as they are (true) or lets block routines fit them again
// (false, the setting at load).
void HoldBlocks(bool hold);

}  // namespace brindle::proclibs
