// The Supertonic-3 files of the downloaded repository, written anew into a private folder, and
// the text the engine is asked to speak: the first byte picks the reader ("tts.json", whose
// accepted values then size a latent of a tenth of a second, a voice style,
// "unicode_indexer.json", or the chunker with the text front end), the rest is the input.
#include <cstdint>
#include <exception>
#include <fstream>
#include <string>

#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "speech/tts/supertonic3/Supertonic3Config.h"
#include "speech/tts/supertonic3/Supertonic3Latent.h"
#include "speech/tts/supertonic3/Supertonic3TextChunker.h"
#include "speech/tts/supertonic3/Supertonic3UnicodeProcessor.h"
#include "speech/tts/supertonic3/Supertonic3VoiceStyle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const quillory::files::PrivateTempDir folder("fuzz-supertonic3-files");
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto file = folder.path() / "input.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << input;
  try {
    switch (data[0] % 4) {
      case 0:
        if (const auto json = quillory::json::parse(input)) {
          const auto config = sonwick::Supertonic3Config::decode(*json);
          (void)sonwick::sampleNoisyLatent({0.1F}, config, [] { return 0x123456U; });
        }
        break;
      case 1: (void)sonwick::Supertonic3VoiceStyle::load(file); break;
      case 2: {
        const sonwick::Supertonic3UnicodeProcessor processor(sonwick::Supertonic3UnicodeProcessor::readIndexer(file));
        (void)processor.process({"Hi \u00e9 \ud55c"}, {"ko"});
        break;
      }
      default: {
        const sonwick::Supertonic3UnicodeProcessor processor({1, 2, 3});
        for (const auto& chunk : sonwick::Supertonic3TextChunker::chunksForModel(input, "ko")) {
          (void)processor.process({chunk}, {"ko"});
        }
      }
    }
  } catch (const std::exception&) {
    // A refused file ends with an error; only a crash or undefined behaviour is a finding.
  }
  return 0;
}
