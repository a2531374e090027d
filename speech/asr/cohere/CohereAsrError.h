/*
 * Carries one failure both as a complete message for what() and as a separate kind and detail, so
 * a caller can branch on the kind without parsing text.
 */
#pragma once
// The Cohere recogniser's error: a kind and a detail; the description is the kind's prefix
// followed by the detail ("Decoding failed: Decoder output missing 'logits'").
#include <stdexcept>
#include <string>
#include <string_view>

namespace sonwick {

class CohereAsrError : public std::runtime_error {
 public:
  enum class Kind { modelNotFound, encodingFailed, decodingFailed, invalidInput, generationFailed };

  // The base is initialised first and copies `detail` into the message; only then is it moved into
  // detail_. The constructor must stay non-explicit, or the braced returns of the factories below
  // would not compile.
  CohereAsrError(Kind kind, std::string detail)
      : std::runtime_error(std::string(prefix(kind)) + detail), kind_(kind), detail_(std::move(detail)) {}

  static CohereAsrError modelNotFound(std::string detail) { return {Kind::modelNotFound, std::move(detail)}; }
  static CohereAsrError encodingFailed(std::string detail) { return {Kind::encodingFailed, std::move(detail)}; }
  static CohereAsrError decodingFailed(std::string detail) { return {Kind::decodingFailed, std::move(detail)}; }
  static CohereAsrError invalidInput(std::string detail) { return {Kind::invalidInput, std::move(detail)}; }

  Kind kind() const { return kind_; }
  const std::string& detail() const { return detail_; }

  static std::string_view prefix(Kind kind) {
    switch (kind) {
      case Kind::modelNotFound: return "Model not found: ";
      case Kind::encodingFailed: return "Encoding failed: ";
      case Kind::decodingFailed: return "Decoding failed: ";
      case Kind::invalidInput: return "Invalid input: ";
      case Kind::generationFailed: return "Generation failed: ";
    }
    // Reached only for a value outside the enum; the message is then the bare detail.
    return "";
  }

 private:
  Kind kind_;
  std::string detail_;
};

}  // namespace sonwick
