// What each type a library offers is, read from the types themselves: one
// instance of each is made and its members walked (an element of each array
// made once to see its type, a structure reference's placeholder made to
// see the structure it takes).
//
// - A structure is a type of the host's structure class: a model reaches
//   one through a structure reference set to the name of a global
//   structure (--structure NAME=TYPE).
// - A sub-model is a model whose instance registers links to properties of
//   an enclosing model: on its own they find no target.
// - Every other type runs on its own.
// A type holds a sub-model where its instance, an element of one of its
// arrays, or a member of either at any depth, is one; it holds a structure
// where a structure reference of it takes one.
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

// The types of library, sorted by name; none, with *error set, when its
// export table cannot be read. progress, if given, hears of each type
// before it is looked at: how many before it, of how many, its name.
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

// A structure reference of a type that the type's own statements name from
// an option of its component list (a --set of it is replaced), the prefix
// before the option's member, and the structure's type; the type reads the
// structure only with the option `with` too, and its switch `where` at one
// of the values `at`, which its member `used` says ("Yes": it reads it).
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
// The inputs that give the entry's reference its structure under the name
// name (its prefix taken off, where it holds it): "--option CHEMISTRY=CH
// --option TRUE-COMP=Yes --structure Chemistry.CH=CHEMISTRY".
std::string OptionNamedInputs(const OptionNamed& named, std::string name);

}  // namespace hlxrun
