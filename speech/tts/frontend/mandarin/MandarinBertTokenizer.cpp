/*
 * Builds a token-to-id map from vocabulary text and turns a list of characters into the
 * fixed-length id, mask and type arrays of a BERT input. load() checks the encoding and hands the
 * text to parse(), which numbers the lines; the constructor then looks up the four special ids, so
 * no tokenizer exists without them. encode() only reads this state.
 */
#include "speech/tts/frontend/mandarin/MandarinBertTokenizer.h"

#include <cassert>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"

namespace sonwick {

MandarinBertTokenizer::LoadError MandarinBertTokenizer::LoadError::missingSpecialToken(const std::string& token) {
  return {Kind::missingSpecialToken, "BERT vocab is missing required special token '" + token + "'"};
}

MandarinBertTokenizer::LoadError MandarinBertTokenizer::LoadError::emptyVocab(const std::filesystem::path& file) {
  return {Kind::emptyVocab, "BERT vocab at " + file.string() + " is empty"};
}

MandarinBertTokenizer::MandarinBertTokenizer(std::unordered_map<std::string, std::int32_t> vocab) : vocab_(std::move(vocab)) {
  const auto id = [&](const char* token) {
    const auto found = vocab_.find(token);
    if (found == vocab_.end()) throw LoadError::missingSpecialToken(token);
    return found->second;
  };
  clsId_ = id("[CLS]");
  sepId_ = id("[SEP]");
  padId_ = id("[PAD]");
  unkId_ = id("[UNK]");
}

MandarinBertTokenizer MandarinBertTokenizer::parse(std::string_view text, const std::filesystem::path& file) {
  if (text.empty()) throw LoadError::emptyVocab(file);
  std::unordered_map<std::string, std::int32_t> vocab;
  std::int32_t id = 0;
  std::size_t lineStart = 0;
  while (true) {
    const std::size_t lineEnd = text.find('\n', lineStart);
    const bool last = lineEnd == std::string_view::npos;
    std::string_view line = text.substr(lineStart, (last ? text.size() : lineEnd) - lineStart);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Only the piece after the final newline is dropped when empty, so "a\nb\n" and "a\nb" both
    // give two entries.
    if (last && line.empty()) break;
    // An empty inner line uses up an id as well, which keeps later ids equal to their line numbers
    // counted from 0. A repeated token takes the later id.
    vocab[std::string(line)] = id++;
    if (last) break;
    lineStart = lineEnd + 1;
  }
  return MandarinBertTokenizer(std::move(vocab));
}

MandarinBertTokenizer MandarinBertTokenizer::load(const std::filesystem::path& vocabFile) {
  std::error_code error;
  const auto text = quillory::files::readFile(vocabFile, error);
  if (!text) throw std::system_error(error, "cannot read " + vocabFile.string());
  if (!quillory::text::isValidUtf8(*text)) {
    throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence), vocabFile.string() + " is not UTF-8");
  }
  return parse(*text, vocabFile);
}

MandarinBertTokenizer::Encoded MandarinBertTokenizer::encode(const std::vector<std::string>& characters, int maxLength) const {
  // [CLS] and [SEP] need two slots, and the unsigned `length - 2` below would wrap for a smaller
  // value.
  assert(maxLength >= 2);
  const auto length = static_cast<std::size_t>(maxLength);
  Encoded encoded;
  encoded.inputIds.reserve(length);
  encoded.inputIds.push_back(clsId_);
  encoded.tokenPositionForChar.reserve(characters.size());
  for (const auto& character : characters) {
    const auto scalars = quillory::text::scalars(character);
    const bool space = !scalars.empty() && quillory::text::isWhiteSpace(scalars[0]);
    if (space) {
      // White space adds no id and records the index the next token will get. After the last
      // character that is the index of [SEP].
      encoded.tokenPositionForChar.push_back(static_cast<int>(encoded.inputIds.size()));
      continue;
    }
    // The size already counts [CLS], and one slot is kept for [SEP]. With length 4 the third
    // character finds 3 > 2 and ends the loop, so the position list can be shorter than
    // `characters`.
    if (encoded.inputIds.size() > length - 2) break;
    encoded.tokenPositionForChar.push_back(static_cast<int>(encoded.inputIds.size()));
    const auto found = vocab_.find(character);
    encoded.inputIds.push_back(found == vocab_.end() ? unkId_ : found->second);
  }
  encoded.inputIds.push_back(sepId_);
  // Set before padding, so the ones cover exactly [CLS], the characters and [SEP]; the resize
  // below fills the rest with zeros.
  encoded.attentionMask.assign(encoded.inputIds.size(), 1);
  encoded.inputIds.resize(length, padId_);
  encoded.attentionMask.resize(length, 0);
  encoded.tokenTypeIds.assign(length, 0);
  return encoded;
}

}  // namespace sonwick
