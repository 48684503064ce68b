// The four-phase polymer flash inside the enclosure that owns its state:
// counts, rows and groups, the index sets of the per-component statements,
// the prefix trees and hand-worked values of the explicit equations, the
// logarithm's failure, the global monomer set left as it was, and the
// Jacobian against central differences of each structure.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/flash4_enclosure.h"
#include "hlxexp/global.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "procedures/blocks.h"
#include "procedures/density.h"
#include "procedures/equilibrium.h"
#include "procedures/thermal.h"
#include "support/messages.h"
#include "support/model_checks.h"
#include "support/property_models.h"

namespace {

using brindle::testing::Row;
using brindle::testing::RowOf;
using brindle::testing::Rows;

const std::vector<std::string> kFour{"WATER", "TOLUENE", "BENZENE", "METHANOL"};

std::string Braced(const std::vector<std::string>& names) {
  std::string text = "{";
  for (const std::string& n : names) text += (text.size() > 1 ? ", " : "") + n;
  return text + "}";
}

// The links of the flash, reached as the enclosure's own members.
const std::initializer_list<const char*> kLinks{
    "CHI", "HL1", "HL2", "HLP", "HV", "KP2", "LF1", "LF2", "LFP", "MWC", "MWL1", "MWL2", "MWP", "P", "PARTITION",
    "PHIP", "PSAT", "RHOL1", "RHOL2", "RHOLP", "RHOML1", "RHOV", "SFLOWC", "SMOMC", "T", "TAU_KPY", "VF", "X1",
    "X2", "XMA", "XMM", "XMP", "XP", "Y", "ZMOMC"};

// The flash in its enclosure, with the component list, the polymers (the
// list's option "POLYMER") and the monomers (the global MONSET, emptied
// again at the end); the polymer calls get the component list as theirs.
class Subject : public brindle::testing::ModelSubject {
 public:
  Subject(const std::vector<std::string>& components, const std::vector<std::string>& polymers,
          const std::vector<std::string>& monomers) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    auto* enclosure = new QV_FLASH4ENCLOSURE;
    model = &enclosure->FLASH;
    CountsOf(&enclosure->FLASH);
    for (QV_GENERICMODEL* m : {static_cast<QV_GENERICMODEL*>(enclosure), model}) {
      brindle::testing::UseComponents(*m, components);
      QV_StrSetValue p;
      for (const std::string& n : polymers) p += n.c_str();
      m->ComponentList.OptionArray().SetOption("POLYMER", p);
    }
    problem = std::make_unique<hlx::Problem>(enclosure);
    // The globals stand once a build has linked them.
    EXPECT_EQ(problem->Build(), 0) << problem->Error();
    std::string error;
    EXPECT_TRUE(problem->SetValue("MONSET", Braced(monomers), &error)) << error;
    EXPECT_TRUE(problem->SetValue("FLASH.POLYNRTL", Braced(components), &error)) << error;
  }
  ~Subject() override {
    std::string error;
    problem->SetValue("MONSET", "{}", &error);
  }
  std::string Path(const std::string& name) const override {
    return brindle::testing::EnclosedPath(name, kLinks, "FLASH");
  }
  // Gives the parameter block's handle and locks the values it computes.
  std::vector<std::string> SettleHandles() {
    static constexpr std::pair<const char*, const char*> handles[] = {
        {"DSID", "Loc_flash3_par[1]"}, {"LOCK1", "Loc_flash3_par[2]"}, {"LOCK2", "Loc_flash3_par[3]"}};
    return brindle::testing::SettleHandles(*problem, *this, handles);
  }
};

int ExplicitEntries(const Subject& s) {
  int n = 0;
  for (const auto& e : s.problem->Pattern())
    if (s.problem->Rows()[static_cast<std::size_t>(e.row)].model == s.model &&
        s.problem->Rows()[static_cast<std::size_t>(e.row)].label.find('[') == std::string::npos)
      ++n;
  return n;
}

// Counts of 4 components, n = 4: 23 + 2n + 2r + 3p + q + m equations
// (r non-polymers, p polymers, q partitioning, m monomers); procedure
// objects 3 phase factors + 1 block + 2r equilibria + 13 properties and
// polymer calls; explicit entries 3 + 2(2 + 2n) + 1 + 3p + 3 + n + 6q + 7m.
struct CountCase {
  std::vector<std::string> polymers, monomers;
  int equations, calls, explicitEntries;
};

TEST(Flash4, CountsRowsAndGroupsOfEachSetOfPolymersAndMonomers) {
  const std::vector<CountCase> cases{
      {{"METHANOL"}, {"BENZENE"}, 43, 23, 53},
      {{}, {}, 23 + 8 + 8 + 4, 3 + 1 + 8 + 13, 3 + 20 + 1 + 3 + 4 + 24},
      {{"METHANOL"}, {}, 23 + 8 + 6 + 3 + 3, 3 + 1 + 6 + 13, 3 + 20 + 1 + 3 + 3 + 4 + 18},
      {{"METHANOL", "BENZENE"}, {"TOLUENE"}, 23 + 8 + 4 + 6 + 1 + 1, 3 + 1 + 4 + 13, 3 + 20 + 1 + 6 + 3 + 4 + 6 + 7},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(Braced(c.polymers) + " " + Braced(c.monomers));
    Subject subject(kFour, c.polymers, c.monomers);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    EXPECT_EQ(subject.LocalEqnCount(), c.equations);
    EXPECT_EQ(subject.model->EquationCount(), c.equations);
    int calls = 0;
    for (const auto& p : subject.model->ProcCalls()) calls += p.procedure != nullptr ? 1 : 0;
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(ExplicitEntries(subject), c.explicitEntries);
    // The set-up's structure is the pattern's.
    EXPECT_EQ(subject.model->m_NZTally, subject.LocalNZCount());
    EXPECT_EQ(subject.problem->NonZeroCount(), subject.LocalNZCount());
    // The user's MONSET outlasts the type's default (statement 6).
    auto* monset = dynamic_cast<QV_STRINGSET*>(hlx::FindGlobal("MONSET"));
    ASSERT_NE(monset, nullptr);
    EXPECT_EQ(brindle::SetElementCount(monset->v()), static_cast<int>(c.monomers.size()));
  }
}

TEST(Flash4, RowsInOrderWithTheirGroups) {
  Subject subject(kFour, {"METHANOL"}, {"BENZENE"});
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  Rows r;
  r.In(1)("Phase_fractions").In(2)("Equilibrium3").In(3)("Equilibrium4").In(4)("Equilibrium5[1]");
  r.In(5)("Equilibrium6[1]").In(6)("Equilibrium7[1]").In(7)("Equilibrium8");
  r.In(8)("Loc_flash3_par[1]")("Loc_flash3_par[2]")("Loc_flash3_par[3]").In(9);
  for (int k = 0; k < 3; ++k) r("Loc_Equilibrium1a[1]")("Loc_Equilibrium2a[1]");
  r.In(10)("QV_Eqn12").In(11)("QV_Eqn13").In(12)("QV_Eqn14").In(13)("Loc_enth_mol_vap[1]");
  r.In(14)("Loc_dens_mol_vap[1]").In(15)("Loc_enth_mol_liq1[1]").In(16)("Loc_dens_mass_liq1[1]");
  r.In(17)("Loc_MW_liq1[1]").In(18)("Loc_enth_mol_liq2[1]").In(19)("Loc_dens_mass_liq2[1]");
  r.In(20)("Loc_MW_liq2[1]").In(21)("Loc_mole_dens_liq2").In(22)("Loc_MW_vap[1]").In(23);
  r.Elements("Loc_kvalues1", 1, 4).In(24).Elements("Loc_kvalues2", 1, 4);
  r.In(25)("hlp_pr[1]").In(26)("Mwp_pr[1]").In(27)("QV_Eqn29").In(28)("QV_Eqn30", 2).In(29)("QV_Eqn31");
  EXPECT_EQ(subject.Rows(), r.rows);
  // Damping on changes nothing of the structure.
  subject.Set({{"PROPDAMPING", "On"}});
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  EXPECT_EQ(subject.Rows(), r.rows);
}

TEST(Flash4, PrefixTreesOfTheExplicitEquations) {
  Subject subject(kFour, {"METHANOL"}, {"BENZENE"});
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  const std::vector<std::pair<std::string, std::string>> trees{
      {"Phase_fractions", "20 r1 19 19 VF LF1 LF2 "},
      {"Equilibrium3", "20 19 FLASH.VFACTOR 44 Y(WATER) Y(TOLUENE) Y(BENZENE) Y(METHANOL) 0 19 FLASH.L1FACTOR 44 "
                       "X1(WATER) X1(TOLUENE) X1(BENZENE) X1(METHANOL) 0 "},
      {"Equilibrium8", "19 r-1 FLASH.ZFACTOR "},
      {"Equilibrium4", "20 19 FLASH.VFACTOR 44 Y(WATER) Y(TOLUENE) Y(BENZENE) Y(METHANOL) 0 19 FLASH.L2FACTOR 44 "
                       "X2(WATER) X2(TOLUENE) X2(BENZENE) X2(METHANOL) 0 "},
      {"QV_Eqn12", "1 Y(METHANOL) "},
      {"QV_Eqn13", "1 X1(METHANOL) "},
      {"QV_Eqn14", "1 X2(METHANOL) "},
      {"Loc_mole_dens_liq2", "20 22 21 r0.05 FLASH.RHOML2 MWL2 21 r0.05 RHOL2 "},
      {"QV_Eqn29", "19 r-1 44 XP(WATER) XP(TOLUENE) XP(BENZENE) XP(METHANOL) 0 "},
      {"QV_Eqn30", "20 XP(WATER) 21 22 21 21 19 i1 FLASH.LOCK2 KP2(WATER) MWP MWL2 X2(WATER) "},
      {"QV_Eqn31", "20 37 22 22 21 Y(BENZENE) P PSAT(BENZENE) 20 i1 PHIP 19 PHIP 21 CHI(BENZENE) 40 PHIP "},
  };
  for (const auto& [label, tree] : trees) EXPECT_EQ(subject.TreeOf(label), tree);
}

// The calls by name: each call's outputs in order and the variables it
// reads (see CallSignature). EFF is fixed: no entries; the equilibrium
// calls, which write RESID, stand for the components that are no polymer.
TEST(Flash4, CallsReadTheirArgumentsAndWriteTheirOutputsInOrder) {
  Subject subject(kFour, {"METHANOL"}, {"BENZENE"});
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  const std::vector<std::pair<const char*, const char*>> calls{
      {"Equilibrium5", "ZFACTOR : LF1 L1FACTOR"},
      {"Equilibrium6", "ZFACTOR : LF2 L2FACTOR"},
      {"Equilibrium7", "ZFACTOR : VF VFACTOR"},
      {"Loc_flash3_par", "DSID LOCK1 LOCK2 : T P X1 X2 Y LF1 LF2 K1 K2 HL1 HL2 HV RHOML1 RHOML2 RHOL1 RHOL2 RHOV "
                         "MWL1 MWL2 MWV"},
      {"Loc_Equilibrium1a", "RESID : Y X1 LOCK1 T P DSID"},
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
      {"Loc_kvalues2", "K2 : T P DSID"},
      {"hlp_pr", "HLP : T P XP ZMOMC SMOMC"},
      {"Mwp_pr", "MWP : XP"},
  };
  for (const auto& [stem, signature] : calls)
    EXPECT_EQ(brindle::testing::CallSignature(*subject.problem, stem), signature) << stem;
}

// The constant arguments of the local calls: the damping input of the
// block, each relation's component and liquid, each property call's liquid.
TEST(Flash4, LocalCallsTakeTheirLiquidsAndTheDampingAsConstants) {
  using brindle::testing::ConstantArguments;
  for (const char* damping : {"Off", "On"}) {
    SCOPED_TRACE(damping);
    Subject subject(kFour, {"METHANOL"}, {"BENZENE"});
    subject.Set({{"PROPDAMPING", damping}});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    const QV_ModelType& m = *subject.model;
    EXPECT_EQ(ConstantArguments<QVProc_PFLASH3KC_PAR>(m, "Loc_flash3_par"), damping[1] == 'f' ? "i0 " : "i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PYKXL>(m, "Loc_Equilibrium1a", 1), "tTOLUENE i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PYKXL>(m, "Loc_Equilibrium2a", 2), "tBENZENE i2 ");
    EXPECT_EQ(ConstantArguments<QVProc_PENTH_MOL_LIQL>(m, "Loc_enth_mol_liq1"), "i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PENTH_MOL_LIQL>(m, "Loc_enth_mol_liq2"), "i2 ");
    EXPECT_EQ(ConstantArguments<QVProc_PDENS_MASS_LIQL>(m, "Loc_dens_mass_liq1"), "i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PDENS_MASS_LIQL>(m, "Loc_dens_mass_liq2"), "i2 ");
    EXPECT_EQ(ConstantArguments<QVProc_PKVALUESL>(m, "Loc_kvalues1"), "i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PKVALUESL>(m, "Loc_kvalues2"), "i2 ");
  }
}

// The default assignments, each target with the statement that assigned it
// last and its value ("(*)": every component); MONSET's once the user's
// value is taken back.
TEST(Flash4, DefaultAssignmentsWithTheirStatementNumbers) {
  struct Assigned {
    const char* path;
    const char* value;
    int statement;
  };
  const std::vector<Assigned> assigned{
      {"GLOBALFLASHBASIS", "Equation", 1}, {"GLOBALFLASHSMOOTHTOL", "1e-06", 2}, {"GLOBALLLSTABILITYCHECK", "On", 3},
      {"GLOBALPROPDAMPING", "Off", 4},    {"GLOBALPROPMODE", "Rigorous", 5},     {"MONSET", "{}", 6},
      {"P_MAX", "500", 7},
      {"P_MIN", "1e-05", 8},              {"T_MAX", "1995", 9},                  {"T_MIN", "-214", 10},
      {"QV_KEYCOMPSA_SET1", "{\"0\"}", 11}, {"PROPMODE", "Rigorous", 13},     {"FLASHBASIS", "Equation", 14},
      {"RIGOR", "FULL", 15},              {"PROPDAMPING", "Off", 16},            {"FLASHSMOOTHTOL", "1e-06", 17},
      {"LLSTABILITYCHECK", "On", 18},     {"KEYCOMPS", "{}", 19},                {"T.LOWER", "-214", 21},
      {"T.UPPER", "1995", 22},            {"P.LOWER", "1e-05", 23},              {"P.UPPER", "500", 24},
      {"VFR.LOWER", "-1", 25},            {"VFR.UPPER", "1001", 26},             {"EFF1(*).SPEC", "Fixed", 27},
      {"EFF1(*)", "1", 28},               {"EFF2(*).SPEC", "Fixed", 29},         {"EFF2(*)", "1", 30},
      {"RESID(*).SPEC", "Fixed", 31},     {"RESID(*)", "0", 32},                 {"POLYMER", "{\"METHANOL\"}", 33},
      {"KPC(*).LOWER", "0", 34},          {"KPC(*).UPPER", "1e+300", 35},        {"TMOMC", "0", 37},
      {"TMOMC.SPEC", "Fixed", 38},
  };
  Subject subject(kFour, {"METHANOL"}, {"BENZENE"});
  auto* monset = dynamic_cast<QV_STRINGSET*>(hlx::FindGlobal("MONSET"));
  ASSERT_NE(monset, nullptr);
  monset->RetractUserAssignment();
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  for (const Assigned& a : assigned)
    brindle::testing::ExpectAssignedBy(*subject.problem, a.path, kFour, a.statement, a.value,
                                       [&](const std::string& p) { return subject.Path(p); });
}

// The hand values of the Parts: residual, then the entries in order.
struct HandCase {
  const char* label;
  std::vector<std::pair<std::string, double>> values;
  double residual;
  std::vector<std::pair<std::string, double>> entries;
};

TEST(Flash4, ExplicitEquationsGiveTheValuesWorkedOutByHand) {
  const std::vector<HandCase> cases{
      {"QV_Eqn31",
       {{"Y(BENZENE)", 0.5}, {"P", 2}, {"PSAT(BENZENE)", 1}, {"PHIP", 0.5}, {"CHI(BENZENE)", 0}},
       0.1931471805599453,
       {{"Y(BENZENE)", 2}, {"P", 0.5}, {"PSAT(BENZENE)", -1}, {"PHIP", 2}, {"PHIP", -1}, {"CHI(BENZENE)", -0.25},
        {"PHIP", 0}}},
      {"QV_Eqn30",
       {{"XP(WATER)", 0.3}, {"X2(WATER)", 0.2}, {"KP2(WATER)", 2}, {"LOCK2", 0}, {"MWP", 100}, {"MWL2", 50}},
       -0.5,
       {{"XP(WATER)", 1}, {"LOCK2", -0.8}, {"KP2(WATER)", -0.4}, {"MWP", -0.008}, {"MWL2", 0.016},
        {"X2(WATER)", -4}}},
      {"Loc_mole_dens_liq2",
       {{"RHOML2", 800}, {"MWL2", 40}, {"RHOL2", 10}},
       0.5,
       {{"RHOML2", 0.00125}, {"MWL2", -0.025}, {"RHOL2", -0.05}}},
  };
  for (const HandCase& c : cases) {
    SCOPED_TRACE(c.label);
    Subject subject(kFour, {"METHANOL"}, {"BENZENE"});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    subject.SettleHandles();
    brindle::testing::HeldBlocks held;
    for (const auto& [member, value] : c.values) subject.Value(member, value);
    brindle::testing::ExpectRow(RowOf(*subject.problem, c.label), c.residual, c.entries,
                                [&](const std::string& name) { return subject.Path(name); });
  }
}

// A monomer gone from the vapour puts the logarithm's argument at 0, PHIP
// at 1 divides by 0: the evaluation fails, naming model, equation and
// component, instead of handing the solver an infinite residual.
TEST(Flash4, ALogarithmOfNoPositiveArgumentFailsTheEvaluationWithItsCause) {
  for (const auto& [member, value] : std::vector<std::pair<std::string, double>>{{"Y(BENZENE)", 0}, {"PHIP", 1}}) {
    SCOPED_TRACE(member);
    Subject subject(kFour, {"METHANOL"}, {"BENZENE"});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    subject.SettleHandles();
    brindle::testing::HeldBlocks held;
    subject.Value(member, value);
    brindle::testing::PrintedMessages printed;
    std::vector<double> r;
    EXPECT_FALSE(subject.problem->Residuals(r));
    EXPECT_NE(printed.text.find("PROPS_FLASH4: QV_Eqn31(BENZENE): the argument of the logarithm is not a finite positive number:"),
              std::string::npos)
        << printed.text;
  }
}

// The Jacobian against central differences, for each structure.
TEST(Flash4, JacobianAgreesWithCentralDifferences) {
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> structures{
      {{"METHANOL"}, {"BENZENE"}}, {{}, {}}, {{"METHANOL", "BENZENE"}, {"TOLUENE"}}};
  for (const auto& [polymers, monomers] : structures) {
    SCOPED_TRACE(Braced(polymers) + " " + Braced(monomers));
    Subject subject(kFour, polymers, monomers);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    subject.Value("PHIP", 0.3);
    subject.Value("T", 60);
    brindle::testing::CheckOptions options;
    options.spread = 1e-3;
    options.tolerance = 1e-4;
    options.held = subject.SettleHandles();
    brindle::testing::HeldBlocks held;
    brindle::testing::CheckEquations(*subject.problem, options);
  }
}

}  // namespace
