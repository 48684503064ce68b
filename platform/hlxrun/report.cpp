#include "report.h"

#include <cstdio>
#include <vector>

#include "hlxexp/messages.h"

namespace hlxrun {
namespace {
std::size_t g_written = 0;

std::string SourceOf(const hlx::Message& m, const std::string& type) { return m.source.empty() ? type : m.source; }
}  // namespace

nlohmann::ordered_json MessagesJson(const std::string& type) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const hlx::Message& m : hlx::Messages())
    out.push_back({{"source", SourceOf(m, type)},
                   {"severity", hlx::SeverityName(m.severity)},
                   {"text", m.text},
                   {"count", m.count}});
  return out;
}

void WriteMessages(const std::string& type) {
  const std::vector<hlx::Message> messages = hlx::Messages();
  for (; g_written < messages.size(); ++g_written) {
    const hlx::Message& m = messages[g_written];
    std::fprintf(stderr, "%s: %s: %s", SourceOf(m, type).c_str(), hlx::SeverityName(m.severity), m.text.c_str());
    if (m.count > 1) std::fprintf(stderr, " (%d times)", m.count);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
}

}  // namespace hlxrun
