// The text output's tables: columns of bounded width in terminal columns,
// so the text grows with its entries' size, not their number times the longest.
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

// A table: each row a lead (indent or number), a field a column, a last
// field unpadded. An entry wider than its bound stands on its own line (the
// first column's above its row, another's below, two more in); entries come
// escaped, measured by Width.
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
