/*
 * Turns audio of any length into text by cutting it into pieces the window decoder can take. Audio
 * that fits goes straight to the decoder; longer audio is decoded in overlapping windows whose
 * token lists are merged before they become text. With speech segments, the seconds become sample
 * ranges, the ranges become groups, and each group is decoded to its own text. Public calls take
 * the mutex around the shared decoder, and the private helpers expect it to be held already.
 */
#include "speech/asr/canary/CanaryManager.h"

#include <algorithm>

#include "platform/text/Unicode.h"
#include "speech/audio/AudioConverter.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace ml = quillory::ml;
using namespace CanaryConfig;

namespace {

const AppLogger& logger() {
  static const AppLogger instance("CanaryManager");
  return instance;
}

// Counted in tokens, not samples: how far each side of a seam is searched, and the shortest run of
// equal tokens accepted as the same speech.
constexpr int seamSearchLength = 32;
constexpr int seamMinimumOverlap = 4;

// A caller may supply a prompt of any length, so the size is checked before the language slots are
// read. Checking the target slot covers both, as the source slot comes before it.
bool isTranslation(const std::vector<std::int32_t>& prompt) {
  return prompt.size() > static_cast<std::size_t>(promptTargetLangIndex) &&
         prompt[promptSourceLangIndex] != prompt[promptTargetLangIndex];
}

}  // namespace

CanaryManager::CanaryManager(CanaryModels models, std::vector<std::int32_t> prompt)
    : decoder_(std::move(models), std::move(prompt)) {}

CanaryManager::CanaryManager(CanaryModels models, CanaryLanguage source, CanaryLanguage target, bool pnc)
    : decoder_(std::move(models), makePrompt(source, target, pnc)) {}

std::unique_ptr<CanaryManager> CanaryManager::load(CanaryPrecision precision, const ProgressHandler& progress,
                                                   const std::optional<std::filesystem::path>& cacheRoot,
                                                   std::stop_token stop, const ml::ModelLoader& loader) {
  auto models = CanaryModels::downloadAndLoad(precision, progress, cacheRoot, stop, loader);
  return std::make_unique<CanaryManager>(
      std::move(models), std::vector<std::int32_t>(promptEnTranscribePnc.begin(), promptEnTranscribePnc.end()));
}

std::unique_ptr<CanaryManager> CanaryManager::load(CanaryPrecision precision, CanaryLanguage source,
                                                   CanaryLanguage target, bool pnc, const ProgressHandler& progress,
                                                   const std::optional<std::filesystem::path>& cacheRoot,
                                                   std::stop_token stop, const ml::ModelLoader& loader) {
  auto models = CanaryModels::downloadAndLoad(precision, progress, cacheRoot, stop, loader);
  return std::make_unique<CanaryManager>(std::move(models), source, target, pnc);
}

std::string CanaryManager::transcribe(const std::filesystem::path& audioFile) {
  // Takes no lock here, since the overload it calls does; std::mutex is not recursive, and locking
  // twice on one thread would hang.
  return transcribe(AudioConverter().resampleAudioFile(audioFile));
}

std::string CanaryManager::transcribe(std::span<const float> audio) {
  std::lock_guard lock(mutex_);
  if (audio.size() <= static_cast<std::size_t>(maxSamples)) {
    return decoder_.tokensToText(decoder_.decodeWindow(audio));
  }
  // Only a warning: the audio is still decoded in windows. Two windows may word the same speech
  // differently in translation, leaving no common run to merge at.
  if (isTranslation(decoder_.prompt())) {
    logger().warning("Translating " + std::to_string(audio.size()) +
                     " samples (> 15 s) via overlap chunking; seam merges are "
                     "unreliable for translation output. Use transcribe(audio:vad:) to split at pauses.");
  }
  return decoder_.tokensToText(decodeWindowed(audio));
}

std::string CanaryManager::transcribe(std::span<const float> audio, const std::vector<VadSegment>& speechSegments) {
  std::lock_guard lock(mutex_);
  return transcribeSegments(audio, speechSegments);
}

std::string CanaryManager::transcribe(std::span<const float> audio, VadManager& vad,
                                      const VadSegmentationConfig& segmentation) {
  // The detector runs outside the lock, so a slow detection does not hold up other callers. The
  // mutex guards the decoder only, not a detector that several threads share.
  const auto results = vad.process(audio);
  const auto segments = vad.segmentSpeech(results, static_cast<std::int64_t>(audio.size()), segmentation);
  std::lock_guard lock(mutex_);
  return transcribeSegments(audio, segments);
}

std::string CanaryManager::transcribe(const std::filesystem::path& audioFile, VadManager& vad,
                                      const VadSegmentationConfig& segmentation) {
  return transcribe(AudioConverter().resampleAudioFile(audioFile), vad, segmentation);
}

std::vector<SampleRange> CanaryManager::windowRanges(std::int64_t samples) {
  if (samples <= maxSamples) return {{0, samples}};
  std::vector<SampleRange> windows;
  // Stops at the first window that reaches the end, so no window lies wholly inside the one
  // before. 20 s is 320000 samples and gives 0 to 240000 and 192000 to 320000; the shared 48000
  // samples are what mergeTokens lines up.
  for (std::int64_t start = 0;; start += maxSamples - chunkOverlapSamples) {
    windows.push_back({start, std::min(samples, start + maxSamples)});
    if (start + maxSamples >= samples) return windows;
  }
}

std::vector<int> CanaryManager::decodeWindowed(std::span<const float> audio) {
  std::vector<int> merged;
  for (const auto& window : windowRanges(static_cast<std::int64_t>(audio.size()))) {
    const auto tokens = decoder_.decodeWindow(audio.subspan(window.begin, window.end - window.begin));
    // Windows must be merged in time order, as each seam is sought at the end of what has been
    // joined so far.
    merged = mergeTokens(merged, tokens, seamSearchLength, seamMinimumOverlap);
  }
  return merged;
}

std::vector<int> CanaryManager::mergeTokens(const std::vector<int>& earlier, const std::vector<int>& next,
                                            int searchLength, int minimumOverlap) {
  if (earlier.empty()) return next;
  if (next.empty()) return earlier;
  const std::size_t span = static_cast<std::size_t>(std::max(searchLength, 0));
  const std::size_t tailLength = std::min(span, earlier.size()), headLength = std::min(span, next.size());
  const auto tail = earlier.end() - static_cast<std::ptrdiff_t>(tailLength);
  // Longest run of equal tokens by its end in the tail (a) and in the head (b), both counted
  // from 1. On equal lengths the run ending later in the tail wins, then the one ending earlier
  // in the head: the earlier window's tokens after the run are the ones dropped, so a run matched
  // too early would lose what only that window heard.
  std::vector<int> previous(headLength + 1, 0), current(headLength + 1, 0);
  int best = 0;
  std::size_t a = 0, b = 0;
  for (std::size_t i = 1; i <= tailLength; ++i) {
    for (std::size_t j = 1; j <= headLength; ++j) {
      // Extends the run that ended one token earlier in both lists, so a single previous row is
      // enough. Column 0 is never written and stays 0, which lets a run start at the first token
      // of the head.
      current[j] = tail[static_cast<std::ptrdiff_t>(i) - 1] == next[j - 1] ? previous[j - 1] + 1 : 0;
      if (current[j] > best || (current[j] == best && best > 0 && i > a)) best = current[j], a = i, b = j;
    }
    std::swap(previous, current);
  }
  const std::size_t after = tailLength - a;  // tokens of the earlier window past the run
  std::vector<int> merged(earlier.begin(), earlier.end());
  // Laid over each other at the run, the lists overlap by after + b tokens, and an overlap beyond
  // the search length is refused even if the run is long enough. With 32, a run followed by 20
  // earlier tokens and ending at token 16 of the next list gives 36, so both lists are kept whole.
  if (best < minimumOverlap || after + b > span) {
    merged.insert(merged.end(), next.begin(), next.end());
    return merged;
  }
  // The run is taken once, from the earlier window; what follows it comes from the next one,
  // which heard that audio with more context.
  merged.resize(earlier.size() - after);
  // For example, 1 2 3 4 5 9 and 2 3 4 5 6 share the run 2 3 4 5; the 9 is dropped and the result
  // is 1 2 3 4 5 6.
  merged.insert(merged.end(), next.begin() + static_cast<std::ptrdiff_t>(b), next.end());
  return merged;
}

std::vector<SampleRange> CanaryManager::segmentRanges(const std::vector<VadSegment>& segments, std::int64_t samples) {
  // Truncated toward zero and limited to the audio (NaN reads as 0).
  const auto toSample = [samples](double seconds) -> std::int64_t {
    const double position = seconds * sampleRate;
    // Written as a negated comparison so that NaN, for which every ordering test is false, lands
    // here too. Both limits come before the cast, because converting a double outside the
    // integer's range is undefined.
    if (!(position > 0)) return 0;
    if (position >= static_cast<double>(samples)) return samples;
    return static_cast<std::int64_t>(position);
  };
  std::vector<SampleRange> ranges;
  for (const auto& segment : segments) {
    const SampleRange range{toSample(segment.startTime), toSample(segment.endTime)};
    // Drops segments that are reversed, shorter than a sample or entirely past the end of the
    // audio.
    if (range.begin < range.end) ranges.push_back(range);
  }
  return ranges;
}

std::vector<SampleRange> CanaryManager::groupSegments(const std::vector<SampleRange>& ranges, std::int64_t limit) {
  std::vector<SampleRange> groups;
  for (const auto& range : ranges) {
    // The span is measured from the group's start, so pauses count. With a limit of 240000, 0 to
    // 100000 and 120000 to 230000 merge, and 250000 to 300000 opens a new group. A single range
    // above the limit is kept whole as its own group.
    if (!groups.empty() && range.end - groups.back().begin <= limit) {
      // A segment out of order never shortens the group.
      groups.back().end = std::max(groups.back().end, range.end);
    } else {
      groups.push_back(range);
    }
  }
  return groups;
}

std::string CanaryManager::transcribeSegments(std::span<const float> audio, const std::vector<VadSegment>& segments) {
  const auto ranges = segmentRanges(segments, static_cast<std::int64_t>(audio.size()));
  std::string joined;
  for (const auto& group : groupSegments(ranges, maxSamples)) {
    const auto samples = audio.subspan(group.begin, group.end - group.begin);
    // Only a single segment longer than one window can exceed the limit here, and it falls back to
    // overlapping windows.
    const auto tokens = samples.size() > static_cast<std::size_t>(maxSamples) ? decodeWindowed(samples)
                                                                             : decoder_.decodeWindow(samples);
    const auto text = quillory::text::trimmed(decoder_.tokensToText(tokens));
    // A group without text is skipped before the separator is added, so silence leaves no double
    // or trailing space.
    if (text.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += text;
  }
  return joined;
}

}  // namespace sonwick
