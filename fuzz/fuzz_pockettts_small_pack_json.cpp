// A small PocketTTS pack's "arch.json" and "pocket_state.json": the same JSON text decoded as
// either record. A state layout that is accepted must give a phase for every frame.
#include <cstdint>
#include <string_view>

#include "platform/json/Json.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/small/PocketTtsSmallArch.h"
#include "speech/tts/pockettts/small/PocketTtsSmallStateInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sonwick;
  const auto json = quillory::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!json || !json->is_object()) return 0;
  try {
    const auto arch = PocketTtsSmallArch::fromJson(*json);
    // A decoded frame size is bounded, and the ramp is at most one frame long.
    if (arch.frameSize < 1 || arch.frameSize > PocketTtsSmallArch::maxFrameSize) __builtin_trap();
    if (arch.fadeInRamp().size() > static_cast<std::size_t>(arch.frameSize)) __builtin_trap();
    if (PocketTtsSmallArch::fromJson(arch.toJson()) != arch) __builtin_trap();
  } catch (const quillory::json::DecodeError&) {
  }
  try {
    const auto info = PocketTtsSmallStateInfo::fromJson(*json);
    for (long long frame : {0LL, 1LL, 1000000LL}) {
      const int phase = info.mimiPhase(frame);
      if (phase < 0 || phase >= info.mimiPhases) __builtin_trap();
    }
  } catch (const quillory::json::DecodeError&) {
  } catch (const PocketTTSError&) {
  }
  return 0;
}
