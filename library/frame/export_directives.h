// The exports the Windows linker takes from an object file's directives.
//
// GCC exports an inline member of an exported class only from a file that
// calls it by name, and never the static objects of its body; a member
// reached through its virtual table alone is not exported either. The one
// source file that makes a class with such members names each one here, the
// member and every function-local static of its body with its guard, as
// its mangled name: BRINDLE_EXPORT_DIRECTIVES(entries...), the entries a
// brace list each (LocalStatic), puts the text
// ` -export:"name"` (`,data` for an object) of each into the file's
// .drectve section, which the linker reads and leaves out of the image.
// Elsewhere it makes nothing: the members and their statics are exported
// with their class (frame/api.h).
#pragma once

#include <array>
#include <cstddef>

namespace brindle::exports {

// A function-local static: the class and member that own it, whether the
// member is const, the object's name; the member itself is named once, with
// its first static.
struct LocalStatic {
  const char* owner;
  const char* member;
  bool constMember;
  const char* object;
  bool withMember;
};

constexpr std::size_t Length(const char* s) {
  std::size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

// Appends to `out` at `at` (or only counts, with `out` null).
struct Writer {
  char* out = nullptr;
  std::size_t at = 0;
  constexpr void Put(const char* s) {
    for (std::size_t i = 0; s[i] != '\0'; ++i, ++at)
      if (out != nullptr) out[at] = s[i];
  }
  // A source name as the mangling gives it: its length, then itself.
  constexpr void Name(const char* s) {
    char digits[24] = {};
    std::size_t n = Length(s), k = 0;
    do digits[k++] = static_cast<char>('0' + n % 10);
    while ((n /= 10) != 0);
    char forward[24] = {};
    for (std::size_t i = 0; i < k; ++i) forward[i] = digits[k - 1 - i];
    Put(forward);
    Put(s);
  }
  // _ZN[K]<owner><member>Ev, the member taking no argument.
  constexpr void Member(const LocalStatic& l) {
    Put(l.constMember ? "NK" : "N");
    Name(l.owner);
    Name(l.member);
    Put("Ev");
  }
  constexpr void Entry(const LocalStatic& l) {
    if (l.withMember) {
      Put(" -export:\"_Z");
      Member(l);
      Put("\"");
    }
    for (const char* prefix : {"_ZZ", "_ZGVZ"}) {
      Put(" -export:\"");
      Put(prefix);
      Member(l);
      Put("E");
      Name(l.object);
      Put("\",data");
    }
  }
};

template <std::size_t N>
constexpr std::size_t TextLength(const LocalStatic (&list)[N]) {
  Writer w;
  for (const LocalStatic& l : list) w.Entry(l);
  return w.at;
}

template <std::size_t Size, std::size_t N>
constexpr std::array<char, Size> Text(const LocalStatic (&list)[N]) {
  std::array<char, Size> text{};
  Writer w{text.data()};
  for (const LocalStatic& l : list) w.Entry(l);
  return text;
}

}  // namespace brindle::exports

#if defined(_WIN32) && defined(BRINDLE_BUILD) && !defined(BRINDLE_LINKED_IN)
// One array per file: the section holds the directives and nothing between them.
#  define BRINDLE_EXPORT_DIRECTIVES(...)                                                       \
    constexpr brindle::exports::LocalStatic brindle_local_statics[] = {__VA_ARGS__};           \
    [[gnu::section(".drectve"), gnu::used]] constexpr auto brindle_export_directives =         \
        brindle::exports::Text<brindle::exports::TextLength(brindle_local_statics)>(brindle_local_statics);
#else
#  define BRINDLE_EXPORT_DIRECTIVES(...)
#endif
