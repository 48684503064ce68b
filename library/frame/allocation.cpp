#include "frame/allocation.h"

#include <algorithm>
#include <string>

#include "frame/guard.h"
#include "frame/print.h"
#include "hlxexp/memory.h"

namespace brindle {
void ReportMissingElement(const char* array) noexcept {
  try {
    XjPrint(-1, "Out of memory: an element of array '%s' could not be made\n",
            array != nullptr && *array != '\0' ? array : "(unnamed)");
  } catch (...) {
    // The print handler failed too; the host still learns of the gap from
    // the array (SetDim and the set assignment answer it).
  }
}

// The container is named by its identity, its version after a space where
// the identity has a tab: a message is one line of plain text.
void ReportFailedStep(const char* operation, const char* container) noexcept {
  try {
    std::string name = container != nullptr ? container : "(unnamed)";
    std::replace(name.begin(), name.end(), '\t', ' ');
    XjPrint(-1, "%s of %s failed\n", operation, name.c_str());
  } catch (...) {
  }
}
}  // namespace brindle
