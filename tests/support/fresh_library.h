// A copy of the built shared library loaded under a name of its own, so that
// a test sees the library exactly as a host does right after loading it:
// with its static state as at load.
#pragma once

#include <memory>
#include <string>

#include "hlxexp/session.h"

namespace brindle::testing {

// Closes a fresh copy and removes its file: a sweep loads hundreds of
// copies, which would otherwise fill the disk before the process ends.
struct CloseFreshCopy {
  void operator()(hlx::Library* library) const;
};
using FreshLibraryPtr = std::unique_ptr<hlx::Library, CloseFreshCopy>;

FreshLibraryPtr LoadFreshLibrary();

template <class F>
F Export(const hlx::Library& library, const char* name) {
  return reinterpret_cast<F>(library.Symbol(name));
}

}  // namespace brindle::testing
