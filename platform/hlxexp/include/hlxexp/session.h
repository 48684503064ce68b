// The host's side of a run: loading a model library, creating an instance
// and driving it through the equation passes.
//
// Host rules (stand-in engine):
// - Pass order of Problem::Build: SetDims; then rounds of
//   ExecuteAssignments and SetDims until a round leaves every array below
//   the top as large as the round before (at most kMaxAssignmentRounds,
//   else the build fails naming the first array that still changed); then
//   SetUpEquations and JacPattern; residuals and Jacobian after. Each round
//   is a new assignment pass (a new context): an element made in one round
//   (by an internal index set, model.h, or a set its owner assigned) gets
//   its defaults in the next, and its owner's statements after them, which
//   so prevail (type.h). A new element is dimensioned when made (array.h).
// - A count above its bound. While a problem runs a model's assignments, a
//   count a user gave (an integer parameter holding the user's value) that
//   an assignment bounds below that value is noted, wherever it lies (one
//   reached through a link included): until the assignments end, no set of
//   the count's own instance (the outermost object holding it) takes a
//   value, and the build then fails naming the count (the first given of
//   those noted) and its bounds, before anything is made of it. The note
//   is that problem's alone and ends with its assignments: the sets of
//   another instance, or of another problem whose assignments run
//   meanwhile (interleaved or nested), take their values as ever.
// - A change of a parameter or of a specification (SetValue on one, or any
//   assignment that counts a structure change on the top model, type.h)
//   makes the next evaluation run Build again from SetDims.
// - After each SetDims pass, an array below the top lacking an element (one
//   that could not be made) fails the build: -1, Error() naming the array. An
//   array the property budget stopped (array.h) fails the build, the model's
//   assignments, or the user's SetValue that sized it, with the refusal: the
//   array, its sets' sizes, the properties needed and the budget.
// - The models of a problem are the top object and every model, stream,
//   port and structure below it, in pre-order (owner before properties).
//   SetDims runs in that order; ExecuteAssignments runs owners after their
//   properties, so the enclosing model's statements come last.
// - An enclosing model's statements prevail over the models it holds: its
//   statement assigning a property of a model within replaces what the models
//   within gave, whatever their levels; from then on their own statements
//   (and those of any model between) leave the property as it is for the rest
//   of the build, and of several enclosing models the outermost prevails (a
//   user's value still prevails over all). A round in which an enclosing
//   model first assigns such a property, or one from further out, is followed
//   by another, so that the statements within, which ran before it, read its
//   value (a flash's structure reference that takes its stream's name). Where
//   that alone keeps the rounds going to kMaxAssignmentRounds, the build
//   fails naming the last property so assigned.
// - ExecuteAssignments is called with level 100 and a context counting the
//   assignment passes from 1.
// - Every variable and parameter below the top is a Jacobian column, in
//   pre-order; then every derivative (X', variable.h) SetUpEquations
//   registered, in registration order. Find takes "X'".
// - Rows are numbered model by model in pre-order, within a model in the
//   order of its own count.
// - Pattern entries are numbered in JacPattern's order; an entry whose
//   term is no variable below the top (a global, a member of a global
//   structure, a loop index) has the column -1 (model.h).
// - Evaluation checks. Residuals and Jacobian fail (false, Error() naming
//   the model, the group and the equation) when a model's walk returns a
//   position other than its set-up registered, when a walk for one group
//   writes a row or entry of another or, for residuals, leaves a row of its
//   group unwritten, and when a value written is not finite. Rows and
//   entries of the group asked that no walk writes (the branch of an
//   alternative that does not hold) are 0.
// - Solution steps. The procedure objects the models registered are
//   pre-called (Precall, call type 1) before a step and post-called
//   (Postcall, call type 2) after it, each once, models in pre-order and
//   each model's calls in registration order, flag true. BeginStep opens a
//   step; an evaluation with no step open opens one, so the first after a
//   build pre-calls; the solver (solver.h) opens one at the start of each
//   solve and another at each point it converged to, and closes the last.
//   EndStep closes a step; a build closes an open one before it replaces
//   the procedure objects. After a pre-call that ran the routine (call
//   type 1, procedure.h's last-call record), each output variable of the
//   call that is a solver variable takes the value returned (a parameter
//   block's handle, which the local calls read, is right before the first
//   of them). A failed pre-call or post-call fails the step, evaluation or
//   build, Error() naming the model, the call's label, the routine and its
//   reason; the step is closed all the same.
// - The globals. A problem makes the globals its instance's links name
//   (global.h) at the start of its first build, or when it first finds a
//   global by name (Find, SetValue) before that, so that a value given to
//   one is in force when the first assignments read it.
// - A host's build of an instance it gives inputs to (BuildAsTheHostDoes):
//   the inputs are given, the instance built and they are given again, to
//   what the build made; built again while the build made more models,
//   streams or ports (a list to give each) or more values found their
//   properties, at most kHostBuilds builds in all.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "hlxexp/api.h"
#include "hlxexp/exports.h"
#include "hlxexp/init.h"
#include "hlxexp/model.h"
#include "hlxexp/variable.h"

class QV_INTEGERPARAMETER;
class QV_STRINGPARAMETER;

namespace hlx {

// Calls visit with each object below object, each before what it holds; a
// visit that answers true ends the walk, which answers true.
template <class Visit>
bool EachBelow(const QV_Containable* object, const Visit& visit) {
  for (QV_Type* child : object->ContainedObjects()) {
    if constexpr (std::is_void_v<decltype(visit(child))>)
      visit(child);
    else if (visit(child))
      return true;
    if (EachBelow(child, visit)) return true;
  }
  return false;
}

// A model library loaded by path, with its exports.
class HLXEXP_API Library {
 public:
  Library() = default;
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // False with Error() set when the file can't be loaded. A path with a
  // folder is checked first (LibraryFileDamage, exports.h): a damaged file
  // is refused rather than handed to the loader.
  bool Open(const std::string& path);
  void* Symbol(const std::string& name) const;
  // Calls KHInitialize with the record; answers its result (or -1 when the
  // library has no such export).
  int Initialize(DLLInitializationData* record);
  // The types the library offers: every "<TYPE>Factory" export, sorted;
  // none, with *error set, when the file's export table can't be read.
  std::vector<std::string> OfferedTypes(std::string* error = nullptr) const;
  // Runs "<TYPE>Factory"; null when there is no such type or it fails.
  QV_ModelType* Create(const std::string& type) const;
  const std::string& Error() const { return m_error; }
  const std::string& Path() const { return m_path; }

 private:
  void* m_handle = nullptr;
  std::string m_path;
  std::string m_error;
};

struct PatternEntry {
  int row;
  int column;  // -1: no variable below the top (see the header comment)
  // What the entry stands for: its object (a variable, a parameter, a
  // global), or none for a loop index, whose member is `member`.
  const QV_VarParam* object = nullptr;
  int member = 0;
};

class HLXEXP_API Problem {
 public:
  // Takes a reference to top and gives it back at the end.
  explicit Problem(QV_ModelType* top);
  // Gives back the top model and releases the global parameters and
  // structures.
  ~Problem();
  Problem(const Problem&) = delete;
  Problem& operator=(const Problem&) = delete;

  // The most rounds of assignments and dimensioning a build runs.
  static constexpr int kMaxAssignmentRounds = 16;
  // Runs the pass order; 0 on success, else the first negative result (with
  // Error() set).
  int Build();
  // True when the next evaluation builds first (a value set by the user, or
  // a structure change counted on the top model since the last build).
  bool NeedsBuild() const { return m_dirty || (m_top != nullptr && Changes() != m_builtChanges); }

  // What the models' statements assigned in the last build: the model whose
  // statements set each switch last (SwitchSetBy); each property of a model
  // that an enclosing model's statements assigned, with the outermost such
  // model (the host rule above); whether the round under way assigned one
  // such for the first time or from further out (a further round follows);
  // and, in the last round a build may run, the path of the last it did so.
  struct AssignmentRecord {
    std::map<const QV_STRINGPARAMETER*, const QV_Containable*> switchesSetBy;
    std::map<const QV_VarParamProp*, const QV_Containable*> setFromAbove;
    bool anotherRound = false;
    bool lastRound = false;
    std::string assignedLast;
  };
  // Finds a property by its dotted path ("IN_WS.W", "W.SPEC" is the
  // specification of W); an array element is named by its key, "X(A)" or,
  // with several indices, "X(1,A)". A plain name that is no property of the
  // top model names a global parameter ("GLOBALTIMESCALER"); a first name
  // that is no property may name a global structure ("CFG.RXNSET",
  // structure.h), and so may the first names up to a dot, where the
  // structure's name holds dots ("Chemistry.CH.NRXN").
  QV_Type* Find(const std::string& path) const;
  // The model whose statements last set a string parameter (a switch) in
  // the last build: for a sub-model's switch that its enclosing model
  // gives it, that model; null where none did (a default, a user's value).
  const QV_Containable* SwitchSetBy(const QV_STRINGPARAMETER& parameter) const;
  // Sets a user's value: a number for a variable or a real or integer
  // parameter, true/false for a logical, a text for a string parameter, the
  // members of a set separated by commas ("{A,B}", "1:3,7"; "{}" empty), a
  // specification name (Free, Fixed, Initial, RateInitial) after ".SPEC". A
  // number is one decimal number and nothing else (no spaces, hexadecimal,
  // infinity or NaN); one past the type's range is refused as out of range.
  bool SetValue(const std::string& path, const std::string& value, std::string* error);
  // Marks a port connected (ConnectPort) for the next build.
  bool ConnectPort(const std::string& path, std::string* error);
  // Connects a variable to a stream of the flowsheet, as its input
  // (ISCONNECTED) or as its output (ISCONNECTEDASOUTPUT), for the next build.
  bool ConnectVariable(const std::string& path, bool asOutput, std::string* error);

  QV_ModelType* Top() const { return m_top; }
  const std::vector<QV_ModelType*>& Models() const { return m_models; }
  const std::vector<QV_VarParam*>& Columns() const { return m_columns; }
  int EquationCount() const { return m_rows; }
  int NonZeroCount() const { return static_cast<int>(m_pattern.size()); }
  const std::vector<PatternEntry>& Pattern() const { return m_pattern; }
  // Label and group of global row i, and the model that owns it.
  struct RowInfo {
    QV_ModelType* model;
    int index;  // in the model's own list
    std::string label;
    int group;
  };
  const std::vector<RowInfo>& Rows() const { return m_rowInfo; }

  // Evaluation of every model for one group (0: all). Entries not written
  // stay at 0. Answers false with Error() set on a negative result or a
  // position that disagrees with the model's counts.
  bool Residuals(std::vector<double>& r, int group = 0);
  bool Jacobian(std::vector<double>& values, int group = 0);
  // The same over the rows that kept marks alone (one flag per row): only
  // the models that own one of them evaluate, and only their values are
  // checked; every other one reads 0, whatever it could be.
  bool Residuals(std::vector<double>& r, const std::vector<bool>& kept);
  bool Jacobian(std::vector<double>& values, const std::vector<bool>& kept);
  // The solution step of the header comment: 0, or negative with Error()
  // set. BeginStep builds first when needed, and closes an open step (its
  // post-calls) before it pre-calls; EndStep answers 0 when no step is open.
  int BeginStep();
  int EndStep();
  bool InStep() const { return m_inStep; }
  // Value of the recorded prefix expression of global row i: 0 where it
  // cannot be evaluated (RowValue).
  double EvaluateRow(int row) const { return EvaluateRowAt(row, QV_Variable::Time()); }
  // The same value, or false where the row cannot be evaluated: its model
  // records no expressions (it is no extension model), or the row is of an
  // alternative and no branch of it holds.
  bool RowValue(int row, double& value) const;
  // Its value at another simulation time than the one in force: what TIME
  // reads in the row (and in the conditions of its alternatives) is time;
  // the time in force (hlx::SetTime) stays as it is, before, during and
  // after, for this problem and every other.
  double EvaluateRowAt(int row, double time) const;
  // The label of global row i in the branch in force at the current values
  // (Rows() has the last one its model registered).
  std::string RowLabel(int row) const;
  // What pattern entry k stands for: the path of its object below the top,
  // a global's name, or "#<member>" for a loop index.
  std::string EntryName(std::size_t k) const;

  const std::string& Error() const { return m_error; }
  static std::string PathOf(const QV_Containable* object, const QV_Containable* top);

 private:
  void Collect();
  void AddDerivativeColumns();
  // SetDims and rounds of assignments until the arrays settle.
  int Settle();
  unsigned long Changes() const;
  int SetUp();
  int Dimension();
  // Residuals (rows) or Jacobian values of every model, checked; built and
  // its step begun first where needed.
  bool Evaluate(std::vector<double>& out, int group, bool rows, const std::vector<bool>* kept = nullptr);
  static constexpr std::size_t kGuard = 64;
  // The checks of the header comment, after every model wrote into out
  // (rows: one value per row; else one per entry).
  bool CheckWritten(std::vector<double>& out, int group, bool rows, const char* what,
                    const std::vector<bool>* kept);
  // Of a row that is no finite number: ": it divides by ..." naming the
  // divisor found 0 and the values it reads, or "" when none is.
  std::string ZeroDivisorText(int row) const;
  // Pre-calls (pre) or post-calls every registered procedure object.
  int CallProcedures(bool pre);
  // The globals that the links of the instance name, made once (the host
  // rule of the header comment).
  void MakeGlobals() const;
  QV_ModelType* m_top;
  std::vector<QV_ModelType*> m_models;
  std::vector<QV_VarParam*> m_columns;
  std::vector<int> m_firstEntry;
  std::vector<PatternEntry> m_pattern;
  std::vector<RowInfo> m_rowInfo;
  int m_rows = 0;
  int m_context = 0;
  bool m_dirty = true;
  bool m_inStep = false;
  bool m_nested = false;  // a global structure's own problem (keeps the globals)
  mutable bool m_globalsMade = false;
  // A global structure's own problem: the problem it is built for, whose
  // user gave its values.
  const Problem* m_builtFor = nullptr;
  bool m_countRefused = false;  // the last build refused a count above its bound
  unsigned long m_builtChanges = 0;  // the structure changes (Changes) when built
  std::string m_error;
  // The counts and sets a user gave (path, value), which a refusal of the
  // budget names.
  std::vector<std::pair<std::string, std::string>> m_sizesGiven;
  // The models' assignments of the last build (m_assigned).
  AssignmentRecord m_assigned;
  std::string BudgetFailure(const std::string& where, const std::string& refusal) const;
  // Of the counts a model's assignments bound below the value a user gave
  // them (the host rule of the header comment), the first given that still
  // lies above its bound ("" for none): refused before anything is made of
  // it.
  std::string GivenOutsideBounds(const std::vector<const QV_INTEGERPARAMETER*>& counts) const;
};

// The inputs a host gives an instance it builds: values gives a user's
// values whose properties exist and answers how many found theirs; lists
// gives the component lists.
struct HostInputs {
  std::function<std::size_t()> values;
  std::function<void()> lists;
};
// The most builds of BuildAsTheHostDoes.
constexpr int kHostBuilds = 4;
// Builds the problem's instance as a host does (the header comment): what
// a build that runs again said is dropped (messages.h). The last build's
// result (Build).
HLXEXP_API int BuildAsTheHostDoes(Problem& problem, const HostInputs& inputs);

// Of equation eqn of model, as its tree in force reads the current values:
// whether a division in it divides by 0 (the first such), and the
// variables and parameters that divisor reads, into *reads (none when it
// reads none). A residual that is no finite number is most often this.
HLXEXP_API bool ZeroDivisor(const QV_ModelType& model, int eqn, std::vector<const QV_VarParam*>* reads);

// A user's number as SetValue reads one (one decimal number and nothing
// else): why the text is none ("not a number", "out of range: its size is
// above the largest number, ..." or "... below the smallest number other
// than 0, ...", "not a finite number"), or "" with *out set.
HLXEXP_API std::string ReadNumber(const std::string& text, double* out);
// A user's integer as SetValue reads an integer parameter's value (an
// optional sign, then decimal digits, leading zeros taken): why the text is
// none ("not an integer", "out of range" of a long long), or "" with *out
// set. The runner's checks of a count read it so, before the host does.
HLXEXP_API std::string ReadInteger(const std::string& text, long long* out);

// A user's text as a message shows it: as given, or quoted and said so
// where a line would not show it as it is (an empty value, blanks before
// or after it).
HLXEXP_API std::string ShownValue(const std::string& text);
// A user's name as a message shows it: as ShownValue shows it, and quoted
// where a blank lies within it, saying after what ("ZR( BENZENE)" (a
// blank after "ZR(")).
HLXEXP_API std::string ShownName(const std::string& name);

// What the models read of the host's inputs, for the runner to warn of
// those that changed nothing: whether a component list was used (an array
// dimensioned over one, or a procedure call given one) since the host
// started; whether a model read the option of that name (ignoring case) of
// any component list; whether a list was given the name of the host's list
// of that name (ComponentListNamed) since it was defined.
HLXEXP_API bool ComponentListUsed();
HLXEXP_API void NoteComponentListUsed();
HLXEXP_API bool OptionWasRead(const char* name);
HLXEXP_API bool ComponentListWasRead(const char* name);

}  // namespace hlx
