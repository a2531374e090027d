// A cloned PocketTTS voice file: headerless float32 frames of 1024 values.
#include <cstdint>
#include <string_view>

#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsVoiceCloner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sonwick;
  try {
    const auto voice = PocketTtsVoiceCloner::decodeVoice(std::string_view(reinterpret_cast<const char*>(data), size));
    // The range is tested first, so a zero or negative length traps before the cast to an unsigned
    // size. A length of 2, for instance, must come with exactly 2048 values.
    if (voice.promptLength < 1 || voice.promptLength > PocketTtsVoiceCloner::maxVoiceFrames ||
        voice.audioPrompt.size() != static_cast<std::size_t>(voice.promptLength) * 1024) {
      __builtin_trap();
    }
  } catch (const PocketTTSError&) {
  }
  return 0;
}
