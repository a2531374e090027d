/*
 * Callers and one worker thread meet at a mutex that guards the pending slot, the two counters,
 * the stop flag and the outcome. schedule fills the slot; run empties it, then encodes and writes
 * with the lock released, so schedule does not wait for the disk. run next stores the outcome,
 * tells the handler and last of all advances done_, which flush waits for.
 */
#include "app/notes-model/HistoryWriter.h"

#include <exception>
#include <system_error>

#include "app/notes-model/NotesFile.h"
#include "platform/files/AtomicFile.h"

namespace quillory {

HistoryWriter::HistoryWriter(std::filesystem::path file, ResultHandler onResult, WriteFunction write)
    : file_(std::move(file)), onResult_(std::move(onResult)), write_(std::move(write)) {
  if (!write_) {
    files::removeStaleTemporaries(file_.parent_path());
    write_ = [](const std::filesystem::path& path, std::string_view bytes) { files::writeAtomically(path, bytes); };
  }
  // Started last, because run uses write_ without taking the lock.
  thread_ = std::thread([this] { run(); });
}

HistoryWriter::~HistoryWriter() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void HistoryWriter::schedule(HistorySnapshot snapshot) {
  {
    std::lock_guard guard(lock_);
    pending_ = std::move(snapshot);
    ++scheduled_;
  }
  wake_.notify_one();
}

void HistoryWriter::flush() {
  std::unique_lock guard(lock_);
  const std::uint64_t target = scheduled_;
  finished_.wait(guard, [&] { return done_ >= target; });
}

HistoryWriter::Outcome HistoryWriter::outcome() const {
  std::lock_guard guard(lock_);
  return outcome_;
}

void HistoryWriter::onDisk(HistorySnapshot snapshot) {
  std::lock_guard guard(lock_);
  outcome_.written = std::move(snapshot);
}

void HistoryWriter::run() {
  std::unique_lock guard(lock_);
  for (;;) {
    wake_.wait(guard, [&] { return pending_.has_value() || stopping_; });
    if (!pending_) return;  // stopping with nothing left to write
    HistorySnapshot snapshot = std::move(*pending_);
    pending_.reset();
    // Read under the same lock as the slot, so it also covers the snapshots this one replaced:
    // three scheduled during write 1 make it 4, and done_ goes from 1 to 4.
    const std::uint64_t sequence = scheduled_;
    guard.unlock();

    std::optional<std::string> error;
    try {
      write_(file_, encodings_.encode(snapshot));
    } catch (const std::system_error& failure) {
      error = failure.code().message();
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    guard.lock();
    outcome_.failed = error.has_value();
    outcome_.failure = error.value_or(std::string());
    if (!error) outcome_.written = std::move(snapshot);
    guard.unlock();
    if (onResult_) onResult_(std::move(error));

    // done_ advances only after the handler has returned, so a finished flush means the handler
    // has run too.
    guard.lock();
    done_ = sequence;
    finished_.notify_all();
  }
}

}  // namespace quillory
