/*
 * Loads the dictionary and the word list of one folder, then turns trimmed text into phonemes by
 * handing both to JapaneseCutlet. The dictionary is opened first, so its errors come before those
 * of the word list. Neither blank text nor an empty result is returned as an empty string: both
 * throw.
 */
#include "speech/tts/frontend/japanese/JapaneseG2P.h"

#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

namespace {

bool isLineBreak(char32_t c) {
  return c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isSpaceOrTab(char32_t c) { return !isLineBreak(c) && quillory::text::isWhiteSpace(c); }

}  // namespace

JapaneseCutlet::WordSet JapaneseG2P::parseWordList(std::string_view text) {
  JapaneseCutlet::WordSet words;
  std::string line;
  const auto finish = [&] {
    std::string word = quillory::text::trimmedWhere(line, isSpaceOrTab);
    // Dropping empty lines also settles CR LF: in "a\r\nb" the CR ends "a", the LF ends an empty
    // line, and the set gets just "a" and "b".
    if (!word.empty()) words.insert(std::move(word));
    line.clear();
  };
  for (const char32_t c : quillory::text::scalars(text)) {
    if (isLineBreak(c)) {
      finish();
    } else {
      quillory::text::appendUtf8(line, c);
    }
  }
  // The last line may have no break after it.
  finish();
  return words;
}

std::unique_ptr<JapaneseG2P> JapaneseG2P::load(const std::filesystem::path& directory) {
  auto dictionary = std::make_shared<const JapaneseMecabDictionary>(directory);
  const auto path = directory / "ja_words.txt";
  std::error_code error;
  const auto text = quillory::files::readFile(path, error);
  if (!text) throw std::system_error(error, "cannot read " + path.string());
  // Sanitizing changes a string only where its UTF-8 is malformed, so a difference rejects the
  // list.
  if (quillory::text::sanitizedUtf8(*text) != *text) {
    throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence), path.string() + " is not UTF-8");
  }
  return std::make_unique<JapaneseG2P>(JapaneseTokenizer(std::move(dictionary)), parseWordList(*text));
}

std::string JapaneseG2P::phonemize(std::string_view text) const {
  const std::string trimmed = quillory::text::trimmed(text);
  if (trimmed.empty()) throw KokoroAneError::inputProcessingFailed("Japanese G2P received empty text.");
  std::string phonemes = JapaneseCutlet::phonemize(trimmed, tokenizer_, dictionaryWords_);
  if (phonemes.empty()) {
    throw KokoroAneError::inputProcessingFailed("Japanese G2P produced no phonemes for '" + std::string(text) + "'.");
  }
  return phonemes;
}

}  // namespace sonwick
