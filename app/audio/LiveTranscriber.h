#pragma once
// One session of live text over OpenAI's realtime transcription websocket: announces the audio
// format and options, forwards the take's 24 kHz 16-bit chunks as they arrive, commits the audio
// when the take ends, collects partial and final text, and hands the final text on. Lives on the
// main thread; a transcriber serves exactly one take.
#include <QObject>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/audio/AudioError.h"
#include "app/audio/LiveAudioStream.h"
#include "app/audio/MainThread.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

class QWebSocket;

namespace quillory {

// What a session needs from the target of the call and the user's transcription options.
struct LiveSessionOptions {
  bool targetIsOpenAI = false;  // the call goes to OpenAI's own API
  std::string apiKey;
  std::string liveDelay;              // sent as "delay" with "gpt-realtime-whisper" when it is one of its values
  std::vector<std::string> languages;  // the codes of the language setting
  std::string prompt;
  // The vocabulary terms, or the failure of reading them.
  std::variant<std::vector<std::string>, AudioError> keywords = std::vector<std::string>{};
};

class LiveTranscriber : public QObject {
  Q_OBJECT
 public:
  using Finished = std::variant<std::string, AudioError>;
  static constexpr std::int64_t kMinimumCommitBytes = 4800;  // 100 ms of audio

  // `endpoint` is the websocket address; the application uses defaultEndpoint().
  LiveTranscriber(std::string model, Scheduler& scheduler, QUrl endpoint = defaultEndpoint(),
                  QObject* parent = nullptr);
  ~LiveTranscriber() override;

  static QUrl defaultEndpoint();
  // The compact JSON of the set-up message; fails when the vocabulary could not be read.
  static std::variant<std::string, AudioError> sessionUpdate(const std::string& model,
                                                             const LiveSessionOptions& options);

  // Opens the socket and starts sending and receiving. `onText` gets the whole text after each
  // partial and the final text once; `onFailure` is told (perhaps twice) that live text failed.
  std::optional<AudioError> start(const LiveSessionOptions& options, std::shared_ptr<LiveAudioStream> audio,
                                  std::function<void(const std::string&)> onText,
                                  std::function<void()> onFailure);
  // Waits (at most 45 s) for the final text.
  void finish(std::function<void(Finished)> done);
  // The audio stream overflowed: live text ends with its own message.
  void failFallingBehind();
  // Stops sending and receiving and closes the socket.
  void cancel();
  // Closes the session for good and answers the bytes of audio sent.
  std::int64_t close();

  std::int64_t sentBytes() const { return sentBytes_; }
  const std::string& text() const { return text_; }

 private:
  void connected();
  void pumpAudio();
  void sendText(const std::string& message);
  void received(const QByteArray& bytes);
  void fail(const AudioError& error);
  void endSending();
  void settleFinish();

  std::string model_;
  Scheduler& scheduler_;
  QUrl endpoint_;
  LifetimeGuard guard_;

  QWebSocket* socket_ = nullptr;
  bool sending_ = false;
  bool receiving_ = false;
  std::string setup_;
  std::shared_ptr<LiveAudioStream> audio_;
  std::function<void(const std::string&)> onText_;
  std::function<void()> onFailure_;
  ScheduledTask ackDeadline_;
  ScheduledTask finishDeadline_;
  std::function<void(Finished)> finishWaiter_;

  std::optional<std::string> finalText_;
  std::optional<AudioError> failure_;
  bool acknowledged_ = false;
  bool committed_ = false;
  std::int64_t sentBytes_ = 0;
  std::string text_;
  bool cancelled_ = false;
};

}  // namespace quillory
