// Calls of external procedures: a declaration is one row of data (routine,
// library, level, arguments with type code, dimensions and write-back,
// policies), and one class template over the host's procedure object lays
// out the arguments, calls the routine through the host, and writes the
// call's residuals, Jacobian block and equations.
//
// A model describes a call in passes: each argument in the declaration's
// order, inputs then outputs (Argument with a variable, or Argument() then
// one SetDimensionSize per dimension and one Element per element, or
// Argument with a constant), then LastArgument. In SetUpEquations one
// counting pass on a stack object gives NZAndEqnContribution; in
// JacPattern an allocated object gets two passes and then registers its
// equations with CreateEquationsAndSetGroup.
//
// Buffer layout, in 8-byte units: every argument owns one region in
// declaration order; a scalar takes (size + 7) / 8 units, an array of n
// elements (size * n + 7) / 8, size being the host's TypeSize of its code
// (4 for integers, 8 for reals, 40 for strings). Offsets are stored with the
// convention's LanguageBaseIndex added. All outputs are reals, so they form
// one run of outputCount reals from the first output's region. Under the C
// convention a string array's region starts with a table of one address of
// this machine per element (the host's AddressTableUnits), which
// InitializeCStrings fills, and its 40-byte fields follow the table.
//
// A declaration that takes a component list brackets every routine call
// with the list's BeginPropertiesCall and EndPropertiesCall: the routine
// learns its components there and nowhere else.
//
// Moving the model's variables: a finite-difference perturbation, and a
// value that a routine writes back into an input (PostsetInputs), moves a
// variable that holds a default value through Assign of a default value, so
// it stays a default, and any other variable with SetCurrentValue; a
// perturbation is undone the same way it was made. Only the unperturbed
// call of an evaluation writes inputs back (and tells the controller);
// perturbed calls never move the model's variables. Fixed variables and
// constants are never written.
//
// Beyond the host's own checks, a procedure object refuses (negative
// results) what would write outside its arrays: an argument sequence longer
// than its declaration, or a buffer the host could not make.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "frame/allocation.h"
#include "frame/api.h"
#include "frame/print.h"
#include "hlxexp/model.h"
#include "hlxexp/parameter.h"
#include "hlxexp/procedure.h"
#include "hlxexp/variable.h"

namespace brindle::proc {

// One argument of a declaration: type code, number of dimensions, and for
// an input whether the routine's value is written back to its variable.
struct Arg {
  signed char type = 4;
  signed char dims = 0;
  bool variable = true;
};

// A declaration: one row per routine, written with designated initializers
// (the policies a routine does not declare keep the host's answer, false):
//
//   inline constexpr Declaration<3, 5> kFlashTP{
//       .routine = "XJ55IF_gpi2fe", .library = "vpq", .level = 2,
//       .args = {kIn, kIn, kInArray, kOutArray, kOutArray, kOut, kOut, kOut},
//       .componentList = true, .returnsDerivatives = true};
template <int NIn, int NOut>
struct Declaration {
  static constexpr int nIn = NIn;
  static constexpr int nOut = NOut;
  const char* routine;
  const char* library;
  int level;
  std::array<Arg, NIn + NOut> args;
  bool presetOutputs = false;
  bool postsetInputs = false;
  bool alwaysCall = false;
  bool returnsDerivatives = false;
  // The call takes the model's component list: the constructor gets it,
  // ComponentListName answers it, and each routine call is bracketed by its
  // BeginPropertiesCall and EndPropertiesCall, through which the routine
  // learns its components.
  bool componentList = false;
  // Precall and Postcall make calls of type 1 and 2.
  bool precall = false;
  bool postcall = false;
  // The routine's calling convention: false Fortran, true C.
  bool cConvention = false;
  // A member of the local parameter-block family: it names an AlwaysCall of
  // its own, which the skip rule never consults (the host's answers).
  bool parameterBlock = false;
  constexpr int DimSlots() const {
    int n = 0;
    for (const Arg& a : args) n += a.dims;
    return n;
  }
};

// The arguments of a row joined from two lists: a, then b.
template <std::size_t N, std::size_t M>
constexpr std::array<Arg, N + M> Join(const std::array<Arg, N>& a, const std::array<Arg, M>& b) {
  std::array<Arg, N + M> all{};
  for (std::size_t i = 0; i < N; ++i) all[i] = a[i];
  for (std::size_t i = 0; i < M; ++i) all[N + i] = b[i];
  return all;
}

// The exported byte tables of a declaration class: type codes and
// dimension counts of every argument, and per input whether it is written
// back.
template <std::size_t N>
using ByteTable = std::array<unsigned char, N>;
template <const auto& Row>
constexpr ByteTable<Row.nIn + Row.nOut> TypeTable() {
  ByteTable<Row.nIn + Row.nOut> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<unsigned char>(Row.args[i].type);
  return t;
}
template <const auto& Row>
constexpr ByteTable<Row.nIn + Row.nOut> DimensionTable() {
  ByteTable<Row.nIn + Row.nOut> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<unsigned char>(Row.args[i].dims);
  return t;
}
template <const auto& Row>
constexpr ByteTable<Row.nIn> WriteBackTable() {
  ByteTable<Row.nIn> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = Row.args[i].variable ? 1 : 0;
  return t;
}

// The host base of a convention.
template <bool C>
struct ConventionBase {
  using type = QV_ProcedureType_F;
};
template <>
struct ConventionBase<true> {
  using type = QV_ProcedureType_C;
};

// The AlwaysCall answer that the skip rule of a call consults. A
// declaration of the library consults its row; a parameter-block
// declaration declares an AlwaysCall of its own, and the host's answers
// all the same. Any other declaration class is asked itself.
template <class D>
bool ConsultedAlwaysCall() {
  if constexpr (requires { D::kRow.alwaysCall; })
    return D::kRow.parameterBlock ? QV_ProcedureType::AlwaysCall() : D::kRow.alwaysCall;
  else
    return D::AlwaysCall();
}

// The largest finite-difference entry, with its sign.
inline constexpr double kGuard = 1.79769313486231e308;

// Finite-difference step for x within [lo, hi]: 1e-6, relative above 1,
// turned back at a bound, else towards the farther bound; never zero (a
// variable without room steps outside its bounds).
inline double Step(double x, double lo, double hi) {
  const double h0 = std::fabs(x) > 1.0 ? 1e-6 * std::fabs(x) : 1e-6;
  auto outside = [&](double v) { return lo > v || hi < v; };
  double xp = x + h0;
  if (outside(xp)) {
    xp = x - h0;
    if (outside(xp)) xp = x - lo > hi - x ? lo : hi;
  }
  const double h = xp - x;
  return h != 0.0 && std::isfinite(h) ? h : h0;
}

// The steps a difference of x within [lo, hi] tries, in turn, until the
// call succeeds at one: Step's, then the other side (a one-sided backward
// difference), then both sides again with a tenth, a hundredth and a
// thousandth of it. A routine that fails a step away (a boundary of its
// domain, a phase that forms) is so differenced from where it holds; a
// trial outside the bounds, or one too short to move x, is passed over
// (Step's own is always tried).
inline constexpr int kStepTrials = 8;
inline double TrialStep(double x, double lo, double hi, int trial) {
  static constexpr double kShorter[] = {1.0, 1e-1, 1e-2, 1e-3};
  const double h0 = Step(x, lo, hi);
  if (trial == 0) return h0;
  const double h = (trial % 2 == 0 ? h0 : -h0) * kShorter[trial / 2];
  return lo > x + h || hi < x + h || x + h == x ? 0.0 : h;
}
// The first step of TrialStep's at which ok(h) holds; 0 when it holds at
// none, `tried` then listing the steps tried ("1e-06, -1e-06, ...").
template <class Ok>
double DifferenceStep(double x, double lo, double hi, Ok ok, char (&tried)[256]) {
  tried[0] = '\0';
  std::size_t used = 0;
  for (int k = 0; k < kStepTrials; ++k) {
    const double h = TrialStep(x, lo, hi, k);
    if (h == 0.0) continue;
    if (ok(h)) return h;
    const int n = std::snprintf(tried + used, sizeof tried - used, "%s%.3g", used == 0 ? "" : ", ", h);
    if (n > 0) used = std::min(sizeof tried - 1, used + static_cast<std::size_t>(n));
  }
  return 0.0;
}

// Moves an input variable to x the way a procedure call does: through
// Assign of a default value while it holds one (it stays a default), else
// SetCurrentValue. `value` is the call's value object, reset to x.
inline void MoveInput(QV_VarParam& v, QV_Value& value, double x, bool viaAssign) {
  if (viaAssign) {
    value.ResetValue(x);
    v.Assign(&value);
  } else {
    v.SetCurrentValue(x);
  }
}
// The value object of a call's moves: a default value.
inline QV_Value MoveValue() { return QV_Value(0.0, 1048576000u); }

// The entry -dy / h, guarded against overflow for small steps.
inline double Difference(double dy, double h) {
  if (std::fabs(h) <= 1.0 && std::fabs(dy) > std::fabs(h) * kGuard)
    return (h < 0.0) == (dy < 0.0) ? -kGuard : kGuard;
  return -dy / h;
}

}  // namespace brindle::proc

namespace brindle::proc {
// A procedure equation made by the library: its deleting destructor runs
// the host's destructor and hands the block back through the library's own
// allocation operators, the ones it came from.
class ProcedureEquation final : public QV_ProcedureEquationType {
 public:
  using QV_ProcedureEquationType::QV_ProcedureEquationType;
  BRINDLE_ALLOCATION_OPERATORS
};
}  // namespace brindle::proc

#define BRINDLE_PROCEDURE_TEMPLATE_PARAMETERS class D, int nIn, int nOut, int nDimSlots, class Base, int Level
#define BRINDLE_PROCEDURE_TEMPLATE_HEAD template <BRINDLE_PROCEDURE_TEMPLATE_PARAMETERS>
#define BRINDLE_PROCEDURE_TEMPLATE_SELF QV_ProcedureTemplate<D, nIn, nOut, nDimSlots, Base, Level>

BRINDLE_PROCEDURE_TEMPLATE_HEAD
class QV_ProcedureTemplate;

// The steps the template's operations share, kept out of the class: every
// member of an instance is exported with it, and these are no members, so
// that a client library compiled from the headers makes each step it
// needs itself, at any optimisation level.
namespace brindle::proc::detail {
// The template state of `other`, member by member, after the host part.
BRINDLE_PROCEDURE_TEMPLATE_HEAD
void CopyState(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, const BRINDLE_PROCEDURE_TEMPLATE_SELF& other);
// The call's part of its owner's SetUpEquations.
BRINDLE_PROCEDURE_TEMPLATE_HEAD
int Contribute(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, QV_ModelType& owner, int group, int& count);
// The registration of both owners.
BRINDLE_PROCEDURE_TEMPLATE_HEAD
int RegisterEquations(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, int group, int callId, int*& rows, int*& cols,
                      int& counter, QV_ModelType& owner, QV_ModelExtensions& terms, const char* stem, int flag);
// The holder of the constant argument being declared.
BRINDLE_PROCEDURE_TEMPLATE_HEAD
ConstProcValue& Constant(BRINDLE_PROCEDURE_TEMPLATE_SELF& p);
// Keeps v as item `index`; false (and the object unusable) outside the
// host's item list.
BRINDLE_PROCEDURE_TEMPLATE_HEAD
bool Store(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, int index, QV_VarParam& v);
// The run of output slots.
BRINDLE_PROCEDURE_TEMPLATE_HEAD
double* Outputs(BRINDLE_PROCEDURE_TEMPLATE_SELF& p);
// The input items that are columns of the call's pattern.
BRINDLE_PROCEDURE_TEMPLATE_HEAD
int Solvers(const BRINDLE_PROCEDURE_TEMPLATE_SELF& p);
BRINDLE_PROCEDURE_TEMPLATE_HEAD
bool MakeSolverMask(BRINDLE_PROCEDURE_TEMPLATE_SELF& p);
// Calls f with the item index of every input value in argument order (-1
// for a constant input).
template <BRINDLE_PROCEDURE_TEMPLATE_PARAMETERS, class F>
void WalkInputs(const BRINDLE_PROCEDURE_TEMPLATE_SELF& p, F f);
// Packs the variable argument at the cursor: a scalar through `scalar`, an
// array through `array`.
template <BRINDLE_PROCEDURE_TEMPLATE_PARAMETERS, class Scalar, class Array>
bool PackVar(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, Scalar scalar, Array array);
// Tells, as the model's warning, that every difference step of v from x
// failed (the steps `tried`), so that the failure the host then names, the
// last step's, is not taken for the state's.
BRINDLE_PROCEDURE_TEMPLATE_HEAD
void ReportFailedSteps(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, const QV_VarParam& v, double x, const char* tried);
// The routine call of the level's form; false when the routine or the
// level 4 index arrays could not be had.
BRINDLE_PROCEDURE_TEMPLATE_HEAD
bool Invoke(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, int t, int& ifail, int& realCount);
}  // namespace brindle::proc::detail

BRINDLE_PROCEDURE_TEMPLATE_HEAD
class BRINDLE_TEMPLATE_API QV_ProcedureTemplate : public Base {
 public:
  // Defined out of line, as are the owner forms of NZAndEqnContribution and
  // CreateEquationsAndSetGroup, so that each instance the library makes
  // exports them on every platform.
  QV_ProcedureTemplate();
  // A copy stands at the same point of declaration as its source: the host
  // part is copied through the host's own copy (flag, mode, counts, and
  // buffers of its own holding what the source's hold), then the template
  // state member by member. A copy of a registered object therefore answers
  // its calls as its source does. The saved outputs and the level 4 index
  // arrays are the copy's own, made again at first use; the pattern's
  // columns (which input items are solver variables) are copied. Assignment
  // lets go of the target's own arrays first. A copy whose host part or
  // columns could not be made refuses its calls.
  QV_ProcedureTemplate(const QV_ProcedureTemplate& other);
  QV_ProcedureTemplate& operator=(const QV_ProcedureTemplate& other);
  ~QV_ProcedureTemplate() override;
  static int InputArgs() { return nIn; }
  static int OutputArgs() { return nOut; }
  static int TotalArgs() { return nIn + nOut; }

  // ---------------------------------------------------------- declaring
  void Argument(QV_VarParam& v) {
    bool ref = true;
    SetArg(ref);
    Element(v);
  }
  void Argument() {
    bool ref = true;
    SetArg(ref);
  }
  void Argument(const char* text) { brindle::proc::detail::Constant(*this).Set(text); }
  void Argument(int value) { brindle::proc::detail::Constant(*this).Set(value); }
  void Argument(double value) { brindle::proc::detail::Constant(*this).Set(value); }
  // The member a set iterator stands at, as a constant.
  void Argument(const QV_StringSetIter& member) { Argument(member.fv()); }
  void Argument(const QV_IntegerSetIter& member) { Argument(member.fv()); }

  void SetArg(bool& ref) {
    ++argIdx;
    if (argIdx >= nIn + nOut) {
      broken = true;
      return;
    }
    byRef[argIdx] = ref;
    if (!firstPass) return;
    SetOffset(bufSize);
    dimsLeft = D::Dimensions(argIdx);
    if (dimsLeft == 0)
      bufSize += (Base::TypeSize(D::Type(argIdx)) + 7) / 8;
    else
      elemProduct = 1;
    if (argIdx == nIn) outDimSlot = dimSlot;
  }

  void SetDimensionSize(int n) {
    if (!firstPass || broken) return;
    if (dimSlot > nDimSlots || dimsLeft <= 0 || n < 0) {
      broken = true;
      return;
    }
    dimSizes[dimSlot++] = n;
    elemProduct *= n;
    if (--dimsLeft > 0) return;
    // A string array of the C convention starts with its address table.
    if constexpr (!Base::IsFortran())
      if (D::Type(argIdx) == 5) bufSize += static_cast<int>(Base::AddressTableUnits(elemProduct));
    bufSize += static_cast<int>((static_cast<long long>(Base::TypeSize(D::Type(argIdx))) * elemProduct + 7) / 8);
  }

  void Element(QV_VarParam& v) {
    if (argIdx < 0 || argIdx >= nIn + nOut) {
      broken = true;
      return;
    }
    if (argIdx < nIn) {
      if (firstPass) {
        if (v.IsSolverVariable()) ++this->solverInputCount;
      } else if (!brindle::proc::detail::Store(*this, this->inputItemCount, v)) {
        return;
      }
      ++this->inputItemCount;
      ++this->inputValueCount;
    } else {
      if (!firstPass && !brindle::proc::detail::Store(*this, this->inputItemCount + this->outputItemCount, v)) return;
      ++this->outputItemCount;
    }
  }

  // Ends a pass; answers negative when the object cannot be used (the
  // sequence did not fit the declaration, or the host could not size it).
  int LastArgument() {
    if (firstPass) {
      P().CreateDerivatives();
      if (!broken && this->FinalizeConstruction(GetOffset(nIn), bufSize) < 0) broken = true;
      this->inputItemCount = this->outputItemCount = this->inputValueCount = 0;
      argIdx = -1;
      firstPass = false;
    }
    return broken ? -1 : 0;
  }

  // The call's part of its owner's SetUpEquations: the group opened, one
  // equation per output element counted, and the call's entries answered.
  // A model or a structure (a reaction structure) may own calls; both go
  // through the same registry of the host.
  int NZAndEqnContribution(QV_ModelTypeEx* owner, int group, int& count);
  int NZAndEqnContribution(QV_StructureTypeEx* owner, int group, int& count);

  // Registers one equation per output element, labelled stem[o] or
  // stem[o_k], with the output variable and the solver-variable inputs as
  // terms, then the call. Negative when an equation could not be made (the
  // equations after it keep their places) or the object is unusable.
  int CreateEquationsAndSetGroup(int group, int callId, int*& rows, int*& cols, int& counter,
                                 QV_ModelTypeEx* owner, const char* stem, int flag);
  int CreateEquationsAndSetGroup(int group, int callId, int*& rows, int*& cols, int& counter,
                                 QV_StructureTypeEx* owner, const char* stem, int flag);

  // ------------------------------------------------------------ packing
  void SetOffset(int units) { argOffset[argIdx] = units + Base::LanguageBaseIndex(); }
  int GetOffset(int i) const { return argOffset[i] - Base::LanguageBaseIndex(); }
  int* GetOffsets(int i) { return argOffset + i; }
  int GetIntegerArg(int i) const { return constArgs[i].Integer(); }
  double GetRealArg(int i) const { return constArgs[i].Real(); }
  const char* GetStringArg(int i) const { return constArgs[i].String(); }
  bool ByReference(int i) const { return byRef[i]; }

  bool PackVal(int x) {
    auto* slot = &this->argBuffer[GetOffset(argIdx++)];
    if (slot->integer[0] != x) {
      slot->integer[0] = x;
      this->inputsChanged = true;
    }
    return this->inputsChanged;
  }
  bool PackVal(double x) {
    auto* slot = &this->argBuffer[GetOffset(argIdx++)];
    if (std::isnan(slot->real) || std::isnan(x) || slot->real != x) {
      slot->real = x;
      this->inputsChanged = true;
    }
    return this->inputsChanged;
  }
  bool PackVal(const char* text) { return this->PackStr(&this->argBuffer[GetOffset(argIdx++)], text); }

  bool PackVarReal() {
    return brindle::proc::detail::PackVar(
        *this, [&](QV_VarParam* v) { return PackVal(v->Real()); },
        [&](QV_ArgUnit* r, int n, const int* s) { this->PackRealArray(r, n, s); });
  }
  bool PackVarInteger() {
    return brindle::proc::detail::PackVar(
        *this, [&](QV_VarParam* v) { return PackVal(v->Integer()); },
        [&](QV_ArgUnit* r, int n, const int* s) { this->PackIntegerArray(r, n, s); });
  }
  bool PackVarString() {
    return brindle::proc::detail::PackVar(
        *this, [&](QV_VarParam* v) { return PackVal(v->ValueText().c_str()); },
        [&](QV_ArgUnit* r, int n, const int* s) { this->PackStringArray(r, n, s); });
  }

  void PackInputVars() {
    dimSlot = 0;
    argIdx = 0;
    this->itemCursor = this->argItems;
    while (argIdx < nIn) {
      const bool ref = byRef[argIdx];
      switch (D::Type(argIdx)) {
        case 4:
          ref ? PackVarReal() : PackVal(GetRealArg(argIdx));
          break;
        case 5:
          ref ? PackVarString() : PackVal(GetStringArg(argIdx));
          break;
        case 2:
        case 3:
          ref ? PackVarInteger() : PackVal(GetIntegerArg(argIdx));
          break;
        default:
          ++argIdx;
      }
    }
  }

  void PackOutputVars() {
    double* run = brindle::proc::detail::Outputs(*this);
    for (int j = 0; j < this->outputCount; ++j) run[j] = (*this->itemCursor++)->Real();
  }

  // Writes the routine's input values back to the solver variables of the
  // inputs that the declaration marks as written back, and tells the
  // controller of each.
  void UnpackInputVars() {
    QV_Controller* controller = this->UpdateController();
    QV_Value value = brindle::proc::MoveValue();
    int ds = 0;
    QV_VarParam** item = this->argItems;
    for (int i = 0; i < nIn; ++i) {
      const int dims = D::Dimensions(i);
      long long n = 1;
      for (int d = 0; d < dims; ++d) n *= dimSizes[ds++];
      if (!byRef[i]) continue;
      if (!D::IsVariableInput(i) || (D::Type(i) != 4 && D::Type(i) != 2 && D::Type(i) != 3)) {
        item += n;
        continue;
      }
      const QV_ArgUnit* region = &this->argBuffer[GetOffset(i)];
      for (long long k = 0; k < n; ++k) {
        QV_VarParam* v = *item++;
        const double x = D::Type(i) == 4 ? region[k].real : reinterpret_cast<const int*>(region)[k];
        const double now = D::Type(i) == 4 ? v->Real() : v->Integer();
        if (!v->IsSolverVariable() || !(std::isnan(x) || std::isnan(now) || x != now)) continue;
        brindle::proc::MoveInput(*v, value, x, v->IsDefaultAssignment());
        if (controller != nullptr) controller->VariableChanged(v);
      }
    }
    dimSlot = argIdx = 0;
  }

  // Points entry k of each string-array input's address table at the
  // element's field, the tables and fields laid out as the C convention
  // sizes them: the host calls it whenever it has made the buffer, and a
  // copy or an assignment (CopyState) once the host has copied the source's
  // buffer, whose tables still point into the source's. Under the Fortran
  // convention, which has no tables, it does nothing.
#if defined(__clang__)
#  pragma clang diagnostic push
#  pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
  void InitializeCStrings() {
    if constexpr (!Base::IsFortran()) {
      if (this->argBuffer == nullptr) return;
      int ds = 0;
      for (int i = 0; i < nIn; ++i) {
        const int dims = D::Dimensions(i);
        long long n = 1;
        for (int d = 0; d < dims && ds < nDimSlots; ++d) n *= dimSizes[ds++];
        if (dims == 0 || D::Type(i) != 5) continue;
        char* table = reinterpret_cast<char*>(&this->argBuffer[GetOffset(i)]);
        char* field = reinterpret_cast<char*>(&this->argBuffer[GetOffset(i) + Base::AddressTableUnits(n)]);
        for (long long k = 0; k < n; ++k, field += Base::TypeSize(5))
          std::memcpy(table + k * static_cast<long long>(sizeof field), &field, sizeof field);
      }
    }
  }
#if defined(__clang__)
#  pragma clang diagnostic pop
#endif

  // -------------------------------------------------------------- calls
  int CallFn(CallType type, bool flag) {
    if (broken || this->argBuffer == nullptr) return -1;
    int t = type;
    switch (t) {
      case CallPre:
        if (this->LastCall(CallPre)) return 0;
        for (int k = 0; k < this->derivCount; ++k) this->derivWork[k] = 0.0;
        this->inputsChanged = true;
        break;
      case CallPost:
        if (this->LastCall(CallPost) || this->LastCall(CallNone)) return 0;
        this->inputsChanged = true;
        break;
      case CallValues:
      case CallJacobianValues:
      case CallDerivatives:
        if (t != CallDerivatives) t = D::ReturnsDerivatives() ? CallDerivatives : CallValues;
        this->inputsChanged = !(this->LastCall(t) && !brindle::proc::ConsultedAlwaysCall<D>() && nIn > 0);
        break;
      default:
        break;
    }
    PackInputVars();
    if (!this->inputsChanged) return 0;
    if (P().PresetOutputs()) PackOutputVars();
    int ifail = 1;
    int realCount = this->routineRealCount;
    if (const int loaded = this->EnsureCompatibleDLLLoaded(Level); loaded < 0) return loaded;
    QV_COMPONENTLISTNAME* list = this->ComponentListName();
    if (list != nullptr) list->BeginPropertiesCall();
    const bool invoked = brindle::proc::detail::Invoke(*this, t, ifail, realCount);
    if (list != nullptr) list->EndPropertiesCall();
    if (!invoked) return -1;
    const int r = this->CheckIFailAndOutputs(ifail, t, flag);
    if (r < 0) return r;
    if (this->LastCall(CallValues) || this->LastCall(CallDerivatives)) {
      if (D::PostsetInputs() && writeBack) UnpackInputVars();
      if (this->LastCall(CallDerivatives)) P().NegateDerivatives();
    }
    return r;
  }

  int Residuals(double* values, int& pos) override {
    const int r = CallFn(CallValues, true);
    if (r < 0) {
      pos += this->outputCount;
      return r;
    }
    const double* run = brindle::proc::detail::Outputs(*this);
    for (int j = 0; j < this->outputCount; ++j) values[pos++] = this->argItems[this->inputItemCount + j]->Real() - run[j];
    return r;
  }

  int Jacobian(double* values, int& pos) override {
    int r = CallFn(CallJacobianValues, true);
    const int width = 1 + brindle::proc::detail::Solvers(*this);
    if (r < 0 || D::ReturnsDerivatives()) {
      for (int i = 0; i < this->outputCount; ++i) {
        values[pos++] = 1.0;
        int k = i * this->inputValueCount;
        brindle::proc::detail::WalkInputs(*this, [&](int item) {
          if (item >= 0 && solverMask != nullptr && solverMask[item])
            values[pos++] = this->derivMatrix != nullptr ? this->derivMatrix[k] : 0.0;
          ++k;
        });
      }
      return r;
    }
    const int p0 = pos;
    if (savedOutputs == nullptr)
      savedOutputs = static_cast<double*>(brindle::AllocateArray(sizeof(double) * static_cast<std::size_t>(this->outputCount)));
    if (savedOutputs == nullptr) return -1;
    std::memcpy(savedOutputs, brindle::proc::detail::Outputs(*this), sizeof(double) * static_cast<std::size_t>(this->outputCount));
    int c = 0;
    QV_Value value = brindle::proc::MoveValue();
    writeBack = false;  // perturbed calls never move the model's variables
    for (int item = 0; item < this->inputItemCount; ++item) {
      if (solverMask == nullptr || !solverMask[item]) continue;
      QV_VarParam* v = this->argItems[item];
      const double x = v->Real();
      // Each trial undone the way it was made, so a default stays a default.
      const bool viaAssign = v->IsDefaultAssignment();
      int rc = 0;
      char tried[256];
      const double h = brindle::proc::DifferenceStep(
          x, v->QV_LOWERValue(), v->QV_UPPERValue(),
          [&](double step) {
            brindle::proc::MoveInput(*v, value, x + step, viaAssign);
            rc = CallFn(CallValues, true);
            brindle::proc::MoveInput(*v, value, x, viaAssign);
            return rc >= 0;
          },
          tried);
      ++c;
      if (h == 0.0) {
        if (r >= 0) r = rc;
        brindle::proc::detail::ReportFailedSteps(*this, *v, x, tried);
        continue;
      }
      const double* run = brindle::proc::detail::Outputs(*this);
      for (int j = 0; j < this->outputCount; ++j)
        values[p0 + c + j * width] = brindle::proc::Difference(run[j] - savedOutputs[j], h);
    }
    writeBack = true;
    for (int j = 0; j < this->outputCount; ++j) values[p0 + j * width] = 1.0;
    pos = p0 + this->outputCount * width;
    return r;
  }

  // ------------------------------------------------------------ state
  // In this order: the element count of the array argument being declared,
  // its dimensions still to come, the dimension cursor, where the outputs'
  // sizes begin, the dimension sizes, the argument cursor, the buffer size
  // in 8-byte units, the offsets (base index added), the saved outputs of
  // the finite differences, the first-pass flag, the by-reference flags,
  // the constant holders (one more than the inputs), and the level 4 row
  // and column index arrays (1-based output row and input column of every
  // derivative entry, row-major over outputs times input values).
  int elemProduct = 0;
  int dimsLeft = 0;
  int dimSlot = 0;
  int outDimSlot = 0;
  int dimSizes[nDimSlots + 1] = {};
  int argIdx = -1;
  int bufSize = 0;
  int argOffset[nIn + nOut > 0 ? nIn + nOut : 1] = {};
  double* savedOutputs = nullptr;
  bool firstPass = true;
  bool byRef[nIn + nOut > 0 ? nIn + nOut : 1] = {};
  ConstProcValue constArgs[nIn + 1];
  int* derivRows = nullptr;
  int* derivCols = nullptr;
  // Then the object's guards: whether it refuses its calls (an argument
  // sequence longer than its declaration, or a buffer the host could not
  // make), whether a value call writes inputs back (never a perturbed
  // one), and per input item whether it is a column of the call's pattern
  // (made at registration).
  bool broken = false;
  bool writeBack = true;
  bool* solverMask = nullptr;

 private:
  // The declaration class this object is.
  D& P() { return static_cast<D&>(*this); }
  const D& P() const { return static_cast<const D&>(*this); }
};

BRINDLE_PROCEDURE_TEMPLATE_HEAD
BRINDLE_PROCEDURE_TEMPLATE_SELF::QV_ProcedureTemplate() {
  this->baseFlag = false;
}
BRINDLE_PROCEDURE_TEMPLATE_HEAD
BRINDLE_PROCEDURE_TEMPLATE_SELF::QV_ProcedureTemplate(const QV_ProcedureTemplate& other) : Base(other) {
  brindle::proc::detail::CopyState(*this, other);
}
BRINDLE_PROCEDURE_TEMPLATE_HEAD
BRINDLE_PROCEDURE_TEMPLATE_SELF& BRINDLE_PROCEDURE_TEMPLATE_SELF::operator=(const QV_ProcedureTemplate& other) {
  if (this == &other) return *this;
  Base::operator=(other);
  brindle::proc::detail::CopyState(*this, other);
  return *this;
}
BRINDLE_PROCEDURE_TEMPLATE_HEAD
BRINDLE_PROCEDURE_TEMPLATE_SELF::~QV_ProcedureTemplate() {
  brindle::FreeArray(savedOutputs);
  brindle::FreeArray(derivRows);
  brindle::FreeArray(derivCols);
  brindle::FreeArray(solverMask);
}
BRINDLE_PROCEDURE_TEMPLATE_HEAD
int BRINDLE_PROCEDURE_TEMPLATE_SELF::NZAndEqnContribution(QV_ModelTypeEx* owner, int group, int& count) {
  return brindle::proc::detail::Contribute(*this, *owner, group, count);
}
BRINDLE_PROCEDURE_TEMPLATE_HEAD
int BRINDLE_PROCEDURE_TEMPLATE_SELF::NZAndEqnContribution(QV_StructureTypeEx* owner, int group, int& count) {
  return brindle::proc::detail::Contribute(*this, *owner, group, count);
}
BRINDLE_PROCEDURE_TEMPLATE_HEAD
int BRINDLE_PROCEDURE_TEMPLATE_SELF::CreateEquationsAndSetGroup(int group, int callId, int*& rows, int*& cols,
                                                                int& counter, QV_ModelTypeEx* owner,
                                                                const char* stem, int flag) {
  return brindle::proc::detail::RegisterEquations(*this, group, callId, rows, cols, counter, *owner, *owner, stem, flag);
}
BRINDLE_PROCEDURE_TEMPLATE_HEAD
int BRINDLE_PROCEDURE_TEMPLATE_SELF::CreateEquationsAndSetGroup(int group, int callId, int*& rows, int*& cols,
                                                                int& counter, QV_StructureTypeEx* owner,
                                                                const char* stem, int flag) {
  return brindle::proc::detail::RegisterEquations(*this, group, callId, rows, cols, counter, *owner, *owner, stem, flag);
}

namespace brindle::proc::detail {

BRINDLE_PROCEDURE_TEMPLATE_HEAD
void CopyState(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, const BRINDLE_PROCEDURE_TEMPLATE_SELF& other) {
  p.elemProduct = other.elemProduct;
  p.dimsLeft = other.dimsLeft;
  p.dimSlot = other.dimSlot;
  p.outDimSlot = other.outDimSlot;
  std::copy(std::begin(other.dimSizes), std::end(other.dimSizes), std::begin(p.dimSizes));
  p.argIdx = other.argIdx;
  p.bufSize = other.bufSize;
  std::copy(std::begin(other.argOffset), std::end(other.argOffset), std::begin(p.argOffset));
  // Each object's own, made again at first use.
  brindle::FreeArray(std::exchange(p.savedOutputs, nullptr));
  p.firstPass = other.firstPass;
  std::copy(std::begin(other.byRef), std::end(other.byRef), std::begin(p.byRef));
  std::copy(std::begin(other.constArgs), std::end(other.constArgs), std::begin(p.constArgs));
  brindle::FreeArray(std::exchange(p.derivRows, nullptr));
  brindle::FreeArray(std::exchange(p.derivCols, nullptr));
  p.broken = other.broken;
  p.writeBack = other.writeBack;
  brindle::FreeArray(std::exchange(p.solverMask, nullptr));
  if (other.solverMask != nullptr && p.inputItemCount > 0) {
    const auto n = static_cast<std::size_t>(p.inputItemCount);
    p.solverMask = static_cast<bool*>(brindle::AllocateArray(n));
    if (p.solverMask != nullptr) std::copy(other.solverMask, other.solverMask + n, p.solverMask);
  }
  // What the host could not copy, or the columns, leave the copy unusable.
  if ((other.argBuffer != nullptr && p.argBuffer == nullptr) ||
      (other.solverMask != nullptr && p.inputItemCount > 0 && p.solverMask == nullptr))
    p.broken = true;
  // The copied tables still point into the source's buffer.
  if (!p.broken) p.InitializeCStrings();
}

BRINDLE_PROCEDURE_TEMPLATE_HEAD
int Contribute(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, QV_ModelType& owner, int group, int& count) {
  owner.SetGroupLimits(group);
  count += p.outputItemCount;
  return p.outputItemCount * p.solverInputCount + p.outputItemCount;
}

// The equations and the call go into the owner's registry, the terms
// through its expression interface.
BRINDLE_PROCEDURE_TEMPLATE_HEAD
int RegisterEquations(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, int group, int callId, int*& rows, int*& cols,
                      int& counter, QV_ModelType& owner, QV_ModelExtensions& terms, const char* stem, int flag) {
  using Equation = brindle::proc::ProcedureEquation;
  const bool usable = !p.broken && p.argItems != nullptr && MakeSolverMask(p);
  int status = usable ? 0 : -1;
  int element = 1;
  int ds = p.outDimSlot;
  QV_VarParam** out = usable ? p.argItems + p.inputItemCount : nullptr;
  for (int i = nIn; i < nIn + nOut; ++i) {
    const int dims = D::Dimensions(i);
    long long n = 1;
    for (int d = 0; d < dims && ds <= nDimSlots; ++d) n *= p.dimSizes[ds++];
    for (long long k = 1; k <= n; ++k) {
      char label[1024];
      if (dims > 0)
        std::snprintf(label, sizeof label, "[%d_%lld]", i - nIn + 1, k);
      else
        std::snprintf(label, sizeof label, "[%d]", i - nIn + 1);
      void* block = usable ? brindle::AllocateObject(sizeof(Equation)) : nullptr;
      Equation* e = block != nullptr ? new (block) Equation(&p, element, callId, &owner, stem, counter, flag, label)
                                     : nullptr;
      if (e != nullptr) ++element;
      if (e == nullptr || e->EquationName() == nullptr) status = -1;
      // An equation that could not be made still takes its place.
      owner.AddEquation(e, counter, group);
      const int eqn = counter - 1;
      owner.AddProcExpression(&p, element - 1, eqn, stem);
      if (!usable) continue;
      terms.AddTerm(*out++, rows, cols, eqn);
      for (int j = 0; j < p.inputItemCount; ++j)
        if (p.solverMask[j]) terms.AddTerm(p.argItems[j], rows, cols, eqn);
    }
  }
  owner.AddProcCall(p.outputCount > 0 ? &p : nullptr, group);
  return status;
}

BRINDLE_PROCEDURE_TEMPLATE_HEAD
ConstProcValue& Constant(BRINDLE_PROCEDURE_TEMPLATE_SELF& p) {
  bool ref = false;
  p.SetArg(ref);
  ++p.inputValueCount;
  if (p.argIdx < 0 || p.argIdx >= nIn) {
    p.broken = true;
    return p.constArgs[nIn];
  }
  return p.constArgs[p.argIdx];
}

BRINDLE_PROCEDURE_TEMPLATE_HEAD
bool Store(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, int index, QV_VarParam& v) {
  if (p.argItems == nullptr || index < 0 || index >= p.ItemCapacity()) {
    p.broken = true;
    return false;
  }
  p.argItems[index] = &v;
  return true;
}

BRINDLE_PROCEDURE_TEMPLATE_HEAD
double* Outputs(BRINDLE_PROCEDURE_TEMPLATE_SELF& p) {
  return &p.argBuffer[p.GetOffset(nIn)].real;
}

BRINDLE_PROCEDURE_TEMPLATE_HEAD
int Solvers(const BRINDLE_PROCEDURE_TEMPLATE_SELF& p) {
  int n = 0;
  for (int j = 0; j < p.inputItemCount; ++j) n += p.solverMask != nullptr && p.solverMask[j] ? 1 : 0;
  return n;
}

BRINDLE_PROCEDURE_TEMPLATE_HEAD
bool MakeSolverMask(BRINDLE_PROCEDURE_TEMPLATE_SELF& p) {
  if (p.solverMask == nullptr && p.inputItemCount > 0)
    p.solverMask = static_cast<bool*>(brindle::AllocateArray(static_cast<std::size_t>(p.inputItemCount)));
  if (p.solverMask == nullptr && p.inputItemCount > 0) return false;
  for (int j = 0; j < p.inputItemCount; ++j) p.solverMask[j] = p.argItems[j]->IsSolverVariable();
  return true;
}

template <BRINDLE_PROCEDURE_TEMPLATE_PARAMETERS, class F>
void WalkInputs(const BRINDLE_PROCEDURE_TEMPLATE_SELF& p, F f) {
  int ds = 0, item = 0;
  for (int i = 0; i < nIn; ++i) {
    const int dims = D::Dimensions(i);
    long long n = 1;
    for (int d = 0; d < dims; ++d) n *= p.dimSizes[ds++];
    if (!p.byRef[i]) {
      f(-1);
      continue;
    }
    for (long long k = 0; k < n; ++k) f(item++);
  }
}

template <BRINDLE_PROCEDURE_TEMPLATE_PARAMETERS, class Scalar, class Array>
bool PackVar(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, Scalar scalar, Array array) {
  const int n = D::Dimensions(p.argIdx);
  if (n == 0) return scalar(*p.itemCursor++);
  array(&p.argBuffer[p.GetOffset(p.argIdx)], n, p.dimSizes + p.dimSlot);
  ++p.argIdx;
  p.dimSlot += n;
  return p.inputsChanged;
}

BRINDLE_PROCEDURE_TEMPLATE_HEAD
void ReportFailedSteps(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, const QV_VarParam& v, double x, const char* tried) {
  char value[32] = {};
  std::to_chars(value, value + sizeof value - 1, x);  // the shortest text that reads back as x
  std::string name;
  try {
    name = v.Path();
  } catch (...) {
  }
  brindle::XjPrint(-1,
                   "a difference step from the state failed: %s fails with %s = %s moved by each of %s, though "
                   "not at that value (the last step's failure follows)\n",
                   p.ProcedureName(), name.empty() ? v.Name() : name.c_str(), value, tried);
}

BRINDLE_PROCEDURE_TEMPLATE_HEAD
bool Invoke(BRINDLE_PROCEDURE_TEMPLATE_SELF& p, int t, int& ifail, int& realCount) {
  int outputs = p.outputItemCount, inputs = p.inputValueCount, type = t;
  double* buffer = &p.argBuffer[0].real;
  if constexpr (Level == 4) {
    if (p.derivRows == nullptr || p.derivCols == nullptr) {
      const long long n = static_cast<long long>(p.outputItemCount) * p.inputValueCount;
      p.derivRows = static_cast<int*>(brindle::AllocateArray(sizeof(int) * static_cast<std::size_t>(n)));
      p.derivCols = static_cast<int*>(brindle::AllocateArray(sizeof(int) * static_cast<std::size_t>(n)));
      if (p.derivRows == nullptr || p.derivCols == nullptr) {
        brindle::FreeArray(p.derivRows);
        brindle::FreeArray(p.derivCols);
        p.derivRows = p.derivCols = nullptr;
        return false;
      }
      for (int i = 0, k = 0; i < p.outputItemCount; ++i)
        for (int j = 0; j < p.inputValueCount; ++j, ++k) {
          p.derivRows[k] = i + 1;
          p.derivCols[k] = j + 1;
        }
    }
    QV_ProcRoutine13 f = p.GetProcedure13Address(p.routineHandle);
    if (f == nullptr) return false;
    int derivs = p.derivCount, scratch = 0, option = p.routineOption;
    f(&type, buffer, p.dimSizes, buffer, p.dimSizes + p.outDimSlot, p.argOffset, p.argOffset + nIn, &option,
      p.routineReals, &realCount, &derivs, p.derivRows, p.derivCols, &scratch, p.derivWork, &ifail);
  } else {
    QV_ProcRoutine f = p.GetProcedureAddress(p.routineHandle);
    if (f == nullptr) return false;
    int option = p.routineOption;
    f(buffer, p.dimSizes, buffer, p.dimSizes + p.outDimSlot, p.argOffset, p.argOffset + nIn, &ifail, &option,
      p.routineReals, &realCount, p.derivWork, &outputs, &inputs, &type);
  }
  return true;
}

}  // namespace brindle::proc::detail
#undef BRINDLE_PROCEDURE_TEMPLATE_SELF
#undef BRINDLE_PROCEDURE_TEMPLATE_HEAD
#undef BRINDLE_PROCEDURE_TEMPLATE_PARAMETERS

// The declaration classes of the library's surface. Each derives from the
// template's instance over itself, made from its row, and has as its own
// the constructor ((flag, mode, component list) when it takes the model's
// component list, else (flag, mode)), the copy constructor, destructor and
// assignment, ProcedureName, DLLName, and the lookups Type, Dimensions and
// IsVariableInput, each reading its byte table (iTypes, nDims, bIsVar) as a
// static of its own; a declaration without inputs has no bIsVar and answers
// false. The row's further cells name the hooks the class defines itself,
// the component list first when it has one:
//   ComponentListName   the stored component list
//   PresetOutputs       true
//   PostsetInputs       true
//   AlwaysCall          true
//   ReturnsDerivatives  true, with CreateDerivatives and NegateDerivatives
//                       handing the derivatives to the host
//   Precall, Postcall   calls of type 1 and 2
// Every hook it does not name stays the host's, in its table of virtual
// operations too. The hooks agree with the row's policies, which the
// compiler checks; only a parameter-block declaration names an AlwaysCall
// that its row does not have (the skip rule asks the host there).
//
// BRINDLE_PROCEDURE declares the class, with BRINDLE_PROCEDURE_INSTANCE
// ahead of it so that a client uses the library's instance of the
// template; BRINDLE_PROCEDURE_DEFINITIONS, in the one source file of the
// class's family, defines its operations and makes that instance, so both
// are exported.
#define BRINDLE_PROCEDURE_TEMPLATE_OF(NAME, ROW)                                 \
  QV_ProcedureTemplate<NAME, ROW.nIn, ROW.nOut, ROW.DimSlots(),                  \
                       brindle::proc::ConventionBase<ROW.cConvention>::type, ROW.level>
// The build's check of the headers makes the declaration a definition
// (frame/api.h): after the declaration's class, whose lookups its members
// call.
#if defined(BRINDLE_INSTANTIATE_DECLARED)
#  define BRINDLE_PROCEDURE_INSTANCE(NAME, ROW) class NAME;
#  define BRINDLE_PROCEDURE_INSTANCE_AFTER(NAME, ROW) template class BRINDLE_PROCEDURE_TEMPLATE_OF(NAME, ROW);
#else
#  define BRINDLE_PROCEDURE_INSTANCE(NAME, ROW) \
    class NAME;                                 \
    BRINDLE_EXTERN_TEMPLATE(BRINDLE_PROCEDURE_TEMPLATE_OF(NAME, ROW))
#  define BRINDLE_PROCEDURE_INSTANCE_AFTER(NAME, ROW)
#endif

// M(NAME, HOOK) for each hook cell of a row (at most eight).
#define BRINDLE_PROCEDURE_EACH_(M, N, ...) __VA_OPT__(BRINDLE_PROCEDURE_EACH1_(M, N, __VA_ARGS__))
#define BRINDLE_PROCEDURE_EACH1_(M, N, a, ...) M(N, a) __VA_OPT__(BRINDLE_PROCEDURE_EACH2_(M, N, __VA_ARGS__))
#define BRINDLE_PROCEDURE_EACH2_(M, N, a, ...) M(N, a) __VA_OPT__(BRINDLE_PROCEDURE_EACH3_(M, N, __VA_ARGS__))
#define BRINDLE_PROCEDURE_EACH3_(M, N, a, ...) M(N, a) __VA_OPT__(BRINDLE_PROCEDURE_EACH4_(M, N, __VA_ARGS__))
#define BRINDLE_PROCEDURE_EACH4_(M, N, a, ...) M(N, a) __VA_OPT__(BRINDLE_PROCEDURE_EACH5_(M, N, __VA_ARGS__))
#define BRINDLE_PROCEDURE_EACH5_(M, N, a, ...) M(N, a) __VA_OPT__(BRINDLE_PROCEDURE_EACH6_(M, N, __VA_ARGS__))
#define BRINDLE_PROCEDURE_EACH6_(M, N, a, ...) M(N, a) __VA_OPT__(BRINDLE_PROCEDURE_EACH7_(M, N, __VA_ARGS__))
#define BRINDLE_PROCEDURE_EACH7_(M, N, a, ...) M(N, a) __VA_OPT__(BRINDLE_PROCEDURE_EACH8_(M, N, __VA_ARGS__))
#define BRINDLE_PROCEDURE_EACH8_(M, N, a) M(N, a)

// The constructor form of a row: List when its first hook cell is
// ComponentListName, else Plain.
#define BRINDLE_PROCEDURE_CAT_(a, b) a##b
#define BRINDLE_PROCEDURE_CAT(a, b) BRINDLE_PROCEDURE_CAT_(a, b)
#define BRINDLE_PROCEDURE_FIRST_(a, ...) a
#define BRINDLE_PROCEDURE_SECOND_(a, b, ...) b
#define BRINDLE_PROCEDURE_PROBE_ComponentListName ~, List
#define BRINDLE_PROCEDURE_FORM_(...) BRINDLE_PROCEDURE_SECOND_(__VA_ARGS__, Plain, )
#define BRINDLE_PROCEDURE_FORM_OF_(first) BRINDLE_PROCEDURE_FORM_OF2_(first)
#define BRINDLE_PROCEDURE_FORM_OF2_(first) BRINDLE_PROCEDURE_FORM_(BRINDLE_PROCEDURE_PROBE_##first)
#define BRINDLE_PROCEDURE_FORM(...) BRINDLE_PROCEDURE_FORM_OF_(BRINDLE_PROCEDURE_FIRST_(__VA_ARGS__, ))

// Declarations of each constructor form and hook.
#define BRINDLE_PROCEDURE_CTOR_List(NAME) NAME(bool flag, int mode, QV_COMPONENTLISTNAME* list);
#define BRINDLE_PROCEDURE_CTOR_Plain(NAME) NAME(bool flag, int mode);
#define BRINDLE_PROCEDURE_HOOK_ComponentListName(NAME) \
  QV_COMPONENTLISTNAME* ComponentListName() const override; \
                                                            \
 private:                                                   \
  QV_COMPONENTLISTNAME* componentList = nullptr;            \
                                                            \
 public:
#define BRINDLE_PROCEDURE_HOOK_PresetOutputs(NAME) bool PresetOutputs() const;
#define BRINDLE_PROCEDURE_HOOK_PostsetInputs(NAME) static bool PostsetInputs();
#define BRINDLE_PROCEDURE_HOOK_AlwaysCall(NAME) static bool AlwaysCall();
#define BRINDLE_PROCEDURE_HOOK_ReturnsDerivatives(NAME) \
  static bool ReturnsDerivatives();                     \
  void CreateDerivatives();                             \
  void NegateDerivatives();
#define BRINDLE_PROCEDURE_HOOK_Precall(NAME) int Precall(bool flag) override;
#define BRINDLE_PROCEDURE_HOOK_Postcall(NAME) int Postcall(bool flag) override;
#define BRINDLE_PROCEDURE_DECLARE_HOOK(NAME, HOOK) BRINDLE_PROCEDURE_HOOK_##HOOK(NAME)

// Definitions of each constructor form and hook.
#define BRINDLE_PROCEDURE_DEFINE_CTOR_List(NAME) \
  NAME::NAME(bool flag, int mode, QV_COMPONENTLISTNAME* list) : componentList(list) { this->SetMode(flag, mode); }
#define BRINDLE_PROCEDURE_DEFINE_CTOR_Plain(NAME) \
  NAME::NAME(bool flag, int mode) { this->SetMode(flag, mode); }
#define BRINDLE_PROCEDURE_DEFINE_ComponentListName(NAME) \
  QV_COMPONENTLISTNAME* NAME::ComponentListName() const { return componentList; }
#define BRINDLE_PROCEDURE_DEFINE_PresetOutputs(NAME) \
  bool NAME::PresetOutputs() const { return true; }
#define BRINDLE_PROCEDURE_DEFINE_PostsetInputs(NAME) \
  bool NAME::PostsetInputs() { return true; }
#define BRINDLE_PROCEDURE_DEFINE_AlwaysCall(NAME) \
  bool NAME::AlwaysCall() { return true; }
#define BRINDLE_PROCEDURE_DEFINE_ReturnsDerivatives(NAME)           \
  bool NAME::ReturnsDerivatives() { return true; }                  \
  void NAME::CreateDerivatives() { this->HandleDerivatives(false); } \
  void NAME::NegateDerivatives() { this->HandleDerivatives(true); }
#define BRINDLE_PROCEDURE_DEFINE_Precall(NAME) \
  int NAME::Precall(bool flag) { return this->CallFn(CallPre, flag); }
#define BRINDLE_PROCEDURE_DEFINE_Postcall(NAME) \
  int NAME::Postcall(bool flag) { return this->CallFn(CallPost, flag); }
#define BRINDLE_PROCEDURE_DEFINE_HOOK(NAME, HOOK) BRINDLE_PROCEDURE_DEFINE_##HOOK(NAME)

// Whether a row's hook cells name HOOK, as a constant (for the check
// against the row's policies).
#define BRINDLE_PROCEDURE_NAMES_(NAME, HOOK) || brindle::proc::Same(#HOOK, kHookName)

namespace brindle::proc {
constexpr bool Same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}
// The lookups' answer outside the tables: 0 (false), as for an argument
// that is not there.
constexpr bool InTable(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }
}  // namespace brindle::proc

#define BRINDLE_PROCEDURE_NAMED(NAME, HOOK, ...)                                          \
  [] {                                                                                   \
    [[maybe_unused]] constexpr const char* kHookName = #HOOK;                                           \
    return false BRINDLE_PROCEDURE_EACH_(BRINDLE_PROCEDURE_NAMES_, NAME, __VA_ARGS__); \
  }()

// The lookups of a row: each reads its byte table, a static of its own,
// exported with its lookup under its function-local name (the library's
// exports are chosen from its objects, library/CMakeLists.txt). They are
// owners (frame/api.h): inside the library they are defined in the class,
// inline, since the template's members call them in every unit that uses
// the declaration, and the one source file of the class keeps a copy of
// each, so that its object defines them; a client sees their declarations
// only and calls the library's.
#define BRINDLE_PROCEDURE_TYPE_BODY(ROW)                                                                   \
  {                                                                                                        \
    static constinit brindle::proc::ByteTable<ROW.nIn + ROW.nOut> iTypes = brindle::proc::TypeTable<ROW>(); \
    return brindle::proc::InTable(i, iTypes.size()) ? iTypes[static_cast<std::size_t>(i)] : 0;             \
  }
#define BRINDLE_PROCEDURE_DIMENSIONS_BODY(ROW)                                                                  \
  {                                                                                                             \
    static constinit brindle::proc::ByteTable<ROW.nIn + ROW.nOut> nDims = brindle::proc::DimensionTable<ROW>(); \
    return brindle::proc::InTable(i, nDims.size()) ? nDims[static_cast<std::size_t>(i)] : 0;                    \
  }
#define BRINDLE_PROCEDURE_IS_VARIABLE_INPUT_BODY(ROW)                                                    \
  {                                                                                                      \
    if constexpr (ROW.nIn == 0) {                                                                        \
      return false;                                                                                      \
    } else {                                                                                             \
      static constinit brindle::proc::ByteTable<ROW.nIn> bIsVar = brindle::proc::WriteBackTable<ROW>(); \
      return brindle::proc::InTable(i, bIsVar.size()) && bIsVar[static_cast<std::size_t>(i)] != 0;      \
    }                                                                                                    \
  }
#if defined(BRINDLE_BUILD)
#  define BRINDLE_PROCEDURE_LOOKUPS(ROW)                                                \
    BRINDLE_INLINE_API static int Type(int i) BRINDLE_PROCEDURE_TYPE_BODY(ROW)             \
    BRINDLE_INLINE_API static int Dimensions(int i) BRINDLE_PROCEDURE_DIMENSIONS_BODY(ROW) \
    BRINDLE_INLINE_API static bool IsVariableInput(int i) BRINDLE_PROCEDURE_IS_VARIABLE_INPUT_BODY(ROW)
#else
#  define BRINDLE_PROCEDURE_LOOKUPS(ROW)          \
    BRINDLE_INLINE_API static int Type(int i);       \
    BRINDLE_INLINE_API static int Dimensions(int i); \
    BRINDLE_INLINE_API static bool IsVariableInput(int i);
#endif
// Outside the library (a client's own declaration) they are ordinary
// members, defined with the class.
#if defined(BRINDLE_BUILD)
#  define BRINDLE_PROCEDURE_LOOKUP_BODIES(NAME, ROW)
#else
#  define BRINDLE_PROCEDURE_LOOKUP_BODIES(NAME, ROW)                              \
    int NAME::Type(int i) BRINDLE_PROCEDURE_TYPE_BODY(ROW)                         \
    int NAME::Dimensions(int i) BRINDLE_PROCEDURE_DIMENSIONS_BODY(ROW)             \
    bool NAME::IsVariableInput(int i) BRINDLE_PROCEDURE_IS_VARIABLE_INPUT_BODY(ROW)
#endif
#define BRINDLE_PROCEDURE_LOOKUP_DEFINITIONS(NAME, ROW)                                                  \
  BRINDLE_PROCEDURE_LOOKUP_BODIES(NAME, ROW)                                                             \
  [[gnu::used]] static const struct {                                                                    \
    int (*type)(int);                                                                                    \
    int (*dimensions)(int);                                                                              \
    bool (*isVariableInput)(int);                                                                        \
  } BRINDLE_PROCEDURE_CAT(kLookupsOf, NAME) = {&NAME::Type, &NAME::Dimensions, &NAME::IsVariableInput};

#define BRINDLE_PROCEDURE(NAME, ROW, ...)                                                                  \
  BRINDLE_PROCEDURE_INSTANCE(NAME, ROW)                                                                    \
  class BRINDLE_API NAME : public BRINDLE_PROCEDURE_TEMPLATE_OF(NAME, ROW) {                               \
   public:                                                                                                 \
    static constexpr const auto& kRow = ROW;                                                               \
    BRINDLE_PROCEDURE_CAT(BRINDLE_PROCEDURE_CTOR_, BRINDLE_PROCEDURE_FORM(__VA_ARGS__))(NAME)              \
    NAME(const NAME& other);                                                                               \
    NAME& operator=(const NAME& other);                                                                    \
    ~NAME() override;                                                                                      \
    const char* ProcedureName() const override;                                                            \
    const char* DLLName() const override;                                                                  \
    BRINDLE_PROCEDURE_LOOKUPS(ROW)                                                                         \
    BRINDLE_PROCEDURE_EACH_(BRINDLE_PROCEDURE_DECLARE_HOOK, NAME, __VA_ARGS__)                             \
  };                                                                                                       \
  static_assert(ROW.componentList == BRINDLE_PROCEDURE_NAMED(NAME, ComponentListName, __VA_ARGS__));       \
  static_assert(ROW.presetOutputs == BRINDLE_PROCEDURE_NAMED(NAME, PresetOutputs, __VA_ARGS__));           \
  static_assert(ROW.postsetInputs == BRINDLE_PROCEDURE_NAMED(NAME, PostsetInputs, __VA_ARGS__));           \
  static_assert(ROW.alwaysCall == BRINDLE_PROCEDURE_NAMED(NAME, AlwaysCall, __VA_ARGS__) ||                  \
                    (ROW.parameterBlock && !ROW.alwaysCall),                                              \
                "only a parameter-block declaration names an AlwaysCall that its row does not have");   \
  static_assert(ROW.returnsDerivatives == BRINDLE_PROCEDURE_NAMED(NAME, ReturnsDerivatives, __VA_ARGS__)); \
  static_assert(ROW.precall == BRINDLE_PROCEDURE_NAMED(NAME, Precall, __VA_ARGS__));                       \
  static_assert(ROW.postcall == BRINDLE_PROCEDURE_NAMED(NAME, Postcall, __VA_ARGS__));                     \
  BRINDLE_PROCEDURE_INSTANCE_AFTER(NAME, ROW)

#define BRINDLE_PROCEDURE_DEFINITIONS(NAME, ROW, ...)                                              \
  BRINDLE_PROCEDURE_CAT(BRINDLE_PROCEDURE_DEFINE_CTOR_, BRINDLE_PROCEDURE_FORM(__VA_ARGS__))(NAME) \
  NAME::NAME(const NAME& other) = default;                                                         \
  NAME& NAME::operator=(const NAME& other) = default;                                              \
  NAME::~NAME() = default;                                                                         \
  const char* NAME::ProcedureName() const { return ROW.routine; }                                  \
  const char* NAME::DLLName() const { return ROW.library; }                                        \
  BRINDLE_PROCEDURE_EACH_(BRINDLE_PROCEDURE_DEFINE_HOOK, NAME, __VA_ARGS__)                        \
  BRINDLE_PROCEDURE_LOOKUP_DEFINITIONS(NAME, ROW)                                                  \
  BRINDLE_EXPORT_TEMPLATE(BRINDLE_PROCEDURE_TEMPLATE_OF(NAME, ROW))
