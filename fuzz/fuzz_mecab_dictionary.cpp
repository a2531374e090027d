// A downloaded MeCab dictionary as the Japanese front end reads it: the input holds "sys.dic",
// "unk.dic" and "matrix.bin" (two little-endian u32 lengths, then the three files), written
// into a private folder beside a fixed "char.bin"; a dictionary that opens is then used to
// segment a text of every category and to read the features of what it finds.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/files/PrivateTempDir.h"
#include "speech/tts/frontend/japanese/JapaneseTokenizer.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace {

void write(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Eleven categories; hiragana, katakana, kanji, Latin letters, digits and symbols get their own.
std::string charBin() {
  constexpr std::uint32_t kCategories = 11;
  std::string bytes(4 + 32 * kCategories + 4 * 65535, '\0');
  bytes[0] = static_cast<char>(kCategories);
  const char* names[kCategories] = {"DEFAULT", "SPACE", "KANJI", "SYMBOL", "NUMERIC", "ALPHA",
                                    "HIRAGANA", "KATAKANA", "KANJINUMERIC", "GREEK", "CYRILLIC"};
  for (std::uint32_t k = 0; k < kCategories; ++k) std::memcpy(&bytes[4 + 32 * k], names[k], std::strlen(names[k]));
  for (std::uint32_t c = 0; c < 65535; ++c) {
    std::uint32_t category = 0;
    if (c == ' ' || c == 0x3000) category = 1;
    else if (c >= 0x4e00 && c <= 0x9fff) category = 2;
    else if ((c >= 0x21 && c <= 0x2f) || (c >= 0x3001 && c <= 0x301f)) category = 3;
    else if (c >= '0' && c <= '9') category = 4;
    else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) category = 5;
    else if (c >= 0x3041 && c <= 0x309f) category = 6;
    else if (c >= 0x30a1 && c <= 0x30ff) category = 7;
    const std::uint32_t word = (1u << category) | category << 18 | (c % 3) << 26 | (c % 2) << 30 | (c % 5 == 0) << 31;
    std::memcpy(&bytes[4 + 32 * kCategories + 4 * c], &word, 4);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quillory::files::PrivateTempDir folder("fuzz-mecab");
  static const bool charWritten = [] {
    const std::string bytes = charBin();
    write(folder.path() / "char.bin", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
  }();
  (void)charWritten;
  if (size < 8) return 0;
  std::uint32_t sysSize = 0, unkSize = 0;
  std::memcpy(&sysSize, data, 4);
  std::memcpy(&unkSize, data + 4, 4);
  const std::size_t rest = size - 8;
  if (sysSize > rest || unkSize > rest - sysSize) return 0;
  write(folder.path() / "sys.dic", data + 8, sysSize);
  write(folder.path() / "unk.dic", data + 8 + sysSize, unkSize);
  write(folder.path() / "matrix.bin", data + 8 + sysSize + unkSize, rest - sysSize - unkSize);
  try {
    const sonwick::JapaneseTokenizer tokenizer(
        std::make_shared<const sonwick::JapaneseMecabDictionary>(folder.path()));
    (void)tokenizer.tokenize("私は東京タワーに行きます。 OK 123 「かな」🙂\xff");
    const std::string key = "KATAKANA";
    for (const auto& entry : tokenizer.dictionary().unknown().exactMatch(key)) {
      (void)tokenizer.dictionary().unknown().feature(entry.featureOffset);
    }
  } catch (const sonwick::KokoroAneError&) {
  }
  return 0;
}
