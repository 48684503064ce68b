// The structure of the three two-phase flash models as the host sees it:
// equation, group, call and entry counts of every configuration of the
// switches, the order and labels of the rows and the prefix trees of the
// explicit equations, the members and their registration, the default
// assignments, and the evaluation of one group at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fixtures/flash2_fixture.h"
#include "hlxexp/global.h"
#include "hlxexp/wrappers.h"
#include "support/property_models.h"
#include "support/submodel_holder.h"

namespace {

using brindle::testing::Rows;

using flash2_fixture::Built;

enum class Type { Flash2, Ext, Entr };
const char* NameOf(Type t) {
  return t == Type::Flash2 ? "PROPS_FLASH2" : t == Type::Ext ? "PROPS_FLASH2_EXT" : "PROPS_FLASH2_ENTR";
}

const std::vector<std::string> kTwo{"BENZENE", "TOLUENE"};
const std::vector<std::string> kThree{"BENZENE", "TOLUENE", "ETHANOL"};
const std::vector<std::string> kSegments{"S1", "S2", "S3", "S4"};

using Settings = std::vector<std::pair<std::string, std::string>>;

// One flash of any of the three types in a problem: the flash on external
// state inside its enclosure, whose own properties are then reached as
// "FLASH.<name>" and whose links as the enclosure's "<name>".
class Subject {
 public:
  Subject(Type type, const std::vector<std::string>& components, const std::vector<std::string>& segments = {})
      : type(type) {
    switch (type) {
      case Type::Flash2:
        flash2 = std::make_unique<Built<QV_PROPS_FLASH2>>(components, segments);
        Take(*flash2, flash2->model);
        break;
      case Type::Ext:
        ext = std::make_unique<Built<QV_FLASH2ENCLOSURE>>(components, segments);
        Take(*ext, &ext->model->FLASH);
        break;
      case Type::Entr:
        entr = std::make_unique<Built<QV_PROPS_FLASH2_ENTR>>(components, segments);
        Take(*entr, entr->model);
        break;
    }
  }
  // A path of the flash's own property (or its link's target).
  std::string Path(const std::string& name) const {
    if (type != Type::Ext) return name;
    return brindle::testing::EnclosedPath(name, {"EFFTYPE", "HL", "HV", "LF", "MWV", "P", "RHOV", "T", "VF", "X", "Y"},
                                          "FLASH");
  }
  // Sets switches as a user does, their valid lists opened.
  void Set(const Settings& values) {
    brindle::testing::SetOpened(*problem, values, [this](const std::string& name) { return Path(name); });
  }
  int GroupBase() const { return counts()[0]; }
  int LocalEqnCount() const { return counts()[1]; }
  int LocalNZCount() const { return counts()[2]; }
  // The flash's rows: (label, group - group base).
  std::vector<std::pair<std::string, int>> Rows() const {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& r : problem->Rows())
      if (r.model == flash) rows.emplace_back(r.label, r.group - GroupBase());
    return rows;
  }

  Type type;
  hlx::Problem* problem = nullptr;
  QV_ModelType* flash = nullptr;
  std::function<std::array<int, 3>()> counts;

 private:
  template <class M, class F>
  void Take(Built<M>& built, F* model) {
    problem = &built.problem;
    flash = model;
    counts = [model] { return std::array<int, 3>{model->m_GroupBase, model->m_LocalEqnCount, model->m_LocalNZCount}; };
  }
  std::unique_ptr<Built<QV_PROPS_FLASH2>> flash2;
  std::unique_ptr<Built<QV_FLASH2ENCLOSURE>> ext;
  std::unique_ptr<Built<QV_PROPS_FLASH2_ENTR>> entr;
};

std::string Describe(const Settings& settings) {
  std::string text;
  for (const auto& [name, value] : settings) text += " " + name + "=" + value;
  return text;
}

// ---------------------------------------------------------------------------
// Counts. n components, s segments. A call's entries are, per output
// element, its own and one per input element that is a free variable: T, P,
// the compositions, K, H, the phase fractions and properties, DSID and the
// polymer inputs are free; EFF and RESID are fixed, and so is YIN in the
// flash with entropies (free in the other two). VALIDPHASES, constants and
// names are no entries. Explicit equations have one entry per occurrence.
//
// Entries of the statements common to the equation flash: Phase_fractions 2,
// Required_VF 4, Enth_constraint 5, Comp_constraint 5 each, Equilibrium2
// 2 + 2n; the phase-factor calls 3 each and Equilibrium5 1 (or the smoothed
// pair, 6 each); liquid density 3. Rigorous: HV, RHOV, HL, RHOL n + 3 each,
// MWL, MWV n + 1 each, YKX n(2n + 3), Murphree n(3n + 3); polymer HL, RHOL
// n + s + 5 each, K and YKXP n(2n + s + 5), explicit Murphree 6 each. Local:
// block 3n + 10, YKXL 6 each (Murphree 7), HV n + 4, RHOV 4, HL n + 3, RHOML
// 3, MWL and MWV n + 2 each, K 4n. Procedure flash: PFLASH, PV, TV
// (2n + 3)(n + 3), PH (2n + 4)(n + 3), polymer forms (2n + 3 or 2n + 4) times
// (n + s + 5); RHOL n + 3, K n(2n + 3), polymer RHOL n + s + 5, K
// n(2n + s + 5). Entropy calls: SV, SL n + 3 each, polymer SL n + s + 5;
// local blocks n + 3 each, SV n + 4, SL n + 3; Entr_constraint 5.
//
// A count c0 + c1 n + c2 n^2 + c3 s + c4 n s.
struct Count {
  std::array<int, 5> c{};
  Count(std::initializer_list<int> coefficients) { std::copy(coefficients.begin(), coefficients.end(), c.begin()); }
  int operator()(int n, int s) const { return c[0] + c[1] * n + c[2] * n * n + c[3] * s + c[4] * n * s; }
};
// Per case: equations, calls and entries of the flash on its own or on
// external state, then the same of the flash with entropies.
struct CountCase {
  const char* name;
  std::vector<Settings> alternatives;  // each gives the same counts
  Count equations, calls, entries;
  Count entrEquations, entrCalls, entrEntries;
};

const std::vector<CountCase>& CountCases() {
  static const std::vector<CountCase> cases{
      {"Equation, Rigorous, no polymer, Vaporization", {{}},
       // With entropies: no rigorous liquid density, the balance, two calls.
       {14, 2}, {9}, {37, 16, 2},   {16, 2}, {11}, {45, 18, 2}},
      {"SmoothEquation (any case)", {{{"FLASHBASIS", "smoothequation"}}},
       {13, 2}, {7}, {42, 16, 2},   {15, 2}, {9}, {50, 18, 2}},
      {"Procedure, ProcedurePV, ProcedureTV",
       {{{"FLASHBASIS", "Procedure"}}, {{"FLASHBASIS", "ProcedurePV"}}, {{"FLASHBASIS", "ProcedureTV"}}},
       {14, 3}, {8}, {38, 16, 4},   {17, 3}, {10}, {49, 18, 4}},
      {"ProcedurePH", {{{"FLASHBASIS", "ProcedurePH"}}},
       {14, 3}, {8}, {36, 17, 4},   {17, 3}, {10}, {47, 19, 4}},
      // The procedure path without an enthalpy balance and without a flash.
      {"an unknown basis", {{{"FLASHBASIS", "Whatever"}}},
       {10, 1}, {7}, {24, 7, 2},   {13, 1}, {9}, {35, 9, 2}},
      // Any text but "Rigorous" is the local mode, any but "Off" damping.
      {"Local, damping off or on",
       {{{"PROPMODE", "Local"}}, {{"PROPMODE", "Elsewhere"}, {"PROPDAMPING", "Partly"}}},
       {15, 3}, {10, 1}, {51, 24},   {20, 3}, {14, 1}, {69, 28}},
      {"Local, Murphree", {{{"PROPMODE", "Local"}, {"EFFTYPE", "Murphree"}}},
       {15, 3}, {10, 1}, {51, 25},   {20, 3}, {14, 1}, {69, 28}},
      {"Rigorous (any case), Murphree", {{{"PROPMODE", "RIGOROUS"}, {"EFFTYPE", "Murphree"}}},
       {14, 2}, {9}, {37, 16, 3},   {16, 2}, {11}, {45, 18, 2}},
      {"polymer, Vaporization", {{{"POLYMERPROP", "Yes"}}},
       {14, 3}, {10}, {41, 23, 4, 2, 2},   {16, 3}, {12}, {51, 25, 4, 3, 2}},
      // Any text but "No" is the polymer form, any but "Vaporization" Murphree.
      {"polymer, Murphree", {{{"POLYMERPROP", "maybe"}, {"EFFTYPE", "Other"}}},
       {14, 3}, {9}, {41, 24, 2, 2, 1},   {16, 3}, {11}, {51, 26, 2, 3, 1}},
      {"polymer, Procedure", {{{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "Procedure"}}},
       {14, 3}, {8}, {46, 22, 4, 4, 3},   {17, 3}, {10}, {59, 24, 4, 5, 3}},
  };
  return cases;
}

TEST(Flash2Structure, CountsOfEveryConfiguration) {
  const int s = static_cast<int>(kSegments.size());
  for (Type type : {Type::Flash2, Type::Ext, Type::Entr}) {
    for (const auto& components : {kTwo, kThree}) {
      const int n = static_cast<int>(components.size());
      for (const CountCase& c : CountCases()) {
        for (const Settings& settings : c.alternatives) {
          SCOPED_TRACE(std::string(NameOf(type)) + ", " + std::to_string(n) + " components, " + c.name + ":" +
                       Describe(settings));
          Subject subject(type, components, kSegments);
          subject.Set(settings);
          ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
          const bool entropy = type == Type::Entr;
          const int equations = (entropy ? c.entrEquations : c.equations)(n, s);
          const int entries = (entropy ? c.entrEntries : c.entries)(n, s);
          EXPECT_EQ(subject.LocalEqnCount(), equations);
          EXPECT_EQ(subject.flash->EquationCount(), equations);
          // Groups base + 1, + 2 (and + 3 for the entropy balance) hold one
          // equation each; the last group everything else.
          std::vector<int> sizes(entropy ? 3 : 2, 1);
          sizes.push_back(equations - static_cast<int>(sizes.size()));
          std::vector<int> groups, recorded;
          for (const auto& g : subject.flash->Groups()) {
            groups.push_back(g.group - subject.GroupBase());
            recorded.push_back(g.equations);
          }
          EXPECT_EQ(recorded, sizes);
          EXPECT_EQ(groups, entropy ? (std::vector<int>{1, 2, 3, 4}) : (std::vector<int>{1, 2, 3}));
          int calls = 0;
          for (const auto& p : subject.flash->ProcCalls()) calls += p.procedure != nullptr ? 1 : 0;
          EXPECT_EQ(calls, (entropy ? c.entrCalls : c.calls)(n, s));
          EXPECT_EQ(subject.flash->m_NZTally, entries);
          EXPECT_EQ(subject.LocalNZCount(), entries);
        }
      }
    }
  }
}

// The rows of the equation flash up to its phase properties; with entropies
// the balance has a group of its own and the rest moves up by one.
Rows EquationFlashStart(int n, bool entropy, bool smooth = false) {
  Rows r;
  r.In(1)("Phase_fractions").In(2)("Required_VF");
  if (entropy) r.In(3)("Entr_constraint");
  r.In(entropy ? 4 : 3)("Enth_constraint")("Comp_constraint", n)("Equilibrium2");
  if (smooth)
    r("Equilibrium3")("Equilibrium4");
  else
    r("Equilibrium3[1]")("Equilibrium4[1]")("Equilibrium5");
  return r;
}
Rows ProcedureFlashStart(bool entropy) {
  Rows r;
  r.In(1)("Phase_fractions").In(2)("Required_VF");
  if (entropy) r.In(3)("Entr_constraint");
  r.In(entropy ? 4 : 3)("Equilibrium3[1]")("Equilibrium4[1]")("Equilibrium5");
  return r;
}

// The rigorous vapour properties and molar weights (the flash with
// entropies has no rigorous liquid density).
void RigorousVapour(Rows& r, bool entropy) {
  r("Rig_enth_mol_vap[1]")("Rig_dens_mol_vap[1]");
  if (!entropy) r("Rig_mole_dens_liq");
  r("Rig_MW_liq[1]")("Rig_MW_vap[1]");
}
// The properties after the procedure flash.
Rows ProcedureProperties(Rows& r, int n, bool entropy, bool polymer) {
  if (polymer) {
    r("Proc_dens_mol_liqPol[1]").Elements("Proc_kvaluesPol", 1, n);
    if (entropy) r("Proc_entr_mol_pol[1]");
  } else {
    r("Proc_dens_mol_liq[1]").Elements("Proc_kvalues", 1, n);
    if (entropy) r("Proc_entr_mol_liq[1]");
  }
  r("Proc_dens_mol_vap[1]")("Proc_mole_dens_liq")("Proc_MW_liq[1]")("Proc_MW_vap[1]");
  if (entropy) r("Proc_entr_mol_vap[1]");
  return r;
}

struct RowsCase {
  const char* name;
  Settings settings;
  std::function<Rows(int n, bool entropy)> expected;
};

const std::vector<RowsCase>& RowsCases() {
  static const std::vector<RowsCase> cases{
      {"Equation, Rigorous", {},
       [](int n, bool entropy) {
         Rows r = EquationFlashStart(n, entropy);
         RigorousVapour(r, entropy);
         if (entropy) r("Rig_entr_mol_vap[1]");
         r("Rig_enth_mol_liq[1]")("Rig_dens_mol_liq[1]");
         if (entropy) r("Rig_entr_mol_liq[1]");
         return r.Elements("Rig_Equilibrium1a", 1, n);
       }},
      {"SmoothEquation, Rigorous, Murphree", {{"FLASHBASIS", "SmoothEquation"}, {"EFFTYPE", "Murphree"}},
       [](int n, bool entropy) {
         Rows r = EquationFlashStart(n, entropy, true);
         RigorousVapour(r, entropy);
         if (entropy) r("Rig_entr_mol_vap[1]");
         r("Rig_enth_mol_liq[1]")("Rig_dens_mol_liq[1]");
         if (entropy) r("Rig_entr_mol_liq[1]");
         return r.Elements("Rig_Equilibrium1b", 1, n);
       }},
      {"Equation, Rigorous, polymer, Murphree", {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}},
       [](int n, bool entropy) {
         Rows r = EquationFlashStart(n, entropy);
         RigorousVapour(r, entropy);
         if (entropy)
           r("Rig_entr_mol_vap[1]")("QV_Eqn22[1]")("QV_Eqn23[1]")("QV_Eqn24[1]").Elements("QV_Eqn25", 1, n);
         else
           r("QV_Eqn20[1]")("QV_Eqn21[1]").Elements("QV_Eqn22", 1, n);
         return r("Rig_Equilibrium1b", n);
       }},
      {"Equation, Rigorous, polymer, Vaporization", {{"POLYMERPROP", "Yes"}},
       [](int n, bool entropy) {
         Rows r = EquationFlashStart(n, entropy);
         RigorousVapour(r, entropy);
         if (entropy)
           r("Rig_entr_mol_vap[1]")("QV_Eqn22[1]")("QV_Eqn23[1]")("QV_Eqn24[1]").Elements("QV_Eqn25", 1, n);
         else
           r("QV_Eqn20[1]")("QV_Eqn21[1]").Elements("QV_Eqn22", 1, n);
         return r.Elements("Rig_Equilibrium1a", 1, n);
       }},
      {"Equation, Local, damping on, Murphree", {{"PROPMODE", "Local"}, {"PROPDAMPING", "On"}, {"EFFTYPE", "Murphree"}},
       [](int n, bool entropy) {
         Rows r = EquationFlashStart(n, entropy);
         r("Loc_flash2_par[1]")("Loc_Equilibrium1b[1]", n)("Loc_enth_mol_vap[1]")("Loc_dens_mol_vap[1]");
         r("Loc_enth_mol_liq[1]")("Loc_dens_mass_liq[1]")(entropy ? "Loc_MW_liq[1]" : "Loc_MW_liq1[1]");
         r("Loc_mole_dens_liq")("Loc_MW_vap[1]").Elements(entropy ? "Loc_kvalues" : "Loc_kvalues1", 1, n);
         if (entropy) r("Loc_entr_liq_par[1]")("Loc_entr_vap_par[1]")("Loc_entr_mol_vap[1]")("Loc_entr_mol_liq[1]");
         return r;
       }},
      {"Procedure", {{"FLASHBASIS", "Procedure"}},
       [](int n, bool entropy) {
         Rows r = ProcedureFlashStart(entropy);
         r("Enth_constraint").Elements("Proc_flash", 1, n).Elements("Proc_flash", 2, n);
         r("Proc_flash[3]")("Proc_flash[4]")("Proc_flash[5]");
         return ProcedureProperties(r, n, entropy, false);
       }},
      {"ProcedurePH, polymer", {{"FLASHBASIS", "ProcedurePH"}, {"POLYMERPROP", "Yes"}},
       [](int n, bool entropy) {
         Rows r = ProcedureFlashStart(entropy);
         r("Proc_flashPHPol[1]")("Proc_flashPHPol[2]").Elements("Proc_flashPHPol", 3, n);
         r.Elements("Proc_flashPHPol", 4, n)("Proc_flashPHPol[5]")("Proc_flashPHPol[6]");
         return ProcedureProperties(r, n, entropy, true);
       }},
      {"ProcedurePV", {{"FLASHBASIS", "ProcedurePV"}},
       [](int n, bool entropy) {
         Rows r = ProcedureFlashStart(entropy);
         r("Enth_constraint")("Proc_flashPV[1]").Elements("Proc_flashPV", 2, n).Elements("Proc_flashPV", 3, n);
         r("Proc_flashPV[4]")("Proc_flashPV[5]");
         return ProcedureProperties(r, n, entropy, false);
       }},
      {"ProcedureTV, polymer", {{"FLASHBASIS", "ProcedureTV"}, {"POLYMERPROP", "Yes"}},
       [](int n, bool entropy) {
         Rows r = ProcedureFlashStart(entropy);
         r("Enth_constraint")("Proc_flashTVOL[1]").Elements("Proc_flashTVOL", 2, n);
         r.Elements("Proc_flashTVOL", 3, n)("Proc_flashTVOL[4]")("Proc_flashTVOL[5]");
         return ProcedureProperties(r, n, entropy, true);
       }},
  };
  return cases;
}

TEST(Flash2Structure, RowsInOrderWithTheirLabelsAndGroups) {
  for (Type type : {Type::Flash2, Type::Ext, Type::Entr}) {
    for (const auto& components : {kTwo, kThree}) {
      const int n = static_cast<int>(components.size());
      for (const RowsCase& c : RowsCases()) {
        SCOPED_TRACE(std::string(NameOf(type)) + ", " + std::to_string(n) + " components, " + c.name);
        Subject subject(type, components, kSegments);
        subject.Set(c.settings);
        ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
        EXPECT_EQ(subject.Rows(), c.expected(n, type == Type::Entr).rows);
      }
    }
  }
}

// The tree of the first equation of the flash under a label.
std::string TreeOf(const Subject& subject, const std::string& label) {
  return brindle::testing::PrefixTreeOf(*subject.flash, label, subject.problem->Top());
}

TEST(Flash2Structure, PrefixTreesOfTheExplicitEquations) {
  brindle::testing::ExpectTrees<Type>(
      {
          {Type::Flash2, {}, "Phase_fractions", "20 r1 19 VF LF "},
          {Type::Flash2, {}, "Required_VF", "20 VFR 19 20 VF VFACTOR LFACTOR "},
          {Type::Flash2, {}, "Enth_constraint", "20 H 19 21 VF HV 21 LF HL "},
          {Type::Flash2, {}, "Comp_constraint", "20 Z(BENZENE) 19 21 VF Y(BENZENE) 21 LF X(BENZENE) "},
          {Type::Flash2, {}, "Equilibrium2",
           "20 19 VFACTOR 44 Y(BENZENE) Y(TOLUENE) 0 19 LFACTOR 44 X(BENZENE) X(TOLUENE) 0 "},
          {Type::Flash2, {}, "Equilibrium5", "19 r-1 ZFACTOR "},
          {Type::Flash2, {}, "Rig_mole_dens_liq", "20 22 21 r0.05 RHOML MWL 21 r0.05 RHOL "},
          {Type::Flash2, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium3",
           "20 LFACTOR 21 r0.5 19 20 LFACTOR LF 35 19 40 20 LFACTOR LF FLASHSMOOTHTOL "},
          {Type::Flash2, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium4",
           "20 VFACTOR 21 r0.5 19 20 VFACTOR VF 35 19 40 20 VFACTOR VF FLASHSMOOTHTOL "},
          {Type::Flash2, {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}, "Rig_Equilibrium1b",
           "20 Y(BENZENE) 19 YIN(BENZENE) 21 EFF(BENZENE) 20 21 K(BENZENE) X(BENZENE) YIN(BENZENE) "},
          {Type::Flash2, {{"PROPMODE", "Local"}}, "Loc_mole_dens_liq", "20 22 21 r0.05 RHOML MWL 21 r0.05 RHOL "},
          {Type::Flash2, {{"FLASHBASIS", "ProcedureTV"}}, "Proc_mole_dens_liq",
           "20 22 21 r0.05 RHOML MWL 21 r0.05 RHOL "},
          // Through the links: the enclosing model's variables.
          {Type::Ext, {}, "Equilibrium2",
           "20 19 FLASH.VFACTOR 44 Y(BENZENE) Y(TOLUENE) 0 19 FLASH.LFACTOR 44 X(BENZENE) X(TOLUENE) 0 "},
          {Type::Ext, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium3",
           "20 FLASH.LFACTOR 21 r0.5 19 20 FLASH.LFACTOR LF 35 19 40 20 FLASH.LFACTOR LF FLASH.FLASHSMOOTHTOL "},
          {Type::Entr, {}, "Entr_constraint", "20 S 19 21 VF SV 21 LF SL "},
          {Type::Entr, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium4",
           "20 VFACTOR 21 r0.5 19 20 VFACTOR VF 35 19 40 20 VFACTOR VF FLASHSMOOTHTOL "},
      },
      [](const brindle::testing::TreeCase<Type>& c) {
        Subject subject(c.type, kTwo, kSegments);
        subject.Set(c.settings);
        if (subject.problem->Build() != 0) return "no set-up: " + subject.problem->Error();
        return TreeOf(subject, c.label);
      });
}

// The variables of a row's entries, by path.
std::vector<std::string> EntriesOfRow(const Subject& subject, const std::string& label) {
  std::vector<std::string> names;
  int row = -1;
  for (std::size_t r = 0; r < subject.problem->Rows().size(); ++r)
    if (subject.problem->Rows()[r].label == label) row = static_cast<int>(r);
  for (const auto& e : subject.problem->Pattern())
    if (e.row == row)
      names.push_back(hlx::Problem::PathOf(subject.problem->Columns()[static_cast<std::size_t>(e.column)],
                                           subject.problem->Top()));
  return names;
}

TEST(Flash2Structure, AnEmptyComponentListLeavesTheSumsEmpty) {
  for (Type type : {Type::Flash2, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(NameOf(type));
    Subject subject(type, {});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    const bool entropy = type == Type::Entr;
    EXPECT_EQ(subject.LocalEqnCount(), entropy ? 16 : 14);
    for (const auto& [label, group] : subject.Rows()) EXPECT_NE(label, "Comp_constraint");
    const std::string prefix = type == Type::Ext ? "FLASH." : "";
    EXPECT_EQ(EntriesOfRow(subject, "Equilibrium2"),
              (std::vector<std::string>{prefix + "VFACTOR", prefix + "LFACTOR"}));
    EXPECT_EQ(TreeOf(subject, "Equilibrium2"), "20 19 " + prefix + "VFACTOR 44 0 19 " + prefix + "LFACTOR 44 0 ");
  }
}

// ---------------------------------------------------------------------------
// Members as the host lists them: the global links (in registration
// order), then the registered properties. Name, description, kind.
using brindle::testing::Member;
std::vector<Member> Listed(const QV_ModelType& model) { return brindle::testing::RegisteredMembers(model); }

const std::vector<Member>& Flash2Members() {
  static const std::vector<Member> members{
      {"GLOBALFLASHBASIS", "Global flash calculation method", "Global"},
      {"GLOBALFLASHSMOOTHTOL", "Global tolerance for SmoothEquation flash", "Global"},
      {"GLOBALPROPDAMPING", "Flag for damping local property coefficients", "Global"},
      {"GLOBALPROPMODE", "Global property mode", "Global"},
      {"P_MAX", "Pressure upper limit (bar)", "Global"},
      {"P_MIN", "Pressure lower limit (bar)", "Global"},
      {"T_MAX", "Temperature upper limit (C)", "Global"},
      {"T_MIN", "Temperature lower limit (C)", "Global"},
      {"PROPMODE", "Property calculation method", "StringParameter"},
      {"EFFTYPE", "Efficiency type", "StringParameter"},
      {"FLASHBASIS", "Basis for solving flash", "StringParameter"},
      {"PROPDAMPING", "Local property damping flag", "StringParameter"},
      {"FLASHSMOOTHTOL", "Tolerance for SmoothEquation Flash", "RealParameter"},
      {"T", "", "RealVariable"},
      {"P", "", "RealVariable"},
      {"X", "", "Array"},
      {"Y", "", "Array"},
      {"Z", "", "Array"},
      {"LF", "", "RealVariable"},
      {"VF", "", "RealVariable"},
      {"VFR", "", "RealVariable"},
      {"H", "", "RealVariable"},
      {"HL", "", "RealVariable"},
      {"HV", "", "RealVariable"},
      {"RHOL", "", "RealVariable"},
      {"RHOV", "", "RealVariable"},
      {"MWL", "", "RealVariable"},
      {"MWV", "", "RealVariable"},
      {"EFF", "Component VLE efficiency", "Array"},
      {"YIN", "", "Array"},
      {"RESID", "", "Array"},
      {"K", "", "Array"},
      {"RHOML", "", "RealVariable"},
      {"VFACTOR", "", "RealVariable"},
      {"LFACTOR", "", "RealVariable"},
      {"ZFACTOR", "", "RealVariable"},
      {"DSID", "", "RealVariable"},
      {"POLYMERPROP", "", "StringParameter"},
      {"SEGMENTS", "", "Set"},
      {"ZMOMC", "", "RealVariable"},
      {"SFLOWC", "", "Array"},
      {"SMOMC", "", "RealVariable"},
      {"VALIDPHASES", "", "StringParameter"},
  };
  return members;
}
const Member& Flash2Member(const std::string& name) {
  for (const Member& m : Flash2Members())
    if (std::get<0>(m) == name) return m;
  throw std::logic_error("no member " + name);
}

TEST(Flash2Structure, MembersInOrderWithDescriptionsAndKinds) {
  ASSERT_EQ(Flash2Members().size(), 43u);
  {
    Subject subject(Type::Flash2, kTwo);
    EXPECT_EQ(Listed(*subject.flash), Flash2Members());
  }
  {
    // The flash with entropies: VALIDPHASES after the switches, S, SL, SV
    // after RESID, the two entropy handles after DSID.
    std::vector<Member> expected;
    for (const Member& m : Flash2Members()) {
      const std::string& name = std::get<0>(m);
      if (name == "VALIDPHASES") continue;
      expected.push_back(m);
      if (name == "FLASHSMOOTHTOL") expected.push_back(Flash2Member("VALIDPHASES"));
      if (name == "RESID")
        for (const char* s : {"S", "SL", "SV"}) expected.emplace_back(s, "", "RealVariable");
      if (name == "DSID")
        for (const char* d : {"DSID_ENTR_VAP", "DSID_ENTR_LIQ"}) expected.emplace_back(d, "", "RealVariable");
    }
    ASSERT_EQ(expected.size(), 48u);
    Subject subject(Type::Entr, kTwo);
    EXPECT_EQ(Listed(*subject.flash), expected);
  }
  {
    // On external state: the eleven links are named and owned by the flash
    // but are none of its properties; the host links them by name to the
    // enclosing model's properties.
    std::vector<Member> expected(Flash2Members().begin(), Flash2Members().begin() + 8);
    for (const char* name : {"PROPMODE", "FLASHBASIS", "PROPDAMPING", "FLASHSMOOTHTOL", "VALIDPHASES", "Z", "VFR", "H",
                             "RHOL", "MWL", "EFF", "YIN", "RESID", "K", "RHOML", "VFACTOR", "LFACTOR", "ZFACTOR",
                             "DSID", "POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"})
      expected.push_back(Flash2Member(name));
    Subject subject(Type::Ext, kTwo);
    EXPECT_EQ(Listed(*subject.flash), expected);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    auto& f = *static_cast<QV_PROPS_FLASH2_EXT*>(subject.flash);
    QV_ExternalBase* links[] = {&f.EFFTYPE, &f.HL, &f.HV, &f.LF, &f.MWV, &f.P, &f.RHOV, &f.T, &f.VF, &f.X, &f.Y};
    const char* names[] = {"EFFTYPE", "HL", "HV", "LF", "MWV", "P", "RHOV", "T", "VF", "X", "Y"};
    for (std::size_t k = 0; k < std::size(links); ++k) {
      SCOPED_TRACE(names[k]);
      EXPECT_TRUE(links[k]->IsRegistered());
      EXPECT_EQ(links[k]->Owner(), &f);
      EXPECT_STREQ(links[k]->Name(), names[k]);
      EXPECT_STREQ(links[k]->Description(), "");
      EXPECT_EQ(links[k]->ExternalLink(), subject.problem->Top()->FindProperty(names[k]));
      EXPECT_EQ(f.FindProperty(names[k]), nullptr);
    }
  }
}

// The number of elements of an array, by path.
int Elements(const Subject& subject, const std::string& name) {
  QV_Type* array = subject.problem->Find(subject.Path(name));
  return array != nullptr ? static_cast<int>(array->ContainedObjects().size()) : -1;
}

TEST(Flash2Structure, ArraysTakeTheSizesOfTheComponentListAndTheSegments) {
  for (Type type : {Type::Flash2, Type::Ext, Type::Entr}) {
    for (const auto& segments : {kSegments, std::vector<std::string>{}}) {
      SCOPED_TRACE(std::string(NameOf(type)) + ", " + std::to_string(segments.size()) + " segments");
      Subject subject(type, kThree, segments);
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      for (const char* array : {"X", "Y", "Z", "EFF", "YIN", "RESID", "K"})
        EXPECT_EQ(Elements(subject, array), 3) << array;
      EXPECT_EQ(Elements(subject, "SFLOWC"), static_cast<int>(segments.size()));
    }
  }
}

TEST(Flash2Structure, IdentitiesAndDescent) {
  QV_PROPS_FLASH2 flash2(false);
  QV_PROPS_FLASH2_EXT ext(false);
  QV_PROPS_FLASH2_ENTR entr(false);
  EXPECT_STREQ(QV_PROPS_FLASH2::QV_ContainerId(), "Model PROPS_FLASH2\tV7.0");
  EXPECT_STREQ(QV_PROPS_FLASH2_EXT::QV_ContainerId(), "Model PROPS_FLASH2_EXT\tV7.0");
  EXPECT_STREQ(QV_PROPS_FLASH2_ENTR::QV_ContainerId(), "Model PROPS_FLASH2_ENTR\tV7.0");
  EXPECT_STREQ(flash2.QV_DefaultDESCRIPTION(), "Model PROPS_FLASH2\tV7.0");
  EXPECT_STREQ(ext.QV_DefaultDESCRIPTION(), "Model PROPS_FLASH2_EXT\tV7.0");
  EXPECT_STREQ(entr.QV_DefaultDESCRIPTION(), "Model PROPS_FLASH2_ENTR\tV7.0");
  struct Case {
    QV_Type* model;
    const char* asked;
    bool derives;
  };
  const Case cases[] = {
      {&flash2, "model props_flash2\tv7.0", true},
      {&flash2, "MODEL PROPS_FLASH2\tV7.0", true},
      {&flash2, "Model PROPS_FLASH2_EXT\tV7.0", false},
      {&flash2, "Model GENERICMODEL\tV7.0", true},
      {&ext, "model props_flash2_ext\tv7.0", true},
      {&ext, "Model PROPS_FLASH2\tV7.0", false},
      {&ext, "Model GENERICMODEL\tV7.0", true},
      {&entr, "Model props_FLASH2_entr\tV7.0", true},
      {&entr, "Model PROPS_FLASH2\tV7.0", false},
      {&entr, "Model PROPS_FLASH2", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.model->ContainerDerivesFrom(c.asked), c.derives)
        << c.model->QV_DefaultDESCRIPTION() << " asked " << c.asked;
}

// ---------------------------------------------------------------------------
// Assignments: which statement set each value, and the value.
const std::vector<std::string> kFour{"BENZENE", "TOLUENE", "ETHANOL", "ACETONE"};

const QV_VarParamProp* Target(const Subject& subject, const std::string& path) {
  return brindle::testing::AssignedTarget(*subject.problem, path,
                                          [&](const std::string& p) { return subject.Path(p); });
}
using brindle::testing::AssignedValue;

// One target in the three types: its value and the number of the statement
// that assigns it in the flash on its own state, on external state and with
// entropies (0: never assigned; -1: not the flash's to assign).
struct Assigned {
  std::string path;  // "(*)" stands for every component
  std::string value;
  std::array<int, 3> statement;
};

TEST(Flash2Structure, DefaultAssignmentsWithTheirStatementNumbers) {
  const std::string segments = R"({"S1", "S2", "S3", "S4"})";
  const Assigned assigned[] = {
      {"GLOBALFLASHBASIS", "Equation", {1, 1, 1}},
      {"GLOBALFLASHSMOOTHTOL", "1e-06", {2, 2, 2}},
      {"GLOBALPROPDAMPING", "Off", {3, 3, 3}},
      {"GLOBALPROPMODE", "Rigorous", {4, 4, 4}},
      {"P_MAX", "500", {5, 5, 5}},
      {"P_MIN", "1e-05", {6, 6, 6}},
      {"T_MAX", "1995", {7, 7, 7}},
      {"T_MIN", "-214", {8, 8, 8}},
      {"PROPMODE", "Rigorous", {9, 9, 9}},
      {"EFFTYPE", "Vaporization", {10, -1, 10}},
      {"FLASHBASIS", "Equation", {11, 10, 11}},
      {"PROPDAMPING", "Off", {12, 11, 12}},
      {"FLASHSMOOTHTOL", "1e-06", {13, 12, 13}},
      {"VALIDPHASES", "Vapor-Liquid", {30, 13, 14}},
      // On external state, the bounds of the enclosing model's T and P.
      {"T.LOWER", "-214", {14, 14, 15}},
      {"T.UPPER", "1995", {15, 15, 16}},
      {"P.LOWER", "1e-05", {16, 16, 17}},
      {"P.UPPER", "500", {17, 17, 18}},
      // On external state no composition at all.
      {"X(*)", "0.25", {18, -1, 19}},
      {"Y(*)", "0.25", {19, -1, 20}},
      {"Z(*)", "0.25", {20, 0, 21}},
      {"VFR.LOWER", "-1", {21, 18, 22}},
      {"VFR.UPPER", "2", {22, 19, 23}},
      {"EFF(*).SPEC", "Fixed", {23, 20, 24}},
      {"EFF(*)", "1", {24, 21, 25}},
      // With entropies YIN is fixed and keeps its value.
      {"YIN(*)", "0.25", {25, 0, 0}},
      {"YIN(*).SPEC", "Fixed", {0, 0, 26}},
      {"RESID(*).SPEC", "Fixed", {26, 22, 27}},
      {"RESID(*)", "0", {27, 23, 28}},
      {"POLYMERPROP", "No", {28, 24, 29}},
      {"SEGMENTS", segments, {29, 25, 30}},
  };
  for (Type type : {Type::Flash2, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(NameOf(type));
    Subject subject(type, kFour, kSegments);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    for (const Assigned& a : assigned) {
      const int statement = a.statement[static_cast<std::size_t>(type)];
      if (statement < 0) continue;
      brindle::testing::ExpectAssignedBy(*subject.problem, a.path, kFour, statement, a.value,
                                         [&](const std::string& p) { return subject.Path(p); });
    }
  }
}

// The bounds of T and P and the property mode follow the globals; a
// polymer flash ("yes" in any case) is always rigorous, by the type's last
// statement.
TEST(Flash2Structure, BoundsAndModeFollowTheGlobalsAndPolymerForcesRigorous) {
  struct Case {
    Type type;
    const char* polymer;
    const char* mode;
    int statement;
  };
  const Case cases[] = {
      {Type::Flash2, "No", "Local", 9},  {Type::Flash2, "yes", "Rigorous", 31}, {Type::Ext, "No", "Local", 9},
      {Type::Ext, "YES", "Rigorous", 26}, {Type::Entr, "No", "Local", 9},        {Type::Entr, "yes", "Rigorous", 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(NameOf(c.type)) + ", POLYMERPROP " + c.polymer);
    Subject subject(c.type, kTwo);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();  // makes the globals
    std::string error;
    for (const auto& [global, value] : {std::pair{"GLOBALPROPMODE", "Local"}, {"T_MIN", "-100"}, {"T_MAX", "900"},
                                         {"P_MIN", "0.5"}, {"P_MAX", "40"}})
      ASSERT_TRUE(subject.problem->SetValue(global, value, &error)) << error;
    subject.Set({{"POLYMERPROP", c.polymer}});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    const QV_VarParamProp* mode = Target(subject, "PROPMODE");
    EXPECT_EQ(AssignedValue(mode), c.mode);
    EXPECT_EQ(mode->AssignedStatement(), c.statement);
    EXPECT_EQ(AssignedValue(Target(subject, "T.LOWER")), "-100");
    EXPECT_EQ(AssignedValue(Target(subject, "T.UPPER")), "900");
    EXPECT_EQ(AssignedValue(Target(subject, "P.LOWER")), "0.5");
    EXPECT_EQ(AssignedValue(Target(subject, "P.UPPER")), "40");
  }
}

TEST(Flash2Structure, AnEmptyComponentListAssignsNoComposition) {
  for (Type type : {Type::Flash2, Type::Entr}) {
    SCOPED_TRACE(NameOf(type));
    Subject subject(type, {});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    for (const char* array : {"X", "Y", "Z", "EFF", "YIN", "RESID", "K"})
      EXPECT_EQ(Elements(subject, array), 0) << array;
    EXPECT_EQ(AssignedValue(Target(subject, "VFR.UPPER")), "2") << "the statements after them still run";
    EXPECT_EQ(AssignedValue(Target(subject, "POLYMERPROP")), "No");
  }
}

// ---------------------------------------------------------------------------
// One group at a time: a request for one group writes exactly that group's
// rows (entries) and answers the end of the model's rows (entries); a
// foreign group writes nothing.
//
// The local routines read the parameter block whose handle they are given,
// and handles count up per process: the handle variables are first given
// the handles their block calls answer (a call's residual is its output
// less the routine's value), so that every routine finds its block.
void SettleHandles(Subject& subject) {
  const std::pair<const char*, const char*> blocks[] = {
      {"Loc_flash2_par[1]", "DSID"},
      {"Loc_entr_liq_par[1]", "DSID_ENTR_LIQ"},
      {"Loc_entr_vap_par[1]", "DSID_ENTR_VAP"}};
  for (int round = 0; round < 3; ++round) {
    std::vector<double> r;
    if (subject.problem->Residuals(r)) return;  // the rows before a failing call are written
    for (const auto& [label, handle] : blocks)
      for (std::size_t row = 0; row < r.size(); ++row)
        if (subject.problem->Rows()[row].label == label) {
          auto* v = static_cast<QV_REALVARIABLE*>(subject.problem->Find(subject.Path(handle)));
          v->SetValue(v->fv() - r[row]);
        }
  }
}

void CheckGroupWise(Subject& subject) {
  hlx::Problem& problem = *subject.problem;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  QV_ModelType& flash = *subject.flash;
  std::vector<double> residuals, values;
  SettleHandles(subject);
  ASSERT_TRUE(problem.Residuals(residuals)) << problem.Error();
  ASSERT_TRUE(problem.Jacobian(values)) << problem.Error();
  const double unwritten = -98765.4321;
  const int groups = subject.type == Type::Entr ? 4 : 3;
  const int b = subject.GroupBase();
  for (int k = 1; k <= groups + 1; ++k) {
    const int group = k <= groups ? b + k : b + 40;  // the last: a group of no model
    SCOPED_TRACE("group base + " + std::to_string(group - b));
    std::vector<double> r(residuals.size(), unwritten), expectedR(residuals.size(), unwritten);
    for (std::size_t row = 0; row < problem.Rows().size(); ++row)
      if (problem.Rows()[row].model == &flash && problem.Rows()[row].group == group) expectedR[row] = residuals[row];
    EXPECT_EQ(flash.Residuals(r.data(), group, flash.FirstRow()), flash.FirstRow() + subject.LocalEqnCount());
    EXPECT_EQ(r, expectedR);

    std::vector<double> j(values.size(), unwritten), expectedJ(values.size(), unwritten);
    for (std::size_t e = 0; e < problem.Pattern().size(); ++e) {
      const auto& row = problem.Rows()[static_cast<std::size_t>(problem.Pattern()[e].row)];
      if (row.model == &flash && row.group == group) expectedJ[e] = values[e];
    }
    flash.BeginEvaluation();
    EXPECT_EQ(flash.Jacobian(j.data(), group, flash.FirstEntry()), flash.FirstEntry() + subject.LocalNZCount());
    EXPECT_EQ(j, expectedJ);
  }
}

TEST(Flash2Structure, OneGroupAtATime) {
  const std::pair<Type, Settings> cases[] = {
      {Type::Flash2, {}},
      {Type::Flash2, {{"PROPMODE", "Local"}}},
      {Type::Ext, {{"FLASHBASIS", "ProcedurePH"}}},
      {Type::Ext, {{"FLASHBASIS", "SmoothEquation"}}},
      {Type::Entr, {}},
      {Type::Entr, {{"FLASHBASIS", "Procedure"}}},
      {Type::Entr, {{"PROPMODE", "Local"}, {"EFFTYPE", "Murphree"}}},
  };
  for (const auto& [type, settings] : cases) {
    for (const auto& components : {kTwo, kThree}) {
      SCOPED_TRACE(std::string(NameOf(type)) + ", " + std::to_string(components.size()) + " components");
      Subject subject(type, components);
      subject.Set(settings);
      CheckGroupWise(subject);
    }
  }
}

// A copy carries the group base and the two own counts.
template <class M>
void CheckCopy(Type type) {
  SCOPED_TRACE(NameOf(type));
  Subject subject(type, kTwo);
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  auto& original = *static_cast<M*>(subject.flash);
  M copy(false);
  copy = original;
  EXPECT_EQ(copy.m_GroupBase, original.m_GroupBase);
  EXPECT_EQ(copy.m_LocalEqnCount, original.m_LocalEqnCount);
  EXPECT_EQ(copy.m_LocalNZCount, original.m_LocalNZCount);
  EXPECT_GT(copy.m_LocalEqnCount, 0);
  EXPECT_GT(copy.m_LocalNZCount, 0);
  // The host's own records (groups, registered calls) stay with the
  // instance it set up; a group the copy's host part does not know is
  // stepped over by the copy's own count.
  std::vector<double> r(static_cast<std::size_t>(subject.problem->EquationCount()), 0.0);
  EXPECT_EQ(copy.Residuals(r.data(), original.m_GroupBase + 2, 5), 5 + original.m_LocalEqnCount);
  std::vector<double> j(static_cast<std::size_t>(subject.problem->NonZeroCount()), 0.0);
  EXPECT_EQ(copy.Jacobian(j.data(), original.m_GroupBase + 2, 5), 5 + original.m_LocalNZCount);
}

TEST(Flash2Structure, ACopyCarriesTheGroupBaseAndTheOwnCounts) {
  CheckCopy<QV_PROPS_FLASH2>(Type::Flash2);
  CheckCopy<QV_PROPS_FLASH2_EXT>(Type::Ext);
  CheckCopy<QV_PROPS_FLASH2_ENTR>(Type::Entr);
}

TEST(Flash2Structure, SumsOfTheCompositions) {
  const double y[] = {0.125, 0.25, 0.5}, x[] = {0.5, 0.75, 1.5};
  for (Type type : {Type::Flash2, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(NameOf(type));
    Subject subject(type, kThree);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    for (std::size_t i = 0; i < kThree.size(); ++i) {
      static_cast<QV_REALVARIABLE*>(subject.problem->Find(subject.Path("Y(" + kThree[i] + ")")))->SetValue(y[i]);
      static_cast<QV_REALVARIABLE*>(subject.problem->Find(subject.Path("X(" + kThree[i] + ")")))->SetValue(x[i]);
    }
    double sumY = 0, sumX = 0;
    if (type == Type::Flash2) {
      auto* f = static_cast<QV_PROPS_FLASH2*>(subject.flash);
      sumY = f->Sigma139874424();
      sumX = f->Sigma139874736();
    } else if (type == Type::Ext) {
      auto* f = static_cast<QV_PROPS_FLASH2_EXT*>(subject.flash);
      sumY = f->Sigma139954976();
      sumX = f->Sigma139955288();
    } else {
      auto* f = static_cast<QV_PROPS_FLASH2_ENTR*>(subject.flash);
      sumY = f->Sigma140041704();
      sumX = f->Sigma140042016();
    }
    EXPECT_EQ(sumY, 0.875);
    EXPECT_EQ(sumX, 2.75);
  }
  Subject empty(Type::Flash2, {});
  ASSERT_EQ(empty.problem->Build(), 0) << empty.problem->Error();
  EXPECT_EQ(static_cast<QV_PROPS_FLASH2*>(empty.flash)->Sigma139874424(), 0.0);
  EXPECT_EQ(static_cast<QV_PROPS_FLASH2*>(empty.flash)->Sigma139874736(), 0.0);
}

// The flash held as streams hold it, the one element of a sub-model array
// while its set is {1}.

TEST(Flash2Structure, TheSubModelArrayHoldsOneFlashWhileItsSetIsOne) {
  auto* holder = new QV_TESTHOLDER;
  hlx::Problem problem(holder);
  std::string error;
  ASSERT_TRUE(problem.SetValue("HELD", "{PFLASH2}", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  QV_Type* element = holder->PFLASH2.Find(1);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(&holder->PFLASH2(1), element);
  auto* flash = dynamic_cast<QV_PROPS_FLASH2*>(element);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->ContainedObjects().size(), 35u) << "constructed with its properties registered";
  EXPECT_EQ(holder->PFLASH2.Find(2), nullptr);
  EXPECT_EQ(problem.EquationCount(), 14) << "the flash's equations, with no components";

  ASSERT_TRUE(problem.SetValue("HELD", "{}", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(holder->PFLASH2.Find(1), nullptr);
  EXPECT_EQ(problem.EquationCount(), 0);
}

}  // namespace
