#pragma once
// The JSON records exchanged with OpenAI-compatible services: the chat request with its text and
// audio parts, the whole and streamed chat reply, the transcription reply and its streamed
// events, the two error bodies and the per-token log-probabilities.
//
// Decoding is lenient about unknown keys and optional members (missing or null), strict about
// required members: a missing, null or mistyped required member fails the whole record.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillory::wire {

struct ChatPart {
  enum class Kind { text, audio };
  Kind kind = Kind::text;
  std::string text;    // kind text
  std::string data;    // kind audio: the whole file in base64
  std::string format;  // kind audio: "wav" or "mp3"
  static ChatPart makeText(std::string text) { return {Kind::text, std::move(text), {}, {}}; }
  static ChatPart makeAudio(std::string data, std::string format) {
    return {Kind::audio, {}, std::move(data), std::move(format)};
  }
};

struct ChatMessage {
  std::string role;
  // A plain text, or a list of parts.
  std::variant<std::string, std::vector<ChatPart>> content;
};

struct ChatRequest {
  std::string model;
  std::vector<ChatMessage> messages;
  std::optional<double> temperature;
  std::optional<bool> stream;
  std::optional<std::string> responseFormat;  // the "type" of "response_format"
  std::string encode() const;
};

struct ChatResponse {
  // One entry per choice: the content of its message, when it has one.
  std::vector<std::optional<std::string>> choices;
  static std::optional<ChatResponse> decode(std::string_view body);
};

struct ChatStreamEvent {
  // One entry per choice: the content of its delta, when it has one.
  std::vector<std::optional<std::string>> choices;
  // The event ends the stream with an error: a top-level "error" (OpenAI sends it alone, OpenRouter
  // beside its choices) or a choice that finished with "error". The message, when one came.
  bool failed = false;
  std::optional<std::string> errorMessage;
  static std::optional<ChatStreamEvent> decode(std::string_view payload);
  // The new text of the first choice; none when the event adds none.
  std::optional<std::string> deltaText() const;
};

// The error bodies of OpenAI-compatible services: {"error":{"message":…,"param":…}},
// {"error":"…"}, and {"object":"error","message":…} of self-hosted servers.
struct APIError {
  std::string message;
  std::optional<std::string> param;
  static std::optional<APIError> decode(std::string_view body);
};

// Log-probabilities; an entry without "logprob" carries no value.
using TokenConfidences = std::vector<std::optional<double>>;

struct TranscriptionResponse {
  std::string text;
  std::optional<TokenConfidences> logprobs;
  static std::optional<TranscriptionResponse> decode(std::string_view body);
};

struct StreamEvent {
  std::optional<std::string> type;
  std::optional<std::string> delta;
  std::optional<std::string> text;
  std::optional<std::string> errorMessage;  // the "message" of an "error" object
  std::optional<std::string> message;
  std::optional<TokenConfidences> logprobs;
  // The delta contents of "choices", which some compatible servers send in "transcription.chunk".
  std::vector<std::optional<std::string>> choices;
  // Fails with a short reason when the payload is not JSON of this shape.
  static std::optional<StreamEvent> decode(std::string_view payload, std::string* reason = nullptr);
};

}  // namespace quillory::wire
