// The Kokoro engine's downloaded files read from memory: the first byte picks the reader (the
// phoneme vocabulary, the JSON voice form, the binary voice file), the rest is the file. What was
// read is used once (an encoding, a style row), so that the tables are reached.
#include <cstdint>
#include <exception>
#include <string_view>

#include "speech/tts/kokoro/KokoroAneVocab.h"
#include "speech/tts/kokoro/KokoroAneVoicePack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    switch (data[0] % 3) {
      case 0: (void)sonwick::KokoroAneVocab::parse(bytes, "vocab.json").encode("h\u0259lo\u028a, w\u025c\u02d0ld"); break;
      case 1: (void)sonwick::KokoroAneVoicePack::loadFromJSON(bytes).slice(12); break;
      default: (void)sonwick::KokoroAneVoicePack::fromBinary(bytes).slice(600); break;
    }
  } catch (const std::exception&) {
    // A refused file ends with an error; only a crash or undefined behaviour is a finding.
  }
  return 0;
}
