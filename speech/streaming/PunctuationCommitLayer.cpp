#include "speech/streaming/PunctuationCommitLayer.h"

#include <cmath>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/text/Unicode.h"

namespace sonwick {
namespace {

bool endsInWhiteSpace(const std::string& text) {
  // The last four bytes hold the whole last scalar; a cut one before it reads as U+FFFD.
  const std::u32string tail =
      quillory::text::scalars(std::string_view(text).substr(text.size() - std::min<std::size_t>(text.size(), 4)));
  return !tail.empty() && quillory::text::isWhiteSpace(tail.back());
}

bool startsWithWhiteSpace(std::string_view text) {
  const std::u32string head = quillory::text::scalars(text.substr(0, std::min<std::size_t>(text.size(), 4)));
  return !head.empty() && quillory::text::isWhiteSpace(head.front());
}

bool isWhiteSpaceCharacter(std::string_view character) {
  const std::u32string scalars = quillory::text::scalars(character);
  for (const char32_t c : scalars) {
    if (!quillory::text::isWhiteSpace(c)) return false;
  }
  return !scalars.empty();
}

}  // namespace

struct PunctuationCommitLayer::State {
  std::mutex mutex;
  double debounceTimeout;
  std::set<std::string> punctuationMarks;  // NFC, so that canonically equal marks compare equal
  bool commitOnTimeout;
  std::string committedText;
  std::string ghostText;
  quillory::ScheduledTask debounceTask;
  std::uint64_t debounceGeneration = 0;
  UpdateCallback updateCallback;
  quillory::Scheduler* scheduler;

  void cancelDebounce() {
    debounceTask.reset();
    ++debounceGeneration;
  }

  // Appends the ghost text to the committed text, with one space between them when the
  // committed text ends without white space.
  void joinGhostText() {
    if (ghostText.empty()) return;
    if (!committedText.empty() && !endsInWhiteSpace(committedText)) {
      committedText.push_back(' ');
    }
    committedText += ghostText;
    ghostText.clear();
  }

  CommitLayerUpdate update(std::optional<CommitReason> reason) const {
    return {committedText, ghostText, committedText + ghostText, std::move(reason), scheduler->wallNow()};
  }

  void report(const CommitLayerUpdate& value) const {
    if (updateCallback) updateCallback(value);
  }
};

PunctuationCommitLayer::PunctuationCommitLayer(quillory::Scheduler& scheduler, double debounceTimeout,
                                               const std::set<std::string>& punctuationMarks, bool commitOnTimeout)
    : scheduler_(scheduler), state_(std::make_shared<State>()) {
  if (!std::isfinite(debounceTimeout) || debounceTimeout < 0) {
    throw std::invalid_argument("The pause before a commit must be a finite number of seconds, at least 0");
  }
  state_->debounceTimeout = debounceTimeout;
  for (const auto& mark : punctuationMarks) {
    if (quillory::text::graphemeCount(mark, 2) != 1) {
      throw std::invalid_argument("A punctuation mark must be one character: \"" + mark + "\"");
    }
    state_->punctuationMarks.insert(quillory::text::nfc(mark));
  }
  state_->commitOnTimeout = commitOnTimeout;
  state_->scheduler = &scheduler;
}

PunctuationCommitLayer::~PunctuationCommitLayer() {
  std::lock_guard lock(state_->mutex);
  state_->cancelDebounce();
}

CommitLayerUpdate PunctuationCommitLayer::processPartialText(const std::string& text) {
  std::lock_guard lock(state_->mutex);
  State& s = *state_;
  s.cancelDebounce();

  const std::vector<std::size_t> bounds = quillory::text::graphemeBoundaries(text);
  std::optional<std::size_t> markIndex;  // index into bounds of the mark's start
  for (std::size_t i = bounds.size(); i-- > 1;) {
    const std::string_view character = std::string_view(text).substr(bounds[i - 1], bounds[i] - bounds[i - 1]);
    if (s.punctuationMarks.contains(quillory::text::nfc(character))) {
      markIndex = i - 1;
      break;
    }
  }

  CommitLayerUpdate result;
  if (markIndex) {
    const std::size_t markStart = bounds[*markIndex];
    const std::size_t afterMark = bounds[*markIndex + 1];
    std::size_t k = *markIndex + 1;
    while (k + 1 < bounds.size() &&
           isWhiteSpaceCharacter(std::string_view(text).substr(bounds[k], bounds[k + 1] - bounds[k]))) {
      ++k;
    }
    const std::size_t rest = bounds[k];
    const std::string prefix = text.substr(0, afterMark);
    const std::string separator = rest > afterMark ? text.substr(afterMark, rest - afterMark) : std::string(" ");
    // Join as a pause commit does, so that "It works" and "how are you." do not run together.
    if (!s.committedText.empty() && !endsInWhiteSpace(s.committedText) && !startsWithWhiteSpace(prefix)) {
      s.committedText.push_back(' ');
    }
    s.committedText += prefix + separator;
    s.ghostText = text.substr(rest);
    result = s.update(CommitReason::punctuation(quillory::text::nfc(text.substr(markStart, afterMark - markStart))));
  } else {
    s.ghostText = text;
    scheduleDebounce();
    result = s.update(std::nullopt);
  }
  s.report(result);
  return result;
}

void PunctuationCommitLayer::scheduleDebounce() {
  State& s = *state_;
  s.cancelDebounce();
  const std::uint64_t stamp = s.debounceGeneration;
  if (!s.commitOnTimeout) {
    // The timer is still armed, so that it is cancelled like any other, but it commits nothing.
    s.debounceTask = quillory::ScheduledTask(scheduler_, quillory::Seconds(s.debounceTimeout), [] {});
    return;
  }
  std::weak_ptr<State> weak = state_;
  s.debounceTask = quillory::ScheduledTask(scheduler_, quillory::Seconds(s.debounceTimeout), [weak, stamp] {
    const auto state = weak.lock();
    if (!state) return;
    std::lock_guard lock(state->mutex);
    if (state->debounceGeneration != stamp || state->ghostText.empty()) return;
    state->joinGhostText();
    state->report(state->update(CommitReason::debounceTimeout()));
  });
}

CommitLayerUpdate PunctuationCommitLayer::commitGhostNow(CommitReason reason) {
  std::lock_guard lock(state_->mutex);
  state_->cancelDebounce();
  state_->joinGhostText();
  CommitLayerUpdate result = state_->update(std::move(reason));
  state_->report(result);
  return result;
}

CommitLayerUpdate PunctuationCommitLayer::processEOU() { return commitGhostNow(CommitReason::endOfUtterance()); }

CommitLayerUpdate PunctuationCommitLayer::manualCommit() { return commitGhostNow(CommitReason::manualCommit()); }

void PunctuationCommitLayer::reset() {
  std::lock_guard lock(state_->mutex);
  state_->cancelDebounce();
  state_->committedText.clear();
  state_->ghostText.clear();
  state_->report(state_->update(std::nullopt));
}

void PunctuationCommitLayer::setUpdateCallback(UpdateCallback callback) {
  if (!callback) throw std::invalid_argument("The update callback must be callable");
  std::lock_guard lock(state_->mutex);
  state_->updateCallback = std::move(callback);
}

}  // namespace sonwick
