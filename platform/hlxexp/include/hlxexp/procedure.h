// Procedure objects of the host: a model's call of a routine in a procedure
// library, the loading of those libraries and the routine interface.
//
// Host rules (stand-in engine), where the protocol leaves the host open:
// - Memory. A procedure object and a procedure equation live in host memory
//   (MyAllocate) and are constructed there in place; their deleting
//   destructors hand the block back with MyFree. A procedure object is
//   reference-counted: it starts with one reference, AddRef and Release
//   move the count, and the last Release destroys it.
// - Libraries. EnsureCompatibleDLLLoaded(level) loads the procedure library
//   named by DLLName() once per process. The name is a bare name: empty
//   names and names holding a path separator, "." or ":" are refused. The
//   file is "lib<name>.so" (on Windows "<name>.dll") in the procedure
//   library folder (hlx::SetProcedureLibraryFolder, else the environment
//   variable HLXEXP_PROCEDURE_LIBRARIES, else the folder the engine itself
//   was loaded from); file names match ignoring case, so "Brindle" and
//   "brindle" are one library, and as only that exact name matches, a name
//   never resolves to the model library. A library states its level by
//   exporting `int HlxProcedureLibraryLevel(void)`; it is compatible with a
//   request of level L when that level is L or higher. A library without
//   the export, or of a lower level, is not loaded, nor is a damaged file
//   (LibraryFileDamage, exports.h); a library that answers a
//   negative level refuses to load (it is unloaded and asked again on the
//   next request). The result is 0, or
//   negative: -1 library not found or not loadable, -2 incompatible, -3 no
//   argument buffer (the object was never finalized, or its buffer could
//   not be made).
// - Routines. GetProcedureAddress and GetProcedure13Address resolve
//   ProcedureName() by its exact name in the library the object loaded, and
//   remember the result in routineHandle; null when it is not exported.
// - Last-call record. CheckIFailAndOutputs(ifail, type, flag) judges a call:
//   failure flag 0 is success, any other value, or a non-finite value in
//   the output run, a failure (-1). Only a success is recorded: the record
//   then holds the call type, and LastCall(type) answers whether it does.
//   A failed load, a missing routine or a failed check sets the record to
//   -1 (no successful call), so the next request calls the routine again.
//   With flag set, a failure is kept as text (LastFailure()).
// - Failure cause. Every failed load, missing routine and failed call of the
//   process, whatever the flag, replaces one record (hlx::LastProcedure-
//   Failure): the library, the routine, the failure flag, and the reason the
//   library gives through its export `const char* HlxProcLibLastFailure(void)`
//   when it has one. hlx::ClearProcedureFailure empties it; the host's
//   Problem does so before each model's evaluation and names the cause when
//   the evaluation fails.
// - Controller. UpdateController gives the controller set with
//   hlx::SetProcedureController, or none; its VariableChanged receives each
//   variable a call writes back.
// - Finalization. FinalizeConstruction sizes the object from its counts:
//   argBuffer (units, zeroed), argItems (inputItemCount + outputItemCount
//   entries), outputCount = outputItemCount, derivCount = outputCount *
//   inputValueCount, derivWork (derivCount reals) and, when derivatives were
//   asked for with HandleDerivatives(false), derivMatrix. A count that
//   overflows or an allocation that fails leaves the object without a
//   buffer: it answers -1 and every later call fails.
// - Copies. A copy, and an object assigned from another, take the source's
//   flag and mode, its counts, its last-call record and its failure text,
//   and buffers of their own (the argument buffer, the item list, the
//   derivative storage) holding what the source's hold: it answers as its
//   source does, and the two never share a block. The items are the
//   model's variables, referred to by both. A copy starts with one
//   reference of its own, and looks its library and routine up again at
//   its next call. When a block cannot be made, the copy is left without
//   a buffer, as a failed finalization leaves an object.
#pragma once

#include <cstddef>
#include <string>

#include "hlxexp/api.h"
#include "hlxexp/memory.h"

class QV_VarParam;
class QV_ModelType;
class QV_COMPONENTLISTNAME;

// Call types; -1 is the last-call record's "no successful call".
enum CallType : int {
  CallNone = -1,
  CallValues = 0,
  CallPre = 1,
  CallPost = 2,
  CallJacobianValues = 3,
  CallDerivatives = 4,
};

// Routine interfaces: levels 1 and 2 (14 arguments), level 4 (16).
extern "C" {
typedef void (*QV_ProcRoutine)(double* in, int* inDims, double* out, int* outDims, int* inOffsets,
                               int* outOffsets, int* ifail, int* option, double* reals, int* realCount,
                               double* derivs, int* outputCount, int* inputCount, int* callType);
typedef void (*QV_ProcRoutine13)(int* callType, double* in, int* inDims, double* out, int* outDims,
                                 int* inOffsets, int* outOffsets, int* option, double* reals,
                                 int* realCount, int* derivCount, int* derivRows, int* derivCols,
                                 int* scratch, double* derivs, int* ifail);
}

// A resolved routine of a loaded library (host-owned, lives until unload).
struct DLLFunction;

// Receives the variables that a call writes back.
class HLXEXP_API QV_Controller {
 public:
  virtual ~QV_Controller();
  virtual void VariableChanged(QV_VarParam* variable);
};

// One 8-byte unit of an argument buffer.
union QV_ArgUnit {
  double real;
  int integer[2];
  char text[8];
};

// A constant argument of a call: a text, an integer or a real, read as any
// of the three (a text by atoi and atof, numbers as "%d" and "%.17g").
class HLXEXP_API ConstProcValue {
 public:
  ConstProcValue() = default;
  explicit ConstProcValue(const char* text) { Set(text); }
  explicit ConstProcValue(int value) { Set(value); }
  explicit ConstProcValue(double value) { Set(value); }
  void Set(const char* text);
  void Set(int value);
  void Set(double value);
  int Integer() const;
  double Real() const;
  const char* String() const { return m_text; }

 private:
  int m_int = 0;
  double m_real = 0.0;
  char m_text[64] = {};
};

class HLXEXP_API QV_ProcedureType {
 public:
  QV_ProcedureType();
  // See Copies above; the assignment keeps the target's references.
  QV_ProcedureType(const QV_ProcedureType& other);
  QV_ProcedureType& operator=(const QV_ProcedureType& other);
  virtual ~QV_ProcedureType();
  HLX_HOST_ALLOCATION_OPERATORS

  long AddRef() { return ++m_references; }
  long Release();
  long References() const { return m_references; }

  virtual void Destroy() {}
  virtual const char* Name() const { return ProcedureName(); }
  virtual const char* ProcedureName() const = 0;
  virtual const char* DLLName() const = 0;
  virtual QV_COMPONENTLISTNAME* ComponentListName() const { return nullptr; }
  virtual int Jacobian(double* values, int& pos);
  virtual int Residuals(double* values, int& pos);
  virtual int Precall(bool flag);
  virtual int Postcall(bool flag);
  // The variable of output element i (from 0), or none.
  virtual QV_VarParam* OutputVar(int i) const;
  // The value the last call wrote for output element i (from 0); NaN when
  // there is no such element or no buffer.
  double OutputValue(int i) const;

  void SetMode(bool flag, int mode);
  bool Flag() const { return m_flag; }
  int Mode() const { return m_mode; }
  // Bytes of one element of type code `code`: 4 for 2 and 3, 8 for 4, 40
  // for 5, 0 for any other code.
  static int TypeSize(int code);
  // Answers 0, or -1 when the object could not be sized (see above).
  int FinalizeConstruction(int firstOutputUnit, int units);
  // Entries of the item list (0 without one).
  int ItemCapacity() const { return argItems != nullptr ? m_itemCapacity : 0; }

  // Pack the variables at itemCursor into a region of the buffer,
  // advancing the cursor; set inputsChanged when a value differs. A real
  // differs when either side is not a number.
  void PackIntegerArray(QV_ArgUnit* region, int dims, const int* sizes);
  void PackRealArray(QV_ArgUnit* region, int dims, const int* sizes);

  int EnsureCompatibleDLLLoaded(int level);
  QV_ProcRoutine GetProcedureAddress(DLLFunction*& handle);
  QV_ProcRoutine13 GetProcedure13Address(DLLFunction*& handle);
  int CheckIFailAndOutputs(int ifail, int callType, bool flag);
  bool LastCall(int callType) const { return m_lastCall == callType; }
  const char* LastFailure() const { return m_failure != nullptr ? m_failure : ""; }
  QV_Controller* UpdateController();

  // Policy defaults of the declarations.
  bool PresetOutputs() const { return false; }
  static bool PostsetInputs() { return false; }
  static bool AlwaysCall() { return false; }
  static bool ReturnsDerivatives() { return false; }
  void CreateDerivatives() {}
  void NegateDerivatives() {}

  // Buffer and bookkeeping, read and written by the template.
  QV_ArgUnit* argBuffer = nullptr;
  double* derivMatrix = nullptr;
  double* derivWork = nullptr;
  double* routineReals = nullptr;
  int routineRealCount = 0;
  int derivCount = 0;
  DLLFunction* routineHandle = nullptr;
  int routineOption = 0;
  int solverInputCount = 0;
  int inputItemCount = 0;
  int outputCount = 0;
  int inputValueCount = 0;
  int outputItemCount = 0;
  QV_VarParam** argItems = nullptr;
  QV_VarParam** itemCursor = nullptr;
  bool baseFlag = false;
  bool inputsChanged = false;

 protected:
  // Derivative storage: asked for before finalization (false), or the
  // routine's derivatives negated into derivMatrix (true).
  void HandleDerivativesImpl(bool negate);
  int FirstOutputUnit() const { return m_firstOutputUnit; }
  int Units() const { return m_units; }

 private:
  friend struct ProcedureAccess;
  // The buffers let go (FinalizeConstruction, assignment, destructor), and
  // the whole state of `other` taken with buffers of its own.
  void ReleaseBuffers();
  void CopyFrom(const QV_ProcedureType& other);
  long m_references = 1;
  bool m_flag = false;
  int m_mode = 0;
  int m_lastCall = CallNone;
  int m_firstOutputUnit = 0;
  int m_units = 0;
  int m_itemCapacity = 0;
  bool m_wantsDerivatives = false;
  void* m_library = nullptr;  // the loaded library's record
  char* m_failure = nullptr;
};

// The Fortran convention: 1-based offsets, strings as blank-padded
// 40-character fields. It has no address tables: a declaration's
// InitializeCStrings over this base is an ordinary member nothing calls.
class HLXEXP_API QV_ProcedureType_F : public QV_ProcedureType {
 public:
  static constexpr bool IsFortran() { return true; }
  static constexpr int LanguageBaseIndex() { return 1; }
  void HandleDerivatives(bool negate) { HandleDerivativesImpl(negate); }
  // Stores text in a 40-character field, blank-padded (longer text is cut);
  // sets inputsChanged when the field differs. Answers inputsChanged.
  bool PackStr(QV_ArgUnit* slot, const char* text);
  void PackStringArray(QV_ArgUnit* region, int dims, const int* sizes);
};

// The C convention: 0-based offsets; strings are C texts.
// - A single string is a field of TypeSize(5) = 40 bytes holding the text
//   and its NUL terminator: at most 39 characters (longer texts are cut
//   there), the rest of the field NULs.
// - A string array of n elements starts with a table of n element
//   addresses, one pointer of this machine each (8 bytes on 64-bit, 4 on
//   32-bit), taking AddressTableUnits(n) whole units; the n fields of 40
//   bytes follow from the first unit after the table, laid out as a single
//   string. Entry k holds the address of field k.
// - The tables are filled by the virtual InitializeCStrings, which the
//   declaration supplies (it knows where its string arrays are) and which
//   FinalizeConstruction calls every time it has made a buffer, so the
//   tables always hold the current buffer's addresses. A copy's buffer
//   holds the source's tables until the declaration's copy constructor or
//   assignment, which knows its own layout only once it has copied it,
//   calls InitializeCStrings.
class HLXEXP_API QV_ProcedureType_C : public QV_ProcedureType {
 public:
  static constexpr bool IsFortran() { return false; }
  static constexpr int LanguageBaseIndex() { return 0; }
  // Units of the address table of n elements, with addresses of `width`
  // bytes (this machine's by default).
  static constexpr long long AddressTableUnits(long long n, long long width = sizeof(char*)) {
    return (n * width + 7) / 8;
  }
  void HandleDerivatives(bool negate) { HandleDerivativesImpl(negate); }
  // Stores text in a 40-byte field as above; sets inputsChanged when the
  // field differs. Answers inputsChanged.
  bool PackStr(QV_ArgUnit* slot, const char* text);
  // Writes each element's text, from the variables at itemCursor, into its
  // field behind the region's address table.
  void PackStringArray(QV_ArgUnit* region, int dims, const int* sizes);
  // The common finalization, then InitializeCStrings once the buffer exists.
  int FinalizeConstruction(int firstOutputUnit, int units);
  virtual void InitializeCStrings() {}
};

// One equation of a procedure call: output element `element` (from 1).
class HLXEXP_API QV_ProcedureEquationType {
 public:
  QV_ProcedureEquationType(QV_ProcedureType* procedure, int element, int callId, QV_ModelType* owner,
                           const char* stem, int counter, int flag, const char* label);
  QV_ProcedureEquationType(const QV_ProcedureEquationType&) = delete;
  QV_ProcedureEquationType& operator=(const QV_ProcedureEquationType&) = delete;
  virtual ~QV_ProcedureEquationType();
  static void operator delete(void* block);

  QV_ProcedureType* Procedure() const { return m_procedure; }
  int Element() const { return m_element; }
  int CallId() const { return m_callId; }
  int Flag() const { return m_flag; }
  // stem followed by the element label, for example "Proc_flash[1_2]".
  const char* EquationName() const { return m_name; }

 private:
  QV_ProcedureType* m_procedure;
  int m_element;
  int m_callId;
  int m_flag;
  char* m_name = nullptr;
};

// The component list of the routine call in progress, for the procedure
// libraries: the names (through `names`) and their count. The model's
// component list publishes itself around each call (BeginPropertiesCall,
// EndPropertiesCall in parameter.h) and nothing else does; outside such a
// call the count is 0 and the names null. The names stay valid until the
// call ends.
extern "C" HLXEXP_API int HlxProcedureComponents(const char* const** names);

// The host's run mode, for the procedure libraries: 1 steady state (the
// setting until hlx::SetRunMode changes it), 2 dynamic.
inline constexpr int HlxSteadyState = 1, HlxDynamic = 2;
extern "C" HLXEXP_API int HlxRunMode(void);

namespace hlx {
// Sets the run mode (HlxSteadyState or HlxDynamic); false, keeping the
// mode, for any other value.
HLXEXP_API bool SetRunMode(int mode);
// An export of a procedure library, loaded as EnsureCompatibleDLLLoaded
// loads it (for tests and the runner: the stand-in libraries' controls);
// null if there is none.
HLXEXP_API void* ProcedureLibrarySymbol(const char* library, const char* symbol);
HLXEXP_API void SetProcedureLibraryFolder(const char* folder);
HLXEXP_API void SetProcedureController(QV_Controller* controller);
// How many procedure libraries the process has loaded (for tests).
HLXEXP_API int LoadedProcedureLibraries();

// The cause of the last failed procedure call (host rules above).
struct HLXEXP_API ProcedureFailure {
  std::string library;
  std::string routine;  // empty when the library itself failed
  int ifail = 0;        // the routine's failure flag; 0 for a load or a non-finite output
  std::string reason;   // the library's reason, or the host's
  // The call published an empty component list (its model has none).
  bool noComponents = false;
  // All of it as one text: "vpq routine X failed (failure flag 2): reason".
  std::string Text() const;
};
// Null when no call failed since the last ClearProcedureFailure.
HLXEXP_API const ProcedureFailure* LastProcedureFailure();
HLXEXP_API void ClearProcedureFailure();
}  // namespace hlx
