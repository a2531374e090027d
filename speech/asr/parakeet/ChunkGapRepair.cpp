// Seam-gap repair: stretches of speech that the merged token list has no words for are decoded
// again on the worker pool, and what is recovered inside the gap is spliced in. At most three
// passes, and twelve probes per minute of audio (at least 32) over all of them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ChunkProcessor.h"
#include "speech/asr/parakeet/ChunkTaskGroup.h"

namespace sonwick {

namespace {

// Looks for long pauses between recognised tokens that still hold loud audio, decodes those places
// again and adds the tokens found there. Each pass lists the gaps, spreads them over the workers
// with one probe per worker at a time, and splices in what was recovered. The next pass works on
// the enlarged list, so a gap that was only partly filled can be probed again from its new start.
// The record of probed starts and the probe count are shared by the passes, which keeps the work
// bounded.
constexpr std::int64_t kFrame = ASRConstants::samplesPerEncoderFrame;

std::string seconds2(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fs", value);
  return text;
}

}  // namespace

// Derives the limits once, before the first pass. It reads the version of the first worker, so at
// least one worker is required.
ChunkProcessor::ProbeLimits ChunkProcessor::probeLimits(const RepairInputs& inputs) const {
  ProbeLimits limits;
  const int wholeMinGap = static_cast<int>(inputs.minGapSeconds / 0.08);
  const int minGapFrames = std::max(2, wholeMinGap);
  // Without a word-start set, a gap may simply lie inside a word, so the threshold is at least 18
  // frames. A minimum of 1 second is 12 whole frames: the threshold is 12 with the set and 18
  // without it.
  limits.gapThreshold = inputs.boundaryTokenIds ? minGapFrames : (wholeMinGap < 19 ? 18 : minGapFrames);
  std::int64_t limit = inputs.windowSamples;
  if (!inputs.encoderLadderSeconds.empty()) {
    limit = std::min<std::int64_t>(limit, static_cast<std::int64_t>(inputs.encoderLadderSeconds[0] * 16000));
  }
  // Leaves 160 samples spare and rounds down to whole frames, but never below one frame. With
  // frames of 1280 samples, a first ladder step of 5 seconds is 80000 samples and gives 62 frames,
  // or 79360 samples.
  limits.probeWindowSamples = std::max<std::int64_t>(kFrame, (limit - 160) / kFrame * kFrame);
  // The floor of 32 decides for recordings up to about 2 minutes 40 seconds; 5 minutes give 60.
  limits.maxProbes = static_cast<std::size_t>(
      std::max(32, static_cast<int>(static_cast<double>(totalSamples) / 16000.0 / 60.0 * 12.0)));
  const std::optional<AsrModelVersion> firstVersion = inputs.workers.front()->version();
  // A start index of -1 makes the search also look at the stretch before the first token; with 0
  // it begins after that token.
  limits.startIndex = firstVersion && asrModelVersion::isV3Family(*firstVersion) ? -1 : 0;
  return limits;
}

ChunkProcessor::TokenList ChunkProcessor::repairSeamGaps(const TokenList& tokens, const RepairInputs& inputs) const {
  const ProbeLimits limits = probeLimits(inputs);
  ProbeSearch search;
  TokenList current = tokens;
  for (int pass = 0;; ++pass) {
    const std::vector<SeamGapProbe> probes = findSeamGapProbes(current, inputs, limits, search);
    if (probes.empty()) return current;
    // One slot per probe, filled by index, so the recovered tokens are joined in gap order
    // whichever worker finishes first.
    std::vector<TokenList> slots(probes.size());
    {
      using ProbeResult = std::pair<std::size_t, std::pair<int, TokenList>>;
      ChunkTaskGroup<ProbeResult> group("asr-gaps", inputs.workers.size(), inputs.stop);
      std::deque<int> free;
      for (std::size_t k = 0; k < inputs.workers.size(); ++k) free.push_back(static_cast<int>(k));
      // Waits for one finished probe, stores its tokens and puts its worker back in the free
      // queue. This is the only place where a worker becomes free again.
      const auto collect = [&] {
        ProbeResult r = group.next();
        slots[r.first] = std::move(r.second.second);
        free.push_back(r.second.first);
      };
      for (std::size_t i = 0; i < probes.size(); ++i) {
        // The queue can't be empty here: when the last free worker has been handed out and probes
        // are left, the loop waits for a result before it goes on.
        const int w = free.front();
        free.pop_front();
        AsrManager& worker = *inputs.workers[static_cast<std::size_t>(w)];
        // The task holds references to the probes, the inputs and its worker, so the group is
        // drained before the block ends. The index and the worker number are copied, because they
        // change with each turn of the loop.
        group.add([this, &probes, &inputs, &worker, i, w](std::stop_token stop) {
          return ProbeResult{i, {w, decodeSeamGapProbe(probes[i], worker, inputs, stop)}};
        });
        if (i + 1 < probes.size() && free.empty()) collect();
      }
      while (group.inFlight() > 0) collect();
    }
    TokenList recovered;
    for (std::size_t i = 0; i < probes.size(); ++i) {
      if (slots[i].empty()) continue;
      logger.info("Seam-gap repair: recovered " + std::to_string(slots[i].size()) + " tokens in " +
                  seconds2(probes[i].gapStartFrame * 0.08) + "\u2013" + seconds2(probes[i].gapEndFrame * 0.08) +
                  " gap");
      recovered.insert(recovered.end(), slots[i].begin(), slots[i].end());
    }
    // Another pass over an unchanged list would find nothing: its qualifying gaps are already
    // recorded as probed, or the probe budget is used up.
    if (recovered.empty()) return current;
    current.insert(current.end(), recovered.begin(), recovered.end());
    sortByTimestamp(current);
    if (pass == 2) return current;
  }
}

// Walks over neighbouring tokens, with i before the gap and i + 1 after it. An empty list gives no
// probes, and the stretch after the last token isn't examined. The cheap tests on frames come
// before the one that reads audio.
std::vector<ChunkProcessor::SeamGapProbe> ChunkProcessor::findSeamGapProbes(const TokenList& list,
                                                                          const RepairInputs& inputs,
                                                                          const ProbeLimits& limits,
                                                                          ProbeSearch& search) const {
  std::vector<SeamGapProbe> probes;
  const auto& set = inputs.boundaryTokenIds;
  for (int i = limits.startIndex; i + 1 < static_cast<int>(list.size()); ++i) {
    if (search.probeCount >= limits.maxProbes) break;
    const Token& next = list[static_cast<std::size_t>(i + 1)];
    if (set) {
      // With a word-start set, a gap counts only if a word with letters or digits begins after it.
      // A pause before a continuation piece lies within a word, and one before a punctuation mark
      // is skipped too.
      if (set->empty() || !set->contains(next.token)) continue;
      const auto piece = inputs.vocabulary.find(next.token);
      if (piece != inputs.vocabulary.end() && !piece->second.empty() && !hasLexicalContent(piece->second)) continue;
    }
    // The gap begins where the previous token ends, and a token lasts at least one frame. A token
    // at frame 100 with duration 0 and the next at 120 leave a gap from 101 to 120, which is 19
    // frames.
    const int gapStart =
        i < 0 ? 0 : list[static_cast<std::size_t>(i)].timestamp + std::max(1, list[static_cast<std::size_t>(i)].duration);
    const int gapEnd = next.timestamp;
    const int gapFrames = gapEnd - gapStart;
    // Gaps are remembered by their start alone. If recovered words move only the end of a gap, it
    // isn't probed a second time.
    if (gapFrames < limits.gapThreshold || search.probedGapStarts.contains(gapStart)) continue;
    const std::int64_t startSample = static_cast<std::int64_t>(gapStart) * kFrame;
    const std::int64_t endSample = std::min(totalSamples, static_cast<std::int64_t>(gapEnd) * kFrame);
    if (startSample >= endSample) continue;
    // Asks for 7 loud frames, since 6 make only 0.48 seconds. A gap turned down here uses no probe
    // and isn't recorded.
    if (speechSeconds(startSample, endSample, inputs.speechThreshold) < 0.5) continue;
    search.probedGapStarts.insert(gapStart);
    ++search.probeCount;

    SeamGapProbe probe;
    probe.gapStartFrame = gapStart;
    probe.gapEndFrame = gapEnd;
    if (i < 0) {
      const std::int64_t length = std::min(limits.probeWindowSamples, endSample);
      probe.placements.push_back({0, length, length >= totalSamples});
    } else {
      std::vector<std::pair<std::int64_t, std::int64_t>> candidates;
      // Placements are listed in the order they are tried. Long gaps first get a window from the
      // gap start and one centred on the gap. The last candidate adds 12800 samples on each side:
      // with frames of 1280, a gap from frame 100 to 120 is read from 90 to 130.
      if (gapFrames >= 18) {
        candidates.emplace_back(startSample, limits.probeWindowSamples);
        candidates.emplace_back((startSample + endSample) / 2 - limits.probeWindowSamples / 2, limits.probeWindowSamples);
      }
      candidates.emplace_back(startSample - 12800, endSample - startSample + 25600);
      for (const auto& [start, length] : candidates) {
        const std::int64_t len = std::min(limits.probeWindowSamples, length);
        // Moves a window that would run past the recording back inside it, but not before sample
        // 0. Rounding down to a frame then makes the frame offset of the request exact.
        std::int64_t s = std::max<std::int64_t>(std::min(start, totalSamples - len), 0);
        s = s / kFrame * kFrame;
        const std::int64_t end = std::min(totalSamples, s + len);
        if (end <= s) continue;
        probe.placements.push_back({s, end - s, s + len >= totalSamples});
      }
      probe.leadWord = wordAround(list, static_cast<std::size_t>(i), -1, set, inputs.vocabulary);
    }
    probe.tailWord = wordAround(list, static_cast<std::size_t>(i + 1), +1, set, inputs.vocabulary);
    probes.push_back(std::move(probe));
  }
  return probes;
}

// Counts whole frames whose RMS lies above the threshold; a remainder shorter than a frame is
// ignored.
double ChunkProcessor::speechSeconds(std::int64_t from, std::int64_t to, float threshold) const {
  std::vector<float> block(kFrame);
  int count = 0;
  for (std::int64_t b = from; b + kFrame <= to; b += kFrame) {
    std::fill(block.begin(), block.end(), 0.0f);
    sampleSource.copySamples(block.data(), b, kFrame);
    float sum = 0;
    for (const float s : block) sum += s * s;
    if (std::sqrt(sum / static_cast<float>(kFrame)) > threshold) ++count;
  }
  return count * 0.08;
}

// Tries the placements in order and returns the first result that has tokens inside the gap and a
// good enough median confidence. A placement that fails either test leads on to the next, and an
// empty list means the gap stays as it is.
ChunkProcessor::TokenList ChunkProcessor::decodeSeamGapProbe(const SeamGapProbe& probe, AsrManager& worker,
                                                             const RepairInputs& inputs, std::stop_token stop) const {
  for (const Placement& placement : probe.placements) {
    TdtDecoderState state = TdtDecoderState::make(inputs.decoderLayers);
    std::optional<TokenList> decoded = TokenList{};
    if (placement.length > 0) {
      std::vector<float> padded = readSamples(placement.start, placement.length);
      if (padded.size() < static_cast<std::size_t>(inputs.windowSamples)) {
        padded.resize(static_cast<std::size_t>(inputs.windowSamples), 0.0f);
      }
      AsrManager::WindowRequest request;
      request.samples = padded;
      request.unpaddedLength = static_cast<int>(placement.length);
      request.actualAudioFrames = static_cast<int>(std::ceil(static_cast<double>(placement.length) / 1280.0));
      request.contextFrameAdjustment = 0;
      request.isLastChunk = placement.isLastChunk;
      request.globalFrameOffset = static_cast<int>(placement.start / kFrame);
      request.language = inputs.language;
      request.stop = stop;
      const auto [hypothesis, encoderLength] = worker.runWindowInferenceWithRecovery(request, state);
      decoded = windowTokens(hypothesis, encoderLength, false);
    }
    if (!decoded) continue;
    const TokenList extracted =
        gapTokens(unzipTokenIds(*decoded), unzipTimestamps(*decoded), unzipConfidences(*decoded),
                  unzipDurations(*decoded), probe.gapStartFrame, probe.gapEndFrame, probe.leadWord, probe.tailWord,
                  inputs.boundaryTokenIds, inputs.vocabulary);
    if (!extracted.empty() && medianConfidencePasses(extracted)) return extracted;
  }
  return {};
}

// Cuts a decoded window down to the words that belong in the gap. The order matters: take the
// tokens inside, finish the last word, drop words that cross the end, then drop those that repeat
// a neighbour.
ChunkProcessor::TokenList ChunkProcessor::gapTokens(const std::vector<int>& ids, const std::vector<int>& timestamps,
                                                    const std::vector<float>& confidences,
                                                    const std::vector<int>& durations, int gapStartFrame,
                                                    int gapEndFrame, const std::optional<WordAt>& leadWord,
                                                    const WordAt& tailWord, const std::optional<TokenSet>& set,
                                                    const Vocabulary& vocabulary) {
  const auto isPunctuation = [&](int id) {
    const auto it = vocabulary.find(id);
    return it != vocabulary.end() && !it->second.empty() && !hasLexicalContent(it->second);
  };
  TokenList list;
  std::optional<std::size_t> last;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const int t = timestamps[i];
    // With a word before the gap its first frame is left out, and the last frame always is. A gap
    // from 100 to 120 then accepts frames 101 to 118.
    const bool afterStart = leadWord ? t > gapStartFrame : t >= gapStartFrame;
    if (afterStart && t < gapEndFrame - 1) {
      list.push_back({ids[i], t, confidences[i], durations[i]});
      last = i;
    }
  }
  bool overran = false;
  if (last && set) {
    for (std::size_t j = *last + 1; j < ids.size(); ++j) {
      const int x = ids[j];
      if (set->empty() || !set->contains(x)) {
        // a continuation piece
      } else if (isPunctuation(x)) {
        // A punctuation mark is taken only when a continuation piece follows it, as with a mark
        // inside a word. At the end of the list or before a new word it ends the search.
        if (j + 1 == ids.size() || set->contains(ids[j + 1])) break;
      } else {
        break;
      }
      // The piece is stored just inside the gap, but the overrun is noted. With the gap end at
      // 120, a piece at 121 is kept at 119 and the whole word is removed below, not just its tail.
      if (timestamps[j] >= gapEndFrame) overran = true;
      list.push_back({x, std::min(timestamps[j], gapEndFrame - 1), confidences[j], durations[j]});
    }
  }
  dropLeadingContinuations(list, set, vocabulary);
  if (overran) {
    const auto spans = wordSpans(list, set, vocabulary);
    if (!spans.empty()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(spans.back().first), list.end());
  }
  // Words that repeat the neighbour of the gap: always when closer than 3 frames, with an equal key up to 6.
  const auto repeats = [&](std::size_t from, std::size_t to, const WordAt& word) {
    // Measured from the first token of the span. At distance 2 the word goes whatever its text, at
    // 5 only if the keys are equal, and at 7 it stays.
    const int d = std::abs(list[from].timestamp - word.timestamp);
    if (d < 3) return true;
    if (word.text.empty() || d >= 7) return false;
    return spanKey(from, to, list, vocabulary) == word.text;
  };
  if (leadWord) {
    // The spans are computed again after each erase, because the old indices no longer fit the
    // shortened list.
    for (auto spans = wordSpans(list, set, vocabulary); !spans.empty(); spans = wordSpans(list, set, vocabulary)) {
      if (!repeats(spans.front().first, spans.front().second, *leadWord)) break;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(spans.front().first),
                 list.begin() + static_cast<std::ptrdiff_t>(spans.front().second));
    }
  }
  for (auto spans = wordSpans(list, set, vocabulary); !spans.empty(); spans = wordSpans(list, set, vocabulary)) {
    if (!repeats(spans.back().first, spans.back().second, tailWord)) break;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(spans.back().first), list.end());
  }
  // Reduces a run of closing punctuation to its first mark: a word followed by a full stop and a
  // comma keeps the full stop.
  while (list.size() >= 2 && !vocabulary.empty() && isPunctuation(list.back().token) &&
         isPunctuation(list[list.size() - 2].token)) {
    list.pop_back();
  }
  dropLeadingContinuations(list, set, vocabulary);
  return list;
}

bool ChunkProcessor::medianConfidencePasses(const TokenList& tokens) {
  if (tokens.empty()) return false;
  std::vector<float> confidences = unzipConfidences(tokens);
  std::sort(confidences.begin(), confidences.end());
  // For an even count this is the upper of the two middle values: 0.5 and 0.8 give 0.8 and pass,
  // while 0.6, 0.65 and 0.9 give 0.65 and fail.
  return confidences[confidences.size() / 2] >= 0.7f;
}

// True only if each of the last six frames is below the threshold. Input shorter than 7680 samples
// gives false, which also keeps the index arithmetic from going below zero with frames of 1280.
bool ChunkProcessor::hasTrailingSilence(std::span<const float> samples, float threshold) {
  if (samples.size() < 7680) return false;
  for (std::size_t k = 1; k <= 6; ++k) {
    const std::size_t end = samples.size() - kFrame * (k - 1);
    float sum = 0;
    for (std::size_t i = end - kFrame; i < end; ++i) sum += samples[i] * samples[i];
    // Written as a negated "less than", so a NaN level counts as not silent.
    if (!(std::sqrt(sum / static_cast<float>(kFrame)) < threshold)) return false;
  }
  return true;
}

}  // namespace sonwick
