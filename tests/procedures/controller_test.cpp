// The controller link: its argument buffer under the C convention (address
// tables of this machine's pointers, texts behind them, offsets from 0),
// and its calls of the stand-in "Kestrelif" library, which reads every
// text through its address.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "procedures/controller.h"
#include "types/variables/variable_types.h"

namespace {

class Kestrel : public QVProc_PKESTREL {
 public:
  using QVProc_PKESTREL::QVProc_PKESTREL;
  using QVProc_PKESTREL::bufSize;
};

// A text-valued parameter.
struct Text : QV_VarParam {
  explicit Text(std::string t) : text(std::move(t)) {}
  std::string ValueText() const override { return text; }
  std::string text;
};

// The call's arguments: a tag; string arrays of 1, 3, 2, 1, 1 and 0
// elements; real arrays of 2, 2 and 1; the integer 3 as a constant; a fixed
// real; two outputs.
struct Link {
  Link() {
    const std::vector<std::vector<const char*>> texts = {{"A"}, {"B1", "B2", "B3"}, {"C1", "C2"}, {"D"}, {"E"}, {}};
    for (const auto& t : texts) arrays.emplace_back(t.begin(), t.end());
    const std::vector<std::vector<double>> values = {{1.0, 2.0}, {10.0, 20.0}, {100.0}};
    reals.resize(values.size());
    for (std::size_t a = 0; a < values.size(); ++a) {
      reals[a].reserve(values[a].size());
      for (double x : values[a]) {
        reals[a].emplace_back(true);
        reals[a].back().SetValue(x);
      }
    }
    scale.SetValue(0.5);
    scale.SPEC().SetSpec(QV_SPECFIXED);
    for (auto& o : out) o.SetValue(7.0);
  }
  void Describe(Kestrel& d) {
    d.Argument(tag);
    for (auto& a : arrays) {
      d.Argument();
      d.SetDimensionSize(static_cast<int>(a.size()));
      for (auto& e : a) d.Element(e);
    }
    for (auto& a : reals) {
      d.Argument();
      d.SetDimensionSize(static_cast<int>(a.size()));
      for (auto& e : a) d.Element(e);
    }
    d.Argument(3);
    d.Argument(scale);
    d.Argument();
    d.SetDimensionSize(2);
    for (auto& o : out) d.Element(o);
  }
  // The object a model registers: both passes.
  Kestrel* Make() {
    auto* d = new Kestrel(false, 0);
    Describe(*d);
    EXPECT_EQ(d->LastArgument(), 0);
    Describe(*d);
    EXPECT_EQ(d->LastArgument(), 0);
    return d;
  }
  Text tag{"CTRL1"};
  std::vector<std::vector<Text>> arrays;
  std::vector<std::vector<QV_NOTYPE>> reals;
  QV_NOTYPE scale{true};
  QV_NOTYPE out[2] = {QV_NOTYPE(true), QV_NOTYPE(true)};
};

// Entry k of the address table at the start of argument i's slot.
const char* TableEntry(Kestrel& d, int i, int k) {
  const char* entry = nullptr;
  // The table runs on over the following slots: read it as the buffer's bytes.
  const char* bytes = reinterpret_cast<const char*>(&d.argBuffer[d.GetOffset(i)]);
  std::memcpy(&entry, bytes + k * sizeof entry, sizeof entry);
  return entry;
}

template <class F>
F LibrarySymbol(const char* name) {
  return reinterpret_cast<F>(hlx::ProcedureLibrarySymbol("Kestrelif", name));
}
int RoutineCalls() {
  auto calls = LibrarySymbol<int (*)(const char*)>("HlxProcLibCalls");
  return calls != nullptr ? calls("spkestrel") : -1;
}
std::string Seen() {
  auto seen = LibrarySymbol<const char* (*)()>("HlxKestrelSeen");
  return seen != nullptr ? seen() : "(no library)";
}

class ControllerLink : public ::testing::Test {
 protected:
  void SetUp() override { hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER); }
};

TEST(ControllerLinkDeclaration, NamesItsRoutineAndExportsItsArgumentTables) {
  using D = QVProc_PKESTREL;
  std::string types, dims, variable;
  for (int i = 0; i < D::TotalArgs(); ++i) {
    types += static_cast<char>('0' + D::Type(i));
    dims += static_cast<char>('0' + D::Dimensions(i));
    if (i < D::InputArgs()) variable += D::IsVariableInput(i) ? '1' : '0';
  }
  EXPECT_EQ(types, "5555555444244");
  EXPECT_EQ(dims, "0111111111001");
  EXPECT_EQ(variable, "111111111110");
  const D d(false, 0);
  EXPECT_STREQ(d.ProcedureName(), "spkestrel");
  EXPECT_STREQ(d.DLLName(), "Kestrelif");
  EXPECT_TRUE(d.PresetOutputs());
  EXPECT_FALSE(D::IsFortran());
}

TEST_F(ControllerLink, StringArraysHoldATableOfThisMachinesAddressesBeforeTheirTexts) {
  Link link;
  Kestrel counting(true, 0);
  link.Describe(counting);
  ASSERT_EQ(counting.LastArgument(), 0);
  // Tag 5 units (no table); string arrays of 1, 3, 2, 1, 1, 0 elements: a
  // table of one pointer each (1, 3, 2, 1, 1 units on 64-bit; 1, 2, 1, 1, 1
  // on 32-bit) then 40 bytes each; the zero-size array takes nothing; the
  // real arrays, integer, real and output take no table.
  const std::vector<int> offsets64 = {0, 5, 11, 29, 41, 47, 53, 53, 55, 57, 58, 59, 60};
  const std::vector<int> offsets32 = {0, 5, 11, 28, 39, 45, 51, 51, 53, 55, 56, 57, 58};
  const bool wide = sizeof(void*) == 8;
  const std::vector<int>& offsets = wide ? offsets64 : offsets32;
  for (int i = 0; i < 13; ++i) EXPECT_EQ(counting.GetOffset(i), offsets[static_cast<std::size_t>(i)]) << "argument " << i;
  EXPECT_EQ(*counting.GetOffsets(0), 0) << "offsets are stored from base 0";
  EXPECT_EQ(counting.bufSize, wide ? 62 : 60);

  // The tables point at each element's field in the object's own buffer:
  // the one element at the slot's next unit, the three from the slot's
  // third (64-bit) or second (32-bit) unit, 40 bytes apart.
  const char* base = reinterpret_cast<const char*>(counting.argBuffer);
  EXPECT_EQ(TableEntry(counting, 1, 0), base + 8 * (5 + 1));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(TableEntry(counting, 2, k), base + 8 * (11 + (wide ? 3 : 2)) + 40 * k);
  EXPECT_EQ(TableEntry(counting, 3, 1), base + 8 * (offsets[3] + (wide ? 2 : 1)) + 40);
  EXPECT_EQ(counting.argBuffer[offsets[7]].real, 0.0) << "the zero-size array wrote no address";
  EXPECT_EQ(counting.argBuffer[0].text[0], '\0') << "the single string has no table";

  // A buffer made anew (zeroed) gets its own addresses.
  ASSERT_EQ(counting.FinalizeConstruction(counting.GetOffset(12), counting.bufSize), 0);
  EXPECT_EQ(TableEntry(counting, 2, 0), reinterpret_cast<const char*>(counting.argBuffer) + 8 * (11 + (wide ? 3 : 2)));
}

TEST_F(ControllerLink, TheRoutineReadsEveryTextThroughItsAddress) {
  Link link;
  Kestrel* d = link.Make();
  std::vector<double> r(2, -1.0);
  int pos = 0;
  const int before = RoutineCalls();
  ASSERT_EQ(d->Residuals(r.data(), pos), 0) << d->LastFailure();
  EXPECT_EQ(RoutineCalls() - before, 1);
  EXPECT_EQ(Seen(), "0 CTRL1 [A] [B1,B2,B3] [C1,C2] [D] [E] []");
  // Output k = 0.5 * 3 * (a7[k] + a8[k] + a9[k]), the residual its variable (7) less it.
  EXPECT_EQ(pos, 2);
  EXPECT_DOUBLE_EQ(r[0], 7.0 - 1.5 * 111.0);
  EXPECT_DOUBLE_EQ(r[1], 7.0 - 1.5 * 22.0);
  EXPECT_STREQ(TableEntry(*d, 2, 2), "B3");

  // A changed text is packed again; an empty one fails the call.
  link.arrays[1][1].text = "";
  EXPECT_LT(d->Residuals(r.data(), pos), 0);
  link.arrays[1][1].text = "B2 longer than its field of forty characters";
  pos = 0;
  ASSERT_EQ(d->Residuals(r.data(), pos), 0) << d->LastFailure();
  EXPECT_EQ(Seen(), "0 CTRL1 [A] [B1,B2 longer than its field of forty chara,B3] [C1,C2] [D] [E] []");
  d->Release();
}

// A copy of the registered link, and an object assigned from it, fill the
// address tables of their own buffers: their routine calls read every text
// there, also once the source is gone.
TEST_F(ControllerLink, CopiesReadTheirTextsThroughTablesOfTheirOwn) {
  Link link;
  Kestrel* source = link.Make();
  std::vector<double> r(2, -1.0);
  int pos = 0;
  ASSERT_EQ(source->Residuals(r.data(), pos), 0) << source->LastFailure();
  Kestrel* copy = new Kestrel(*source);
  Kestrel assigned(false, 0);
  assigned = *source;
  source->Release();
  const bool wide = sizeof(void*) == 8;
  const struct {
    Kestrel* object;
    const char* text;
  } cases[] = {{copy, "B2 of the copy"}, {&assigned, "B2 of the assigned"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const char* base = reinterpret_cast<const char*>(c.object->argBuffer);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(TableEntry(*c.object, 2, k), base + 8 * (11 + (wide ? 3 : 2)) + 40 * k);
    link.arrays[1][1].text = c.text;
    std::vector<double> mine(2, -1.0);
    pos = 0;
    ASSERT_EQ(c.object->Residuals(mine.data(), pos), 0) << c.object->LastFailure();
    EXPECT_EQ(Seen(), std::string("0 CTRL1 [A] [B1,") + c.text + ",B3] [C1,C2] [D] [E] []");
    EXPECT_EQ(mine, r);
  }
  copy->Release();
}

TEST_F(ControllerLink, PreAndPostCallsRunOnceEachAndPassTheOutputsAsTheyAre) {
  Link link;
  Kestrel* d = link.Make();
  int before = RoutineCalls();
  EXPECT_EQ(d->Precall(true), 0) << d->LastFailure();
  EXPECT_EQ(d->Precall(true), 0);
  EXPECT_EQ(RoutineCalls() - before, 1) << "a pre-call after a pre-call is skipped";
  EXPECT_EQ(Seen().substr(0, 2), "1 ");

  std::vector<double> r(2);
  int pos = 0;
  ASSERT_EQ(d->Residuals(r.data(), pos), 0);
  link.out[0].SetValue(42.0);
  before = RoutineCalls();
  EXPECT_EQ(d->Postcall(true), 0) << d->LastFailure();
  EXPECT_EQ(d->Postcall(true), 0);
  EXPECT_EQ(RoutineCalls() - before, 1) << "a post-call after a value call runs, once";
  EXPECT_EQ(Seen().substr(0, 2), "2 ");
  EXPECT_EQ(d->argBuffer[d->GetOffset(12)].real, 42.0) << "the outputs' values went to the routine";
  d->Release();
}

}  // namespace
