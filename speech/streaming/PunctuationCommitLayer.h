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
// Threading: operations may be called from any thread and run one at a time. The callback is
// called under the layer's lock (for pause commits on the scheduler's thread) and must not call
// back into the layer.
#include <cstdint>
#include <functional>
#include <memory>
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
  ~PunctuationCommitLayer();
  PunctuationCommitLayer(const PunctuationCommitLayer&) = delete;
  PunctuationCommitLayer& operator=(const PunctuationCommitLayer&) = delete;

  CommitLayerUpdate processPartialText(const std::string& text);
  CommitLayerUpdate processEOU();
  CommitLayerUpdate manualCommit();
  void reset();
  // Replaces the receiver of every update; a callback can be replaced, not removed.
  void setUpdateCallback(UpdateCallback callback);

 private:
  struct State;
  CommitLayerUpdate commitGhostNow(CommitReason reason);
  void scheduleDebounce();

  quillory::Scheduler& scheduler_;
  std::shared_ptr<State> state_;  // the timer holds it weakly
};

}  // namespace sonwick
