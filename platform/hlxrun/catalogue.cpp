// What each type a library offers is: one instance of each made and its
// members walked, and the holders of sub-models and structures named.
#include "catalogue.h"

#include <algorithm>
#include <map>
#include <set>

#include "hlxexp/array.h"
#include "hlxexp/structure.h"
#include "hlxexp/type.h"

namespace hlxrun {

// "Model WORKSTREAM\tV7.0" has its space at 5 and its tab at 16, so 10 characters are taken from
// 6. Without a space the name starts at 0; without a tab the count stays larger than what remains,
// and substr stops at the end.
std::string IdentityName(const std::string& identity) {
  const std::size_t space = identity.find(' ');
  const std::size_t from = space == std::string::npos ? 0 : space + 1;
  return identity.substr(from, identity.find('\t', from) - from);
}

// A null object is taken too: the cast of null gives null, and the result is "".
std::string TypeOf(const QV_Type* object) {
  const auto* model = dynamic_cast<const QV_ModelType*>(object);
  const char* identity = model != nullptr ? model->QV_DefaultDESCRIPTION() : nullptr;
  return identity == nullptr ? "" : IdentityName(identity);
}

namespace {

// Walks one instance's members, noting each type held with its first path.
class Walker {
 public:
  explicit Walker(std::map<std::string, std::string>* held) : m_held(held) {}

  // The top object has an empty path, so its members' paths start with their own names and not
  // with a dot.
  void Walk(const QV_Containable* object, const std::string& path) {
    for (QV_Type* child : object->ContainedObjects())
      Visit(child, (path.empty() ? "" : path + ".") + child->Name());
  }

 private:
  void Visit(QV_Type* member, const std::string& at) {
    // References are tested first and return early: the structure's type is noted, but its own
    // members are not walked, so they never count as held by the model that refers to it.
    if (auto* reference = dynamic_cast<QV_GlobalStructureRefBase*>(member)) {
      // The structure it takes: its placeholder's type.
      if (QV_ModelType* placeholder = reference->CreateDummyInstance()) {
        placeholder->AddRef();
        Note(TypeOf(placeholder), at);
        placeholder->Release();
      }
      return;
    }
    // One element stands for the whole array. It goes back through Visit, so an element that is a
    // model is noted itself, and one that is again an array adds another "(...)" to the path.
    if (auto* array = dynamic_cast<QV_Matrix*>(member)) {
      // An element of the array (made once its sets are given): type, holdings.
      if (QV_Type* element = array->NewElement()) {
        element->AddRef();
        Visit(element, at + "(...)");
        element->Release();
      }
      return;
    }
    const std::string type = TypeOf(member);
    if (type.empty()) return Walk(member, at);
    // Noted before the test for recursion, so a type met inside itself is still offered to the
    // map.
    Note(type, at);
    // A type within itself (a chain of its own kind) is walked once.
    if (!m_within.insert(type).second) return;
    Walk(member, at);
    // Taken out again once walked: only a type enclosing itself is cut short, while a second
    // member of the same type beside this one is walked in full.
    m_within.erase(type);
  }
  // emplace leaves an existing entry alone, which is what keeps the first path found in the
  // depth-first walk.
  void Note(const std::string& type, const std::string& at) {
    if (!type.empty()) m_held->emplace(type, at);
  }

  std::map<std::string, std::string>* m_held;
  std::set<std::string> m_within;
};

}  // namespace

std::vector<TypeEntry> Catalogue(
    const hlx::Library& library, std::string* error,
    const std::function<void(std::size_t done, std::size_t total, const std::string& name)>& progress) {
  std::vector<TypeEntry> entries;
  std::map<std::string, std::map<std::string, std::string>> holds;  // type: held type, path
  const std::vector<std::string> names = library.OfferedTypes(error);
  for (const std::string& name : names) {
    // Each name adds exactly one entry, made or not, so entries.size() is the number done before
    // this one. The default progress is an empty function, which would throw if called.
    if (progress) progress(entries.size(), names.size(), name);
    // A type whose instance cannot be made keeps this entry: kind own, and nothing recorded as
    // held by it.
    TypeEntry entry{name, TypeKind::own, {}};
    if (QV_ModelType* instance = library.Create(name)) {
      entry.kind = KindOf(*instance);
      Walker(&holds[name]).Walk(instance, "");
      // Only strings and the kind are kept from the walk, so nothing refers to the instance after
      // this.
      instance->Release();
    }
    entries.push_back(std::move(entry));
  }
  // A second pass, since a holder may come later in names than the type it holds. The map's order
  // gives the holders by name, and a type holding itself is not listed as its own holder.
  for (TypeEntry& entry : entries)
    for (const auto& [holder, held] : holds)
      if (const auto at = held.find(entry.name); at != held.end() && holder != entry.name)
        entry.holders.push_back({holder, at->second});
  return entries;
}

TypeKind KindOf(const QV_ModelType& instance) {
  // Tested before the links, so a structure that has links is still a structure.
  if (dynamic_cast<const QV_StructureType*>(&instance) != nullptr) return TypeKind::structure;
  return instance.Links().empty() ? TypeKind::own : TypeKind::submodel;
}

const TypeEntry* Entry(const std::vector<TypeEntry>& catalogue, const std::string& type) {
  // The pointer returned points into the caller's vector and lasts only until that vector changes
  // or goes.
  for (const TypeEntry& entry : catalogue)
    if (hlx_stricmp(entry.name.c_str(), type.c_str()) == 0) return &entry;
  return nullptr;
}

const char* KindName(TypeKind kind) {
  switch (kind) {
    case TypeKind::submodel: return "sub-model";
    case TypeKind::structure: return "structure";
    case TypeKind::own: break;
  }
  return "runs on its own";
}

std::string NotOnItsOwn(const std::vector<TypeEntry>& catalogue, const TypeEntry& entry) {
  if (entry.kind == TypeKind::own) return "";
  // A holder that runs alone first, nearest its top (fewest members between).
  const auto depth = [](const Holder& h) { return std::count(h.path.begin(), h.path.end(), '.'); };
  const auto own = [&](const Holder& h) {
    const TypeEntry* holder = Entry(catalogue, h.type);
    return holder != nullptr && holder->kind == TypeKind::own;
  };
  // A holder that runs alone beats one that does not, whatever their paths; on a full tie the
  // earlier stays. The text below looks up the chosen holder's kind without a null test, relying
  // on each holder having an entry of its own, as Catalogue ensures.
  const Holder* run = nullptr;
  for (const Holder& h : entry.holders)
    if (run == nullptr || (own(h) && !own(*run)) || (own(h) == own(*run) && depth(h) < depth(*run))) run = &h;
  // One that does not: what it is, for the next step up.
  const std::string itself =
      run == nullptr || own(*run) ? ""
                                  : "; " + run->type + " is itself a " + KindName(Entry(catalogue, run->type)->kind) +
                                        ": hlxrun --describe " + run->type + " names what holds it";
  if (entry.kind == TypeKind::submodel)
    return entry.name + " is a sub-model, which runs only inside a model that holds it: " +
           (run == nullptr ? "no type of this library holds it (README.md's table of sub-models names the type of "
                             "the test fixtures' library that holds it, where one does)"
                           : "run " + run->type + ", which holds it as " + run->path +
                                 " (hlxrun --list names every type that holds it)" + itself);
  // A reference in the table is named by the model's own statements, so the advice gives the
  // options behind it instead of a --set. The whole path must match: one reached through a member,
  // such as S.CHEMISTRYNAME, gets the --set form.
  const OptionNamed* named = run == nullptr ? nullptr : OptionNamedReference(run->type, run->path);
  return entry.name + " is a structure, which a model reaches through a structure reference: " +
         (run == nullptr ? "no type of this library has a reference to it"
                         : "run " + run->type + " " +
                               (named != nullptr ? OptionNamedInputs(*named, "NAME")
                                                 : "--structure NAME=" + entry.name + " --set " + run->path + "=NAME") +
                               " (hlxrun --list names every type that has a reference to it)" + itself);
}

namespace {
// The stream's chemistry: "Chemistry." and option CHEMISTRY's member, read
// by its electrolyte flashes with true components only, for their phases.
constexpr OptionNamed kOptionNamed[] = {{"MATERIALSTREAM", "CHEMISTRYNAME", "CHEMISTRY", "Chemistry.", "CHEMISTRY",
                                         "TRUE-COMP=Yes", "VALIDPHASES", "Liquid-Only or Vapor-Liquid", "TRUECOMPS"}};
}  // namespace

const OptionNamed* OptionNamedReference(const std::string& type, const std::string& reference) {
  for (const OptionNamed& named : kOptionNamed)
    if (hlx_stricmp(named.type, type.c_str()) == 0 &&
        (reference.empty() || hlx_stricmp(named.reference, reference.c_str()) == 0))
      return &named;
  return nullptr;
}

std::string OptionNamedInputs(const OptionNamed& named, std::string name) {
  const std::string prefix = named.prefix;
  // The prefix is cut in any case and written back in the table's spelling: "chemistry.CH" becomes
  // "CH", then "Chemistry.CH". A name that is the prefix alone is left whole, so the option never
  // gets an empty member.
  if (name.size() > prefix.size() && hlx_stricmp(name.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0)
    name.erase(0, prefix.size());
  return "--option " + std::string(named.option) + "=" + name + " --option " + named.with + " --structure " + prefix +
         name + "=" + named.structure;
}

std::vector<std::string> Texts(const XJValue& set) {
  std::vector<std::string> out;
  for (int i = 0; i < set.SetSize(); ++i) out.emplace_back(set.String(i));
  return out;
}

}  // namespace hlxrun
