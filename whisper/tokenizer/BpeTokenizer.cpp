/*
 * Turns text into vocabulary ids and back by merging neighbouring byte symbols. fromJson fills the
 * lookup tables once, and load feeds it a file; afterwards only the piece cache changes, under its
 * mutex. encode cuts the text at added tokens, runs the stretches between them through preSplit
 * and hands each piece to encodePiece, which spells it in the byte alphabet and merges by rank.
 * decode goes the other way, collecting raw bytes across tokens and repairing them just before
 * they join the output.
 */
#include "whisper/tokenizer/BpeTokenizer.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <sstream>

#include "platform/json/Json.h"

namespace murmel {

namespace {

// The byte-level alphabet: printable bytes stand for themselves, the others for code points
// from 256 up, in byte order.
const std::array<char32_t, 256>& byteToUnicode() {
  // Built on first use; C++ makes the initialisation of a local static thread-safe. Bytes 0 to 32
  // are the first 33 unprintable ones, so the space, byte 32, becomes 256 + 32 = 288, which is
  // U+0120 "Ġ".
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    int next = 256;
    for (int b = 0; b < 256; ++b) {
      const bool printable = (b >= 33 && b <= 126) || (b >= 161 && b <= 172) || (b >= 174 && b <= 255);
      t[b] = printable ? char32_t(b) : char32_t(next++);
    }
    return t;
  }();
  return table;
}

// The inverse used by decode. No two bytes share a code point, since printable ones stay below 256
// and the rest start there, so the map has exactly 256 entries.
const std::unordered_map<char32_t, unsigned char>& unicodeToByte() {
  static const std::unordered_map<char32_t, unsigned char> table = [] {
    std::unordered_map<char32_t, unsigned char> t;
    for (int b = 0; b < 256; ++b) t[byteToUnicode()[b]] = static_cast<unsigned char>(b);
    return t;
  }();
  return table;
}

// Surrogates and values above U+10FFFF set the error flag and append nothing.
void appendUtf8(std::string& out, char32_t c) {
  char buffer[4];
  int32_t length = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<uint8_t*>(buffer), length, 4, static_cast<UChar32>(c), error);
  if (!error) out.append(buffer, static_cast<std::size_t>(length));
}

std::vector<char32_t> codePoints(std::string_view text) {
  std::vector<char32_t> out;
  int32_t i = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  while (i < n) {
    UChar32 c;
    // U8_NEXT moves i past at least one byte even on malformed input, so the loop ends; a negative
    // c marks a broken sequence.
    U8_NEXT(s, i, n, c);
    out.push_back(c < 0 ? char32_t(0xFFFD) : char32_t(c));
  }
  return out;
}

bool isLetter(char32_t c) { return U_GET_GC_MASK(c) & U_GC_L_MASK; }
bool isNumber(char32_t c) { return U_GET_GC_MASK(c) & U_GC_N_MASK; }
bool isSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

// GPT-2's pre-split: contractions, letters, numbers and other runs with one optional leading
// space, and whitespace that leaves its last blank to the word after it.
std::vector<std::string> preSplit(std::string_view text) {
  const std::vector<char32_t> cps = codePoints(text);
  std::vector<std::string> pieces;
  const std::size_t n = cps.size();
  std::size_t i = 0;
  auto emit = [&](std::size_t from, std::size_t to) {
    std::string piece;
    for (std::size_t k = from; k < to; ++k) appendUtf8(piece, cps[k]);
    pieces.push_back(piece);
  };
  while (i < n) {
    // Contractions are matched case-sensitively and without looking at what follows, so "it'sa"
    // gives "it", "'s" and "a". The bound i + 1 + c.size() <= n lets one end exactly at the end of
    // the text.
    if (cps[i] == U'\'' && i + 1 < n) {
      static const std::vector<std::u32string> contractions = {U"s", U"t", U"re", U"ve", U"m", U"ll", U"d"};
      bool matched = false;
      for (const auto& c : contractions) {
        if (i + 1 + c.size() <= n && std::equal(c.begin(), c.end(), cps.begin() + static_cast<long>(i + 1))) {
          emit(i, i + 1 + c.size());
          i += 1 + c.size();
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    const std::size_t start = i;
    std::size_t j = i;
    // Only U+0020 joins the run after it, and only if that run is not whitespace, so j stays a
    // valid index. An apostrophe reached this way has passed the contraction test: " 's" becomes "
    // '" and "s".
    if (cps[j] == U' ' && j + 1 < n && !isSpace(cps[j + 1])) ++j;
    if (isLetter(cps[j])) {
      while (j < n && isLetter(cps[j])) ++j;
      emit(start, j);
      i = j;
      continue;
    }
    if (isNumber(cps[j])) {
      while (j < n && isNumber(cps[j])) ++j;
      emit(start, j);
      i = j;
      continue;
    }
    if (!isSpace(cps[j])) {
      while (j < n && !isSpace(cps[j]) && !isLetter(cps[j]) && !isNumber(cps[j])) ++j;
      emit(start, j);
      i = j;
      continue;
    }
    j = i;
    while (j < n && isSpace(cps[j])) ++j;
    // In "a  a" the blanks span i = 1 to j = 3; j drops to 2, so one blank is emitted and the next
    // round yields " a". The length test keeps a lone newline before a word from producing an
    // empty piece and stalling the loop.
    if (j < n && j - i > 1) --j;  // leave the last blank to the word that follows
    emit(i, j);
    i = j;
  }
  return pieces;
}

}  // namespace

// Well-formed input comes back unchanged.
std::string repairUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto n = static_cast<int32_t>(bytes.size());
  int32_t i = 0;
  while (i < n) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    appendUtf8(out, c < 0 ? char32_t(0xFFFD) : char32_t(c));
  }
  return out;
}

std::shared_ptr<BpeTokenizer> BpeTokenizer::load(const std::filesystem::path& folder) {
  const auto file = folder / "tokenizer.json";
  // Binary mode keeps the bytes as stored, without newline translation on platforms that do it.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw TokenizerError("Cannot read " + file.string());
  std::stringstream buffer;
  buffer << in.rdbuf();
  return fromJson(buffer.str());
}

std::shared_ptr<BpeTokenizer> BpeTokenizer::fromJson(std::string_view text) {
  const auto parsed = quillory::json::parse(text);
  if (!parsed || !parsed->is_object()) throw TokenizerError("tokenizer.json is not a JSON object");
  const auto& root = *parsed;
  const auto model = root.find("model");
  if (model == root.end() || !model->is_object()) throw TokenizerError("tokenizer.json has no model");
  if (model->value("type", std::string("BPE")) != "BPE") throw TokenizerError("tokenizer.json is not a BPE model");
  const auto vocab = model->find("vocab");
  if (vocab == model->end() || !vocab->is_object()) throw TokenizerError("tokenizer.json has no vocabulary");
  // The constructor is private, so make_shared cannot reach it. A throw further down discards the
  // half-filled object before any caller sees it.
  std::shared_ptr<BpeTokenizer> t(new BpeTokenizer());
  for (const auto& [token, id] : vocab->items()) {
    if (!id.is_number_integer()) throw TokenizerError("tokenizer.json: the id of \"" + token + "\" is not an integer");
    t->tokenToId_[token] = id.get<std::int64_t>();
    // If two tokens share an id, both still map to it, but the id maps back to the one visited
    // last.
    t->idToToken_[id.get<std::int64_t>()] = token;
  }
  // Merges are optional; without them each piece stays split into its byte symbols.
  if (auto merges = model->find("merges"); merges != model->end() && merges->is_array()) {
    int rank = 0;
    for (const auto& m : *merges) {
      std::string key;
      if (m.is_string()) {
        key = m.get<std::string>();
      } else if (m.is_array() && m.size() == 2 && m[0].is_string() && m[1].is_string()) {
        key = m[0].get<std::string>() + " " + m[1].get<std::string>();
      } else {
        throw TokenizerError("tokenizer.json: a merge is neither a text nor a pair");
      }
      // The position in the list is the rank, and lower merges first. emplace keeps the first rank
      // of a repeated pair: "a b" followed by ["a", "b"] stays at 0, though the counter still
      // advances.
      t->mergeRanks_.emplace(key, rank++);
    }
  }
  if (auto added = root.find("added_tokens"); added != root.end() && added->is_array()) {
    for (const auto& a : *added) {
      if (!a.is_object() || !a.contains("id") || !a.contains("content") || !a["id"].is_number_integer() ||
          !a["content"].is_string()) {
        throw TokenizerError("tokenizer.json: an added token lacks its id or content");
      }
      const auto id = a["id"].get<std::int64_t>();
      const auto content = a["content"].get<std::string>();
      // An empty content would match in encode without advancing i, and the scan would never end.
      if (content.empty()) continue;
      t->addedByFirstByte_[content[0]].emplace_back(content, id);
      t->addedById_[id] = content;
      // Added tokens come after the vocabulary on purpose of order: their assignments replace an
      // earlier entry with the same text or id.
      t->tokenToId_[content] = id;
      t->idToToken_[id] = content;
    }
    for (auto& [first, list] : t->addedByFirstByte_) {
      // encode takes the first candidate that matches, so longest first keeps a short token from
      // hiding a longer one that begins with it. Equal lengths keep their file order.
      std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    }
  }
  return t;
}

// Encodes one preSplit piece: spell it as byte symbols, merge the best-ranked pair until none is
// left, then look up the ids.
std::vector<std::int64_t> BpeTokenizer::encodePiece(const std::string& piece) const {
  {
    // The lock covers just the lookup, so merging runs in parallel. Two threads may work out the
    // same piece, but they reach the same ids.
    std::lock_guard lock(cacheMutex_);
    if (auto it = cache_.find(piece); it != cache_.end()) return it->second;
  }
  std::vector<std::string> symbols;
  for (unsigned char byte : piece) {
    std::string s;
    appendUtf8(s, byteToUnicode()[byte]);
    symbols.push_back(s);
  }
  while (symbols.size() > 1) {
    int bestRank = INT_MAX;
    std::size_t best = 0;
    for (std::size_t i = 0; i + 1 < symbols.size(); ++i) {
      // The blank is an unambiguous separator because a space byte is spelled "Ġ" within symbols.
      auto it = mergeRanks_.find(symbols[i] + " " + symbols[i + 1]);
      // The strict comparison keeps the leftmost place of the best pair. Every round that finds
      // one shortens the list, so the loop ends.
      if (it != mergeRanks_.end() && it->second < bestRank) {
        bestRank = it->second;
        best = i;
      }
    }
    if (bestRank == INT_MAX) break;
    const std::string left = symbols[best], right = symbols[best + 1];
    std::vector<std::string> merged;
    for (std::size_t i = 0; i < symbols.size();) {
      // All occurrences of the pair merge in one pass, left to right without overlap: "a", "a",
      // "a" with the merge "a a" becomes "aa", "a".
      if (i + 1 < symbols.size() && symbols[i] == left && symbols[i + 1] == right) {
        merged.push_back(left + right);
        i += 2;
      } else {
        merged.push_back(symbols[i++]);
      }
    }
    symbols.swap(merged);
  }
  std::vector<std::int64_t> ids;
  for (const auto& s : symbols) {
    if (auto it = tokenToId_.find(s); it != tokenToId_.end()) {
      ids.push_back(it->second);
      continue;
    }
    // A symbol the vocabulary lacks falls back to its single bytes.
    for (char32_t c : codePoints(s)) {
      std::string one;
      appendUtf8(one, c);
      // A byte that has no token of its own adds no id.
      if (auto it = tokenToId_.find(one); it != tokenToId_.end()) ids.push_back(it->second);
    }
  }
  std::lock_guard lock(cacheMutex_);
  // The cache is emptied as a whole rather than by age, which bounds it at 50001 pieces.
  if (cache_.size() > 50000) cache_.clear();
  cache_.emplace(piece, ids);
  return ids;
}

std::vector<std::int64_t> BpeTokenizer::encode(std::string_view text) const {
  std::vector<std::int64_t> ids;
  std::size_t start = 0, i = 0;
  auto encodePlain = [&](std::string_view plain) {
    for (const auto& piece : preSplit(plain)) {
      const auto pieceIds = encodePiece(piece);
      ids.insert(ids.end(), pieceIds.begin(), pieceIds.end());
    }
  };
  while (i < text.size()) {
    const std::pair<std::string, std::int64_t>* match = nullptr;
    // Added tokens are searched at each byte offset before any pre-splitting, so they win over
    // ordinary merges.
    if (auto candidates = addedByFirstByte_.find(text[i]); candidates != addedByFirstByte_.end()) {
      for (const auto& added : candidates->second) {
        // substr clamps at the end of the text, so a token cut off there compares unequal instead
        // of reading past it.
        if (text.substr(i, added.first.size()) == added.first) {
          match = &added;
          break;
        }
      }
    }
    if (!match) {
      ++i;
      continue;
    }
    // With nothing before the token this is an empty view and adds no ids: "<|en|>" alone encodes
    // to its single id.
    encodePlain(text.substr(start, i - start));
    ids.push_back(match->second);
    i += match->first.size();
    start = i;
  }
  encodePlain(text.substr(start));
  return ids;
}

// A character may be spread over several tokens, so bytes are repaired only at an added token or
// at the end. Repairing per token would turn each half into U+FFFD.
std::string BpeTokenizer::decode(const std::vector<std::int64_t>& tokens) const {
  std::string out;
  std::string bytes;
  for (std::int64_t id : tokens) {
    if (auto added = addedById_.find(id); added != addedById_.end()) {
      out += repairUtf8(bytes);
      bytes.clear();
      // The text of an added token is literal and bypasses the byte alphabet.
      out += added->second;
      continue;
    }
    auto it = idToToken_.find(id);
    // Unknown ids are skipped without an error.
    if (it == idToToken_.end()) continue;
    for (char32_t c : codePoints(it->second)) {
      auto b = unicodeToByte().find(c);
      if (b != unicodeToByte().end()) {
        bytes.push_back(static_cast<char>(b->second));
      } else {
        // A code point outside the byte alphabet is kept as its own UTF-8.
        appendUtf8(bytes, c);
      }
    }
  }
  out += repairUtf8(bytes);
  return out;
}

std::optional<std::int64_t> BpeTokenizer::tokenToId(const std::string& token) const {
  auto it = tokenToId_.find(token);
  if (it == tokenToId_.end()) return std::nullopt;
  return it->second;
}

// Returns the stored spelling, not decoded text: the token for " hello" reads "Ġhello". tokenToId
// expects the same spelling.
std::optional<std::string> BpeTokenizer::idToToken(std::int64_t id) const {
  auto it = idToToken_.find(id);
  if (it == idToToken_.end()) return std::nullopt;
  return it->second;
}

}  // namespace murmel
