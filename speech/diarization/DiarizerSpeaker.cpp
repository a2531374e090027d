/*
 * Guards one speaker's name, slot index and two segment lists with lock_. A method takes the lock
 * first, then works on the fields directly or through the three helpers, which do no locking and
 * rely on the caller's guard. Since std::mutex is not recursive, a method must not call another
 * locking method of the same object while holding the guard. Segments typically enter through the
 * append methods, pass from tentative_ to finalized_ in finalize(), and leave through the pop
 * methods.
 */
#include "speech/diarization/DiarizerSpeaker.h"

namespace sonwick {

namespace {
using Guard = std::lock_guard<std::mutex>;

float durationOf(const std::vector<DiarizerSegment>& segments) {
  float total = 0;
  for (const auto& segment : segments) total += segment.duration();
  return total;
}

std::int64_t framesOf(const std::vector<DiarizerSegment>& segments) {
  std::int64_t total = 0;
  for (const auto& segment : segments) total += segment.length();
  return total;
}

// Calling back() on an empty vector is undefined, so an empty list answers with nullopt. The
// segment is moved out before pop_back() destroys its element.
std::optional<DiarizerSegment> popBack(std::vector<DiarizerSegment>& list) {
  if (list.empty()) return std::nullopt;
  auto segment = std::move(list.back());
  list.pop_back();
  return segment;
}
}  // namespace

DiarizerSpeaker::DiarizerSpeaker(quillory::Uuid id, std::int64_t index, std::optional<std::string> name)
    : id_(id), name_(std::move(name)), index_(index) {}

// A snapshot carries no id, so two speakers built from the same snapshot are told apart by their
// ids.
DiarizerSpeaker::DiarizerSpeaker(Snapshot snapshot)
    : id_(quillory::Uuid::random()),
      name_(std::move(snapshot.name)),
      index_(snapshot.index),
      finalized_(std::move(snapshot.finalizedSegments)),
      tentative_(std::move(snapshot.tentativeSegments)) {}

std::optional<std::string> DiarizerSpeaker::name() const {
  Guard guard(lock_);
  return name_;
}

std::int64_t DiarizerSpeaker::index() const {
  Guard guard(lock_);
  return index_;
}

std::vector<DiarizerSegment> DiarizerSpeaker::finalizedSegments() const {
  Guard guard(lock_);
  return finalized_;
}

void DiarizerSpeaker::setFinalizedSegments(std::vector<DiarizerSegment> segments) {
  Guard guard(lock_);
  finalized_ = std::move(segments);
}

std::vector<DiarizerSegment> DiarizerSpeaker::tentativeSegments() const {
  Guard guard(lock_);
  return tentative_;
}

void DiarizerSpeaker::setTentativeSegments(std::vector<DiarizerSegment> segments) {
  Guard guard(lock_);
  tentative_ = std::move(segments);
}

std::string DiarizerSpeaker::description() const {
  Guard guard(lock_);
  return name_ ? *name_ : "Speaker " + std::to_string(index_);
}

bool DiarizerSpeaker::hasSegments() const {
  Guard guard(lock_);
  return !finalized_.empty() || !tentative_.empty();
}

std::size_t DiarizerSpeaker::segmentCount() const {
  Guard guard(lock_);
  return finalized_.size() + tentative_.size();
}

std::size_t DiarizerSpeaker::finalizedSegmentCount() const {
  Guard guard(lock_);
  return finalized_.size();
}

std::size_t DiarizerSpeaker::tentativeSegmentCount() const {
  Guard guard(lock_);
  return tentative_.size();
}

std::optional<DiarizerSegment> DiarizerSpeaker::lastSegment() const {
  Guard guard(lock_);
  if (!tentative_.empty()) return tentative_.back();
  if (!finalized_.empty()) return finalized_.back();
  return std::nullopt;
}

// Both lists are summed under one guard. Adding the results of the two separate getters would let
// a finalize() run in between and count the same segments twice.
float DiarizerSpeaker::speechDuration() const {
  Guard guard(lock_);
  return durationOf(finalized_) + durationOf(tentative_);
}

float DiarizerSpeaker::finalizedSpeechDuration() const {
  Guard guard(lock_);
  return durationOf(finalized_);
}

float DiarizerSpeaker::tentativeSpeechDuration() const {
  Guard guard(lock_);
  return durationOf(tentative_);
}

std::int64_t DiarizerSpeaker::numSpeechFrames() const {
  Guard guard(lock_);
  return framesOf(finalized_) + framesOf(tentative_);
}

std::int64_t DiarizerSpeaker::numFinalizedSpeechFrames() const {
  Guard guard(lock_);
  return framesOf(finalized_);
}

std::int64_t DiarizerSpeaker::numTentativeSpeechFrames() const {
  Guard guard(lock_);
  return framesOf(tentative_);
}

void DiarizerSpeaker::rename(std::optional<std::string> name) {
  Guard guard(lock_);
  name_ = std::move(name);
}

void DiarizerSpeaker::reassign(std::int64_t toSlot) {
  Guard guard(lock_);
  index_ = toSlot;
}

void DiarizerSpeaker::finalize() {
  Guard guard(lock_);
  // The tentative segments go behind the finalized ones in their existing order. Moving from them
  // leaves the elements in tentative_, hence the clear() afterwards.
  finalized_.insert(finalized_.end(), std::make_move_iterator(tentative_.begin()),
                    std::make_move_iterator(tentative_.end()));
  tentative_.clear();
}

void DiarizerSpeaker::reset() {
  Guard guard(lock_);
  finalized_.clear();
  tentative_.clear();
}

// Restores the speaker in place, so holders of a shared pointer to it see the earlier state. The
// id is const and stays.
void DiarizerSpeaker::rollback(Snapshot snapshot, bool keepingName) {
  Guard guard(lock_);
  index_ = snapshot.index;
  finalized_ = std::move(snapshot.finalizedSegments);
  tentative_ = std::move(snapshot.tentativeSegments);
  if (!keepingName) name_ = std::move(snapshot.name);
}

DiarizerSpeaker::Snapshot DiarizerSpeaker::takeSnapshot() const {
  Guard guard(lock_);
  // The values follow the declaration order of Snapshot. The two lists have the same type, so
  // swapping them would still compile.
  return {name_, index_, finalized_, tentative_};
}

void DiarizerSpeaker::clearTentative(bool keepingCapacity) {
  Guard guard(lock_);
  // clear() keeps the allocation for the next segments, while swapping with an empty temporary
  // gives the memory back.
  if (keepingCapacity)
    tentative_.clear();
  else
    std::vector<DiarizerSegment>().swap(tentative_);
}

void DiarizerSpeaker::appendTentative(DiarizerSegment segment) {
  Guard guard(lock_);
  tentative_.push_back(std::move(segment));
}

void DiarizerSpeaker::appendFinalized(DiarizerSegment segment) {
  Guard guard(lock_);
  finalized_.push_back(std::move(segment));
}

void DiarizerSpeaker::append(DiarizerSegment segment) {
  Guard guard(lock_);
  (segment.isFinalized ? finalized_ : tentative_).push_back(std::move(segment));
}

std::optional<DiarizerSegment> DiarizerSpeaker::popLastTentative() {
  Guard guard(lock_);
  return popBack(tentative_);
}

std::optional<DiarizerSegment> DiarizerSpeaker::popLastFinalized() {
  Guard guard(lock_);
  return popBack(finalized_);
}

// Looks only in the list it is told to; unlike the overload without an argument, it does not fall
// back to the other one.
std::optional<DiarizerSegment> DiarizerSpeaker::popLast(bool fromFinalized) {
  Guard guard(lock_);
  return popBack(fromFinalized ? finalized_ : tentative_);
}

std::optional<DiarizerSegment> DiarizerSpeaker::popLast() {
  Guard guard(lock_);
  return popBack(tentative_.empty() ? finalized_ : tentative_);
}

std::optional<DiarizerSegment> DiarizerSpeaker::popLastIf(
    const std::function<bool(const DiarizerSegment&)>& predicate) {
  // The guard covers both the test and the removal, so the segment tested is the one removed. The
  // predicate therefore runs with the lock held and must not call a locking method of this
  // speaker, which would deadlock.
  Guard guard(lock_);
  auto& list = tentative_.empty() ? finalized_ : tentative_;
  // When the last tentative segment fails the predicate, the finalized list is not tried.
  if (list.empty() || !predicate(list.back())) return std::nullopt;
  return popBack(list);
}

}  // namespace sonwick
