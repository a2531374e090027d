#pragma once
// Hindi inverse normalisation of a whole text: the passes run in a fixed order, each on the
// previous one's output (whitelist, money, date, time, measure, fraction, ordinal, decimal,
// cardinal, telephone, address). The passes read nukta letters decomposed (base letter and
// U+093C): a text that holds only precomposed ones (U+0958..U+095F) gets them back
// precomposed, any other text comes back decomposed. The custom rules take no part.
#include <string>
#include <string_view>

namespace textnorm {

std::string normalize_hi(std::string_view text);

}  // namespace textnorm
