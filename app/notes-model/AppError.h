#pragma once
// The application's own error: a failure of a dictation or of a cloud job that the user has to
// see, worded so that the user can act on it.
#include <exception>
#include <optional>
#include <string>

#include "app/notes-model/SettingsEnums.h"

namespace quillory {

class AppError : public std::exception {
 public:
  enum class Kind { noAPIKey, noModel, server, microphoneDenied, emptyRecording, invalidResponse };

  static AppError noAPIKey(AIProvider provider) { return AppError(Kind::noAPIKey, provider, {}); }
  static AppError noModel(AIProvider provider) { return AppError(Kind::noModel, provider, {}); }
  // A failing service or component; the text is shown exactly as given.
  static AppError server(std::string text) { return AppError(Kind::server, std::nullopt, std::move(text)); }
  static AppError microphoneDenied() { return AppError(Kind::microphoneDenied, std::nullopt, {}); }
  static AppError emptyRecording() { return AppError(Kind::emptyRecording, std::nullopt, {}); }
  static AppError invalidResponse() { return AppError(Kind::invalidResponse, std::nullopt, {}); }

  Kind kind() const { return kind_; }
  // The provider of `noAPIKey` and `noModel`.
  std::optional<AIProvider> provider() const { return provider_; }

  // The message for the user, looked up in the interface language in force now.
  std::string errorDescription() const;
  // The message as it read when the error was made.
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  AppError(Kind kind, std::optional<AIProvider> provider, std::string serverText);

  Kind kind_;
  std::optional<AIProvider> provider_;
  std::string serverText_;
  std::string message_;
};

}  // namespace quillory
