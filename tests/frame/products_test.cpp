// Products over a set (one factor left out in each derivative, no
// division) and the unary minus, on a model made for the test: a total
// activity that is the product of the activities of a reaction's classes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/equations/products.h"
#include "support/model_checks.h"
#include "types/variables/variable_types.h"

// RXNACT is indexed by the strings of ACT, so the set decides how many activities the model has
// and under which names.
#define QV_TESTACTIVITY_MEMBERS(M)                                       \
  M(Prop, QV_STRINGSET, ACT, nullptr)                                    \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, RXNACT, nullptr, ACT)       \
  M(Prop, QV_POWER, TOTALACT, nullptr)                                   \
  M(Prop, QV_POWER, X, nullptr)

class QV_TESTACTIVITY : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTACTIVITY, QV_GENERICMODEL, QV_TESTACTIVITY_MEMBERS)
};

using namespace brindle::st;

template <>
struct brindle::Tables<QV_TESTACTIVITY> {
  using S = QV_TESTACTIVITY;
  // Eq leaves left side less right side, so row 0 is TOTALACT minus the product and each factor's
  // derivative there is negative. Residual takes its expression as it stands: row 1 is -X + 2.
  static constexpr auto equations =
      Table(Group(Eq(var(&S::TOTALACT), ProductOver(Strings(&S::ACT), var(at(&S::RXNACT, ix<0>))))),
            Group(Residual(-var(&S::X) + 2.0)));
  static constexpr auto assignments = Assignments();
};
BRINDLE_CONTAINER_DEFINITIONS(TESTACTIVITY, QV_TESTACTIVITY_MEMBERS)

namespace {

struct Activity : ::testing::Test {
  // Must stay declared ahead of problem, whose initializer reads this pointer.
  QV_TESTACTIVITY* model = new QV_TESTACTIVITY;
  hlx::Problem problem{model};
  // The set has to be given before Build, and the values after it, since elements are looked up by
  // class name. Takes at most three values, in the order A1, A2, A3.
  void Classes(const char* set, std::vector<double> values) {
    std::string error;
    ASSERT_TRUE(problem.SetValue("ACT", set, &error)) << error;
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    const char* names[] = {"A1", "A2", "A3"};
    for (std::size_t k = 0; k < values.size(); ++k) model->RXNACT(names[k]).SetValue(values[k]);
  }
  std::string Tree(int row) {
    std::ostringstream out;
    // Nodes are written in stored order, operator ahead of its operands; constants get an r so
    // that they differ from node codes.
    for (const auto& n : model->Equations().at(static_cast<std::size_t>(row)).expr) {
      if (n.kind == hlx::ExprNode::Variable)
        out << n.variable->Name() << ' ';
      else if (n.kind == hlx::ExprNode::Real)
        out << 'r' << n.real << ' ';
      else
        out << n.code << ' ';
    }
    return out.str();
  }
};

TEST_F(Activity, ProductLeavesOneFactorOutOfEachDerivative) {
  Classes("{A1,A2}", {0.5, 0.8});
  std::vector<double> r, j;
  ASSERT_TRUE(problem.Residuals(r));
  ASSERT_TRUE(problem.Jacobian(j));
  EXPECT_DOUBLE_EQ(r[0], model->TOTALACT.fv() - 0.4);
  EXPECT_DOUBLE_EQ(r[1], -model->X.fv() + 2.0);
  // Entries run row by row: TOTALACT, then A1 with -0.8 (the other factor) and A2 with -0.5, then
  // X of row 1.
  EXPECT_EQ(j, (std::vector<double>{1, -0.8, -0.5, -1}));
  EXPECT_EQ(Tree(0), "20 TOTALACT 45 A1 A2 0 ");
  EXPECT_EQ(Tree(1), "19 15 X r2 ");
  brindle::testing::CheckEquations(problem);
}

TEST_F(Activity, AZeroFactorAndAnEmptySet) {
  Classes("{A1,A2,A3}", {0.0, 0.8, 2.0});
  std::vector<double> j;
  ASSERT_TRUE(problem.Jacobian(j));
  // A1 keeps -(0.8 * 2.0) = -1.6, while the other two products contain the zero. The comparison
  // does not tell -0.0 from 0.0.
  EXPECT_EQ(j, (std::vector<double>{1, -1.6, -0.0, -0.0, -1})) << "the zero factor's own derivative needs no division";
  brindle::testing::CheckEquations(problem);

  // Building the same problem again with no classes leaves just the TOTALACT and X entries.
  Classes("{}", {});
  std::vector<double> r;
  ASSERT_TRUE(problem.Residuals(r));
  EXPECT_DOUBLE_EQ(r[0], model->TOTALACT.fv() - 1.0) << "the product of no factor is 1";
  ASSERT_TRUE(problem.Jacobian(j));
  EXPECT_EQ(j, (std::vector<double>{1, -1}));
}

}  // namespace
