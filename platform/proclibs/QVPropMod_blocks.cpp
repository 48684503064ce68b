// The parameter blocks of the library "QVPropMod".
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "parameter_blocks.h"

namespace brindle::proclibs {
namespace {

std::map<int, ParameterBlock>& Blocks() {
  static std::map<int, ParameterBlock> blocks;
  return blocks;
}
int next = 1;

}  // namespace

int RegisterBlock(ParameterBlock block) try {
  if (next <= 0) return -1;
  const int handle = next++;
  Blocks().emplace(handle, std::move(block));
  return handle;
} catch (...) {
  return -1;
}

const ParameterBlock* FindBlock(double handle) {
  if (!std::isfinite(handle) || handle != std::floor(handle) || handle < 1 || handle >= next) return nullptr;
  auto it = Blocks().find(static_cast<int>(handle));
  return it == Blocks().end() ? nullptr : &it->second;
}

void ClearBlocks() { Blocks().clear(); }

}  // namespace brindle::proclibs

extern "C" PROCLIB_API double HlxPropModRegisterBlock(const HlxPropModBlock* b) try {
  using namespace brindle::proclibs;
  if (b == nullptr || b->components == nullptr || b->componentCount <= 0 || !std::isfinite(b->t) ||
      !std::isfinite(b->p))
    return -1;
  std::vector<std::string> names;
  for (int i = 0; i < b->componentCount; ++i) names.emplace_back(b->components[i] != nullptr ? b->components[i] : "");
  ParameterBlock block;
  if (propsys::System::make(names, block.system) != propsys::Status::ok) return -1;
  block.t = b->t;
  block.p = b->p;
  auto copy = [&](const double* from, std::vector<double>& to) {
    if (from != nullptr) to.assign(from, from + b->componentCount);
  };
  copy(b->liquid1, block.liquid[0]);
  copy(b->liquid2, block.liquid[1]);
  copy(b->vapour, block.vapour);
  block.freeWater = b->freeWater != 0;
  return RegisterBlock(std::move(block));
} catch (...) {
  return -1;
}

extern "C" PROCLIB_API void HlxPropModClearBlocks(void) { brindle::proclibs::ClearBlocks(); }
