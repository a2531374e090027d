// Sliding-window decoding: where the previous output stops being trusted, decoding the window,
// and removing from its tokens what repeats the previous output.
#include <algorithm>
#include <cstdlib>

#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/SeamOverlap.h"
#include "speech/asr/parakeet/TokenText.h"
#include "speech/streaming/SequenceMatch.h"

namespace sonwick {

namespace {

// The count is clamped to the size, so asking for more than there is empties the vector.
template <class T>
void dropFront(std::vector<T>& values, std::size_t count) {
  values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(count, values.size())));
}

}  // namespace

// An unknown id gives an empty string instead of being skipped, so that pieces[i] still belongs to
// ids[i]. The seam code indexes tokens, frames and pieces with the same number.
std::vector<std::string> AsrManager::vocabularyPieces(std::span<const int> ids) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> pieces;
  for (int id : ids) {
    const auto it = vocabulary_.find(id);
    pieces.push_back(it == vocabulary_.end() ? std::string() : it->second);
  }
  return pieces;
}

std::size_t AsrManager::trailingCutIndex(std::span<const int> tokens, std::span<const int> frames) const {
  std::lock_guard lock(mutex_);
  return TokenText::trailingCutIndex(vocabularyPieces(tokens), frames, version());
}

// Converts just the tokens before the trailing cut; the empty frame list means that the cut is
// found without timing. The nested calls lock mutex_ again, which relies on it being recursive.
std::string AsrManager::stableText(std::span<const int> tokens) const {
  std::lock_guard lock(mutex_);
  const std::size_t cut = trailingCutIndex(tokens, {});
  return convertTokensToText(tokens.first(cut));
}

bool AsrManager::containsNonPunctuation(std::string_view text) { return TokenText::containsNonPunctuation(text); }

// Picks a cut in the previous tokens, decodes the window, settles the seam around the cut and then
// strips leading tokens that repeat the previous output. The returned timestamps count from the
// window's start, whereas previousTimestamps are global. The previous tokens are not changed here:
// the last field of the result tells the caller how many of them to drop from the end.
AsrManager::SlidingWindowResult AsrManager::transcribeSlidingWindow(
    std::span<const float> samples, TdtDecoderState& decoderState, std::span<const int> previous,
    std::optional<std::span<const int>> previousTimestamps, int windowStartFrame, bool isLastChunk,
    std::optional<Language> language, int stableTokenCount, int lastWindowTokenStart, std::stop_token stop) {
  std::lock_guard lock(mutex_);
  const auto n = static_cast<int>(previous.size());
  const int g = windowStartFrame;
  const std::optional<AsrModelVersion> modelVersion = version();
  const bool japanese = modelVersion == AsrModelVersion::tdtJa;

  // Rounding up to whole frames applies only when there is no previous output. The zeros added
  // below to fill the model's input are not part of validLength, so they do not count as audio.
  auto [window, validLength] = padToWholeEncoderFrames(samples, n == 0);
  if (window.size() < static_cast<std::size_t>(ASRConstants::maxModelSamples)) {
    window.resize(static_cast<std::size_t>(ASRConstants::maxModelSamples), 0.0f);
  }

  // Cut decision.
  const std::vector<std::string> previousPieces = vocabularyPieces(previous);
  // With none, there is nothing to compare by time and the decoder continues from the given state.
  // With chosen, the previous tokens from cutIndex on are open to replacement. With fallback, no
  // usable index was found, but the window is still decoded afresh.
  enum class Cut { none, chosen, fallback } cutKind = Cut::none;
  int cutIndex = 0;
  if (n > 0 && previousTimestamps) {
    const auto& frames = *previousTimestamps;
    auto choose = [&](int index) {
      // An index at or past the end leaves no previous token to decode again, which can happen
      // when stableTokenCount covers the whole output.
      if (index >= n) {
        cutKind = Cut::fallback;
      } else {
        cutKind = Cut::chosen;
        cutIndex = index;
      }
    };
    if (static_cast<int>(frames.size()) != n) {
      cutKind = Cut::fallback;
    } else if (japanese) {
      const int largest = *std::max_element(frames.begin(), frames.end());
      // The cut falls within 12 frames of the last previous token, but at least 12 frames into
      // this window. With g = 100 and a last token at 180 the threshold is 168; with a last token
      // at 105 it is 112, no token reaches it, and the fallback applies.
      const int threshold = std::max(g + 12, largest - 12);
      int i = -1;
      for (int k = 0; k < n; ++k) {
        if (frames[static_cast<std::size_t>(k)] >= threshold) {
          i = k;
          break;
        }
      }
      // Index 0 is refused as well, because it would put the entire previous output in doubt.
      if (i <= 0) {
        cutKind = Cut::fallback;
      } else {
        // The cut is moved forward past the stable tokens and to the start of the last window's
        // tokens, so neither the settled text nor anything older is reopened.
        choose(std::max({i, stableTokenCount, lastWindowTokenStart}));
      }
    } else if (const auto i = TokenText::lastWordStartIndex(previousPieces)) {
      // Outside Japanese the cut goes to the start of the last word, or later if stable tokens
      // reach into that word. The seam code below handles that second case.
      choose(std::max(static_cast<int>(*i), stableTokenCount));
    } else {
      cutKind = Cut::fallback;
    }
  }
  WindowRequest request;
  request.samples = window;
  request.unpaddedLength = validLength;
  request.isLastChunk = isLastChunk;
  request.language = language;
  request.stop = stop;
  int cutFrame = 0;
  if (cutKind != Cut::none) {
    const auto& frames = *previousTimestamps;
    if (cutKind == Cut::chosen) {
      cutFrame = frames[static_cast<std::size_t>(cutIndex)];
    } else {
      cutIndex = 0;
      // The fallback uses the latest previous frame as its boundary. The list can be empty here,
      // since a count that differs from the token count also leads to this branch.
      cutFrame = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    }
    // The window is decoded again from its first frame, so a state that has already consumed this
    // audio must not be carried over.
    decoderState = TdtDecoderState::make(decoderLayerCount());
    // Subtracting g makes this relative to the window, in spite of the field's name. A cut at
    // frame 180 in a window starting at 100 gives 75, which leaves 5 frames of slack for a token
    // that comes out slightly earlier this time.
    request.minimumGlobalFrame = std::max(0, cutFrame - g - 5);
    request.startFrameOverride = 0;
  }
  const auto [h, encoderLength] = runWindowInferenceWithRecovery(request, decoderState);

  std::vector<int> cur = h.ySequence;
  std::vector<int> ts = h.timestamps;
  std::vector<float> conf = h.tokenConfidences;
  // Shifts the window's frames by g so they can be compared with the previous ones. Call it again
  // after tokens are dropped, because it reflects ts at the time of the call.
  auto globalFrames = [&] {
    std::vector<int> global;
    for (int t : ts) global.push_back(t + g);
    return global;
  };
  std::vector<int> keptPrevious(previous.begin(), previous.end());
  std::vector<int> keptFrames;
  if (previousTimestamps) keptFrames.assign(previousTimestamps->begin(), previousTimestamps->end());
  int droppedPrevious = 0;
  bool check = false;

  if (cutKind == Cut::chosen && japanese) {
    check = true;
    if (!ts.empty()) {
      const auto& frames = *previousTimestamps;
      const int maxPrev = *std::max_element(frames.begin(), frames.end());
      const std::vector<int> global = globalFrames();
      const int firstCur = global.front();
      const int maxCur = *std::max_element(global.begin(), global.end());
      // The outputs overlap and the new one reaches more than 5 frames further, so the new one
      // wins. With the previous output ending at 180, a window covering 170 to 190 replaces the
      // tokens from the cut on; one covering 170 to 184 loses its own tokens up to 180 instead.
      if (maxPrev >= firstCur && maxPrev + 5 < maxCur) {
        keptPrevious.resize(static_cast<std::size_t>(cutIndex));
        keptFrames.resize(static_cast<std::size_t>(cutIndex));
        droppedPrevious = n - cutIndex;
        logger_.debug("Window seam: dropped " + std::to_string(droppedPrevious) +
                      " trailing previous token(s), 0 leading current token(s)");
      } else {
        std::size_t k = 0;
        while (k < global.size() && global[k] <= maxPrev) ++k;
        if (k > 0) {
          dropFront(cur, k);
          dropFront(ts, k);
          dropFront(conf, k);
          logger_.debug("Window seam: dropped 0 trailing previous token(s), " + std::to_string(k) +
                        " leading current token(s)");
        }
      }
    }
  } else if (cutKind == Cut::chosen) {
    const auto& frames = *previousTimestamps;
    const int b = static_cast<int>(TokenText::lastWordStartIndex(previousPieces).value_or(cutIndex));
    // Above zero when stable tokens pushed the cut into the last word. With the word at 8 and the
    // cut at 10, d is 2: the window may begin by repeating previous tokens 8 and 9, which must
    // stay, so the new copies go if their ids match and their frames lie within 10.
    const int d = cutIndex - b;
    if (b < cutIndex && static_cast<int>(frames.size()) == n && static_cast<int>(cur.size()) >= d) {
      const std::vector<int> global = globalFrames();
      bool repeated = true;
      for (int i = 0; i < d && repeated; ++i) {
        repeated = cur[static_cast<std::size_t>(i)] == previous[static_cast<std::size_t>(b + i)] &&
                   std::abs(global[static_cast<std::size_t>(i)] - frames[static_cast<std::size_t>(b + i)]) <= 10;
      }
      if (repeated) {
        dropFront(cur, static_cast<std::size_t>(d));
        dropFront(ts, static_cast<std::size_t>(d));
        dropFront(conf, static_cast<std::size_t>(d));
      }
    }
    // Computed after the drop above, so that these frames line up with the shortened cur.
    const std::vector<int> global = globalFrames();
    const std::vector<std::string> currentPieces = vocabularyPieces(cur);
    const std::vector<std::string> referencePieces = vocabularyPieces(h.suppressedTokens);
    std::vector<int> referenceFrames;
    // Suppressed tokens are given to the alignment as a reference, so their frames need the same
    // shift to global time.
    for (int f : h.suppressedTimestamps) referenceFrames.push_back(f + g);
    const SeamOverlap::SeamTokens previousTokens{previous, frames, previousPieces};
    const SeamOverlap::SeamTokens currentTokens{cur, global, currentPieces};
    auto [dropPrevious, dropCurrent] = SeamOverlap::alignWindowSeam(
        previousTokens, cutIndex, currentTokens, referencePieces, referenceFrames, stableTokenCount, 5, 10);
    // The alignment compares words: a previous window that ended inside a word ("wor") and this
    // window's whole word ("world") differ, so it drops nothing. The window has then decoded the
    // previous trailing word again from its first token: the previous copy goes.
    if (dropPrevious == 0 && dropCurrent == 0 && cutIndex < n && !cur.empty() &&
        cur.front() == previous[static_cast<std::size_t>(cutIndex)] &&
        std::abs(global.front() - frames[static_cast<std::size_t>(cutIndex)]) <= 5) {
      dropPrevious = n - cutIndex;
    }
    if (dropCurrent > 0) {
      dropFront(cur, static_cast<std::size_t>(dropCurrent));
      dropFront(ts, static_cast<std::size_t>(dropCurrent));
      dropFront(conf, static_cast<std::size_t>(dropCurrent));
    }
    // The overlap search below compares against tokens before the cut, even if fewer were dropped.
    // With n = 12 and the cut at 10, dropping 0 or 2 keeps 10, and dropping 3 keeps 9.
    const int keep = std::min(n - dropPrevious, cutIndex);
    keptPrevious.resize(static_cast<std::size_t>(keep));
    keptFrames.resize(static_cast<std::size_t>(keep));
    droppedPrevious = dropPrevious;
    if (dropPrevious > 0 || dropCurrent > 0) {
      logger_.debug("Window seam: dropped " + std::to_string(dropPrevious) + " trailing previous token(s), " +
                    std::to_string(dropCurrent) + " leading current token(s)");
    }
  }

  // Overlap removal.
  const int tolerance = cutKind != Cut::none ? 10 : 25;
  // Counts what has left cur in this block. ts and conf are shortened by the same number at the
  // end, so until then they are longer than cur.
  std::size_t removed = 0;
  if (!keptPrevious.empty() && !cur.empty()) {
    std::optional<std::vector<int>> matchFrames;
    if (previousTimestamps) matchFrames = globalFrames();
    // A repeated punctuation mark at the seam is removed on its id alone, without comparing
    // frames, before the longer matches are tried.
    if (keptPrevious.back() == cur.front() && punctuationTokenIds_.contains(cur.front())) {
      cur.erase(cur.begin());
      if (matchFrames) matchFrames->erase(matchFrames->begin());
      removed = 1;
    }
    const auto previousTimed = makeTimedTokens(
        keptPrevious, previousTimestamps ? std::optional<std::span<const int>>(keptFrames) : std::nullopt);
    const auto currentTimed = makeTimedTokens(cur, matchFrames ? std::optional<std::span<const int>>(*matchFrames)
                                                               : std::nullopt);
    const auto equal = [&](const TimedToken& a, const TimedToken& b) { return timedTokensMatch(a, b, tolerance); };
    const std::span<const TimedToken> left(previousTimed), right(currentTimed);
    std::size_t here = 0;
    // An overlap of the previous end with the new beginning is tried first. Failing that, a shared
    // run further inside counts too, and then the tokens in front of it also go: a run of 3
    // starting at index 2 removes 5.
    if (const auto m = longestSuffixPrefixMatch(left, right, 12, equal)) {
      logger_.debug("Found exact suffix-prefix overlap of length " + std::to_string(m->length));
      here = static_cast<std::size_t>(m->length);
    } else if (const auto c = longestContiguousMatch(left, right, std::min<int>(static_cast<int>(keptPrevious.size()), 15),
                                                     config_.tdtConfig.boundarySearchFrames, equal)) {
      logger_.debug("Found duplicate sequence length=" + std::to_string(c->length) +
                    " at currStart=" + std::to_string(c->rightStartIndex) +
                    " (boundarySearch=" + std::to_string(config_.tdtConfig.boundarySearchFrames) + ")");
      here = static_cast<std::size_t>(c->rightStartIndex + c->length);
    }
    dropFront(cur, here);
    if (matchFrames) dropFront(*matchFrames, here);
    removed += here;
    // Last resort for a chosen Japanese cut where no repeat was found. It is given the full
    // previous tokens plus the number kept, and its count becomes the total removed.
    if (check && removed == 0 && previousTimestamps && matchFrames) {
      const std::vector<std::string> currentPieces = vocabularyPieces(cur);
      const SeamOverlap::SeamTokens previousTokens{previous, *previousTimestamps, previousPieces};
      const SeamOverlap::SeamTokens currentTokens{cur, *matchFrames, currentPieces};
      const int c = SeamOverlap::duplicatedLeadingTokenCount(previousTokens, static_cast<int>(keptPrevious.size()),
                                                             currentTokens, 5);
      dropFront(cur, static_cast<std::size_t>(c));
      removed = static_cast<std::size_t>(c);
    }
    // Brings timestamps and confidences back into step with cur; the three vectors must leave here
    // with equal indexes.
    dropFront(ts, removed);
    dropFront(conf, removed);
  }
  return {std::move(cur), std::move(ts), std::move(conf), encoderLength, droppedPrevious};
}

}  // namespace sonwick
