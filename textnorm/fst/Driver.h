#pragma once
// The sentence driver of the finite-state normaliser: classify the whole text into tagged
// tokens, speak each token with the verbalize grammar, join the pieces, post-process, and
// repair the spacing around punctuation against the input. It never fails.
//
// A token is tried in at most kMostTries serialisations (its field orders, the emitted one
// first); a token that none of them verbalizes is spoken as its values in the order they were
// emitted (a plain word as written), so no part of the text is ever dropped.
#include "textnorm/fst/Grammar.h"
#include "textnorm/fst/TaggedTokens.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::fst::driver {

inline constexpr std::size_t kMostTries = 5040;
// A token holding more fields than this is not offered to the verbalize grammar at all.
inline constexpr std::size_t kLargestToken = 256;

std::string normalize(const Grammar& classify, const Grammar& verbalize, const Grammar* postprocess,
                      std::string_view input, std::string_view separator);

std::optional<std::string> verbalize_token(const Grammar& verbalize, const std::string& key, const Val& value);

std::string finish(const std::vector<std::string>& pieces, const Grammar* postprocess, std::string_view input,
                   std::string_view separator);

}  // namespace textnorm::fst::driver
