/*
 * Loads the vocabulary and turns token ids into text plus a detected language. Loading parses the
 * file once and goes back to the JSON only if a "<blank>" piece sits at an id other than the blank
 * id. Decoding first sorts tag ids from text ids, then joins the pieces, and only then handles
 * word marks, trimming and repeated spaces, since these can span piece borders.
 */
#include "speech/streaming/nemotron/NemotronMultilingualTokenizer.h"

#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace sonwick {
namespace {

constexpr std::string_view wordMark = "\xE2\x96\x81";  // U+2581
constexpr std::string_view blankPiece = "<blank>";

bool isTrimmedBlank(char32_t c) { return c == U'\t' || quillory::text::isSpaceSeparator(c); }

}  // namespace

Tokenizer readNemotronVocabulary(const std::filesystem::path& tokenizerFile, std::int64_t blankIdx,
                                 const AppLogger& logger) {
  std::error_code error;
  const auto content = quillory::files::readFile(tokenizerFile, error);
  if (!content) throw std::system_error(error, "Could not read the vocabulary " + tokenizerFile.string());
  auto tokenizer = Tokenizer::fromJsonText(*content);
  bool stray = false;
  // The piece at `blankIdx` itself is legitimate and must survive; only the same text at another
  // id counts.
  for (const auto& [id, piece] : tokenizer.vocabulary()) stray = stray || (piece == blankPiece && id != blankIdx);
  if (!stray) return tokenizer;
  // Rare: read once more without the stray entries.
  for (const auto& [id, piece] : tokenizer.vocabulary()) {
    if (piece == blankPiece && id != blankIdx) {
      logger.warning(tokenizerFile.string() + " has a stray '<blank>' entry at id " + std::to_string(id) +
                     "; the id decodes to nothing");
    }
  }
  auto json = *quillory::json::parse(*content);
  const std::string blankKey = std::to_string(blankIdx);
  // `erase` returns the iterator after the removed entry, so the loop must not advance again in
  // that case.
  for (auto it = json.begin(); it != json.end();) {
    const bool strayEntry = it.key() != blankKey && it.value().get<std::string>() == blankPiece;
    it = strayEntry ? json.erase(it) : std::next(it);
  }
  return Tokenizer::fromJsonText(json.dump());
}

NemotronMultilingualTokenizer::NemotronMultilingualTokenizer(const std::filesystem::path& vocabularyFile,
                                                             std::set<std::int64_t> langTagTokenIds)
    : NemotronMultilingualTokenizer(Tokenizer(vocabularyFile), std::move(langTagTokenIds)) {}

NemotronMultilingualTokenizer::NemotronMultilingualTokenizer(Tokenizer base, std::set<std::int64_t> langTagTokenIds)
    : base_(std::move(base)), langTagTokenIds_(std::move(langTagTokenIds)) {}

NemotronMultilingualDecoded NemotronMultilingualTokenizer::decode(std::span<const int> ids) const {
  NemotronMultilingualDecoded result;
  std::string joined;
  for (int id : ids) {
    const auto piece = base_.piece(id);
    // Tested before the piece is appended, so a tag id adds no text even when it has no piece.
    // Such a tag also leaves the language open for a later one.
    if (langTagTokenIds_.contains(id)) {
      if (!result.detectedLanguage && piece) result.detectedLanguage = languageCodeFromTag(*piece);
      continue;
    }
    if (piece) joined += *piece;
  }
  std::string spaced;
  spaced.reserve(joined.size());
  for (std::size_t at = 0; at < joined.size();) {
    // Near the end `compare` looks at fewer than three bytes and simply finds no match. The mark
    // shrinks from three bytes to one, so the reserved size is enough.
    if (joined.compare(at, wordMark.size(), wordMark) == 0) {
      spaced += ' ';
      at += wordMark.size();
    } else {
      spaced += joined[at++];
    }
  }
  const std::string trimmed = quillory::text::trimmedWhere(spaced, isTrimmedBlank);
  for (char c : trimmed) {
    // Only U+0020 is collapsed. For example "▁▁a▁▁b" becomes "  a  b", is trimmed to "a  b" and
    // ends as "a b".
    if (c == ' ' && !result.text.empty() && result.text.back() == ' ') continue;
    result.text += c;
  }
  return result;
}

std::optional<std::int64_t> NemotronMultilingualTokenizer::langTagTokenId(const std::string& code) const {
  const std::string tag = "<" + code + ">";
  // The set is walked in ascending order, so the lowest id wins if two share a tag; an id without
  // a piece never matches.
  for (auto id : langTagTokenIds_) {
    if (base_.piece(id) == tag) return id;
  }
  return std::nullopt;
}

std::string languageCodeFromTag(const std::string& tag) {
  // The size test keeps `front` and `back` off an empty string.
  if (tag.size() >= 2 && tag.front() == '<' && tag.back() == '>') return tag.substr(1, tag.size() - 2);
  return tag;
}

}  // namespace sonwick
