// The Chatterbox side files: the first byte picks the reader (a tensor file, read through every
// tensor it names as floats, integers and a table, or the tokenizer JSON, checked and made to
// encode a fixed text), the rest is the file's content.
#include <cstdint>
#include <exception>
#include <string>

#include "speech/tts/chatterbox/ChatterboxTokenizer.h"
#include "speech/tts/chatterbox/SafetensorsFile.h"

namespace {

template <class Read>
void attempt(Read read) {
  try {
    read();
  } catch (const std::exception&) {
    // A refused tensor ends with an error; only a crash or undefined behaviour is a finding.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    attempt([&] {
      const sonwick::SafetensorsFile file(std::move(bytes), "fuzz.safetensors");
      for (const auto& entry : file.entries()) {
        const std::string& name = entry.first;
        attempt([&] { (void)file.floats(name); });
        attempt([&] { (void)file.int32s(name); });
        attempt([&] { (void)file.table(name); });
      }
    });
  } else {
    attempt([&] {
      const auto tokenizer = sonwick::ChatterboxTokenizer::fromJson(bytes);
      attempt([&] { tokenizer.validate(4096); });
      (void)tokenizer.encode("Hello [SPACE] w\u00F6rld, 123!", "en");
    });
  }
  return 0;
}
