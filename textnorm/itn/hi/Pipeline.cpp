#include "textnorm/itn/hi/Pipeline.h"

#include "platform/text/Unicode.h"
#include "textnorm/itn/hi/Address.h"
#include "textnorm/itn/hi/Cardinal.h"
#include "textnorm/itn/hi/Date.h"
#include "textnorm/itn/hi/Decimal.h"
#include "textnorm/itn/hi/Fraction.h"
#include "textnorm/itn/hi/Idiom.h"
#include "textnorm/itn/hi/Measure.h"
#include "textnorm/itn/hi/Money.h"
#include "textnorm/itn/hi/Ordinal.h"
#include "textnorm/itn/hi/Score.h"
#include "textnorm/itn/hi/Telephone.h"
#include "textnorm/itn/hi/Time.h"
#include "textnorm/itn/hi/Whitelist.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace textnorm {
namespace {

constexpr char32_t kNukta = 0x093C;
// The precomposed nukta letters U+0958..U+095F are the base letters below, in order, each with a
// nukta.
constexpr char32_t kFirstPrecomposed = 0x0958;
constexpr char32_t kBases[] = {0x0915, 0x0916, 0x0917, 0x091C, 0x0921, 0x0922, 0x092B, 0x092F};

bool isPrecomposed(char32_t c) { return c >= kFirstPrecomposed && c - kFirstPrecomposed < std::size(kBases); }

std::string decomposed(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char32_t c : quillory::text::scalars(text)) {
    if (isPrecomposed(c)) {
      quillory::text::appendUtf8(out, kBases[c - kFirstPrecomposed]);
      quillory::text::appendUtf8(out, kNukta);
    } else {
      quillory::text::appendUtf8(out, c);
    }
  }
  return out;
}

std::string composed(std::string_view text) {
  const std::u32string scalars = quillory::text::scalars(text);
  std::string out;
  out.reserve(text.size());
  for (auto at = scalars.begin(); at != scalars.end(); ++at) {
    char32_t c = *at;
    if (std::next(at) != scalars.end() && *std::next(at) == kNukta) {
      const auto base = std::find(std::begin(kBases), std::end(kBases), c);
      if (base != std::end(kBases)) {
        c = static_cast<char32_t>(kFirstPrecomposed + (base - std::begin(kBases)));
        ++at;
      }
    }
    quillory::text::appendUtf8(out, c);
  }
  return out;
}

// The quarter words spelled without the nukta under their ढ, as they are often typed and as
// recognisers give them ("साढे", "डेढ"), and with it, as the passes read them.
struct Undotted {
  std::string_view plain, dotted;
};
constexpr Undotted kUndotted[] = {{"\u0938\u093E\u0922\u0947", "\u0938\u093E\u0922\u093C\u0947"},
                                  {"\u0921\u0947\u0922", "\u0921\u0947\u0922\u093C"}};

// Whether the three bytes at `at` are a Devanagari letter or sign (U+0900 to U+097F) other than
// the dandas, which end a clause as a mark does.
bool devanagariLetterAt(std::string_view text, std::size_t at) {
  if (at + 3 > text.size() || text[at] != '\xE0' || (text[at + 1] != '\xA4' && text[at + 1] != '\xA5')) return false;
  return !(text[at + 1] == '\xA5' && (text[at + 2] == '\xA4' || text[at + 2] == '\xA5'));
}

// Where `word` stands in `text` as a whole word, from `from` on; npos where it does not.
std::size_t wholeWordAt(std::string_view text, std::string_view word, std::size_t from) {
  for (std::size_t at = text.find(word, from); at != std::string_view::npos; at = text.find(word, at + 1)) {
    if ((at < 3 || !devanagariLetterAt(text, at - 3)) && !devanagariLetterAt(text, at + word.size())) return at;
  }
  return std::string_view::npos;
}

// `text` with every whole word `from` written `to`.
std::string respelled(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t done = 0;
  for (std::size_t at = wholeWordAt(text, from, 0); at != std::string_view::npos; at = wholeWordAt(text, from, done)) {
    out.append(text.substr(done, at - done)).append(to);
    done = at + from.size();
  }
  return out.append(text.substr(done));
}

using Pass = std::string (*)(std::string_view);

// The text read clause by clause: the marks a word ends in close every expression there (an
// amount's currency, a unit, a month, a clock's बजे, a digit), and the brackets and quote marks a
// word starts with open one, so each clause goes through the passes without its marks, which
// stand around what the passes wrote: "(पाँच सौ रुपये)।" -> "(₹५००)।".
std::string byClause(std::string_view text, std::initializer_list<Pass> passes) {
  const auto read = [&](std::string_view clause) {
    std::string out(clause);
    for (const Pass pass : passes) out = pass(out);
    return out;
  };
  const itn::hi::Words words = itn::hi::split_words(text);
  if (words.empty()) return read(text);
  itn::hi::Pieces pieces;
  std::size_t from = 0;  // the clause's first word
  // The clause [from, k] up to `end`, between the marks that open it and those that close it.
  const auto readClause = [&](std::size_t k, const char* end, std::string_view closing) {
    const std::string_view opening = itn::hi::leading_marks(words[from]);
    const char* begin = words[from].data() + opening.size();
    pieces.push_back(std::string(opening) + read(std::string_view(begin, static_cast<std::size_t>(end - begin))) + std::string(closing));
    from = k + 1;
  };
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k > from && !itn::hi::leading_marks(words[k]).empty()) readClause(k - 1, words[k - 1].data() + words[k - 1].size(), {});
    const std::string_view word = words[k].substr(k == from ? itn::hi::leading_marks(words[k]).size() : 0);
    const std::string_view bare = itn::hi::without_trailing_marks(word);
    if (bare.size() == word.size() && k + 1 < words.size()) continue;
    readClause(k, bare.data() + bare.size(), word.substr(bare.size()));
  }
  return itn::hi::joined(pieces);
}

std::string passes(std::string_view text, bool opensSentence = true) {
  namespace hi = itn::hi;
  const std::string counted =
      hi::cardinal::process(byClause(text, {hi::whitelist::process, hi::money::process, hi::measure::process_ranges, hi::date::process, hi::time::process,
                                            hi::measure::process, hi::fraction::process, hi::ordinal::process,
                                            hi::decimal::process}),
                            opensSentence);
  // The cardinal pass reads the marks itself: a comma of a list joins counts ("दो, तीन किताबें").
  return byClause(counted, {hi::score::process, hi::telephone::process, hi::address::process});
}

}  // namespace

std::string normalize_hi(std::string_view text) {
  bool precomposed = false;
  bool combining = false;
  for (const char32_t c : quillory::text::scalars(text)) {
    precomposed = precomposed || isPrecomposed(c);
    combining = combining || c == kNukta;
  }
  std::string in = precomposed ? decomposed(text) : std::string(text);
  // A quarter word typed without its nukta is read as the word; a text that spells it so alone
  // gets the word back so where no pass read it.
  bool plainOnly[std::size(kUndotted)] = {};
  for (std::size_t k = 0; k < std::size(kUndotted); ++k) {
    if (wholeWordAt(in, kUndotted[k].plain, 0) == std::string_view::npos) continue;
    plainOnly[k] = wholeWordAt(in, kUndotted[k].dotted, 0) == std::string_view::npos;
    in = respelled(in, kUndotted[k].plain, kUndotted[k].dotted);
  }
  // The words of a saying go through as they are; the passes read the text between sayings.
  const itn::hi::Words words = itn::hi::split_words(in);
  itn::hi::Pieces pieces;
  auto from = words.begin();
  const auto readUpTo = [&](itn::hi::Words::const_iterator to) {
    if (to == from) return;
    const std::size_t begin = from->data() - in.data();
    const std::size_t end = std::prev(to)->data() + std::prev(to)->size() - in.data();
    // After a saying the text opens a sentence where the saying's last word closes one.
    const std::string_view last = from == words.begin() ? std::string_view() : *std::prev(from);
    const bool opens = from == words.begin() || itn::hi::ends_sentence(itn::hi::is_mark_word(last) ? last : last.substr(itn::hi::without_trailing_marks(last).size()));
    pieces.push_back(passes(std::string_view(in).substr(begin, end - begin), opens));
  };
  for (auto at = words.begin(); at != words.end();) {
    const auto saying = static_cast<std::ptrdiff_t>(itn::hi::idiom::length_at(words, static_cast<std::size_t>(at - words.begin())));
    if (saying == 0) {
      ++at;
      continue;
    }
    readUpTo(at);
    std::for_each(at, at + saying, [&](std::string_view word) { pieces.push_back(word); });
    at += saying;
    from = at;
  }
  readUpTo(words.end());
  std::string out = words.empty() ? passes(in) : itn::hi::joined(pieces);
  for (std::size_t k = 0; k < std::size(kUndotted); ++k) {
    if (plainOnly[k]) out = respelled(out, kUndotted[k].dotted, kUndotted[k].plain);
  }
  return precomposed && !combining ? composed(out) : out;
}

}  // namespace textnorm
