// Loading the model library as the runner does (hlx::Library::Open: the
// structure check of the file, then the system's loader), the check alone
// and the export-table reader (the runner's list of offered types), for the library file as built and for
// a copy padded with zeros to ten times its size. The check reads only the
// headers and tables it checks, so the two cost about the same.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hlxexp/exports.h"
#include "hlxexp/session.h"

namespace {

// The library file and its padded copy, made once beside the benchmark.
const std::string& Library(bool padded) {
  static const std::string built = BRINDLE_LIBRARY_PATH;
  static const std::string copy = [] {
    const std::string path = std::filesystem::path(BENCH_SCRATCH) / "libBrindle-padded.so";
    std::filesystem::copy_file(built, path, std::filesystem::copy_options::overwrite_existing);
    const auto size = std::filesystem::file_size(built);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    const std::vector<char> zeros(1 << 20);
    for (std::uintmax_t added = 0; added < 9 * size;) {
      const std::uintmax_t n = std::min<std::uintmax_t>(zeros.size(), 9 * size - added);
      out.write(zeros.data(), static_cast<std::streamsize>(n));
      added += n;
    }
    return path;
  }();
  return padded ? copy : built;
}

void Open(benchmark::State& state, bool padded) {
  const std::string& path = Library(padded);
  for (auto _ : state) {
    hlx::Library library;
    if (!library.Open(path)) {
      state.SkipWithError(library.Error().c_str());
      break;
    }
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void Check(benchmark::State& state, bool padded) {
  const std::string& path = Library(padded);
  for (auto _ : state) {
    const std::string why = hlx::LibraryFileDamage(path);
    if (!why.empty()) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
}

void Exports(benchmark::State& state, bool padded) {
  const std::string& path = Library(padded);
  for (auto _ : state) {
    std::string error;
    const std::vector<std::string> names = hlx::ExportedSymbols(path, &error);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.counters["names"] = static_cast<double>(names.size());
  }
}

BENCHMARK_CAPTURE(Open, built, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open, padded_tenfold, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, built, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, padded_tenfold, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Exports, built, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Exports, padded_tenfold, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
