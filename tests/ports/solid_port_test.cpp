// The solid port: defaults read from the component list's options, the two
// passes of its internal index sets, and option counts beyond reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ports/solid_port.h"

namespace {

// Reads the set by index, so the result keeps the stored order and the tests can check positions.
std::vector<std::string> Members(const XJValue& set) {
  std::vector<std::string> out;
  for (int i = 0; i < set.SetSize(); ++i) out.emplace_back(set.String(i));
  return out;
}

using Options = std::vector<std::pair<const char*, const char*>>;

// A solid port over components A to D with the given options, dimensioned.
struct SolidFixture {
  QV_SOLIDPORT port;
  explicit SolidFixture(const Options& options) {
    QV_Value components(QV_StrSetValue("A\"B\"C\"D\""), 1);
    port.ComponentList.Assign(&components);
    // The options have to be in place before SetDims and ExecuteAssignments, since the port reads
    // its defaults from them.
    for (const auto& [name, stored] : options)
      port.ComponentList.OptionArray().SetOption(name, QV_StrSetValue(stored));
    port.SetDims();
  }
};

TEST(SolidPort, RegistersEachInternalSetBeforeItsArray) {
  QV_SOLIDPORT port;
  std::vector<std::string> names;
  for (QV_Type* t : port.ContainedObjects()) names.emplace_back(t->Name());
  ASSERT_EQ(names.size(), 7u + 47u);  // the mole-fraction port's, then its own
  EXPECT_EQ(names[7], "SUBSTREAMTYPE");
  // The seven inherited members occupy positions 0 to 6, so position 20 is the fourteenth member
  // of the port's own.
  EXPECT_EQ(std::vector<std::string>(names.begin() + 20, names.begin() + 24),
            (std::vector<std::string>{"QV_CAUSR1_SET1", "CAUSR1", "QV_CAUSR2_SET1", "CAUSR2"}));
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
            (std::vector<std::string>{"QV_GENANAL_SET1", "QV_GENANAL_SET2", "GENANAL"}));
  EXPECT_STREQ(port.SUBSTREAMNAME.Description(), "Substream Name");
  EXPECT_STREQ(port.CAUSRA.Description(), "CAUSRA");
  EXPECT_STREQ(port.QV_CAUSRA_SET1.Description(), "");
}

// The options form a chain of names: the substream CISOLID leads to CISOLID_PSDNAME, its value
// PSD1 leads to PSD1_INTERVALS, and the sizes are read from PSD1_SIZEOFINTERVAL_ followed by the
// position.
TEST(SolidPort, TakesItsSubstreamPsdAndAttributesFromTheOptions) {
  SolidFixture f({{"SUBSTREAM-NAMES", "CISOLID\"NC\""},
                  {"CAUSR1", "A\"C\"X\""},  // X is not listed
                  {"PROXANAL", "B\""},
                  {"CISOLID_PSDNAME", "PSD1\""},
                  {"PSD1_INTERVALS", "5\""},
                  {"PSD1_SIZEOFINTERVAL_1", "0.5\""},
                  {"PSD1_SIZEOFINTERVAL_6", "3.5\""}});
  QV_SOLIDPORT& p = f.port;
  QV_Value substream("CISOLID", 1);
  // Set before the assignments run, because the substream's name decides which PSD option is read.
  p.SUBSTREAMNAME.Assign(&substream);
  ASSERT_EQ(p.ExecuteAssignments(7, 2), 0);

  // Of A, C and X only the listed components remain. CAUSR2 has no option at all and gets an empty
  // set.
  EXPECT_EQ(Members(p.QV_CAUSR1_SET1.v()), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Members(p.QV_CAUSR2_SET1.v()), std::vector<std::string>{});
  // Two components times ten elements; PROXANAL below has one component times four.
  EXPECT_EQ(p.CAUSR1.ContainedObjects().size(), 2u * 10u);
  EXPECT_EQ(p.PROXANAL.ContainedObjects().size(), 1u * 4u);
  EXPECT_EQ(Members(p.QV_GENANAL_SET2.v())[1], "ELEM10");  // stored order kept
  EXPECT_EQ(Members(p.CAUSRELEMENTS.v())[2], "ELEM2");
  EXPECT_EQ(Members(p.SUBSTREAMNAME.VALID().v()), (std::vector<std::string>{"CISOLID", "NC"}));

  EXPECT_EQ(p.ZM("D").fv(), 0.25);
  EXPECT_STREQ(p.PSDNAME.v().String(), "PSD1");
  EXPECT_EQ(p.NINTERVALS.fv(), 5);
  EXPECT_EQ(p.INTERVALS.v().SetSize(), 5);
  EXPECT_EQ(p.PSDZW.ContainedObjects().size(), 5u);
  // Five intervals have six limits, so SIZES runs over INTERVALS1, which has one member more than
  // INTERVALS.
  ASSERT_EQ(p.SIZES.ContainedObjects().size(), 6u);
  EXPECT_EQ(p.SIZES(1).fv(), 0.5);
  EXPECT_EQ(p.SIZES(6).fv(), 3.5);
  EXPECT_EQ(p.SIZES(3).fv(), 0.0);  // no option: the conversion's 0
  EXPECT_EQ(p.SIZES(6).Upper(), 10.0);

  // Statement numbers, whichever pass or branch set the value.
  struct Row {
    const QV_VarParamProp* target;
    int statement;
  } rows[] = {{&p.QV_CAUSR1_SET1, 1},  {&p.QV_CACLASS0_SET1, 11}, {&p.QV_GENANAL_SET2, 19},
              {&p.SUBSTREAMNAME.VALID(), 20}, {&p.ZM("A"), 21}, {&p.PSDNAME, 22},
              {&p.NINTERVALS, 24},     {&p.INTERVALS1, 26},     {&p.SIZES(2).LOWER(), 27},
              {&p.SIZES(2).UPPER(), 28}, {&p.SIZES(6), 29},      {&p.CAUSRELEMENTS, 30}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.target->AssignedStatement(), r.statement) << r.target->Name();
    EXPECT_EQ(r.target->AssignedLevel(), 7u) << r.target->Name();
  }
  // The internal sets are given their value in both passes.
  EXPECT_EQ(p.QV_CAUSR1_SET1.AssignmentCount(), 2);
  EXPECT_EQ(p.CAUSRELEMENTS.AssignmentCount(), 1);
}

TEST(SolidPort, WithoutAPsdNameHasOneSizeAndNoWeightFractions) {
  // The substream name is never set: its option name reads "_PSDNAME".
  SolidFixture f(Options{{"_PSDNAME", "\""}});
  QV_SOLIDPORT& p = f.port;
  ASSERT_EQ(p.ExecuteAssignments(1, 1), 0);
  EXPECT_STREQ(p.PSDNAME.v().String(), "");
  EXPECT_EQ(p.NINTERVALS.fv(), 0);
  // Statement 23 is the branch without a PSD name; with a name the count comes from statement 24,
  // as in the test before.
  EXPECT_EQ(p.NINTERVALS.AssignedStatement(), 23);
  EXPECT_EQ(p.INTERVALS.v().SetSize(), 0);
  // Zero intervals still leave one limit, 0 + 1, so SIZES has a single element, which gets bounds
  // but no value.
  EXPECT_EQ(Members(p.INTERVALS1.v()).size(), 1u);
  EXPECT_TRUE(p.PSDZW.ContainedObjects().empty());
  EXPECT_EQ(p.SIZES(1).Lower(), 0.0);
  EXPECT_EQ(p.SIZES(1).Upper(), 10.0);
  EXPECT_EQ(p.SIZES(1).AssignmentCount(), 0);

  // The substream name is still unset here; a PSD name found under the same option is enough to
  // read its two intervals.
  SolidFixture named(Options{{"_PSDNAME", "PSDX\""}, {"PSDX_INTERVALS", "2\""}});
  ASSERT_EQ(named.port.ExecuteAssignments(1, 1), 0);
  EXPECT_EQ(named.port.NINTERVALS.fv(), 2);
}

// The largest count accepted is 10000. From 10001 on, and for negative counts, the call returns -1
// and NINTERVALS stays 0. The last positive case does not even fit a 32-bit integer, so it must
// not wrap into an acceptable count.
TEST(SolidPort, IntervalCountsBeyondReasonFailTheAssignments) {
  struct Case {
    const char* count;
    long result;
    int intervals;
  } cases[] = {{"12\"", 0, 12},
               {"10000\"", 0, 10000},
               {"10001\"", -1, 0},
               {"2147483647\"", -1, 0},
               {"99999999999\"", -1, 0},
               {"-3\"", -1, 0}};
  for (const Case& c : cases) {
    SolidFixture f({{"NC_PSDNAME", "P\""}, {"P_INTERVALS", c.count}});
    QV_Value substream("NC", 1);
    f.port.SUBSTREAMNAME.Assign(&substream);
    EXPECT_EQ(f.port.ExecuteAssignments(1, 1), c.result) << c.count;
    EXPECT_EQ(f.port.NINTERVALS.fv(), c.intervals) << c.count;
    // One limit more than intervals: 12 give 13 sizes, and a refused count leaves the single one
    // for zero intervals.
    EXPECT_EQ(f.port.SIZES.ContainedObjects().size(), static_cast<std::size_t>(c.intervals + 1)) << c.count;
  }
}

}  // namespace
