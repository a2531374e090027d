// The NeuTTS side files: the first byte picks the reader (the tokenizer JSON, made to encode a
// fixed text and to look up the prompt's special tokens; or a speaker reference, built into a
// prompt with a fixed tokenizer), the rest is the file's content.
#include <cstdint>
#include <string>

#include "fuzz/FuzzAttempt.h"
#include "speech/tts/neutts/NeuTtsBpeTokenizer.h"
#include "speech/tts/neutts/NeuTtsPrompt.h"

namespace {

const sonwick::NeuTtsBpeTokenizer& fixedTokenizer() {
  static const auto tokenizer = sonwick::NeuTtsBpeTokenizer::fromJson(
      R"({"model": {"vocab": {"a": 0, "b": 1}, "merges": ["a b"]}, "added_tokens": [)"
      R"({"content": "<|TEXT_PROMPT_START|>", "id": 2}, {"content": "<|TEXT_PROMPT_END|>", "id": 3},)"
      R"({"content": "<|SPEECH_GENERATION_START|>", "id": 4}, {"content": "<|SAD|>", "id": 5},)"
      R"({"content": "<|speech_0|>", "id": 6}]})");
  return tokenizer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    fuzzing::attempt([&] {
      const auto tokenizer = sonwick::NeuTtsBpeTokenizer::fromJson(bytes);
      (void)tokenizer.encode("Hello  world, it's 123!\r\n w\u00F6rld <|speech_5|>");
      (void)tokenizer.tokenId("<|speech_0|>");
    });
  } else {
    fuzzing::attempt([&] {
      const auto reference = sonwick::NeuTtsPrompt::SpeakerReference::fromJson(bytes);
      for (const char* emotion : {"neutral", "sad"}) {
        fuzzing::attempt([&] { (void)sonwick::NeuTtsPrompt::build(fixedTokenizer(), "ab ba", reference, emotion, 768); });
      }
    });
  }
  return 0;
}
