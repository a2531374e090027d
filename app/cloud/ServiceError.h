#pragma once
// The error of a cloud call: the application errors the clients raise (their texts are
// AppError's), the own cloud's failures, and what the network, the file system or a decoder
// reported.
#include <optional>
#include <string>

#include "app/notes-model/SettingsEnums.h"

namespace quillory {

class ServiceError {
 public:
  enum class Kind {
    noAPIKey,         // provider
    noModel,          // provider
    server,           // message shown unchanged, stored secrets masked
    invalidResponse,  // "The model returned an unreadable response."
    emptyRecording,   // "No speech was recorded."
    signedOut,        // the own cloud refused the session token
    cloudServer,      // the own cloud refused or failed; message shown as server
    transport,        // the network failed; message from the network layer
    unreachable,      // the host could not be reached (offline, no name, refused); message: the host
    timedOut,         // no answer within the request's time-out
    cancelled,        // the caller or the consumer stopped the work
    file,             // a recording could not be read
    decoding,         // a reply did not decode as the expected record
  };

  static ServiceError noAPIKey(AIProvider provider) { return {Kind::noAPIKey, provider, {}}; }
  static ServiceError noModel(AIProvider provider) { return {Kind::noModel, provider, {}}; }
  static ServiceError server(std::string message) { return {Kind::server, {}, std::move(message)}; }
  static ServiceError invalidResponse() { return {Kind::invalidResponse, {}, {}}; }
  static ServiceError emptyRecording() { return {Kind::emptyRecording, {}, {}}; }
  static ServiceError signedOut() { return {Kind::signedOut, {}, {}}; }
  static ServiceError cloudServer(std::string message) {
    return {Kind::cloudServer, {}, std::move(message)};
  }
  static ServiceError transport(std::string message) {
    return {Kind::transport, {}, std::move(message)};
  }
  static ServiceError unreachable(std::string host) { return {Kind::unreachable, {}, std::move(host)}; }
  static ServiceError timedOut() { return {Kind::timedOut, {}, {}}; }
  static ServiceError cancelled() { return {Kind::cancelled, {}, {}}; }
  static ServiceError file(std::string message) { return {Kind::file, {}, std::move(message)}; }
  static ServiceError decoding(std::string message) {
    return {Kind::decoding, {}, std::move(message)};
  }

  Kind kind() const { return kind_; }
  AIProvider provider() const { return provider_; }
  const std::string& message() const { return message_; }
  bool isCancellation() const { return kind_ == Kind::cancelled; }

  // The seconds the service asked to wait before another request ("Retry-After"), when it did.
  std::optional<double> retryAfterSeconds() const { return retryAfter_; }
  ServiceError withRetryAfter(std::optional<double> seconds) const {
    auto copy = *this;
    copy.retryAfter_ = seconds;
    return copy;
  }
  // The service asked for a wait longer than `limit` seconds: another request now fails the same way.
  bool asksToWaitLongerThan(double limit) const { return retryAfter_ && *retryAfter_ > limit; }

  // The text shown to the user, looked up in the interface language each time.
  std::string description() const;

  bool operator==(const ServiceError&) const = default;

 private:
  ServiceError(Kind kind, AIProvider provider, std::string message)
      : kind_(kind), provider_(provider), message_(std::move(message)) {}
  Kind kind_;
  AIProvider provider_ = AIProvider::openAI;
  std::string message_;
  std::optional<double> retryAfter_;
};

}  // namespace quillory
