#pragma once
// Whether the program can hear the default microphone, and its live level. Linux asks no
// permission of a program that records through the sound server; what can stop a recording is a
// sound server that does not answer or a desktop with no input device. So the microphone counts
// as allowed once a stream on the default input delivers samples, as refused when the stream
// cannot be opened or ends by itself, and as not yet known before the first try. The answer is
// kept for the life of the program. Main thread; the samples arrive on the sound server's thread.
#include <QObject>
#include <QString>
#include <memory>
#include <mutex>

#include "app/audio/MainThread.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/Metering.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class MicrophoneCheck final : public QObject {
  Q_OBJECT
 public:
  enum class Status { undetermined, denied, granted };

  MicrophoneCheck(audio::AudioInput& input, Scheduler& scheduler, PostToMain post, QObject* parent = nullptr);
  ~MicrophoneCheck() override;

  Status status() const { return status_; }
  // A try is under way: the stream is open and has not delivered yet.
  bool isRequesting() const { return requesting_; }
  // 0 to 1 while listening, else 0.
  float level() const { return level_; }
  // Why the last try failed, as the sound system said it; empty when it did not.
  const QString& failure() const { return failure_; }

  // Opens the default input and listens until stopListening(); a try already under way is not
  // repeated. The answer comes as statusChanged.
  void request();
  // Listens again for the level when the microphone was allowed; nothing otherwise.
  void listen();
  void stopListening();

 signals:
  void statusChanged();
  void levelChanged();

 private:
  void samplesArrived();
  void streamFailed(const QString& message);
  void meterTick();

  audio::AudioInput& input_;
  Scheduler& scheduler_;
  PostToMain post_;
  Status status_ = Status::undetermined;
  bool requesting_ = false;
  float level_ = 0;
  QString failure_;
  std::unique_ptr<audio::CaptureStream> stream_;
  ScheduledTask meterTimer_;
  // Filled on the sound server's thread, read by the meter on the main thread.
  std::mutex meterMutex_;
  audio::PowerMeter meter_;
  bool heard_ = false;
  LifetimeGuard guard_;
};

}  // namespace quillory
