/*
 * Turns punctuation in a phoneme string into pauses of fixed length, with plain functions that
 * share no state. The spans found from the phonemes feed two uses. Their token ranges go with the
 * predicted durations into the fitting step, which rewrites the durations and returns frame
 * ranges; the prosody step then needs those ranges together with the rewritten durations, since
 * both count the same frames. Their scalar ranges give the places where a long string may be cut.
 */
#include "speech/tts/kokoro/KokoroAnePauses.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text/Unicode.h"
#include "speech/tts/kokoro/KokoroAneArrays.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick::KokoroAnePauses {

namespace text = quillory::text;

std::vector<Span> spans(std::string_view phonemes, const KokoroAneVocab& vocab,
                        const std::optional<KokoroAnePunctuationMap>& punctuation, const KokoroAnePauseTable& pauses) {
  std::vector<Span> result;
  if (pauses.empty() || vocab.empty()) return result;
  std::optional<Span> open;
  int tokens = 0;
  int offset = 0;
  for (const char32_t scalar : text::scalars(phonemes)) {
    const int k = offset++;
    // The offset has already moved on but the token count has not, so a skipped scalar leaves the
    // span open. In "x?#!z" the marks are tokens 2 and 3 at offsets 1 and 3, which gives tokens 2
    // to 4 and scalars 1 to 4, both ends exclusive.
    if (!vocab.contains(scalar)) continue;
    const int i = ++tokens;
    if (text::isWhiteSpace(scalar)) {
      if (open) {
        open->tokens.upper = i + 1;
        open->scalars.upper = k + 1;
      }
      continue;
    }
    std::string own;
    text::appendUtf8(own, scalar);
    std::optional<std::string> key;
    // With a map, an offset it does not list gets no key and so no pause, even if its own
    // character is in the pause table.
    if (punctuation) {
      if (const auto found = punctuation->find(k); found != punctuation->end()) key = found->second;
    } else {
      key = own;
    }
    std::optional<std::int32_t> pause;
    if (key) {
      if (const auto found = pauses.find(*key); found != pauses.end()) {
        pause = found->second;
      } else if (const auto fallback = pauses.find(own); fallback != pauses.end()) {
        pause = fallback->second;
      }
    }
    if (!pause) {
      if (open) result.push_back(*open);
      open.reset();
      continue;
    }
    if (!open) open = Span{{i, i}, 0, {k, k}};
    open->frames = std::max(open->frames, *pause);
    open->tokens.upper = i + 1;
    open->scalars.upper = k + 1;
  }
  if (open) result.push_back(*open);
  return result;
}

std::vector<Range> applyToDurations(const std::vector<Span>& spans, std::vector<std::int32_t>& durations) {
  std::vector<Range> stretched;
  for (const auto& span : spans) {
    const int s = span.tokens.lower;
    const int e = span.tokens.upper;
    if (s >= e || s < 0 || e > static_cast<int>(durations.size())) continue;
    long long sum = 0;
    for (int k = s; k < e; ++k) sum += durations[static_cast<std::size_t>(k)];
    const long long target = std::max<long long>(span.frames, e - s);
    if (sum < target) {
      // The first token takes all the missing frames. Durations 1 and 4 with a target of 10 become
      // 6 and 4.
      durations[static_cast<std::size_t>(s)] += static_cast<std::int32_t>(target - sum);
      stretched.push_back({s, e});
      continue;
    }
    long long excess = sum - target;
    for (int k = s; k < e && excess > 0; ++k) {
      auto& d = durations[static_cast<std::size_t>(k)];
      // Frames are taken from the left, and each token keeps one. The target is at least the token
      // count, so 4 and 3 with a target of 2 end as 1 and 1.
      const long long take = std::min<long long>(d - 1, excess);
      d -= static_cast<std::int32_t>(take);
      excess -= take;
    }
  }
  if (stretched.empty()) return {};
  // The prefix sums wait until all spans are fitted, because a change in one span moves the frames
  // of those after it.
  std::vector<long long> starts(durations.size() + 1, 0);
  for (std::size_t j = 0; j < durations.size(); ++j) starts[j + 1] = starts[j] + durations[j];
  std::vector<Range> silent;
  for (const auto& range : stretched) {
    const long long a = starts[static_cast<std::size_t>(range.lower)] + 1;
    const long long b = starts[static_cast<std::size_t>(range.upper)] - 1;
    if (a < b) silent.push_back({static_cast<int>(a), static_cast<int>(b)});
  }
  return silent;
}

void silenceProsody(std::vector<float>& f0, std::vector<float>& n, const std::vector<Range>& silentFrames,
                    const std::vector<std::int32_t>& durations) {
  long long total = 0;
  for (const auto d : durations) total += d;
  const auto length = static_cast<long long>(f0.size());
  // This runs before any write, so a throw leaves both curves untouched, and the test for a
  // positive total comes before the division by it.
  if (durations.empty() || total <= 0 || f0.empty() || f0.size() != n.size() || length % total != 0) {
    throw KokoroAneError::unexpectedOutputShape(
        "prosody", "F0/N at a multiple of " + std::to_string(total) + " frames",
        "F0 " + std::to_string(f0.size()) + ", N " + std::to_string(n.size()));
  }
  const long long u = length / total;
  const auto head = static_cast<std::size_t>(std::min<long long>(durations.front() * u, length));
  const auto tail = static_cast<std::size_t>(std::min<long long>(durations.back() * u, length));
  std::vector<float> boundary(n.begin(), n.begin() + static_cast<std::ptrdiff_t>(head));
  boundary.insert(boundary.end(), n.end() - static_cast<std::ptrdiff_t>(tail), n.end());
  std::sort(boundary.begin(), boundary.end());
  // This is the upper median of the values under the first and last token. Eight values sorted as
  // 1 to 8 give index 4, which is 5.
  const float level = boundary.empty() ? 0.0F : boundary[boundary.size() / 2];
  for (const auto& range : silentFrames) {
    const long long end = std::min<long long>(length, range.upper * u);
    for (long long i = range.lower * u; i < end; ++i) {
      f0[static_cast<std::size_t>(i)] = 0;
      n[static_cast<std::size_t>(i)] = level;
    }
  }
}

void silenceProsody(quillory::ml::MultiArray& f0, quillory::ml::MultiArray& n, const std::vector<Range>& silentFrames,
                    const std::vector<std::int32_t>& durations) {
  if (silentFrames.empty()) return;
  std::vector<float> f0Values = KokoroAneArrays::floatValues(f0);
  std::vector<float> nValues = KokoroAneArrays::floatValues(n);
  // Both arrays are replaced only after this returns, so an exception leaves them as they were.
  silenceProsody(f0Values, nValues, silentFrames, durations);
  f0 = KokoroAneArrays::makeFloat32Array(f0.shape(), f0Values);
  n = KokoroAneArrays::makeFloat32Array(n.shape(), nValues);
}

std::optional<std::pair<Piece, Piece>> splitNearMiddle(std::string_view phonemes, const std::vector<Span>& spans,
                                                       const std::optional<KokoroAnePunctuationMap>& punctuation) {
  // The cut is a scalar offset, so the halves are cut from the scalars (a combining mark such as
  // the nasal tilde is a scalar of its own), never from the user-perceived characters.
  const std::u32string scalars = text::scalars(phonemes);
  const int c = static_cast<int>(scalars.size());
  const int mid = c / 2;
  std::optional<int> cut;
  for (const auto& span : spans) {
    const int end = span.scalars.upper;
    // A cut at 0 or at the full length would leave one half empty.
    if (end < 1 || end >= c) continue;
    if (!cut || std::abs(end - mid) < std::abs(*cut - mid)) cut = end;
  }
  if (!cut) return std::nullopt;
  const auto half = [&](int from, int to) {
    Piece piece;
    for (int i = from; i < to; ++i) text::appendUtf8(piece.phonemes, scalars[static_cast<std::size_t>(i)]);
    if (punctuation) {
      // The map is created even if no mark falls in this half. Without a map, the half's own
      // characters would carry pauses again.
      piece.punctuation.emplace();
      for (const auto& [offset, mark] : *punctuation) {
        if (offset >= from && offset < to) (*piece.punctuation)[offset - from] = mark;
      }
    }
    return piece;
  };
  return std::make_pair(half(0, *cut), half(*cut, c));
}

}  // namespace sonwick::KokoroAnePauses
