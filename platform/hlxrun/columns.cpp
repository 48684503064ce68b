#include "columns.h"

#include <algorithm>
#include <utility>

namespace hlxrun {
namespace {
// The line ended, its trailing blanks off; nothing when it is blank.
void EndLine(std::string& line, std::string& out) {
  line.erase(line.find_last_not_of(' ') + 1);
  if (!line.empty()) out += line + '\n';
  line.clear();
}
}  // namespace

Table::Table(std::vector<Column> columns) : columns_(std::move(columns)) {
  for (const Column& c : columns_) widths_.push_back(c.least);
}

void Table::Fit(std::size_t column, std::string_view entry) {
  if (entry.size() <= columns_[column].most) widths_[column] = std::max(widths_[column], entry.size());
}

std::string Table::Row(std::string_view lead, const std::vector<std::string_view>& fields) const {
  std::string out, line(lead), below;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view field = fields[i];
    if (i >= widths_.size()) {
      line += field;
      continue;
    }
    if (field.size() <= widths_[i]) {
      line.append(field).append(widths_[i] - field.size() + 1, ' ');
      continue;
    }
    if (i == 0) {
      line += field;
      EndLine(line, out);
      line.assign(lead.size(), ' ');
    } else {
      below.append(lead.size() + 2, ' ').append(field) += '\n';
    }
    line.append(widths_[i] + 1, ' ');
  }
  EndLine(line, out);
  return out + below;
}

}  // namespace hlxrun
