// Reading the non-real arguments of a Fortran-convention call: an integer
// in the first four bytes of its 8-byte unit, a text in a blank-padded
// field of 40 characters.
#pragma once

#include <cstring>
#include <string>

#include "routines.h"

namespace brindle::proclibs {

inline constexpr int kTextWidth = 40;

inline int IntegerInput(const Call& c, int arg) {
  int v = 0;
  std::memcpy(&v, c.Slot(arg), sizeof v);
  return v;
}

// Text `element` of a string argument, without its padding.
inline std::string TextInput(const Call& c, int arg, int element = 0) {
  const char* field = c.Slot(arg) + element * kTextWidth;
  std::size_t n = kTextWidth;
  while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
  return std::string(field, n);
}

// Letters compared ignoring case.
inline bool SameText(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace brindle::proclibs
