#pragma once
// What the BPE tokenizers of the synthesis engines share: merge keys and vocabulary keys that
// compare under canonical equivalence, and the merge loop itself.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sonwick {

// Vocabulary and merge keys compare under canonical equivalence: both the keys stored and every
// lookup are brought to NFC (a precomposed "é" and "e" + U+0301 are one key).
std::string canonicalKey(std::string_view key);

// Merges adjacent symbols by the lowest rank (leftmost on ties; one occurrence per pass) until
// no pair has a rank or one symbol is left; the rank keys ("left right") must be canonical.
std::vector<std::string> applyBpeMerges(std::vector<std::string> symbols,
                                        const std::map<std::string, std::int64_t>& mergeRank);

}  // namespace sonwick
