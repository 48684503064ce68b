// Intrinsics, value conversions and the allocation functions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame/allocation.h"
#include "frame/conversions.h"
#include "frame/intrinsics.h"
#include "frame/structure_refs.h"
#include "frame/wrappers.h"
#include "hlxexp/memory.h"
#include "hlxexp/value.h"
#include "kinetics/chemistry.h"
#include "ports/multiports.h"
#include "procedures/flash.h"
#include "types/variables/string_arrays.h"

namespace {

using namespace brindle;
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Intrinsics, RoundingTruncationAndSign) {
  struct Case {
    double x;
    int integer, rounded;
    double sign;
  } cases[] = {
      {2.9, 2, 3, 1},    {-2.9, -2, -3, -1}, {2.5, 2, 3, 1}, {-2.5, -2, -3, -1}, {0.5, 0, 1, 1},
      {-0.5, 0, -1, -1}, {2.4999, 2, 2, 1},  {-0.7, 0, -1, -1}, {0.0, 0, 0, 1},  {-0.0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntrinsicInt(c.x), c.integer) << c.x;
    EXPECT_EQ(IntrinsicRound(c.x), c.rounded) << c.x;
    EXPECT_EQ(IntrinsicSgn(c.x), c.sign) << c.x;
  }
  EXPECT_EQ(IntrinsicSgn(nan), -1.0);
  EXPECT_EQ(IntrinsicSqr(-3.0), 9.0);
  EXPECT_EQ(IntrinsicDelay(4.5, 100.0), 4.5);
}

// At the ends of the int range, just inside and just outside: a value
// outside, infinities and NaN give 0. Rounding adds or subtracts the half
// in double precision first, so the largest double below one half rounds to
// 1 (the sum is exactly 1), and a half beyond a limit leaves the range.
TEST(Intrinsics, TruncationAndRoundingAtTheEdgesOfTheIntRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const double belowHalf = 0.49999999999999994;  // the largest double below 0.5
  struct Case {
    double x;
    int integer, rounded;
  } cases[] = {
      {2147483647.0, 2147483647, 2147483647},
      {2147483647.4, 2147483647, 2147483647},
      {2147483646.5, 2147483646, 2147483647},
      {2147483647.5, 2147483647, 0},
      {2147483647.9, 2147483647, 0},
      {std::nextafter(2147483648.0, 0.0), 2147483647, 0},
      {2147483648.0, 0, 0},
      {2147483648.5, 0, 0},
      {-2147483648.0, -2147483647 - 1, -2147483647 - 1},
      {-2147483648.4, -2147483647 - 1, -2147483647 - 1},
      {-2147483647.5, -2147483647, -2147483647 - 1},
      {-2147483648.5, -2147483647 - 1, 0},
      {-2147483648.9, -2147483647 - 1, 0},
      {std::nextafter(-2147483649.0, 0.0), -2147483647 - 1, 0},
      {-2147483649.0, 0, 0},
      {1e300, 0, 0},
      {-1e300, 0, 0},
      {inf, 0, 0},
      {-inf, 0, 0},
      {nan, 0, 0},
      {belowHalf, 0, 1},
      {-belowHalf, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntrinsicInt(c.x), c.integer) << std::hexfloat << c.x;
    EXPECT_EQ(IntrinsicRound(c.x), c.rounded) << std::hexfloat << c.x;
  }
}

// The integer-and-real forms convert the int exactly at its limits, the
// real wins where it lies beyond them; infinities order as numbers, a NaN
// real is the answer.
TEST(Intrinsics, TheFormsOverRealsAtTheIntLimitsAndInfinities) {
  const double inf = std::numeric_limits<double>::infinity();
  const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
  EXPECT_EQ(IntrinsicMaxIntReal(most, 2147483646.5), 2147483647.0);
  EXPECT_EQ(IntrinsicMaxIntReal(most, 2147483647.5), 2147483647.5);
  EXPECT_EQ(IntrinsicMaxIntReal(most, inf), inf);
  EXPECT_EQ(IntrinsicMaxIntReal(least, -inf), -2147483648.0);
  EXPECT_EQ(IntrinsicMinIntReal(least, -2147483647.5), -2147483648.0);
  EXPECT_EQ(IntrinsicMinIntReal(least, -2147483648.5), -2147483648.5);
  EXPECT_EQ(IntrinsicMinIntReal(least, -inf), -inf);
  EXPECT_EQ(IntrinsicMinIntReal(most, inf), 2147483647.0);
  EXPECT_TRUE(std::isnan(IntrinsicMaxIntReal(most, nan)));
  EXPECT_TRUE(std::isnan(IntrinsicMinIntReal(least, nan)));

  EXPECT_EQ(IntrinsicMax(-inf, inf), inf);
  EXPECT_EQ(IntrinsicMax(inf, -inf), inf);
  EXPECT_EQ(IntrinsicMin(inf, -inf), -inf);
  EXPECT_EQ(IntrinsicMin(-inf, inf), -inf);
  EXPECT_TRUE(std::isnan(IntrinsicMax(inf, nan)));
  EXPECT_EQ(IntrinsicMax(nan, -inf), -inf);
  EXPECT_TRUE(std::isnan(IntrinsicMin(-inf, nan)));
  EXPECT_EQ(IntrinsicMin(nan, inf), inf);
  EXPECT_EQ(IntrinsicSgn(inf), 1.0);
  EXPECT_EQ(IntrinsicSgn(-inf), -1.0);
  EXPECT_EQ(IntrinsicSgn(-std::numeric_limits<double>::denorm_min()), -1.0);
  EXPECT_EQ(IntrinsicSqr(-inf), inf);
  EXPECT_TRUE(std::isnan(IntrinsicSqr(nan)));
  EXPECT_TRUE(std::isnan(IntrinsicDelay(nan, 1.0)));
}

TEST(Intrinsics, MaxAndMinPreferTheFirstOnTiesAndTheSecondOnNaN) {
  EXPECT_EQ(IntrinsicMax(1.0, 2.0), 2.0);
  EXPECT_EQ(IntrinsicMin(1.0, 2.0), 1.0);
  // Ties return the first argument: tell +0 and -0 apart.
  EXPECT_TRUE(std::signbit(IntrinsicMax(-0.0, 0.0)));
  EXPECT_TRUE(std::signbit(IntrinsicMin(-0.0, 0.0)));
  EXPECT_TRUE(std::isnan(IntrinsicMax(1.0, nan)));
  EXPECT_EQ(IntrinsicMax(nan, 1.0), 1.0);
  EXPECT_TRUE(std::isnan(IntrinsicMin(1.0, nan)));
  EXPECT_EQ(IntrinsicMin(nan, 1.0), 1.0);
  EXPECT_EQ(IntrinsicMaxIntReal(3, 2.5), 3.0);
  EXPECT_EQ(IntrinsicMaxIntReal(3, 3.5), 3.5);
  EXPECT_EQ(IntrinsicMinIntReal(3, 2.5), 2.5);
  EXPECT_EQ(IntrinsicMinIntReal(3, 3.5), 3.0);
  EXPECT_TRUE(std::isnan(IntrinsicMaxIntReal(3, nan)));
  EXPECT_TRUE(std::isnan(IntrinsicMinIntReal(3, nan)));
}

TEST(Intrinsics, LogicalNotReadsOnlyTheLowestByte) {
  EXPECT_EQ(LogicalNot(0), 1);
  EXPECT_EQ(LogicalNot(1), 0);
  EXPECT_EQ(LogicalNot(0x100), 1);
  EXPECT_EQ(LogicalNot(0x101), 0);
  // At the int limits: INT_MIN's lowest byte is 0, INT_MAX's 0xFF.
  struct Case {
    int logical, not_;
  } cases[] = {
      {std::numeric_limits<int>::min(), 1},     {std::numeric_limits<int>::min() + 1, 0},
      {std::numeric_limits<int>::max(), 0},     {std::numeric_limits<int>::max() - 255, 1},
      {-1, 0},                                   {-256, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(LogicalNot(c.logical), c.not_) << std::hex << c.logical;
}

TEST(Conversions, ReadTextsIntegersAndFirstSetElements) {
  XJValue text("42.5abc"), integer(17), real(2.5), logical(true), empty;
  XJValue textSet = XJValue::TextSet();
  textSet += "7 units";
  textSet += "9";
  XJValue integerSet = XJValue::IntegerSet();
  integerSet += 12;
  XJValue emptySet = XJValue::TextSet();
  struct Case {
    const char* name;
    const XJValue* v;
    int i;
    double d;
    const char* t;
  } cases[] = {
      {"text", &text, 42, 42.5, "42.5abc"}, {"integer", &integer, 17, 17.0, "17"},
      {"real", &real, 0, 0.0, ""},          {"logical", &logical, 0, 0.0, ""},
      {"empty", &empty, 0, 0.0, ""},        {"text set", &textSet, 7, 7.0, "7 units"},
      {"integer set", &integerSet, 12, 12.0, "12"}, {"empty set", &emptySet, 0, 0.0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueToInteger(c.v), c.i) << c.name;
    EXPECT_EQ(ValueToReal(c.v), c.d) << c.name;
    EXPECT_STREQ(ValueToText(c.v), c.t) << c.name;
  }
  EXPECT_EQ(ValueToText(&text), text.String()) << "a text is handed back, not copied";
}

TEST(Conversions, CountsWrittenTooLargeReadAsTheIntLimits) {
  XJValue huge("99999999999"), low("-99999999999 items"), spaced(" 7");
  XJValue hugeSet = XJValue::TextSet();
  hugeSet += "4294967297";  // 2^32 + 1: would wrap to 1
  EXPECT_EQ(ValueToInteger(&huge), 2147483647);
  EXPECT_EQ(ValueToInteger(&low), -2147483647 - 1);
  EXPECT_EQ(ValueToInteger(&spaced), 7);
  EXPECT_EQ(ValueToInteger(&hugeSet), 2147483647);
}

TEST(Conversions, IntegerTextsShareOneBuffer) {
  XJValue a(42), b(-7);
  const char* first = ValueToText(&a);
  EXPECT_STREQ(first, "42");
  const char* second = ValueToText(&b);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "-7");
  EXPECT_STREQ(IntegerToText(-2147483647 - 1), "-2147483648");
}

TEST(Allocation, BlocksComeFromTheHostAndNullIsPassedOn) {
  long live = hlx::LiveAllocations();
  void* object = AllocateObject(24);
  void* array = AllocateArray(100);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(hlx::LiveAllocations(), live + 2);
  FreeObject(object);
  FreeArray(array);
  FreeObject(nullptr);
  EXPECT_EQ(hlx::LiveAllocations(), live);
  hlx::FailAllocationAfter(1);
  EXPECT_EQ(AllocateObject(8), nullptr);
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

// The class templates' instances have no allocation operators of their
// own, which a client would have to import (an inline member of an
// instance the library makes is not compiled by a client that does not
// inline it): they inherit those of the host's root base, inline over the
// host allocator. Their blocks come from the host, a failed block makes
// the new-expression null, and deleting one gives its block back.
using New = void* (*)(std::size_t) noexcept;
using Delete = void (*)(void*) noexcept;
template <class T, class Root>
void ExpectRootOperators(const char* name) {
  EXPECT_EQ(static_cast<New>(&T::operator new), static_cast<New>(&Root::operator new)) << name;
  EXPECT_EQ(static_cast<New>(&T::operator new[]), static_cast<New>(&Root::operator new[])) << name;
  EXPECT_EQ(static_cast<Delete>(&T::operator delete), static_cast<Delete>(&Root::operator delete)) << name;
  EXPECT_EQ(static_cast<Delete>(&T::operator delete[]), static_cast<Delete>(&Root::operator delete[])) << name;
}

TEST(Allocation, ClassTemplateInstancesTakeTheHostRootBasesOperators) {
  using Flows = QV_ARRAY_S<QV_FLOW_MOL, QV_FLOW_MOL>;
#define EXPECT_ROOT(ROOT, ...) ExpectRootOperators<__VA_ARGS__, ROOT>(#__VA_ARGS__)
  EXPECT_ROOT(IUnknown, Flows);
  EXPECT_ROOT(IUnknown, QV_External<Flows>);
  EXPECT_ROOT(IUnknown, QV_Virtual<Flows>);
  EXPECT_ROOT(IUnknown, QV_MULTIPORT<QV_WORKPORT>);
  EXPECT_ROOT(IUnknown, QV_GLOBALSTRUCTUREREFNAME<QV_CHEMISTRY>);
  EXPECT_ROOT(QV_ProcedureType, QVProc_PBUBT);
#undef EXPECT_ROOT

  const long live = hlx::LiveAllocations();
  Flows* flows = new Flows;
  ASSERT_NE(flows, nullptr);
  EXPECT_GT(hlx::LiveAllocations(), live);
  delete flows;
  EXPECT_EQ(hlx::LiveAllocations(), live);
  hlx::FailAllocationAfter(1);
  EXPECT_EQ(new QV_External<Flows>, nullptr);
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

}  // namespace
