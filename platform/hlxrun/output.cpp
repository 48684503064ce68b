// The runner's output: JSON as it writes it, a number as its text shows
// it, and the instance as a run prints it, as columns of text or as one
// JSON object.
#include "output.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>

#include "catalogue.h"
#include "columns.h"
#include "hlxexp/global.h"
#include "hlxexp/messages.h"
#include "hlxexp/parameter.h"
#include "hlxexp/structure.h"
#include "hlxexp/variable.h"
#include "report.h"

namespace hlxrun {

std::string JsonText(const Json& json) { return json.dump(2, ' ', true, Json::error_handler_t::replace); }

std::string Shown(double v) { return hlx::NumberText(v == 0.0 ? 0.0 : v); }

namespace {
bool g_holding = false;  // while a HeldOutput is in force
std::string g_held;      // what it keeps
}  // namespace
void Out(const std::string& text) {
  if (g_holding)
    g_held += text;
  else
    std::fputs(text.c_str(), stdout);
}
HeldOutput::HeldOutput() { g_holding = true; }
HeldOutput::~HeldOutput() {
  g_holding = false;
  std::string().swap(g_held);
}
void HeldOutput::Write() const { std::fwrite(g_held.data(), 1, g_held.size(), stdout); }

namespace {
// A value as the output shows it: a number in the shortest text that reads
// back the same number, a set of texts as --set reads it ({A, B 2}); in
// --json a real or integer value is a number, a value that is no finite
// number the text it prints as.
void DescribeValue(const QV_Type* object, Property* p) {
  const auto* value = dynamic_cast<const QV_VarParam*>(object);
  if (value == nullptr) return;
  p->value = value->ValueText();
  p->json = p->value;
  if (const auto* set = dynamic_cast<const QV_Set*>(object); set != nullptr && set->v().ValueType() == XJValue::kTextSet) {
    p->value = p->json = hlx::ShownText(set->v());
  } else if (const auto* integer = dynamic_cast<const QV_INTEGERPARAMETER*>(object)) {
    p->json = integer->v();
  } else if ((dynamic_cast<const QV_REALVARIABLE*>(object) != nullptr ||
              dynamic_cast<const QV_REALPARAMETER*>(object) != nullptr) &&
             std::isfinite(value->NumericValue())) {
    p->json = value->NumericValue();
  }
}

// A property as the output lists it, under path.
Property Described(const QV_Type* object, std::string path) {
  Property p;
  p.path = std::move(path);
  p.kind = object->KindName();
  DescribeValue(object, &p);
  if (auto* v = dynamic_cast<const QV_Variable*>(object)) p.spec = QV_SpecName(v->SPEC().Spec());
  return p;
}

// The text output's mark of a free variable that no equation contains: its
// value is its start or default, nothing the equations determine.
const char* const kInNoEquation = ", in no equation";

// The paths of the free variables that no equation contains.
std::set<std::string> InNoEquation(const hlx::Problem& problem) {
  std::vector<bool> inEquation(problem.Columns().size(), false);
  for (const hlx::PatternEntry& e : problem.Pattern())
    if (e.column >= 0 && static_cast<std::size_t>(e.column) < inEquation.size())
      inEquation[static_cast<std::size_t>(e.column)] = true;
  std::set<std::string> paths;
  for (std::size_t c = 0; c < inEquation.size(); ++c) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Columns()[c]);
    if (v != nullptr && v->IsSolverVariable() && !inEquation[c]) paths.insert(hlx::Problem::PathOf(v, problem.Top()));
  }
  return paths;
}

// The properties of object and below, under their paths below top, each
// 4096 said as progress.
void CollectProperties(QV_Containable* object, const QV_Containable* top, std::vector<Property>& out,
                       const std::function<void(const std::string&)>& say) {
  hlx::EachBelow(object, [&](QV_Type* child) {
    out.push_back(Described(child, hlx::Problem::PathOf(child, top)));
    if (out.size() % 4096 == 0) say("listing the properties: " + std::to_string(out.size()) + " so far");
  });
}

// The line of a solve that converged, by the rule it converged by.
const char* ConvergedBy(hlx::SolveReport::Rule rule) {
  if (rule == hlx::SolveReport::Rule::step)
    return "converged by its step: every equation holds to the tolerance of its largest term or its floor, and "
           "Newton's step there moves no unknown beyond the tolerance";
  return "converged: every equation holds to the tolerance of its own size";
}

// The text of a solve: its counts, what it could not match, each
// attempt's iterations and how it ended.
void PrintSolve(const hlx::SolveReport& solved, bool verbose) {
  Line("\nSolve: %d equation%s, %d free variable%s", solved.equations, solved.equations == 1 ? "" : "s",
       solved.unknowns, solved.unknowns == 1 ? "" : "s");
  for (const std::string& v : solved.unmatchedVariables) Line("  no equation for %s", v.c_str());
  if (!solved.fixableInstead.empty())
    Line("  any of these may be fixed in their place: %s", Joined(solved.fixableInstead).c_str());
  for (const std::string& e : solved.unmatchedEquations) Line("  no free variable for %s", e.c_str());
  // The variables in no equation keep their values: listed whole when
  // asked, else counted with the first few (a model may hold dozens).
  constexpr std::size_t kFirstFew = 3;
  if (verbose || solved.inNoEquation.size() <= kFirstFew) {
    for (const std::string& v : solved.inNoEquation) Line("  in no equation: %s", v.c_str());
  } else {
    std::string first;
    for (std::size_t i = 0; i < kFirstFew; ++i) first += solved.inNoEquation[i] + ", ";
    Line("  in no equation: %zu variables, keeping their values (%s...; --verbose lists them all)",
         solved.inNoEquation.size(), first.c_str());
  }
  const char* iterationRow = "  %4s  %-24s %-24s %-24s %s";
  for (std::size_t a = 0; a < solved.attempts.size(); ++a) {
    const hlx::SolveAttempt& attempt = solved.attempts[a];
    // The colon leads its iterations: an attempt that made none (a
    // substitution stopped at its first step) ends the line without one.
    const bool iterated = std::any_of(solved.iterations.begin(), solved.iterations.end(),
                                      [&](const hlx::SolveIteration& i) { return static_cast<std::size_t>(i.attempt) == a; });
    Line(iterated ? "  Attempt %zu, %s:" : "  Attempt %zu, %s", a + 1, attempt.method.c_str());
    bool header = false;
    for (const hlx::SolveIteration& i : solved.iterations) {
      if (static_cast<std::size_t>(i.attempt) != a) continue;
      if (!header) Line(iterationRow, "Iter", "Largest residual", "Largest scaled", "Largest step", "Damping");
      header = true;
      Line(iterationRow, std::to_string(i.iteration).c_str(), Shown(i.residual).c_str(), Shown(i.scaled).c_str(),
           Shown(i.step).c_str(), (Shown(i.damping) + (i.fallback ? " fallback" : "")).c_str());
    }
    Line("  Attempt %zu ended: %s", a + 1, attempt.ended.c_str());
  }
  if (solved.failedTrials > 0) Line("  %d trial point(s) could not be evaluated", solved.failedTrials);
  Line("  %s", solved.converged ? ConvergedBy(solved.convergedBy) : ("not solved: " + solved.message).c_str());
  if (solved.converged) {
    for (const std::string& e : solved.heldToFloor) Line("  held to its floor: %s", e.c_str());
    for (const std::string& e : solved.heldToLargestTerm) Line("  held to its largest term: %s", e.c_str());
  }
  for (const std::string& e : solved.unsolvedEquations) Line("  not solved: %s", e.c_str());
  for (const std::string& v : solved.atBound) Line("  held: %s", v.c_str());
}

// The property modes that say "Rigorous" of a model whose rows read its
// local block's handle DSID (a model with local properties alone, such as
// the four-phase flash, whatever its PROPMODE): their paths.
std::set<std::string> LocalRowsUnderRigorous(const hlx::Problem& problem) {
  std::set<const QV_VarParam*> inEquation;
  for (const hlx::PatternEntry& e : problem.Pattern())
    if (e.column >= 0 && static_cast<std::size_t>(e.column) < problem.Columns().size())
      inEquation.insert(problem.Columns()[static_cast<std::size_t>(e.column)]);
  std::set<std::string> paths;
  for (QV_ModelType* model : problem.Models()) {
    const auto* mode = dynamic_cast<const QV_STRINGPARAMETER*>(model->FindProperty("PROPMODE"));
    const auto* handle = dynamic_cast<const QV_VarParam*>(model->FindProperty("DSID"));
    if (mode != nullptr && handle != nullptr && hlx_stricmp(mode->String(), "Rigorous") == 0 &&
        inEquation.count(handle) != 0)
      paths.insert(hlx::Problem::PathOf(mode, problem.Top()));
  }
  return paths;
}
}  // namespace

Listing ListProperties(const hlx::Problem& problem, const std::function<void(const std::string&)>& say) {
  Listing out;
  std::vector<Property>& properties = out.properties;
  CollectProperties(problem.Top(), problem.Top(), properties, say);
  for (const hlx::GlobalStructureEntry& g : hlx::GlobalStructures()) {
    std::vector<Property> members;
    CollectProperties(g.instance, g.instance, members, say);
    properties.push_back(Property{g.name, g.instance->KindName(), "", "", nullptr});
    for (Property& p : members) {
      p.path = g.name + "." + p.path;
      properties.push_back(std::move(p));
    }
  }
  // A derivative is free while it is an unknown of the run.
  for (QV_VarParam* c : problem.Columns())
    if (auto* d = dynamic_cast<QV_Derivative*>(c)) {
      properties.push_back(Described(d, hlx::Problem::PathOf(d, problem.Top())));
      properties.back().spec = d->IsSolverVariable() ? "Free" : "Fixed";
    }
  for (const hlx::GlobalEntry& g : hlx::Globals()) out.globals.push_back(Described(g.global, g.name));
  const std::set<std::string> local = LocalRowsUnderRigorous(problem), inNoEquation = InNoEquation(problem);
  for (Property& p : properties) {
    if (local.count(p.path) != 0) p.rowsUse = "Local";
    p.inNoEquation = inNoEquation.count(p.path) != 0;
  }
  return out;
}

namespace {
// The run's object written as it is made, indented and escaped as JsonText
// writes a tree. No tree of the run is built: the JSON library's containers
// allocate as they are destroyed (to take their members apart), and where
// the memory ran short that would end the program from a destructor.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& text) : m_text(text) {}
  // Opens an object ('{') or an array ('['): a member of the object open
  // under key, or (key null) an element of the array open.
  void Open(const char* key, char bracket) {
    Lead(key);
    m_text += bracket;
    m_open.push_back({bracket == '{' ? '}' : ']', 0});
  }
  void Close() {
    const Container closed = m_open.back();
    m_open.pop_back();
    if (closed.written > 0) NewLine();
    m_text += closed.closing;
  }
  // A value, or a small tree written whole.
  void Put(const char* key, const Json& value) {
    if (!value.is_structured() || value.empty()) {
      Lead(key);
      m_text += JsonText(value);
      return;
    }
    Open(key, value.is_object() ? '{' : '[');
    for (auto it = value.begin(); it != value.end(); ++it) Put(value.is_object() ? it.key().c_str() : nullptr, *it);
    Close();
  }
  template <typename T>
  void Put(const char* key, const std::vector<T>& values) {
    Open(key, '[');
    for (const T& v : values) Put(nullptr, Json(v));
    Close();
  }
  // Members of the object open, in their order; an object of them.
  void Members(std::initializer_list<std::pair<const char*, Json>> members) {
    for (const auto& [name, value] : members) Put(name, value);
  }
  void Object(const char* key, std::initializer_list<std::pair<const char*, Json>> members) {
    Open(key, '{');
    Members(members);
    Close();
  }

 private:
  struct Container {
    char closing;
    std::size_t written;
  };
  void Lead(const char* key) {
    if (!m_open.empty()) {
      if (m_open.back().written++ > 0) m_text += ',';
      NewLine();
    }
    if (key != nullptr) m_text += JsonText(key) + ": ";
  }
  void NewLine() {
    m_text += '\n';
    m_text.append(2 * m_open.size(), ' ');
  }
  std::string& m_text;
  std::vector<Container> m_open;
};

// Each property as the JSON object a reader finds by its path.
void PropertiesJson(JsonWriter& w, const char* key, const std::vector<Property>& ps) {
  w.Open(key, '[');
  for (const Property& p : ps) {
    w.Open(nullptr, '{');
    w.Members({{"path", p.path}, {"kind", p.kind}, {"value", p.json.is_null() ? Json(p.value) : p.json},
               {"spec", p.spec}});
    if (!p.rowsUse.empty()) w.Put("rows_use", p.rowsUse);
    if (p.inNoEquation) w.Put("in_no_equation", true);
    w.Close();
  }
  w.Close();
}

// The path of the property a Jacobian entry stands for, as the properties
// list it: a global structure's member under the structure's name, a
// placeholder's under the reference that reached it; empty for a loop
// index, which is no property and is not listed.
std::string EntryPath(const hlx::Problem& problem, std::size_t k) {
  const hlx::PatternEntry& e = problem.Pattern()[k];
  if (e.column >= 0) return problem.EntryName(k);
  if (e.object == nullptr) return "";
  const QV_Containable* root = e.object;
  while (root->Owner() != nullptr) root = root->Owner();
  for (const hlx::GlobalStructureEntry& g : hlx::GlobalStructures())
    if (root == g.instance) return g.name + "." + hlx::Problem::PathOf(e.object, root);
  if (const auto* placeholder = dynamic_cast<const QV_StructureType*>(root); placeholder && placeholder->Via())
    return hlx::Problem::PathOf(placeholder->Via(), problem.Top()) + "." + hlx::Problem::PathOf(e.object, root);
  return problem.EntryName(k);
}

// The instance's type, components, options, properties, equations and
// the point's residuals and derivatives.
void InstanceJson(JsonWriter& w, const Run& run, const Outcome& o) {
  w.Put("type", run.type);
  w.Put("identity", o.problem.Top()->QV_DefaultDESCRIPTION());
  w.Put("components", Texts(o.components));
  w.Open("options", '{');
  for (const auto& [name, set] : o.options) w.Put(name.c_str(), Texts(set));
  w.Close();
  PropertiesJson(w, "properties", o.listing.properties);
  PropertiesJson(w, "globals", o.listing.globals);
  const auto& rows = o.problem.Rows();
  w.Open("equations", '[');
  for (std::size_t i = 0; i < rows.size(); ++i)
    w.Object(nullptr, {{"index", i}, {"label", o.problem.RowLabel(static_cast<int>(i))}, {"group", rows[i].group}});
  w.Close();
  // A residual or derivative that is not a finite number is written as null.
  w.Put("residuals", o.point.residuals);
  const auto& pattern = o.problem.Pattern();
  w.Open("jacobian", '[');
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (std::string path = EntryPath(o.problem, i); !path.empty())
      w.Object(nullptr, {{"row", pattern[i].row}, {"var", std::move(path)}, {"value", o.point.jacobian[i]}});
  w.Close();
}

// The solve's report: whether and by which rule it converged, its
// structure, its iterations and what was left; the run's warnings.
void SolveJson(JsonWriter& w, const Outcome& o) {
  const hlx::SolveReport& solved = o.solved;
  const bool byStep = solved.convergedBy == hlx::SolveReport::Rule::step;
  const std::vector<std::string> none;
  w.Open("solve", '{');
  w.Members({{"converged", solved.converged},
             {"converged_by", solved.converged ? Json(byStep ? "step" : "own size") : Json()}});
  w.Put("held_to_floor", solved.converged ? solved.heldToFloor : none);
  w.Put("held_to_largest_term", solved.converged ? solved.heldToLargestTerm : none);
  w.Put("left_free", solved.converged ? solved.leftFree : none);
  w.Members({{"square", solved.square}, {"equations", solved.equations}, {"unknowns", solved.unknowns}});
  w.Put("unmatched_variables", solved.unmatchedVariables);
  w.Put("fixable_instead", solved.fixableInstead);
  w.Put("unmatched_equations", solved.unmatchedEquations);
  w.Put("in_no_equation", solved.inNoEquation);
  w.Open("attempts", '[');
  for (const hlx::SolveAttempt& a : solved.attempts) w.Object(nullptr, {{"method", a.method}, {"ended", a.ended}});
  w.Close();
  w.Open("iterations", '[');
  for (const hlx::SolveIteration& i : solved.iterations)
    w.Object(nullptr, {{"iteration", i.iteration}, {"residual", i.residual}, {"scaled", i.scaled}, {"step", i.step},
                       {"damping", i.damping}, {"fallback", i.fallback}, {"attempt", i.attempt + 1}});
  w.Close();
  w.Members({{"failed_trials", solved.failedTrials}, {"message", solved.message}});
  w.Put("unsolved_equations", solved.unsolvedEquations);
  w.Put("at_bound", solved.atBound);
  if (!o.warnings.empty()) {
    w.Open("warnings", '[');
    for (const std::string& warning : o.warnings) w.Put(nullptr, Readable(warning));
    w.Close();
  }
  w.Close();
}

// Each flash's verdict, with its words and the advice tried.
void FlashesJson(JsonWriter& w, const std::vector<FlashVerdict>& verdicts) {
  w.Open("flashes", '[');
  for (const FlashVerdict& f : verdicts) {
    w.Open(nullptr, '{');
    w.Members({{"path", f.path}, {"kind", f.kind}, {"basis", f.basis}, {"verdict", VerdictName(f.verdict)}});
    if (!f.said.empty()) w.Put(f.verdict == Verdict::warned ? "warning" : "why", Readable(FlashSaid(f)));
    if (!f.advice.empty()) {
      w.Open("advice", '[');
      for (const FlashAdvice& a : f.advice) {
        w.Open(nullptr, '{');
        w.Put("what", a.what);
        w.Put("arguments", a.arguments);
        w.Put("reached", a.reached);
        if (!a.reached) w.Put("why", a.why);
        w.Close();
      }
      w.Close();
    }
    w.Close();
  }
  w.Close();
}
}  // namespace

void PrintJson(const Run& run, const Outcome& o) {
  std::string text;
  JsonWriter w(text);
  w.Open(nullptr, '{');
  InstanceJson(w, run, o);
  if (run.solve) {
    SolveJson(w, o);
    if (!o.flashes.empty()) FlashesJson(w, o.flashes);
  }
  w.Put("messages", MessagesJson(run.type));
  w.Close();
  std::puts(text.c_str());
}

void PrintText(const Run& run, const Outcome& o) {
  HeldOutput held;
  const hlx::Problem& problem = o.problem;
  // The host's identity: the type's name and its version, a tab between
  // them, shown as it is.
  const std::string identity = problem.Top()->QV_DefaultDESCRIPTION();
  const std::size_t tab = identity.find('\t');
  Line(tab == std::string::npos ? "%s (%s)" : "%s (%s\t%s)", run.type.c_str(), identity.substr(0, tab).c_str(),
       tab == std::string::npos ? "" : identity.substr(tab + 1).c_str());
  if (run.solve) PrintSolve(o.solved, run.verbose);
  // Columns of paths and names to 48 characters, of values to 40: past
  // that an entry has a line of its own.
  // The tables hold their entries as they are printed: escaped, like every
  // text of the output (Line), and measured so.
  Table properties({{28, 48}, {18, 24}, {24, 40}});
  for (const auto* list : {&o.listing.properties, &o.listing.globals})
    for (const Property& p : *list) {
      properties.Fit(0, Escaped(p.path));
      properties.Fit(1, Escaped(p.kind));
      properties.Fit(2, Escaped(p.value));
    }
  const auto row = [&](const std::string& path, const std::string& kind, const std::string& value,
                       const std::string& spec) {
    const std::string fields[] = {Escaped(path), Escaped(kind), Escaped(value), Escaped(spec)};
    Out(properties.Row("  ", {fields[0], fields[1], fields[2], fields[3]}));
  };
  if (!run.solve) Line("\nNot solved (--solve solves it): the free variables hold their start or given values.");
  Line("\nProperties");
  row("Path", "Kind", "Value", "Specification");
  for (const Property& p : o.listing.properties)
    row(p.path, p.kind, p.value,
        p.spec + (p.inNoEquation ? kInNoEquation : "") +
            (p.rowsUse.empty() ? "" : "its rows use " + p.rowsUse + " (the local block DSID)"));
  if (!o.listing.globals.empty()) {
    Line("\nGlobals");
    row("Name", "Kind", "Value", "Specification");
  }
  for (const Property& p : o.listing.globals) row(p.path, p.kind, p.value, p.spec);
  // The rows of the equations and the Jacobian, led by their numbers.
  const auto numbered = [](const Table& table, const std::string& number, const std::string& name,
                           const std::string& value) {
    char lead[32];
    std::snprintf(lead, sizeof lead, "  %4s  ", number.c_str());
    const std::string shown = Escaped(name);
    Out(table.Row(lead, {shown, value}));
  };
  const auto& rows = problem.Rows();
  std::vector<std::string> labels;
  Table equations({{20, 48}});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    labels.push_back(problem.RowLabel(static_cast<int>(i)));
    equations.Fit(0, Escaped(labels.back()));
  }
  Line("\nEquations");
  numbered(equations, "Row", "Label", "Group");
  for (std::size_t i = 0; i < rows.size(); ++i)
    numbered(equations, std::to_string(i), labels[i], std::to_string(rows[i].group));
  Line("\nResiduals");
  Line("  %4s  %s", "Row", "Residual");
  for (std::size_t i = 0; i < o.point.residuals.size(); ++i) Line("  %4zu  %s", i, Shown(o.point.residuals[i]).c_str());
  // The matrix the solver uses: the entries a row registers for one
  // variable more than once summed, in the order of their first entry.
  const auto& pattern = problem.Pattern();
  std::vector<std::pair<int, std::string>> entries;
  std::map<std::pair<int, std::string>, double> sums;
  Table jacobian({{28, 48}});
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    std::pair<int, std::string> at{pattern[i].row, EntryPath(problem, i)};
    if (at.second.empty()) continue;
    jacobian.Fit(0, Escaped(at.second));
    auto [sum, added] = sums.emplace(at, 0.0);
    if (added) entries.push_back(at);
    sum->second += o.point.jacobian[i];
  }
  Line("\nJacobian");
  numbered(jacobian, "Row", "Variable", "Value");
  for (const auto& at : entries) numbered(jacobian, std::to_string(at.first), at.second, Shown(sums[at]));
  held.Write();
}

}  // namespace hlxrun
