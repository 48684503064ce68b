// The structure of the two three-phase flash models as the host sees it:
// equation, call and entry counts and the degrees of freedom of every
// configuration of the switches, the order and labels of the rows, the
// prefix trees and hand-worked values of the explicit equations, the
// default assignments, and the set-ups the models refuse.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/flash3_fixture.h"
#include "hlxexp/global.h"
#include "hlxexp/procedure.h"
#include "procedures/blocks.h"
#include "procedures/density.h"
#include "procedures/equilibrium.h"
#include "procedures/thermal.h"
#include "support/messages.h"
#include "support/model_checks.h"
#include "support/property_models.h"
#include "support/submodel_holder.h"

namespace {

using brindle::testing::Row;
using brindle::testing::RowOf;
using brindle::testing::Rows;
using flash3_fixture::Subject;
using flash3_fixture::Type;
using Settings = std::vector<std::pair<std::string, std::string>>;

// The order of the names matters to the tests below. The expected trees spell out WATER before
// TOLUENE inside a sum, and the constant-argument test expects the relation object at index 1 to
// belong to TOLUENE and the one at the default index to WATER.
const std::vector<std::string> kTwo{"WATER", "TOLUENE"};
// Second component count. Running a table with two and then three components tells a count's slope
// from its constant: 5n + 23 must give 33 and then 38, so a wrong pair of numbers cannot agree at
// both.
const std::vector<std::string> kThree{"WATER", "TOLUENE", "BENZENE"};

// The lambda turns a member name of the flash into the path it has in the built problem. With it
// one table row serves all three types, although on the enclosing state some names carry the
// prefix "FLASH." and others belong to the enclosing model.
const QV_VarParamProp* Target(const Subject& subject, const std::string& path) {
  return brindle::testing::AssignedTarget(*subject.problem, path,
                                          [&](const std::string& p) { return subject.Path(p); });
}
using brindle::testing::AssignedValue;

// What the library printed, its line breaks taken out.
std::string Printed(const brindle::testing::PrintedMessages& printed) {
  // Works on a copy, so the captured text keeps its line breaks for the failure output. A break is
  // removed without putting a space in its place, so a sentence that was wrapped can be searched
  // for as one string.
  std::string text = printed.text;
  std::erase(text, '\n');
  return text;
}

// Builds the trace text of a failing table row. The settings follow the colon as name=value pairs,
// for example ", 2 components, local: PROPMODE=Local" after the type's name; with no settings the
// text ends at the colon.
std::string Describe(Type type, int n, const char* name, const Settings& settings) {
  std::string text = std::string(flash3_fixture::NameOf(type)) + ", " + std::to_string(n) + " components, " + name +
                     ":";
  for (const auto& [k, v] : settings) text += " " + k + "=" + v;
  return text;
}

// The free variables the model's equations contain, less its equations.
int DegreesOfFreedom(const Subject& subject) {
  // A set, because one variable usually has entries in several rows and must count once. Only
  // variables with an entry in some equation get in, so a free variable that no equation contains
  // does not raise the result.
  std::set<int> unknowns;
  // An entry with a negative column has no variable behind it and is passed over. The test has to
  // come before the cast, since a negative number turned into std::size_t would index far outside
  // Columns(). Columns that are not real variables, or are not left to the solver, drop out at the
  // cast and at IsSolverVariable().
  for (const auto& e : subject.problem->Pattern())
    if (e.column >= 0)
      if (auto* v = dynamic_cast<QV_REALVARIABLE*>(subject.problem->Columns()[static_cast<std::size_t>(e.column)]);
          v != nullptr && v->IsSolverVariable())
        unknowns.insert(e.column);
  // With the default switches and two components there are 5 * 2 + 23 = 33 equations, and the
  // expected n + 2 = 4 then means that 37 different free variables were found. The count is
  // converted to int before subtracting, so a surplus of equations shows as a negative number and
  // does not wrap round.
  return static_cast<int>(unknowns.size()) - subject.problem->EquationCount();
}

// ---------------------------------------------------------------------------
// Counts, n components. Equations: the two frame groups,
// the equation flash n + 7 ("SmoothEquation" n + 6), the stability block 3
// (the block's outputs) or 2 (both locks held at 0), the rigorous family
// 4n + 11 (polymer: 4n + 9, the Murphree relations written out), the local
// family 4n + 14; the procedure flash 5n + 18 whatever the basis.
// Procedure objects: the phase factors 3, the block 1, the rigorous family
// 13 (polymer 13 or, with the Murphree relations written out, 11), the
// local family 11 + 2n (one relation object per component and liquid); the
// procedure flash 12. The degrees of freedom are T, P and Z: n + 2, with
// YIN besides in the Murphree forms (2n + 2) and the polymer moments ZMOMC
// and SMOMC where the polymer forms take them (n + 4: the type leaves
// SEGMENTS, and so SFLOWC, empty unless the user fills them).
//
// The flash with entropies has the entropy balance in a group of its own
// and three entropy calls more (and, in the local mode, the three entropy
// blocks): 4 equations and 3 calls more (local 7 and 6); each entropy and
// each handle has its equation, so the degrees of freedom stay.
struct CountCase {
  const char* name;
  Settings settings;
  // False for the polymer rows: the enclosing-state type has no POLYMERPROP or SEGMENTS to set, so
  // the test leaves that type out of them.
  bool ext;  // the type on the enclosing state has it too
  // Each is a function of the component count n and holds for the flash without entropies. The
  // test adds the equations and calls of the entropy form itself; the freedom is compared
  // unchanged for all three types.
  std::function<int(int)> equations, calls, freedom;
  // Picks the larger supplement for the entropy form. In the local mode it is the balance, three
  // entropy calls and three parameter blocks, 7 equations; otherwise the balance and three calls,
  // 4 equations. The balance is written out and has no procedure, so the calls rise by 6 or 3
  // only.
  bool local = false;
};

// The totals add up from the groups described above. Defaults: 2 frame rows, n + 7 for the flash,
// 3 for the block and 4n + 11 for the rigorous family make 5n + 23, and 3 + 1 + 13 make 17 calls.
// In the local mode the 4n + 14 already contain the block's three rows, so 2 + (n + 7) + (4n + 14)
// again gives 5n + 23. The table is built on the first call and lives to the end of the program,
// so the returned reference stays valid.
const std::vector<CountCase>& CountCases() {
  static const std::vector<CountCase> cases{
      {"defaults: Equation, Rigorous, no polymer, Vaporization, stability on", {}, true,
       [](int n) { return 5 * n + 23; }, [](int) { return 17; }, [](int n) { return n + 2; }},
      {"SmoothEquation (any case)", {{"FLASHBASIS", "smoothEQUATION"}}, true,
       [](int n) { return 5 * n + 22; }, [](int) { return 14; }, [](int n) { return n + 2; }},
      {"stability off, damping on", {{"LLSTABILITYCHECK", "Off"}, {"PROPDAMPING", "On"}}, true,
       [](int n) { return 5 * n + 22; }, [](int) { return 16; }, [](int n) { return n + 2; }},
      {"rigorous (any case), Murphree", {{"PROPMODE", "rigorous"}, {"EFFTYPE", "Murphree"}}, true,
       [](int n) { return 5 * n + 23; }, [](int) { return 17; }, [](int n) { return 2 * n + 2; }},
      {"local", {{"PROPMODE", "Local"}}, true,
       [](int n) { return 5 * n + 23; }, [](int n) { return 15 + 2 * n; }, [](int n) { return n + 2; }, true},
      {"local, damped, Murphree (any other texts)", {{"PROPMODE", "Elsewhere"}, {"PROPDAMPING", "Partly"},
                                                     {"EFFTYPE", "Other"}}, true,
       [](int n) { return 5 * n + 23; }, [](int n) { return 15 + 2 * n; }, [](int n) { return 2 * n + 2; }, true},
      {"Procedure", {{"FLASHBASIS", "Procedure"}}, true,
       [](int n) { return 5 * n + 20; }, [](int) { return 12; }, [](int n) { return n + 2; }},
      {"ProcedurePH", {{"FLASHBASIS", "ProcedurePH"}}, true,
       [](int n) { return 5 * n + 20; }, [](int) { return 12; }, [](int n) { return n + 2; }},
      {"ProcedurePV", {{"FLASHBASIS", "ProcedurePV"}}, true,
       [](int n) { return 5 * n + 20; }, [](int) { return 12; }, [](int n) { return n + 2; }},
      {"ProcedureTV", {{"FLASHBASIS", "ProcedureTV"}}, true,
       [](int n) { return 5 * n + 20; }, [](int) { return 12; }, [](int n) { return n + 2; }},
      // Any text but "No" is the polymer form; no stability block then.
      {"polymer, Vaporization", {{"POLYMERPROP", "maybe"}}, false,
       [](int n) { return 5 * n + 22; }, [](int) { return 16; }, [](int n) { return n + 4; }},
      {"polymer, Murphree", {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}, false,
       [](int n) { return 5 * n + 22; }, [](int) { return 14; }, [](int n) { return 2 * n + 4; }},
      {"polymer, ProcedurePH", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "ProcedurePH"}}, false,
       [](int n) { return 5 * n + 20; }, [](int) { return 12; }, [](int n) { return n + 4; }},
  };
  return cases;
}

// Builds each configuration for each type that has it and for both component lists, then compares
// four independent views of the same set-up: the model's own tallies, the groups, the procedure
// objects and the sparsity pattern. A change to an equation group normally has to be followed in
// several of the table's formulas.
TEST(Flash3Structure, CountsOfEveryConfiguration) {
  for (const CountCase& c : CountCases()) {
    for (Type type : {Type::Flash3, Type::Ext, Type::Entr}) {
      if (type == Type::Ext && !c.ext) continue;
      for (const auto& components : {kTwo, kThree}) {
        const int n = static_cast<int>(components.size());
        SCOPED_TRACE(Describe(type, n, c.name, c.settings));
        Subject subject(type, components);
        subject.Set(c.settings);
        ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
        const bool entropy = type == Type::Entr;
        // For two components the default entropy form has 33 + 4 = 37 equations and the local one
        // 33 + 7 = 40. The local flag comes from the table and not from the settings, because any
        // text other than "Rigorous" in some letter case selects the local mode there.
        const int equations = c.equations(n) + (entropy ? (c.local ? 7 : 4) : 0);
        EXPECT_EQ(subject.LocalEqnCount(), equations);
        EXPECT_EQ(subject.model->EquationCount(), equations);
        std::vector<int> groups, sizes;
        for (const auto& g : subject.model->Groups()) {
          // Group numbers are counted from the model's base within the problem. Taking the base
          // off gives 1, 2, 3 wherever the model sits.
          groups.push_back(g.group - subject.GroupBase());
          sizes.push_back(g.equations);
        }
        EXPECT_EQ(groups, entropy ? (std::vector<int>{1, 2, 3, 4}) : (std::vector<int>{1, 2, 3}));
        // The frame groups hold one equation each, and all the remaining equations are in the last
        // group. Two components with the default switches give {1, 1, 31}, and with entropies {1,
        // 1, 1, 34}. The subtraction uses the size of the list before the last element is added.
        std::vector<int> expected(entropy ? 3 : 2, 1);
        expected.push_back(equations - static_cast<int>(expected.size()));
        EXPECT_EQ(sizes, expected);
        int calls = 0;
        // The list of calls may hold entries without a procedure object, and these are not
        // counted. The table therefore states procedure objects, not list entries.
        for (const auto& p : subject.model->ProcCalls()) calls += p.procedure != nullptr ? 1 : 0;
        EXPECT_EQ(calls, c.calls(n) + (entropy ? (c.local ? 6 : 3) : 0));
        // What the set-up counted is what the pattern holds.
        EXPECT_EQ(subject.model->m_NZTally, subject.LocalNZCount());
        // The problem as a whole has no entries beyond the model's own. On the enclosing state
        // this also shows that the enclosing model contributes none.
        EXPECT_EQ(subject.problem->NonZeroCount(), subject.LocalNZCount());
        // Expected to be the same with and without entropies, since each added unknown comes with
        // its own equation.
        EXPECT_EQ(DegreesOfFreedom(subject), c.freedom(n));
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Rows in order.
Rows Start(bool entropy) {
  // In(g) sets the group for the labels that follow it. The last In leaves the list standing in
  // the group of the remaining equations, number 3, or 4 when the entropy balance has taken 3, so
  // callers append their rows without naming a group.
  Rows r;
  r.In(1)("Phase_fractions").In(2)("Required_VF");
  if (entropy) r.In(3)("Entr_constraint");
  return r.In(entropy ? 4 : 3);
}
// Gives the n + 7 rows of the flash by equations after the frame rows: the enthalpy balance, n
// component balances under one repeated label, and six equilibrium rows. Rows 5 to 7 are outputs
// of the phase-factor calls and so carry the index [1]; 3, 4 and 8 are written out and have no
// index.
Rows EquationFlash(int n, bool entropy = false) {
  Rows r = Start(entropy);
  r("Enth_constraint")("Comp_constraint", n);
  return r("Equilibrium3")("Equilibrium4")("Equilibrium5[1]")("Equilibrium6[1]")("Equilibrium7[1]")("Equilibrium8");
}
// Takes the list by reference and appends to the caller's rows in place. The returned reference is
// the same list, so further labels can be chained directly onto the call.
Rows& Block(Rows& r) { return r("Loc_flash3_par[1]")("Loc_flash3_par[2]")("Loc_flash3_par[3]"); }

// One type per row, unlike the count table, because labels and their order differ between the
// types even where the equations are the same.
struct RowsCase {
  Type type;
  const char* name;
  Settings settings;
  // Builds the full list of labels and groups for n components, so one entry covers both component
  // lists.
  std::function<Rows(int n)> expected;
};

// Three ways of repeating a label have to be kept apart. A label with a count is one written-out
// equation per component, each under the same name. Elements stands for a single call with n
// outputs, numbered from 1 to n. A loop over "...[1]" stands for n separate calls of one output
// each, so the index starts again at 1 every time.
const std::vector<RowsCase>& RowsCases() {
  static const std::vector<RowsCase> cases{
      {Type::Flash3, "rigorous", {},
       [](int n) {
         Rows r = EquationFlash(n);
         // The block's rows come ahead of the property rows and of the equilibrium relations,
         // which read the locks it writes.
         Block(r)("Rig_enth_mol_vap[1]")("Rig_dens_mol_vap[1]")("Rig_mole_dens_liq1")("Rig_mole_dens_liq2");
         r("Rig_MW_liq1[1]")("Rig_MW_liq2[1]")("Rig_MW_vap[1]")("Rig_enth_mol_liq1[1]")("Rig_dens_mol_liq1[1]");
         r("Rig_enth_mol_liq2[1]")("Rig_dens_mol_liq2[1]").Elements("Rig_kvalues1", 1, n).Elements("Rig_kvalues2", 1, n);
         return r.Elements("Rig_Equilibrium1a", 1, n).Elements("Rig_Equilibrium2a", 1, n);
       }},
      // The relations first, then vapour, liquid 1, liquid 2, K, weights.
      {Type::Ext, "rigorous, Murphree, stability off", {{"EFFTYPE", "Murphree"}, {"LLSTABILITYCHECK", "Off"}},
       [](int n) {
         Rows r = EquationFlash(n);
         // With the stability check off, two equations that hold the locks at zero stand where the
         // block's three rows would be. They have no name of their own and take a running number.
         r("QV_Eqn16")("QV_Eqn17").Elements("Rig_Equilibrium1b", 1, n).Elements("Rig_Equilibrium2b", 1, n);
         r("Rig_enth_mol_vap[1]")("Rig_dens_mol_vap[1]")("Rig_enth_mol_liq1[1]")("Rig_dens_mol_liq1[1]");
         r("Rig_mole_dens_liq1")("Rig_enth_mol_liq2[1]")("Rig_dens_mol_liq2[1]")("Rig_mole_dens_liq2");
         r.Elements("Rig_kvalues1", 1, n).Elements("Rig_kvalues2", 1, n);
         return r("Rig_MW_liq1[1]")("Rig_MW_liq2[1]")("Rig_MW_vap[1]");
       }},
      {Type::Flash3, "polymer, Murphree", {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}},
       [](int n) {
         Rows r = EquationFlash(n);
         r("QV_Eqn16")("QV_Eqn17")("Rig_enth_mol_vap[1]")("Rig_dens_mol_vap[1]")("Rig_mole_dens_liq1");
         r("Rig_mole_dens_liq2")("Rig_MW_liq1[1]")("Rig_MW_liq2[1]")("Rig_MW_vap[1]");
         // In the polymer form the Murphree relations are written out, which is why 43 and 44
         // repeat one label n times without an index, while the K-value calls 39 and 40 have
         // numbered outputs.
         r("QV_Eqn35[1]")("QV_Eqn36[1]")("QV_Eqn37[1]")("QV_Eqn38[1]").Elements("QV_Eqn39", 1, n);
         return r.Elements("QV_Eqn40", 1, n)("QV_Eqn43", n)("QV_Eqn44", n);
       }},
      // The relations alternate liquid 1, liquid 2 per component.
      {Type::Flash3, "local, smoothed", {{"PROPMODE", "Local"}, {"FLASHBASIS", "SmoothEquation"}},
       [](int n) {
         Rows r = Start(false);
         r("Enth_constraint")("Comp_constraint", n);
         // Here rows 5 to 7 are explicit smoothed equations and not calls, so they have no index.
         // There is no row 8 either, as no call writes ZFACTOR; that makes n + 6 rows where the
         // other form has n + 7.
         r("Equilibrium3")("Equilibrium4")("Equilibrium5")("Equilibrium6")("Equilibrium7");
         Block(r);
         for (int i = 0; i < n; ++i) r("Loc_Equilibrium1a[1]")("Loc_Equilibrium2a[1]");
         r("Loc_enth_mol_vap[1]")("Loc_dens_mol_vap[1]")("Loc_enth_mol_liq1[1]")("Loc_dens_mass_liq1[1]");
         r("Loc_MW_liq1[1]")("Loc_mole_dens_liq1")("Loc_enth_mol_liq2[1]")("Loc_dens_mass_liq2[1]")("Loc_MW_liq2[1]");
         r("Loc_mole_dens_liq2")("Loc_MW_vap[1]");
         return r.Elements("Loc_kvalues1", 1, n).Elements("Loc_kvalues2", 1, n);
       }},
      {Type::Flash3, "Procedure", {{"FLASHBASIS", "Procedure"}},
       [](int n) {
         Rows r = Start(false);
         r("Equilibrium5[1]")("Equilibrium6[1]");
         r("Equilibrium7[1]")("Equilibrium8")("Enth_constraint");
         // The label of a flash output names the argument's position and, for an array, the
         // element: Y, X1 and X2 are arguments 1 to 3, so the second component of X1 is
         // "Proc_flashKC[2_2]". The strings leave the bracket open for the inner loop to finish.
         for (const char* a : {"Proc_flashKC[1", "Proc_flashKC[2", "Proc_flashKC[3"})
           for (int k = 1; k <= n; ++k) r(std::string(a) + "_" + std::to_string(k) + "]");
         // The scalar outputs VF, LF2, HV, HL1 and HL2 follow as arguments 4 to 8. LF1 is not
         // among them; it is left to the phase-fraction equation.
         for (int k = 4; k <= 8; ++k) r("Proc_flashKC[" + std::to_string(k) + "]");
         r("Proc_dens_mol_liq1[1]").Elements("Proc_kvalues1", 1, n)("Proc_dens_mol_liq2[1]");
         r.Elements("Proc_kvalues2", 1, n)("Proc_dens_mol_vap[1]")("Proc_mole_dens_liq1")("Proc_mole_dens_liq2");
         return r("Proc_MW_liq1[1]")("Proc_MW_liq2[1]")("Proc_MW_vap[1]");
       }},
      // Named by number; the flash first, then the properties in the
      // variant's order.
      {Type::Ext, "ProcedurePH", {{"FLASHBASIS", "ProcedurePH"}},
       [](int n) {
         Rows r = Start(false);
         r("Equilibrium5[1]")("Equilibrium6[1]");
         // This basis takes H as an input, and there is no enthalpy balance among its rows. In
         // exchange the flash has two scalar outputs in front, T and VF, so the arrays move to
         // positions 3 to 5. The total stays at 5n + 20.
         r("Equilibrium7[1]")("Equilibrium8")("QV_Eqn58[1]")("QV_Eqn58[2]");
         for (const char* a : {"QV_Eqn58[3", "QV_Eqn58[4", "QV_Eqn58[5"})
           for (int k = 1; k <= n; ++k) r(std::string(a) + "_" + std::to_string(k) + "]");
         for (int k = 6; k <= 9; ++k) r("QV_Eqn58[" + std::to_string(k) + "]");
         r("Proc_dens_mol_vap[1]")("Proc_dens_mol_liq1[1]")("Proc_mole_dens_liq1")("Proc_dens_mol_liq2[1]");
         r("Proc_mole_dens_liq2")("Proc_MW_liq1[1]")("Proc_MW_liq2[1]")("Proc_MW_vap[1]");
         return r.Elements("Proc_kvalues1", 1, n).Elements("Proc_kvalues2", 1, n);
       }},
      // With entropies: the balance in a group of its own, each entropy
      // call after the enthalpy of its phase.
      {Type::Entr, "rigorous", {},
       [](int n) {
         Rows r = EquationFlash(n, true);
         Block(r)("Rig_enth_mol_vap[1]")("Rig_entr_mol_vap[1]")("Rig_dens_mol_vap[1]")("Rig_mole_dens_liq1");
         r("Rig_mole_dens_liq2")("Rig_MW_liq1[1]")("Rig_MW_liq2[1]")("Rig_MW_vap[1]")("Rig_enth_mol_liq1[1]");
         r("Rig_entr_mol_liq1[1]")("Rig_dens_mol_liq1[1]")("Rig_enth_mol_liq2[1]")("Rig_entr_mol_liq2[1]");
         r("Rig_dens_mol_liq2[1]").Elements("Rig_kvalues1", 1, n).Elements("Rig_kvalues2", 1, n);
         return r.Elements("Rig_Equilibrium1a", 1, n).Elements("Rig_Equilibrium2a", 1, n);
       }},
      {Type::Entr, "polymer, Murphree", {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}},
       [](int n) {
         Rows r = EquationFlash(n, true);
         // The running numbers differ from those of the flash without entropies: the locks are 17
         // and 18 here and 16 and 17 there, and the written-out relations are 49 and 50 in place
         // of 43 and 44. Adding or moving an equation in the model shifts the numbers of the
         // unnamed ones after it.
         r("QV_Eqn17")("QV_Eqn18")("Rig_enth_mol_vap[1]")("Rig_entr_mol_vap[1]")("Rig_dens_mol_vap[1]");
         r("Rig_mole_dens_liq1")("Rig_mole_dens_liq2")("Rig_MW_liq1[1]")("Rig_MW_liq2[1]")("Rig_MW_vap[1]");
         r("QV_Eqn39[1]")("QV_Eqn40[1]")("QV_Eqn41[1]")("QV_Eqn42[1]")("QV_Eqn43[1]")("QV_Eqn44[1]");
         return r.Elements("QV_Eqn45", 1, n).Elements("QV_Eqn46", 1, n)("QV_Eqn49", n)("QV_Eqn50", n);
       }},
      {Type::Entr, "local", {{"PROPMODE", "Local"}},
       [](int n) {
         Rows r = EquationFlash(n, true);
         Block(r);
         for (int i = 0; i < n; ++i) r("Loc_Equilibrium1a[1]")("Loc_Equilibrium2a[1]");
         // The three entropy blocks come before the entropy calls, each of which reads the handle
         // that its block writes.
         r("Loc_entr_liq1_par[1]")("Loc_entr_liq2_par[1]")("Loc_entr_vap_par[1]")("Loc_enth_mol_vap[1]");
         r("Loc_entr_mol_vap[1]")("Loc_dens_mol_vap[1]")("Loc_enth_mol_liq1[1]")("Loc_entr_mol_liq1[1]");
         r("Loc_dens_mass_liq1[1]")("Loc_MW_liq1[1]")("Loc_mole_dens_liq1")("Loc_enth_mol_liq2[1]");
         r("Loc_entr_mol_liq2[1]")("Loc_dens_mass_liq2[1]")("Loc_MW_liq2[1]")("Loc_mole_dens_liq2")("Loc_MW_vap[1]");
         return r.Elements("Loc_kvalues1", 1, n).Elements("Loc_kvalues2", 1, n);
       }},
      {Type::Entr, "polymer, ProcedurePV", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "ProcedurePV"}},
       [](int n) {
         Rows r = Start(true);
         // With P and VF given, T is the first output and the arrays take positions 2 to 4. The
         // enthalpy balance is present, since H is not an input of this flash.
         r("Equilibrium5[1]")("Equilibrium6[1]")("Equilibrium7[1]")("Equilibrium8")("Enth_constraint")(
             "Proc_flashPVPol[1]");
         for (const char* a : {"Proc_flashPVPol[2", "Proc_flashPVPol[3", "Proc_flashPVPol[4"})
           for (int k = 1; k <= n; ++k) r(std::string(a) + "_" + std::to_string(k) + "]");
         for (int k = 5; k <= 8; ++k) r("Proc_flashPVPol[" + std::to_string(k) + "]");
         // By the call table for the entropy form, 97 to 99 are density, K-values and entropy of
         // liquid 1, and 100 to 102 the same for liquid 2. Only the K-values have one output per
         // component.
         r("QV_Eqn97[1]").Elements("QV_Eqn98", 1, n)("QV_Eqn99[1]")("QV_Eqn100[1]").Elements("QV_Eqn101", 1, n);
         r("QV_Eqn102[1]")("Proc_dens_mol_vap[1]")("Proc_mole_dens_liq1")("Proc_mole_dens_liq2");
         return r("Proc_entr_mol_vap[1]")("Proc_MW_liq1[1]")("Proc_MW_liq2[1]")("Proc_MW_vap[1]");
       }},
  };
  return cases;
}

// Each row is compared as a pair of label and group, over the whole list at once. An equation that
// is moved, renamed, added or put in another group therefore fails here even when the counts still
// agree.
TEST(Flash3Structure, RowsInOrderWithTheirLabelsAndGroups) {
  for (const RowsCase& c : RowsCases()) {
    for (const auto& components : {kTwo, kThree}) {
      const int n = static_cast<int>(components.size());
      SCOPED_TRACE(Describe(c.type, n, c.name, c.settings));
      Subject subject(c.type, components);
      subject.Set(c.settings);
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      EXPECT_EQ(subject.Rows(), c.expected(n).rows);
    }
  }
}

// The flash stems of the variant on the enclosing state.
TEST(Flash3Structure, TheVariantNamesItsFlashCallsItsOwnWay) {
  // ProcedurePH is not in the list because it has no enthalpy balance in front of its flash; its
  // rows are checked in full in the table above.
  const std::pair<const char*, const char*> cases[] = {
      {"ProcedurePV", "Proc_flashPV[1]"}, {"ProcedureTV", "Proc_flashTV[1]"}, {"Procedure", "QV_Eqn64[1_1]"}};
  for (const auto& [basis, first] : cases) {
    SCOPED_TRACE(basis);
    Subject subject(Type::Ext, kTwo);
    subject.Set({{"FLASHBASIS", basis}});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    const auto rows = subject.Rows();
    // Guards the two fixed positions read next. Two frame rows and four phase-factor rows fill
    // positions 0 to 5, the enthalpy balance is at 6 and the first output of the flash at 7.
    ASSERT_GT(rows.size(), 8u);
    EXPECT_EQ(rows[6].first, "Enth_constraint");
    EXPECT_EQ(rows[7].first, first);
  }
}

// Every call's construction mode, by its stem: the flashes 100, the
// parameter block 25, the phase factors 20, the entropy blocks 5, the
// property calls 0; one call
// identifier per call site (shared by a site's objects over the
// components), none shared between sites.
TEST(Flash3Structure, CallsTakeTheirModesAndOneIdentifierPerSite) {
  // POLYMERPROP has to stay the first setting of its configuration, because the loop below looks
  // only at settings[0] to decide whether the enclosing-state type can take it.
  const Settings configurations[] = {{},
                                     {{"PROPMODE", "Local"}},
                                     {{"FLASHBASIS", "Procedure"}},
                                     {{"FLASHBASIS", "ProcedurePH"}},
                                     {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "ProcedureTV"}}};
  for (Type type : {Type::Flash3, Type::Ext, Type::Entr}) {
    for (const Settings& settings : configurations) {
      if (type == Type::Ext && !settings.empty() && settings[0].first == "POLYMERPROP") continue;
      SCOPED_TRACE(Describe(type, 3, "", settings));
      Subject subject(type, kThree);
      subject.Set(settings);
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      // Remembers, for each call identifier, the stem under which it was first seen.
      std::map<int, std::string> stems;
      for (const auto& call : subject.model->ProcCalls()) {
        ASSERT_NE(call.procedure, nullptr);
        // A call is named after the first equation it writes. The stem is the label up to the
        // bracket; for a label without one, find returns npos and substr then keeps the whole
        // label.
        const std::string label = subject.model->Equations()[static_cast<std::size_t>(call.firstEquation)].label;
        const std::string stem = label.substr(0, label.find('['));
        // On the enclosing state two of the flashes have running numbers for names: 58 is the
        // flash from P and H, 64 the one from T and P. A shift in that type's numbering has to be
        // followed here.
        const bool flash = stem.starts_with("Proc_flash") || stem == "QV_Eqn58" || stem == "QV_Eqn64";
        // The order of the tests matters only between the flash and the rest. The entropy blocks
        // and the entropy calls share the prefix "Loc_entr_" but differ in mode, so the suffix
        // decides: "Loc_entr_vap_par" is 5, "Loc_entr_mol_vap" is 0.
        const int mode = flash                                ? 100
                         : stem == "Loc_flash3_par"           ? 25
                         : stem.starts_with("Equilibrium")    ? 20
                         : stem.starts_with("Loc_entr_")      ? (stem.ends_with("_par") ? 5 : 0)
                                                              : 0;
        EXPECT_EQ(call.procedure->Mode(), mode) << label;
        // emplace leaves an existing entry alone and reports whether it inserted one. A repeated
        // identifier passes only if it was first seen under the same stem, as with the relation
        // objects of the single components.
        const auto [at, fresh] = stems.emplace(call.callId, stem);
        EXPECT_TRUE(fresh || at->second == stem) << label << " shares its identifier with " << at->second;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Prefix trees: operator codes, r<value> for a real constant, i<value> for
// an integer one, the path of a variable or parameter.
TEST(Flash3Structure, PrefixTreesOfTheExplicitEquations) {
  // Checked against the hand-worked values further down, 20 subtracts, 19 adds, 21 multiplies, 22
  // divides, 40 squares and 35 takes the square root; 44 opens a list that ends at 0. Operators
  // stand before their operands, so "20 r1 19 19 VF LF1 LF2" reads 1 - ((VF + LF1) + LF2). The
  // nesting is part of the check: an equal sum grouped differently gives another text.
  brindle::testing::ExpectTrees<Type>(
      {
          {Type::Flash3, {}, "Phase_fractions", "20 r1 19 19 VF LF1 LF2 "},
          {Type::Flash3, {}, "Required_VF", "20 VFR 19 20 VF VFACTOR 21 i1000 21 L1FACTOR L2FACTOR "},
          {Type::Flash3, {}, "Enth_constraint", "20 H 19 19 21 VF HV 21 LF1 HL1 21 LF2 HL2 "},
          {Type::Flash3, {}, "Comp_constraint", "20 Z(WATER) 19 19 21 VF Y(WATER) 21 LF1 X1(WATER) 21 LF2 X2(WATER) "},
          {Type::Flash3, {}, "Equilibrium3",
           "20 19 VFACTOR 44 Y(WATER) Y(TOLUENE) 0 19 L1FACTOR 44 X1(WATER) X1(TOLUENE) 0 "},
          {Type::Flash3, {}, "Equilibrium4",
           "20 19 VFACTOR 44 Y(WATER) Y(TOLUENE) 0 19 L2FACTOR 44 X2(WATER) X2(TOLUENE) 0 "},
          {Type::Flash3, {}, "Equilibrium8", "19 r-1 ZFACTOR "},
          {Type::Flash3, {}, "Rig_mole_dens_liq2", "20 22 21 r0.05 RHOML2 MWL2 21 r0.05 RHOL2 "},
          {Type::Flash3, {}, "Rig_mole_dens_liq1", "20 22 21 r0.05 RHOML1 MWL1 21 r0.05 RHOL1 "},
          {Type::Flash3, {{"PROPMODE", "Local"}}, "Loc_mole_dens_liq2", "20 22 21 r0.05 RHOML2 MWL2 21 r0.05 RHOL2 "},
          {Type::Flash3, {{"FLASHBASIS", "Procedure"}}, "Proc_mole_dens_liq2",
           "20 22 21 r0.05 RHOML2 MWL2 21 r0.05 RHOL2 "},
          {Type::Flash3, {{"FLASHBASIS", "Procedure"}}, "Enth_constraint", "20 H 19 19 21 VF HV 21 LF1 HL1 21 LF2 HL2 "},
          {Type::Flash3, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium5",
           "20 L1FACTOR 21 r0.5 19 20 L1FACTOR LF1 35 19 40 20 L1FACTOR LF1 FLASHSMOOTHTOL "},
          {Type::Flash3, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium7",
           "20 VFACTOR 21 r0.5 19 20 VFACTOR VF 35 19 40 20 VFACTOR VF FLASHSMOOTHTOL "},
          {Type::Flash3, {{"LLSTABILITYCHECK", "Off"}}, "QV_Eqn16", "1 LOCK1 "},
          {Type::Flash3, {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}, "QV_Eqn44",
           "20 Y(WATER) 19 YIN(WATER) 21 EFF2(WATER) 20 21 21 19 i1 LOCK2 K2(WATER) X2(WATER) YIN(WATER) "},
          {Type::Entr, {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}, "QV_Eqn50",
           "20 Y(WATER) 19 YIN(WATER) 21 EFF2(WATER) 20 21 21 19 i1 LOCK2 K2(WATER) X2(WATER) YIN(WATER) "},
          {Type::Entr, {}, "Entr_constraint", "20 S 19 19 21 VF SV 21 LF1 SL1 21 LF2 SL2 "},
          {Type::Ext, {}, "Phase_fractions", "20 r1 19 19 VF LF1 LF2 "},
          {Type::Ext, {}, "Comp_constraint",
           "20 FLASH.Z(WATER) 19 19 21 VF Y(WATER) 21 LF1 X1(WATER) 21 LF2 X2(WATER) "},
          {Type::Ext, {{"LLSTABILITYCHECK", "Off"}}, "QV_Eqn17", "1 FLASH.LOCK2 "},
          {Type::Flash3, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium6",
           "20 L2FACTOR 21 r0.5 19 20 L2FACTOR LF2 35 19 40 20 L2FACTOR LF2 FLASHSMOOTHTOL "},
          {Type::Flash3, {{"LLSTABILITYCHECK", "Off"}}, "QV_Eqn17", "1 LOCK2 "},
          {Type::Flash3, {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}}, "QV_Eqn43",
           "20 Y(WATER) 19 YIN(WATER) 21 EFF1(WATER) 20 21 21 19 i1 LOCK1 K1(WATER) X1(WATER) YIN(WATER) "},
          {Type::Flash3, {{"FLASHBASIS", "ProcedureTV"}}, "Proc_mole_dens_liq1",
           "20 22 21 r0.05 RHOML1 MWL1 21 r0.05 RHOL1 "},
          // Through the links: the enclosing model's variables.
          {Type::Ext, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium7",
           "20 FLASH.VFACTOR 21 r0.5 19 20 FLASH.VFACTOR VF 35 19 40 20 FLASH.VFACTOR VF FLASH.FLASHSMOOTHTOL "},
          {Type::Ext, {{"PROPMODE", "Local"}}, "Loc_mole_dens_liq1",
           "20 22 21 r0.05 FLASH.RHOML1 FLASH.MWL1 21 r0.05 FLASH.RHOL1 "},
      },
      [](const brindle::testing::TreeCase<Type>& c) {
        Subject subject(c.type, kTwo);
        subject.Set(c.settings);
        // A failed set-up is returned as text in place of the tree. It then shows up as a mismatch
        // of that one row together with its cause.
        if (subject.problem->Build() != 0) return "no set-up: " + subject.problem->Error();
        return subject.TreeOf(c.label);
      });
}

// ---------------------------------------------------------------------------
// Explicit equations against values worked out by hand: the residual and
// the row's entries in order, each with its variable (repeats included).
struct HandCase {
  // One written-out equation at a chosen point. The switches select the form that contains the
  // row, and the values fix the variables it reads.
  const char* name;
  Settings settings;
  std::vector<std::pair<std::string, double>> values;
  const char* label;
  double residual;
  // One entry per occurrence of a variable in the equation, in the order of the tree, and not one
  // per variable. The partial derivative is the sum over the repeats.
  std::vector<std::pair<std::string, double>> entries;
  // All three types unless a case names fewer. That is needed where the running number in the
  // label differs between types, or where the type lacks the switch or the variable.
  std::vector<Type> types = {Type::Flash3, Type::Ext, Type::Entr};
};

// Each entry is the derivative with respect to one occurrence. In the smoothed case the root is
// 0.2, so the tolerance gets -0.5 / (2 * 0.2) = -1.25, and L1FACTOR appears with 1, -0.5 and -0.5.
// For the density row 0.05 * 800 / 40 - 0.05 * 20 = 1 - 1 = 0, with 0.05 / 40 = 0.00125 for RHOML1
// and -0.05 * 800 / 40² = -0.025 for MWL1. In the Murphree row YIN gets -1 from the first place
// and 0.8, the efficiency, from the second.
const std::vector<HandCase>& HandCases() {
  static const std::vector<HandCase> cases{
      // 0.5 - (0.002 * 0.1 * 1000 + (0.4 - 0)).
      {"required vapour fraction", {},
       {{"VFR", 0.5}, {"VF", 0.4}, {"VFACTOR", 0.0}, {"L1FACTOR", 0.1}, {"L2FACTOR", 0.002}},
       "Required_VF", -0.1,
       {{"VFR", 1}, {"VF", -1}, {"VFACTOR", 1}, {"L1FACTOR", -2}, {"L2FACTOR", -100}}},
      // 0.2 - (0.3 * 0.1 + 0.5 * 0.12 + 0.2 * 0.18).
      {"enthalpy balance", {},
       {{"H", 0.2}, {"VF", 0.3}, {"HV", 0.1}, {"LF1", 0.5}, {"HL1", 0.12}, {"LF2", 0.2}, {"HL2", 0.18}},
       "Enth_constraint", 0.074,
       {{"H", 1}, {"VF", -0.1}, {"HV", -0.3}, {"LF1", -0.12}, {"HL1", -0.5}, {"LF2", -0.18}, {"HL2", -0.2}}},
      // F = 0.3, x = 0.1, t = 0: 0.3 - (0.2 + 0.2) * 0.5; the tolerance
      // takes its entry like a variable.
      {"smoothed complementarity", {{"FLASHBASIS", "SmoothEquation"}, {"FLASHSMOOTHTOL", "0"}},
       {{"L1FACTOR", 0.3}, {"LF1", 0.1}},
       "Equilibrium5", 0.1,
       {{"L1FACTOR", 1}, {"L1FACTOR", -0.5}, {"LF1", 0.5}, {"L1FACTOR", -0.5}, {"LF1", 0.5},
        {"FLASHSMOOTHTOL", -1.25}}},
      // 0.6 - (0.5 + 0.8 * ((1 + 0.25) * 1.2 * 0.5 - 0.5)); YIN twice.
      {"Murphree relation written out", {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}},
       {{"Y(WATER)", 0.6}, {"YIN(WATER)", 0.5}, {"EFF1(WATER)", 0.8}, {"LOCK1", 0.25}, {"K1(WATER)", 1.2},
        {"X1(WATER)", 0.5}},
       "QV_Eqn43", -0.1,
       {{"Y(WATER)", 1}, {"YIN(WATER)", -1}, {"EFF1(WATER)", -0.25}, {"LOCK1", -0.48}, {"K1(WATER)", -0.5},
        {"X1(WATER)", -1.2}, {"YIN(WATER)", 0.8}},
       {Type::Flash3}},
      // With entropies the same relation is "QV_Eqn49": 0.44 - (0.4 + 0.5 *
      // ((1 + 0.2) * 1.0 * 0.3 - 0.4)).
      {"Murphree relation written out, with entropies", {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}},
       {{"Y(WATER)", 0.44}, {"YIN(WATER)", 0.4}, {"EFF1(WATER)", 0.5}, {"LOCK1", 0.2}, {"K1(WATER)", 1.0},
        {"X1(WATER)", 0.3}},
       "QV_Eqn49", 0.06,
       {{"Y(WATER)", 1}, {"YIN(WATER)", -1}, {"EFF1(WATER)", 0.04}, {"LOCK1", -0.15}, {"K1(WATER)", -0.18},
        {"X1(WATER)", -0.6}, {"YIN(WATER)", 0.5}},
       {Type::Entr}},
      // 0.5 - (0.5 * 0.2 * 1000 + (0.2 - 0)).
      {"required vapour fraction, large factors", {},
       {{"VFR", 0.5}, {"VF", 0.2}, {"VFACTOR", 0.0}, {"L1FACTOR", 0.2}, {"L2FACTOR", 0.5}},
       "Required_VF", -99.7,
       {{"VFR", 1}, {"VF", -1}, {"VFACTOR", 1}, {"L1FACTOR", -500}, {"L2FACTOR", -200}}},
      // 1 - (0.2 * 1 + 0.3 * 0.5 + 0.5 * 0.3).
      {"entropy balance", {},
       {{"S", 1.0}, {"VF", 0.2}, {"SV", 1.0}, {"LF1", 0.3}, {"SL1", 0.5}, {"LF2", 0.5}, {"SL2", 0.3}},
       "Entr_constraint", 0.5,
       {{"S", 1}, {"VF", -1}, {"SV", -0.2}, {"LF1", -0.5}, {"SL1", -0.3}, {"LF2", -0.3}, {"SL2", -0.5}},
       {Type::Entr}},
      {"liquid 1 molar density", {},
       {{"RHOML1", 800}, {"MWL1", 40}, {"RHOL1", 20}},
       "Rig_mole_dens_liq1", 0.0,
       {{"RHOML1", 0.00125}, {"MWL1", -0.025}, {"RHOL1", -0.05}}},
      {"liquid 1 molar density, local", {{"PROPMODE", "Local"}},
       {{"RHOML1", 1000}, {"MWL1", 20}, {"RHOL1", 50}},
       "Loc_mole_dens_liq1", 0.0,
       {{"RHOML1", 0.0025}, {"MWL1", -0.125}, {"RHOL1", -0.05}}},
      {"lock held at zero", {{"LLSTABILITYCHECK", "Off"}},
       {{"LOCK1", 0.3}},
       "QV_Eqn16", 0.3,
       {{"LOCK1", 1}},
       {Type::Flash3, Type::Ext}},
      {"lock held at zero, with entropies", {{"LLSTABILITYCHECK", "Off"}},
       {{"LOCK1", 0.3}},
       "QV_Eqn17", 0.3,
       {{"LOCK1", 1}},
       {Type::Entr}},
      {"phase-factor output held at one", {},
       {{"ZFACTOR", 1.25}},
       "Equilibrium8", 0.25,
       {{"ZFACTOR", 1}}},
  };
  return cases;
}

TEST(Flash3Structure, ExplicitEquationsGiveTheValuesWorkedOutByHand) {
  for (const HandCase& c : HandCases()) {
    for (Type type : c.types) {
      SCOPED_TRACE(std::string(flash3_fixture::NameOf(type)) + " " + c.name);
      Subject subject(type, kTwo);
      subject.Set(c.settings);
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      // The build comes first, because the switches decide which rows exist. The smoothing
      // tolerance is a parameter and is given with the settings, not here.
      for (const auto& [member, value] : c.values) subject.Value(member, value);
      // Declared outside the condition so that the hold lasts until the row has been evaluated. It
      // is taken only after the handles have been settled, in the same order as in the Jacobian
      // test.
      std::optional<brindle::testing::HeldBlocks> held;
      if (subject.HasBlock()) {
        subject.SettleHandles();
        held.emplace();
      }
      // Rows are looked up by label, and the expected names pass through Path, so the same entries
      // serve the enclosing state, where VF is the enclosing model's and VFACTOR the flash's own.
      brindle::testing::ExpectRow(RowOf(*subject.problem, c.label), c.residual, c.entries,
                                  [&](const std::string& name) { return subject.Path(name); });
    }
  }
}

// ---------------------------------------------------------------------------
// The calls by name: each call's outputs in order and the variables it
// reads (see CallSignature), as the argument lists give them. EFF and, in
// the flash with entropies, YIN are fixed: no entries; the equilibrium
// relations write RESID, fixed at 0.
struct CallCase {
  // The types that share these names and argument lists. The same settings appear in several rows
  // of the table where the types name their calls differently.
  std::vector<Type> types;
  Settings settings;
  // Stem of the call, then its outputs, a colon and the variables it reads, both in argument
  // order. Calls that are not listed are not checked by that row.
  std::vector<std::pair<const char*, const char*>> calls;
};

const std::vector<CallCase>& CallCases() {
  using enum Type;
  // The flash outputs follow from what is given: from P and H it returns T and VF, from P and VF
  // it returns T, from T and VF it returns P, and from T and P it returns VF. The local property
  // calls read the handle DSID that the block writes, and several drop P or the composition in
  // exchange, as "RHOML1 : T DSID" shows. In the polymer forms ZMOMC and SMOMC follow the
  // composition, and for the K-values they come before Y.
  static const std::vector<CallCase> cases{
      {{Flash3, Ext, Entr}, {},
       {{"Equilibrium5", "ZFACTOR : LF1 L1FACTOR"},
        {"Equilibrium6", "ZFACTOR : LF2 L2FACTOR"},
        {"Equilibrium7", "ZFACTOR : VF VFACTOR"},
        {"Loc_flash3_par", "DSID LOCK1 LOCK2 : T P X1 X2 Y LF1 LF2 K1 K2 HL1 HL2 HV RHOML1 RHOML2 RHOL1 RHOL2 RHOV "
                           "MWL1 MWL2 MWV"},
        {"Rig_enth_mol_vap", "HV : T P Y"},
        {"Rig_dens_mol_vap", "RHOV : T P Y"},
        {"Rig_MW_liq1", "MWL1 : X1"},
        {"Rig_MW_liq2", "MWL2 : X2"},
        {"Rig_MW_vap", "MWV : Y"},
        {"Rig_enth_mol_liq1", "HL1 : T P X1"},
        {"Rig_dens_mol_liq1", "RHOL1 : T P X1"},
        {"Rig_enth_mol_liq2", "HL2 : T P X2"},
        {"Rig_dens_mol_liq2", "RHOL2 : T P X2"},
        {"Rig_kvalues1", "K1 : T P X1 Y"},
        {"Rig_kvalues2", "K2 : T P X2 Y"},
        {"Rig_Equilibrium1a", "RESID : Y X1 LOCK1 T P"},
        {"Rig_Equilibrium2a", "RESID : Y X2 LOCK2 T P"}}},
      {{Entr}, {},
       {{"Rig_entr_mol_vap", "SV : T P Y"},
        {"Rig_entr_mol_liq1", "SL1 : T P X1"},
        {"Rig_entr_mol_liq2", "SL2 : T P X2"}}},
      {{Flash3, Ext, Entr}, {{"EFFTYPE", "Murphree"}},
       {{"Rig_Equilibrium1b", "RESID : Y X1 LOCK1 YIN T P"},
        {"Rig_Equilibrium2b", "RESID : Y X2 LOCK2 YIN T P"}}},
      {{Flash3, Ext, Entr}, {{"PROPMODE", "Local"}},
       {{"Loc_Equilibrium1a", "RESID : Y X1 LOCK1 T P DSID"},
        {"Loc_Equilibrium2a", "RESID : Y X2 LOCK2 T P DSID"},
        {"Loc_enth_mol_vap", "HV : T P Y DSID"},
        {"Loc_dens_mol_vap", "RHOV : T P DSID"},
        {"Loc_enth_mol_liq1", "HL1 : T X1 DSID"},
        {"Loc_dens_mass_liq1", "RHOML1 : T DSID"},
        {"Loc_MW_liq1", "MWL1 : X1 DSID"},
        {"Loc_enth_mol_liq2", "HL2 : T X2 DSID"},
        {"Loc_dens_mass_liq2", "RHOML2 : T DSID"},
        {"Loc_MW_liq2", "MWL2 : X2 DSID"},
        {"Loc_MW_vap", "MWV : Y DSID"},
        {"Loc_kvalues1", "K1 : T P DSID"},
        {"Loc_kvalues2", "K2 : T P DSID"}}},
      {{Entr}, {{"PROPMODE", "Local"}},
       {{"Loc_entr_liq1_par", "DSID_ENTR_LIQ1 : T P X1"},
        {"Loc_entr_liq2_par", "DSID_ENTR_LIQ2 : T P X2"},
        {"Loc_entr_vap_par", "DSID_ENTR_VAP : T P Y"},
        {"Loc_entr_mol_vap", "SV : T P Y DSID_ENTR_VAP"},
        {"Loc_entr_mol_liq1", "SL1 : T X1 DSID_ENTR_LIQ1"},
        {"Loc_entr_mol_liq2", "SL2 : T X2 DSID_ENTR_LIQ2"}}},
      {{Flash3, Ext, Entr}, {{"PROPMODE", "Local"}, {"EFFTYPE", "Murphree"}},
       {{"Loc_Equilibrium1b", "RESID : Y X1 LOCK1 YIN T P DSID"},
        {"Loc_Equilibrium2b", "RESID : Y X2 LOCK2 YIN T P DSID"}}},
      {{Flash3, Entr}, {{"FLASHBASIS", "ProcedurePH"}},
       {{"Proc_flashPHKC", "T VF Y X1 X2 LF2 HV HL1 HL2 : P H Z"}}},
      {{Ext}, {{"FLASHBASIS", "ProcedurePH"}},
       {{"QV_Eqn58", "T VF Y X1 X2 LF2 HV HL1 HL2 : P H Z"}}},
      {{Flash3, Entr}, {{"FLASHBASIS", "ProcedurePV"}},
       {{"Proc_flashPVKC", "T Y X1 X2 LF2 HV HL1 HL2 : P VF Z"}}},
      {{Ext}, {{"FLASHBASIS", "ProcedurePV"}}, {{"Proc_flashPV", "T Y X1 X2 LF2 HV HL1 HL2 : P VF Z"}}},
      {{Flash3, Entr}, {{"FLASHBASIS", "ProcedureTV"}},
       {{"Proc_flashTVKC", "P Y X1 X2 LF2 HV HL1 HL2 : T VF Z"}}},
      {{Ext}, {{"FLASHBASIS", "ProcedureTV"}}, {{"Proc_flashTV", "P Y X1 X2 LF2 HV HL1 HL2 : T VF Z"}}},
      {{Flash3, Entr}, {{"FLASHBASIS", "Procedure"}},
       {{"Proc_flashKC", "Y X1 X2 VF LF2 HV HL1 HL2 : T P Z"}}},
      {{Ext}, {{"FLASHBASIS", "Procedure"}},
       {{"QV_Eqn64", "Y X1 X2 VF LF2 HV HL1 HL2 : T P Z"}}},
      {{Flash3, Ext, Entr}, {{"FLASHBASIS", "Procedure"}},
       {{"Equilibrium5", "ZFACTOR : LF1 L1FACTOR"},
        {"Equilibrium6", "ZFACTOR : LF2 L2FACTOR"},
        {"Equilibrium7", "ZFACTOR : VF VFACTOR"},
        {"Proc_dens_mol_liq1", "RHOL1 : T P X1"},
        {"Proc_kvalues1", "K1 : T P X1 Y"},
        {"Proc_dens_mol_liq2", "RHOL2 : T P X2"},
        {"Proc_kvalues2", "K2 : T P X2 Y"},
        {"Proc_dens_mol_vap", "RHOV : T P Y"},
        {"Proc_MW_liq1", "MWL1 : X1"},
        {"Proc_MW_liq2", "MWL2 : X2"},
        {"Proc_MW_vap", "MWV : Y"}}},
      {{Entr}, {{"FLASHBASIS", "Procedure"}},
       {{"Proc_entr_mol_liq1", "SL1 : T P X1"},
        {"Proc_entr_mol_liq2", "SL2 : T P X2"},
        {"Proc_entr_mol_vap", "SV : T P Y"}}},
      {{Flash3, Entr}, {{"FLASHBASIS", "ProcedurePH"}, {"POLYMERPROP", "Yes"}},
       {{"Proc_flashPHPol", "T VF Y X1 X2 LF2 HV HL1 HL2 : P H Z ZMOMC SMOMC"}}},
      {{Flash3, Entr}, {{"FLASHBASIS", "ProcedurePV"}, {"POLYMERPROP", "Yes"}},
       {{"Proc_flashPVPol", "T Y X1 X2 LF2 HV HL1 HL2 : P VF Z ZMOMC SMOMC"}}},
      {{Flash3, Entr}, {{"FLASHBASIS", "ProcedureTV"}, {"POLYMERPROP", "Yes"}},
       {{"Proc_flashTVPol", "P Y X1 X2 LF2 HV HL1 HL2 : T VF Z ZMOMC SMOMC"}}},
      {{Flash3, Entr}, {{"FLASHBASIS", "Procedure"}, {"POLYMERPROP", "Yes"}},
       {{"Proc_flashPol", "Y X1 X2 VF LF2 HV HL1 HL2 : T P Z ZMOMC SMOMC"}}},
      {{Flash3}, {{"FLASHBASIS", "Procedure"}, {"POLYMERPROP", "Yes"}},
       {{"QV_Eqn83", "RHOL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn84", "K1 : T P X1 ZMOMC SMOMC Y"},
        {"QV_Eqn85", "RHOL2 : T P X2 ZMOMC SMOMC"},
        {"QV_Eqn86", "K2 : T P X2 ZMOMC SMOMC Y"}}},
      {{Entr}, {{"FLASHBASIS", "Procedure"}, {"POLYMERPROP", "Yes"}},
       {{"QV_Eqn97", "RHOL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn98", "K1 : T P X1 ZMOMC SMOMC Y"},
        {"QV_Eqn99", "SL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn100", "RHOL2 : T P X2 ZMOMC SMOMC"},
        {"QV_Eqn101", "K2 : T P X2 ZMOMC SMOMC Y"},
        {"QV_Eqn102", "SL2 : T P X2 ZMOMC SMOMC"}}},
      {{Flash3}, {{"POLYMERPROP", "Yes"}},
       {{"QV_Eqn35", "HL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn36", "RHOL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn37", "HL2 : T P X2 ZMOMC SMOMC"},
        {"QV_Eqn38", "RHOL2 : T P X2 ZMOMC SMOMC"},
        {"QV_Eqn39", "K1 : T P X1 ZMOMC SMOMC Y"},
        {"QV_Eqn40", "K2 : T P X2 ZMOMC SMOMC Y"},
        {"Rig_Equilibrium1a", "RESID : Y X1 LOCK1 T P ZMOMC SMOMC"},
        {"Rig_Equilibrium2a", "RESID : Y X2 LOCK2 T P ZMOMC SMOMC"}}},
      {{Entr}, {{"POLYMERPROP", "Yes"}},
       {{"QV_Eqn39", "HL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn40", "SL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn41", "RHOL1 : T P X1 ZMOMC SMOMC"},
        {"QV_Eqn42", "HL2 : T P X2 ZMOMC SMOMC"},
        {"QV_Eqn43", "SL2 : T P X2 ZMOMC SMOMC"},
        {"QV_Eqn44", "RHOL2 : T P X2 ZMOMC SMOMC"},
        {"QV_Eqn45", "K1 : T P X1 ZMOMC SMOMC Y"},
        {"QV_Eqn46", "K2 : T P X2 ZMOMC SMOMC Y"}}},
  };
  return cases;
}

TEST(Flash3Structure, CallsReadTheirArgumentsAndWriteTheirOutputsInOrder) {
  // Every type of a row gets a problem of its own with two components. Array arguments appear in
  // the signature by name only, so the table does not depend on the component count.
  for (const CallCase& c : CallCases())
    for (Type type : c.types) {
      Subject subject(type, kTwo);
      subject.Set(c.settings);
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      for (const auto& [stem, signature] : c.calls)
        EXPECT_EQ(brindle::testing::CallSignature(*subject.problem, stem), signature)
            << Describe(type, 2, stem, c.settings);
    }
}

// The constant arguments of the local calls: the damping input of the
// block, each relation's component and liquid, each property call's liquid.
TEST(Flash3Structure, LocalCallsTakeTheirLiquidsAndTheDampingAsConstants) {
  using brindle::testing::ConstantArguments;
  for (Type type : {Type::Flash3, Type::Ext, Type::Entr})
    for (const char* damping : {"Off", "On"}) {
      SCOPED_TRACE(std::string(flash3_fixture::NameOf(type)) + ", damping " + damping);
      Subject subject(type, kTwo);
      subject.Set({{"PROPMODE", "Local"}, {"PROPDAMPING", damping}});
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      // The reference is taken once and used again after each later Set and Build, which change
      // the model in place.
      const QV_ModelType& m = *subject.model;
      // The second letter tells the two texts apart: 'f' in "Off", 'n' in "On". The switch reaches
      // the block as the integer 0 or 1.
      EXPECT_EQ(ConstantArguments<QVProc_PFLASH3KC_PAR>(m, "Loc_flash3_par"), damping[1] == 'f' ? "i0 " : "i1 ");
      // The last argument picks one of the objects that a call site has, here the second, which
      // stands for TOLUENE. The checks without it look at the first object, which is why the
      // Murphree relations below show WATER.
      EXPECT_EQ(ConstantArguments<QVProc_PYKXL>(m, "Loc_Equilibrium1a", 1), "tTOLUENE i1 ");
      EXPECT_EQ(ConstantArguments<QVProc_PYKXL>(m, "Loc_Equilibrium2a", 1), "tTOLUENE i2 ");
      EXPECT_EQ(ConstantArguments<QVProc_PENTH_MOL_LIQL>(m, "Loc_enth_mol_liq1"), "i1 ");
      EXPECT_EQ(ConstantArguments<QVProc_PENTH_MOL_LIQL>(m, "Loc_enth_mol_liq2"), "i2 ");
      EXPECT_EQ(ConstantArguments<QVProc_PDENS_MASS_LIQL>(m, "Loc_dens_mass_liq1"), "i1 ");
      EXPECT_EQ(ConstantArguments<QVProc_PDENS_MASS_LIQL>(m, "Loc_dens_mass_liq2"), "i2 ");
      EXPECT_EQ(ConstantArguments<QVProc_PKVALUESL>(m, "Loc_kvalues1"), "i1 ");
      EXPECT_EQ(ConstantArguments<QVProc_PKVALUESL>(m, "Loc_kvalues2"), "i2 ");
      // The rigorous family's block, with the stability check on.
      subject.Set({{"PROPMODE", "Rigorous"}, {"EFFTYPE", "Murphree"}});
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      EXPECT_EQ(ConstantArguments<QVProc_PFLASH3KC_PAR>(m, "Loc_flash3_par"), damping[1] == 'f' ? "i0 " : "i1 ");
      // Only the property mode is set back. EFFTYPE is still "Murphree" from the step before,
      // which is what makes the calls "Loc_Equilibrium1b" and "2b" exist.
      subject.Set({{"PROPMODE", "Local"}});
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      EXPECT_EQ(ConstantArguments<QVProc_PYKX_MURPHREEL>(m, "Loc_Equilibrium1b"), "tWATER i1 ");
      EXPECT_EQ(ConstantArguments<QVProc_PYKX_MURPHREEL>(m, "Loc_Equilibrium2b"), "tWATER i2 ");
    }
}

// ---------------------------------------------------------------------------
// What the set-up refuses, with the cause named: a basis that matches no
// branch (it would leave the model without a flash), and, for the variant,
// links that resolve to nothing.
TEST(Flash3Structure, ABasisWithoutAFlashIsRefusedWithItsName) {
  for (Type type : {Type::Flash3, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(flash3_fixture::NameOf(type));
    Subject subject(type, kTwo);
    subject.Set({{"FLASHBASIS", "Whatever"}});
    // Starts capturing just before the build, so the text searched below is what the failing
    // set-up printed. The problem's error only names the step that failed; the offending value and
    // the accepted ones are in the printed message.
    brindle::testing::PrintedMessages printed;
    EXPECT_EQ(subject.problem->Build(), -1);
    EXPECT_NE(subject.problem->Error().find("SetUpEquations"), std::string::npos) << subject.problem->Error();
    EXPECT_NE(Printed(printed).find(std::string(flash3_fixture::NameOf(type)) +
                                    ": FLASHBASIS \"Whatever\" is none of \"Equation\", \"SmoothEquation\", "
                                    "\"ProcedurePH\", \"ProcedurePV\", \"ProcedureTV\", \"Procedure\""),
              std::string::npos)
        << printed.text;
  }
}

// Builds the model without the Subject fixture, which would give it an enclosing model. The
// library folder and the component list therefore have to be set here by hand before the build.
TEST(Flash3Structure, TheVariantOutsideAnEnclosureNamesItsUnresolvedLinks) {
  hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
  auto* alone = new QV_PROPS_FLASH3_EXT;
  brindle::testing::UseComponents(*alone, kTwo);
  // The model is handed over as the problem's root; the test itself does not delete it.
  hlx::Problem problem(alone);
  brindle::testing::PrintedMessages printed;
  EXPECT_EQ(problem.Build(), -1);
  // The message has to list all the links, in name order, so that a user sees everything an
  // enclosing model must offer at once and not only the first name that fails.
  EXPECT_NE(Printed(printed).find("PROPS_FLASH3_EXT: the links EFFTYPE, HL1, HL2, HV, LF1, LF2, MWV, P, RHOV, T, VF, "
                                 "X1, X2, Y resolve to no property of an enclosing model"),
            std::string::npos)
      << printed.text;
}

// ---------------------------------------------------------------------------
// Members as the host lists them: the global links, then the registered
// properties, the index set of KEYCOMPSA before the array; the variant has
// the links in place of its own state, by name after the globals, and no
// polymer members.
TEST(Flash3Structure, MembersInRegistrationOrder) {
  const std::vector<std::string> globals{"GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALLLSTABILITYCHECK",
                                         "GLOBALPROPDAMPING", "GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN"};
  const std::vector<std::string> switches{"FLASHBASIS", "RIGOR", "PROPDAMPING", "FLASHSMOOTHTOL",
                                          "LLSTABILITYCHECK", "KEYCOMPS", "QV_KEYCOMPSA_SET1", "KEYCOMPSA",
                                          "LIQIDMETHOD", "VALIDPHASES"};
  const std::vector<std::string> factors{"EFF1", "EFF2", "YIN", "RESID", "K1", "K2", "RHOML1", "RHOML2",
                                         "LOCK1", "LOCK2", "VFACTOR", "L1FACTOR", "L2FACTOR", "ZFACTOR", "DSID"};
  // Concatenates the parts in the order given. The order is part of what is tested, so the lists
  // must be joined as the members are registered.
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const std::vector<std::string> state{"T", "P", "X1", "X2", "Y", "Z", "LF1", "LF2", "VF", "VFR"};
  const std::vector<std::string> properties{"H",     "HL1",  "HL2",  "HV",   "RHOL1", "RHOL2",
                                            "RHOV",  "MWL1", "MWL2", "MWV"};
  const std::vector<std::string> polymer{"POLYMERPROP", "SEGMENTS", "ZMOMC", "SFLOWC", "SMOMC"};
  const std::vector<std::string> own =
      join({globals, {"PROPMODE", "EFFTYPE"}, switches, state, properties, factors, polymer});
  // With entropies: the entropies after VFR, their handles after DSID.
  const std::vector<std::string> entr =
      join({globals, {"PROPMODE", "EFFTYPE"}, switches, state, {"S", "SL1", "SL2", "SV"}, properties, factors,
            {"DSID_ENTR_VAP", "DSID_ENTR_LIQ1", "DSID_ENTR_LIQ2"}, polymer});
  // The variant's links are named and owned by it but are none of its
  // properties.
  const std::vector<std::string> links{"EFFTYPE", "HL1", "HL2", "HV", "LF1", "LF2", "MWV",
                                       "P",       "RHOV", "T",  "VF", "X1",  "X2",  "Y"};
  // EFFTYPE, the state the enclosing model supplies and the polymer members are absent. What is
  // left of state and properties is Z, VFR, H and the liquids' densities and molar weights.
  const std::vector<std::string> ext =
      join({globals, {"PROPMODE"}, switches, {"Z", "VFR", "H", "RHOL1", "RHOL2", "MWL1", "MWL2"}, factors});
  // Checks the lists themselves before they are used: 9 globals, 2 modes, 10 switches, 10 state
  // variables, 10 properties, 15 factors and 5 polymer members make 61. The entropy form adds 4
  // entropies and 3 handles for 68, and the enclosing-state type has 42 members and 14 links.
  ASSERT_EQ(own.size(), 61u);
  ASSERT_EQ(entr.size(), 68u);
  ASSERT_EQ(ext.size() + links.size(), 56u);
  for (Type type : {Type::Flash3, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(flash3_fixture::NameOf(type));
    Subject subject(type, kTwo);
    std::vector<std::string> names;
    std::map<std::string, std::string> descriptions;
    // Names go into a list to keep their order, descriptions into a map to look them up.
    for (const auto& [name, description, kind] : brindle::testing::RegisteredMembers(*subject.model)) {
      names.push_back(name);
      descriptions[name] = description;
    }
    EXPECT_EQ(descriptions["GLOBALLLSTABILITYCHECK"], "Check for liquid-liquid stability - requires tearing = Update");
    EXPECT_EQ(descriptions["EFF2"], "Liquid 2 component efficiency");
    EXPECT_EQ(descriptions["LIQIDMETHOD"], "Liquid phase identification method");
    // EFFTYPE is not a registered property on the enclosing state, so the lookup with [] creates
    // an empty text, which is what is expected there. The list of names is separate and is not
    // changed by this.
    EXPECT_EQ(descriptions["EFFTYPE"], type == Type::Ext ? "" : "Efficiency type");
    EXPECT_EQ(names, type == Type::Ext ? ext : type == Type::Entr ? entr : own);
    if (type == Type::Ext) {
      auto& f = *static_cast<QV_PROPS_FLASH3_EXT*>(subject.model);
      // Must stay in the same order as the list of link names, since the loop pairs the two by
      // position.
      const QV_ExternalBase* registered[] = {&f.EFFTYPE, &f.HL1, &f.HL2, &f.HV, &f.LF1, &f.LF2, &f.MWV,
                                             &f.P,       &f.RHOV, &f.T,  &f.VF, &f.X1,  &f.X2,  &f.Y};
      for (std::size_t k = 0; k < links.size(); ++k) {
        EXPECT_TRUE(registered[k]->IsRegistered()) << links[k];
        EXPECT_EQ(registered[k]->Owner(), &f) << links[k];
        EXPECT_EQ(registered[k]->Name(), links[k]);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Default assignments: the statement that set each target, and the value.
struct Assigned {
  std::string path;  // "(*)" stands for every component
  std::string value;
  // Index 0 serves both types that hold their own state, index 1 the enclosing-state type. Only a
  // negative number skips the row; the 0 given for Z is compared like the others.
  std::array<int, 2> statement;  // on its own state, on the enclosing state (-1: not its own)
};

TEST(Flash3Structure, DefaultAssignmentsWithTheirStatementNumbers) {
  // The two columns drift apart because the enclosing-state type lacks some statements. Without
  // the one for EFFTYPE its numbers run one lower, 13 against 12 for FLASHBASIS, and without those
  // for the compositions five lower, 29 against 24 for VFR.LOWER. Inserting a default in the model
  // moves all later numbers.
  const Assigned assigned[] = {
      {"GLOBALFLASHBASIS", "Equation", {1, 1}},
      {"GLOBALFLASHSMOOTHTOL", "1e-06", {2, 2}},
      {"GLOBALLLSTABILITYCHECK", "On", {3, 3}},
      {"GLOBALPROPDAMPING", "Off", {4, 4}},
      {"GLOBALPROPMODE", "Rigorous", {5, 5}},
      {"P_MAX", "500", {6, 6}},
      {"T_MIN", "-214", {9, 9}},
      {"QV_KEYCOMPSA_SET1", "{\"0\"}", {10, 10}},
      {"PROPMODE", "Rigorous", {11, 11}},
      {"EFFTYPE", "Vaporization", {12, -1}},
      {"FLASHBASIS", "Equation", {13, 12}},
      {"RIGOR", "FULL", {14, 13}},
      {"LLSTABILITYCHECK", "On", {17, 16}},
      {"KEYCOMPS", "{}", {18, 17}},
      {"VALIDPHASES", "Vapor-Liquid-Liquid", {20, 19}},
      // On the variant, the bounds of the enclosing model's T and P.
      {"T.LOWER", "-214", {21, 20}},
      {"T.UPPER", "1995", {22, 21}},
      {"P.LOWER", "1e-05", {23, 22}},
      {"P.UPPER", "500", {24, 23}},
      {"X1(*)", "0.25", {25, -1}},
      {"Z(*)", "0.25", {28, 0}},
      {"VFR.LOWER", "-1", {29, 24}},
      {"VFR.UPPER", "1001", {30, 25}},
      {"EFF1(*).SPEC", "Fixed", {31, 26}},
      {"EFF2(*)", "1", {34, 29}},
      {"RESID(*)", "0", {36, 31}},
      {"POLYMERPROP", "No", {37, -1}},
  };
  // With four components an equal share is exactly 0.25, the text expected for X1 and Z.
  const std::vector<std::string> four{"WATER", "TOLUENE", "BENZENE", "ETHANOL"};
  for (Type type : {Type::Flash3, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(flash3_fixture::NameOf(type));
    Subject subject(type, four);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    for (const Assigned& a : assigned) {
      // With entropies, the statements of the flash on its own state.
      const int statement = a.statement[type == Type::Ext ? 1 : 0];
      if (statement < 0) continue;
      // The component list is passed along so that a path with "(*)" can be checked for each of
      // the four components.
      brindle::testing::ExpectAssignedBy(*subject.problem, a.path, four, statement, a.value,
                                         [&](const std::string& p) { return subject.Path(p); });
    }
  }
}

// The key components reach the parameter block with "0" first: the index
// set, the array and the block's argument hold the same members.
TEST(Flash3Structure, TheKeyComponentsFollowTheirSetWithZeroFirst) {
  for (Type type : {Type::Flash3, Type::Ext, Type::Entr}) {
    SCOPED_TRACE(flash3_fixture::NameOf(type));
    Subject subject(type, kThree);
    // The first build runs with KEYCOMPS empty, where the set holds "0" alone. Changing it and
    // building again shows that the set and the array are worked out anew and do not keep their
    // first contents.
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    subject.Set({{"KEYCOMPS", "{WATER, BENZENE}"}});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    EXPECT_EQ(AssignedValue(Target(subject, "QV_KEYCOMPSA_SET1")),
              "{\"0\", \"WATER\", \"BENZENE\"}");
    // The array is indexed by the component names themselves, and each element holds its own name.
    for (const char* key : {"WATER", "BENZENE"})
      EXPECT_EQ(AssignedValue(Target(subject, std::string("KEYCOMPSA(") + key + ")")),
                key);
  }
}


// ---------------------------------------------------------------------------
// Identities, descent, copies, the sums and the sub-model array.
TEST(Flash3Structure, IdentitiesAndDescent) {
  // These models are made on their own, outside any problem; the test asks only for their names
  // and descent.
  QV_PROPS_FLASH3 flash3(false);
  QV_PROPS_FLASH3_EXT ext(false);
  QV_PROPS_FLASH3_ENTR entr(false);
  EXPECT_STREQ(QV_PROPS_FLASH3::QV_ContainerId(), "Model PROPS_FLASH3\tV7.0");
  EXPECT_STREQ(ext.QV_DefaultDESCRIPTION(), "Model PROPS_FLASH3_EXT\tV7.0");
  EXPECT_STREQ(entr.QV_DefaultDESCRIPTION(), "Model PROPS_FLASH3_ENTR\tV7.0");
  struct Case {
    QV_Type* model;
    const char* asked;
    // Whether the model is expected to answer that it is, or descends from, the container asked
    // for.
    bool derives;
  };
  // Upper and lower case do not matter, but the whole identifier does: without the tab and the
  // version the entropy form does not recognise its own name. Neither the enclosing-state type nor
  // the entropy form counts as a PROPS_FLASH3, so code that asks for that identifier does not find
  // them.
  const Case cases[] = {
      {&flash3, "model props_flash3\tv7.0", true},    {&flash3, "Model PROPS_FLASH3_EXT\tV7.0", false},
      {&flash3, "Model GENERICMODEL\tV7.0", true},    {&ext, "MODEL PROPS_FLASH3_EXT\tV7.0", true},
      {&ext, "Model PROPS_FLASH3\tV7.0", false},      {&entr, "model props_flash3_entr\tV7.0", true},
      {&entr, "Model PROPS_FLASH3\tV7.0", false},     {&entr, "Model PROPS_FLASH3_ENTR", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.model->ContainerDerivesFrom(c.asked), c.derives)
        << c.model->QV_DefaultDESCRIPTION() << " asked " << c.asked;
}

// A copy carries the group base and the two own counts.
template <class M>
void CheckCopy(Type type) {
  SCOPED_TRACE(flash3_fixture::NameOf(type));
  Subject subject(type, kTwo);
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  // M and the type passed in must belong together, as the cast is not checked at run time.
  auto& original = *static_cast<M*>(subject.model);
  // The copy never goes through a build of its own, so the numbers compared below can only have
  // come from the assignment.
  M copy(false);
  copy = original;
  EXPECT_EQ(copy.m_GroupBase, original.m_GroupBase);
  EXPECT_EQ(copy.m_LocalEqnCount, original.m_LocalEqnCount);
  EXPECT_EQ(copy.m_LocalNZCount, original.m_LocalNZCount);
  // Without this the equalities would also hold between two models whose counts are both still
  // zero.
  EXPECT_GT(copy.m_LocalNZCount, 0);
}

TEST(Flash3Structure, ACopyCarriesTheGroupBaseAndTheOwnCounts) {
  CheckCopy<QV_PROPS_FLASH3>(Type::Flash3);
  CheckCopy<QV_PROPS_FLASH3_EXT>(Type::Ext);
  CheckCopy<QV_PROPS_FLASH3_ENTR>(Type::Entr);
}

// The four sums: Y and X1, Y and X2, over the component list (through the
// links in the variant); 0 over an empty list.
template <class M>
void CheckSums(Type type, double (M::*y1)(), double (M::*x1)(), double (M::*y2)(), double (M::*x2)()) {
  // The methods come in as member pointers because each class has its own names for them. All four
  // pointers have the same type, so the compiler accepts them in any order; the caller has to keep
  // to Y, X1, Y, X2.
  SCOPED_TRACE(flash3_fixture::NameOf(type));
  Subject subject(type, kThree);
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  // Each array is a factor of ten apart: Y is 0.1, 0.2, 0.3 with the sum 0.6, X1 sums to 0.06 and
  // X2 to 0.006. A method that adds up another array is off by far more than the tolerance, which
  // only allows for rounding.
  for (std::size_t i = 0; i < kThree.size(); ++i) {
    subject.Value("Y(" + kThree[i] + ")", 0.1 * static_cast<double>(i + 1));
    subject.Value("X1(" + kThree[i] + ")", 0.01 * static_cast<double>(i + 1));
    subject.Value("X2(" + kThree[i] + ")", 0.001 * static_cast<double>(i + 1));
  }
  auto& m = *static_cast<M*>(subject.model);
  EXPECT_NEAR((m.*y1)(), 0.6, 1e-15);
  EXPECT_NEAR((m.*x1)(), 0.06, 1e-15);
  EXPECT_NEAR((m.*y2)(), 0.6, 1e-15);
  EXPECT_NEAR((m.*x2)(), 0.006, 1e-15);
  // A model without components still has to build. The sums then add nothing, so exact equality
  // with zero is asked for.
  Subject empty(type, {});
  ASSERT_EQ(empty.problem->Build(), 0) << empty.problem->Error();
  auto& e = *static_cast<M*>(empty.model);
  EXPECT_EQ((e.*y1)() + (e.*x1)() + (e.*y2)() + (e.*x2)(), 0.0);
}

TEST(Flash3Structure, SumsOfTheCompositions) {
  CheckSums<QV_PROPS_FLASH3>(Type::Flash3, &QV_PROPS_FLASH3::Sigma140145512, &QV_PROPS_FLASH3::Sigma140145856,
                             &QV_PROPS_FLASH3::Sigma140146272, &QV_PROPS_FLASH3::Sigma140146616);
  CheckSums<QV_PROPS_FLASH3_EXT>(Type::Ext, &QV_PROPS_FLASH3_EXT::Sigma140271072,
                                 &QV_PROPS_FLASH3_EXT::Sigma140271416, &QV_PROPS_FLASH3_EXT::Sigma140271832,
                                 &QV_PROPS_FLASH3_EXT::Sigma140272176);
  CheckSums<QV_PROPS_FLASH3_ENTR>(Type::Entr, &QV_PROPS_FLASH3_ENTR::Sigma140385384,
                                  &QV_PROPS_FLASH3_ENTR::Sigma140385728, &QV_PROPS_FLASH3_ENTR::Sigma140386144,
                                  &QV_PROPS_FLASH3_ENTR::Sigma140386488);
}

// The flash held as streams hold it, the one element of a sub-model array
// while its set is {1}.

TEST(Flash3Structure, TheSubModelArrayHoldsOneFlashWhileItsSetIsOne) {
  // The holder is the root of the problem, and the flash is reached only through its array, unlike
  // in the tests that use Subject.
  auto* holder = new QV_TESTHOLDER;
  brindle::testing::UseComponents(*holder, kTwo);
  hlx::Problem problem(holder);
  std::string error;
  // Naming PFLASH3 in HELD is what puts the index 1 in the array's set; the element is there after
  // the build that follows.
  ASSERT_TRUE(problem.SetValue("HELD", "{PFLASH3}", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  // Find returns a null pointer for an index that is not in the set, so it can be used to ask
  // whether an element exists. The call operator gives the element itself, and both must lead to
  // the same object.
  QV_Type* element = holder->PFLASH3.Find(1);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(&holder->PFLASH3(1), element);
  auto* flash = dynamic_cast<QV_PROPS_FLASH3*>(element);
  ASSERT_NE(flash, nullptr);
  // The 61 members listed in the registration test less the 9 global links give 52. A property
  // added to the flash changes both numbers.
  EXPECT_EQ(flash->ContainedObjects().size(), 52u) << "constructed with its properties registered";
  EXPECT_EQ(holder->PFLASH3.Find(2), nullptr);

  // Emptying the set and building again takes the flash out of the array and its equations out of
  // the problem. The pointers element and flash belong to the earlier build and are not used from
  // here on.
  ASSERT_TRUE(problem.SetValue("HELD", "{}", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(holder->PFLASH3.Find(1), nullptr);
  EXPECT_EQ(problem.EquationCount(), 0);
}

}  // namespace
