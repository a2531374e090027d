#pragma once
// Turns the running partial transcript of a streaming recogniser into committed text, which
// never changes until a reset, and ghost text, the tail the next partial may still revise.
// Text is committed up to the last sentence mark of a partial, after a pause without a new
// partial (the timer runs on the injected `Scheduler`), at an end of utterance and on request.
// Every change is reported as one `CommitLayerUpdate`, returned and handed to the callback.
//
// Each partial is taken as the whole text after what is already committed: a caller whose
// recogniser reports a cumulative transcript passes only the part after the committed text, or
// resets the layer at a new utterance.
//
// Threading: the layer is used on the thread of its scheduler (the main thread for the
// application's), where pause commits run too; the callback is called there before the
// operation returns. A pause timer is cancelled with the layer, so none outlives it.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/clock/Clock.h"

namespace sonwick {

struct CommitReason {
  enum class Kind { punctuation, debounceTimeout, manualCommit, endOfUtterance };
  Kind kind = Kind::manualCommit;
  std::string mark;  // the punctuation character, for `punctuation` only (NFC)

  static CommitReason punctuation(std::string mark) { return {Kind::punctuation, std::move(mark)}; }
  static CommitReason debounceTimeout() { return {Kind::debounceTimeout, {}}; }
  static CommitReason manualCommit() { return {Kind::manualCommit, {}}; }
  static CommitReason endOfUtterance() { return {Kind::endOfUtterance, {}}; }
  bool operator==(const CommitReason&) const = default;
};

struct CommitLayerUpdate {
  std::string committedText;
  std::string ghostText;
  std::string totalText;  // committedText directly followed by ghostText
  std::optional<CommitReason> lastCommitReason;  // absent when no commit is reported
  quillory::WallTime timestamp;
};

class PunctuationCommitLayer {
 public:
  using UpdateCallback = std::function<void(const CommitLayerUpdate&)>;

  // `debounceTimeout` in seconds, finite and at least 0 (else std::invalid_argument);
  // `punctuationMarks` are single characters. With `commitOnTimeout` false the pause timer
  // still runs but never commits.
  PunctuationCommitLayer(quillory::Scheduler& scheduler, double debounceTimeout,
                         const std::set<std::string>& punctuationMarks, bool commitOnTimeout);
  PunctuationCommitLayer(const PunctuationCommitLayer&) = delete;
  PunctuationCommitLayer& operator=(const PunctuationCommitLayer&) = delete;

  CommitLayerUpdate processPartialText(const std::string& text);
  CommitLayerUpdate processEOU();
  CommitLayerUpdate manualCommit();
  void reset();
  // Replaces the receiver of every update; a callback can be replaced, not removed.
  void setUpdateCallback(UpdateCallback callback);

 private:
  void cancelDebounce();
  void scheduleDebounce();
  void joinGhostText();
  CommitLayerUpdate update(std::optional<CommitReason> reason) const;
  void report(const CommitLayerUpdate& value) const;
  CommitLayerUpdate commitGhostNow(CommitReason reason);

  quillory::Scheduler& scheduler_;
  double debounceTimeout_;
  std::set<std::string> punctuationMarks_;  // NFC, so that canonically equal marks compare equal
  bool commitOnTimeout_;
  std::string committedText_;
  std::string ghostText_;
  std::uint64_t debounceGeneration_ = 0;  // lets a timer see that a later operation superseded it
  UpdateCallback updateCallback_;
  quillory::ScheduledTask debounceTask_;  // last: cancelled before the rest goes
};

}  // namespace sonwick
