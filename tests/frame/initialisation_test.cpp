// The initialisation record, the options-handler chain and the load-time
// call, each on a freshly loaded copy of the library.
#include <gtest/gtest.h>

#include <filesystem>

#include "hlxexp/init.h"
#include "hlxexp/kernel.h"
#include "support/fresh_library.h"

namespace {

using brindle::testing::Export;
using brindle::testing::FreshLibraryPtr;
using brindle::testing::LoadFreshLibrary;

// Options handler that gives one preset answer and records how often and with which code it was
// asked. An answer of -1 stands for "not handled", which is what sends a request on to the next
// handler.
class FixedAnswer : public HLXOptionsHandler {
 public:
  explicit FixedAnswer(int answer) : answer_(answer) {}
  int Request(int code, int* i, double*, const char**) override {
    ++calls;
    lastCode = code;
    if (i != nullptr) *i = answer_;
    return answer_;
  }
  int calls = 0;
  int lastCode = 0;

 private:
  int answer_;
};

class NoPrint : public PrintHandler {
 public:
  int PrintLine(const char*) override { return 0; }
  int EndMessage(int) override { return 0; }
};

// One freshly loaded library with its exports looked up. library is declared first because the
// other initialisers read from it, and each Entry has its own copy, so no handler or record
// carries over from another test.
struct Entry {
  FreshLibraryPtr library = LoadFreshLibrary();
  int (*init)(DLLInitializationData*) = Export<int (*)(DLLInitializationData*)>(*library, "KHInitialize");
  DLLInitializationData* (*data)() = Export<DLLInitializationData* (*)()>(*library, "GetDLLInitializationData");
  int (*reg)(HLXOptionsHandler*) = Export<int (*)(HLXOptionsHandler*)>(*library, "RegisterDummyOptionsHandler");

  // Asks whichever handler the record currently names, as the host would. The record must hold
  // one, so a test calls this only after an initialisation or a registration.
  int Ask(int code = 7) {
    int i = 0;
    double d = 0;
    const char* t = nullptr;
    return data()->optionsHandler->Request(code, &i, &d, &t);
  }
};

TEST(Initialisation, RecordBeforeAnyCallIsEmptyAndStaysAtOneAddress) {
  Entry e;
  DLLInitializationData* record = e.data();
  EXPECT_EQ(record, e.data());
  EXPECT_EQ(record->version, 0);
  EXPECT_EQ(record->printHandler, nullptr);
  EXPECT_EQ(record->optionsHandler, nullptr);
  EXPECT_EQ(record->services, nullptr);
}

TEST(Initialisation, AcceptsVersionsOneToThreeAndCopiesTheWholeRecord) {
  NoPrint printer;
  FixedAnswer options(5);
  // An arbitrary pointer value that is only compared, to show that the field arrives as given.
  auto* services = reinterpret_cast<HLXServices*>(0x1234);
  for (int version : {1, 2, 3}) {
    Entry e;
    DLLInitializationData record{version, &printer, &options, services};
    EXPECT_EQ(e.init(&record), 1);
    DLLInitializationData* stored = e.data();
    // The library keeps its own copy of the record, so the caller's may be a local variable.
    EXPECT_NE(stored, &record);
    EXPECT_EQ(stored->version, version);
    EXPECT_EQ(stored->printHandler, &printer);
    EXPECT_EQ(stored->optionsHandler, &options);
    EXPECT_EQ(stored->services, services) << "the fourth field is copied unchanged, also in version 1";
  }
}

TEST(Initialisation, RejectsMissingRecordsAndOtherVersionsWithoutChangingAnything) {
  Entry e;
  NoPrint printer;
  // The refused records carry the second handler, so one that was stored in spite of the refusal
  // would show up in the checks below.
  FixedAnswer options(5), other(9);
  DLLInitializationData good{2, &printer, &options, nullptr};
  ASSERT_EQ(e.init(&good), 1);
  EXPECT_EQ(e.init(nullptr), 0);
  for (int version : {0, 4, -1}) {
    DLLInitializationData bad{version, nullptr, &other, nullptr};
    EXPECT_EQ(e.init(&bad), 0) << version;
  }
  EXPECT_EQ(e.data()->version, 2);
  EXPECT_EQ(e.data()->optionsHandler, &options);
  // The handler in use is still the good record's: a registration takes it
  // as the proxy's primary handler.
  FixedAnswer fallback(-1);
  // Registration returns 0 when a handler from the record becomes the primary one, and 1 when
  // there is none. The 0 here and the answer 5 both show that the good record's handler survived.
  EXPECT_EQ(e.reg(&fallback), 0);
  EXPECT_EQ(e.Ask(), 5);
}

TEST(OptionsHandler, RegistrationBeforeInitialisationGoesStraightToTheRegisteredHandler) {
  Entry e;
  FixedAnswer registered(11);
  EXPECT_EQ(e.reg(&registered), 1);
  DLLInitializationData* record = e.data();
  // Registering on an empty record raises its version from 0 to 1, while the print handler and
  // services stay null.
  EXPECT_EQ(record->version, 1);
  EXPECT_EQ(record->printHandler, nullptr);
  EXPECT_NE(record->optionsHandler, nullptr);
  EXPECT_NE(record->optionsHandler, &registered) << "the proxy is in use";
  EXPECT_EQ(record->services, nullptr);
  EXPECT_EQ(e.Ask(42), 11);
  EXPECT_EQ(registered.lastCode, 42);

  // Needs a copy of its own, since the first one already has a handler registered. With neither a
  // primary nor a fallback, the proxy itself answers -1.
  Entry none;
  EXPECT_EQ(none.reg(nullptr), 1);
  EXPECT_EQ(none.Ask(), -1) << "neither handler answers";
}

TEST(OptionsHandler, HostHandlerAnswersFirstAndTheRegisteredOneOnlyForMinusOne) {
  // Only -1 passes the request on. An answer of 0 or -2 counts as an answer and is returned as it
  // is, without the registered handler being called.
  struct Case {
    int host;
    int expected;
    int fallbackCalls;
  } cases[] = {{3, 3, 0}, {-2, -2, 0}, {0, 0, 0}, {-1, 8, 1}};
  for (const Case& c : cases) {
    Entry e;
    FixedAnswer host(c.host), registered(8);
    DLLInitializationData record{3, nullptr, &host, nullptr};
    ASSERT_EQ(e.init(&record), 1);
    EXPECT_EQ(e.reg(&registered), 0);
    EXPECT_EQ(e.data()->version, 3);
    EXPECT_EQ(e.Ask(), c.expected) << "host answers " << c.host;
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(registered.calls, c.fallbackCalls);
  }
}

TEST(OptionsHandler, NullHandlerInTheRecordLeavesTheProxyWithoutPrimary) {
  Entry e;
  FixedAnswer registered(4);
  DLLInitializationData record{2, nullptr, nullptr, nullptr};
  ASSERT_EQ(e.init(&record), 1);
  EXPECT_EQ(e.reg(&registered), 1);
  EXPECT_EQ(e.data()->version, 2) << "only a version of 0 becomes 1";
  EXPECT_EQ(e.Ask(), 4);
}

TEST(OptionsHandler, InitialisationAfterRegistrationPutsTheRecordsHandlerBack) {
  Entry e;
  FixedAnswer registered(4), host(6);
  ASSERT_EQ(e.reg(&registered), 1);
  DLLInitializationData record{1, nullptr, &host, nullptr};
  ASSERT_EQ(e.init(&record), 1);
  // Initialising stores the host's handler directly in place of the proxy, so the handler
  // registered earlier is no longer reached.
  EXPECT_EQ(e.data()->optionsHandler, &host);
  EXPECT_EQ(e.Ask(), 6);
}

TEST(OptionsHandler, SecondRegistrationReplacesOnlyTheFallbackAndNeverLoops) {
  Entry e;
  // The host declines with -1, so the answer shows which fallback is in place: 2 comes from the
  // second, and the first is not called. If the second registration took the proxy as its own
  // primary, a request would call itself without end.
  FixedAnswer host(-1), first(1), second(2);
  DLLInitializationData record{3, nullptr, &host, nullptr};
  ASSERT_EQ(e.init(&record), 1);
  EXPECT_EQ(e.reg(&first), 0);
  EXPECT_EQ(e.reg(&second), 0);
  EXPECT_EQ(e.Ask(), 2);
  EXPECT_EQ(host.calls, 1) << "the host's handler is still asked first";
  EXPECT_EQ(first.calls, 0);
}

// A fresh copy's file goes with the copy: the allocation-failure sweep
// loads one per allocation of a type, hundreds of large files.
TEST(Loading, AClosedFreshCopyLeavesNoFileBehind) {
  FreshLibraryPtr library = LoadFreshLibrary();
  ASSERT_NE(library, nullptr);
  // The path is copied while the library is open, because the handle is gone after the reset.
  const std::filesystem::path copy = library->Path();
  EXPECT_TRUE(std::filesystem::exists(copy));
  library.reset();
  EXPECT_FALSE(std::filesystem::exists(copy));
}

// On Windows the entry point calls the kernel itself, not the stand-in.
#if !defined(_WIN32)
TEST(Loading, TurnsOffThreadNotificationsOnceWithItsOwnModule) {
  // The counter covers the whole process and other loads add to it, so the test compares with the
  // value just before its own load.
  int before = hlx::DisableThreadLibraryCallsCount();
  auto library = LoadFreshLibrary();
  EXPECT_EQ(hlx::DisableThreadLibraryCallsCount(), before + 1);
  EXPECT_NE(hlx::DisableThreadLibraryCallsModule(), nullptr);
}
#endif

}  // namespace
