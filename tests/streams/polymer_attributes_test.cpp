// The polymer stream's own attribute statements: the catalyst of a stream
// without polymer, the derived attributes (composite, or per site), the
// live segments and catalyst sites of a connected multi-site inlet, and the
// moment links of group 83. Which statements stand under the switches and
// sets, in which order, their trees and values by hand, the elements an
// inlet may lack, and the Jacobian against central differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/solver.h"
#include "support/model_checks.h"
#include "support/polymer_stream.h"

namespace {

using brindle::testing::Names;
using brindle::testing::Values;
using Stream = brindle::testing::PolymerStream;
using Entries = std::vector<std::pair<std::string, double>>;

const Names kComponents = {"WATER", "BENZENE"};

// "179*2 180" is {"QV_Eqn179", "QV_Eqn179", "QV_Eqn180"}.
Names Expand(const std::string& spec) {
  Names labels;
  std::istringstream in(spec);
  for (std::string item; in >> item;) {
    const auto star = item.find('*');
    const int times = star == std::string::npos ? 1 : std::atoi(item.c_str() + star + 1);
    labels.insert(labels.end(), static_cast<std::size_t>(times), "QV_Eqn" + item.substr(0, star));
  }
  return labels;
}

// The labels of group k numbered from first to last.
Names Labels(const Stream& s, int k, int first = 1, int last = 423) {
  Names out;
  for (const std::string& label : s.Group(k)) {
    const int n = std::atoi(label.c_str() + 6);
    if (n >= first && n <= last) out.push_back(label);
  }
  return out;
}

double Parameter(Stream& s, const char* path) { return dynamic_cast<QV_REALPARAMETER&>(*s.problem.Find(path)).fv(); }

Values With(Values base, const Values& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// A stream's values, its inlet connected or not, and the labels a group
// then holds (as Expand reads them).
struct Structure {
  const char* what;
  Values values;
  bool connected;
  const char* labels;
};

// A stream with catalyst only: one catalyst component, its attributes.
const Values kCatalyst = {{"CATALYST_IN_STREAM", "yes"}, {"DERIVEDATTRIBUTES", "Yes"}, {"SITES", "1:2"},
                          {"CATALYST", "{WATER}"},
                          {"CATATTSEL", "{CPSFLOW,CDSFLOW,CVSFLOW,CISFLOW,P0FLOW,PT0FLOW,CIONFLOW}"}};
// A stream with polymer and its derived attributes.
const Values kPolymer = {{"POLYMER_IN_STREAM", "Yes"}, {"DERIVEDATTRIBUTES", "YES"}, {"POLYMER", "{BENZENE}"},
                         {"SEGMENTS", "{A,B}"}};
const char* const kCompositeAttributes = "{ZMOM,SFLOW,SMOM,TMOM,LCB,SCB,LSMOM,LEFLOW,LSFLOW}";
const char* const kSiteAttributes =
    "{SZMOM,SSFLOW,SSMOM,STMOM,SLCB,SSCB,SATFLOW,LSSMOM,LSSFLOW,LSEFLOW,ASSMOM,ASSFLOW,ASEFLOW,DSSMOM,DSSFLOW,"
    "DSEFLOW}";
const Values kSites = {{"SITES", "1:2"}, {"CATALYST", "{WATER}"}, {"POLYATTSEL", kSiteAttributes},
                       {"CATATTSEL", "{CPSFLOW,CDSFLOW,CVSFLOW,CISFLOW}"}};

// Without polymer, group 82 holds the catalyst's statements by the
// catalyst switch, the sites, the inlet's connection and the derived
// switch; no statement of a stream with polymer stands.
TEST(PolymerAttributes, WithoutPolymerTheCatalystsStatementsByTheSwitches) {
  const char* const links = "179*2 180*10 ";
  const Structure cases[] = {
      {"no catalyst", With(kCatalyst, {{"CATALYST_IN_STREAM", "No"}}), false, ""},
      {"catalyst without sites", With(kCatalyst, {{"SITES", "{}"}}), false, ""},
      {"unconnected, derived", kCatalyst, false,
       "179*2 180*10 181 182 183*2 184*2 185*2 186*2 187*2 192 193 194 195*2 196*2"},
      {"connected, derived", kCatalyst, true, "179*2 180*10 188 189 190*2 191*2 192 193 194 195*2 196*2"},
      {"connected, not derived", With(kCatalyst, {{"DERIVEDATTRIBUTES", "No"}}), true, links},
      {"two catalyst components: one mass flow", With(kCatalyst, {{"CATALYST", "{WATER,BENZENE}"}}), true,
       "179*2 180*10 188 189 190*2 191*2 192 193 194 195*2 196*2"},
      {"no catalyst component: the mass flow stands", With(kCatalyst, {{"CATALYST", "{}"}}), true,
       "179*2 180*10 188 189 190*2 191*2 192 193 194 195*2 196*2"},
      {"scalar names only", With(kCatalyst, {{"CATATTSEL", "{CDSFLOW}"}}), false, "179 182 192 194"},
      {"outlet and inlet share site 2",
       With(kCatalyst, {{"DERIVEDATTRIBUTES", "No"}, {"OUT_P.SITES", "1:2"}, {"IN_F.SITES", "2:3"}}), true,
       "179*2 180*5"},
  };
  for (const Structure& c : cases) {
    SCOPED_TRACE(c.what);
    Stream s(kComponents, c.values, c.connected);
    EXPECT_EQ(Labels(s, 82), Expand(c.labels));
    EXPECT_TRUE(Labels(s, 83).empty());
  }
}

// With polymer and no sites: the mass flow, then the composite
// attributes by the names in ATTS and SEGATTS, in their order.
TEST(PolymerAttributes, CompositeAttributesByTheirNames) {
  struct Case {
    const char* what;
    const char* attributes;
    const char* labels;
  };
  const Case cases[] = {
      {"all", kCompositeAttributes,
       "309 310 311*2 312 313 314 315 316 317 318 319 320 321 322 323 324 325*2 326 327*2 328 329"},
      {"the third moment beside the second", "{ZMOM,SFLOW,SMOM,TMOM}", "309 310 311*2 312 313 314 315 316 317 318"},
      {"live end segments without live segments", "{ZMOM,SFLOW,LEFLOW}", "309 310 311*2 312 313"},
      // The zeroth moment and segment flows read without a test of their
      // own: an inlet that lacks them has neither link.
      {"no zeroth moment, no segment flows", "{SMOM}", "309 312 313 314 315 316"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stream s(kComponents, With(kPolymer, {{"POLYATTSEL", c.attributes}}));
    EXPECT_EQ(Labels(s, 82, 309), Expand(c.labels));
  }
  // Connected, the same statements follow the inlet's.
  Stream connected(kComponents, With(kPolymer, {{"POLYATTSEL", "{ZMOM,SFLOW}"}}), true);
  EXPECT_EQ(Labels(connected, 82, 309), Expand("309 310 311*2 312 313"));
  EXPECT_FALSE(Labels(connected, 82, 253, 272).empty());
  // Not derived: nothing from 309 on.
  Stream plain(kComponents, With(kPolymer, {{"DERIVEDATTRIBUTES", "no"}, {"POLYATTSEL", kCompositeAttributes}}));
  EXPECT_TRUE(Labels(plain, 82, 297).empty());
}

// One equation gives a group of components its mass flow, summed over
// them: none, one or two components alike.
TEST(PolymerAttributes, OneMassFlowEquationSummedOverTheComponents) {
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "= RATE_POL SUM[ ]"},
      {"{BENZENE}", "= RATE_POL SUM[ * * IN_F.Z(BENZENE) IN_F.F MWC(BENZENE) ]"},
      {"{WATER,BENZENE}",
       "= RATE_POL SUM[ * * IN_F.Z(WATER) IN_F.F MWC(WATER) * * IN_F.Z(BENZENE) IN_F.F MWC(BENZENE) ]"},
  };
  for (const auto& [polymer, tree] : cases) {
    SCOPED_TRACE(polymer);
    Stream s(kComponents, With(kPolymer, {{"POLYMER", polymer}, {"POLYATTSEL", "{ZMOM,SFLOW}"}}));
    EXPECT_EQ(s.Tree("QV_Eqn309"), tree);
    EXPECT_EQ(Labels(s, 82, 309, 309).size(), 1u);
  }
  Stream s(kComponents, With(kPolymer, {{"POLYMER", "{WATER,BENZENE}"}, {"POLYATTSEL", "{ZMOM,SFLOW}"}}));
  s.Set("IN_F.F", 2);
  s.Set("IN_F.Z(WATER)", 0.25);
  s.Set("IN_F.Z(BENZENE)", 0.75);
  s.Set("MWC(WATER)", 18);
  s.Set("MWC(BENZENE)", 78);
  s.Set("RATE_POL", 100);
  const int row = s.Row("QV_Eqn309");
  EXPECT_DOUBLE_EQ(s.Residual(row), 100 - (0.5 * 18 + 1.5 * 78));
  EXPECT_EQ(s.Entries(row), (Entries{{"RATE_POL", 1},
                                     {"IN_F.Z(WATER)", -36},
                                     {"IN_F.F", -4.5},
                                     {"MWC(WATER)", -0.5},
                                     {"IN_F.Z(BENZENE)", -156},
                                     {"IN_F.F", -58.5},
                                     {"MWC(BENZENE)", -1.5}}));
}

// The equations of the derived statements and of the connected inlet's
// live segments, counted for 0 to 3 sites and 0 to 3 segments with every
// name in use.
TEST(PolymerAttributes, CountsFollowTheSitesAndSegments) {
  const char* const segments[] = {"{}", "{A}", "{A,B}", "{A,B,C}"};
  for (int n = 0; n <= 3; ++n)
    for (int m = 0; m <= 3; ++m) {
      SCOPED_TRACE(std::to_string(n) + " sites, " + std::to_string(m) + " segments");
      const Values values =
          n == 0 ? With(kPolymer, {{"POLYATTSEL", kCompositeAttributes}, {"SEGMENTS", segments[m]}})
                 : With(With(kPolymer, kSites), {{"SITES", "1:" + std::to_string(n)}, {"SEGMENTS", segments[m]}});
      Stream s(kComponents, values, true);
      // 309 once; without sites 310 to 313 and the composite blocks; with
      // them 330 to 341, the five optional site blocks, the live, aggregate
      // and dissociated blocks and the catalyst's.
      const int derived =
          n == 0 ? 1 + (3 + m) + 3 + 2 + 1 + 1 + 3 + (4 + 2 * m)
                 : 1 + (1 + 3 * n + 2 * m + n * m + 5) + (3 * n + 4) + (2 * n + 3) + 3 * (n + 2) + (3 * n + 1) +
                       3 * (4 * n + 2 * n * m) + 2 * (3 * n) + 2 + 2 * n;
      EXPECT_EQ(static_cast<int>(Labels(s, 82, 309).size()), derived);
      // The connected inlet's live segments and catalyst sites.
      EXPECT_EQ(static_cast<int>(Labels(s, 82, 297, 308).size()), n == 0 ? 0 : 4 * m + 4 + 2 + 2 * n);
    }
}

// Statements over segments and sites run segments outer; the three sums of
// each population per site share one loop.
TEST(PolymerAttributes, SharedLoopsAndNestedLoopsInTheirOrder) {
  Stream s(kComponents, With(With(kPolymer, kSites), {{"SITES", "1:2"}}));
  const Names g82 = Labels(s, 82, 367, 372);
  EXPECT_EQ(g82, Expand("367*2 368*4 369*4 370 371 372 370 371 372"));
  const int first = s.Row("QV_Eqn333");
  const char* const order[] = {"SSFLOW(A,1)", "SSFLOW(A,2)", "SSFLOW(B,1)", "SSFLOW(B,2)"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.Entries(first + k).front().first, order[k]);
  const int live = s.Row("QV_Eqn370");
  EXPECT_EQ(s.Entries(live + 3).front().first, "LSZMOM(2)");
  EXPECT_EQ(Labels(s, 82, 379, 381), Expand("379 380 381 379 380 381"));
  EXPECT_EQ(Labels(s, 82, 388, 390), Expand("388 389 390 388 389 390"));
}

// The names each block needs: the second-moment blocks need their segment
// names too, the segment blocks stand without the second moment.
TEST(PolymerAttributes, SiteBlocksByTheirNames) {
  struct Case {
    const char* attributes;
    const char* labels;  // from 342
    const char* catalyst = "{}";
  };
  const Case cases[] = {
      {"{SZMOM,SSFLOW,LSSMOM,LSSFLOW}", ""},
      {"{SZMOM,SSFLOW,LSEFLOW,LSSFLOW}", "367*2 368*2 369*2 370 371 372 370 371 372"},
      {"{SZMOM,SSFLOW,LSSMOM,LSEFLOW,LSSFLOW}",
       "363*2 364 365*2 366*2 367*2 368*2 369*2 370 371 372 370 371 372"},
      {"{SZMOM,SSFLOW,ASSMOM,ASEFLOW,ASSFLOW}", "373*2 374*2 375*2 376*2 377*2 378*2 379 380 381 379 380 381"},
      {"{SZMOM,SSFLOW,ASSMOM,ASSFLOW}", ""},
      {"{SZMOM,SSFLOW,DSSMOM,DSEFLOW,DSSFLOW}", "382*2 383*2 384*2 385*2 386*2 387*2 388 389 390 388 389 390"},
      {"{SZMOM,SSFLOW,DSEFLOW,DSSFLOW}", "385*2 386*2 387*2 388 389 390 388 389 390"},
      // The third moment's statements read the inlet's second moments
      // (a selection without them is refused).
      {"{SZMOM,SSFLOW,SSMOM,STMOM}", "342*2 343*2 344*2 345 346 347 348 349*2 350*2 351 352 353"},
      {"{SZMOM,SSFLOW}", "391 394*2", "{CPSFLOW,CISFLOW}"},
      {"{SZMOM,SSFLOW}", "392 393*2", "{CDSFLOW,CVSFLOW}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attributes) + " " + c.catalyst);
    Stream s(kComponents, With(With(kPolymer, kSites), {{"POLYATTSEL", c.attributes}, {"SEGMENTS", "{A}"},
                                                        {"CATATTSEL", c.catalyst}}));
    EXPECT_EQ(Labels(s, 82, 342), Expand(c.labels));
  }
}

// Group 83: the one property sub-model the phases name while the inlet is
// unconnected, the sensor, and with a connected inlet and an active sensor
// the moments from the inlet's attributes.
TEST(PolymerAttributes, MomentLinksByPhasesSensorAndInlet) {
  const Values phases = With(kPolymer, {{"POLYATTSEL", "{ZMOM,SFLOW,SZMOM,SSFLOW}"}});
  const Structure cases[] = {
      {"no polymer", With(phases, {{"POLYMER_IN_STREAM", "No"}, {"SENSORACTIVE", "Yes"}}), true, ""},
      {"Vapor-Only", With(phases, {{"VALIDPHASES", "Vapor-Only"}}), false, "395 396*2 397"},
      {"Liquid-Only", With(phases, {{"VALIDPHASES", "Liquid-Only"}}), false, "398 399*2 400"},
      {"Liquid-FreeWater", With(phases, {{"VALIDPHASES", "Liquid-FreeWater"}}), false, "401 402*2 403"},
      {"vapor-liquid", With(phases, {{"VALIDPHASES", "vapor-liquid"}}), false, "404 405*2 406"},
      {"Vapor-Liquid-FreeWater", With(phases, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}), false, "407 408*2 409"},
      {"Vapor-Liquid-Liquid", With(phases, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}), false, "410 411*2 412"},
      {"Solid-Only", With(phases, {{"VALIDPHASES", "Solid-Only"}}), false, ""},
      {"sensor, unconnected", With(phases, {{"SENSORACTIVE", "Yes"}}), false, "404 405*2 406 413 414*2 415"},
      {"connected without sensor", phases, true, ""},
      {"sensor, connected, no sites", With(phases, {{"SENSORACTIVE", "Yes"}}), true, "413 414*2 415 416 417*2 419"},
      {"sensor, connected, sites", With(phases, {{"SENSORACTIVE", "Yes"}, {"SITES", "1:2"}}), true,
       "413 414*2 415 420 421*2 423"},
      {"the second moments", With(phases, {{"SENSORACTIVE", "Yes"}, {"POLYATTSEL", "{ZMOM,SFLOW,SMOM}"}}), true,
       "413 414*2 415 416 417*2 418"},
      {"no zeroth moment, no segment flows", With(phases, {{"SENSORACTIVE", "Yes"}, {"POLYATTSEL", "{SMOM}"}}),
       true, "413 414*2 415 418"},
      {"a sub-model without the stream's segments",
       With(phases, {{"VALIDPHASES", "Vapor-Only"}, {"PVAP(1).SEGMENTS", "{C}"}}), false, "395 397"},
  };
  for (const Structure& c : cases) {
    SCOPED_TRACE(c.what);
    Stream s(kComponents, c.values, c.connected);
    EXPECT_EQ(Labels(s, 83), Expand(c.labels));
  }
}

// Prefix trees, operands in the order of the relations.
TEST(PolymerAttributes, TreesAsTheyAreDescribed) {
  const std::vector<std::pair<Values, std::vector<std::pair<std::string, std::string>>>> cases = {
      {With(kPolymer, {{"POLYATTSEL", kCompositeAttributes}}),
       {{"QV_Eqn310", "= / / ZMOM + RATE_POL EPS POLSCALES(ZMOM) IN_F.POLSCALAR(ZMOM)"},
        {"QV_Eqn313", "= / * 0.001 MWN + MWSEG EPS * 0.001 DPN"},
        {"QV_Eqn315", "= * 0.001 * PDI DPN * 0.001 DPW"},
        {"QV_Eqn324", "= LMWSEG SUM[ * LSFRAC(A) MWSEGS(A) * LSFRAC(B) MWSEGS(B) ]"}}},
      {With(With(kPolymer, kSites), {{"SITES", "1:2"}, {"SEGMENTS", "{A}"}}),
       {{"QV_Eqn330", "= RATE_CAT SUM[ * * IN_F.Z(WATER) IN_F.F MWC(WATER) ]"},
        {"QV_Eqn332", "= ZMOM SUM[ SZMOM(1) SZMOM(2) ]"},
        {"QV_Eqn337", "= MWSEG SUM[ * MWSEGS(A) SFRAC(A) ]"},
        {"QV_Eqn338", "= * 0.001 DPN / * / * 0.001 SUM[ IN_F.POLSITESEG(A,1,SSFLOW) IN_F.POLSITESEG(A,2,SSFLOW) ] "
                      "+ EPS SUM[ IN_F.POLSITE(1,SZMOM) IN_F.POLSITE(2,SZMOM) ] POLSCALES(SSFLOW) POLSCALES(SZMOM)"},
        {"QV_Eqn340", "= SFRAC(A) / SUM[ IN_F.POLSITESEG(A,1,SSFLOW) IN_F.POLSITESEG(A,2,SSFLOW) ] + EPS "
                      "SUM[ IN_F.POLSITESEG(A,1,SSFLOW) IN_F.POLSITESEG(A,2,SSFLOW) ]"},
        {"QV_Eqn362", "= ATFRAC / * / SUM[ IN_F.POLSITE(1,SATFLOW) IN_F.POLSITE(2,SATFLOW) ] + EPS "
                      "SUM[ IN_F.POLSITESEG(A,1,SSFLOW) IN_F.POLSITESEG(A,2,SSFLOW) ] POLSCALES(SATFLOW) "
                      "POLSCALES(SSFLOW)"},
        {"QV_Eqn372", "= LSMWSEG(1) SUM[ * LSSFRAC(A,1) MWSEGS(A) ]"},
        {"QV_Eqn373", "= / * 1000.0 ASSMOM(1) + RATE_POL EPS IN_F.POLSITE(1,ASSMOM)"},
        {"QV_Eqn377", "= / * 1000000000.0 ASEFLOW(A,1) + RATE_POL EPS IN_F.POLSITESEG(A,1,ASEFLOW)"},
        {"QV_Eqn378", "= / * 1000000.0 ASSFLOW(A,1) + RATE_POL EPS IN_F.POLSITESEG(A,1,ASSFLOW)"},
        {"QV_Eqn391", "= / / CPSFLOW + RATE_CAT EPS POLSCALES(CPSFLOW) IN_F.CATSCALAR(CPSFLOW)"}}},
      {kCatalyst,
       {{"QV_Eqn181", "= IN_F.CATSCALAR(CPSFLOW) / * CPSFRAC MAX_SITES POLSCALES(CPSFLOW)"},
        {"QV_Eqn185", "= IN_F.CATSITE(1,P0FLOW) * 1000000000.0 P0FLOW(1)"},
        {"QV_Eqn193", "= / / CPSFLOW POLSCALES(CPSFLOW) + RATE_CAT EPS IN_F.CATSCALAR(CPSFLOW)"}}},
  };
  for (const auto& [values, trees] : cases) {
    Stream s(kComponents, values);
    for (const auto& [label, tree] : trees) EXPECT_EQ(s.Tree(label), tree) << label;
  }
  Stream sensor(kComponents, With(kPolymer, {{"SENSORACTIVE", "Yes"}, {"SITES", "1:2"}, {"SEGMENTS", "{A}"},
                                             {"POLYATTSEL", "{SZMOM,SSFLOW}"}}),
                true);
  EXPECT_EQ(sensor.Tree("QV_Eqn413"), "= SSENSOR(1).ZMOMC ZMOMC");
  EXPECT_EQ(sensor.Tree("QV_Eqn420"), "= ZMOMC * 1000.0 * SUM[ IN_F.POLSITE(1,SZMOM) IN_F.POLSITE(2,SZMOM) ] "
                                      "POLSCALES(SZMOM)");
  EXPECT_EQ(sensor.Tree("QV_Eqn423"), "EQ0 SMOMC");
}

// Values by hand, row by row.
TEST(PolymerAttributes, ResidualsAndRowsByHand) {
  Stream s(kComponents, With(With(kPolymer, kSites), {{"SITES", "1:2"}, {"SEGMENTS", "{A}"}, {"SENSORACTIVE", "Yes"}}),
           true);
  const double eps = 1e-10;
  // The aggregate second moment of site 2: 1000 ASSMOM / (RATE_POL + EPS)
  // = IN_F.POLSITE(2, "ASSMOM"), no scale factor.
  s.Set("ASSMOM(2)", 0.5);
  s.Set("RATE_POL", 4);
  s.Set("IN_F.POLSITE(2,ASSMOM)", 100);
  const int aggregate = s.Row("QV_Eqn373") + 1;
  const double d = 4 + eps;
  EXPECT_DOUBLE_EQ(s.Residual(aggregate), 500 / d - 100);
  const Entries a = s.Entries(aggregate);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].first, "ASSMOM(2)");
  EXPECT_DOUBLE_EQ(a[0].second, 1000 / d);
  EXPECT_EQ(a[1].first, "RATE_POL");
  EXPECT_DOUBLE_EQ(a[1].second, -500 / (d * d));
  EXPECT_EQ(a[2], (std::pair<std::string, double>{"EPS", a[1].second}));
  EXPECT_EQ(a[3], (std::pair<std::string, double>{"IN_F.POLSITE(2,ASSMOM)", -1}));

  // The composite zeroth moment from the sites' inlet attributes:
  // ZMOMC = 1000 (sum) POLSCALES("SZMOM").
  s.Set("ZMOMC", 7);
  s.Set("IN_F.POLSITE(1,SZMOM)", 2);
  s.Set("IN_F.POLSITE(2,SZMOM)", 3);
  const int zmomc = s.Row("QV_Eqn420");
  const double scale = Parameter(s, "POLSCALES(SZMOM)");
  EXPECT_DOUBLE_EQ(s.Residual(zmomc), 7 - 1000 * 5 * scale);
  const Entries z = s.Entries(zmomc);
  ASSERT_EQ(z.size(), 4u);
  EXPECT_EQ(z[0], (std::pair<std::string, double>{"ZMOMC", 1}));
  EXPECT_DOUBLE_EQ(z[1].second, -1000 * scale);
  EXPECT_DOUBLE_EQ(z[2].second, -1000 * scale);
  EXPECT_EQ(z[3].first, "POLSCALES(SZMOM)");
  EXPECT_DOUBLE_EQ(z[3].second, -5000);

  // The sums the exported members evaluate are the table's.
  s.Set("SSFLOW(A,1)", 1.5);
  s.Set("SSFLOW(A,2)", 2.5);
  QV_IntegerSetIter k(QV_IntSetValue(2, 2));
  k.Next();
  EXPECT_DOUBLE_EQ(s.top->Sigma143809616(k), 2.5);
  QV_StringSetIter c(QV_StrSetValue("A\""));
  c.Next();
  EXPECT_DOUBLE_EQ(s.top->Sigma143809080(c), 4);
  EXPECT_DOUBLE_EQ(s.top->Sigma143863968(), 5);
  EXPECT_DOUBLE_EQ(s.top->Sigma143811728(), s.top->Sigma143863968());

  // Without polymer, the catalyst's site flows divide by the scale first.
  Stream catalyst(kComponents, kCatalyst);
  catalyst.Set("CPSFLOW", 6);
  catalyst.Set("RATE_CAT", 0);
  catalyst.Set("IN_F.CATSCALAR(CPSFLOW)", 1);
  const int sites = catalyst.Row("QV_Eqn193");
  const double cps = Parameter(catalyst, "POLSCALES(CPSFLOW)");
  EXPECT_DOUBLE_EQ(catalyst.Residual(sites), 6 / cps / eps - 1);
  const Entries f = catalyst.Entries(sites);
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[1].first, "POLSCALES(CPSFLOW)");
  EXPECT_EQ(f[2].first, "RATE_CAT");
  EXPECT_EQ(f[3].second, f[2].second);
  EXPECT_DOUBLE_EQ(f[0].second, 1 / cps / eps);
}

// The moments a property sub-model's polymer routines take, off zero
// (they refuse a negative one, which a difference step from zero makes).
Values Moments(const std::string& model) {
  return {{model + ".ZMOMC", "1"}, {model + ".SMOMC", "1"}, {model + ".SFLOWC(A)", "1"}, {model + ".SFLOWC(B)", "1"}};
}

// Over the matrix of polymer, derived attributes, the inlet's connection
// and sites, with a sensor and (unconnected) a property sub-model: every
// Jacobian against central differences, the prefix trees against the
// residuals.
TEST(PolymerAttributes, JacobianAgreesWithCentralDifferencesOverTheMatrix) {
  for (const bool polymer : {false, true})
    for (const bool derived : {false, true})
      for (const bool connected : {false, true})
        for (const bool sites : {false, true}) {
          Values values = kCatalyst;
          if (polymer) values = sites ? With(kPolymer, kSites) : With(kPolymer, {{"POLYATTSEL", kCompositeAttributes}});
          if (!sites) values.emplace_back("SITES", "{}");
          values = With(With(values, Moments("PVAP(1)")), {{"DERIVEDATTRIBUTES", derived ? "YES" : "No"},
                                                          {"VALIDPHASES", connected ? "Liquid-Only" : "Vapor-Only"},
                                                          {"SENSORACTIVE", "Yes"}});
          Stream s(kComponents, values, connected);
          SCOPED_TRACE(std::string(polymer ? "polymer" : "catalyst") + (derived ? ", derived" : "") +
                       (connected ? ", connected" : "") + (sites ? ", sites" : ""));
          brindle::testing::CheckEquations(s.problem, {.points = 1});
        }
}

// One polymer of two segments on one site, fed at fixed attributes: the
// stream solves, passes the attributes to its outlet as they are and
// derives its own from them.
TEST(PolymerAttributes, SolvesFromAFixedFeedAndPassesTheAttributesOn) {
  Stream s(kComponents, With(kPolymer, {{"SITES", "1:1"}, {"POLYATTSEL", "{SZMOM,SSFLOW,SSMOM}"}, {"FR", "7"}}));
  const hlx::SolveReport report = hlx::Solve(s.problem);
  ASSERT_TRUE(report.converged) << report.message;
  for (const char* attribute :
       {"POLSITE(1,SZMOM)", "POLSITE(1,SSMOM)", "POLSITESEG(A,1,SSFLOW)", "POLSITESEG(B,1,SSFLOW)"})
    EXPECT_EQ(s.Value((std::string("OUT_P.") + attribute).c_str()), s.Value((std::string("IN_F.") + attribute).c_str()))
        << attribute;
  EXPECT_GT(s.Value("RATE_POL"), 0);
  EXPECT_NEAR(s.Value("ZMOM"), s.Value("SZMOM(1)"), 1e-9 * s.Value("ZMOM"));
  EXPECT_NEAR(s.Value("MWN"), s.Value("DPN") * s.Value("MWSEG"), 1e-6 * s.Value("MWN"));
  EXPECT_NEAR(s.Value("SFRAC(A)") + s.Value("SFRAC(B)"), 1, 1e-9);
}

// Host allocations failed one at a time while the multi-site attribute
// statements and the sensor's stand: each failure is reported and leaves
// nothing behind.
TEST(PolymerAttributes, EveryFailedHostAllocationIsReportedAndLeavesNothing) {
  hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
  brindle::testing::CheckAllocationFailures(
      "POLYMERSTREAM", {kComponents, "", With(With(kPolymer, kSites), {{"SENSORACTIVE", "Yes"}})});
}


// ------------------------------------------------------------ worked values

// One row worked by hand: its label, residual and entries' columns.
struct WorkedRow {
  const char* label;
  double residual;
  Names columns;
};

// A stream without sites, every composite attribute selected, at distinct
// values (the scale factors given distinct globals: ZMOM 0.002, SFLOW
// 0.003, SMOM 1.5, TMOM 800, LCB 0.004, SCB 0.005, LSMOM 0.006, LEFLOW
// 2e-6, LSFLOW 3e-6; EPS 1e-10): the polymer mass flow, each moment per
// unit mass flow over its own scale, the sums, the averages from the
// degrees of polymerisation and the dispersities, worked by hand.
const std::vector<std::pair<const char*, double>> kMomentValues = {
    {"RATE_POL", 3.7},
    {"IN_F.F", 2.3},
    {"IN_F.Z(BENZENE)", 0.62},
    {"MWC(BENZENE)", 78.11},
    {"ZMOM", 0.011},
    {"SFLOW(A)", 0.021},
    {"SFLOW(B)", 0.034},
    {"FMOM", 0.06},
    {"MWN", 5200},
    {"MWSEG", 61.0},
    {"DPN", 80},
    {"SMOM", 3.3},
    {"PDI", 2.1},
    {"DPW", 175},
    {"MWW", 11000},
    {"TMOM", 470},
    {"MWZ", 16500},
    {"DPZ", 260},
    {"LCB", 0.0071},
    {"SCB", 0.0093},
    {"LSMOM", 0.52},
    {"LMWW", 9000},
    {"LMWSEG", 57},
    {"LDPW", 150},
    {"LDPN", 70},
    {"LPDI", 2.3},
    {"MWSEGS(A)", 28.05},
    {"MWSEGS(B)", 42.08},
    {"LSFRAC(A)", 0.35},
    {"LSFRAC(B)", 0.61},
    {"LEFLOW(A)", 0.0041},
    {"LEFLOW(B)", 0.0057},
    {"LZMOM", 0.0095},
    {"LSFLOW(A)", 0.013},
    {"LSFLOW(B)", 0.017},
    {"LFMOM", 0.028},
    {"LMWN", 4100},
    {"IN_F.POLSCALAR(ZMOM)", 1.45},
    {"IN_F.POLSCALAR(SMOM)", 0.61},
    {"IN_F.POLSCALAR(TMOM)", 0.17},
    {"IN_F.POLSCALAR(LCB)", 0.43},
    {"IN_F.POLSCALAR(SCB)", 0.47},
    {"IN_F.POLSCALAR(LSMOM)", 23.0},
    {"IN_F.POLSEG(A,SFLOW)", 1.9},
    {"IN_F.POLSEG(B,SFLOW)", 3.1},
    {"IN_F.POLSEG(A,LEFLOW)", 540.0},
    {"IN_F.POLSEG(B,LEFLOW)", 770.0},
    {"IN_F.POLSEG(A,LSFLOW)", 1150.0},
    {"IN_F.POLSEG(B,LSFLOW)", 1520.0}
};
const std::vector<WorkedRow> kMomentRows = {
    {"QV_Eqn309", -107.68485999999999, {"RATE_POL", "IN_F.Z(BENZENE)", "IN_F.F", "MWC(BENZENE)"}},
    {"QV_Eqn310", 0.036486486446311028, {"ZMOM", "RATE_POL", "EPS", "POLSCALES(ZMOM)", "IN_F.POLSCALAR(ZMOM)"}},
    {"QV_Eqn311", -0.0081081081592402349, {"SFLOW(A)", "RATE_POL", "EPS", "POLSCALES(SFLOW)", "IN_F.POLSEG(A,SFLOW)"}},
    {"QV_Eqn311", -0.03693693701972256, {"SFLOW(B)", "RATE_POL", "EPS", "POLSCALES(SFLOW)", "IN_F.POLSEG(B,SFLOW)"}},
    {"QV_Eqn312", 0.0049999999999999906, {"FMOM", "SFLOW(A)", "SFLOW(B)"}},
    {"QV_Eqn313", 0.0052459016392045199, {"MWN", "MWSEG", "EPS", "DPN"}},
    {"QV_Eqn314", -0.015405405421475615, {"SMOM", "RATE_POL", "EPS", "POLSCALES(SMOM)", "IN_F.POLSCALAR(SMOM)"}},
    {"QV_Eqn315", -0.0070000000000000062, {"PDI", "DPN", "DPW"}},
    {"QV_Eqn316", 0.005327868852163381, {"MWW", "MWSEG", "EPS", "DPW"}},
    {"QV_Eqn317", -0.011216216220507697, {"TMOM", "RATE_POL", "EPS", "POLSCALES(TMOM)", "IN_F.POLSCALAR(TMOM)"}},
    {"QV_Eqn318", 0.01049180327824506, {"MWZ", "MWSEG", "EPS", "DPZ"}},
    {"QV_Eqn319", 0.049729729716764037, {"LCB", "RATE_POL", "EPS", "POLSCALES(LCB)", "IN_F.POLSCALAR(LCB)"}},
    {"QV_Eqn320", 0.032702702689116125, {"SCB", "RATE_POL", "EPS", "POLSCALES(SCB)", "IN_F.POLSCALAR(SCB)"}},
    {"QV_Eqn321", 0.42342342279035705, {"LSMOM", "RATE_POL", "EPS", "POLSCALES(LSMOM)", "IN_F.POLSCALAR(LSMOM)"}},
    {"QV_Eqn322", 0.0078947368418282593, {"LMWW", "LMWSEG", "EPS", "LDPW"}},
    {"QV_Eqn323", 0.01100000000000001, {"LPDI", "LDPN", "LDPW"}},
    {"QV_Eqn324", 21.513700000000007, {"LMWSEG", "LSFRAC(A)", "MWSEGS(A)", "LSFRAC(B)", "MWSEGS(B)"}},
    {"QV_Eqn325", 14.054054039079688, {"LEFLOW(A)", "RATE_POL", "EPS", "POLSCALES(LEFLOW)", "IN_F.POLSEG(A,LEFLOW)"}},
    {"QV_Eqn325", 0.27027024945221001, {"LEFLOW(B)", "RATE_POL", "EPS", "POLSCALES(LEFLOW)", "IN_F.POLSEG(B,LEFLOW)"}},
    {"QV_Eqn326", -0.00030000000000000079, {"LZMOM", "LEFLOW(A)", "LEFLOW(B)"}},
    {"QV_Eqn327", 21.17117113951781, {"LSFLOW(A)", "RATE_POL", "EPS", "POLSCALES(LSFLOW)", "IN_F.POLSEG(A,LSFLOW)"}},
    {"QV_Eqn327", 11.531531490138605, {"LSFLOW(B)", "RATE_POL", "EPS", "POLSCALES(LSFLOW)", "IN_F.POLSEG(B,LSFLOW)"}},
    {"QV_Eqn328", -0.002, {"LFMOM", "LSFLOW(A)", "LSFLOW(B)"}},
    {"QV_Eqn329", 0.0019298245612772991, {"LMWN", "LMWSEG", "EPS", "LDPN"}},
};

TEST(PolymerAttributes, CompositeMomentsWorkedByHand) {
  const Values scales = {{"ZMOM_SCALE", "0.002"}, {"SFLOW_SCALE", "0.003"},  {"SMOM_SCALE", "1.5"},
                         {"TMOM_SCALE", "800"},   {"LCB_SCALE", "0.004"},    {"SCB_SCALE", "0.005"},
                         {"LSMOM_SCALE", "0.006"}, {"LEFLOW_SCALE", "2e-6"}, {"LSFLOW_SCALE", "3e-6"}};
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "inlet connected" : "inlet free");
    Stream s(kComponents, With(With(kPolymer, {{"POLYATTSEL", kCompositeAttributes}, {"SITES", "{}"}}), scales),
             connected);
    for (const auto& [path, value] : kMomentValues) s.Set(path, value);
    std::vector<double> r;
    ASSERT_TRUE(s.problem.Residuals(r)) << s.problem.Error();
    std::size_t next = 0;
    for (std::size_t row = 0; row < s.problem.Rows().size() && next < kMomentRows.size(); ++row) {
      const auto& info = s.problem.Rows()[row];
      if (info.model != s.top || info.label != kMomentRows[next].label) continue;
      const WorkedRow& w = kMomentRows[next++];
      SCOPED_TRACE(std::string(w.label) + " " + w.columns[0]);
      EXPECT_NEAR(r[row], w.residual, 1e-9 * std::max(1.0, std::fabs(w.residual)));
      Names columns;
      for (const auto& [column, value] : s.Entries(static_cast<int>(row))) columns.push_back(column);
      EXPECT_EQ(columns, w.columns);
    }
    EXPECT_EQ(next, kMomentRows.size()) << "rows in this order";
  }
  // The entries of the zeroth moment per mass and of the number average.
  Stream s(kComponents, With(With(kPolymer, {{"POLYATTSEL", kCompositeAttributes}, {"SITES", "{}"}}), scales));
  for (const auto& [path, value] : kMomentValues) s.Set(path, value);
  const Entries zmom = s.Entries(s.Row("QV_Eqn310"));
  ASSERT_EQ(zmom.size(), 5u);
  EXPECT_NEAR(zmom[0].second, 135.1351351314828, 1e-9);
  EXPECT_NEAR(zmom[1].second, -0.40175310443409068, 1e-12);
  EXPECT_EQ(zmom[2].second, zmom[1].second);
  EXPECT_NEAR(zmom[3].second, -743.24324322315545, 1e-9);
  EXPECT_EQ(zmom[4].second, -1.0);
  const Entries mwn = s.Entries(s.Row("QV_Eqn313"));
  ASSERT_EQ(mwn.size(), 4u);
  EXPECT_NEAR(mwn[0].second, 1.6393442622923946e-05, 1e-18);
  EXPECT_NEAR(mwn[1].second, -0.0013974737973617174, 1e-15);
  EXPECT_EQ(mwn[3].second, -0.001);
}

}  // namespace
