#pragma once
// The captured samples of a take as they arrive, written straight to a file on the capturing
// thread, before anything is converted or encoded: 16-bit PCM at the capture's rate and channels
// in a WAV file whose header leaves the length open (a reader takes the data to the file's end).
// Each append is handed to the system at once and the file is locked (files::FileLock) while it
// is written, so a process killed mid-take, however far its encoder lags behind, leaves every
// buffer it captured but the one in flight. Thread-safe.
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/audio/AudioInput.h"
#include "platform/files/FileLock.h"

namespace quillory::audio {

class PcmJournal {
 public:
  // Creates (mode 0600, replacing an old one) and locks the file; `held()` is false when that
  // fails, and appends then do nothing.
  PcmJournal(std::filesystem::path file, CaptureFormat format);
  ~PcmJournal();
  PcmJournal(const PcmJournal&) = delete;
  PcmJournal& operator=(const PcmJournal&) = delete;

  bool held() const;
  // Interleaved samples of the capture's channels; a failed write ends the journal.
  void append(const float* samples, std::size_t frames);
  // Ends the journal and removes its file (once the take is safe elsewhere).
  void remove();

  const std::filesystem::path& file() const { return file_; }

 private:
  void closeLocked();

  std::filesystem::path file_;
  int channels_;
  mutable std::mutex mutex_;
  int fd_ = -1;
  std::unique_ptr<files::FileLock> lock_;
};

}  // namespace quillory::audio
