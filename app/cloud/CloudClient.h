#pragma once
// The client of Quillory Cloud, the own service: anonymous sign-in, service status, the
// account's usage counters, and the address of its OpenAI-compatible AI relay.
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/cloud/NetworkSession.h"
#include "app/cloud/OpenAIClient.h"
#include "app/cloud/Outcome.h"
#include "app/notes-model/SettingsEnums.h"
#include "platform/json/Dates.h"

namespace quillory {

class CloudClient {
 public:
  struct Status {
    bool cloud = false;
    bool operator==(const Status&) const = default;
  };
  struct Usage {
    double audioSeconds = 0;
    double audioLimitSeconds = 0;
    std::optional<double> importSeconds;
    std::optional<double> importLimitSeconds;
    std::int64_t rewrites = 0;
    std::int64_t rewriteLimit = 0;
    Date resetsAt;
    bool operator==(const Usage&) const = default;
  };
  struct Account {
    Usage usage;
    bool operator==(const Account&) const = default;
  };

  static constexpr double kTimeoutSeconds = 20;

  // A client for `baseURL`, or nothing unless it is an absolute address whose scheme is written
  // exactly "https".
  static std::optional<CloudClient> create(NetworkSession& session, std::string_view baseURL);

  const QUrl& baseURL() const { return baseURL_; }
  // The base address of the AI relay: the base with "api/ai/v1" appended.
  std::string relayBaseURL() const;

  std::unique_ptr<CloudOperation> fetchStatus(std::function<void(Outcome<Status>)> done) const;
  std::unique_ptr<CloudOperation> signInAnonymously(
      std::function<void(Outcome<std::string>)> done) const;
  std::unique_ptr<CloudOperation> fetchAccount(const std::string& token,
                                               std::function<void(Outcome<Account>)> done) const;

  // The model a transcription through the relay names: the relay accepts two ids only.
  static std::string transcriptionModelID(TranscriptionModel model);

  // The error of a reply outside 200 to 299: 401 is signedOut, otherwise the service's own
  // "error" text or the no-answer message with the status.
  static ServiceError replyFailure(int status, const QByteArray& body);
  // Reads the records of successful replies; fails with a decoding error.
  static Outcome<Status> decodeStatus(const QByteArray& body);
  static Outcome<std::string> decodeSession(const QByteArray& body);
  static Outcome<Account> decodeAccount(const QByteArray& body);
  static Outcome<Date> decodeDate(std::string_view text);

 private:
  CloudClient(NetworkSession& session, QUrl baseURL) : session_(&session), baseURL_(std::move(baseURL)) {}
  std::unique_ptr<CloudOperation> request(
      std::string_view path, std::optional<std::string> token, bool post,
      std::function<void(Outcome<QByteArray>)> done) const;

  NetworkSession* session_;
  QUrl baseURL_;
};

}  // namespace quillory
