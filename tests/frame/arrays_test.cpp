#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "basalt/generic.h"
#include "frame/arrays.h"
#include "frame/container.h"
#include "frame/print.h"
#include "hlxexp/memory.h"
#include "hlxexp/session.h"
#include "support/allocation.h"
#include "support/messages.h"
#include "types/variables/variable_types.h"

namespace {

// An element class that counts its constructions and logs its tag.
std::vector<int>& Built() {
  static std::vector<int> log;
  return log;
}
template <int Tag>
struct Probe : QV_POWER {
  explicit Probe(bool constructNow = true) : QV_POWER(constructNow) { Built().push_back(Tag); }
};

using brindle::testing::FailingAllocation;
using brindle::testing::PrintedMessages;

QV_AssignStatus AssignNamesAnswer(QV_Set& set, std::initializer_list<const char*> names) {
  QV_StrSetValue value;
  for (const char* n : names) value += n;
  QV_Value v(value, 1);
  return set.Assign(&v);
}
void AssignNames(QV_Set& set, std::initializer_list<const char*> names) {
  ASSERT_EQ(AssignNamesAnswer(set, names), QV_ASSIGNED);
}
void AssignPoints(QV_Set& set, std::initializer_list<int> points) {
  QV_IntSetValue value;
  for (int p : points) value += p;
  QV_Value v(value, 1);
  ASSERT_EQ(set.Assign(&v), QV_ASSIGNED);
}

std::vector<std::string> Keys(QV_Matrix& array) {
  std::vector<std::string> keys;
  for (QV_Type* e : array.ContainedObjects()) keys.emplace_back(e->Name());
  return keys;
}

// ----------------------------------------------------------------- shapes

// The members each index kind runs over in the shape test.
template <class M>
std::vector<M> MembersOf();
template <>
std::vector<int> MembersOf<int>() {
  return {1, 2, 3};
}
template <>
std::vector<const char*> MembersOf<const char*>() {
  return {"A", "B"};
}
template <class M>
M Outside() {
  if constexpr (std::is_same_v<M, int>)
    return 9;
  else
    return "Z";
}
std::string KeyPart(int m) { return std::to_string(m); }
std::string KeyPart(const char* m) { return m; }

struct Sets {
  QV_STRINGSET names;
  QV_INTEGERSET points;
  Sets() {
    AssignNames(names, {"A", "B"});
    AssignPoints(points, {1, 2, 3});
  }
  template <class M>
  QV_Set& For() {
    if constexpr (std::is_same_v<M, int>)
      return points;
    else
      return names;
  }
};

// Dimensions an array of any template over the sets and checks every
// combination: one complete element each, in combination order, found by
// its members and by its key text; members outside the sets find nothing.
template <class Array, class... M>
void CheckShape(Array& array, hlx::IndexedArray<M...>&) {
  Sets sets;
  array.SetDim(sets.For<M>()...);
  std::size_t total = (std::size_t{1} * ... * MembersOf<M>().size());
  std::vector<QV_Type*> elements = array.ContainedObjects();
  ASSERT_EQ(elements.size(), total);
  for (std::size_t k = 0; k < total; ++k) {
    std::tuple<M...> members;
    std::string key;
    std::size_t rest = k;
    auto pick = [&]<std::size_t... D>(std::index_sequence<D...>) {
      // Row-major: the last index runs fastest.
      std::array<std::size_t, sizeof...(M)> place{};
      for (std::size_t d = sizeof...(M); d-- > 0;) {
        std::size_t n = std::array<std::size_t, sizeof...(M)>{MembersOf<M>().size()...}[d];
        place[d] = rest % n;
        rest /= n;
      }
      ((std::get<D>(members) = MembersOf<M>()[place[D]]), ...);
      ((key += (D > 0 ? "," : "") + KeyPart(std::get<D>(members))), ...);
    };
    pick(std::index_sequence_for<M...>{});
    SCOPED_TRACE(key);
    QV_Type* found = std::apply([&](auto... m) { return array.Find(m...); }, members);
    ASSERT_EQ(found, elements[k]);
    EXPECT_EQ(std::apply([&](auto... m) { return &array(m...); }, members), found);
    EXPECT_EQ(array.FindProperty(key.c_str()), found);
    EXPECT_EQ(found->Name(), key);
    EXPECT_EQ(found->Owner(), &array);
    auto* power = dynamic_cast<QV_POWER*>(found);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->fv(), 10);  // the type's defaults, at once
    EXPECT_EQ(power->SystemAttributeInitializations(), 1);
    // One member outside its set: nothing.
    auto outside = members;
    std::get<0>(outside) = Outside<std::tuple_element_t<0, std::tuple<M...>>>();
    EXPECT_EQ(std::apply([&](auto... m) { return array.Find(m...); }, outside), nullptr);
  }
  EXPECT_EQ(array.FindProperty("no such key"), nullptr);
}

template <class A>
class ArrayShapes : public ::testing::Test {};
using AllTemplates = ::testing::Types<brindle::ArrayI<QV_POWER>, brindle::ArrayS<QV_POWER>, brindle::ArrayII<QV_POWER>,
                                      brindle::ArrayIS<QV_POWER>, brindle::ArraySI<QV_POWER>, brindle::ArraySS<QV_POWER>,
                                      brindle::ArrayISS<QV_POWER>, brindle::ArraySIS<QV_POWER>>;
TYPED_TEST_SUITE(ArrayShapes, AllTemplates);

TYPED_TEST(ArrayShapes, HoldOneCompleteElementPerCombinationOfTheirSets) {
  TypeParam array;
  EXPECT_TRUE(array.ContainedObjects().empty());
  EXPECT_EQ(&*array, &array);
  EXPECT_EQ(&array.v(), &array);
  CheckShape(array, array);
}

TYPED_TEST(ArrayShapes, WrappersAnswerTheArrayIdentity) {
  QV_External<TypeParam> external;
  QV_Virtual<TypeParam> slot;
  EXPECT_STREQ(external.ExternalTypeName(), QV_Matrix::QV_ContainerId());
  EXPECT_STREQ(slot.VirtualBaseType(), QV_Matrix::QV_ContainerId());
  EXPECT_STRNE(QV_External<QV_POWER>().ExternalTypeName(), QV_Matrix::QV_ContainerId());
  // The default instance is an empty, undimensioned array.
  QV_Type* made = slot.NewDefaultVirtual();
  auto* array = dynamic_cast<TypeParam*>(made);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->Rank(), 0);
  EXPECT_TRUE(array->ContainedObjects().empty());
  delete made;
  FailingAllocation fail(1);
  EXPECT_EQ(slot.NewDefaultVirtual(), nullptr);
}

// ----------------------------------------------------------- following sets

TEST(Arrays, FollowTheChangesOfTheirSets) {
  QV_STRINGSET names;
  QV_INTEGERSET points;
  AssignNames(names, {"A", "B"});
  AssignPoints(points, {1, 2});
  QV_POWER warm;  // the type's static defaults are built before counting
  const long before = hlx::LiveAllocations();
  auto alive = [&] { return hlx::LiveAllocations() - before; };
  brindle::ArrayS<Probe<0>> byName;
  brindle::ArrayIS<Probe<0>> byPointAndName;
  byName.SetDim(names);
  byPointAndName.SetDim(points, names);
  QV_Type* a = byName.Find("A");
  QV_Type* b = byName.Find("B");
  QV_Type* twoB = byPointAndName.Find(2, "B");
  EXPECT_EQ(alive(), 2 + 4);

  // Dimensioning again over the same sets keeps everything.
  byName.SetDim(names);
  EXPECT_EQ(byName.Find("A"), a);

  // Members added, dropped and reordered: the kept ones keep their
  // elements, in the set's new order.
  AssignNames(names, {"C", "B", "a"});
  EXPECT_EQ(Keys(byName), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(byName.Find("B"), b);
  EXPECT_EQ(byName.Find("A"), a);  // names are matched ignoring case
  EXPECT_EQ(byPointAndName.Find(2, "B"), twoB);
  EXPECT_EQ(alive(), 3 + 6);

  AssignNames(names, {"B"});
  AssignPoints(points, {3, 2});
  EXPECT_EQ(Keys(byName), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Keys(byPointAndName), (std::vector<std::string>{"3,B", "2,B"}));
  EXPECT_EQ(byPointAndName.Find(2, "B"), twoB);
  EXPECT_EQ(byPointAndName.Find(1, "B"), nullptr);
  EXPECT_EQ(alive(), 1 + 2);  // the elements of members gone are released

  // Dimensioned over another set, the array no longer follows the first.
  QV_STRINGSET others;
  AssignNames(others, {"X"});
  byName.SetDim(others);
  AssignNames(names, {"B", "D"});
  EXPECT_EQ(Keys(byName), (std::vector<std::string>{"X"}));
}

TEST(Arrays, SetOfTheWrongKindOrAGoneSetLeavesNoDanglingState) {
  QV_INTEGERSET points;
  AssignPoints(points, {1});
  brindle::ArrayS<QV_POWER> array;
  array.SetDim(points);  // a string index over an integer set: no members
  EXPECT_TRUE(array.ContainedObjects().empty());

  auto* names = new QV_STRINGSET();
  AssignNames(*names, {"A"});
  {
    brindle::ArraySI<QV_POWER> pairs;
    pairs.SetDim(*names, points);
    delete names;  // the array keeps its elements and no longer follows it
    EXPECT_EQ(Keys(pairs), (std::vector<std::string>{"A,1"}));
    AssignPoints(points, {1, 2});
    EXPECT_EQ(Keys(pairs), (std::vector<std::string>{"A,1", "A,2"}));
  }
}

TEST(Arrays, CopiesOwnTheirElements) {
  QV_STRINGSET names;
  AssignNames(names, {"A", "B"});
  brindle::ArrayS<QV_POWER> array;
  array.SetDim(names);
  long live = hlx::LiveAllocations();
  {
    brindle::ArrayS<QV_POWER> copy(array);  // a new array, not dimensioned
    EXPECT_EQ(copy.Rank(), 0);
    EXPECT_TRUE(copy.ContainedObjects().empty());
    QV_STRINGSET other;
    AssignNames(other, {"C"});
    copy.SetDim(other);
    copy = array;  // keeps its own dimensioning and elements
    EXPECT_EQ(Keys(copy), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Keys(array), (std::vector<std::string>{"A", "B"}));
  }
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

TEST(Arrays, OwnersWalkTheirElementsWithTheSetIterators) {
  QV_STRINGSET names;
  QV_INTEGERSET points;
  AssignNames(names, {"A", "B"});
  AssignPoints(points, {4, 2});
  brindle::ArrayIS<QV_POWER> array;
  array.SetDim(*points, *names);
  std::vector<QV_Type*> walked;
  QV_IntegerSetIter i(points.fv());
  EXPECT_EQ(i.Elements(), 2);
  EXPECT_EQ(i.fv(), 0);  // before the first member
  while (i.Next()) {
    QV_StringSetIter n(names.fv());
    while (n.Next()) walked.push_back(&array(i.fv(), n.fv()));
    EXPECT_FALSE(n.Next());
    EXPECT_STREQ(n.fv(), "");
  }
  EXPECT_EQ(walked, array.ContainedObjects());

  // An iterator walks the value it was built on.
  QV_StringSetIter n(names.fv());
  AssignNames(names, {"C"});
  ASSERT_TRUE(n.Next());
  EXPECT_STREQ(n.fv(), "A");
}

// ----------------------------------------------------------- look-ups

// Hand-written code looks elements up by At (null when missing) or by the
// index operator, which reports a missing element and answers the array's
// inert element rather than dereferencing nothing.
TEST(Arrays, AMissingElementIsReportedAndAnsweredByTheArraysInertElement) {
  QV_STRINGSET names;
  QV_INTEGERSET points;
  AssignNames(names, {"A"});
  AssignPoints(points, {1, 2});
  {
    QV_POWER warm;  // the type's static defaults are built before counting
    PrintedMessages messages;  // and so is the print facility's scratch block
    brindle::XjPrint(0, "%s\n", "warm");
  }
  const long live = hlx::LiveAllocations();
  {
    brindle::ArrayS<QV_POWER> byName;
    brindle::ArrayIS<QV_POWER> pairs;
    brindle::ArrayI<QV_POWER> undimensioned;
    byName.AddProperty(nullptr, "W", nullptr, QV_DIRNONE, false);
    pairs.AddProperty(nullptr, "WS", nullptr, QV_DIRNONE, false);
    byName.SetDim(names);
    pairs.SetDim(points, names);

    QV_POWER* a = byName.At("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(&byName("A"), a);
    EXPECT_EQ(pairs.At(2, "A"), &pairs(2, "A"));
    EXPECT_EQ(byName.At("Z"), nullptr);
    EXPECT_EQ(pairs.At(3, "A"), nullptr);
    EXPECT_EQ(byName.MissedLookups(), 0) << "At leaves it to the caller";

    PrintedMessages messages;
    QV_POWER& inert = byName("Z");
    EXPECT_EQ(messages.text, "Array 'W' has no element (Z)\n<end -1>\n");
    EXPECT_EQ(inert.fv(), 10) << "the type's defaults";
    EXPECT_EQ(inert.Owner(), nullptr);
    EXPECT_EQ(&byName("Y"), &inert) << "one inert element per array";
    EXPECT_EQ(byName.MissedLookups(), 2);
    EXPECT_EQ(Keys(byName), (std::vector<std::string>{"A"})) << "the inert element is none of the array's";
    EXPECT_EQ(byName.FindProperty("Z"), nullptr);

    QV_POWER& other = pairs(3, "A");
    EXPECT_NE(&other, &inert);
    EXPECT_EQ(other.fv(), 10);
    EXPECT_EQ(&undimensioned(1), &undimensioned(1));
    EXPECT_EQ(messages.text,
              "Array 'W' has no element (Z)\n<end -1>\n"
              "Array 'WS' has no element (3,A)\n<end -1>\n"
              "Array '(unnamed)' has no element (1)\n<end -1>\n")
        << "the first miss of each array";

    // An element that could not be made is missing the same way.
    AssignNames(names, {"A", "B"});
    {
      FailingAllocation fail(1);
      EXPECT_EQ(AssignNamesAnswer(names, {"A", "B", "C"}), QV_ASSIGNINCOMPLETE);
    }
    EXPECT_EQ(byName.At("C"), nullptr);
    EXPECT_EQ(&byName("C"), &inert);
    EXPECT_EQ(byName.MissedLookups(), 3);
  }
  EXPECT_EQ(hlx::LiveAllocations(), live) << "inert elements go with their arrays";
}

// Without memory even for the inert element the look-up throws, as a global
// link does, for the container operation that asked to turn into its
// failure result; the library says why.
TEST(Arrays, WithoutMemoryForTheInertElementTheLookUpFailsAndSaysSo) {
  QV_STRINGSET names;
  AssignNames(names, {"A"});
  brindle::ArrayS<QV_POWER> array;
  array.SetDim(names);
  brindle::ArrayS<QV_POWER> warm;  // the print facility's buffer is made
  warm.SetDim(names);
  PrintedMessages messages;
  warm("Z");
  {
    FailingAllocation fail(1);
    EXPECT_THROW(array("Z"), std::bad_alloc);
  }
  EXPECT_NE(messages.text.find("Out of memory: array"), std::string::npos) << messages.text;
  EXPECT_EQ(array.MissedLookups(), 1);
  EXPECT_EQ(&array("Z"), &array("Y")) << "made at the next need";
}

// ----------------------------------------------------------- memory short

TEST(Arrays, ElementsThatCannotBeMadeAreMissingUntilTheArrayTriesAgain) {
  QV_STRINGSET names;
  AssignNames(names, {"A"});
  brindle::ArrayS<Probe<0>> array;
  array.AddProperty(nullptr, "PROBES", nullptr, QV_DIRNONE, false);
  EXPECT_EQ(array.SetDim(names), 0);
  Built().clear();
  {
    PrintedMessages messages;
    FailingAllocation fail(1);
    // B can't be made, C can: the assignment says so, and so does the
    // library, through the host.
    EXPECT_EQ(AssignNamesAnswer(names, {"A", "B", "C"}), QV_ASSIGNINCOMPLETE);
    EXPECT_EQ(messages.text, "Out of memory: an element of array 'PROBES' could not be made\n<end -1>\n");
  }
  EXPECT_EQ(names.v().SetSize(), 3) << "the set keeps the value";
  EXPECT_EQ(array.MissingElements(), 1);
  EXPECT_EQ(Built().size(), 1u);  // no constructor ran for B
  EXPECT_EQ(array.Find("B"), nullptr);
  EXPECT_EQ(array.FindProperty("B"), nullptr);
  EXPECT_EQ(Keys(array), (std::vector<std::string>{"A", "C"}));

  for (auto make : {+[](brindle::ArrayS<Probe<0>>& a) { return a.CreateMissingArrayElement("B"); },
                    +[](brindle::ArrayS<Probe<0>>& a) { return a.NewElement(); }}) {
    FailingAllocation fail(1);
    EXPECT_EQ(make(array), nullptr);
  }
  EXPECT_EQ(Built().size(), 1u);
  QV_Type* b = array.CreateMissingArrayElement("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(array.Find("B"), b);
  EXPECT_EQ(array.CreateMissingArrayElement("B"), b);
  EXPECT_EQ(array.CreateMissingArrayElement("Z"), nullptr);  // not in the set

  AssignNames(names, {"D"});
  {
    FailingAllocation fail(1);
    EXPECT_EQ(array.SetDim(names), 0) << "nothing missing, nothing made";
    EXPECT_EQ(AssignNamesAnswer(names, {"D", "E"}), QV_ASSIGNINCOMPLETE);
  }
  EXPECT_EQ(array.Find("E"), nullptr);
  array.NewElements();
  EXPECT_NE(array.Find("E"), nullptr);
  EXPECT_EQ(array.MissingElements(), 0);

  // Dimensioning that leaves an element missing answers -1.
  QV_STRINGSET others;
  AssignNames(others, {"F"});
  {
    FailingAllocation fail(1);
    EXPECT_EQ(array.SetDim(others), -1);
  }
  EXPECT_EQ(array.SetDim(others), 0);
}

// Elements of the host's own classes come from the host allocator like
// those of the library's, and go back to it when the array drops them.
template <class T>
class HostClassElements : public ::testing::Test {};
using HostClasses =
    ::testing::Types<QV_REALVARIABLE, QV_REALPARAMETER, QV_INTEGERPARAMETER, QV_STRINGPARAMETER, QV_STRINGSET>;
TYPED_TEST_SUITE(HostClassElements, HostClasses);

TYPED_TEST(HostClassElements, ComeFromTheHostAllocator) {
  QV_STRINGSET names;
  AssignNames(names, {"A"});
  long live = 0;
  {
    brindle::ArrayS<TypeParam> array;
    {
      FailingAllocation fail(1);
      EXPECT_EQ(array.SetDim(names), -1);
    }
    EXPECT_EQ(array.Find("A"), nullptr) << "an element the host had no memory for is missing";
    // (The message about it may have taken the print facility's buffer,
    // which it keeps.)
    live = hlx::LiveAllocations();
    ASSERT_EQ(array.SetDim(names), 0);
    EXPECT_NE(dynamic_cast<TypeParam*>(array.Find("A")), nullptr);
    EXPECT_EQ(hlx::LiveAllocations(), live + 1) << "the element's block is the host's";
    AssignNames(names, {"B"});
    EXPECT_NE(dynamic_cast<TypeParam*>(array.Find("B")), nullptr);
    EXPECT_EQ(hlx::LiveAllocations(), live + 1) << "A went back";
  }
  EXPECT_EQ(hlx::LiveAllocations(), live);

  QV_Virtual<QV_REALVARIABLE> slot;
  QV_Type* made = slot.NewDefaultVirtual();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(hlx::LiveAllocations(), live + 1) << "a virtual slot's default instance too";
  delete made;
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

}  // namespace

// ----------------------------------------------------------- in containers

// Fixtures with linkage of their own: the library exports a container's
// operations and wrappers, which must not be private to this file.
#define QV_ARRAYBASEFIXTURE_MEMBERS(M)              \
  M(Prop, QV_STRINGSET, NAMES, "Names")             \
  M(Array, brindle::ArrayS<Probe<3>>, THIRD, "Third", NAMES)

class QV_ARRAYBASEFIXTURE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, ARRAYBASEFIXTURE, QV_GENERICMODEL, QV_ARRAYBASEFIXTURE_MEMBERS)
};

#define QV_ARRAYFIXTURE_MEMBERS(M)                                      \
  M(Prop, QV_INTEGERSET, POINTS, "Points")                              \
  M(Array, brindle::ArrayS<Probe<1>>, FIRST, "First", NAMES)            \
  M(Array, brindle::ArrayIS<Probe<2>>, SECOND, "Second", *POINTS, *NAMES)

class QV_ARRAYFIXTURE : public QV_ARRAYBASEFIXTURE {
  BRINDLE_CONTAINER(Model, ARRAYFIXTURE, QV_ARRAYBASEFIXTURE, QV_ARRAYFIXTURE_MEMBERS)
};

template <>
struct brindle::Tables<QV_ARRAYBASEFIXTURE> : brindle::NoTables {};
template <>
struct brindle::Tables<QV_ARRAYFIXTURE> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(ARRAYBASEFIXTURE, QV_ARRAYBASEFIXTURE_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(ARRAYFIXTURE, QV_ARRAYFIXTURE_MEMBERS)

namespace {

TEST(ArraysInContainers, SetDimsDimensionsOwnArraysInOrderThenTheBase) {
  QV_ARRAYFIXTURE fixture;
  AssignNames(fixture.NAMES, {"A"});
  AssignPoints(fixture.POINTS, {1});
  Built().clear();
  fixture.SetDims();
  EXPECT_EQ(Built(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(fixture.FindProperty("SECOND"), &fixture.SECOND);
  EXPECT_STREQ(fixture.SECOND.Description(), "Second");
  EXPECT_NE(fixture.SECOND.Find(1, "A"), nullptr);
}

TEST(ArraysInContainers, TheHostWalksAndFindsTheElements) {
  auto* fixture = new QV_ARRAYFIXTURE(true);
  hlx::Problem problem(fixture);
  AssignNames(fixture->NAMES, {"A", "B"});
  AssignPoints(fixture->POINTS, {7});
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  QV_Type* element = fixture->SECOND.Find(7, "B");
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(problem.Find("SECOND(7,B)"), element);
  EXPECT_EQ(problem.Find("FIRST(a)"), fixture->FIRST.Find("A"));
  EXPECT_EQ(problem.Find("SECOND(8,B)"), nullptr);
  EXPECT_EQ(hlx::Problem::PathOf(element, fixture), "SECOND(7,B)");
  EXPECT_EQ(element->Path(), "SECOND(7,B)");
  std::string error;
  ASSERT_TRUE(problem.SetValue("SECOND(7,B)", "42", &error)) << error;
  EXPECT_EQ(fixture->SECOND(7, "B").fv(), 42);
  // Every element is a column of the problem.
  int elementColumns = 0;
  for (QV_VarParam* v : problem.Columns())
    if (dynamic_cast<QV_POWER*>(v) != nullptr) ++elementColumns;
  EXPECT_EQ(elementColumns, 2 + 2 + 2);
}

TEST(ArraysInContainers, ABuildThatLeavesAnElementUnmadeFailsAndTheNextMakesIt) {
  auto* fixture = new QV_ARRAYFIXTURE(true);
  hlx::Problem problem(fixture);
  AssignNames(fixture->NAMES, {"A"});
  AssignPoints(fixture->POINTS, {1});
  {
    PrintedMessages messages;
    FailingAllocation fail(1);
    EXPECT_EQ(problem.Build(), -1);
    EXPECT_NE(messages.text.find("array 'FIRST' could not be made"), std::string::npos) << messages.text;
  }
  EXPECT_EQ(problem.Error(), "SetDims left 1 element(s) of FIRST unmade");
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_NE(fixture->FIRST.Find("A"), nullptr);
}

TEST(ArraysInContainers, ContainerCopiesGiveTheirArraysTheSourceSets) {
  QV_ARRAYFIXTURE source, target;
  AssignNames(source.NAMES, {"A", "B"});
  source.SetDims();
  target.SetDims();
  target = source;  // the sets take the source's members; the arrays follow
  EXPECT_EQ(Keys(target.FIRST), (std::vector<std::string>{"A", "B"}));
  EXPECT_NE(target.FIRST.Find("A"), source.FIRST.Find("A"));
}

}  // namespace
