#pragma once
// The bookkeeping of the multilingual recogniser's blank-span rescue: the loudness of every 80 ms
// window of the audio that passes the recogniser, spans of loud windows (with up to three quiet
// windows before them) that end after two quiet windows in a row, and the transcript operations
// around a span: whether it already holds words, which tokens a partial transcript may show while
// a span may still be re-decoded, and where re-decoded tokens go.
//
// Frames here are 80 ms windows counted from the last reset, the numbering of token times
// (frame f starts at f x 0.08 s). Plain value; its owner serialises calls.
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "speech/asr/parakeet/ASRResult.h"

namespace sonwick {

struct NemotronBlankSpan {
  std::vector<float> audio;  // pre-roll windows, then every window from the first loud one
  std::int64_t startFrame = 0;       // first loud window
  std::int64_t lastSpeechFrame = 0;  // latest loud window
  std::int64_t speechWindows = 0;
  std::int64_t preRollFrames = 0;
  bool overflowed = false;  // grew past the audio limit: never re-decoded
};

class NemotronBlankSpanTracker {
 public:
  static constexpr std::int64_t window = 1280;
  static constexpr std::size_t preRollLimit = 3840;
  static constexpr std::size_t spanAudioLimit = 240000;
  static constexpr std::int64_t closingRun = 2;
  static constexpr std::int64_t minimumSpeech = 2;

  explicit NemotronBlankSpanTracker(float threshold) : threshold_(threshold) {}

  // Tracks the whole windows of a chunk (a rest shorter than a window is not looked at) and moves
  // the cursor past them; returns the spans that closed, in order.
  std::vector<NemotronBlankSpan> observe(std::span<const float> samples);
  // The open span, closed now (the end of a stream).
  std::optional<NemotronBlankSpan> closeOpenSpan();
  // The open span's frames, without its audio.
  std::optional<NemotronBlankSpan> openSpan() const;
  // The frame of the first sample of the next chunk.
  std::int64_t cursor() const { return cursor_; }
  // Where a partial stops without an open span: the start of the quiet audio kept as pre-roll.
  std::int64_t cutoffFrame() const { return cursor_ - static_cast<std::int64_t>(preRollTail_.size()) / window; }
  // A span that closed with at least two loud windows, did not overflow and holds no word.
  static bool isCandidate(const NemotronBlankSpan& span, std::span<const TokenTiming> timings);

 private:
  NemotronBlankSpan close();

  float threshold_;
  std::int64_t cursor_ = 0;
  bool open_ = false;
  NemotronBlankSpan span_;
  std::int64_t silentRun_ = 0;
  std::vector<float> preRollTail_;
};

// The root mean square of the samples (of at least one sample), the loudness of a window or chunk.
float rootMeanSquare(std::span<const float> samples);

// Some timing from one frame before `startFrame` to five after `lastSpeechFrame` (both ends
// included) whose piece holds a letter or digit.
bool spanHasLexicalTokens(std::span<const TokenTiming> timings, std::int64_t startFrame, std::int64_t lastSpeechFrame);

// The index in `ids` of the id that carries timing `timingIndex` (language tags carry none and
// are passed over, so a tag right before that id stays before it); the count when there is none.
std::size_t idIndexOfTiming(std::span<const int> ids, const std::set<std::int64_t>& langTagTokenIds,
                            std::size_t timingIndex);

// The ids a partial transcript shows: those of tokens that start by the cut-off (the open span's
// start with its pre-roll, or `cutoffFrame` without a span), and the language tags before the
// first held back. All of them when the open span overflowed or already holds a word.
std::vector<int> heldBackTokenIds(std::span<const int> ids, std::span<const TokenTiming> timings,
                                  const std::set<std::int64_t>& langTagTokenIds,
                                  const std::optional<NemotronBlankSpan>& openSpan, std::int64_t cutoffFrame);

// Puts re-decoded tokens into the transcript before the first timing that starts after
// `insertTime` (and after a language tag that stands right before it).
void spliceRescuedTokens(std::vector<int>& ids, std::vector<TokenTiming>& timings,
                         const std::set<std::int64_t>& langTagTokenIds, std::span<const int> rescuedIds,
                         std::span<const TokenTiming> rescuedTimings, double insertTime);

}  // namespace sonwick
