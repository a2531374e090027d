#pragma once
// The tiny compiled dictionary the build makes with tools/make_mecab_fixture.sh, and helpers
// that write hand-made dictionary files into a private folder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/tts/frontend/japanese/JapaneseMecabDictionary.h"

namespace sonwick::testing {

inline std::filesystem::path tinyDictionaryFolder() { return std::filesystem::path(MECAB_FIXTURES) / "tiny"; }

inline std::shared_ptr<const JapaneseMecabDictionary> tinyDictionary() {
  static const auto dictionary = std::make_shared<const JapaneseMecabDictionary>(tinyDictionaryFolder());
  return dictionary;
}

using Bytes = std::vector<std::uint8_t>;

inline void putU32(Bytes& out, std::size_t at, std::uint32_t v) {
  if (out.size() < at + 4) out.resize(at + 4);
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}
inline void putU16(Bytes& out, std::size_t at, std::uint16_t v) {
  if (out.size() < at + 2) out.resize(at + 2);
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A lexicon file of the given header fields with zero-filled sections of the sizes it declares
// (plus `extra` bytes), the feature section holding `features` at its start.
inline Bytes lexiconBytes(std::uint32_t version, std::uint32_t dsize, std::uint32_t tsize, std::uint32_t fsize,
                          std::int64_t extra = 0, const std::string& features = "", std::uint32_t contexts = 2) {
  Bytes out(72);
  putU32(out, 4, version);
  putU32(out, 12, 1);
  putU32(out, 16, contexts);
  putU32(out, 20, contexts);
  putU32(out, 24, dsize);
  putU32(out, 28, tsize);
  putU32(out, 32, fsize);
  out.resize(static_cast<std::size_t>(72 + std::int64_t{dsize} + tsize + fsize + extra));
  const std::size_t at = 72 + std::size_t{dsize} + tsize;
  for (std::size_t k = 0; k < features.size() && at + k < out.size(); ++k) out[at + k] = features[k];
  return out;
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  quillory::files::writeAtomically(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace sonwick::testing
