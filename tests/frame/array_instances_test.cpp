#include <gtest/gtest.h>

#include <memory>

#include "frame/indexed_arrays.h"
#include "support/exports.h"
#include "types/variables/string_arrays.h"

namespace {

using brindle::testing::IsExported;

// One row of an instance list: exported under its own name with both
// wrappers where the exported surface names it (the others are the
// library's own), the wrappers answering the array identity; its elements
// are complete variables of the row's type.
template <class Array, class T>
void CheckRow() {
  const bool named = brindle::testing::InSurface(brindle::testing::ClassName(typeid(Array)));
  EXPECT_EQ(IsExported<Array>(), named);
  EXPECT_EQ(IsExported<QV_External<Array>>(), named);
  EXPECT_EQ(IsExported<QV_Virtual<Array>>(), named);
  EXPECT_STREQ(QV_External<Array>().ExternalTypeName(), QV_Matrix::QV_ContainerId());
  EXPECT_STREQ(QV_Virtual<Array>().VirtualBaseType(), QV_Matrix::QV_ContainerId());
  Array array;
  std::unique_ptr<QV_Type> element(array.NewElement());
  auto* variable = dynamic_cast<T*>(element.get());
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(variable->SystemAttributeInitializations(), 1);
  T reference;
  EXPECT_EQ(variable->fv(), reference.fv());
  EXPECT_EQ(variable->Lower(), reference.Lower());
  EXPECT_STREQ(variable->PhysicalQuantity(), reference.PhysicalQuantity());
}

TEST(ArrayInstances, EveryRowIsExportedAndMakesCompleteElements) {
  int rows = 0;
#define CHECK_ROW(L, ELEMENT)                       \
  {                                                 \
    SCOPED_TRACE("QV_ARRAY_" #L " of " #ELEMENT);   \
    CheckRow<QV_ARRAY_##L<ELEMENT, ELEMENT>, ELEMENT>(); \
    ++rows;                                         \
  }
  BRINDLE_INDEXED_VARIABLE_ARRAYS(CHECK_ROW)
  BRINDLE_STRING_VARIABLE_ARRAYS(CHECK_ROW)
#undef CHECK_ROW
  EXPECT_GT(rows, 0);
}

}  // namespace
