// The liquid-equilibrium models and the mixture entropy as the host sees
// them: equation, group, call and entry counts of the configurations that
// change their structure, the rows in order, the values of explicit
// equations worked out by hand, every structure's Jacobian against central
// differences, the set-ups that are refused and the evaluations that fail,
// and the liquid-liquid split solved to the property system's own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "frame/container.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "procedures/density.h"
#include "procedures/thermal.h"
#include "properties/liquids.h"
#include "propsys/propsys.h"
#include "support/messages.h"
#include "support/model_checks.h"
#include "support/property_models.h"

// A model that owns the state the liquid-liquid model on external state
// links to, and holds that model as LLE. It has no equations of its own.
#define QV_LLEENCLOSURE_MEMBERS(M)                                        \
  M(Prop, QV_ENTH_MOL_LIQ, HL1, nullptr)                                  \
  M(Prop, QV_ENTH_MOL_LIQ, HL2, nullptr)                                  \
  M(Prop, QV_FRACTION, LF1, nullptr)                                      \
  M(Prop, QV_FRACTION, LF2, nullptr)                                      \
  M(Prop, QV_PRESSURE, P, nullptr)                                        \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                     \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X1, nullptr, ComponentList)  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X2, nullptr, ComponentList)  \
  M(Prop, QV_PROPS_LLE_EXT, LLE, nullptr)

class QV_LLEENCLOSURE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, LLEENCLOSURE, QV_GENERICMODEL, QV_LLEENCLOSURE_MEMBERS)
};
template <>
struct brindle::Tables<QV_LLEENCLOSURE> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(LLEENCLOSURE, QV_LLEENCLOSURE_MEMBERS)

namespace {

using brindle::testing::HeldBlocks;
using brindle::testing::Rows;
using brindle::testing::UseComponents;

enum class Type { Lwe, Lle, LleExt, Entr };
const char* NameOf(Type t) {
  switch (t) {
    case Type::Lwe: return "PROPS_LWE";
    case Type::Lle: return "PROPS_LLE";
    case Type::LleExt: return "PROPS_LLE_EXT";
    case Type::Entr: return "PROPS_ENTR";
  }
  return "";
}

const std::vector<std::string> kTwo{"WATER", "BENZENE"};
const std::vector<std::string> kThree{"WATER", "BENZENE", "TOLUENE"};
const std::vector<std::string> kSegments{"S1", "S2"};
using Settings = std::vector<std::pair<std::string, std::string>>;

// One model of a type in a problem: the model on external state inside
// its enclosure, which owns the linked state; its own members are then
// "LLE.<name>".
class Subject : public brindle::testing::ModelSubject {
 public:
  Subject(Type type, const std::vector<std::string>& components, const std::vector<std::string>& segments = {})
      : type(type) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    QV_GENERICMODEL* top = nullptr;
    switch (type) {
      case Type::Lwe: top = model = Make<QV_PROPS_LWE>(); break;
      case Type::Lle: top = model = Make<QV_PROPS_LLE>(); break;
      case Type::LleExt: {
        auto* enclosure = Make<QV_LLEENCLOSURE>();
        top = enclosure;
        model = &enclosure->LLE;
        UseComponents(enclosure->LLE, components, segments);
        break;
      }
      case Type::Entr: top = model = Make<QV_PROPS_ENTR>(); break;
    }
    UseComponents(*top, components, segments);
    problem = std::make_unique<hlx::Problem>(top);
  }
  std::string Path(const std::string& name) const override {
    if (type != Type::LleExt) return name;
    return brindle::testing::EnclosedPath(name, {"T", "P", "X1", "X2", "LF1", "LF2", "HL1", "HL2"}, "LLE");
  }

  Type type;

 private:
  template <class M>
  M* Make() {
    M* m = new M;
    if constexpr (std::is_same_v<M, QV_LLEENCLOSURE>)
      CountsOf(&m->LLE);
    else
      CountsOf(m);
    return m;
  }
};

std::string Describe(Type type, int n, const char* name, const Settings& settings) {
  std::string text = std::string(NameOf(type)) + ", " + std::to_string(n) + " components, " + name + ":";
  for (const auto& [k, v] : settings) text += " " + k + "=" + v;
  return text;
}

// ---------------------------------------------------------------------------
// Counts, n components (the water among them), two segments in the polymer
// forms (the user's: these types leave SEGMENTS as it is). A call's entries are, per output element, its own and one per
// input element that is a free variable (T, P, compositions, fractions,
// properties, K, the locks and handles; not EFF, MWC, VLSTDC, KLL_*, which
// are fixed, nor texts and constants); an explicit equation has one per
// occurrence, parameters (MWW, FLASHSMOOTHTOL, C_TO_K) included.
//
// Free water: QV_Eqn1 2, Comp_constraint 5 each, Enth_constraint 5,
// Phase_fractions 2, Equilibrium1 4, Equilibrium2 2 + 2n, phase-factor
// calls 3 each and Equilibrium5 1 (or the smoothed pair, 6 each),
// FW_constraint 1 each (n - 1). Rigorous: HL2, RHOL2 3 each, MWL1 n + 1,
// densities 3 each, HL1, RHOL1, KLW n + 3 each (polymer n + s + 5 each).
// Local: the block n + 13, HL1 n + 3, RHOML1 3, MWL1 n + 2, HL2, RHOML2,
// KLW 3 each, densities 3 each.
//
// Liquid-liquid: Comp_constraint 5 each, Enth_constraint 5, Phase_fractions
// 2, Equilibrium1 6 each (Mass and StdVol 4n + 8 each), Equilibrium2 2 + 2n,
// phase factors 7 (smoothed 12); the block 3 outputs of 3n + 13 each, or the
// two lock equations 1 each; densities 3 each; MWL n + 1 each; rigorous HL,
// RHOL n + 3 each, K n(2n + 3); local HL n + 3, RHOML 3, MWL n + 2 each, K
// 3n; the correlation 11 each; polymer K n(2n + s + 5), HL, RHOL n + s + 5.
//
// Mixture entropy: a rigorous vapour or liquid entropy n + 3, free water 3;
// a vapour block n + 3, local vapour entropy n + 4, a liquid block n + 3,
// local liquid entropy n + 3, free-water block and entropy 3 each;
// Molar_Entropy 5 (two phases) or 7.
struct CountCase {
  Type type;
  const char* name;
  Settings settings;
  std::function<int(int)> equations, calls, entries;
  std::function<std::vector<int>(int)> groups;  // equations per group
};

std::vector<int> LweGroups(int n, int g7, int g9) { return {1, n, 1, 1, 1, 1, g7, n - 1, g9}; }
std::vector<int> LleGroups(int n, int g6, int g7) { return {n, 1, 1, n, 1, g6, g7}; }

const std::vector<CountCase>& CountCases() {
  constexpr int s = 2;
  static const std::vector<CountCase> cases{
      {Type::Lwe, "defaults", {},
       [](int n) { return 2 * n + 15; }, [](int) { return 8; }, [](int n) { return 12 * n + 43; },
       [](int n) { return LweGroups(n, 3, 8); }},
      {Type::Lwe, "smoothed (any case)", {{"FLASHBASIS", "smoothEQUATION"}},
       [](int n) { return 2 * n + 14; }, [](int) { return 6; }, [](int n) { return 12 * n + 48; },
       [](int n) { return LweGroups(n, 2, 8); }},
      {Type::Lwe, "local", {{"PROPMODE", "Local"}, {"POLYMERPROP", "Maybe"}},
       [](int n) { return 2 * n + 16; }, [](int) { return 9; }, [](int n) { return 11 * n + 57; },
       [](int n) { return LweGroups(n, 3, 9); }},
      {Type::Lwe, "polymer", {{"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2}"}},
       [](int n) { return 2 * n + 15; }, [](int) { return 8; }, [](int n) { return 12 * n + 3 * s + 49; },
       [](int n) { return LweGroups(n, 3, 8); }},
      {Type::Lle, "defaults", {},
       [](int n) { return 3 * n + 17; }, [](int) { return 10; }, [](int n) { return 2 * n * n + 31 * n + 75; },
       [](int n) { return LleGroups(n, 3, n + 11); }},
      {Type::Lle, "smoothed", {{"FLASHBASIS", "SmoothEquation"}},
       [](int n) { return 3 * n + 16; }, [](int) { return 8; }, [](int n) { return 2 * n * n + 31 * n + 80; },
       [](int n) { return LleGroups(n, 2, n + 11); }},
      {Type::Lle, "no stability check", {{"LLSTABILITYCHECK", "Off"}},
       [](int n) { return 3 * n + 16; }, [](int) { return 9; }, [](int n) { return 2 * n * n + 22 * n + 38; },
       [](int n) { return LleGroups(n, 3, n + 10); }},
      {Type::Lle, "correlation", {{"KLLSPEC", "KLL correlation"}},
       [](int n) { return 3 * n + 17; }, [](int) { return 9; }, [](int n) { return 39 * n + 75; },
       [](int n) { return LleGroups(n, 3, n + 11); }},
      {Type::Lle, "mass basis", {{"KLLBASIS", "mass"}},
       [](int n) { return 3 * n + 17; }, [](int) { return 10; }, [](int n) { return 6 * n * n + 33 * n + 75; },
       [](int n) { return LleGroups(n, 3, n + 11); }},
      {Type::Lle, "standard-volume basis", {{"KLLBASIS", "StdVol"}},
       [](int n) { return 3 * n + 17; }, [](int) { return 10; }, [](int n) { return 6 * n * n + 33 * n + 75; },
       [](int n) { return LleGroups(n, 3, n + 11); }},
      {Type::Lle, "local", {{"PROPMODE", "Local"}},
       [](int n) { return 3 * n + 17; }, [](int) { return 10; }, [](int n) { return 29 * n + 77; },
       [](int n) { return LleGroups(n, 3, n + 11); }},
      {Type::Lle, "local, rigorous K", {{"PROPMODE", "Local"}, {"KLLSPEC", "Property method, rigorous"}},
       [](int n) { return 3 * n + 17; }, [](int) { return 10; }, [](int n) { return 2 * n * n + 29 * n + 77; },
       [](int n) { return LleGroups(n, 3, n + 11); }},
      {Type::Lle, "local, correlation", {{"PROPMODE", "Local"}, {"KLLSPEC", "KLL correlation"}},
       [](int n) { return 3 * n + 17; }, [](int) { return 9; }, [](int n) { return 37 * n + 77; },
       [](int n) { return LleGroups(n, 3, n + 11); }},
      {Type::Lle, "polymer", {{"POLYMERPROP", "Yes"}, {"KLLSPEC", "KLL correlation"}, {"SEGMENTS", "{S1,S2}"}},
       [](int n) { return 3 * n + 16; }, [](int) { return 9; },
       [](int n) { return 2 * n * n + n * s + 24 * n + 4 * s + 46; },
       [](int n) { return LleGroups(n, 3, n + 10); }},
      {Type::Entr, "vapour", {{"VALIDPHASES", "vapor-only"}},
       [](int) { return 1; }, [](int) { return 1; }, [](int n) { return n + 3; }, [](int) { return std::vector{1}; }},
      {Type::Entr, "vapour, local", {{"VALIDPHASES", "Vapor-Only"}, {"PROPMODE", "Local"}},
       [](int) { return 2; }, [](int) { return 2; }, [](int n) { return 2 * n + 7; },
       [](int) { return std::vector{2}; }},
      {Type::Entr, "liquid", {{"VALIDPHASES", "Liquid-Only"}},
       [](int) { return 1; }, [](int) { return 1; }, [](int n) { return n + 3; }, [](int) { return std::vector{1}; }},
      {Type::Entr, "liquid, local", {{"VALIDPHASES", "Liquid-Only"}, {"PROPMODE", "Local"}},
       [](int) { return 2; }, [](int) { return 2; }, [](int n) { return 2 * n + 6; },
       [](int) { return std::vector{2}; }},
      {Type::Entr, "vapour-liquid", {{"VALIDPHASES", "Vapor-Liquid"}},
       [](int) { return 3; }, [](int) { return 2; }, [](int n) { return 2 * n + 11; },
       [](int) { return std::vector{3}; }},
      {Type::Entr, "vapour-liquid, local", {{"VALIDPHASES", "Vapor-Liquid"}, {"PROPMODE", "Local"}},
       [](int) { return 5; }, [](int) { return 4; }, [](int n) { return 4 * n + 18; },
       [](int) { return std::vector{5}; }},
      {Type::Entr, "free water", {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}},
       [](int) { return 4; }, [](int) { return 3; }, [](int n) { return 2 * n + 16; },
       [](int) { return std::vector{4}; }},
      {Type::Entr, "free water, local", {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"PROPMODE", "Local"}},
       [](int) { return 7; }, [](int) { return 6; }, [](int n) { return 4 * n + 26; },
       [](int) { return std::vector{7}; }},
      {Type::Entr, "two liquids", {{"VALIDPHASES", "Vapor-Liquid-Liquid"}},
       [](int) { return 4; }, [](int) { return 3; }, [](int n) { return 3 * n + 16; },
       [](int) { return std::vector{4}; }},
      {Type::Entr, "two liquids, local", {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"PROPMODE", "Local"}},
       [](int) { return 7; }, [](int) { return 6; }, [](int n) { return 6 * n + 26; },
       [](int) { return std::vector{7}; }},
  };
  return cases;
}

TEST(LiquidModels, CountsOfEveryConfiguration) {
  for (const CountCase& c : CountCases()) {
    // The model on external state counts as the one on its own state.
    std::vector<Type> types{c.type};
    if (c.type == Type::Lle) types.push_back(Type::LleExt);
    for (Type type : types) {
      for (const auto& components : {kTwo, kThree}) {
        const int n = static_cast<int>(components.size());
        SCOPED_TRACE(Describe(type, n, c.name, c.settings));
        Subject subject(type, components, kSegments);
        subject.Set(c.settings);
        ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
        EXPECT_EQ(subject.LocalEqnCount(), c.equations(n));
        EXPECT_EQ(subject.model->EquationCount(), c.equations(n));
        std::vector<int> sizes;
        for (const auto& g : subject.model->Groups()) {
          EXPECT_EQ(g.group - subject.GroupBase(), static_cast<int>(sizes.size()) + 1);
          sizes.push_back(g.equations);
        }
        std::vector<int> expected = c.groups(n);
        // A group without equations is not opened.
        std::erase(expected, 0);
        EXPECT_EQ(sizes, expected);
        int calls = 0;
        for (const auto& p : subject.model->ProcCalls()) calls += p.procedure != nullptr ? 1 : 0;
        EXPECT_EQ(calls, c.calls(n));
        EXPECT_EQ(subject.model->m_NZTally, c.entries(n));
        EXPECT_EQ(subject.LocalNZCount(), c.entries(n));
      }
    }
  }
}

struct RowsCase {
  Type type;
  const char* name;
  Settings settings;
  std::function<Rows(int n)> expected;
};

Rows LweStart(int n, bool smooth) {
  Rows r;
  r.In(1)("QV_Eqn1").In(2)("Comp_constraint", n).In(3)("Enth_constraint").In(4)("Phase_fractions");
  r.In(5)("Equilibrium1").In(6)("Equilibrium2").In(7);
  if (smooth)
    r("Equilibrium3")("Equilibrium4");
  else
    r("Equilibrium3[1]")("Equilibrium4[1]")("Equilibrium5");
  return r.In(8)("FW_constraint", n - 1).In(9);
}
Rows LleStart(int n) {
  Rows r;
  r.In(1)("Comp_constraint", n).In(2)("Enth_constraint").In(3)("Phase_fractions").In(4)("Equilibrium1", n);
  return r.In(5)("Equilibrium2").In(6)("Equilibrium3[1]")("Equilibrium4[1]")("Equilibrium5").In(7);
}

const std::vector<RowsCase>& RowsCases() {
  static const std::vector<RowsCase> cases{
      {Type::Lwe, "rigorous, smoothed", {{"FLASHBASIS", "SmoothEquation"}},
       [](int n) {
         return LweStart(n, true)("Rig_enth_mol_liq2[1]")("Rig_dens_mol_liq2[1]")("Rig_molweight1[1]")(
             "Rig_mole_dens_liq1")("Rig_mole_dens_liq2")("Rig_enth_mol_liq1[1]")("Rig_dens_mol_liq1[1]")(
             "Rig_klwvalues[1]");
       }},
      {Type::Lwe, "polymer", {{"POLYMERPROP", "Yes"}},
       [](int n) {
         return LweStart(n, false)("Rig_enth_mol_liq2[1]")("Rig_dens_mol_liq2[1]")("Rig_molweight1[1]")(
             "Rig_mole_dens_liq1")("Rig_mole_dens_liq2")("QV_Eqn21[1]")("QV_Eqn22[1]")("QV_Eqn23[1]");
       }},
      {Type::Lwe, "local", {{"PROPMODE", "Local"}},
       [](int n) {
         return LweStart(n, false)("Loc_lwe_par[1]")("Loc_enth_mol_liq1[1]")("Loc_dens_mass_liq1[1]")(
             "Loc_molewt_liq1[1]")("Loc_mole_dens_liq1")("Loc_enth_mol_liq2[1]")("Loc_dens_mass_liq2[1]")(
             "Loc_mole_dens_liq2")("Loc_klwvalues[1]");
       }},
      {Type::Lle, "defaults", {},
       [](int n) {
         return LleStart(n)("Loc_lle_par[1]")("Loc_lle_par[2]")("Loc_lle_par[3]")("Rig_mole_dens_liq1")(
                    "Rig_mole_dens_liq2")("Rig_molweight1[1]")("Rig_molweight2[1]")("Rig_enth_mol_liq1[1]")(
                    "Rig_dens_mol_liq1[1]")("Rig_enth_mol_liq2[1]")("Rig_dens_mol_liq2[1]")
             .Elements("Rig_kllvalues", 1, n);
       }},
      {Type::Lle, "polymer", {{"POLYMERPROP", "Yes"}},
       [](int n) {
         return LleStart(n)("QV_Eqn14")("QV_Eqn15")("Rig_mole_dens_liq1")("Rig_mole_dens_liq2")(
                    "Rig_molweight1[1]")("Rig_molweight2[1]")
             .Elements("QV_Eqn26", 1, n)("QV_Eqn27[1]")("QV_Eqn28[1]")("QV_Eqn29[1]")("QV_Eqn30[1]");
       }},
      {Type::Lle, "local, correlation", {{"PROPMODE", "Local"}, {"KLLSPEC", "KLL correlation"}},
       [](int n) {
         return LleStart(n)("Loc_lle_par[1]")("Loc_lle_par[2]")("Loc_lle_par[3]")("Loc_enth_mol_liq1[1]")(
             "Loc_dens_mass_liq1[1]")("Loc_molewt_liq1[1]")("Loc_mole_dens_liq1")("Loc_enth_mol_liq2[1]")(
             "Loc_dens_mass_liq2[1]")("Loc_molewt_liq2[1]")("Loc_mole_dens_liq2")("Poly_kllvalues", n);
       }},
      {Type::Entr, "two liquids, local", {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"PROPMODE", "Local"}},
       [](int) {
         return Rows().In(1)("Local_Property_Params_v[1]")("Local_Entropy_v[1]")("Local_Property_Params_l1[1]")(
             "Local_Entropy_l1[1]")("Local_Property_Params_l2[1]")("Local_Entropy_l2[1]")("Molar_Entropy");
       }},
      {Type::Entr, "free water", {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}},
       [](int) {
         return Rows().In(1)("Rig_entr_mol_vap[1]")("Rig_entr_mol_liq1[1]")("Rig_entr_mol_liq2[1]")(
             "Molar_Entropy");
       }},
  };
  return cases;
}

TEST(LiquidModels, RowsInOrder) {
  for (const RowsCase& c : RowsCases()) {
    for (const auto& components : {kTwo, kThree}) {
      const int n = static_cast<int>(components.size());
      SCOPED_TRACE(Describe(c.type, n, c.name, c.settings));
      Subject subject(c.type, components, kSegments);
      subject.Set(c.settings);
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      EXPECT_EQ(subject.Rows(), c.expected(n).rows);
    }
  }
}

// ---------------------------------------------------------------------------
// The calls by name: each call's outputs in order and the variables it
// reads (see CallSignature), as the argument lists give them (the water
// first of two components; EFF fixed, no entries).
struct CallCase {
  std::vector<Type> types;
  Settings settings;
  std::vector<std::pair<const char*, const char*>> calls;
};

TEST(LiquidModels, CallsReadTheirArgumentsAndWriteTheirOutputsInOrder) {
  using enum Type;
  const char* block =
      "DSID LOCK1 LOCK2 : T P X1 X2 LF1 LF2 K HL1 HL2 RHOML1 RHOML2 RHOL1 RHOL2 MWL1 MWL2";
  const std::vector<CallCase> cases{
      {{Lwe}, {},
       {{"Equilibrium3", "ZFACTOR : LF1 L1FACTOR"},
        {"Equilibrium4", "ZFACTOR : LF2 L2FACTOR"},
        {"Rig_enth_mol_liq2", "HL2 : T P"},
        {"Rig_dens_mol_liq2", "RHOL2 : T P"},
        {"Rig_molweight1", "MWL1 : X1"},
        {"Rig_enth_mol_liq1", "HL1 : T P X1"},
        {"Rig_dens_mol_liq1", "RHOL1 : T P X1"},
        {"Rig_klwvalues", "KLW : T P X1"}}},
      {{Lwe}, {{"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2}"}},
       {{"QV_Eqn21", "HL1 : T P X1 ZMOMC SFLOWC SMOMC"},
        {"QV_Eqn22", "RHOL1 : T P X1 ZMOMC SFLOWC SMOMC"},
        {"QV_Eqn23", "KLW : T P X1 ZMOMC SFLOWC SMOMC"}}},
      {{Lwe}, {{"PROPMODE", "Local"}},
       {{"Loc_lwe_par", "DSID : T P X1 LF1 LF2 KLW HL1 HL2 RHOML1 RHOML2 RHOL1 RHOL2 MWL1"},
        {"Loc_enth_mol_liq1", "HL1 : T X1 DSID"},
        {"Loc_dens_mass_liq1", "RHOML1 : T DSID"},
        {"Loc_molewt_liq1", "MWL1 : X1 DSID"},
        {"Loc_enth_mol_liq2", "HL2 : T DSID"},
        {"Loc_dens_mass_liq2", "RHOML2 : T DSID"},
        {"Loc_klwvalues", "KLW : T DSID"}}},
      {{Lle, LleExt}, {},
       {{"Equilibrium3", "ZFACTOR : LF1 L1FACTOR"},
        {"Equilibrium4", "ZFACTOR : LF2 L2FACTOR"},
        {"Loc_lle_par", block},
        {"Rig_molweight1", "MWL1 : X1"},
        {"Rig_molweight2", "MWL2 : X2"},
        {"Rig_enth_mol_liq1", "HL1 : T P X1"},
        {"Rig_dens_mol_liq1", "RHOL1 : T P X1"},
        {"Rig_enth_mol_liq2", "HL2 : T P X2"},
        {"Rig_dens_mol_liq2", "RHOL2 : T P X2"},
        {"Rig_kllvalues", "K : T P X1 X2"}}},
      // Either text of the property method takes the rigorous K call.
      {{Lle, LleExt}, {{"KLLSPEC", "Property method, rigorous"}}, {{"Rig_kllvalues", "K : T P X1 X2"}}},
      {{Lle, LleExt}, {{"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2}"}},
       {{"QV_Eqn26", "K : T P X1 ZMOMC SFLOWC SMOMC X2"},
        {"QV_Eqn27", "HL1 : T P X1 ZMOMC SFLOWC SMOMC"},
        {"QV_Eqn28", "RHOL1 : T P X1 ZMOMC SFLOWC SMOMC"},
        {"QV_Eqn29", "HL2 : T P X2 ZMOMC SFLOWC SMOMC"},
        {"QV_Eqn30", "RHOL2 : T P X2 ZMOMC SFLOWC SMOMC"}}},
      {{Lle, LleExt}, {{"PROPMODE", "Local"}},
       {{"Loc_lle_par", block},
        {"Loc_enth_mol_liq1", "HL1 : T X1 DSID"},
        {"Loc_dens_mass_liq1", "RHOML1 : T DSID"},
        {"Loc_molewt_liq1", "MWL1 : X1 DSID"},
        {"Loc_enth_mol_liq2", "HL2 : T X2 DSID"},
        {"Loc_dens_mass_liq2", "RHOML2 : T DSID"},
        {"Loc_molewt_liq2", "MWL2 : X2 DSID"},
        {"Loc_kllvalues", "K : T DSID"}}},
      {{Lle, LleExt}, {{"PROPMODE", "Local"}, {"KLLSPEC", "Property method, rigorous"}},
       {{"Rig_kllvalues", "K : T P X1 X2"}}},
      {{Entr}, {{"VALIDPHASES", "Vapor-Only"}}, {{"Rig_entr_mol_vap", "S : T P Y"}}},
      {{Entr}, {{"VALIDPHASES", "Vapor-Only"}, {"PROPMODE", "Local"}},
       {{"Local_Property_Params", "DSIDV : T P Y"}, {"Local_Entropy", "S : T P Y DSIDV"}}},
      {{Entr}, {{"VALIDPHASES", "Liquid-Only"}}, {{"Rig_entr_mol_liq", "S : T P X"}}},
      {{Entr}, {{"VALIDPHASES", "Liquid-Only"}, {"PROPMODE", "Local"}},
       {{"Local_Property_Params", "DSIDL1 : T P X"}, {"Local_Entropy", "S : T X DSIDL1"}}},
      {{Entr}, {{"VALIDPHASES", "Vapor-Liquid"}},
       {{"Rig_entr_mol_vap", "SV : T P Y"}, {"Rig_entr_mol_liq", "SL : T P X"}}},
      {{Entr}, {{"VALIDPHASES", "Vapor-Liquid"}, {"PROPMODE", "Local"}},
       {{"Local_Property_Params_v", "DSIDV : T P Y"},
        {"Local_Entropy_v", "SV : T P Y DSIDV"},
        {"Local_Property_Params_l", "DSIDL1 : T P X"},
        {"Local_Entropy_l", "SL : T X DSIDL1"}}},
      {{Entr}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}},
       {{"Rig_entr_mol_vap", "SV : T P Y"}, {"Rig_entr_mol_liq1", "SL1 : T P X1"}, {"Rig_entr_mol_liq2", "SL2 : T P"}}},
      {{Entr}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"PROPMODE", "Local"}},
       {{"Local_Property_Params_v", "DSIDV : T P Y"},
        {"Local_Entropy_v", "SV : T P Y DSIDV"},
        {"Local_Property_Params_l1", "DSIDL1 : T P X1"},
        {"Local_Entropy_l1", "SL1 : T X1 DSIDL1"},
        {"Local_Property_Params_l2", "DSIDL2 : T P"},
        {"Local_Entropy_l2", "SL2 : T DSIDL2"}}},
      {{Entr}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}},
       {{"Rig_entr_mol_vap", "SV : T P Y"},
        {"Rig_entr_mol_liq1", "SL1 : T P X1"},
        {"Rig_entr_mol_liq2", "SL2 : T P X2"}}},
      {{Entr}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"PROPMODE", "Local"}},
       {{"Local_Property_Params_v", "DSIDV : T P Y"},
        {"Local_Entropy_v", "SV : T P Y DSIDV"},
        {"Local_Property_Params_l1", "DSIDL1 : T P X1"},
        {"Local_Entropy_l1", "SL1 : T X1 DSIDL1"},
        {"Local_Property_Params_l2", "DSIDL2 : T P X2"},
        {"Local_Entropy_l2", "SL2 : T X2 DSIDL2"}}},
  };
  for (const CallCase& c : cases)
    for (Type type : c.types) {
      Subject subject(type, kTwo, kSegments);
      subject.Set(c.settings);
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      for (const auto& [stem, signature] : c.calls)
        EXPECT_EQ(brindle::testing::CallSignature(*subject.problem, stem), signature)
            << Describe(type, 2, stem, c.settings);
    }
}

// ---------------------------------------------------------------------------
// The default assignments, each target with the statement that assigned it
// last and its value ("(*)": every component), and PROPMODE forced to
// "Rigorous" by the last statement only where POLYMERPROP holds "Yes".
struct Assigned {
  const char* path;
  const char* value;
  int statement;
};

TEST(LiquidModels, DefaultAssignmentsWithTheirStatementNumbers) {
  using enum Type;
  const std::vector<Assigned> lwe{
      {"GLOBALFLASHBASIS", "Equation", 1}, {"GLOBALFLASHSMOOTHTOL", "1e-06", 2}, {"GLOBALPROPMODE", "Rigorous", 3},
      {"MWW", "18.0153", 4},              {"P_MAX", "500", 5},                   {"P_MIN", "1e-05", 6},
      {"T_MAX", "1995", 7},               {"T_MIN", "-214", 8},                  {"WATERID", "Water", 9},
      {"PROPMODE", "Rigorous", 10},       {"FLASHBASIS", "Equation", 11},        {"FLASHSMOOTHTOL", "1e-06", 12},
      {"T.LOWER", "-214", 13},            {"T.UPPER", "1995", 14},               {"P.LOWER", "1e-05", 15},
      {"P.UPPER", "500", 16},             {"X1(*)", "0.333333", 17},             {"X2(*)", "0.333333", 18},
      {"Z(*)", "0.333333", 19},           {"MWL2", "18.0153", 20},               {"EFF.SPEC", "Fixed", 21},
      {"EFF", "1", 22},                   {"POLYMERPROP", "No", 23},
  };
  const std::vector<Assigned> lle{
      {"C_TO_K", "273.15", 1},           {"GLOBALFLASHBASIS", "Equation", 2}, {"GLOBALFLASHSMOOTHTOL", "1e-06", 3},
      {"GLOBALLLSTABILITYCHECK", "On", 4}, {"GLOBALPROPMODE", "Rigorous", 5}, {"P_MAX", "500", 6},
      {"P_MIN", "1e-05", 7},             {"T_MAX", "1995", 8},                {"T_MIN", "-214", 9},
      {"PROPMODE", "Rigorous", 11},      {"FLASHBASIS", "Equation", 12},      {"FLASHSMOOTHTOL", "1e-06", 13},
      {"LLSTABILITYCHECK", "On", 14},    {"KEYCOMPS", "{}", 15},              {"T.LOWER", "-214", 17},
      {"T.UPPER", "1995", 18},           {"P.LOWER", "1e-05", 19},            {"P.UPPER", "500", 20},
      {"X1(*)", "0.333333", 21},         {"X2(*)", "0.333333", 22},           {"Z(*)", "0.333333", 23},
      {"EFF(*).SPEC", "Fixed", 24},      {"EFF(*)", "1", 25},                 {"KLL_A(*).SPEC", "Fixed", 26},
      {"KLL_B(*).SPEC", "Fixed", 27},    {"KLL_C(*).SPEC", "Fixed", 28},      {"KLL_D(*).SPEC", "Fixed", 29},
      {"MWC(*).SPEC", "Fixed", 30},      {"VLSTDC(*).SPEC", "Fixed", 31},     {"POLYMERPROP", "No", 32},
  };
  const std::vector<Assigned> entr{
      {"GLOBALPROPMODE", "Rigorous", 1}, {"P_MAX", "500", 2},        {"P_MIN", "1e-05", 3},  {"T_MAX", "1995", 4},
      {"T_MIN", "-214", 5},              {"PROPMODE", "Rigorous", 6}, {"T.LOWER", "-214", 7}, {"T.UPPER", "1995", 8},
      {"P.LOWER", "1e-05", 9},           {"P.UPPER", "500", 10},     {"Y(*)", "0.333333", 11}, {"X(*)", "0.333333", 12},
      {"X1(*)", "0.333333", 13},         {"X2(*)", "0.333333", 14},
  };
  // The statement that forces the rigorous mode of a polymer phase.
  const std::vector<std::tuple<Type, const std::vector<Assigned>*, int>> types{
      {Lwe, &lwe, 24}, {Lle, &lle, 33}, {LleExt, &lle, 33}, {Entr, &entr, 0}};
  for (const auto& [type, assigned, forced] : types) {
    SCOPED_TRACE(NameOf(type));
    Subject subject(type, kThree);
    if (type == Entr) subject.Set({{"VALIDPHASES", "Vapor-Liquid-Liquid"}});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    for (const Assigned& a : *assigned)
      brindle::testing::ExpectAssignedBy(*subject.problem, a.path, kThree, a.statement, a.value,
                                         [&](const std::string& p) { return subject.Path(p); });
    if (forced == 0) continue;
    std::string error;
    ASSERT_TRUE(subject.problem->SetValue("GLOBALPROPMODE", "Local", &error)) << error;
    for (const char* polymer : {"yes", "No", "Maybe"}) {
      SCOPED_TRACE(std::string("POLYMERPROP ") + polymer);
      subject.Set({{"POLYMERPROP", polymer}});
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      const bool yes = polymer[0] == 'y';
      brindle::testing::ExpectAssignedBy(*subject.problem, "PROPMODE", kThree, yes ? forced : type == Lwe ? 10 : 11,
                                         yes ? "Rigorous" : "Local",
                                         [&](const std::string& p) { return subject.Path(p); });
    }
    ASSERT_TRUE(subject.problem->SetValue("GLOBALPROPMODE", "Rigorous", &error)) << error;
  }
}

// The liquid each local property call of the liquid-liquid models reads.
TEST(LiquidModels, LocalCallsTakeTheirLiquidsAsConstants) {
  using brindle::testing::ConstantArguments;
  for (Type type : {Type::Lle, Type::LleExt}) {
    SCOPED_TRACE(NameOf(type));
    Subject subject(type, kTwo);
    subject.Set({{"PROPMODE", "Local"}});
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    const QV_ModelType& m = *subject.model;
    EXPECT_EQ(ConstantArguments<QVProc_PENTH_MOL_LIQL>(m, "Loc_enth_mol_liq1"), "i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PENTH_MOL_LIQL>(m, "Loc_enth_mol_liq2"), "i2 ");
    EXPECT_EQ(ConstantArguments<QVProc_PDENS_MASS_LIQL>(m, "Loc_dens_mass_liq1"), "i1 ");
    EXPECT_EQ(ConstantArguments<QVProc_PDENS_MASS_LIQL>(m, "Loc_dens_mass_liq2"), "i2 ");
  }
  Subject lwe(Type::Lwe, kTwo);
  lwe.Set({{"PROPMODE", "Local"}});
  ASSERT_EQ(lwe.problem->Build(), 0) << lwe.problem->Error();
  EXPECT_EQ(ConstantArguments<QVProc_PENTH_MOL_LIQL>(*lwe.model, "Loc_enth_mol_liq1"), "i1 ");
  EXPECT_EQ(ConstantArguments<QVProc_PDENS_MASS_LIQL>(*lwe.model, "Loc_dens_mass_liq1"), "i1 ");
}

// ---------------------------------------------------------------------------
// Prefix trees of the explicit equations (codes: 19 +, 20 -, 21 *, 22 /,
// 35 sqrt, 36 exp, 37 ln, 40 square, 44 ... 0 a sum, 1 a lone operand),
// the water first of two components.
TEST(LiquidModels, PrefixTreesOfTheExplicitEquations) {
  using enum Type;
  const char* mass =
      "20 21 21 X2(WATER) MWC(WATER) 21 44 21 X1(WATER) MWC(WATER) 21 X1(BENZENE) MWC(BENZENE) 0 19 i1 LOCK2 "
      "21 21 19 i1 LOCK1 EFF(WATER) 21 21 K(WATER) X1(WATER) 21 MWC(WATER) 44 21 X2(WATER) MWC(WATER) "
      "21 X2(BENZENE) MWC(BENZENE) 0 ";
  const std::vector<brindle::testing::TreeCase<Type>> cases{
      {Lwe, {}, "QV_Eqn1", "20 MWW MWL2 "},
      {Lwe, {}, "Comp_constraint", "20 Z(WATER) 19 21 LF1 X1(WATER) 21 LF2 X2(WATER) "},
      {Lwe, {}, "Enth_constraint", "20 H 19 21 LF1 HL1 21 LF2 HL2 "},
      {Lwe, {}, "Phase_fractions", "20 r1 19 LF1 LF2 "},
      {Lwe, {}, "Equilibrium1", "20 X2(WATER) 21 21 KLW EFF X1(WATER) "},
      {Lwe, {}, "Equilibrium2", "20 19 L1FACTOR 44 X1(WATER) X1(BENZENE) 0 19 L2FACTOR 44 X2(WATER) X2(BENZENE) 0 "},
      {Lwe, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium4",
       "20 L2FACTOR 21 r0.5 19 20 L2FACTOR LF2 35 19 40 20 L2FACTOR LF2 FLASHSMOOTHTOL "},
      {Lwe, {}, "Equilibrium5", "19 r-1 ZFACTOR "},
      {Lwe, {}, "FW_constraint", "1 X2(BENZENE) "},
      {Lwe, {}, "Rig_mole_dens_liq1", "20 22 21 r0.05 RHOML1 MWL1 21 r0.05 RHOL1 "},
      {Lwe, {}, "Rig_mole_dens_liq2", "20 22 21 r0.05 RHOML2 MWW 21 r0.05 RHOL2 "},
      {Lwe, {{"PROPMODE", "Local"}}, "Loc_mole_dens_liq1", "20 22 21 r0.05 RHOML1 MWL1 21 r0.05 RHOL1 "},
      {Lwe, {{"PROPMODE", "Local"}}, "Loc_mole_dens_liq2", "20 22 21 r0.05 RHOML2 MWW 21 r0.05 RHOL2 "},
      {Lle, {}, "Comp_constraint", "20 Z(WATER) 19 21 LF1 X1(WATER) 21 LF2 X2(WATER) "},
      {Lle, {}, "Enth_constraint", "20 H 19 21 LF1 HL1 21 LF2 HL2 "},
      {Lle, {}, "Phase_fractions", "20 r1 19 LF1 LF2 "},
      {Lle, {}, "Equilibrium1", "20 21 X2(WATER) 19 i1 LOCK2 21 21 19 i1 LOCK1 EFF(WATER) 21 K(WATER) X1(WATER) "},
      {Lle, {{"KLLBASIS", "Mass"}}, "Equilibrium1", mass},
      {Lle, {}, "Equilibrium2", "20 19 L1FACTOR 44 X1(WATER) X1(BENZENE) 0 19 L2FACTOR 44 X2(WATER) X2(BENZENE) 0 "},
      {Lle, {{"FLASHBASIS", "SmoothEquation"}}, "Equilibrium3",
       "20 L1FACTOR 21 r0.5 19 20 L1FACTOR LF1 35 19 40 20 L1FACTOR LF1 FLASHSMOOTHTOL "},
      {Lle, {}, "Equilibrium5", "19 r-1 ZFACTOR "},
      {Lle, {{"LLSTABILITYCHECK", "Off"}}, "QV_Eqn14", "1 LOCK1 "},
      {Lle, {{"LLSTABILITYCHECK", "Off"}}, "QV_Eqn15", "1 LOCK2 "},
      {Lle, {}, "Rig_mole_dens_liq2", "20 22 21 r0.05 RHOML2 MWL2 21 r0.05 RHOL2 "},
      {Lle, {{"PROPMODE", "Local"}}, "Loc_mole_dens_liq1", "20 22 21 r0.05 RHOML1 MWL1 21 r0.05 RHOL1 "},
      {Lle, {{"PROPMODE", "Local"}}, "Loc_mole_dens_liq2", "20 22 21 r0.05 RHOML2 MWL2 21 r0.05 RHOL2 "},
      {Lle, {{"KLLSPEC", "KLL correlation"}}, "Poly_kllvalues",
       "20 K(WATER) 36 19 19 KLL_A(WATER) 22 KLL_B(WATER) 19 T C_TO_K 19 21 KLL_C(WATER) 37 19 T C_TO_K "
       "21 KLL_D(WATER) 19 T C_TO_K "},
      {LleExt, {}, "Comp_constraint", "20 LLE.Z(WATER) 19 21 LF1 X1(WATER) 21 LF2 X2(WATER) "},
      {LleExt, {}, "Rig_mole_dens_liq1", "20 22 21 r0.05 LLE.RHOML1 LLE.MWL1 21 r0.05 LLE.RHOL1 "},
      {Entr, {{"VALIDPHASES", "Vapor-Liquid"}}, "Molar_Entropy", "20 S 19 21 VF SV 21 LF SL "},
      {Entr, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}, "Molar_Entropy",
       "20 S 19 19 21 VF SV 21 LF1 SL1 21 LF2 SL2 "},
      {Entr, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, "Molar_Entropy", "20 S 19 19 21 VF SV 21 LF1 SL1 21 LF2 SL2 "},
  };
  brindle::testing::ExpectTrees<Type>(cases, [](const brindle::testing::TreeCase<Type>& c) {
    Subject subject(c.type, kTwo);
    subject.Set(c.settings);
    if (subject.problem->Build() != 0) return "no set-up: " + subject.problem->Error();
    return subject.TreeOf(c.label);
  });
}

// ---------------------------------------------------------------------------
// Values by hand: a row's residual and its entries in order, each with the
// path of its term (a global's name for a global).
struct HandCase {
  Type type;
  const char* name;
  Settings settings;
  std::vector<std::pair<const char*, double>> values;
  const char* label;
  int occurrence;
  double residual;
  std::vector<std::pair<const char*, double>> entries;
};

const std::vector<HandCase>& HandCases() {
  static const std::vector<HandCase> cases{
      // a = L1FACTOR - LF1 = 0: the square root is sqrt(1e-6) = 1e-3, and
      // its entry -0.5 / (2 * 1e-3) = -250.
      {Type::Lwe, "smoothed factor at L1FACTOR = LF1", {{"FLASHBASIS", "SmoothEquation"}},
       {{"L1FACTOR", 0.3}, {"LF1", 0.3}}, "Equilibrium3", 0, 0.3 - 0.0005,
       {{"L1FACTOR", 1}, {"L1FACTOR", -0.5}, {"LF1", 0.5}, {"L1FACTOR", 0}, {"LF1", 0}, {"FLASHSMOOTHTOL", -250}}},
      {Type::Lwe, "water distribution", {},
       {{"EFF", 1.0}, {"KLW", 2.0}, {"X1(WATER)", 0.4}, {"X2(WATER)", 1.0}}, "Equilibrium1", 0, 0.2,
       {{"X2(WATER)", 1}, {"KLW", -0.4}, {"EFF", -0.8}, {"X1(WATER)", -2}}},
      {Type::Lwe, "molar weight of the free water", {}, {{"MWL2", 18.0}}, "QV_Eqn1", 0, 18.01528 - 18.0,
       {{"MWW", 1}, {"MWL2", -1}}},
      {Type::Lwe, "free water without benzene", {}, {{"X2(BENZENE)", 0.25}}, "FW_constraint", 0, 0.25,
       {{"X2(BENZENE)", 1}}},
      {Type::Lle, "mass balance of benzene", {},
       {{"Z(BENZENE)", 0.5}, {"LF1", 0.3}, {"X1(BENZENE)", 0.2}, {"LF2", 0.7}, {"X2(BENZENE)", 0.6}},
       "Comp_constraint", 1, 0.5 - (0.3 * 0.2 + 0.7 * 0.6),
       {{"Z(BENZENE)", 1}, {"LF1", -0.2}, {"X1(BENZENE)", -0.3}, {"LF2", -0.6}, {"X2(BENZENE)", -0.7}}},
      // (1 + LOCK2) X2 - (1 + LOCK1) EFF K X1.
      {Type::Lle, "mole-basis equilibrium", {{"LLSTABILITYCHECK", "Off"}},
       {{"X2(WATER)", 0.9}, {"LOCK2", 0.5}, {"LOCK1", 1.0}, {"K(WATER)", 3.0}, {"X1(WATER)", 0.1}},
       "Equilibrium1", 0, 1.5 * 0.9 - 2.0 * 3.0 * 0.1,
       {{"X2(WATER)", 1.5}, {"LOCK2", 0.9}, {"LOCK1", -0.3}, {"EFF(WATER)", -0.6}, {"K(WATER)", -0.2},
        {"X1(WATER)", -6.0}}},
      // Tk = 300: K - exp(A + B / Tk + C ln Tk + D Tk) with A = ln 2, B = C =
      // D = 0; E = 2.
      {Type::Lle, "correlation", {{"KLLSPEC", "KLL correlation"}},
       {{"T", 300.0 - 273.15}, {"K(BENZENE)", 3.0}, {"KLL_A(BENZENE)", std::log(2.0)}, {"KLL_B(BENZENE)", 0.0},
        {"KLL_C(BENZENE)", 0.0}, {"KLL_D(BENZENE)", 0.0}},
       "Poly_kllvalues", 1, 1.0,
       {{"K(BENZENE)", 1}, {"KLL_A(BENZENE)", -2}, {"KLL_B(BENZENE)", -2.0 / 300}, {"T", 0}, {"C_TO_K", 0},
        {"KLL_C(BENZENE)", -2 * std::log(300.0)}, {"T", 0}, {"C_TO_K", 0}, {"KLL_D(BENZENE)", -600}, {"T", 0},
        {"C_TO_K", 0}}},
      {Type::Entr, "two-phase entropy", {{"VALIDPHASES", "Vapor-Liquid"}},
       {{"S", 10.0}, {"VF", 0.25}, {"SV", 20.0}, {"LF", 0.75}, {"SL", 8.0}}, "Molar_Entropy", 0, -1.0,
       {{"S", 1}, {"VF", -20}, {"SV", -0.25}, {"LF", -8}, {"SL", -0.75}}},
  };
  return cases;
}

TEST(LiquidModels, ExplicitEquationsGiveTheValuesWorkedOutByHand) {
  for (const HandCase& c : HandCases()) {
    std::vector<Type> types{c.type};
    if (c.type == Type::Lle) types.push_back(Type::LleExt);
    for (Type type : types) {
      SCOPED_TRACE(Describe(type, 2, c.name, c.settings));
      Subject subject(type, kTwo);
      subject.Set(c.settings);
      ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
      for (const auto& [member, value] : c.values) subject.Value(member, value);
      hlx::Problem& problem = *subject.problem;
      std::vector<double> r, j;
      ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
      ASSERT_TRUE(problem.Jacobian(j)) << problem.Error();
      int row = -1, occurrence = c.occurrence;
      for (std::size_t i = 0; i < problem.Rows().size() && row < 0; ++i)
        if (problem.Rows()[i].label == c.label && occurrence-- == 0) row = static_cast<int>(i);
      ASSERT_GE(row, 0) << c.label;
      EXPECT_NEAR(r[static_cast<std::size_t>(row)], c.residual, 1e-12);
      std::vector<std::pair<std::string, double>> entries;
      for (std::size_t k = 0; k < problem.Pattern().size(); ++k)
        if (problem.Pattern()[k].row == row) entries.emplace_back(problem.EntryName(k), j[k]);
      ASSERT_EQ(entries.size(), c.entries.size());
      for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::string name = c.entries[k].first;
        const bool global = name == "MWW" || name == "C_TO_K";
        EXPECT_EQ(entries[k].first, global ? name : subject.Path(name)) << k;
        EXPECT_NEAR(entries[k].second, c.entries[k].second, 1e-9) << k;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Every structure's Jacobian against central differences, at a state of
// two liquids. Local structures keep their parameter blocks as fitted and
// their handles unperturbed.
struct Structure {
  Type type;
  const char* name;
  Settings settings;
  // The handles of the local blocks, each with the row its block writes.
  std::vector<std::pair<std::string, std::string>> handles = {};
};
void PrintTo(const Structure& s, std::ostream* os) { *os << NameOf(s.type) << " " << s.name; }

const std::vector<std::pair<std::string, std::string>> kThreeBlocks{{"DSIDV", "Local_Property_Params_v[1]"},
                                                                   {"DSIDL1", "Local_Property_Params_l1[1]"},
                                                                   {"DSIDL2", "Local_Property_Params_l2[1]"}};
const Structure kStructures[] = {
    {Type::Lwe, "Equation", {}},
    {Type::Lwe, "Smooth", {{"FLASHBASIS", "SmoothEquation"}}},
    {Type::Lwe, "Local", {{"PROPMODE", "Local"}}, {{"DSID", "Loc_lwe_par[1]"}}},
    {Type::Lwe, "Polymer", {{"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2}"}}},
    {Type::Lle, "Defaults", {}, {{"DSID", "Loc_lle_par[1]"}}},
    {Type::Lle, "Smooth", {{"FLASHBASIS", "SmoothEquation"}, {"LLSTABILITYCHECK", "Off"}}},
    {Type::Lle, "Mass", {{"KLLBASIS", "Mass"}, {"LLSTABILITYCHECK", "Off"}}},
    {Type::Lle, "StdVol", {{"KLLBASIS", "StdVol"}, {"LLSTABILITYCHECK", "Off"}}},
    {Type::Lle, "Correlation", {{"KLLSPEC", "KLL correlation"}, {"LLSTABILITYCHECK", "Off"}}},
    {Type::Lle, "Local", {{"PROPMODE", "Local"}}, {{"DSID", "Loc_lle_par[1]"}}},
    {Type::Lle, "LocalRigorousK", {{"PROPMODE", "Local"}, {"KLLSPEC", "Property method, rigorous"}},
     {{"DSID", "Loc_lle_par[1]"}}},
    {Type::Lle, "Polymer", {{"POLYMERPROP", "Yes"}, {"KLLSPEC", "KLL correlation"}, {"SEGMENTS", "{S1,S2}"}}},
    {Type::LleExt, "Mass", {{"KLLBASIS", "Mass"}, {"KLLSPEC", "KLL correlation"}, {"LLSTABILITYCHECK", "Off"}}},
    {Type::Entr, "VaporOnly", {{"VALIDPHASES", "Vapor-Only"}}},
    {Type::Entr, "LiquidOnlyLocal", {{"VALIDPHASES", "Liquid-Only"}, {"PROPMODE", "Local"}},
     {{"DSIDL1", "Local_Property_Params[1]"}}},
    {Type::Entr, "VaporLiquidLocal", {{"VALIDPHASES", "Vapor-Liquid"}, {"PROPMODE", "Local"}},
     {{"DSIDV", "Local_Property_Params_v[1]"}, {"DSIDL1", "Local_Property_Params_l[1]"}}},
    {Type::Entr, "FreeWater", {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}},
    {Type::Entr, "FreeWaterLocal", {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"PROPMODE", "Local"}}, kThreeBlocks},
    {Type::Entr, "TwoLiquidsLocal", {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"PROPMODE", "Local"}}, kThreeBlocks},
};

// A state of two liquids, a water-rich and a water-poor one, at 25 C; its
// fractions kept clear of 0, where the check's points (which move every
// value by up to 0.02) would make them negative.
void TwoLiquids(Subject& s, const std::vector<std::string>& components) {
  s.Value("T", 25.0);
  s.Value("P", 1.01325);
  const std::size_t n = components.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string c = "(" + components[i] + ")";
    const bool water = i == 0;
    const double x1 = water ? 0.2 : 0.8 / static_cast<double>(n - 1);
    const double x2 = water ? 0.85 : 0.15 / static_cast<double>(n - 1);
    for (const char* x : {"X1", "X2", "Z"}) {
      if (s.type == Type::Entr && std::string(x) == "Z") continue;
      if (s.type == Type::Lwe && std::string(x) == "X2") continue;
      s.Value(x + c, std::string(x) == "X1" ? x1 : std::string(x) == "X2" ? x2 : 0.5 * (x1 + x2));
    }
    if (s.type == Type::Entr) {
      s.Value("X" + c, x1);
      s.Value("Y" + c, water ? 0.3 : 0.7 / static_cast<double>(n - 1));
    } else if (s.type != Type::Lwe) {
      s.Value("K" + c, x2 / x1);
      s.Value("MWC" + c, water ? 18.0 : 80.0);
      s.Value("VLSTDC" + c, water ? 0.018 : 0.09);
      s.Value("KLL_A" + c, water ? 4.0 : -4.0);
      s.Value("KLL_B" + c, water ? 100.0 : -100.0);
      s.Value("KLL_C" + c, 0.01);
      s.Value("KLL_D" + c, 0.001);
    }
  }
  if (s.type == Type::Lwe) {
    s.Value("X2(WATER)", 1.0);
    for (std::size_t i = 1; i < n; ++i) s.Value("X2(" + components[i] + ")", 0.0);
  }
  for (const char* f : {"LF1", "LF2"}) s.Value(f, 0.5);
  if (s.type == Type::Entr) {
    for (const char* f : {"VF", "LF"}) s.Value(f, 0.5);
    s.Value("LF1", 0.3);
    s.Value("LF2", 0.2);
  } else {
    s.Value("ZFACTOR", 1.0);
  }
}

// Gives each handle the value its block call computes, so that the local
// calls after it find their block.
void SettleHandles(Subject& s, const std::vector<std::pair<std::string, std::string>>& handles) {
  hlx::Problem& problem = *s.problem;
  for (int round = 0; round < 4; ++round) {
    std::vector<double> r;
    const bool evaluated = problem.Residuals(r);
    if (r.size() != problem.Rows().size()) break;
    for (const auto& [handle, label] : handles)
      for (std::size_t row = 0; row < problem.Rows().size(); ++row)
        if (problem.Rows()[row].label == label) s.Value(handle, s.Get(handle) - r[row]);
    if (evaluated) return;
  }
  ADD_FAILURE() << "the handles did not settle: " << problem.Error();
}

class LiquidStructures : public ::testing::TestWithParam<Structure> {};

TEST_P(LiquidStructures, JacobianAgreesWithCentralDifferences) {
  const Structure& st = GetParam();
  for (const auto& components : {kTwo, kThree}) {
    SCOPED_TRACE(std::to_string(components.size()) + " components");
    Subject subject(st.type, components, kSegments);
    subject.Set(st.settings);
    ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    TwoLiquids(subject, components);
    if (subject.problem->Find(subject.Path("SFLOWC(S1)")) != nullptr) {
      for (const std::string& seg : kSegments) subject.Value("SFLOWC(" + seg + ")", 1.0);
      subject.Value("ZMOMC", 1.0);
    }
    brindle::testing::CheckOptions options;
    options.spread = 0.02;
    options.tolerance = 1e-4;
    std::optional<HeldBlocks> held;
    if (!st.handles.empty()) {
      SettleHandles(subject, st.handles);
      for (const auto& h : st.handles) options.held.push_back(subject.Path(h.first));
      held.emplace();
    }
    brindle::testing::CheckEquations(*subject.problem, options);
  }
}

INSTANTIATE_TEST_SUITE_P(LiquidModels, LiquidStructures, ::testing::ValuesIn(kStructures),
                         [](const auto& info) {
                           return std::string(NameOf(info.param.type)).substr(6) + info.param.name;
                         });

// ---------------------------------------------------------------------------
// The model on external state states on the enclosing model's variables
// exactly what the model on its own state states on its own: the same
// residuals and Jacobian values, in the same order.
TEST(LiquidModels, TheModelOnExternalStateEvaluatesAsTheModelOnItsOwn) {
  for (const Settings& settings :
       {Settings{}, Settings{{"KLLBASIS", "StdVol"}, {"FLASHBASIS", "SmoothEquation"}, {"KLLSPEC", "KLL correlation"}}}) {
    Subject own(Type::Lle, kThree), ext(Type::LleExt, kThree);
    std::vector<double> r[2], j[2];
    int k = 0;
    for (Subject* s : {&own, &ext}) {
      s->Set(settings);
      ASSERT_EQ(s->problem->Build(), 0) << s->problem->Error();
      TwoLiquids(*s, kThree);
      EXPECT_TRUE(s->problem->Residuals(r[k])) << s->problem->Error();
      EXPECT_TRUE(s->problem->Jacobian(j[k])) << s->problem->Error();
      ++k;
    }
    EXPECT_EQ(own.Rows(), ext.Rows());
    EXPECT_EQ(r[0], r[1]);
    EXPECT_EQ(j[0], j[1]);
  }
}

// ---------------------------------------------------------------------------
// Set-ups that are refused with a message instead of building a model
// without its equations, or with equations on elements that do not exist.
TEST(LiquidModels, SetUpsThatWouldLoseEquationsAreRefusedWithAMessage) {
  struct Case {
    Type type;
    std::vector<std::string> components;
    Settings settings;
    std::string message;
  };
  const Case cases[] = {
      {Type::Lwe, {"BENZENE", "TOLUENE"}, {},
       "PROPS_LWE: WATERID \"Water\" names no component of the component list ({\"BENZENE\", \"TOLUENE\"})"},
      {Type::Lwe, kTwo, {{"WATERID", "H2O"}},
       "PROPS_LWE: WATERID \"H2O\" names no component of the component list ({\"WATER\", \"BENZENE\"})"},
      {Type::Lle, kTwo, {{"KLLBASIS", "Weight"}},
       "PROPS_LLE: KLLBASIS \"Weight\" is none of \"Mole\", \"Mass\", \"StdVol\"; the model would have no "
       "equations for it"},
      {Type::LleExt, kTwo, {{"KLLBASIS", ""}},
       "PROPS_LLE_EXT: KLLBASIS \"\" is none of \"Mole\", \"Mass\", \"StdVol\"; the model would have no equations "
       "for it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    brindle::testing::PrintedMessages printed;
    Subject subject(c.type, c.components);
    // The globals exist once a build has linked them.
    if (c.settings.size() == 1 && c.settings[0].first == "WATERID") subject.problem->Build();
    subject.Set(c.settings);
    EXPECT_EQ(subject.problem->Build(), -1);
    EXPECT_NE(subject.problem->Error().find("SetUpEquations"), std::string::npos) << subject.problem->Error();
    std::string text = printed.text;
    std::erase(text, '\n');
    EXPECT_NE(text.find(c.message), std::string::npos) << printed.text;
  }
  // The water is found ignoring case.
  Subject lower(Type::Lwe, kTwo);
  lower.problem->Build();
  lower.Set({{"WATERID", "wAtEr"}});
  EXPECT_EQ(lower.problem->Build(), 0) << lower.problem->Error();
}

// The mixture entropy's phase set is none of its five (none given, or
// another): the model selects no statement, has no equations and says
// nothing.
TEST(LiquidModels, TheMixtureEntropyOfNoKnownPhaseSetHasNoEquations) {
  for (const char* phases : {"", "Vapor-Solid"}) {
    SCOPED_TRACE(phases);
    brindle::testing::PrintedMessages printed;
    Subject subject(Type::Entr, kTwo);
    subject.Set({{"VALIDPHASES", phases}});
    EXPECT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
    EXPECT_EQ(subject.problem->EquationCount(), 0);
    EXPECT_EQ(printed.text, "");
  }
}

// A zero molar weight of water and an absolute temperature (T + C_TO_K)
// not above zero are failed evaluations that name the equation, never a
// value written on.
TEST(LiquidModels, AZeroMolarWeightOrAnAbsoluteTemperatureNotAboveZeroFailsTheEvaluation) {
  Subject lwe(Type::Lwe, kTwo);
  ASSERT_EQ(lwe.problem->Build(), 0);
  ASSERT_TRUE(lwe.problem->SetValue("MWW", "0", nullptr));
  ASSERT_EQ(lwe.problem->Build(), 0);
  std::vector<double> r;
  EXPECT_FALSE(lwe.problem->Residuals(r));
  EXPECT_NE(lwe.problem->Error().find("Rig_mole_dens_liq2"), std::string::npos) << lwe.problem->Error();

  Subject lle(Type::Lle, kTwo);
  lle.Set({{"KLLSPEC", "KLL correlation"}, {"LLSTABILITYCHECK", "Off"}});
  ASSERT_EQ(lle.problem->Build(), 0) << lle.problem->Error();
  lle.Value("T", 25.0);
  ASSERT_TRUE(lle.problem->SetValue("C_TO_K", "-30", nullptr));
  ASSERT_EQ(lle.problem->Build(), 0) << lle.problem->Error();
  EXPECT_FALSE(lle.problem->Residuals(r));
  EXPECT_NE(lle.problem->Error().find("Poly_kllvalues"), std::string::npos) << lle.problem->Error();
}

// The key components reach the liquid-liquid block as the array over "0"
// and KEYCOMPS, each element holding its component's name by the time the
// block reads it.
TEST(LiquidModels, TheKeyComponentsAreFilledBeforeTheBlockReadsThem) {
  for (Type type : {Type::Lle, Type::LleExt}) {
    SCOPED_TRACE(NameOf(type));
    Subject s(type, kThree);
    s.Set({{"KEYCOMPS", "{BENZENE,TOLUENE}"}, {"LIQIDMETHOD", "Key components"}});
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    for (const char* key : {"BENZENE", "TOLUENE"}) {
      auto* element = dynamic_cast<QV_STRINGPARAMETER*>(s.problem->Find(s.Path(std::string("KEYCOMPSA(") + key + ")")));
      ASSERT_NE(element, nullptr) << key;
      EXPECT_STREQ(element->String(), key);
    }
    EXPECT_NE(s.problem->Find(s.Path("KEYCOMPSA(0)")), nullptr);
    TwoLiquids(s, kThree);
    std::vector<double> r;
    EXPECT_TRUE(s.problem->Residuals(r)) << s.problem->Error();
  }
}

// A call whose registered object the host does not hand back fails the
// walk: the rows after it never move into the call's place.
TEST(LiquidModels, ACallWithoutItsObjectFailsTheEvaluation) {
  Subject s(Type::Lwe, kTwo);
  ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
  std::vector<double> r, j;
  ASSERT_TRUE(s.problem->Residuals(r)) << s.problem->Error();
  ASSERT_TRUE(s.problem->Jacobian(j)) << s.problem->Error();
  // At a position where no call was registered, and with the host's cursor
  // of calls past the last one.
  std::vector<double> out(1000, 0.0);
  EXPECT_EQ(s.model->Residuals(out.data(), 0, 500), brindle::st::kMissingProcedure);
  EXPECT_EQ(s.model->Jacobian(out.data(), 0, 0), brindle::st::kMissingProcedure);
}

// ---------------------------------------------------------------------------
// The liquid-liquid split of water and benzene at 25 C, solved by Newton's
// method from a start away from it, is the property system's own
// three-phase flash (the full liquid split; no vapour at this pressure),
// with the denser, water-rich liquid as liquid 2.
TEST(LiquidModels, TheLiquidSplitOfWaterAndBenzeneIsThePropertySystemsSplit) {
  const std::vector<double> z{0.5, 0.5};
  propsys::System system;
  ASSERT_EQ(propsys::System::make(kTwo, system), propsys::Status::ok);
  propsys::Flash3 f;
  ASSERT_EQ(system.flash3(propsys::Spec::tp, 25.0, 1.01325, z, propsys::Rigor::full, propsys::LiquidId::density, {},
                          f, false),
            propsys::Status::ok);
  ASSERT_EQ(f.vf, 0.0);
  ASSERT_GT(f.lf2, 0.0);
  ASSERT_GT(f.x2[0], f.x1[0]) << "liquid 2 is the water-rich one";

  // With the stability block (its locks 0 while both liquids stand) and
  // with the locks held at 0 by equations.
  for (const Settings& settings : {Settings{}, Settings{{"LLSTABILITYCHECK", "Off"}}})
  for (Type type : {Type::Lle, Type::LleExt}) {
    SCOPED_TRACE(Describe(type, 2, "split", settings));
    Subject s(type, kTwo);
    s.Set(settings);
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    s.Set({{"T.SPEC", "Fixed"}, {"P.SPEC", "Fixed"}, {"Z(WATER).SPEC", "Fixed"}, {"Z(BENZENE).SPEC", "Fixed"}});
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    s.Value("T", 25.0);
    s.Value("P", 1.01325);
    s.Value("Z(WATER)", z[0]);
    s.Value("Z(BENZENE)", z[1]);
    // Away from the answer: fractions by a tenth, compositions by a few
    // hundredths.
    s.Value("LF2", f.lf2 + 0.1);
    s.Value("LF1", 1.0 - f.lf2 - 0.1);
    s.Value("X1(WATER)", f.x1[0] + 0.02);
    s.Value("X1(BENZENE)", f.x1[1] - 0.02);
    s.Value("X2(WATER)", f.x2[0] - 0.03);
    s.Value("X2(BENZENE)", f.x2[1] + 0.03);
    s.Value("K(WATER)", 0.8 * f.x2[0] / f.x1[0]);
    s.Value("K(BENZENE)", 1.2 * f.x2[1] / f.x1[1]);
    s.Value("ZFACTOR", 1.0);
    const hlx::SolveReport report = hlx::Solve(*s.problem);
    ASSERT_TRUE(report.square) << report.message;
    ASSERT_TRUE(report.converged) << report.message;
    EXPECT_NEAR(s.Get("LF2"), f.lf2, 1e-8);
    EXPECT_NEAR(s.Get("LF1"), 1.0 - f.lf2, 1e-8);
    for (std::size_t i = 0; i < kTwo.size(); ++i) {
      EXPECT_NEAR(s.Get("X1(" + kTwo[i] + ")"), f.x1[i], 1e-8) << kTwo[i];
      EXPECT_NEAR(s.Get("X2(" + kTwo[i] + ")"), f.x2[i], 1e-8) << kTwo[i];
    }
    EXPECT_NEAR(s.Get("HL1"), f.hl1, 1e-8);
    EXPECT_NEAR(s.Get("HL2"), f.hl2, 1e-8);
  }
}

// ---------------------------------------------------------------------------
// The liquid beside free water from the model's own equal fractions: at
// liquid 1 half water the water's activity makes X2(WATER) = KLW X1(WATER)
// fold back (X1 KLW falls towards 1 again only near pure water), so
// Newton's method alone ends with X2(WATER) held at 1. The solve reaches
// the water-poor liquid 1, where X1(WATER) KLW = 1 (X2 is pure water), with
// both phases holding the overall amounts, on either flash basis and for
// water beside benzene and beside toluene.
TEST(LiquidModels, TheLiquidBesideFreeWaterSolvesFromTheDefaults) {
  const Settings bases[] = {{}, {{"FLASHBASIS", "SmoothEquation"}}};
  for (const std::string other : {"BENZENE", "TOLUENE"})
  for (const Settings& settings : bases) {
    SCOPED_TRACE(Describe(Type::Lwe, 2, other.c_str(), settings));
    Subject s(Type::Lwe, {"WATER", other});
    s.Set(settings);
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    s.Set({{"T.SPEC", "Fixed"}, {"P.SPEC", "Fixed"}, {"Z(WATER).SPEC", "Fixed"}, {"Z(" + other + ").SPEC", "Fixed"}});
    ASSERT_EQ(s.problem->Build(), 0) << s.problem->Error();
    s.Value("T", 50.0);
    s.Value("P", 1.01325);
    const hlx::SolveReport report = hlx::Solve(*s.problem);
    ASSERT_TRUE(report.square) << report.message;
    ASSERT_TRUE(report.converged) << report.message;
    const double x1w = s.Get("X1(WATER)");
    EXPECT_GT(x1w, 0.0);
    EXPECT_LT(x1w, 0.01) << "liquid 1 is the water-poor one";
    EXPECT_NEAR(s.Get("X2(WATER)"), 1.0, 1e-8);
    EXPECT_NEAR(s.Get("KLW") * x1w, 1.0, 1e-8);
    EXPECT_NEAR(s.Get("LF1") * s.Get("X1(" + other + ")"), 0.5, 1e-8);
    EXPECT_NEAR(s.Get("LF1") + s.Get("LF2"), 1.0, 1e-8);
  }
}

}  // namespace
