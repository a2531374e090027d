/*
 * Opens a capture stream on request and turns its first delivered block into the granted status,
 * and an error into denied. The stream's callbacks run off the main thread: they touch only the
 * meter and the heard flag, under the mutex, and post the rest to the main thread with a guard
 * token. A timer there reads the meter into the level until listening stops.
 */
#include "app/onboarding/MicrophoneCheck.h"

namespace quillory {

namespace {
constexpr Seconds kMeterInterval{0.05};
}  // namespace

MicrophoneCheck::MicrophoneCheck(audio::AudioInput& input, Scheduler& scheduler, PostToMain post, QObject* parent)
    : QObject(parent), input_(input), scheduler_(scheduler), post_(std::move(post)) {}

MicrophoneCheck::~MicrophoneCheck() {
  // Revoked first, so a callback already posted does nothing once this object is gone; then the
  // stream stops before the members its callbacks use are destroyed.
  guard_.revoke();
  if (stream_) stream_->stop();
}

void MicrophoneCheck::request() {
  if (requesting_ || stream_) return;
  requesting_ = true;
  failure_.clear();
  emit statusChanged();
  {
    std::lock_guard lock(meterMutex_);
    heard_ = false;
    meter_.takeAveragePowerDb();
  }
  AliveToken alive = guard_.token();
  try {
    stream_ = input_.openDefault(
        [this, alive](const float* samples, std::size_t frames) {
          bool first = false;
          {
            std::lock_guard lock(meterMutex_);
            meter_.add(samples, frames);
            first = !heard_;
            heard_ = true;
          }
          // Only the first block after a request posts, and it does so after the lock is released.
          if (first) post_(alive.guard([this] { samplesArrived(); }));
        },
        [this, alive](const std::string& message) {
          post_(alive.guard([this, text = QString::fromStdString(message)] { streamFailed(text); }));
        });
    stream_->start();
  } catch (const audio::AudioDeviceError& error) {
    streamFailed(QString::fromUtf8(error.what()));
    return;
  }
  meterTimer_ = ScheduledTask(scheduler_, kMeterInterval, [this] { meterTick(); });
}

void MicrophoneCheck::listen() {
  if (status_ == Status::granted) request();
}

void MicrophoneCheck::stopListening() {
  meterTimer_.reset();
  if (stream_) {
    stream_->stop();
    stream_.reset();
  }
  const bool wasRequesting = requesting_;
  requesting_ = false;
  level_ = 0;
  emit levelChanged();
  if (wasRequesting) emit statusChanged();
}

void MicrophoneCheck::samplesArrived() {
  // A post queued before stopListening() can still run after it; without this check it would
  // report granted with no stream open.
  if (!stream_) return;
  status_ = Status::granted;
  requesting_ = false;
  emit statusChanged();
}

void MicrophoneCheck::streamFailed(const QString& message) {
  // Stopping clears the stream, so that a later request() is not turned away as already under way.
  stopListening();
  status_ = Status::denied;
  failure_ = message;
  emit statusChanged();
}

void MicrophoneCheck::meterTick() {
  float power = 0;
  {
    std::lock_guard lock(meterMutex_);
    power = meter_.takeAveragePowerDb();
  }
  level_ = audio::meterLevel(power);
  emit levelChanged();
  // Each tick arms the next one; resetting meterTimer_ ends the chain.
  meterTimer_ = ScheduledTask(scheduler_, kMeterInterval, [this] { meterTick(); });
}

}  // namespace quillory
