// Reading the string slots of a routine's argument buffer: a string sits in
// a 40-character field without terminator, padded with blanks (or NULs).
#pragma once

#include <cctype>
#include <string>

#include "routines.h"

namespace brindle::proclibs {

// Field k (from 0) of string input `arg`, trailing blanks and NULs removed.
inline std::string TextInput(const Call& c, int arg, int k = 0) {
  const char* field = c.Slot(arg) + 40 * k;
  std::size_t n = 40;
  while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
  return std::string(field, n);
}

// Whether a text read from a slot is `b`, letters compared ignoring case.
inline bool SameText(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && b[i] == '\0';
}

}  // namespace brindle::proclibs
