// XjPrint: the library's only way to emit a message.
//
// XjPrint(level, format, &value, ...) builds the text line by line in a
// static 256-character buffer, kept from call to call, and hands each
// finished line to the print handler in use or, without one, writes it to
// standard output (with "Error: " first when the level is negative). Every
// argument is an address: of the int, short, 64-bit integer, character,
// 16-bit character or double to convert, the text itself for "s", the value
// printed for "p".
//
// The format language is the library's own, read from left to right:
// - "\n" (a backslash and the letter n) and a newline character end the
//   line; "%%" is one "%";
// - a directive is "%", flags of "-+0 #", a width of at most 512, a
//   precision "." digits, a size ("h", "l", "L" or "I64") and a type letter
//   of "cdiouxXfeEgGps&"; at most 63 characters from "%" to the type letter;
// - "%&" prints nothing and takes no argument: when nothing follows it, the
//   line stays in the buffer and the next call continues it.
// A faulty directive does not fail the call: a marker beginning
// "BAD FORMATTING" stands in its place, and the directive and the rest of
// the format follow as plain text.
//
// Conversions, whatever the machine's C library does with the same letters:
// - "I64" reads a 64-bit integer; "l" and "L" with d, i, o, u, x, X read an
//   int; "h" with them reads a short and prints it as one; with e, E, f, g,
//   G, c, s and p the size changes nothing except that "lc", "Lc", "ls" and
//   "Ls" read 16-bit characters;
// - a 16-bit character below 256 is written as that one byte; any other
//   cannot be written and marks the directive "check format string";
// - the converted text must fit the scratch buffer (width + 20 characters,
//   60 without a width, the length of a text plus one); a conversion that
//   does not fit, or that gives nothing (except an empty text or the zero
//   character) marks the directive "check format string";
// - "p" prints the address in the C library's own way.
#pragma once

#include <cstddef>

#include "frame/api.h"

namespace brindle {

// format is never null. Returns 0; the result carries no meaning.
//
// Exported beside the surface: the statement tables a client's containers
// instantiate (frame/equations/protocol.h) and its models' reports call it,
// so that their messages reach the host as the library's do.
BRINDLE_API int XjPrint(int level, const char* format, ...);

// One conversion as the bounded write receives it: the directive spelled
// for the C library, and the value it converts.
struct PrintConversion {
  enum class Kind { Integer, Integer64, Real, Text, Address };
  const char* directive;
  Kind kind;
  union {
    int integer;
    long long integer64;
    double real;
    const char* text;
    const void* address;
  };
};

// The bounded formatted write of one conversion into buffer (capacity
// characters, terminating zero included). Returns the length of the whole
// converted text, which may exceed capacity - 1, or a negative number.
using PrintBoundedWrite = int (*)(char* buffer, std::size_t capacity, const PrintConversion& conversion);

// Replaces the bounded write (null puts the C library's back) and returns
// the one in use before. Tests use it to make a conversion throw.
PrintBoundedWrite SetPrintBoundedWrite(PrintBoundedWrite write);

}  // namespace brindle
