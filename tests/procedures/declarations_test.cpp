// The declaration classes themselves: which policy hooks each defines as
// its own (the rest are the host's, in the table of virtual operations
// too), which constructor it has, and what its copies keep and answer.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "fixtures/flash_call.h"
#include "fixtures/procedure_call.h"
#include "hlxexp/memory.h"
#include "procedures/blocks.h"
#include "procedures/controller.h"
#include "procedures/density.h"
#include "procedures/flash.h"
#include "procedures/thermal.h"
#include "procedures/transport.h"
#include "support/allocation.h"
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

// A registered call and its copies: each object made by the model's two
// passes over T, P and three mole fractions, its output a density (the
// routine returns derivatives) or a molecular weight (differenced).
template <class D>
struct Registered {
  Registered() : model(flash_fixture::kComponents, flash_fixture::kN) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    for (double z : {0.3, 0.5, 0.2}) {
      z_.emplace_back(true);
      z_.back().SetValue(z);
    }
    t.SetValue(60.0);
    p.SetValue(1.0);
    object = model.RegisterCall<D>([this](D& d) { Describe(d); }, "Stem", 4711, equations);
  }
  ~Registered() {
    if (object != nullptr) object->Release();
  }
  void Describe(D& d) {
    if constexpr (D::kRow.nIn == 3) {
      d.Argument(t);
      d.Argument(p);
    }
    d.Argument();
    d.SetDimensionSize(static_cast<int>(z_.size()));
    for (QV_NOTYPE& z : z_) d.Element(z);
    d.Argument(out);
  }
  // Residual and Jacobian row of `d`, then each request's result.
  static std::vector<double> Answers(QV_ProcedureType& d) {
    std::vector<double> v(16, -7.0);
    int pos = 0;
    v[14] = d.Residuals(v.data(), pos);
    v[15] = d.Jacobian(v.data(), pos);
    return v;
  }
  procedure_fixture::CallModel model;
  QV_NOTYPE t{true}, p{true}, out{true};
  std::deque<QV_NOTYPE> z_;
  int equations = 0;
  D* object = nullptr;
};

// A copy of a registered declaration, and an object assigned from one,
// answer the residual and the Jacobian row as the source does, now and
// after the model's values move, and go on answering once the source is
// gone: each holds buffers of its own.
template <class D>
void ExpectCopiesAnswerAsTheSource(const char* what) {
  SCOPED_TRACE(what);
  Registered<D> call;
  ASSERT_NE(call.object, nullptr);
  ASSERT_EQ(call.model.status, 0);
  D& source = *call.object;
  const std::vector<double> before = Registered<D>::Answers(source);
  ASSERT_EQ(before[14], 0) << source.LastFailure();
  ASSERT_EQ(before[15], 0) << source.LastFailure();

  D* copy = new D(source);
  // A target that was registered over other variables, and one still
  // counting; both take the source's state.
  Registered<D> other;
  D* assigned = other.object;
  other.object = nullptr;
  const long references = assigned->References();
  *assigned = source;
  D counting(true, 0, nullptr);
  counting = source;
  for (D* d : {copy, assigned, &counting}) {
    EXPECT_EQ(d->References(), d == assigned ? references : 1) << "each object's own count";
    EXPECT_NE(d->argBuffer, source.argBuffer);
    EXPECT_NE(d->argItems, source.argItems);
    EXPECT_EQ(d->ItemCapacity(), source.ItemCapacity());
    EXPECT_EQ(d->OutputVar(0), &call.out) << "the items are the model's variables";
    EXPECT_EQ(Registered<D>::Answers(*d), before);
  }
  call.z_[1].SetValue(0.45);
  const std::vector<double> moved = Registered<D>::Answers(source);
  ASSERT_NE(moved, before);
  call.object->Release();
  call.object = nullptr;
  for (D* d : {copy, assigned, &counting}) EXPECT_EQ(Registered<D>::Answers(*d), moved);
  copy->Release();
  assigned->Release();
}

TEST(ProcedureDeclarations, CopiesOfARegisteredCallAnswerAsTheirSource) {
  ExpectCopiesAnswerAsTheSource<QVProc_PDENS_MOL_LIQ>("derivatives from the routine");
  ExpectCopiesAnswerAsTheSource<QVProc_PMOLWEIGHT>("forward differences");
}

// A copy whose host part cannot make its buffers, or the copy of its
// pattern's columns, refuses its calls and its registration; it holds no
// block of the source and gives back what it made.
TEST(ProcedureDeclarations, ACopyThatCannotMakeItsBuffersRefusesItsCalls) {
  Registered<QVProc_PMOLWEIGHT> call;
  ASSERT_NE(call.object, nullptr);
  QVProc_PMOLWEIGHT& source = *call.object;
  ASSERT_EQ(Registered<QVProc_PMOLWEIGHT>::Answers(source)[14], 0);
  const long start = hlx::AllocationCalls();
  { QVProc_PMOLWEIGHT probe(source); }
  const long blocks = hlx::AllocationCalls() - start;
  ASSERT_GE(blocks, 4) << "buffer, items, derivative storage and columns";
  const long live = hlx::LiveAllocations();
  for (long n = 1; n <= blocks; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    for (bool assign : {false, true}) {
      std::optional<QVProc_PMOLWEIGHT> target;
      if (assign) target.emplace(false, 0, nullptr);
      {
        brindle::testing::FailingAllocation fail(n);
        if (assign)
          *target = source;
        else
          target.emplace(source);
      }
      std::vector<double> v(16);
      int pos = 0;
      EXPECT_LT(target->Residuals(v.data(), pos), 0) << (assign ? "assigned" : "copied");
      EXPECT_LT(target->Jacobian(v.data(), pos), 0);
      EXPECT_LT(target->LastArgument(), 0);
    }
    EXPECT_EQ(hlx::LiveAllocations(), live);
  }
  EXPECT_EQ(Registered<QVProc_PMOLWEIGHT>::Answers(source)[14], 0) << "the source keeps working";
}

}  // namespace
