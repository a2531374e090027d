#pragma once
// Inverse normalisation (spoken to written): one whole expression, or every expression inside a
// sentence through the sentence loop. The chains try the custom rules first; the class grammars
// of each language join them behind the rules.
#include "textnorm/core/NormalizeOptions.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm {

// English, one expression: trimmed, then the first reading of the chain; the trimmed text when
// none reads it.
std::string normalize(std::string_view text);
// The English chain on an (already trimmed) text, without the fallback.
std::optional<std::string> normalize_en(std::string_view text);

// The rest before a final "!", "?", ".", ",", ";", ":" or "…" (tried in that order), trimmed and
// not empty, and the mark.
std::optional<std::pair<std::string_view, std::string_view>> split_trailing_punctuation(std::string_view text);
// One expression in a language: trimmed, then the language's chain; for "fr" also the chain
// without a final mark (the mark written after a space) and the French two-word rule. Every code
// without a chain of its own is English.
std::string normalize_with_lang(std::string_view text, std::string_view language);

// The English sentence driver (a maximum span of 0 counts as 1).
std::string normalize_sentence_with_options(std::string_view text, std::size_t maxSpan, bool aviationCardinals,
                                            bool keepSecondAsWord, bool smallNumbersAsWords);
// "de", "es", "fr", "hi", "ja" and "zh" (exactly) go to their own drivers; every other code is
// English with the options.
std::string normalize_sentence_lang_with_options(std::string_view text, std::string_view language, const NormalizeOptions& options);
// As above with every English option off.
std::string normalize_sentence_with_max_span_lang(std::string_view text, std::string_view language, std::size_t maxSpan);

}  // namespace textnorm
