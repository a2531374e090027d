// Live text during a take: the realtime session that is opened with the recorder, fed with the
// captured audio, shown in the live text, and whose final text replaces the upload of the take.
#include "app/dictation/AppModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/AppError.h"
#include "app/notes-model/SettingsEnums.h"
#include "app/notes-model/UsageStatistics.h"

namespace quillory {
namespace {

constexpr double kBytesPerSecond = 48000;  // 24 kHz, 16-bit, mono

}  // namespace

bool AppModel::canUseLiveTranscription() const {
  return x_.live != nullptr && s_.transcriptionRoute == TranscriptionRoute::cloud &&
         x_.cloud.isOpenAIEndpoint(transcriptionTarget());
}

bool AppModel::transcriptionTargetIsOpenAI() const { return x_.cloud.isOpenAIEndpoint(transcriptionTarget()); }

std::optional<Failure> AppModel::openLiveSession() {
  const Uuid captureID = Uuid::random();
  liveCaptureID_ = captureID;
  auto session = x_.live->make(s_.transcriptionSettings.liveModel);
  liveTranscriber_ = session;
  auto stream = std::make_shared<LiveAudioStream>();
  liveAudioContinuation_ = stream;

  const APITarget target = transcriptionTarget();
  const auto prompt = transcriptionPrompt(continuing_);
  const AliveToken alive = guard_.token();
  auto onText = [this, alive, captureID](const std::string& text) {
    if (alive) updateLiveText(text, captureID);
  };
  auto onFailure = [this, alive, captureID] {
    if (alive) liveTextFailed(captureID);
  };

  if (!x_.cloud.isOpenAIEndpoint(target) || target.apiKey.empty()) {
    cancelLiveTranscription();
    return Failure{AppError::noAPIKey(AIProvider::openAI).errorDescription()};
  }
  if (auto failure = session->start(target, s_.language, prompt, stream, std::move(onText), std::move(onFailure))) {
    cancelLiveTranscription();
    return failure;
  }
  return std::nullopt;
}

void AppModel::updateLiveText(const std::string& text, const Uuid& captureID) {
  if (liveCaptureID_ != captureID) return;
  setLiveText(text, false);
}

void AppModel::liveTextFailed(const Uuid& captureID) {
  if (liveCaptureID_ != captureID) return;
  liveStatus_ = localized("Live text unavailable; recording continues for retry.");
  emit liveChanged();
}

void AppModel::feedLiveAudio(std::vector<std::uint8_t> chunk, LiveAudioStream& stream, LiveSession& session) {
  // A full stream means the connection fell behind: live text ends, the recording goes on.
  // Chunks after that find the stream finished and are dropped.
  if (stream.push(std::move(chunk)) != LiveAudioStream::Push::dropped) return;
  stream.finish();
  session.failFallingBehind();
}

void AppModel::cancelLiveTranscription() {
  if (auto stream = std::exchange(liveAudioContinuation_, nullptr)) stream->finish();
  if (auto session = std::exchange(liveTranscriber_, nullptr)) {
    const std::int64_t sent = session->close();
    countLiveSession(session->model(), sent, false, false);
  }
  liveCaptureID_.reset();
  setLiveText({}, false);
}

void AppModel::endLiveTake(const AudioStore::Pending& take) {
  if (auto stream = std::exchange(liveAudioContinuation_, nullptr)) stream->finish();
  setPhase(Phase::transcribing());
  // Held here too: a session that already failed answers at once, and the answer lets go of it.
  const auto live = liveTranscriber_;
  std::weak_ptr<LiveSession> weak = live;
  live->finish([this, alive = guard_.token(), weak, take](Result<std::string> result) {
    // The model owns the session: when either is gone there is nothing left to end.
    auto session = weak.lock();
    if (!alive || !session) return;
    const std::int64_t sent = session->close();
    const bool succeeded = std::holds_alternative<std::string>(result);
    countLiveSession(session->model(), sent, succeeded, true);
    if (liveTranscriber_ == session) {
      liveTranscriber_.reset();
      liveCaptureID_.reset();
    }
    if (succeeded) {
      liveResult_ = LiveResult{take.id, std::get<std::string>(result), session->model()};
      runProcessing(take, [this] { endOfWork(); });
      return;
    }
    // The take stays pending; a retry transcribes its recording.
    const Failure& failure = std::get<Failure>(result);
    setLiveText({}, false);
    setPhase(Phase::failure(failure.cancelled ? localized("Cancelled.") : failure.message));
    endOfWork();
  });
}

void AppModel::countLiveSession(const std::string& model, std::int64_t sentBytes, bool succeeded,
                                bool withEstimate) {
  APIRequestReport report;
  report.provider = "OpenAI";
  report.model = model;
  report.seconds = static_cast<double>(sentBytes) / kBytesPerSecond;
  report.succeeded = succeeded;
  report.transcription = true;
  if (withEstimate) report.estimatedUSD = report.seconds / 60 * livePricePerMinute;
  // Only the usage statistics: a live session has no entry in the request log.
  x_.usage.record(report);
}

}  // namespace quillory
