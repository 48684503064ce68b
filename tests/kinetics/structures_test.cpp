// The reaction data structures: their defaults and index sets after the
// host's passes, which instances a structure reference accepts, and how a
// model follows a reference to a global structure by name.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/structure_refs.h"
#include "hlxexp/session.h"
#include "hlxexp/structure.h"
#include "kinetics/structures.h"
#include "types/variables/variable_types.h"

namespace {

// A structure as the top of a problem, built; the problem owns it.
template <class T>
struct Built {
  // The order of these members matters: members are initialised as declared, and problem is built
  // from s. Were problem declared first, it would be handed a pointer not yet set.
  T* s = brindle::NewInstance<T>();
  hlx::Problem problem{s};
  // Applies the values in list order and then builds once, so a test sees the structure after its
  // passes. The checks are EXPECT because a fatal ASSERT returns from its function and cannot be
  // used in a constructor; after a refused path the build is therefore still tried and the test
  // goes on.
  Built(std::initializer_list<std::pair<const char*, const char*>> values = {}) {
    std::string error;
    for (const auto& [path, value] : values) EXPECT_TRUE(problem.SetValue(path, value, &error)) << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
};

// Values are compared by their text, so one helper serves strings and index sets alike.
std::string Text(const XJValue& v) { return v.ToText(); }

TEST(ReactionStructures, KineticParametersTakeTheirDefaultsFixed) {
  Built<QV_LHHWRXNPARAM> lhhw;
  EXPECT_EQ(lhhw.s->NADSTERM.v(), 1);
  EXPECT_EQ(lhhw.s->ADSPARAM.ContainedObjects().size(), 1u);
  for (int j = 1; j <= 4; ++j) {
    SCOPED_TRACE(j);
    // At gives a pointer, null when the index is not in the array's set, so existence is asserted
    // before the element itself is read.
    ASSERT_NE(lhhw.s->KADSCOEF.At(1, j), nullptr);
    EXPECT_EQ(lhhw.s->KADSCOEF(1, j).fv(), 0);
    EXPECT_EQ(lhhw.s->KADSCOEF(1, j).SPEC().Spec(), QV_SPECFIXED);
  }
  // NADSTERM is 1, so the first index stops at 1 and there is no element (2, 1), though (1, 1) to
  // (1, 4) exist.
  EXPECT_EQ(lhhw.s->KADSCOEF.At(2, 1), nullptr);
  EXPECT_EQ(lhhw.s->ADS_POWER.SPEC().Spec(), QV_SPECFIXED);
  // Of the driving-force coefficients only AR is not 0.
  EXPECT_EQ(lhhw.s->AR.fv(), -10.0);
  EXPECT_EQ(lhhw.s->DR.fv(), 0.0);
  EXPECT_EQ(lhhw.s->AF.SPEC().Spec(), QV_SPECFIXED);

  Built<QV_POWERLAWRXNPARAM> power;
  EXPECT_EQ(power.s->AR.fv(), -10.0);
  // AssignedStatement is the number of the assignment that set the value. Such numbers tie the
  // tests to the order of the structure's assignments, so a statement inserted earlier in that
  // list shifts the ones expected here.
  EXPECT_EQ(power.s->AR.AssignedStatement(), 9);
  EXPECT_EQ(power.s->DR.SPEC().Spec(), QV_SPECFIXED);

  Built<QV_EQUILCLSPARAM> equil;
  EXPECT_EQ(Text(equil.s->USEDISTINCTSSRATEEQN.v()), "No");
  EXPECT_EQ(equil.s->K.fv(), 1000.0);
  EXPECT_EQ(equil.s->K.SPEC().Spec(), QV_SPECFIXED);

  // EXPONENT is indexed by the active components, so the set must be given before the build for
  // element B to exist.
  Built<QV_ADSPARAM> ads({{"ACTIVECOMPS", "{A,B}"}});
  ASSERT_NE(ads.s->EXPONENT.At("B"), nullptr);
  EXPECT_EQ(ads.s->EXPONENT("B").SPEC().Spec(), QV_SPECFIXED);

  Built<QV_CSTOICHPARAM> stoich({{"ACTIVERXN", "{R1}"}});
  EXPECT_EQ(stoich.s->COEF("R1").SPEC().Spec(), QV_SPECFIXED);
  std::string error;
  // The value is set on the variable itself, between two builds. The larger set then forces a
  // rebuild in which R1 belongs to both the old and the new set and must still hold -2, while R2
  // is new and must come out fixed.
  stoich.s->COEF("R1").SetValue(-2);
  ASSERT_TRUE(stoich.problem.SetValue("ACTIVERXN", "{R1,R2}", &error)) << error;
  ASSERT_EQ(stoich.problem.Build(), 0) << stoich.problem.Error();
  EXPECT_EQ(stoich.s->COEF("R1").fv(), -2.0) << "a coefficient keeps its value";
  EXPECT_EQ(stoich.s->COEF("R2").SPEC().Spec(), QV_SPECFIXED);
}

TEST(ReactionStructures, PartialPressureUnitsGiveTheirFactors) {
  struct Case {
    const char* basis;
    const char* unit;
    double factor, offset;
    int statement;  // that assigned the factor
  };
  // The spellings differ in letter case on purpose, since basis and unit are matched without
  // regard to it. A basis other than partial pressure leaves factor 1 and offset 0 whatever the
  // unit says, as the Fugacity row with psig shows.
  for (const Case& k : {Case{"Partial pressure", "PSIG", 6894.7573, 100000, 24},
                        Case{"Partial pressure", "mbar", 100, 0, 23},
                        Case{"partial PRESSURE", "kg/sqcmg", 98066.5, 100000, 30},
                        Case{"Partial pressure", "N/sqm", 1, 0, 12}, Case{"Fugacity", "psig", 1, 0, 9},
                        Case{"Molarity", "N/sqm", 1, 0, 9}}) {
    SCOPED_TRACE(std::string(k.basis) + " " + k.unit);
    Built<QV_GLHHWCLSPARAM> c({{"CBASIS", k.basis}, {"PRESUNIT", k.unit}});
    EXPECT_DOUBLE_EQ(c.s->CONCUNITCONV1.fv(), k.factor);
    EXPECT_DOUBLE_EQ(c.s->CONCUNITCONV2.fv(), k.offset);
    // The statement tells apart results that have equal values: N/sqm under partial pressure gives
    // 1 from statement 12, while under Molarity the same 1 comes from statement 9.
    EXPECT_EQ(c.s->CONCUNITCONV1.AssignedStatement(), k.statement);
    EXPECT_EQ(c.s->CONCUNITCONV1.SPEC().Spec(), QV_SPECFIXED);
  }
}

TEST(ReactionStructures, ClassUnionHoldsTheElementsOfItsClass) {
  struct Case {
    const char* cls;
    std::size_t glhhw, equil;
  };
  // At most one of the two arrays gets its single element. PowerLaw and LHHW fill neither, and the
  // lower-case equil shows that the class name is matched ignoring case.
  for (const Case& k : {Case{"GLHHW", 1, 0}, Case{"equil", 0, 1}, Case{"PowerLaw", 0, 0}, Case{"LHHW", 0, 0}}) {
    SCOPED_TRACE(k.cls);
    Built<QV_ZOTCLSPARAMUNION> u({{"RXNCLASS", k.cls}});
    EXPECT_EQ(u.s->GLHHW.ContainedObjects().size(), k.glhhw);
    EXPECT_EQ(u.s->EQUIL.ContainedObjects().size(), k.equil);
    EXPECT_EQ(u.s->NSUBCLS.v(), 1);
  }
}

TEST(ReactionStructures, BaseConfigurationSizesItsTablesFromItsSets) {
  Built<QV_ZOTRXNBASECFG> cfg(
      {{"RXNSET", "{R1,R2,R3}"}, {"NCLS", "2"}, {"NCONCTYPE", "1"}, {"RXNACTDEF", "{CAT}"}, {"ACTIVEPHASE", "{Vapor}"}});
  QV_ZOTRXNBASECFG& c = *cfg.s;
  EXPECT_EQ(c.NRXN.v(), 3);
  // The list set is made of the integers 1 to NRXN, not the reaction names: three names in RXNSET
  // give the set 1 to 3.
  EXPECT_EQ(Text(c.RXNLISTSET.v()), Text(QV_IntSetValue(1, 3)));
  EXPECT_EQ(c.RXNLIST.ContainedObjects().size(), 3u);
  EXPECT_EQ(c.ACTIVECLS.ContainedObjects().size(), 2u);
  // Two entries for each of the three reactions make 3 x 2 = 6.
  EXPECT_EQ(c.RXNCLS.ContainedObjects().size(), 6u) << "a class and a subclass number per reaction";
  EXPECT_EQ(c.ACTIVECONCTYPE.ContainedObjects().size(), 2u);
  EXPECT_EQ(c.CLSCONCTYPE.ContainedObjects().size(), 2u);
  EXPECT_EQ(c.RXNACT("CAT").fv(), 1.0);
  EXPECT_EQ(c.RXNACT("CAT").SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(Text(c.ZOTVERSION.v()), "20.0");
  EXPECT_EQ(c.EPSPOW.v(), 0.0001);
  EXPECT_TRUE(c.REACTIONSVALID.v());
  EXPECT_EQ(c.CSTOICH.ContainedObjects().size(), 0u) << "no components given";
}

// A reference to each type, asked about an instance of each other.
template <class T>
bool Accepts(QV_ModelType* candidate) {
  // The reference is fresh and names nothing, so the answer depends on T and the candidate's type
  // alone.
  QV_GLOBALSTRUCTUREREFNAME<T> reference;
  return reference.CheckCompatibleStructureType(candidate);
}

TEST(StructureReferences, AcceptInstancesOfTheirTypeAndOfDerivedTypes) {
  QV_ZOTRXNATTRDEF attr;
  QV_RXNCLSDEFSTRUCT cls;
  QV_ZOTCLSPARAMUNION clsUnion;
  QV_ZOTRXNBASECFG base;
  QV_GLHHWCLSPARAM glhhwCls;
  QV_POWERLAWRXNPARAM power;
  QV_ADSPARAM ads;
  QV_CSTOICHPARAM stoich;
  // The candidates are passed as pointers to their common base, so the check has to find the
  // actual type at run time and cannot rely on the static one.
  for (QV_ModelType* yes : std::vector<QV_ModelType*>{&attr, &cls, &clsUnion, &base, &glhhwCls})
    EXPECT_TRUE(Accepts<QV_ZOTRXNATTRDEF>(yes)) << yes->QV_DefaultDESCRIPTION();
  for (QV_ModelType* no : std::vector<QV_ModelType*>{&power, &ads, &stoich})
    EXPECT_FALSE(Accepts<QV_ZOTRXNATTRDEF>(no)) << no->QV_DefaultDESCRIPTION();
  EXPECT_TRUE(Accepts<QV_RXNCLSDEFSTRUCT>(&clsUnion));
  EXPECT_FALSE(Accepts<QV_RXNCLSDEFSTRUCT>(&attr)) << "never a base for a derived reference";
  EXPECT_FALSE(Accepts<QV_ZOTRXNBASECFG>(&cls));
  // A null candidate is refused, not dereferenced.
  EXPECT_FALSE(Accepts<QV_ZOTRXNBASECFG>(nullptr));
}

TEST(StructureReferences, PlaceholderHoldsTheTypeDefaultsAndNoReference) {
  QV_GLOBALSTRUCTUREREFNAME<QV_RXNCLSDEFSTRUCT> reference;
  QV_ModelType* placeholder = reference.CreateDummyInstance();
  ASSERT_NE(placeholder, nullptr);
  // The downcast is unchecked and holds only because the placeholder is made as an instance of the
  // reference's own type.
  auto* cls = static_cast<QV_RXNCLSDEFSTRUCT*>(placeholder);
  EXPECT_TRUE(cls->RXNCLASS.IsRegistered());
  EXPECT_EQ(Text(cls->RXNCLASS.v()), "PowerLaw");
  // AddRef returns the new count, so 1 means the count was 0 on return and the caller was handed
  // no reference. The Release below pairs with this AddRef.
  EXPECT_EQ(cls->AddRef(), 1u) << "no reference was added";
  cls->Release();
}

// A model that sizes an array and writes an equation per reaction of the
// configuration its reference names.
#define QV_REFTESTMODEL_MEMBERS(M)                                      \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNBASECFG>, IRXNCFG, nullptr) \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, RATE, nullptr, (*IRXNCFG).RXNSET)
}  // namespace

class QV_REFTESTMODEL : public QV_GENERICMODEL {
  // The member list is expanded here and again in the definitions below, so both stay in step.
  // IRXNCFG comes before RATE in it because the index set of RATE is read through that reference.
  BRINDLE_CONTAINER(Model, REFTESTMODEL, QV_GENERICMODEL, QV_REFTESTMODEL_MEMBERS)
};

// This specialisation has to stand outside the unnamed namespace, since a template may be
// specialised only in a scope that encloses it; that is why the namespace is closed above and
// reopened below.
template <>
struct brindle::Tables<QV_REFTESTMODEL> {
  using S = QV_REFTESTMODEL;
  // One equation, RATE(r) = 2.0, for each r in the RXNSET of the structure that IRXNCFG names;
  // st::ix<0> is the current r. The count thus follows the reference: a set {R1,R2} gives two
  // equations, an empty set none.
  static constexpr auto equations =
      st::Table(st::Group(st::ForEach(st::Strings(&S::IRXNCFG, &QV_ZOTRXNBASECFG::RXNSET),
                                      st::Eq(st::var(st::at(&S::RATE, st::ix<0>)), 2.0))));
  static constexpr auto assignments = st::Assignments();
};
BRINDLE_CONTAINER_DEFINITIONS(REFTESTMODEL, QV_REFTESTMODEL_MEMBERS)

namespace {

TEST(StructureReferences, ModelFollowsTheGlobalItsReferenceNames) {
  auto* a = brindle::NewInstance<QV_ZOTRXNBASECFG>();
  auto* b = brindle::NewInstance<QV_ZOTRXNBASECFG>();
  auto* ads = brindle::NewInstance<QV_ADSPARAM>();
  ASSERT_TRUE(hlx::AddGlobalStructure("CFGA", a));
  ASSERT_TRUE(hlx::AddGlobalStructure("CFGB", b));
  ASSERT_TRUE(hlx::AddGlobalStructure("ADS", ads));
  // The name differs from CFGA only in case, and it is refused even though the instance offered is
  // another one.
  EXPECT_FALSE(hlx::AddGlobalStructure("cfga", b)) << "a name is taken once, ignoring case";
  auto* m = brindle::NewInstance<QV_REFTESTMODEL>();
  hlx::Problem problem(m);  // releases the global structures at its end
  std::string error;
  // A path that starts with a global's name reaches that structure through the model's problem,
  // before the model refers to it.
  ASSERT_TRUE(problem.SetValue("CFGA.RXNSET", "{R1,R2}", &error)) << error;
  ASSERT_TRUE(problem.SetValue("CFGB.RXNSET", "{R3}", &error)) << error;
  // Builds before counting, so each count reflects the settings made just before it. The check is
  // EXPECT because ASSERT does not compile in a lambda that returns a value.
  auto equations = [&] {
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
    return problem.EquationCount();
  };
  EXPECT_EQ(equations(), 0) << "unbound: the placeholder has no reactions";
  EXPECT_TRUE(hlx::StructureReports().empty()) << "an empty name is no fault";

  // The name is looked up ignoring case, so cfga binds to the global added as CFGA.
  ASSERT_TRUE(problem.SetValue("IRXNCFG", "cfga", &error)) << error;
  EXPECT_EQ(equations(), 2);
  EXPECT_EQ(a->NRXN.v(), 2) << "the global's own assignments ran";
  ASSERT_TRUE(problem.SetValue("RATE(R2)", "5", &error)) << error;
  std::vector<double> r;
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  // Each residual is left side minus right side. R2 was set to 5, giving 5 - 2 = 3; R1 is compared
  // through its own current value, so the test does not depend on its default.
  EXPECT_EQ(r, (std::vector<double>{m->RATE("R1").fv() - 2.0, 3.0}));

  // An assignment through the reference rebinds it; the instance keeps its name.
  QV_ZOTRXNBASECFG& followed = *m->IRXNCFG;
  // Dereferencing gives the global instance itself, not a copy.
  EXPECT_EQ(&followed, a);
  // As a value, the followed structure gives the name as the reference spells it, cfga, not the
  // name under which the global was added.
  EXPECT_EQ(followed.v().ValueText(), "cfga");
  m->IRXNCFG.RetractUserAssignment();  // else the user's name prevails
  QV_Value next("CFGB", 1, 100, 1);
  EXPECT_EQ(followed.Assign(&next), QV_ASSIGNED);
  EXPECT_EQ(m->IRXNCFG.ValueText(), "CFGB");
  EXPECT_EQ(hlx::FindGlobalStructure("CFGA"), a);
  EXPECT_TRUE(problem.NeedsBuild());
  // CFGB holds only R3, so the model shrinks from two equations to one.
  EXPECT_EQ(equations(), 1);

  // An unknown name does not fail the build: the equations go to zero, as when unbound, and the
  // problem shows up in the reports instead. The same holds below for ADS, which exists but is of
  // a type the reference does not accept.
  ASSERT_TRUE(problem.SetValue("IRXNCFG", "NOSUCH", &error)) << error;
  EXPECT_EQ(equations(), 0);
  ASSERT_TRUE(problem.SetValue("IRXNCFG", "ADS", &error)) << error;
  EXPECT_EQ(equations(), 0);
  const std::vector<std::string> reports = hlx::StructureReports();
  // One report for each of the two bad names, in the order they were tried, so the first is still
  // there after the later build.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("IRXNCFG"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("no global structure is named \"NOSUCH\""), std::string::npos) << reports[0];
  EXPECT_NE(reports[1].find("Structure ADSPARAM"), std::string::npos) << reports[1];
}

}  // namespace

namespace {

// The pressure units as the unit tables give them, in the order they are
// compared: the size of one unit in N/sqm and, for a gauge unit, the offset
// (one bar). n counts the statement from the table's first, "N/sqm".
struct PressureUnit {
  const char* unit;
  double factor, offset;
  // A gauge unit takes two statements, one for the factor and one for the offset, so from psig on
  // the numbers go up by 2: 12, 14, 16, 18.
  int n;
};
constexpr PressureUnit kPressureUnitRows[] = {
    {"N/sqm", 1, 0, 0},           {"psi", 6894.7573, 0, 1},          {"atm", 101325.0, 0, 2},
    {"lbf/sqft", 47.880259, 0, 3}, {"bar", 100000.0, 0, 4},           {"torr", 133.32237, 0, 5},
    {"in-water", 249.0889, 0, 6},  {"kg/sqcm", 98066.5, 0, 7},        {"mmHg", 133.3223684, 0, 8},
    {"kPa", 1000.0, 0, 9},         {"mm-water", 9.80665, 0, 10},      {"mbar", 100, 0, 11},
    {"psig", 6894.7573, 1e5, 12},  {"atmg", 101325.0, 1e5, 14},       {"barg", 100000.0, 1e5, 16},
    {"kg/sqcmg", 98066.5, 1e5, 18},
};

// Each unit of the table, in both structures that carry it: the class
// parameters (first statement 12) and the reaction's parameters (53).
TEST(ReactionStructures, EveryPressureUnitGivesItsFactorAndOffset) {
  for (const PressureUnit& u : kPressureUnitRows) {
    SCOPED_TRACE(u.unit);
    Built<QV_GLHHWCLSPARAM> cls({{"CBASIS", "Partial pressure"}, {"PRESUNIT", u.unit}});
    Built<QV_ZOTRXNPARAMUNION> rxn({{"CBASIS", "Partial pressure"}, {"PRESUNIT", u.unit}});
    // Holds references to the variables of either structure, so the same checks run on both. For
    // barg, n is 16: the factor comes from statement 12 + 16 = 28 in the class parameters and 53 +
    // 16 = 69 in the reaction's, and the offset from 29 and 70.
    struct Got {
      QV_REALVARIABLE &factor, &offset;
      int first;
    };
    for (const Got& g : {Got{cls.s->CONCUNITCONV1, cls.s->CONCUNITCONV2, 12},
                         Got{rxn.s->CONCUNITCONV1, rxn.s->CONCUNITCONV2, 53}}) {
      // An exact comparison, which holds only while the row and the structure's own assignment
      // give the same double; a constant rounded differently on one side fails here.
      EXPECT_EQ(g.factor.fv(), u.factor);
      EXPECT_EQ(g.offset.fv(), u.offset);
      EXPECT_EQ(g.factor.AssignedStatement(), g.first + u.n);
      // For the other units only the offset's value, 0, is checked, not which statement gave it.
      if (u.offset != 0) {
        EXPECT_EQ(g.offset.AssignedStatement(), g.first + u.n + 1);
      }
    }
  }
}

// Each rate unit of its basis: the size of one unit in kmol/cum-s or
// kmol/kg-s, and the statement (41 the first) that assigns it.
TEST(ReactionStructures, EveryRateUnitGivesItsFactor) {
  struct RateUnit {
    const char* basis;
    const char* member;
    const char* unit;
    double factor;
    int n;
  };
  // The factors follow from the units: mol/cc-s is 0.001 kmol over 0.000001 cum, so 1000; in
  // lbmol/lb-hr the pound cancels and only 1/3600 is left.
  constexpr RateUnit rows[] = {
      {"Reac-Vol", "RATEUNITVOL", "kmol/cum-s", 1, 41},
      {"Reac-Vol", "RATEUNITVOL", "lbmol/cuft-hr", 0.004449573, 42},
      {"Reac-Vol", "RATEUNITVOL", "kmol/cum-hr", 0.00027777778, 43},
      {"Reac-Vol", "RATEUNITVOL", "mol/cc-s", 1000.0, 44},
      {"Cat-Wt", "RATEUNITCATWT", "kmol/kg-s", 1, 45},
      {"Cat-Wt", "RATEUNITCATWT", "lbmol/lb-hr", 0.00027777778, 46},
      {"Cat-Wt", "RATEUNITCATWT", "kmol/kg-hr", 0.00027777778, 47},
      {"Cat-Wt", "RATEUNITCATWT", "mol/gm-s", 1.0, 48},
  };
  for (const RateUnit& r : rows) {
    SCOPED_TRACE(r.unit);
    // Each basis reads its unit from its own member, so the row names the member to set along with
    // the basis.
    Built<QV_ZOTRXNPARAMUNION> rxn({{"RBASIS", r.basis}, {r.member, r.unit}});
    EXPECT_EQ(rxn.s->RATEUNITCONV.fv(), r.factor);
    // Several rows share a factor, such as 1 for statements 45 and 48, and only the statement
    // number shows that the intended branch was taken.
    EXPECT_EQ(rxn.s->RATEUNITCONV.AssignedStatement(), r.n);
  }
}

}  // namespace

namespace {

// The reaction's parameters on both sides of each switch of its
// assignments: an equilibrium constant (DTEQ, fixed by 28) for a reverse
// reaction whose parameters are derived or for an equilibrium reaction;
// its correlation (KEQCOEF, fixed by 26) unless the method is rigorous; the
// reverse exponents (fixed by 23) of a reverse reaction that is no
// equilibrium; the reference phase of the heat of reaction.
TEST(ReactionStructures, ReactionParametersFollowTheirSwitchesBothWays) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> values;
    bool dteq, keqcoef, reverseExponents;
    const char* phase;
  };
  // The empty row is the default, neither reversible nor an equilibrium. Equil with user-specified
  // reverse parameters still has its constant, because the class alone is enough, while the same
  // setting on a reversible reaction of the default class removes it.
  const Case cases[] = {
      {{}, false, false, false, "Vapor"},
      {{{"REVERSIBLE", "Yes"}}, true, true, true, "Vapor"},
      {{{"REVERSIBLE", "Yes"}, {"REVPARAMCALC", "User-Specified"}}, false, false, true, "Vapor"},
      {{{"REVERSIBLE", "Yes"}, {"KEQMETHOD", "Rigorous"}}, true, false, true, "Vapor"},
      {{{"RXNCLASS", "Equil"}}, true, true, false, "Vapor"},
      {{{"RXNCLASS", "Equil"}, {"REVERSIBLE", "Yes"}}, true, true, false, "Vapor"},
      {{{"RXNCLASS", "Equil"}, {"KEQMETHOD", "Rigorous"}}, true, false, false, "Vapor"},
      {{{"RXNCLASS", "Equil"}, {"REVPARAMCALC", "User-Specified"}}, true, true, false, "Vapor"},
      {{{"PHASE", "Liquid"}}, false, false, false, "Liquid"},
      {{{"PHASE", "Liquid1"}}, false, false, false, "Liquid"},
      {{{"PHASE", "Liquid2"}}, false, false, false, "Liquid"},
  };
  for (const Case& k : cases) {
    std::string trace;
    for (const auto& [path, value] : k.values) trace += std::string(path) + "=" + value + " ";
    SCOPED_TRACE(trace);
    // Built first with the defaults and changed afterwards, so each case tests a switch from an
    // already built state, not just a first build.
    Built<QV_ZOTRXNPARAMUNION> u;
    std::string error;
    for (const auto& [path, value] : k.values) ASSERT_TRUE(u.problem.SetValue(path, value, &error)) << error;
    ASSERT_TRUE(u.problem.SetValue("REACTANTS", "{A}", &error)) << error;
    // The reverse exponents are looked up by product, so without B in this set the lookup below
    // would find nothing in any case.
    ASSERT_TRUE(u.problem.SetValue("PRODUCTS", "{B}", &error)) << error;
    // The checks read the state after the second build, so an element must not only appear but
    // also survive a repeated pass.
    for (int round = 0; round < 2; ++round) ASSERT_EQ(u.problem.Build(), 0) << u.problem.Error();
    QV_ZOTRXNPARAMUNION& p = *u.s;
    // Tested both ways: the element must be there when the switch asks for it and absent
    // otherwise. Its specification is read only when it exists, so a wrong absence is reported
    // without a null being used.
    EXPECT_EQ(p.DTEQ.At(1) != nullptr, k.dteq);
    if (p.DTEQ.At(1) != nullptr) {
      EXPECT_EQ(p.DTEQ(1).SPEC().Spec(), QV_SPECFIXED);
      // This is the statement that fixed the variable, taken from its SPEC, and not the one that
      // gave it its value.
      EXPECT_EQ(p.DTEQ(1).SPEC().AssignedStatement(), 28);
    }
    EXPECT_EQ(p.KEQCOEF.At(1, 4) != nullptr, k.keqcoef);
    if (p.KEQCOEF.At(1, 4) != nullptr) {
      EXPECT_EQ(p.KEQCOEF(1, 4).SPEC().Spec(), QV_SPECFIXED);
      EXPECT_EQ(p.KEQCOEF(1, 4).SPEC().AssignedStatement(), 26);
    }
    EXPECT_EQ(p.EXPONENTREV.At("B") != nullptr, k.reverseExponents);
    if (p.EXPONENTREV.At("B") != nullptr) {
      EXPECT_EQ(p.EXPONENTREV("B").SPEC().Spec(), QV_SPECFIXED);
      EXPECT_EQ(p.EXPONENTREV("B").SPEC().AssignedStatement(), 23);
    }
    // Liquid1 and Liquid2 both give the reference phase Liquid, so the result is not simply a copy
    // of PHASE.
    EXPECT_EQ(Text(p.PHASE_DH.v()), k.phase);
  }
}

}  // namespace
