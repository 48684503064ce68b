// The parameter blocks of the local routines, by handle.
#include <cmath>
#include <string>
#include <utility>

#include "blocks.h"

namespace brindle::proclibs {
namespace {

std::vector<Block>& Blocks() {
  static std::vector<Block> blocks;
  return blocks;
}

}  // namespace

const Block* FindBlock(double handle) {
  if (!(handle >= 1) || handle != std::floor(handle) || handle > static_cast<double>(Blocks().size())) return nullptr;
  return &Blocks()[static_cast<std::size_t>(handle) - 1];
}

double AddBlock(Block block) {
  Blocks().push_back(std::move(block));
  return static_cast<double>(Blocks().size());
}

}  // namespace brindle::proclibs

extern "C" PROCLIB_API double HlxProcLibRegisterBlock(const char* const* names, int n, double p,
                                                      const double* liquid1, const double* liquid2,
                                                      const double* vapour) try {
  if (names == nullptr || n <= 0 || liquid1 == nullptr || liquid2 == nullptr || vapour == nullptr) return -1;
  std::vector<std::string> list;
  for (int i = 0; i < n; ++i) list.emplace_back(names[i] != nullptr ? names[i] : "");
  brindle::proclibs::Block b;
  if (propsys::System::make(list, b.system) != propsys::Status::ok) return -1;
  b.p = p;
  b.liquid1.assign(liquid1, liquid1 + n);
  b.liquid2.assign(liquid2, liquid2 + n);
  b.vapour.assign(vapour, vapour + n);
  return brindle::proclibs::AddBlock(std::move(b));
} catch (...) {
  return -1;
}
