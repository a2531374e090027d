#pragma once
// Test support: the mock hub serving the Inflect tone repository, the English G2P test models and
// a lexicon cache of the Kokoro repository.
#include <filesystem>
#include <string>

#include "platform/files/AtomicFile.h"
#include "speech/diarization/ToneModelHub.h"

namespace sonwick::inflectTest {

namespace fs = std::filesystem;

inline constexpr const char* kInflectRepo = "Tarnvale/inflect-v2-coreml";
inline constexpr const char* kKokoroRepo = "Tarnvale/kokoro-82m-coreml";

inline void publishFolder(const tonetest::ToneModelHub& hub, const std::string& repo, const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::error_code error;
    hub.hub.addFile(repo, entry.path().lexically_relative(folder).generic_string(),
                    quillory::files::readFile(entry.path(), error).value());
  }
}

// A lexicon of the words "$5 and 20%." is read as, and their phonemes.
inline const char* kNumberWordsLexicon = R"({"lower": {"five": ["f", "I", "v"], "dollars": ["d", "ɑ", "l", "ɚ", "z"],
  "and": ["æ", "n", "d"], "twenty": ["t", "w", "ɛ", "n", "t", "i"], "percent": ["p", "ɚ", "s", "ɛ", "n", "t"]},
  "caseSensitive": {}})";
inline const char* kNumberWordsIpa = "fa\u026Av d\u0251l\u025Az \u00E6nd tw\u025Bnti p\u025As\u025Bnt .";

inline void publishAll(const tonetest::ToneModelHub& hub) {
  publishFolder(hub, kInflectRepo, INFLECT_FIXTURES);
  publishFolder(hub, kKokoroRepo, fs::path(G2P_FIXTURES) / "english" / "kokoro");
  hub.hub.addFile(kKokoroRepo, "us_lexicon_cache.json",
                  R"({"lower": {"hello": ["h", "ə", "l", "O"], "world": ["w", "ɜ", "ɹ", "l", "d"]}, "caseSensitive": {}})");
}

}  // namespace sonwick::inflectTest
