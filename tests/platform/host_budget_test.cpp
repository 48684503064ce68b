// The host's budget of properties: a count that would make an array pass it
// is refused before the elements are made, naming the array, what it
// needs and the budget; below it the array is made, and a larger budget
// lets the same count through.
#include <gtest/gtest.h>

#include <string>

#include "hlxexp/array.h"
#include "hlxexp/session.h"
#include "support/sized_parts.h"

namespace {

// Sets the budget for one test, and the default again after it.
class HostBudget : public ::testing::Test {
 protected:
  void TearDown() override { hlx::SetPropertyBudget(0); }
};

// The properties one part makes (it and its variables), measured.
long PerPart(hlx::Problem& problem) {
  const long before = hlx::LiveProperties();
  std::string error;
  EXPECT_TRUE(problem.SetValue("N", "1", &error)) << error;
  EXPECT_EQ(problem.Build(), 0) << problem.Error();
  const long per = hlx::LiveProperties() - before;
  EXPECT_TRUE(problem.SetValue("N", "0", &error)) << error;
  EXPECT_EQ(problem.Build(), 0) << problem.Error();
  return per;
}

TEST_F(HostBudget, ACountPastTheBudgetIsRefusedBeforeItsElementsAreMade) {
  auto* owner = new QV_SIZEOWNER(true);
  hlx::Problem problem(owner);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  const long per = PerPart(problem);
  ASSERT_GE(per, 4);
  const long alive = hlx::LiveProperties();
  hlx::SetPropertyBudget(alive + 1000);
  std::string error;
  // A set larger than the budget is refused before anything is made of it.
  ASSERT_TRUE(problem.SetValue("N", "1000000", &error)) << error;
  EXPECT_EQ(problem.Build(), -1);
  for (const std::string& word : {std::string("QV_PARTS_SET1"), std::string("1000000 members"),
                                  "budget of " + std::to_string(alive + 1000)})
    EXPECT_NE(problem.Error().find(word), std::string::npos) << word << " is not in: " << problem.Error();
  // Parts that fit as a count but not once one is measured.
  ASSERT_TRUE(problem.SetValue("N", "900", &error)) << error;
  EXPECT_EQ(problem.Build(), -1);
  const std::string& why = problem.Error();
  for (const std::string& word :
       {std::string("PARTS"), std::string("900 members"), "900 elements of " + std::to_string(per) + " properties each",
        std::to_string(900 * per) + " properties", "budget of " + std::to_string(alive + 1000)})
    EXPECT_NE(why.find(word), std::string::npos) << word << " is not in: " << why;
  // Nothing of it was kept.
  EXPECT_EQ(hlx::LiveProperties(), alive);
  EXPECT_TRUE(owner->PARTS.ContainedObjects().empty());

  // Within the budget the parts are made; a larger budget takes more.
  ASSERT_TRUE(problem.SetValue("N", "200", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(owner->PARTS.ContainedObjects().size(), 200u);
  EXPECT_EQ(hlx::LiveProperties(), alive + 200 * per);
  hlx::SetPropertyBudget(alive + 2000 * per);
  ASSERT_TRUE(problem.SetValue("N", "2000", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(owner->PARTS.ContainedObjects().size(), 2000u);
}

TEST_F(HostBudget, TheBudgetCountsThePartsBeforeOneIsMadeAndItsPropertiesAfter) {
  auto* owner = new QV_SIZEOWNER(true);
  hlx::Problem problem(owner);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  const long per = PerPart(problem);
  const long alive = hlx::LiveProperties();
  // More parts than properties left: no part is made to measure one.
  hlx::SetPropertyBudget(alive + 10);
  std::string error;
  ASSERT_TRUE(problem.SetValue("N", "11", &error)) << error;
  EXPECT_EQ(problem.Build(), -1);
  EXPECT_NE(problem.Error().find("11 elements"), std::string::npos) << problem.Error();
  EXPECT_EQ(hlx::LiveProperties(), alive);
  // Room for two parts whole: three are refused once one is measured.
  hlx::SetPropertyBudget(alive + 2 * per);
  ASSERT_TRUE(problem.SetValue("N", "3", &error)) << error;
  EXPECT_EQ(problem.Build(), -1);
  EXPECT_EQ(hlx::LiveProperties(), alive);
  ASSERT_TRUE(problem.SetValue("N", "2", &error)) << error;
  EXPECT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(owner->PARTS.ContainedObjects().size(), 2u);
}

}  // namespace
