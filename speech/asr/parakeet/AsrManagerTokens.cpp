// Token timings, confidence and the speech-energy gate of one decoded window.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "speech/asr/parakeet/AsrManager.h"

namespace sonwick {
namespace {

// "TDT_EMISSION_DELAY_FRAMES" as a decimal integer with an optional sign; 1 when absent or not a number.
int emissionDelayFrames() {
  // Read anew on each call, so a changed variable takes effect with the next window.
  const char* raw = std::getenv("TDT_EMISSION_DELAY_FRAMES");
  if (!raw) return 1;
  std::string_view text(raw);
  if (text.starts_with('+')) text.remove_prefix(1);
  // std::from_chars takes a minus sign but no plus, which is why the plus is removed first.
  // Without this check "+-1" would then be read as -1.
  if (text.empty() || (raw[0] == '+' && text.starts_with('-'))) return 1;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "2x" counts as no number; leading spaces and values beyond
  // int fail as well.
  if (error != std::errc() || end != text.data() + text.size()) return 1;
  return value;
}

}  // namespace

// True when the valid audio has at least 32,000 samples and an RMS of at least 0.003. The early
// return also keeps a zero or negative length away from the division.
bool AsrManager::hasMinimumSpeechEnergy(std::span<const float> samples, std::int64_t length) {
  const auto n = std::min<std::int64_t>(static_cast<std::int64_t>(samples.size()), length);
  if (n < 32000) return false;
  double sum = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const float s = samples[static_cast<std::size_t>(i)];
    // The square is taken in float and only the sum in double; doing both in double could move a
    // window right at the limit to the other side.
    const float square = s * s;
    sum += static_cast<double>(square);
  }
  return std::sqrt(sum / static_cast<double>(n)) >= static_cast<double>(0.003f);
}

// Gate for accepting a decode: at least two tokens and a mean confidence of 0.7 or more. A single
// token is refused at any confidence.
bool AsrManager::hypothesisConfidence(const TdtHypothesis& h) {
  if (h.ySequence.size() < 2 || h.tokenConfidences.empty()) return false;
  float sum = 0;
  for (float c : h.tokenConfidences) sum += c;
  return sum / static_cast<float>(h.tokenConfidences.size()) >= 0.7f;
}

AsrManager::TokenArrays AsrManager::removeUnknownTokens(TokenArrays arrays) const {
  std::set<int> unknown;
  for (const auto& [id, piece] : vocabulary_) {
    if (piece == ASRConstants::sentencePieceUnknownToken) unknown.insert(id);
  }
  if (unknown.empty() || std::none_of(arrays.ids.begin(), arrays.ids.end(), [&](int id) { return unknown.contains(id); })) {
    return arrays;
  }
  std::vector<std::size_t> keep;
  for (std::size_t i = 0; i < arrays.ids.size(); ++i) {
    if (!unknown.contains(arrays.ids[i])) keep.push_back(i);
  }
  // Taken before filtering, because the first select() shrinks `ids` and the other lists are still
  // compared with the old length.
  const std::size_t before = arrays.ids.size();
  auto select = [&](auto& values) {
    // A list that does not run parallel to the ids, such as empty durations, is left untouched.
    if (values.size() != before) return;
    std::remove_reference_t<decltype(values)> kept;
    for (std::size_t i : keep) kept.push_back(values[i]);
    values = std::move(kept);
  };
  select(arrays.ids);
  select(arrays.timestamps);
  select(arrays.confidences);
  select(arrays.durations);
  return arrays;
}

std::vector<TokenTiming> AsrManager::createTokenTimings(const TokenArrays& a) const {
  std::vector<TokenTiming> timings;
  if (a.ids.empty() || a.timestamps.size() != a.ids.size() || a.confidences.size() != a.ids.size()) return timings;
  const bool hasDurations = !a.durations.empty();
  // Zeros stand in for absent durations so that the minimum below does not become 0. A given but
  // shorter list does lower it, and the tokens beyond it get no timing.
  const std::vector<int> durations = hasDurations ? a.durations : std::vector<int>(a.ids.size(), 0);
  struct Record {
    int id, frame;
    float confidence;
    int duration;
  };
  std::vector<Record> records;
  const std::size_t n = std::min({a.ids.size(), a.timestamps.size(), a.confidences.size(), durations.size()});
  for (std::size_t i = 0; i < n; ++i) records.push_back({a.ids[i], a.timestamps[i], a.confidences[i], durations[i]});
  // Stable, so tokens on the same frame keep the order in which they were decoded.
  std::stable_sort(records.begin(), records.end(), [](const Record& x, const Record& y) { return x.frame < y.frame; });
  const int delay = emissionDelayFrames();
  const double frame = ASRConstants::secondsPerEncoderFrame;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    // Frame 5 with delay 1 starts at 4 × 0.08 = 0.32 s; frames before the delay are held at 0.
    const double start = std::max(0, r.frame - delay) * frame;
    double end = 0;
    if (hasDurations && r.duration >= 1) {
      end = start + r.duration * frame;
    } else if (i + 1 == records.size()) {
      end = start + frame;
    } else {
      // Runs up to the next token's start but lasts at least one frame, which matters when both
      // share a frame.
      end = std::max(start + frame, std::max(0, records[i + 1].frame - delay) * frame);
    }
    end = std::max(end, start + 0.001);
    const auto it = vocabulary_.find(r.id);
    std::string text = it != vocabulary_.end() ? it->second : "token_" + std::to_string(r.id);
    const std::string_view mark = ASRConstants::sentencePieceWordBoundary;
    // Replaces every mark, not just the first; the search ends because the inserted space contains
    // none.
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), " ");
    timings.push_back({std::move(text), r.id, start, end, r.confidence});
  }
  return timings;
}

// Mean token confidence kept within 0.1 to 1. Empty text gives 0.1 before the lists are looked at,
// and a missing or miscounted list gives 0.5 with a warning.
float AsrManager::calculateConfidence(std::size_t count, bool textIsEmpty, std::span<const float> confidences) const {
  if (textIsEmpty) return 0.1f;
  if (confidences.empty() || confidences.size() != count) {
    logger_.warning("Expected token confidences but got none - this should not happen");
    return 0.5f;
  }
  float sum = 0;
  for (float c : confidences) sum += c;
  const float mean = sum / static_cast<float>(count);
  const float result = std::min(mean, 1.0f);
  // NaN fails every comparison and would slip past the lower limit, so it is tested by itself.
  return (std::isnan(result) || result < 0.1f) ? 0.1f : result;
}

std::vector<AsrManager::TimedToken> AsrManager::makeTimedTokens(std::span<const int> ids,
                                                                std::optional<std::span<const int>> timestamps) {
  std::vector<TimedToken> tokens;
  // All or nothing: if the counts differ, every token gets -1, which timedTokensMatch treats as
  // matching any frame.
  const bool withFrames = timestamps && timestamps->size() == ids.size();
  for (std::size_t i = 0; i < ids.size(); ++i) tokens.push_back({ids[i], withFrames ? (*timestamps)[i] : -1});
  return tokens;
}

bool AsrManager::timedTokensMatch(const TimedToken& a, const TimedToken& b, int tolerance) {
  if (a.id != b.id) return false;
  // Without a frame on either side the id alone decides, so a repeated word far away can match
  // too.
  if (a.timestamp < 0 || b.timestamp < 0) return true;
  return std::llabs(a.timestamp - b.timestamp) <= tolerance;
}

}  // namespace sonwick
