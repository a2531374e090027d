#include "textnorm/core/SentenceLoop.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace textnorm {
namespace {

bool isLoneMark(const Pretoken& token) {
  return token.separator.empty() && token.text.size() == 1 &&
         std::string_view("!,.:;?").find(token.text[0]) != std::string_view::npos;
}

bool endsWithDigit(const std::string& text) { return !text.empty() && text.back() >= '0' && text.back() <= '9'; }

void shrinkTrailingMarks(const std::vector<Pretoken>& tokens, std::size_t start, SpanMatch& match,
                         const SpanClassifier& classify) {
  while (match.end - start >= 2 && isLoneMark(tokens[match.end - 1]) && endsWithDigit(tokens[match.end - 2].text)) {
    const auto shorter = classify(join_span(tokens, start, match.end - 1));
    if (!shorter || *shorter != match.written) return;
    --match.end;
  }
}

bool isAttachedStop(const std::vector<Pretoken>& tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].text == "." && tokens[i].separator.empty();
}

}  // namespace

bool acceptable(std::string_view written, std::string_view span) {
  const std::string trimmed = quillory::text::trimmed(written);
  return !trimmed.empty() && trimmed != span;
}

std::optional<SpanMatch> find_best_span(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                        const SpanClassifier& classify) {
  for (std::size_t end = endLimit; end > start; --end) {
    const std::string span = join_span(tokens, start, end);
    auto written = classify(span);
    if (written && acceptable(*written, span)) return SpanMatch{std::move(*written), end};
  }
  return std::nullopt;
}

std::string run_sentence_loop(const std::vector<Pretoken>& tokens, std::size_t maxSpan, const SpanClassifier& classify) {
  return run_sentence_loop(
      tokens, maxSpan,
      [&](std::size_t start, std::size_t endLimit) { return find_best_span(tokens, start, endLimit, classify); }, classify);
}

std::string run_sentence_loop(const std::vector<Pretoken>& tokens, std::size_t maxSpan, const SpanSearch& search,
                              const SpanClassifier& classify) {
  maxSpan = std::max<std::size_t>(maxSpan, 1);
  std::string output;
  bool afterStop = false;
  for (std::size_t i = 0; i < tokens.size();) {
    const std::size_t limit = std::min(tokens.size(), i + std::min(maxSpan, tokens.size()));
    if (auto match = search(i, limit)) {
      if (match->end - i >= 2) shrinkTrailingMarks(tokens, i, *match, classify);
      push_with_separator(output, tokens[i].separator, match->written);
      afterStop = !match->written.empty() && match->written.back() == '.';
      i = match->end;
      continue;
    }
    const bool dropped = afterStop && isAttachedStop(tokens, i) && !isAttachedStop(tokens, i + 1);
    if (!dropped) push_with_separator(output, tokens[i].separator, tokens[i].text);
    afterStop = false;
    ++i;
  }
  return output;
}

}  // namespace textnorm
