/*
 * Finds stretches of loud audio and tells which of them the transcript has no words for, so that
 * they can be decoded again. The tracker cuts each chunk into windows and carries an open span,
 * its quiet run and the pre-roll over to the next chunk. The functions after it work on a
 * transcript held as two lists, ids and timings, in which language tags have an id but no timing;
 * idIndexOfTiming translates between the two. Timings are expected in order of start time.
 */
#include "speech/streaming/nemotron/NemotronBlankSpans.h"

#include <algorithm>
#include <cmath>

#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {

namespace {

constexpr double secondsPerFrame = 0.08;

// The first timing that starts after `time`, or the count.
std::size_t firstTimingAfter(std::span<const TokenTiming> timings, double time) {
  // Strictly later: a token that starts exactly at `time` is still shown in a partial, and rescued
  // tokens go behind it.
  const auto it = std::find_if(timings.begin(), timings.end(), [&](const TokenTiming& t) { return t.startTime > time; });
  return static_cast<std::size_t>(it - timings.begin());
}

}  // namespace

float rootMeanSquare(std::span<const float> samples) {
  double sum = 0;
  for (const float s : samples) sum += static_cast<double>(s) * s;
  // No samples would give 0 / 0, which is NaN.
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

std::vector<NemotronBlankSpan> NemotronBlankSpanTracker::observe(std::span<const float> samples) {
  std::vector<NemotronBlankSpan> closed;
  const std::int64_t windows = static_cast<std::int64_t>(samples.size()) / window;
  const std::int64_t firstFrame = cursor_;
  cursor_ += windows;
  for (std::int64_t w = 0; w < windows; ++w) {
    const auto samplesOfWindow = samples.subspan(static_cast<std::size_t>(w * window), window);
    const std::int64_t frame = firstFrame + w;
    // Written as a negation so that a NaN loudness counts as loud; so does one equal to the
    // threshold.
    const bool loud = !(rootMeanSquare(samplesOfWindow) < threshold_);
    if (open_ && !loud) {
      ++silentRun_;
    } else if (open_) {
      silentRun_ = 0;
      span_.lastSpeechFrame = frame;
      ++span_.speechWindows;
    } else if (loud) {
      open_ = true;
      // The loud window itself is not in the audio yet; the insert below adds it. A full pre-roll
      // of 3840 samples counts as 3 frames.
      span_ = {preRollTail_, frame, frame, 1, static_cast<std::int64_t>(preRollTail_.size()) / window, false};
      silentRun_ = 0;
    }
    if (open_ && !span_.overflowed) {
      span_.audio.insert(span_.audio.end(), samplesOfWindow.begin(), samplesOfWindow.end());
      // 240000 samples are 187.5 windows, so the 188th window, pre-roll included, overflows. The
      // swap releases the memory, while frames and speech windows are still tracked until the span
      // closes.
      if (span_.audio.size() > spanAudioLimit) {
        span_.overflowed = true;
        std::vector<float>().swap(span_.audio);
      }
    } else if (!open_) {
      preRollTail_.insert(preRollTail_.end(), samplesOfWindow.begin(), samplesOfWindow.end());
      if (preRollTail_.size() > preRollLimit) {
        preRollTail_.erase(preRollTail_.begin(), preRollTail_.end() - static_cast<std::ptrdiff_t>(preRollLimit));
      }
    }
    // Tested after the insert, so the quiet windows that close a span are part of its audio.
    if (open_ && silentRun_ >= closingRun) closed.push_back(close());
  }
  return closed;
}

NemotronBlankSpan NemotronBlankSpanTracker::close() {
  NemotronBlankSpan span = std::move(span_);
  span_ = {{}, span.startFrame, span.lastSpeechFrame, 0, span.preRollFrames, false};
  open_ = false;
  silentRun_ = 0;
  // The tail still holds the quiet audio from before this span; kept, it would be put in front of
  // the next one.
  preRollTail_.clear();
  return span;
}

std::optional<NemotronBlankSpan> NemotronBlankSpanTracker::closeOpenSpan() {
  if (!open_) return std::nullopt;
  return close();
}

std::optional<NemotronBlankSpan> NemotronBlankSpanTracker::openSpan() const {
  if (!open_) return std::nullopt;
  return NemotronBlankSpan{{}, span_.startFrame, span_.lastSpeechFrame, span_.speechWindows, span_.preRollFrames,
                           span_.overflowed};
}

bool NemotronBlankSpanTracker::isCandidate(const NemotronBlankSpan& span, std::span<const TokenTiming> timings) {
  return !span.overflowed && span.speechWindows >= minimumSpeech &&
         !spanHasLexicalTokens(timings, span.startFrame, span.lastSpeechFrame);
}

bool spanHasLexicalTokens(std::span<const TokenTiming> timings, std::int64_t startFrame, std::int64_t lastSpeechFrame) {
  // Frames 10 to 20 give 0.72 s to 2.0 s, both included.
  const double from = static_cast<double>(startFrame - 1) * secondsPerFrame;
  const double to = static_cast<double>(lastSpeechFrame + 5) * secondsPerFrame;
  return std::any_of(timings.begin(), timings.end(), [&](const TokenTiming& t) {
    return t.startTime >= from && t.startTime <= to && VocabularyRescorer::containsAlphanumeric(t.token);
  });
}

std::size_t idIndexOfTiming(std::span<const int> ids, const std::set<std::int64_t>& langTagTokenIds,
                            std::size_t timingIndex) {
  std::size_t counted = 0;
  for (std::size_t j = 0; j < ids.size(); ++j) {
    // With tag 500, timing 1 of the ids {500, 1, 500, 3} is at index 3.
    if (langTagTokenIds.contains(ids[j])) continue;
    if (counted == timingIndex) return j;
    ++counted;
  }
  return ids.size();
}

std::vector<int> heldBackTokenIds(std::span<const int> ids, std::span<const TokenTiming> timings,
                                  const std::set<std::int64_t>& langTagTokenIds,
                                  const std::optional<NemotronBlankSpan>& openSpan, std::int64_t cutoffFrame) {
  if (openSpan) {
    if (openSpan->overflowed || spanHasLexicalTokens(timings, openSpan->startFrame, openSpan->lastSpeechFrame)) {
      return {ids.begin(), ids.end()};
    }
    // Re-decoding covers the pre-roll too, so its tokens also wait: start 10 with 3 pre-roll
    // frames cuts off at frame 7, 0.56 s.
    cutoffFrame = openSpan->startFrame - openSpan->preRollFrames;
  }
  const double cutoffTime = static_cast<double>(std::max<std::int64_t>(cutoffFrame, 0)) * secondsPerFrame;
  const std::size_t shown = idIndexOfTiming(ids, langTagTokenIds, firstTimingAfter(timings, cutoffTime));
  return {ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(shown)};
}

void spliceRescuedTokens(std::vector<int>& ids, std::vector<TokenTiming>& timings,
                         const std::set<std::int64_t>& langTagTokenIds, std::span<const int> rescuedIds,
                         std::span<const TokenTiming> rescuedTimings, double insertTime) {
  const std::size_t i = firstTimingAfter(timings, insertTime);
  // Both positions are taken before either list changes, since inserted ids would shift the count.
  // The rescued ids need one timing for each id that is not a tag, or the lists no longer match.
  // Inserting at 0.48 s between tokens at 0.16 s and 0.96 s, with ids {1, 500, 3}, gives i = 1 and
  // j = 2.
  const std::size_t j = idIndexOfTiming(ids, langTagTokenIds, i);
  ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(j), rescuedIds.begin(), rescuedIds.end());
  timings.insert(timings.begin() + static_cast<std::ptrdiff_t>(i), rescuedTimings.begin(), rescuedTimings.end());
}

}  // namespace sonwick
