// The text output's tables: columns of bounded width, in terminal columns.
#include "columns.h"

#include <algorithm>
#include <utility>

#include "escaping.h"

namespace hlxrun {

std::size_t Width(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length = Decoded(text, at, &c);
    // A byte that starts no UTF-8 sequence is stepped over alone and takes one column, so the loop
    // still advances.
    at += length == 0 ? 1 : length;
    const TextKind kind = length == 0 ? TextKind::shown : KindOf(c);
    width += kind == TextKind::combining ? 0 : kind == TextKind::wide ? 2 : 1;
  }
  return width;
}

namespace {
// The line ended, its trailing blanks off; nothing when it is blank.
void EndLine(std::string& line, std::string& out) {
  // For a line of blanks only, npos + 1 wraps to 0 and everything is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  if (!line.empty()) out += line + '\n';
  line.clear();
}
}  // namespace

Table::Table(std::vector<Column> columns) : columns_(std::move(columns)) {
  for (const Column& c : columns_) widths_.push_back(c.least);
}

void Table::Fit(std::size_t column, std::string_view entry) {
  // An entry past `most` leaves the width as it was instead of raising it to `most`; Row then
  // gives that entry its own line.
  if (const std::size_t width = Width(entry); width <= columns_[column].most)
    widths_[column] = std::max(widths_[column], width);
}

// Fields are measured against the widths reached so far, so Fit has to see a column's entries
// before the first Row.
std::string Table::Row(std::string_view lead, const std::vector<std::string_view>& fields) const {
  std::string out, line(lead), below;
  const std::size_t indent = Width(lead);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view field = fields[i];
    if (i >= widths_.size()) {
      line += field;
      continue;
    }
    if (const std::size_t width = Width(field); width <= widths_[i]) {
      // The extra blank parts the columns: 3 columns of text in a width of 8 get 6 blanks.
      line.append(field).append(widths_[i] - width + 1, ' ');
      continue;
    }
    if (i == 0) {
      line += field;
      EndLine(line, out);
      line.assign(indent, ' ');
    } else {
      below.append(indent + 2, ' ').append(field) += '\n';
    }
    // A blank cell stands in for the field moved out, keeping later columns aligned.
    line.append(widths_[i] + 1, ' ');
  }
  EndLine(line, out);
  return out + below;
}

}  // namespace hlxrun
