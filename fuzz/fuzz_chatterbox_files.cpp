// The Chatterbox side files: the first byte picks the reader (a tensor file, read through every
// tensor it names as floats, integers and a table; the multilingual tokenizer JSON; or the Nano
// tokenizer's vocabulary, merge list and added tokens, split at the first two NUL bytes; each
// tokenizer checked and made to encode a fixed text), the rest is the file's content.
#include <cstdint>
#include <string>

#include "fuzz/FuzzAttempt.h"
#include "speech/tts/chatterbox/ChatterboxNanoTokenizer.h"
#include "speech/tts/chatterbox/ChatterboxTokenizer.h"
#include "speech/tts/chatterbox/SafetensorsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 3 == 0) {
    fuzzing::attempt([&] {
      const sonwick::SafetensorsFile file(std::move(bytes), "fuzz.safetensors");
      for (const auto& entry : file.entries()) {
        const std::string& name = entry.first;
        fuzzing::attempt([&] { (void)file.floats(name); });
        fuzzing::attempt([&] { (void)file.int32s(name); });
        fuzzing::attempt([&] { (void)file.table(name); });
      }
    });
  } else if (data[0] % 3 == 2) {
    const auto first = bytes.find('\0');
    const auto second = first == std::string::npos ? std::string::npos : bytes.find('\0', first + 1);
    if (second == std::string::npos) return 0;
    const std::string_view all(bytes);
    fuzzing::attempt([&] {
      const auto tokenizer = sonwick::ChatterboxNanoTokenizer::fromText(
          all.substr(0, first), all.substr(first + 1, second - first - 1), all.substr(second + 1));
      fuzzing::attempt([&] { tokenizer.validate(4096); });
      (void)tokenizer.encode("Hello  world, it's 123!");
    });
  } else {
    fuzzing::attempt([&] {
      const auto tokenizer = sonwick::ChatterboxTokenizer::fromJson(bytes);
      fuzzing::attempt([&] { tokenizer.validate(4096); });
      (void)tokenizer.encode("Hello [SPACE] w\u00F6rld, 123!", "en");
    });
  }
  return 0;
}
