/*
 * Tracks how a job's token list evolves: `advance` compares a window's counts, sample ranges and
 * token times with the state left by the last revision, then moves that state on. `terminalUpdate`
 * closes the job, after which both calls throw. Neither writes a field before its checks have
 * passed, so a rejected call leaves the cursor as it was.
 */
#include "speech/asr/parakeet/SlidingWindowTokenCursor.h"

#include <cmath>
#include <limits>

namespace sonwick {

namespace {
const char* describeKind(SlidingWindowTokenStreamError::Kind kind) {
  switch (kind) {
    case SlidingWindowTokenStreamError::Kind::multipleSubscribers:
      return "The token stream already has a subscriber";
    case SlidingWindowTokenStreamError::Kind::unavailableJob:
      return "The streaming job can no longer be subscribed to";
    case SlidingWindowTokenStreamError::Kind::invalidNativeUpdate:
      return "A window's tokens do not form a valid revision";
    case SlidingWindowTokenStreamError::Kind::invalidLineage:
      return "A token revision does not follow the previous one";
  }
  return "";
}

[[noreturn]] void lineage() { throw SlidingWindowTokenStreamError(SlidingWindowTokenStreamError::Kind::invalidLineage); }
}  // namespace

SlidingWindowTokenStreamError::SlidingWindowTokenStreamError(Kind kind)
    : std::runtime_error(describeKind(kind)), kind_(kind) {}

std::vector<std::string> SlidingWindowTranscriptionUpdate::tokens() const {
  std::vector<std::string> out;
  for (const auto& t : tokenTimings) out.push_back(t.token);
  return out;
}

SlidingWindowTokenRevision SlidingWindowTokenCursor::advance(std::int64_t previousCount, std::int64_t retainedCount,
                                                             const std::vector<TokenTiming>& newTokens,
                                                             std::int64_t stableCount, SampleInterval newWindow,
                                                             SampleInterval newCenter) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  const auto added = static_cast<std::int64_t>(newTokens.size());
  // Tested before the additions below, because signed overflow in `retainedCount + added` or
  // `ordinal + 1` would be undefined.
  if (isTerminal || ordinal >= largest || retainedCount > largest - added) lineage();
  const std::int64_t newCount = retainedCount + added;
  if (count != previousCount) lineage();
  if (newWindow.lower < 0 || newCenter.lower < newWindow.lower) lineage();
  // The kept tokens are a prefix of the old list that must cover its final ones: with 3 held and 1
  // final, 1 to 3 may be kept.
  if (newCount < stableCount || previousCount < retainedCount || retainedCount < stable || stableCount < stable) {
    lineage();
  }
  if (newCenter.lower < center.lower || newCenter.upper < center.upper) lineage();
  double lastStart = -std::numeric_limits<double>::infinity();
  for (const TokenTiming& t : newTokens) {
    // The negated range test also rejects a NaN confidence. Starts may be equal but not fall, and
    // are compared among the new tokens only, not with the retained ones.
    if (!std::isfinite(t.startTime) || !std::isfinite(t.endTime) || t.startTime < 0 || t.startTime > t.endTime ||
        !(t.confidence >= 0 && t.confidence <= 1) || t.startTime < lastStart) {
      lineage();
    }
    lastStart = t.startTime;
  }
  SlidingWindowTokenRevision revision{jobID, ordinal + 1, previousCount, retainedCount, stableCount,
                                      newWindow, newCenter, false};
  ordinal = revision.ordinal;
  count = newCount;
  stable = stableCount;
  window = newWindow;
  center = newCenter;
  return revision;
}

SlidingWindowTokenUpdate SlidingWindowTokenCursor::terminalUpdate() {
  if (isTerminal || ordinal >= std::numeric_limits<std::int64_t>::max() || count < stable || window.lower < 0 ||
      center.lower < window.lower || window.upper < center.upper) {
    lineage();
  }
  // Nothing is added or dropped: 3 tokens held with 1 final give 3 previous, 3 retained and 3
  // stable.
  SlidingWindowTokenRevision revision{jobID, ordinal + 1, count, count, count, window, center, true};
  ordinal = revision.ordinal;
  stable = count;
  isTerminal = true;
  return {{}, revision, false};
}

}  // namespace sonwick
