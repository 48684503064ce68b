// The host's messages: one list for the run, a repeated message counted,
// held messages given on or dropped, and a failure's reasons.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hlxexp/messages.h"
#include "hlxexp/names.h"

namespace {

class HostMessages : public ::testing::Test {
 protected:
  void SetUp() override { hlx::ClearMessages(); }
  void TearDown() override { hlx::ClearMessages(); }
  static std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const hlx::Message& m : hlx::Messages())
      out.push_back(m.source + "|" + hlx::SeverityName(m.severity) + "|" + m.text + "|" + std::to_string(m.count));
    return out;
  }
};

TEST_F(HostMessages, CountsARepeatedMessageOnceInTheOrderOfItsFirstReport) {
  for (int i = 0; i < 3; ++i) {
    hlx::Warn("FLASH", "XTOL must be positive");
    hlx::Note("", "a note");
  }
  hlx::Warn("OTHER", "XTOL must be positive");  // another source
  hlx::Report(hlx::Severity::Error, "FLASH", "XTOL must be positive");  // another severity
  EXPECT_EQ(Shown(), (std::vector<std::string>{"FLASH|warning|XTOL must be positive|3", "|note|a note|3",
                                               "OTHER|warning|XTOL must be positive|1",
                                               "FLASH|error|XTOL must be positive|1"}));
}

TEST_F(HostMessages, HoldsMessagesUntilTheHoldClosesAndDropsThemWhenAsked) {
  {
    hlx::MessageHold kept;
    hlx::Note("A", "kept");
    {
      hlx::MessageHold dropped;
      hlx::Note("B", "dropped");
      dropped.Drop();
    }
    EXPECT_TRUE(hlx::Messages().empty());
  }
  EXPECT_EQ(Shown(), (std::vector<std::string>{"A|note|kept|1"}));
}

// A message that many reporters give is one, counted once per reporter
// however often each gives it; a dropped hold's reports count for nothing,
// and a cleared list starts the count again.
TEST_F(HostMessages, CountsAMessageOncePerReporter) {
  const auto each = [](const std::string& reporter) {
    hlx::ReportOnceEach(hlx::Severity::Warning, "", "no structure NOPE", reporter, "references");
  };
  each("R(1).CFG");
  each("R(2).CFG");
  each("R(1).CFG");
  {
    hlx::MessageHold dropped;
    each("R(3).CFG");
    dropped.Drop();
  }
  {
    hlx::MessageHold kept;
    each("R(2).CFG");
    each("R(4).CFG");
  }
  ASSERT_EQ(Shown(), (std::vector<std::string>{"|warning|no structure NOPE|3"}));
  EXPECT_EQ(hlx::Messages()[0].counted, "references");
  hlx::ClearMessages();
  each("R(1).CFG");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"|warning|no structure NOPE|1"}));
}

// The warnings since a mark, each once, held ones too, are a failure's
// reasons; notes are none.
TEST_F(HostMessages, NamesTheWarningsSinceAMarkAsReasons) {
  hlx::Warn("", "before");
  const std::size_t mark = hlx::MessageMark();
  hlx::Note("", "a note");
  hlx::MessageHold hold;
  hlx::Warn("", "first");
  hlx::Warn("", "second");
  hlx::Warn("", "first");
  EXPECT_EQ(hlx::ReasonsSince(mark), "first; second");
}

// The library's print handler: the lines of one message joined, a negative
// level a warning; a message is reported at its end, not line by line.
TEST_F(HostMessages, ThePrintHandlerReportsEachMessageAtItsEnd) {
  hlx::MessagePrintHandler handler;
  PrintHandler& printer = handler;
  printer.PrintLine("first line");
  printer.PrintLine("second line");
  EXPECT_TRUE(hlx::Messages().empty());
  printer.EndMessage(-1);
  printer.EndMessage(0);  // nothing printed since: nothing to report
  printer.PrintLine("a note");
  printer.EndMessage(0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"|warning|first line\nsecond line|1", "|note|a note|1"}));
}

}  // namespace

// A refusal's nearest names: letters in any case, a swap of neighbours one
// change, at most a third of the letters changed (one in a short name), the
// nearest first and at most three.
TEST(HostNearestNames, OffersTheNamesWithinAThirdOfTheLetters) {
  const std::vector<std::string> types = {"WORKSTREAM", "HEATSTREAM", "MATERIALSTREAM", "PROPS_FLASH2", "PROPS_FLASH3"};
  const struct {
    const char* name;
    std::vector<std::string> nearest;
  } cases[] = {
      {"workstream", {"WORKSTREAM"}},
      {"WROKSTREAM", {"WORKSTREAM"}},
      {"MATRIALSTRAEM", {"MATERIALSTREAM"}},
      {"PROPS_FLASH", {"PROPS_FLASH2", "PROPS_FLASH3"}},
      {"HEATSTREAMS", {"HEATSTREAM"}},
      {"STREAM", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(hlx::NearestNames(c.name, types), c.nearest) << c.name;
  EXPECT_EQ(hlx::NearestNames("A", {"B", "C", "D", "E"}), (std::vector<std::string>{"B", "C", "D"}));
  EXPECT_EQ(hlx::NearestText("IN_W", {"IN_WS", "OUT_WS"}), "the nearest: IN_WS");
  EXPECT_EQ(hlx::NearestText("NOPE", {"IN_WS", "OUT_WS"}), "");
}

// Every figure a message prints: alone the shortest text that reads back
// as the number; in the digits a caller asks for (15 for a value as
// given, which undo a round trip through kelvin; 17 where 15 read back as
// no finite number); beside a bound or the
// other end of a range, the fewest digits from those that tell the two
// apart and keep the figure on its side, alone where none do.
TEST(HostNumberText, ShowsAFigureInTheDigitsThatTellItApart) {
  const struct {
    double value;
    int digits;
    std::optional<double> beside;
    const char* shown;
  } cases[] = {
      {0.1, 0, {}, "0.1"},
      {1e-5, 0, {}, "1e-05"},
      {1.0 / 3.0, 0, {}, "0.3333333333333333"},
      {1.0 / 3.0, 6, {}, "0.333333"},
      {0.999999999999, 6, {}, "1"},
      {0.999999999999, 15, {}, "0.999999999999"},
      // A value as given: 15 digits undo the last bits of arithmetic on it
      // (59.228 C through kelvin and back is 59.22800000000001); 17 where
      // 15 put the largest number past itself (1.79769313486232e+308).
      {1.7976931348623157e308, 15, {}, "1.7976931348623157e+308"},
      {(59.228 + 273.15) - 273.15, 15, {}, "59.228"},
      {0.1 + 0.2, 15, {}, "0.3"},
      {0.123456789012345678, 15, {}, "0.123456789012346"},
      {1996, 3, 1995, "1996"},
      {1995.0004, 3, 1995, "1995.0004"},
      {0.99999, 3, 1.0, "0.99999"},
      {2e8, 3, 1e10, "2e+08"},
      {1e-5, 3, 1e-5, "1e-05"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hlx::NumberText(c.value, c.digits, c.beside), c.shown) << c.value << " in " << c.digits;
}
