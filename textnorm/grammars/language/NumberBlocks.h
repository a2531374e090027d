#pragma once
// How a language says a whole number, as blocks of digits from the lowest up (three digits each
// in most languages, four in Japanese and Chinese, three then two in Hindi). Each non-zero block
// is said by the language's `block` words, which may depend on where the block stands and on the
// nearest non-zero block above it (German glues the thousands to what follows, Chinese puts 零
// after a gap, Spanish says "mil millones"). The same description gives the plain speller below
// and the number grammar, so that both say a number alike.
#include "textnorm/grammars/builder/GrammarBuilder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace textnorm::grammars::lang {

// The nearest non-zero block above the one being said; `kind` is what the language made of that
// block's value (see Numbering::kind).
struct Above {
  bool any = false;
  std::size_t index = 0;
  int kind = 0;
};

struct Numbering {
  // Digits per block, from the lowest block up.
  std::vector<unsigned> widths;
  // The words of a non-zero block, with whatever joins them to the words of the blocks above.
  std::function<std::string(unsigned value, std::size_t index, const Above& above)> block;
  // What a zero block below a non-zero one says; nothing when empty.
  std::function<std::string(std::size_t index, const Above& above)> zeroBlock;
  // A small class of a block's value that the blocks below may depend on: 0 to kinds - 1.
  std::function<int(unsigned value, std::size_t index)> kind;
  int kinds = 1;
  std::string zero;
};

// Numbers below this are said; larger ones are spelled digit by digit by the grammars.
std::uint64_t limit(const Numbering& numbering);
// The words of n (below limit()).
std::string spell(const Numbering& numbering, std::uint64_t n);
// Reads a digit string without leading zeros (or "0" alone) below limit() and writes its words.
Fst numberGrammar(const Numbering& numbering);

// How a language says the fractions of a numerator of one digit: its digit's name (`one` for one)
// and the name of its denominator d of 2 to 10, `denominators[d - 2]`, after a numerator of one
// and of more ("ein Viertel", "drei Viertel"; "un cuarto", "tres cuartos").
std::function<std::string(unsigned numerator, unsigned denominator)> fractionWords(
    std::string one, std::vector<std::string> digitNames, std::vector<std::pair<std::string, std::string>> denominators);

}  // namespace textnorm::grammars::lang
