// The runner's text escaping: characters' kinds, escapes, long words cut.
#include "escaping.h"

#include <algorithm>
#include <iterator>

namespace hlxrun {

namespace {
struct KindRange {
  char32_t first, last;
  TextKind kind;
};
// Every code point not shown as one column, in ascending ranges.
constexpr KindRange kKinds[] = {
#include "unicode_table.inc"
};

constexpr char kHex[] = "0123456789ABCDEF";

// The digits of c in hexadecimal, at least `least` of them.
std::string Hex(char32_t c, int least) {
  std::string out;
  for (int shift = 28; shift >= 0; shift -= 4)
    if (shift < least * 4 || (c >> shift) != 0) out += kHex[(c >> shift) & 15];
  return out;
}
}  // namespace

std::size_t Decoded(std::string_view text, std::size_t at, char32_t* c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    *c = lead;
    return 1;
  }
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  char32_t value = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(k) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *c = value;
  return length;
}

TextKind KindOf(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return TextKind::shown;  // printable ASCII, most of every text
  const auto* after = std::upper_bound(std::begin(kKinds), std::end(kKinds), c,
                                       [](char32_t v, const KindRange& r) { return v < r.first; });
  if (after == std::begin(kKinds)) return TextKind::shown;
  const KindRange& r = *std::prev(after);
  return c <= r.last ? r.kind : TextKind::shown;
}

const char* HiddenWhat(char32_t c) {
  switch (KindOf(c)) {
    case TextKind::control: return "a control character";
    case TextKind::direction: return "a direction control (a mark, embedding, override or isolate)";
    case TextKind::format: return "an invisible character (a format character)";
    case TextKind::separator: return "a line or paragraph separator";
    case TextKind::space: return "a space other than the blank";
    case TextKind::ignorable: return "an invisible character (one a display ignores)";
    case TextKind::shown:
    case TextKind::combining:
    case TextKind::wide: break;
  }
  return nullptr;
}

std::string CodePoint(char32_t c) { return "U+" + Hex(c, 4); }

namespace {
// Escaped's rule; a command line shown as it is keeps its backslashes.
std::string Escape(std::string_view text, bool backslashes) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length = Decoded(text, at, &c);
    if (length == 0) {
      // A byte that is no UTF-8 (0x9B alone steers some terminals).
      out += "\\x" + Hex(static_cast<unsigned char>(text[at++]), 2);
      continue;
    }
    at += length;
    if (c == '\\') {
      out += backslashes ? "\\\\" : "\\";
    } else if (HiddenWhat(c) == nullptr) {
      out.append(text.substr(at - length, length));
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x80) {
      out += "\\x" + Hex(c, 2);
    } else if (c <= 0xFFFF) {
      out += "\\u" + Hex(c, 4);
    } else {
      out += "\\U" + Hex(c, 8);
    }
  }
  return out;
}
}  // namespace

std::string Escaped(std::string_view text) { return Escape(text, true); }

namespace {
// The characters of text: each UTF-8 sequence one, and each byte that is
// no UTF-8 one (Escaped writes it as one escape); the byte offset after the
// first `most` of them into *end.
std::size_t Characters(std::string_view text, std::size_t most, std::size_t* end) {
  std::size_t count = 0;
  *end = text.size();
  for (std::size_t at = 0; at < text.size(); ++count) {
    if (count == most) *end = at;
    char32_t c = 0;
    const std::size_t length = Decoded(text, at, &c);
    at += length == 0 ? 1 : length;
  }
  return count;
}

// The word cut as Readable cuts it: the punctuation around it (a quote or
// bracket before, a quote, bracket, colon or comma after; two at most each
// side) kept whole, uncounted; the word cut in characters as given, its
// first kEchoLimit shown (each escaped whole), the label its count.
std::string Cut(std::string_view word) {
  constexpr std::size_t kMostPunctuation = 2;
  std::size_t from = 0, to = word.size();
  while (from < kMostPunctuation && from < to && std::string_view("\"'(").find(word[from]) != std::string_view::npos)
    ++from;
  while (word.size() - to < kMostPunctuation && to > from &&
         std::string_view("\"'),:;").find(word[to - 1]) != std::string_view::npos)
    --to;
  const std::string_view core = word.substr(from, to - from);
  std::size_t end = 0;
  const std::size_t characters = Characters(core, kEchoLimit, &end);
  if (characters <= kEchoLimit) return Escaped(word);
  return Escaped(word.substr(0, from)) + Escaped(core.substr(0, end)) + "... (" + std::to_string(characters) +
         " characters)" + Escaped(word.substr(to));
}

}  // namespace

std::string Readable(const std::string& message) {
  if (const std::size_t asIs = message.find(kShownAsIs); asIs != std::string::npos) {
    return Readable(message.substr(0, asIs)) + Escape(std::string_view(message).substr(asIs + 1), false);
  }
  std::string out;
  out.reserve(message.size() < 4096 ? message.size() : 4096);
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find(' ', start);
    if (end == std::string::npos) end = message.size();
    out += Cut(std::string_view(message).substr(start, end - start));
    if (end < message.size()) out += ' ';
    start = end + 1;
  }
  return out;
}

}  // namespace hlxrun
