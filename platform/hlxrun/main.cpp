// hlxrun: the stand-in host's runner. Loads a model library through its
// exports, creates one instance of a type, drives it through the host's
// passes and prints what the host sees.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hlxexp/global.h"
#include "hlxexp/session.h"

#ifdef HLXRUN_INSTALLED_LIBRARY
#include <unistd.h>
#endif

#ifndef HLXRUN_DEFAULT_LIBRARY
#define HLXRUN_DEFAULT_LIBRARY "libBrindle220_1.so"
#endif

namespace {

const char* kUsage =
    "usage: hlxrun [--library PATH] --list\n"
    "       hlxrun [--library PATH] TYPE [--set PATH=VALUE]... [--connect PORT]... [--json]\n"
    "  VALUE: a number, true or false, a text, or a set's members separated by\n"
    "  commas ({A,B}, 1:3,7); PATH may name a global parameter (GLOBALTIMESCALER)\n";

// The host's solver options: nothing is configured here.
class NoOptions : public HLXOptionsHandler {
 public:
  int Request(int, int*, double*, const char**) override { return -1; }
};

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string Number(double v) {
  if (!std::isfinite(v)) return "null";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

std::string Printable(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\t' ? std::string("\\t") : std::string(1, c);
  return out;
}

struct Property {
  std::string path, kind, value, spec;
};

void CollectProperties(QV_Containable* object, const QV_Containable* top, std::vector<Property>& out) {
  for (QV_Type* child : object->ContainedObjects()) {
    Property p;
    p.path = hlx::Problem::PathOf(child, top);
    p.kind = child->KindName();
    if (auto* v = dynamic_cast<QV_VarParam*>(child)) p.value = v->ValueText();
    if (auto* v = dynamic_cast<QV_Variable*>(child)) p.spec = QV_SpecName(v->SPEC().Spec());
    out.push_back(p);
    CollectProperties(child, top, out);
  }
}

// The library loaded when none is named: an installed runner's is the one
// installed with it (HLXRUN_INSTALLED_LIBRARY, relative to the runner's
// folder); in the build tree, the one this build makes.
std::string DefaultLibrary() {
#ifdef HLXRUN_INSTALLED_LIBRARY
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self);
  if (length > 0 && length < static_cast<ssize_t>(sizeof self)) {
    std::string installed(self, static_cast<std::size_t>(length));
    installed.erase(installed.rfind('/') + 1);
    installed += HLXRUN_INSTALLED_LIBRARY;
    if (access(installed.c_str(), F_OK) == 0) return installed;
  }
#endif
  return HLXRUN_DEFAULT_LIBRARY;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "hlxrun: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string libraryPath = DefaultLibrary();
  if (const char* env = std::getenv("HLXRUN_LIBRARY")) libraryPath = env;
  std::string type;
  bool list = false, json = false;
  std::vector<std::pair<std::string, std::string>> sets;
  std::vector<std::string> connects;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)what;
      return argv[++i];
    };
    if (a == "--list") {
      list = true;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--library") {
      const char* v = next("--library");
      if (v == nullptr) return Fail("--library needs a path");
      libraryPath = v;
    } else if (a == "--set") {
      const char* v = next("--set");
      if (v == nullptr) return Fail("--set needs PATH=VALUE");
      std::string s = v;
      std::size_t eq = s.find('=');
      if (eq == std::string::npos || eq == 0) return Fail("--set needs PATH=VALUE, not " + s);
      sets.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    } else if (a == "--connect") {
      const char* v = next("--connect");
      if (v == nullptr) return Fail("--connect needs a port path");
      connects.emplace_back(v);
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!a.empty() && a[0] != '-' && type.empty()) {
      type = a;
    } else {
      std::fputs(kUsage, stderr);
      return Fail("unexpected argument " + a);
    }
  }
  if (!list && type.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  hlx::Library library;
  if (!library.Open(libraryPath)) return Fail("cannot load " + libraryPath + ": " + library.Error());
  hlx::ConsolePrintHandler printer;
  NoOptions options;
  DLLInitializationData record{3, &printer, &options, nullptr};
  if (library.Initialize(&record) != 1) return Fail(libraryPath + " refused its initialisation");

  if (list) {
    for (const std::string& t : library.OfferedTypes()) std::printf("%s\n", t.c_str());
    return 0;
  }

  QV_ModelType* instance = library.Create(type);
  if (instance == nullptr) return Fail("no type " + type + " in " + libraryPath);
  hlx::Problem problem(instance);
  instance->Release();  // the problem holds its own reference

  std::string error;
  for (const std::string& port : connects)
    if (!problem.ConnectPort(port, &error)) return Fail(error);
  if (problem.Build() != 0) return Fail(problem.Error());
  for (const auto& [path, value] : sets)
    if (!problem.SetValue(path, value, &error)) return Fail(error);
  std::vector<double> residuals, jacobian;
  if (!problem.Residuals(residuals) || !problem.Jacobian(jacobian)) return Fail(problem.Error());

  std::vector<Property> properties;
  CollectProperties(problem.Top(), problem.Top(), properties);
  // The global parameters the instance's links reached, by name.
  std::vector<Property> globals;
  for (const hlx::GlobalEntry& g : hlx::Globals()) {
    Property p;
    p.path = g.name;
    p.kind = g.global->KindName();
    if (auto* v = dynamic_cast<QV_VarParam*>(g.global)) p.value = v->ValueText();
    if (auto* v = dynamic_cast<QV_Variable*>(g.global)) p.spec = QV_SpecName(v->SPEC().Spec());
    globals.push_back(p);
  }
  const auto& rows = problem.Rows();
  const auto& pattern = problem.Pattern();
  auto columnPath = [&](int column) {
    if (column < 0 || column >= static_cast<int>(problem.Columns().size())) return std::string("?");
    return hlx::Problem::PathOf(problem.Columns()[static_cast<std::size_t>(column)], problem.Top());
  };

  if (json) {
    auto list = [](const std::vector<Property>& ps) {
      std::string out;
      for (std::size_t i = 0; i < ps.size(); ++i) {
        const Property& p = ps[i];
        out += (i ? ", " : "") + std::string("{\"path\": ") + JsonString(p.path) + ", \"kind\": " + JsonString(p.kind) +
               ", \"value\": " + JsonString(p.value) + ", \"spec\": " + JsonString(p.spec) + "}";
      }
      return out;
    };
    std::string out = "{\"type\": " + JsonString(type) + ", \"identity\": " +
                      JsonString(instance->QV_DefaultDESCRIPTION()) + ", \"properties\": [" + list(properties) +
                      "], \"globals\": [" + list(globals);
    out += "], \"equations\": [";
    for (std::size_t i = 0; i < rows.size(); ++i)
      out += (i ? ", " : "") + std::string("{\"index\": ") + std::to_string(i) +
             ", \"label\": " + JsonString(rows[i].label) + ", \"group\": " + std::to_string(rows[i].group) + "}";
    out += "], \"residuals\": [";
    for (std::size_t i = 0; i < residuals.size(); ++i) out += (i ? ", " : "") + Number(residuals[i]);
    out += "], \"jacobian\": [";
    for (std::size_t i = 0; i < pattern.size(); ++i)
      out += (i ? ", " : "") + std::string("{\"row\": ") + std::to_string(pattern[i].row) +
             ", \"var\": " + JsonString(columnPath(pattern[i].column)) + ", \"value\": " + Number(jacobian[i]) + "}";
    out += "]}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
  }

  std::printf("%s (%s)\n\nProperties\n", type.c_str(), Printable(instance->QV_DefaultDESCRIPTION()).c_str());
  for (const Property& p : properties)
    std::printf("  %-28s %-18s %-24s %s\n", p.path.c_str(), p.kind.c_str(), p.value.c_str(), p.spec.c_str());
  if (!globals.empty()) std::printf("\nGlobals\n");
  for (const Property& p : globals)
    std::printf("  %-28s %-18s %-24s %s\n", p.path.c_str(), p.kind.c_str(), p.value.c_str(), p.spec.c_str());
  std::printf("\nEquations\n");
  for (std::size_t i = 0; i < rows.size(); ++i)
    std::printf("  %4zu  %-20s group %d\n", i, rows[i].label.c_str(), rows[i].group);
  std::printf("\nResiduals\n");
  for (std::size_t i = 0; i < residuals.size(); ++i) std::printf("  %4zu  %s\n", i, Number(residuals[i]).c_str());
  std::printf("\nJacobian\n");
  for (std::size_t i = 0; i < pattern.size(); ++i)
    std::printf("  %4d  %-28s %s\n", pattern[i].row, columnPath(pattern[i].column).c_str(),
                Number(jacobian[i]).c_str());
  return 0;
}
