// The runner's text: every text it prints or echoes is escaped, so that a
// message is one line and no character hides or reorders what a terminal
// shows; the text output's tables are columns of bounded width, measured in
// the columns a terminal gives the text, so that the text grows with the
// size of its entries and not with their number times the longest of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text_kinds.h"

namespace hlxrun {

// The code point of the UTF-8 sequence at text[at] into *c, and its length
// in bytes; 0 when the bytes there are no UTF-8 (a stray continuation, a
// sequence cut short, an overlong form, a surrogate, past U+10FFFF).
std::size_t Decoded(std::string_view text, std::size_t at, char32_t* c);
// The kind of a code point, by the Unicode data (unicode_table.inc).
TextKind KindOf(char32_t c);
// What a character that is not shown as it is is, as a message names it
// ("a control character"); null for one shown as it is.
const char* HiddenWhat(char32_t c);
// The code point as a message names it: U+200B, U+E0001.
std::string CodePoint(char32_t c);

// The text with its backslashes doubled and every character that is not
// shown as it is (HiddenWhat), and every byte that is no UTF-8, written as
// an escape: \n, \r, \t, \xHH (a control below U+0080, a byte), \uHHHH, or
// \UHHHHHHHH past U+FFFF. A message is one line.
std::string Escaped(std::string_view text);
// The columns a terminal gives the text: a combining mark none, an East
// Asian wide or full-width character two, every other character one.
std::size_t Width(std::string_view text);

// The longest word of a message shown whole (see Readable).
inline constexpr std::size_t kEchoLimit = 100;
// The message with every word (a run of characters without blanks; the
// quotes, brackets, colon or comma around it not counted) longer than
// kEchoLimit cut to its first kEchoLimit characters, followed by
// "... (N characters)", escaped (Escaped). The part after kShownAsIs (a
// command line the message gives to be run as it is) is not cut, and
// escaped but for its backslashes: what a terminal would not show as it
// is (a control or invisible character, a byte that is no UTF-8) is
// still written as its escape.
std::string Readable(const std::string& message);
inline constexpr char kShownAsIs = '\x1E';

// A padded column: at least `least` terminal columns wide (its heading's
// width or more), and as wide as its longest entry up to `most`.
struct Column {
  std::size_t least, most;
};

// A table: each row a lead (its indent, or its number) and a field a
// column, then a last field, unpadded. An entry wider than its column's
// bound stands on a line of its own, and its column is left blank in the
// row: the first column's above the rest of its row, another's below the
// row, indented two more than it. Entries are given as they are printed
// (escaped), and measured by Width.
class Table {
 public:
  explicit Table(std::vector<Column> columns);
  // Widens column to the entry's width, within its bound.
  void Fit(std::size_t column, std::string_view entry);
  // The row's lines, each ended by '\n', without trailing blanks: the lead,
  // each column's field padded to its width, then the last field.
  std::string Row(std::string_view lead, const std::vector<std::string_view>& fields) const;

 private:
  std::vector<Column> columns_;
  std::vector<std::size_t> widths_;
};

}  // namespace hlxrun
