#include "support/exports.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstring>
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

namespace {
// Without blanks; the procedure-call template's instance by its declaration.
std::string Normalised(std::string s) {
  std::erase_if(s, [](char c) { return c == ' ' || c == '\t'; });
  static const std::string instance = "QV_ProcedureTemplate<QVProc_";
  for (std::size_t at = s.find(instance); at != std::string::npos; at = s.find(instance, at + 1)) {
    std::size_t k = at + instance.size();
    while (k < s.size() && (std::isalnum(static_cast<unsigned char>(s[k])) != 0 || s[k] == '_')) ++k;
    const std::size_t close = s.find('>', k);
    if (k < s.size() && s[k] == ',' && close != std::string::npos) s.erase(k, close - k);
  }
  return s;
}

bool IsOperatorAt(const std::string& s, std::size_t i) {
  return s.compare(i, 8, "operator") == 0 && (i == 0 || s[i - 1] == ':' || s[i - 1] == '~' || s[i - 1] == ' ');
}

// The parts of a qualified name between its top-level "::".
std::vector<std::string> Components(const std::string& name) {
  std::vector<std::string> parts(1);
  int depth = 0;
  for (std::size_t i = 0; i < name.size();) {
    if (IsOperatorAt(name, i)) {  // the operator's own name whole, up to its parameters
      std::size_t j = i + 8;
      if (name.compare(j, 2, "()") == 0) j += 2;
      j = std::min(name.find('(', j), name.size());
      parts.back().append(name, i, j - i);
      i = j;
      continue;
    }
    const char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && name.compare(i, 2, "::") == 0) {
      parts.emplace_back();
      i += 2;
      continue;
    }
    parts.back() += c;
    ++i;
  }
  return parts;
}

// Where a component's parameter list starts (npos: it has none).
std::size_t ParamsAt(const std::string& part) {
  if (part.starts_with("operator")) {
    const std::size_t j = part.starts_with("operator()") ? 10 : part.find('(');
    return j < part.size() && part[j] == '(' ? j : std::string::npos;
  }
  int depth = 0;
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '<') ++depth;
    if (part[i] == '>') --depth;
    if (part[i] == '(' && depth == 0) return i;
  }
  return std::string::npos;
}
}  // namespace

SurfaceName ParseExportedName(const std::string& mangled, const std::string& demangled) {
  SurfaceName out;
  for (const char* prefix : {"vtable for ", "typeinfo name for ", "typeinfo for "}) {
    if (demangled.starts_with(prefix)) {
      out.scope = Normalised(demangled.substr(std::strlen(prefix)));
      out.member = out.tag = demangled.starts_with("vtable") ? "vtable" : "typeinfo";
      return out;
    }
  }
  std::string name = demangled;
  for (const auto& [prefix, tag] : {std::pair{"non-virtual thunk to ", "thunk"}, {"virtual thunk to ", "thunk"},
                                    {"guard variable for ", "guard"}}) {
    if (name.starts_with(prefix)) {
      name.erase(0, std::strlen(prefix));
      out.tag = tag;
      break;
    }
  }
  const std::vector<std::string> parts = Components(name);
  std::size_t j = 0;
  while (j < parts.size() && ParamsAt(parts[j]) == std::string::npos) ++j;
  auto join = [&](std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t k = from; k < to; ++k) s += (k > from ? "::" : "") + parts[k];
    return s;
  };
  if (j == parts.size()) {
    out.scope = join(0, parts.size() - 1);
    out.member = parts.back();
  } else {
    out.scope = join(0, j);
    const std::size_t at = ParamsAt(parts[j]);
    out.member = parts[j].substr(0, at);
    out.params = parts[j].substr(at);
    if (j + 1 < parts.size()) {  // a function-local static
      out.member += "::" + join(j + 1, parts.size());
      out.params.clear();
    }
  }
  if (out.tag == "guard") out.member = "guard:" + out.member;
  if (mangled.ends_with("D0Ev")) out.tag = "deleting";
  out.scope = Normalised(out.scope);
  out.member = Normalised(out.member);
  out.params = Normalised(out.params);
  return out;
}

std::vector<SurfaceRow> ReadSurface(const std::string& path) {
  std::vector<SurfaceRow> rows;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with('#') || line.starts_with("family\t")) continue;
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
      const std::size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    if (fields.size() < 6) continue;
    rows.push_back({fields[0], fields[1] == "-" ? "-" : Normalised(fields[1]), Normalised(fields[2]), fields[3],
                    fields[4], fields[5] == "yes"});
  }
  return rows;
}

const std::vector<std::pair<std::string, std::string>>& ExportedSymbolNames() {
  static const std::vector<std::pair<std::string, std::string>> names = [] {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& symbol : hlx::ExportedSymbols(BRINDLE_LIBRARY_PATH, nullptr)) {
      std::string name = Demangle(symbol.c_str());
      out.emplace_back(symbol, name.empty() ? symbol : name);
    }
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

bool InSurface(std::string className) {
  static const std::set<std::string> classes = [] {
    std::set<std::string> out;
    for (const SurfaceRow& row : ReadSurface(BRINDLE_EXPORTED_SURFACE))
      if (row.exported) out.insert(row.scope);
    return out;
  }();
  std::erase(className, ' ');
  return classes.contains(className);
}

}  // namespace brindle::testing
