// N variables of one type indexed 1..N, registered as "1" ... "N": what a
// statement-table loop reaches through element access, for models made for
// tests and benchmarks.
#pragma once

#include <string>
#include <vector>

#include "hlxexp/model.h"

namespace brindle::testing {

template <class V, int N>
class VariableBank : public QV_Container {
 public:
  VariableBank() : items(N) {
    for (int i = 0; i < N; ++i)
      items[static_cast<std::size_t>(i)].AddProperty(this, std::to_string(i + 1).c_str(), nullptr, QV_DIRNONE, false);
  }
  VariableBank& operator*() { return *this; }
  V& operator()(int i) { return items[static_cast<std::size_t>(i - 1)]; }
  // The element at i, or null outside 1..N.
  V* Find(int i) { return i >= 1 && i <= N ? &items[static_cast<std::size_t>(i - 1)] : nullptr; }
  std::vector<V> items;
};

}  // namespace brindle::testing
