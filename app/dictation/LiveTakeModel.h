#pragma once
// The text shown while a take is recorded and transcribed, as a view model: the live text (the
// realtime session's words, the streamed transcript, or a placeholder such as the progress or a
// wait the service asked for), the live status, and the confidence of the last transcription.
// It also owns the realtime session of a live take: opened with the recorder, fed with the
// captured audio, and finished for the final text that replaces the upload of the take. The
// status pill and the panel's status row bind here. Lives on the main thread.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/AudioStore.h"
#include "app/dictation/DictationPorts.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class SettingsModel;
class UsageStatistics;

class LiveTakeModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString liveText READ liveTextQ NOTIFY liveChanged)
  Q_PROPERTY(QString liveStatus READ liveStatusQ NOTIFY liveChanged)

 public:
  // The final text of a take's live session, used instead of an upload.
  struct LiveResult {
    Uuid capture;  // the id of the take's pending record
    std::string text;
    std::string model;
  };

  // `sessions` none: live text is not offered. `target` gives the transcription target.
  LiveTakeModel(LiveSessions* sessions, CloudService& cloud, UsageStatistics& usage, SettingsModel& settings,
                std::function<APITarget()> target, QObject* parent = nullptr);

  // --- what is shown
  const std::string& liveText() const { return liveText_; }
  const std::string& liveStatus() const { return liveStatus_; }
  // The live text is a placeholder (progress, a wait), not words of the take.
  bool isPlaceholder() const { return placeholder_; }
  void setLiveText(std::string text, bool placeholder = false);
  const std::optional<double>& lastTranscriptionConfidence() const { return confidence_; }
  void setLastTranscriptionConfidence(std::optional<double> confidence);
  // A new take starts with nothing shown.
  void reset();

  // --- the realtime session of a live take
  // Live text needs the cloud route against OpenAI's own API.
  Q_INVOKABLE bool canUseLiveTranscription() const;
  // Opens a session for a new take; the failure to show when it cannot open.
  std::optional<Failure> open(const std::optional<std::string>& prompt);
  // The chunk handler that feeds the open session, for the recorder.
  DictationRecorder::ChunkHandler audioHandler() const;
  // A session is open (from the take's start until its final text or failure).
  bool isOpen() const { return session_ != nullptr; }
  // Ends the session of a take that is discarded or failed: counted as failed, text cleared.
  void cancel();
  // Closes the session while its final text is awaited: the wait answers a cancellation.
  void closeWhileFinishing();
  // Commits the audio and waits for the final text of `take`; on success the text is kept as the
  // live result of the take. `done` is not told once the model is gone.
  void finish(const AudioStore::Pending& take, std::function<void(Result<LiveResult>)> done);
  const std::optional<LiveResult>& liveResult() const { return result_; }
  // The take was delivered: its live result is no longer needed.
  void dropResult(const Uuid& take);
  // The chunk handler of a live take: runs on the capture thread and touches only the stream
  // and the session it is given.
  static void feedLiveAudio(std::vector<std::uint8_t> chunk, LiveAudioStream& stream, LiveSession& session);

 signals:
  void liveChanged();

 private:
  void updateLiveText(const std::string& text, const Uuid& captureID);
  void liveTextFailed(const Uuid& captureID);
  void countSession(const std::string& model, std::int64_t sentBytes, bool succeeded, bool withEstimate);
  QString liveTextQ() const { return QString::fromStdString(liveText_); }
  QString liveStatusQ() const { return QString::fromStdString(liveStatus_); }

  LiveSessions* sessions_;
  CloudService& cloud_;
  UsageStatistics& usage_;
  SettingsModel& settings_;
  std::function<APITarget()> target_;
  std::string liveText_;
  std::string liveStatus_;
  bool placeholder_ = false;
  std::optional<double> confidence_;
  std::optional<Uuid> captureID_;
  std::shared_ptr<LiveSession> session_;
  std::shared_ptr<LiveAudioStream> stream_;
  std::optional<LiveResult> result_;
  LifetimeGuard guard_;
};

}  // namespace quillory
