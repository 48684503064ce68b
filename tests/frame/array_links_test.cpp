// Links to arrays of variable types: a link to the array of a type reaches
// an array of a type derived from it and reads its elements, which stay the
// derived type's; an array of any other type, the base's included, is no
// target, and a model whose equations need the link fails its set-up
// naming it.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/indexed_arrays.h"
#include "hlxexp/session.h"
#include "types/parameters/parameter_types.h"
#include "types/variables/string_arrays.h"

// Reads the first two fractions of the array its link Z reaches.
#define QV_FRACTIONREADER_MEMBERS(M)                                   \
  M(Prop, QV_External<brindle::ArrayI<QV_MOLEFRACTION>>, Z, nullptr)   \
  M(Prop, QV_NOTYPE, SUM, "Sum of the first two fractions")

class QV_FRACTIONREADER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, FRACTIONREADER, QV_GENERICMODEL, QV_FRACTIONREADER_MEMBERS)
};

template <>
struct brindle::Tables<QV_FRACTIONREADER> {
  using S = QV_FRACTIONREADER;
  static constexpr auto equations = st::Table(
      st::Group(st::Eq(st::var(&S::SUM), st::var(st::at(&S::Z, 1)) + st::var(st::at(&S::Z, 2)))));
  static constexpr auto assignments = st::Assignments();
};
BRINDLE_CONTAINER_DEFINITIONS(FRACTIONREADER, QV_FRACTIONREADER_MEMBERS)

// Arrays of fractions of several types over POINTS, and one reader whose
// link Z the case maps onto one of them.
#define QV_FRACTIONHOLDER_MEMBERS(M)                                       \
  M(Prop, QV_INTEGERSET, POINTS, nullptr)                                  \
  M(Array, brindle::ArrayI<QV_MOLEFRACTION_WIDE>, WIDE, nullptr, POINTS)   \
  M(Array, brindle::ArrayI<QV_MOLEFRACTION>, MOLE, nullptr, POINTS)        \
  M(Array, brindle::ArrayI<QV_FRACTION>, FRACTION, nullptr, POINTS)        \
  M(Array, brindle::ArrayI<QV_MASSFRACTION>, MASS, nullptr, POINTS)        \
  M(Array, brindle::ArrayI<QV_NOTYPE>, NOTYPE, nullptr, POINTS)            \
  M(Prop, QV_INTEGERSET, READERSET, nullptr)                               \
  M(Array, brindle::ArrayI<QV_FRACTIONREADER>, READERS, nullptr, READERSET)

class QV_FRACTIONHOLDER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, FRACTIONHOLDER, QV_GENERICMODEL, QV_FRACTIONHOLDER_MEMBERS)
};
template <>
struct brindle::Tables<QV_FRACTIONHOLDER> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(FRACTIONHOLDER, QV_FRACTIONHOLDER_MEMBERS)

namespace {

// Every index form stands over the array of the element's base, up to the
// host's real variable; arrays of sibling types are unrelated.
static_assert(std::is_base_of_v<brindle::ArrayS<QV_MOLEFRACTION>, brindle::ArrayS<QV_MOLEFRACTION_WIDE>>);
static_assert(std::is_base_of_v<brindle::ArrayS<QV_REALVARIABLE>, brindle::ArrayS<QV_MOLEFRACTION_WIDE>>);
static_assert(std::is_base_of_v<brindle::ArrayI<QV_FRACTION>, brindle::ArrayI<QV_MOLEFRACTION>>);
static_assert(std::is_base_of_v<brindle::ArraySS<QV_FRACTION>, brindle::ArraySS<QV_MOLEFRACTION>>);
static_assert(std::is_base_of_v<brindle::ArrayISS<QV_REALVARIABLE>, brindle::ArrayISS<QV_COMPONENTATTRIBUTE>>);
static_assert(std::is_base_of_v<brindle::ArrayS<QV_STRINGPARAMETER>, brindle::ArrayS<QV_CTYPETYPE>>);
static_assert(!std::is_base_of_v<brindle::ArrayS<QV_MOLEFRACTION>, brindle::ArrayS<QV_MASSFRACTION_WIDE>>);
static_assert(!std::is_base_of_v<brindle::ArrayS<QV_MOLEFRACTION_WIDE>, brindle::ArrayS<QV_MOLEFRACTION>>);

struct Holder {
  QV_FRACTIONHOLDER* h = new QV_FRACTIONHOLDER(true);
  hlx::Problem problem{h};
  explicit Holder(const std::string& target) {
    (*h->READERS).ExternalsMap(("Z=" + target).c_str());
    const QV_Value two(QV_IntSetValue(1, 2), 1);
    h->POINTS.AssignAlways(&two);
    const QV_Value one(QV_IntSetValue(1, 1), 1);
    h->READERSET.AssignAlways(&one);
    h->SetDims();
  }
  QV_FRACTIONREADER& reader() { return h->READERS(1); }
};

TEST(ArrayLinks, ALinkReachesAnArrayOfADerivedTypeAndReadsItsElements) {
  for (const char* target : {"WIDE", "MOLE"}) {
    SCOPED_TRACE(target);
    Holder holder(target);
    QV_Matrix* array = std::string(target) == "WIDE" ? static_cast<QV_Matrix*>(&holder.h->WIDE) : &holder.h->MOLE;
    ASSERT_EQ(holder.reader().Z.ExternalLink(), array);
    brindle::ArrayI<QV_MOLEFRACTION>& z = *holder.reader().Z;
    ASSERT_EQ(&z(1), array->FindProperty("1"));
    // The element is the target's own: its type's bound, its value.
    EXPECT_EQ(z(1).Upper(), std::string(target) == "WIDE" ? 1e30 : 1.0);
    static_cast<QV_REALVARIABLE*>(array->FindProperty("1"))->SetValue(0.25);
    static_cast<QV_REALVARIABLE*>(array->FindProperty("2"))->SetValue(0.5);
    EXPECT_EQ(z.At(2)->fv(), 0.5);
    EXPECT_EQ(z.MissedLookups(), 0);

    holder.reader().SUM.SetValue(1.0);
    ASSERT_EQ(holder.problem.Build(), 0) << holder.problem.Error();
    std::vector<double> r;
    ASSERT_TRUE(holder.problem.Residuals(r));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0], 1.0 - 0.75);
  }
}

TEST(ArrayLinks, AnArrayOfAnotherTypeIsNoTargetAndTheSetUpNamesTheLink) {
  // The link's base type, a sibling type, an unrelated type; an array of
  // another type is passed over for one further up (none here).
  for (const char* target : {"FRACTION", "MASS", "NOTYPE"}) {
    SCOPED_TRACE(target);
    Holder holder(target);
    EXPECT_EQ(holder.reader().Z.ExternalLink(), nullptr);
    EXPECT_NE(holder.problem.Build(), 0);
    EXPECT_NE(holder.problem.Error().find("READERS(1) failed with -2: its link Z has no target in an enclosing model"),
              std::string::npos)
        << holder.problem.Error();
  }
}

}  // namespace
