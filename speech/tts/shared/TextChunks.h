#pragma once
// Cuts a long text into pieces of bounded length at natural breaks (white space or one of the
// break characters), for engines whose models take a limited input.
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sonwick {

// A half-open range [first, second) of character indices.
using CharacterRange = std::pair<std::size_t, std::size_t>;

// The shared break set: , . ; : ! ? … — /
const std::set<std::string>& chunkBreakCharacters();

// `characters` holds one user-perceived character per entry. Returns ranges in text order, none
// empty and none longer than `maxLength`, trimmed of white space at both ends. A break character
// ends its chunk; with no break in reach the cut falls at the limit. `maxLength` must be at
// least 1 (std::invalid_argument otherwise).
std::vector<CharacterRange> splitTextIntoChunks(const std::vector<std::string>& characters,
                                                std::size_t maxLength,
                                                const std::set<std::string>& breakCharacters);

}  // namespace sonwick
