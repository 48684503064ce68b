// Every string parameter of every offered type, set by a user through the
// host's setter as the runner's --set sets it: one whose type lists its
// valid values refuses a text outside the list and names the list; one
// without a list takes any text, and is one of the free texts below.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hlxexp/messages.h"
#include "hlxexp/parameter.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "support/components.h"
#include "support/fresh_library.h"
#include "support/offered.h"

namespace {

// The string parameters declared without a list of valid values: the type
// that holds each, and its name there.
using Member = std::pair<std::string, std::string>;
const std::set<Member>& FreeTexts() {
  static const std::set<Member> members = {
      // The phase set the flashes hand to their procedures, and the entropy
      // model's choice of statements.
      {"PROPS_ENTR", "VALIDPHASES"}, {"PROPS_FLASH2", "VALIDPHASES"}, {"PROPS_FLASH2_ENTR", "VALIDPHASES"},
      {"PROPS_FLASH2_EXT", "VALIDPHASES"}, {"PROPS_FLASH3", "VALIDPHASES"}, {"PROPS_FLASH3_ENTR", "VALIDPHASES"},
      {"PROPS_FLASH3_EXT", "VALIDPHASES"},
      // The rigour of the three-phase calculation.
      {"PROPS_FLASH2W", "RIGOR"}, {"PROPS_FLASH2W_ENTR", "RIGOR"}, {"PROPS_FLASH2W_EXT", "RIGOR"},
      {"PROPS_FLASH3", "RIGOR"}, {"PROPS_FLASH3_ENTR", "RIGOR"}, {"PROPS_FLASH3_EXT", "RIGOR"},
      {"PROPS_FLASH4", "RIGOR"},
      // The key components' names, one element each.
      {"PROPS_FLASH3", "KEYCOMPSA"}, {"PROPS_FLASH3_ENTR", "KEYCOMPSA"}, {"PROPS_FLASH3_EXT", "KEYCOMPSA"},
      {"PROPS_FLASH4", "KEYCOMPSA"}, {"PROPS_LLE", "KEYCOMPSA"}, {"PROPS_LLE_EXT", "KEYCOMPSA"},
      // Names of the chemistry, the reactions and the configuration.
      {"PROPS_EFLASH", "CHEMISTRYNAME"}, {"PROPS_EFLASH_EXT", "CHEMISTRYNAME"}, {"CALCDHRXN", "IRXN"},
      {"ZOTRXNDISTUNION", "IRXN"}, {"ZOTRXNDISTUNION", "RXNCLASS"}, {"ZOTRXNCFG", "ID"},
      {"ZOTRXNCFG", "ZOTVERSION"}, {"ZOTRXNBASECFG", "ZOTVERSION"},
      // What the reaction model assigns its concentration sub-model.
      {"MF2CONC", "PHASE"}, {"MF2CONC", "CBASIS"},
      // The streams' texts for the hosts that read them.
      {"MATERIALSTREAM", "CHEMID"}, {"MATERIALSTREAM", "SSIMAPP"}, {"POLYMERSTREAM", "ASEG"},
  };
  return members;
}

// The type an object was made from: "Model PROPS_ENTR\tV7.0" names
// PROPS_ENTR.
std::string TypeName(const QV_Type& object) {
  std::string description = object.QV_DefaultDESCRIPTION();
  description.erase(0, description.find(' ') + 1);
  return description.substr(0, description.find('\t'));
}

// The model, port or structure that holds parameter, and the member of it
// the parameter is or is an element of.
Member OwnerAndMember(const QV_STRINGPARAMETER& parameter) {
  const QV_Containable* member = &parameter;
  while (member->Owner() != nullptr && dynamic_cast<const QV_ModelType*>(member->Owner()) == nullptr)
    member = member->Owner();
  const auto* owner = dynamic_cast<const QV_ModelType*>(member->Owner());
  return {owner != nullptr ? TypeName(*owner) : std::string("?"), member->Name()};
}

void CollectStringParameters(QV_Containable* object, std::vector<QV_STRINGPARAMETER*>& out) {
  for (QV_Type* child : object->ContainedObjects()) {
    // What the runner lists as a string parameter: not a replaceable slot
    // nor a structure reference, string parameters of the host that hold a
    // type's or a global's name.
    if (auto* parameter = dynamic_cast<QV_STRINGPARAMETER*>(child);
        parameter != nullptr && std::string_view(child->KindName()) == "StringParameter")
      out.push_back(parameter);
    CollectStringParameters(child, out);
  }
}

// A print handler that keeps the library's messages to itself.
struct Silent : PrintHandler {
  int PrintLine(const char*) override { return 0; }
  int EndMessage(int) override { return 0; }
};

std::vector<std::string> Members(const XJValue& set) {
  std::vector<std::string> out;
  for (int i = 0; i < set.SetSize(); ++i) out.emplace_back(set.String(i));
  return out;
}

TEST(StringParameterLists, EveryListedSwitchRefusesATextOutsideItsListAndEveryOtherIsAKnownFreeText) {
  hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
  auto library = brindle::testing::LoadFreshLibrary();
  ASSERT_NE(library, nullptr);
  Silent silent;
  DLLInitializationData record{1, &silent, nullptr, nullptr};
  ASSERT_EQ(library->Initialize(&record), 1);

  const char* const kOutside = "Zq-Nope";
  QV_StrSetValue components;
  for (const char* c : {"WATER", "BENZENE", "TOLUENE"}) components += c;
  std::set<Member> freeSeen, refused;
  for (const std::string& type : brindle::testing::OfferedTypeNames()) {
    SCOPED_TRACE(type);
    QV_ModelType* instance = library->Create(type);
    ASSERT_NE(instance, nullptr);
    hlx::Problem problem(instance);
    instance->Release();
    {
      // The sub-models a build makes hold parameters too; a type that
      // cannot build here (it needs an enclosure) still shows its own.
      hlx::MessageHold hold;
      hold.Drop();
      brindle::testing::GiveComponents(instance, components);
      if (problem.Build() == 0 && brindle::testing::GiveComponents(instance, components)) problem.Build();
    }
    std::vector<QV_STRINGPARAMETER*> parameters;
    CollectStringParameters(instance, parameters);
    for (QV_STRINGPARAMETER* parameter : parameters) {
      const std::string path = hlx::Problem::PathOf(parameter, instance);
      const Member member = OwnerAndMember(*parameter);
      const std::vector<std::string> valid = Members(parameter->QV_VALIDValue());
      const std::string before = parameter->ValueText();
      std::string error;
      const bool taken = problem.SetValue(path, kOutside, &error);
      if (valid.empty()) {
        EXPECT_TRUE(FreeTexts().count(member) != 0)
            << type << ": " << member.first << "." << member.second << " (" << path
            << ") has no list of valid values and is no free text";
        EXPECT_TRUE(taken) << path << ": " << error;
        freeSeen.insert(member);
        continue;
      }
      refused.insert(member);
      EXPECT_FALSE(taken) << type << ": " << path << " took " << kOutside;
      EXPECT_EQ(parameter->ValueText(), before) << type << ": " << path << " changed";
      EXPECT_NE(error.find(path + ": value rejected: " + kOutside), std::string::npos) << error;
      for (const std::string& value : valid)
        EXPECT_NE(error.find(value), std::string::npos) << type << ": " << path << ": the refusal does not name " << value << ": " << error;
    }
  }
  // The walk reaches the switches a user meets first.
  for (const Member& member : {Member{"MATERIALSTREAM", "VALIDPHASES"}, Member{"PROPS_EFLASH", "VALIDPHASES"},
                               Member{"PROPS_FLASH2", "FLASHBASIS"}, Member{"PROPS_VAPOR", "PROPMODE"}})
    EXPECT_TRUE(refused.count(member) != 0) << member.first << "." << member.second << " was not tried";
  for (const Member& member : FreeTexts())
    EXPECT_TRUE(freeSeen.count(member) != 0) << member.first << "." << member.second << " is in no offered type";
}

}  // namespace
