/*
 * Finds the names closest to a given one. An edit distance that ignores case ranks the candidates,
 * a limit that grows with the name's length drops distant ones, and the rest are joined into a
 * phrase for messages.
 */
#include "hlxexp/names.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace hlx {

std::size_t NameDistance(const std::string& a, const std::string& b) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), now(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    now[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      now[j] = std::min({last[j] + 1, now[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
      // Two neighbouring letters swapped count as one edit, so "ab" and "ba" are 1 apart, not 2.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        now[j] = std::min(now[j], before[j - 2] + 1);
    }
    // After both swaps `before` is row i-1, `last` is row i, and `now` is an old row to overwrite.
    std::swap(before, last);
    std::swap(last, now);
  }
  return last[b.size()];
}

std::vector<std::string> NearestNames(const std::string& name, const std::vector<std::string>& names,
                                      std::size_t most) {
  // A name of 9 letters allows 3 edits; one of 2 letters still allows 1.
  const std::size_t far = std::max<std::size_t>(1, name.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const std::string& n : names) {
    const std::size_t longer = std::max(n.size(), name.size()), shorter = std::min(n.size(), name.size());
    // The distance is at least the difference in length.
    if (longer - shorter > far) continue;
    if (const std::size_t d = NameDistance(name, n); d <= far) near.emplace_back(d, n);
  }
  std::sort(near.begin(), near.end());
  near.erase(std::unique(near.begin(), near.end()), near.end());
  std::vector<std::string> out;
  for (std::size_t i = 0; i < near.size() && out.size() < most; ++i) out.push_back(near[i].second);
  return out;
}

std::string NearestText(const std::string& name, const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : NearestNames(name, names)) text += (text.empty() ? "the nearest: " : ", ") + n;
  return text;
}

}  // namespace hlx
