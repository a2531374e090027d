/*
 * Adds up the seconds that yielded no text although speech is likely, from blank spans and the
 * tail after them.
 */
#include "app/audio/DecodedSpan.h"

#include <algorithm>

#include "platform/text/Unicode.h"

namespace quillory {

double DecodedSpan::blankSeconds(const std::vector<DecodedSpan>& spans, std::optional<double> duration) {
  double total = 0;
  for (const DecodedSpan& span : spans) {
    if (!text::trimmed(span.text).empty()) continue;
    double length = span.end - span.start;
    if (length >= 2.0 && span.noSpeechProb < 0.6) total += length;
  }
  if (duration) {
    if (spans.empty()) {
      if (*duration >= 2.0) total += *duration;
    } else {
      // Spans need not be sorted by end. With a latest end of 7 and a duration of 10, 3 seconds
      // are added.
      double lastEnd = spans.front().end;
      for (const DecodedSpan& span : spans) lastEnd = std::max(lastEnd, span.end);
      double tail = *duration - lastEnd;
      if (tail >= 2.0) total += tail;
    }
  }
  return total;
}

}  // namespace quillory
