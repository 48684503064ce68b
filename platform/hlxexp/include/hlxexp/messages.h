// The host's messages: every note, warning and error that the models, the
// host and the solver give during a run, gathered in one list that the
// runner prints at the end (standard error, and the "messages" of its
// JSON object).
//
// Host rules (stand-in engine):
// - A message has a source (the path of the model it is about, below the
//   instance: "" is the instance itself), a severity and a text. A message
//   equal to one already in the list (same source, severity and text) is
//   not added again: its count grows (ReportOnceEach: once a reporter).
// - Report with no source takes the model whose operation the host is
//   running (MessageSource), if any.
// - A model library's print handler is MessagePrintHandler: the lines of
//   one XjPrint call are one message, a warning for a negative level, else
//   a note.
// - While a MessageHold is open, reports are kept apart; when it closes
//   they are reported as they came, unless Drop discarded them (a trial
//   point of the solver that failed: the solver counts it instead).
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "hlxexp/api.h"
#include "hlxexp/init.h"
#include "hlxexp/value.h"

class QV_Containable;

namespace hlx {

// A number as a message shows it, the one rule for every figure printed.
// - Alone, by default: the shortest text that reads back as the same
//   number ("?" should it not fit).
// - In `digits` significant digits where the caller says how many (a
//   solver's report in 6, a value as given in 15, which undo a round trip
//   through kelvin: 59.228 C, not 59.22800000000001); 17 where 15 round
//   past the largest double.
// - Beside another value (a bound it lies past, the other end of a range):
//   the fewest digits, `digits` at least, that tell it from that value and
//   keep it on its side (1996 beside 1995, not 2e+03); the default where
//   none do.
inline std::string NumberText(double v, int digits = 0, std::optional<double> beside = std::nullopt) {
  char text[40];
  if (beside.has_value()) {
    char other[40];
    for (int d = std::max(digits, 1); d < 17; ++d) {
      std::snprintf(text, sizeof text, "%.*g", d, v);
      std::snprintf(other, sizeof other, "%.*g", d, *beside);
      const double back = std::strtod(text, nullptr);
      if (std::strcmp(text, other) != 0 && (v > *beside ? back > *beside : back < *beside)) return text;
    }
    return NumberText(v);
  }
  if (digits > 0) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (digits >= 15 && std::isfinite(v) && !std::isfinite(std::strtod(text, nullptr)))
      std::snprintf(text, sizeof text, "%.17g", v);
    return text;
  }
  auto [end, status] = std::to_chars(text, text + sizeof text, v);
  return status == std::errc() ? std::string(text, end) : std::string("?");
}

// A value as the runner's output shows it: a set of texts as --set reads
// it ({A, B 2}), anything else as the host prints it (ToText).
inline std::string ShownText(const XJValue& value) {
  if (value.ValueType() != XJValue::kTextSet) return value.ToText();
  std::string members;
  for (int i = 0; i < value.SetSize(); ++i) members += (i == 0 ? "" : ", ") + std::string(value.String(i));
  return "{" + members + "}";
}

enum class Severity { Note, Warning, Error };
// "note", "warning", "error".
HLXEXP_API const char* SeverityName(Severity severity);

struct Message {
  Severity severity;
  std::string source;
  std::string text;
  int count;  // how many times it was reported
  // Of ReportOnceEach: who reported it (counted once each), "" otherwise,
  // and what the count counts ("references"; "" for times).
  std::string reporter = {};
  std::string counted = {};
};

// Adds a message (see the rules above).
HLXEXP_API void Report(Severity severity, const std::string& source, const std::string& text);
inline void Note(const std::string& source, const std::string& text) { Report(Severity::Note, source, text); }
inline void Warn(const std::string& source, const std::string& text) { Report(Severity::Warning, source, text); }
// The same, counted once for each reporter however often each reports it
// (many references that name the same missing structure: one message, its
// count the references', which `counted` names: "references").
HLXEXP_API void ReportOnceEach(Severity severity, const std::string& source, const std::string& text,
                               const std::string& reporter, const std::string& counted);
// The same, at the model whose operation the host is running.
HLXEXP_API void ReportHere(Severity severity, const std::string& text);

// The messages, in the order of their first report. ClearMessages forgets
// them and the reports (a mark taken before is void).
HLXEXP_API std::vector<Message> Messages();
HLXEXP_API void ClearMessages();

// The number of reports so far, and the texts of the warnings and errors
// reported since such a mark ("; " between them, each once), which a host
// error adds as the model's own reason.
HLXEXP_API std::size_t MessageMark();
HLXEXP_API std::string ReasonsSince(std::size_t mark);

// The model whose operation the host runs while it is in scope; scopes nest.
class HLXEXP_API MessageSource {
 public:
  MessageSource(const QV_Containable* model, const QV_Containable* top);
  ~MessageSource();
  MessageSource(const MessageSource&) = delete;
  MessageSource& operator=(const MessageSource&) = delete;

 private:
  const QV_Containable* m_model;
  const QV_Containable* m_top;
  const MessageSource* m_outer;
  friend std::string CurrentSource();
};
// The path of the model in scope ("" for none or the top).
HLXEXP_API std::string CurrentSource();

// Holds the reports made while it is open (see the rules above).
class HLXEXP_API MessageHold {
 public:
  MessageHold();
  ~MessageHold();
  MessageHold(const MessageHold&) = delete;
  MessageHold& operator=(const MessageHold&) = delete;
  // Discards what it holds, and what it will hold.
  void Drop() { m_dropped = true; }

 private:
  bool m_dropped = false;
};

// The host's print handler for a model library: see the rules above.
class HLXEXP_API MessagePrintHandler : public PrintHandler {
 public:
  int PrintLine(const char* line) override;
  int EndMessage(int level) override;

 private:
  std::string m_text;
  bool m_any = false;
};

}  // namespace hlx
