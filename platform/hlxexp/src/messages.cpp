#include "hlxexp/messages.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "hlxexp/session.h"

namespace hlx {
namespace {

struct Store {
  std::vector<Message> messages;
  // Every report, held ones too, in order (for the reasons since a mark).
  std::vector<std::pair<Severity, std::string>> reports;
  std::map<std::tuple<int, std::string, std::string>, std::size_t> index;
  // The reporters counted of each message of ReportOnceEach.
  std::set<std::tuple<int, std::string, std::string, std::string>> reporters;
  // What each open hold keeps, innermost last.
  std::vector<std::vector<Message>> held;
  const MessageSource* source = nullptr;
};

Store& TheStore() {
  static Store store;
  return store;
}

// A message whose count is 0 is one counted once for its reporter
// (ReportOnceEach).
void Add(Store& s, Message m) {
  if (!s.held.empty()) {
    s.held.back().push_back(std::move(m));
    return;
  }
  if (!m.reporter.empty()) {
    const bool first = s.reporters.emplace(static_cast<int>(m.severity), m.source, m.text, m.reporter).second;
    m.count = first ? 1 : 0;
    m.reporter.clear();
  }
  auto key = std::make_tuple(static_cast<int>(m.severity), m.source, m.text);
  auto [at, added] = s.index.emplace(std::move(key), s.messages.size());
  if (added) {
    m.count = std::max(m.count, 1);
    s.messages.push_back(std::move(m));
  } else {
    s.messages[at->second].count += m.count;
  }
}

}  // namespace

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Note: return "note";
    case Severity::Warning: return "warning";
    case Severity::Error: return "error";
  }
  return "note";
}

void Report(Severity severity, const std::string& source, const std::string& text) {
  Store& s = TheStore();
  s.reports.emplace_back(severity, text);
  Add(s, Message{severity, source, text, 1, {}, {}});
}

void ReportOnceEach(Severity severity, const std::string& source, const std::string& text,
                    const std::string& reporter, const std::string& counted) {
  Store& s = TheStore();
  s.reports.emplace_back(severity, text);
  Add(s, Message{severity, source, text, 0, reporter.empty() ? " " : reporter, counted});
}

void ReportHere(Severity severity, const std::string& text) { Report(severity, CurrentSource(), text); }

std::vector<Message> Messages() { return TheStore().messages; }

void ClearMessages() {
  Store& s = TheStore();
  // Their memory goes back too (a check of what a run leaves counts it).
  std::vector<Message>().swap(s.messages);
  std::vector<std::pair<Severity, std::string>>().swap(s.reports);
  s.index.clear();
  s.reporters.clear();
}

std::size_t MessageMark() { return TheStore().reports.size(); }

std::string ReasonsSince(std::size_t mark) {
  const Store& s = TheStore();
  std::string out;
  std::vector<std::string> seen;
  for (std::size_t r = mark; r < s.reports.size(); ++r) {
    const auto& [severity, text] = s.reports[r];
    if (severity == Severity::Note || std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
    seen.push_back(text);
    out += (out.empty() ? "" : "; ") + text;
  }
  return out;
}

MessageSource::MessageSource(const QV_Containable* model, const QV_Containable* top)
    : m_model(model), m_top(top), m_outer(TheStore().source) {
  TheStore().source = this;
}
MessageSource::~MessageSource() { TheStore().source = m_outer; }

std::string CurrentSource() {
  const MessageSource* s = TheStore().source;
  return s != nullptr && s->m_model != nullptr ? Problem::PathOf(s->m_model, s->m_top) : std::string();
}

MessageHold::MessageHold() { TheStore().held.emplace_back(); }
MessageHold::~MessageHold() {
  Store& s = TheStore();
  std::vector<Message> kept = std::move(s.held.back());
  s.held.pop_back();
  if (m_dropped) return;
  for (Message& m : kept) Add(s, std::move(m));
}

int MessagePrintHandler::PrintLine(const char* line) {
  if (m_any) m_text += '\n';
  m_text += line != nullptr ? line : "";
  m_any = true;
  return 0;
}

int MessagePrintHandler::EndMessage(int level) {
  // A call that ends on a continuation has printed no line yet: its text
  // comes with the next call's.
  // The text is taken first: a report that fails (memory short) leaves
  // nothing for the next message to carry.
  if (!m_any) return 0;
  m_any = false;
  ReportHere(level < 0 ? Severity::Warning : Severity::Note, std::exchange(m_text, std::string()));
  return 0;
}

}  // namespace hlx
