/*
 * Loads a byte-level BPE tokenizer from JSON text and turns text into token ids with it. Loading
 * fills the vocabulary, added-token and merge-rank maps and compiles the split pattern; encoding
 * and lookup then only read them. Vocabulary and added-token keys go through canonicalKey both
 * when stored and when looked up, so a change to one side must be made to the other. Layout faults
 * throw, while single entries of the wrong form are passed over.
 */
#include "speech/tts/neutts/NeuTtsBpeTokenizer.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <array>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/tts/shared/BpeMerges.h"

namespace sonwick {
namespace {

using quillory::json::Json;

// The "Regex" of a Split pre-tokenizer object, if it is one.
std::optional<std::string> splitPattern(const Json& object) {
  // Each test guards the access after it, and a mismatch gives nullopt instead of an error, so the
  // caller can go on to the next candidate.
  if (!object.is_object()) return std::nullopt;
  const auto type = object.find("type");
  if (type == object.end() || !type->is_string() || type->get<std::string>() != "Split") return std::nullopt;
  const auto pattern = object.find("pattern");
  if (pattern == object.end() || !pattern->is_object()) return std::nullopt;
  const auto regex = pattern->find("Regex");
  if (regex == pattern->end() || !regex->is_string()) return std::nullopt;
  return regex->get<std::string>();
}

// The pre-tokenizer object itself is tried first, then its list in order, where the first usable
// Split wins. The search goes one level deep: a list nested inside a list element is not entered.
std::string patternOf(const Json& root) {
  const auto pre = root.find("pre_tokenizer");
  if (pre != root.end() && pre->is_object()) {
    if (auto own = splitPattern(*pre)) return *own;
    const auto list = pre->find("pretokenizers");
    if (list != pre->end() && list->is_array()) {
      for (const Json& element : *list) {
        if (auto found = splitPattern(element)) return *found;
      }
    }
  }
  return std::string(NeuTtsBpeTokenizer::builtInPattern);
}

}  // namespace

NeuTtsBpeTokenizer::TokenizerError::TokenizerError(std::string detail)
    : std::runtime_error("Malformed tokenizer.json: " + detail), detail_(std::move(detail)) {}

NeuTtsBpeTokenizer::NeuTtsBpeTokenizer() = default;
NeuTtsBpeTokenizer::NeuTtsBpeTokenizer(NeuTtsBpeTokenizer&&) noexcept = default;
NeuTtsBpeTokenizer& NeuTtsBpeTokenizer::operator=(NeuTtsBpeTokenizer&&) noexcept = default;
NeuTtsBpeTokenizer::~NeuTtsBpeTokenizer() = default;

const std::string& NeuTtsBpeTokenizer::byteCharacter(std::uint8_t b) {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> chars;
    // The counter moves on only for bytes that are not printable, as the conditional evaluates
    // just one branch. Bytes 0 to 32 take 256 to 288, so a space becomes U+0120; 127 to 160 take
    // 289 to 322, and 173 takes 323.
    char32_t next = 256;
    for (int byte = 0; byte < 256; ++byte) {
      const bool printable = (byte >= 33 && byte <= 126) || (byte >= 161 && byte <= 172) || byte >= 174;
      quillory::text::appendUtf8(chars[static_cast<std::size_t>(byte)], printable ? static_cast<char32_t>(byte) : next++);
    }
    return chars;
  }();
  return table[b];
}

NeuTtsBpeTokenizer::NeuTtsBpeTokenizer(const std::filesystem::path& file) {
  std::error_code error;
  const auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw std::filesystem::filesystem_error("cannot read tokenizer file", file, error);
  *this = fromJson(*bytes);
}

NeuTtsBpeTokenizer NeuTtsBpeTokenizer::fromJson(std::string_view source) {
  const auto parsed = quillory::json::parse(source);
  if (!parsed) throw quillory::json::DecodeError("tokenizer.json is not valid JSON");
  const Json& root = *parsed;
  if (!root.is_object()) throw TokenizerError("root is not an object");
  const auto model = root.find("model");
  if (model == root.end() || !model->is_object()) throw TokenizerError("missing model.vocab");
  const auto vocab = model->find("vocab");
  if (vocab == model->end() || !vocab->is_object()) throw TokenizerError("missing model.vocab");
  const auto merges = model->find("merges");
  if (merges == model->end() || !merges->is_array()) throw TokenizerError("missing model.merges");

  NeuTtsBpeTokenizer tokenizer;
  for (const auto& item : vocab->items()) {
    // Entries whose id is not a whole number are left out. Keys that become equal in canonical
    // form share one entry, and the last one visited sets its id.
    if (const auto id = quillory::json::wholeInteger(item.value())) tokenizer.vocab_[canonicalKey(item.key())] = *id;
  }
  std::int64_t rank = 0;
  for (const Json& element : *merges) {
    if (element.is_string()) {
      tokenizer.mergeRank_[canonicalKey(element.get<std::string>())] = rank;
    } else if (element.is_array() && element.size() == 2 && element[0].is_string() && element[1].is_string()) {
      // A pair is joined with one space, so it gets the same key as the string form "h i".
      tokenizer.mergeRank_[canonicalKey(element[0].get<std::string>() + " " + element[1].get<std::string>())] = rank;
    }
    // Counts skipped elements too, so a rank is the position in the file: in [pair, 7, pair] the
    // pairs rank 0 and 2. A repeated merge overwrites its earlier rank.
    ++rank;
  }
  if (const auto added = root.find("added_tokens"); added != root.end() && added->is_array()) {
    for (const Json& entry : *added) {
      if (!entry.is_object()) continue;
      const auto content = entry.find("content");
      const auto id = entry.find("id");
      // The end check comes first because an entry without an id has nothing to dereference.
      const auto value = id == entry.end() ? std::nullopt : quillory::json::wholeInteger(*id);
      if (content != entry.end() && content->is_string() && value) {
        tokenizer.addedTokens_[canonicalKey(content->get<std::string>())] = *value;
      }
    }
  }
  const std::string pattern = patternOf(root);
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  tokenizer.splitRegex_.reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, where, status));
  // Must be checked before the tokenizer is returned, since encode dereferences the compiled
  // pattern without a null test.
  if (U_FAILURE(status)) {
    throw std::runtime_error("tokenizer.json split pattern does not compile (" + std::string(u_errorName(status)) +
                             " at offset " + std::to_string(where.offset) + ")");
  }
  return tokenizer;
}

// Each call makes its own matcher, which holds the search position, so concurrent calls share only
// the read-only pattern and maps. The tokenizer must not have been moved from, as that leaves the
// pattern null.
std::vector<std::int64_t> NeuTtsBpeTokenizer::encode(const std::string& text) const {
  std::vector<std::int64_t> ids;
  // Has to outlive the matcher, which refers to this string and does not copy it.
  const icu::UnicodeString source = icu::UnicodeString::fromUTF8(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(splitRegex_->matcher(source, status));
  std::vector<std::string> symbols;
  std::string piece;
  // The status is tested before the matcher is touched. An ICU error ends the loop, and the ids
  // gathered so far are returned.
  while (U_SUCCESS(status) && matcher->find(status)) {
    // toUTF8String appends, so without this the piece would still hold the previous match.
    piece.clear();
    matcher->group(status).toUTF8String(piece);
    symbols.clear();
    for (const char c : piece) symbols.push_back(byteCharacter(static_cast<std::uint8_t>(c)));
    // With the merges "Ġ t" and "Ġt h", the piece " the" starts as Ġ, t, h, e and ends as Ġth and
    // e, giving two ids.
    for (const auto& symbol : applyBpeMerges(std::move(symbols), mergeRank_)) {
      if (const auto found = vocab_.find(canonicalKey(symbol)); found != vocab_.end()) ids.push_back(found->second);
    }
    symbols = {};
  }
  return ids;
}

// Looks the token up whole, without splitting or merging. When both maps hold it, the added
// token's id hides the vocabulary's.
std::optional<std::int64_t> NeuTtsBpeTokenizer::tokenId(std::string_view token) const {
  const std::string key = canonicalKey(token);
  if (const auto added = addedTokens_.find(key); added != addedTokens_.end()) return added->second;
  if (const auto found = vocab_.find(key); found != vocab_.end()) return found->second;
  return std::nullopt;
}

}  // namespace sonwick
