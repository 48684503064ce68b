/*
 * Keeps two process-wide lists, the globals made so far and the links that stand for them by name.
 * AddProperty registers a link, GlobalLink finds the global of the link's name or makes it on
 * first demand, and MakeLinkedGlobals does so for the links below one owner. The list of globals
 * holds a reference to each until ReleaseGlobals gives them up. The last shortage of memory is
 * noted here too.
 */
#include "hlxexp/global.h"

#include <algorithm>
#include <string>
#include <utility>

#include "internal.h"

namespace {
std::vector<hlx::GlobalEntry>& Registry() {
  static std::vector<hlx::GlobalEntry> globals;
  return globals;
}
std::vector<QV_GlobalBase*>& Links() {
  static std::vector<QV_GlobalBase*> links;
  return links;
}
}  // namespace

QV_GlobalBase::QV_GlobalBase(QV_Containable* container) : m_container(container) {}
QV_GlobalBase& QV_GlobalBase::operator=(const QV_GlobalBase& other) {
  QV_Containable::operator=(other);
  return *this;
}
QV_GlobalBase::~QV_GlobalBase() { std::erase(Links(), this); }

QV_GlobalBase* QV_GlobalBase::AddProperty(QV_Containable* owner, const char* name, const char* description,
                                          QV_Direction, bool) {
  if (owner != nullptr) owner->AddExternalToContainer(name, this);
  m_description = description != nullptr ? description : "";
  m_hasDescription = description != nullptr;
  // A link added again keeps its one place, so the walks in registration order meet it once.
  if (std::find(Links().begin(), Links().end(), this) == Links().end()) Links().push_back(this);
  return this;
}

QV_Type* QV_GlobalBase::GlobalLink() const {
  if (!IsRegistered()) return nullptr;
  if (QV_Type* global = hlx::FindGlobal(Name())) return global;
  QV_Type* made = const_cast<QV_GlobalBase*>(this)->NewDefaultGlobal();
  if (made == nullptr) {
    hlx::NoteShortage("the global ", Name());
    return nullptr;
  }
  // The list's own reference, which ReleaseGlobals gives back.
  made->AddRef();
  made->AddProperty(nullptr, Name(), Description(), QV_DIRNONE, false);
  Registry().push_back(hlx::GlobalEntry{Name(), made});
  return made;
}


namespace hlx {
namespace {
std::string g_shortage;  // what was last noted
}  // namespace
void NoteShortage(const char* what, const char* name) {
  try {
    g_shortage = std::string(what) + (name != nullptr ? name : "");
  } catch (...) {
    g_shortage = "?";  // fits the string's own buffer
  }
}
std::string TakeShortage() { return std::exchange(g_shortage, std::string()); }

QV_Type* FindGlobal(const char* name) {
  if (name == nullptr) return nullptr;
  for (const GlobalEntry& e : Registry())
    if (hlx_stricmp(e.name.c_str(), name) == 0) return e.global;
  return nullptr;
}

std::vector<GlobalEntry> Globals() { return Registry(); }

void ReleaseGlobals() {
  std::vector<GlobalEntry> globals;
  // The list is emptied before the first release, so whatever a release sets off finds no global
  // that is about to go.
  globals.swap(Registry());
  for (GlobalEntry& e : globals) e.global->Release();
}

void MakeLinkedGlobals(const QV_Containable* top) {
  const std::vector<QV_GlobalBase*> links = Links();  // (making a global registers no link)
  for (QV_GlobalBase* link : links) {
    const QV_Containable* at = link->Owner();
    while (at != nullptr && at != top) at = at->Owner();
    // Only a walk that ended at top gets here: a link without an owner, or under another top,
    // makes nothing.
    if (at != nullptr) link->GlobalLink();
  }
}

std::vector<QV_GlobalBase*> GlobalLinks(const QV_Containable* owner) {
  std::vector<QV_GlobalBase*> out;
  for (QV_GlobalBase* link : Links())
    if (link->Owner() == owner) out.push_back(link);
  return out;
}
}  // namespace hlx
