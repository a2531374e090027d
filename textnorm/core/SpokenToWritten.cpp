#include "textnorm/core/SpokenToWritten.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/FrenchChain.h"
#include "textnorm/core/SentenceLoop.h"
#include "textnorm/core/SpanishChain.h"
#include "textnorm/core/TelephoneGroups.h"
#include "textnorm/itn/de/Cardinal.h"
#include "textnorm/itn/de/Chain.h"
#include "textnorm/itn/en/AddressParts.h"
#include "textnorm/itn/en/Cardinal.h"
#include "textnorm/itn/en/Date.h"
#include "textnorm/itn/en/Decimal.h"
#include "textnorm/itn/en/Electronic.h"
#include "textnorm/itn/en/Fraction.h"
#include "textnorm/itn/en/Measure.h"
#include "textnorm/itn/en/Money.h"
#include "textnorm/itn/en/Ordinal.h"
#include "textnorm/itn/en/Punctuation.h"
#include "textnorm/itn/en/Telephone.h"
#include "textnorm/itn/en/Time.h"
#include "textnorm/itn/en/Whitelist.h"
#include "textnorm/itn/en/Word.h"
#include "textnorm/itn/es/Cardinal.h"
#include "textnorm/itn/fr/Cardinal.h"
#include "textnorm/itn/fr/Telephone.h"
#include "textnorm/itn/hi/Pipeline.h"
#include "textnorm/itn/ja/Pipeline.h"
#include "textnorm/itn/zh/Pipeline.h"
#include "textnorm/rules/CustomRules.h"

#include <array>
#include <utility>

namespace textnorm {
namespace {

// The span classifier of the Spanish and French sentences: their one-expression chains,
// the custom rules first.
std::optional<std::string> chainOf(std::string_view span) { return custom_rules::parse(span); }

using Chain = std::optional<std::string> (*)(std::string_view);

Chain chainFor(std::string_view language) {
  if (language == "de") return normalize_de;
  if (language == "es") return normalize_es;
  if (language == "fr") return normalize_fr;
  return chainOf;
}

// The chain of a span of a sentence: an abbreviation only for a span that is its phrase whole.
Chain spanChainFor(std::string_view language) {
  if (language == "de") return normalize_de_span;
  if (language == "es") return normalize_es_span;
  return chainFor(language);
}

// A number word of German, Spanish or French, read by the language's cardinal reader (Spanish as
// a sentence says one), or a French digit word (the cardinal reader reads no "zéro").
NumberWordTest numberWordsOf(std::string_view language) {
  if (language == "de") return [](std::string_view word) { return itn::de::cardinal::words_to_number(word).has_value(); };
  if (language == "es") return [](std::string_view word) { return itn::es::cardinal::read_in_sentence(word); };
  return [](std::string_view word) {
    return itn::fr::cardinal::words_to_number(word).has_value() || itn::fr::telephone::digit_value(word).has_value();
  };
}

std::string sentence(std::string_view text, std::size_t maxSpan, std::string_view language) {
  const std::string trimmed = quillory::text::trimmed(text);
  if (trimmed.empty()) return "";
  return run_sentence_loop(pretokenize(trimmed), maxSpan, spanChainFor(language), numberWordsOf(language), language);
}

NumberWordTest englishNumberWords() {
  return [](std::string_view word) { return itn::en::cardinal::words_to_number(word).has_value(); };
}

// An expression read alone keeps its words where the reading is an address that the words of a
// sentence would make none ("send one two at gmail dot com": the verb is no part of the name), so
// that every entry follows one rule for which words spell an address.
std::optional<std::string> unlessNoAddress(std::optional<std::string> written, std::string_view text,
                                           std::string_view language, const NumberWordTest& isNumberWord,
                                           const SpanClassifier& classify) {
  if (!written || !itn::en::is_whole_address(*written)) return written;
  const auto tokens = pretokenize(text);
  if (sentence_makes_no_address(tokens, 0, SpanMatch{*written, tokens.size()}, language, isNumberWord, classify)) {
    return std::nullopt;
  }
  return written;
}

bool isOneOf(std::string_view language, const std::array<std::string_view, 3>& codes) {
  for (const auto code : codes) {
    if (language == code) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> normalize_en(std::string_view text) {
  using Grammar = std::optional<std::string> (*)(std::string_view);
  static constexpr Grammar kChain[] = {
      custom_rules::parse,         itn::en::whitelist::parse, itn::en::punctuation::parse, itn::en::word::parse,
      [](std::string_view t) { return itn::en::time::parse_with_options(t, false); },
      itn::en::date::parse,        itn::en::money::parse,     itn::en::measure::parse,     itn::en::decimal::parse,
      itn::en::telephone::parse,   itn::en::electronic::parse, itn::en::fraction::parse,   itn::en::ordinal::parse,
      [](std::string_view t) { return itn::en::cardinal::parse_signed(t, itn::en::cardinal::words_to_number); },
  };
  for (const auto grammar : kChain) {
    if (auto written = grammar(text)) return written;
  }
  return std::nullopt;
}

std::string normalize(std::string_view text) {
  const std::string trimmed = quillory::text::trimmed(text);
  if (auto written = unlessNoAddress(normalize_en(trimmed), trimmed, "en", englishNumberWords(), normalize_en)) {
    return std::move(*written);
  }
  return trimmed;
}

std::optional<std::pair<std::string_view, std::string_view>> split_trailing_punctuation(std::string_view text) {
  static constexpr std::string_view kMarks[] = {"!", "?", ".", ",", ";", ":", "…"};
  for (const auto mark : kMarks) {
    if (text.size() < mark.size() || text.substr(text.size() - mark.size()) != mark) continue;
    const std::string_view rest = text.substr(0, text.size() - mark.size());
    const auto scalars = quillory::text::scalarsWithOffsets(rest);
    std::size_t from = 0;
    while (from < scalars.size() && quillory::text::isWhiteSpace(scalars[from].scalar)) ++from;
    std::size_t to = scalars.size();
    while (to > from && quillory::text::isWhiteSpace(scalars[to - 1].scalar)) --to;
    if (from == to) continue;
    const std::size_t begin = scalars[from].offset;
    const std::size_t end = scalars[to - 1].offset + scalars[to - 1].length;
    return std::pair{rest.substr(begin, end - begin), mark};
  }
  return std::nullopt;
}

std::string normalize_with_lang(std::string_view text, std::string_view language) {
  const std::string trimmed = quillory::text::trimmed(text);
  if (isOneOf(language, {"de", "es", "fr"})) {
    const Chain chain = chainFor(language);
    const auto read = [&](std::string_view expression) {
      return unlessNoAddress(chain(expression), expression, language, numberWordsOf(language), chain);
    };
    if (auto written = read(trimmed)) return std::move(*written);
    // A mark the speech recogniser put after the expression is kept beside it, not attached.
    if (const auto split = split_trailing_punctuation(trimmed)) {
      if (auto written = read(split->first)) return *written + " " + std::string(split->second);
    }
    if (language == "fr") {
      if (auto written = french_number_and_word(trimmed)) return std::move(*written);
    }
    return trimmed;
  }
  if (isOneOf(language, {"hi", "ja", "zh"})) return normalize_sentence_with_max_span_lang(trimmed, language, kDefaultMaxSpan);
  return normalize(trimmed);
}

std::string normalize_sentence_with_max_span_lang(std::string_view text, std::string_view language, std::size_t maxSpan) {
  if (isOneOf(language, {"de", "es", "fr"})) return sentence(text, maxSpan, language);
  // Hindi, Japanese and Chinese run whole-text passes over the text, never spans, and take no
  // custom rules.
  if (language == "hi") return normalize_hi(hindi_without_group_commas(quillory::text::trimmed(text)));
  if (language == "ja") return normalize_ja(quillory::text::trimmed(text));
  if (language == "zh") return normalize_zh(quillory::text::trimmed(text));
  return normalize_sentence_with_options(text, maxSpan, false, false, false);
}

std::string normalize_sentence_lang_with_options(std::string_view text, std::string_view language, const NormalizeOptions& options) {
  const std::size_t span = options.max_span_tokens.value_or(kDefaultMaxSpan);
  if (isOneOf(language, {"de", "es", "fr"}) || isOneOf(language, {"hi", "ja", "zh"})) {
    return normalize_sentence_with_max_span_lang(text, language, span);
  }
  return normalize_sentence_with_options(text, span, options.aviation_cardinals, options.keep_second_as_word,
                                         options.small_numbers_as_words);
}

}  // namespace textnorm
