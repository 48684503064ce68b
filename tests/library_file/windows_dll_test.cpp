// Brindle220_1.dll on Windows: found by name beside the program as the host
// finds it, run through its exports, and its resources (the content
// description, the version block and the run-time manifest).
#if defined(_WIN32)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hlxexp/messages.h"
#include "hlxexp/session.h"
#include "support/worked_example.h"

// Lean: the host's own IUnknown and IDispatch are not the system's.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// Tests a built DLL from the outside, as a program that loads it meets it. The fixture loads the
// module by bare file name for each test and frees it afterwards; the tests share nothing else.
// One test goes through the exports in the order a host needs: initialise, read the record back,
// make a model, run it. The others read resources through the same module handle, or through the
// path of the file it came from.
constexpr const char* kDll = "Brindle220_1.dll";

// An export as the function it is.
template <class Function>
Function Export(HMODULE module, const char* name) {
  // The step through void* keeps compilers from warning about a cast between unlike function
  // types. A name that is not exported gives null, so callers check the result before calling it.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class WindowsDll : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA(kDll);
    ASSERT_NE(module, nullptr) << "LoadLibrary(" << kDll << ") failed with " << GetLastError();
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp fails, and module is then still null.
    if (module != nullptr) FreeLibrary(module);
  }
  HMODULE module = nullptr;
};

TEST_F(WindowsDll, RunsTheWorkStreamThroughItsExportsFoundByName) {
  hlx::Library library;
  ASSERT_TRUE(library.Open(kDll)) << library.Error();
  // By name and by path the loader finds one module.
  HMODULE byPath = LoadLibraryA(BRINDLE_LIBRARY_PATH);
  // Windows gives one handle per loaded module and counts the loads, so equal handles mean one
  // module, and each load needs its own FreeLibrary.
  EXPECT_EQ(byPath, module);
  if (byPath != nullptr) FreeLibrary(byPath);

  using Initialize = int (*)(DLLInitializationData*);
  using Record = DLLInitializationData* (*)();
  using Factory = QV_ModelType* (*)();
  auto initialize = Export<Initialize>(module, "KHInitialize");
  auto record = Export<Record>(module, "GetDLLInitializationData");
  auto factory = Export<Factory>(module, "WORKSTREAMFactory");
  ASSERT_NE(initialize, nullptr);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(initialize), library.Symbol("KHInitialize"));

  hlx::MessagePrintHandler printer;
  DLLInitializationData data{3, &printer, nullptr, nullptr};
  ASSERT_EQ(initialize(&data), 1);
  // The record is compared by its fields, not its address, so the test holds whether the DLL keeps
  // a copy or the pointer.
  EXPECT_EQ(record()->version, 3);
  EXPECT_EQ(record()->printHandler, &printer);

  QV_ModelType* stream = factory();
  ASSERT_NE(stream, nullptr);
  EXPECT_STREQ(stream->QV_DefaultDESCRIPTION(), "Model WORKSTREAM\tV7.0");
  // The problem must take its reference before the factory's is released. Declared after library,
  // it is also destroyed first, while the DLL is still loaded.
  hlx::Problem problem(stream);
  stream->Release();  // the problem holds its own reference
  brindle::testing::ExpectWorkedExample(problem);
}

TEST_F(WindowsDll, ContentResourceIsTheXmlDescriptionInBritishEnglish) {
  static constexpr char kContent[] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<HLXExpDLLRscContent>\r\n"
      "  </Model>\r\n"
      "</HLXExpDLLRscContent>\r\n";
  // The four lines are 40, 23, 12 and 24 bytes with their line ends; the terminating null is not
  // counted.
  static_assert(sizeof kContent - 1 == 99);
  // FindResourceExA takes the type before the name: the type is CONTENT, the name XML.
  HRSRC found = FindResourceExA(module, "CONTENT", "XML", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK));
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(SizeofResource(module, found), 99u);
  const void* bytes = LockResource(LoadResource(module, found));
  ASSERT_NE(bytes, nullptr);
  // Resource data need not end in a null, so both strings are built with an explicit length.
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), 99), std::string(kContent, 99));
  // A resource handle is the resource's data entry, which holds its code page.
  EXPECT_EQ(reinterpret_cast<const IMAGE_RESOURCE_DATA_ENTRY*>(found)->CodePage, 1252u);
}

TEST_F(WindowsDll, VersionBlockNamesFileAndProductVersions) {
  char path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(module, path, MAX_PATH), 0u);
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // MAKELONG takes the low word first, so (0, 22) is 22 in the high word, the major version.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 22));  // 22.0
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(22, 0));  // .0.22
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 22));
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_GE(length, 4u);
  const auto* translation = static_cast<const WORD*>(value);
  // 2057 is 0x0809, British English, and 1252 is 0x04E4; together they spell the 080904E4 in the
  // string keys below.
  EXPECT_EQ(translation[0], 2057);
  EXPECT_EQ(translation[1], 1252);

  auto text = [&](const std::string& field) -> std::string {
    const std::string key = "\\StringFileInfo\\080904E4\\" + field;
    // A missing field and an empty one both give an empty string. The call overwrites value and
    // length, but fixed and translation keep their own pointers into block.
    if (!VerQueryValueA(block.data(), key.c_str(), &value, &length) || length == 0) return std::string();
    return static_cast<const char*>(value);
  };
  for (const char* field : {"Comments", "CompanyName", "FileDescription", "FileVersion", "InternalName",
                            "LegalCopyright", "LegalTrademarks", "OriginalFilename", "PrivateBuild", "ProductName",
                            "ProductVersion", "SpecialBuild"})
    EXPECT_NE(text(field), "") << field;
  EXPECT_EQ(text("FileVersion"), "22.0.0.22");
  EXPECT_EQ(text("ProductVersion"), "22.0.0.0");
  EXPECT_EQ(text("OriginalFilename"), kDll);
}

TEST_F(WindowsDll, CarriesItsRunTimeManifest) {
  // Unlike FindResourceExA, this call takes the name first: name 2, type 24.
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(24));
  ASSERT_NE(found, nullptr);
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  ASSERT_NE(bytes, nullptr);
  std::string manifest(bytes, SizeofResource(module, found));
  // Searching backwards from position 0 can match only at the very start.
  EXPECT_EQ(manifest.rfind("<?xml", 0), 0u);
  EXPECT_NE(manifest.find("<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\""), std::string::npos);
}

}  // namespace

#endif
