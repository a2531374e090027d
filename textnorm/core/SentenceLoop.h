#pragma once
// The sentence loop every sentence driver runs: from left to right, the longest run of tokens
// (at most the maximum span) that the classifier rewrites replaces the run, otherwise one token
// is copied. A rewrite must, trimmed, be non-empty and differ from the span text. A match that
// ends in a lone mark after a digit gives the mark back when the shorter span reads the same,
// and a lone "." right after a rewrite that ended in "." is dropped (an ellipsis survives).
#include "textnorm/core/Pretoken.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm {

using SpanClassifier = std::function<std::optional<std::string>(std::string_view)>;

struct SpanMatch {
  std::string written;
  std::size_t end = 0;
};

std::optional<SpanMatch> find_best_span(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                        const SpanClassifier& classify);
// The loop over tokens already made; a maximum span of 0 counts as 1.
std::string run_sentence_loop(const std::vector<Pretoken>& tokens, std::size_t maxSpan, const SpanClassifier& classify);

}  // namespace textnorm
