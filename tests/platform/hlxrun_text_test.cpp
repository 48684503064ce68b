// The runner's text: the escapes of what a terminal would not show as it is,
// the widths a terminal gives a text, the cut of a long word and the columns
// of the text tables at their bounds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

// ICU first: the kinds' header then gives the kind of a code point by its
// Unicode properties, which the table is checked against.
#if defined(BRINDLE_HAVE_ICU)
#include <unicode/uchar.h>
#endif
#include "columns.h"
#include "escaping.h"
#include "hlxexp/messages.h"
#include "report.h"

namespace {

using hlxrun::Escaped;
using hlxrun::Table;
using hlxrun::Width;

// The UTF-8 of a code point.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Each character a display hides or that steers it is escaped, by the
// length of its code point: the ends of each range of the invisible ones,
// the controls, format characters and separators; a backslash is doubled,
// so that a typed "\u202E" reads apart from the character.
TEST(HlxrunText, EscapesWhatADisplayHidesAndDoublesABackslash) {
  const struct {
    char32_t c;
    const char* shown;
  } hidden[] = {
      {0x0000, "\\x00"},       {0x001B, "\\x1B"},       {0x007F, "\\x7F"},       {0x0085, "\\u0085"},
      {0x00A0, "\\u00A0"},     {0x00AD, "\\u00AD"},     {0x034F, "\\u034F"},     {0x061C, "\\u061C"},
      {0x115F, "\\u115F"},     {0x1160, "\\u1160"},     {0x180E, "\\u180E"},     {0x200B, "\\u200B"},
      {0x2028, "\\u2028"},     {0x2029, "\\u2029"},     {0x202E, "\\u202E"},     {0x206A, "\\u206A"},
      {0x206F, "\\u206F"},     {0x3000, "\\u3000"},     {0x3164, "\\u3164"},     {0xFE00, "\\uFE00"},
      {0xFE0F, "\\uFE0F"},     {0xFEFF, "\\uFEFF"},     {0xE0000, "\\U000E0000"}, {0xE0001, "\\U000E0001"},
      {0xE007F, "\\U000E007F"}, {0xE0100, "\\U000E0100"}, {0xE01EF, "\\U000E01EF"},
  };
  for (const auto& h : hidden) {
    SCOPED_TRACE(hlxrun::CodePoint(h.c));
    EXPECT_EQ(Escaped("A" + Utf8(h.c) + "B"), std::string("A") + h.shown + "B");
    EXPECT_NE(hlxrun::HiddenWhat(h.c), nullptr);
  }
  EXPECT_EQ(Escaped("a\tb\nc\rd"), "a\\tb\\nc\\rd");
  // Letters, marks, wide characters and those just past a hidden range
  // show as they are.
  for (const char32_t c : {0x00C4, 0x00E9, 0x0301, 0x1161, 0x3042, 0x6C34, 0xFE10, 0x1F600, 0x10FFFD}) {
    SCOPED_TRACE(hlxrun::CodePoint(c));
    EXPECT_EQ(Escaped(Utf8(c)), Utf8(c));
    EXPECT_EQ(hlxrun::HiddenWhat(c), nullptr);
  }
  EXPECT_EQ(Escaped("C:\\tmp"), "C:\\\\tmp");
  EXPECT_EQ(Escaped("\\u202E"), "\\\\u202E");
  EXPECT_NE(Escaped("\\u202E"), Escaped(Utf8(0x202E)));
  EXPECT_EQ(Escaped("A\xff" "B"), "A\\xFFB");
  EXPECT_EQ(hlxrun::CodePoint(0x200B), "U+200B");
  EXPECT_EQ(hlxrun::CodePoint(0xE0001), "U+E0001");
}

#if defined(BRINDLE_HAVE_ICU)
// The Unicode version the runner's table was written from, as its first
// lines name it ("(Unicode 15.0)"); "" when they name none.
std::string TableUnicodeVersion() {
  std::ifstream in(BRINDLE_UNICODE_TABLE);
  std::string head, line;
  for (int n = 0; n < 2 && std::getline(in, line); ++n) head += line;
  const std::size_t at = head.find("(Unicode ");
  if (at == std::string::npos) return "";
  const std::size_t from = at + 9, to = head.find(')', from);
  return to == std::string::npos ? "" : head.substr(from, to - from);
}

// The table the runner carries is the Unicode data's, at every code point.
// Compared where this machine's ICU has the Unicode version the table was
// written from: another version differs by its new characters, not by a
// fault of the table.
TEST(HlxrunText, TheTableOfCharactersIsTheUnicodeDatas) {
  const std::string table = TableUnicodeVersion();
  ASSERT_FALSE(table.empty()) << BRINDLE_UNICODE_TABLE << " names no Unicode version in its first lines";
  if (table != U_UNICODE_VERSION)
    GTEST_SKIP() << "the table was written from Unicode " << table << ", this machine's ICU has Unicode "
                 << U_UNICODE_VERSION << "; cmake --build BUILD --target hlxrun_unicode_table_update writes it anew";
  int differ = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (hlxrun::KindOf(static_cast<char32_t>(c)) != hlxrun::KindFromUnicode(c) && ++differ <= 5)
      ADD_FAILURE() << hlxrun::CodePoint(static_cast<char32_t>(c)) << ": "
                    << hlxrun::TextKindName(hlxrun::KindOf(static_cast<char32_t>(c))) << ", the data says "
                    << hlxrun::TextKindName(hlxrun::KindFromUnicode(c))
                    << " (cmake --build BUILD --target hlxrun_unicode_table_update writes the table anew)";
  }
  EXPECT_EQ(differ, 0);
}
#endif

// A terminal gives a letter one column whatever its bytes, a combining mark
// none, a wide character two.
TEST(HlxrunText, MeasuresATextInTerminalColumns) {
  EXPECT_EQ(Width("ABC"), 3u);
  EXPECT_EQ(Width(Utf8(0x00C4) + Utf8(0x00D6) + Utf8(0x00DC)), 3u);       // ÄÖÜ, six bytes
  EXPECT_EQ(Width("e" + Utf8(0x0301) + "x"), 2u);                         // é as e and its accent
  EXPECT_EQ(Width(Utf8(0x6C34) + Utf8(0x7D20) + "1"), 5u);                // two wide, one narrow
  EXPECT_EQ(Width(Utf8(0x1F600)), 2u);
  EXPECT_EQ(Width(""), 0u);
}

// A long word is counted and cut in characters as given, whatever their
// bytes or escapes: a letter of two bytes is one, a character shown as an
// escape is one and is shown whole.
TEST(HlxrunText, CutsALongWordAtItsCharacters) {
  std::string accents;
  for (int i = 0; i < 60; ++i) accents += Utf8(0x00E9);  // 120 bytes, 60 characters
  EXPECT_EQ(hlxrun::Readable(accents), accents);
  std::string more;
  for (int i = 0; i < 103; ++i) more += Utf8(0x00E9);
  EXPECT_EQ(hlxrun::Readable("'" + more + "'"), "'" + more.substr(0, 200) + "... (103 characters)'");
  const std::string past = std::string(92, 'A') + Utf8(0xE0001) + std::string(10, 'B');
  EXPECT_EQ(hlxrun::Readable(past), std::string(92, 'A') + "\\U000E0001" + std::string(7, 'B') + "... (103 characters)");
  const std::string slash = std::string(99, 'A') + "\\" + std::string(10, 'B');
  EXPECT_EQ(hlxrun::Readable(slash), std::string(99, 'A') + "\\\\... (110 characters)");
  const std::string fits = std::string(99, 'A') + "\\";
  EXPECT_EQ(hlxrun::Readable(fits), std::string(99, 'A') + "\\\\");
  const std::string bytes = std::string(100, 'A') + "\xFF";
  EXPECT_EQ(hlxrun::Readable(bytes), std::string(100, 'A') + "... (101 characters)");
}

// A command line a message gives to be run (after kShownAsIs) stays as it
// is: no word cut, no backslash doubled; only what a terminal would not
// show as it is (a control or invisible character, a byte that is no
// UTF-8, as a user's value may carry) is written as its escape. The words
// before it are cut as ever.
TEST(HlxrunText, ShowsACommandLineAsItIs) {
  const std::string word = std::string(120, 'A'), command = "hlxrun X --set 'Y=" + std::string(110, 'B') + "'\\z";
  EXPECT_EQ(hlxrun::Readable(word + " run:" + hlxrun::kShownAsIs + command + "\x01"),
            std::string(100, 'A') + "... (120 characters) run:" + command + "\\x01");
  EXPECT_EQ(hlxrun::Readable(std::string("run:") + hlxrun::kShownAsIs + "W=\x9b\xe2\x80\x8b\xc3\xa9"),
            "run:W=\\x9B\\u200B\xc3\xa9");
}

// The columns at their bounds: an entry one under and exactly at its
// column's bound widens the column to it; one over stands on a line of its
// own (the first column's above its row, another's below it), widening
// nothing. The first column holds paths and names, the second values.
TEST(HlxrunText, ColumnsAtTheirBounds) {
  const auto table = [](const std::string& name, const std::string& value) {
    Table t({{4, 8}, {3, 6}});
    t.Fit(0, name);
    t.Fit(1, value);
    t.Fit(0, "N");
    t.Fit(1, "V");
    return t.Row("  ", {name, value, "end"}) + t.Row("  ", {"N", "V", "end"});
  };
  // One under.
  EXPECT_EQ(table("ABCDEFG", "12345"),
            "  ABCDEFG 12345 end\n"
            "  N       V     end\n");
  // Exactly.
  EXPECT_EQ(table("ABCDEFGH", "123456"),
            "  ABCDEFGH 123456 end\n"
            "  N        V      end\n");
  // One over: the columns keep their least widths, 4 and 3.
  EXPECT_EQ(table("ABCDEFGHI", "1234567"),
            "  ABCDEFGHI\n"
            "           end\n"
            "    1234567\n"
            "  N    V   end\n");
  // Over in the second column alone.
  EXPECT_EQ(table("AB", "1234567"),
            "  AB       end\n"
            "    1234567\n"
            "  N    V   end\n");
}

// Names and values of non-ASCII letters take the columns their characters
// take: eight letters of two bytes each fit a column of eight, and the
// rows below stay aligned; wide characters count two.
TEST(HlxrunText, ColumnsOfNonAsciiNames) {
  const std::string umlauts = Utf8(0x00C4) + Utf8(0x00D6) + Utf8(0x00DC) + Utf8(0x00DF) + Utf8(0x00E9) +
                              Utf8(0x00E8) + Utf8(0x00E7) + Utf8(0x00F1);  // eight letters, sixteen bytes
  const std::string water = Utf8(0x6C34) + Utf8(0x7D20);                   // two wide characters, four columns
  Table t({{4, 8}, {3, 6}});
  for (const std::string& name : {umlauts, water, std::string("N")}) t.Fit(0, name);
  t.Fit(1, "e" + Utf8(0x0301) + "t" + Utf8(0x00E9));  // three columns
  EXPECT_EQ(t.Row("  ", {umlauts, "1", "end"}), "  " + umlauts + " 1   end\n");
  EXPECT_EQ(t.Row("  ", {water, "e" + Utf8(0x0301) + "t" + Utf8(0x00E9), "end"}),
            "  " + water + "     " + "e" + Utf8(0x0301) + "t" + Utf8(0x00E9) + " end\n");
  EXPECT_EQ(t.Row("  ", {"N", "V", "end"}), "  N        V   end\n");
  // Nine letters are past the bound of eight, as nine ASCII letters are.
  Table over({{4, 8}});
  over.Fit(0, umlauts + Utf8(0x00C4));
  EXPECT_EQ(over.Row("  ", {"N", "end"}), "  N    end\n");
}

// A message leaves for standard error and for the JSON object escaped once,
// there: its backslash doubled once, its hidden character written as one
// escape, its long word cut once (a second pass would double the backslash
// again and cut the cut word's 103 characters).
TEST(HlxrunText, AMessageIsEscapedOnceWhereItLeaves) {
  hlx::ClearMessages();
  const std::string said = "FLASH: its free water C:\\W" + Utf8(0x202E) + " is none of " + std::string(120, 'x');
  const std::string shown = "FLASH: its free water C:\\\\W\\u202E is none of " + std::string(100, 'x') +
                            "... (120 characters)";
  hlx::Note("", said);
  const nlohmann::ordered_json messages = hlxrun::MessagesJson("TYPE");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["text"], shown);
  testing::internal::CaptureStderr();
  hlxrun::WriteMessages("TYPE");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "TYPE: note: " + shown + "\n");
  hlx::ClearMessages();
}

}  // namespace
