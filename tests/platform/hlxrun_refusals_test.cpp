// Careless and hostile input to the runner: each case of the tables in
// data/refused_inputs.tsv and data/budget_inputs.tsv runs as a user would
// run it, and ends with the exit status and the key words of the message the
// table gives; with --json a refusal is one error object on standard output,
// and a warning never reaches standard output.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/hlxrun.h"

#if !defined(_WIN32) && defined(PARAMS_FIXTURE_PATH)

namespace {

struct Case {
  int status;
  std::vector<std::string> words;
  std::string args;
};

// A table: status, the key words of the message (separated by " & ") and
// the arguments, separated by tabs; '#' starts a comment line. A line whose
// arguments hold %COUNT% is three cases (see below), in its words too.
std::vector<Case> Cases(const char* table) {
  std::vector<Case> cases;
  {
    std::ifstream in(BRINDLE_TEST_DATA + std::string(table));
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t a = line.find('\t'), b = line.find('\t', a + 1);
      if (a == std::string::npos || b == std::string::npos) continue;
      std::vector<std::string> words;
      for (std::string w = line.substr(a + 1, b - a - 1);;) {
        const std::size_t and_ = w.find(" & ");
        words.push_back(w.substr(0, and_));
        if (and_ == std::string::npos) break;
        w.erase(0, and_ + 3);
      }
      // %COUNT% stands for the largest int written three ways: a count is
      // read alike with a sign and with leading zeros.
      const std::string args = line.substr(b + 1), count = "%COUNT%";
      const std::size_t at = args.find(count);
      if (at == std::string::npos) {
        cases.push_back(Case{std::stoi(line.substr(0, a)), words, args});
        continue;
      }
      for (const std::string written : {"2147483647", "+2147483647", "002147483647"}) {
        std::vector<std::string> said = words;
        for (std::string& word : said)
          if (const std::size_t in = word.find(count); in != std::string::npos) word.replace(in, count.size(), written);
        cases.push_back(Case{std::stoi(line.substr(0, a)), said, std::string(args).replace(at, count.size(), written)});
      }
    }
  }
  return cases;
}

// The arguments with each @<letter><count> written out as count letters
// (inputs too long to keep in the table), and %FIXTURE% as the fixture
// library's path.
std::string Expanded(std::string args) {
  static const std::string fixture = "%FIXTURE%";
  if (const std::size_t at = args.find(fixture); at != std::string::npos) args.replace(at, fixture.size(), PARAMS_FIXTURE_PATH);
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == '@' && i + 2 < args.size() && std::isdigit(static_cast<unsigned char>(args[i + 2]))) {
      std::size_t end = i + 2;
      while (end < args.size() && std::isdigit(static_cast<unsigned char>(args[end]))) ++end;
      out.append(std::stoul(args.substr(i + 2, end - i - 2)), args[i + 1]);
      i = end - 1;
    } else {
      out += args[i];
    }
  }
  return out;
}

struct Outcome {
  std::string out;
  int status;
};

// Runs the runner on the model library, unless the arguments name one;
// with standard error after standard output, or without it.
Outcome RunRunner(const std::string& args, bool withErrors) {
  brindle::testing::HlxrunOptions options;
  if (args.find("--library") != std::string::npos) options.library = "";
  const brindle::testing::HlxrunResult r = brindle::testing::RunHlxrun(Expanded(args), options);
  return {withErrors ? r.out + r.err : r.out, r.status};
}

// The runs of a table's cases go four at a time, each case as text and
// with --json.
void ExpectEveryCaseEndsWithItsStatusAndReason(const char* table) {
  const std::vector<Case> cases = Cases(table);
  ASSERT_GT(cases.size(), 20u);
  const std::vector<std::pair<Outcome, Outcome>> runs = brindle::testing::SideBySide(
      cases.size(),
      [&](std::size_t k) {
        return std::pair{RunRunner(cases[k].args, true), RunRunner(cases[k].args + " --json", false)};
      },
      4);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.args.substr(0, 200));
    const Outcome& text = runs[k].first;
    EXPECT_EQ(text.status, c.status) << text.out.substr(0, 2000);
    for (const std::string& word : c.words) EXPECT_NE(text.out.find(word), std::string::npos) << text.out.substr(0, 2000);
    // No echo of an input runs on: the longest is cut, its length stated.
    // Each message is a line of plain text.
    if (c.status == 2) {
      EXPECT_LT(text.out.size(), 4000u) << text.out.substr(0, 2000);
      EXPECT_EQ(text.out.find('\t'), std::string::npos) << text.out.substr(0, 2000);
    }

    const Outcome& json = runs[k].second;
    EXPECT_EQ(json.status, c.status);
    const nlohmann::json out = nlohmann::json::parse(json.out, nullptr, false);
    if (out.is_discarded()) {
      ADD_FAILURE() << "not JSON: " << json.out.substr(0, 2000);
    } else if (c.status == 2) {
      const bool messages = out.is_object() && out.contains("messages") && out["messages"].is_array();
      if (!out.is_object() || out.size() != (messages ? 2u : 1u) || !out.contains("error") || !out["error"].is_string()) {
        ADD_FAILURE() << "not one error object: " << json.out.substr(0, 2000);
        continue;
      }
      for (const std::string& word : c.words)
        EXPECT_NE(out["error"].get<std::string>().find(word), std::string::npos) << out["error"];
    } else if (c.status == 0) {
      // A warning goes to standard error, and with --json into the
      // object's messages.
      for (const std::string& word : c.words) {
        bool warned = false;
        if (out.contains("messages"))
          for (const auto& m : out["messages"])
            warned = warned || (m.value("severity", "") == "warning" && m.value("text", "").find(word) != std::string::npos);
        EXPECT_TRUE(warned) << word << ": " << json.out.substr(0, 2000);
      }
    } else {
      // A solve that fails tells why in its result.
      for (const std::string& word : c.words) EXPECT_NE(json.out.find(word), std::string::npos) << json.out.substr(0, 2000);
    }
  }
}

// Inputs refused, or taken with a warning: careless and hostile ones.
TEST(HlxrunRefusals, EveryRefusedInputEndsWithItsStatusAndReason) {
  ExpectEveryCaseEndsWithItsStatusAndReason("/refused_inputs.tsv");
}

// Inputs whose work or memory lies beyond the runner's budgets.
TEST(HlxrunRefusals, EveryInputBeyondABudgetEndsWithItsStatusAndReason) {
  ExpectEveryCaseEndsWithItsStatusAndReason("/budget_inputs.tsv");
}

}  // namespace
#endif
