#pragma once
// The English sentence driver's classifier and span search. Each class has a rank (a custom rule
// 110 down to the standard cardinal reading 70); a date that would swallow the first token of a
// higher-ranked reading after it gives up its last token.
#include "textnorm/core/Pretoken.h"
#include "textnorm/core/SentenceLoop.h"
#include "textnorm/itn/en/Time.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace textnorm {

struct EnglishFlags {
  bool aviationCardinals = false;   // cardinals in the aviation reading ("one twenty three" -> 123)
  bool keepSecondAsWord = false;    // a lone "second" is never an ordinal
  bool smallNumbersAsWords = false; // a lone "zero" .. "twelve" is no cardinal
  // What a score or ratio word before the span in its clause makes of "<minutes> to <hour>".
  itn::en::time::ScoreClause scoreClause = itn::en::time::ScoreClause::none;
  itn::en::time::TimeCue timeCue = itn::en::time::TimeCue::none;  // the word right before the span asks for a clock
  bool yearCue = false;  // the word right before the span asks for a year ("in", "of", "year")
};

inline constexpr std::uint8_t kDatePriority = 88;

// The written form and the rank of the first class that reads the span.
std::optional<std::pair<std::string, std::uint8_t>> classify_span(std::string_view span, const EnglishFlags& flags);
// The longest acceptable span from `start` (ending at most at `endLimit`), longest first.
std::optional<SpanMatch> find_best_span(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                        const EnglishFlags& flags);

using EnglishSpanSearch =
    std::function<std::optional<SpanMatch>(const std::vector<Pretoken>&, std::size_t start, std::size_t endLimit)>;
// The English sentence over a given span search, which the date look-ahead also uses.
std::string english_sentence(std::string_view text, std::size_t maxSpan, const EnglishFlags& flags,
                             const EnglishSpanSearch& search);

}  // namespace textnorm
