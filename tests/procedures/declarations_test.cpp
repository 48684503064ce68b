// The declaration classes themselves: which policy hooks each defines as
// its own (the rest are the host's, in the table of virtual operations
// too), which constructor it has, and what its copies keep.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "procedures/blocks.h"
#include "procedures/controller.h"
#include "procedures/density.h"
#include "procedures/flash.h"
#include "procedures/thermal.h"
#include "procedures/transport.h"
#include "types/variables/variable_types.h"

namespace {

// The hooks a class defines itself; the static answers are true exactly
// where they are its own.
struct Hooks {
  bool list = false, preset = false, postset = false, always = false, derivatives = false, precall = false,
       postcall = false;
  bool operator==(const Hooks&) const = default;
};

template <class D, class F, class C>
constexpr bool Own(F C::*) {
  return std::is_same_v<C, D>;
}

template <class D>
Hooks OwnHooks() {
  // The component list comes with its constructor, and only then.
  static_assert(std::is_constructible_v<D, bool, int, QV_COMPONENTLISTNAME*> != std::is_constructible_v<D, bool, int>);
  static_assert(Own<D>(&D::ComponentListName) == std::is_constructible_v<D, bool, int, QV_COMPONENTLISTNAME*>);
  return {.list = Own<D>(&D::ComponentListName),
          .preset = Own<D>(&D::PresetOutputs),
          .postset = D::PostsetInputs(),
          .always = D::AlwaysCall(),
          .derivatives = D::ReturnsDerivatives() && Own<D>(&D::CreateDerivatives) && Own<D>(&D::NegateDerivatives),
          .precall = Own<D>(&D::Precall),
          .postcall = Own<D>(&D::Postcall)};
}

std::string Show(const Hooks& h) {
  std::string s;
  for (auto [own, name] : {std::pair{h.list, "ComponentListName"}, {h.preset, "PresetOutputs"},
                           {h.postset, "PostsetInputs"}, {h.always, "AlwaysCall"}, {h.derivatives, "ReturnsDerivatives"},
                           {h.precall, "Precall"}, {h.postcall, "Postcall"}})
    if (own) s += std::string(s.empty() ? "" : " ") + name;
  return s;
}

TEST(ProcedureDeclarations, DefineAsTheirOwnOnlyTheHooksOfTheirRow) {
  struct Row {
    const char* name;
    Hooks actual, expected;
  };
  const std::vector<Row> rows = {
      {"QVProc_PFLASH", OwnHooks<QVProc_PFLASH>(), {.list = true, .preset = true}},
      {"QVProc_PFLASH3P_MOL", OwnHooks<QVProc_PFLASH3P_MOL>(), {.list = true}},
      {"QVProc_PDENS_MOL_LIQ", OwnHooks<QVProc_PDENS_MOL_LIQ>(), {.list = true, .derivatives = true}},
      {"QVProc_PSURF_TENSY", OwnHooks<QVProc_PSURF_TENSY>(), {.list = true}},
      {"QVProc_PMOLWEIGHTS", OwnHooks<QVProc_PMOLWEIGHTS>(), {.list = true}},
      {"QVProc_PENTH_MOL_LIQL", OwnHooks<QVProc_PENTH_MOL_LIQL>(), {.always = true, .derivatives = true}},
      {"QVProc_PLIQUID_PAR",
       OwnHooks<QVProc_PLIQUID_PAR>(),
       {.list = true, .preset = true, .always = true, .precall = true, .postcall = true}},
      {"QVProc_PFLASH2_PAR",
       OwnHooks<QVProc_PFLASH2_PAR>(),
       {.list = true, .preset = true, .postset = true, .always = true, .precall = true, .postcall = true}},
      {"QVProc_PKESTREL", OwnHooks<QVProc_PKESTREL>(), {.preset = true, .precall = true, .postcall = true}},
  };
  for (const Row& r : rows) EXPECT_EQ(Show(r.actual), Show(r.expected)) << r.name;
}

// Through the host's table: a declaration without a pre-call of its own
// answers the host's 0 without calling; one with its own makes the call,
// which an object without a buffer refuses.
TEST(ProcedureDeclarations, PrecallAndPostcallAreTheHostsUnlessTheClassDefinesThem) {
  QVProc_PFLASH flash(true, 100, nullptr);
  QVProc_PLIQUID_PAR block(true, 5, nullptr);
  QVProc_PKESTREL link(true, 0);
  const struct {
    const char* name;
    QV_ProcedureType& object;
    bool own;
  } cases[] = {{"QVProc_PFLASH", flash, false}, {"QVProc_PLIQUID_PAR", block, true}, {"QVProc_PKESTREL", link, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.object.Precall(true) < 0, c.own) << c.name;
    EXPECT_EQ(c.object.Postcall(true) < 0, c.own) << c.name;
  }
}

// A copy, and an object assigned from another, stand at the same point of
// declaration: same flag, mode and component list, and the arguments given
// after the copy land where they land in the source.
TEST(ProcedureDeclarations, CopiesKeepModeListAndThePointOfDeclaration) {
  QV_COMPONENTLISTNAME list;
  QV_NOTYPE t(true), p(true), z1(true), z2(true), rho(true);
  QVProc_PDENS_MOL_LIQ source(false, 7, &list);
  source.Argument(t);
  source.Argument(p);
  QVProc_PDENS_MOL_LIQ copy(source);
  QVProc_PDENS_MOL_LIQ assigned(true, 0, nullptr);
  assigned = source;
  // T, P, Z over two components, the density: units 0, 1, 2 and 4.
  for (QVProc_PDENS_MOL_LIQ* d : {&source, &copy, &assigned}) {
    EXPECT_FALSE(d->Flag());
    EXPECT_EQ(d->Mode(), 7);
    EXPECT_EQ(d->ComponentListName(), &list);
    d->Argument();
    d->SetDimensionSize(2);
    d->Element(z1);
    d->Element(z2);
    d->Argument(rho);
    const std::vector<int> offsets = {d->GetOffset(0), d->GetOffset(1), d->GetOffset(2), d->GetOffset(3)};
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 4}));
  }
}

// A copy of a finalized object holds none of its source's host resources:
// it has no buffer, so its calls are refused, and both go away on their own.
TEST(ProcedureDeclarations, ACopyOfAFinalizedObjectRefusesItsCalls) {
  QV_NOTYPE t(true), p(true), rho(true);
  auto* source = new QVProc_PDENS_MOL_WAT(false, 0, nullptr);
  source->Argument(t);
  source->Argument(p);
  source->Argument(rho);
  ASSERT_EQ(source->LastArgument(), 0);
  QVProc_PDENS_MOL_WAT copy(*source);
  double values[4] = {};
  int pos = 0;
  EXPECT_LT(copy.Residuals(values, pos), 0);
  EXPECT_LT(copy.Jacobian(values, pos), 0);
  source->Release();
}

}  // namespace
