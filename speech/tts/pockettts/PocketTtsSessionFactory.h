#pragma once
// Opens started streaming sessions over a loaded model store: for the IO placements the voice is
// conditioned into a key/value cache once (a loaded voice's is made once for all its sessions),
// which every chunk then copies; for the state placement
// the session gets the multifunction model and the voice, which it turns into a snapshot itself.
//
// The store is handed in by the caller (the manager that owns it). Errors: processingFailed for a
// temperature below 0 or not finite (checkTemperature) before anything else, modelNotFound for
// what the store lacks (in the order the models are needed), processingFailed for a voice that
// cannot be conditioned or leaves no room; model errors pass through. No session escapes a
// failure.
#include <cstdint>
#include <memory>
#include <optional>

#include "speech/tts/pockettts/PocketTtsModelStore.h"
#include "speech/tts/pockettts/PocketTtsSession.h"

namespace sonwick::PocketTtsSessionFactory {

// Absent temperature: the language's default; absent seed: 8 bytes of the system's random source.
std::unique_ptr<PocketTtsSession> makeSession(const PocketTtsModelStore& store, const PocketTtsVoiceData& voice,
                                              std::optional<float> temperature, std::optional<std::uint64_t> seed,
                                              PocketTtsLanguage language);
// As above over a loaded voice, whose conditioned key/value cache the session starts from.
std::unique_ptr<PocketTtsSession> makeSession(const PocketTtsModelStore& store, const PocketTtsLoadedVoice& voice,
                                              std::optional<float> temperature, std::optional<std::uint64_t> seed,
                                              PocketTtsLanguage language);

std::unique_ptr<PocketTtsSession> makeStateSession(const PocketTtsModelStore& store, const PocketTtsVoiceData& voice,
                                                   std::optional<float> temperature,
                                                   std::optional<std::uint64_t> seed, int maxTokensPerChunk,
                                                   PocketTtsLanguage language);

}  // namespace sonwick::PocketTtsSessionFactory
