// The stand-in host's build and evaluation: rounds of assignments until the
// arrays settle, entries that are no unknown, and the checks that stop an
// evaluation (positions, groups, values that are not finite, a structure
// changed after set-up).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "basalt/generic.h"
#include "control/time_data.h"
#include "frame/assignments.h"
#include "frame/container.h"
#include "hlxexp/array.h"
#include "hlxexp/global.h"
#include "hlxexp/messages.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "types/parameters/globals.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/variable_types.h"

// ----------------------------------------------------------- assignment rounds

// A part with defaults of its own: its points {1, 2} and X = 1, and an array
// over its points.
#define QV_BUILDPART_MEMBERS(M)               \
  M(Prop, QV_INTEGERSET, POINTS, nullptr)     \
  M(Prop, QV_POWER, X, nullptr)               \
  M(Array, brindle::ArrayI<QV_POWER>, V, nullptr, POINTS)

class QV_BUILDPART : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, BUILDPART, QV_GENERICMODEL, QV_BUILDPART_MEMBERS)
};

// An owner whose parts an internal index set makes (1..N, N assigned after
// it), and whose statements then give each part i X = 10 i and the points
// 1..i + 1. With GROW set, each pass makes the set one larger.
#define QV_BUILDOWNER_MEMBERS(M)                    \
  M(Prop, QV_INTEGERPARAMETER0, N, nullptr)         \
  M(Prop, QV_LOGICALPARAMETER, GROW, nullptr)       \
  M(Prop, QV_INTEGERSET, QV_PARTS_SET1, nullptr)    \
  M(Array, brindle::ArrayI<QV_BUILDPART>, PARTS, nullptr, QV_PARTS_SET1)

class QV_BUILDOWNER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, BUILDOWNER, QV_GENERICMODEL, QV_BUILDOWNER_MEMBERS)
};

namespace {
int g_passes = 0;  // passes of the owner's index-set statement
}  // namespace

template <>
struct brindle::Tables<QV_BUILDPART> {
  using S = QV_BUILDPART;
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments(
      st::Set(st::var(&S::POINTS), [](S&) { return QV_IntSetValue(1, 2); }), st::Set(st::var(&S::X), 1.0));
};

template <>
struct brindle::Tables<QV_BUILDOWNER> {
  using S = QV_BUILDOWNER;
  using P = QV_BUILDPART;
  static constexpr auto assignments = st::Assignments(
      st::InitSet(st::var(&S::QV_PARTS_SET1),
                  [](S& s) { return QV_IntSetValue(1, (*s.GROW).fv() ? ++g_passes : (*s.N).fv()); }),
      st::Set(st::var(&S::N), 3),
      st::ForEvery(st::Integers(&S::QV_PARTS_SET1),
                   st::Set(st::var(st::at<0>(&S::PARTS), &P::X),
                           st::IndexedValue([](const auto& c) { return 10.0 * get<0>(c.loops); })),
                   st::Set(st::var(st::at<0>(&S::PARTS), &P::POINTS), st::IndexedValue([](const auto& c) {
                             return QV_IntSetValue(1, get<0>(c.loops) + 1);
                           }))));
  static constexpr auto equations = st::Table();
};

BRINDLE_CONTAINER_DEFINITIONS(BUILDPART, QV_BUILDPART_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(BUILDOWNER, QV_BUILDOWNER_MEMBERS)

// Sources of data over a set the user gives, each with a count of points
// whose bound (at most 32767) the source's own statements set.
#define QV_BUILDSOURCES_MEMBERS(M)             \
  M(Prop, QV_INTEGERSET, SOURCESET, nullptr)   \
  M(Array, brindle::ArrayI<QV_TIMEDATA>, SOURCES, nullptr, SOURCESET)

class QV_BUILDSOURCES : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, BUILDSOURCES, QV_GENERICMODEL, QV_BUILDSOURCES_MEMBERS)
};

template <>
struct brindle::Tables<QV_BUILDSOURCES> {
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(BUILDSOURCES, QV_BUILDSOURCES_MEMBERS)

// A count whose statements bound it to 1..5, then run a hook (another
// problem's work, amid these assignments), then make the points 1..N.
#define QV_BUILDHOOKED_MEMBERS(M)                \
  M(Prop, QV_INTEGERPARAMETER, N, nullptr)       \
  M(Prop, QV_INTEGERPARAMETER0, HOOKED, nullptr) \
  M(Prop, QV_INTEGERSET, POINTS, nullptr)

class QV_BUILDHOOKED : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, BUILDHOOKED, QV_GENERICMODEL, QV_BUILDHOOKED_MEMBERS)
};

namespace {
std::function<void()> g_hook;  // what the statement of HOOKED runs
}  // namespace

template <>
struct brindle::Tables<QV_BUILDHOOKED> {
  using S = QV_BUILDHOOKED;
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments(
      st::Set(st::var(&S::N), 1), st::Lower(st::var(&S::N), 1), st::Upper(st::var(&S::N), 5),
      st::Set(st::var(&S::HOOKED),
              [](S&) {
                if (g_hook) g_hook();
                return 1;
              }),
      st::Set(st::var(&S::POINTS), [](S& s) { return QV_IntSetValue(1, (*s.N).fv()); }));
};

BRINDLE_CONTAINER_DEFINITIONS(BUILDHOOKED, QV_BUILDHOOKED_MEMBERS)

// A sub-model that, as a reaction sub-model does, reaches its enclosure's
// configuration index ICFG through a link; its statements bound the count
// (1..5) through the link.
#define QV_BUILDLINKEDCOUNT_MEMBERS(M) M(Prop, QV_External<QV_INTEGERPARAMETER>, ICFG, nullptr)

class QV_BUILDLINKEDCOUNT : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, BUILDLINKEDCOUNT, QV_GENERICMODEL, QV_BUILDLINKEDCOUNT_MEMBERS)
};

// Its enclosure: the count, the sub-model, and the points 1..ICFG that the
// enclosure's own statements (after the sub-model's) make.
#define QV_BUILDLINKEDOWNER_MEMBERS(M)          \
  M(Prop, QV_INTEGERPARAMETER, ICFG, nullptr)   \
  M(Prop, QV_BUILDLINKEDCOUNT, RXN, nullptr)    \
  M(Prop, QV_INTEGERSET, POINTS, nullptr)

class QV_BUILDLINKEDOWNER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, BUILDLINKEDOWNER, QV_GENERICMODEL, QV_BUILDLINKEDOWNER_MEMBERS)
};

template <>
struct brindle::Tables<QV_BUILDLINKEDCOUNT> {
  using S = QV_BUILDLINKEDCOUNT;
  static constexpr auto equations = st::Table();
  static constexpr auto assignments =
      st::Assignments(st::Lower(st::var(&S::ICFG), 1), st::Upper(st::var(&S::ICFG), 5));
};

template <>
struct brindle::Tables<QV_BUILDLINKEDOWNER> {
  using S = QV_BUILDLINKEDOWNER;
  static constexpr auto equations = st::Table();
  static constexpr auto assignments =
      st::Assignments(st::Set(st::var(&S::POINTS), [](S& s) { return QV_IntSetValue(1, (*s.ICFG).fv()); }));
};

BRINDLE_CONTAINER_DEFINITIONS(BUILDLINKEDCOUNT, QV_BUILDLINKEDCOUNT_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(BUILDLINKEDOWNER, QV_BUILDLINKEDOWNER_MEMBERS)

// Three levels, each reading what it was given: a child whose own
// statements give P = 1, then Q = 2 P; a parent that gives its child P = 2,
// then R = 10 P; and a top whose base type's statement (a level below the
// top's own statements) gives the grandchild P = 3.
#define QV_HOLDCHILD_MEMBERS(M) M(Prop, QV_POWER, P, nullptr) M(Prop, QV_POWER, Q, nullptr)
#define QV_HOLDPARENT_MEMBERS(M) M(Prop, QV_HOLDCHILD, CHILD, nullptr) M(Prop, QV_POWER, R, nullptr)
#define QV_HOLDTOPBASE_MEMBERS(M) M(Prop, QV_HOLDPARENT, PARENT, nullptr)
#define QV_HOLDTOP_MEMBERS(M) M(Prop, QV_POWER, OWN, nullptr)

class QV_HOLDCHILD : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, HOLDCHILD, QV_GENERICMODEL, QV_HOLDCHILD_MEMBERS)
};
class QV_HOLDPARENT : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, HOLDPARENT, QV_GENERICMODEL, QV_HOLDPARENT_MEMBERS)
};
class QV_HOLDTOPBASE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, HOLDTOPBASE, QV_GENERICMODEL, QV_HOLDTOPBASE_MEMBERS)
};
class QV_HOLDTOP : public QV_HOLDTOPBASE {
  BRINDLE_CONTAINER(Model, HOLDTOP, QV_HOLDTOPBASE, QV_HOLDTOP_MEMBERS)
};

template <>
struct brindle::Tables<QV_HOLDCHILD> {
  using S = QV_HOLDCHILD;
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments(
      st::Set(st::var(&S::P), 1.0), st::Set(st::var(&S::Q), [](S& s) { return 2.0 * s.P.fv(); }));
};
template <>
struct brindle::Tables<QV_HOLDPARENT> {
  using S = QV_HOLDPARENT;
  static constexpr auto equations = st::Table();
  static constexpr auto assignments =
      st::Assignments(st::Set(st::var(&S::CHILD, &QV_HOLDCHILD::P), 2.0),
                      st::Set(st::var(&S::R), [](S& s) { return 10.0 * s.CHILD.P.fv(); }));
};
template <>
struct brindle::Tables<QV_HOLDTOPBASE> {
  using S = QV_HOLDTOPBASE;
  static constexpr auto equations = st::Table();
  static constexpr auto assignments =
      st::Assignments(st::Set(st::var(&S::PARENT, &QV_HOLDPARENT::CHILD, &QV_HOLDCHILD::P), 3.0));
};
template <>
struct brindle::Tables<QV_HOLDTOP> {
  using S = QV_HOLDTOP;
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments(st::Set(st::var(&S::OWN), 4.0));
};

BRINDLE_CONTAINER_DEFINITIONS(HOLDCHILD, QV_HOLDCHILD_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(HOLDPARENT, QV_HOLDPARENT_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(HOLDTOPBASE, QV_HOLDTOPBASE_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(HOLDTOP, QV_HOLDTOP_MEMBERS)

// Parts without arrays of their own over a set whose keys move on, two at a
// time, at each run of its statement ({2k - 1, 2k} at the k-th): the arrays
// keep their sizes, while each round makes new parts that the owner gives
// X = 5.
#define QV_SHIFTPART_MEMBERS(M) M(Prop, QV_POWER, X, nullptr)
#define QV_SHIFTOWNER_MEMBERS(M)                    \
  M(Prop, QV_INTEGERSET, QV_PARTS_SET1, nullptr)    \
  M(Array, brindle::ArrayI<QV_SHIFTPART>, PARTS, nullptr, QV_PARTS_SET1)

class QV_SHIFTPART : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, SHIFTPART, QV_GENERICMODEL, QV_SHIFTPART_MEMBERS)
};
class QV_SHIFTOWNER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, SHIFTOWNER, QV_GENERICMODEL, QV_SHIFTOWNER_MEMBERS)
};

template <>
struct brindle::Tables<QV_SHIFTPART> {
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments();
};
template <>
struct brindle::Tables<QV_SHIFTOWNER> {
  using S = QV_SHIFTOWNER;
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments(
      st::InitSet(st::var(&S::QV_PARTS_SET1),
                  [](S&) {
                    g_passes += 2;
                    return QV_IntSetValue(g_passes - 1, g_passes);
                  }),
      st::ForEvery(st::Integers(&S::QV_PARTS_SET1), st::Set(st::var(st::at<0>(&S::PARTS), &QV_SHIFTPART::X), 5.0)));
};

BRINDLE_CONTAINER_DEFINITIONS(SHIFTPART, QV_SHIFTPART_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(SHIFTOWNER, QV_SHIFTOWNER_MEMBERS)

namespace {

TEST(HostBuild, ElementsMadeByAnIndexSetGetTheirDefaultsThenTheirOwnersStatements) {
  auto* owner = new QV_BUILDOWNER(true);
  hlx::Problem problem(owner);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  ASSERT_EQ(owner->PARTS.ContainedObjects().size(), 3u);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE("part " + std::to_string(i));
    auto* part = static_cast<QV_BUILDPART*>(owner->PARTS.Find(i));
    ASSERT_NE(part, nullptr);
    // The owner's statement prevails over the part's own default.
    EXPECT_EQ(part->X.fv(), 10.0 * i);
    EXPECT_EQ(part->X.AssignedStatement(), 3);
    // The part's array follows the points the owner gave it.
    EXPECT_EQ(part->V.ContainedObjects().size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(problem.Find("PARTS(" + std::to_string(i) + ").V(" + std::to_string(i + 1) + ")"),
              part->V.Find(i + 1));
  }
  // A larger count makes more parts, each settled the same way.
  std::string error;
  ASSERT_TRUE(problem.SetValue("N", "5", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  // The statement before the count's own sees it as the user set it.
  ASSERT_EQ(owner->PARTS.ContainedObjects().size(), 5u);
  auto* fifth = static_cast<QV_BUILDPART*>(owner->PARTS.Find(5));
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(fifth->X.fv(), 50.0);
  EXPECT_EQ(fifth->V.ContainedObjects().size(), 6u);
}

TEST(HostBuild, AnElementIsDimensionedAsSoonAsItIsMade) {
  auto* owner = new QV_BUILDOWNER(true);
  hlx::Problem problem(owner);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  QV_Value more(QV_IntSetValue(1, 4), 1u);
  ASSERT_EQ(owner->InitialiseInternalIndexSet(owner->QV_PARTS_SET1, &more, 0), QV_ASSIGNED);
  auto* fourth = static_cast<QV_BUILDPART*>(owner->PARTS.Find(4));
  ASSERT_NE(fourth, nullptr);
  // Its array is bound to its points before anything assigned them.
  QV_Value points(QV_IntSetValue(1, 2), 1u);
  ASSERT_EQ(fourth->POINTS.Assign(&points), QV_ASSIGNED);
  EXPECT_EQ(fourth->V.ContainedObjects().size(), 2u);
}

// A count an element was given above the bound the element's own
// statements set is refused, by its path, before its points are made; the
// other elements' counts stand.
TEST(HostBuild, AnElementsCountAboveItsBoundIsRefusedBeforeItsPointsAreMade) {
  auto* owner = new QV_BUILDSOURCES(true);
  hlx::Problem problem(owner);
  std::string error;
  ASSERT_TRUE(problem.SetValue("SOURCESET", "1:2", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  // The third source is made with the set, before its statements bound its
  // count.
  ASSERT_TRUE(problem.SetValue("SOURCESET", "1:3", &error)) << error;
  ASSERT_TRUE(problem.SetValue("SOURCES(1).NPTS", "2", &error)) << error;
  ASSERT_TRUE(problem.SetValue("SOURCES(3).NPTS", "32768", &error)) << error;
  EXPECT_EQ(problem.Build(), -1);
  EXPECT_NE(problem.Error().find("SOURCES(3).NPTS: value rejected: 32768 (outside its bounds 1 to 32767, refused "
                                 "before anything is made of it)"),
            std::string::npos)
      << problem.Error();
  const auto points = [&](int source) {
    return static_cast<QV_TIMEDATA*>(owner->SOURCES.Find(source))->X.ContainedObjects().size();
  };
  EXPECT_EQ(points(3), 0u);
  ASSERT_TRUE(problem.SetValue("SOURCES(3).NPTS", "4", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(points(1), 2u);
  EXPECT_EQ(points(3), 4u);
}

// A count above its bound stops the sets of its own problem alone, while
// its model's assignments run: other problems, built amid them, give their
// sets values (and refuse their own counts above their bounds), and the
// first one's refusal holds through them.
TEST(HostBuild, ACountAboveItsBoundStopsTheSetsOfItsOwnProblemAlone) {
  auto* hooked = new QV_BUILDHOOKED(true);
  hlx::Problem first(hooked);
  std::string error;
  ASSERT_TRUE(first.SetValue("N", "7", &error)) << error;
  int runs = 0;
  g_hook = [&] {
    ++runs;
    {
      auto* source = new QV_TIMEDATA(true);
      hlx::Problem within(source);
      ASSERT_TRUE(within.SetValue("NPTS", "3", &error)) << error;
      ASSERT_EQ(within.Build(), 0) << within.Error();
      EXPECT_EQ(source->TIMESET.ValueText(), "{0, 36, 72}");
      EXPECT_EQ(source->X.ContainedObjects().size(), 3u);
    }
    auto* source = new QV_TIMEDATA(true);
    hlx::Problem above(source);
    ASSERT_TRUE(above.SetValue("NPTS", "40000", &error)) << error;
    EXPECT_EQ(above.Build(), -1);
    EXPECT_NE(above.Error().find("NPTS: value rejected: 40000 (outside its bounds 1 to 32767, refused before "
                                 "anything is made of it)"),
              std::string::npos)
        << above.Error();
    EXPECT_EQ(source->TIMESET.ValueText(), "{}");
    // Its assignments are over, and their refusal with them: a set given
    // takes its value.
    EXPECT_TRUE(above.SetValue("TIMESET", "0,36", &error)) << error;
    EXPECT_EQ(source->TIMESET.ValueText(), "{0, 36}");
  };
  EXPECT_EQ(first.Build(), -1);
  g_hook = nullptr;
  EXPECT_EQ(runs, 1);
  EXPECT_NE(first.Error().find("N: value rejected: 7 (outside its bounds 1 to 5, refused before anything is made of "
                               "it)"),
            std::string::npos)
      << first.Error();
  EXPECT_EQ(hooked->POINTS.ValueText(), "{}");
  // Within its bound, its points are made.
  ASSERT_TRUE(first.SetValue("N", "4", &error)) << error;
  ASSERT_EQ(first.Build(), 0) << first.Error();
  EXPECT_EQ(hooked->POINTS.ValueText(), "{1, 2, 3, 4}");
}

// A count that a sub-model bounds through its link (the count is its
// enclosure's) is refused after the sub-model's assignments, by the path it
// was given, before the enclosure's own statements make its points.
TEST(HostBuild, ACountBoundThroughALinkIsRefusedBeforeItsOwnersPointsAreMade) {
  auto* owner = new QV_BUILDLINKEDOWNER(true);
  hlx::Problem problem(owner);
  std::string error;
  ASSERT_TRUE(problem.SetValue("ICFG", "7", &error)) << error;
  EXPECT_EQ(problem.Build(), -1);
  EXPECT_NE(problem.Error().find("ICFG: value rejected: 7 (outside its bounds 1 to 5, refused before anything is "
                                 "made of it)"),
            std::string::npos)
      << problem.Error();
  EXPECT_EQ(owner->POINTS.ValueText(), "{}");
  ASSERT_TRUE(problem.SetValue("ICFG", "3", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(owner->POINTS.ValueText(), "{1, 2, 3}");
}

TEST(HostBuild, ArraysThatNeverSettleFailTheBuildNamingTheArray) {
  auto* owner = new QV_BUILDOWNER(true);
  hlx::Problem problem(owner);
  std::string error;
  ASSERT_TRUE(problem.SetValue("GROW", "true", &error)) << error;
  g_passes = 0;
  EXPECT_EQ(problem.Build(), -1);
  EXPECT_NE(problem.Error().find("the arrays did not settle"), std::string::npos) << problem.Error();
  EXPECT_NE(problem.Error().find("PARTS"), std::string::npos) << problem.Error();
  // Back to a fixed count, it builds.
  ASSERT_TRUE(problem.SetValue("GROW", "false", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(owner->PARTS.ContainedObjects().size(), 3u);
}

// The outermost model that assigns a member prevails, over the statements
// of every model within (its base type's statement at a level below theirs
// included), and each model within, its statements run before it, reads its
// value in the next round; a user's value prevails over all.
TEST(HostBuild, TheOutermostModelsStatementPrevailsAndTheModelsWithinReadIt) {
  struct Case {
    const char* given;  // the user's P, or nothing
    double p, q, r;     // P, then Q = 2 P and R = 10 P as read by child and parent
  };
  for (const Case& c : {Case{nullptr, 3.0, 6.0, 30.0}, Case{"7", 7.0, 14.0, 70.0}}) {
    SCOPED_TRACE(c.given != nullptr ? c.given : "no value given");
    auto* top = new QV_HOLDTOP(true);
    hlx::Problem problem(top);
    std::string error;
    if (c.given != nullptr) {
      ASSERT_TRUE(problem.SetValue("PARENT.CHILD.P", c.given, &error)) << error;
    }
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    QV_HOLDCHILD& child = top->PARENT.CHILD;
    EXPECT_EQ(child.P.fv(), c.p);
    EXPECT_EQ(child.Q.fv(), c.q);
    EXPECT_EQ(top->PARENT.R.fv(), c.r);
    EXPECT_EQ(top->OWN.fv(), 4.0);
  }
}

// Rounds that go on only because each makes new members for an enclosing
// model to assign are told as such, naming the last member assigned.
TEST(HostBuild, RoundsThatRunOutThroughTheEnclosingModelsAloneSaySo) {
  auto* owner = new QV_SHIFTOWNER(true);
  hlx::Problem problem(owner);
  g_passes = 0;
  EXPECT_EQ(problem.Build(), -1);
  // 16 rounds, four keys each: the set's statement runs in a first walk of
  // the statements, {4r - 3, 4r - 2}, which the owner assigns, and again
  // alone, {4r - 1, 4r}, which it does not: in round 16 it assigns 62 last.
  EXPECT_EQ(problem.Error(),
            "the enclosing models' statements did not settle: in each of 16 rounds of assignments an enclosing "
            "model assigned a member of a model within it that no model as far out had assigned before (the last "
            "PARTS(62).X)");
}

// ----------------------------------------------------------- hand-written models

// Equations X_i - i P - G = 0 for i in 1..3 in one group: P a parameter of
// the model, G a global, i the member of an integer loop. Terms in the
// order X_i, i, P, G. A test may make a residual or a derivative poison,
// or the walks write one more equation than registered.
class QV_TERMSMODEL : public QV_GENERICMODEL {
 public:
  QV_TERMSMODEL() : QV_GENERICMODEL(false) {
    QV_GENERICMODEL::Construct();
    for (int i = 0; i < 3; ++i) x[i].AddProperty(this, kNames[i], nullptr, QV_DIRNONE, false);
    p.AddProperty(this, "P", nullptr, QV_DIRNONE, false);
    g.AddProperty(this, "GLOBALTIMESCALER", nullptr, QV_DIRNONE, false);
    count.AddProperty(this, "COUNT", nullptr, QV_DIRNONE, false);
  }
  int SetUpEquations() override {
    int n = QV_GENERICMODEL::SetUpEquations();
    base = m_stLastGroup;
    SetGroupLimits(base + 1);
    QV_IntegerSetIter i(QV_IntSetValue(1, Equations()));
    for (int k = 0; i.Next(); ++k) {
      ++n;
      AddNonZero(&x[k]);
      AddNonZero(i);
      AddNonZero(&p);
      AddNonZero(&*g);
    }
    return SetLocalEqnCount(n);
  }
  int JacPattern(int*& rows, int*& cols, QV_EquationType** e) override {
    ResetExpressions();
    int n = QV_GENERICMODEL::JacPattern(rows, cols, e);
    QV_IntegerSetIter i(QV_IntSetValue(1, Equations()));
    for (int k = 0; i.Next(); ++k) {
      if (k == 1 && refusePattern) return Refused();
      AddEquation("QV_Eqn", n, base + 1);
      AddOp(EOp_Minus, n - 1);
      AddTerm(&x[k], rows, cols, n - 1);
      AddOp(EOp_Plus, n - 1);
      AddOp(EOp_Times, n - 1);
      AddTerm(i, rows, cols, n - 1);
      AddTerm(&p, rows, cols, n - 1);
      AddTerm(&*g, rows, cols, n - 1);
    }
    return n;
  }
  int Residuals(double* r, int group, int pos) override {
    if (refuse) return Refused();
    pos = QV_GENERICMODEL::Residuals(r, group, pos);
    for (int k = 0; k < Equations() + (extraRow ? 1 : 0); ++k)
      r[pos++] = k == 0 && poisonResidual ? std::nan("") : x[k % 3].fv() - (k + 1) * p.fv() - (*g).fv();
    return pos;
  }
  int Jacobian(double* v, int group, int pos) override {
    if (refuse) return Refused();
    pos = QV_GENERICMODEL::Jacobian(v, group, pos);
    for (int k = 0; k < Equations(); ++k) {
      v[pos++] = 1.0;
      v[pos++] = -p.fv();
      v[pos++] = -(k + 1.0);
      v[pos++] = k == 1 && poisonDerivative ? std::numeric_limits<double>::infinity() : -1.0;
    }
    return pos;
  }
  int Equations() const { return count.fv() > 0 ? std::min(count.fv(), 3) : 3; }
  // A failed evaluation, with the model's warning why.
  static int Refused() {
    hlx::ReportHere(hlx::Severity::Warning, "X1 cannot be evaluated at its value");
    return -1;
  }
  static constexpr const char* kNames[3] = {"X1", "X2", "X3"};
  QV_POWER x[3];
  QV_LENGTHPARAMETER p;
  QV_Global<QV_TIMESCALERPARAMETER> g;
  QV_INTEGERPARAMETER0 count;
  int base = 0;
  bool poisonResidual = false;
  bool poisonDerivative = false;
  bool extraRow = false;
  bool refuse = false;
  bool refusePattern = false;  // the pattern's walk fails after its first equation
};

struct Terms : ::testing::Test {
  QV_TERMSMODEL* model = new QV_TERMSMODEL;
  hlx::Problem problem{model};
  void SetUp() override {
    // The global is made when the model first reaches it.
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    std::string error;
    ASSERT_TRUE(problem.SetValue("P", "2", &error)) << error;
    ASSERT_TRUE(problem.SetValue("GLOBALTIMESCALER", "7", &error)) << error;
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
  }
};

TEST_F(Terms, ParametersGlobalsAndLoopIndicesAreEntriesWithTheirValuesInPlace) {
  ASSERT_EQ(problem.NonZeroCount(), 12);
  std::vector<double> j;
  ASSERT_TRUE(problem.Jacobian(j)) << problem.Error();
  const int pColumn = model->p.Column();
  ASSERT_GE(pColumn, 0);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("equation " + std::to_string(k));
    const auto e = static_cast<std::size_t>(4 * k);
    const auto& pattern = problem.Pattern();
    EXPECT_EQ(pattern[e].column, model->x[k].Column());
    // The loop index: no column, its member kept.
    EXPECT_EQ(pattern[e + 1].column, -1);
    EXPECT_EQ(pattern[e + 1].object, nullptr);
    EXPECT_EQ(pattern[e + 1].member, k + 1);
    EXPECT_EQ(problem.EntryName(e + 1), "#" + std::to_string(k + 1));
    // The parameter lies below the top: it has its column.
    EXPECT_EQ(pattern[e + 2].column, pColumn);
    EXPECT_EQ(problem.EntryName(e + 2), "P");
    // The global lies outside: no column, the object kept.
    EXPECT_EQ(pattern[e + 3].column, -1);
    EXPECT_EQ(pattern[e + 3].object, &*model->g);
    EXPECT_EQ(problem.EntryName(e + 3), "GLOBALTIMESCALER");
    EXPECT_EQ(j[e], 1.0);
    EXPECT_EQ(j[e + 1], -2.0);
    EXPECT_EQ(j[e + 2], -(k + 1.0));
    EXPECT_EQ(j[e + 3], -1.0);
    // The recorded tree reads the loop index as its member.
    model->x[k].SetValue(100.0);
    EXPECT_DOUBLE_EQ(problem.EvaluateRow(k), 100.0 - (k + 1) * 2.0 - 7.0);
  }
}

TEST_F(Terms, TheSolverTakesOnlyVariablesBelowTheTopAsUnknowns) {
  hlx::SolveReport report = hlx::Solve(problem);
  ASSERT_TRUE(report.converged) << report.message;
  EXPECT_EQ(report.unknowns, 3);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(model->x[k].fv(), (k + 1) * 2.0 + 7.0, 1e-12);
}

TEST_F(Terms, AValueThatIsNotFiniteFailsTheEvaluationNamingTheEquation) {
  std::vector<double> v;
  model->poisonResidual = true;
  EXPECT_FALSE(problem.Residuals(v));
  EXPECT_EQ(problem.Error(), "Residuals of the top model: equation 0 \"QV_Eqn\" (group " +
                                 std::to_string(model->base + 1) + ") is NaN");
  hlx::SolveReport report = hlx::Solve(problem);
  EXPECT_FALSE(report.converged);
  EXPECT_NE(report.message.find("is NaN"), std::string::npos) << report.message;
  model->poisonResidual = false;
  model->poisonDerivative = true;
  EXPECT_FALSE(problem.Jacobian(v, model->base + 1));
  EXPECT_NE(problem.Error().find("equation 1 \"QV_Eqn\""), std::string::npos) << problem.Error();
  EXPECT_NE(problem.Error().find("by GLOBALTIMESCALER is infinite"), std::string::npos) << problem.Error();
}

TEST_F(Terms, AWalkThatDisagreesWithItsSetUpFailsNamingTheModelAndTheGroup) {
  std::vector<double> r;
  model->extraRow = true;
  for (int group : {0, model->base + 1}) {
    SCOPED_TRACE("group " + std::to_string(group));
    EXPECT_FALSE(problem.Residuals(r, group));
    const std::string named = group == 0 ? "" : ", group " + std::to_string(group);
    EXPECT_EQ(problem.Error(), "Residuals of the top model" + named + " returned 4, its set-up registered rows 0 to 3");
  }
}

// What the model warned of while it failed an evaluation is its reason
// (a procedure call's difference step that failed at every step says so).
TEST_F(Terms, AFailedEvaluationNamesTheModelsOwnReasons) {
  std::vector<double> v;
  model->refuse = true;
  EXPECT_FALSE(problem.Residuals(v));
  EXPECT_EQ(problem.Error(), "Residuals of the top model returned -1: X1 cannot be evaluated at its value");
  EXPECT_FALSE(problem.Jacobian(v));
  EXPECT_EQ(problem.Error(), "Jacobian of the top model returned -1: X1 cannot be evaluated at its value");
}

// A walk of the pattern that failed part way (memory short) has written
// fewer entries than its set-up counted: that is its failure, not a
// mismatch of the two.
TEST_F(Terms, AFailedPatternWalkIsItsFailureNotAMismatchOfItsEntries) {
  model->refusePattern = true;
  EXPECT_EQ(problem.Build(), -1);
  EXPECT_EQ(problem.Error(), "JacPattern of the top model failed with -1: X1 cannot be evaluated at its value");
}

TEST_F(Terms, AStructureChangedAfterSetUpIsSetUpAgainBeforeTheNextEvaluation) {
  std::vector<double> r;
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  EXPECT_EQ(r.size(), 3u);
  EXPECT_FALSE(problem.NeedsBuild());
  // The count changed directly, as a model or a script would, not through
  // the problem.
  QV_Value two = QV_Value::User(XJValue(2));
  ASSERT_EQ(model->count.Assign(&two), QV_ASSIGNED);
  EXPECT_TRUE(problem.NeedsBuild());
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  EXPECT_EQ(r.size(), 2u);
  EXPECT_EQ(problem.NonZeroCount(), 8);
  // A variable's value is no structure.
  model->x[0].SetValue(5.0);
  QV_Value five = QV_Value::User(XJValue(5.0));
  ASSERT_EQ(model->x[1].Assign(&five), QV_ASSIGNED);
  EXPECT_FALSE(problem.NeedsBuild());
  // A specification is.
  QV_Value fixed = QV_Value::User(XJValue(QV_SPECFIXED));
  ASSERT_EQ(model->x[1].SPEC().Assign(&fixed), QV_ASSIGNED);
  EXPECT_TRUE(problem.NeedsBuild());
}

}  // namespace
