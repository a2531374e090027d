// Audio past one encoder window: overlapping windows joined on their tokens, or pieces cut at
// pauses for languages written without spaces.
#include <cstdio>

#include "platform/text/Unicode.h"
#include "speech/asr/cohere/CoherePipeline.h"
#include "speech/asr/cohere/CoherePipelineWindow.h"
#include "speech/audio/PauseChunkRanges.h"

namespace sonwick {
namespace {

// Audio up to and including this length is handled as a single window.
constexpr std::int64_t windowSamples = CohereAsrConfig::maxSamples;  // 35 s
// The step between window starts. It is 80,000 samples shorter than a window, so each window
// begins with the last 5 s of the one before, and those shared seconds give the join its common
// tokens.
constexpr std::int64_t hopSamples = 480'000;                          // 30 s
constexpr std::int64_t overlapSamples = 80'000;                       // 5 s: also the shortest further window
// The length passed to pauseChunkRanges for one piece. Added to pauseSearchSamples it comes to 30
// s, 5 s less than a window.
constexpr std::int64_t pieceSamples = 320'000;                        // 20 s
constexpr std::int64_t pauseSearchSamples = 160'000;                  // 10 s
// How many tokens on each side of a seam are searched for a shared run. It also limits how many
// tokens a join may discard from both sides together.
constexpr std::int64_t joinSpan = 48;
// A shared run shorter than this is taken as chance, and the two token lists are then simply put
// one after the other.
constexpr std::int64_t shortestJoinRun = 4;

// Two fixed decimals keep the log lines short, where std::to_string would print six. snprintf cuts
// the text at the buffer's size, so a huge value can't write past it.
std::string seconds2(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

// Picks one of three routes: a single window, pieces cut at pauses, or overlapping windows joined
// by token. The token limit, penalty and n-gram size are applied to each window separately, so
// maxNewTokens doesn't cap the whole transcript.
CoherePipeline::TranscriptionResult CoherePipeline::transcribeLong(std::span<const float> audio,
                                                                   const LoadedModels& models, Language language,
                                                                   std::optional<std::int64_t> maxNewTokens,
                                                                   float repetitionPenalty,
                                                                   std::int64_t noRepeatNgram) const {
  const auto start = std::chrono::steady_clock::now();
  const auto n = static_cast<std::int64_t>(audio.size());
  if (n <= windowSamples) {
    return transcribeWindow(audio, models, language, maxNewTokens, repetitionPenalty, noRepeatNgram);
  }
  if (CohereAsrConfig::writesWithoutSpaces(language)) {
    // The start time is handed on so that totalSeconds is measured from the entry to
    // transcribeLong on this route too.
    return transcribeByPauses(audio, models, language, maxNewTokens, repetitionPenalty, noRepeatNgram, start);
  }

  TranscriptionResult result;
  std::int64_t begin = 0, end = std::min(n, windowSamples);
  for (std::int64_t index = 0;; ++index) {
    const auto samples = audio.subspan(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
    WindowRun run = decodeWindow(samples, models, language, maxNewTokens, repetitionPenalty, noRepeatNgram);
    result.encoderSeconds += run.encoderSeconds;
    result.decoderSeconds += run.decoderSeconds;
    // Counts the windows that ran out of token budget, which tells a caller that the text may have
    // been cut short inside them.
    result.cappedWindows += run.hitBudget ? 1 : 0;
    coherePipelineLogger().debug("Window " + std::to_string(index) + " [" + std::to_string(begin / 16000) + "s, " +
                                 std::to_string(end / 16000) + "s): " + std::to_string(run.tokens.size()) +
                                 " tokens, encoder " + seconds2(run.encoderSeconds) + "s, decoder " +
                                 seconds2(run.decoderSeconds) + "s" + (run.hitBudget ? ", hit cap" : ""));
    // The list grows by one window at a time. For the first window the accumulated list is empty,
    // so the merge returns that window's tokens unchanged.
    result.tokenIds = mergeOverlappingTokens(std::move(result.tokenIds), run.tokens, joinSpan, shortestJoinRun);
    // Stops once the current window reaches the end of the audio. With 1,000,000 samples the
    // windows are [0, 560,000) and [480,000, 1,000,000); the second ends the loop, as 480,000 +
    // 560,000 is past the end.
    if (begin + windowSamples >= n || begin + hopSamples >= n) break;
    const std::int64_t nextBegin = begin + hopSamples, nextEnd = std::min(n, begin + hopSamples + windowSamples);
    if (nextEnd - nextBegin <= overlapSamples) break;
    begin = nextBegin;
    end = nextEnd;
  }
  // Text is made once from the joined ids, so tokens dropped at a seam never reach it and byte
  // pieces on both sides of a seam can still form one character.
  result.text = decodeTokens(result.tokenIds, models.vocabulary);
  result.totalSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

// Decodes each piece on its own and appends its tokens as they are, with no search for a shared
// run.
CoherePipeline::TranscriptionResult CoherePipeline::transcribeByPauses(
    std::span<const float> audio, const LoadedModels& models, Language language,
    std::optional<std::int64_t> maxNewTokens, float repetitionPenalty, std::int64_t noRepeatNgram,
    std::chrono::steady_clock::time_point start) const {
  TranscriptionResult result;
  std::string text;
  const auto pieces =
      pauseChunkRanges(audio, pieceSamples, pauseSearchSamples, CohereAsrConfig::pauseEnergyWindowSamples);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto& piece = pieces[i];
    const auto samples =
        audio.subspan(static_cast<std::size_t>(piece.begin), static_cast<std::size_t>(piece.end - piece.begin));
    WindowRun run = decodeWindow(samples, models, language, maxNewTokens, repetitionPenalty, noRepeatNgram);
    const std::string pieceText = decodeTokens(run.tokens, models.vocabulary);
    coherePipelineLogger().debug("Chunk " + std::to_string(i) + " [" + seconds2(piece.begin / 16000.0) + "s, " +
                                 seconds2(piece.end / 16000.0) + "s): " + std::to_string(run.tokens.size()) +
                                 " tokens" + (run.hitBudget ? ", hit cap" : ""));
    result.tokenIds.insert(result.tokenIds.end(), run.tokens.begin(), run.tokens.end());
    // Pieces are trimmed and joined with nothing between them, because a word mark at the start of
    // a piece would otherwise leave a space in the middle of the text. The result can therefore
    // differ from decoding all of tokenIds in one go.
    text += quillory::text::trimmed(pieceText);
    result.encoderSeconds += run.encoderSeconds;
    result.decoderSeconds += run.decoderSeconds;
    result.cappedWindows += run.hitBudget ? 1 : 0;
  }
  result.text = std::move(text);
  result.totalSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace sonwick
