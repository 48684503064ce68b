// The library's exported class surface, by name: what a library built on
// this one calls. Every named member of the variable types, containers (the
// offered types among them), arrays, multiports, direction classes, their
// reference wrappers and the procedure declarations is in
// the library file's export table; a variable type exports exactly the
// defaults and positions its row declares.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "control/logic_blocks.h"
#include "control/onoff_control.h"
#include "control/time_data.h"
#include "frame/indexed_arrays.h"
#include "kinetics/calckeq.h"
#include "kinetics/chemistry.h"
#include "kinetics/class_adsorption.h"
#include "kinetics/configuration_models.h"
#include "kinetics/equilibrium_rate.h"
#include "kinetics/glhhw.h"
#include "kinetics/lhhw.h"
#include "kinetics/mf2conc.h"
#include "kinetics/plug_rate_models.h"
#include "kinetics/powerlaw.h"
#include "kinetics/rate_models.h"
#include "kinetics/reaction_distribution.h"
#include "kinetics/reaction_model.h"
#include "kinetics/structures.h"
#include "offered_types.h"
#include "ports/multiports.h"
#include "properties/bubble_dew.h"
#include "properties/eflash.h"
#include "properties/flash2.h"
#include "properties/flash2w.h"
#include "properties/flash3.h"
#include "properties/flash4.h"
#include "properties/liquids.h"
#include "properties/single_phase.h"
#include "streams/polymer_stream.h"
#include "procedures/blocks.h"
#include "procedures/composition.h"
#include "procedures/controller.h"
#include "procedures/density.h"
#include "procedures/electrolyte.h"
#include "procedures/equilibrium.h"
#include "procedures/flash.h"
#include "procedures/helpers.h"
#include "procedures/lookups.h"
#include "procedures/numerical.h"
#include "procedures/power.h"
#include "procedures/properties.h"
#include "procedures/reaction_rates.h"
#include "procedures/signal.h"
#include "procedures/thermal.h"
#include "procedures/transport.h"
#include "streams/energy_streams.h"
#include "streams/material_stream.h"
#include "submodels/fractions.h"
#include "submodels/stream_sensor.h"
#include "submodels/tessel_links.h"
#include "support/exports.h"
#include "types/parameters/parameter_types.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

namespace {

using brindle::testing::ClassName;
using brindle::testing::ExportedNames;

// The name of a class without its template arguments: its constructors'.
std::string ShortName(const std::string& name) { return name.substr(0, name.find('<')); }

// Collects the named members that the library file does not export.
class Surface {
 public:
  // Looks the name up as one exact string, so parameter types, spacing and a trailing const must
  // match the export table's spelling. An absent name is kept for Report instead of failing at
  // once, so one run lists all absences of a test.
  void Expect(const std::string& name) {
    ++checked_;
    if (!ExportedNames().contains(name)) missing_.push_back(name);
  }
  // The opposite of Expect. It counts as a check too, so Checked grows by one for each lookup
  // whether the name should be there or not.
  void ExpectNot(const std::string& name) {
    ++checked_;
    if (ExportedNames().contains(name)) unexpected_.push_back(name);
  }
  // "C::member" for each member.
  void ExpectMembers(const std::string& c, const std::vector<std::string>& members) {
    // A member is given with its parameter list and its const, as "v()" or "DLLName() const".
    // Overloads are therefore separate entries, and a changed signature shows up as a lost name.
    for (const std::string& m : members) Expect(c + "::" + m);
  }
  // Constructor (with the given parameters), destructor, assignment from
  // its own class and operator*.
  void ExpectBasics(const std::string& c, const std::string& constructorParameters) {
    // A class template's arguments belong to the class part of the name and not to its
    // constructor. For QV_ARRAY_I<A, A> the constructor is looked up as "QV_ARRAY_I<A,
    // A>::QV_ARRAY_I()", while the parameter of operator= keeps the full name.
    const std::string s = ShortName(c);
    ExpectMembers(c, {s + "(" + constructorParameters + ")", "~" + s + "()", "operator=(" + c + " const&)",
                      "operator*()"});
  }
  // Makes twelve checks for T: the four basics and two further members for each of QV_External<T>
  // and QV_Virtual<T>. No object is made, as T serves only to spell the two names.
  template <class T>
  void ExpectWrappers() {
    // The name comes from the compiled type, so it follows a renamed class or a changed template
    // argument. Only names written out as text in the tests hold a spelling fixed.
    const std::string e = ClassName(typeid(QV_External<T>));
    ExpectBasics(e, "");
    ExpectMembers(e, {"QV_External(" + e + " const&)", "ExternalTypeName() const"});
    const std::string v = ClassName(typeid(QV_Virtual<T>));
    ExpectBasics(v, "");
    ExpectMembers(v, {"NewDefaultVirtual()", "VirtualBaseType() const"});
  }
  int Checked() const { return checked_; }
  // Gives an empty string when both lists are empty, which is why each test compares it with "".
  // Otherwise the comparison prints every offending name on its own line, under the kind of
  // failure.
  std::string Report() const {
    std::string text;
    for (const std::string& m : missing_) text += "\n  missing: " + m;
    for (const std::string& u : unexpected_) text += "\n  unexpected: " + u;
    return text;
  }

 private:
  // Counts lookups, not failures. The tests that take their types from row macros compare it with
  // a floor, because a macro that expanded to nothing would leave the report empty and pass.
  int checked_ = 0;
  std::vector<std::string> missing_, unexpected_;
};

// The operations a row declares, by name.
#define OPERATION_NAME(NAME, KIND, ATTRIBUTE, TYPE, X) OPERATION_NAME_##KIND(ATTRIBUTE),
// OPERATION_NAME picks one of these two by pasting the cell's KIND, and its trailing comma lets a
// row expand straight into a braced list. A Default cell for VALUE gives "QV_DefaultVALUE"; a
// Position cell for PQRow gives "QV_PQRow".
#define OPERATION_NAME_Default(ATTRIBUTE) "QV_Default" #ATTRIBUTE
#define OPERATION_NAME_Position(ATTRIBUTE) "QV_" #ATTRIBUTE

// A function-local static of a member, and its first-use guard, exported
// under their function-local names.
void ExpectStatic(Surface& surface, const std::string& member, const std::string& object) {
  // The member is passed with its signature, so the object of a default reads
  // "C::QV_DefaultVALUE() const::Default". The guard exists only for a static that needs work at
  // run time; one that is constant-initialized and trivially destroyed has none, and the second
  // lookup would then fail.
  surface.Expect(member + "::" + object);
  surface.Expect("guard variable for " + member + "::" + object);
}

// `declared` holds the operations of the type's own row. Each type makes at least 24 checks: four
// basics, one for each of the eight operations and twelve for the wrappers, with two more for
// every declared default.
template <class T>
void ExpectVariableType(Surface& surface, const std::set<std::string>& declared) {
  const std::string c = ClassName(typeid(T));
  surface.ExpectBasics(c, "bool");
  // Only these eight operations are compared with the row. A declared name outside this list is
  // never looked up, so a new kind of operation has to be added here as well as to the rows.
  for (const char* operation : {"QV_DefaultVALUE", "QV_DefaultLOWER", "QV_DefaultUPPER", "QV_DefaultSCALE",
                                "QV_DefaultPHYSICALQUANTITY", "QV_DefaultBASEUOMNAME", "QV_PQRow", "QV_PQCol"}) {
    const std::string member = c + "::" + operation + "() const";
    if (declared.contains(operation)) {
      surface.Expect(member);
      // A default keeps its value in a function-local static, whose object and guard are expected
      // too. The positions QV_PQRow and QV_PQCol are expected by function name alone.
      if (std::string(operation).starts_with("QV_Default")) ExpectStatic(surface, member, "Default");
    } else {
      // The name is built from this type and not from its base, so a default that is merely
      // inherited does not count against it. Only a definition of the type's own that its row does
      // not declare is reported.
      surface.ExpectNot(member);
    }
  }
  surface.ExpectWrappers<T>();
}

// The parameter types' defaults: each value object, and a valid list's text
// set besides.
template <class T>
void ExpectParameterType(Surface& surface, const std::set<std::string>& declared) {
  // Each declared default makes three checks: the function, its Default object and that object's
  // guard. QV_DefaultVALID makes five, since its Value object has a guard as well, so a type with
  // VALUE and VALID makes eight.
  const std::string c = ClassName(typeid(T));
  for (const char* operation : {"QV_DefaultVALUE", "QV_DefaultLOWER", "QV_DefaultUPPER",
                                "QV_DefaultPHYSICALQUANTITY", "QV_DefaultBASEUOMNAME", "QV_DefaultVALID"}) {
    // An undeclared default is passed over here, whereas ExpectVariableType requires it to be
    // absent.
    if (!declared.contains(operation)) continue;
    const std::string member = c + "::" + operation + "() const";
    surface.Expect(member);
    ExpectStatic(surface, member, "Default");
    if (std::string(operation) == "QV_DefaultVALID") ExpectStatic(surface, member, "Value");
  }
}

// The floor of 3760 checks is what shows that the row macro really ran: at 24 or more checks a
// type, at least some 157 types' worth of minimum checks are needed to pass it, or fewer types
// with many defaults.
TEST(ClassSurface, VariableTypesExportTheirMembersAndExactlyTheirRows) {
  Surface surface;
// The cells after BASE become the set of declared operation names. BASE itself is dropped, because
// operations declared by the base are exported under the base's name.
#define CHECK_TYPE(NAME, BASE, ...) \
  ExpectVariableType<NAME>(surface, {BRINDLE_CELLS(OPERATION_NAME, NAME, __VA_ARGS__)});
  BRINDLE_VARIABLE_TYPES(CHECK_TYPE)
#undef CHECK_TYPE
  EXPECT_GT(surface.Checked(), 188 * 20);
  EXPECT_EQ(surface.Report(), "");
}

// Parameter rows need no choice by KIND: every cell becomes a "QV_Default" name, so a cell for
// LOWER gives "QV_DefaultLOWER".
#define PARAMETER_OPERATION_NAME(NAME, KIND, ATTRIBUTE, TYPE, X) "QV_Default" #ATTRIBUTE,
TEST(ClassSurface, ParameterTypesExportTheirDefaultsWithTheirStaticObjects) {
  Surface surface;
// The default text and the value list of the row are ignored. The test asks whether the functions
// and their statics are exported, not what they return.
#define CHECK_STRING(NAME, DEFAULT, LIST) ExpectParameterType<NAME>(surface, {"QV_DefaultVALUE", "QV_DefaultVALID"});
// A free string type is asked only for its valid list, so it makes five checks where a string type
// with a default value makes eight.
#define CHECK_FREE(NAME) ExpectParameterType<NAME>(surface, {"QV_DefaultVALID"});
// Unlike the string types, whose set is fixed, a numeric type takes its set from the cells of its
// row, so two numeric types can differ in what is expected of them.
#define CHECK_NUMERIC(NAME, BASE, ...) \
  ExpectParameterType<NAME>(surface, {BRINDLE_CELLS(PARAMETER_OPERATION_NAME, NAME, __VA_ARGS__)});
  BRINDLE_STRING_PARAMETER_TYPES(CHECK_STRING)
  BRINDLE_FREE_STRING_PARAMETER_TYPES(CHECK_FREE)
  BRINDLE_NUMERIC_PARAMETER_TYPES(CHECK_NUMERIC)
#undef CHECK_STRING
#undef CHECK_FREE
#undef CHECK_NUMERIC
  EXPECT_GT(surface.Checked(), 80 * 3);
  EXPECT_EQ(surface.Report(), "");
}

// The element access of an array: one parameter per index letter.
std::string IndexParameters(const std::string& letters) {
  std::string parameters;
  for (char letter : letters) {
    if (!parameters.empty()) parameters += ", ";
    parameters += letter == 'I' ? "int" : "char const*";
  }
  return parameters;
}

// An array instance the surface names exports its members; one it does not
// name (an instance the library makes for itself) exports none of them.
template <class Array>
void ExpectArray(Surface& surface, const std::string& letters) {
  // InSurface decides which way the check goes. A named instance makes twenty checks: four basics,
  // four members and twelve for the wrappers.
  const std::string c = ClassName(typeid(Array));
  if (!brindle::testing::InSurface(c)) {
    // The default constructor and v() stand for the whole class here: if either is exported, an
    // instance meant to stay internal has leaked into the table.
    surface.ExpectNot(c + "::" + ShortName(c) + "()");
    surface.ExpectNot(c + "::v()");
    return;
  }
  // Arrays have a constructor without parameters, unlike the variable types and containers, whose
  // constructor takes a bool.
  surface.ExpectBasics(c, "");
  surface.ExpectMembers(c, {ShortName(c) + "(" + c + " const&)", "v()", "NewElement()",
                            "operator()(" + IndexParameters(letters) + ")"});
  surface.ExpectWrappers<Array>();
}

// For each multiport port the test follows the classes that come with it: the multiport, the
// string-indexed array of the port, and the direction classes with their wrappers. The port itself
// is checked further down as a container.
TEST(ClassSurface, ArraysMultiportsAndContainersExportTheirNamedMembers) {
  Surface surface;
// The index letters are used twice, pasted into the class name and passed as text, so the expected
// operator() always has the signature that belongs to the array's own name.
#define CHECK_ARRAY(L, ELEMENT) ExpectArray<QV_ARRAY_##L<ELEMENT, ELEMENT>>(surface, #L);
  BRINDLE_INDEXED_VARIABLE_ARRAYS(CHECK_ARRAY)
  BRINDLE_STRING_VARIABLE_ARRAYS(CHECK_ARRAY)
#undef CHECK_ARRAY

#define CHECK_DIRECTION(DIRECTION, PORT)                                    \
  surface.ExpectBasics(ClassName(typeid(QV_QV_##DIRECTION##PORT)), ""); \
  surface.ExpectWrappers<QV_QV_##DIRECTION##PORT>();
#define CHECK_MULTIPORT(PORT)                                                                           \
  {                                                                                                     \
    const std::string c = ClassName(typeid(QV_MULTIPORT<QV_##PORT>));                                   \
    surface.ExpectBasics(c, "");                                                                        \
    surface.ExpectMembers(c, {"CreateConnectionPort(char const*, unsigned int)",                        \
                              "FindConnectionPort(char const*)", "PortCount(bool) const", "GetPort(int&, bool)", \
                              "DumpStructure()"});                                                      \
    ExpectArray<brindle::ArrayS<QV_##PORT>>(surface, "S");                                              \
    BRINDLE_MULTIPORT_DIRECTIONS(CHECK_DIRECTION, PORT)                                                 \
  }
  BRINDLE_MULTIPORT_PORTS(CHECK_MULTIPORT)
#undef CHECK_MULTIPORT
#undef CHECK_DIRECTION

  auto container = [&]<class T>(const T*) {
    // The lambda's argument is a null pointer used only to deduce T; it is never read. Taking
    // const T* leaves T without const, so the class name comes out plain.
    const std::string c = ClassName(typeid(T));
    surface.ExpectBasics(c, "bool");
    surface.ExpectMembers(c, {"Construct()", "QV_ContainerId()", "QV_DefaultDESCRIPTION() const",
                              "ContainerDerivesFrom(char const*)"});
    surface.ExpectWrappers<T>();
  };
#define CHECK_OFFERED(NAME) container(static_cast<const QV_##NAME*>(nullptr));
  BRINDLE_OFFERED_TYPES(CHECK_OFFERED)
#undef CHECK_OFFERED
#define CHECK_PORT(PORT) container(static_cast<const QV_##PORT*>(nullptr));
  BRINDLE_MULTIPORT_PORTS(CHECK_PORT)
#undef CHECK_PORT

  // The allocation functions stay inside the library: a client's copies of
  // the classes' allocation operators call the host allocator directly.
  for (const char* function : {"brindle::AllocateObject(", "brindle::AllocateArray(", "brindle::FreeObject(void*)",
                               "brindle::FreeArray(void*)"}) {
    // The first two prefixes stop at the opening parenthesis so that any parameter list is caught,
    // which an exact lookup could not do. The names are ordered, so the first one not below the
    // prefix starts with it if any name does, and that single name is enough to test.
    const auto& names = ExportedNames();
    auto found = names.lower_bound(function);
    EXPECT_FALSE(found != names.end() && found->starts_with(function)) << function;
  }
  EXPECT_EQ(surface.Report(), "");
}

// The flashes' own members, and the sub-model array through which streams
// and sensors hold the flash.
TEST(ClassSurface, TheFlashesAndTheirSubModelArrayExportTheirNamedMembers) {
  // The digits are part of each exported name. A library already built against these functions
  // refers to them by that name, so renumbering one breaks it even if the sum is unchanged, and
  // the test fails on the old name.
  Surface surface;
  surface.ExpectMembers("QV_PROPS_FLASH2", {"Sigma139874424()", "Sigma139874736()"});
  surface.ExpectMembers("QV_PROPS_FLASH2_EXT", {"Sigma139954976()", "Sigma139955288()"});
  surface.ExpectMembers("QV_PROPS_FLASH2_ENTR", {"Sigma140041704()", "Sigma140042016()"});
  ExpectArray<QV_ARRAY_I<QV_PROPS_FLASH2, QV_PROPS_FLASH2>>(surface, "I");
  surface.ExpectMembers("QV_PROPS_FLASH3",
                        {"Sigma140145512()", "Sigma140145856()", "Sigma140146272()", "Sigma140146616()"});
  surface.ExpectMembers("QV_PROPS_FLASH3_EXT",
                        {"Sigma140271072()", "Sigma140271416()", "Sigma140271832()", "Sigma140272176()"});
  surface.ExpectMembers("QV_PROPS_FLASH3_ENTR",
                        {"Sigma140385384()", "Sigma140385728()", "Sigma140386144()", "Sigma140386488()"});
  ExpectArray<QV_ARRAY_I<QV_PROPS_FLASH3, QV_PROPS_FLASH3>>(surface, "I");
  surface.ExpectMembers("QV_PROPS_FLASH4", {"Sigma141152120()", "Sigma141152464()", "Sigma141152880()",
                                            "Sigma141153224()", "Sigma141172272()"});
  EXPECT_EQ(surface.Report(), "");
}

// The free-water flashes' sums, and their sub-model array.
TEST(ClassSurface, TheFreeWaterFlashesExportTheirSumsAndSubModelArray) {
  Surface surface;
  surface.ExpectMembers("QV_PROPS_FLASH2W",
                        {"Sigma140528184()", "Sigma140528528()", "Sigma140528944()", "Sigma140529288()"});
  surface.ExpectMembers("QV_PROPS_FLASH2W_EXT",
                        {"Sigma140628664()", "Sigma140629008()", "Sigma140629424()", "Sigma140629768()"});
  surface.ExpectMembers("QV_PROPS_FLASH2W_ENTR",
                        {"Sigma140721928()", "Sigma140722272()", "Sigma140722688()", "Sigma140723032()"});
  // Only the array of the first of the three classes is asked for; the _EXT and _ENTR variants are
  // checked for their sums alone.
  ExpectArray<QV_ARRAY_I<QV_PROPS_FLASH2W, QV_PROPS_FLASH2W>>(surface, "I");
  EXPECT_EQ(surface.Report(), "");
}

// The sub-model arrays through which streams and sensors hold the phases.
TEST(ClassSurface, TheSinglePhaseSubModelArraysExportTheirNamedMembers) {
  Surface surface;
  ExpectArray<QV_ARRAY_I<QV_PROPS_VAPOR, QV_PROPS_VAPOR>>(surface, "I");
  ExpectArray<QV_ARRAY_I<QV_PROPS_LIQUID, QV_PROPS_LIQUID>>(surface, "I");
  ExpectArray<QV_ARRAY_I<QV_PROPS_SOLID, QV_PROPS_SOLID>>(surface, "I");
  ExpectArray<QV_ARRAY_I<QV_PROPS_LWE, QV_PROPS_LWE>>(surface, "I");
  EXPECT_EQ(surface.Report(), "");
}

// The liquid models' sums over their components.
TEST(ClassSurface, TheLiquidModelsExportTheirSums) {
  Surface surface;
  surface.ExpectMembers("QV_PROPS_LWE", {"Sigma140825192()", "Sigma140825512()"});
  // A sum that depends on an enclosing iteration takes that iterator by reference, and the
  // reference is part of the name. Four of these six take a QV_StringSetIter; passing it by value
  // instead would export a different name.
  surface.ExpectMembers("QV_PROPS_LLE", {"Sigma140892872(QV_StringSetIter&)", "Sigma140894992(QV_StringSetIter&)",
                                         "Sigma140896688(QV_StringSetIter&)", "Sigma140898808(QV_StringSetIter&)",
                                         "Sigma140899760()", "Sigma140900080()"});
  surface.ExpectMembers("QV_PROPS_LLE_EXT", {"Sigma140976624(QV_StringSetIter&)", "Sigma140978744(QV_StringSetIter&)",
                                             "Sigma140980440(QV_StringSetIter&)", "Sigma140982560(QV_StringSetIter&)",
                                             "Sigma140983512()", "Sigma140983832()"});
  EXPECT_EQ(surface.Report(), "");
}

// The bubble and dew points' sums of their closed phase.
TEST(ClassSurface, TheBubbleAndDewPointsExportTheirSums) {
  Surface surface;
  surface.ExpectMembers("QV_PROPS_BUB2", {"Sigma141078336()"});
  surface.ExpectMembers("QV_PROPS_DEW2", {"Sigma141105440()"});
  EXPECT_EQ(surface.Report(), "");
}

// The electrolyte flash's sums and products, and its sub-model array.
TEST(ClassSurface, TheElectrolyteFlashExportsItsSumsProductsAndArray) {
  Surface surface;
  // The two products take an integer iterator and an additional int, so their signatures differ
  // from those of the sums and have to be spelled out in full.
  surface.ExpectMembers(
      "QV_PROPS_EFLASH",
      {"Sigma141401056()", "Sigma141403488()", "Sigma141404704()", "Sigma141406432()", "Sigma141409608()",
       "Sigma141410568()", "Sigma141412032()", "Sigma141417544()", "Sigma141418520()", "Sigma141419992()",
       "Sigma141421360()", "Sigma141424296(QV_StringSetIter&)", "Sigma141443352()", "Sigma141443664()",
       "Sigma141451528(QV_StringSetIter&)", "Prod133336296(QV_IntegerSetIter&, int)",
       "Prod133337232(QV_IntegerSetIter&, int)"});
  ExpectArray<QV_ARRAY_I<QV_PROPS_EFLASH, QV_PROPS_EFLASH>>(surface, "I");
  // The same seventeen signatures in the same order as for QV_PROPS_EFLASH, but under other
  // numbers, so the two lists cannot be shared and a change to one class does not carry over.
  surface.ExpectMembers(
      "QV_PROPS_EFLASH_EXT",
      {"Sigma141258056()", "Sigma141260488()", "Sigma141261704()", "Sigma141263424()", "Sigma141266600()",
       "Sigma141267560()", "Sigma141269024()", "Sigma141273664()", "Sigma141274632()", "Sigma141276104()",
       "Sigma141277472()", "Sigma141280408(QV_StringSetIter&)", "Sigma141299456()", "Sigma141299768()",
       "Sigma141307632(QV_StringSetIter&)", "Prod133044544(QV_IntegerSetIter&, int)",
       "Prod133045480(QV_IntegerSetIter&, int)"});
  EXPECT_EQ(surface.Report(), "");
}

// The configuration models' product of activities and the heat-of-reaction
// calculator's sums, each of the iterator's reaction.
TEST(ClassSurface, TheConfigurationModelsExportTheirGeneratedFunctions) {
  Surface surface;
  surface.ExpectMembers("QV_ZOTRXNCFGMODEL", {"Prod139010176(QV_StringSetIter&, int)"});
  surface.ExpectMembers("QV_CALCDHRXN", {"Sigma138962680(QV_StringSetIter&)", "Sigma138963056(QV_StringSetIter&)",
                                         "Sigma138968856(QV_StringSetIter&)", "Sigma138971000(QV_StringSetIter&)"});
  EXPECT_EQ(surface.Report(), "");
}

// The kinetics models' and the stream sub-models' sums, products and union.
TEST(ClassSurface, TheKineticsAndSubModelsExportTheirGeneratedFunctions) {
  Surface surface;
  surface.ExpectMembers("QV_CALCKEQ", {"Sigma139103432()"});
  // Some products take an iterator and an int, others an int alone. The two forms stand side by
  // side here, so a parameter list must be copied from the function itself and not from its
  // neighbour.
  surface.ExpectMembers(
      "QV_LHHWRXNRATE",
      {"UnionFn126628768()", "Prod126698464(QV_IntegerSetIter&, int)", "Sigma126698672()",
       "Prod139192256(QV_IntegerSetIter&, int)", "Prod126709600(QV_IntegerSetIter&, int)", "Sigma139191848()",
       "Sigma126709776()", "Prod126755856(int)", "Prod139204288(int)", "Prod126760696(int)", "Prod139211512(int)",
       "Prod126796344(int)"});
  surface.ExpectMembers("QV_GLHHWCLSDIST", {"Sigma139072448()"});
  surface.ExpectMembers("QV_ZOTRXNMODEL", {"Sigma139397792(QV_StringSetIter&)", "Sigma139398384(QV_StringSetIter&)",
                                           "Sigma139401096(QV_StringSetIter&, QV_StringSetIter&)",
                                           "Sigma139403856(QV_StringSetIter&)", "Sigma139405464()"});
  surface.ExpectMembers("QV_POLYMERSTREAM", {"UnionFn137323104()"});
  // This union keeps its set in a function-local static named result, so the object and its guard
  // are expected beside the function. The union of QV_LHHWRXNRATE above is checked by its function
  // name only.
  ExpectStatic(surface, "QV_POLYMERSTREAM::UnionFn137323104()", "result");
  surface.ExpectMembers("QV_STRMSENSOR", {"Sigma142699224()", "Sigma142701984()", "Sigma142704744()",
                                          "Sigma142724776()", "Sigma142725176()"});
  surface.ExpectMembers("QV_ASSAY", {"Sigma142596056(QV_StringSetIter&)", "Sigma142596856(QV_StringSetIter&)",
                                     "Sigma142598296(QV_StringSetIter&)", "Sigma142599096(QV_StringSetIter&)"});
  surface.ExpectMembers("QV_BLEND", {"Sigma142610520(QV_StringSetIter&)", "Sigma142611320(QV_StringSetIter&)",
                                     "Sigma142612760(QV_StringSetIter&)", "Sigma142613560(QV_StringSetIter&)"});
  EXPECT_EQ(surface.Report(), "");
}

TEST(ClassSurface, TheControllerLinkExportsItsNamedMembers) {
  Surface surface;
  // The constructor takes (bool, int) without a component list pointer, which agrees with
  // ComponentListName being required absent below.
  surface.ExpectMembers("QVProc_PKESTREL",
                        {"QVProc_PKESTREL(bool, int)", "QVProc_PKESTREL(QVProc_PKESTREL const&)", "~QVProc_PKESTREL()",
                         "operator=(QVProc_PKESTREL const&)", "ProcedureName() const", "DLLName() const", "Type(int)",
                         "Dimensions(int)", "IsVariableInput(int)", "PresetOutputs() const", "Precall(bool)",
                         "Postcall(bool)"});
  // Its component list and its address tables' filling are not its own.
  surface.ExpectNot("QVProc_PKESTREL::ComponentListName() const");
  surface.ExpectNot("QVProc_PKESTREL::InitializeCStrings()");
  EXPECT_EQ(surface.Report(), "");
  EXPECT_TRUE(brindle::testing::IsExported<QVProc_PKESTREL>()) << "its virtual table";
}

// Every declaration class made from its row exports the same operations,
// its constructor taking the component list where it has one, and of the
// hooks only its own.
TEST(ClassSurface, DeclarationClassesExportTheirNamedMembers) {
  Surface surface;
  // `list` says whether the declaration takes a component list. It selects the constructor's
  // signature, whether ComponentListName is expected, and which name must be absent.
  const struct {
    std::string name;
    bool list;
  } classes[] = {{"QVProc_PBUBT", true},     {"QVProc_PFLASH3TH", true},          {"QVProc_PLLEKC_PAR", true},
                 {"QVProc_PPROPZ", true},    {"QVProc_PSALTRESID", true},         {"QVProc_PSOLMODE", false},
                 {"QVProc_PMOLWEIGHTS", true}, {"QVProc_PDENS_MASS_NCSOLID", true}, {"QVProc_PDIFFUS_BIN_LIQ", true}};
  for (const auto& [name, list] : classes) {
    std::vector<std::string> members = {name + (list ? "(bool, int, QV_COMPONENTLISTNAME*)" : "(bool, int)"),
                                        name + "(" + name + " const&)",
                                        "~" + name + "()",
                                        "operator=(" + name + " const&)",
                                        "ProcedureName() const",
                                        "DLLName() const",
                                        "Type(int)",
                                        "Dimensions(int)",
                                        "IsVariableInput(int)"};
    if (list) members.push_back("ComponentListName() const");
    surface.ExpectMembers(name, members);
    // Each class is also denied the other form. QVProc_PBUBT, with a list, must not export
    // "QVProc_PBUBT::QVProc_PBUBT(bool, int)"; QVProc_PSOLMODE, without one, must not export
    // ComponentListName. ExpectNot adds no class prefix, so the "::" is written out.
    surface.ExpectNot(name + (list ? "::" + name + "(bool, int)" : "::ComponentListName() const"));
  }
  // The hooks: the block's own, the host's elsewhere.
  surface.ExpectMembers("QVProc_PLLEKC_PAR", {"PresetOutputs() const", "PostsetInputs()", "AlwaysCall()",
                                              "Precall(bool)", "Postcall(bool)"});
  // QVProc_PBUBT stands for the declarations without hooks of their own. A hook exported under its
  // name would mean that the class had begun to override the host's version.
  for (const char* hook : {"PresetOutputs() const", "Precall(bool)", "Postcall(bool)", "ReturnsDerivatives()"})
    surface.ExpectNot(std::string("QVProc_PBUBT::") + hook);
  EXPECT_EQ(surface.Report(), "");
}

// The template instance under a declaration class, by name.
template <class P, int nIn, int nOut, int nDimSlots, class Base, int Level>
std::string TemplateOf(const QV_ProcedureTemplate<P, nIn, nOut, nDimSlots, Base, Level>*) {
  // Passing a pointer to a declaration class converts it to its template base, and deduction reads
  // the six arguments from there. This works only while the class has exactly one such base; the
  // pointer itself is null and never followed.
  return ClassName(typeid(QV_ProcedureTemplate<P, nIn, nOut, nDimSlots, Base, Level>));
}

// The template instance under every declaration class exports its members:
// what a library built on this one runs when it makes a call of one of the
// declarations (the declaration's constructors and destructor run the
// instance's).
TEST(ClassSurface, EveryDeclarationsTemplateInstanceExportsItsMembers) {
  // NZAndEqnContribution and CreateEquationsAndSetGroup each come in two overloads, one for a
  // model and one for a structure, and both must be exported.
  static const std::vector<std::string> kMembers = {
      "QV_ProcedureTemplate()",
      "~QV_ProcedureTemplate()",
      "NZAndEqnContribution(QV_ModelTypeEx*, int, int&)",
      "NZAndEqnContribution(QV_StructureTypeEx*, int, int&)",
      "CreateEquationsAndSetGroup(int, int, int*&, int*&, int&, QV_ModelTypeEx*, char const*, int)",
      "CreateEquationsAndSetGroup(int, int, int*&, int*&, int&, QV_StructureTypeEx*, char const*, int)",
  };
  Surface surface;
  int instances = 0;
  // Makes eight checks for each instance, and five more where inline members are exported. The
  // counter rises once per declaration, giving the floor below something to test.
  auto instance = [&](const std::string& c) {
    ++instances;
    surface.ExpectMembers(c, kMembers);
    surface.Expect(c + "::QV_ProcedureTemplate(" + c + " const&)");
    surface.Expect(c + "::operator=(" + c + " const&)");
#if !defined(_WIN32)  // a DLL exports no inline member
    surface.ExpectMembers(c, {"P()", "P() const", "SetArg(bool&)", "PackInputVars()", "CallFn(CallType, bool)"});
#endif
  };
// Only the class name of a row is used. QVProc_PKESTREL is passed by hand after the tables, with
// the same macro.
#define CHECK_INSTANCE(NAME, ROW, ...) instance(TemplateOf(static_cast<const NAME*>(nullptr)));
  BRINDLE_BLOCK_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_COMPOSITION_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_DENSITY_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_ELECTROLYTE_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_EQUILIBRIUM_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_FLASH_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_HELPER_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_LOOKUP_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_NUMERICAL_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_POWER_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_PROPERTY_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_REACTION_RATE_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_SIGNAL_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_THERMAL_PROCEDURES(CHECK_INSTANCE)
  BRINDLE_TRANSPORT_PROCEDURES(CHECK_INSTANCE)
  CHECK_INSTANCE(QVProc_PKESTREL, brindle::proc::kPKESTREL)
#undef CHECK_INSTANCE
  // Two of them by their full names.
  surface.Expect("QV_ProcedureTemplate<QVProc_PFLASH3PH, 4, 9, 4, QV_ProcedureType_F, 2>::QV_ProcedureTemplate()");
  // Names taken from typeid change along with the template arguments, so they would still agree
  // after a count had changed. These two are fixed text: the 6, 8 and 5 here are nIn, nOut and
  // nDimSlots, and changing one of them renames the instance and fails the lookup.
  surface.Expect("QV_ProcedureTemplate<QVProc_PFLASH3TVKC, 6, 8, 5, QV_ProcedureType_F, 2>::~QV_ProcedureTemplate()");
  // Guards against tables that expand to few or no rows, which would otherwise leave an empty
  // report and a passing test.
  EXPECT_GT(instances, 100);
  EXPECT_EQ(surface.Report(), "");
}

}  // namespace
