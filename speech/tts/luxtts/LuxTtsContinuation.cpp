/*
 * Supports speaking a long text as several shorter spans joined into one clip. On the token side
 * it works out how long a span may be next to the prompt and cuts the token list to that length,
 * preferably at break tokens. On the audio side it finds speech and silence in generated samples,
 * so that the gaps heard can be compared with the pauses the text or its tokens ask for, and it
 * blends one clip into the next. The functions share no state; fitting the prompt and crossfading
 * change the caller's buffer in place.
 */
#include "speech/tts/luxtts/LuxTtsContinuation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text/Unicode.h"
#include "speech/tts/luxtts/LuxTtsConstants.h"

namespace sonwick::LuxTtsContinuation {

// A 10 ms window is speech when its mean power lies above the clip's peak power less 45 dB, so a
// quiet clip splits like a loud one. An incomplete last window is not classified, though its
// samples still count towards the peak.
SpeechRuns speechRuns(std::span<const float> samples, int sampleRate) {
  if (sampleRate <= 0 || samples.empty()) return {{}, 1};
  const int window = sampleRate >= 100 ? sampleRate / 100 : 1;
  const std::size_t windows = samples.size() / static_cast<std::size_t>(window);
  if (windows == 0) return {{}, sampleRate / 100};
  // Eight lanes at a time, so that the two measurements run in vector registers.
  float lanes[8] = {};
  std::size_t i = 0;
  for (; i + 8 <= samples.size(); i += 8) {
    for (int k = 0; k < 8; ++k) lanes[k] = std::max(lanes[k], std::fabs(samples[i + static_cast<std::size_t>(k)]));
  }
  float peak = *std::max_element(lanes, lanes + 8);
  for (; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
  // A silent clip has no level to measure against and yields no runs.
  if (!(peak > 0)) return {{}, window};
  const float threshold = peak * peak * 3.1622778e-5F;  // -45 dB as a power ratio
  // 50 ms is 5 windows at 48 kHz. Shorter bursts are dropped, so they do not split the silence
  // around them.
  const int minimumRun = std::max(1, static_cast<int>(std::ceil(sampleRate * 0.05 / window)));
  SpeechRuns result{{}, window};
  int open = -1;
  // The extra pass at w == windows, where speech stays false, closes a run still open at the end
  // of the clip.
  for (std::size_t w = 0; w <= windows; ++w) {
    bool speech = false;
    if (w < windows) {
      const float* begin = samples.data() + w * static_cast<std::size_t>(window);
      float partial[8] = {};
      int k = 0;
      for (; k + 8 <= window; k += 8) {
        for (int lane = 0; lane < 8; ++lane) partial[lane] += begin[k + lane] * begin[k + lane];
      }
      float sum = 0;
      for (const float value : partial) sum += value;
      for (; k < window; ++k) sum += begin[k] * begin[k];
      speech = sum / static_cast<float>(window) > threshold;
    }
    if (speech && open < 0) open = static_cast<int>(w);
    if (!speech && open >= 0) {
      if (static_cast<int>(w) - open >= minimumRun) result.runs.emplace_back(open, static_cast<int>(w));
      open = -1;
    }
  }
  return result;
}

// Counts gaps between neighbouring runs only, so silence before the first or after the last is no
// pause. At 48 kHz the minimum gap is 3,840 / 480 = 8 windows.
int pauseCount(const SpeechRuns& speech, int sampleRate) {
  if (speech.runs.size() < 2) return 0;
  const int minimumGap = std::max(
      1, static_cast<int>(std::ceil(sampleRate * LuxTtsConstants::pauseMinimumSeconds / speech.windowSize)));
  int count = 0;
  for (std::size_t i = 1; i < speech.runs.size(); ++i) {
    if (speech.runs[i].first - speech.runs[i - 1].second >= minimumGap) ++count;
  }
  return count;
}

std::vector<double> pauseFractions(std::string_view text) {
  // Counting graphemes makes an accented letter or a multi-byte mark weigh one. "Wait... what" has
  // 12 and its dots start at 4, which gives 4/12.
  const auto characters = quillory::text::graphemes(text);
  const std::size_t n = characters.size();
  std::vector<double> fractions;
  static const std::vector<std::string_view> marks{"\u2026", "\"", "(", ")", "[", "]", "\u00AB", "\u00BB"};
  for (std::size_t c = 0; c < n;) {
    if (characters[c] == "." && c + 2 < n && characters[c + 1] == "." && characters[c + 2] == ".") {
      fractions.push_back(static_cast<double>(c) / static_cast<double>(n));
      // Stepping over all three dots keeps "...." from being reported twice.
      c += 3;
      continue;
    }
    if (std::find(marks.begin(), marks.end(), characters[c]) != marks.end()) {
      fractions.push_back(static_cast<double>(c) / static_cast<double>(n));
    }
    ++c;
  }
  return fractions;
}

// Places each fraction by its share of the total token count. With lengths 83, 84, 83 the fraction
// 0.5 is position 125, which falls into the second span because 83 + 84 exceeds it.
std::vector<int> allowedPausesPerSpan(const std::vector<int>& spanLengths, const std::vector<double>& fractions) {
  std::vector<int> allowed(spanLengths.size(), 0);
  long long total = 0;
  for (const int length : spanLengths) total += length;
  if (total <= 0 || allowed.empty()) return allowed;
  for (const double fraction : fractions) {
    const auto position = static_cast<long long>(fraction * static_cast<double>(total));
    // A fraction of 1 or more is beyond every cumulative length and goes to the last span.
    std::size_t span = allowed.size() - 1;
    long long cumulative = 0;
    for (std::size_t i = 0; i < spanLengths.size(); ++i) {
      cumulative += spanLengths[i];
      if (cumulative > position) {
        span = i;
        break;
      }
    }
    ++allowed[span];
  }
  return allowed;
}

// The smaller of the free token slots and what the frame budget holds at the prompt's pace. 200
// frames over 20 tokens make 10 per token, so 468 frames allow 46 tokens at speed 1. Without a
// usable pace only the slots and the fixed maximum count.
int spanTokenLimit(int promptFrames, int promptTokenCount, double speed) {
  long long limit = std::min<long long>(LuxTtsConstants::maxTokens - 1 - static_cast<long long>(promptTokenCount),
                                        LuxTtsConstants::continuationSpanTokens);
  if (promptFrames > 0 && promptTokenCount > 0 && speed > 0) {
    const double perToken = static_cast<double>(promptFrames) / static_cast<double>(promptTokenCount);
    const double budget = std::floor(speed * LuxTtsConstants::continuationSpanFrameBudget / perToken);
    limit = std::min(limit, static_cast<long long>(budget));
  }
  // At least 1, even when the prompt leaves no slot free.
  return limit < 2 ? 1 : static_cast<int>(limit);
}

// Uses the fewest spans that can hold the ids and aims each cut at an even share of what is left.
// 250 ids at 100 give 83, 84, 83; a break id in 90th place moves the first cut, and the rest
// rebalance to 90, 80, 80.
std::vector<std::vector<int>> balancedSpans(const std::vector<int>& ids, int maxTokens, const TokenSet& breaks) {
  const long long n = static_cast<long long>(ids.size());
  const long long m = std::max(maxTokens, 1);
  if (n == 0) return {};
  if (n <= m) return {ids};
  const long long b = (n + m - 1) / m;
  const long long radius = m >= 5 ? m / 4 : 1;
  std::vector<std::vector<int>> spans;
  long long c = 0;
  for (long long i = 0; i + 1 < b; ++i) {
    const long long ideal = std::llround(static_cast<double>(n - c) / static_cast<double>(b - i));
    const long long e = c + ideal;
    // The upper bound leaves an id for each later span; the lower one leaves no more than those
    // spans can hold.
    const long long maxEnd = std::min(n - (b - i - 1), c + m);
    const long long minEnd = std::max(c + 1, n - m * (b - i - 1));
    const long long lo = std::max(e - radius, minEnd);
    const long long hi = std::min(e + radius, maxEnd);
    long long cut = -1;
    for (long long j = lo; j <= hi; ++j) {
      // The cut falls after the break id, so that id ends its span. Of two equally near cuts the
      // earlier stays, as the comparison is strict.
      if (!breaks.contains(ids[static_cast<std::size_t>(j - 1)])) continue;
      if (cut < 0 || std::llabs(j - e) < std::llabs(cut - e)) cut = j;
    }
    if (cut < 0) cut = std::min(maxEnd, std::max(e, minEnd));
    spans.emplace_back(ids.begin() + c, ids.begin() + cut);
    c = cut;
  }
  spans.emplace_back(ids.begin() + c, ids.end());
  return spans;
}

// Trailing boundary ids are stripped first, so a pause that closes the span is not counted. With
// pauses 2 and 3 and boundaries 1, 2 and 3, the span 5 2 5 3 5 2 1 has two.
int interiorPauseCount(const std::vector<int>& span, const TokenSet& pauses, const TokenSet& boundaries) {
  std::size_t end = span.size();
  while (end > 0 && boundaries.contains(span[end - 1])) --end;
  int count = 0;
  for (std::size_t i = 0; i < end; ++i) count += pauses.contains(span[i]) ? 1 : 0;
  return count;
}

// Walks back over boundaries that are not pauses, such as word spaces; the first other id decides.
bool endsAtPause(const std::vector<int>& span, const TokenSet& pauses, const TokenSet& boundaries) {
  for (std::size_t end = span.size(); end > 0; --end) {
    const int id = span[end - 1];
    if (boundaries.contains(id) && !pauses.contains(id)) continue;
    return pauses.contains(id);
  }
  return false;
}

// A negative frame count empties the buffer.
void fitPrompt(std::vector<float>& samples, int frames) {
  samples.resize(static_cast<std::size_t>(std::max(frames, 0)) * LuxTtsConstants::hopLength, 0.0F);
}

void appendCrossfaded(std::span<const float> slice, std::vector<float>& accumulated, int crossfadeSamples) {
  if (accumulated.empty()) {
    accumulated.assign(slice.begin(), slice.end());
    return;
  }
  if (slice.empty()) return;
  // The overlap cannot exceed either clip. The result is k samples shorter than both clips
  // together.
  const long long k =
      std::min({static_cast<long long>(accumulated.size()), static_cast<long long>(crossfadeSamples),
                static_cast<long long>(slice.size())});
  if (k < 1) {
    accumulated.insert(accumulated.end(), slice.begin(), slice.end());
    return;
  }
  const std::size_t base = accumulated.size() - static_cast<std::size_t>(k);
  // A single sample is averaged, since the ramp below would divide by k - 1 = 0.
  if (k == 1) {
    accumulated[base] = (accumulated[base] + slice[0]) * 0.5F;
  } else {
    for (long long i = 0; i < k; ++i) {
      // The weight runs from 0 to 1 inclusive: the first blended sample is all old audio, the last
      // all new.
      const float w = static_cast<float>(i) / static_cast<float>(k - 1);
      float& a = accumulated[base + static_cast<std::size_t>(i)];
      a = w * slice[static_cast<std::size_t>(i)] + (1 - w) * a;
    }
  }
  accumulated.insert(accumulated.end(), slice.begin() + k, slice.end());
}

}  // namespace sonwick::LuxTtsContinuation
