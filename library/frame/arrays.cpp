#include "frame/arrays.h"

#include "frame/print.h"

namespace brindle {
namespace {
const char* Named(const char* array) { return array != nullptr && *array != '\0' ? array : "(unnamed)"; }
}  // namespace

void ReportMissingLookup(const char* array, const char* key) noexcept {
  try {
    XjPrint(-1, "Array '%s' has no element (%s)\n", Named(array), key != nullptr ? key : "");
  } catch (...) {
    // The print handler failed; the array still counts the miss.
  }
}

void ReportNoInertElement(const char* array) noexcept {
  try {
    XjPrint(-1, "Out of memory: array '%s' has no element to answer for a missing one\n", Named(array));
  } catch (...) {
  }
}
}  // namespace brindle
