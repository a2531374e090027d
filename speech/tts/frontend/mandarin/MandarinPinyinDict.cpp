/*
 * Decodes the two binary pinyin tables into hash maps. Both parsers walk the data record by
 * record, check each length before reading the bytes it covers, and leave a record's readings to
 * one shared helper that advances the offset. Strings are copied out of the buffer, so the maps
 * can outlive it. load finishes the singles before it opens the phrases, and the constructor then
 * derives the longest phrase length.
 */
#include "speech/tts/frontend/mandarin/MandarinPinyinDict.h"

#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"

namespace sonwick {

namespace {

// The cast keeps bytes from 0x80 up positive where char is signed; otherwise they would
// sign-extend and spoil the lengths and shifts below.
std::uint8_t byteAt(std::string_view data, std::size_t offset) { return static_cast<std::uint8_t>(data[offset]); }

// `count` readings from offset `p`, which moves past them.
MandarinPinyinDict::Readings readReadings(std::string_view data, std::size_t& p, unsigned count, const std::string& name) {
  MandarinPinyinDict::Readings readings;
  readings.reserve(count);
  for (unsigned k = 0; k < count; ++k) {
    if (p >= data.size()) throw MandarinPinyinDict::LoadError(name + " pinyin");
    const std::size_t length = byteAt(data, p);
    // A payload may end exactly at the end of the data; only going past it is an error.
    if (p + 1 + length > data.size()) throw MandarinPinyinDict::LoadError(name + " pinyin payload");
    const std::string_view text = data.substr(p + 1, length);
    if (!quillory::text::isValidUtf8(text)) throw MandarinPinyinDict::LoadError(name + " pinyin utf8");
    readings.emplace_back(text);
    p += 1 + length;
  }
  return readings;
}

std::string readDictionary(const std::filesystem::path& file) {
  std::error_code error;
  auto data = quillory::files::readFile(file, error);
  if (!data) throw std::system_error(error, "cannot read " + file.string());
  return std::move(*data);
}

}  // namespace

MandarinPinyinDict::LoadError::LoadError(const std::string& where)
    : std::runtime_error("Mandarin G2P dict " + where + " is truncated"), where_(where) {}

MandarinPinyinDict::MandarinPinyinDict(std::unordered_map<std::string, Readings> phraseMap,
                                       std::unordered_map<std::uint32_t, Readings> singleMap)
    : phrases(std::move(phraseMap)), singles(std::move(singleMap)) {
  // Runs over the member, since the parameter has been moved from. Length is counted in graphemes,
  // not bytes: "中国" is six bytes but counts 2.
  for (const auto& [key, readings] : phrases) {
    maxPhraseCharCount = std::max(maxPhraseCharCount, static_cast<int>(quillory::text::graphemeCount(key)));
  }
}

std::unordered_map<std::uint32_t, MandarinPinyinDict::Readings> MandarinPinyinDict::parseSingles(std::string_view data) {
  std::unordered_map<std::uint32_t, Readings> singles;
  std::size_t o = 0;
  while (o < data.size()) {
    if (o + 5 > data.size()) throw LoadError("singles");
    // Low byte first: 2D 4E 00 00 gives 0x4E2D. The top byte is widened before its shift, as
    // values from 0x80 up would not fit a signed int.
    const std::uint32_t codepoint = byteAt(data, o) | byteAt(data, o + 1) << 8 | byteAt(data, o + 2) << 16 |
                                    static_cast<std::uint32_t>(byteAt(data, o + 3)) << 24;
    const unsigned count = byteAt(data, o + 4);
    std::size_t p = o + 5;
    singles[codepoint] = readReadings(data, p, count, "singles");
    o = p;
  }
  return singles;
}

std::unordered_map<std::string, MandarinPinyinDict::Readings> MandarinPinyinDict::parsePhrases(std::string_view data) {
  std::unordered_map<std::string, Readings> phrases;
  std::size_t o = 0;
  while (o < data.size()) {
    if (o + 3 > data.size()) throw LoadError("phrases");
    const std::size_t keyLength = byteAt(data, o) | byteAt(data, o + 1) << 8;
    // Two length bytes, the key and the count byte must all be present before the count is read.
    if (o + 2 + keyLength + 1 > data.size()) throw LoadError("phrases payload");
    const std::string_view key = data.substr(o + 2, keyLength);
    if (!quillory::text::isValidUtf8(key)) throw LoadError("phrases utf8");
    const unsigned count = byteAt(data, o + 2 + keyLength);
    std::size_t p = o + 3 + keyLength;
    // A repeated key replaces the readings of the earlier record.
    phrases[std::string(key)] = readReadings(data, p, count, "phrases");
    o = p;
  }
  return phrases;
}

MandarinPinyinDict MandarinPinyinDict::load(const std::filesystem::path& singlesFile, const std::filesystem::path& phrasesFile) {
  auto singles = parseSingles(readDictionary(singlesFile));
  auto phrases = parsePhrases(readDictionary(phrasesFile));
  return MandarinPinyinDict(std::move(phrases), std::move(singles));
}

}  // namespace sonwick
