/*
 * Turns one decoded window into timed segments and, given alignment weights, times its words.
 * findSeekPointAndSegments cuts the tokens at timestamp tokens and says where decoding goes on.
 * addWordTimestamps flattens the segments' tokens, takes one weight row per token, finds the
 * cheapest path through the rows, groups token times into words, limits long words, attaches
 * punctuation and deals the words back to their segments. Token order links these steps, so
 * tokens, rows and log-probabilities must stay parallel. Word times count from the window's start
 * until updateSegmentsWithWordTimings adds the offset.
 */
#include "whisper/pipeline/SegmentSeeker.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "whisper/core/Logging.h"
#include "whisper/core/WhisperError.h"

namespace murmel {

namespace ml = quillory::ml;

// Scales in double so that the multiplication adds no float error; halves round away from zero.
// 1.256 becomes 1.26.
float roundTwoDecimals(float value) { return static_cast<float>(std::round(double(value) * 100.0) / 100.0); }

namespace {

// Tabs and Unicode space separators count; line breaks do not.
bool isWhitespaceScalar(UChar32 c) { return c == U'\t' || u_charType(c) == U_SPACE_SEPARATOR; }

std::string trimmed(const std::string& text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  int32_t begin = 0, end = u.length();
  while (begin < end && isWhitespaceScalar(u.char32At(begin))) begin += U16_LENGTH(u.char32At(begin));
  while (end > begin) {
    // Steps back by a whole code point, so a surrogate pair is not split.
    const int32_t last = u.moveIndex32(end, -1);
    if (!isWhitespaceScalar(u.char32At(last))) break;
    end = last;
  }
  std::string out;
  u.tempSubStringBetween(begin, end).toUTF8String(out);
  return out;
}

// Looks for the needle as one piece of the mark string. The empty check matters because find would
// report an empty needle as present, and a word of spaces trims to empty.
bool containsText(const std::string& haystack, const std::string& needle) {
  return !needle.empty() && haystack.find(needle) != std::string::npos;
}

}  // namespace

// S / F is the window's start in seconds and W / F its length. Tokens from T upwards are
// timestamps in steps of 0.02 s, so T + 100 means 2 s into the window. The result is the next seek
// position and the segments, or nullopt when the window is skipped as silence.
std::pair<std::int64_t, std::optional<std::vector<TranscriptionSegment>>> SegmentSeeker::findSeekPointAndSegments(
    const DecodingResult& r, const DecodingOptions& o, std::int64_t allSegmentsCount, std::int64_t S, std::int64_t W,
    std::int64_t F, std::int64_t T, std::int64_t, const WhisperTokenizer& tokenizer) const {
  // A confident text overrules the silence score. With thresholds 0.6 and -1.0, a no-speech
  // probability of 0.8 skips the window at an average log-probability of -1.5 but keeps it at
  // -0.5. Without a log-probability threshold the silence score decides alone.
  if (o.noSpeechThreshold && r.noSpeechProb > *o.noSpeechThreshold && !(o.logProbThreshold && r.avgLogProb > *o.logProbThreshold)) {
    return {S + W, std::nullopt};
  }
  const auto& tokens = r.tokens;
  const auto n = static_cast<std::int64_t>(tokens.size());
  std::vector<bool> isTimestamp;
  for (auto t : tokens) isTimestamp.push_back(t >= T);
  // Looks at the last three tokens: text, timestamp, non-timestamp is a single ending; three
  // non-timestamps mean no closing timestamp. With fewer than three tokens both stay false.
  bool singleEnding = false, noEnding = false;
  if (n >= 3) {
    singleEnding = !isTimestamp[n - 3] && isTimestamp[n - 2] && !isTimestamp[n - 1];
    noEnding = !isTimestamp[n - 3] && !isTimestamp[n - 2] && !isTimestamp[n - 1];
  }
  // Holds the index of the second timestamp of each adjacent pair. Cutting there leaves the first
  // stamp to close one slice and the second to open the next.
  std::vector<std::int64_t> pairs;
  for (std::int64_t i = 1; i < n; ++i) {
    if (isTimestamp[i - 1] && isTimestamp[i]) pairs.push_back(i);
  }
  const float offset = static_cast<float>(S) / static_cast<float>(F);
  const std::int64_t specialBegin = tokenizer.specialTokens().specialTokenBegin;
  // Filters only the text; the segment's token list keeps its special tokens.
  auto textOf = [&](const std::vector<std::int64_t>& ids) {
    if (!o.skipSpecialTokens) return tokenizer.decode(ids);
    std::vector<std::int64_t> kept;
    for (auto id : ids) {
      if (id < specialBegin) kept.push_back(id);
    }
    return tokenizer.decode(kept);
  };
  auto makeSegment = [&](std::int64_t id, float start, float end, std::int64_t from, std::int64_t to) {
    TranscriptionSegment s;
    s.id = id;
    s.seek = S;
    s.start = start;
    s.end = end;
    s.tokens.assign(tokens.begin() + from, tokens.begin() + to);
    // The log-probability list may be shorter than the tokens, so the copy stops at its end.
    for (std::int64_t i = from; i < to && i < static_cast<std::int64_t>(r.tokenLogProbs.size()); ++i) {
      s.tokenLogProbs.push_back(r.tokenLogProbs[i]);
    }
    s.text = textOf(s.tokens);
    s.temperature = r.temperature;
    s.avgLogprob = r.avgLogProb;
    s.compressionRatio = r.compressionRatio;
    s.noSpeechProb = r.noSpeechProb;
    return s;
  };
  std::vector<TranscriptionSegment> segments;
  // Unless a timestamp says otherwise, decoding goes on after the whole window.
  std::int64_t newSeek = S + W;
  if (!pairs.empty()) {
    // Example: T, a, T+100, T+100, b, T+200, end. The pair is at 3 and the ending is single, so
    // the ends are 3 and 6. The slices run from 0 to 2 s and from 2 to 4 s, and the last token
    // belongs to neither.
    std::vector<std::int64_t> ends = pairs;
    if (singleEnding) {
      std::int64_t lastTimestamp = n - 1;
      while (lastTimestamp >= 0 && !isTimestamp[lastTimestamp]) --lastTimestamp;
      ends.push_back(lastTimestamp + 1);
    } else if (noEnding) {
      ends.push_back(n);
    }
    std::int64_t sliceStart = 0;
    for (std::int64_t end : ends) {
      std::vector<std::int64_t> stamps;
      for (std::int64_t i = sliceStart; i < end; ++i) {
        if (isTimestamp[i]) stamps.push_back(tokens[i]);
      }
      // A slice without timestamps has no times to use and makes no segment, but the next slice
      // still starts after it.
      if (!stamps.empty()) {
        const float start = offset + static_cast<float>(stamps.front() - T) * 0.02f;
        const float finish = offset + static_cast<float>(stamps.back() - T) * 0.02f;
        segments.push_back(
            makeSegment(allSegmentsCount + static_cast<std::int64_t>(segments.size()), start, finish, sliceStart, end));
      }
      sliceStart = end;
    }
    // With no closing timestamp the text runs to the window's end, so the default seek stays.
    if (!noEnding) {
      const std::int64_t lastEnd = ends.back();
      // A single ending resumes at its last timestamp, just before the cut; otherwise at the
      // second stamp of the last pair, so tokens after that pair are decoded again. In the example
      // above, T+200 at F = 16000 moves the seek 64000 samples on.
      const std::int64_t index = singleEnding ? lastEnd - 1 : lastEnd;
      if (index >= 0 && index < n) {
        const float steps = static_cast<float>(tokens[index] - T) * 0.02f * static_cast<float>(F);
        newSeek = S + static_cast<std::int64_t>(steps);
      }
    }
  } else {
    // Without a pair, all tokens form one segment. It lasts until the last timestamp above T, as T
    // itself would give a length of zero, or else for the whole window: 480000 samples at 16000
    // per second are 30 s.
    std::optional<std::int64_t> lastStamp;
    for (auto t : tokens) {
      if (t > T) lastStamp = t;
    }
    const float duration =
        lastStamp ? static_cast<float>(*lastStamp - T) * 0.02f : static_cast<float>(W) / static_cast<float>(F);
    segments.push_back(makeSegment(allSegmentsCount, offset, offset + duration, 0, n));
  }
  return {newSeek, segments};
}

// Dynamic time warping over a matrix of N text rows and M time columns. Returns two parallel
// lists, the row and the column of each path step, in forward order. An empty matrix gives empty
// lists; a rank other than 2 throws.
std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> SegmentSeeker::alignmentPath(const ml::MultiArray& matrix) const {
  if (matrix.rank() != 2) throw WhisperError::segmentingFailed("Invalid alignment matrix shape");
  const std::int64_t N = matrix.shape()[0], M = matrix.shape()[1];
  if (N == 0 || M == 0) return {};
  const double inf = std::numeric_limits<double>::infinity();
  // One extra row and column form a border of infinite cost around the zero at the origin, so with
  // finite weights a path can only start at the first token and first time step.
  std::vector<double> cost(static_cast<std::size_t>((N + 1) * (M + 1)), inf);
  std::vector<signed char> trace(static_cast<std::size_t>((N + 1) * (M + 1)), -1);
  auto at = [&](std::int64_t i, std::int64_t j) { return static_cast<std::size_t>(i * (M + 1) + j); };
  cost[0] = 0;
  // Border cells point along the border to the origin, so the walk back ends there.
  for (std::int64_t j = 1; j <= M; ++j) trace[at(0, j)] = 2;
  for (std::int64_t i = 1; i <= N; ++i) trace[at(i, 0)] = 1;
  for (std::int64_t i = 1; i <= N; ++i) {
    for (std::int64_t j = 1; j <= M; ++j) {
      const double x = matrix.value((i - 1) * M + (j - 1));
      // Weights are subtracted, so the cheapest path is the one with the most alignment weight.
      // The candidates are a step in both directions, in text only and in time only.
      const double c0 = cost[at(i - 1, j - 1)] - x, c1 = cost[at(i - 1, j)] - x, c2 = cost[at(i, j - 1)] - x;
      if (c0 < c1 && c0 < c2) {
        cost[at(i, j)] = c0;
        trace[at(i, j)] = 0;
      } else if (c1 < c0 && c1 < c2) {
        cost[at(i, j)] = c1;
        trace[at(i, j)] = 1;
      } else {
        cost[at(i, j)] = c2;
        trace[at(i, j)] = 2;
      }
    }
  }
  std::vector<std::int64_t> text, time;
  std::int64_t i = N, j = M;
  while (i > 0 || j > 0) {
    text.push_back(i - 1);
    time.push_back(j - 1);
    const int step = trace[at(i, j)];
    if (step == 0) {
      --i;
      --j;
    } else if (step == 1) {
      --i;
    } else if (step == 2) {
      --j;
    } else {
      break;
    }
  }
  // The walk ran from the end to the origin, so both lists are turned round together.
  std::reverse(text.begin(), text.end());
  std::reverse(time.begin(), time.end());
  return {text, time};
}

// Turns the path into one start and end per token, then joins tokens into words. Fewer than two
// words give an empty result.
std::vector<WordTiming> SegmentSeeker::computeWordAlignment(const std::vector<std::int64_t>& tokens, const ml::MultiArray& matrix,
                                                            const std::vector<float>& logProbs,
                                                            const WhisperTokenizer& tokenizer) const {
  const auto [textIndices, timeIndices] = alignmentPath(matrix);
  const WordTokens split = tokenizer.splitToWordTokens(tokens);
  if (split.words.size() < 2) return {};
  std::vector<float> starts = {0.0f}, ends;
  if (!textIndices.empty()) {
    std::int64_t remembered = textIndices.front();
    for (std::size_t k = 0; k < textIndices.size(); ++k) {
      // A change of row is a border between tokens: the same time ends one and starts the next.
      // Text 0, 0, 1, 1 with time 0, 1, 2, 3 gives starts 0 and 0.04 and ends 0.04 and 0.06.
      if (textIndices[k] != remembered) {
        starts.push_back(static_cast<float>(timeIndices[k]) * 0.02f);
        ends.push_back(static_cast<float>(timeIndices[k]) * 0.02f);
        remembered = textIndices[k];
      }
    }
  }
  // Closes the last token, so starts and ends have equal length. An empty path uses 1500 steps,
  // which is 30 s.
  ends.push_back(static_cast<float>(timeIndices.empty() ? 1500 : timeIndices.back()) * 0.02f);
  std::vector<WordTiming> words;
  // Index of the word's first token; it advances by the word's token count to stay in step with
  // the times and log-probabilities.
  std::size_t p = 0;
  for (std::size_t w = 0; w < split.words.size(); ++w) {
    const std::size_t count = split.wordTokens[w].size();
    if (count == 0) continue;
    // Token times come from the path; a word past its end is placed at the end.
    const float start = starts[std::min(p, starts.size() - 1)];
    const float end = ends[std::min(p + count - 1, ends.size() - 1)];
    double sum = 0;
    for (std::size_t k = p; k < p + count; ++k) sum += k < logProbs.size() ? logProbs[k] : 0.0f;
    // The exponential of the mean log-probability is the geometric mean: tokens at 0.5 and 0.125
    // give 0.25.
    words.push_back({split.words[w], split.wordTokens[w], start, end, static_cast<float>(std::exp(sum / double(count)))});
    p += count;
  }
  return words;
}

// Returns the typical word length, capped at 0.7 s, and twice that as the longest allowed. Words
// without positive length are left out; if none remain, both values are 0.
std::pair<float, float> SegmentSeeker::calculateWordDurationConstraints(const std::vector<WordTiming>& alignment) const {
  std::vector<float> durations;
  for (const auto& w : alignment) {
    if (w.end - w.start > 0) durations.push_back(w.end - w.start);
  }
  float median = 0;
  if (!durations.empty()) {
    std::sort(durations.begin(), durations.end());
    // For an even count this is the upper middle: 0.2, 0.4, 0.6 and 1.0 give 0.6, and so a limit
    // of 1.2.
    median = durations[durations.size() / 2];
  }
  median = std::min(median, 0.7f);
  return {median, 2 * median};
}

// Pauses around a sentence end tend to stretch the neighbouring word. With a limit of 1.2, a mark
// at 3.0 to 5.0 now ends at 4.2, and a word after a mark at 5.0 to 8.0 now starts at 6.8. The
// first word is left alone. Marks are matched as whole words, so this must run before punctuation
// is attached.
std::vector<WordTiming> SegmentSeeker::truncateLongWordsAtSentenceBoundaries(std::vector<WordTiming> words,
                                                                             float maxDuration) const {
  static const std::vector<std::string> marks = {".", "\u3002", "!", "\uff01", "?", "\uff1f"};
  auto isMark = [&](const std::string& w) { return std::find(marks.begin(), marks.end(), w) != marks.end(); };
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i].end - words[i].start <= maxDuration) continue;
    if (isMark(words[i].word)) {
      words[i].end = words[i].start + maxDuration;
    } else if (isMark(words[i - 1].word)) {
      words[i].start = words[i].end - maxDuration;
    }
  }
  return words;
}

// Works in two passes: the first joins opening marks to the word after them, the second joins
// closing marks to the word before them. The word keeps its own times in both, so a mark adds text
// and tokens but no duration.
std::vector<WordTiming> SegmentSeeker::attachPunctuation(const std::vector<WordTiming>& words, const std::string& prepend,
                                                         const std::string& append) const {
  if (words.empty()) return {};
  std::vector<WordTiming> L;
  if (!containsText(prepend, trimmed(words[0].word))) L.push_back(words[0]);
  for (std::size_t k = 1; k < words.size(); ++k) {
    const WordTiming& previous = words[k - 1];
    WordTiming current = words[k];
    bool startsWithSpace = false;
    if (!previous.word.empty()) {
      icu::UnicodeString u = icu::UnicodeString::fromUTF8(previous.word);
      startsWithSpace = u_isUWhiteSpace(u.char32At(0));
    }
    // The leading space tells an opening mark from a closing one when the same character, such as
    // a straight quote, is in both sets.
    if (startsWithSpace && containsText(prepend, trimmed(previous.word))) {
      current.word = previous.word + current.word;
      std::vector<std::int64_t> tokens = previous.tokens;
      tokens.insert(tokens.end(), current.tokens.begin(), current.tokens.end());
      current.tokens = tokens;
      if (L.empty()) {
        L.push_back(current);
      } else {
        L.back() = current;
      }
    } else {
      L.push_back(current);
    }
  }
  if (L.empty()) return {};
  std::vector<WordTiming> R = {L[0]};
  for (std::size_t k = 1; k < L.size(); ++k) {
    const WordTiming& previous = L[k - 1];
    const WordTiming& current = L[k];
    if ((previous.word.empty() || previous.word.back() != ' ') && containsText(append, trimmed(current.word))) {
      WordTiming merged = previous;
      merged.word = previous.word + current.word;
      merged.tokens.insert(merged.tokens.end(), current.tokens.begin(), current.tokens.end());
      R.back() = merged;
    } else {
      R.push_back(current);
    }
  }
  return R;
}

// Deals the words out to the segments in order and then reconciles word times with segment times.
// lastSpeechTimestamp carries the end of speech from one segment to the next, so segments must be
// in time order.
std::vector<TranscriptionSegment> SegmentSeeker::updateSegmentsWithWordTimings(
    std::vector<TranscriptionSegment> segments, const std::vector<WordTiming>& words, std::int64_t seek,
    float lastSpeechTimestamp, float median, float maxDuration, const WhisperTokenizer& tokenizer) const {
  const float offset = static_cast<float>(seek) / 16000.0f;
  const std::int64_t specialBegin = tokenizer.specialTokens().specialTokenBegin;
  // Shared by all segments: a word that was handed out is not visited again.
  std::size_t wordIndex = 0;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    auto& segment = segments[s];
    // A segment takes words until they cover its count of non-special tokens, so words of special
    // tokens alone must not count.
    std::size_t textTokens = 0, placed = 0;
    for (auto t : segment.tokens) textTokens += t < specialBegin ? 1 : 0;
    std::vector<WordTiming> list;
    while (wordIndex < words.size() && placed < textTokens) {
      const WordTiming& word = words[wordIndex++];
      std::vector<std::int64_t> text;
      for (auto t : word.tokens) {
        if (t < specialBegin) text.push_back(t);
      }
      if (text.empty()) continue;
      // The text is decoded anew only if special tokens were taken out of the word.
      const std::string wordText = text.size() == word.tokens.size() ? word.word : tokenizer.decode(text);
      float start = roundTwoDecimals(word.start + offset);
      const float end = roundTwoDecimals(word.end + offset);
      // A very short word is stretched backwards by up to half the median, but not over the word
      // or segment before it. With a median of 0.4 and the last end at 1.90, a word at 2.00 to
      // 2.05 now starts at 1.90.
      if (end - start < 0.25f * median) {
        std::optional<float> previousEnd;
        if (!list.empty()) {
          previousEnd = list.back().end;
        } else if (s > 0) {
          previousEnd = segments[s - 1].end;
        }
        if (previousEnd && start > *previousEnd) {
          start = roundTwoDecimals(start - std::min(0.5f * median, start - *previousEnd));
        }
      }
      list.push_back({wordText, text, start, end, roundTwoDecimals(word.probability)});
      placed += text.size();
    }
    if (list.empty()) {
      // An empty list, not nullopt; the segment keeps its times and the end of speech stays as it
      // was.
      segment.words = std::vector<WordTiming>{};
      continue;
    }
    WordTiming& w0 = list.front();
    // A first word that follows a long pause may have swallowed the silence. With median 0.5,
    // limit 1.0 and last speech at 2.0, words at 4.0 to 7.0 and 7.0 to 9.0 become 7.0 to 8.0 and
    // 8.0 to 9.0. The shared border must move first, because the new start is derived from the
    // first word's end.
    if (w0.end - lastSpeechTimestamp > 4 * median &&
        (w0.end - w0.start > maxDuration || (list.size() > 1 && list[1].end - w0.start > 2 * maxDuration))) {
      if (list.size() > 1 && list[1].end - list[1].start > maxDuration) {
        const float boundary = std::max(list[1].end * 0.5f, list[1].end - maxDuration);
        w0.end = boundary;
        list[1].start = boundary;
      }
      w0.start = std::max(lastSpeechTimestamp, w0.end - maxDuration);
    }
    // If the segment starts within the word and over 0.5 s after the word does, the segment's time
    // wins, but the word keeps at least a median length: segment start 5.0, word 4.0 to 5.2 and
    // median 0.4 move the word's start to 4.8. Otherwise the segment takes the word's start.
    if (segment.start < w0.end && segment.start - 0.5f > w0.start) {
      w0.start = std::max(0.0f, std::min(segment.start, w0.end - median));
    } else {
      segment.start = w0.start;
    }
    WordTiming& wl = list.back();
    const float segmentEnd = segment.end;
    // The same rule for the end: segment end 8.0, last word 7.8 to 9.0 and median 0.4 cut the word
    // to 8.2, while the segment still ends at 8.0.
    if (segmentEnd > wl.start && segmentEnd + 0.5f < wl.end) {
      wl.end = std::max(wl.start + median, segmentEnd);
      lastSpeechTimestamp = segmentEnd;
    } else {
      segment.end = wl.end;
      lastSpeechTimestamp = wl.end;
    }
    // Copied last, since the edits above work on the local list.
    segment.words = list;
  }
  return segments;
}

// Rows are numbered across all segments: segments of 5 and 3 tokens use rows 0 to 7. The weight
// rows must therefore follow the segments' tokens in order.
std::optional<std::vector<TranscriptionSegment>> SegmentSeeker::addWordTimestamps(
    const std::vector<TranscriptionSegment>& segments, const ml::MultiArray& alignmentWeights,
    const WhisperTokenizer& tokenizer, std::int64_t seek, std::int64_t, const std::string& prependPunctuations,
    const std::string& appendPunctuations, float lastSpeechTimestamp, const DecodingOptions&,
    const TranscriptionTimings&) const {
  std::vector<std::int64_t> wordTokens, rows;
  std::vector<float> logProbs;
  std::int64_t position = 0;
  for (const auto& segment : segments) {
    for (std::size_t i = 0; i < segment.tokens.size(); ++i) {
      const auto token = segment.tokens[i];
      wordTokens.push_back(token);
      rows.push_back(position++);
      // A token whose map lacks its own id counts with log-probability 0, so the lists stay parallel.
      float lp = 0;
      if (i < segment.tokenLogProbs.size()) {
        if (auto it = segment.tokenLogProbs[i].find(token); it != segment.tokenLogProbs[i].end()) lp = it->second;
      }
      logProbs.push_back(lp);
    }
  }
  if (alignmentWeights.rank() == 0) throw WhisperError::segmentingFailed("Invalid shape in alignmentWeights");
  const std::int64_t C = alignmentWeights.shape().back();
  // Only the last dimension is fixed as time; the others together count as rows, so shape 1, 10,
  // 1500 offers 10. The max avoids a division by zero when that dimension is empty.
  const std::int64_t available = alignmentWeights.count() / std::max<std::int64_t>(C, 1);
  if (static_cast<std::int64_t>(rows.size()) > available) {
    throw WhisperError::segmentingFailed("Invalid shape in alignmentWeights");
  }
  // Copies just the rows in use, so unused rows at the end cannot draw the path to them.
  ml::MultiArray matrix({static_cast<std::int64_t>(rows.size()), C}, alignmentWeights.elementType());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::int64_t c = 0; c < C; ++c) {
      matrix.setValue(static_cast<std::int64_t>(i) * C + c, alignmentWeights.value(rows[i] * C + c));
    }
  }
  Logging::debug("Alignment weights shape: [" + std::to_string(rows.size()) + ", " + std::to_string(C) + "]");
  auto words = computeWordAlignment(wordTokens, matrix, logProbs, tokenizer);
  // Taken from the raw words, before shortening and merging change their number or lengths.
  const auto [median, maxDuration] = calculateWordDurationConstraints(words);
  words = truncateLongWordsAtSentenceBoundaries(words, maxDuration);
  if (!words.empty()) words = attachPunctuation(words, prependPunctuations, appendPunctuations);
  return updateSegmentsWithWordTimings(segments, words, seek, lastSpeechTimestamp, median, maxDuration, tokenizer);
}

}  // namespace murmel
