#pragma once
// The prompt of a NeuTTS request: the speaker's reference (a transcript and the speech codes of a
// short recording of that speaker) ahead of the new text, so that the language model continues
// the reference speech with speech for the text; and the way back from generated token ids to
// speech codes. Pure functions over an immutable tokenizer.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "speech/tts/neutts/NeuTtsBpeTokenizer.h"

namespace sonwick::NeuTtsPrompt {

inline constexpr std::string_view textPromptStart = "<|TEXT_PROMPT_START|>";
inline constexpr std::string_view textPromptEnd = "<|TEXT_PROMPT_END|>";
inline constexpr std::string_view speechGenerationStart = "<|SPEECH_GENERATION_START|>";
inline constexpr std::string_view speechGenerationEnd = "<|SPEECH_GENERATION_END|>";
inline constexpr std::string_view firstSpeechToken = "<|speech_0|>";

// One speaker's "samples/<speaker>.json": {"codes": [...], "text": "..."}.
struct SpeakerReference {
  std::vector<std::int64_t> codes;
  std::string text;

  // Throws the file-system error, or json::DecodeError for a file that is no such object.
  static SpeakerReference load(const std::filesystem::path& file);
  static SpeakerReference fromJson(std::string_view text);
  std::string toJson() const;
};

class PromptError : public std::runtime_error {
 public:
  enum class Kind { unknownSpeaker, unknownEmotion, missingSpecialToken, promptTooLong, nothingToSpeak };

  static PromptError unknownSpeaker(const std::string& name);
  static PromptError unknownEmotion(const std::string& name);
  static PromptError missingSpecialToken(const std::string& token);
  static PromptError promptTooLong(int length, int window);
  // A text without a letter or a digit (empty, spaces, emoji alone): the model would make speech up.
  static PromptError nothingToSpeak(const std::string& text);

  Kind kind() const { return kind_; }
  // The name or token text; for promptTooLong "length/window".
  const std::string& payload() const { return payload_; }

 private:
  PromptError(Kind kind, std::string payload, const std::string& description)
      : std::runtime_error(description), kind_(kind), payload_(std::move(payload)) {}
  Kind kind_;
  std::string payload_;
};

// Curly quotes straightened, then NFKC.
std::string cleanText(const std::string& text);

// The prompt's ids: text start, the text part (for "neutral" the reference text and the text
// joined by one space; otherwise each encoded alone around the emotion's tag), text end, speech
// start, the reference codes as speech tokens. At most `window` ids.
std::vector<std::int64_t> build(const NeuTtsBpeTokenizer& tokenizer, const std::string& text,
                                const SpeakerReference& reference, const std::string& emotion, int window);

// The speech codes among generated ids (offsets 0 ..< codebookSize from "<|speech_0|>"), in order.
std::vector<std::int64_t> extractCodes(const std::vector<std::int64_t>& generated, const NeuTtsBpeTokenizer& tokenizer);

// missingSpecialToken when the tokenizer knows no such token.
std::int64_t requiredTokenId(std::string_view token, const NeuTtsBpeTokenizer& tokenizer);

}  // namespace sonwick::NeuTtsPrompt
