// The runner's text escaping: each character's kind (by the Unicode data),
// a message written as one line that no character hides or reorders, and
// long echoed words cut to a readable length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text_kinds.h"

namespace hlxrun {

// The code point of the UTF-8 sequence at text[at] into *c, and its length
// in bytes; 0 when the bytes there are no UTF-8 (a stray continuation, a
// sequence cut short, an overlong form, a surrogate, past U+10FFFF).
std::size_t Decoded(std::string_view text, std::size_t at, char32_t* c);
// The kind of a code point, by the Unicode data (unicode_table.inc).
TextKind KindOf(char32_t c);
// What a character not shown as it is is ("a control character"); else null.
const char* HiddenWhat(char32_t c);
// The code point as a message names it: U+200B, U+E0001.
std::string CodePoint(char32_t c);

// The text, one line, its backslashes doubled and each character not shown
// as it is (HiddenWhat) or byte no UTF-8 an escape: \n, \r, \t, \xHH (a
// control below U+0080, a byte), \uHHHH, or \UHHHHHHHH past U+FFFF.
std::string Escaped(std::string_view text);

// The longest word of a message shown whole (see Readable).
inline constexpr std::size_t kEchoLimit = 100;
// The message escaped (Escaped), each word (quotes, brackets, colon or
// comma around it not counted) past kEchoLimit cut to that many characters
// and "... (N characters)". After kShownAsIs (a command line to run as it
// is): not cut, and escaped but for its backslashes.
std::string Readable(const std::string& message);
inline constexpr char kShownAsIs = '\x1E';

}  // namespace hlxrun
