/*
 * Drives one session by events. start() opens the socket, connected() sends the set-up message,
 * and its acknowledgement lets pumpAudio() drain the stream and commit. received() gathers the
 * text, and settleFinish() answers the waiter left by finish(), whichever of outcome and waiter
 * comes first. sending_ and receiving_ fall separately, because text still arrives after the last
 * audio has gone out.
 */
#include "app/audio/LiveTranscriber.h"

#include <QMetaObject>
#include <QNetworkRequest>
#include <QWebSocket>
#include <algorithm>
#include <array>
#include <string_view>

#include "app/cloud/TrustedAuthorities.h"
#include "app/i18n/Localized.h"
#include "platform/json/Json.h"
#include "platform/log/Logger.h"
#include "platform/text/Unicode.h"

namespace quillory {

namespace {

const Logger& log() {
  static const Logger logger("com.brindle", "live-transcriber");
  return logger;
}

// Counted from start(), so it covers connecting as well as the answer to the set-up message.
constexpr double kAcknowledgeSeconds = 20;
constexpr double kFinishSeconds = 45;

AudioError undecodable() {
  return AudioError::server(localized("The live transcription service sent a message that could not be read."));
}

}  // namespace

LiveTranscriber::LiveTranscriber(std::string model, Scheduler& scheduler, QUrl endpoint, QObject* parent)
    : QObject(parent), model_(std::move(model)), scheduler_(scheduler), endpoint_(std::move(endpoint)) {}

LiveTranscriber::~LiveTranscriber() {
  // Dropped first, so a waiter is never called from the destructor.
  finishWaiter_ = nullptr;
  cancel();
}

QUrl LiveTranscriber::defaultEndpoint() {
  return QUrl("wss://api.openai.com/v1/realtime?intent=transcription");
}

std::variant<std::string, AudioError> LiveTranscriber::sessionUpdate(const std::string& model,
                                                                     const LiveSessionOptions& options) {
  json::Json transcription = {{"model", model}};
  // "delay" is taken only by gpt-realtime-whisper, and only as one of its five values.
  static constexpr std::array<std::string_view, 5> kDelays{"minimal", "low", "medium", "high", "xhigh"};
  // A delay outside the list is left out and does not fail the session.
  if (model == "gpt-realtime-whisper" &&
      std::find(kDelays.begin(), kDelays.end(), options.liveDelay) != kDelays.end()) {
    transcription["delay"] = options.liveDelay;
  }
  if (model == "gpt-live-transcribe") {
    if (!options.languages.empty()) transcription["languages"] = options.languages;
    if (!options.prompt.empty()) transcription["prompt"] = options.prompt;
    // Reached for this model only, so an unreadable vocabulary does not stop the others.
    if (auto* error = std::get_if<AudioError>(&options.keywords)) return *error;
    const auto& terms = std::get<std::vector<std::string>>(options.keywords);
    if (!terms.empty()) transcription["keywords"] = terms;
  }
  // Turn detection goes out as an explicit null; pumpAudio() itself commits the audio once the
  // take has ended.
  json::Json input = {{"format", {{"type", "audio/pcm"}, {"rate", 24000}}},
                      {"transcription", transcription},
                      {"turn_detection", nullptr}};
  json::Json message = {{"type", "session.update"},
                        {"session", {{"type", "transcription"}, {"audio", {{"input", input}}}}}};
  return message.dump();
}

std::optional<AudioError> LiveTranscriber::start(const LiveSessionOptions& options,
                                                 std::shared_ptr<LiveAudioStream> audio,
                                                 std::function<void(const std::string&)> onText,
                                                 std::function<void()> onFailure) {
  // Errors returned from here on come before a socket exists and do not reach onFailure.
  if (!options.targetIsOpenAI || options.apiKey.empty()) return AudioError::noOpenAIKey();
  auto setup = sessionUpdate(model_, options);
  if (auto* error = std::get_if<AudioError>(&setup)) return *error;
  setup_ = std::get<std::string>(setup);
  audio_ = std::move(audio);
  onText_ = std::move(onText);
  onFailure_ = std::move(onFailure);

  QNetworkRequest request(endpoint_);
  request.setTransferTimeout(60000);
  request.setRawHeader("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(options.apiKey));
  socket_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  connect(socket_, &QWebSocket::connected, this, &LiveTranscriber::connected);
  connect(socket_, &QWebSocket::textMessageReceived, this,
          [this](const QString& message) { received(message.toUtf8()); });
  connect(socket_, &QWebSocket::binaryMessageReceived, this, &LiveTranscriber::received);
  connect(socket_, &QWebSocket::disconnected, this, [this] {
    // Closing after the final text or after a failure is expected and not reported. cancel() also
    // cuts this connection before it closes the socket.
    if (socket_ != nullptr && (sending_ || receiving_)) {
      fail(AudioError::server(socket_->errorString().isEmpty()
                                  ? localized("The live transcription connection closed.")
                                  : socket_->errorString().toStdString()));
    }
  });
  // Set before the socket opens, since the handlers ignore events while these are false.
  receiving_ = true;
  sending_ = true;

  // The capture's queue announces chunks; the sending continues on the main thread. The work is
  // posted without naming the transcriber, which may be deleted while a chunk is announced.
  audio_->setOnReady([pump = guard_.guard([this] { pumpAudio(); }), post = qtMainThread()] { post(pump); });
  ackDeadline_ = ScheduledTask(scheduler_, Seconds(kAcknowledgeSeconds), [this] {
    if (sending_ && !acknowledged_) fail(AudioError::timedOut());
  });
  trustAuthoritiesBeforeFirstConnection();
  socket_->open(request);
  return std::nullopt;
}

void LiveTranscriber::sendText(const std::string& message) {
  if (socket_ != nullptr) socket_->sendTextMessage(QString::fromStdString(message));
}

void LiveTranscriber::connected() {
  if (!sending_) return;
  sendText(setup_);
}

void LiveTranscriber::pumpAudio() {
  // Chunks announced before the acknowledgement stay in the stream; received() calls this again
  // once it comes.
  if (!sending_ || !acknowledged_) return;
  // Takes all that waits, so one call can serve several announcements and later ones may find
  // nothing.
  while (auto chunk = audio_->next()) {
    if (cancelled_ || failure_) return endSending();
    json::Json append = {{"type", "input_audio_buffer.append"},
                         {"audio", QByteArray(reinterpret_cast<const char*>(chunk->data()),
                                              static_cast<qsizetype>(chunk->size()))
                                       .toBase64()
                                       .toStdString()}};
    sendText(append.dump());
    sentBytes_ += static_cast<std::int64_t>(chunk->size());
  }
  if (!audio_->ended()) return;
  if (cancelled_ || failure_) return endSending();
  // 4800 bytes are 2400 samples of 2 bytes, 0.1 s at 24000 Hz. A shorter take fails as empty and
  // is not committed.
  if (sentBytes_ >= kMinimumCommitBytes) {
    sendText(R"({"type":"input_audio_buffer.commit"})");
    endSending();
    return;
  }
  fail(AudioError::emptyRecording());
}

// Leaves receiving_ alone, so after a commit the transcript can still come in.
void LiveTranscriber::endSending() {
  sending_ = false;
  ackDeadline_.reset();
}

void LiveTranscriber::received(const QByteArray& bytes) {
  if (!receiving_) return;
  auto event = json::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  std::string type;
  std::optional<std::string> errorMessage;
  bool hasError = false;
  try {
    if (!event || !event->is_object()) throw json::DecodeError("not an object");
    type = json::requireString(*event, "type");
    // A null "error" counts as none.
    if (event->contains("error") && !(*event)["error"].is_null()) {
      hasError = true;
      errorMessage = json::requireString((*event)["error"], "message");
    }
    // Results are unused here: reading both fields inside the try turns a malformed one into a
    // failure now, before the branches below read them again.
    json::optionalString(*event, "delta");
    json::optionalString(*event, "transcript");
  } catch (const std::exception&) {
    log().warning("an event of the realtime service could not be read");
    return fail(undecodable());
  }

  if (type == "session.updated" || type == "transcription_session.updated") {
    acknowledged_ = true;
    ackDeadline_.reset();
    // Sends the chunks that piled up while the session was being set up.
    pumpAudio();
  } else if (type == "input_audio_buffer.committed") {
    committed_ = true;
  } else if (type == "conversation.item.input_audio_transcription.delta") {
    // Partials add up: "Hel" then "lo" gives the handler "Hel", then "Hello".
    text_ += json::optionalString(*event, "delta").value_or("");
    if (onText_) onText_(text_);
  } else if (type == "conversation.item.input_audio_transcription.completed") {
    auto transcript = json::optionalString(*event, "transcript");
    std::string trimmed = transcript ? text::trimmed(*transcript) : std::string();
    // A transcript before the commit was confirmed, or one of blanks only, is no usable result.
    if (!committed_ || trimmed.empty()) return fail(AudioError::invalidResponse());
    finalText_ = trimmed;
    // Lowered before the callback, so a connection that closes from now on is not taken for a
    // failure.
    receiving_ = false;
    if (onText_) onText_(trimmed);
    settleFinish();
  } else if (type == "error" || type == "conversation.item.input_audio_transcription.failed") {
    (void)hasError;
    fail(AudioError::server(errorMessage.value_or(
        localized("Live transcription failed. The recording can be retried."))));
  }
}

void LiveTranscriber::fail(const AudioError& error) {
  failure_ = error;  // a later failure replaces an earlier one
  // Read before the flags fall: a further failure replaces the stored error but does not call
  // onFailure_ again.
  bool wasActive = sending_ || receiving_;
  endSending();
  receiving_ = false;
  if (wasActive && onFailure_) onFailure_();
  settleFinish();
}

void LiveTranscriber::finish(std::function<void(Finished)> done) {
  finishWaiter_ = std::move(done);
  finishDeadline_ = ScheduledTask(scheduler_, Seconds(kFinishSeconds), [this] {
    if (!finishWaiter_) return;
    auto waiter = std::exchange(finishWaiter_, nullptr);
    waiter(AudioError::timedOut());
  });
  // Answers within this call when the outcome is already known.
  settleFinish();
}

void LiveTranscriber::settleFinish() {
  if (!finishWaiter_) return;
  std::optional<Finished> outcome;
  // Cancellation outranks a failure, and a failure outranks the final text.
  if (cancelled_) {
    outcome = AudioError::cancelled();
  } else if (failure_) {
    outcome = *failure_;
  } else if (finalText_) {
    outcome = *finalText_;
  } else {
    return;
  }
  finishDeadline_.reset();
  // Emptied before the call, so the waiter runs once and may itself call finish(). No member is
  // touched after it.
  auto waiter = std::exchange(finishWaiter_, nullptr);
  if (std::holds_alternative<std::string>(*outcome)) cancel();
  waiter(std::move(*outcome));
}

void LiveTranscriber::failFallingBehind() {
  // Set directly instead of through fail(), so onFailure_ is not called.
  failure_ = AudioError::server(
      localized("Live connection could not keep up. The full recording can be retried."));
  cancel();
  settleFinish();
}

void LiveTranscriber::cancel() {
  endSending();
  receiving_ = false;
  if (audio_) audio_->setOnReady(nullptr);
  if (socket_ != nullptr) {
    // socket_ is cleared and its signals cut before closing, so the closing cannot come back as a
    // failure. Deletion is deferred because this can run inside one of the socket's own signals,
    // as when the final text settles the finish. Repeated calls find no socket and do nothing.
    QWebSocket* socket = std::exchange(socket_, nullptr);
    socket->disconnect(this);
    socket->close(QWebSocketProtocol::CloseCodeNormal);
    socket->deleteLater();
  }
}

std::int64_t LiveTranscriber::close() {
  std::int64_t bytes = sentBytes_;
  // Set before settleFinish(), so a finish() still waiting is answered as cancelled.
  cancelled_ = true;
  cancel();
  settleFinish();
  return bytes;
}

}  // namespace quillory
