/*
 * Prepares and checks calls to numeric routines that live in shared libraries. A procedure object
 * gets its buffers in FinalizeConstruction, packs its inputs into one argument block, loads its
 * library with EnsureCompatibleDLLLoaded and then looks up the routine, which needs the library
 * that step stored. After the call, CheckIFailAndOutputs judges the failure flag and the outputs.
 * Libraries are found by bare name in one folder and stay loaded in a process-wide map. The last
 * failure's cause and the component list of the call in progress are shared variables too, so
 * calls are meant to run one at a time.
 */
#include "hlxexp/procedure.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "hlxexp/exports.h"
#include "hlxexp/memory.h"
#include "hlxexp/parameter.h"
#include "hlxexp/variable.h"
#include "internal.h"

#if defined(_WIN32)
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

// A null address marks a name that was looked up and not found.
struct DLLFunction {
  void* address = nullptr;
};

namespace {

struct Library {
  void* handle = nullptr;
  int level = 0;
  // Held by pointer so that a DLLFunction keeps its address while the map grows; callers store
  // that address as their handle.
  std::map<std::string, std::unique_ptr<DLLFunction>> routines;
};

std::string g_folder;
// Points into the m_published vector of the component list that published it, and is valid only
// until EndPropertiesCall.
const char* const* g_components = nullptr;
int g_componentCount = 0;
QV_Controller* g_controller = nullptr;
// The size of the component list the call in progress published; -1 when
// it published none.
int g_published = -1;
// The list the call in progress published empty, as "PATH" or
// "PATH (named NAME)"; "" when it published none or one with members.
std::string g_emptyList;

// The last failed call's cause (hlx::LastProcedureFailure).
struct FailureRecord {
  bool set = false;
  hlx::ProcedureFailure failure;
};
FailureRecord& Failure() {
  static FailureRecord record;
  return record;
}
// Records a failure; a record that cannot be made is left as it was.
void RecordFailure(const std::string& library, const char* routine, int ifail, const std::string& reason) noexcept {
  try {
    hlx::ProcedureFailure f;
    f.library = library;
    f.routine = routine != nullptr ? routine : "";
    f.ifail = ifail;
    f.reason = reason;
    // Only 0 means a list was published empty; -1 means the call published none.
    f.noComponents = g_published == 0;
    // An empty list that is not the model's own is named: the call takes
    // another list (a polymer call its POLYNRTL).
    if (f.noComponents && !g_emptyList.empty()) f.reason += " (the call's component list " + g_emptyList + " is empty)";
    // The record is built aside and moved in last, so an exception on the way leaves the previous
    // one whole.
    Failure().failure = std::move(f);
    Failure().set = true;
  } catch (...) {
  }
}

// Entries are never removed, so the Library pointers and routine handles that procedure objects
// keep stay valid while the process runs.
std::map<std::string, std::unique_ptr<Library>>& Libraries() {
  static std::map<std::string, std::unique_ptr<Library>> libraries;
  return libraries;
}

std::string Folded(const std::string& s) {
  std::string out = s;
  // The cast matters: tolower is undefined for a negative char other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Refusing separators, colons and dots keeps the name inside the folder and free of an extension,
// which FindLibraryFile adds itself.
bool BareName(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  for (const char* p = name; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\' || *p == ':' || *p == '.') return false;
  return true;
}

std::string EngineFolder() {
#if defined(_WIN32)
  HMODULE self = nullptr;
  // Finds the module that contains this very function. The unchanged reference count means there
  // is no handle to give back.
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&EngineFolder), &self) == 0)
    return std::string();
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut off, so it is not used.
  if (n == 0 || n >= MAX_PATH) return std::string();
  return std::filesystem::path(path).parent_path().string();
#else
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&EngineFolder), &info) == 0 || info.dli_fname == nullptr)
    return std::string();
  return std::filesystem::path(info.dli_fname).parent_path().string();
#endif
}

// A folder set by SetProcedureLibraryFolder comes first, then the environment variable, then the
// folder of the engine's own module.
std::string Folder() {
  if (!g_folder.empty()) return g_folder;
  if (const char* env = std::getenv("HLXEXP_PROCEDURE_LIBRARIES"); env != nullptr && *env != '\0') return env;
  return EngineFolder();
}

// The file in the folder whose name is the library's file name, ignoring
// case; empty when there is none.
std::string FindLibraryFile(const std::string& name) {
#if defined(_WIN32)
  const std::string wanted = Folded(name + ".dll");
#else
  const std::string wanted = Folded("lib" + name + ".so");
#endif
  // With the error code, a folder that cannot be read ends the search with no match instead of
  // throwing.
  std::error_code ec;
  std::filesystem::directory_iterator it(Folder(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // The file's real spelling is returned, which a case-sensitive file system needs: "Abc" finds
    // libABC.so.
    if (Folded(it->path().filename().string()) == wanted) return it->path().string();
  }
  return std::string();
}

void* OpenLibrary(const std::string& file) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(LoadLibraryA(file.c_str()));
#else
  // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a call; RTLD_LOCAL
  // keeps the library's symbols from being used to resolve those of others.
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void CloseLibrary(void* handle) {
#if defined(_WIN32)
  FreeLibrary(reinterpret_cast<HMODULE>(handle));
#else
  dlclose(handle);
#endif
}

void* Symbol(void* handle, const char* name) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
#else
  return dlsym(handle, name);
#endif
}

// Call it straight after the failure: a later system call may replace the Windows error code, and
// dlerror forgets its text once read.
std::string LoaderError() {
#if defined(_WIN32)
  return "error " + std::to_string(GetLastError());
#else
  const char* text = dlerror();
  return text != nullptr ? text : "";
#endif
}

// A library of the folder, loaded once; null, with *why set, when it cannot
// be loaded or states no level.
Library* Load(const char* name, std::string* why) {
  // "Abc" and "ABC" share one entry. Failed loads are not stored, so the next call tries again.
  const std::string key = Folded(name);
  auto& libraries = Libraries();
  if (auto it = libraries.find(key); it != libraries.end()) return it->second.get();
  const std::string file = FindLibraryFile(name);
  if (file.empty()) {
#if defined(_WIN32)
    *why = "no file " + std::string(name) + ".dll in " + Folder();
#else
    *why = "no file lib" + std::string(name) + ".so in " + Folder();
#endif
    return nullptr;
  }
  // Checked before opening, since the system loader maps the file and may run its start-up code.
  if (std::string damage = hlx::LibraryFileDamage(file); !damage.empty()) {
    *why = "damaged library file " + file + ": " + damage;
    return nullptr;
  }
  void* handle = OpenLibrary(file);
  if (handle == nullptr) {
    *why = "cannot load " + file + ": " + LoaderError();
    // Comes after LoaderError, whose text other system calls could replace.
    hlx::TryMemoryOfFile(file);
    return nullptr;
  }
  using LevelFn = int (*)();
  auto level = reinterpret_cast<LevelFn>(Symbol(handle, "HlxProcedureLibraryLevel"));
  if (level == nullptr) {
    CloseLibrary(handle);
    *why = file + " exports no HlxProcedureLibraryLevel: it is no procedure library";
    return nullptr;
  }
  const int stated = level();
  // A library can decline to be used by stating a negative level.
  if (stated < 0) {
    CloseLibrary(handle);
    *why = file + " refuses to load (level " + std::to_string(stated) + ")";
    return nullptr;
  }
  auto lib = std::make_unique<Library>();
  lib->handle = handle;
  lib->level = stated;
  // The plain pointer is taken before ownership moves into the map; the object itself stays where
  // it is.
  Library* out = lib.get();
  libraries.emplace(key, std::move(lib));
  return out;
}

// n elements from the sizes of `dims` dimensions; -1 on overflow.
long long Elements(int dims, const int* sizes) {
  // No dimensions give 1 element and a zero size gives 0. Testing after every factor keeps the
  // product within long long: 70000 by 70000 is 4900000000, above the int limit, so the answer is
  // -1.
  long long n = 1;
  for (int d = 0; d < dims; ++d) {
    if (sizes[d] < 0) return -1;
    n *= sizes[d];
    if (n > std::numeric_limits<int>::max()) return -1;
  }
  return n;
}

template <class T>
T* Allocate(long long count) {
  // Guards the multiplication by sizeof(T) against wrapping. Blocks come zeroed from MyAllocate
  // and go back through MyFree.
  if (count < 0 || static_cast<unsigned long long>(count) > SIZE_MAX / sizeof(T)) return nullptr;
  void* block = MyAllocate(static_cast<std::size_t>(count) * sizeof(T));
  if (block == nullptr) return nullptr;
  std::memset(block, 0, static_cast<std::size_t>(count) * sizeof(T));
  return static_cast<T*>(block);
}

// NaN differs even from itself, so an input that is NaN marks the inputs changed at every packing.
bool Differs(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

// Packs the values of the n variables at `cursor` (advancing it) into the
// slots from `slots`, each of type T; *changed where one differs.
template <class T>
void PackNumbers(QV_VarParam**& cursor, T* slots, long long n, bool& changed) {
  // A count of -1 from Elements packs nothing and leaves the cursor where it was. Because the
  // cursor is shared, arrays must be packed in the order their items stand in the table.
  for (long long k = 0; k < n; ++k) {
    // A null item still uses up its slot, packed as 0, so the later values keep their places.
    QV_VarParam* v = *cursor++;
    const auto x = static_cast<T>(v != nullptr ? v->NumericValue() : 0.0);
    if (Differs(slots[k], x)) {
      slots[k] = x;
      changed = true;
    }
  }
}

// Packs the texts of the n variables at `cursor` (advancing it) into the
// 40-byte fields that follow one another from `fields`.
template <class Pack>
void PackTexts(QV_VarParam**& cursor, QV_ArgUnit* fields, long long n, Pack pack) {
  char* field = reinterpret_cast<char*>(fields);
  for (long long k = 0; k < n; ++k, field += 40) {
    QV_VarParam* v = *cursor++;
    const std::string text = v != nullptr ? v->ValueText() : std::string();
    pack(reinterpret_cast<QV_ArgUnit*>(field), text.c_str());
  }
}

// Puts text in the 40-byte field at slot, cut to `room` bytes and filled
// with `fill` after it; *changed where the field differs. Answers *changed.
bool PackField(QV_ArgUnit* slot, const char* text, char fill, std::size_t room, bool& changed) {
  // The whole field is built and compared, fill included, so a shorter text leaves nothing of a
  // longer one behind.
  char field[40];
  std::memset(field, fill, sizeof field);
  if (text != nullptr) std::memcpy(field, text, std::min(std::strlen(text), room));
  if (std::memcmp(slot, field, sizeof field) != 0) {
    std::memcpy(slot, field, sizeof field);
    changed = true;
  }
  // This is the running flag of all the inputs, so it can be true because of an earlier field.
  return changed;
}
}  // namespace

void ConstProcValue::Set(const char* text) {
  std::snprintf(m_text, sizeof m_text, "%s", text != nullptr ? text : "");
  // The numbers are read from the stored, possibly shortened text: "12.7" gives 12 and 12.7, and a
  // text that is no number gives 0 for both.
  m_int = std::atoi(m_text);
  m_real = std::atof(m_text);
}
void ConstProcValue::Set(int value) {
  m_int = value;
  m_real = value;
  std::snprintf(m_text, sizeof m_text, "%d", value);
}
void ConstProcValue::Set(double value) {
  m_real = value;
  // Converting a double outside the range of int is undefined, so large values give 0, as does
  // NaN, which fails the comparison.
  m_int = std::fabs(value) < 2e9 ? static_cast<int>(value) : 0;
  // Seventeen digits are enough to read the same double back.
  std::snprintf(m_text, sizeof m_text, "%.17g", value);
}
int ConstProcValue::Integer() const { return m_int; }
double ConstProcValue::Real() const { return m_real; }

QV_Controller::~QV_Controller() = default;
void QV_Controller::VariableChanged(QV_VarParam*) {}

QV_ProcedureType::QV_ProcedureType() = default;

QV_ProcedureType::QV_ProcedureType(const QV_ProcedureType& other) { CopyFrom(other); }

QV_ProcedureType& QV_ProcedureType::operator=(const QV_ProcedureType& other) {
  // Without this test the buffers would be released before they were copied from.
  if (this == &other) return *this;
  ReleaseBuffers();
  MyFree(std::exchange(m_failure, nullptr));
  CopyFrom(other);
  return *this;
}

QV_ProcedureType::~QV_ProcedureType() {
  ReleaseBuffers();
  MyFree(m_failure);
}

// Each pointer is nulled as it is freed, since other methods take a null argBuffer or argItems to
// mean there are no buffers. The cursor points into argItems and has to go with it.
void QV_ProcedureType::ReleaseBuffers() {
  MyFree(std::exchange(argBuffer, nullptr));
  MyFree(std::exchange(argItems, nullptr));
  MyFree(std::exchange(derivWork, nullptr));
  MyFree(std::exchange(derivMatrix, nullptr));
  MyFree(std::exchange(routineReals, nullptr));
  itemCursor = nullptr;
}

namespace {
// A block of its own holding the n elements at `from`; null when `from` is.
template <class T>
T* Duplicate(const T* from, long long n) {
  if (from == nullptr) return nullptr;
  T* block = Allocate<T>(n);
  if (block != nullptr && n > 0) std::memcpy(block, from, static_cast<std::size_t>(n) * sizeof(T));
  return block;
}
}  // namespace

void QV_ProcedureType::CopyFrom(const QV_ProcedureType& other) {
  // The counts are copied first because the duplicates below take their lengths from them. The
  // reference count is left alone: it belongs to each object.
  m_flag = other.m_flag;
  m_mode = other.m_mode;
  m_lastCall = other.m_lastCall;
  m_firstOutputUnit = other.m_firstOutputUnit;
  m_units = other.m_units;
  m_itemCapacity = other.m_itemCapacity;
  m_wantsDerivatives = other.m_wantsDerivatives;
  solverInputCount = other.solverInputCount;
  inputItemCount = other.inputItemCount;
  outputCount = other.outputCount;
  inputValueCount = other.inputValueCount;
  outputItemCount = other.outputItemCount;
  derivCount = other.derivCount;
  routineRealCount = other.routineRealCount;
  routineOption = other.routineOption;
  baseFlag = other.baseFlag;
  inputsChanged = other.inputsChanged;
  // Looked up again at the next call, which loads the library first.
  routineHandle = nullptr;
  m_library = nullptr;
  if (other.m_failure != nullptr) m_failure = Duplicate(other.m_failure, std::strlen(other.m_failure) + 1);
  if (other.argBuffer == nullptr) return;
  argBuffer = Duplicate(other.argBuffer, m_units);
  // Only the table is duplicated; both objects then point to the same variables.
  argItems = Duplicate(other.argItems, m_itemCapacity);
  derivWork = Duplicate(other.derivWork, derivCount);
  derivMatrix = Duplicate(other.derivMatrix, derivCount);
  routineReals = Duplicate(other.routineReals, routineRealCount);
  // A copy that ran short of memory keeps no buffers at all, so a half-copied object cannot be
  // called.
  if (argBuffer == nullptr || (other.argItems != nullptr && argItems == nullptr) ||
      (other.derivWork != nullptr && derivWork == nullptr) || (other.derivMatrix != nullptr && derivMatrix == nullptr) ||
      (other.routineReals != nullptr && routineReals == nullptr)) {
    ReleaseBuffers();
    derivCount = 0;
    m_lastCall = CallNone;
    return;
  }
  // The cursor at the same item of the copy's own table (its start when
  // the source has no table or its cursor stands outside it).
  itemCursor = argItems;
  if (other.itemCursor != nullptr && other.argItems != nullptr) {
    const std::ptrdiff_t cursor = other.itemCursor - other.argItems;
    if (cursor >= 0 && cursor <= m_itemCapacity) itemCursor = argItems + cursor;
  }
}


long QV_ProcedureType::Release() {
  long n = --m_references;
  // The object deletes itself at zero, so it must have been created with new, and the caller must
  // not touch it after an answer of 0.
  if (n == 0) delete this;
  return n;
}

int QV_ProcedureType::Jacobian(double*, int&) { return 0; }
int QV_ProcedureType::Residuals(double*, int&) { return 0; }
int QV_ProcedureType::Precall(bool) { return 0; }
int QV_ProcedureType::Postcall(bool) { return 0; }

QV_VarParam* QV_ProcedureType::OutputVar(int i) const {
  if (argItems == nullptr || i < 0 || i >= outputCount) return nullptr;
  // The table holds the input items first and the outputs after them: with 5 input items, output 0
  // is entry 5.
  return argItems[inputItemCount + i];
}

double QV_ProcedureType::OutputValue(int i) const {
  // NaN rather than 0, so that an absent output cannot pass for a computed one.
  if (argBuffer == nullptr || i < 0 || i >= outputCount) return std::numeric_limits<double>::quiet_NaN();
  return argBuffer[m_firstOutputUnit + i].real;
}

void QV_ProcedureType::SetMode(bool flag, int mode) {
  m_flag = flag;
  m_mode = mode;
}

int QV_ProcedureType::TypeSize(int code) {
  switch (code) {
    case 2:
    case 3: return 4;
    case 4: return 8;
    case 5: return 40;
    // An unlisted code has size 0. The 40 above matches the text fields that PackTexts fills.
    default: return 0;
  }
}

// The item and value counts must be set before this call, since they size the tables. It answers
// 0, or -1 with all buffers released, after which EnsureCompatibleDLLLoaded refuses the call with
// -3.
int QV_ProcedureType::FinalizeConstruction(int firstOutputUnit, int units) {
  ReleaseBuffers();
  m_itemCapacity = 0;
  outputCount = outputItemCount;
  m_firstOutputUnit = firstOutputUnit;
  m_units = units;
  // One derivative for each output and input value: 3 outputs and 4 input values give 12. The
  // product is formed in long long so that one too large for int is seen.
  const long long derivs = static_cast<long long>(outputCount) * inputValueCount;
  // The outputs must lie within the argument block: of 10 units starting at 7, 3 outputs fit and 4
  // do not.
  const bool sane = units > 0 && firstOutputUnit >= 0 && outputCount >= 0 && inputItemCount >= 0 &&
                    inputValueCount >= 0 && firstOutputUnit + static_cast<long long>(outputCount) <= units &&
                    derivs <= std::numeric_limits<int>::max();
  derivCount = sane ? static_cast<int>(derivs) : 0;
  if (!sane) return -1;
  QV_ArgUnit* buffer = Allocate<QV_ArgUnit>(units);
  QV_VarParam** items = Allocate<QV_VarParam*>(static_cast<long long>(inputItemCount) + outputItemCount);
  double* work = Allocate<double>(derivs);
  double* matrix = m_wantsDerivatives ? Allocate<double>(derivs) : nullptr;
  // Nothing is kept unless every block was obtained.
  if (buffer == nullptr || items == nullptr || work == nullptr || (m_wantsDerivatives && matrix == nullptr)) {
    MyFree(buffer);
    MyFree(items);
    MyFree(work);
    MyFree(matrix);
    derivCount = 0;
    return -1;
  }
  argBuffer = buffer;
  argItems = items;
  m_itemCapacity = inputItemCount + outputItemCount;
  itemCursor = items;
  derivWork = work;
  derivMatrix = matrix;
  return 0;
}

// Works in two steps. A call with false asks for the matrix and must come before
// FinalizeConstruction, which allocates it only then. A call with true, after the routine has
// filled derivWork, writes the negated derivatives into the matrix, and does nothing when there is
// none.
void QV_ProcedureType::HandleDerivativesImpl(bool negate) {
  if (!negate) {
    m_wantsDerivatives = true;
    return;
  }
  if (derivMatrix == nullptr || derivWork == nullptr) return;
  for (int k = 0; k < derivCount; ++k) derivMatrix[k] = -derivWork[k];
}

void QV_ProcedureType::PackIntegerArray(QV_ArgUnit* region, int dims, const int* sizes) {
  // Integers lie four bytes apart in the region, not one to a unit.
  PackNumbers(itemCursor, reinterpret_cast<std::int32_t*>(region), Elements(dims, sizes), inputsChanged);
}

void QV_ProcedureType::PackRealArray(QV_ArgUnit* region, int dims, const int* sizes) {
  PackNumbers(itemCursor, &region->real, Elements(dims, sizes), inputsChanged);
}

// Blank filled with no terminator, so all 40 bytes can hold text. The C form below stops at 39 and
// fills with zeros, so its field always ends in one.
bool QV_ProcedureType_F::PackStr(QV_ArgUnit* slot, const char* text) {
  return PackField(slot, text, ' ', 40, inputsChanged);
}

void QV_ProcedureType_F::PackStringArray(QV_ArgUnit* region, int dims, const int* sizes) {
  PackTexts(itemCursor, region, Elements(dims, sizes),
            [this](QV_ArgUnit* field, const char* text) { PackStr(field, text); });
}

bool QV_ProcedureType_C::PackStr(QV_ArgUnit* slot, const char* text) {
  return PackField(slot, text, '\0', 39, inputsChanged);
}

void QV_ProcedureType_C::PackStringArray(QV_ArgUnit* region, int dims, const int* sizes) {
  const long long n = Elements(dims, sizes);
  // The texts start after AddressTableUnits(n) units of the region. A failed count asks for a
  // table of 0 and then packs nothing.
  PackTexts(itemCursor, region + AddressTableUnits(n < 0 ? 0 : n), n,
            [this](QV_ArgUnit* field, const char* text) { PackStr(field, text); });
}

int QV_ProcedureType_C::FinalizeConstruction(int firstOutputUnit, int units) {
  const int r = QV_ProcedureType::FinalizeConstruction(firstOutputUnit, units);
  // Only after success, when there is an argument block to work on.
  if (r == 0) InitializeCStrings();
  return r;
}

// Answers 0, -1 when the library cannot be had, -2 when its level is too low and -3 without an
// argument buffer. It clears what the previous call published, so it must run before
// BeginPropertiesCall.
int QV_ProcedureType::EnsureCompatibleDLLLoaded(int level) {
  g_published = -1;
  g_emptyList.clear();
  const char* name = DLLName();
  const std::string library = name != nullptr ? name : "";
  if (argBuffer == nullptr) {
    m_lastCall = CallNone;
    RecordFailure(library, ProcedureName(), 0, "the procedure object has no argument buffer");
    return -3;
  }
  if (!BareName(name)) {
    m_lastCall = CallNone;
    RecordFailure(library, ProcedureName(), 0, "the library's name is no bare name");
    return -1;
  }
  std::string why;
  Library* lib = Load(name, &why);
  if (lib == nullptr) {
    m_lastCall = CallNone;
    // No routine is named here, which makes ProcedureFailure::Text say that the library cannot be
    // loaded.
    RecordFailure(library, nullptr, 0, why);
    return -1;
  }
  if (lib->level < level) {
    m_lastCall = CallNone;
    RecordFailure(library, ProcedureName(), 0,
                  "the library's level " + std::to_string(lib->level) + " is below the level " +
                      std::to_string(level) + " the call needs");
    return -2;
  }
  m_library = lib;
  return 0;
}

namespace {
void* Resolve(void* library, const char* name, DLLFunction*& handle) {
  // The caller's handle is the fast path; after that comes the library's own table, filled on the
  // first request for a name.
  if (handle != nullptr) return handle->address;
  auto* lib = static_cast<Library*>(library);
  if (lib == nullptr || name == nullptr) return nullptr;
  auto& slot = lib->routines[name];
  if (!slot) {
    slot = std::make_unique<DLLFunction>();
    slot->address = Symbol(lib->handle, name);
  }
  // The table remembers that a name was not found, but the handle stays null, so each later
  // attempt reports the failure again.
  if (slot->address == nullptr) return nullptr;
  handle = slot.get();
  return handle->address;
}
}  // namespace

QV_ProcRoutine QV_ProcedureType::GetProcedureAddress(DLLFunction*& handle) {
  auto f = reinterpret_cast<QV_ProcRoutine>(Resolve(m_library, ProcedureName(), handle));
  if (f == nullptr) {
    m_lastCall = CallNone;
    RecordFailure(DLLName() != nullptr ? DLLName() : "", ProcedureName(), 0, "the library exports no such routine");
  }
  return f;
}

QV_ProcRoutine13 QV_ProcedureType::GetProcedure13Address(DLLFunction*& handle) {
  auto f = reinterpret_cast<QV_ProcRoutine13>(Resolve(m_library, ProcedureName(), handle));
  if (f == nullptr) {
    m_lastCall = CallNone;
    RecordFailure(DLLName() != nullptr ? DLLName() : "", ProcedureName(), 0, "the library exports no such routine");
  }
  return f;
}

int QV_ProcedureType::CheckIFailAndOutputs(int ifail, int callType, bool flag) {
  // Stays -1 when the outputs were not examined, becomes 0 when all are finite, and otherwise is
  // the position of the first bad one counted from 1: a NaN in the third output gives 3.
  int bad = -1;
  if (ifail == 0 && argBuffer != nullptr) {
    bad = 0;
    for (int j = 0; j < outputCount; ++j)
      if (!std::isfinite(argBuffer[m_firstOutputUnit + j].real)) {
        bad = j + 1;
        break;
      }
  }
  if (ifail == 0 && bad == 0) {
    m_lastCall = callType;
    return 0;
  }
  m_lastCall = CallNone;
  {
    auto* lib = static_cast<Library*>(m_library);
    std::string reason;
    if (ifail == 0) {
      reason = "non-finite output " + std::to_string(bad);
    } else if (lib != nullptr) {
      using ReasonFn = const char* (*)();
      // The reason function is optional in a library; without it the recorded reason is empty and
      // Text supplies general wording.
      if (auto why = reinterpret_cast<ReasonFn>(Symbol(lib->handle, "HlxProcLibLastFailure")); why != nullptr)
        reason = why() != nullptr ? why() : "";
    }
    RecordFailure(DLLName() != nullptr ? DLLName() : "", ProcedureName(), ifail, reason);
  }
  // The caller decides whether the object also keeps a message of its own. It replaces the
  // previous one, is cut to 159 characters, and is null if memory runs out.
  if (flag) {
    char text[160];
    if (ifail != 0)
      std::snprintf(text, sizeof text, "%s failed (failure flag %d)", ProcedureName(), ifail);
    else
      std::snprintf(text, sizeof text, "%s returned a non-finite output %d", ProcedureName(), bad);
    MyFree(m_failure);
    m_failure = static_cast<char*>(MyAllocate(std::strlen(text) + 1));
    if (m_failure != nullptr) std::memcpy(m_failure, text, std::strlen(text) + 1);
  }
  return -1;
}


QV_Controller* QV_ProcedureType::UpdateController() { return g_controller; }

QV_ProcedureEquationType::QV_ProcedureEquationType(QV_ProcedureType* procedure, int element, int callId,
                                                   QV_ModelType*, const char* stem, int, int flag,
                                                   const char* label)
    : m_procedure(procedure), m_element(element), m_callId(callId), m_flag(flag) {
  // A null stem or label counts as empty. The copies below are skipped for zero lengths because
  // memcpy must not be given a null pointer.
  const std::size_t a = stem != nullptr ? std::strlen(stem) : 0;
  const std::size_t b = label != nullptr ? std::strlen(label) : 0;
  m_name = static_cast<char*>(MyAllocate(a + b + 1));
  if (m_name != nullptr) {
    if (a != 0) std::memcpy(m_name, stem, a);
    if (b != 0) std::memcpy(m_name + a, label, b);
    m_name[a + b] = '\0';
  }
}

QV_ProcedureEquationType::~QV_ProcedureEquationType() { MyFree(m_name); }

// Storage goes back through MyFree, so it must have come from the matching allocator.
void QV_ProcedureEquationType::operator delete(void* block) { MyFree(block); }

namespace {
int g_runMode = HlxSteadyState;
}  // namespace

extern "C" int HlxRunMode(void) { return g_runMode; }

// The names stay valid only between BeginPropertiesCall and EndPropertiesCall. A caller that wants
// just the count may pass null.
extern "C" int HlxProcedureComponents(const char* const** names) {
  if (names != nullptr) *names = g_components;
  return g_componentCount;
}

namespace hlx {
// session.h (whose Library this file's own would hide).
HLXEXP_API void NoteComponentListUsed();
}  // namespace hlx

void QV_COMPONENTLISTNAME::BeginPropertiesCall() {
  hlx::NoteComponentListUsed();
  // Cleared first, so that the early return after an exception leaves no list of a former call in
  // place.
  g_components = nullptr;
  g_componentCount = 0;
  const XJValue& members = v();
  const int n = members.SetSize();
  g_published = n > 0 ? n : 0;
  try {
    g_emptyList.clear();
    if (n <= 0 && Owner() != nullptr) {
      // Its path below the top model.
      for (const QV_Containable* o = this; o != nullptr && o->Owner() != nullptr; o = o->Owner())
        g_emptyList = g_emptyList.empty() ? std::string(o->Name()) : std::string(o->Name()) + "." + g_emptyList;
      if (*ListName() != '\0') g_emptyList += std::string(" (named ") + ListName() + ")";
    }
    m_published.clear();
    // Reserving inside the try means the push_back calls after it need no memory and cannot throw.
    m_published.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  } catch (...) {
    return;  // nothing published
  }
  // Pointers to the member texts are stored, not copies, so the list must not be reassigned until
  // EndPropertiesCall.
  for (int i = 0; i < n; ++i) m_published.push_back(members.String(i));
  if (n <= 0) return;
  g_components = m_published.data();
  g_componentCount = n;
}

// g_published and g_emptyList are left as they are, because a failure recorded after this still
// reads them.
void QV_COMPONENTLISTNAME::EndPropertiesCall() {
  g_components = nullptr;
  g_componentCount = 0;
}

namespace hlx {
void* ProcedureLibrarySymbol(const char* library, const char* symbol) {
  if (!BareName(library) || symbol == nullptr) return nullptr;
  std::string why;
  Library* lib = Load(library, &why);
  // Null can mean that the library did not load or that it lacks the symbol; the reason is
  // dropped.
  return lib != nullptr ? Symbol(lib->handle, symbol) : nullptr;
}
// Null or empty goes back to the environment variable or the engine's folder. Libraries already
// loaded are not looked up again, so a new folder does not affect them.
void SetProcedureLibraryFolder(const char* folder) { g_folder = folder != nullptr ? folder : ""; }
void SetProcedureController(QV_Controller* controller) { g_controller = controller; }
int LoadedProcedureLibraries() { return static_cast<int>(Libraries().size()); }

std::string ProcedureFailure::Text() const {
  // An empty routine marks a failure to load. Otherwise library "A" with routine "R" and flag 2
  // reads "A routine R failed (failure flag 2)", followed by the reason or the general wording.
  std::string text = routine.empty() ? "procedure library " + library + " cannot be loaded"
                                     : library + " routine " + routine + " failed";
  if (ifail != 0) text += " (failure flag " + std::to_string(ifail) + ")";
  if (!reason.empty())
    text += ": " + reason;
  else if (ifail != 0 && !routine.empty())
    // A routine that gave no reason: what its flag means, and what to try.
    text += std::string(": the routine gave no reason; ") +
            (ifail == 2 ? "the call does not fit it (its component list, sizes or options)"
                        : "it could not compute its outputs from its inputs") +
            " (check the values given to the model's state and composition)";
  return text;
}
// Points to the one shared record, whose contents the next failure overwrites.
const ProcedureFailure* LastProcedureFailure() { return Failure().set ? &Failure().failure : nullptr; }
void ClearProcedureFailure() { Failure().set = false; }
bool SetRunMode(int mode) {
  // An unknown mode is refused and the current one stays.
  if (mode != HlxSteadyState && mode != HlxDynamic) return false;
  g_runMode = mode;
  return true;
}
}  // namespace hlx
