#include <gtest/gtest.h>

#include <array>
#include <new>
#include <optional>
#include <string>
#include <typeinfo>

#include "hlxexp/memory.h"
#include "types/variables/variable_types.h"

// Two private rows made by the same generator: their static defaults are
// certainly unbuilt when a test first asks, whatever ran before it in this
// process, so a failing first build can be shown on them.
#define TEST_ROWS(X)                                                                                   \
  X(QV_TESTROW_TEXT, QV_REALVARIABLE, VALUE(3), PHYSICALQUANTITY("TestQuantity"), BASEUOMNAME("tu")) \
  X(QV_TESTROW_BUILD, QV_REALVARIABLE, VALUE(4), PHYSICALQUANTITY("BuildQuantity"))
TEST_ROWS(BRINDLE_VARIABLE_TYPE)
TEST_ROWS(BRINDLE_VARIABLE_TYPE_DEFINITIONS)

namespace {

// The six default operations of a variable, in one order.
enum Attribute { kValue, kLower, kUpper, kScale, kQuantity, kUnit, kAttributes };
constexpr const char* kAttributeNames[kAttributes] = {"VALUE", "LOWER", "UPPER", "SCALE", "PHYSICALQUANTITY",
                                                      "BASEUOMNAME"};

struct Answers {
  std::array<const QV_Value*, kAttributes> defaults;
  int row;
  int col;
};

// What an object of T answers, read from an object that was not initialised.
template <class T>
Answers AnswersOf() {
  const T t(false);
  return {{t.QV_DefaultVALUE(), t.QV_DefaultLOWER(), t.QV_DefaultUPPER(), t.QV_DefaultSCALE(),
           t.QV_DefaultPHYSICALQUANTITY(), t.QV_DefaultBASEUOMNAME()},
          t.QV_PQRow(),
          t.QV_PQCol()};
}

const Answers& Host() {
  static const Answers host = AnswersOf<QV_REALVARIABLE>();
  return host;
}

// Expected answers; an empty real or a null text is the host's own answer.
struct Expected {
  const char* type;
  Answers answers;
  std::optional<double> value, lower, upper, scale;
  const char* quantity;
  const char* unit;
  int row, col;
};

void CheckReal(const Expected& e, Attribute a, const std::optional<double>& want) {
  SCOPED_TRACE(kAttributeNames[a]);
  const QV_Value* got = e.answers.defaults[a];
  if (!want) {
    EXPECT_EQ(got, Host().defaults[a]);
    return;
  }
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Value().ValueType(), XJValue::kReal);
  EXPECT_EQ(got->Real(), *want);
  EXPECT_EQ(got->Context(), 0u);
}

void CheckText(const Expected& e, Attribute a, const char* want) {
  SCOPED_TRACE(kAttributeNames[a]);
  const QV_Value* got = e.answers.defaults[a];
  if (want == nullptr) {
    EXPECT_EQ(got, Host().defaults[a]);
    return;
  }
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Value().ValueType(), XJValue::kText);
  EXPECT_STREQ(got->String(), want);
  EXPECT_EQ(got->Context(), 0u);
}

TEST(VariableTypes, AnswerTheirRowsAndInheritTheRest) {
  const std::optional<double> host;
  // Rows picked for their shapes: a full row, derived rows that declare a
  // few cells (one, three levels deep), a quantity without a unit, rows
  // that leave quantity, unit and position to the host, the one scale,
  // declared positions of 0, texts with blanks, decimals without an exact
  // double, and a type derived from a type of another family.
  const Expected cases[] = {
      {"QV_POWER", AnswersOf<QV_POWER>(), 10, -1e8, 1e8, host, "Power", "kW", 19, 3},
      {"QV_REFTEMP", AnswersOf<QV_REFTEMP>(), 1e6, 27, 1e6, host, "AbsoluteTemperature", "K", 22, 1},
      {"QV_PRESSURE_BS", AnswersOf<QV_PRESSURE_BS>(), 1, 1e-10, 5e6, host, "Pressure", "bar", 20, 5},
      {"QV_PRESS_DROP_COEFF", AnswersOf<QV_PRESS_DROP_COEFF>(), 1, 0, 1e30, host, "PressureDropCoeff",
       "m1.5 kg0.5/hr/bar0.5", 0, 0},
      {"QV_FLOW_MOL_VAP_REV", AnswersOf<QV_FLOW_MOL_VAP_REV>(), 10, -1e10, 1e10, host, "MoleFlow", "kmol/hr", 11, 3},
      {"QV_FLOW_MASS_", AnswersOf<QV_FLOW_MASS_>(), 1000, -1e10, 1e10, host, "MassFlow", "kg/hr", 10, 3},
      {"QV_FRACTIONPOSNEG", AnswersOf<QV_FRACTIONPOSNEG>(), 0.5, -1, 1, host, nullptr, nullptr, 0, 0},
      {"QV_MOLEFRACTION_WIDE", AnswersOf<QV_MOLEFRACTION_WIDE>(), 0.5, 0, 1e30, host, "MoleFraction", "kmol/kmol", 85,
       1},
      {"QV_MOLE_PERCENT", AnswersOf<QV_MOLE_PERCENT>(), 50, 0, 100, host, "MolePercent", "%", 0, 0},
      {"QV_MOLE_MASS", AnswersOf<QV_MOLE_MASS>(), 0.0001, 0, 10000, host, "MolesPerMass", "mol/kg", 0, 0},
      {"QV_GIBB_MOL_SOL", AnswersOf<QV_GIBB_MOL_SOL>(), 0, -1000, 1000, host, "MolarGibbs", "kJ/kmol", 39, 10},
      {"QV_HOLDUP_HEAT_LIQ", AnswersOf<QV_HOLDUP_HEAT_LIQ>(), -1, -1e10, 1e10, host, "Energy", "GJ", 5, 7},
      {"QV_ENTR_MOL_SOL", AnswersOf<QV_ENTR_MOL_SOL>(), 0, -10000, 10000, host, "MolarEntropy", "kJ/kmol/K", 15, 7},
      {"QV_HT_COEF_AREA", AnswersOf<QV_HT_COEF_AREA>(), 10, 1e-20, 1e6, host, "HTCoeffArea", "kW/K", 0, 0},
      {"QV_DENS_MOL_VAP", AnswersOf<QV_DENS_MOL_VAP>(), 0.01, 1e-30, 250, host, "MolarDensity", "kmol/m3", 37, 1},
      {"QV_DIFFUS_LIQ", AnswersOf<QV_DIFFUS_LIQ>(), 1.5e-5, 0, 0.01, host, "Diffusivity", "cm2/s", 4, 3},
      {"QV_K_VALUE", AnswersOf<QV_K_VALUE>(), 1, 1e-14, 1e30, host, nullptr, nullptr, 0, 0},
      {"QV_MOMENTUM", AnswersOf<QV_MOMENTUM>(), 1, -1e6, 1e6, host, "Momentum", "tonne m/s", 0, 0},
      {"QV_POWER_ELECTRIC", AnswersOf<QV_POWER_ELECTRIC>(), 10, -1e8, 1e8, host, "ElectricPower", "kW", 47, 2},
      {"QV_CAPACITYFACTORTPSR", AnswersOf<QV_CAPACITYFACTORTPSR>(), 1e35, 0, 2e35, host, "Velocity", "m/s", 25, 1},
      {"QV_TIME_", AnswersOf<QV_TIME_>(), 1e-4, 0, 10000, host, "Time", "hr", 24, 2},
      {"QV_FRICFACTOR", AnswersOf<QV_FRICFACTOR>(), 0.05, 1e-5, 2000, host, nullptr, nullptr, 0, 0},
      {"QV_NEG_SMALL", AnswersOf<QV_NEG_SMALL>(), -1, -500, 0, host, nullptr, nullptr, 0, 0},
      {"QV_COMPONENTATTRIBUTE", AnswersOf<QV_COMPONENTATTRIBUTE>(), 1e35, host, host, host, nullptr, nullptr, 0, 0},
      {"QV_POLATTRATES", AnswersOf<QV_POLATTRATES>(), 1000, -1e15, 1e15, 1000, nullptr, nullptr, 0, 0},
      {"QV_ZMOM_MASS", AnswersOf<QV_ZMOM_MASS>(), 0.01, 0, 100000, host, nullptr, nullptr, 0, 0},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.type);
    CheckReal(e, kValue, e.value);
    CheckReal(e, kLower, e.lower);
    CheckReal(e, kUpper, e.upper);
    CheckReal(e, kScale, e.scale);
    CheckText(e, kQuantity, e.quantity);
    CheckText(e, kUnit, e.unit);
    EXPECT_EQ(e.answers.row, e.row);
    EXPECT_EQ(e.answers.col, e.col);
  }
  // 1e35 and 2e35 stand for the doubles nearest to them.
  EXPECT_EQ(AnswersOf<QV_PACKINGFACTORTPSR>().defaults[kUpper]->Real(), 2 * 1e35);
}

TEST(VariableTypes, StaticDefaultsAreBuiltOnceAndSharedOnlyWhereInherited) {
  // The same object on every call and from every instance.
  const Answers first = AnswersOf<QV_TEMP_DROP>();
  const QV_TEMP_DROP one, two;
  EXPECT_EQ(one.QV_DefaultLOWER(), first.defaults[kLower]);
  EXPECT_EQ(two.QV_DefaultLOWER(), first.defaults[kLower]);
  EXPECT_EQ(two.QV_DefaultVALUE(), one.QV_DefaultVALUE());
  EXPECT_EQ(two.QV_DefaultPHYSICALQUANTITY(), first.defaults[kQuantity]);

  // Per attribute (VALUE LOWER UPPER SCALE PHYSICALQUANTITY BASEUOMNAME):
  // 's' the same object as the other type's, 'd' a distinct one.
  struct Pair {
    const char* types;
    Answers a, b;
    const char* shared;
  };
  const Pair pairs[] = {
      // Declares bounds only: the value and texts are the base's objects.
      {"QV_TEMP_DROP/QV_TEMP_DIFF", AnswersOf<QV_TEMP_DROP>(), AnswersOf<QV_TEMP_DIFF>(), "sddsss"},
      // Twins on one base, each with its own declarations.
      {"QV_TEMP_DROP/QV_TEMP_RISE", AnswersOf<QV_TEMP_DROP>(), AnswersOf<QV_TEMP_RISE>(), "sddsss"},
      // Declared again with the base's values: still objects of its own.
      {"QV_FLOW_MASS_LIQ/QV_FLOW_MASS", AnswersOf<QV_FLOW_MASS_LIQ>(), AnswersOf<QV_FLOW_MASS>(), "dddsss"},
      {"QV_GIBBS_MOL_SOL/QV_GIBBS_MOL", AnswersOf<QV_GIBBS_MOL_SOL>(), AnswersOf<QV_GIBBS_MOL>(), "dddsdd"},
      {"QV_POWER_ELECTRIC/QV_POWER", AnswersOf<QV_POWER_ELECTRIC>(), AnswersOf<QV_POWER>(), "dddsdd"},
      // Declares nothing: every answer is the base's.
      {"QV_ENTR_MOL_VAP/QV_ENTR_MOL", AnswersOf<QV_ENTR_MOL_VAP>(), AnswersOf<QV_ENTR_MOL>(), "ssssss"},
      {"QV_ANGLE_RAD/QV_ANGLE", AnswersOf<QV_ANGLE_RAD>(), AnswersOf<QV_ANGLE>(), "ssssss"},
      // Two levels up: the value is the grandparent's, the texts the parent's.
      {"QV_MOLEFRACTION_WIDE/QV_FRACTION", AnswersOf<QV_MOLEFRACTION_WIDE>(), AnswersOf<QV_FRACTION>(), "ssdsdd"},
      {"QV_MOLEFRACTION_WIDE/QV_MOLEFRACTION", AnswersOf<QV_MOLEFRACTION_WIDE>(), AnswersOf<QV_MOLEFRACTION>(),
       "ssdsss"},
      // Equal rows of unrelated types never share.
      {"QV_CV_MOL/QV_CP_MOL", AnswersOf<QV_CV_MOL>(), AnswersOf<QV_CP_MOL>(), "dddsdd"},
      // Declared only by the one type that has a scale.
      {"QV_POLATTRATES/QV_POLATTRIBUTES", AnswersOf<QV_POLATTRATES>(), AnswersOf<QV_POLATTRIBUTES>(), "ddddss"},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.types);
    for (int a = 0; a < kAttributes; ++a) {
      SCOPED_TRACE(kAttributeNames[a]);
      ASSERT_TRUE(p.shared[a] == 's' || p.shared[a] == 'd');
      EXPECT_EQ(p.a.defaults[a] == p.b.defaults[a], p.shared[a] == 's');
    }
  }
}

TEST(VariableTypes, FailedFirstBuildOfADefaultIsBuiltOnTheNextCall) {
  const QV_TESTROW_TEXT variable(false);
  const long live = hlx::LiveAllocations();
  hlx::FailAllocationAfter(1);
  EXPECT_THROW(variable.QV_DefaultPHYSICALQUANTITY(), std::bad_alloc);
  hlx::FailAllocationAfter(0);
  EXPECT_EQ(hlx::LiveAllocations(), live);

  const QV_Value* built = variable.QV_DefaultPHYSICALQUANTITY();
  ASSERT_NE(built, nullptr);
  EXPECT_STREQ(built->String(), "TestQuantity");
  const long calls = hlx::AllocationCalls();
  EXPECT_EQ(variable.QV_DefaultPHYSICALQUANTITY(), built);
  EXPECT_EQ(hlx::AllocationCalls(), calls);
  // The failure touched nothing else: the other text default builds as usual.
  EXPECT_STREQ(variable.QV_DefaultBASEUOMNAME()->String(), "tu");
}

// The flag of the most derived constructor alone decides whether the host
// initialises the variable, and then it does so once, with the type's own
// defaults in force.
template <class T>
void CheckConstruction(double value, double lower, double upper) {
  SCOPED_TRACE(typeid(T).name());
  const T clear(false);
  EXPECT_EQ(clear.SystemAttributeInitializations(), 0);
  const QV_REALVARIABLE plain(false);
  EXPECT_EQ(clear.fv(), plain.fv());
  EXPECT_EQ(clear.Lower(), plain.Lower());

  const T set(true);
  const T byDefault;
  for (const T* t : {&set, &byDefault}) {
    EXPECT_EQ(t->SystemAttributeInitializations(), 1);
    EXPECT_EQ(t->fv(), value);
    EXPECT_EQ(t->Lower(), lower);
    EXPECT_EQ(t->Upper(), upper);
  }
  const long live = hlx::LiveAllocations();
  auto* heap = new T(true);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->SystemAttributeInitializations(), 1);
  EXPECT_EQ(&**heap, heap);
  delete heap;
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

TEST(VariableTypes, ConstructNowFlagInitialisesSystemAttributesOnce) {
  CheckConstruction<QV_PH>(7, -5, 20);
  CheckConstruction<QV_FLOW_MOL_VAP_REV>(10, -1e10, 1e10);
  CheckConstruction<QV_DENS_MOL_VAP>(0.01, 1e-30, 250);

  // What the type leaves to the host stays the host's.
  const QV_FRICFACTOR fric;
  const QV_REALVARIABLE plain(false);
  EXPECT_STREQ(fric.PhysicalQuantity(), plain.PhysicalQuantity());
  EXPECT_STREQ(fric.BaseUnit(), plain.BaseUnit());
  EXPECT_EQ(fric.Scale(), plain.Scale());
  const QV_POLATTRATES rates;
  EXPECT_EQ(rates.Scale(), 1000);
}

template <class T>
void CheckWrappers() {
  SCOPED_TRACE(typeid(T).name());
  const std::string real = QV_REALVARIABLE::QV_ContainerId();
  QV_External<T> external;
  EXPECT_EQ(external.ExternalTypeName(), real);
  T target;
  external.Bind(&target);
  EXPECT_EQ(&*external, &target);

  QV_Virtual<T> slot;
  EXPECT_EQ(slot.VirtualBaseType(), real);

  QV_Type* made = slot.NewDefaultVirtual();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(typeid(*made), typeid(T));
  auto* typed = static_cast<T*>(made);
  EXPECT_EQ(typed->SystemAttributeInitializations(), 1);
  EXPECT_EQ(typed->fv(), target.fv());
  made->AddRef();
  made->Release();

  // The slot's own default instance is of T too.
  EXPECT_EQ(typeid(*slot), typeid(T));

  const long live = hlx::LiveAllocations();
  hlx::FailAllocationAfter(1);
  EXPECT_EQ(slot.NewDefaultVirtual(), nullptr);
  hlx::FailAllocationAfter(0);
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

TEST(VariableTypes, WrappersAnswerTheRealVariableAndMakeTheTypeItself) {
  // Types on the host class and types one, two and three levels down, the
  // last two declaring nothing of their own.
  CheckWrappers<QV_TEMPERATURE>();
  CheckWrappers<QV_TEMP_RISE>();
  CheckWrappers<QV_FLOW_MOL_>();
  CheckWrappers<QV_FLOW_MASS_VAP_REV>();
  CheckWrappers<QV_MOLEFRACTION_WIDE>();
  CheckWrappers<QV_ANGLE_RAD>();
  CheckWrappers<QV_DENS_MASS_LIQ>();
  CheckWrappers<QV_POWER_ELECTRIC>();
  CheckWrappers<QV_HOLDUP_MASS_VAP>();
  CheckWrappers<QV_RATIO_>();
}

TEST(VariableTypes, NewDefaultVirtualGivesTheBlockBackWhenConstructionFails) {
  QV_Virtual<QV_TESTROW_BUILD> slot;
  const long live = hlx::LiveAllocations();
  // The block comes first; the second allocation, the first build of the
  // type's text default during initialisation, fails: the slot answers
  // null, as for a block that can't be had.
  hlx::FailAllocationAfter(2);
  EXPECT_EQ(slot.NewDefaultVirtual(), nullptr);
  hlx::FailAllocationAfter(0);
  EXPECT_EQ(hlx::LiveAllocations(), live);

  QV_Type* made = slot.NewDefaultVirtual();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(static_cast<QV_TESTROW_BUILD*>(made)->PhysicalQuantity(), "BuildQuantity");
  // The default now built stays; the object's block goes back.
  const long withObject = hlx::LiveAllocations();
  made->AddRef();
  made->Release();
  EXPECT_EQ(hlx::LiveAllocations(), withObject - 1);
}

}  // namespace
