#pragma once
// Test support: the mock hub serving the StyleTTS2 tone repository (under its sub-folder), the
// English G2P test models and a lexicon cache of the Kokoro repository, with a loader that
// records which model folders it loaded with which compute units.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "speech/diarization/ToneModelHub.h"

namespace sonwick::styletts2Test {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

inline constexpr const char* kStyleRepo = "Tarnvale/StyleTTS-2-coreml";
inline constexpr const char* kKokoroRepo = "Tarnvale/kokoro-82m-coreml";

// A lexicon cache whose entries use only symbols both engines know.
inline const char* kLexicon = R"({"lower": {"hello": ["h", "ə", "l", "O"], "world": ["w", "ɜ", "ɹ", "l", "d"],
  "a": ["ə"]}, "caseSensitive": {"A": ["A"], "I": ["I"]}})";

inline void publishFolder(const tonetest::ToneModelHub& hub, const std::string& repo, const std::string& prefix,
                          const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::error_code error;
    hub.hub.addFile(repo, prefix + entry.path().lexically_relative(folder).generic_string(),
                    quillory::files::readFile(entry.path(), error).value());
  }
}

inline void publishAll(const tonetest::ToneModelHub& hub, const std::string& lexicon = kLexicon) {
  publishFolder(hub, kStyleRepo, "iteration_3/compiled/", fs::path(STYLETTS2_FIXTURES) / "styletts2");
  publishFolder(hub, kKokoroRepo, "", fs::path(G2P_FIXTURES) / "english" / "kokoro");
  hub.hub.addFile(kKokoroRepo, "us_lexicon_cache.json", lexicon);
}

class RecordingLoader final : public ml::ModelLoader {
 public:
  std::shared_ptr<ml::Model> load(const fs::path& location, const ml::ModelConfiguration& config) const override {
    loaded.push_back(location.filename().string());
    units.push_back(config.computeUnits);
    return ml::onnxLoader().load(location, config);
  }
  mutable std::vector<std::string> loaded;
  mutable std::vector<ml::ComputeUnits> units;
};

}  // namespace sonwick::styletts2Test
