/*
 * Each factory fixes the kind and hands its text to the private constructor, which derives the
 * description from both. Catching code can branch on kind() and show errorDescription() or what(),
 * which give the same text.
 */
#pragma once
// The synthesis error shared by the engines and the lexicon cache: four kinds, each carrying one
// message text.
#include <exception>
#include <string>

namespace sonwick {

class TTSError : public std::exception {
 public:
  enum class Kind { downloadFailed, corruptedModel, modelNotFound, processingFailed };

  static TTSError downloadFailed(std::string message) { return {Kind::downloadFailed, std::move(message)}; }
  static TTSError corruptedModel(std::string message) { return {Kind::corruptedModel, std::move(message)}; }
  static TTSError modelNotFound(std::string message) { return {Kind::modelNotFound, std::move(message)}; }
  static TTSError processingFailed(std::string message) { return {Kind::processingFailed, std::move(message)}; }

  Kind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  const std::string& errorDescription() const { return description_; }
  // The pointer belongs to this object and is valid no longer than it is.
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  TTSError(Kind kind, std::string message);
  // Members are initialized in this order, and description_ is built from the two before it, so it
  // must stay last.
  Kind kind_;
  std::string message_;
  std::string description_;
};

}  // namespace sonwick
