/*
 * Defines the block procedure classes from their row list, plus the damping switch.
 */
#include "procedures/blocks.h"

#include <cctype>

BRINDLE_BLOCK_PROCEDURES(BRINDLE_PROCEDURE_DEFINITIONS)

namespace brindle::proc::blocks {

int DampingSwitch(const char* propdamping) {
  const char off[] = "off";
  if (propdamping == nullptr) return 1;
  // Comparing the terminator too makes "Offset" give 1; shorter text stops at its own end.
  for (int i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(propdamping[i])) != off[i]) return 1;
  return 0;
}

}  // namespace brindle::proc::blocks
