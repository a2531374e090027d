/*
 * Runs the live text session of a take from its opening to its final text or cancellation, and
 * holds the text shown meanwhile. open() makes a session and an audio stream, audioHandler() ties
 * both to the recorder's chunks, and finish() or cancel() ends the stream, closes the session and
 * reports the bytes sent as usage. Each open() draws a fresh capture id, by which callbacks of an
 * older session are recognised and ignored. audioHandler() and finish() need a session that open()
 * has left in place.
 */
#include "app/dictation/LiveTakeModel.h"

#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/AppError.h"
#include "app/notes-model/SettingsEnums.h"
#include "app/notes-model/UsageStatistics.h"

namespace quillory {
namespace {

// 24000 samples of 2 bytes make one second, so 72000 sent bytes count as 1.5 seconds.
constexpr double kBytesPerSecond = 48000;  // 24 kHz, 16-bit, mono

}  // namespace

LiveTakeModel::LiveTakeModel(LiveSessions* sessions, CloudService& cloud, UsageStatistics& usage,
                             SettingsModel& settings, std::function<APITarget()> target, QObject* parent)
    : QObject(parent),
      sessions_(sessions),
      cloud_(cloud),
      usage_(usage),
      settings_(settings),
      target_(std::move(target)) {}

void LiveTakeModel::setLiveText(std::string text, bool placeholder) {
  liveText_ = std::move(text);
  placeholder_ = placeholder;
  emit liveChanged();
}

void LiveTakeModel::setLastTranscriptionConfidence(std::optional<double> confidence) {
  confidence_ = confidence;
  emit liveChanged();
}

// Leaves an open session and a stored result alone. The signal comes last, from setLiveText, so
// listeners see all the fields already cleared.
void LiveTakeModel::reset() {
  confidence_.reset();
  liveStatus_.clear();
  setLiveText({}, false);
}

bool LiveTakeModel::canUseLiveTranscription() const {
  return sessions_ != nullptr && settings_.values().transcriptionRoute == TranscriptionRoute::cloud &&
         cloud_.isOpenAIEndpoint(target_());
}

// The id, session and stream become members before anything can fail, so that cancel() can undo a
// half-made start.
std::optional<Failure> LiveTakeModel::open(const std::optional<std::string>& prompt) {
  const AppSettings& s = settings_.values();
  const Uuid captureID = Uuid::random();
  captureID_ = captureID;
  auto session = sessions_->make(s.transcriptionSettings.liveModel);
  session_ = session;
  auto stream = std::make_shared<LiveAudioStream>();
  stream_ = stream;

  const APITarget target = target_();
  // The token guards against a model that is gone, the capture id against a model that has moved
  // on to another take.
  const AliveToken alive = guard_.token();
  auto onText = [this, alive, captureID](const std::string& text) {
    if (alive) updateLiveText(text, captureID);
  };
  auto onFailure = [this, alive, captureID] {
    if (alive) liveTextFailed(captureID);
  };

  // Checked after the session is made, so a start without a key is still closed and counted as a
  // failed attempt by cancel().
  if (!cloud_.isOpenAIEndpoint(target) || target.apiKey.empty()) {
    cancel();
    return Failure{AppError::noAPIKey(AIProvider::openAI).errorDescription()};
  }
  if (auto failure = session->start(target, s.language, prompt, stream, std::move(onText), std::move(onFailure))) {
    cancel();
    return failure;
  }
  return std::nullopt;
}

// The handler shares ownership of the stream and session, so a chunk that arrives after cancel()
// has emptied the members still finds both objects.
DictationRecorder::ChunkHandler LiveTakeModel::audioHandler() const {
  return [stream = stream_, session = session_](std::vector<std::uint8_t> chunk) {
    feedLiveAudio(std::move(chunk), *stream, *session);
  };
}

// After cancel() the stored id is empty, which equals no id, so late text is dropped.
void LiveTakeModel::updateLiveText(const std::string& text, const Uuid& captureID) {
  if (captureID_ != captureID) return;
  setLiveText(text, false);
}

// The session stays in place: a later finish() asks it for its result and so passes on the
// failure.
void LiveTakeModel::liveTextFailed(const Uuid& captureID) {
  if (captureID_ != captureID) return;
  liveStatus_ = localized("Live text unavailable; recording continues for retry.");
  emit liveChanged();
}

void LiveTakeModel::feedLiveAudio(std::vector<std::uint8_t> chunk, LiveAudioStream& stream, LiveSession& session) {
  // A full stream means the connection fell behind: live text ends, the recording goes on.
  // Chunks after that find the stream finished and are dropped.
  if (stream.push(std::move(chunk)) != LiveAudioStream::Push::dropped) return;
  stream.finish();
  session.failFallingBehind();
}

// Emptying the members first makes a second call close and count nothing, so a session is counted
// once.
void LiveTakeModel::cancel() {
  if (auto stream = std::exchange(stream_, nullptr)) stream->finish();
  if (auto session = std::exchange(session_, nullptr)) {
    const std::int64_t sent = session->close();
    countSession(session->model(), sent, false, false);
  }
  captureID_.reset();
  setLiveText({}, false);
}

// Counts nothing here: the callback given to finish() does that when the wait is answered.
void LiveTakeModel::closeWhileFinishing() {
  const auto session = session_;  // the wait lets go of it while it closes
  if (session) session->close();
}

void LiveTakeModel::finish(const AudioStore::Pending& take, std::function<void(Result<LiveResult>)> done) {
  if (auto stream = std::exchange(stream_, nullptr)) stream->finish();
  // Held here too: a session that already failed answers at once, and the answer lets go of it.
  const auto live = session_;
  // The callback gets a weak reference, because a session holding a strong one to itself through
  // its own callback would never be freed.
  std::weak_ptr<LiveSession> weak = live;
  live->finish([this, alive = guard_.token(), weak, take, done = std::move(done)](Result<std::string> result) {
    // The model owns the session: when either is gone there is nothing left to end.
    auto session = weak.lock();
    if (!alive || !session) return;
    const std::int64_t sent = session->close();
    const bool succeeded = std::holds_alternative<std::string>(result);
    countSession(session->model(), sent, succeeded, true);
    // A cancelled take may have been followed by a new one, whose session and id must not be
    // cleared here.
    if (session_ == session) {
      session_.reset();
      captureID_.reset();
    }
    if (succeeded) {
      // Stored before `done` runs, so the receiver can already read liveResult(), or drop it.
      result_ = LiveResult{take.id, std::get<std::string>(result), session->model()};
      return done(*result_);
    }
    setLiveText({}, false);
    done(std::get<Failure>(result));
  });
}

void LiveTakeModel::dropResult(const Uuid& take) {
  if (result_ && result_->capture == take) result_.reset();
}

// Seconds come from the bytes sent, not from the length of the recording: 144000 bytes are 3
// seconds, priced at 3 / 60 of the minute rate.
void LiveTakeModel::countSession(const std::string& model, std::int64_t sentBytes, bool succeeded, bool withEstimate) {
  APIRequestReport report;
  report.provider = "OpenAI";
  report.model = model;
  report.seconds = static_cast<double>(sentBytes) / kBytesPerSecond;
  report.succeeded = succeeded;
  report.transcription = true;
  if (withEstimate) report.estimatedUSD = report.seconds / 60 * livePricePerMinute;
  // Only the usage statistics: a live session has no entry in the request log.
  usage_.record(report);
}

}  // namespace quillory
