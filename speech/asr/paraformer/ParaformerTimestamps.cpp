/*
 * Turns decoder logits, CIF alphas and audio into timed text segments. computeTimestamps drives
 * the rest: it picks the text pieces, finds their fire times with firePositions on a 20 ms grid,
 * and builds an energy envelope with frameRMS and movingAverage. It then walks the pieces in
 * order, each looking for speech from where the previous one ended, and joins continuations last,
 * once the spans are known. Results pass through local lists, so calls do not affect each other.
 */
#include "speech/asr/paraformer/ParaformerTimestamps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "speech/asr/sensevoice/ArgmaxPerFrame.h"

namespace sonwick::ParaformerTimestamps {

namespace {

// Each alpha covers three steps of 0.02 s, or 0.06 s of audio, so this count and fineStepSeconds
// have to change together.
constexpr int fineRepeats = 3;
constexpr float fineTail = 0.45f;
// The slack lets a sum that float rounding leaves just below one, such as three thirds, still
// fire.
constexpr float fineThreshold = 1.0f - 0.0001f;
constexpr double fineStepSeconds = 0.02;
constexpr double energyFrameSeconds = 0.01;
constexpr double lastTokenFloorSeconds = 0.4;
constexpr double untimedTokenSeconds = 0.6;
constexpr std::int64_t shortestStretch = 3;
constexpr double shortestPlacedSeconds = 0.1;

struct TimedPiece {
  std::string text;
  double start = 0;
  double end = 0;
};

void dropLeadingWordMark(std::string& text) {
  static const std::string mark = "\u2581";
  if (text.starts_with(mark)) text.erase(0, mark.size());
}

// The stretch of speech in the envelope nearest the token's fire frame, as (first, last).
std::optional<std::pair<std::int64_t, std::int64_t>> nearestStretch(const std::vector<float>& envelope, float threshold,
                                                                    double previousEnd, double limit, double start) {
  // The negated comparison also turns away a NaN limit.
  if (envelope.empty() || !(limit > previousEnd)) return std::nullopt;
  const auto lo = std::max<std::int64_t>(0, static_cast<std::int64_t>(previousEnd / energyFrameSeconds));
  const auto last = static_cast<std::int64_t>(envelope.size()) - 1;
  if (lo > last) return std::nullopt;
  const auto hi = std::min(std::max(static_cast<std::int64_t>(limit / energyFrameSeconds), lo), last);
  std::vector<std::pair<std::int64_t, std::int64_t>> stretches;
  for (std::int64_t i = lo; i <= hi; ++i) {
    if (envelope[i] <= threshold) continue;
    // The inner loop moves i to the end of the run, so a run is considered once. Both ends are
    // inclusive.
    const std::int64_t first = i;
    while (i + 1 <= hi && envelope[i + 1] > threshold) ++i;
    if (i - first + 1 >= shortestStretch) stretches.emplace_back(first, i);
  }
  if (stretches.empty()) return std::nullopt;
  const auto fireFrame = static_cast<std::int64_t>(start / energyFrameSeconds);
  // Compares twice the midpoint with twice the fire frame to stay in integers: frames 40 to 42
  // against fire frame 30 give |82 - 60| = 22. On a tie min_element keeps the earlier stretch.
  const auto distance = [&](const auto& s) { return std::llabs(s.first + s.second - 2 * fireFrame); };
  return *std::min_element(stretches.begin(), stretches.end(),
                           [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
}

}  // namespace

std::vector<std::int64_t> firePositions(std::span<const float> weights, float threshold) {
  std::vector<std::int64_t> fires;
  float sum = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    // One fire at most per weight, with the excess carried on: weights 2.5 and 0 fire at both
    // indices and leave 0.5.
    if (sum >= threshold) {
      fires.push_back(static_cast<std::int64_t>(i));
      sum -= 1.0f;
    }
  }
  return fires;
}

std::vector<float> frameRMS(std::span<const float> samples, double sampleRate, double frameSeconds) {
  auto length = static_cast<std::size_t>(sampleRate * frameSeconds);
  // A length of zero would keep the frame loop from advancing.
  if (length < 2) length = 1;
  // Input no longer than one frame gives no values, so 160 samples at 10 ms and 16 kHz yield
  // nothing. A trailing partial frame is left out: 330 samples give two values.
  if (length >= samples.size()) return {};
  std::vector<float> rms;
  for (std::size_t begin = 0; begin + length <= samples.size(); begin += length) {
    double sum = 0;
    for (std::size_t i = begin; i < begin + length; ++i) sum += double(samples[i]) * samples[i];
    rms.push_back(static_cast<float>(std::sqrt(sum / double(length))));
  }
  return rms;
}

std::vector<float> movingAverage(const std::vector<float>& values, int window) {
  const auto count = static_cast<std::int64_t>(values.size());
  if (window <= 1 || window >= count) return values;
  const std::int64_t half = window / 2;
  std::vector<float> smoothed(values.size());
  for (std::int64_t i = 0; i < count; ++i) {
    // At the edges the mean covers just the values that exist: {0, 3, 0, 3} with window 3 starts
    // with (0 + 3) / 2 = 1.5.
    const auto from = std::max<std::int64_t>(i - half, 0);
    const auto to = std::min(i + half, count - 1);
    float sum = 0;
    for (std::int64_t j = from; j <= to; ++j) sum += values[j];
    smoothed[i] = sum / static_cast<float>(to - from + 1);
  }
  return smoothed;
}

float quantile(std::vector<float> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto last = static_cast<std::int64_t>(values.size()) - 1;
  // Truncation picks the lower neighbour: with two values, q = 0.5 gives index 0.
  const auto index = std::clamp<std::int64_t>(static_cast<std::int64_t>(q * double(last)), 0, last);
  return values[index];
}

std::vector<TimestampedSegment> computeTimestamps(const quillory::ml::MultiArray& logits, std::int64_t tokenCount,
                                                  std::span<const float> alphas, std::span<const float> audio,
                                                  const PieceVocabulary& vocabulary) {
  std::vector<std::string> pieces;
  for (const int id : argmaxPerFrame(logits, tokenCount)) {
    // Low ids, unknown ids and empty pieces are dropped, so there may be fewer pieces than tokens.
    if (id < 3) continue;
    const auto it = vocabulary.find(id);
    if (it != vocabulary.end() && !it->second.empty()) pieces.push_back(it->second);
  }
  if (pieces.empty()) return {};

  std::vector<float> fine;
  fine.reserve(alphas.size() * fineRepeats + 1);
  for (const float alpha : alphas) fine.insert(fine.end(), fineRepeats, alpha);
  fine.push_back(fineTail);
  auto fires = firePositions(fine, fineThreshold);
  // One fire is expected per piece plus a closing one. Otherwise the weights are scaled to sum to
  // that number and fired again: two pieces with a sum of 2.45 are scaled by 3 / 2.45, about 1.22.
  if (fires.size() != pieces.size() + 1) {
    float sum = 0;
    for (const float w : fine) sum += w;
    const float scale = static_cast<float>(pieces.size() + 1) / std::max(sum, 0.000001f);
    for (float& w : fine) w *= scale;
    fires = firePositions(fine, fineThreshold);
    if (fires.size() < 2) return {};
  }
  std::vector<double> times;
  for (const auto fire : fires) times.push_back(double(fire) * fineStepSeconds);

  const auto envelope = movingAverage(frameRMS(audio, 16000.0, energyFrameSeconds), 3);
  // The bar follows the background level. A steady 0.01 gives 0.025; a three-frame burst of 0.04
  // smooths to at least 0.03 inside and 0.02 beside it, so exactly its three frames pass.
  const float threshold = envelope.empty() ? 0.0001f : std::max(2.5f * quantile(envelope, 0.1), 0.0001f);

  // The closing fire starts no piece, and pieces beyond the timed ones are dropped.
  const std::size_t timed = std::min(times.size() - 1, pieces.size());
  double typical = untimedTokenSeconds;
  if (timed >= 2) {
    std::vector<float> gaps;
    for (std::size_t k = 1; k < timed; ++k) gaps.push_back(static_cast<float>(times[k] - times[k - 1]));
    typical = 2.0 * quantile(gaps, 0.5);
  }
  const double duration = double(audio.size()) / 16000.0;
  double previousEnd = 0;
  std::vector<TimedPiece> placed;
  for (std::size_t k = 0; k < timed; ++k) {
    const double start = times[k];
    // The last piece has no following start, so it takes the larger of 0.4 s and the typical
    // length, cut to the audio that remains.
    const double length = k + 1 < timed ? times[k + 1] - start
                                        : std::min(duration - start, std::max(lastTokenFloorSeconds, typical));
    // The search reaches past the expected end: a start of 0.40 s and length of 0.6 s give 1.45 s,
    // cut to 1.0 s in one second of audio.
    const double limit = std::min(start + 1.5 * length + 0.15, duration);
    TimedPiece piece{pieces[k]};
    if (const auto stretch = nearestStretch(envelope, threshold, previousEnd, limit, start)) {
      piece.start = double(stretch->first) * energyFrameSeconds;
      piece.end = double(stretch->second) * energyFrameSeconds;
    } else {
      // Without speech the pieces lie end to end. Fires 0.06 s apart still get 0.1 s each, unless
      // the audio ends first.
      piece.start = previousEnd;
      piece.end = std::min(previousEnd + std::max(length, shortestPlacedSeconds), duration);
    }
    previousEnd = piece.end;
    placed.push_back(std::move(piece));
  }

  std::vector<TimestampedSegment> segments;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    std::string text = placed[i].text;
    const double start = placed[i].start;
    double end = placed[i].end;
    // The joined segment keeps the first start and takes the last end: "new@@" and "▁s" become
    // "news". The loop repeats if the added piece also ends in the mark; with no piece left, the
    // mark is just removed.
    while (text.ends_with("@@")) {
      text.resize(text.size() - 2);
      if (i + 1 >= placed.size()) break;
      std::string next = placed[++i].text;
      dropLeadingWordMark(next);
      text += next;
      end = placed[i].end;
    }
    dropLeadingWordMark(text);
    // A piece that was only a word mark yields no segment, though it already took up time in the
    // placement above.
    if (!text.empty()) segments.push_back({std::max(start, 0.0), end, text});
  }
  return segments;
}

}  // namespace sonwick::ParaformerTimestamps
