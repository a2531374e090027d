#pragma once
// The failures of recording, playback, import and on-device transcription. `description()` is the
// text the user sees, looked up in the interface language each time it is asked for.
#include <string>

namespace quillory {

// The kinds other than Cancelled, TimedOut and Message match the application's AppError cases of
// the same names, with the same texts.
struct AudioError {
  enum class Kind {
    MicrophoneDenied,  // "Microphone access is required."
    EmptyRecording,    // "No speech was recorded."
    InvalidResponse,   // "The model returned an unreadable response."
    NoOpenAIKey,       // "Add your OpenAI API key in Settings."
    Cancelled,         // the operation was cancelled
    TimedOut,          // no answer in time
    Message,           // `message` as it stands (already localised, or a system's own text)
  };

  Kind kind = Kind::Message;
  std::string message;

  static AudioError microphoneDenied() { return {Kind::MicrophoneDenied, {}}; }
  static AudioError emptyRecording() { return {Kind::EmptyRecording, {}}; }
  static AudioError invalidResponse() { return {Kind::InvalidResponse, {}}; }
  static AudioError noOpenAIKey() { return {Kind::NoOpenAIKey, {}}; }
  static AudioError cancelled() { return {Kind::Cancelled, {}}; }
  static AudioError timedOut() { return {Kind::TimedOut, {}}; }
  static AudioError server(std::string text) { return {Kind::Message, std::move(text)}; }
  // The sound system has no microphone to record from.
  static AudioError noMicrophone();

  std::string description() const;
  bool operator==(const AudioError&) const = default;
};

// Replaces each "%lld" or "%@" of a localised text, in order, with the given values.
std::string formatLocalized(const char* english, std::initializer_list<std::string> values);

}  // namespace quillory
