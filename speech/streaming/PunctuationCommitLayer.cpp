/*
 * Keeps two strings, committed and ghost text, and moves text from the second to the first. Public
 * operations that change the text first disarm the pause timer, then edit the strings, then build
 * one update from the result and report it. Only a partial without a punctuation mark arms the
 * timer again. A generation counter backs up the cancellation, so a superseded timer callback
 * commits nothing.
 */
#include "speech/streaming/PunctuationCommitLayer.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/text/Unicode.h"

namespace sonwick {
namespace {

// Empty text gives false, so callers test for it separately before adding a space.
bool endsInWhiteSpace(const std::string& text) {
  // The last four bytes hold the whole last scalar; a cut one before it reads as U+FFFD.
  const std::u32string tail =
      quillory::text::scalars(std::string_view(text).substr(text.size() - std::min<std::size_t>(text.size(), 4)));
  return !tail.empty() && quillory::text::isWhiteSpace(tail.back());
}

// A UTF-8 scalar has at most four bytes, so the first one is complete here; a later scalar cut by
// the limit does not matter.
bool startsWithWhiteSpace(std::string_view text) {
  const std::u32string head = quillory::text::scalars(text.substr(0, std::min<std::size_t>(text.size(), 4)));
  return !head.empty() && quillory::text::isWhiteSpace(head.front());
}

// Takes one grapheme, which may hold several scalars: "\r\n" is white space, but a space carrying
// a combining accent is not.
bool isWhiteSpaceCharacter(std::string_view character) {
  const std::u32string scalars = quillory::text::scalars(character);
  for (const char32_t c : scalars) {
    if (!quillory::text::isWhiteSpace(c)) return false;
  }
  return !scalars.empty();
}

}  // namespace

PunctuationCommitLayer::PunctuationCommitLayer(quillory::Scheduler& scheduler, double debounceTimeout,
                                               const std::set<std::string>& punctuationMarks, bool commitOnTimeout)
    : scheduler_(scheduler), debounceTimeout_(debounceTimeout), commitOnTimeout_(commitOnTimeout) {
  if (!std::isfinite(debounceTimeout) || debounceTimeout < 0) {
    throw std::invalid_argument("The pause before a commit must be a finite number of seconds, at least 0");
  }
  for (const auto& mark : punctuationMarks) {
    // Counting graphemes, not bytes, admits a letter with a combining accent as one mark, and
    // refuses ".." as well as an empty string.
    if (quillory::text::graphemeCount(mark, 2) != 1) {
      throw std::invalid_argument("A punctuation mark must be one character: \"" + mark + "\"");
    }
    punctuationMarks_.insert(quillory::text::nfc(mark));
  }
}

void PunctuationCommitLayer::cancelDebounce() {
  debounceTask_.reset();
  // A callback that still holds the older stamp sees the difference and returns.
  ++debounceGeneration_;
}

// Appends the ghost text to the committed text, with one space between them when the committed
// text ends without white space.
void PunctuationCommitLayer::joinGhostText() {
  if (ghostText_.empty()) return;
  if (!committedText_.empty() && !endsInWhiteSpace(committedText_)) committedText_.push_back(' ');
  committedText_ += ghostText_;
  ghostText_.clear();
}

// Call this only once both strings have their final values, since it copies them as they stand.
CommitLayerUpdate PunctuationCommitLayer::update(std::optional<CommitReason> reason) const {
  return {committedText_, ghostText_, committedText_ + ghostText_, std::move(reason), scheduler_.wallNow()};
}

void PunctuationCommitLayer::report(const CommitLayerUpdate& value) const {
  if (updateCallback_) updateCallback_(value);
}

CommitLayerUpdate PunctuationCommitLayer::processPartialText(const std::string& text) {
  cancelDebounce();

  // The boundaries include the end of the text, so character i - 1 spans `bounds[i - 1]` to
  // `bounds[i]`.
  const std::vector<std::size_t> bounds = quillory::text::graphemeBoundaries(text);
  std::optional<std::size_t> markIndex;  // index into bounds of the mark's start
  // Scanning from the end finds the last mark, so "one. two. three" commits both finished
  // sentences at once. The decrement follows the comparison, so the body sees i from size - 1 down
  // to 1.
  for (std::size_t i = bounds.size(); i-- > 1;) {
    const std::string_view character = std::string_view(text).substr(bounds[i - 1], bounds[i] - bounds[i - 1]);
    if (punctuationMarks_.contains(quillory::text::nfc(character))) {
      markIndex = i - 1;
      break;
    }
  }

  CommitLayerUpdate result;
  if (markIndex) {
    const std::size_t markStart = bounds[*markIndex];
    const std::size_t afterMark = bounds[*markIndex + 1];
    std::size_t k = *markIndex + 1;
    // Skips the white space after the mark. In "It works. Then we" the mark starts at 8 and ends
    // at 9, and the ghost text begins at 10. The bound on k keeps `bounds[k + 1]` in range.
    while (k + 1 < bounds.size() &&
           isWhiteSpaceCharacter(std::string_view(text).substr(bounds[k], bounds[k + 1] - bounds[k]))) {
      ++k;
    }
    const std::size_t rest = bounds[k];
    const std::string prefix = text.substr(0, afterMark);
    // White space from the partial is kept as it is, line breaks included. Without any, one space
    // is supplied, so "Really?No" commits "Really? ".
    const std::string separator = rest > afterMark ? text.substr(afterMark, rest - afterMark) : std::string(" ");
    // Join as a pause commit does, so that "It works" and "how are you." do not run together.
    if (!committedText_.empty() && !endsInWhiteSpace(committedText_) && !startsWithWhiteSpace(prefix)) {
      committedText_.push_back(' ');
    }
    committedText_ += prefix + separator;
    // The remainder replaces the former ghost text and gets no timer; it waits for the next
    // operation.
    ghostText_ = text.substr(rest);
    result = update(CommitReason::punctuation(quillory::text::nfc(text.substr(markStart, afterMark - markStart))));
  } else {
    ghostText_ = text;
    scheduleDebounce();
    result = update(std::nullopt);
  }
  report(result);
  // The result was copied before the callback ran, so a callback that calls back into the layer
  // does not change it.
  return result;
}

void PunctuationCommitLayer::scheduleDebounce() {
  cancelDebounce();
  // Read the stamp after the cancel, which increments the counter. On a new layer the first
  // partial takes it from 0 to 1 and this cancel to 2; a stamp of 1 would make the timer ignore
  // itself.
  const std::uint64_t stamp = debounceGeneration_;
  debounceTask_ = quillory::ScheduledTask(scheduler_, quillory::Seconds(debounceTimeout_), [this, stamp] {
    // With commitOnTimeout off the timer is armed and cancelled like any other but commits nothing.
    if (!commitOnTimeout_ || debounceGeneration_ != stamp || ghostText_.empty()) return;
    joinGhostText();
    report(update(CommitReason::debounceTimeout()));
  });
}

// Reports an update with its reason even when there was no ghost text to move.
CommitLayerUpdate PunctuationCommitLayer::commitGhostNow(CommitReason reason) {
  cancelDebounce();
  joinGhostText();
  CommitLayerUpdate result = update(std::move(reason));
  report(result);
  return result;
}

CommitLayerUpdate PunctuationCommitLayer::processEOU() { return commitGhostNow(CommitReason::endOfUtterance()); }

CommitLayerUpdate PunctuationCommitLayer::manualCommit() { return commitGhostNow(CommitReason::manualCommit()); }

// Clears the text but keeps the marks, the settings and the callback, which receives the empty
// update.
void PunctuationCommitLayer::reset() {
  cancelDebounce();
  committedText_.clear();
  ghostText_.clear();
  report(update(std::nullopt));
}

void PunctuationCommitLayer::setUpdateCallback(UpdateCallback callback) {
  if (!callback) throw std::invalid_argument("The update callback must be callable");
  updateCallback_ = std::move(callback);
}

}  // namespace sonwick
