#include "support/exports.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "hlxexp/session.h"

namespace brindle::testing {

namespace {
std::string Demangle(const char* symbol) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status), std::free);
  return status == 0 ? std::string(name.get()) : std::string();
}
}  // namespace

std::string ClassName(const std::type_info& type) { return Demangle(type.name()); }

const std::set<std::string>& ExportedNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    for (const std::string& symbol : hlx::ExportedSymbols(BRINDLE_LIBRARY_PATH, nullptr)) {
      std::string name = Demangle(symbol.c_str());
      out.insert(name.empty() ? symbol : name);
    }
    return out;
  }();
  return names;
}

std::string ComparedName(const std::string& demangled) {
  std::string s = demangled;
  // The parameters: the last parenthesised group, holding none, at the end.
  std::size_t end = s.size();
  if (s.ends_with(") const")) end -= 6;
  if (end >= 2 && s[end - 1] == ')') {
    const std::size_t open = s.find_last_of("()", end - 2);
    if (open != std::string::npos && s[open] == '(') s.erase(open);
  }
  // Blanks beside "<", ">", "," and "::".
  auto isMark = [](const std::string& text, std::size_t i) {
    return text[i] == '<' || text[i] == '>' || text[i] == ',' || text.compare(i, 2, "::") == 0;
  };
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] != ' ') {
      out += s[i++];
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && s[j] == ' ') ++j;
    const bool before = j < s.size() && isMark(s, j);
    const bool after = !out.empty() && (out.back() == '<' || out.back() == '>' || out.back() == ',' ||
                                        out.ends_with("::"));
    if (!before && !after) out.append(s, i, j - i);
    i = j;
  }
  // The template instance under a declaration, by the declaration.
  static const std::string instance = "QV_ProcedureTemplate<QVProc_";
  for (std::size_t at = out.find(instance); at != std::string::npos; at = out.find(instance, at + 1)) {
    std::size_t k = at + instance.size();
    while (k < out.size() && (std::isalnum(static_cast<unsigned char>(out[k])) != 0 || out[k] == '_')) ++k;
    const std::size_t close = out.find('>', k);
    if (k < out.size() && out[k] == ',' && close != std::string::npos) out.erase(k, close - k);
  }
  std::erase_if(out, [](char c) { return c == '[' || c == ']' || c == ';'; });
  return out;
}

const std::set<std::string>& ExportedComparedNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    for (const std::string& name : ExportedNames()) out.insert(ComparedName(name));
    return out;
  }();
  return names;
}

const std::vector<std::string>& ExportedClasses() {
  static const std::vector<std::string> classes = [] {
    static const std::string prefix = "vtable for ";
    std::vector<std::string> out;
    for (const std::string& symbol : hlx::ExportedSymbols(BRINDLE_LIBRARY_PATH, nullptr)) {
      std::string name = Demangle(symbol.c_str());
      if (name.starts_with(prefix)) out.push_back(name.substr(prefix.size()));
    }
    return out;
  }();
  return classes;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<unsigned char> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
  return bytes;
}

}  // namespace brindle::testing
