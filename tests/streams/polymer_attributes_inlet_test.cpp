// The polymer stream's inlet attributes: which of their blocks stand under
// the polymer, derived-attribute, connection and site switches, how many
// equations each statement has for the sites and segments, the order of
// the statements that share a loop, values by hand, exact constants, an
// attribute the inlet lacks, the Jacobian against central differences,
// and failed allocations.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hlxexp/procedure.h"
#include "streams/polymer_stream_tables.h"
#include "support/messages.h"
#include "support/model_checks.h"
#include "support/polymer_stream.h"

namespace {

using brindle::testing::Names;
using brindle::testing::Values;
using Stream = brindle::testing::PolymerStream;

const Names kThree = {"WATER", "BENZENE", "TOLUENE"};
// Every polymer and catalyst attribute the attribute sets know.
const char* const kPolymerAttributes =
    "{ZMOM,SMOM,TMOM,LCB,SCB,FRAGFLOW,HTHFLOW,LSMOM,SFLOW,CIS-FLOW,TRANSFLO,TDBFLOW,XFLOW,LSFLOW,LEFLOW,"
    "SZMOM,SSMOM,STMOM,SLCB,SSCB,SATFLOW,LSSMOM,ASSMOM,DSSMOM,SSFLOW,LSSFLOW,LSEFLOW,ASSFLOW,ASEFLOW,DSSFLOW,"
    "DSEFLOW}";
const char* const kCatalystAttributes = "{CPSFLOW,CDSFLOW,CVSFLOW,CISFLOW,P0FLOW,PT0FLOW,CIONFLOW}";

// No phase sub-model: the attribute equations alone beside the flows.
Values Polymer(const char* segments, const char* sites, const char* derived = "YES",
               const char* attributes = kPolymerAttributes) {
  return {{"POLYMER_IN_STREAM", "Yes"}, {"DERIVEDATTRIBUTES", derived}, {"SEGMENTS", segments},
          {"SITES", sites},           {"POLYATTSEL", attributes},      {"CATATTSEL", kCatalystAttributes},
          {"VALIDPHASES", "Solid-Only"}};
}

// "QV_Eqn204[...]" and the like: the statement's number.
int Number(const std::string& label) { return std::stoi(label.substr(6)); }

// The rows of group 82 per statement of the inlet's (197 to 296).
std::map<int, int> InletRows(const Stream& s) {
  std::map<int, int> rows;
  for (const std::string& label : s.Group(82))
    if (const int n = Number(label); n >= 197 && n <= 296) ++rows[n];
  return rows;
}

// Distinct values away from 0 and from ties for the attributes of both
// ports, so that every quotient and every sum is regular.
void SpreadAttributes(Stream& s) {
  std::vector<std::string> paths;
  for (QV_VarParam* column : s.problem.Columns()) {
    std::string path = hlx::Problem::PathOf(column, s.top);
    const bool attribute = path.starts_with("IN_F.POL") || path.starts_with("IN_F.CAT") ||
                           path.starts_with("OUT_P.POL") || path.starts_with("OUT_P.CAT");
    if (attribute && path.back() == ')')
      paths.push_back(std::move(path));
  }
  int k = 0;
  for (const std::string& path : paths) s.Set(path.c_str(), 0.3 + 0.017 * ++k);
}

// Which blocks stand, by the first statement of each: the links (197),
// the feed's weights (204), composite (205) and per-site (225) attributes,
// the connected inlet's weights (253), composite (254) and per-site (273)
// attributes.
TEST(PolymerInletAttributes, TheSwitchesChooseTheBlocks) {
  struct Case {
    const char* what;
    Values values;
    bool connected;
    std::vector<int> blocks;
  };
  Values noPolymer = Polymer("{A,B}", "1:2");
  noPolymer[0].second = "no";
  const Case cases[] = {
      {"no polymer", noPolymer, false, {}},
      {"feed, no sites", Polymer("{A,B}", "{}"), false, {197, 204, 205}},
      {"feed, sites", Polymer("{A,B}", "1:2"), false, {197, 204, 225}},
      {"feed, sites, not derived", Polymer("{A,B}", "1:2", "No"), false, {197, 204, 225}},
      {"connected, no sites", Polymer("{A,B}", "{}"), true, {197, 253, 254}},
      {"connected, sites", Polymer("{A,B}", "1:2", "yes"), true, {197, 253, 273}},
      {"connected, not derived", Polymer("{A,B}", "1:2", "No"), true, {197}},
      {"connected, no sites, not derived", Polymer("{A,B}", "{}", "No"), true, {197}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stream s(kThree, c.values, c.connected);
    std::vector<int> blocks;
    for (const auto& [n, rows] : InletRows(s))
      if (n == 197 || n == 204 || n == 205 || n == 225 || n == 253 || n == 254 || n == 273) blocks.push_back(n);
    EXPECT_EQ(blocks, c.blocks);
    SpreadAttributes(s);
    brindle::testing::CheckEquations(s.problem, {.points = 1});
  }
}

// The statements' equations for n sites and m segments with every
// attribute selected: the per-site forms of an unconnected and of a
// connected inlet.
TEST(PolymerInletAttributes, CountsFollowTheSitesAndSegments) {
  const char* const segmentSets[] = {"{}", "{A}", "{A,B}", "{A,B,C}"};
  for (int n = 1; n <= 3; ++n)
    for (int m = 0; m <= 3; ++m) {
      SCOPED_TRACE(std::to_string(n) + " sites, " + std::to_string(m) + " segments");
      const std::string sites = "1:" + std::to_string(n);
      // The links: 8 scalar, 7 per segment, 9 per site, 7 per segment and
      // site, 2 catalyst and 5 per catalyst site attributes.
      std::map<int, int> links = {{197, 8}, {198, 7 * m}, {199, 9 * n}, {200, 7 * m * n}, {201, 2}, {202, 5 * n}};
      std::map<int, int> feed = links;
      for (int k : {225, 229, 231, 233, 234, 235, 236, 239, 242, 245, 248, 249, 250, 251, 252}) feed[k] = n;
      for (int k : {226, 230, 246, 247}) feed[k] = 1;
      feed[227] = m;
      for (int k : {228, 237, 238, 240, 241, 243, 244}) feed[k] = n * m;
      feed[204] = m;  // the routine's outputs
      std::map<int, int> derived = links;
      for (int k : {273, 274, 276, 277, 278, 279, 280, 281, 282, 285, 286, 287, 290, 291, 292, 295, 296}) derived[k] = n;
      for (int k : {275, 283, 284, 288, 289, 293, 294}) derived[k] = n * m;
      derived[253] = m;
      for (auto* expected : {&feed, &derived})
        std::erase_if(*expected, [](const auto& entry) { return entry.second == 0; });

      Stream unconnected(kThree, Polymer(segmentSets[m], sites.c_str()));
      EXPECT_EQ(InletRows(unconnected), feed);
      Stream connected(kThree, Polymer(segmentSets[m], sites.c_str()), true);
      EXPECT_EQ(InletRows(connected), derived);
    }
}

// Statements that share a loop keep its order: per site all segments of
// the first, then the second; a site's statements before the next site's.
TEST(PolymerInletAttributes, SharedLoopsKeepTheirOrder) {
  auto only = [](const Names& labels, std::initializer_list<int> numbers) {
    std::vector<int> kept;
    for (const std::string& l : labels)
      if (std::find(numbers.begin(), numbers.end(), Number(l)) != numbers.end()) kept.push_back(Number(l));
    return kept;
  };
  Stream feed(kThree, Polymer("{A,B,C}", "1:2"));
  const std::vector<int> siteWeights = {228, 228, 228, 229, 228, 228, 228, 229};
  EXPECT_EQ(only(feed.Group(82), {228, 229}), siteWeights);
  const std::vector<int> live = {237, 237, 237, 238, 238, 238, 237, 237, 237, 238, 238, 238};
  EXPECT_EQ(only(feed.Group(82), {237, 238}), live);

  Stream derived(kThree, Polymer("{A,B}", "1:2"), true);
  const std::vector<int> perSite = {273, 274, 275, 275, 296, 273, 274, 275, 275, 296};
  EXPECT_EQ(only(derived.Group(82), {273, 274, 275, 296}), perSite);
  const std::vector<int> aggregate = {286, 287, 288, 288, 289, 289, 290, 286, 287, 288, 288, 289, 289, 290};
  EXPECT_EQ(only(derived.Group(82), {286, 287, 288, 289, 290}), aggregate);
}

// "QV_Eqn206": 1 = POLSCALES("ZMOM") DPN MWSEG IN_F.POLSCALAR("ZMOM"), the
// "ZMOM" scale 0.001.
TEST(PolymerInletAttributes, ValuesByHand) {
  Stream s(kThree, Polymer("{A,B}", "{}"));
  s.Set("DPN", 100);
  s.Set("MWSEG", 50);
  s.Set("IN_F.POLSCALAR(ZMOM)", 0.2);
  const int row = s.Row("QV_Eqn206");
  EXPECT_EQ(s.Tree("QV_Eqn206"), "= 1 * * POLSCALES(ZMOM) DPN * MWSEG IN_F.POLSCALAR(ZMOM)");
  EXPECT_NEAR(s.Residual(row), 0.0, 1e-15);
  const std::vector<std::pair<std::string, double>> row206 = {
      {"POLSCALES(ZMOM)", -1000}, {"DPN", -0.01}, {"MWSEG", -0.02}, {"IN_F.POLSCALAR(ZMOM)", -5}};
  const auto entries206 = s.Entries(row);
  ASSERT_EQ(entries206.size(), row206.size());
  for (std::size_t k = 0; k < row206.size(); ++k) {
    EXPECT_EQ(entries206[k].first, row206[k].first);
    EXPECT_DOUBLE_EQ(entries206[k].second, row206[k].second) << row206[k].first;
  }
  // The head-to-head flow: 0.001 HTHFRAC (sum of SFLOWC - ZMOMC) / its
  // scale 0.001.
  s.Set("HTHFRAC", 0.5);
  s.Set("SFLOWC(A)", 3);
  s.Set("SFLOWC(B)", 4);
  s.Set("ZMOMC", 2);
  s.Set("IN_F.POLSCALAR(HTHFLOW)", 1);
  EXPECT_DOUBLE_EQ(s.Residual(s.Row("QV_Eqn217")), 1 - 0.001 * 0.5 * 5 / 0.001);
  EXPECT_EQ(s.Tree("QV_Eqn217"),
            "= IN_F.POLSCALAR(HTHFLOW) / * 0.001 * HTHFRAC = SUM[ SFLOWC(A) SFLOWC(B) ] ZMOMC POLSCALES(HTHFLOW)");

  // A connected inlet's site: "QV_Eqn286", 0.001 ASDPN(1) = c sum of the
  // aggregate segment flows / (EPS + sum of its end-segment flows).
  Stream d(kThree, Polymer("{A,B}", "{1}"), true);
  d.Set("ASDPN(1)", 2000);
  d.Set("IN_F.POLSITESEG(A,1,ASSFLOW)", 1);
  d.Set("IN_F.POLSITESEG(B,1,ASSFLOW)", 2);
  d.Set("IN_F.POLSITESEG(A,1,ASEFLOW)", 0.5);
  d.Set("IN_F.POLSITESEG(B,1,ASEFLOW)", 0.25);
  const double c = 0.9999999999999999, ends = 0.5 + 0.25, eps = 1e-10;
  const int r286 = d.Row("QV_Eqn286");
  EXPECT_DOUBLE_EQ(d.Residual(r286), 2 - c * 3 / (eps + ends));
  const auto entries = d.Entries(r286);
  ASSERT_EQ(entries.size(), 6u) << "ASDPN, two flows, EPS, two end flows";
  EXPECT_EQ(entries[0], (std::pair<std::string, double>{"ASDPN(1)", 0.001}));
  EXPECT_DOUBLE_EQ(entries[1].second, -c / (eps + ends));
  EXPECT_EQ(entries[3].first, "EPS");
  EXPECT_DOUBLE_EQ(entries[4].second, c * 3 / ((eps + ends) * (eps + ends)));
  QV_IntegerSetIter site(QV_IntSetValue(1, 1));
  site.Next();
  EXPECT_DOUBLE_EQ(d.top->Sigma143775112(site), 3);
  EXPECT_DOUBLE_EQ(d.top->Sigma143775424(site), 0.75);
  // A site's and a segment's iterators, the segment's read by none: the
  // site's segment flows.
  d.Set("IN_F.POLSITESEG(A,1,SSFLOW)", 1.5);
  d.Set("IN_F.POLSITESEG(B,1,SSFLOW)", 2.5);
  QV_StringSetIter segment(QV_StrSetValue("B\""));
  segment.Next();
  EXPECT_DOUBLE_EQ(d.top->Sigma143764256(site, segment), 4);
}

// The derived statements of a connected inlet by the names selected, one
// segment and (per site) one site: each stands when every name its
// condition tests is selected, and the others not.
TEST(PolymerInletAttributes, DerivedStatementsByTheirNames) {
  struct Case {
    const char* sites;
    const char* attributes;
    const char* catalyst;
    std::vector<int> labels;
  };
  const Case cases[] = {
      {"{}", "{ZMOM,SFLOW}", "{}", {254, 255, 256}},
      {"{}", "{ZMOM,SFLOW,SMOM,TMOM}", "{}", {254, 255, 256, 257, 258}},
      {"{}", "{ZMOM,SFLOW,LSFLOW}", "{}", {254, 255, 256}},
      {"{}", "{ZMOM,SFLOW,LEFLOW}", "{}", {254, 255, 256}},
      {"{}", "{ZMOM,SFLOW,LSFLOW,LEFLOW,LSMOM}", "{}", {254, 255, 256, 261, 262, 263, 264, 265}},
      {"{}", "{ZMOM,SFLOW,LCB,SCB,FRAGFLOW,HTHFLOW}", "{}", {254, 255, 256, 259, 260, 266, 267}},
      {"{}", "{ZMOM,SFLOW,CIS-FLOW,TRANSFLO}", "{}", {254, 255, 256, 268, 269}},
      {"{}", "{ZMOM,SFLOW,CIS-FLOW,XFLOW}", "{}", {254, 255, 256, 268, 272}},
      {"{}", "{ZMOM,SFLOW,TRANSFLO,XFLOW}", "{}", {254, 255, 256, 269, 272}},
      {"{}", "{ZMOM,SFLOW,TRANSFLO,CIS-FLOW,XFLOW,TDBFLOW}", "{}", {254, 255, 256, 268, 269, 270, 271, 272}},
      {"{1}", "{SZMOM,SSFLOW}", "{}", {273, 274, 275, 296}},
      {"{1}", "{SZMOM,SSFLOW,SSMOM,STMOM,SLCB,SSCB,SATFLOW}", "{}", {273, 274, 275, 276, 277, 278, 279, 280, 296}},
      {"{1}", "{SZMOM,SSFLOW,LSSFLOW}", "{}", {273, 274, 275, 296}},
      {"{1}", "{SZMOM,SSFLOW,LSEFLOW}", "{}", {273, 274, 275, 296}},
      {"{1}", "{SZMOM,SSFLOW,LSSFLOW,LSEFLOW}", "{}",
       {273, 274, 275, 281, 282, 283, 284, 296, 297, 298, 299, 300, 301, 302, 303, 304}},
      {"{1}", "{SZMOM,SSFLOW,LSSFLOW,LSSMOM}", "{}", {273, 274, 275, 285, 296}},
      {"{1}", "{SZMOM,SSFLOW,ASSFLOW,ASEFLOW}", "{}", {273, 274, 275, 286, 287, 288, 289, 296}},
      {"{1}", "{SZMOM,SSFLOW,ASSFLOW,ASSMOM}", "{}", {273, 274, 275, 290, 296}},
      {"{1}", "{SZMOM,SSFLOW,DSSFLOW,DSEFLOW,DSSMOM}", "{}", {273, 274, 275, 291, 292, 293, 294, 295, 296}},
      {"{1}", "{SZMOM,SSFLOW,ASSFLOW,DSEFLOW}", "{}", {273, 274, 275, 296}},
      {"{1}", "{SZMOM,SSFLOW}", "{CPSFLOW,CISFLOW}", {273, 274, 275, 296, 305, 308}},
      {"{1}", "{SZMOM,SSFLOW}", "{CDSFLOW,CVSFLOW}", {273, 274, 275, 296, 306, 307}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sites) + " " + c.attributes + " " + c.catalyst);
    Values values = Polymer("{A}", c.sites, "YES", c.attributes);
    values.emplace_back("CATATTSEL", c.catalyst);
    Stream s(kThree, values, true);
    std::vector<int> labels;
    for (const std::string& label : s.Group(82))
      if (const int n = Number(label); n >= 254 && n <= 308) labels.push_back(n);
    EXPECT_EQ(labels, c.labels);
  }
}

// The segment molar weights are one routine call, under the identifier of
// its statement: an unconnected inlet's, or a connected one's with derived
// attributes; one equation per segment, MWSEGS(s) minus the routine's
// value (the stand-in's segments are the list's first components).
TEST(PolymerInletAttributes, SegmentWeightsAreOneCallOfTheirStatement) {
  struct Case {
    bool connected;
    const char* label;
    int callId;
  };
  for (const Case& c : {Case{false, "QV_Eqn204", 143699280}, Case{true, "QV_Eqn253", 143743416}}) {
    SCOPED_TRACE(c.label);
    Stream s(kThree, Polymer("{A,B}", "{}"), c.connected);
    std::vector<int> ids;
    for (const auto& e : s.top->Equations())
      if (e.label.starts_with(c.label)) ids.push_back(e.procedure ? e.callId : 0);
    EXPECT_EQ(ids, (std::vector<int>{c.callId, c.callId}));
    EXPECT_EQ(std::count_if(s.top->ProcCalls().begin(), s.top->ProcCalls().end(),
                            [&](const auto& call) { return call.callId == c.callId; }),
              1);
    s.Set("MWSEGS(A)", 20);
    s.Set("MWSEGS(B)", 70);
    std::vector<double> r;
    ASSERT_TRUE(s.problem.Residuals(r)) << s.problem.Error();
    std::vector<double> calls;
    for (std::size_t k = 0; k < s.problem.Rows().size(); ++k)
      if (s.problem.Rows()[k].model == s.top && s.problem.Rows()[k].label.starts_with(c.label)) calls.push_back(r[k]);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(calls[0], 20 - 18.015);
    EXPECT_DOUBLE_EQ(calls[1], 70 - 78.114);
  }
}

// The segment fractions of a connected inlet divide by its segment flows
// unguarded: without flow the evaluation fails, naming the equation.
TEST(PolymerInletAttributes, SegmentFractionsWithoutInletFlowFailTheEvaluation) {
  Stream s(kThree, Polymer("{A,B}", "{}"), true);
  s.Set("IN_F.POLSEG(A,SFLOW)", 0);
  s.Set("IN_F.POLSEG(B,SFLOW)", 0);
  std::vector<double> r;
  EXPECT_FALSE(s.problem.Residuals(r));
  EXPECT_NE(s.problem.Error().find("\"QV_Eqn254\""), std::string::npos) << s.problem.Error();
  EXPECT_NE(s.problem.Error().find("NaN"), std::string::npos) << s.problem.Error();
}

// The aggregate and dissociated averages and fractions carry the largest
// double below 1 and the double next above 1e-6, as they are.
TEST(PolymerInletAttributes, ConstantsAreTheDoublesNextToOneAndToAMillionth) {
  Stream d(kThree, Polymer("{A}", "{1}"), true);
  auto reals = [&](const char* label) {
    std::vector<std::uint64_t> bits;
    const auto& row = d.problem.Rows()[static_cast<std::size_t>(d.Row(label))];
    for (const auto& node : d.top->Equations()[static_cast<std::size_t>(row.index)].expr)
      if (node.kind == hlx::ExprNode::Real) bits.push_back(std::bit_cast<std::uint64_t>(node.real));
    return bits;
  };
  const std::uint64_t thousandth = std::bit_cast<std::uint64_t>(0.001);
  for (const char* label : {"QV_Eqn286", "QV_Eqn291"})
    EXPECT_EQ(reals(label), (std::vector<std::uint64_t>{thousandth, 0x3FEFFFFFFFFFFFFFull})) << label;
  for (const char* label : {"QV_Eqn287", "QV_Eqn292"})
    EXPECT_EQ(reals(label), (std::vector<std::uint64_t>{0x3EB0C6F7A0B5ED8Eull})) << label;
}

// An attribute read without a test of its own that the inlet does not
// carry ("ZMOM" here) leaves out the equations reading it, alike in every
// walk; the others stand.
TEST(PolymerInletAttributes, AnAttributeTheInletLacksLeavesOutItsEquations) {
  Stream s(kThree, Polymer("{A,B}", "{}", "YES", "{SFLOW,SMOM,FRAGFLOW}"));
  const std::map<int, int> expected = {{198, 2}, {204, 2}, {205, 1}, {207, 2}, {209, 2}, {210, 1},
                                       {211, 1}, {216, 1}, {197, 2}, {201, 2}};
  EXPECT_EQ(InletRows(s), expected) << "no 206 or 208: they read ZMOM";
  SpreadAttributes(s);
  brindle::testing::CheckEquations(s.problem, {.points = 1});
}

// The third moment's relation of a feed reads the second moment on the
// stream's own selection: a selection with the third and without the
// second is refused at set-up, naming the row, what it reads and what to
// add. That of a connected inlet whose derived attributes are asked stands
// on the stream's third moment and reads the inlet's second: it stands
// while the inlet's own set holds it, whatever the stream's does, and an
// inlet set without it is refused, naming that set. With both the rows
// stand.
TEST(PolymerInletAttributes, AThirdMomentWithoutTheSecondIsRefusedAtSetUp) {
  struct Case {
    const char* sites;
    const char* attributes;
    bool connected;
    int row;
    const char* message;  // none: the row stands, once per site
    Values given = {};    // the stream's or the inlet's set given apart
  };
  const Case cases[] = {
      {"{}", "{ZMOM,SFLOW,TMOM}", false, 213,
       "POLYMERSTREAM: QV_Eqn213 reads IN_F.POLSCALAR(SMOM) because ATTS holds TMOM, and ATTS lacks SMOM: add "
       "SMOM to the attribute selection POLY-ATT"},
      {"1:2", "{SZMOM,SSFLOW,STMOM}", false, 233,
       "POLYMERSTREAM: QV_Eqn233 reads IN_F.POLSITE(i,SSMOM) because SITEATTS holds STMOM, and SITEATTS lacks "
       "SSMOM: add SSMOM to the attribute selection POLY-ATT"},
      // The inlet's set follows the stream's, or is given without.
      {"{}", "{ZMOM,SFLOW,TMOM}", true, 258,
       "POLYMERSTREAM: QV_Eqn258 reads IN_F.POLSCALAR(SMOM) because ATTS holds TMOM, and the inlet's IN_F.ATTS "
       "lacks SMOM: add SMOM to IN_F.ATTS, which takes ATTS (the attribute selection POLY-ATT) unless given"},
      {"{}", "{ZMOM,SFLOW,SMOM,TMOM}", true, 258,
       "POLYMERSTREAM: QV_Eqn258 reads IN_F.POLSCALAR(SMOM) because ATTS holds TMOM, and the inlet's IN_F.ATTS "
       "lacks SMOM",
       {{"IN_F.ATTS", "{ZMOM,SFLOW,TMOM}"}}},
      {"1:2", "{SZMOM,SSFLOW,STMOM}", true, 277,
       "POLYMERSTREAM: QV_Eqn277 reads IN_F.POLSITE(i,SSMOM) because SITEATTS holds STMOM, and the inlet's "
       "IN_F.SITEATTS lacks SSMOM: add SSMOM to IN_F.SITEATTS, which takes SITEATTS (the attribute selection "
       "POLY-ATT) unless given"},
      {"1:2", "{SZMOM,SSFLOW,SSMOM,STMOM}", true, 277,
       "POLYMERSTREAM: QV_Eqn277 reads IN_F.POLSITE(i,SSMOM) because SITEATTS holds STMOM, and the inlet's "
       "IN_F.SITEATTS lacks SSMOM",
       {{"IN_F.SITEATTS", "{SZMOM,STMOM}"}}},
      {"{}", "{ZMOM,SFLOW,SMOM,TMOM}", false, 213, nullptr},
      {"1:2", "{SZMOM,SSFLOW,SSMOM,STMOM}", false, 233, nullptr},
      {"{}", "{ZMOM,SFLOW,SMOM,TMOM}", true, 258, nullptr},
      {"1:2", "{SZMOM,SSFLOW,SSMOM,STMOM}", true, 277, nullptr},
      // The inlet's set with the second moment, the selection without, so
      // that it has no scale factor.
      {"{}", "{ZMOM,SFLOW,TMOM}", true, 258,
       "POLYMERSTREAM: QV_Eqn258 reads POLSCALES(SMOM) because ATTS holds TMOM, and POLSCALES has no factor for "
       "SMOM: add SMOM to the attribute selection POLY-ATT",
       {{"IN_F.ATTS", "{ZMOM,SFLOW,SMOM,TMOM}"}}},
      {"1:2", "{SZMOM,SSFLOW,STMOM}", true, 277,
       "POLYMERSTREAM: QV_Eqn277 reads POLSCALES(SSMOM) because SITEATTS holds STMOM, and POLSCALES has no factor "
       "for SSMOM: add SSMOM to the attribute selection POLY-ATT",
       {{"IN_F.SITEATTS", "{SZMOM,SSMOM,STMOM}"}}},
      // The stream's own set without the second moment, the inlet's with it.
      {"{}", "{ZMOM,SFLOW,SMOM,TMOM}", true, 258, nullptr,
       {{"ATTS", "{ZMOM,SFLOW,TMOM}"}, {"IN_F.ATTS", "{ZMOM,SFLOW,SMOM,TMOM}"}}},
      {"1:2", "{SZMOM,SSFLOW,SSMOM,STMOM}", true, 277, nullptr,
       {{"SITEATTS", "{SZMOM,STMOM}"}, {"IN_F.SITEATTS", "{SZMOM,SSMOM,STMOM}"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.attributes << (c.given.empty() ? "" : " given apart"));
    brindle::testing::PrintedMessages printed;
    Values values = Polymer("{A,B}", c.sites, "YES", c.attributes);
    values.insert(values.end(), c.given.begin(), c.given.end());
    Stream s(kThree, values, c.connected, c.message != nullptr ? -1 : 0);
    if (c.message != nullptr) {
      EXPECT_NE(printed.text.find(c.message), std::string::npos) << printed.text;
    } else {
      EXPECT_EQ(InletRows(s)[c.row], std::string(c.sites) == "{}" ? 1 : 2);
      EXPECT_EQ(printed.text, "");
    }
    if (c.message != nullptr || c.given.empty()) continue;
    // Without the stream's own second moment, its own relation is gone and
    // the third moment's reads the inlet's.
    EXPECT_EQ(InletRows(s).count(c.row - 1), 0u);
    const std::string read = c.row == 258 ? "IN_F.POLSCALAR(SMOM)" : "IN_F.POLSITE(1,SSMOM)";
    EXPECT_NE(s.Tree("QV_Eqn" + std::to_string(c.row)).find(read), std::string::npos);
    SpreadAttributes(s);
    brindle::testing::CheckEquations(s.problem, {.points = 1});
  }
}

TEST(PolymerInletAttributes, EveryFailedHostAllocationIsReportedAndLeavesNothing) {
  hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
  brindle::testing::Hosting hosting{{"WATER", "BENZENE"}, ""};
  hosting.settings = Polymer("{A}", "{1}");
  brindle::testing::CheckAllocationFailures("POLYMERSTREAM", hosting);
}

// The prefix trees, one segment and one site, a statement of each shape.
TEST(PolymerInletAttributes, TreesAsTheyAreDescribed) {
  struct Case {
    const char* sites;
    bool connected;
    std::vector<std::pair<const char*, const char*>> trees;
  };
  const Case cases[] = {
      {"{}",
       false,
       {{"QV_Eqn214", "= / FLCB * 1000.0 * POLSCALES(LCB) + MWSEG EPS IN_F.POLSCALAR(LCB)"},
        {"QV_Eqn222", "= IN_F.POLSEG(A,LSFLOW) / * * LSFRAC(A) LDPN * * LPFRAC IN_F.POLSCALAR(ZMOM) POLSCALES(ZMOM) "
                      "POLSCALES(LSFLOW)"}}},
      {"{1}",
       false,
       {{"QV_Eqn227", "= SFLOWC(A) * 1000.0 * SUM[ IN_F.POLSITESEG(A,1,SSFLOW) ] POLSCALES(SSFLOW)"},
        {"QV_Eqn228", "= * SSFRAC(A,1) SPFRAC(1) * * IN_F.POLSITESEG(A,1,SSFLOW) POLSCALES(SSFLOW) SMWSEG(1)"},
        {"QV_Eqn241", "= IN_F.POLSITESEG(A,1,ASEFLOW) * 1000000.0 * * ASEFRAC(A,1) ASPFRAC(1) IN_F.POLSITE(1,SZMOM)"},
        {"QV_Eqn248", "= IN_F.CATSITE(1,CVSFLOW) / * CVSFRAC(1) MAX_SITES POLSCALES(CVSFLOW)"}}},
      {"{}",
       true,
       {{"QV_Eqn254", "= SFRAC(A) / IN_F.POLSEG(A,SFLOW) SUM[ IN_F.POLSEG(A,SFLOW) ]"},
        {"QV_Eqn262", "= LPFRAC / * / SUM[ IN_F.POLSEG(A,LEFLOW) ] + EPS IN_F.POLSCALAR(ZMOM) POLSCALES(LEFLOW) "
                      "POLSCALES(ZMOM)"},
        {"QV_Eqn267", "= IN_F.POLSCALAR(HTHFLOW) / * HTHFRAC = * SUM[ IN_F.POLSEG(A,SFLOW) ] POLSCALES(SFLOW) * "
                      "IN_F.POLSCALAR(ZMOM) POLSCALES(ZMOM) POLSCALES(HTHFLOW)"},
        {"QV_Eqn271", "+ -1.0 + VINYLFRA(A) + + CIS_FRAC(A) TRANSFRA(A) / / XDENSITY(A) + EPS IN_F.POLSEG(A,SFLOW) "
                      "POLSCALES(SFLOW)"}}},
      {"{1}",
       true,
       {{"QV_Eqn273", "= * 0.001 SDPN(1) / * / * 0.001 SUM[ IN_F.POLSITESEG(A,1,SSFLOW) ] + EPS "
                      "IN_F.POLSITE(1,SZMOM) POLSCALES(SSFLOW) POLSCALES(SZMOM)"},
        {"QV_Eqn274", "= SPFRAC(1) / SUM[ IN_F.POLSITESEG(A,1,SSFLOW) ] + EPS SUM[ IN_F.POLSITESEG(A,1,SSFLOW) ]"},
        {"QV_Eqn290", "= * 0.001 ASDPW(1) / IN_F.POLSITE(1,ASSMOM) + EPS SUM[ IN_F.POLSITESEG(A,1,ASSFLOW) ]"}}},
  };
  for (const Case& c : cases) {
    Stream s(kThree, Polymer("{A}", c.sites), c.connected);
    for (const auto& [label, tree] : c.trees) EXPECT_EQ(s.Tree(label), tree) << label;
  }
}

}  // namespace
