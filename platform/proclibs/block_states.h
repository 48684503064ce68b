// The reference state of a parameter block as the local routines read it.
// A block routine's inputs (Block::state) begin with temperature (C) and
// pressure (bar) and go on with the phase compositions it was given, n
// values each, in the order of its argument list; the table below names
// them per block routine, and which blocks cover free water (the list's
// water alone).
#pragma once

#include <cstring>
#include <span>

#include "blocks.h"

namespace brindle::proclibs {

struct BlockState {
  double t = 0, p = 0;
  std::span<const double> liquid[2], vapour;  // empty where not covered
  bool freeWater = false;
};

// The state of block b; false for a block routine not in the table or a
// state too short for its compositions.
inline bool ReadBlockState(const Block& b, BlockState& s) {
  // Compositions after T and P: '1' and '2' the liquids, 'V' the vapour.
  struct Kind {
    const char* routine;
    const char* phases;
    bool freeWater;
  };
  static constexpr Kind kinds[] = {
      {"XJ55IF_gpl2pf", "1V", false},  {"XJ55IF_gpl2pw", "1V", true},   {"XJ55IF_gpl3pf", "12V", false},
      {"XJ55IF_gpl3pfkc", "12V", false}, {"XJ55IF_gpllpr", "1", false},  {"XJ55IF_gpllsp", "1", false},
      {"XJ55IF_gplvpr", "V", false},   {"XJ55IF_gplvsp", "V", false},   {"XJ55IF_gplwpr", "", true},
      {"XJ55IF_gplwsp", "", true},     {"XJ55IF_gpllwe", "1", true},    {"XJ55IF_gpllle", "12", false},
      {"XJ55IF_gplllekc", "12", false},
  };
  const std::size_t n = b.system.size();
  for (const Kind& k : kinds) {
    if (b.kind != k.routine) continue;
    const std::size_t phases = std::strlen(k.phases);
    if (b.state.size() < 2 + phases * n) return false;
    s = BlockState{b.state[0], b.state[1], {}, {}, k.freeWater};
    for (std::size_t i = 0; i < phases; ++i) {
      const std::span<const double> x(b.state.data() + 2 + i * n, n);
      if (k.phases[i] == 'V')
        s.vapour = x;
      else
        s.liquid[k.phases[i] - '1'] = x;
    }
    return true;
  }
  return false;
}

}  // namespace brindle::proclibs
