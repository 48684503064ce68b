// The single-phase property models (vapour, vapour with entropy, solid,
// liquid on its own and on external state, liquid with entropy): counts,
// rows and groups of every structure the switches choose, the density
// relation's tree and values, a relation at a molar weight of 0, the
// Jacobian against central differences, the default assignments, the
// sub-model arrays, and solves to the property system's own values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/flash2_fixture.h"
#include "fixtures/liquid_enclosure.h"
#include "fixtures/procedure_call.h"
#include "frame/equations/protocol.h"
#include "hlxexp/global.h"
#include "hlxexp/solver.h"
#include "procedures/density.h"
#include "procedures/thermal.h"
#include "properties/single_phase.h"
#include "propsys/propsys.h"
#include "support/allocation.h"
#include "support/model_checks.h"
#include "support/property_models.h"
#include "support/submodel_holder.h"

namespace {

using brindle::testing::HeldBlocks;
using brindle::testing::Row;
using brindle::testing::RowOf;

enum class Kind { Vapor, VapEntr, Solid, Liquid, LiquidExt, LiqEntr };
const char* NameOf(Kind k) {
  switch (k) {
    case Kind::Vapor: return "PROPS_VAPOR";
    case Kind::VapEntr: return "PROPS_VAP_ENTR";
    case Kind::Solid: return "PROPS_SOLID";
    case Kind::Liquid: return "PROPS_LIQUID";
    case Kind::LiquidExt: return "PROPS_LIQUID_EXT";
    case Kind::LiqEntr: return "PROPS_LIQ_ENTR";
  }
  return "?";
}
bool IsVapour(Kind k) { return k == Kind::Vapor || k == Kind::VapEntr; }

const std::vector<std::string> kTwo{"BENZENE", "TOLUENE"};
const std::vector<std::string> kThree{"BENZENE", "TOLUENE", "P-XYLENE"};
const std::vector<std::string> kSegments{"S1", "S2", "S3"};
using Settings = std::vector<std::pair<std::string, std::string>>;

// One model of a kind in a problem: the liquid on external state inside its
// enclosure, whose own members are then reached as "LIQ.<name>" and whose
// links (T, P, X) as the enclosure's.
class Subject {
 public:
  Subject(Kind kind, const std::vector<std::string>& components, const std::vector<std::string>& segments = {})
      : kind(kind) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    QV_GENERICMODEL* top = nullptr;
    switch (kind) {
      case Kind::Vapor: top = model = new QV_PROPS_VAPOR; break;
      case Kind::VapEntr: top = model = new QV_PROPS_VAP_ENTR; break;
      case Kind::Solid: top = model = new QV_PROPS_SOLID; break;
      case Kind::Liquid: top = model = new QV_PROPS_LIQUID; break;
      case Kind::LiqEntr: top = model = new QV_PROPS_LIQ_ENTR; break;
      case Kind::LiquidExt: {
        auto* enclosure = new QV_LIQUIDENCLOSURE;
        flash2_fixture::UseComponents(enclosure->LIQ, components, segments);
        top = enclosure;
        model = &enclosure->LIQ;
        break;
      }
    }
    flash2_fixture::UseComponents(*top, components, segments);
    problem = std::make_unique<hlx::Problem>(top);
  }
  std::string Path(const std::string& name) const {
    if (kind != Kind::LiquidExt) return name;
    return brindle::testing::EnclosedPath(name, {"T", "P", "X"}, "LIQ");
  }
  // Sets switches as a user does, their valid lists opened.
  void Set(const Settings& values) {
    brindle::testing::SetOpened(*problem, values, [this](const std::string& name) { return Path(name); });
  }
  QV_REALVARIABLE* Variable(const std::string& member) const {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem->Find(Path(member)));
    EXPECT_NE(v, nullptr) << member;
    return v;
  }
  double Get(const std::string& member) const {
    QV_REALVARIABLE* v = Variable(member);
    return v != nullptr ? v->fv() : NAN;
  }
  void Value(const std::string& member, double value) const {
    if (QV_REALVARIABLE* v = Variable(member)) v->SetValue(value);
  }
  // The model's rows: (label, group counted from the model's first group).
  std::vector<std::pair<std::string, int>> Rows() const {
    std::vector<std::pair<std::string, int>> rows;
    int first = 0;
    for (const auto& r : problem->Rows())
      if (r.model == model) {
        if (rows.empty()) first = r.group - 1;
        rows.emplace_back(r.label, r.group - first);
      }
    return rows;
  }

  Kind kind;
  QV_GENERICMODEL* model = nullptr;
  std::unique_ptr<hlx::Problem> problem;
};

std::string Describe(Kind kind, std::size_t n, const Settings& settings) {
  std::string text = std::string(NameOf(kind)) + ", " + std::to_string(n) + " components:";
  for (const auto& [name, value] : settings) text += " " + name + "=" + value;
  return text;
}

// ---------------------------------------------------------------------------
// Counts and rows. A call's entries are, per output, its own and one per
// input element that is a variable (T, P, the composition, the handles,
// the polymer inputs; constants none); the density relation has three.
// With n components and s segments:
// - vapour: rigorous H and RHO n + 3 each, MW n + 1 (3n + 7); local block
//   n + 3, H n + 4, RHO 4 (3n + 12); polymer H and RHO n + s + 5 each
//   (3n + 2s + 11); with entropies S n + 3, or block n + 3 and S n + 4;
// - solid: H and RHO n + 3 each, MW n + 1 (3n + 7);
// - liquid: rigorous 3n + 10, polymer 3n + 2s + 14, local block n + 3,
//   H n + 3, RHOM 3, MW n + 2, relation 3 (3n + 14); with entropies S
//   n + 3 (rigorous), n + s + 5 (polymer), or block n + 3 and S n + 3.
struct Count {
  int c0, cn, cs = 0;
  int operator()(int n, int s) const { return c0 + cn * n + cs * s; }
};
struct StructureCase {
  Kind kind;
  Settings settings;
  Count equations, calls, entries;
  std::vector<std::pair<std::string, int>> rows;  // labels and groups
};

const Settings kLocal{{"PROPMODE", "Local"}};
const Settings kPolymer{{"POLYMERPROP", "Yes"}};

const std::vector<StructureCase>& StructureCases() {
  using R = std::vector<std::pair<std::string, int>>;
  const R vapourRigorous{{"Rig_enth_mol_vap[1]", 1}, {"Rig_dens_mol_vap[1]", 1}, {"Rig_molweight[1]", 2}};
  const R vapourLocal{{"Loc_vapor_par[1]", 1}, {"Loc_enth_mol_vap[1]", 1}, {"Loc_dens_mol_vap[1]", 1},
                      {"Rig_molweight[1]", 2}};
  const R vapourPolymer{{"QV_Eqn3[1]", 1}, {"QV_Eqn4[1]", 1}, {"Rig_molweight[1]", 2}};
  auto with = [](R rows, const R& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  const R rigorousEntropy{{"Rig_entr_mol_vap[1]", 3}};
  const R liquidRigorous{{"Rig_enth_mol_liq[1]", 1}, {"Rig_dens_mol_liq[1]", 1}, {"Rig_molweight[1]", 1},
                         {"Rig_dens_mass_liq", 1}};
  const R liquidPolymer{{"QV_Eqn3[1]", 1}, {"QV_Eqn4[1]", 1}, {"Rig_molweight[1]", 1}, {"Rig_dens_mass_liq", 1}};
  const R liquidLocal{{"Loc_Params[1]", 1}, {"Loc_enth_mol_liq[1]", 1}, {"Loc_dens_mass_liq[1]", 1},
                      {"Loc_molweight[1]", 1}, {"Loc_dens_mol_liq", 1}};
  static const std::vector<StructureCase> cases{
      {Kind::Vapor, {}, {3, 0}, {3, 0}, {7, 3}, vapourRigorous},
      // Any text but "Rigorous" is the local mode, whatever POLYMERPROP.
      {Kind::Vapor, {{"PROPMODE", "Elsewhere"}, {"POLYMERPROP", "Yes"}}, {4, 0}, {4, 0}, {12, 3}, vapourLocal},
      // Any text but "No" is the polymer form; the mode in any case.
      {Kind::Vapor, {{"PROPMODE", "rigorous"}, {"POLYMERPROP", "maybe"}}, {3, 0}, {3, 0}, {11, 3, 2}, vapourPolymer},
      {Kind::VapEntr, {}, {4, 0}, {4, 0}, {10, 4}, with(vapourRigorous, rigorousEntropy)},
      {Kind::VapEntr, kLocal, {6, 0}, {6, 0}, {19, 5},
       with(vapourLocal, {{"Loc_entr_par[1]", 3}, {"Loc_entr_mol_vap[1]", 3}})},
      // The polymer vapour with the rigorous entropy.
      {Kind::VapEntr, kPolymer, {4, 0}, {4, 0}, {14, 4, 2}, with(vapourPolymer, rigorousEntropy)},
      {Kind::Solid, {}, {3, 0}, {3, 0}, {7, 3},
       {{"Rig_enth_mol_sol[1]", 1}, {"Rig_dens_mol_sol[1]", 2}, {"Rig_molweight[1]", 3}}},
      // The solid has no other form.
      {Kind::Solid, kLocal, {3, 0}, {3, 0}, {7, 3},
       {{"Rig_enth_mol_sol[1]", 1}, {"Rig_dens_mol_sol[1]", 2}, {"Rig_molweight[1]", 3}}},
      {Kind::Liquid, {}, {4, 0}, {3, 0}, {10, 3}, liquidRigorous},
      {Kind::Liquid, kLocal, {5, 0}, {4, 0}, {14, 3}, liquidLocal},
      {Kind::Liquid, kPolymer, {4, 0}, {3, 0}, {14, 3, 2}, liquidPolymer},
      {Kind::LiquidExt, {}, {4, 0}, {3, 0}, {10, 3}, liquidRigorous},
      {Kind::LiquidExt, kLocal, {5, 0}, {4, 0}, {14, 3}, liquidLocal},
      {Kind::LiquidExt, kPolymer, {4, 0}, {3, 0}, {14, 3, 2}, liquidPolymer},
      {Kind::LiqEntr, {}, {5, 0}, {4, 0}, {13, 4},
       {{"Rig_enth_mol_liq[1]", 1}, {"Rig_dens_mol_liq[1]", 1}, {"Rig_entr_mol_liq[1]", 1}, {"Rig_molweight[1]", 1},
        {"Rig_dens_mass_liq", 1}}},
      // The entropy call after the density relation.
      {Kind::LiqEntr, kLocal, {7, 0}, {6, 0}, {20, 5},
       {{"Loc_Params[1]", 1}, {"Loc_entr_par[1]", 1}, {"Loc_enth_mol_liq[1]", 1}, {"Loc_dens_mass_liq[1]", 1},
        {"Loc_molweight[1]", 1}, {"Loc_dens_mol_liq", 1}, {"Loc_entr_mol_liq[1]", 1}}},
      {Kind::LiqEntr, kPolymer, {5, 0}, {4, 0}, {19, 4, 3},
       {{"QV_Eqn4[1]", 1}, {"QV_Eqn5[1]", 1}, {"QV_Eqn6[1]", 1}, {"Rig_molweight[1]", 1}, {"Rig_dens_mass_liq", 1}}},
  };
  return cases;
}

TEST(SinglePhaseStructure, CountsRowsAndGroupsOfEveryStructure) {
  const int s = static_cast<int>(kSegments.size());
  for (const StructureCase& c : StructureCases()) {
    for (const auto& components : {kTwo, kThree}) {
      const int n = static_cast<int>(components.size());
      SCOPED_TRACE(Describe(c.kind, components.size(), c.settings));
      Subject subject(c.kind, components, kSegments);
      subject.Set(c.settings);
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      QV_ModelType& m = *subject.model;
      EXPECT_EQ(m.EquationCount(), c.equations(n, s));
      int calls = 0;
      for (const auto& p : m.ProcCalls()) calls += p.procedure != nullptr ? 1 : 0;
      EXPECT_EQ(calls, c.calls(n, s));
      EXPECT_EQ(m.m_NZTally, c.entries(n, s));
      EXPECT_EQ(static_cast<int>(subject.problem->Pattern().size()), c.entries(n, s));
      if (n == 2) {
        EXPECT_EQ(subject.Rows(), c.rows);
      }
      // Each level's own counts: the vapour with entropies has the vapour's
      // below its own.
      int ownEquations = 0, ownEntries = 0;
      auto add = [&](const auto& level) {
        ownEquations += level.m_LocalEqnCount;
        ownEntries += level.m_LocalNZCount;
      };
      if (auto* v = dynamic_cast<QV_PROPS_VAPOR*>(&m)) add(*v);
      if (auto* e = dynamic_cast<QV_PROPS_VAP_ENTR*>(&m)) add(*e);
      if (auto* l = dynamic_cast<QV_PROPS_SOLID*>(&m)) add(*l);
      if (auto* l = dynamic_cast<QV_PROPS_LIQUID*>(&m)) add(*l);
      if (auto* l = dynamic_cast<QV_PROPS_LIQUID_EXT*>(&m)) add(*l);
      if (auto* l = dynamic_cast<QV_PROPS_LIQ_ENTR*>(&m)) add(*l);
      EXPECT_EQ(ownEquations, c.equations(n, s));
      EXPECT_EQ(ownEntries, c.entries(n, s));
      if (c.kind == Kind::VapEntr) {
        auto& entropy = static_cast<QV_PROPS_VAP_ENTR&>(m);
        auto& vapour = static_cast<QV_PROPS_VAPOR&>(m);
        EXPECT_EQ(entropy.m_GroupBase, vapour.m_GroupBase + 2) << "its group after the vapour's two";
        EXPECT_EQ(entropy.m_LocalEqnCount, c.settings == kLocal ? 2 : 1);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The density relation RHOM / MW = RHO.
std::string TreeOf(const Subject& subject, const std::string& label) {
  return brindle::testing::PrefixTreeOf(*subject.model, label, subject.problem->Top());
}

// The handles of the parameter blocks and the rows whose call writes each.
const std::pair<const char*, const char*> kHandles[] = {
    {"DSID", "Loc_vapor_par"}, {"DSID", "Loc_Params"}, {"DSID_ENTR", "Loc_entr_par"}};

std::vector<std::string> SettleHandles(Subject& subject) {
  return brindle::testing::SettleHandles(*subject.problem, subject, kHandles);
}

// A liquid-like state at 95 C and 1 bar.
void SetState(Subject& subject, const std::vector<std::string>& components, bool polymer) {
  subject.Value("T", 95.0);
  subject.Value("P", 1.0);
  for (std::size_t i = 0; i < components.size(); ++i)
    subject.Value((IsVapour(subject.kind) ? "Y(" : "X(") + components[i] + ")", (i + 1.0) / 10.0 + 0.3);
  if (polymer) {
    subject.Value("ZMOMC", 1.0);
    for (const std::string& s : kSegments) subject.Value("SFLOWC(" + s + ")", 1.0);
  }
}

// The calls by name: each call's outputs in order and the variables it
// reads (see CallSignature), as the argument lists give them.
struct CallCase {
  std::vector<Kind> kinds;
  Settings settings;
  std::vector<std::pair<const char*, const char*>> calls;
};

TEST(SinglePhaseStructure, CallsReadTheirArgumentsAndWriteTheirOutputsInOrder) {
  using enum Kind;
  const std::vector<CallCase> cases{
      {{Vapor, VapEntr}, {},
       {{"Rig_enth_mol_vap", "H : T P Y"}, {"Rig_dens_mol_vap", "RHO : T P Y"}, {"Rig_molweight", "MW : Y"}}},
      {{Vapor, VapEntr}, kLocal,
       {{"Loc_vapor_par", "DSID : T P Y"},
        {"Loc_enth_mol_vap", "H : T P Y DSID"},
        {"Loc_dens_mol_vap", "RHO : T P DSID"},
        {"Rig_molweight", "MW : Y"}}},
      {{Vapor, VapEntr}, kPolymer,
       {{"QV_Eqn3", "H : T P Y ZMOMC SFLOWC SMOMC"}, {"QV_Eqn4", "RHO : T P Y ZMOMC SFLOWC SMOMC"}}},
      {{VapEntr}, {}, {{"Rig_entr_mol_vap", "S : T P Y"}}},
      {{VapEntr}, kLocal, {{"Loc_entr_par", "DSID_ENTR : T P Y"}, {"Loc_entr_mol_vap", "S : T P Y DSID_ENTR"}}},
      {{Solid}, {},
       {{"Rig_enth_mol_sol", "H : T P X"}, {"Rig_dens_mol_sol", "RHO : T P X"}, {"Rig_molweight", "MW : X"}}},
      {{Liquid, LiquidExt, LiqEntr}, {},
       {{"Rig_enth_mol_liq", "H : T P X"}, {"Rig_dens_mol_liq", "RHO : T P X"}, {"Rig_molweight", "MW : X"}}},
      {{LiqEntr}, {}, {{"Rig_entr_mol_liq", "S : T P X"}}},
      {{Liquid, LiquidExt, LiqEntr}, kLocal,
       {{"Loc_Params", "DSID : T P X"},
        {"Loc_enth_mol_liq", "H : T X DSID"},
        {"Loc_dens_mass_liq", "RHOM : T DSID"},
        {"Loc_molweight", "MW : X DSID"}}},
      {{LiqEntr}, kLocal, {{"Loc_entr_par", "DSID_ENTR : T P X"}, {"Loc_entr_mol_liq", "S : T X DSID_ENTR"}}},
      {{Liquid, LiquidExt}, kPolymer,
       {{"QV_Eqn3", "H : T P X ZMOMC SFLOWC SMOMC"},
        {"QV_Eqn4", "RHO : T P X ZMOMC SFLOWC SMOMC"},
        {"Rig_molweight", "MW : X"}}},
      {{LiqEntr}, kPolymer,
       {{"QV_Eqn4", "H : T P X ZMOMC SFLOWC SMOMC"},
        {"QV_Eqn5", "RHO : T P X ZMOMC SFLOWC SMOMC"},
        {"QV_Eqn6", "S : T P X ZMOMC SFLOWC SMOMC"}}},
  };
  for (const CallCase& c : cases)
    for (Kind kind : c.kinds) {
      Subject subject(kind, kTwo, kSegments);
      subject.Set(c.settings);
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      for (const auto& [stem, signature] : c.calls)
        EXPECT_EQ(brindle::testing::CallSignature(*subject.problem, stem), signature)
            << Describe(kind, 2, c.settings) << " " << stem;
    }
}

// The liquid each local property call of the liquids reads.
TEST(SinglePhaseStructure, LocalLiquidCallsReadLiquidOne) {
  using brindle::testing::ConstantArguments;
  for (Kind kind : {Kind::Liquid, Kind::LiquidExt, Kind::LiqEntr}) {
    SCOPED_TRACE(NameOf(kind));
    Subject subject(kind, kTwo);
    subject.Set(kLocal);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    EXPECT_EQ(ConstantArguments<QVProc_PENTH_MOL_LIQL>(*subject.model, "Loc_enth_mol_liq"), "i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PDENS_MASS_LIQL>(*subject.model, "Loc_dens_mass_liq"), "i1 ");
  }
}

TEST(SinglePhaseValues, TheDensityRelationByHandInEveryLiquid) {
  struct Case {
    Kind kind;
    Settings settings;
    const char* label;
  };
  const Case cases[] = {
      {Kind::Liquid, {}, "Rig_dens_mass_liq"},      {Kind::Liquid, kLocal, "Loc_dens_mol_liq"},
      {Kind::LiquidExt, {}, "Rig_dens_mass_liq"},   {Kind::LiqEntr, {}, "Rig_dens_mass_liq"},
      {Kind::LiqEntr, kLocal, "Loc_dens_mol_liq"},  {Kind::Liquid, kPolymer, "Rig_dens_mass_liq"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.kind, 2, c.settings) + " " + c.label);
    Subject subject(c.kind, kTwo, kSegments);
    subject.Set(c.settings);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    EXPECT_EQ(TreeOf(subject, c.label),
              "20 22 " + subject.Path("RHOM") + " " + subject.Path("MW") + " " + subject.Path("RHO") + " ");
    SetState(subject, kTwo, true);
    std::optional<HeldBlocks> held;
    if (c.settings == kLocal) {
      SettleHandles(subject);
      held.emplace();
    }
    subject.Value("MW", 2.0);
    subject.Value("RHOM", 1000.0);
    subject.Value("RHO", 400.0);
    const Row row = RowOf(*subject.problem, c.label);
    EXPECT_DOUBLE_EQ(row.residual, 100.0);
    const std::vector<std::pair<std::string, double>> expected{
        {subject.Path("RHOM"), 0.5}, {subject.Path("MW"), -250.0}, {subject.Path("RHO"), -1.0}};
    EXPECT_EQ(row.entries, expected);

    // A molar weight of 0: the evaluation fails and names the relation.
    subject.Value("MW", 0.0);
    std::vector<double> r, j;
    EXPECT_FALSE(subject.problem->Residuals(r));
    EXPECT_NE(subject.problem->Error().find(std::string("\"") + c.label + "\""), std::string::npos)
        << subject.problem->Error();
    EXPECT_FALSE(subject.problem->Jacobian(j));
    EXPECT_NE(subject.problem->Error().find(std::string("\"") + c.label + "\""), std::string::npos)
        << subject.problem->Error();
  }
}

// A call whose object the host does not give fails the walk, as does a
// routine that fails; later rows never move into their places.
TEST(SinglePhaseValues, AMissingCallObjectOrAFailingRoutineFailsTheWalk) {
  for (Kind kind : {Kind::Vapor, Kind::VapEntr, Kind::Liquid, Kind::LiqEntr}) {
    SCOPED_TRACE(NameOf(kind));
    Subject subject(kind, kTwo);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    SetState(subject, kTwo, false);
    QV_ModelType& model = *subject.model;
    std::vector<double> values(static_cast<std::size_t>(subject.problem->NonZeroCount()) + 8, 0.0);
    // One row late: no call starts there.
    model.BeginEvaluation();
    EXPECT_EQ(model.Residuals(values.data(), 0, model.FirstRow() + 1), brindle::st::kMissingProcedure);
    // A second Jacobian walk without a new start: the host's calls are used up.
    model.BeginEvaluation();
    EXPECT_GT(model.Jacobian(values.data(), 0, model.FirstEntry()), 0);
    EXPECT_EQ(model.Jacobian(values.data(), 0, model.FirstEntry()), brindle::st::kMissingProcedure);

    const char* routine = IsVapour(kind) ? "XJ55IF_gpidvhx" : "XJ55IF_gpidlhx";  // the rigorous enthalpy
    subject.Value("T", 96.0);  // a new call
    ASSERT_TRUE(procedure_fixture::FailRoutine("vpq", routine, 5));
    model.BeginEvaluation();
    EXPECT_LT(model.Residuals(values.data(), 0, model.FirstRow()), 0);
    model.BeginEvaluation();
    EXPECT_LT(model.Jacobian(values.data(), 0, model.FirstEntry()), 0);
    ASSERT_TRUE(procedure_fixture::FailRoutine("vpq", routine, 0));
    std::vector<double> r, j;
    EXPECT_TRUE(subject.problem->Residuals(r)) << subject.problem->Error();
    EXPECT_TRUE(subject.problem->Jacobian(j)) << subject.problem->Error();
  }
}

// The vapour with entropies whose vapour level fails its pattern (a call
// object the host can't give) fails too and registers nothing of its own.
TEST(SinglePhaseValues, AFailedBaseLevelFailsThePatternOfTheEntropyLevel) {
  Subject subject(Kind::VapEntr, kTwo);
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  const std::size_t entries = static_cast<std::size_t>(subject.problem->NonZeroCount());
  std::vector<int> rows(entries), cols(entries);
  QV_ModelType::SetPatternBuffer(rows.data() + entries, cols.data() + entries);
  int* r = rows.data();
  int* c = cols.data();
  int result = 0;
  {
    brindle::testing::FailingAllocation fail(1);  // the vapour's first call
    result = subject.model->JacPattern(r, c, nullptr);
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(r, rows.data());
  EXPECT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
}

// ---------------------------------------------------------------------------
// Every Jacobian against central differences, in each structure.
class SinglePhaseStructures : public ::testing::TestWithParam<StructureCase> {};

TEST_P(SinglePhaseStructures, JacobianAgreesWithCentralDifferences) {
  const StructureCase& c = GetParam();
  const bool polymer = c.settings == kPolymer || (c.settings.size() == 2 && c.settings[1].second == "maybe");
  const bool local = !c.rows.empty() && c.rows.front().first.rfind("Loc_", 0) == 0;
  for (const auto& components : {kTwo, kThree}) {
    SCOPED_TRACE(Describe(c.kind, components.size(), c.settings));
    Subject subject(c.kind, components, kSegments);
    subject.Set(c.settings);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    SetState(subject, components, polymer);
    brindle::testing::CheckOptions options;
    options.spread = 0.02;
    options.tolerance = 1e-4;
    std::optional<HeldBlocks> held;
    if (local) {
      options.held = SettleHandles(subject);
      held.emplace();
    }
    brindle::testing::CheckEquations(*subject.problem, options);
  }
}

INSTANTIATE_TEST_SUITE_P(SinglePhase, SinglePhaseStructures, ::testing::ValuesIn(StructureCases()),
                         [](const auto& info) {
                           std::string name = std::string(NameOf(info.param.kind)) + "_" + std::to_string(info.index);
                           return name;
                         });

// ---------------------------------------------------------------------------
// Assignments: the value of each target and the number of the statement
// that set it.
std::string ValueOf(const QV_VarParamProp* target) {
  char text[64];
  auto real = [&](double v) {
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  if (auto* a = dynamic_cast<const QV_RealAttributeProp*>(target)) return real(a->v());
  if (auto* v = dynamic_cast<const QV_REALVARIABLE*>(target)) return real(v->fv());
  if (auto* p = dynamic_cast<const QV_REALPARAMETER*>(target)) return real(p->fv());
  if (auto* v = dynamic_cast<const QV_VarParam*>(target)) return v->ValueText();
  return "?";
}

TEST(SinglePhaseStructure, DefaultAssignmentsWithTheirStatementNumbers) {
  struct Assigned {
    const char* path;
    const char* value;
    int statement;
  };
  const std::vector<Assigned> common{
      {"GLOBALPROPMODE", "Rigorous", 1}, {"P_MAX", "500", 2},   {"P_MIN", "1e-05", 3},    {"T_MAX", "1995", 4},
      {"T_MIN", "-214", 5},             {"PROPMODE", "Rigorous", 6}, {"T.LOWER", "-214", 7}, {"T.UPPER", "1995", 8},
      {"P.LOWER", "1e-05", 9},          {"P.UPPER", "500", 10},
  };
  for (Kind kind : {Kind::Vapor, Kind::VapEntr, Kind::Solid, Kind::Liquid, Kind::LiquidExt, Kind::LiqEntr}) {
    SCOPED_TRACE(NameOf(kind));
    Subject subject(kind, {"BENZENE", "TOLUENE", "ETHANOL", "ACETONE"}, kSegments);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    std::vector<Assigned> expected = common;
    const char* composition = IsVapour(kind) ? "Y(ACETONE)" : "X(ACETONE)";
    expected.push_back({composition, "0.25", 11});
    if (kind != Kind::Solid) {
      expected.push_back({"POLYMERPROP", "No", 12});
      expected.push_back({"SEGMENTS", R"({"S1", "S2", "S3"})", 13});
    }
    for (const Assigned& a : expected) {
      SCOPED_TRACE(a.path);
      const std::string path = a.path;
      const QV_VarParamProp* target = nullptr;
      if (path.ends_with(".LOWER") || path.ends_with(".UPPER")) {
        QV_REALVARIABLE* v = subject.Variable(path.substr(0, path.size() - 6));
        ASSERT_NE(v, nullptr);
        target = path.ends_with(".LOWER") ? &v->LOWER() : &v->UPPER();
      } else if (QV_Type* global = hlx::FindGlobal(a.path)) {
        target = global;
      } else {
        target = subject.problem->Find(subject.Path(path));
      }
      ASSERT_NE(target, nullptr);
      const std::string value = ValueOf(target);
      EXPECT_EQ(value, a.value);
      EXPECT_EQ(target->AssignedStatement(), a.statement);
    }
    // The mode follows the global; a polymer phase ("yes" in any case) is
    // rigorous by the last statement.
    std::string error;
    ASSERT_TRUE(subject.problem->SetValue("GLOBALPROPMODE", "Local", &error)) << error;
    for (const char* polymer : {"yes", "No"}) {
      if (kind == Kind::Solid && polymer[0] == 'y') continue;
      SCOPED_TRACE(std::string("POLYMERPROP ") + polymer);
      if (kind != Kind::Solid) subject.Set({{"POLYMERPROP", polymer}});
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      auto* mode = dynamic_cast<QV_VarParam*>(subject.problem->Find(subject.Path("PROPMODE")));
      ASSERT_NE(mode, nullptr);
      EXPECT_EQ(mode->ValueText(), polymer[0] == 'y' ? "Rigorous" : "Local");
      EXPECT_EQ(mode->AssignedStatement(), polymer[0] == 'y' ? 14 : 6);
    }
  }
}

// An empty component list: no composition to assign or pass, the same
// equations.
TEST(SinglePhaseStructure, AnEmptyComponentListBuildsTheSameEquations) {
  const std::pair<Kind, int> cases[] = {{Kind::Vapor, 3},     {Kind::VapEntr, 4},   {Kind::Solid, 3},
                                        {Kind::Liquid, 4},    {Kind::LiquidExt, 4}, {Kind::LiqEntr, 5}};
  for (const auto& [kind, equations] : cases) {
    SCOPED_TRACE(NameOf(kind));
    Subject subject(kind, {});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    EXPECT_EQ(subject.model->EquationCount(), equations);
    QV_Type* composition = subject.problem->Find(subject.Path(IsVapour(kind) ? "Y" : "X"));
    ASSERT_NE(composition, nullptr);
    EXPECT_TRUE(composition->ContainedObjects().empty());
  }
}

// ---------------------------------------------------------------------------
// The sub-model arrays hold one model while their sets are {1}.
TEST(SinglePhaseStructure, TheSubModelArraysHoldOneModelWhileTheirSetIsOne) {
  auto* holder = new QV_TESTHOLDER;
  hlx::Problem problem(holder);
  std::string error;
  ASSERT_TRUE(problem.SetValue("HELD", "{PVAP, PLIQ, PSOL}", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  auto* vapour = dynamic_cast<QV_PROPS_VAPOR*>(holder->PVAP.Find(1));
  auto* liquid = dynamic_cast<QV_PROPS_LIQUID*>(holder->PLIQ.Find(1));
  auto* solid = dynamic_cast<QV_PROPS_SOLID*>(holder->PSOL.Find(1));
  ASSERT_NE(vapour, nullptr);
  ASSERT_NE(liquid, nullptr);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(&holder->PVAP(1), vapour);
  EXPECT_EQ(&holder->PLIQ(1), liquid);
  EXPECT_EQ(&holder->PSOL(1), solid);
  EXPECT_EQ(vapour->ContainedObjects().size(), 13u) << "constructed with its properties registered";
  EXPECT_EQ(liquid->ContainedObjects().size(), 14u);
  EXPECT_EQ(solid->ContainedObjects().size(), 7u);
  EXPECT_EQ(holder->PVAP.Find(2), nullptr);
  EXPECT_EQ(problem.EquationCount(), 3 + 4 + 3) << "rigorous vapour, liquid and solid";

  ASSERT_TRUE(problem.SetValue("HELD", "{}", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(holder->PVAP.Find(1), nullptr);
  EXPECT_EQ(problem.EquationCount(), 0);
}

TEST(SinglePhaseStructure, IdentitiesAndDescent) {
  QV_PROPS_VAPOR vapour(false);
  QV_PROPS_VAP_ENTR entropy(false);
  QV_PROPS_LIQUID_EXT ext(false);
  EXPECT_STREQ(QV_PROPS_VAP_ENTR::QV_ContainerId(), "Model PROPS_VAP_ENTR\tV7.0");
  EXPECT_STREQ(QV_PROPS_SOLID::QV_ContainerId(), "Model PROPS_SOLID\tV7.0");
  EXPECT_STREQ(QV_PROPS_LIQ_ENTR::QV_ContainerId(), "Model PROPS_LIQ_ENTR\tV7.0");
  EXPECT_TRUE(entropy.ContainerDerivesFrom("Model PROPS_VAPOR\tV7.0"));
  EXPECT_TRUE(entropy.ContainerDerivesFrom("model props_vap_entr\tv7.0"));
  EXPECT_FALSE(vapour.ContainerDerivesFrom("Model PROPS_VAP_ENTR\tV7.0"));
  EXPECT_FALSE(ext.ContainerDerivesFrom("Model PROPS_LIQUID\tV7.0"));
  EXPECT_TRUE(ext.ContainerDerivesFrom("Model GENERICMODEL\tV7.0"));
}

// ---------------------------------------------------------------------------
// Solved with T, P and the composition fixed: the vapour's density is the
// ideal gas's, a phase's molar weight the mole-fraction average of its
// components'.
TEST(SinglePhaseSolve, TheModelsSolveToThePropertySystemsValues) {
  const std::vector<double> fractions{0.3, 0.7};
  const double t = 95.0, p = 1.2;
  propsys::System system;
  ASSERT_EQ(propsys::System::make(kTwo, system), propsys::Status::ok);
  double mw = 0.0;
  for (std::size_t i = 0; i < kTwo.size(); ++i) mw += fractions[i] * system.component(i).molar_mass;
  for (Kind kind : {Kind::Vapor, Kind::VapEntr, Kind::Solid, Kind::Liquid, Kind::LiquidExt, Kind::LiqEntr}) {
    SCOPED_TRACE(NameOf(kind));
    Subject subject(kind, kTwo);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    const std::string x = IsVapour(kind) ? "Y(" : "X(";
    std::vector<std::string> fixed{"T.SPEC", "P.SPEC"};
    for (const std::string& c : kTwo) fixed.push_back(x + c + ").SPEC");
    std::string error;
    for (const std::string& f : fixed) ASSERT_TRUE(subject.problem->SetValue(f, "Fixed", &error)) << error;
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    subject.Value("T", t);
    subject.Value("P", p);
    for (std::size_t i = 0; i < kTwo.size(); ++i) subject.Value(x + kTwo[i] + ")", fractions[i]);
    const hlx::SolveReport report = hlx::Solve(*subject.problem);
    ASSERT_TRUE(report.square) << report.message;
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_NEAR(subject.Get("MW"), mw, 1e-9);
    if (IsVapour(kind)) {
      const double ideal = p * 1e5 / (8.314462618 * (t + 273.15)) * 1e-3;  // kmol/m3
      EXPECT_NEAR(subject.Get("RHO"), ideal, 1e-9);
    } else if (kind != Kind::Solid) {
      EXPECT_NEAR(subject.Get("RHOM") / subject.Get("MW"), subject.Get("RHO"), 1e-9);
    }
  }
}

}  // namespace
