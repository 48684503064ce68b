/*
 * Checks the text printer by comparing the exact lines and end-of-message calls it hands to a
 * print handler. A fixture installs a recording handler before each test and puts the library's
 * state back afterwards. Most tests run a table of formats through XjPrint and compare what was
 * recorded with the expected lines followed by one end marker. The rest cover output without a
 * handler, line breaking, the limit on directives, and failures during formatting or allocation.
 * Taking the recorded events also empties the recorder, so each check sees only what came since
 * the last one.
 */
#include "frame/print.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frame/initialisation.h"
#include "hlxexp/memory.h"

namespace {

using brindle::XjPrint;

// Markers the printer puts in front of a directive it cannot carry out. They are kept as constants
// because many rows join them with the directive's own text.
const std::string kCheckFormat = "BAD FORMATTING (check format string)>>>";
const std::string kUnknownType = "BAD FORMATTING (unrecognized type specifier)>>>";
const std::string kWidthTooLarge = "BAD FORMATTING (width exceeds 512 characters)>>>";

// Records what the library hands its print handler: each line's text, and
// "<end LEVEL>" for each end of a message.
class Recorder final : public PrintHandler {
 public:
  // The text is copied into the list, so the line need not outlive the call.
  int PrintLine(const char* line) override {
    events.emplace_back(line);
    return 0;
  }
  int EndMessage(int level) override {
    events.push_back("<end " + std::to_string(level) + ">");
    return 0;
  }
  std::vector<std::string> events;
};

// Installs the recorder as the print handler for one test and puts the
// library's initialisation state back afterwards.
class Print : public ::testing::Test {
 protected:
  // Saves the record and both handlers in use before the first Install, because initialising
  // replaces the whole record.
  void SetUp() override {
    m_saved = *GetDLLInitializationData();
    m_savedPrint = brindle::PrintHandlerInUse();
    m_savedOptions = brindle::OptionsHandlerInUse();
    Install(&m_recorder);
  }
  void TearDown() override {
    // The handler goes back first and the saved record second. In the other order, Install would
    // overwrite the restored record with its own version 1 record.
    Install(m_savedPrint);
    *GetDLLInitializationData() = m_saved;
  }
  // Goes through the library's regular initialisation. The saved options handler and services are
  // passed along, so only the print handler changes in substance.
  void Install(PrintHandler* handler) {
    DLLInitializationData record{1, handler, m_savedOptions, m_saved.services};
    ASSERT_EQ(KHInitialize(&record), 1);
  }
  std::vector<std::string> Events() { return std::exchange(m_recorder.events, {}); }
  // Builds the expected events of one message: its lines, then one end marker with the level. An
  // empty list stands for a message that ends without a complete line.
  static std::vector<std::string> Message(std::vector<std::string> lines, int level = 0) {
    lines.push_back("<end " + std::to_string(level) + ">");
    return lines;
  }

 private:
  Recorder m_recorder;
  DLLInitializationData m_saved{};
  PrintHandler* m_savedPrint = nullptr;
  HLXOptionsHandler* m_savedOptions = nullptr;
};

std::string Repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

TEST_F(Print, FormatsPlainTextDirectivesAndMarkers) {
  // Numbers and single characters are passed by address, so each directive reads through a pointer
  // of the type its size letter implies: short for h, 64 bits for I64, double for the floating
  // conversions. Strings are passed as they are.
  static int fortyTwo = 42, minusOne = -1, minusFive = -5, seven = 7;
  static short minusThree = -3, shortMinusOne = -1;
  static std::int64_t big = std::int64_t{1} << 40;
  static double pi = 3.14159, twoAndHalf = 2.5, one = 1.0, tenth = 0.1;
  static double infinity = std::numeric_limits<double>::infinity();
  static signed char letterA = 'A', zeroCharacter = 0;
  static char16_t wideZ = u'Z', wideLatin = u'\u00e9', wideDelta = u'\u0394';
  static const char16_t wideText[] = u"wide", wideEmpty[] = u"", wideGreek[] = u"a\u0394";
  // The expected text for %p comes from the C library, since the way a pointer is written differs
  // between platforms.
  char address[64];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(&seven));

  struct Row {
    std::string format;
    const void* first;
    const void* second;
    std::vector<std::string> lines;
  };
  // A backslash followed by n ends a line just as a real newline does, and one at the very end
  // adds no empty line. In the row with width 512 the value is 511 blanks and a 7: each full line
  // of 256 breaks before its last blank, giving 255, 255 and then the remaining blank with the 7.
  const Row rows[] = {
      // Plain text and line ends.
      {"abc", nullptr, nullptr, {"abc"}},
      {"abc\\n", nullptr, nullptr, {"abc"}},
      {"", nullptr, nullptr, {""}},
      {"a\\n\\nb", nullptr, nullptr, {"a", "", "b"}},
      {"a\nb\n", nullptr, nullptr, {"a", "b"}},
      {"100%% sure", nullptr, nullptr, {"100% sure"}},
      // Conversions.
      {"%d", &fortyTwo, nullptr, {"42"}},
      {"[%-5d|%+05d]", &fortyTwo, &fortyTwo, {"[42   |+0042]"}},
      {"%5.1f", &pi, nullptr, {"  3.1"}},
      {"%s and %s.", "text", "", {"text and ."}},
      {"%p", &seven, nullptr, {address}},
      {"%I64d %I64x", &big, &big, {"1099511627776 10000000000"}},
      {"%ld %Lx", &minusFive, &minusOne, {"-5 ffffffff"}},
      {"%hd %hx", &minusThree, &shortMinusOne, {"-3 ffff"}},
      {"%Lf %I64e", &twoAndHalf, &twoAndHalf, {"2.500000 2.500000e+00"}},
      {"%c%hc", &letterA, &letterA, {"AA"}},
      {"<%c>", &zeroCharacter, nullptr, {"<>"}},
      {"%lc%Lc", &wideZ, &wideLatin, {"Z\xe9"}},
      {"%ls|%5.2ls", wideText, wideText, {"wide|   wi"}},
      {"<%ls>", wideEmpty, nullptr, {"<>"}},
      {"a%5&%d", &fortyTwo, nullptr, {"a42"}},
      // Markers: the faulty directive and the rest follow as plain text,
      // with "%%" as two characters and "\n" still ending the line.
      {"%.0s rest", "abc", nullptr, {kCheckFormat + "%.0s rest"}},
      {"%*d rest", &fortyTwo, nullptr, {"BAD FORMATTING (width digits expected)>>>%*d rest"}},
      {"%512d|%513d", &seven, &seven, {Repeat(" ", 255), Repeat(" ", 255), " 7|" + kWidthTooLarge + "%513d"}},
      {"%.d", &fortyTwo, nullptr, {"BAD FORMATTING (precision digits expected)>>>%.d"}},
      {"%n", &fortyTwo, nullptr, {kUnknownType + "%n"}},
      {"x%", nullptr, nullptr, {"x" + kUnknownType + "%"}},
      {"%d %q %% %d\\n!", &fortyTwo, &fortyTwo, {"42 " + kUnknownType + "%q %% %d", "!"}},
      {"%lc", &wideDelta, nullptr, {kCheckFormat + "%lc"}},
      {"%ls", wideGreek, nullptr, {kCheckFormat + "%ls"}},
      // A directive of 63 characters fits the work area; one of 64 does not.
      {"%" + Repeat("-", 61) + "d", &fortyTwo, nullptr, {"42"}},
      {"%" + Repeat("-", 62) + "d", &fortyTwo, nullptr, {kCheckFormat + "%" + Repeat("-", 62) + "d"}},
      // Width digits beyond any int are a width over 512.
      {"%99999999999999999999d", &fortyTwo, nullptr, {kWidthTooLarge + "%99999999999999999999d"}},
      // Huge precisions print what they mean, without the C library
      // working through them: a conversion longer than the scratch buffer
      // (however far it has grown) fails.
      {"%.999999999d", &fortyTwo, nullptr, {kCheckFormat + "%.999999999d"}},
      {"%.2000000000f", &one, nullptr, {kCheckFormat + "%.2000000000f"}},
      {"%.999999999s", "abc", nullptr, {"abc"}},
      {"%.99999999999g", &tenth, nullptr, {"0.1000000000000000055511151231257827021181583404541015625"}},
      {"%.999999999f", &infinity, nullptr, {"inf"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    // Both arguments are passed for every row, so formats with fewer directives leave the surplus
    // unread.
    XjPrint(0, row.format.c_str(), row.first, row.second);
    EXPECT_EQ(Events(), Message(row.lines));
  }
}

// Each flag, width, precision, size and type letter of the language, one
// directive a row, and what a directive outside the language prints: the
// unknown-type marker, then the directive and the rest as plain text.
TEST_F(Print, EveryPartOfADirective) {
  // The limits are chosen to show the size read: -1 as a short prints 65535 with %hu, as an int
  // 4294967295 with %lu, and as 64 bits 18446744073709551615 with %I64u. An l therefore means 32
  // bits here, whatever the size of the platform's long.
  static int v0 = 0, v7 = 7, v8 = 8, v42 = 42, vMinus42 = -42, v255 = 255, vMinus1 = -1;
  static short shortMinus1 = -1, short300 = 300;
  static std::int64_t int64Minus1 = -1, int64Big = std::int64_t{1} << 40;
  static double pi = 3.14159, minusPi = -3.14159, half = 0.5, three = 3.0, threePointSeven = 3.7,
                hundred = 100.0, oneAndTwelve = 12345.678, tenThousandth = 1e-4, hundredThousandth = 1e-5,
                big = 123456789.0, minusZero = -0.0;
  static signed char letterA = 'A';
  static const char* const text = "text";

  struct Row {
    std::string format;
    const void* argument;
    std::string output;
  };
  // A conversion can fail without being malformed: %.0d of 0 would yield no characters and gives
  // the check-format marker, while %.1d prints 0. A directive ending in & prints nothing, whatever
  // flags, width or size it has. With a precision the zero flag loses its effect, so %08.3d of 7
  // pads with blanks.
  const Row rows[] = {
      // Flags, alone and together, in any order and repeated.
      {"%#x", &v255, "0xff"},
      {"%#X", &v255, "0XFF"},
      {"%#o", &v8, "010"},
      {"%#x", &v0, "0"},
      {"%#o", &v0, "0"},
      {"%#x", &vMinus1, "0xffffffff"},
      {"%#6x", &v255, "  0xff"},
      {"%#06x", &v255, "0x00ff"},
      {"%-#6x|", &v255, "0xff  |"},
      {"%#.0f", &three, "3."},
      {"%#g", &hundred, "100.000"},
      {"%#.3g", &three, "3.00"},
      {"% d", &v42, " 42"},
      {"% d", &vMinus42, "-42"},
      {"%+d", &v42, "+42"},
      {"%+d", &v0, "+0"},
      {"%+ d", &v42, "+42"},
      {"% +d", &v42, "+42"},
      {"%+d", &vMinus42, "-42"},
      {"%05d", &vMinus42, "-0042"},
      {"%-05d|", &v42, "42   |"},
      {"%0-5d|", &v42, "42   |"},
      {"%--5d|", &v42, "42   |"},
      {"%+-+5d|", &v42, "+42  |"},
      {"%00005d", &v42, "00042"},
      {"%0 5d", &v42, " 0042"},
      {"%+.1f", &half, "+0.5"},
      {"% .1f", &half, " 0.5"},
      {"%+.1f", &minusZero, "-0.0"},
      {"%010.3f", &minusPi, "-00003.142"},
      {"%-10.3f|", &pi, "3.142     |"},
      {"%-3c|", &letterA, "A  |"},
      {"%-8s|", text, "text    |"},
      // Widths: none, narrower than the value, 1, and up to 512.
      {"%5d", &v42, "   42"},
      {"%1d", &vMinus42, "-42"},
      {"%1s", text, "text"},
      {"%3c", &letterA, "  A"},
      {"%8s", text, "    text"},
      {"%12.4e", &pi, "  3.1416e+00"},
      {"%2d", &v0, " 0"},
      {"%100d|", &v7, Repeat(" ", 99) + "7|"},
      // Precisions.
      {"%.3d", &v7, "007"},
      {"%8.3d", &v7, "     007"},
      {"%08.3d", &v7, "     007"},
      {"%#.3o", &v8, "010"},
      {"%.1d", &v0, "0"},
      {"%.0d", &v0, kCheckFormat + "%.0d"},
      {"%.2f", &pi, "3.14"},
      {"%.0f", &threePointSeven, "4"},
      {"%f", &pi, "3.141590"},
      {"%.10f", &half, "0.5000000000"},
      {"%.3g", &pi, "3.14"},
      {"%.2s", text, "te"},
      {"%6.2s", text, "    te"},
      {"%.9s", text, "text"},
      // Sizes: each with each kind of type letter.
      {"%hd", &short300, "300"},
      {"%hu", &shortMinus1, "65535"},
      {"%ho", &shortMinus1, "177777"},
      {"%hX", &shortMinus1, "FFFF"},
      {"%lu", &vMinus1, "4294967295"},
      {"%Li", &vMinus42, "-42"},
      {"%lo", &v8, "10"},
      {"%I64u", &int64Minus1, "18446744073709551615"},
      {"%I64X", &int64Big, "10000000000"},
      {"%I64i", &int64Big, "1099511627776"},
      {"%I64o", &int64Big, "20000000000000"},
      {"%lf", &half, "0.500000"},
      {"%hg", &half, "0.5"},
      {"%LE", &oneAndTwelve, "1.234568E+04"},
      {"%I64c", &letterA, "A"},
      {"%hs", text, "text"},
      {"%I64s", text, "text"},
      // Type letters.
      {"%c", &letterA, "A"},
      {"%d", &vMinus42, "-42"},
      {"%i", &vMinus42, "-42"},
      {"%o", &v8, "10"},
      {"%u", &vMinus1, "4294967295"},
      {"%x", &v255, "ff"},
      {"%X", &v255, "FF"},
      {"%e", &oneAndTwelve, "1.234568e+04"},
      {"%.2E", &oneAndTwelve, "1.23E+04"},
      {"%g", &tenThousandth, "0.0001"},
      {"%g", &hundredThousandth, "1e-05"},
      {"%G", &hundredThousandth, "1E-05"},
      {"%g", &big, "1.23457e+08"},
      {"%g", &hundred, "100"},
      {"%s", text, "text"},
      {"[%-08.3l&]", nullptr, "[]"},
      {"[%I64&]", nullptr, "[]"},
      {"%%d", nullptr, "%d"},
      // Outside the language: other type letters, other sizes, and what
      // stands where a width or a precision would.
      {"%a", &half, kUnknownType + "%a"},
      {"%F", &half, kUnknownType + "%F"},
      {"%lld", &v42, kUnknownType + "%lld"},
      {"%hhd", &v42, kUnknownType + "%hhd"},
      {"%I32d", &v42, kUnknownType + "%I32d"},
      {"%zu", &v42, kUnknownType + "%zu"},
      {"%'d", &v42, kUnknownType + "%'d"},
      {"%5", &v42, kUnknownType + "%5"},
      {"%-", &v42, kUnknownType + "%-"},
      {"%.5", &v42, kUnknownType + "%.5"},
      {"%l", &v42, kUnknownType + "%l"},
      {"%0*d", &v42, "BAD FORMATTING (width digits expected)>>>%0*d"},
      {"%.*d", &v42, "BAD FORMATTING (precision digits expected)>>>%.*d"},
      {"%5.d", &v42, "BAD FORMATTING (precision digits expected)>>>%5.d"},
      {"%-513d", &v42, kWidthTooLarge + "%-513d"},
      {"%1000d", &v42, kWidthTooLarge + "%1000d"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    XjPrint(0, row.format.c_str(), row.argument);
    // Each row is expected to print as exactly one line, so the text is wrapped as a message of
    // one.
    EXPECT_EQ(Events(), Message({row.output}));
  }
}

TEST_F(Print, ContinuationLeavesTheLineForTheNextCall) {
  XjPrint(0, "a%&");
  // The unfinished "a" is held back, but the message still ends. The next call puts its own text
  // behind it and ends with its own level, -3.
  EXPECT_EQ(Events(), Message({}));
  XjPrint(-3, "b");
  EXPECT_EQ(Events(), Message({"ab"}, -3));
}

TEST_F(Print, BreaksFullLinesAtTheLastSeparatorOutsideQuotes) {
  const std::string letters = Repeat("x", 300);
  struct Row {
    const char* what;
    std::string text;
    // Offsets into the text at which a new line starts; the character at the offset belongs to the
    // new line.
    std::vector<std::size_t> breaks;
  };
  // In the first row the last blank among the first 256 characters is at 254, so the line ends
  // there. In the third the blank at 50 wins over the comma at 100, and the remaining 250
  // characters fit on one line. In the quoted row the only break point is the comma at 1; the next
  // line has none inside the quotes and is cut after 256 characters, at 257.
  const Row rows[] = {
      {"words: before the last blank, which starts the next line", Repeat("abcd ", 60), {254}},
      {"no separator: after 256 characters", letters, {256}},
      {"a blank before a later comma", letters.substr(0, 50) + " " + letters.substr(0, 49) + "," + letters.substr(0, 199), {50}},
      {"blanks in quotes are no break points", "x,\"" + Repeat("ab ", 100) + "\"", {1, 257}},
      {"a separator at the start is none", " " + letters.substr(0, 299), {256}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    XjPrint(0, "%s", row.text.c_str());
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Cuts the text at each offset and moves the start along in the same step. The last piece,
    // after the loop, runs to the end of the text.
    for (std::size_t at : row.breaks) lines.push_back(row.text.substr(from, at - from)), from = at;
    lines.push_back(row.text.substr(from));
    EXPECT_EQ(Events(), Message(lines));
  }
}

TEST_F(Print, WithoutHandlerWritesToStandardOutput) {
  Install(nullptr);
  struct Row {
    int level;
    const char* format;
    const char* output;
  };
  // Without a handler the library adds the line ends itself, and a negative level puts "Error: "
  // in front of the text. An empty format still prints one empty line.
  const Row rows[] = {{-1, "abc", "Error: abc\n"}, {0, "a\\nb", "a\nb\n"}, {0, "", "\n"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    ::testing::internal::CaptureStdout();
    XjPrint(row.level, row.format);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), row.output);
  }
  // With a handler a negative level only reaches EndMessage.
  Recorder recorder;
  // This local recorder replaces the fixture's own, so its events are read directly and not
  // through Events(). The level arrives as -1 and no "Error: " prefix is added.
  Install(&recorder);
  ::testing::internal::CaptureStdout();
  XjPrint(-1, "abc");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(recorder.events, Message({"abc"}, -1));
}

TEST_F(Print, TenThousandthDirectiveIsTooMany) {
  // The first 9999 directives print empty strings and leave no trace; the last one is refused and
  // shows up after the marker as plain text.
  std::string format = Repeat("%s", 10000);
  ::testing::internal::CaptureStdout();
  // The index sequence only supplies the count: each index is discarded and expands to one empty
  // string, giving 10000 arguments to match the directives.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    XjPrint(0, format.c_str(), ((void)I, "")...);
  }(std::make_index_sequence<10000>{});
  // This notice goes to standard output even though a handler is installed, while the marker goes
  // to the handler. The number in it is part of the expected text.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "XjPrint() Bad format at line 657\n");
  EXPECT_EQ(Events(), Message({"BAD FORMATTING (too many format specifiers)>>>%s"}));
}

TEST_F(Print, ExceptionWhileFormattingIsMarked) {
  static const char16_t wide[] = u"wide";
  // A first successful print lets memory that is kept between calls be allocated now, before the
  // live count is taken. Its events are thrown away.
  XjPrint(0, "%ls", wide);
  Events();
  long live = hlx::LiveAllocations();
  // Swaps the function that does the formatting for one that throws, and keeps the previous one.
  // It must be put back before the last print, and because the setting is not part of what the
  // fixture restores.
  auto before = brindle::SetPrintBoundedWrite(
      [](char*, std::size_t, const brindle::PrintConversion&) -> int { throw std::runtime_error("formatting"); });
  ::testing::internal::CaptureStdout();
  XjPrint(0, "a%ls rest", wide);
  std::string output = ::testing::internal::GetCapturedStdout();
  brindle::SetPrintBoundedWrite(before);
  EXPECT_EQ(output, "XjPrint() Exception caught at line 646\n");
  // Text before the directive is kept, and the directive and the rest follow the marker
  // unformatted. This marker has no ">>>" at its end.
  EXPECT_EQ(Events(), Message({"aException in XjPrint()%ls rest"}));
  EXPECT_EQ(hlx::LiveAllocations(), live);  // the narrowed text went back
  // Shows that the exception left nothing behind that disturbs the next message.
  XjPrint(0, "%ls", wide);
  EXPECT_EQ(Events(), Message({"wide"}));
}

TEST_F(Print, ScratchBufferThatCannotGrowFailsTheConversion) {
  static int fortyTwo = 42;
  // Longer than any text printed before in this process, so that the
  // scratch buffer has to grow for it.
  static std::size_t length = std::size_t{1} << 17;
  // The length is static and doubles on each run of the test, 262144 first and then 524288, so a
  // repeated run in the same process still needs a larger buffer than the one before.
  length *= 2;
  const std::string text(length, 'y');
  // A short print beforehand takes care of anything a first print allocates, so the armed failure
  // falls on the growth for the long text.
  XjPrint(0, "%d", &fortyTwo);
  Events();
  hlx::FailAllocationAfter(1);
  XjPrint(0, "%s", text.c_str());
  // Disarms the failure before the results are read, since reading them allocates too.
  hlx::FailAllocationAfter(0);
  EXPECT_EQ(Events(), Message({kCheckFormat + "%s"}));
  // The same call now succeeds, so a failed growth does not leave the buffer unusable.
  XjPrint(0, "%s", text.c_str());
  std::string printed;
  // The text has no separators and comes back in pieces of 256 characters, 1024 of them on the
  // first run. Joining them without the end marker must give the original.
  for (const std::string& line : Events()) printed += line.starts_with("<end") ? "" : line;
  // Compares with == and reports only the size, so a mismatch does not dump hundreds of thousands
  // of characters.
  EXPECT_TRUE(printed == text) << printed.size() << " characters printed";
}

}  // namespace
