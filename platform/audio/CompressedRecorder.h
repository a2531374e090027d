#pragma once
// Records the default microphone into a compressed file (AAC in ".m4a" by default): capture at
// the device rate, conversion to the file's rate and encoding on a serial queue, metering of the
// average power between two readings.
//
// An ".m4a" file is readable only once complete, so an AAC take is written first as an ADTS
// stream beside it ("<name>.aac", the take's journal), handed to the file after every captured
// buffer and locked (files::FileLock) while the take runs: a process killed mid-take leaves a
// journal readable up to its last encoded buffer, which the next start can complete
// (journalOf() names it). The encoder works on a queue behind the microphone (it may still be
// loading at the start of a take, or lag on a busy machine), so each captured buffer is first
// written as it is, on the capturing thread, to the take's sample journal ("<name>.pcm", a
// PcmJournal, samplesJournalOf() names it): a kill loses no more than the buffer in flight.
// Stopping completes the ".m4a" from the journal and removes both journals.
//
// A take whose folder's disk refuses it (full, or failing: the file cannot be made, a write or the
// completion fails) goes on in memory when a spare folder is given: in a folder of its own made
// there, the journal's complete frames are copied, the journals on the disk go, the encoder goes
// on, and the take is completed; recording() then names that file and keptInMemoryBecause() why.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/Metering.h"
#include "platform/audio/PcmJournal.h"
#include "platform/audio/Resampler.h"
#include "platform/concurrency/SerialQueue.h"
#include "platform/files/FileLock.h"

namespace quillory::audio {

// One take being recorded into a file; CompressedRecorder is the real one.
class TakeRecorder {
 public:
  // Called once, on the recorder's own thread, when the recording has ended: after stop() with
  // the outcome of completing the file, or by itself when the device or the encoder failed (then
  // `failure` says why).
  using FinishHandler = std::function<void(bool success, const std::string& failure)>;

  virtual ~TakeRecorder() = default;
  // Starts or resumes recording; false when the device does not start.
  virtual bool record() = 0;
  // Stops taking samples until record() is called again.
  virtual void pause() = 0;
  // Ends the recording; the finish handler reports when the file is complete.
  virtual void stop() = 0;
  // Average power since the previous call, in dB (-160 when nothing arrived).
  virtual float averagePowerDb() = 0;
  // Deletes the file (after what stop() still completes); errors ignored.
  virtual void deleteRecording() = 0;
  virtual const std::filesystem::path& url() const = 0;
  // Once the finish handler ran: the file that holds the take, url() unless its disk refused it
  // and it was kept in memory; then why (the disk's failure), else empty.
  virtual std::filesystem::path recording() const { return url(); }
  virtual std::string keptInMemoryBecause() const { return {}; }
};

class CompressedRecorder final : public TakeRecorder {
 public:
  // Opens the device; the file is created on the recorder's queue once record() has started the
  // microphone, which waits for no encoder. Throws AudioDeviceError (NoMicrophoneError); a
  // file that cannot be created (nor, with `spareFolder`, be made there) ends the recording
  // through the finish handler. `spareFolder`: a folder in memory (tmpfs, may be shared) where a
  // take that its own folder's disk refuses gets a folder of its own; empty: none.
  CompressedRecorder(AudioInput& input, std::filesystem::path file, EncoderSettings settings,
                     FinishHandler onFinished, std::filesystem::path spareFolder = {});
  ~CompressedRecorder() override;

  bool record() override;
  void pause() override;
  void stop() override;
  float averagePowerDb() override;
  void deleteRecording() override;
  const std::filesystem::path& url() const override { return file_; }
  std::filesystem::path recording() const override;
  std::string keptInMemoryBecause() const override;

  // The journal of a take recorded into `file` (its name with ".aac").
  static std::filesystem::path journalOf(const std::filesystem::path& file);
  // The sample journal of a take recorded into `file` (its name with ".pcm"; WAV content).
  static std::filesystem::path samplesJournalOf(const std::filesystem::path& file);

 private:
  void receive(const float* samples, std::size_t frames);
  // Queues openFile() once.
  void queueFileOpening();
  // Makes the resampler, the journal's lock and the writer. On the queue.
  void openFile(CaptureFormat format, const EncoderSettings& settings);
  void finish(bool success, const std::string& failure);
  // Closes the writer and, from a journal, writes the file. On the queue.
  void completeFile();
  // Goes on in the spare folder after the disk refused the take (`why`): the journal's complete
  // frames copied there, the journals on the disk removed, a new writer. False without a spare
  // folder, once there already, or when that fails too. On the queue.
  bool moveToSpare(const std::string& why);
  // Hands converted samples to the writer, past those the spare folder's head already holds.
  void feed(const std::vector<float>& converted);

  std::filesystem::path file_;
  EncoderSettings settings_;
  std::once_flag fileQueued_;
  std::filesystem::path journal_;  // empty: written directly
  std::unique_ptr<files::FileLock> journalLock_;  // on the queue
  FinishHandler onFinished_;
  std::unique_ptr<SerialQueue> queue_;
  std::unique_ptr<CaptureStream> stream_;
  std::unique_ptr<PcmJournal> samples_;  // with a journal: every captured buffer, at once
  std::unique_ptr<AudioFileWriter> writer_;   // on the queue
  std::unique_ptr<Resampler> resampler_;      // on the queue
  std::mutex meterMutex_;
  PowerMeter meter_;
  std::atomic<bool> paused_{true};
  bool finished_ = false;  // on the queue
  std::filesystem::path spareParent_;
  std::filesystem::path spare_;      // on the queue: the take's own folder there, once made
  std::filesystem::path spareHead_;  // in the spare folder: the frames the disk took before it refused
  bool inSpare_ = false;             // on the queue: journal_ is in the spare folder
  std::int64_t headSamples_ = 0;     // on the queue: samples per channel the head holds
  std::int64_t fedFrames_ = 0;       // on the queue: samples per channel fed before the current ones
  mutable std::mutex keptMutex_;
  std::filesystem::path recorded_;   // set before the finish handler runs
  std::string keptBecause_;
};

}  // namespace quillory::audio
