/*
 * Joins adjacent symbols by rank, as a BPE tokenizer does, with pair lookups that ignore how
 * accents are composed. Each pass rescans the whole list and shortens it by one symbol, so the
 * loop must end.
 */
#include "speech/tts/shared/BpeMerges.h"

#include <algorithm>
#include <limits>

#include "platform/text/Unicode.h"

namespace sonwick {

std::string canonicalKey(std::string_view key) {
  // ASCII is its own normal form; most keys are.
  if (std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // An empty key also leaves here.
    return std::string(key);
  }
  return quillory::text::nfc(key);
}

std::vector<std::string> applyBpeMerges(std::vector<std::string> symbols,
                                        const std::map<std::string, std::int64_t>& mergeRank) {
  while (symbols.size() >= 2) {
    std::size_t best = 0;
    std::int64_t bestRank = std::numeric_limits<std::int64_t>::max();
    bool found = false;
    for (std::size_t i = 0; i + 1 < symbols.size(); ++i) {
      const auto rank = mergeRank.find(canonicalKey(symbols[i] + " " + symbols[i + 1]));
      // The flag, not the starting maximum, marks a first hit, so even the largest rank counts.
      // The strict comparison keeps the leftmost of equal ranks.
      if (rank != mergeRank.end() && (!found || rank->second < bestRank)) {
        best = i;
        bestRank = rank->second;
        found = true;
      }
    }
    if (!found) break;
    // The symbols keep their own spelling; only the lookup key is normalized.
    symbols[best] += symbols[best + 1];
    symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  }
  return symbols;
}

}  // namespace sonwick
