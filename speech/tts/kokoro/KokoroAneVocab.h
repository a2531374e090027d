#pragma once
// Kokoro's phoneme vocabulary ("vocab.json"): phoneme symbol to model input id. A phoneme string
// holds one Unicode scalar per symbol; encoding looks each scalar up and frames the ids with the
// boundary id 0.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sonwick {

class KokoroAneVocab {
 public:
  KokoroAneVocab() = default;
  // `map` keys are single characters (UTF-8); longer keys are kept but never match a scalar.
  explicit KokoroAneVocab(std::unordered_map<std::string, std::int32_t> map);

  // vocabMissing when no file is there, vocabParseFailed when it is no JSON object. Members whose
  // key is not one character or whose value is not a whole number in the 32-bit range are skipped.
  static KokoroAneVocab load(const std::filesystem::path& file);
  // The same from the file's bytes; `path` names the file in errors.
  static KokoroAneVocab parse(std::string_view bytes, const std::string& path);

  // The number of Unicode scalars: what encode limits and what picks the voice row.
  static std::size_t phonemeLength(std::string_view phonemes);

  // 0, the id of every scalar found (unknown ones dropped), 0. phonemeSequenceTooLong above 510
  // scalars, counted before anything is dropped.
  std::vector<std::int32_t> encode(std::string_view phonemes) const;

  const std::unordered_map<std::string, std::int32_t>& map() const { return map_; }
  // The id of one scalar, or -1 when it is no token.
  std::int32_t id(char32_t scalar) const {
    const auto found = scalarIds_.find(scalar);
    return found == scalarIds_.end() ? -1 : found->second;
  }
  bool contains(char32_t scalar) const { return scalarIds_.count(scalar) != 0; }
  bool empty() const { return map_.empty(); }

 private:
  std::unordered_map<std::string, std::int32_t> map_;
  std::unordered_map<char32_t, std::int32_t> scalarIds_;
};

}  // namespace sonwick
