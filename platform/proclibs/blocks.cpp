/*
 * Keeps the blocks in one list that only grows, so a handle, the block's position plus one, stays
 * good once given. StoreBlock looks for a match before it appends, and FindBlock reverses the
 * numbering.
 */
#include "blocks.h"

#include <cmath>
#include <deque>

#include "hlxexp/type.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

// Appending to a deque moves no element, so pointers from FindBlock survive later additions.
std::deque<Block>& Blocks() {
  static std::deque<Block> blocks;
  return blocks;
}
bool held = false;

}  // namespace

double StoreBlock(const char* kind, const std::vector<double>& state, const BlockPhases& phases, bool refit) {
  const propsys::System* system = CurrentSystem();
  if (system == nullptr || kind == nullptr) return 0.0;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < system->size(); ++i) names.push_back(system->component(i).name);
  auto& blocks = Blocks();
  for (std::size_t h = 0; h < blocks.size(); ++h) {
    Block& b = blocks[h];
    if (b.kind != kind || b.components.size() != names.size()) continue;
    bool same = true;
    // Position counts: the same names in another order make a separate block.
    for (std::size_t i = 0; i < names.size() && same; ++i) same = hlx_stricmp(b.components[i].c_str(), names[i].c_str()) == 0;
    if (!same) continue;
    if (held || !refit) return static_cast<double>(h + 1);
    b.state = state;
    b.phases = phases;
    return static_cast<double>(h + 1);
  }
  blocks.push_back(Block{kind, names, *system, state, phases});
  return static_cast<double>(blocks.size());
}

const Block* FindBlock(double h) {
  auto& blocks = Blocks();
  // These tests must precede the cast, since converting a NaN or an out-of-range value to an
  // integer is undefined.
  if (!(h >= 1.0) || h != std::floor(h) || h > static_cast<double>(blocks.size())) return nullptr;
  return &blocks[static_cast<std::size_t>(h) - 1];
}

void HoldBlocks(bool hold) { held = hold; }

}  // namespace brindle::proclibs
