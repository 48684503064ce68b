// What the property-model tests share: the component list a model gets, the
// stand-in library's parameter blocks held as fitted and the handles the
// local calls find them by, the rows a model's build is expected to make, and
// a built row's residual and entries, and a recorded prefix tree.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <sstream>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "hlxexp/global.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"

namespace brindle::testing {

// Gives a model (and, in an enclosure, the model it holds) its component
// list and, when any, the list's "SEGMENTS" option.
inline void UseComponents(QV_GENERICMODEL& model, const std::vector<std::string>& names,
                          const std::vector<std::string>& segments = {}) {
  QV_StrSetValue members;
  for (const std::string& n : names) members += n.c_str();
  const QV_Value value(members, 1);
  model.ComponentList.AssignAlways(&value);
  if (!segments.empty()) {
    QV_StrSetValue s;
    for (const std::string& n : segments) s += n.c_str();
    model.ComponentList.OptionArray().SetOption("SEGMENTS", s);
  }
}

// The path of a member of a model an enclosure holds as member `held`: the
// enclosure's own for a member that is a link to it (its name, before any
// index or sub-path, among links), else "<held>.<name>".
inline std::string EnclosedPath(const std::string& name, std::initializer_list<const char*> links,
                                const std::string& held) {
  const std::string head = name.substr(0, name.find_first_of("(."));
  for (const char* l : links)
    if (head == l) return name;
  return held + "." + name;
}

// Sets switches (at path(name)) as a user does, but with their valid lists
// opened: a text is kept as written (in any case, or outside the list), so
// that what decides is the models' own case-blind tests.
template <class Path>
void SetOpened(hlx::Problem& problem, const std::vector<std::pair<std::string, std::string>>& values, Path path) {
  std::string error;
  for (const auto& [name, value] : values) {
    if (auto* text = dynamic_cast<QV_STRINGPARAMETER*>(problem.Find(path(name)))) {
      const QV_Value any = QV_Value::User(XJValue::TextSet());
      ASSERT_EQ(text->VALID().Assign(&any), QV_ASSIGNED);
    }
    ASSERT_TRUE(problem.SetValue(path(name), value, &error)) << name << ": " << error;
  }
}

// A problem's real variable at a path (a test failure where there is
// none), and its current value (NaN then).
inline QV_REALVARIABLE* RealVariable(const hlx::Problem& problem, const std::string& path) {
  auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Find(path));
  EXPECT_NE(v, nullptr) << path;
  return v;
}
inline double CurrentValue(const hlx::Problem& problem, const std::string& path) {
  QV_REALVARIABLE* v = RealVariable(problem, path);
  return v != nullptr ? v->fv() : NAN;
}

// Holds the local parameter blocks of the stand-in library as they were
// fitted, for the life of the object.
struct HeldBlocks {
  using Hold = void (*)(int);
  Hold hold = reinterpret_cast<Hold>(hlx::ProcedureLibrarySymbol("QVPropMod", "HlxPropModHoldBlocks"));
  HeldBlocks() {
    EXPECT_NE(hold, nullptr);
    if (hold != nullptr) hold(1);
  }
  ~HeldBlocks() {
    if (hold != nullptr) hold(0);
  }
  HeldBlocks(const HeldBlocks&) = delete;
  HeldBlocks& operator=(const HeldBlocks&) = delete;
};

// Rows in order, each with its group. Explicit equations carry their label;
// a call's equations are "<stem>[o]" for a scalar output o and
// "<stem>[o_k]" for element k of an array output.
struct Rows {
  std::vector<std::pair<std::string, int>> rows;
  int group = 0;
  Rows& In(int g) {
    group = g;
    return *this;
  }
  Rows& operator()(const std::string& label, int times = 1) {
    for (int k = 0; k < times; ++k) rows.emplace_back(label, group);
    return *this;
  }
  // The elements of array output o of a call.
  Rows& Elements(const std::string& stem, int o, int n) {
    for (int k = 1; k <= n; ++k)
      rows.emplace_back(stem + "[" + std::to_string(o) + "_" + std::to_string(k) + "]", group);
    return *this;
  }
};

// Gives each handle that a block call of problem writes the value the call
// computes (the call's row for the handle is its output less the routine's
// value): a local routine reads its block by the handle's value, so the
// evaluation stops at the first call after a block whose handle is not yet
// right. handles pairs a handle with the label its call's rows start with;
// subject reaches the handles by Get, Value and Path. Answers the paths of
// the handles written, once a row.
template <class Subject>
std::vector<std::string> SettleHandles(hlx::Problem& problem, Subject& subject,
                                       std::span<const std::pair<const char*, const char*>> handles) {
  std::vector<std::string> paths;
  for (int round = 0; round < 4; ++round) {
    std::vector<double> r;
    const bool evaluated = problem.Residuals(r);
    if (r.size() != problem.Rows().size()) break;  // not built
    for (const auto& [handle, label] : handles)
      for (std::size_t row = 0; row < problem.Rows().size(); ++row)
        if (problem.Rows()[row].label.rfind(label, 0) == 0) {
          subject.Value(handle, subject.Get(handle) - r[row]);
          if (round == 0) paths.push_back(subject.Path(handle));
        }
    if (evaluated) return paths;
  }
  ADD_FAILURE() << "the handles did not settle: " << problem.Error();
  return paths;
}

// The residual of a row and its Jacobian entries in order, each with the
// path of its variable; the row is the occurrence-th (from 0) labelled
// `label` (the equations of a statement over the components share one).
struct Row {
  double residual = 0;
  std::vector<std::pair<std::string, double>> entries;
};
inline Row RowOf(hlx::Problem& problem, const std::string& label, int occurrence = 0) {
  Row row;
  std::vector<double> r, j;
  EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
  EXPECT_TRUE(problem.Jacobian(j)) << problem.Error();
  int index = -1;
  for (std::size_t i = 0; i < problem.Rows().size() && index < 0; ++i)
    if (problem.Rows()[i].label == label && occurrence-- == 0) index = static_cast<int>(i);
  EXPECT_GE(index, 0) << "no row " << label;
  if (index < 0 || r.empty() || j.size() != problem.Pattern().size()) return row;
  row.residual = r[static_cast<std::size_t>(index)];
  for (std::size_t k = 0; k < problem.Pattern().size(); ++k)
    if (problem.Pattern()[k].row == index)
      row.entries.emplace_back(problem.EntryName(k), j[k]);  // a parameter's entry has no column
  return row;
}

// A call's arguments as its rows show them: its outputs in row order, then
// after " : " the variables its first row reads besides its output, each
// named without its model's path or element key and an array's elements
// once: "K1 : T P X1 Y". A later row that reads other variables adds them
// after " | ". Rows of a call are those labelled "<stem>[...]"; the
// problem must be built.
inline std::string BaseName(std::string path) {
  std::string bare;
  int depth = 0;
  for (char c : path) {
    if (c == '(') ++depth;
    if (depth == 0) bare += c;
    if (c == ')') --depth;
  }
  return bare.substr(bare.rfind('.') + 1);
}
inline std::string CallSignature(const hlx::Problem& problem, const std::string& stem) {
  auto names = [&](int row, bool outputs) {
    std::vector<std::string> seen;
    bool first = true;
    for (std::size_t k = 0; k < problem.Pattern().size(); ++k) {
      if (problem.Pattern()[k].row != row) continue;
      if (first == outputs) {
        const std::string name = BaseName(problem.EntryName(k));
        if (seen.empty() || seen.back() != name) seen.push_back(name);
      }
      first = false;
    }
    std::string text;
    for (const std::string& n : seen) text += (text.empty() ? "" : " ") + n;
    return text;
  };
  std::string outputs, inputs, others;
  for (std::size_t row = 0; row < problem.Rows().size(); ++row) {
    if (problem.Rows()[row].label.rfind(stem + "[", 0) != 0) continue;
    const std::string out = names(static_cast<int>(row), true);
    const std::string in = names(static_cast<int>(row), false);
    if (outputs.empty()) inputs = in;
    if (outputs.empty() || outputs.size() < out.size() ||
        outputs.compare(outputs.size() - out.size(), std::string::npos, out) != 0)
      outputs += (outputs.empty() ? "" : " ") + out;
    if (in != inputs) others += " | " + in;
  }
  if (outputs.empty()) return "no call " + stem;
  return outputs + " : " + inputs + others;
}

// The constant arguments of the call of model whose rows are
// "<stem>[...]" (the occurrence-th such call, from 0), a call of
// declaration D, in argument order: i<n> an integer, r<x> a real, t<text> a
// text (a loop's component among them): "i2 " for a local call of liquid 2.
template <class D>
std::string ConstantArguments(const QV_ModelType& model, const std::string& stem, int occurrence = 0) {
  for (const hlx::ProcCallRecord& call : model.ProcCalls()) {
    if (call.firstEquation < 0 || call.procedure == nullptr ||
        model.Equations()[static_cast<std::size_t>(call.firstEquation)].label.rfind(stem + "[", 0) != 0 ||
        occurrence-- > 0)
      continue;
    const auto* d = dynamic_cast<const D*>(call.procedure);
    if (d == nullptr) return "another declaration at " + stem;
    std::ostringstream out;
    out.precision(12);
    for (int i = 0; i < D::InputArgs(); ++i) {
      if (d->ByReference(i)) continue;
      if (D::Type(i) == 2)
        out << 'i' << d->GetIntegerArg(i) << ' ';
      else if (D::Type(i) == 5)
        out << 't' << d->GetStringArg(i) << ' ';
      else
        out << 'r' << d->GetRealArg(i) << ' ';
    }
    return out.str();
  }
  return "no call " + stem;
}

// The target of an assignment: a global by name, a property by path, or a
// variable's bound or specification ("T.LOWER", "EFF(BENZENE).SPEC"); where
// maps a member's path to its path from the problem's top.
inline const QV_VarParamProp* AssignedTarget(hlx::Problem& problem, const std::string& path,
                                             const std::function<std::string(const std::string&)>& where) {
  if (QV_Type* global = hlx::FindGlobal(path.c_str())) return global;
  for (const char* attribute : {".LOWER", ".UPPER", ".SPEC"}) {
    const std::size_t n = std::strlen(attribute);
    if (path.size() <= n || path.compare(path.size() - n, std::string::npos, attribute) != 0) continue;
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Find(where(path.substr(0, path.size() - n))));
    if (v == nullptr) return nullptr;
    if (attribute[1] == 'L') return &v->LOWER();
    if (attribute[1] == 'U') return &v->UPPER();
    return &v->SPEC();
  }
  return problem.Find(where(path));
}
// An assigned target's value as text: "%g" of a number, "Fixed" or "Free"
// of a specification, else the value's own text.
inline std::string AssignedValue(const QV_VarParamProp* target) {
  char text[64];
  auto real = [&](double v) {
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  if (auto* a = dynamic_cast<const QV_RealAttributeProp*>(target)) return real(a->v());
  if (auto* s = dynamic_cast<const QV_KORVOSpecVarParamProp*>(target)) return s->Spec() == QV_SPECFIXED ? "Fixed" : "Free";
  if (auto* v = dynamic_cast<const QV_REALVARIABLE*>(target)) return real(v->fv());
  if (auto* p = dynamic_cast<const QV_REALPARAMETER*>(target)) return real(p->fv());
  if (auto* v = dynamic_cast<const QV_VarParam*>(target)) return v->ValueText();
  return "?";
}

// A default assignment as a model's walk leaves it: the target at pattern
// (a "(*)" standing for each of the components) assigned last by statement
// `statement` with `value`, or never assigned (statement 0).
inline void ExpectAssignedBy(hlx::Problem& problem, const std::string& pattern,
                             const std::vector<std::string>& components, int statement, const std::string& value,
                             const std::function<std::string(const std::string&)>& where) {
  std::vector<std::string> paths;
  const std::size_t star = pattern.find("(*)");
  if (star == std::string::npos)
    paths.push_back(pattern);
  else
    for (const std::string& c : components)
      paths.push_back(pattern.substr(0, star) + "(" + c + ")" + pattern.substr(star + 3));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const QV_VarParamProp* target = AssignedTarget(problem, path, where);
    ASSERT_NE(target, nullptr);
    if (statement == 0) {
      EXPECT_EQ(target->AssignmentCount(), 0);
      continue;
    }
    EXPECT_EQ(target->AssignedStatement(), statement);
    EXPECT_EQ(AssignedValue(target), value);
  }
}

// A recorded prefix tree: operator codes, r<value> for a real constant,
// i<value> for an integer one, t for a text, #<n> for a loop index, the
// path (below top) of a variable or parameter.
inline std::string PrefixTree(const std::vector<hlx::ExprNode>& nodes, const QV_ModelType* top) {
  std::ostringstream out;
  out.precision(12);  // a constant wrong in its eighth digit shows
  for (const auto& node : nodes) {
    switch (node.kind) {
      case hlx::ExprNode::Op: out << node.code << ' '; break;
      case hlx::ExprNode::Variable: out << hlx::Problem::PathOf(node.variable, top) << ' '; break;
      case hlx::ExprNode::Integer: out << 'i' << node.integer << ' '; break;
      case hlx::ExprNode::Real: out << 'r' << node.real << ' '; break;
      case hlx::ExprNode::Text: out << "t "; break;
      case hlx::ExprNode::Index: out << '#' << node.integer << ' '; break;
    }
  }
  return out.str();
}
// The tree of model's first equation under a label.
inline std::string PrefixTreeOf(const QV_ModelType& model, const std::string& label, const QV_ModelType* top) {
  for (const auto& e : model.Equations())
    if (e.label == label) return PrefixTree(e.expr, top);
  return "no equation " + label;
}

// Prefix-tree cases over the types of a family: the tree of the first
// equation under the label of a subject of the case's type with its
// switches set, as tree(case) gives it.
template <class Type>
struct TreeCase {
  Type type;
  std::vector<std::pair<std::string, std::string>> settings;
  const char* label;
  const char* tree;
};
template <class Type, class Tree>
void ExpectTrees(const std::vector<TreeCase<Type>>& cases, Tree tree) {
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("case " + std::to_string(k) + ": " + cases[k].label);
    EXPECT_EQ(tree(cases[k]), cases[k].tree);
  }
}

// A row against values worked out by hand: its residual, then its entries
// in order (repeats included), each with the variable at path(name) and
// its value.
template <class Path>
void ExpectRow(const Row& row, double residual, const std::vector<std::pair<std::string, double>>& entries,
               Path path, double tolerance = 1e-12) {
  EXPECT_NEAR(row.residual, residual, 1e-12);
  ASSERT_EQ(row.entries.size(), entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    EXPECT_EQ(row.entries[k].first, path(entries[k].first));
    EXPECT_NEAR(row.entries[k].second, entries[k].second, tolerance);
  }
}

// A model in a problem of the stand-in host, its members reached by the
// paths Path gives (a model on external state is reached inside the model
// that encloses it): values set as a user does, the valid lists of switches
// opened; variables read and written; the model's rows and its own counts.
class ModelSubject {
 public:
  virtual ~ModelSubject() = default;
  virtual std::string Path(const std::string& name) const = 0;

  void Set(const std::vector<std::pair<std::string, std::string>>& values) {
    SetOpened(*problem, values, [this](const std::string& name) { return Path(name); });
  }
  QV_REALVARIABLE* Variable(const std::string& name) const {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem->Find(Path(name)));
    EXPECT_NE(v, nullptr) << name;
    return v;
  }
  void Value(const std::string& name, double value) {
    if (auto* v = Variable(name)) v->SetValue(value);
  }
  double Get(const std::string& name) const {
    auto* v = Variable(name);
    return v != nullptr ? v->fv() : NAN;
  }
  // The model's rows: (label, group - group base).
  std::vector<std::pair<std::string, int>> Rows() const {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& r : problem->Rows())
      if (r.model == model) rows.emplace_back(r.label, r.group - GroupBase());
    return rows;
  }
  // The prefix tree of the model's first equation under a label.
  std::string TreeOf(const std::string& label) const { return PrefixTreeOf(*model, label, problem->Top()); }
  int GroupBase() const { return counts()[0]; }
  int LocalEqnCount() const { return counts()[1]; }
  int LocalNZCount() const { return counts()[2]; }

  QV_GENERICMODEL* model = nullptr;
  std::unique_ptr<hlx::Problem> problem;

 protected:
  // The model whose group base and own counts the subject reads.
  template <class M>
  void CountsOf(M* m) {
    counts = [m] { return std::array<int, 3>{m->m_GroupBase, m->m_LocalEqnCount, m->m_LocalNZCount}; };
  }

 private:
  std::function<std::array<int, 3>()> counts;
};

// What a model registered, in order: its global links, then its other
// properties; each with its name, description and kind.
using Member = std::tuple<std::string, std::string, std::string>;
inline std::vector<Member> RegisteredMembers(const QV_ModelType& model) {
  std::vector<Member> members;
  for (const QV_GlobalBase* g : hlx::GlobalLinks(&model))
    members.emplace_back(g->Name(), g->Description(), g->KindName());
  for (const QV_Type* p : model.ContainedObjects()) members.emplace_back(p->Name(), p->Description(), p->KindName());
  return members;
}

}  // namespace brindle::testing
