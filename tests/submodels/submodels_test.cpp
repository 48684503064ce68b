// The assay and blend sub-models inside a model that owns what they link
// to (as a stream does), and the simulator's feed and product links: counts
// by basis and component lists, the values worked out by hand, the
// conversions in both directions, the specifications, and every structure's
// Jacobian against central differences.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "fixtures/assay_enclosure.h"
#include "hlxexp/session.h"
#include "submodels/fractions.h"
#include "submodels/tessel_links.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::CheckEquations;
using brindle::testing::CheckLocalCounts;
using brindle::testing::GiveComponents;
using Names = std::vector<std::string>;

QV_StrSetValue ListOf(const Names& names) {
  QV_StrSetValue members;
  for (const std::string& n : names) members += n.c_str();
  return members;
}

QV_REALVARIABLE* VariableAt(hlx::Problem& problem, const std::string& path) {
  auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Find(path));
  EXPECT_NE(v, nullptr) << path;
  return v;
}
void SetAll(hlx::Problem& problem, const std::vector<std::pair<std::string, double>>& values) {
  for (const auto& [path, value] : values)
    if (auto* v = VariableAt(problem, path)) v->SetValue(value);
}

// ------------------------------------------------------------ assay, blend

// One assay A1 and one blend B1 in the enclosure, over the components,
// on the bases given.
struct Fractions {
  QV_ASSAYENCLOSURE* top = new QV_ASSAYENCLOSURE(true);
  hlx::Problem problem{top};

  Fractions(const Names& components, const char* flowBasis, const char* compBasis) {
    std::string error;
    EXPECT_TRUE(problem.SetValue("FLOWBASIS", flowBasis, &error)) << error;
    EXPECT_TRUE(problem.SetValue("COMPBASIS", compBasis, &error)) << error;
    EXPECT_TRUE(problem.SetValue("ASSAYNAMES", "{A1}", &error)) << error;
    EXPECT_TRUE(problem.SetValue("BLENDNAMES", "{B1}", &error)) << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();  // makes the elements
    GiveComponents(top, ListOf(components));
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  QV_ASSAY& assay() { return top->ASSAYS("A1"); }
  QV_BLEND& blend() { return top->BLENDS("B1"); }
};

// The rows of one model: (label, group less its group base).
template <class M>
std::vector<std::pair<std::string, int>> RowsOf(hlx::Problem& problem, const M& model) {
  std::vector<std::pair<std::string, int>> rows;
  for (const auto& r : problem.Rows())
    if (r.model == &model) rows.emplace_back(r.label, r.group - model.m_GroupBase);
  return rows;
}

struct BasisCase {
  const char* flow;
  const char* comp;
  bool standardVolume;
};

// Group 2 stands on a standard-volume flow basis (in any case) or a
// standard-volume composition basis; with three components each equation
// has 3N + 3 = 12 entries.
TEST(AssayAndBlend, CountsFollowTheStandardVolumeCondition) {
  const std::vector<BasisCase> cases{
      {"Mole", "Mole-Frac", false},  {"StdVol", "Mole-Frac", true}, {"stdvol", "Mass-Flow", true},
      {"Mass", "StdVol-Frac", true}, {"Mass", "StdVol-Flow", true}, {"Volume", "Mass-Frac", false},
  };
  const Names three{"BENZENE", "TOLUENE", "WATER"};
  for (const BasisCase& c : cases) {
    SCOPED_TRACE(std::string(c.flow) + ", " + c.comp);
    Fractions f(three, c.flow, c.comp);
    std::vector<std::pair<std::string, int>> rows(3, {"QV_Eqn1", 1});
    if (c.standardVolume) rows.insert(rows.end(), 3, {"QV_Eqn2", 2});
    const int equations = static_cast<int>(rows.size());
    EXPECT_EQ(RowsOf(f.problem, f.assay()), rows);
    EXPECT_EQ(RowsOf(f.problem, f.blend()), rows);
    EXPECT_EQ(f.assay().m_LocalEqnCount, equations);
    EXPECT_EQ(f.assay().m_LocalNZCount, 12 * equations);
    EXPECT_EQ(f.problem.NonZeroCount(), 2 * 12 * equations);
    CheckLocalCounts(f.assay(), f.problem);
    CheckLocalCounts(f.blend(), f.problem);
    // Asked for group 2 alone, a model without it writes nothing.
    std::vector<double> r;
    EXPECT_TRUE(f.problem.Residuals(r, f.assay().m_GroupBase + 2)) << f.problem.Error();
  }
  Fractions none({}, "StdVol", "Mole-Frac");
  EXPECT_EQ(none.problem.EquationCount(), 0);
  EXPECT_EQ(none.problem.NonZeroCount(), 0);
}

// Every mole fraction is a fixed input, 0 until given; the other fractions
// are left to the equations, which hold at the defaults.
TEST(AssayAndBlend, MoleFractionsAreFixedZerosByDefault) {
  Fractions f({"BENZENE", "TOLUENE"}, "StdVol", "Mole-Frac");
  for (const char* path : {"ASSAYS(A1).ZN(BENZENE)", "BLENDS(B1).ZN(TOLUENE)"}) {
    auto* zn = VariableAt(f.problem, path);
    ASSERT_NE(zn, nullptr);
    EXPECT_EQ(zn->fv(), 0.0) << path;
    EXPECT_EQ(zn->SPEC().Spec(), QV_SPECFIXED) << path;
  }
  EXPECT_NE(VariableAt(f.problem, "ASSAYS(A1).ZMN(BENZENE)")->SPEC().Spec(), QV_SPECFIXED);
  std::vector<double> r;
  ASSERT_TRUE(f.problem.Residuals(r)) << f.problem.Error();
  for (double x : r) EXPECT_EQ(x, 0.0);
}

// ZN = (0.5, 0.5), MWC = (2, 6): S_MZ = 4, S_Z = 1, and ZMN = (0.25, 0.75)
// solves group 1; the first row's entries are, in order, S_MZ, then
// ZN(j) * ZMN(i) and MWC(j) * ZMN(i) for each j, -MWC(i) * ZN(i) for each
// ZN of the sum, -MWC(i) * S_Z and -ZN(i) * S_Z. Assay and blend agree.
TEST(AssayAndBlend, ResidualsAndFirstRowByHand) {
  Fractions f({"BENZENE", "TOLUENE"}, "Mole", "Mole-Frac");
  for (const char* m : {"ASSAYS(A1)", "BLENDS(B1)"}) {
    const std::string at = m;
    SetAll(f.problem, {{at + ".ZN(BENZENE)", 0.5}, {at + ".ZN(TOLUENE)", 0.5}, {at + ".ZMN(BENZENE)", 0.25},
                       {at + ".ZMN(TOLUENE)", 0.75}});
  }
  SetAll(f.problem, {{"MWC(BENZENE)", 2}, {"MWC(TOLUENE)", 6}});
  std::vector<double> r, j;
  ASSERT_TRUE(f.problem.Residuals(r)) << f.problem.Error();
  ASSERT_TRUE(f.problem.Jacobian(j)) << f.problem.Error();
  EXPECT_EQ(r, std::vector<double>(4, 0.0));
  const std::vector<double> row{4, 0.125, 0.5, 0.125, 1.5, -1, -1, -2, -0.5};
  const std::vector<std::string> columns{"ASSAYS(A1).ZMN(BENZENE)", "MWC(BENZENE)", "ASSAYS(A1).ZN(BENZENE)",
                                         "MWC(TOLUENE)", "ASSAYS(A1).ZN(TOLUENE)", "ASSAYS(A1).ZN(BENZENE)",
                                         "ASSAYS(A1).ZN(TOLUENE)", "ASSAYS(A1).ZN(BENZENE)", "MWC(BENZENE)"};
  ASSERT_EQ(f.problem.NonZeroCount(), 36);
  for (std::size_t k = 0; k < row.size(); ++k) {
    EXPECT_EQ(f.problem.Pattern()[k].row, 0);
    EXPECT_EQ(f.problem.EntryName(k), columns[k]) << k;
    EXPECT_EQ(j[k], row[k]) << k;
    EXPECT_EQ(j[k + 18], row[k]) << "the blend's first row, entry " << k;
  }
  EXPECT_EQ(std::vector<double>(j.begin(), j.begin() + 18), std::vector<double>(j.begin() + 18, j.end()));
}

// Both groups at distinct fractions (mole fractions summing to 0.95, not
// 1), assay and blend at different compositions, worked by hand:
// ZMN(i) S(MWC ZN) - S(ZN) ZN(i) MWC(i), then ZVLSTDN(i) S(ZN VLSTDC) -
// S(ZN) ZN(i) VLSTDC(i); and the entries of the second group's TOLUENE row.
TEST(AssayAndBlend, BothGroupsWorkedByHandAtDistinctFractions) {
  Fractions f({"BENZENE", "TOLUENE", "WATER"}, "StdVol", "Mole-Frac");
  struct Model {
    const char* at;
    double zn[3], zmn[3], zvlstdn[3];
    double residuals[6];
    double toluene[12];
  };
  const Model models[] = {
      {"ASSAYS(A1)", {0.15, 0.35, 0.45}, {0.3, 0.6, 0.08}, {0.25, 0.55, 0.12},
       {4.48575, 0.60675000000000168, -3.531, 0.0020425, -0.0031825, -0.000627},
       {0.0589, 0.04895, 0.0825, 0.05885, 0.1925, 0.0099, 0.2475, -0.03745, -0.03745, -0.03745, -0.10165, -0.3325}},
      {"BLENDS(B1)", {0.4, 0.1, 0.38}, {0.5, 0.15, 0.11}, {0.45, 0.2, 0.3},
       {-3.8462, -1.0113, -0.8173, -0.007415, 0.001212, 0.0099228},
       {0.05314, 0.0178, 0.08, 0.0214, 0.02, 0.0036, 0.076, -0.0107, -0.0107, -0.0107, -0.09416, -0.088}}};
  const char* comps[] = {"(BENZENE)", "(TOLUENE)", "(WATER)"};
  for (const Model& m : models)
    for (int c = 0; c < 3; ++c) {
      const std::string at = m.at;
      SetAll(f.problem, {{at + ".ZN" + comps[c], m.zn[c]}, {at + ".ZMN" + comps[c], m.zmn[c]},
                         {at + ".ZVLSTDN" + comps[c], m.zvlstdn[c]}});
    }
  SetAll(f.problem, {{"MWC(BENZENE)", 78.1}, {"MWC(TOLUENE)", 92.1}, {"MWC(WATER)", 18.0}, {"VLSTDC(BENZENE)", 0.089},
                     {"VLSTDC(TOLUENE)", 0.107}, {"VLSTDC(WATER)", 0.018}});
  std::vector<double> r, j;
  ASSERT_TRUE(f.problem.Residuals(r)) << f.problem.Error();
  ASSERT_TRUE(f.problem.Jacobian(j)) << f.problem.Error();
  ASSERT_EQ(r.size(), 12u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(models[k].at);
    for (int row = 0; row < 6; ++row)
      EXPECT_NEAR(r[static_cast<std::size_t>(6 * k + row)], models[k].residuals[row], 1e-12) << "row " << row;
    // Row 5 of the model: group 2, TOLUENE.
    const std::string at = models[k].at;
    const std::vector<std::string> names{
        at + ".ZVLSTDN(TOLUENE)", at + ".ZN(BENZENE)", "VLSTDC(BENZENE)", at + ".ZN(TOLUENE)", "VLSTDC(TOLUENE)",
        at + ".ZN(WATER)", "VLSTDC(WATER)", at + ".ZN(BENZENE)", at + ".ZN(TOLUENE)", at + ".ZN(WATER)",
        at + ".ZN(TOLUENE)", "VLSTDC(TOLUENE)"};
    std::vector<std::string> seen;
    std::vector<double> values;
    for (std::size_t e = 0; e < j.size(); ++e)
      if (f.problem.Pattern()[e].row == 6 * k + 4) {
        seen.push_back(f.problem.EntryName(e));
        values.push_back(j[e]);
      }
    EXPECT_EQ(seen, names);
    ASSERT_EQ(values.size(), 12u);
    for (std::size_t e = 0; e < 12; ++e) EXPECT_NEAR(values[e], models[k].toluene[e], 1e-12) << "entry " << e;
  }
  // The sums of each group, as the set functions give them: S(MWC ZN),
  // S(ZN) of group 1; S(ZN VLSTDC), S(ZN) of group 2. The caller's
  // iterator (here on TOLUENE) is left aside.
  QV_StringSetIter toluene{QV_StrSetValue("TOLUENE\"")};
  toluene.Next();
  const double mwc[3] = {78.1, 92.1, 18.0}, vlstdc[3] = {0.089, 0.107, 0.018};
  auto weighted = [](const double* zn, const double* by) { return by[0] * zn[0] + by[1] * zn[1] + by[2] * zn[2]; };
  auto total = [](const double* zn) { return zn[0] + zn[1] + zn[2]; };
  const double *a = models[0].zn, *b = models[1].zn;
  QV_ASSAY& assay = f.assay();
  QV_BLEND& blend = f.blend();
  for (const auto& [call, value, expected] : std::vector<std::tuple<const char*, double, double>>{
           {"ASSAY::Sigma142596056", assay.Sigma142596056(toluene), weighted(a, mwc)},
           {"ASSAY::Sigma142596856", assay.Sigma142596856(toluene), total(a)},
           {"ASSAY::Sigma142598296", assay.Sigma142598296(toluene), weighted(a, vlstdc)},
           {"ASSAY::Sigma142599096", assay.Sigma142599096(toluene), total(a)},
           {"BLEND::Sigma142610520", blend.Sigma142610520(toluene), weighted(b, mwc)},
           {"BLEND::Sigma142611320", blend.Sigma142611320(toluene), total(b)},
           {"BLEND::Sigma142612760", blend.Sigma142612760(toluene), weighted(b, vlstdc)},
           {"BLEND::Sigma142613560", blend.Sigma142613560(toluene), total(b)}})
    EXPECT_NEAR(value, expected, 1e-14) << call;
}

TEST(AssayAndBlend, JacobianAgreesWithCentralDifferences) {
  for (const char* flow : {"Mole", "StdVol"}) {
    SCOPED_TRACE(flow);
    Fractions f({"BENZENE", "TOLUENE", "WATER"}, flow, "Mole-Frac");
    SetAll(f.problem, {{"ASSAYS(A1).ZN(BENZENE)", 0.2}, {"ASSAYS(A1).ZN(TOLUENE)", 0.3},
                       {"ASSAYS(A1).ZN(WATER)", 0.5}, {"BLENDS(B1).ZN(WATER)", 0.7},
                       {"MWC(BENZENE)", 78.1}, {"MWC(TOLUENE)", 92.1}, {"MWC(WATER)", 18.0},
                       {"VLSTDC(TOLUENE)", 0.1}, {"VLSTDC(WATER)", 0.018}});
    CheckEquations(f.problem);
  }
}

// ------------------------------------------------------------ simulator links

template <class M>
struct Link {
  M* top = new M(true);
  hlx::Problem problem{top};
  Link(const Names& library, const Names& simulator) {
    GiveComponents(top, ListOf(library));
    const QV_Value own(ListOf(simulator), 1);
    top->EXPORT.ComponentList.AssignAlways(&own);
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  std::vector<double> Residuals() {
    std::vector<double> r;
    EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
    return r;
  }
  std::vector<double> Jacobian() {
    std::vector<double> j;
    EXPECT_TRUE(problem.Jacobian(j)) << problem.Error();
    return j;
  }
};

// The same stream on both sides: 3600 kmol/hr is 1 kmol/s, 25 C 298.15 K,
// 1 bar 1e5 Pa, -0.05 GJ/kmol -5e7 J/kmol, each residual exactly 0 both
// ways.
TEST(SimulatorLinks, ConvertUnitsExactlyBothWays) {
  const std::vector<std::pair<std::string, double>> library{{"F", 3600}, {"T", 25}, {"P", 1}, {"H", -0.05},
                                                             {"V", 0.08}, {"Z(BENZENE)", 0.4}};
  const std::vector<std::pair<std::string, double>> simulator{{"F", 1}, {"T", 298.15}, {"P", 1e5}, {"H", -5e7},
                                                               {"V", 0.08}, {"Z(BENZENE)", 0.4}};
  auto on = [](const char* port, const std::vector<std::pair<std::string, double>>& values) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& [name, value] : values) out.emplace_back(std::string(port) + "." + name, value);
    return out;
  };
  Link<QV_TESSELPRODUCT> product({"BENZENE"}, {"BENZENE"});
  SetAll(product.problem, on("PROD", library));
  SetAll(product.problem, on("EXPORT", simulator));
  EXPECT_EQ(product.Residuals(), std::vector<double>(6, 0.0));
  Link<QV_TESSELFEED> feed({"BENZENE"}, {"BENZENE"});
  SetAll(feed.problem, on("FEED", library));
  SetAll(feed.problem, on("EXPORT", simulator));
  EXPECT_EQ(feed.Residuals(), std::vector<double>(6, 0.0));

  // The constants as written: not 1/3600 computed, nor 101325.
  EXPECT_EQ(product.Jacobian(), (std::vector<double>{0.0002777777777777778, -1, 1, -1, 1e5, -1, 1e9, -1, 1, -1, 1, -1}));
  EXPECT_EQ(feed.Jacobian(), (std::vector<double>{3600, -1, 1, -1, 0.00001, -1, 1e-9, -1, 1, -1, 1, -1}));
}

struct ListCase {
  Names library, simulator;
  int equations;
};

// Group 6 runs over the components both ports list, in the first port's
// order; the Jacobian values depend on no variable.
TEST(SimulatorLinks, CountsFollowTheCommonComponents) {
  const std::vector<ListCase> cases{
      {{"BENZENE", "TOLUENE"}, {"WATER"}, 5},
      {{"BENZENE", "TOLUENE", "WATER"}, {"WATER", "BENZENE", "TOLUENE"}, 8},
      {{"BENZENE", "TOLUENE"}, {"TOLUENE", "WATER"}, 6},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.equations);
    Link<QV_TESSELPRODUCT> product(c.library, c.simulator);
    Link<QV_TESSELFEED> feed(c.library, c.simulator);
    for (hlx::Problem* p : {&product.problem, &feed.problem}) {
      EXPECT_EQ(p->EquationCount(), c.equations);
      EXPECT_EQ(p->NonZeroCount(), 2 * c.equations);
      EXPECT_EQ(p->Rows().back().label, c.equations > 5 ? "QV_Eqn6" : "QV_Eqn5");
    }
    CheckLocalCounts(*product.top, product.problem);
    CheckLocalCounts(*feed.top, feed.problem);
    if (c.equations == 8) {
      EXPECT_EQ(product.problem.EntryName(10), "PROD.Z(BENZENE)");
      EXPECT_EQ(feed.problem.EntryName(10), "EXPORT.Z(WATER)");
    }
    const std::vector<double> before = product.Jacobian();
    SetAll(product.problem, {{"PROD.F", 77}, {"PROD.T", -40}, {"EXPORT.H", 3}});
    EXPECT_EQ(product.Jacobian(), before);
    CheckEquations(product.problem);
    CheckEquations(feed.problem);
  }
}

// The feed takes the simulator's values as inputs; the product fixes
// nothing, and its switches change no equation.
TEST(SimulatorLinks, SpecificationsAndSwitches) {
  Link<QV_TESSELFEED> feed({"BENZENE", "TOLUENE"}, {"BENZENE", "TOLUENE"});
  for (const char* name : {"F", "T", "P", "H", "V", "Z(BENZENE)", "Z(TOLUENE)"}) {
    EXPECT_EQ(VariableAt(feed.problem, std::string("EXPORT.") + name)->SPEC().Spec(), QV_SPECFIXED) << name;
    EXPECT_NE(VariableAt(feed.problem, std::string("FEED.") + name)->SPEC().Spec(), QV_SPECFIXED) << name;
  }
  Link<QV_TESSELPRODUCT> product({"BENZENE"}, {"BENZENE"});
  EXPECT_STREQ(product.top->FLASHTYPE.String(), "Pressure & enthalpy");
  EXPECT_STREQ(product.top->VALIDPHASES.String(), "Vapor-Liquid");
  const std::vector<double> r = product.Residuals(), j = product.Jacobian();
  std::string error;
  EXPECT_TRUE(product.problem.SetValue("FLASHTYPE", "Do not flash stream", &error)) << error;
  EXPECT_TRUE(product.problem.SetValue("VALIDPHASES", "Solid-Only", &error)) << error;
  if (product.problem.NeedsBuild()) {
    EXPECT_EQ(product.problem.Build(), 0);
  }
  EXPECT_EQ(product.Residuals(), r);
  EXPECT_EQ(product.Jacobian(), j);
  for (const char* name : {"PROD.F", "EXPORT.F", "EXPORT.Z(BENZENE)"})
    EXPECT_NE(VariableAt(product.problem, name)->SPEC().Spec(), QV_SPECFIXED) << name;
}

// The identities, and the host port type 0 that the links give their ports
// (the streams' ports get 1).
TEST(SubModels, IdentitiesAndHostPortTypes) {
  EXPECT_STREQ(QV_ASSAY::QV_ContainerId(), "Model ASSAY\tV7.0");
  EXPECT_STREQ(QV_BLEND::QV_ContainerId(), "Model BLEND\tV7.0");
  EXPECT_STREQ(QV_TESSELFEED::QV_ContainerId(), "Model TESSELFEED\tV7.0");
  EXPECT_STREQ(QV_TESSELPRODUCT::QV_ContainerId(), "Model TESSELPRODUCT\tV7.0");
  EXPECT_STREQ(QV_External<QV_ASSAY>().ExternalTypeName(), "Model ASSAY\tV7.0");
  EXPECT_STREQ(QV_Virtual<QV_BLEND>().VirtualBaseType(), "Model BLEND\tV7.0");
  EXPECT_STREQ(QV_External<brindle::ArrayS<QV_ASSAY>>().ExternalTypeName(), QV_Matrix::QV_ContainerId());
  QV_TESSELFEED feed(true);
  QV_TESSELPRODUCT product(true);
  for (QV_Type* port : std::initializer_list<QV_Type*>{&feed.EXPORT, &feed.FEED, &product.PROD, &product.EXPORT}) {
    EXPECT_EQ(port->HostPortTypeCalls(), 1) << port->Name();
    EXPECT_EQ(port->HostPortType(), QV_HOSTPORTNONE) << port->Name();
  }
  EXPECT_EQ(feed.EXPORT.Direction(), QV_DIRINPUT);
  EXPECT_EQ(feed.FEED.Direction(), QV_DIROUTPUT);
  EXPECT_EQ(product.PROD.Direction(), QV_DIRINPUT);
  EXPECT_EQ(product.EXPORT.Direction(), QV_DIROUTPUT);
}

}  // namespace
