// What each type a library offers is, from one instance of each: a
// structure (reached through a structure reference), a sub-model (its links
// to an enclosing model's properties find no target alone), or a type that
// runs alone. A type holds a sub-model where it or a member at any depth is
// one; a structure, where a reference takes it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "hlxexp/session.h"

namespace hlxrun {

enum class TypeKind { own, submodel, structure };

// A place where a type holds another: the holder and the path of the
// member ("PFLASH2(...)": an element of the array PFLASH2; a structure
// reference's path for a structure).
struct Holder {
  std::string type, path;
};

struct TypeEntry {
  std::string name;
  TypeKind kind = TypeKind::own;
  std::vector<Holder> holders;  // the types that hold it, by name, each with its first place
};

// The types of library by name; none, *error set, where its exports cannot
// be read. progress hears of each first: how many before, of how many, name.
std::vector<TypeEntry> Catalogue(
    const hlx::Library& library, std::string* error,
    const std::function<void(std::size_t done, std::size_t total, const std::string& name)>& progress = {});
// What a type is, from an instance of it just made.
TypeKind KindOf(const QV_ModelType& instance);
// The entry of type in the catalogue, letters compared ignoring case (null:
// none).
const TypeEntry* Entry(const std::vector<TypeEntry>& catalogue, const std::string& type);
// The name of a type's identity string ("Model WORKSTREAM\tV7.0": WORKSTREAM).
std::string IdentityName(const std::string& identity);
// The type of a model's instance by its identity ("": no model, or one
// without an identity).
std::string TypeOf(const QV_Type* object);
// What a kind is called: "runs on its own", "sub-model", "structure".
const char* KindName(TypeKind kind);
// Why a sub-model or a structure cannot run on its own, naming a holder to
// run instead, one that runs on its own where there is one ("": it can).
std::string NotOnItsOwn(const std::vector<TypeEntry>& catalogue, const TypeEntry& entry);

// A structure reference that the type's own statements name from an option
// of its component list, the prefix before the option's member, and the
// structure's type; read only with the option `with` too and its switch
// `where` at one of `at`, as its member `used` says ("Yes").
struct OptionNamed {
  const char* type;
  const char* reference;
  const char* option;
  const char* prefix;
  const char* structure;
  const char* with;
  const char* where;
  const char* at;
  const char* used;
};
// The entry of type's reference (null: none; "": any of type's; letters
// compared ignoring case).
const OptionNamed* OptionNamedReference(const std::string& type, const std::string& reference);
// The inputs giving the entry's reference its structure named name (less
// its prefix): "--option CHEMISTRY=CH --option TRUE-COMP=Yes --structure
// Chemistry.CH=CHEMISTRY".
std::string OptionNamedInputs(const OptionNamed& named, std::string name);

// The members of a set of texts, in its order.
std::vector<std::string> Texts(const XJValue& set);

}  // namespace hlxrun
