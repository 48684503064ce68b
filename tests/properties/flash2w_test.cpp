// The three free-water flash models: counts, groups, calls and labels of
// their configurations, explicit residuals and Jacobian rows against
// values worked out by hand, the whole Jacobian of each structure against
// central differences, the set-up's refusals of a water component that is
// not listed and of an enclosing model with other components, and solves to
// the property system's equilibrium.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/flash2w_enclosure.h"
#include "fixtures/procedure_call.h"
#include "hlxexp/global.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "procedures/density.h"
#include "procedures/equilibrium.h"
#include "procedures/thermal.h"
#include "properties/flash2w.h"
#include "propsys/propsys.h"
#include "support/messages.h"
#include "support/model_checks.h"
#include "support/property_models.h"

namespace {

using brindle::testing::HeldBlocks;
using brindle::testing::Row;
using brindle::testing::RowOf;
using brindle::testing::UseComponents;
using Settings = std::vector<std::pair<std::string, std::string>>;

enum class Type { Own, Ext, Entr };
const char* NameOf(Type t) {
  return t == Type::Own ? "PROPS_FLASH2W" : t == Type::Ext ? "PROPS_FLASH2W_EXT" : "PROPS_FLASH2W_ENTR";
}

const std::vector<std::string> kThree{"WATER", "BENZENE", "TOLUENE"};
const std::vector<std::string> kSegments{"SEG1", "SEG2"};

// One flash of any of the three types in a problem: the flash on external
// state inside its enclosure, whose own properties are then reached as
// "FLASH.<name>" and whose links as the enclosure's "<name>".
class Subject {
 public:
  Subject(Type type, const std::vector<std::string>& components, const std::vector<std::string>& segments = {},
          const std::vector<std::string>& enclosing = {})
      : type(type) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    QV_GENERICMODEL* top = nullptr;
    switch (type) {
      case Type::Own: top = flash = new QV_PROPS_FLASH2W; break;
      case Type::Entr: top = flash = new QV_PROPS_FLASH2W_ENTR; break;
      case Type::Ext: {
        auto* enclosure = new QV_FLASH2WENCLOSURE;
        top = enclosure;
        flash = &enclosure->FLASH;
        UseComponents(enclosure->FLASH, components, segments);
        break;
      }
    }
    problem = std::make_unique<hlx::Problem>(top);
    UseComponents(*top, type == Type::Ext && !enclosing.empty() ? enclosing : components, segments);
  }
  std::string Path(const std::string& name) const {
    if (type != Type::Ext) return name;
    return brindle::testing::EnclosedPath(
        name, {"EFFTYPE", "HL1", "HL2", "HV", "LF1", "LF2", "MWV", "P", "RHOV", "T", "VF", "X1", "X2", "Y"}, "FLASH");
  }
  void Set(const Settings& values) {
    std::string error;
    for (const auto& [name, value] : values) EXPECT_TRUE(problem->SetValue(Path(name), value, &error)) << error;
  }
  void Value(const std::string& name, double value) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem->Find(Path(name)));
    ASSERT_NE(v, nullptr) << name;
    v->SetValue(value);
  }
  double Get(const std::string& name) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem->Find(Path(name)));
    EXPECT_NE(v, nullptr) << name;
    return v != nullptr ? v->fv() : NAN;
  }
  // The flash's rows: (label, group - group base).
  std::vector<std::pair<std::string, int>> Rows() const {
    std::vector<std::pair<std::string, int>> rows;
    int base = problem->Rows().empty() ? 0 : 1 << 30;
    for (const auto& r : problem->Rows())
      if (r.model == flash && r.group < base) base = r.group - 1;
    for (const auto& r : problem->Rows())
      if (r.model == flash) rows.emplace_back(r.label, r.group - base);
    return rows;
  }
  int Calls() const {
    int calls = 0;
    for (const auto& p : flash->ProcCalls()) calls += p.procedure != nullptr ? 1 : 0;
    return calls;
  }

  Type type;
  QV_GENERICMODEL* flash = nullptr;
  std::unique_ptr<hlx::Problem> problem;
};

// ---------------------------------------------------------------------------
// Structure. Three components, water among them: 4n + 22 equations with
// "Equation" and "Rigorous" (the entropy type 4 more: its balance and the
// three phase entropies), one fewer with "SmoothEquation" (three smoothed
// relations in place of three calls and "Equilibrium8"), one more with
// "Local" (the block's handle and "Loc_K1W"); every procedure basis 4n + 22
// (4n + 26 with entropies, whose calls stand under every property mode).
struct StructureCase {
  const char* name;
  Type type;
  Settings settings;
  int equations, groups, calls;
  std::vector<const char*> labels = {};  // all rows, a call's once per output element
};

std::vector<StructureCase> StructureCases() {
  const std::vector<const char*> flashRows = {
      "Phase_fractions", "Required_VF", "QV_Eqn3", "Enth_constraint", "Mole_fractions", "Mole_fractions",
      "Mole_fractions", "Equilibrium3", "Equilibrium4", "Equilibrium5[1]", "Equilibrium6[1]", "Equilibrium7[1]",
      "Equilibrium8", "FW_Constraint", "FW_Constraint"};
  std::vector<const char*> own = flashRows;
  for (const char* l :
       {"Rig_dens_mol_vap[1]", "Rig_mole_dens_liq1", "Rig_mole_dens_liq2", "Rig_MW_liq1[1]", "Rig_MW_vap[1]",
        "Rig_enth_mol_vap[1]", "Rig_dens_mol_liq2[1]", "Rig_enth_mol_liq2[1]", "Rig_dens_mol_liq1[1]",
        "Rig_enth_mol_liq1[1]", "Rig_kvalues1[1_1]", "Rig_kvalues1[1_2]", "Rig_kvalues1[1_3]", "Rig_kvalues2[1]",
        "Rig_kvalues2[2]", "Rig_Equilibrium1a[1_1]", "Rig_Equilibrium1a[1_2]", "Rig_Equilibrium1a[1_3]",
        "Rig_Equilibrium2a"})
    own.push_back(l);
  std::vector<const char*> ext = flashRows;
  for (const char* l :
       {"Rig_Equilibrium1a[1_1]", "Rig_Equilibrium1a[1_2]", "Rig_Equilibrium1a[1_3]", "Rig_Equilibrium2a",
        "Rig_dens_mol_vap[1]", "Rig_dens_mol_liq1[1]", "Rig_dens_mol_liq2[1]", "Rig_mole_dens_liq1",
        "Rig_mole_dens_liq2", "Rig_MW_liq1[1]", "Rig_MW_vap[1]", "Rig_enth_mol_vap[1]", "Rig_enth_mol_liq1[1]",
        "Rig_enth_mol_liq2[1]", "Rig_kvalues1[1_1]", "Rig_kvalues1[1_2]", "Rig_kvalues1[1_3]", "Rig_kvalues2[1]",
        "Rig_kvalues2[2]"})
    ext.push_back(l);
  // The polymer forms of the entropy type: its own numbers.
  std::vector<const char*> entrPolymer = {"Phase_fractions", "Required_VF", "Entr_constraint", "QV_Eqn4",
                                          "Enth_constraint", "Mole_fractions", "Mole_fractions", "Mole_fractions",
                                          "Equilibrium3", "Equilibrium4", "Equilibrium5[1]", "Equilibrium6[1]",
                                          "Equilibrium7[1]", "Equilibrium8", "FW_Constraint", "FW_Constraint"};
  for (const char* l :
       {"Rig_dens_mol_vap[1]", "Rig_mole_dens_liq1", "Rig_mole_dens_liq2", "Rig_MW_liq1[1]", "Rig_MW_vap[1]",
        "Rig_enth_mol_vap[1]", "Rig_dens_mol_liq2[1]", "Rig_enth_mol_liq2[1]", "Rig_entr_mol_vap[1]",
        "Rig_entr_mol_liq2[1]", "QV_Eqn36[1]", "QV_Eqn37[1]", "QV_Eqn38[1_1]", "QV_Eqn38[1_2]", "QV_Eqn38[1_3]",
        "QV_Eqn39[1]", "QV_Eqn39[2]", "QV_Eqn40[1]", "QV_Eqn41", "QV_Eqn41", "QV_Eqn41", "QV_Eqn42"})
    entrPolymer.push_back(l);
  const std::vector<const char*> extPH = {
      "Phase_fractions", "Required_VF", "QV_Eqn3", "Equilibrium5[1]", "Equilibrium6[1]", "Equilibrium7[1]",
      "Equilibrium8", "QV_Eqn54[1]", "QV_Eqn54[2]", "QV_Eqn54[3_1]", "QV_Eqn54[3_2]", "QV_Eqn54[3_3]",
      "QV_Eqn54[4_1]", "QV_Eqn54[4_2]", "QV_Eqn54[4_3]", "QV_Eqn54[5_1]", "QV_Eqn54[5_2]", "QV_Eqn54[5_3]",
      "QV_Eqn54[6]", "QV_Eqn54[7]", "QV_Eqn54[8]", "QV_Eqn54[9]", "Proc_dens_mol_vap[1]", "Proc_dens_mol_liq1[1]",
      "Proc_dens_mol_liq2[1]", "Proc_mole_dens_liq1", "Proc_mole_dens_liq2", "Proc_MW_liq1[1]", "Proc_MW_vap[1]",
      "Proc_kvalues1[1_1]", "Proc_kvalues1[1_2]", "Proc_kvalues1[1_3]", "Proc_kvalues2[1]", "Proc_kvalues2[2]"};
  return {
      {"Own", Type::Own, {}, 34, 4, 14, own},
      {"OwnSmooth", Type::Own, {{"FLASHBASIS", "SmoothEquation"}}, 33, 4, 11},
      {"OwnLocal", Type::Own, {{"PROPMODE", "Local"}}, 35, 4, 17},
      {"OwnSmoothLocalMurphree", Type::Own, {{"FLASHBASIS", "smoothequation"}, {"PROPMODE", "Local"},
                                             {"EFFTYPE", "Murphree"}}, 34, 4, 14},
      {"OwnPolymerMurphree", Type::Own, {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}, 34, 4, 13},
      {"OwnProcedurePH", Type::Own, {{"FLASHBASIS", "ProcedurePH"}}, 34, 4, 11},
      {"OwnProcedure", Type::Own, {{"FLASHBASIS", "Procedure"}}, 34, 4, 11},
      {"OwnPolymerProcedureTV", Type::Own, {{"FLASHBASIS", "ProcedureTV"}, {"POLYMERPROP", "Yes"}}, 34, 4, 11},
      {"Ext", Type::Ext, {}, 34, 4, 14, ext},
      {"ExtLocalMurphree", Type::Ext, {{"PROPMODE", "Local"}, {"EFFTYPE", "Murphree"}}, 35, 4, 17},
      {"ExtProcedurePH", Type::Ext, {{"FLASHBASIS", "ProcedurePH"}}, 34, 4, 11, extPH},
      {"ExtProcedurePV", Type::Ext, {{"FLASHBASIS", "ProcedurePV"}}, 34, 4, 11},
      {"Entr", Type::Entr, {}, 38, 5, 17},
      {"EntrPolymer", Type::Entr, {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Vaporization"}}, 38, 5, 16, entrPolymer},
      {"EntrLocal", Type::Entr, {{"PROPMODE", "Local"}}, 36, 5, 17},
      {"EntrSmoothLocal", Type::Entr, {{"FLASHBASIS", "SmoothEquation"}, {"PROPMODE", "Local"}}, 35, 5, 14},
      {"EntrProcedureLocal", Type::Entr, {{"FLASHBASIS", "Procedure"}, {"PROPMODE", "Local"}}, 38, 5, 14},
  };
}

// The segments a model with the polymer forms gets.
std::vector<std::string> SegmentsFor(const Settings& settings) {
  for (const auto& [name, value] : settings)
    if (name == "POLYMERPROP" && value == "Yes") return kSegments;
  return {};
}

TEST(Flash2W, EachConfigurationRegistersItsRowsGroupsAndCalls) {
  for (const StructureCase& c : StructureCases()) {
    SCOPED_TRACE(c.name);
    Subject s(c.type, kThree, SegmentsFor(c.settings));
    s.Set(c.settings);
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    const auto rows = s.Rows();
    EXPECT_EQ(static_cast<int>(rows.size()), c.equations);
    EXPECT_EQ(rows.back().second, c.groups);
    EXPECT_EQ(s.Calls(), c.calls);
    if (!c.labels.empty()) {
      ASSERT_EQ(rows.size(), c.labels.size());
      for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k].first, c.labels[k]) << "row " << k;
    }
    // The first groups hold one equation each; the rest is the last group.
    for (int g = 1; g < c.groups; ++g) EXPECT_EQ(rows[static_cast<std::size_t>(g - 1)].second, g);
  }
}

// The members as the host lists them: the global links in registration
// order, then the registered properties; names, and the descriptions that
// are not empty.
std::string Members(const QV_ModelType& model) {
  std::string text;
  for (const QV_GlobalBase* g : hlx::GlobalLinks(&model))
    text += std::string(g->Name()) + (*g->Description() != '\0' ? std::string("=") + g->Description() : "") + " ";
  for (const QV_Type* p : model.ContainedObjects())
    text += std::string(p->Name()) + (*p->Description() != '\0' ? std::string("=") + p->Description() : "") + " ";
  return text;
}

TEST(Flash2W, RegistersItsMembersInOrder) {
  const std::string globals =
      "GLOBALFLASHBASIS=Global flash calculation method GLOBALFLASHSMOOTHTOL=Global tolerance for SmoothEquation "
      "flash GLOBALPROPDAMPING=Flag for damping local property coefficients GLOBALPROPMODE=Global property mode MWW "
      "P_MAX=Pressure upper limit (bar) P_MIN=Pressure lower limit (bar) T_MAX=Temperature upper limit (C) "
      "T_MIN=Temperature lower limit (C) WATERID=Water component ID ";
  const std::string switches =
      "PROPMODE=Property calculation method EFFTYPE=Efficiency type FLASHBASIS=Basis for solving flash RIGOR "
      "PROPDAMPING=Local property damping flag FLASHSMOOTHTOL=Tolerance for SmoothEquation Flash ";
  const std::string state = "T P X1 X2 Y Z LF1 LF2 VF VFR ";
  const std::string phases = "H HL1 HL2 HV RHOL1 RHOL2 RHOV MWL1 MWL2 MWV ";
  const std::string tail =
      "EFF1=Liquid 1 component efficiency EFF2=Liquid 2 component efficiency YIN RESID K1 K1W K2W RHOML1 RHOML2 "
      "VFACTOR L1FACTOR L2FACTOR ZFACTOR DSID ";
  const std::string polymer = "POLYMERPROP SEGMENTS ZMOMC SFLOWC SMOMC ";
  Subject own(Type::Own, kThree);
  EXPECT_EQ(Members(*own.flash), globals + switches + state + phases + tail + polymer);
  Subject entr(Type::Entr, kThree);
  EXPECT_EQ(Members(*entr.flash), globals + switches + state + "S SL1 SL2 SV " + phases + tail +
                                      "DSID_ENTR_VAP DSID_ENTR_LIQ1 DSID_ENTR_WAT " + polymer);
  // The links to the enclosing model's properties are the host's, not
  // among the flash's own.
  Subject ext(Type::Ext, kThree);
  EXPECT_EQ(Members(*ext.flash), globals +
                                     "PROPMODE=Property calculation method FLASHBASIS=Basis for solving flash RIGOR "
                                     "PROPDAMPING=Local property damping flag FLASHSMOOTHTOL=Tolerance for "
                                     "SmoothEquation Flash Z VFR H RHOL1 RHOL2 MWL1 MWL2 " + tail);
}

// The default assignments: the switches, the decanter mode of the flash
// procedures, the wide bounds of VFR, the water's molar weight, the fixed
// efficiencies and procedure residuals, the equal split (own state only).
TEST(Flash2W, AssignsItsDefaults) {
  for (Type type : {Type::Own, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(NameOf(type));
    Subject s(type, kThree);
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    auto text = [&](const char* name) {
      auto* p = dynamic_cast<QV_STRINGPARAMETER*>(s.problem->Find(s.Path(name)));
      return std::string(p != nullptr ? p->String() : "none");
    };
    auto variable = [&](const std::string& name) {
      return dynamic_cast<QV_REALVARIABLE*>(s.problem->Find(s.Path(name)));
    };
    EXPECT_EQ(text("RIGOR"), "DECANT");
    EXPECT_EQ(text("FLASHBASIS"), "Equation");
    EXPECT_EQ(text("PROPMODE"), "Rigorous");
    EXPECT_EQ(text("PROPDAMPING"), "Off");
    EXPECT_EQ(variable("VFR")->LOWER().v(), -1.0);
    EXPECT_EQ(variable("VFR")->UPPER().v(), 1001.0);
    EXPECT_EQ(variable("MWL2")->fv(), 18.01528);
    for (const std::string name : {"EFF1(WATER)", "EFF1(TOLUENE)", "EFF2", "RESID(BENZENE)"}) {
      EXPECT_EQ(variable(name)->fv(), name.starts_with("RESID") ? 0.0 : 1.0) << name;
      EXPECT_EQ(variable(name)->SPEC().Spec(), QV_SPECFIXED) << name;
    }
    if (type != Type::Ext) {
      EXPECT_EQ(text("EFFTYPE"), "Vaporization");
      EXPECT_EQ(text("POLYMERPROP"), "No");
      EXPECT_DOUBLE_EQ(variable("X2(TOLUENE)")->fv(), 1.0 / 3.0);
    }
  }
  // The polymer forms are rigorous only: with the global property mode
  // "Local" the model follows it, unless its polymer switch is "Yes".
  for (const char* polymer : {"No", "Yes"}) {
    Subject s(Type::Own, kThree);
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    s.Set({{"GLOBALPROPMODE", "Local"}, {"POLYMERPROP", polymer}});
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    auto* mode = dynamic_cast<QV_STRINGPARAMETER*>(s.problem->Find("PROPMODE"));
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(mode->String(), polymer == std::string("Yes") ? "Rigorous" : "Local") << polymer;
  }
}

std::string TreeOf(const Subject& s, const std::string& label) {
  return brindle::testing::PrefixTreeOf(*s.flash, label, s.problem->Top());
}

TEST(Flash2W, PrefixTreesOfTheExplicitEquations) {
  brindle::testing::ExpectTrees<Type>(
      {
          {Type::Own, {}, "Required_VF", "20 VFR 19 20 VF VFACTOR 21 i1000 21 L1FACTOR L2FACTOR "},
          {Type::Own, {}, "Phase_fractions", "20 r1 19 19 VF LF1 LF2 "},
          {Type::Own, {}, "Mole_fractions", "20 Z(WATER) 19 19 21 VF Y(WATER) 21 LF1 X1(WATER) 21 LF2 X2(WATER) "},
          {Type::Own, {}, "Equilibrium3",
           "20 19 VFACTOR 44 Y(WATER) Y(BENZENE) Y(TOLUENE) 0 19 L1FACTOR 44 X1(WATER) X1(BENZENE) X1(TOLUENE) 0 "},
          {Type::Own, {}, "Rig_mole_dens_liq1", "20 22 21 r0.05 RHOML1 MWL1 21 r0.05 RHOL1 "},
          {Type::Own, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium5",
           "20 L1FACTOR 21 r0.5 19 20 L1FACTOR LF1 35 19 40 20 L1FACTOR LF1 FLASHSMOOTHTOL "},
          {Type::Own, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium7",
           "20 VFACTOR 21 r0.5 19 20 VFACTOR VF 35 19 40 20 VFACTOR VF FLASHSMOOTHTOL "},
          {Type::Own, {{"PROPMODE", "Local"}}, "Loc_mole_dens_liq1", "20 22 21 r0.05 RHOML1 MWL1 21 r0.05 RHOL1 "},
          {Type::Own, {{"PROPMODE", "Local"}}, "Loc_mole_dens_liq2", "20 22 21 r0.05 RHOML2 MWW 21 r0.05 RHOL2 "},
          {Type::Own, {{"FLASHBASIS", "Procedure"}}, "Proc_mole_dens_liq1",
           "20 22 21 r0.05 RHOML1 MWL1 21 r0.05 RHOL1 "},
          {Type::Own, {{"FLASHBASIS", "Procedure"}}, "Proc_mole_dens_liq2",
           "20 22 21 r0.05 RHOML2 MWW 21 r0.05 RHOL2 "},
          {Type::Own, {{"POLYMERPROP", "Yes"}}, "QV_Eqn36", "20 Y(WATER) 21 21 EFF1(WATER) K1(WATER) X1(WATER) "},
          {Type::Own, {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}, "QV_Eqn39",
           "20 Y(WATER) 19 YIN(WATER) 21 EFF2 20 21 K2W X2(WATER) YIN(WATER) "},
          {Type::Entr, {{"POLYMERPROP", "Yes"}}, "QV_Eqn41", "20 Y(WATER) 21 21 EFF1(WATER) K1(WATER) X1(WATER) "},
          {Type::Entr, {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}, "QV_Eqn43",
           "20 Y(WATER) 19 YIN(WATER) 21 EFF1(WATER) 20 21 K1(WATER) X1(WATER) YIN(WATER) "},
          {Type::Ext, {}, "Mole_fractions", "20 FLASH.Z(WATER) 19 19 21 VF Y(WATER) 21 LF1 X1(WATER) 21 LF2 X2(WATER) "},
          {Type::Ext, {}, "Phase_fractions", "20 r1 19 19 VF LF1 LF2 "},
          {Type::Own, {}, "QV_Eqn3", "20 MWW MWL2 "},
          {Type::Own, {}, "Equilibrium4",
           "20 19 VFACTOR 44 Y(WATER) Y(BENZENE) Y(TOLUENE) 0 19 L2FACTOR 44 X2(WATER) X2(BENZENE) X2(TOLUENE) 0 "},
          {Type::Own, {}, "Equilibrium8", "19 r-1 ZFACTOR "},
          {Type::Own, {}, "FW_Constraint", "1 X2(BENZENE) "},
          {Type::Own, {}, "Rig_mole_dens_liq2", "20 22 21 r0.05 RHOML2 MWW 21 r0.05 RHOL2 "},
          {Type::Own, {}, "Rig_Equilibrium2a", "20 21 21 EFF2 K2W X2(WATER) Y(WATER) "},
          {Type::Own, {{"EFFTYPE", "Murphree"}}, "Rig_Equilibrium2b",
           "20 Y(WATER) 19 YIN(WATER) 21 EFF2 20 21 K2W X2(WATER) YIN(WATER) "},
          {Type::Own, {{"POLYMERPROP", "Yes"}}, "QV_Eqn37", "20 Y(WATER) 21 21 EFF2 K2W X2(WATER) "},
          {Type::Own, {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}, "QV_Eqn38",
           "20 Y(WATER) 19 YIN(WATER) 21 EFF1(WATER) 20 21 K1(WATER) X1(WATER) YIN(WATER) "},
          {Type::Own, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium6",
           "20 L2FACTOR 21 r0.5 19 20 L2FACTOR LF2 35 19 40 20 L2FACTOR LF2 FLASHSMOOTHTOL "},
          {Type::Own, {{"PROPMODE", "Local"}}, "Loc_K1W", "20 K1W K1(WATER) "},
          // Through the links: the enclosing model's variables.
          {Type::Ext, {}, "Enth_constraint", "20 FLASH.H 19 19 21 VF HV 21 LF1 HL1 21 LF2 HL2 "},
          {Type::Entr, {}, "Entr_constraint", "20 S 19 19 21 VF SV 21 LF1 SL1 21 LF2 SL2 "},
          {Type::Entr, {{"POLYMERPROP", "Yes"}}, "QV_Eqn42", "20 Y(WATER) 21 21 EFF2 K2W X2(WATER) "},
      },
      [](const brindle::testing::TreeCase<Type>& c) {
        Subject s(c.type, kThree);
        s.Set(c.settings);
        if (s.problem->Build() != 0) return "no set-up: " + s.problem->Error();
        return TreeOf(s, c.label);
      });
}

// A switch changed after the set-up: the host sets the model up again, and
// the walks agree with the new registration.
TEST(Flash2W, ASwitchChangedAfterTheSetUpRebuildsTheStructure) {
  Subject s(Type::Own, kThree);
  ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
  EXPECT_EQ(s.Rows().size(), 34u);
  s.Set({{"FLASHBASIS", "SmoothEquation"}});
  ASSERT_TRUE(s.problem->NeedsBuild());
  ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
  std::vector<double> r;
  EXPECT_EQ(s.Rows().size(), 33u);
  EXPECT_TRUE(s.problem->Residuals(r)) << s.problem->Error();
}

// ---------------------------------------------------------------------------
// Values by hand.
struct HandCase {
  const char* label;
  std::vector<std::pair<const char*, double>> values;
  double residual;
  std::vector<std::pair<const char*, double>> entries;
  Settings settings = {};
  std::vector<Type> types = {Type::Own, Type::Ext, Type::Entr};
};

std::vector<HandCase> HandCases() {
  return {
      // VFR - ((VF - VFACTOR) + 1000 L1FACTOR L2FACTOR) = 0.5 - (0.1 + 100).
      {"Required_VF",
       {{"VFR", 0.5}, {"VF", 0.3}, {"VFACTOR", 0.2}, {"L1FACTOR", 0.5}, {"L2FACTOR", 0.2}},
       -99.6,
       {{"VFR", 1.0}, {"VF", -1.0}, {"VFACTOR", 1.0}, {"L1FACTOR", -200.0}, {"L2FACTOR", -500.0}}},
      // 50 - (0.2·100 + 0.3·(-10) + 0.5·(-4)).
      {"Enth_constraint",
       {{"H", 50}, {"VF", 0.2}, {"HV", 100}, {"LF1", 0.3}, {"HL1", -10}, {"LF2", 0.5}, {"HL2", -4}},
       35.0,
       {{"H", 1.0}, {"VF", -100}, {"HV", -0.2}, {"LF1", 10}, {"HL1", -0.3}, {"LF2", 4}, {"HL2", -0.5}}},
      // F - G = -0.3, tolerance 0.07: s = 0.4, F - 0.5 (-0.3 + 0.4) = 0.25 - 0.05.
      {"Equilibrium5",
       {{"L1FACTOR", 0.2}, {"LF1", 0.5}},
       0.15,
       {{"L1FACTOR", 1.0}, {"L1FACTOR", -0.5}, {"LF1", 0.5}, {"L1FACTOR", 0.375}, {"LF1", -0.375},
        {"FLASHSMOOTHTOL", -0.625}},
       {{"FLASHBASIS", "SmoothEquation"}, {"FLASHSMOOTHTOL", "0.07"}}},
      // 800·0.05/80 - 9·0.05.
      {"Rig_mole_dens_liq1",
       {{"RHOML1", 800}, {"MWL1", 80}, {"RHOL1", 9}},
       0.05,
       {{"RHOML1", 0.05 / 80}, {"MWL1", -800 * 0.05 / 6400}, {"RHOL1", -0.05}}},
      // The liquid side first: 0.9·0.5·2 - 0.8.
      {"Rig_Equilibrium2a",
       {{"EFF2", 0.5}, {"K2W", 2.0}, {"X2(WATER)", 0.9}, {"Y(WATER)", 0.8}},
       0.1,
       {{"EFF2", 1.8}, {"K2W", 0.45}, {"X2(WATER)", 1.0}, {"Y(WATER)", -1.0}}},
      // Y - (YIN + EFF2 (K2W X2 - YIN)) = 0.7 - (0.2 + 0.5·(1.0 - 0.2)).
      {"Rig_Equilibrium2b",
       {{"Y(WATER)", 0.7}, {"YIN(WATER)", 0.2}, {"EFF2", 0.5}, {"K2W", 2.0}, {"X2(WATER)", 0.5}},
       0.1,
       {{"Y(WATER)", 1.0}, {"YIN(WATER)", -1.0}, {"EFF2", -0.8}, {"K2W", -0.25}, {"X2(WATER)", -1.0},
        {"YIN(WATER)", 0.5}},
       {{"EFFTYPE", "Murphree"}}},
      // The polymer twin, the vapour side first: 0.8 - 0.9·0.5·2.
      {"QV_Eqn37",
       {{"EFF2", 0.5}, {"K2W", 2.0}, {"X2(WATER)", 0.9}, {"Y(WATER)", 0.8}},
       -0.1,
       {{"Y(WATER)", 1.0}, {"EFF2", -1.8}, {"K2W", -0.45}, {"X2(WATER)", -1.0}},
       {{"POLYMERPROP", "Yes"}},
       {Type::Own}},
      {"Entr_constraint",
       {{"S", 23}, {"VF", 0.2}, {"SV", 10}, {"LF1", 0.3}, {"SL1", 20}, {"LF2", 0.5}, {"SL2", 30}},
       0.0,
       {{"S", 1.0}, {"VF", -10}, {"SV", -0.2}, {"LF1", -20}, {"SL1", -0.3}, {"LF2", -30}, {"SL2", -0.5}},
       {},
       {Type::Entr}},
  };
}

TEST(Flash2W, ExplicitEquationsGiveTheValuesWorkedOutByHand) {
  for (const HandCase& c : HandCases()) {
    for (Type type : c.types) {
      SCOPED_TRACE(std::string(c.label) + " in " + NameOf(type));
      Subject s(type, kThree, SegmentsFor(c.settings));
      s.Set(c.settings);
      ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
      for (const auto& [name, value] : c.values) s.Value(name, value);
      const Row row = RowOf(*s.problem, c.label);
      EXPECT_NEAR(row.residual, c.residual, 1e-12);
      ASSERT_EQ(row.entries.size(), c.entries.size());
      for (std::size_t k = 0; k < c.entries.size(); ++k) {
        EXPECT_EQ(row.entries[k].first, s.Path(c.entries[k].first)) << "entry " << k;
        EXPECT_NEAR(row.entries[k].second, c.entries[k].second, 1e-12) << "entry " << k;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The calls by name: each call's outputs in order and the variables it
// reads (see CallSignature), as the argument lists give them. EFF1 is
// fixed (no entries), the relations write RESID; the polymer forms' SFLOWC
// is over SEGMENTS, which the type leaves empty.
struct CallCase {
  std::vector<Type> types;
  Settings settings;
  std::vector<std::pair<const char*, const char*>> calls;
};

const std::vector<CallCase>& CallCases() {
  using enum Type;
  static const std::vector<CallCase> cases{
      {{Own, Ext, Entr}, {},
       {{"Equilibrium5", "ZFACTOR : LF1 L1FACTOR"},
        {"Equilibrium6", "ZFACTOR : LF2 L2FACTOR"},
        {"Equilibrium7", "ZFACTOR : VF VFACTOR"},
        {"Rig_Equilibrium1a", "RESID : Y X1 T P"},
        {"Rig_dens_mol_vap", "RHOV : T P Y"},
        {"Rig_dens_mol_liq1", "RHOL1 : T P X1"},
        {"Rig_dens_mol_liq2", "RHOL2 : T P"},
        {"Rig_MW_liq1", "MWL1 : X1"},
        {"Rig_MW_vap", "MWV : Y"},
        {"Rig_enth_mol_vap", "HV : T P Y"},
        {"Rig_enth_mol_liq1", "HL1 : T P X1"},
        {"Rig_enth_mol_liq2", "HL2 : T P"},
        {"Rig_kvalues1", "K1 : T P X1 Y"},
        {"Rig_kvalues2", "K1W K2W : T P X1 Y"}}},
      {{Entr}, {},
       {{"Rig_entr_mol_vap", "SV : T P Y"},
        {"Rig_entr_mol_liq1", "SL1 : T P X1"},
        {"Rig_entr_mol_liq2", "SL2 : T P"}}},
      {{Own, Ext}, {{"EFFTYPE", "Murphree"}}, {{"Rig_Equilibrium1b", "RESID : Y X1 YIN T P"}}},
      {{Own, Ext, Entr}, {{"PROPMODE", "Local"}},
       {{"Loc_Equilibrium1a", "RESID : Y X1 T P DSID"},
        {"Loc_flash2w_par", "DSID : T P X1 Y LF1 LF2 K1 K2W HL1 HL2 HV RHOML1 RHOML2 RHOL1 RHOL2 RHOV MWL1 MWV"},
        {"Loc_enth_mol_vap", "HV : T P Y DSID"},
        {"Loc_dens_mol_vap", "RHOV : T P DSID"},
        {"Loc_enth_mol_liq1", "HL1 : T X1 DSID"},
        {"Loc_dens_mass_liq1", "RHOML1 : T DSID"},
        {"Loc_molewt_liq1", "MWL1 : X1 DSID"},
        {"Loc_enth_mol_liq2", "HL2 : T DSID"},
        {"Loc_dens_mass_liq2", "RHOML2 : T DSID"},
        {"Loc_molewt_vap", "MWV : Y DSID"},
        {"Loc_kvalues1", "K1 : T P DSID"},
        {"Loc_kvalues2", "K2W : T P DSID"}}},
      {{Own, Ext}, {{"PROPMODE", "Local"}, {"EFFTYPE", "Murphree"}},
       {{"Loc_Equilibrium1b", "RESID : Y X1 YIN T P DSID"}}},
      {{Own, Entr}, {{"FLASHBASIS", "ProcedurePH"}}, {{"Proc_flashPH", "T VF Y X1 X2 LF2 HV HL1 HL2 : P H Z"}}},
      {{Ext}, {{"FLASHBASIS", "ProcedurePH"}}, {{"QV_Eqn54", "T VF Y X1 X2 LF2 HV HL1 HL2 : P H Z"}}},
      {{Own, Ext, Entr}, {{"FLASHBASIS", "ProcedurePV"}}, {{"Proc_flashPV", "T Y X1 X2 LF2 HV HL1 HL2 : P VF Z"}}},
      {{Own, Ext, Entr}, {{"FLASHBASIS", "ProcedureTV"}}, {{"Proc_flashTV", "P Y X1 X2 LF2 HV HL1 HL2 : T VF Z"}}},
      {{Own, Entr}, {{"FLASHBASIS", "Procedure"}}, {{"Proc_flash", "Y X1 X2 VF LF2 HV HL1 HL2 : T P Z"}}},
      {{Ext}, {{"FLASHBASIS", "Procedure"}}, {{"QV_Eqn60", "Y X1 X2 VF LF2 HV HL1 HL2 : T P Z"}}},
      {{Own, Ext, Entr}, {{"FLASHBASIS", "Procedure"}},
       {{"Equilibrium5", "ZFACTOR : LF1 L1FACTOR"},
        {"Equilibrium6", "ZFACTOR : LF2 L2FACTOR"},
        {"Equilibrium7", "ZFACTOR : VF VFACTOR"},
        {"Proc_dens_mol_vap", "RHOV : T P Y"},
        {"Proc_dens_mol_liq1", "RHOL1 : T P X1"},
        {"Proc_dens_mol_liq2", "RHOL2 : T P"},
        {"Proc_MW_liq1", "MWL1 : X1"},
        {"Proc_MW_vap", "MWV : Y"},
        {"Proc_kvalues1", "K1 : T P X1 Y"},
        {"Proc_kvalues2", "K1W K2W : T P X1 Y"}}},
      {{Entr}, {{"FLASHBASIS", "Procedure"}},
       {{"Proc_entr_mol_vap", "SV : T P Y"},
        {"Proc_entr_mol_liq1", "SL1 : T P X1"},
        {"Proc_entr_mol_liq2", "SL2 : T P"}}},
      {{Own, Entr}, {{"FLASHBASIS", "ProcedurePH"}, {"POLYMERPROP", "Yes"}},
       {{"Proc_flashPHPol", "T VF Y X1 X2 LF2 HV HL1 HL2 : P H Z ZMOMC SMOMC"}}},
      {{Own, Entr}, {{"FLASHBASIS", "ProcedurePV"}, {"POLYMERPROP", "Yes"}},
       {{"Proc_flashPVPol", "T Y X1 X2 LF2 HV HL1 HL2 : P VF Z ZMOMC SMOMC"}}},
      {{Own, Entr}, {{"FLASHBASIS", "ProcedureTV"}, {"POLYMERPROP", "Yes"}},
       {{"Proc_flashTVPol", "P Y X1 X2 LF2 HV HL1 HL2 : T VF Z ZMOMC SMOMC"}}},
      {{Own, Entr}, {{"FLASHBASIS", "Procedure"}, {"POLYMERPROP", "Yes"}},
       {{"Proc_flashPol", "Y X1 X2 VF LF2 HV HL1 HL2 : T P Z ZMOMC SMOMC"}}},
      {{Own}, {{"POLYMERPROP", "Yes"}},
       {{"QV_Eqn32", "RHOL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn33", "HL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn34", "K1 : T P X1 ZMOMC SMOMC Y"},
        {"QV_Eqn35", "K1W K2W : T P X1 ZMOMC SMOMC Y"}}},
      {{Entr}, {{"POLYMERPROP", "Yes"}},
       {{"QV_Eqn36", "RHOL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn37", "HL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn38", "K1 : T P X1 ZMOMC SMOMC Y"},
        {"QV_Eqn39", "K1W K2W : T P X1 ZMOMC SMOMC Y"},
        {"QV_Eqn40", "SL1 : T P X1 ZMOMC SMOMC"}}},
      {{Own}, {{"FLASHBASIS", "Procedure"}, {"POLYMERPROP", "Yes"}},
       {{"QV_Eqn82", "RHOL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn83", "K1 : T P X1 ZMOMC SMOMC Y"},
        {"QV_Eqn84", "K1W K2W : T P X1 ZMOMC SMOMC Y"}}},
      {{Entr}, {{"FLASHBASIS", "Procedure"}, {"POLYMERPROP", "Yes"}},
       {{"QV_Eqn90", "RHOL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn91", "K1 : T P X1 ZMOMC SMOMC Y"},
        {"QV_Eqn92", "K1W K2W : T P X1 ZMOMC SMOMC Y"},
        {"QV_Eqn93", "SL1 : T P X1 ZMOMC SMOMC"}}},
  };
  return cases;
}

TEST(Flash2W, CallsReadTheirArgumentsAndWriteTheirOutputsInOrder) {
  for (const CallCase& c : CallCases())
    for (Type type : c.types) {
      Subject s(type, kThree, SegmentsFor(c.settings));
      s.Set(c.settings);
      ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
      for (const auto& [stem, signature] : c.calls)
        EXPECT_EQ(brindle::testing::CallSignature(*s.problem, stem), signature) << NameOf(type) << " " << stem;
    }
}

// The constant arguments of the local calls: the relations' lock 0 with
// their component and liquid 1, and each liquid-1 property call's liquid.
TEST(Flash2W, LocalCallsTakeTheLockAndTheLiquidAsConstants) {
  using brindle::testing::ConstantArguments;
  for (Type type : {Type::Own, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(NameOf(type));
    Subject s(type, kThree);
    s.Set({{"PROPMODE", "Local"}});
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    const QV_ModelType& m = *s.flash;
    EXPECT_EQ(ConstantArguments<QVProc_PYKXL>(m, "Loc_Equilibrium1a", 2), "r0 tTOLUENE i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PENTH_MOL_LIQL>(m, "Loc_enth_mol_liq1"), "i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PDENS_MASS_LIQL>(m, "Loc_dens_mass_liq1"), "i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PKVALUESL>(m, "Loc_kvalues1"), "i1 ");
    if (type == Type::Entr) continue;
    s.Set({{"EFFTYPE", "Murphree"}});
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    EXPECT_EQ(ConstantArguments<QVProc_PYKX_MURPHREEL>(m, "Loc_Equilibrium1b", 1), "r0 tBENZENE i1 ");
  }
}

// A smoothing tolerance of 0 where a phase's fraction and factor meet:
// the tolerance counts as the smallest normal double, so the residual is 0
// but for a root of it, and every derivative is finite.
TEST(Flash2W, AZeroSmoothingToleranceKeepsTheSmoothedRowsFinite) {
  Subject s(Type::Own, kThree);
  s.Set({{"FLASHBASIS", "SmoothEquation"}, {"FLASHSMOOTHTOL", "0"}});
  ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
  s.Value("L1FACTOR", 0.0);
  s.Value("LF1", 0.0);
  const Row row = RowOf(*s.problem, "Equilibrium5");
  EXPECT_NEAR(row.residual, 0.0, 1e-150);
  for (const auto& [path, value] : row.entries) EXPECT_TRUE(std::isfinite(value)) << path;
}

// ---------------------------------------------------------------------------
// The set-up's refusals: a WATERID that names no component, and (on
// external state) an enclosing model with other components.
TEST(Flash2W, AWaterIdThatIsNoComponentFailsTheSetUpWithAMessage) {
  for (Type type : {Type::Own, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(NameOf(type));
    brindle::testing::PrintedMessages printed;
    Subject s(type, {"BENZENE", "TOLUENE"});
    EXPECT_NE(s.problem->Build(), 0);
    EXPECT_NE(printed.text.find(std::string(NameOf(type)) +
                                ": WATERID \"Water\" names no component of the component list ({\"BENZENE\", \"TOLUENE\"})"),
              std::string::npos)
        << printed.text;
  }
}

TEST(Flash2W, OnExternalStateOtherComponentsThanTheEnclosingModelsFailTheSetUp) {
  brindle::testing::PrintedMessages printed;
  Subject s(Type::Ext, {"WATER", "BENZENE"}, {}, {"WATER", "TOLUENE"});
  EXPECT_NE(s.problem->Build(), 0);
  EXPECT_NE(printed.text.find("PROPS_FLASH2W_EXT: its component list {\"WATER\", \"BENZENE\"} is not the enclosing "
                              "model's {\"WATER\", \"TOLUENE\"}"),
            std::string::npos)
      << printed.text;
}

// ---------------------------------------------------------------------------
// The whole Jacobian against central differences, each structure of each
// type, at a three-phase state near the property system's split.
struct Structure {
  const char* name;
  Settings settings;
  bool local = false;
};
void PrintTo(const Structure& s, std::ostream* os) { *os << s.name; }

// Water, benzene and toluene at 80 C and 1.01325 bar in three phases, each
// fraction far enough from 0 that the points of the check stay positive.
void SetThreePhaseState(Subject& s) {
  const double vf = 0.4, lf1 = 0.35, lf2 = 0.25;
  const std::vector<double> y{0.47, 0.25, 0.28}, x1{0.05, 0.25, 0.7}, x2{0.94, 0.03, 0.03};
  s.Value("T", 80);
  s.Value("P", 1.01325);
  s.Value("VF", vf);
  s.Value("LF1", lf1);
  s.Value("LF2", lf2);
  s.Value("VFR", vf);
  for (std::size_t i = 0; i < kThree.size(); ++i) {
    const std::string c = "(" + kThree[i] + ")";
    s.Value("Y" + c, y[i]);
    s.Value("X1" + c, x1[i]);
    s.Value("X2" + c, x2[i]);
    s.Value("YIN" + c, y[i]);
    s.Value("Z" + c, vf * y[i] + lf1 * x1[i] + lf2 * x2[i]);
    s.Value("K1" + c, y[i] / x1[i]);
  }
  // The polymer moment well inside its domain (the model takes no segments
  // from its component list: SEGMENTS stays empty).
  if (s.type != Type::Ext) s.Value("ZMOMC", 1.0);
  s.Value("VFACTOR", 0.0);
  s.Value("L1FACTOR", 0.0);
  s.Value("L2FACTOR", 0.0);
}

// The local y = K x calls come before the block call in the walk and read
// the block's handle: the first evaluation pre-calls the block call, which
// makes the block and gives DSID its handle. Answers DSID's path, to be held
// out of the differences (a local routine reads its block by the handle).
std::vector<std::string> FirstEvaluation(Subject& s) {
  std::vector<double> r;
  EXPECT_TRUE(s.problem->Residuals(r)) << s.problem->Error();
  return {s.Path("DSID")};
}

class Flash2WStructures : public ::testing::TestWithParam<Structure> {};

TEST_P(Flash2WStructures, JacobianAgreesWithCentralDifferences) {
  const Structure& st = GetParam();
  for (Type type : {Type::Own, Type::Ext, Type::Entr}) {
    if (type == Type::Ext && !SegmentsFor(st.settings).empty()) continue;
    SCOPED_TRACE(NameOf(type));
    Subject s(type, kThree, SegmentsFor(st.settings));
    s.Set(st.settings);
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    SetThreePhaseState(s);
    brindle::testing::CheckOptions options;
    options.spread = 0.02;
    options.tolerance = 1e-4;
    std::optional<HeldBlocks> held;
    if (st.local) {
      options.held = FirstEvaluation(s);
      held.emplace();
    }
    brindle::testing::CheckEquations(*s.problem, options);
  }
}

const Structure kStructures[] = {
    {"Equation", {}},
    {"SmoothEquation", {{"FLASHBASIS", "SmoothEquation"}}},
    {"Murphree", {{"EFFTYPE", "Murphree"}}},
    {"Local", {{"PROPMODE", "Local"}}, true},
    {"LocalMurphree", {{"PROPMODE", "Local"}, {"EFFTYPE", "Murphree"}}, true},
    {"Polymer", {{"POLYMERPROP", "Yes"}}},
    {"PolymerMurphree", {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}},
    {"Procedure", {{"FLASHBASIS", "Procedure"}}},
    {"ProcedurePH", {{"FLASHBASIS", "ProcedurePH"}}},
    {"ProcedurePV", {{"FLASHBASIS", "ProcedurePV"}}},
    {"ProcedureTV", {{"FLASHBASIS", "ProcedureTV"}}},
    {"PolymerProcedure", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "Procedure"}}},
    {"PolymerProcedurePH", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "ProcedurePH"}}},
    {"PolymerProcedurePV", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "ProcedurePV"}}},
    {"PolymerProcedureTV", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "ProcedureTV"}}},
    {"SmoothLocal", {{"FLASHBASIS", "SmoothEquation"}, {"PROPMODE", "Local"}}, true},
};
INSTANTIATE_TEST_SUITE_P(Flash2W, Flash2WStructures, ::testing::ValuesIn(kStructures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Solves. Water and benzene at 1.01325 bar: with the vapour fraction fixed
// the three phases stand at the one temperature where the water's partial
// pressure and the benzene's add up to P; a feed lean in water at 75 C
// holds no free water.
struct SolveCase {
  const char* name;
  Settings settings;
  std::vector<std::pair<const char*, double>> fixed;
  bool freeWater;
};

TEST(Flash2W, SolvesToThePhaseEquilibriumByEquationsAndByTheProcedure) {
  const SolveCase cases[] = {
      {"ThreePhases", {}, {{"VF", 0.3}, {"Z(WATER)", 0.4}, {"Z(BENZENE)", 0.6}}, true},
      {"ThreePhasesPV", {{"FLASHBASIS", "ProcedurePV"}}, {{"VF", 0.3}, {"Z(WATER)", 0.4}, {"Z(BENZENE)", 0.6}}, true},
      {"NoFreeWater", {}, {{"T", 75}, {"Z(WATER)", 0.1}, {"Z(BENZENE)", 0.9}}, false},
      {"NoFreeWaterTP", {{"FLASHBASIS", "Procedure"}}, {{"T", 75}, {"Z(WATER)", 0.1}, {"Z(BENZENE)", 0.9}}, false},
  };
  const std::vector<std::string> components{"WATER", "BENZENE"};
  for (const SolveCase& c : cases) {
    for (Type type : {Type::Own, Type::Ext, Type::Entr}) {
      SCOPED_TRACE(std::string(c.name) + " in " + NameOf(type));
      Subject s(type, components);
      s.Set(c.settings);
      ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
      s.Set({{"P.SPEC", "Fixed"}});
      for (const auto& [name, value] : c.fixed) s.Set({{std::string(name) + ".SPEC", "Fixed"}});
      if (s.problem->NeedsBuild()) {
        ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
      }
      s.Value("P", 1.01325);
      for (const auto& [name, value] : c.fixed) s.Value(name, value);
      s.Value("T", c.fixed[0].first == std::string("T") ? c.fixed[0].second : 70.0);
      for (const auto& [name, value] : {std::pair{"X1(WATER)", 0.01}, {"X1(BENZENE)", 0.99}, {"X2(WATER)", 1.0},
                                        {"X2(BENZENE)", 0.0}, {"Y(WATER)", 0.3}, {"Y(BENZENE)", 0.7}})
        s.Value(name, value);
      const hlx::SolveReport report = hlx::Solve(*s.problem);
      ASSERT_TRUE(report.converged) << report.message;
      // The balances close.
      for (const std::string& i : components)
        EXPECT_NEAR(s.Get("Z(" + i + ")"),
                    s.Get("VF") * s.Get("Y(" + i + ")") + s.Get("LF1") * s.Get("X1(" + i + ")") +
                        s.Get("LF2") * s.Get("X2(" + i + ")"),
                    1e-8);
      EXPECT_NEAR(s.Get("VF") + s.Get("LF1") + s.Get("LF2"), 1.0, 1e-8);
      if (c.freeWater) {
        // The water's partial pressure is its vapour pressure at T.
        propsys::System sys;
        ASSERT_EQ(propsys::System::make(components, sys), propsys::Status::ok);
        propsys::Values psat;
        const std::vector<double> x{1.0, 0.0};
        ASSERT_EQ(sys.component_property(propsys::ComponentProperty::vapour_pressure, propsys::Phase::liquid,
                                         s.Get("T"), 1.01325, x, psat, false),
                  propsys::Status::ok);
        EXPECT_NEAR(s.Get("Y(WATER)") * 1.01325, psat.values[0], 1e-6);
        EXPECT_GT(s.Get("LF2"), 0.1);
        EXPECT_GT(s.Get("LF1"), 0.1);
      } else {
        EXPECT_NEAR(s.Get("LF2"), 0.0, 1e-8);
        EXPECT_GT(s.Get("VF"), 0.5);
      }
    }
  }
}

// The entropy flash on the polymer properties from the free-water start:
// its phase entropies start at 0, far from their values (some -100 to -240
// kJ/kmol/K). The host starts every property call's outputs at the values
// the routines give at the start, so the entropy rows hold before the first
// step; left off, they dominated the first step's search, cut it to a
// quarter, and the K-values it left behind (which the polymer path's
// equilibrium rows multiply by X1) drove K1W to its bound, after which
// Newton's method cycled. It reaches the temperature of every other path:
// 69.2280 C, where the water's partial pressure is its vapour pressure.
TEST(Flash2W, TheEntropyFlashOnPolymerPropertiesSolvesFromTheFreeWaterStart) {
  const std::vector<std::string> components{"WATER", "BENZENE"};
  std::vector<double> temperatures;
  for (const char* polymer : {"No", "Yes"}) {
    SCOPED_TRACE(std::string("POLYMERPROP ") + polymer);
    Subject s(Type::Entr, components);
    s.Set({{"POLYMERPROP", polymer}});
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    s.Set({{"P.SPEC", "Fixed"}, {"VF.SPEC", "Fixed"}, {"Z(WATER).SPEC", "Fixed"}, {"Z(BENZENE).SPEC", "Fixed"},
           {"ZMOMC.SPEC", "Fixed"}, {"SMOMC.SPEC", "Fixed"}});
    if (s.problem->NeedsBuild()) {
      ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    }
    for (const auto& [name, value] :
         {std::pair{"P", 1.01325}, {"VF", 0.3}, {"Z(WATER)", 0.4}, {"Z(BENZENE)", 0.6}, {"T", 70.0},
          {"X1(WATER)", 0.01}, {"X1(BENZENE)", 0.99}, {"X2(WATER)", 1.0}, {"X2(BENZENE)", 0.0}, {"Y(WATER)", 0.3},
          {"Y(BENZENE)", 0.7}, {"S", 0.0}, {"SV", 0.0}, {"SL1", 0.0}, {"SL2", 0.0}})
      s.Value(name, value);
    const char* liquidEntropy = std::string(polymer) == "Yes" ? "QV_Eqn40[1]" : "Rig_entr_mol_liq1[1]";

    // No iteration: the calls' outputs alone have moved, onto their
    // routines' values.
    hlx::SolveOptions none;
    none.maxIterations = 0;
    EXPECT_FALSE(hlx::Solve(*s.problem, none).converged);
    for (const char* row : {"Rig_entr_mol_vap[1]", "Rig_entr_mol_liq2[1]", liquidEntropy})
      EXPECT_NEAR(RowOf(*s.problem, row).residual, 0.0, 1e-12) << row;
    EXPECT_LT(s.Get("SL1"), -100.0);
    EXPECT_EQ(s.Get("T"), 70.0);
    EXPECT_EQ(s.Get("S"), 0.0) << "an explicit row's unknown keeps its start";

    s.Value("SV", 0.0);
    s.Value("SL1", 0.0);
    s.Value("SL2", 0.0);
    const hlx::SolveReport report = hlx::Solve(*s.problem);
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_LE(report.iterations.size(), 8u);
    EXPECT_NEAR(s.Get("T"), 69.2280, 5e-5);
    EXPECT_NEAR(s.Get("X2(WATER)"), 1.0, 1e-9);
    EXPECT_NEAR(s.Get("S"), s.Get("VF") * s.Get("SV") + s.Get("LF1") * s.Get("SL1") + s.Get("LF2") * s.Get("SL2"),
                1e-8);
    temperatures.push_back(s.Get("T"));
  }
  ASSERT_EQ(temperatures.size(), 2u);
  EXPECT_NEAR(temperatures[0], temperatures[1], 1e-8);
}

// The entropy flash on the equation basis with local properties has no
// statement for the phase entropies but the balance (as its Parts give it):
// the solver finds the problem not square, the balance alone over S, SV,
// SL1 and SL2.
TEST(Flash2W, TheEntropyFlashWithLocalPropertiesLeavesThePhaseEntropiesOpen) {
  Subject s(Type::Entr, kThree);
  s.Set({{"PROPMODE", "Local"}});
  ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
  s.Set({{"P.SPEC", "Fixed"}, {"VF.SPEC", "Fixed"}, {"Z(WATER).SPEC", "Fixed"}, {"Z(BENZENE).SPEC", "Fixed"},
         {"Z(TOLUENE).SPEC", "Fixed"}});
  if (s.problem->NeedsBuild()) {
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
  }
  SetThreePhaseState(s);
  const hlx::SolveReport report = hlx::Solve(*s.problem);
  EXPECT_FALSE(report.converged);
  EXPECT_FALSE(report.square);
  EXPECT_EQ(report.unknowns - report.equations, 3) << report.message;
  std::string unmatched;
  for (const std::string& v : report.unmatchedVariables) unmatched += v + " ";
  EXPECT_EQ(report.unmatchedVariables.size(), 3u) << unmatched;
  for (const std::string& v : report.unmatchedVariables)
    EXPECT_TRUE(v == "S" || v == "SV" || v == "SL1" || v == "SL2") << unmatched;
}

// From a fresh start in local mode (DSID naming no block)
// the first evaluation pre-calls the block call before the y = K x calls
// read its handle: every local form evaluates, the block's row holds, and
// the failure of a pre-call names the model, the call, its routine and the
// reason.
TEST(Flash2W, LocalPropertiesEvaluateFromAFreshStart) {
  for (Type type : {Type::Own, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(NameOf(type));
    Subject s(type, kThree);
    s.Set({{"PROPMODE", "Local"}});
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    SetThreePhaseState(s);
    s.Value("DSID", 12345.0);
    EXPECT_FALSE(s.problem->InStep());
    std::vector<double> r, j;
    ASSERT_TRUE(s.problem->Residuals(r)) << s.problem->Error();
    EXPECT_TRUE(s.problem->InStep());
    ASSERT_TRUE(s.problem->Jacobian(j)) << s.problem->Error();
    EXPECT_NE(s.Get("DSID"), 12345.0);
    EXPECT_EQ(RowOf(*s.problem, "Loc_flash2w_par[1]").residual, 0.0);
    EXPECT_EQ(s.problem->EndStep(), 0) << s.problem->Error();
    EXPECT_FALSE(s.problem->InStep());

    // A failing block routine fails the next step's pre-call.
    ASSERT_TRUE(procedure_fixture::FailRoutine("QVPropMod", "XJ55IF_gpl2pw", 2));
    EXPECT_FALSE(s.problem->Residuals(r));
    const std::string error = s.problem->Error();
    ASSERT_TRUE(procedure_fixture::FailRoutine("QVPropMod", "XJ55IF_gpl2pw", 0));
    const std::string model = type == Type::Ext ? "FLASH" : "the top model";
    for (const std::string& part : {"Precall of " + model, std::string("Loc_flash2w_par[1]"),
                                   std::string("XJ55IF_gpl2pw"), std::string("failure flag 2")})
      EXPECT_NE(error.find(part), std::string::npos) << part << " in " << error;
    EXPECT_FALSE(s.problem->InStep());
    EXPECT_TRUE(s.problem->Residuals(r)) << s.problem->Error();
  }
}

}  // namespace
