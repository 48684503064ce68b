// The text output's tables: columns of bounded width, measured in the
// columns a terminal gives the text, so that the text grows with the size
// of its entries and not with their number times the longest of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hlxrun {

// The columns a terminal gives the text: a combining mark none, an East
// Asian wide or full-width character two, every other character one.
std::size_t Width(std::string_view text);

// A padded column: at least `least` terminal columns wide (its heading's
// width or more), and as wide as its longest entry up to `most`.
struct Column {
  std::size_t least, most;
};

// A table: each row a lead (its indent, or its number) and a field a column,
// then a last field, unpadded. An entry wider than its column's bound stands
// on a line of its own (the first column's above its row, another's below it,
// indented two more). Entries are given escaped, and measured by Width.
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
