/*
 * Turns vocabulary JSON into a lookup table and phoneme strings into model token ids. load reads
 * the file and hands its bytes to parse, which filters the members and passes the result to the
 * constructor. The constructor derives a per-scalar index from the map, and encode looks ids up in
 * that index alone.
 */
#include "speech/tts/kokoro/KokoroAneVocab.h"

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/tts/kokoro/KokoroAneConstants.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace text = quillory::text;

// The loop reads map_ because the parameter has been moved from. A character of several scalars,
// such as a letter with a combining mark, stays in map_ but gets no entry in scalarIds_.
KokoroAneVocab::KokoroAneVocab(std::unordered_map<std::string, std::int32_t> map) : map_(std::move(map)) {
  for (const auto& [key, value] : map_) {
    const std::u32string scalars = text::scalars(key);
    if (scalars.size() == 1) scalarIds_[scalars[0]] = value;
  }
}

KokoroAneVocab KokoroAneVocab::load(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) throw KokoroAneError::vocabMissing(file.string());
  const auto bytes = quillory::files::readFile(file, error);
  // An existing file that cannot be read is a filesystem_error, distinct from vocabMissing.
  if (!bytes) throw fs::filesystem_error("Cannot read vocabulary", file, error);
  return parse(*bytes, file.string());
}

KokoroAneVocab KokoroAneVocab::parse(std::string_view bytes, const std::string& path) {
  const auto json = quillory::json::parse(bytes);
  if (!json) throw KokoroAneError::vocabParseFailed(path, "invalid JSON");
  if (!json->is_object()) throw KokoroAneError::vocabParseFailed(path, "expected top-level JSON object");
  std::unordered_map<std::string, std::int32_t> map;
  map.reserve(json->size());
  for (const auto& [key, value] : json->items()) {
    if (key.empty() || !text::isValidUtf8(key) || text::graphemeCount(key) != 1) continue;
    if (!value.is_number()) continue;
    // 44.0 counts as whole and becomes 44; 4.5 is skipped. The 32-bit test comes first, so
    // 2147483648 is skipped while 2147483647 reaches the throw below.
    const auto whole = quillory::json::wholeInteger(value);
    if (!whole || *whole < INT32_MIN || *whole > INT32_MAX) continue;
    // An id past the models' embedding would index outside it.
    if (*whole < 0 || *whole >= KokoroAneConstants::vocabularySize) {
      throw KokoroAneError::vocabParseFailed(path, "the id of \"" + key + "\" is " + std::to_string(*whole) +
                                                       ", outside 0 to " +
                                                       std::to_string(KokoroAneConstants::vocabularySize - 1));
    }
    map[key] = static_cast<std::int32_t>(*whole);
  }
  return KokoroAneVocab(std::move(map));
}

std::size_t KokoroAneVocab::phonemeLength(std::string_view phonemes) { return text::scalars(phonemes).size(); }

std::vector<std::int32_t> KokoroAneVocab::encode(std::string_view phonemes) const {
  const std::u32string scalars = text::scalars(phonemes);
  if (scalars.size() > static_cast<std::size_t>(KokoroAneConstants::maxPhonemeLength)) {
    throw KokoroAneError::phonemeSequenceTooLong(static_cast<long long>(scalars.size()));
  }
  std::vector<std::int32_t> ids;
  // Two more for the boundary ids: 510 scalars give at most 512 ids.
  ids.reserve(scalars.size() + 2);
  ids.push_back(KokoroAneConstants::bosTokenId);
  for (const char32_t scalar : scalars) {
    const auto found = scalarIds_.find(scalar);
    if (found != scalarIds_.end()) ids.push_back(found->second);
  }
  ids.push_back(KokoroAneConstants::eosTokenId);
  return ids;
}

}  // namespace sonwick
