#pragma once
// What the sliding-window recogniser publishes: one text update per decoded window, and token
// revisions that tell a subscriber how its token list changes (how many tokens it held, how many
// it keeps, the new ones, how many leading ones are final). The cursor remembers the last
// published revision and checks every new one against it and against itself, so a subscriber's
// list never loses a token it was told is final.
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/json/Uuid.h"
#include "speech/asr/parakeet/ASRResult.h"
#include "speech/runtime/VocabularyRescoringResult.h"

namespace sonwick {

struct SlidingWindowTranscriptionUpdate {
  std::string text;
  bool isConfirmed = false;
  float confidence = 0;
  std::chrono::system_clock::time_point timestamp;
  std::vector<int> tokenIds;
  std::vector<TokenTiming> tokenTimings;
  // Vocabulary boosting: the terms heard in the window, the replacement words put in and the
  // replacements themselves; absent without boosting (the terms then an empty list when nothing
  // could be rescored).
  std::optional<std::vector<std::string>> ctcDetectedTerms;
  std::optional<std::vector<std::string>> ctcAppliedTerms;
  std::optional<std::vector<VocabularyRescoringResult>> ctcReplacements;
  std::string confirmedTranscript;
  std::string volatileTranscript;
  // The `token` texts of the timings, in order.
  std::vector<std::string> tokens() const;
};

// A half-open range of absolute sample indices.
struct SampleInterval {
  std::int64_t lower = 0;
  std::int64_t upper = 0;
  bool operator==(const SampleInterval&) const = default;
};

struct SlidingWindowTokenRevision {
  quillory::Uuid jobID;
  std::int64_t ordinal = 0;
  std::int64_t previousTokenCount = 0;
  std::int64_t retainedTokenCount = 0;
  std::int64_t stableTokenCount = 0;
  SampleInterval window;
  SampleInterval center;
  bool isTerminal = false;
};

struct SlidingWindowTokenUpdate {
  std::vector<TokenTiming> tokens;
  SlidingWindowTokenRevision revision;
  bool isConfirmed = false;
};

class SlidingWindowTokenStreamError : public std::runtime_error {
 public:
  enum class Kind { multipleSubscribers, unavailableJob, invalidNativeUpdate, invalidLineage };
  explicit SlidingWindowTokenStreamError(Kind kind);
  Kind kind() const { return kind_; }
  bool operator==(const SlidingWindowTokenStreamError& other) const { return kind_ == other.kind_; }

 private:
  Kind kind_;
};

struct SlidingWindowTokenCursor {
  quillory::Uuid jobID = quillory::Uuid::random();
  std::int64_t ordinal = 0;
  std::int64_t count = 0;
  std::int64_t stable = 0;
  bool isTerminal = false;
  SampleInterval window;
  SampleInterval center;

  // The revision of one window; the cursor moves to it. Throws invalidLineage when the revision
  // does not follow the last one or its timings are not well-formed.
  SlidingWindowTokenRevision advance(std::int64_t previousCount, std::int64_t retainedCount,
                                     const std::vector<TokenTiming>& newTokens, std::int64_t stableCount,
                                     SampleInterval window, SampleInterval center);
  // The last revision of the job: everything held is final. Throws invalidLineage.
  SlidingWindowTokenUpdate terminalUpdate();
};

}  // namespace sonwick
