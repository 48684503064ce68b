/*
 * Checks the generated real-variable types: the default value, bounds, scale, quantity, unit and
 * position they answer, which default objects derived types share with their bases, and how
 * construction behaves when memory runs out. AnswersOf reads a type's answers into an Answers,
 * which keeps pointers to the default objects, so the tests can compare identity as well as
 * content. Expected sets the wanted cells beside such answers, and CheckRow compares them one at a
 * time, turning to Host() where a real or text is left empty. The defaults are built when first
 * asked for and then stay, and the allocation counters and failure switch are shared by the tests.
 * So a test of a failing first build needs a row nobody has asked before, and it has to switch the
 * failure off before it goes on.
 */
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
// The one list feeds both expansions, so a row added to TEST_ROWS reaches the two macros together.
// Keep QV_TESTROW_TEXT and QV_TESTROW_BUILD out of the other tests: once something has asked for
// their quantity text it is built, and the failure tests that wait for its allocation would no
// longer meet one.
TEST_ROWS(BRINDLE_VARIABLE_TYPE)
TEST_ROWS(BRINDLE_VARIABLE_TYPE_DEFINITIONS)

namespace {

// The six default operations of a variable, in one order.
enum Attribute { kValue, kLower, kUpper, kScale, kQuantity, kUnit, kAttributes };
// Indexed by Attribute, so the texts must keep the enum's order. The same order is assumed by the
// initialiser in AnswersOf and by the letters in Pair::shared. A new attribute goes before
// kAttributes, which is the count, and needs an entry in all of these places.
constexpr const char* kAttributeNames[kAttributes] = {"VALUE", "LOWER", "UPPER", "SCALE", "PHYSICALQUANTITY",
                                                      "BASEUOMNAME"};

// Holds what one type answers. The defaults are pointers to the library's own objects, not copies,
// because several checks ask whether two types answer the same object. They stay usable after the
// variable they were read from is gone, since the defaults are static and don't belong to an
// instance.
struct Answers {
  std::array<const QV_Value*, kAttributes> defaults;
  // Row and column are plain numbers, so they can be compared by value but, unlike the defaults,
  // can't show whether a type declared them or inherited them.
  int row;
  int col;
};

// What an object of T answers, read from an object that was not initialised.
template <class T>
Answers AnswersOf() {
  // The flag false skips the initialisation of the system attributes, so what is read below comes
  // from the type's default operations and not from anything stored in the variable.
  // CheckConstruction verifies that the flag has this effect.
  const T t(false);
  // The inner braces fill the array by position, in the order of Attribute. All six entries have
  // the same pointer type, so two of them swapped would still compile and would show up as wrong
  // rows in the checks.
  return {{t.QV_DefaultVALUE(), t.QV_DefaultLOWER(), t.QV_DefaultUPPER(), t.QV_DefaultSCALE(),
           t.QV_DefaultPHYSICALQUANTITY(), t.QV_DefaultBASEUOMNAME()},
          t.QV_PQRow(),
          t.QV_PQCol()};
}

// The baseline for cells a type leaves alone. The static is filled on the first call and kept, so
// all comparisons use the same six pointers and the same position.
const Answers& Host() {
  static const Answers host = AnswersOf<QV_REALVARIABLE>();
  return host;
}

// Expected answers; an empty real or a null text is the host's own answer.
struct Expected {
  // A label for failure messages. Nothing compares it with the type handed to AnswersOf, so the
  // two must be changed together when a row is copied.
  const char* type;
  // Filled while the table is being built, so the defaults of all the types listed have been asked
  // for before the first row is checked.
  Answers answers;
  // Empty and 0 mean different things. A lower bound of 0, as for QV_FLOW_MOL, demands a default
  // object that holds 0, while an empty one, as for QV_COMPONENTATTRIBUTE, demands the very object
  // the host answers.
  std::optional<double> value, lower, upper, scale;
  // Null means the host's own answer. An empty string would not: it would demand a default object
  // whose text has no characters.
  const char* quantity;
  const char* unit;
  // There is no empty value for a position, so a row that leaves it to the host has to write the
  // host's numbers. QV_FRACTIONPOSNEG has 0, 0 in the first table and Host().row, Host().col in
  // the last, and both hold while the host answers 0 for each.
  int row, col;
};

// Checks one numeric cell in one of two ways: by identity with the host's object when nothing is
// wanted, otherwise by the kind, number and context of the object answered.
void CheckReal(const Expected& e, Attribute a, const std::optional<double>& want) {
  SCOPED_TRACE(kAttributeNames[a]);
  const QV_Value* got = e.answers.defaults[a];
  if (!want) {
    // Compares addresses, not numbers. A type that declared a default equal to the host's would
    // still fail here, because it would answer an object of its own.
    EXPECT_EQ(got, Host().defaults[a]);
    return;
  }
  // The assertion leaves this helper before the null pointer is used. It ends the helper alone, so
  // CheckRow still goes on to the remaining cells.
  ASSERT_NE(got, nullptr);
  // The kind is checked apart from the number, so a default stored as something other than a real
  // is reported even if Real() gives the right figure for it.
  EXPECT_EQ(got->Value().ValueType(), XJValue::kReal);
  // Equality is exact, with no tolerance. That works for decimals such as 1.5e-5 that have no
  // exact double, because the same decimal written in both places becomes the same nearest double.
  // A bound computed by arithmetic could differ in its last bit and fail.
  EXPECT_EQ(got->Real(), *want);
  // Asked of declared defaults alone. The host's own objects have already left through the return
  // above, so their context isn't examined.
  EXPECT_EQ(got->Context(), 0u);
}

// The counterpart of CheckReal for the two text cells, with a null pointer in the place of the
// empty optional.
void CheckText(const Expected& e, Attribute a, const char* want) {
  SCOPED_TRACE(kAttributeNames[a]);
  const QV_Value* got = e.answers.defaults[a];
  if (want == nullptr) {
    // Identity again: the type must hand on the host's object, whatever text that holds, including
    // none.
    EXPECT_EQ(got, Host().defaults[a]);
    return;
  }
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Value().ValueType(), XJValue::kText);
  // EXPECT_STREQ compares characters, where EXPECT_EQ on two const char* would compare addresses.
  // The match is exact, blanks and case included, so "tonne m/s" and "m1.5 kg0.5/hr/bar0.5" must
  // be written just as the type declares them.
  EXPECT_STREQ(got->String(), want);
  EXPECT_EQ(got->Context(), 0u);
}

// Runs the eight comparisons of a row. A failed cell doesn't stop the others, and the trace set
// here together with the one in the helpers names both the type and the attribute in the message.
void CheckRow(const Expected& e) {
  SCOPED_TRACE(e.type);
  CheckReal(e, kValue, e.value);
  CheckReal(e, kLower, e.lower);
  CheckReal(e, kUpper, e.upper);
  CheckReal(e, kScale, e.scale);
  CheckText(e, kQuantity, e.quantity);
  CheckText(e, kUnit, e.unit);
  // Compared as numbers with no fallback to the host, unlike the cells above, so the expected row
  // must already contain the host's position where the type has none.
  EXPECT_EQ(e.answers.row, e.row);
  EXPECT_EQ(e.answers.col, e.col);
}

TEST(VariableTypes, AnswerTheirRowsAndInheritTheRest) {
  // Left empty on purpose, so that a cell reading host in the table means the host's own answer.
  // It fills the scale column except for QV_POLATTRATES, and both bounds of QV_COMPONENTATTRIBUTE.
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
  for (const Expected& e : cases) CheckRow(e);
  // 1e35 and 2e35 stand for the doubles nearest to them.
  EXPECT_EQ(AnswersOf<QV_PACKINGFACTORTPSR>().defaults[kUpper]->Real(), 2 * 1e35);
}

// Compares the addresses of defaults. This tells a default a type declares from one it inherits
// even when the numbers are equal, a difference the row checks can see only for what comes from
// the host.
TEST(VariableTypes, StaticDefaultsAreBuiltOnceAndSharedOnlyWhereInherited) {
  // The same object on every call and from every instance.
  const Answers first = AnswersOf<QV_TEMP_DROP>();
  // Both are built with the default constructor, while first was read from an instance made with
  // false. Equal pointers therefore also show that initialising a variable doesn't give it
  // defaults of its own.
  const QV_TEMP_DROP one, two;
  // The lower bound is declared by QV_TEMP_DROP itself, and the value and quantity compared below
  // come from its base, so both kinds of default are tried across instances.
  EXPECT_EQ(one.QV_DefaultLOWER(), first.defaults[kLower]);
  EXPECT_EQ(two.QV_DefaultLOWER(), first.defaults[kLower]);
  EXPECT_EQ(two.QV_DefaultVALUE(), one.QV_DefaultVALUE());
  EXPECT_EQ(two.QV_DefaultPHYSICALQUANTITY(), first.defaults[kQuantity]);

  // Per attribute (VALUE LOWER UPPER SCALE PHYSICALQUANTITY BASEUOMNAME):
  // 's' the same object as the other type's, 'd' a distinct one.
  struct Pair {
    // Names the two types in the order of a and b, for the failure message alone.
    const char* types;
    Answers a, b;
    // One letter for each Attribute, in that order, so it must be exactly kAttributes letters
    // long. The relation is the same in both directions, so swapping a and b would not change the
    // letters.
    const char* shared;
  };
  // Worked example: QV_MOLEFRACTION_WIDE answers 0.5, 0 and 1e30. Against QV_FRACTION it reads
  // "ssdsdd" and against QV_MOLEFRACTION "ssdsss". So value and lower bound are QV_FRACTION's
  // objects handed down two levels, the upper bound is its own, and the two texts come from
  // QV_MOLEFRACTION. The scale is shared in both because none of the three declares one, and all
  // answer the host's.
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
      // Guards the table itself. Any other letter would otherwise count as 'd' below. A string one
      // letter short yields its terminating null here, which fails and ends the test before an
      // index beyond the string is read.
      ASSERT_TRUE(p.shared[a] == 's' || p.shared[a] == 'd');
      // Compares two truth values, so 'd' demands different objects as strictly as 's' demands the
      // same one. For QV_CV_MOL and QV_CP_MOL both values are 100, yet the letter is 'd' and equal
      // pointers would fail. Two null answers would count as the same object.
      EXPECT_EQ(p.a.defaults[a] == p.b.defaults[a], p.shared[a] == 's');
    }
  }
}

// Fails the allocation made by the first request for a text default, then asks again. The order
// matters: once the default has been built, no allocation is left to fail, and the test could not
// be repeated on the same row in this process.
TEST(VariableTypes, FailedFirstBuildOfADefaultIsBuiltOnTheNextCall) {
  // Made with false because initialising the variable would already ask for the quantity text and
  // build the default too early.
  const QV_TESTROW_TEXT variable(false);
  const long live = hlx::LiveAllocations();
  // The argument counts allocations: 1 makes the next one fail, 2 the one after it, and 0 switches
  // the failure off. Nothing that allocates may come between this call and the one meant to fail.
  hlx::FailAllocationAfter(1);
  // The exception has to come out of the getter itself. An answer of null, or of a half-built
  // object, would be kept or used by later callers as if it were the default.
  EXPECT_THROW(variable.QV_DefaultPHYSICALQUANTITY(), std::bad_alloc);
  hlx::FailAllocationAfter(0);
  // The failed attempt must leave no block behind. The count was taken before the failure was
  // armed, so even a single block left over would show.
  EXPECT_EQ(hlx::LiveAllocations(), live);

  const QV_Value* built = variable.QV_DefaultPHYSICALQUANTITY();
  ASSERT_NE(built, nullptr);
  EXPECT_STREQ(built->String(), "TestQuantity");
  // Counts calls, not live blocks. A getter that built a second object and freed it again would
  // leave the live count unchanged, but it would raise this one.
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
  // The text of typeid is left to the compiler, so it serves here as a label and is not compared
  // with anything.
  SCOPED_TRACE(typeid(T).name());
  const T clear(false);
  EXPECT_EQ(clear.SystemAttributeInitializations(), 0);
  // An uninitialised host variable gives the numbers that clear must still hold. Comparing with it
  // avoids writing down what the host's constructor stores.
  const QV_REALVARIABLE plain(false);
  EXPECT_EQ(clear.fv(), plain.fv());
  EXPECT_EQ(clear.Lower(), plain.Lower());

  const T set(true);
  // Built without an argument and put through the same checks as set, which fixes the flag's
  // default as true.
  const T byDefault;
  for (const T* t : {&set, &byDefault}) {
    // Must be exactly 1 for derived types too. If base constructors initialised as well, a type
    // several levels down would count more. They would also work with the base's defaults, since a
    // virtual call made in a base constructor doesn't reach the derived class.
    EXPECT_EQ(t->SystemAttributeInitializations(), 1);
    EXPECT_EQ(t->fv(), value);
    EXPECT_EQ(t->Lower(), lower);
    EXPECT_EQ(t->Upper(), upper);
  }
  // Taken after the objects above have caused the type's defaults to be built. Those blocks stay
  // for good, and counted from an earlier point they would look like a leak of the heap object.
  const long live = hlx::LiveAllocations();
  auto* heap = new T(true);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->SystemAttributeInitializations(), 1);
  // The first star gives the object, the second calls its own operator*, and the address of the
  // result must be the object again: dereferencing a variable yields the variable itself.
  EXPECT_EQ(&**heap, heap);
  delete heap;
  // Covers the block of the object and whatever its construction allocated. Both must be gone
  // after delete.
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

// The arguments are value, lower and upper bound, copied from the types' rows in the tables, so a
// change to one of those rows must be made here as well. QV_PH, for example, has 7, -5 and 20.
TEST(VariableTypes, ConstructNowFlagInitialisesSystemAttributesOnce) {
  CheckConstruction<QV_PH>(7, -5, 20);
  CheckConstruction<QV_FLOW_MOL_VAP_REV>(10, -1e10, 1e10);
  CheckConstruction<QV_DENS_MOL_VAP>(0.01, 1e-30, 250);

  // What the type leaves to the host stays the host's.
  const QV_FRICFACTOR fric;
  // Not initialised, while fric is. Equal answers therefore also show that initialising a type
  // without texts or scale leaves the host's answers in place.
  const QV_REALVARIABLE plain(false);
  // EXPECT_STREQ takes two null pointers as equal, so this holds whether the host answers a text
  // or none.
  EXPECT_STREQ(fric.PhysicalQuantity(), plain.PhysicalQuantity());
  EXPECT_STREQ(fric.BaseUnit(), plain.BaseUnit());
  EXPECT_EQ(fric.Scale(), plain.Scale());
  const QV_POLATTRATES rates;
  // Reads the scale through an initialised variable, where the row tables look at the default
  // object. QV_POLATTRATES declares 1000, so this would fail if initialisation kept the host's
  // scale.
  EXPECT_EQ(rates.Scale(), 1000);
}

// Takes one type through both wrappers: the reference bound to an existing variable, and the
// replaceable slot that makes its own. They report the host's real variable as their type name,
// yet the objects they hold or make must be of T exactly.
template <class T>
void CheckWrappers() {
  SCOPED_TRACE(typeid(T).name());
  // The name both wrappers are expected to give, whichever T they were made for.
  const std::string real = QV_REALVARIABLE::QV_ContainerId();
  QV_External<T> external;
  EXPECT_EQ(external.ExternalTypeName(), real);
  // Serves twice: as the object the reference is bound to, and further down as the example of a
  // default-constructed T whose value a new object from the slot must equal.
  T target;
  external.Bind(&target);
  // Compares addresses, so binding has to refer to target itself. A copy with equal contents would
  // fail.
  EXPECT_EQ(&*external, &target);

  QV_Virtual<T> slot;
  EXPECT_EQ(slot.VirtualBaseType(), real);

  QV_Type* made = slot.NewDefaultVirtual();
  ASSERT_NE(made, nullptr);
  // The type is polymorphic, so typeid looks at the object and not at the pointer's declared type.
  // A slot that made the base class, or a plain QV_REALVARIABLE, is caught here.
  EXPECT_EQ(typeid(*made), typeid(T));
  auto* typed = static_cast<T*>(made);
  // The slot has to construct with the initialising flag on, and once only, just as a variable
  // built without arguments does.
  EXPECT_EQ(typed->SystemAttributeInitializations(), 1);
  EXPECT_EQ(typed->fv(), target.fv());
  // The caller disposes of the object through its reference count, not with delete. Taking one
  // reference and releasing it brings the count to nothing, which frees the object. The live count
  // in NewDefaultVirtualGivesTheBlockBackWhenConstructionFails confirms it.
  made->AddRef();
  made->Release();

  // The slot's own default instance is of T too.
  EXPECT_EQ(typeid(*slot), typeid(T));

  // Counted after the slot's own instance and T's defaults exist, so nothing made once and kept
  // can blur the comparison below.
  const long live = hlx::LiveAllocations();
  // The next allocation is the block for the object, as the defaults it needs are already built.
  // The slot must turn that failure into a null answer and let no exception out, unlike the
  // default getters, which throw.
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
  // Declares nothing and answers the same as QV_ANGLE throughout, so the typeid comparisons are
  // what tells whether the wrappers made this type or its base.
  CheckWrappers<QV_ANGLE_RAD>();
  CheckWrappers<QV_DENS_MASS_LIQ>();
  CheckWrappers<QV_POWER_ELECTRIC>();
  CheckWrappers<QV_HOLDUP_MASS_VAP>();
  CheckWrappers<QV_RATIO_>();
}

// Covers the later of the two failures: the object's memory has been obtained, and its constructor
// then throws. CheckWrappers covers the earlier one, where the block itself can't be had.
TEST(VariableTypes, NewDefaultVirtualGivesTheBlockBackWhenConstructionFails) {
  // The slot is made before the count is taken, so its own memory doesn't enter into it. It must
  // not have produced an object yet, since that would build the quantity text and leave the second
  // allocation without its failure.
  QV_Virtual<QV_TESTROW_BUILD> slot;
  const long live = hlx::LiveAllocations();
  // The block comes first; the second allocation, the first build of the
  // type's text default during initialisation, fails: the slot answers
  // null, as for a block that can't be had.
  hlx::FailAllocationAfter(2);
  EXPECT_EQ(slot.NewDefaultVirtual(), nullptr);
  hlx::FailAllocationAfter(0);
  // Equal counts mean that the first block, obtained before the failure, was given back, and that
  // the unfinished default left nothing behind.
  EXPECT_EQ(hlx::LiveAllocations(), live);

  // Asks the same slot again, now with memory available. A failure must not leave the slot or the
  // type's default in a state that spoils later calls.
  QV_Type* made = slot.NewDefaultVirtual();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(static_cast<QV_TESTROW_BUILD*>(made)->PhysicalQuantity(), "BuildQuantity");
  // The default now built stays; the object's block goes back.
  const long withObject = hlx::LiveAllocations();
  made->AddRef();
  made->Release();
  // Exactly one block less: the object's own. The count would not return to live, because the text
  // default built by this second attempt remains allocated for later variables.
  EXPECT_EQ(hlx::LiveAllocations(), withObject - 1);
}

// Every variable type against its row of the type tables, as the tables
// give it: a cell left empty answers the nearest ancestor's value, and the
// host's own answer when no ancestor declares one. Bounds, values and units
// are written here from the tables, not read from the library's rows.
TEST(VariableTypes, EveryTypeAnswersItsTableRow) {
  // Empty, and read in the table as the host's own answer. It can stand for a missing real but not
  // for a missing position, which is why the rows without one write Host().row and Host().col.
  const std::optional<double> host;
  // Inherited cells are written out in full. QV_TEMP_DROP shows 10, "C" and 31, 4 like
  // QV_TEMP_DIFF, though it declares bounds alone. A change to a base type's row therefore has to
  // be repeated here for the descendants that inherit the cell. A plain 0, 0 is the position
  // wanted as such, as for QV_CP_MOL, and isn't taken from the host.
  const Expected cases[] = {
      {"QV_POWER", AnswersOf<QV_POWER>(), 10, -1e8, 1e8, host, "Power", "kW", 19, 3},
      {"QV_VEL_ANGULAR", AnswersOf<QV_VEL_ANGULAR>(), 5000, 0, 100000, host, "AngularVelocityRPM", "rpm", 28, 2},
      {"QV_ENTHFLOW", AnswersOf<QV_ENTHFLOW>(), 1, -100000, 100000, host, "HeatFlow", "GJ/hr", 13, 5},
      {"QV_TEMPERATURE", AnswersOf<QV_TEMPERATURE>(), 25, -246, 5000, host, "Temperature", "C", 22, 4},
      {"QV_TEMPERATURE_ABS", AnswersOf<QV_TEMPERATURE_ABS>(), 300, 27, 5273, host, "AbsoluteTemperature", "K", 22, 1},
      {"QV_REFTEMP", AnswersOf<QV_REFTEMP>(), 1e6, 27, 1e6, host, "AbsoluteTemperature", "K", 22, 1},
      {"QV_TEMP_DIFF", AnswersOf<QV_TEMP_DIFF>(), 10, -10000, 10000, host, "TemperatureDifference", "C", 31, 4},
      {"QV_TEMP_DROP", AnswersOf<QV_TEMP_DROP>(), 10, 0, 1000, host, "TemperatureDifference", "C", 31, 4},
      {"QV_TEMP_RISE", AnswersOf<QV_TEMP_RISE>(), 10, 0, 1000, host, "TemperatureDifference", "C", 31, 4},
      {"QV_PRESSURE", AnswersOf<QV_PRESSURE>(), 1, 1e-30, 5e6, host, "Pressure", "bar", 20, 5},
      {"QV_PRESSURE_BS", AnswersOf<QV_PRESSURE_BS>(), 1, 1e-10, 5e6, host, "Pressure", "bar", 20, 5},
      {"QV_PRESS_DIFF", AnswersOf<QV_PRESS_DIFF>(), 0.01, -5e6, 5e6, host, "PressureDifference", "bar", 75, 5},
      {"QV_PRESS_DROP", AnswersOf<QV_PRESS_DROP>(), 0.01, 0, 5e6, host, "PressureDifference", "bar", 75, 5},
      {"QV_PRESS_RISE", AnswersOf<QV_PRESS_RISE>(), 0.01, 0, 500, host, "PressureDifference", "bar", 75, 5},
      {"QV_DELTA_P", AnswersOf<QV_DELTA_P>(), 100, 1, 100000, host, "PressureDiffSmall", "N/m2", 75, 1},
      {"QV_PRESS_DROP_COEFF", AnswersOf<QV_PRESS_DROP_COEFF>(),
       1, 0, 1e30, host, "PressureDropCoeff", "m1.5 kg0.5/hr/bar0.5", 0, 0},
      {"QV_PRESS_DROP_COEFF2", AnswersOf<QV_PRESS_DROP_COEFF2>(),
       1, 0, 1e30, host, "PressureDropCoeff2", "bar hr2/kg/m3", 0, 0},
      {"QV_HEAD", AnswersOf<QV_HEAD>(), 50, -1e6, 1e6, host, "Head", "kJ/kg", 33, 8},
      {"QV_FLOW_MOL", AnswersOf<QV_FLOW_MOL>(), 10, 0, 1e10, host, "MoleFlow", "kmol/hr", 11, 3},
      {"QV_FLOW_MOL_", AnswersOf<QV_FLOW_MOL_>(), 10, -1e30, 1e30, host, "MoleFlow", "kmol/hr", 11, 3},
      {"QV_FLOW_MOL_LIQ", AnswersOf<QV_FLOW_MOL_LIQ>(), 10, 0, 1e10, host, "MoleFlow", "kmol/hr", 11, 3},
      {"QV_FLOW_MOL_VAP", AnswersOf<QV_FLOW_MOL_VAP>(), 10, 0, 1e10, host, "MoleFlow", "kmol/hr", 11, 3},
      {"QV_FLOW_MOL_REV", AnswersOf<QV_FLOW_MOL_REV>(), 10, -1e10, 1e10, host, "MoleFlow", "kmol/hr", 11, 3},
      {"QV_FLOW_MOL_LIQ_REV", AnswersOf<QV_FLOW_MOL_LIQ_REV>(), 10, -1e10, 1e10, host, "MoleFlow", "kmol/hr", 11, 3},
      {"QV_FLOW_MOL_VAP_REV", AnswersOf<QV_FLOW_MOL_VAP_REV>(), 10, -1e10, 1e10, host, "MoleFlow", "kmol/hr", 11, 3},
      {"QV_FLOW_MASS", AnswersOf<QV_FLOW_MASS>(), 1000, 0, 1e10, host, "MassFlow", "kg/hr", 10, 3},
      {"QV_FLOW_MASS_", AnswersOf<QV_FLOW_MASS_>(), 1000, -1e10, 1e10, host, "MassFlow", "kg/hr", 10, 3},
      {"QV_FLOW_MASS_LIQ", AnswersOf<QV_FLOW_MASS_LIQ>(), 1000, 0, 1e10, host, "MassFlow", "kg/hr", 10, 3},
      {"QV_FLOW_MASS_VAP", AnswersOf<QV_FLOW_MASS_VAP>(), 1000, 0, 1e10, host, "MassFlow", "kg/hr", 10, 3},
      {"QV_FLOW_MASS_REV", AnswersOf<QV_FLOW_MASS_REV>(), 1000, -1e10, 1e10, host, "MassFlow", "kg/hr", 10, 3},
      {"QV_FLOW_MASS_LIQ_REV", AnswersOf<QV_FLOW_MASS_LIQ_REV>(), 1000, -1e10, 1e10, host, "MassFlow", "kg/hr", 10, 3},
      {"QV_FLOW_MASS_VAP_REV", AnswersOf<QV_FLOW_MASS_VAP_REV>(), 1000, -1e10, 1e10, host, "MassFlow", "kg/hr", 10, 3},
      {"QV_FLOW_MASS_SPECIFIC", AnswersOf<QV_FLOW_MASS_SPECIFIC>(),
       1, -10000, 10000, host, "MassSpecificFlow", "kg/hr/m2", 0, 0},
      {"QV_FLOW_VOL", AnswersOf<QV_FLOW_VOL>(), 1, 0, 1e12, host, "VolumetricFlow", "m3/hr", 12, 7},
      {"QV_FLOW_VOL_LIQ", AnswersOf<QV_FLOW_VOL_LIQ>(), 1, 0, 1e12, host, "VolumetricFlow", "m3/hr", 12, 7},
      {"QV_FLOW_VOL_VAP", AnswersOf<QV_FLOW_VOL_VAP>(), 1, 0, 1e12, host, "VolumetricFlow", "m3/hr", 12, 7},
      {"QV_FLOW_VOL_REV", AnswersOf<QV_FLOW_VOL_REV>(), 1, -1e12, 1e12, host, "VolumetricFlow", "m3/hr", 12, 7},
      {"QV_FLOW_VOL_RPM", AnswersOf<QV_FLOW_VOL_RPM>(), 1, 0, 1e12, host, "VolFlowPerRPM", "m3/hr/rpm", 100, 7},
      {"QV_FLUX_MASS", AnswersOf<QV_FLUX_MASS>(), 1, -1e6, 1e6, host, "MassFlux", "kg/s/m2", 70, 1},
      {"QV_FLUX_MOL", AnswersOf<QV_FLUX_MOL>(), 1, -10000, 10000, host, "MolarFlux", "kmol/s/m2", 121, 1},
      {"QV_FLUX_VOL", AnswersOf<QV_FLUX_VOL>(), 1, -10000, 10000, host, "VolumetricFlux", "m3/s/m2", 61, 1},
      {"QV_REACTION", AnswersOf<QV_REACTION>(), 10, -1e20, 1e20, host, "MolarReactionRate", "kmol/hr/m3", 123, 3},
      {"QV_REACTION_MASS", AnswersOf<QV_REACTION_MASS>(),
       1000, -1e20, 1e20, host, "MassReactionRate", "kg/hr/m3", 0, 0},
      {"QV_FRACTION", AnswersOf<QV_FRACTION>(), 0.5, 0, 1, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_FRACTIONPOSNEG", AnswersOf<QV_FRACTIONPOSNEG>(), 0.5, -1, 1, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_MOLEFRACTION", AnswersOf<QV_MOLEFRACTION>(), 0.5, 0, 1, host, "MoleFraction", "kmol/kmol", 85, 1},
      {"QV_MOLEFRACTION_WIDE", AnswersOf<QV_MOLEFRACTION_WIDE>(),
       0.5, 0, 1e30, host, "MoleFraction", "kmol/kmol", 85, 1},
      {"QV_MASSFRACTION", AnswersOf<QV_MASSFRACTION>(), 0.5, 0, 1, host, "MassFraction", "kg/kg", 85, 1},
      {"QV_MASSFRACTION_WIDE", AnswersOf<QV_MASSFRACTION_WIDE>(), 0.5, 0, 1e30, host, "MassFraction", "kg/kg", 85, 1},
      {"QV_LIQFRACTION", AnswersOf<QV_LIQFRACTION>(), 0.5, 0, 1, host, "MoleFraction", "kmol/kmol", 85, 1},
      {"QV_LIQMASSFRACTION", AnswersOf<QV_LIQMASSFRACTION>(), 0.5, 0, 1, host, "MassFraction", "kg/kg", 85, 1},
      {"QV_VAPFRACTION", AnswersOf<QV_VAPFRACTION>(), 0.5, 0, 1, host, "MoleFraction", "kmol/kmol", 85, 1},
      {"QV_VAPFRACTION_WIDE", AnswersOf<QV_VAPFRACTION_WIDE>(),
       0.5, -1, 1001, host, "MoleFraction", "kmol/kmol", 85, 1},
      {"QV_VAPMASSFRACTION", AnswersOf<QV_VAPMASSFRACTION>(), 0.5, 0, 1, host, "MassFraction", "kg/kg", 85, 1},
      {"QV_SOLFRACTION", AnswersOf<QV_SOLFRACTION>(), 0.5, 0, 1, host, "MoleFraction", "kmol/kmol", 85, 1},
      {"QV_SOLMASSFRACTION", AnswersOf<QV_SOLMASSFRACTION>(), 0.5, 0, 1, host, "MassFraction", "kg/kg", 85, 1},
      {"QV_CAT_FRACTION", AnswersOf<QV_CAT_FRACTION>(), 0, 0, 1, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_PERCENT", AnswersOf<QV_PERCENT>(), 50, 0, 100, host, "Percent", "%", 85, 2},
      {"QV_PERCENTU", AnswersOf<QV_PERCENTU>(), 1, -1e9, 1e9, host, "Percent", "%", 85, 2},
      {"QV_MOLE_PERCENT", AnswersOf<QV_MOLE_PERCENT>(), 50, 0, 100, host, "MolePercent", "%", 0, 0},
      {"QV_WT_PERCENT", AnswersOf<QV_WT_PERCENT>(), 50, 0, 100, host, "WeightPercent", "%", 0, 0},
      {"QV_VOL_PERCENT", AnswersOf<QV_VOL_PERCENT>(), 50, 0, 100, host, "VolumePercent", "%", 0, 0},
      {"QV_CONC_MASS", AnswersOf<QV_CONC_MASS>(), 10, 0, 500000, host, "MassDensity", "kg/m3", 3, 1},
      {"QV_CONC_MOLE", AnswersOf<QV_CONC_MOLE>(), 0.5, 0, 5000, host, "MolarDensity", "kmol/m3", 37, 1},
      {"QV_MOLALITY", AnswersOf<QV_MOLALITY>(), 1, 0, 1e30, host, "MolesPerMass", "mol/kg", 0, 0},
      {"QV_MOLE_MASS", AnswersOf<QV_MOLE_MASS>(), 0.0001, 0, 10000, host, "MolesPerMass", "mol/kg", 0, 0},
      {"QV_PH", AnswersOf<QV_PH>(), 7, -5, 20, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_ENTH_MOL", AnswersOf<QV_ENTH_MOL>(), 0.05, -1000, 1000, host, "MolarEnthalpy", "GJ/kmol", 39, 11},
      {"QV_ENTH_MOL_LIQ", AnswersOf<QV_ENTH_MOL_LIQ>(), 0.025, -1000, 1000, host, "MolarEnthalpy", "GJ/kmol", 39, 11},
      {"QV_ENTH_MOL_VAP", AnswersOf<QV_ENTH_MOL_VAP>(), 0.06, -1000, 1000, host, "MolarEnthalpy", "GJ/kmol", 39, 11},
      {"QV_ENTH_MOL_SOL", AnswersOf<QV_ENTH_MOL_SOL>(), 0.025, -10, 10, host, "MolarEnthalpy", "GJ/kmol", 39, 11},
      {"QV_ENTH_MASS", AnswersOf<QV_ENTH_MASS>(), 0.5, -1000, 1000, host, "MassEnthalpy", "MJ/kg", 40, 10},
      {"QV_ENTH_MASS_LIQ", AnswersOf<QV_ENTH_MASS_LIQ>(), 0.5, -1000, 1000, host, "MassEnthalpy", "MJ/kg", 40, 10},
      {"QV_ENTH_MASS_VAP", AnswersOf<QV_ENTH_MASS_VAP>(), 0.5, -1000, 1000, host, "MassEnthalpy", "MJ/kg", 40, 10},
      {"QV_ENTR_MOL", AnswersOf<QV_ENTR_MOL>(), 0, -10000, 10000, host, "MolarEntropy", "kJ/kmol/K", 15, 7},
      {"QV_ENTR_MOL_LIQ", AnswersOf<QV_ENTR_MOL_LIQ>(), 0, -10000, 10000, host, "MolarEntropy", "kJ/kmol/K", 15, 7},
      {"QV_ENTR_MOL_VAP", AnswersOf<QV_ENTR_MOL_VAP>(), 0, -10000, 10000, host, "MolarEntropy", "kJ/kmol/K", 15, 7},
      {"QV_ENTR_MOL_SOL", AnswersOf<QV_ENTR_MOL_SOL>(), 0, -10000, 10000, host, "MolarEntropy", "kJ/kmol/K", 15, 7},
      {"QV_GIBBS_MOL", AnswersOf<QV_GIBBS_MOL>(), 0.05, -1000, 1000, host, "MolarEnthalpy", "GJ/kmol", 39, 11},
      {"QV_GIBBS_MOL_LIQ", AnswersOf<QV_GIBBS_MOL_LIQ>(), 0.05, -1000, 1000, host, "MolarEnthalpy", "GJ/kmol", 39, 11},
      {"QV_GIBBS_MOL_VAP", AnswersOf<QV_GIBBS_MOL_VAP>(), 0.05, -1000, 1000, host, "MolarEnthalpy", "GJ/kmol", 39, 11},
      {"QV_GIBBS_MOL_SOL", AnswersOf<QV_GIBBS_MOL_SOL>(), 0.05, -1000, 1000, host, "MolarEnthalpy", "GJ/kmol", 39, 11},
      {"QV_GIBB_MOL_SOL", AnswersOf<QV_GIBB_MOL_SOL>(), 0, -1000, 1000, host, "MolarGibbs", "kJ/kmol", 39, 10},
      {"QV_ENERGY_ACT", AnswersOf<QV_ENERGY_ACT>(), 1, -1e9, 1e9, host, "MolarEnthalpy", "GJ/kmol", 39, 11},
      {"QV_HEAT_REACT", AnswersOf<QV_HEAT_REACT>(), 1, -100, 100, host, "HeatOfReaction", "GJ/m3/hr", 122, 6},
      {"QV_HOLDUP_HEAT", AnswersOf<QV_HOLDUP_HEAT>(), 1, -1e10, 1e10, host, "Energy", "GJ", 5, 7},
      {"QV_HOLDUP_HEAT_LIQ", AnswersOf<QV_HOLDUP_HEAT_LIQ>(), -1, -1e10, 1e10, host, "Energy", "GJ", 5, 7},
      {"QV_HOLDUP_HEAT_VAP", AnswersOf<QV_HOLDUP_HEAT_VAP>(), 1, -1e10, 1e10, host, "Energy", "GJ", 5, 7},
      {"QV_CP_MOL", AnswersOf<QV_CP_MOL>(), 100, 1, 10000, host, "MolarHeatCapacity", "kJ/kmol/K", 0, 0},
      {"QV_CP_MOL_LIQ", AnswersOf<QV_CP_MOL_LIQ>(), 100, 1, 10000, host, "MolarHeatCapacity", "kJ/kmol/K", 0, 0},
      {"QV_CP_MOL_VAP", AnswersOf<QV_CP_MOL_VAP>(), 100, 1, 10000, host, "MolarHeatCapacity", "kJ/kmol/K", 0, 0},
      {"QV_CV_MOL", AnswersOf<QV_CV_MOL>(), 100, 1, 10000, host, "MolarHeatCapacity", "kJ/kmol/K", 0, 0},
      {"QV_CV_MOL_LIQ", AnswersOf<QV_CV_MOL_LIQ>(), 100, 1, 10000, host, "MolarHeatCapacity", "kJ/kmol/K", 0, 0},
      {"QV_CV_MOL_VAP", AnswersOf<QV_CV_MOL_VAP>(), 100, 1, 10000, host, "MolarHeatCapacity", "kJ/kmol/K", 0, 0},
      {"QV_CP_MASS", AnswersOf<QV_CP_MASS>(), 1, 0.1, 10, host, "MassHeatCapacity", "kJ/kg/K", 49, 6},
      {"QV_CP_MASS_LIQ", AnswersOf<QV_CP_MASS_LIQ>(), 1, 0.1, 10, host, "MassHeatCapacity", "kJ/kg/K", 49, 6},
      {"QV_CP_MASS_VAP", AnswersOf<QV_CP_MASS_VAP>(), 1, 0.1, 10, host, "MassHeatCapacity", "kJ/kg/K", 49, 6},
      {"QV_ENTHFLOW_SMALL", AnswersOf<QV_ENTHFLOW_SMALL>(), 1, -1e10, 1e10, host, "HeatFlowSmall", "W", 13, 1},
      {"QV_HEAT_FLUX", AnswersOf<QV_HEAT_FLUX>(), 1, -100000, 100000, host, "HeatFlux", "kW/m2", 120, 6},
      {"QV_HEAT_FLUX_LIN", AnswersOf<QV_HEAT_FLUX_LIN>(), 1, -1e8, 1e8, host, "HeatFluxLinear", "W/m", 80, 1},
      {"QV_HEAT_TRANS_COEFF", AnswersOf<QV_HEAT_TRANS_COEFF>(),
       1, 0, 1000, host, "HeatTransferCoeff", "kW/m2/K", 16, 7},
      {"QV_HT_COEF_AREA", AnswersOf<QV_HT_COEF_AREA>(), 10, 1e-20, 1e6, host, "HTCoeffArea", "kW/K", 0, 0},
      {"QV_DENS_MASS", AnswersOf<QV_DENS_MASS>(), 1000, 1e-30, 500000, host, "MassDensity", "kg/m3", 3, 1},
      {"QV_DENS_MASS_LIQ", AnswersOf<QV_DENS_MASS_LIQ>(), 1000, 1e-30, 500000, host, "MassDensity", "kg/m3", 3, 1},
      {"QV_DENS_MASS_VAP", AnswersOf<QV_DENS_MASS_VAP>(), 1, 1e-30, 1000, host, "MassDensity", "kg/m3", 3, 1},
      {"QV_DENS_MASS_SOL", AnswersOf<QV_DENS_MASS_SOL>(), 2000, 250, 500000, host, "MassDensity", "kg/m3", 3, 1},
      {"QV_DENS_MOL", AnswersOf<QV_DENS_MOL>(), 20, 1e-30, 5000, host, "MolarDensity", "kmol/m3", 37, 1},
      {"QV_DENS_MOL_LIQ", AnswersOf<QV_DENS_MOL_LIQ>(), 20, 0.001, 5000, host, "MolarDensity", "kmol/m3", 37, 1},
      {"QV_DENS_MOL_VAP", AnswersOf<QV_DENS_MOL_VAP>(), 0.01, 1e-30, 250, host, "MolarDensity", "kmol/m3", 37, 1},
      {"QV_DENS_MOL_SOL", AnswersOf<QV_DENS_MOL_SOL>(), 20, 0.1, 5000, host, "MolarDensity", "kmol/m3", 37, 1},
      {"QV_VOL_MOL", AnswersOf<QV_VOL_MOL>(), 0.05, 0.0002, 1e30, host, "MolarVolume", "m3/kmol", 43, 1},
      {"QV_VOL_MOL_LIQ", AnswersOf<QV_VOL_MOL_LIQ>(), 0.05, 0.0002, 1000, host, "MolarVolume", "m3/kmol", 43, 1},
      {"QV_VOL_MOL_VAP", AnswersOf<QV_VOL_MOL_VAP>(), 100, 0.004, 1e30, host, "MolarVolume", "m3/kmol", 43, 1},
      {"QV_VOL_ACT", AnswersOf<QV_VOL_ACT>(), 0, -1000000, 1000000, host, "MolarVolume", "m3/kmol", 43, 1},
      {"QV_VOL_MASS", AnswersOf<QV_VOL_MASS>(), 0.1, 2e-8, 1e30, host, "MassSpecificVolume", "m3/kg", 115, 1},
      {"QV_MOLWEIGHT", AnswersOf<QV_MOLWEIGHT>(), 75, 1e-5, 1e10, host, "MolarWeight", "kg/kmol", 0, 0},
      {"QV_VISCOSITY", AnswersOf<QV_VISCOSITY>(), 1, 1e-30, 100000, host, "Viscosity", "cP", 26, 2},
      {"QV_VISC_LIQ", AnswersOf<QV_VISC_LIQ>(), 1, 1e-30, 100000, host, "Viscosity", "cP", 26, 2},
      {"QV_VISC_VAP", AnswersOf<QV_VISC_VAP>(), 0.01, 1e-30, 100000, host, "Viscosity", "cP", 26, 2},
      {"QV_CONDUCTIVITY", AnswersOf<QV_CONDUCTIVITY>(), 1, 0.001, 500, host, "ThermalConductivity", "W/m/K", 23, 1},
      {"QV_COND_LIQ", AnswersOf<QV_COND_LIQ>(), 0.2, 0.01, 10, host, "ThermalConductivity", "W/m/K", 23, 1},
      {"QV_COND_VAP", AnswersOf<QV_COND_VAP>(), 0.1, 0.001, 1, host, "ThermalConductivity", "W/m/K", 23, 1},
      {"QV_DIFFUSIVITY", AnswersOf<QV_DIFFUSIVITY>(), 0.001, 0, 1, host, "Diffusivity", "cm2/s", 4, 3},
      {"QV_DIFFUS_LIQ", AnswersOf<QV_DIFFUS_LIQ>(), 1.5e-5, 0, 0.01, host, "Diffusivity", "cm2/s", 4, 3},
      {"QV_DIFFUS_VAP", AnswersOf<QV_DIFFUS_VAP>(), 0.1, 0, 1, host, "Diffusivity", "cm2/s", 4, 3},
      {"QV_SURF_TENS", AnswersOf<QV_SURF_TENS>(), 0.05, 0, 1, host, "SurfaceTension", "N/m", 21, 1},
      {"QV_K_VALUE", AnswersOf<QV_K_VALUE>(), 1, 1e-14, 1e30, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_FUGACITY", AnswersOf<QV_FUGACITY>(), 0.1, 0, 10, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_FUGA_LIQ", AnswersOf<QV_FUGA_LIQ>(), 0.5, 0, 5, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_FUGA_VAP", AnswersOf<QV_FUGA_VAP>(), 0.5, 0, 10, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_FUGA_SOL", AnswersOf<QV_FUGA_SOL>(), 0.1, 0, 2, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_ACT_COEFF", AnswersOf<QV_ACT_COEFF>(), 1, 0, 30, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_ACT_COEFF_LIQ", AnswersOf<QV_ACT_COEFF_LIQ>(), 1, 0, 30, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_PHASEFACTOR", AnswersOf<QV_PHASEFACTOR>(), 0, 0, 1, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_LENGTH", AnswersOf<QV_LENGTH>(), 1, 0, 5e6, host, "Length", "m", 17, 1},
      {"QV_LENGTHTPSR", AnswersOf<QV_LENGTHTPSR>(), 1, 0, 2e35, host, "Length", "m", 17, 1},
      {"QV_LENGTH_DELTA", AnswersOf<QV_LENGTH_DELTA>(), 10, -1000, 1000, host, "LengthShort", "mm", 17, 7},
      {"QV_LENGTH_SHORT", AnswersOf<QV_LENGTH_SHORT>(), 10, 0, 1000, host, "LengthShort", "mm", 17, 7},
      {"QV_AREA", AnswersOf<QV_AREA>(), 1, 0, 1e6, host, "Area", "m2", 1, 1},
      {"QV_VOLUME", AnswersOf<QV_VOLUME>(), 10, 0, 1e10, host, "Volume", "m3", 27, 1},
      {"QV_ANGLE", AnswersOf<QV_ANGLE>(), 0, -7, 7, host, "Angle", "rad", 32, 1},
      {"QV_ANGLE_RAD", AnswersOf<QV_ANGLE_RAD>(), 0, -7, 7, host, "Angle", "rad", 32, 1},
      {"QV_VELOCITY", AnswersOf<QV_VELOCITY>(), 1, 0, 100000, host, "Velocity", "m/s", 25, 1},
      {"QV_VELOCITY_REV", AnswersOf<QV_VELOCITY_REV>(), 1, -100000, 100000, host, "Velocity", "m/s", 25, 1},
      {"QV_CAPACITYFACTORTPSR", AnswersOf<QV_CAPACITYFACTORTPSR>(), 1e35, 0, 2e35, host, "Velocity", "m/s", 25, 1},
      {"QV_ROTATION", AnswersOf<QV_ROTATION>(), 500, 0, 10000, host, "AngularVelocity", "rad/s", 28, 4},
      {"QV_MOMENTUM", AnswersOf<QV_MOMENTUM>(), 1, -1e6, 1e6, host, "Momentum", "tonne m/s", 0, 0},
      {"QV_MOMENT_INERTIA", AnswersOf<QV_MOMENT_INERTIA>(),
       100, 0.001, 10000, host, "MomentOfInertia", "kg m2", 112, 1},
      {"QV_HOOKES_CONST", AnswersOf<QV_HOOKES_CONST>(), 100000, 1, 1e10, host, "HookesConstant", "N/m", 21, 1},
      {"QV_SPEC_SURFACE_MASS", AnswersOf<QV_SPEC_SURFACE_MASS>(),
       100, 0, 1e12, host, "SpecificSurfaceMass", "m2/kg", 0, 0},
      {"QV_SPEC_SURFACE_VOL", AnswersOf<QV_SPEC_SURFACE_VOL>(),
       100000, 0, 1e15, host, "SpecificSurfaceVol", "m2/m3", 67, 1},
      {"QV_SPEC_SURFACE_VOLTPSR", AnswersOf<QV_SPEC_SURFACE_VOLTPSR>(),
       100000, 0, 2e35, host, "SpecificSurfaceVol", "m2/m3", 67, 1},
      {"QV_PACKINGFACTOR", AnswersOf<QV_PACKINGFACTOR>(), 25, 0, 1000, host, "PackingFactor", "1/m", 76, 1},
      {"QV_PACKINGFACTORTPSR", AnswersOf<QV_PACKINGFACTORTPSR>(), 1e35, 0, 2e35, host, "PackingFactor", "1/m", 76, 1},
      {"QV_FRICFACTOR", AnswersOf<QV_FRICFACTOR>(), 0.05, 1e-5, 2000, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_TIME_", AnswersOf<QV_TIME_>(), 1e-4, 0, 10000, host, "Time", "hr", 24, 2},
      {"QV_TIMESEC", AnswersOf<QV_TIMESEC>(), 1, 0, 1e8, host, "TimeSec", "s", 24, 1},
      {"QV_TIMEMIN", AnswersOf<QV_TIMEMIN>(), 1, 0, 1e6, host, "TimeMin", "min", 24, 5},
      {"QV_CURRENT", AnswersOf<QV_CURRENT>(), 10, 0, 1e12, host, "ElectricalCurrent", "A", 114, 1},
      {"QV_VOLTAGE", AnswersOf<QV_VOLTAGE>(), 100, 0, 1e9, host, "ElectricalVoltage", "V", 113, 1},
      {"QV_POWER_ELECTRIC", AnswersOf<QV_POWER_ELECTRIC>(), 10, -1e8, 1e8, host, "ElectricPower", "kW", 47, 2},
      {"QV_NOTYPE", AnswersOf<QV_NOTYPE>(), 1, -1e30, 1e30, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_NOTYPE_SMALL", AnswersOf<QV_NOTYPE_SMALL>(), 1, -500, 500, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_POSITIVE", AnswersOf<QV_POSITIVE>(), 1, 1e-9, 1e9, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_POS_LARGE", AnswersOf<QV_POS_LARGE>(), 1, 0, 1e30, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_POS_SMALL", AnswersOf<QV_POS_SMALL>(), 1, 0, 500, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_NEGATIVE", AnswersOf<QV_NEGATIVE>(), -1, -1e9, -1e-9, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_NEG_LARGE", AnswersOf<QV_NEG_LARGE>(), -1, -1e30, 0, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_NEG_SMALL", AnswersOf<QV_NEG_SMALL>(), -1, -500, 0, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_CONSTANT", AnswersOf<QV_CONSTANT>(), 1, 0, 1e12, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_COEFFICIENT", AnswersOf<QV_COEFFICIENT>(), 1, -50, 50, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_RATIO_", AnswersOf<QV_RATIO_>(), 1, 0, 1000, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_GTE_ONE", AnswersOf<QV_GTE_ONE>(), 1, 1, 1e30, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_CONTROL_SIGNAL", AnswersOf<QV_CONTROL_SIGNAL>(),
       1, -1e9, 1e9, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_COMPONENTATTRIBUTE", AnswersOf<QV_COMPONENTATTRIBUTE>(),
       1e35, host, host, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_POLATTRIBUTES", AnswersOf<QV_POLATTRIBUTES>(), 1, 0, 1e15, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_POLATTRATES", AnswersOf<QV_POLATTRATES>(),
       1000, -1e15, 1e15, 1000, nullptr, nullptr, Host().row, Host().col},
      {"QV_HOLDUP_MOL", AnswersOf<QV_HOLDUP_MOL>(), 2.5, 0, 1e10, host, "Moles", "kmol", 51, 1},
      {"QV_HOLDUP_MOL_LIQ", AnswersOf<QV_HOLDUP_MOL_LIQ>(), 2.5, 0, 1e10, host, "Moles", "kmol", 51, 1},
      {"QV_HOLDUP_MOL_VAP", AnswersOf<QV_HOLDUP_MOL_VAP>(), 2.5, 0, 1e10, host, "Moles", "kmol", 51, 1},
      {"QV_HOLDUP_MASS", AnswersOf<QV_HOLDUP_MASS>(), 2.5, 0, 1e10, host, "Mass", "kg", 18, 1},
      {"QV_HOLDUP_MASS_LIQ", AnswersOf<QV_HOLDUP_MASS_LIQ>(), 2.5, 0, 1e10, host, "Mass", "kg", 18, 1},
      {"QV_HOLDUP_MASS_VAP", AnswersOf<QV_HOLDUP_MASS_VAP>(), 2.5, 0, 1e10, host, "Mass", "kg", 18, 1},
      {"QV_MASS", AnswersOf<QV_MASS>(), 10, 0, 1e10, host, "Mass", "kg", 18, 1},
      {"QV_SEG_MASS", AnswersOf<QV_SEG_MASS>(), 10, 0, 1e8, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_ZMOM_MASS", AnswersOf<QV_ZMOM_MASS>(), 0.01, 0, 100000, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_SMOM_MASS", AnswersOf<QV_SMOM_MASS>(), 10, 0, 1e8, host, nullptr, nullptr, Host().row, Host().col},
      {"QV_TMOM_MASS", AnswersOf<QV_TMOM_MASS>(), 10, 0, 1e8, host, nullptr, nullptr, Host().row, Host().col},
  };
  // CheckRow reports and carries on, so one run lists all the rows that differ instead of stopping
  // at the first.
  for (const Expected& e : cases) CheckRow(e);
}

}  // namespace
