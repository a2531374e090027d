// Planning the windows of a long recording: the window geometry, the chunk starts (on a fixed
// stride, or at quiet points found from the signal level) and the plan of windows to decode.
// Nothing here looks at recognised text.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

#include "speech/asr/parakeet/ChunkProcessor.h"

namespace sonwick {

namespace {

// Turns the length and signal level of a recording into chunk starts and then into windows. The
// geometry fixes chunk length, overlap and warm-up; the start planners walk forward from sample 0
// and place each cut on a fixed stride or at a quiet frame near it. The window plan then gives
// each start its read range, its end and its last-window flag, and adds windows on the stride if
// the starts run out too early. Audio is read through the shared sample source in small blocks, so
// no step here loads the whole recording.
constexpr std::int64_t kFrame = ASRConstants::samplesPerEncoderFrame;

// Rounds towards zero: with frames of 1280 samples, 3000 becomes 2560 and -100 becomes 0.
std::int64_t wholeFrames(std::int64_t samples) { return samples / kFrame * kFrame; }

float blockRms(const std::vector<float>& block, std::size_t count) {
  float sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += block[i] * block[i];
  return count == 0 ? 0.0f : std::sqrt(sum / static_cast<float>(count));
}

// The element at count / 2 of the values sorted ascending.
float median(std::vector<float> values) {
  std::sort(values.begin(), values.end());
  // Needs at least one value; the caller in planChunkStarts substitutes 0 when it has none.
  return values[values.size() / 2];
}

}  // namespace

// Returns exactly count samples, or an empty vector for zero or a negative count. The offset is
// passed on unchecked, so callers clamp it.
std::vector<float> ChunkProcessor::readSamples(std::int64_t offset, std::int64_t count) const {
  std::vector<float> samples(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), 0.0f);
  if (count > 0) sampleSource.copySamples(samples.data(), offset, count);
  return samples;
}

ChunkProcessor::Geometry ChunkProcessor::windowGeometry(bool usesMelContext,
                                                        std::optional<AsrModelVersion> version) const {
  Geometry g;
  g.contextSamples = usesMelContext ? melContextSamples : 0;
  // With a model input of 240000 samples, no context and frames of 1280, this gives 187 frames, or
  // 239360 samples.
  g.chunkSamples = wholeFrames(std::max<std::int64_t>(ASRConstants::maxModelSamples - 160 - g.contextSamples, kFrame));
  g.stride = strideSamples(g.chunkSamples);
  // Mel context and a warm-up prefix exclude each other: the prefix is set only when no context is
  // used and the model belongs to the V3 family.
  g.warmupSamples = !usesMelContext && version && asrModelVersion::isV3Family(*version)
                        ? static_cast<std::int64_t>(noMelWarmupPrefixFrames) * kFrame
                        : 0;
  return g;
}

std::int64_t ChunkProcessor::strideSamples(std::int64_t chunkSamples) const {
  const auto wanted = static_cast<std::int64_t>(overlapSeconds * ASRConstants::sampleRate);
  // The overlap is capped at half a chunk, so a short chunk can't be swallowed by it. With a chunk
  // of 239360 samples and 2 seconds at 16000 Hz the overlap is 25 frames of 1280, and the stride
  // is 162 frames, or 207360 samples.
  const std::int64_t overlap = wholeFrames(std::min(chunkSamples / 2, wanted));
  // At least one frame, because the planners step by this value and would never end with a stride
  // of 0.
  return wholeFrames(std::max(chunkSamples - overlap, kFrame));
}

std::vector<ChunkProcessor::ChunkStartDecision> ChunkProcessor::fixedStrideStarts(std::int64_t stride) const {
  std::vector<ChunkStartDecision> starts{{0, false, false}};
  // With 500000 samples and a stride of 207360 the starts are 0, 207360 and 414720. The start at 0
  // is there even for an empty recording.
  for (std::int64_t k = 1; k * stride < totalSamples; ++k) starts.push_back({k * stride, false, false});
  return starts;
}

// Lays out the windows one after another until one reaches the audible end or no start is left
// inside the recording. The second list holds the frame range of each window in the same order, so
// both can be used with one index.
std::pair<std::vector<ChunkProcessor::PlannedWindow>, std::vector<ChunkProcessor::WindowFrames>>
ChunkProcessor::buildWindowPlan(const std::vector<ChunkStartDecision>& starts, const Geometry& geometry,
                                std::optional<std::int64_t> trimmedEnd, bool hasEncoderLadder) const {
  std::vector<PlannedWindow> plan;
  const bool trimMode = trimmedEnd.has_value();
  const std::int64_t effectiveEnd = trimMode ? std::min(totalSamples, *trimmedEnd) : totalSamples;
  std::int64_t start = 0;
  bool warmupWanted = false;
  if (!starts.empty()) {
    start = starts[0].start;
    warmupWanted = starts[0].useWarmupPrefix;
  }
  const bool nothing = starts.empty() ? totalSamples <= 0 : start >= totalSamples;
  for (std::size_t l = 0; !nothing;) {
    // The first window never gets a warm-up, and a later one can't reach back before sample 0.
    std::int64_t warm = warmupWanted && l > 0 ? std::min(start, geometry.warmupSamples) : 0;
    if (trimMode) {
      const std::int64_t remaining = effectiveEnd - start;
      // The same rule as in dualWindowBounds: a window that would reach the end of the recording
      // uses its spare room for earlier audio. It applies only when a trimmed end was given.
      if (start + std::max(geometry.chunkSamples - warm, kFrame) >= totalSamples && start > 0 && remaining > 0) {
        const std::int64_t spare = wholeFrames(geometry.chunkSamples - remaining);
        if (spare > 0) warm = std::max(warm, std::min(spare, wholeFrames(start)));
      }
    }
    const std::int64_t nominalEnd = start + std::max(geometry.chunkSamples - warm, kFrame);
    const std::int64_t chunkEnd = std::min(nominalEnd, totalSamples);
    if (start >= chunkEnd) break;
    std::int64_t audioEnd = chunkEnd;
    if (trimMode && nominalEnd >= totalSamples) audioEnd = std::min(*trimmedEnd, chunkEnd);
    // When the next window starts at a pause, this one stops there and gives up the overlap, since
    // no word is expected to cross the cut. This happens only with an encoder ladder.
    if (hasEncoderLadder && nominalEnd < totalSamples && l + 1 < starts.size() && starts[l + 1].pauseCut) {
      audioEnd = std::min(audioEnd, starts[l + 1].start);
    }
    // A start inside the trimmed silence ends the plan without adding an empty window.
    if (start >= audioEnd) break;
    const std::int64_t context = warm == 0 && l > 0 ? geometry.contextSamples : 0;
    // A window that reaches the end of the audible recording is the last one, even when trimmed
    // trailing silence stays after it: it finishes its tail, so a word that ends where the speech
    // ends is kept, and no window of silence alone follows it.
    const bool last = nominalEnd >= effectiveEnd;
    plan.push_back({static_cast<int>(l), start, warm, context, chunkEnd, audioEnd, last});
    if (plan.back().isLastChunk) break;
    ++l;
    // Once the given starts are used up, the plan goes on by the stride without warm-up. An empty
    // start list therefore gives a plain stride plan.
    if (l < starts.size()) {
      start = starts[l].start;
      warmupWanted = starts[l].useWarmupPrefix;
    } else {
      start += geometry.stride;
      warmupWanted = false;
    }
    if (start >= totalSamples) break;
  }
  std::vector<WindowFrames> frames;
  frames.reserve(plan.size());
  for (const auto& w : plan) {
    // The range begins at the warm-up audio if there is any; context samples aren't counted in it.
    frames.push_back({(w.warmupSamples > 0 ? w.readStart() : w.start) / kFrame, w.audioEnd / kFrame});
  }
  return {std::move(plan), std::move(frames)};
}

ChunkProcessor::TokenList ChunkProcessor::zipTokenTuples(const std::vector<int>& tokens,
                                                         const std::vector<int>& timestamps,
                                                         const std::vector<float>& confidences,
                                                         const std::vector<int>& durations) {
  // Cut to the shortest of the four lists, so no index runs past an end.
  const std::size_t n = std::min({tokens.size(), timestamps.size(), confidences.size(), durations.size()});
  TokenList list;
  list.reserve(n);
  for (std::size_t i = 0; i < n; ++i) list.push_back({tokens[i], timestamps[i], confidences[i], durations[i]});
  return list;
}

// False for empty text and for text made up only of punctuation and symbols. A lone "▁" word
// marker is a symbol and gives false too, while a letter, a digit or a space gives true.
bool ChunkProcessor::hasLexicalContent(std::string_view text) {
  std::int32_t i = 0;
  const auto length = static_cast<std::int32_t>(text.size());
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(text.data(), i, length, c);
    if (c < 0) return true;  // an invalid byte is not punctuation
    const std::uint32_t mask = U_GET_GC_MASK(c);
    if ((mask & (U_GC_P_MASK | U_GC_S_MASK)) == 0) return true;
  }
  return false;
}

// ---- Audio levels ------------------------------------------------------------------------------

std::int64_t ChunkProcessor::trimmedAudioEnd() const {
  std::int64_t end = totalSamples;
  if (end < 1) return end;
  std::vector<float> block(kFrame);
  for (;;) {
    // Blocks are counted back from the end of the recording, so the result need not lie on a frame
    // boundary.
    const std::int64_t begin = std::max<std::int64_t>(end - kFrame, 0);
    const auto count = static_cast<std::size_t>(end - begin);
    std::fill(block.begin(), block.end(), 0.0f);
    sampleSource.copySamples(block.data(), begin, static_cast<std::int64_t>(count));
    if (blockRms(block, count) >= 0.0005f) return end;
    // The first block was quiet as well, so the whole recording is. The full length is returned,
    // because a trimmed end near 0 would leave nothing to decode.
    if (end <= kFrame) return totalSamples;
    end -= kFrame;
  }
}

float ChunkProcessor::adaptiveSilenceThreshold() const {
  std::vector<float> levels;
  std::vector<float> block(kFrame);
  for (std::int64_t b = kFrame; b <= totalSamples; b += kFrame) {
    std::fill(block.begin(), block.end(), 0.0f);
    sampleSource.copySamples(block.data(), b - kFrame, kFrame);
    float sum = 0;
    for (const float s : block) sum += s * s;
    // Blocks of pure zeros are left out, so digital silence doesn't pull the level down.
    if (sum > 0) levels.push_back(std::sqrt(sum / static_cast<float>(kFrame)));
  }
  if (levels.empty()) return 0.008f;
  std::sort(levels.begin(), levels.end());
  const std::size_t n = levels.size();
  // With 4 levels this is the one at index 3. A value of 0.02 gives a threshold of 0.006, while
  // 0.05 would give 0.015 and is held at 0.008.
  const float p75 = levels[std::min(n - 1, static_cast<std::size_t>(static_cast<double>(n) * 0.75))];
  return std::min(std::max(p75 * 0.3f, 0.0005f), 0.008f);
}

// Holds the sum of squares per frame, not the mean; findPauseCut does the division. The last block
// may be partial and then adds up fewer samples.
std::vector<float> ChunkProcessor::blockEnergies() const {
  if (totalSamples <= 0) return {};
  const std::int64_t blocks = (totalSamples + kFrame - 1) / kFrame;
  std::vector<float> energies(static_cast<std::size_t>(blocks), 0.0f);
  // Reading 256 blocks at a time limits the buffer, whatever the length of the recording.
  constexpr std::int64_t group = 256;
  std::vector<float> buffer;
  for (std::int64_t first = 0; first < blocks; first += group) {
    const std::int64_t offset = first * kFrame;
    const std::int64_t count = std::min(group * kFrame, totalSamples - offset);
    buffer.assign(static_cast<std::size_t>(count), 0.0f);
    sampleSource.copySamples(buffer.data(), offset, count);
    for (std::int64_t i = 0; i < count; ++i) {
      energies[static_cast<std::size_t>(first + i / kFrame)] += buffer[static_cast<std::size_t>(i)] *
                                                                 buffer[static_cast<std::size_t>(i)];
    }
  }
  return energies;
}

// Checks the next 3200 samples in pieces of 320, which is 0.2 seconds at 16000 Hz. One loud piece
// is enough, and so is reaching the end of the recording within that stretch.
bool ChunkProcessor::speechFollows(std::int64_t position) const {
  std::vector<float> block(320);
  for (std::int64_t offset = 0; offset < 3200;) {
    const std::int64_t p = position + offset;
    if (p >= totalSamples) return true;
    const std::int64_t length = std::min<std::int64_t>(320, totalSamples - p);
    std::fill(block.begin(), block.end(), 0.0f);
    sampleSource.copySamples(block.data(), p, length);
    if (blockRms(block, static_cast<std::size_t>(length)) >= 0.003f) return true;
    offset += length;
  }
  return false;
}

float ChunkProcessor::meanSquare(std::int64_t centre, std::int64_t radius) const {
  const std::int64_t from = std::max<std::int64_t>(centre - radius, 0);
  const std::int64_t to = std::min(centre + radius, totalSamples);
  if (to <= from) return 0;
  const std::vector<float> samples = readSamples(from, to - from);
  float sum = 0;
  for (const float s : samples) sum += s * s;
  return sum / static_cast<float>(to - from);
}

// ---- Chunk starts --------------------------------------------------------------------------------

std::vector<ChunkProcessor::ChunkStartDecision> ChunkProcessor::planChunkStarts(std::int64_t chunkSamples,
                                                                                std::int64_t stride,
                                                                                bool warmupEnabled,
                                                                                bool pauseCutsEnabled) const {
  // The first start is fixed at 0. Each later one is searched around a nominal position on the
  // stride grid and must lie after the start before it.
  std::vector<ChunkStartDecision> decisions{{0, false, false}};
  const std::vector<float> energies = pauseCutsEnabled ? blockEnergies() : std::vector<float>{};
  if (stride >= totalSamples) return decisions;
  const std::int64_t lastBlock = (totalSamples - 1) / kFrame;
  std::int64_t cur = 0;
  std::int64_t nominal = stride;
  // The quietest frame boundary within `radius` frames of h, after cur and at most latest.
  const auto search = [&](std::int64_t h, std::int64_t radius, std::int64_t latest) {
    std::optional<std::int64_t> best;
    float bestEnergy = 0;
    std::vector<float> all;
    for (std::int64_t k = std::max<std::int64_t>(1, h - radius); k <= std::min(h + radius, lastBlock); ++k) {
      const std::int64_t p = k * kFrame;
      if (p <= cur || p > latest) continue;
      const float e = meanSquare(p, kFrame);
      all.push_back(e);
      // A strict comparison, so the earliest of several equally quiet positions wins. The median
      // of the candidates goes along as the measure of what counts as quiet here.
      if (!best || e < bestEnergy) {
        best = p;
        bestEnergy = e;
      }
    }
    return std::tuple{best, bestEnergy, all.empty() ? 0.0f : median(std::move(all))};
  };
  for (;;) {
    if (pauseCutsEnabled) {
      if (const auto pos = findPauseCut(cur, chunkSamples, energies)) {
        decisions.push_back({*pos, false, true});
        // The grid is laid out afresh from a pause cut, whereas the other cuts below leave it
        // where it was.
        nominal = *pos + stride;
        cur = *pos;
        if (nominal >= totalSamples) return decisions;
        continue;
      }
    }
    const std::int64_t h = nominal / kFrame;
    const std::int64_t earliest = cur + kFrame;
    // Keeps the next start at least 7680 samples before the end of the current window, so the two
    // overlap.
    const std::int64_t latest = cur + chunkSamples - 7680;
    const std::int64_t fallback = std::min(latest, std::max(h * kFrame, earliest));
    std::int64_t pos = fallback;
    bool useWarmup = false;
    bool pauseCut = false;
    const auto [wideBest, wideEnergy, wideMedian] = search(h, 50, latest);
    // The quietest position must have at most 5 percent of the median energy: with a median of
    // 0.01 it needs 0.0005 or less. If the median is 0, only complete silence qualifies.
    const bool accepted = wideBest && (wideMedian > 0 ? wideEnergy <= 0.05f * wideMedian : wideEnergy <= 0);
    if (accepted) {
      pos = *wideBest;
      pauseCut = true;
      if (warmupEnabled) {
        useWarmup = speechFollows(pos);
        // An early cut also brings forward the latest place for the next one. If that place and
        // the default cut both exceed 80 percent of the median, the quiet cut is given up for the
        // default position, without warm-up.
        if (wideMedian > 0 && useWarmup && pos < fallback && pos + chunkSamples - 7680 < totalSamples) {
          const float limit = 0.8f * wideMedian;
          const float atDefault = meanSquare(fallback, kFrame);
          const float atEnd = meanSquare(pos + chunkSamples - 7680, kFrame);
          if (atDefault > limit && atEnd > limit) {
            pos = fallback;
            useWarmup = false;
            pauseCut = false;
          }
        }
      }
    } else {
      // Second try, close to the grid and with a looser limit of 35 percent. It moves the start
      // but doesn't mark it as a pause, so the window before it keeps its overlap.
      const auto [narrowBest, narrowEnergy, narrowMedian] = search(h, 6, latest);
      if (narrowBest && (narrowMedian > 0 ? narrowEnergy <= 0.35f * narrowMedian : narrowEnergy <= 0)) pos = *narrowBest;
    }
    // Keeps the starts strictly increasing when the chunk is so short that the latest position
    // doesn't lie after cur.
    if (pos <= cur) {
      pos = std::min(totalSamples, cur + stride);
      pauseCut = false;
    }
    decisions.push_back({pos, useWarmup, pauseCut});
    // Steps from the grid and not from the chosen position, so small shifts don't add up over a
    // long recording.
    nominal += stride;
    cur = pos;
    if (nominal >= totalSamples) return decisions;
  }
}

// Finds the latest pause in the last 80000 samples of the chunk and returns its middle. What
// counts as quiet is measured against the loudest place in the whole chunk, so candidates are
// collected from its beginning.
std::optional<std::int64_t> ChunkProcessor::findPauseCut(std::int64_t current, std::int64_t chunkSamples,
                                                         const std::vector<float>& energies) const {
  const std::int64_t end = current + chunkSamples;
  const std::int64_t limit = std::min(totalSamples, end) - kFrame;
  const std::int64_t searchStart = std::max(current + kFrame, end - 80000);
  if (searchStart >= limit) return std::nullopt;
  struct Candidate {
    std::int64_t position;
    float energy;
  };
  std::vector<Candidate> candidates;
  for (std::int64_t k = (current + kFrame) / kFrame;
       k * kFrame <= limit && k < static_cast<std::int64_t>(energies.size()); ++k) {
    // Mean square of the two frames that meet at this boundary; 2560 is two blocks of 1280
    // samples.
    candidates.push_back({k * kFrame, (energies[static_cast<std::size_t>(k - 1)] + energies[static_cast<std::size_t>(k)]) / 2560.0f});
  }
  float peak = 0;
  for (const auto& c : candidates) peak = std::max(peak, c.energy);
  if (candidates.empty() || peak <= 0) return std::nullopt;
  // Works on amplitude, then squares it for comparison with energies. A peak of 0.01 has a root of
  // 0.1, a level of 0.018 and a limit of 0.000324.
  const float level = std::max(0.18f * std::sqrt(peak), 0.004f);
  const float quiet = level * level;
  std::vector<Candidate> scan;
  for (const auto& c : candidates) {
    if (c.position >= searchStart) scan.push_back(c);
  }
  if (scan.size() <= 2) return std::nullopt;
  for (auto j = static_cast<std::ptrdiff_t>(scan.size()) - 1; j >= 0;) {
    if (scan[static_cast<std::size_t>(j)].energy > quiet) {
      --j;
      continue;
    }
    std::ptrdiff_t k = j;
    while (k > 0 && scan[static_cast<std::size_t>(k - 1)].energy <= quiet) --k;
    // A pause needs at least three quiet boundaries in a row. A run from index 10 to 14 gives 12;
    // a shorter run is skipped and the search goes on before it.
    if (j - k >= 2) return scan[static_cast<std::size_t>((j + k) / 2)].position;
    j = k - 1;
  }
  return std::nullopt;
}

}  // namespace sonwick
