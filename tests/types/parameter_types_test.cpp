/*
 * Checks the parameter types of the library from two sides: what a type answers through its
 * QV_Default calls when constructed with false, and how built instances behave when they are
 * assigned, wrapped, created on the heap or held in an array. The string types are gathered by
 * expanding the library's own type macros, so a type added there reaches the sweeping tests by
 * itself, while the expected values are written by hand here and must be extended with it. Default
 * objects are shared by the instances of one type and outlive them, so rows can hold plain
 * pointers to them, tests can compare their addresses, and the leak test has to build one instance
 * before it counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "support/allocation.h"
#include "types/parameters/parameter_types.h"

namespace {

// Copies the set's values out by index, from 0 up to SetSize(), without sorting, so a comparison
// with the result checks stored order as well as content. An empty set gives an empty vector. The
// std::string copies make comparisons go by text and not by pointer.
std::vector<std::string> Members(const XJValue& set) {
  std::vector<std::string> out;
  for (int i = 0; i < set.SetSize(); ++i) out.emplace_back(set.String(i));
  return out;
}

// What every string type answers, read from an uninitialised object.
struct StringRow {
  const char* type;
  // Null for a type that has no default text. The row doesn't own this pointer or the next one, so
  // nothing here deletes them.
  const QV_Value* value;
  const QV_Value* valid;
};
// The temporary NAME(false) is gone once its row is built, so the stored pointers rely on the
// default objects outliving the instance that returned them. #NAME turns the type name into the
// text used for failure traces and for lookup by name. Extra arguments from the type table are
// accepted and dropped, and the trailing comma lets expansions follow one another inside a braced
// list.
#define STRING_ROW(NAME, ...) StringRow{#NAME, NAME(false).QV_DefaultVALUE(), NAME(false).QV_DefaultVALID()},
#define FREE_ROW(NAME) StringRow{#NAME, NAME(false).QV_DefaultVALUE(), NAME(false).QV_DefaultVALID()},
std::vector<StringRow> AllStringRows() {
  // No comma stands between the two expansions because each row already ends with its own. Both
  // macros are undefined right after this function, so they can't leak into later code.
  return {BRINDLE_STRING_PARAMETER_TYPES(STRING_ROW) BRINDLE_FREE_STRING_PARAMETER_TYPES(FREE_ROW)};
}
#undef STRING_ROW
#undef FREE_ROW

// Tests for strictly rising order: equal neighbours fail too, so two values that differ only in
// case, such as "On" and "ON", would be reported. Comparing neighbours is enough because the order
// is transitive.
bool AscendingIgnoringCase(const std::vector<std::string>& values) {
  // Starting at 1 gives each step a predecessor and lets lists of no or one value pass without a
  // comparison.
  for (std::size_t i = 1; i < values.size(); ++i)
    if (hlx_stricmp(values[i - 1].c_str(), values[i].c_str()) >= 0) return false;
  return true;
}

// Applies rules that hold for the string types as a group, without naming expected texts; those
// are compared in the last test of the file.
TEST(ParameterTypes, EveryStringListIsSortedIgnoringCaseAndHoldsItsDefault) {
  int withDefault = 0, total = 0;
  for (const StringRow& row : AllStringRows()) {
    SCOPED_TRACE(row.type);
    ++total;
    // Fatal, because the lines below dereference the pointer. A type without values still has to
    // answer an empty set here and not null.
    ASSERT_NE(row.valid, nullptr);
    EXPECT_EQ(row.valid->Value().ValueType(), XJValue::kTextSet);
    EXPECT_EQ(row.valid->Context(), 0u);
    std::vector<std::string> values = Members(row.valid->Value());
    EXPECT_TRUE(AscendingIgnoringCase(values));
    // A type without a default must have an empty list as well, since a filled list with no
    // default would leave its instances holding a text outside it.
    if (row.value == nullptr) {
      EXPECT_TRUE(values.empty());
      continue;
    }
    ++withDefault;
    EXPECT_EQ(row.value->Value().ValueType(), XJValue::kText);
    // The default is spelled exactly as one of the values.
    EXPECT_NE(std::find(values.begin(), values.end(), row.value->String()), values.end()) << row.value->String();
  }
  // The difference of 3 is QV_COMPONENTS, QV_SOLVENTTYPE and QV_SUBSTREAMNAMESTYPE, which have
  // neither default nor values. Adding a type to the macros means raising the total, raising
  // withDefault if it has a default, and adding a row to the table in the last test.
  EXPECT_EQ(total, 75);
  EXPECT_EQ(withDefault, 72);
}

// Picks lists whose storage or order is easy to get wrong. Plain byte order, for instance, would
// put "N/sqm" before "atm", because capitals sort ahead of small letters, and "OR" before
// "OffDelay".
TEST(ParameterTypes, ValidListsHoldExactlyTheirValuesInStoredOrder) {
  struct Case {
    const char* type;
    const QV_Value* valid;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      // a stored text that begins with a quote: the empty text first
      {"QV_POLKINETICSTYPE", QV_POLKINETICSTYPE(false).QV_DefaultVALID(), {"", "Free-Radical", "Zeigler Natta"}},
      // case-blind order: kPa after kg/sqcmg, N/sqm between mmHg and psi
      {"QV_PRESUNITDEF",
       QV_PRESUNITDEF(false).QV_DefaultVALID(),
       {"atm", "atmg", "bar", "barg", "in-water", "kg/sqcm", "kg/sqcmg", "kPa", "lbf/sqft", "mbar", "mm-water", "mmHg",
        "N/sqm", "psi", "psig", "torr"}},
      // a comma inside one value; digits first
      {"QV_KLLSPECTYPE",
       QV_KLLSPECTYPE(false).QV_DefaultVALID(),
       {"KLL correlation", "Property method", "Property method, rigorous"}},
      {"QV_PROPPHASETYPE",
       QV_PROPPHASETYPE(false).QV_DefaultVALID(),
       {"1st liquid", "2nd liquid", "Liquid", "Total", "Vapor"}},
      {"QV_EXPORTFLASHTYPE",
       QV_EXPORTFLASHTYPE(false).QV_DefaultVALID(),
       {"Do not flash stream", "Pressure & enthalpy", "Pressure & vapor fraction", "Temperature & enthalpy",
        "Temperature & pressure", "Temperature & vapor fraction"}},
      {"QV_LOGICGATYPE",
       QV_LOGICGATYPE(false).QV_DefaultVALID(),
       {"AND", "Latch", "NAND", "NOR", "NOT", "OffDelay", "OnDelay", "OR", "XNOR", "XOR"}},
      // no text at all: the empty list
      {"QV_COMPONENTS", QV_COMPONENTS(false).QV_DefaultVALID(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Members(c.valid->Value()), c.values);
  }
  // The default is independent of position in the list: "Vapor" is the last of its four values and
  // "N/sqm" the 13th of 16, so taking the first value as the default would fail here.
  EXPECT_STREQ(QV_RXNPHASEDEF(false).QV_DefaultVALUE()->String(), "Vapor");
  EXPECT_STREQ(QV_PRESUNITDEF(false).QV_DefaultVALUE()->String(), "N/sqm");
  EXPECT_EQ(QV_SOLVENTTYPE(false).QV_DefaultVALUE(), nullptr);
}

// The quote is a terminator, not a separator or a pair of delimiters. "Off" and "On" become
// Off"On", with a quote after the last value too. An empty first value contributes only its
// terminator, which is why the second text starts with a quote. A list of no values is a null
// pointer, which keeps it distinct from a list holding one empty value.
TEST(ParameterTypes, StoredListTextFollowsEveryValueWithAQuote) {
  EXPECT_STREQ((brindle::StoredList<"Off", "On">::text), "Off\"On\"");
  EXPECT_STREQ((brindle::StoredList<"", "Free-Radical">::text), "\"Free-Radical\"");
  EXPECT_EQ(brindle::StoredList<>::text, nullptr);
}

// Compares addresses, not contents: equal pointers show that two instances use the same default
// object, and unequal ones that two types don't.
TEST(ParameterTypes, DefaultsAreBuiltOnceAndSharedByInstancesOfOneTypeOnly) {
  const QV_FLASHMODE one, two;
  EXPECT_EQ(one.QV_DefaultVALID(), two.QV_DefaultVALID());
  EXPECT_EQ(one.QV_DefaultVALUE(), two.QV_DefaultVALUE());
  const QV_LENGTHPARAMETER a, b;
  EXPECT_EQ(a.QV_DefaultPHYSICALQUANTITY(), b.QV_DefaultPHYSICALQUANTITY());
  // Three types with the same default and list keep their own objects.
  const QV_STATUSTYPE status;
  // These types all default to "On" with the list Off, On, so a comparison of contents couldn't
  // tell them apart. Building the defaults once per distinct text instead of once per type would
  // make the pointers equal and fail the checks below.
  const QV_RXNSTATUSDEF rxnStatus;
  const QV_ZOTRXNSTATUS zotStatus;
  EXPECT_NE(status.QV_DefaultVALID(), rxnStatus.QV_DefaultVALID());
  EXPECT_NE(rxnStatus.QV_DefaultVALID(), zotStatus.QV_DefaultVALID());
  EXPECT_NE(status.QV_DefaultVALUE(), zotStatus.QV_DefaultVALUE());
  EXPECT_NE(typeid(status), typeid(rxnStatus));
}

// Reads the defaults from objects constructed with false, so the numbers come from the type's own
// answers and not from attributes filled in at construction.
TEST(ParameterTypes, RealAndIntegerTypesAnswerTheirRowsAndLeaveTheRestToTheHost) {
  struct Case {
    const char* type;
    // A reference to the base type, so the calls below reach the derived answers through the base.
    // It doesn't extend any lifetime: the named objects declared before the table must live as
    // long as the table is used.
    const QV_REALPARAMETER& p;
    double value, lower, upper;
    const char* description;  // null: the host's
    const char* quantity;     // null: the host's
    const char* unit;
    // Both are 0 for the two cases without a physical quantity.
    int row, col;
  };
  const QV_TIMESCALERPARAMETER timescaler(false);
  const QV_FLASHSMOOTHTOL tolerance(false);
  const QV_LENGTHPARAMETER length(false);
  const QV_CPMASSPARAM cp(false);
  // A plain base object serves as the baseline: where a case has a null description, the derived
  // type must give the same text as this one. That avoids copying the base's wording into the
  // test.
  const QV_REALPARAMETER host(false);
  const Case cases[] = {
      {"QV_TIMESCALERPARAMETER", timescaler, 3600, 1e-9, 1e9, "Seconds per model time unit", nullptr, nullptr, 0, 0},
      {"QV_FLASHSMOOTHTOL", tolerance, 1e-6, 0.0, 0.1, nullptr, nullptr, nullptr, 0, 0},
      {"QV_LENGTHPARAMETER", length, 1, 0, 5e6, nullptr, "Length", "m", 17, 1},
      {"QV_CPMASSPARAM", cp, 1, 0.1, 10, nullptr, "MassHeatCapacity", "kJ/kg/K", 49, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Checks for null and for the real kind before the values are read, so an integer stored by
    // mistake is reported as a wrong type even if its number would compare equal.
    for (const QV_Value* v : {c.p.QV_DefaultVALUE(), c.p.QV_DefaultLOWER(), c.p.QV_DefaultUPPER()}) {
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->Value().ValueType(), XJValue::kReal);
    }
    // Exact comparison is intended: the table's literals are expected to come back unchanged, with
    // no arithmetic in between that could round them.
    EXPECT_EQ(c.p.QV_DefaultVALUE()->Real(), c.value);
    EXPECT_EQ(c.p.QV_DefaultLOWER()->Real(), c.lower);
    EXPECT_EQ(c.p.QV_DefaultUPPER()->Real(), c.upper);
    EXPECT_STREQ(c.p.QV_DefaultDESCRIPTION(), c.description ? c.description : host.QV_DefaultDESCRIPTION());
    // Quantity and unit are present or absent together, so one null in the table covers both.
    // Length comes with m, for example, while the time scaler has neither.
    if (c.quantity == nullptr) {
      EXPECT_EQ(c.p.QV_DefaultPHYSICALQUANTITY(), nullptr);
      EXPECT_EQ(c.p.QV_DefaultBASEUOMNAME(), nullptr);
    } else {
      EXPECT_STREQ(c.p.QV_DefaultPHYSICALQUANTITY()->String(), c.quantity);
      EXPECT_STREQ(c.p.QV_DefaultBASEUOMNAME()->String(), c.unit);
    }
    EXPECT_EQ(c.p.QV_PQRow(), c.row);
    EXPECT_EQ(c.p.QV_PQCol(), c.col);
  }
  const QV_INTEGERPARAMETER0 counter(false);
  ASSERT_NE(counter.QV_DefaultVALUE(), nullptr);
  EXPECT_EQ(counter.QV_DefaultVALUE()->Value().ValueType(), XJValue::kInteger);
  EXPECT_EQ(counter.QV_DefaultVALUE()->Value().Integer(), 0);
  // Null means the type supplies no bound, in contrast to the real types above, which answer both
  // bounds even when the lower one is 0.
  EXPECT_EQ(counter.QV_DefaultLOWER(), nullptr);
  EXPECT_EQ(counter.QV_DefaultUPPER(), nullptr);
}

// Constructing with false leaves the attributes unset: the initialisation count is 0 and the text
// is empty although the type has a default. The default constructor takes the defaults exactly
// once, giving "Equation" and a count of 1. A count of 2 would mean that a base and a derived
// constructor had both run the step.
TEST(ParameterTypes, TheFlagDecidesWhetherTheDefaultsAreTakenOnce) {
  const QV_FLASHMODE unbuilt(false);
  EXPECT_EQ(unbuilt.SystemAttributeInitializations(), 0);
  EXPECT_STREQ(unbuilt.String(), "");
  const QV_FLASHMODE built;
  EXPECT_EQ(built.SystemAttributeInitializations(), 1);
  EXPECT_STREQ(built.String(), "Equation");
  const QV_TIMESCALERPARAMETER scaler;
  EXPECT_EQ(scaler.SystemAttributeInitializations(), 1);
  EXPECT_EQ(scaler.fv(), 3600.0);
  EXPECT_EQ(scaler.Lower(), 1e-9);
  EXPECT_EQ(scaler.Upper(), 1e9);
  const QV_CPMASSPARAM cp;
  EXPECT_STREQ(cp.PhysicalQuantity(), "MassHeatCapacity");
  EXPECT_STREQ(cp.BaseUnit(), "kJ/kg/K");
}

TEST(ParameterTypes, AnOptionWithoutTextReadsAsEmpty) {
  // No default of its own: the host's empty text, never a null one.
  const QV_COMPONENTS streamClass;
  // Uses the implicit conversion to a C string, the path on which a null pointer could reach
  // callers that pass the text straight to string functions.
  const char* text = streamClass;
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(streamClass.v().CompareCI("CONVEN"), 1);
  // A null text compares equal to an empty one, so code comparing an unset option needs no
  // separate null test. The next line shows the same for ordering: null sorts before "Rigorous",
  // as an empty text would.
  EXPECT_EQ(XJValue::CompareCI(text, nullptr), 0);
  EXPECT_EQ(hlx_stricmp(nullptr, "Rigorous") < 0, true);
  const QV_Value none(static_cast<const char*>(nullptr), 0u);
  EXPECT_STREQ(none.String(), "");
  // Two values in the stored form, each closed by its quote. Adding or removing null must change
  // nothing, so the size stays 2, and the >= test with null answers 0.
  QV_StrSetValue list("Off\"On\"");
  list += static_cast<const char*>(nullptr);
  list -= static_cast<const char*>(nullptr);
  EXPECT_EQ(list.SetSize(), 2);
  EXPECT_EQ(list >= static_cast<const char*>(nullptr), 0);
}

// Follows single objects through a series of assignments, so the order of the lines matters: each
// result depends on the value, list or bound left by the earlier ones.
TEST(ParameterTypes, TheHostChecksValuesAgainstTheListAndTheBounds) {
  QV_FLASHMODE mode;
  // Wraps a raw value in a QV_Value with the same remaining arguments each time, so the outcomes
  // below differ only by the value and the target. Texts, numbers and sets convert to XJValue at
  // the call, and the target may be a parameter or one of its attributes, such as VALID() or
  // UPPER().
  auto assign = [](QV_VarParamProp& p, XJValue v) {
    QV_Value value(v, 1u, 100u, 1);
    return p.Assign(&value);
  };
  EXPECT_EQ(assign(mode, "Procedure"), QV_ASSIGNED);
  // Matching ignores case, but the list's own spelling is what gets stored: "proceduretv" is
  // accepted and reads back as "ProcedureTV". Code reading the parameter can therefore rely on the
  // listed form.
  EXPECT_EQ(assign(mode, "proceduretv"), QV_ASSIGNED);
  EXPECT_STREQ(mode.String(), "ProcedureTV");  // the list's spelling
  // A rejected assignment must leave the previous value in place, which the next line confirms.
  EXPECT_EQ(assign(mode, "Flash"), QV_ASSIGNREJECTED);
  EXPECT_STREQ(mode.String(), "ProcedureTV");

  // No list of its own: any text, until the holder assigns a list.
  QV_COMPONENTS method;
  EXPECT_EQ(assign(method, "anything"), QV_ASSIGNED);
  // An empty list means no restriction. Once a list is assigned to this instance, the check takes
  // effect: "Ramp" is refused and "NoLog" accepted, although any text passed a moment before.
  EXPECT_EQ(assign(method.VALID(), QV_StrSetValue("Log\"NoLog\"")), QV_ASSIGNED);
  EXPECT_EQ(assign(method, "Ramp"), QV_ASSIGNREJECTED);
  EXPECT_EQ(assign(method, "NoLog"), QV_ASSIGNED);

  QV_FLASHSMOOTHTOL tolerance;
  // The default bounds are 0.0 and 0.1. Exactly 0.0 is accepted, so the lower bound is inclusive,
  // while 0.2 lies above the upper bound. After UPPER() is raised to 1.0 the same 0.2 passes,
  // which shows that the check reads the instance's current bound and not the type's default.
  EXPECT_EQ(assign(tolerance, 0.0), QV_ASSIGNED);
  EXPECT_EQ(assign(tolerance, 0.2), QV_ASSIGNREJECTED);
  EXPECT_EQ(assign(tolerance.UPPER(), 1.0), QV_ASSIGNED);
  EXPECT_EQ(assign(tolerance, 0.2), QV_ASSIGNED);
  EXPECT_EQ(tolerance.fv(), 0.2);
}

// The wrappers must report the identity of the library base and not of the concrete type: a flash
// mode answers as a string parameter, and an array answers as QV_Matrix whatever its element type
// is. EXPECT_STREQ compares the text, so the identities needn't share an address.
TEST(ParameterTypes, WrappersReportTheHostBaseIdentity) {
  EXPECT_STREQ(QV_External<QV_FLASHMODE>().ExternalTypeName(), QV_STRINGPARAMETER::QV_ContainerId());
  EXPECT_STREQ(QV_Virtual<QV_ZOTRXNTYPE>().VirtualBaseType(), QV_STRINGPARAMETER::QV_ContainerId());
  EXPECT_STREQ(QV_External<QV_TIMESCALERPARAMETER>().ExternalTypeName(), QV_REALPARAMETER::QV_ContainerId());
  EXPECT_STREQ(QV_Virtual<QV_INTEGERPARAMETER0>().VirtualBaseType(), QV_INTEGERPARAMETER::QV_ContainerId());
  EXPECT_STREQ(QV_External<brindle::ArrayS<QV_CPMASSPARAM>>().ExternalTypeName(), QV_Matrix::QV_ContainerId());
  EXPECT_STREQ(QV_Virtual<brindle::ArrayI<QV_STATUSTYPE>>().VirtualBaseType(), QV_Matrix::QV_ContainerId());
}

// The caller owns each object returned by NewDefaultVirtual: two calls give two separate
// instances, and both have to be deleted here. They are deleted through QV_Type, which needs a
// virtual destructor there.
TEST(ParameterTypes, NewDefaultVirtualMakesANewCompleteInstanceEachTimeOrNull) {
  { const QV_FLASHMODE warm; }  // its defaults live until unload
  // Taken after the warm-up, because the shared defaults built by the first instance stay
  // allocated and would otherwise look like a leak in the final comparison.
  long live = hlx::LiveAllocations();
  {
    QV_Virtual<QV_FLASHMODE> slot;
    QV_Type* a = slot.NewDefaultVirtual();
    QV_Type* b = slot.NewDefaultVirtual();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Proves that the object has the full derived type and not just the base type that the return
    // type promises; its default text then shows that it was initialised as well.
    auto* mode = dynamic_cast<QV_FLASHMODE*>(a);
    ASSERT_NE(mode, nullptr);
    EXPECT_STREQ(mode->String(), "Equation");
    delete a;
    delete b;
    // Declared after the two successful calls so that the failure hits only the third. That call
    // must turn a failed allocation into a null result instead of letting an exception out, and
    // the final live count also checks that it leaves no partly built object behind.
    brindle::testing::FailingAllocation fail(1);
    EXPECT_EQ(slot.NewDefaultVirtual(), nullptr);
  }
  // Read after the inner block, once the slot and the failure guard are destroyed, so memory they
  // still held isn't counted.
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

// The array is tied to the index set while that set is still unfilled, and the later assignment to
// the set is what gives it elements. The set is declared first, so it is destroyed after the array
// that was bound to it.
TEST(ParameterTypes, ArrayElementsAreCompleteInstancesOfTheirType) {
  QV_INTEGERSET sizes;
  brindle::ArrayI<QV_LENGTHPARAMETER> array;
  array.SetDim(sizes);
  // The range 1 to 3 has three members, hence the expected size of 3 and a valid index 2 below.
  QV_Value range(QV_IntSetValue(1, 3), 1u, 100u, 1);
  ASSERT_EQ(sizes.Assign(&range), QV_ASSIGNED);
  ASSERT_EQ(array.ContainedObjects().size(), 3u);
  QV_LENGTHPARAMETER& second = array(2);
  // Value, bound, quantity and table row are all read from one element, so an array that built its
  // elements with false, or as the base type, would fail here.
  EXPECT_EQ(second.fv(), 1.0);
  EXPECT_EQ(second.Upper(), 5e6);
  EXPECT_STREQ(second.PhysicalQuantity(), "Length");
  EXPECT_EQ(second.QV_PQRow(), 17);
}

// Every string type against its row of the type tables: the default and
// the valid values in stored order, written here from the tables.
TEST(ParameterTypes, EveryStringTypeAnswersItsTableRow) {
  // Expected answers, kept apart from the library's tables on purpose: deriving them from the same
  // macros would compare the tables with themselves. The order of the rows is free because lookup
  // is by name, but the order of values within a row is checked.
  struct Row {
    const char* type;
    const char* value;  // null: no default
    std::vector<std::string> values;
  };
  const Row rows[] = {
      {"QV_ACTIONTYPE", "Direct", {"Direct", "Reverse"}},
      {"QV_COMPBASISVAL", "Mole-Flow",
       {"Mass-Conc", "Mass-Flow", "Mass-Frac", "Mole-Conc", "Mole-Flow", "Mole-Frac", "StdVol-Flow", "StdVol-Frac"}},
      {"QV_COMPONENTS", nullptr, {}},
      {"QV_DISTTYPES", "MWD", {"CLD", "MWD"}},
      {"QV_EFFICTYPE", "Vaporization", {"Murphree", "Vaporization"}},
      {"QV_EXPORTPARAM", "Ignore", {"Ignore", "MoleFractionPort", "UnknownPort"}},
      {"QV_FLASHMODE", "Equation",
       {"Equation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV", "SmoothEquation"}},
      {"QV_FLOWBASISVAL", "Mole", {"Mass", "Mole", "StdVol", "Volume"}},
      {"QV_KLLBASISTYPE", "Mole", {"Mass", "Mole", "StdVol"}},
      {"QV_KLLSPECTYPE", "Property method", {"KLL correlation", "Property method", "Property method, rigorous"}},
      {"QV_LIQIDMETHODPARAM", "Density", {"Density", "Key components"}},
      {"QV_ONOFF", "Off", {"Off", "On"}},
      {"QV_PASSTHROUGHVAL", "Normal", {"Cut", "Normal", "Tear_ForwardP", "Tear_ReverseP"}},
      {"QV_PROPERTYMODE", "Rigorous", {"Local", "Rigorous"}},
      {"QV_PROPPHASETYPE", "Total", {"1st liquid", "2nd liquid", "Liquid", "Total", "Vapor"}},
      {"QV_SOLVENTTYPE", nullptr, {}},
      {"QV_SUBSTREAMNAMESTYPE", nullptr, {}},
      {"QV_SUBSTREAMTYPES", "MIXED", {"CISOLID", "MIXED", "NC"}},
      {"QV_VALIDFWPHASETYPE", "Vapor-Liquid",
       {"Liquid-FreeWater", "Liquid-Only", "Solid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater",
        "Vapor-Liquid-Liquid", "Vapor-Only"}},
      {"QV_VALIDPHASETYPE", "Vapor-Liquid",
       {"Liquid-Only", "Solid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Only"}},
      {"QV_YESNO", "Yes", {"No", "Yes"}},
      {"QV_CBASISDEF", "Molarity",
       {"Activity", "Fugacity", "Mass concentration", "Mass fraction", "Molal gamma", "Molality", "Molarity",
        "Mole fraction", "Mole gamma", "Partial pressure"}},
      {"QV_CTYPETYPE", "VLE", {"Dis", "Ion", "Salt", "VLE"}},
      {"QV_DHOPTTYPE", "Calculated", {"Calculated", "Not-Calculated", "User-Specified"}},
      {"QV_KEQMETHODDEF", "Correlation", {"Correlation", "Rigorous"}},
      {"QV_KMETHODDEF", "Standard", {"Reference", "Standard"}},
      {"QV_POWMETHODDEF", "Standard", {"Procedure", "Standard"}},
      {"QV_PRESUNITDEF", "N/sqm",
       {"atm", "atmg", "bar", "barg", "in-water", "kg/sqcm", "kg/sqcmg", "kPa", "lbf/sqft", "mbar", "mm-water", "mmHg",
        "N/sqm", "psi", "psig", "torr"}},
      {"QV_PRIMARYPHASETYPE", "Liquid", {"Liquid", "Solid", "Vapor"}},
      {"QV_PROPMODETYPE", "Rigorous", {"Rigorous", "Simple"}},
      {"QV_RATEUNITCATWTDEF", "kmol/kg-s", {"kmol/kg-hr", "kmol/kg-s", "lbmol/lb-hr", "mol/gm-s"}},
      {"QV_RATEUNITVOLDEF", "kmol/cum-s", {"kmol/cum-hr", "kmol/cum-s", "lbmol/cuft-hr", "mol/cc-s"}},
      {"QV_RBASISDEF", "Reac-Vol", {"Cat-Wt", "Reac-Vol"}},
      {"QV_REVPARAMCALCTYPE", "Automatic", {"Automatic", "User-Specified"}},
      {"QV_RXNCLASSDEF", "PowerLaw", {"Equil", "GLHHW", "LHHW", "PowerLaw"}},
      {"QV_RXNPHASEDEF", "Vapor", {"Liquid", "Liquid1", "Liquid2", "Vapor"}},
      {"QV_RXNSTATUSDEF", "On", {"Off", "On"}},
      {"QV_RXN_FORMTYPE", "SmallK", {"BigK", "SmallK"}},
      {"QV_RXN_TYPETYPE", "Equil", {"Dis", "Equil", "Salt"}},
      {"QV_STATUSTYPE", "On", {"Off", "On"}},
      {"QV_ZOTRXNPHASE", "Vapor", {"Liquid", "Vapor"}},
      {"QV_ZOTRXNSTATUS", "On", {"Off", "On"}},
      {"QV_CBASEVAL", "Molarity",
       {"Mass concentration", "Mass fraction", "Molality", "Molarity", "Mole fraction", "Partial pressure"}},
      {"QV_COOLTYPEOPT", "Adiabatic",
       {"Adiabatic", "Co-Cool", "Counter-Cool", "QFlux-Prof", "T-Spec", "TCool-Prof", "TCool-Spec"}},
      {"QV_EXPORTFLASHTYPE", "Pressure & enthalpy",
       {"Do not flash stream", "Pressure & enthalpy", "Pressure & vapor fraction", "Temperature & enthalpy",
        "Temperature & pressure", "Temperature & vapor fraction"}},
      {"QV_FLOODINGCALCMETHOD", "Fair", {"Fair", "Kister-Haas"}},
      {"QV_FRICTIONTYPE", "Beggs-Brill",
       {"Angel-Welchon-Ros", "Beggs-Brill", "Darcy", "Dukler", "Ergun", "Hagedorn-Brown", "HTFS", "Lockhart-Martinelli",
        "Orkiszewski", "Slack"}},
      {"QV_HEADTYPE", "Elliptical", {"Elliptical", "Flat", "Hemispherical"}},
      {"QV_HEATOPTTYPE", "Constant duty",
       {"Condensing", "Constant duty", "Constant temperature", "Dynamic", "Evaporating", "LMTD"}},
      {"QV_HOLDUPTYPE", "Beggs-Brill",
       {"Angel-Welchon-Ros", "Beggs-Brill", "Darcy", "Eaton", "Flanigan", "Hagedorn-Brown", "Hoogendorn", "HTFS",
        "Hughmark", "Lockhart-Martinelli", "Orkiszewski", "Rouhani", "Slack"}},
      {"QV_LMTDFLOWDIRTYPE", "Countercurrent", {"Cocurrent", "Countercurrent"}},
      {"QV_LOGICCOMPTYPE", "GT", {"EQ", "GE", "GT", "LE", "LT", "NEQ"}},
      {"QV_LOGICGATYPE", "AND", {"AND", "Latch", "NAND", "NOR", "NOT", "OffDelay", "OnDelay", "OR", "XNOR", "XOR"}},
      {"QV_MODEVAL", "Instantaneous", {"Dynamic", "Instantaneous"}},
      {"QV_PACKFLOODINGCALCMETHOD", "Eckert", {"Eckert", "Kister-Gill"}},
      {"QV_PHASETYPE", "Vapor", {"Liquid", "Liquid1", "Liquid2", "Vapor"}},
      {"QV_PIPEMETHOD", "Integrate", {"Const-dp-dl", "Integrate"}},
      {"QV_PIPHTOPTION", "Constant temperature",
       {"Adiabatic", "Constant temperature", "Linear temperature profile", "Thermal"}},
      {"QV_POLKINETICSMETHOD", "Procedure", {"Equation", "Procedure"}},
      {"QV_POLKINETICSTYPE", "Free-Radical", {"", "Free-Radical", "Zeigler Natta"}},
      {"QV_PRESOPTION", "Simple-Mixed", {"Linear", "Rigorous", "Simple-Correlation", "Simple-Mixed", "User"}},
      {"QV_PRESOPTTYPE", "Fixed", {"Calculated", "Fixed"}},
      {"QV_REBOILERTYPEVAL", "Kettle", {"Kettle", "None", "Thermosyphon"}},
      {"QV_RPHASEVAL", "L", {"L", "L1", "L2", "V"}},
      {"QV_TEMPDIFFMODELTYPE", "Point", {"Approximate-LMTD", "LMTD", "Point"}},
      {"QV_THERMALEFFICTYPE", "None", {"Liquid", "None", "Vapor"}},
      {"QV_TRAYFLOODINGCALCMETHOD", "Fair", {"Fair", "Kister-Haas"}},
      {"QV_VALIDFLASHPHASETYPE", "Vapor-Liquid", {"Vapor-Liquid", "Vapor-Liquid-Liquid"}},
      {"QV_VALIDFWFLASHPHASETYPE", "Vapor-Liquid", {"Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"}},
      {"QV_VALIDPETFLASHPHASETYPE", "Vapor-Liquid", {"Vapor-Liquid", "Vapor-Liquid-FreeWater"}},
      {"QV_VALIDPOLLIQS", "L1-only", {"L1-L2", "L1-only", "L2-only"}},
      {"QV_VALIDSHORTPHASETYPE", "V", {"L", "L1", "L2", "V"}},
      {"QV_VESSTYPE", "Vertical", {"Horizontal", "Vertical"}},
      {"QV_YESNOHIDE", "Yes", {"Hide", "No", "Yes"}},
      {"QV_ZOTRXNTYPE", "Homogeneous", {"Heterogeneous", "Homogeneous"}},
  };
  std::vector<StringRow> library = AllStringRows();
  // The loop below finds a row that has no matching type, but not the reverse. With distinct
  // names, equal counts close that gap: a type added to the library without a row here makes the
  // sizes differ.
  EXPECT_EQ(library.size(), std::size(rows)) << "a type without a row here, or a row without a type";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    // Names are compared by content, since the same type name written in the macro and in this
    // table need not be one pointer.
    auto it = std::find_if(library.begin(), library.end(),
                           [&](const StringRow& r) { return std::strcmp(r.type, row.type) == 0; });
    // Fatal, so the first missing name ends the test before the end iterator is dereferenced.
    ASSERT_NE(it, library.end());
    ASSERT_NE(it->valid, nullptr);
    EXPECT_EQ(Members(it->valid->Value()), row.values);
    if (row.value == nullptr) {
      EXPECT_EQ(it->value, nullptr);
    } else {
      ASSERT_NE(it->value, nullptr);
      EXPECT_STREQ(it->value->String(), row.value);
    }
  }
}

}  // namespace
