// The blank-span rescue of the multilingual Nemotron recogniser: a stretch of loud audio that
// decoded to no word is decoded a second time from a fresh stream and decoder state, and its
// tokens go into the transcript at their place in time. The live stream is never touched: the
// re-decode works on states of its own, and only its tokens and counters are committed.
#include <cstdio>

#include "platform/errors/DomainError.h"
#include "speech/streaming/nemotron/StreamingNemotronMultilingualStream.h"
#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {

namespace {

constexpr double kSecondsPerFrame = 0.08;

std::string seconds(std::size_t samples) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(samples) / 16000.0);
  return text;
}

}  // namespace

void StreamingNemotronMultilingualAsrManager::closeSpanLocked(NemotronBlankSpan span, std::uint64_t generation) {
  {
    std::lock_guard state(state_);
    if (!NemotronBlankSpanTracker::isCandidate(span, accumulatedTokenTimings_)) return;
    ++counters_.detectedBlankSpanCount;
  }
  rescueBlankSpanLocked(span, generation);
}

void StreamingNemotronMultilingualAsrManager::rescueBlankSpanLocked(const NemotronBlankSpan& span,
                                                                    std::uint64_t generation) {
  const auto chunk = static_cast<std::size_t>(installed_->config.chunkSamples());
  if (chunk == 0) return;
  const std::int64_t startFrame = span.startFrame - span.preRollFrames;
  const std::int64_t endFrame = span.lastSpeechFrame + 1;

  // A fresh stream whose times count from the span's start, and a fresh (seeded) decoder.
  StreamState stream = freshStream(std::max<std::int64_t>(startFrame, 0), stream_->lowChunkRun);
  NemotronDecoderState decoderState = installed_->decoder->initialState();
  if (auto seeded = seededLocked(decoderState)) decoderState = std::move(*seeded);

  // The span, padded to whole chunks, then one chunk of zeros to flush the encoder.
  std::vector<float> padded = span.audio;
  padded.resize(((padded.size() + chunk - 1) / chunk + 1) * chunk, 0.0f);
  std::vector<int> ids;
  std::vector<TokenTiming> timings;
  NemotronDecoderCounters decoderCounters;
  Counters increments;
  for (std::size_t at = 0; at < padded.size(); at += chunk) {
    ChunkOutcome outcome =
        decodeChunkLocked(std::span(padded).subspan(at, chunk), std::nullopt, stream, decoderState);
    stream = std::move(outcome.stream);
    increments.prepNanos += outcome.increments.prepNanos;
    increments.encNanos += outcome.increments.encNanos;
    increments.chunkCount += outcome.increments.chunkCount;
    increments.vadSkipCount += outcome.increments.vadSkipCount;
    if (!outcome.decoding) continue;
    decoderState = std::move(outcome.decoding->state);
    ids.insert(ids.end(), outcome.decoding->tokenIds.begin(), outcome.decoding->tokenIds.end());
    timings.insert(timings.end(), outcome.decoding->timings.begin(), outcome.decoding->timings.end());
    decoderCounters += outcome.decoding->counters;
  }

  const auto& langTags = installed_->config.langTagTokenIds;
  std::vector<int> lexicalIds;
  std::copy_if(ids.begin(), ids.end(), std::back_inserter(lexicalIds), [&](int id) { return !langTags.contains(id); });
  // Timings past the span's end are pinned to it.
  const double spanEnd = static_cast<double>(endFrame) * kSecondsPerFrame;
  for (TokenTiming& timing : timings) {
    if (timing.startTime > spanEnd) {
      timing.startTime = spanEnd;
      timing.endTime = spanEnd + kSecondsPerFrame;
    }
  }
  const bool lexical = std::any_of(lexicalIds.begin(), lexicalIds.end(), [&](int id) {
    return VocabularyRescorer::containsAlphanumeric(installed_->tokenizer->rawToken(id).value_or(""));
  });

  {
    std::lock_guard state(state_);
    if (generation_ != generation) throw quillory::CancelledError();
    // The live decoder state stays; the re-decode's work is counted.
    installed_->decoder->commit({installed_->decoder->state(), {}, {}, decoderCounters});
    counters_.prepNanos += increments.prepNanos;
    counters_.encNanos += increments.encNanos;
    counters_.chunkCount += increments.chunkCount;
    counters_.vadSkipCount += increments.vadSkipCount;
    if (lexical) {
      const double insertTime =
          timings.empty() ? static_cast<double>(std::max<std::int64_t>(startFrame, 0)) * kSecondsPerFrame
                          : timings.front().startTime;
      spliceRescuedTokens(accumulatedTokenIds_, accumulatedTokenTimings_, langTags, lexicalIds, timings, insertTime);
      ++counters_.blankRescueCount;
    }
  }
  if (lexical) {
    logger_.info("Blank-span rescue recovered " + std::to_string(lexicalIds.size()) + " token(s) from a " +
                 seconds(span.audio.size()) + "s span at frame " + std::to_string(startFrame));
  } else {
    logger_.info("Blank-span rescue found no lexical content in a " + seconds(span.audio.size()) +
                 "s span at frame " + std::to_string(startFrame));
  }
}

}  // namespace sonwick
