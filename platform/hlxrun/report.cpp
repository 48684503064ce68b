#include "report.h"

#include <cstdio>
#include <vector>

#include "checks.h"
#include "hlxexp/messages.h"

namespace hlxrun {
namespace {
std::size_t g_written = 0;

std::string SourceOf(const hlx::Message& m, const std::string& type) { return m.source.empty() ? type : m.source; }

// The text without a leading "SOURCE: " that repeats its source, its
// elements missed at an empty key named as the errors name them, on one
// line.
std::string TextOf(const hlx::Message& m, const std::string& type) {
  const std::string prefix = SourceOf(m, type) + ": ";
  return Escaped(KeysNamed(m.text.compare(0, prefix.size(), prefix) == 0 ? m.text.substr(prefix.size()) : m.text));
}

// Whether the message is a warning that the error states already (a
// model's reason for refusing, which the host's error quotes).
bool InError(const hlx::Message& m, const std::string& error) {
  return !error.empty() && m.severity != hlx::Severity::Note && error.find(Escaped(KeysNamed(m.text))) != std::string::npos;
}
}  // namespace

nlohmann::ordered_json MessagesJson(const std::string& type, const std::string& error) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const hlx::Message& m : hlx::Messages())
    if (!InError(m, error))
      out.push_back({{"source", SourceOf(m, type)},
                     {"severity", hlx::SeverityName(m.severity)},
                     {"text", TextOf(m, type)},
                     {"count", m.count}});
  return out;
}

void WriteMessages(const std::string& type, const std::string& error) {
  const std::vector<hlx::Message> messages = hlx::Messages();
  for (; g_written < messages.size(); ++g_written) {
    const hlx::Message& m = messages[g_written];
    if (InError(m, error)) continue;
    std::fprintf(stderr, "%s: %s: %s", SourceOf(m, type).c_str(), hlx::SeverityName(m.severity),
                 TextOf(m, type).c_str());
    if (m.count > 1) std::fprintf(stderr, " (%d times)", m.count);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
}

}  // namespace hlxrun
