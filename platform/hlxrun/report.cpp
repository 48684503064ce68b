// The run's messages, each escaped here as it leaves for standard error or JSON.
#include "report.h"

#include <cstdio>
#include <vector>

#include "checks.h"
#include "escaping.h"
#include "hlxexp/messages.h"

namespace hlxrun {
namespace {
std::size_t g_written = 0;

std::string RawSourceOf(const hlx::Message& m, const std::string& type) { return m.source.empty() ? type : m.source; }
std::string SourceOf(const hlx::Message& m, const std::string& type) { return Readable(RawSourceOf(m, type)); }

// The text without a leading "SOURCE: " repeating its source, its elements
// missed at an empty key named, on one line, its inputs cut (Readable).
std::string TextOf(const hlx::Message& m, const std::string& type) {
  const std::string prefix = RawSourceOf(m, type) + ": ";
  return Readable(KeysNamed(m.text.compare(0, prefix.size(), prefix) == 0 ? m.text.substr(prefix.size()) : m.text));
}

// Whether the message is a warning that the error states already: a
// model's reason for refusing, which the host's error quotes, or a model's
// word that a step failed ("SetDims of Model X failed") where the error is
// the host's refusal of that step ("SetDims: ...") or of the budget, which
// made the step fail. Where the memory ran short, that is the cause of a
// step that failed, and a model's word that it could not make something
// ("Out of memory: ...") is the error's.
bool InError(const hlx::Message& m, const std::string& error) {
  if (error.empty() || m.severity == hlx::Severity::Note) return false;
  const bool memory = error.find(kMemoryRanShort) != std::string::npos;
  if (error.find(Readable(KeysNamed(m.text))) != std::string::npos || (memory && m.text.starts_with("Out of memory")))
    return true;
  const std::size_t of = m.text.find(" of ");
  const std::string failed = " failed";
  if (of == std::string::npos || m.text.size() < failed.size() ||
      m.text.compare(m.text.size() - failed.size(), failed.size(), failed) != 0)
    return false;
  const std::string step = m.text.substr(0, of);
  return memory || error.starts_with(step + ":") || error.starts_with(step + " of ") ||
         error.find("over the budget of") != std::string::npos;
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
    if (m.count > 1) std::fprintf(stderr, " (%d %s)", m.count, m.counted.empty() ? "times" : Readable(m.counted).c_str());
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
}

}  // namespace hlxrun
