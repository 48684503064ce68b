// The stand-in host's procedure services: loading procedure libraries,
// resolving routines, judging calls, sizing procedure objects, packing, and
// the registry through which models find their calls again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "hlxexp/memory.h"
#include "hlxexp/model.h"
#include "hlxexp/parameter.h"
#include "hlxexp/procedure.h"
#include "types/variables/variable_types.h"

namespace {

// The file name of a procedure library as the host looks for it.
std::string LibraryFile(const std::string& name) {
#if defined(_WIN32)
  return name + ".dll";
#else
  // QVPropMod becomes libQVPropMod.so here. Callers pass the bare name, so a name that already has
  // its suffix, such as "vpq.so", is not found.
  return "lib" + name + ".so";
#endif
}

void SetEnv(const char* name, const char* value) {
#if defined(_WIN32)
  _putenv_s(name, value);
#else
  // An empty value removes the variable, as _putenv_s does on Windows, so SetEnv(name, "") means
  // "not set" on both platforms.
  if (*value == '\0')
    unsetenv(name);
  else
    setenv(name, value, 1);
#endif
}

// A procedure object over any routine of any library.
class Probe : public QV_ProcedureType_F {
 public:
  Probe(std::string routine, std::string library) : m_routine(std::move(routine)), m_library(std::move(library)) {}
  // The pointer is into m_routine, so it holds as long as the object lives and the string is not
  // changed.
  const char* ProcedureName() const override { return m_routine.c_str(); }
  const char* DLLName() const override { return m_library.c_str(); }

 private:
  std::string m_routine, m_library;
};

// Procedure objects live in host memory, as a model library makes them.
Probe* NewProbe(const char* routine = "XJ55IF_gpi2fe", const char* library = "vpq") {
  // The block comes from the host's allocator and the object is built in place, so tests let it go
  // with Release() rather than delete. A failed allocation gives null.
  void* block = MyAllocate(sizeof(Probe));
  return block != nullptr ? new (block) Probe(routine, library) : nullptr;
}

// The two-phase flash layout over nc components: T, P, Z[nc] in; Y[nc],
// X[nc], VF, HV, HL out.
struct FlashLayout {
  // Writes the item counts into the probe, so it must run before FinalizeConstruction. With nc = 3
  // there are 5 inputs and 9 outputs.
  explicit FlashLayout(Probe& p, int nc) : n(nc) {
    p.inputItemCount = p.inputValueCount = 2 + nc;
    p.outputItemCount = 3 + 2 * nc;
    dims = {nc, nc, nc};
    in = {1, 2, 3};
    // Positions count from 1. For nc = 3 they are 6, 9, 12, 13 and 14: Y in units 6 to 8, X in 9
    // to 11, then VF, HV and HL.
    out = {3 + nc, 3 + 2 * nc, 3 + 3 * nc, 4 + 3 * nc, 5 + 3 * nc};
  }
  int Units() const { return 5 + 3 * n; }
  // Counted from 0, unlike the positions in out: with n = 3 this is 5, the same unit that out[0]
  // calls 6.
  int FirstOutput() const { return 2 + n; }
  int n;
  std::vector<int> dims, in, out;
};

class ProcedureHost : public ::testing::Test {
 protected:
  // Set before each test, because one test points the host at a folder of its own and a later one
  // must not inherit that.
  void SetUp() override { hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER); }
};

TEST_F(ProcedureHost, LoadsLibrariesByBareNameIgnoringCaseAndChecksTheLevel) {
  // The expected codes: 0 loaded, -1 no such procedure library, -2 a library found whose level is
  // too low. vpq passes at levels 1, 2 and 4 and is refused at 5.
  struct Case {
    const char* library;
    int level;
    int expected;
  } cases[] = {
      {"vpq", 2, 0},      {"VPQ", 4, 0},         {"Vpq", 1, 0},    {"vpq", 5, -2},
      {"nosuch", 2, -1},  {"../platform/vpq", 2, -1}, {"", 2, -1},  {"vpq.so", 2, -1},
      {"hlxexp", 2, -1},  // a library that states no level is no procedure library
      {"Brindle", 2, 0},  {"brindle", 4, 0},
      {"Brindle220_1", 2, -1},  // the model library is no procedure library
  };
  for (const Case& c : cases) {
    Probe* p = NewProbe("XJ55IF_gpi2fe", c.library);
    ASSERT_NE(p, nullptr);
    p->outputItemCount = 1;
    // An object without a buffer answers -3 whatever its library, so the buffer has to exist
    // before the load codes can be compared.
    ASSERT_EQ(p->FinalizeConstruction(0, 1), 0);
    EXPECT_EQ(p->EnsureCompatibleDLLLoaded(c.level), c.expected) << c.library << " level " << c.level;
    p->Release();
  }
  // Counted after the loop has loaded vpq under other spellings, so a further spelling must leave
  // the number as it is.
  const int loaded = hlx::LoadedProcedureLibraries();
  Probe* again = NewProbe("XJ55IF_gpi2fe", "vPQ");
  again->outputItemCount = 1;
  ASSERT_EQ(again->FinalizeConstruction(0, 1), 0);
  EXPECT_EQ(again->EnsureCompatibleDLLLoaded(2), 0);
  EXPECT_EQ(hlx::LoadedProcedureLibraries(), loaded) << "one library whatever the case of its name";
  again->Release();
  // "Brindle" is the procedure library, never the model library of that name.
  EXPECT_NE(hlx::ProcedureLibrarySymbol("Brindle", "XJ55IF_spnormz"), nullptr);
  EXPECT_EQ(hlx::ProcedureLibrarySymbol("Brindle", "KHInitialize"), nullptr);
  // Equal addresses show that both spellings reach one loaded library, not two instances of it.
  EXPECT_EQ(hlx::ProcedureLibrarySymbol("Brindle", "HlxProcedureLibraryLevel"),
            hlx::ProcedureLibrarySymbol("brindle", "HlxProcedureLibraryLevel"));
}

TEST_F(ProcedureHost, AComponentListPublishesItsMembersForTheCallOnly) {
  QV_COMPONENTLISTNAME list;
  // A double quote ends each name, the last one included, so this text holds three members.
  QV_StrSetValue members("WATER\"METHANOL\"ETHANOL\"");
  QV_Value value(members, 1);
  ASSERT_EQ(list.Assign(&value), QV_ASSIGNED);
  const char* const* names = nullptr;
  // Assigning the list publishes nothing by itself; the names appear between BeginPropertiesCall
  // and EndPropertiesCall.
  EXPECT_EQ(HlxProcedureComponents(&names), 0);
  list.BeginPropertiesCall();
  ASSERT_EQ(HlxProcedureComponents(&names), 3);
  EXPECT_EQ(std::vector<std::string>(names, names + 3), (std::vector<std::string>{"WATER", "METHANOL", "ETHANOL"}));
  list.EndPropertiesCall();
  EXPECT_EQ(HlxProcedureComponents(&names), 0);
  EXPECT_EQ(names, nullptr);

  QV_COMPONENTLISTNAME empty;
  empty.BeginPropertiesCall();
  EXPECT_EQ(HlxProcedureComponents(&names), 0);
  empty.EndPropertiesCall();
}

// The host keeps a library once it has loaded it, and any test of the
// process may have loaded QVPropMod already: the refusal is asked of a copy
// under a name of its own, in a folder of its own, new on every run.
TEST_F(ProcedureHost, ALibraryThatRefusesIsAskedAgainLater) {
  namespace fs = std::filesystem;
  // The counter gives a new name when the test is repeated in one process, and the process id
  // keeps parallel runs apart. A name used before could already be loaded and would not be asked
  // again.
  static int copies = 0;
  const std::string name = "qvpropmod_copy" + std::to_string(++copies);
  const fs::path folder = fs::temp_directory_path() / ("brindle-proclib-" + std::to_string(getpid()) + "-" + name);
  fs::create_directories(folder);
  fs::copy_file(fs::path(PROCEDURE_LIBRARY_FOLDER) / LibraryFile("QVPropMod"), folder / LibraryFile(name),
                fs::copy_options::overwrite_existing);
  hlx::SetProcedureLibraryFolder(folder.string().c_str());
  const int loaded = hlx::LoadedProcedureLibraries();

  Probe* p = NewProbe("anything", name.c_str());
  p->outputItemCount = 1;
  // The checks from here on are EXPECT, not ASSERT, so that a failure still reaches the lines that
  // clear the variable and restore the folder.
  EXPECT_EQ(p->FinalizeConstruction(0, 1), 0);
  // The variable names QVPropMod, not the name the file was copied to, and the copy still refuses.
  SetEnv("BRINDLE_PROCLIB_REFUSE", "QVPropMod");
  EXPECT_EQ(p->EnsureCompatibleDLLLoaded(1), -1);
  EXPECT_EQ(hlx::LoadedProcedureLibraries(), loaded) << "a refusing library is not kept";
  SetEnv("BRINDLE_PROCLIB_REFUSE", "");
  // The same object asks again: the earlier refusal is remembered neither by the object nor by the
  // host.
  EXPECT_EQ(p->EnsureCompatibleDLLLoaded(1), 0);
  EXPECT_EQ(hlx::LoadedProcedureLibraries(), loaded + 1);
  p->Release();

  hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
  std::error_code ignored;  // a loaded library cannot be removed everywhere
  fs::remove_all(folder, ignored);
}

TEST_F(ProcedureHost, AnObjectWithoutBufferNeverLoads) {
  Probe* p = NewProbe();
  // The probe's default library, vpq, does load for other tests, so -3 comes from the missing
  // buffer alone.
  EXPECT_EQ(p->EnsureCompatibleDLLLoaded(2), -3);
  p->Release();
}

TEST_F(ProcedureHost, ResolvesRoutinesByTheirExactName) {
  Probe* p = NewProbe("XJ55IF_gpi2fe");
  // Differs from the routine's name in case only. Library names ignore case, routine names do not.
  Probe* q = NewProbe("xj55if_gpi2fe");
  for (Probe* o : {p, q}) {
    o->outputItemCount = 1;
    ASSERT_EQ(o->FinalizeConstruction(0, 1), 0);
    ASSERT_EQ(o->EnsureCompatibleDLLLoaded(2), 0);
  }
  EXPECT_NE(p->GetProcedureAddress(p->routineHandle), nullptr);
  EXPECT_NE(p->routineHandle, nullptr);
  // Puts a success on record first; without it the check for CallNone below could not tell a
  // cleared record from one never written.
  ASSERT_EQ(q->CheckIFailAndOutputs(0, CallValues, false), 0);
  EXPECT_EQ(q->GetProcedureAddress(q->routineHandle), nullptr);
  EXPECT_TRUE(q->LastCall(CallNone)) << "a missing routine clears the last-call record";
  p->Release();
  q->Release();
}

TEST_F(ProcedureHost, OnlySuccessfulCallsAreRecorded) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int ifail;
    double output;
    int expected;
  } cases[] = {{0, 1.5, 0}, {1, 1.5, -1}, {-3, 1.5, -1}, {0, std::nan(""), -1}, {0, inf, -1}, {0, -inf, -1}};
  for (const Case& c : cases) {
    Probe* p = NewProbe();
    p->inputItemCount = p->inputValueCount = 1;
    p->outputItemCount = 2;
    // Unit 0 is the input and units 1 and 2 the outputs. The tested value goes into unit 2, so the
    // check has to look beyond the first output.
    ASSERT_EQ(p->FinalizeConstruction(1, 3), 0);
    p->argBuffer[2].real = 1.0;
    // An earlier success of another kind is recorded first, so that a failure which merely left
    // the record alone would show up as CallDerivatives.
    ASSERT_EQ(p->CheckIFailAndOutputs(0, CallDerivatives, false), 0);
    p->argBuffer[2].real = c.output;
    EXPECT_EQ(p->CheckIFailAndOutputs(c.ifail, CallValues, true), c.expected);
    EXPECT_EQ(p->LastCall(CallValues), c.expected == 0);
    EXPECT_EQ(p->LastCall(CallNone), c.expected != 0);
    EXPECT_FALSE(p->LastCall(CallDerivatives)) << "a failure never leaves an earlier success on record";
    EXPECT_EQ(std::string(p->LastFailure()).empty(), c.expected == 0);
    p->Release();
  }
}

TEST_F(ProcedureHost, FinalizationSizesTheObjectOrLeavesItUnusable) {
  Probe* p = NewProbe();
  FlashLayout f(*p, 3);
  p->HandleDerivatives(false);
  ASSERT_EQ(p->FinalizeConstruction(f.FirstOutput(), f.Units()), 0);
  EXPECT_EQ(p->outputCount, 9);
  // One derivative for each output and input value: 9 outputs by 2 + 3 inputs, 45 in all.
  EXPECT_EQ(p->derivCount, 9 * 5);
  EXPECT_NE(p->derivMatrix, nullptr);
  EXPECT_NE(p->derivWork, nullptr);
  EXPECT_EQ(p->itemCursor, p->argItems);
  p->Release();

  // Each allocation of the finalization fails in turn: no buffer, no leak.
  for (long k = 1; k <= 4; ++k) {
    // Taken before the probe is made, so the comparison at the end covers the object itself as
    // well as what its finalization had allocated before the failure.
    const long live = hlx::LiveAllocations();
    Probe* q = NewProbe();
    FlashLayout g(*q, 3);
    q->HandleDerivatives(false);
    // Armed after the probe exists, so k counts the finalization's allocations only. It is
    // disarmed right after, before anything else allocates.
    hlx::FailAllocationAfter(k);
    EXPECT_EQ(q->FinalizeConstruction(g.FirstOutput(), g.Units()), -1) << "allocation " << k;
    hlx::FailAllocationAfter(0);
    EXPECT_EQ(q->argBuffer, nullptr);
    EXPECT_EQ(q->EnsureCompatibleDLLLoaded(2), -3);
    q->Release();
    EXPECT_EQ(hlx::LiveAllocations(), live);
  }

  // Counts that overflow, or outputs outside the buffer, are refused.
  Probe* r = NewProbe();
  // The outputs fit the buffer here, so it is the product that is refused: 2^20 outputs by 2^20
  // inputs is 2^40, beyond a 32-bit int.
  r->outputItemCount = 1 << 20;
  r->inputValueCount = 1 << 20;
  EXPECT_EQ(r->FinalizeConstruction(0, (1 << 20) + 1), -1);
  r->outputItemCount = 4;
  r->inputValueCount = 1;
  // Four outputs from unit 1 on would need units 1 to 4, but a buffer of 4 units ends at unit 3.
  EXPECT_EQ(r->FinalizeConstruction(1, 4), -1);
  r->Release();
}

TEST_F(ProcedureHost, PackingMarksOnlyChangedValues) {
  Probe* p = NewProbe();
  p->inputItemCount = p->inputValueCount = 2;
  p->outputItemCount = 1;
  // Units 0 and 1 take the two reals, 2 to 6 the 40-character text (five units of 8 bytes), and 7
  // the output.
  ASSERT_EQ(p->FinalizeConstruction(7, 8), 0);
  QV_NOTYPE a(true), b(true);
  p->argItems[0] = &a;
  p->argItems[1] = &b;
  a.SetValue(2.0);
  b.SetValue(3.0);
  const int size = 2;
  // Packing raises the flag but does not lower it, and moves the cursor past the items it read, so
  // both are reset before each round.
  auto pack = [&] {
    p->inputsChanged = false;
    p->itemCursor = p->argItems;
    p->PackRealArray(p->argBuffer, 1, &size);
    return p->inputsChanged;
  };
  EXPECT_TRUE(pack());
  EXPECT_EQ(p->argBuffer[1].real, 3.0);
  EXPECT_FALSE(pack()) << "equal values leave the flag";
  // NaN compares unequal to itself, so packing the same NaN twice reports a change both times.
  // Routines are then not skipped on such input.
  b.SetValue(std::nan(""));
  EXPECT_TRUE(pack());
  EXPECT_TRUE(pack()) << "a NaN always counts as changed";

  // Strings: blank-padded 40-character fields, longer texts cut.
  p->inputsChanged = false;
  EXPECT_TRUE(p->PackStr(p->argBuffer + 2, "ABC"));
  EXPECT_EQ(std::string(p->argBuffer[2].text, 8), "ABC     ");
  p->inputsChanged = false;
  EXPECT_FALSE(p->PackStr(p->argBuffer + 2, "ABC"));
  const std::string longer(50, 'x');
  EXPECT_TRUE(p->PackStr(p->argBuffer + 2, longer.c_str()));
  // The text runs across five units, so it is read through a plain character pointer rather than
  // the text member of one unit.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p->argBuffer + 2), 40), std::string(40, 'x'));
  EXPECT_EQ(p->argBuffer[7].real, 0.0) << "the field ends within its five units";
  p->Release();
}

// A procedure object of the C convention that records each time the host
// asks it to fill its address tables, and the buffer it had then.
class CProbe : public QV_ProcedureType_C {
 public:
  const char* ProcedureName() const override { return "spkestrel"; }
  const char* DLLName() const override { return "Kestrelif"; }
  void InitializeCStrings() override { buffers.push_back(argBuffer); }
  // Earlier entries may point to buffers already replaced; compare them, but do not read through
  // them.
  std::vector<const QV_ArgUnit*> buffers;
};

TEST_F(ProcedureHost, AddressTablesTakeOnePointerOfTheMachinePerElement) {
  struct Case {
    long long n, units4, units8;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 2}, {3, 2, 3}, {5, 3, 5}};
  // The table's bytes rounded up to whole units of 8: three 4-byte pointers take 12 bytes, so 2
  // units, while three 8-byte pointers take 3.
  for (const Case& c : cases) {
    EXPECT_EQ(QV_ProcedureType_C::AddressTableUnits(c.n, 4), c.units4) << c.n << " elements, 32-bit";
    EXPECT_EQ(QV_ProcedureType_C::AddressTableUnits(c.n, 8), c.units8) << c.n << " elements, 64-bit";
    EXPECT_EQ(QV_ProcedureType_C::AddressTableUnits(c.n), sizeof(void*) == 8 ? c.units8 : c.units4)
        << "this machine's pointers";
  }
  EXPECT_FALSE(QV_ProcedureType_C::IsFortran());
  EXPECT_EQ(QV_ProcedureType_C::LanguageBaseIndex(), 0);
}

TEST_F(ProcedureHost, CTextsAreTerminatedWithinTheirFieldAndArraysFollowTheirTable) {
  CProbe p;
  p.inputItemCount = p.inputValueCount = 3;
  p.outputItemCount = 1;
  // Room for three texts behind their table: with 8-byte pointers 3 units of table and 3 times 5
  // of text make 18, below the output at unit 20.
  ASSERT_EQ(p.FinalizeConstruction(20, 21), 0);
  const std::string longer(50, 'x');
  struct Case {
    const char* text;
    std::string field;  // the 40 bytes
  } cases[] = {
      {"ABC", "ABC" + std::string(37, '\0')},
      {"", std::string(40, '\0')},
      {nullptr, std::string(40, '\0')},
      {longer.c_str(), std::string(39, 'x') + '\0'},
  };
  for (const Case& c : cases) {
    // A pattern no case writes: even an empty or null text then counts as a change, leftover bytes
    // in the field show up, and unit 5 reveals a write past units 0 to 4.
    std::memset(p.argBuffer, 0x55, 6 * sizeof(QV_ArgUnit));
    p.inputsChanged = false;
    EXPECT_TRUE(p.PackStr(p.argBuffer, c.text));
    EXPECT_EQ(std::string(p.argBuffer[0].text, 40), c.field) << (c.text != nullptr ? c.text : "(null)");
    EXPECT_EQ(p.argBuffer[5].integer[0], 0x55555555) << "the field ends within its five units";
    p.inputsChanged = false;
    EXPECT_FALSE(p.PackStr(p.argBuffer, c.text)) << "an unchanged text";
  }

  // Three elements: the fields start at the first unit after the table.
  struct Text : QV_VarParam {
    explicit Text(std::string t) : text(std::move(t)) {}
    std::string ValueText() const override { return text; }
    std::string text;
  } a("A1"), b("B22"), c("C333");
  p.argItems[0] = &a;
  p.argItems[1] = &b;
  p.argItems[2] = &c;
  p.itemCursor = p.argItems;
  // Cleared so that the table units can be checked for zero after packing, which shows that
  // PackStringArray wrote behind them only.
  std::memset(p.argBuffer, 0, 21 * sizeof(QV_ArgUnit));
  const int three = 3;
  p.PackStringArray(p.argBuffer, 1, &three);
  EXPECT_EQ(p.itemCursor, p.argItems + 3);
  // With 8-byte pointers the table takes units 0 to 2, so the fields start at units 3, 8 and 13,
  // 40 bytes apart.
  const char* fields = p.argBuffer[QV_ProcedureType_C::AddressTableUnits(3)].text;
  EXPECT_STREQ(fields, "A1");
  EXPECT_STREQ(fields + 40, "B22");
  EXPECT_STREQ(fields + 80, "C333");
  for (long long u = 0; u < QV_ProcedureType_C::AddressTableUnits(3); ++u)
    EXPECT_EQ(p.argBuffer[u].real, 0.0) << "the table is the declaration's to fill";
}

TEST_F(ProcedureHost, TheCConventionFillsItsTablesWheneverItMakesABuffer) {
  const long live = hlx::LiveAllocations();
  {
    // The inner block ends the probe's life before the live allocations are compared.
    CProbe p;
    p.outputItemCount = 1;
    ASSERT_EQ(p.FinalizeConstruction(0, 1), 0);
    ASSERT_EQ(p.FinalizeConstruction(1, 2), 0);
    ASSERT_EQ(p.buffers.size(), 2u) << "once per buffer made";
    EXPECT_EQ(p.buffers.back(), p.argBuffer) << "with the buffer in place";
    EXPECT_NE(p.buffers.front(), nullptr);
    // The very first allocation of the third finalization fails, so no buffer is made and
    // InitializeCStrings must not be called.
    hlx::FailAllocationAfter(1);
    EXPECT_EQ(p.FinalizeConstruction(0, 1), -1);
    hlx::FailAllocationAfter(0);
    EXPECT_EQ(p.buffers.size(), 2u) << "not without a buffer";
  }
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

// Calls the flash routine through the host's address with the layout above.
struct FlashCall {
  // Relies on p being declared before f: members are initialized in declaration order, and the
  // layout writes its counts into *p.
  FlashCall() : p(NewProbe()), f(*p, 2) {
    EXPECT_EQ(p->FinalizeConstruction(f.FirstOutput(), f.Units()), 0);
    QV_Value names(QV_StrSetValue("METHANOL\"WATER\""), 1);
    list.Assign(&names);
  }
  ~FlashCall() { p->Release(); }
  int Run(double t, double pr, std::vector<double> z, int type) {
    // The failure flag starts at 1, so a routine that returned without setting it would count as
    // failed.
    int ifail = 1, option = 0, nreal = 0, nout = p->outputItemCount, nin = p->inputValueCount;
    double* in = &p->argBuffer[0].real;
    in[0] = t;
    in[1] = pr;
    for (int i = 0; i < f.n; ++i) in[2 + i] = z[static_cast<std::size_t>(i)];
    // -100 and -101 keep a library or routine that could not be found apart from the failure flags
    // a routine returns.
    if (p->EnsureCompatibleDLLLoaded(2) < 0) return -100;
    QV_ProcRoutine r = p->GetProcedureAddress(p->routineHandle);
    if (r == nullptr) return -101;
    list.BeginPropertiesCall();
    // Inputs and outputs share one buffer, passed twice; the position lists in and out say where
    // each item starts in it. The first of dims is Z's length, the next two are those of Y and X.
    r(in, f.dims.data(), in, f.dims.data() + 1, f.in.data(), f.out.data(), &ifail, &option, nullptr, &nreal,
      p->derivWork, &nout, &nin, &type);
    list.EndPropertiesCall();
    // A call can fail with its flag at 0, when an output is not finite. Run then returns 0 too, so
    // callers must ask LastCall to tell it from a success.
    return p->CheckIFailAndOutputs(ifail, type, true) < 0 ? ifail : 0;
  }
  // For the two components here, k = 0 and 1 are Y, 2 and 3 X, 4 VF, 5 HV and 6 HL.
  double Out(int k) const { return p->argBuffer[f.FirstOutput() + k].real; }
  Probe* p;
  FlashLayout f;
  QV_COMPONENTLISTNAME list;
};

TEST_F(ProcedureHost, TheFlashRoutineWritesItsOutputsAndExactDerivatives) {
  FlashCall c;
  const std::vector<double> z{0.5, 0.5};
  ASSERT_EQ(c.Run(80.0, 1.0, z, CallDerivatives), 0) << c.p->LastFailure();
  const double vf = c.Out(4);
  EXPECT_GT(vf, 0.0);
  EXPECT_LT(vf, 1.0);
  EXPECT_NEAR(c.Out(0) + c.Out(1), 1.0, 1e-9);  // Y
  EXPECT_NEAR(c.Out(2) + c.Out(3), 1.0, 1e-9);  // X
  EXPECT_NEAR(vf * c.Out(0) + (1 - vf) * c.Out(2), 0.5, 1e-7) << "methanol balance";
  // Copied out because the runs below hand the same work array to the routine again.
  const std::vector<double> d(c.p->derivWork, c.p->derivWork + c.p->derivCount);

  // Each derivative against central differences of the routine's own outputs.
  const int rows = c.p->outputCount, cols = c.p->inputValueCount;
  const double base[] = {80.0, 1.0, 0.5, 0.5};
  for (int j = 0; j < cols; ++j) {
    // The step suits the input's size: 1e-4 on a temperature of 80, 1e-6 on values around 1.
    const double h = j == 0 ? 1e-4 : 1e-6;
    std::vector<double> up(rows), down(rows);
    for (int s = 0; s < 2; ++s) {
      double x[4] = {base[0], base[1], base[2], base[3]};
      x[j] += s == 0 ? h : -h;
      ASSERT_EQ(c.Run(x[0], x[1], {x[2], x[3]}, CallValues), 0);
      for (int i = 0; i < rows; ++i) (s == 0 ? up : down)[static_cast<std::size_t>(i)] = c.Out(i);
    }
    for (int i = 0; i < rows; ++i) {
      const double fd = (up[static_cast<std::size_t>(i)] - down[static_cast<std::size_t>(i)]) / (2 * h);
      // Derivatives lie row by row, one row for each output: with 4 inputs, VF (output 4) by P
      // (input 1) is at 4 * 4 + 1 = 17. The tolerance is absolute for small derivatives and
      // relative for large ones.
      EXPECT_NEAR(d[static_cast<std::size_t>(i * cols + j)], fd, 1e-4 * (1 + std::fabs(fd)))
          << "output " << i << " input " << j;
    }
  }
}

TEST_F(ProcedureHost, ARoutineCanBeMadeToFail) {
  FlashCall c;
  ASSERT_EQ(c.Run(80.0, 1.0, {0.5, 0.5}, CallValues), 0);
  using Fail = void (*)(const char*, int);
  using Calls = int (*)(const char*);
  auto fail = reinterpret_cast<Fail>(hlx::ProcedureLibrarySymbol("VPQ", "HlxProcLibFail"));
  auto calls = reinterpret_cast<Calls>(hlx::ProcedureLibrarySymbol("vpq", "HlxProcLibCalls"));
  ASSERT_NE(fail, nullptr);
  ASSERT_NE(calls, nullptr);
  // Other tests of the process may have called the routine already, so only the difference is
  // checked.
  const int before = calls("XJ55IF_gpi2fe");
  fail("XJ55IF_gpi2fe", 7);
  EXPECT_EQ(c.Run(80.0, 1.0, {0.5, 0.5}, CallValues), 7);
  EXPECT_TRUE(c.p->LastCall(CallNone));
  fail("XJ55IF_gpi2fe", -1);
  EXPECT_EQ(c.Run(80.0, 1.0, {0.5, 0.5}, CallValues), 0) << "the routine reports success";
  EXPECT_TRUE(c.p->LastCall(CallNone)) << "but its NaN output fails the check";
  fail(nullptr, 0);
  EXPECT_EQ(c.Run(80.0, 1.0, {0.5, 0.5}, CallValues), 0);
  // The calls made to fail count as well: flag 7, the NaN output and the success after them make
  // three.
  EXPECT_EQ(calls("XJ55IF_gpi2fe"), before + 3);
  // An input the property system rejects fails the routine.
  EXPECT_EQ(c.Run(80.0, -1.0, {0.5, 0.5}, CallValues), 3);
}

// Each failure leaves its cause in the host's record: the library, the
// routine, the failure flag and the routine's reason.
TEST_F(ProcedureHost, AFailureKeepsItsCause) {
  using Fail = void (*)(const char*, int);
  auto fail = reinterpret_cast<Fail>(hlx::ProcedureLibrarySymbol("vpq", "HlxProcLibFail"));
  ASSERT_NE(fail, nullptr);
  struct Case {
    double p;
    std::vector<double> z;
    int forced;  // HlxProcLibFail's flag, 0 none
    std::string text;
  } cases[] = {
      {1.0, {0.5, 0.5}, 7, "vpq routine XJ55IF_gpi2fe failed (failure flag 7): made to fail by HlxProcLibFail"},
      {1.0, {0.5, 0.5}, -1, "vpq routine XJ55IF_gpi2fe failed: non-finite output 1"},
      {-1.0, {0.5, 0.5}, 0,
       "vpq routine XJ55IF_gpi2fe failed (failure flag 3): the property system's flash at T = 80 C, P = -1 bar (composition "
       "summing to 1) failed: bad input: P = -1 bar is not above 0"},
  };
  for (const Case& k : cases) {
    FlashCall c;
    fail("XJ55IF_gpi2fe", k.forced);
    // Cleared in every round, as a success does not clear it and an earlier round's cause could
    // pass for this one's.
    hlx::ClearProcedureFailure();
    c.Run(80.0, k.p, k.z, CallValues);
    // Ended before the ASSERT below, which could leave the test with the routine still made to
    // fail.
    fail(nullptr, 0);
    const hlx::ProcedureFailure* cause = hlx::LastProcedureFailure();
    ASSERT_NE(cause, nullptr) << k.text;
    EXPECT_EQ(cause->Text(), k.text);
    EXPECT_FALSE(cause->noComponents);
  }
  // A success leaves the record as it was.
  FlashCall c;
  hlx::ClearProcedureFailure();
  EXPECT_EQ(c.Run(80.0, 1.0, {0.5, 0.5}, CallValues), 0);
  EXPECT_EQ(hlx::LastProcedureFailure(), nullptr);
}

// A model that registers procedure calls as a model library does.
class Registrar : public QV_ModelTypeEx {
 public:
  using QV_ModelType::ProcedureEquation;
  // Registers a call with `outputs` equations in `group`; none when
  // `procedure` is null.
  void Register(QV_ProcedureType* procedure, int callId, int outputs, int group, int& count) {
    SetGroupLimits(group);
    for (int k = 1; k <= outputs; ++k) {
      void* block = MyAllocate(sizeof(QV_ProcedureEquationType));
      char label[16];
      std::snprintf(label, sizeof label, "[%d]", k);
      auto* e = new (block) QV_ProcedureEquationType(procedure, k, callId, this, "Proc", count, 0, label);
      // Advances count past the new row. The equation object above therefore takes count as the
      // row, and the expression below takes count - 1.
      AddEquation(e, count, group);
      AddProcExpression(procedure, k, count - 1, "Proc");
    }
    // Called once for each call, also for a null procedure without outputs, which keeps an empty
    // slot in the order of calls.
    AddProcCall(procedure, group);
  }
};

TEST_F(ProcedureHost, ModelsFindTheirCallsAgain) {
  const long live = hlx::LiveAllocations();
  {
    Registrar m;
    // Positions start at 10. The first call takes rows 0 and 1 and the last one rows 2 to 4, so
    // their first equations are at 10 and 12.
    m.SetFirstRow(10);
    m.ResetExpressions();
    Probe* a = NewProbe();
    Probe* b = NewProbe();
    int count = 0;
    m.Register(a, 111, 2, 1, count);
    m.Register(nullptr, 0, 0, 1, count);
    m.Register(b, 222, 3, 2, count);
    a->Release();  // the model's own references go; the host keeps them
    b->Release();
    EXPECT_EQ(a->References(), 1);
    EXPECT_EQ(count, 5);
    ASSERT_NE(m.FindGroup(2), nullptr);
    EXPECT_EQ(m.FindGroup(2)->equations, 3);
    // Index 3 is the fourth row, the second equation of b's call, hence label 2.
    EXPECT_EQ(m.Equations()[3].label, "Proc[2]");

    // Residuals: by position + 1 and identifier.
    EXPECT_EQ(m.ProcedureEquation(11, 111), a);
    // b's first equation is at 10 + 2, and the lookup takes that plus 1.
    EXPECT_EQ(m.ProcedureEquation(13, 222), b);
    EXPECT_EQ(m.ProcedureEquation(13, 111), nullptr);
    EXPECT_EQ(m.ProcedureEquation(12, 111), nullptr) << "only at the call's first equation";

    // Jacobian: registration order, the empty slot kept, reset per evaluation.
    for (int round = 0; round < 2; ++round) {
      // Moves the cursor back to the first call; without it the second round would go on past the
      // last one and find nothing.
      m.BeginEvaluation();
      EXPECT_EQ(m.ProcedureEquation(0, 0), a);
      EXPECT_EQ(m.ProcedureEquation(0, 0), nullptr);
      EXPECT_EQ(m.ProcedureEquation(0, 0), b);
      EXPECT_EQ(m.ProcedureEquation(0, 0), nullptr);
    }
    // A skipped group moves the cursor past its calls.
    m.BeginEvaluation();
    int pos = 0;
    // Group 1 holds a's call and the empty slot, so the cursor must pass both for b to come next.
    m.AddNZsandProcsInGroup(1, pos);
    EXPECT_EQ(m.ProcedureEquation(0, 0), b);

    // Set up again: the old calls are released and destroyed.
    m.ResetExpressions();
    EXPECT_TRUE(m.ProcCalls().empty());
  }
  // Compared after the model is gone, so a procedure or equation object still held would show as a
  // leak.
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

}  // namespace
