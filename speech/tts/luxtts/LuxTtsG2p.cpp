/*
 * Loads the pronunciation data and looks words up in it. A constructor finds a folder with both
 * resources and hands them to load, which inflates and splits the lexicon first and then passes
 * its rows, with the auxiliary JSON, to the private constructor, where parseAux fills the
 * remaining tables. After that, lookups only read the tables. Bad content is mostly reported as
 * tokenizerFailed, but an unreadable file raises std::system_error and invalid JSON raises
 * DecodeError, so a caller that catches LuxTtsError alone does not see those two.
 */
#include "speech/tts/luxtts/LuxTtsG2p.h"

#include <zlib.h>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/tts/luxtts/LuxTtsError.h"
#include "speech/tts/luxtts/LuxTtsText.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using quillory::json::Json;

std::string readWhole(const fs::path& path) {
  std::error_code error;
  auto bytes = quillory::files::readFile(path, error);
  if (!bytes) throw std::system_error(error, "cannot read " + path.string());
  return std::move(*bytes);
}

// The bytes of a raw DEFLATE stream (no zlib header, no checksum).
std::string inflateRaw(std::string_view compressed) {
  z_stream stream{};
  // Negative window bits tell zlib to expect raw DEFLATE without header or trailer; 15 allows the
  // full 32 KiB window.
  if (inflateInit2(&stream, -15) != Z_OK) throw std::runtime_error("inflateInit2 failed");
  std::string out;
  // zlib's next_in is not const by default, but inflate only reads through it, so the cast does
  // not lead to a write.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  char buffer[1 << 16];
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    // Input that ends early cannot loop forever: once inflate can make no progress it returns
    // Z_BUF_ERROR, which lands here, as does a stream that asks for a preset dictionary.
    if (status != Z_OK && status != Z_STREAM_END) {
      const std::string reason = stream.msg ? stream.msg : (status == Z_BUF_ERROR ? "truncated stream" : zError(status));
      inflateEnd(&stream);
      throw std::runtime_error(reason);
    }
    // avail_out is the unused part of the buffer, so the difference is what this pass produced. If
    // 1,000 bytes are left free, 64,536 of the 65,536 are appended.
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  return out;
}

// A column that is missing at the end of a line and one that is present but empty both mean "no
// variant".
std::optional<std::string> column(const std::vector<std::string_view>& columns, std::size_t index) {
  if (index >= columns.size() || columns[index].empty()) return std::nullopt;
  return std::string(columns[index]);
}

// A value of another type is treated as absent instead of failing the load.
std::optional<std::string> member(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Takes a plain function pointer, so the named checks and captureless lambdas can be nested. An
// empty object passes.
bool isObjectOf(const Json& value, bool (*element)(const Json&)) {
  if (!value.is_object()) return false;
  for (const auto& [name, item] : value.items()) {
    if (!element(item)) return false;
  }
  return true;
}
bool isString(const Json& value) { return value.is_string(); }
bool isStringObject(const Json& value) { return isObjectOf(value, isString); }
bool isStringArray(const Json& value) {
  if (!value.is_array()) return false;
  for (const auto& item : value) {
    if (!item.is_string()) return false;
  }
  return true;
}
bool isObject(const Json& value) { return value.is_object(); }

LuxTtsG2p::StringSet stringSet(const Json& flagSets, const char* name) {
  LuxTtsG2p::StringSet set;
  if (const auto found = flagSets.find(name); found != flagSets.end()) {
    // The get relies on parseAux having checked that every flag set is an array of strings. An
    // unknown set name gives an empty set.
    for (const auto& item : *found) set.insert(item.get<std::string>());
  }
  return set;
}

bool hasResources(const fs::path& folder) {
  std::error_code error;
  // The error_code overloads make an inaccessible path count as missing instead of throwing.
  return fs::exists(folder / LuxTtsG2p::lexiconFileName, error) && fs::exists(folder / LuxTtsG2p::auxFileName, error);
}

}  // namespace

std::vector<fs::path> LuxTtsG2p::resourceDirectories() { return {LUXTTS_INSTALLED_DATA, LUXTTS_BUILD_DATA}; }

LuxTtsG2p::LuxTtsG2p() {
  for (const auto& folder : resourceDirectories()) {
    // A folder with just one of the two files is passed over. Once a folder qualifies, a failure
    // while loading it goes to the caller, and later folders are not tried.
    if (hasResources(folder)) {
      *this = load(folder / lexiconFileName, folder / auxFileName);
      return;
    }
  }
  throw LuxTtsError::tokenizerFailed("bundled G2P resources missing");
}

LuxTtsG2p::LuxTtsG2p(const fs::path& directory) {
  if (!hasResources(directory)) throw LuxTtsError::tokenizerFailed("bundled G2P resources missing");
  *this = load(directory / lexiconFileName, directory / auxFileName);
}

LuxTtsG2p::LuxTtsG2p(std::unordered_map<std::string, Row> entries, std::string_view auxJson)
    : entries_(std::move(entries)) {
  parseAux(auxJson);
}

LuxTtsG2p LuxTtsG2p::load(const fs::path& lexicon, const fs::path& aux) {
  auto entries = parseLexicon(readWhole(lexicon));
  // The file's bytes are a temporary that lives until the constructor returns. That suffices
  // because parseAux copies every string it keeps.
  return LuxTtsG2p(std::move(entries), readWhole(aux));
}

LuxTtsG2p LuxTtsG2p::fromData(std::string_view compressedLexicon, std::string_view auxJson) {
  return LuxTtsG2p(parseLexicon(compressedLexicon), auxJson);
}

std::unordered_map<std::string, LuxTtsG2p::Row> LuxTtsG2p::parseLexicon(std::string_view compressed) {
  std::string text;
  try {
    text = inflateRaw(compressed);
  } catch (const std::exception& error) {
    throw LuxTtsError::tokenizerFailed(std::string("cannot decompress lexicon: ") + error.what());
  }
  if (!quillory::text::isValidUtf8(text)) throw LuxTtsError::tokenizerFailed("lexicon is not UTF-8");
  std::unordered_map<std::string, Row> entries;
  entries.reserve(140000);
  std::vector<std::string_view> columns;
  // The columns are views into text, so they must be copied into the row before this function
  // ends; the vector is reused to save an allocation per line.
  LuxTtsText::forEachLine(text, [&](std::string_view line) {
    columns.clear();
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      columns.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      // Splitting stops at eight columns, and anything after the eighth is ignored. A line "a,
      // tab, b, tab, tab, c" gives a, b, an empty column and c.
      if (tab == std::string_view::npos || columns.size() == 8) break;
      start = tab + 1;
    }
    // A line without a tab has no pronunciation and is skipped silently.
    if (columns.size() < 2) return;
    // Filled by position: columns 1 to 7 must follow the field order of Row, from mid to rvar.
    Row row{std::string(columns[1]), column(columns, 2), column(columns, 3), column(columns, 4),
            column(columns, 5),      column(columns, 6), column(columns, 7)};
    // When a word is listed twice, the later line wins.
    entries.insert_or_assign(std::string(columns[0]), std::move(row));
  });
  return entries;
}

void LuxTtsG2p::parseAux(std::string_view text) {
  const auto parsed = quillory::json::parse(text);
  if (!parsed) throw quillory::json::DecodeError("the G2P aux file is not valid JSON");
  const Json& root = *parsed;
  // Returns a reference into the parsed document, which therefore has to outlive the four sections
  // taken below. All four are checked before the first table is filled.
  const auto shaped = [&](const char* name, bool (*check)(const Json&)) -> const Json& {
    if (!root.is_object()) throw LuxTtsError::tokenizerFailed("malformed G2P aux JSON");
    const auto found = root.find(name);
    if (found == root.end() || !check(*found)) throw LuxTtsError::tokenizerFailed("malformed G2P aux JSON");
    return *found;
  };
  const Json& phrases = shaped("phrases", [](const Json& v) { return isObjectOf(v, isObject); });
  const Json& homographs = shaped("homographs", [](const Json& v) { return isObjectOf(v, isStringObject); });
  const Json& flagSets = shaped("flag_sets", [](const Json& v) { return isObjectOf(v, isStringArray); });
  const Json& letters = shaped("letters", isStringObject);

  for (const auto& [key, value] : phrases.items()) {
    // Also positional, in the order of PhraseEntry; the JSON key "r" fills rvar.
    PhraseEntry entry{member(value, "mid"),   member(value, "midcap"), member(value, "final"),
                      member(value, "vowel"), member(value, "start"),  member(value, "startcap"),
                      member(value, "r"),     false,                   {}};
    if (const auto flags = value.find("flags"); flags != value.end() && isStringArray(*flags)) {
      for (const auto& flag : *flags) entry.atEndOnly = entry.atEndOnly || flag.get<std::string>() == "$atend";
    }
    // Splits the phrase at blanks and skips empty pieces. For "a  b" the pieces are "a", an empty
    // one at index 2 that is dropped, and "b"; start then becomes 5, past the size of 4, and the
    // loop ends.
    for (std::size_t start = 0; start <= key.size();) {
      const std::size_t space = std::min(key.find(' ', start), key.size());
      if (space > start) entry.flagWords.push_back(key.substr(start, space - start));
      start = space + 1;
    }
    // Tracks the word count of the longest phrase; it starts at 1, so it stays usable with no
    // phrases at all.
    maxPhraseLength_ = std::max(maxPhraseLength_, static_cast<int>(entry.flagWords.size()));
    phrases_.insert_or_assign(key, std::move(entry));
  }
  for (const auto& [word, readings] : homographs.items()) {
    auto& target = homographs_[word];
    for (const auto& [key, pronunciation] : readings.items()) target[key] = pronunciation.get<std::string>();
  }
  verbf_ = stringSet(flagSets, "verbf");
  verbsf_ = stringSet(flagSets, "verbsf");
  nounf_ = stringSet(flagSets, "nounf");
  pastf_ = stringSet(flagSets, "pastf");
  verbextend_ = stringSet(flagSets, "verbextend");
  pauseWords_ = stringSet(flagSets, "pause");
  pauseWords_.merge(stringSet(flagSets, "brk"));
  allcapsWords_ = stringSet(flagSets, "allcaps");
  // Has to follow the allcaps assignment above: a word in both sets ends up outside allcapsWords_.
  for (const auto& word : stringSet(flagSets, "abbrev")) allcapsWords_.erase(word);
  for (const auto& [letter, name] : letters.items()) letters_[letter] = name.get<std::string>();
}

const LuxTtsG2p::Row* LuxTtsG2p::lookupRow(std::string_view word) const {
  std::string key(word);
  // The typographic apostrophe takes three bytes in UTF-8 and its replacement one. Each round
  // removes one occurrence, so the loop ends.
  for (std::size_t at; (at = key.find("\u2019")) != std::string::npos;) key.replace(at, 3, "'");
  // The exact spelling goes first, so a capitalised entry wins over its lower-case twin. The
  // returned pointer refers into entries_ and is valid only while this object keeps its table.
  if (const auto found = entries_.find(key); found != entries_.end()) return &found->second;
  if (const auto found = entries_.find(quillory::text::toLower(key)); found != entries_.end()) return &found->second;
  return nullptr;
}

}  // namespace sonwick
