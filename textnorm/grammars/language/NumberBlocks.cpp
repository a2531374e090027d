/*
 * Turns a Numbering into a plain speller and into a grammar that maps digit strings to the same
 * words. Both go from the highest block down, carrying the nearest non-zero block as context, and
 * both take their words from the same callbacks, so a change to the arguments or order in one must
 * be mirrored in the other. In the grammar, numberGrammar supplies the leading block and
 * BlockGrammars everything under it.
 */
#include "textnorm/grammars/language/NumberBlocks.h"

#include "textnorm/grammars/builder/TokenParts.h"

#include <map>
#include <stdexcept>
#include <tuple>

namespace textnorm::grammars::lang {
namespace {

std::uint64_t power10(unsigned digits) {
  std::uint64_t value = 1;
  for (unsigned i = 0; i < digits; ++i) value *= 10;
  return value;
}

// Blocks under the leading one keep their zeros: with widths of three, 1005 is read as "1" then
// "005".
std::string padded(unsigned value, unsigned width) {
  std::string text = std::to_string(value);
  return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

int kindOf(const Numbering& numbering, unsigned value, std::size_t index) {
  return numbering.kind ? numbering.kind(value, index) : 0;
}

std::string zeroWords(const Numbering& numbering, std::size_t index, const Above& above) {
  return numbering.zeroBlock ? numbering.zeroBlock(index, above) : std::string();
}

// The grammar of the blocks from `index` down, after the non-zero block `above`; built once per
// place and context.
class BlockGrammars {
 public:
  explicit BlockGrammars(const Numbering& numbering) : numbering_(numbering) {}

  Fst below(std::size_t count, const Above& above) {
    if (count == 0) return bytes("");
    const std::size_t index = count - 1;
    // The key omits above.any because numberGrammar and the recursion only pass contexts where it
    // is true.
    const auto key = std::make_tuple(index, above.index, above.kind);
    if (const auto found = built_.find(key); found != built_.end()) return found->second;
    const unsigned width = numbering_.widths[index];
    // Values are grouped by kind so that those sharing a kind share one grammar for the lower
    // blocks. The kind indexes this vector unchecked, so it must stay within 0 to kinds - 1.
    std::vector<Pairs> byKind(static_cast<std::size_t>(numbering_.kinds));
    for (unsigned v = 1; v < power10(width); ++v) {
      byKind[static_cast<std::size_t>(kindOf(numbering_, v, index))].emplace_back(padded(v, width),
                                                                                   numbering_.block(v, index, above));
    }
    std::vector<Fst> choices;
    // A zero block passes `above` on unchanged, so lower blocks still see the last non-zero one.
    choices.push_back(sequence({cross(std::string(width, '0'), zeroWords(numbering_, index, above)), below(index, above)}));
    for (int k = 0; k < numbering_.kinds; ++k) {
      if (byKind[static_cast<std::size_t>(k)].empty()) continue;
      choices.push_back(sequence({mapOf(byKind[static_cast<std::size_t>(k)]), below(index, Above{true, index, k})}));
    }
    Fst grammar = optimize(unite(choices));
    built_.emplace(key, grammar);
    return grammar;
  }

 private:
  // Held by reference, so the Numbering must outlive this object.
  const Numbering& numbering_;
  std::map<std::tuple<std::size_t, std::size_t, int>, Fst> built_;
};

}  // namespace

// Widths may total at most 19 digits, as 10^20 overflows 64 bits.
std::uint64_t limit(const Numbering& numbering) {
  unsigned digits = 0;
  for (const unsigned width : numbering.widths) digits += width;
  return power10(digits);
}

std::string spell(const Numbering& numbering, std::uint64_t n) {
  if (n >= limit(numbering)) throw std::out_of_range("the number has more blocks than the language says");
  if (n == 0) return numbering.zero;
  std::vector<unsigned> values;
  for (const unsigned width : numbering.widths) {
    // Lowest block first: widths 3, 2, 2 split 1234567 into 567, 34, 12.
    values.push_back(static_cast<unsigned>(n % power10(width)));
    n /= power10(width);
  }
  std::string out;
  Above above;
  for (std::size_t index = values.size(); index-- > 0;) {
    const unsigned value = values[index];
    if (value == 0) {
      // Zero blocks before the first non-zero one stay silent.
      if (above.any) out += zeroWords(numbering, index, above);
      continue;
    }
    out += numbering.block(value, index, above);
    above = Above{true, index, kindOf(numbering, value, index)};
  }
  return out;
}

Fst numberGrammar(const Numbering& numbering) {
  BlockGrammars blocks(numbering);
  std::vector<Fst> lengths{cross("0", numbering.zero)};
  for (std::size_t top = 0; top < numbering.widths.size(); ++top) {
    std::vector<Pairs> byKind(static_cast<std::size_t>(numbering.kinds));
    for (unsigned v = 1; v < power10(numbering.widths[top]); ++v) {
      // Unpadded, so leading zeros are not accepted.
      byKind[static_cast<std::size_t>(kindOf(numbering, v, top))].emplace_back(std::to_string(v), numbering.block(v, top, Above{}));
    }
    for (int k = 0; k < numbering.kinds; ++k) {
      if (byKind[static_cast<std::size_t>(k)].empty()) continue;
      lengths.push_back(sequence({mapOf(byKind[static_cast<std::size_t>(k)]), blocks.below(top, Above{true, top, k})}));
    }
  }
  return optimize(unite(lengths));
}

std::function<std::string(unsigned, unsigned)> fractionWords(std::string one, std::vector<std::string> digitNames,
                                                             std::vector<std::pair<std::string, std::string>> denominators) {
  return [one = std::move(one), digitNames = std::move(digitNames), denominators = std::move(denominators)](unsigned n, unsigned d) {
    // A denominator below 2 wraps around to a huge index, and at() throws.
    const auto& [single, many] = denominators.at(d - 2);
    return n == 1 ? one + " " + single : digitNames.at(n) + " " + many;
  };
}

}  // namespace textnorm::grammars::lang
