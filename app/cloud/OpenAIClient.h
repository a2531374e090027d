#pragma once
// The one client for HTTPS services that speak the OpenAI protocol: OpenAI's API, OpenRouter,
// the own cloud's AI relay, or any compatible server. Every call names its destination in an
// APITarget. Results come back on the thread that owns the network session (the main thread),
// always after the call has returned; destroying an operation's handle stops it.
#include <QByteArray>
#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/notes-model/SettingsEnums.h"
#include "app/notes-model/APIRequestReport.h"
#include "app/cloud/NetworkSession.h"
#include "app/cloud/Outcome.h"
#include "app/cloud/ServiceHosts.h"
#include "app/cloud/TranscriptionSettings.h"
#include "app/cloud/WireRecords.h"

namespace quillory {

struct APITarget {
  AIProvider provider = AIProvider::openAI;
  std::string apiKey;
  std::string baseURL;
  std::string model;
  TranscriptionSettings options;
  std::string vocabulary;
  double audioDuration = 0;
  std::optional<std::string> purpose;
};

// A running cloud call. Destroying it (or calling cancel) stops the work; no handler runs after.
class CloudOperation : public QObject {
 public:
  ~CloudOperation() override;
  virtual void cancel();

 protected:
  friend class OpenAIClient;
  CloudOperation() = default;
  // Runs `work` on the next turn of the event loop, unless this operation is gone by then.
  void later(std::function<void()> work);
  LifetimeGuard guard_;
  std::unique_ptr<HttpCall> call_;
  ScheduledTask wait_;  // a wait the service asked for before the next request
};

class OpenAIClient {
 public:
  using TextDone = std::function<void(Outcome<std::string>)>;

  static constexpr std::size_t kUploadLimitBytes = 25'000'000;
  // The longest wait a "Retry-After" may ask for; a longer one fails the call instead.
  static constexpr double kMaxRetryWaitSeconds = 30;

  OpenAIClient(NetworkSession& session, ServiceHosts hosts)
      : session_(&session), hosts_(std::move(hosts)) {}

  // Told the mean token log-probability of a finished transcription.
  std::function<void(std::optional<double>)> reportConfidence;
  // Told of every finished request by recordUsage.
  std::function<void(const APIRequestReport&)> reportUsage;
  // Told when a call waits the seconds the service asked for before its next request.
  std::function<void(double)> reportWait;

  NetworkSession& session() const { return *session_; }
  const ServiceHosts& hosts() const { return hosts_; }
  // Requests made from now on go to these hosts (the settings changed).
  void setHosts(ServiceHosts hosts) { hosts_ = std::move(hosts); }

  // --- the request frame
  Outcome<HttpRequest> makeRequest(std::string_view path, const APITarget& target) const;
  static std::string errorMessage(int status, const QByteArray& body, AIProvider provider);
  // A 400 whose error names "temperature": the model takes none.
  static bool refusesTemperature(const HttpResponse& response);
  bool isOpenAIEndpoint(const APITarget& target) const;
  void recordUsage(const APITarget& target, bool succeeded, bool transcription) const;

  // --- transcription upload
  std::unique_ptr<CloudOperation> transcribe(std::filesystem::path recording, APITarget target,
                                             std::optional<std::string> language,
                                             std::optional<std::string> prompt, TextDone done) const;

  struct TranscriptionHandlers {
    std::function<void(const std::string&)> delta;  // a new piece, exactly as the server sent it
    // The final text, or the error that ended the stream.
    std::function<void(Outcome<std::string>)> finished;
  };
  // For openAI streams from the transcription endpoint, for openRouter from a chat model with an
  // audio part. Records the usage of either; a consumer that drops the handle early is recorded
  // as a failed request.
  std::unique_ptr<CloudOperation> streamTranscription(std::filesystem::path recording,
                                                      APITarget target,
                                                      std::optional<std::string> language,
                                                      std::optional<std::string> prompt,
                                                      TranscriptionHandlers handlers) const;

  Outcome<QByteArray> multipartBody(const std::string& boundary,
                                    const std::filesystem::path& recording,
                                    const APITarget& target,
                                    const std::optional<std::string>& language,
                                    const std::optional<std::string>& prompt, bool stream) const;
  static void appendFormField(std::string_view name, std::string_view value,
                              const std::string& boundary, QByteArray& body);
  static std::optional<double> averageLogprob(const std::optional<wire::TokenConfidences>& values);

  // --- transcription through chat models
  std::unique_ptr<CloudOperation> transcribeWithChat(std::filesystem::path recording,
                                                     APITarget target,
                                                     std::optional<std::string> language,
                                                     std::optional<std::string> prompt,
                                                     TextDone done) const;
  static std::string transcriptionSystemPrompt(const std::optional<std::string>& language);
  static std::string cleanReply(std::string_view reply);

  // --- chat completions
  std::unique_ptr<CloudOperation> chat(std::string userText, std::string systemPrompt,
                                       APITarget target, TextDone done) const;
  struct ChatStreamHandlers {
    std::function<void(const std::string&)> snapshot;  // the whole reply so far
    std::function<void(Outcome<Done>)> finished;
  };
  std::unique_ptr<CloudOperation> streamChat(APITarget target, std::string systemPrompt,
                                             std::string userText,
                                             ChatStreamHandlers handlers) const;
  std::unique_ptr<CloudOperation> chatWithoutStreaming(std::string systemPrompt,
                                                       std::string userText, APITarget target,
                                                       TextDone done) const;
  using Messages = std::vector<std::pair<std::string, std::string>>;  // (role, content)
  std::unique_ptr<CloudOperation> chatMessages(Messages messages, APITarget target, bool jsonMode,
                                               TextDone done) const;

  // Sends a chat completion for `op`. When the service refuses "temperature", the model is
  // remembered as one that takes none and the request goes once more without it.
  void sendChat(CloudOperation& op, const APITarget& target, wire::ChatRequest body,
                std::function<void(Outcome<HttpResponse>)> done, double minimumTimeoutSeconds = 0) const;
  void sendChatStream(CloudOperation& op, const APITarget& target, wire::ChatRequest body,
                      NetworkSession::StreamHandlers handlers) const;
  // Runs `next` on `op` once the wait the service asked for with `error` (its "Retry-After") has
  // passed, and tells reportWait. False, with nothing scheduled, when no wait was asked for or a
  // longer one than kMaxRetryWaitSeconds.
  bool afterRequestedWait(CloudOperation& op, const ServiceError& error, std::function<void()> next) const;

  // The base of the streamed-transcription operations (internal).
  std::unique_ptr<CloudOperation> streamUpload(std::filesystem::path recording, APITarget target,
                                               std::optional<std::string> language,
                                               std::optional<std::string> prompt,
                                               TranscriptionHandlers handlers) const;
  std::unique_ptr<CloudOperation> streamChatTranscription(std::filesystem::path recording,
                                                          APITarget target,
                                                          std::optional<std::string> language,
                                                          std::optional<std::string> prompt,
                                                          TranscriptionHandlers handlers) const;

 private:
  wire::ChatRequest chatTranscriptionBody(const QByteArray& audio, const std::string& format,
                                          const APITarget& target, const std::optional<std::string>& language,
                                          const std::optional<std::string>& prompt) const;
  Outcome<HttpRequest> uploadRequest(const std::filesystem::path& recording, const APITarget& target,
                                     const std::optional<std::string>& language,
                                     const std::optional<std::string>& prompt, bool stream) const;
  // Leaves "temperature" out of `body` for a model known to refuse it.
  Outcome<HttpRequest> chatRequest(const APITarget& target, wire::ChatRequest& body, bool stream) const;

  NetworkSession* session_;
  ServiceHosts hosts_;
  // Models (by base address and name) that refused "temperature", shared by the copies of a
  // client; used on the main thread only.
  std::shared_ptr<std::set<std::string>> noTemperature_ = std::make_shared<std::set<std::string>>();
};

// Reads a whole recording; fails with a file error.
Outcome<QByteArray> readRecording(const std::filesystem::path& path);

}  // namespace quillory
