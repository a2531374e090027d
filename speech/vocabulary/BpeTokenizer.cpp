/*
 * Loads a byte-pair vocabulary and its merge list from JSON and turns text into token ids. Loading
 * checks the model section before it fills the tables, then derives a rank for each pair from its
 * place in the merge list. Encoding normalises the text, splits it into characters, merges
 * adjacent symbols by rank and looks up an id for each symbol left. The CTC wrapper locates the
 * file, turns load failures into its own error type and encodes a text with or without the leading
 * marker.
 */
#include "speech/vocabulary/BpeTokenizer.h"

#include <limits>
#include <optional>

#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/runtime/StringUtils.h"

namespace sonwick {
namespace {

namespace json = quillory::json;
constexpr std::string_view wordMarker = "\u2581";

// Only the first space after the left piece separates, so "  a b c" gives first = 2, space = 3 and
// the pair ("a", "b c"). An entry that is blank, has no separator or ends right after it yields
// nullopt.
std::optional<std::pair<std::string, std::string>> splitMerge(std::string_view entry) {
  // One split at a space, empty pieces left out: leading spaces are passed over.
  const auto first = entry.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const auto space = entry.find(' ', first);
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view right = entry.substr(space + 1);
  if (right.empty()) return std::nullopt;
  return std::make_pair(std::string(entry.substr(first, space - first)), std::string(right));
}

}  // namespace

BpeTokenizer::Error BpeTokenizer::Error::fileNotFound(const std::filesystem::path& file) {
  return Error(Kind::fileNotFound, "tokenizer.json not found at " + file.string());
}
BpeTokenizer::Error BpeTokenizer::Error::invalidJSON(const std::string& message) {
  return Error(Kind::invalidJSON, "Invalid JSON: " + message);
}
BpeTokenizer::Error BpeTokenizer::Error::missingField(const std::string& path) {
  return Error(Kind::missingField, "Missing required field: " + path);
}
BpeTokenizer::Error BpeTokenizer::Error::unsupportedTokenizerType(const std::string& type) {
  return Error(Kind::unsupportedTokenizerType, "Unsupported tokenizer type: " + type + ". Only 'BPE' is supported.");
}

BpeTokenizer BpeTokenizer::load(const std::filesystem::path& folder) {
  const auto file = folder / "tokenizer.json";
  std::error_code error;
  // With an error code, exists returns false instead of throwing, so a path that cannot be
  // examined is also reported as not found.
  if (!std::filesystem::exists(file, error)) throw Error::fileNotFound(file);
  auto content = quillory::files::readFile(file, error);
  // A read failure keeps its system error code and is not a BpeTokenizer::Error, so a caller that
  // catches only that type will not see it.
  if (!content) throw std::system_error(error, "tokenizer.json could not be read at " + file.string());
  const auto root = json::parse(*content);
  if (!root) throw Error::invalidJSON("The data is not valid JSON");
  if (!root->is_object()) throw Error::invalidJSON("Root is not a dictionary");

  const auto model = root->find("model");
  if (model == root->end() || !model->is_object()) throw Error::missingField("model");
  const auto type = model->find("type");
  if (type == model->end() || !type->is_string()) throw Error::missingField("model.type");
  if (type->get<std::string>() != "BPE") throw Error::unsupportedTokenizerType(type->get<std::string>());
  const auto vocab = model->find("vocab");
  if (vocab == model->end() || !vocab->is_object()) throw Error::missingField("model.vocab");
  // Each id is checked before the tokenizer is created, so the conversions further down meet
  // integers only. A wrong element type is reported under the name of the whole field.
  for (const auto& [piece, id] : vocab->items()) {
    if (!id.is_number_integer()) throw Error::missingField("model.vocab");
  }
  const auto merges = model->find("merges");
  if (merges == model->end() || !merges->is_array()) throw Error::missingField("model.merges");
  for (const auto& entry : *merges) {
    if (!entry.is_string()) throw Error::missingField("model.merges");
  }

  BpeTokenizer tokenizer;
  tokenizer.vocab_.reserve(vocab->size());
  for (const auto& [piece, id] : vocab->items()) tokenizer.vocab_.emplace(piece, id.get<int>());
  tokenizer.merges_.reserve(merges->size());
  for (const auto& entry : *merges) {
    // Entries that cannot be split are dropped without using up a rank, so ranks are positions in
    // merges_, not in the JSON array.
    if (auto pair = splitMerge(entry.get_ref<const std::string&>())) tokenizer.merges_.push_back(std::move(*pair));
  }
  // Built once the list no longer moves.
  tokenizer.ranks_.reserve(tokenizer.merges_.size());
  // The keys of ranks_ are views into the strings of merges_. Adding to the list after this point
  // could reallocate it and leave views dangling, as short strings may hold their characters
  // inside the string object itself.
  for (std::size_t rank = 0; rank < tokenizer.merges_.size(); ++rank) {
    const auto& [left, right] = tokenizer.merges_[rank];
    // try_emplace ignores a repeated pair, so its earliest and therefore strongest rank stands,
    // and no two different pairs share a rank.
    tokenizer.ranks_.try_emplace(Pair{left, right}, static_cast<int>(rank));
  }
  // Added tokens are optional, and a malformed entry is skipped instead of failing the load.
  // Unlike merges, a repeated content takes the id of its last entry.
  if (const auto added = root->find("added_tokens"); added != root->end() && added->is_array()) {
    for (const auto& token : *added) {
      if (!token.is_object()) continue;
      const auto content = token.find("content");
      const auto id = token.find("id");
      if (content == token.end() || !content->is_string() || id == token.end() || !id->is_number_integer()) continue;
      tokenizer.addedTokens_.insert_or_assign(content->get<std::string>(), id->get<int>());
    }
  }
  return tokenizer;
}

// Repeatedly takes the adjacent pair with the lowest rank and joins its occurrences in one pass
// from left to right, until no adjacent pair has a rank. Throughout, ranks[i] belongs to
// symbols[i] and symbols[i + 1], so ranks is one shorter than symbols whenever there are any
// symbols.
std::vector<std::string> BpeTokenizer::mergedSymbols(std::string_view text, bool prependWordBoundary) const {
  std::string prepared;
  if (prependWordBoundary) prepared = wordMarker;
  // NFKC runs before the space test, so a no-break space has become a plain space and turns into
  // the marker too. Going byte by byte is sound in UTF-8, where the space byte never occurs inside
  // a longer sequence.
  for (char c : quillory::text::nfkc(quillory::text::toLower(text))) {
    if (c == ' ') {
      prepared += wordMarker;
    } else {
      prepared += c;
    }
  }
  std::vector<std::string> symbols = StringUtils::graphemeClusters(prepared);
  // The largest int stands for "no merge", so min_element picks a real rank whenever one exists.
  constexpr int none = std::numeric_limits<int>::max();
  const auto rankOf = [&](const std::string& left, const std::string& right) {
    const auto it = ranks_.find(Pair{left, right});
    return it == ranks_.end() ? none : it->second;
  };
  // The rank of every adjacent pair, looked up again only where a merge changed a neighbour.
  std::vector<int> ranks;
  for (std::size_t i = 0; i + 1 < symbols.size(); ++i) ranks.push_back(rankOf(symbols[i], symbols[i + 1]));
  std::vector<std::string> next;
  std::vector<int> nextRanks;
  std::vector<std::size_t> from;  // per new symbol: its old index, or npos when it is a merge
  while (symbols.size() >= 2) {
    // At least two symbols means at least one rank, so best can be dereferenced. Equal lowest
    // ranks belong to the same pair, which is why one pass can merge them together.
    const auto best = std::min_element(ranks.begin(), ranks.end());
    if (*best == none) break;
    const std::size_t at = static_cast<std::size_t>(best - ranks.begin());
    const std::string left = symbols[at], right = symbols[at + 1];
    next.clear();
    from.clear();
    for (std::size_t i = 0; i < symbols.size();) {
      // A merged pair consumes two symbols, so occurrences never overlap: "a", "a", "a" becomes
      // "aa", "a", with from holding npos and 2.
      if (i + 1 < symbols.size() && symbols[i] == left && symbols[i + 1] == right) {
        next.push_back(left + right);
        from.push_back(std::string::npos);
        i += 2;
      } else {
        next.push_back(std::move(symbols[i]));
        from.push_back(i);
        i += 1;
      }
    }
    nextRanks.clear();
    for (std::size_t j = 0; j + 1 < next.size(); ++j) {
      // Two neighbours that both survived were also neighbours before, so their old rank still
      // holds. If either is a merge, the pair is new and must be looked up.
      const bool unchanged = from[j] != std::string::npos && from[j + 1] != std::string::npos;
      nextRanks.push_back(unchanged ? ranks[from[j]] : rankOf(next[j], next[j + 1]));
    }
    symbols.swap(next);
    ranks.swap(nextRanks);
  }
  return symbols;
}

std::vector<int> BpeTokenizer::encode(std::string_view text, bool, bool prependWordBoundary) const {
  const auto lookup = [](const std::unordered_map<std::string, int>& map, const std::string& key) -> std::optional<int> {
    const auto it = map.find(key);
    return it != map.end() ? std::optional<int>(it->second) : std::nullopt;
  };
  // The fallback id is that of "<unk>" among the added tokens, then in the vocabulary, and 0 if
  // neither has it.
  const int unknown = lookup(addedTokens_, "<unk>").value_or(lookup(vocab_, "<unk>").value_or(0));
  std::vector<int> ids;
  for (const auto& symbol : mergedSymbols(text, prependWordBoundary)) {
    // Added tokens take precedence over the vocabulary, but only for a whole symbol left after
    // merging; they are not searched for in the text beforehand.
    ids.push_back(lookup(addedTokens_, symbol).value_or(lookup(vocab_, symbol).value_or(unknown)));
  }
  return ids;
}

CtcTokenizer::Error CtcTokenizer::Error::tokenizerNotFound(const std::filesystem::path& folder) {
  return Error(Kind::tokenizerNotFound, "tokenizer.json not found at " + folder.string());
}
CtcTokenizer::Error CtcTokenizer::Error::missingFile(const std::string& name, const std::filesystem::path& folder) {
  return Error(Kind::missingFile, "Missing required file '" + name + "' in " + folder.string());
}
// Only the message of the underlying exception is carried over; its type and kind are lost to the
// caller.
CtcTokenizer::Error CtcTokenizer::Error::initializationFailed(const std::exception& underlying) {
  return Error(Kind::initializationFailed, std::string("Failed to initialize HuggingFace tokenizer: ") + underlying.what());
}
CtcTokenizer::Error CtcTokenizer::Error::applicationSupportNotFound() {
  return Error(Kind::applicationSupportNotFound, "Application Support directory not found");
}

std::shared_ptr<const CtcTokenizer> CtcTokenizer::load() {
  const auto dataHome = quillory::paths::dataHome();
  if (dataHome.empty()) throw Error::applicationSupportNotFound();
  return load(dataHome / "Sonwick" / "Models" / "parakeet-ctc-110m-coreml");
}

std::shared_ptr<const CtcTokenizer> CtcTokenizer::load(const std::filesystem::path& folder) {
  std::error_code error;
  // Tested outside the try block so that a missing file keeps its own error kind and is not
  // wrapped as a failed initialization.
  if (!std::filesystem::exists(folder / "tokenizer.json", error)) throw Error::tokenizerNotFound(folder);
  try {
    return std::make_shared<const CtcTokenizer>(BpeTokenizer::load(folder));
  } catch (const std::exception& e) {
    throw Error::initializationFailed(e);
  }
}

std::vector<std::vector<int>> CtcTokenizer::encodeVariants(std::string_view text) const {
  auto with = encode(text);
  auto without = encodeWithoutBoundary(text);
  // The two can agree, for instance when the merged marker-and-letter symbol and the bare letter
  // are both unknown and map to the same fallback id.
  if (with == without) return {std::move(with)};
  return {std::move(with), std::move(without)};
}

}  // namespace sonwick
