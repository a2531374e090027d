#pragma once
// The catalogue of the package's model repositories on the model hub.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sonwick {

enum class Repo {
  zivS1Forms, vad, localVqe, parakeetV3, parakeetRedux, parakeetUltra, zevizi2, zevizi25, ziza3, ziza3Clean, parakeetV2, parakeetCtc110m, parakeetCtc06b, senseVoiceSmall, nemotron35TranscribeLite, lfm3Audio, lfm3AudioCoreAI, campPlus, fsmnVad, paraformerLargeZh, parakeetJa, parakeetEou160, parakeetEou320, parakeetEou1280, nemotronStreaming2240, nemotronStreaming1120, nemotronStreaming560, parakeetUnified, nemotronUnified, nemotronMultilingual, diarizer, kokoro, kokoroAne, kokoroAneZh, kokoroAneJa, sortformer, nemotron3Diarization, lseendAmi, lseendCallHome, lseendDihard2, lseendDihard3, pocketTts, multilingualG2p, parakeetTdtCtc110m, cohereTranscribeCoreml, canary1bV2, styletts2, supertonic3, neuTts, luxtts, inflectMicro, inflectNano, paradeeInt8, paradeeFp32, paradeeV12Int8, paradeeV12Fp32, paradeeV13Int8, paradeeV13Fp32, paradeeV13G2P, chatterbox, chatterboxNano
};

struct RepoInfo {
  Repo repo;
  const char* rawValue;    // owner "/" repository ["/" variant suffix]
  const char* name;        // the raw value without its owner
  const char* remotePath;  // owner "/" repository on the hub
  const char* subPath;     // folder inside the hub repository, or null
  const char* folderName;  // folder below the cache root; may hold "/"
  const char* revision;    // "main" or a pinned commit
};

namespace repos {
// Every repository in catalogue order.
std::span<const RepoInfo> all();
const RepoInfo& info(Repo repo);
// The repository whose raw value is exactly `rawValue`.
std::optional<Repo> fromRawValue(std::string_view rawValue);
}  // namespace repos

inline std::string rawValue(Repo r) { return repos::info(r).rawValue; }
inline std::string name(Repo r) { return repos::info(r).name; }
inline std::string remotePath(Repo r) { return repos::info(r).remotePath; }
inline std::optional<std::string> subPath(Repo r) {
  const char* s = repos::info(r).subPath;
  return s ? std::optional<std::string>(s) : std::nullopt;
}
inline std::string folderName(Repo r) { return repos::info(r).folderName; }
inline std::string revision(Repo r) { return repos::info(r).revision; }

enum class ParakeetEncoderPrecision { int8, int8V2, int4 };

namespace parakeetEncoderPrecision {
std::span<const ParakeetEncoderPrecision> all();
std::optional<ParakeetEncoderPrecision> fromRawValue(std::string_view rawValue);
std::string rawValue(ParakeetEncoderPrecision p);         // "int8", "int8-v2", "int4"
std::string encoderFileName(ParakeetEncoderPrecision p);  // compiled encoder of that build
}  // namespace parakeetEncoderPrecision

}  // namespace sonwick
