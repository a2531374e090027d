/*
 * Parses a text table of characters and their bopomofo readings into numbered lists. Each distinct
 * reading gets a label and each character an index, both being positions in lists sorted by bytes,
 * so these numbers depend on the file's contents but not on its line order. parse first gathers
 * the lines, then numbers the labels, then turns each character's readings into label numbers,
 * which the lookups by label rely on.
 */
#include "speech/tts/frontend/mandarin/MandarinPolyphoneCatalog.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"

namespace sonwick {

namespace {

bool isCatalogSpace(char32_t c) { return c == U'\t' || quillory::text::isSpaceSeparator(c); }

// Code-point order, which for valid UTF-8 is byte order.
bool scalarLess(const std::string& a, const std::string& b) { return a < b; }

}  // namespace

MandarinPolyphoneCatalog::LoadError::LoadError(const std::string& message)
    : std::runtime_error("POLYPHONIC_CHARS.txt parse error: " + message), message_(message) {}

MandarinPolyphoneCatalog MandarinPolyphoneCatalog::parse(std::string_view text) {
  std::vector<std::string> order;  // characters by first appearance
  std::unordered_map<std::string, std::vector<std::string>> readings;
  std::set<std::string> labelSet;
  std::size_t lineStart = 0;
  // With <= the position text.size() still yields a last empty line, which is skipped, and
  // lineStart then passes the end. A CR LF pair likewise yields an empty line between its two
  // bytes.
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string line = quillory::text::trimmedWhere(text.substr(lineStart, lineEnd - lineStart), isCatalogSpace);
    lineStart = lineEnd + 1;
    if (line.empty() || line[0] == '#') continue;
    const auto scalars = quillory::text::scalarsWithOffsets(line);
    // Only an ASCII space or tab separates the columns. Both are one byte long, hence the + 1
    // below; further spaces are trimmed.
    const auto separator = std::find_if(scalars.begin(), scalars.end(), [](const auto& s) { return s.scalar == U' ' || s.scalar == U'\t'; });
    if (separator == scalars.end()) throw LoadError("expected '<hanzi><sep><bopomofo>', got '" + line + "'");
    const std::string column1 = line.substr(0, separator->offset);
    if (quillory::text::graphemeCount(column1, 2) != 1) {
      throw LoadError("expected single hanzi in column 1, got '" + column1 + "'");
    }
    const std::string reading = quillory::text::trimmedWhere(std::string_view(line).substr(separator->offset + 1), isCatalogSpace);
    if (reading.empty()) throw LoadError("empty bopomofo for '" + column1 + "'");
    auto [entry, isNew] = readings.try_emplace(column1);
    if (isNew) order.push_back(column1);
    entry->second.push_back(reading);
    labelSet.insert(reading);
  }
  MandarinPolyphoneCatalog catalog;
  catalog.labels.assign(labelSet.begin(), labelSet.end());
  // Labels are positions, so a new reading shifts those sorted after it: with ㄅ and ㄇ at 0 and 1,
  // adding ㄆ moves ㄇ to 2.
  std::sort(catalog.labels.begin(), catalog.labels.end(), scalarLess);
  std::unordered_map<std::string, int> labelIndex;
  for (std::size_t i = 0; i < catalog.labels.size(); ++i) labelIndex[catalog.labels[i]] = static_cast<int>(i);
  for (const auto& character : order) {
    auto& candidates = catalog.candidatesByChar[character];
    // Candidates keep the order of the file, and a repeated line adds nothing. A character is in
    // the list only if it had a reading, so its candidates are never empty.
    for (const auto& reading : readings[character]) {
      const int index = labelIndex[reading];
      if (std::find(candidates.begin(), candidates.end(), index) == candidates.end()) candidates.push_back(index);
    }
  }
  catalog.chars = order;
  std::sort(catalog.chars.begin(), catalog.chars.end(), scalarLess);
  for (std::size_t i = 0; i < catalog.chars.size(); ++i) catalog.charIndex[catalog.chars[i]] = static_cast<int>(i);
  return catalog;
}

MandarinPolyphoneCatalog MandarinPolyphoneCatalog::load(const std::filesystem::path& file) {
  std::error_code error;
  const auto text = quillory::files::readFile(file, error);
  if (!text) throw std::system_error(error, "cannot read " + file.string());
  if (!quillory::text::isValidUtf8(*text)) {
    // Bad encoding is reported as a system error before parsing starts; LoadError is kept for
    // malformed lines.
    throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence), file.string() + " is not UTF-8");
  }
  return parse(*text);
}

// The result points into the catalog, so it must not be used after the catalog is gone; nullptr
// means the character has no entry.
const std::vector<int>* MandarinPolyphoneCatalog::candidates(const std::string& character) const {
  const auto found = candidatesByChar.find(character);
  return found == candidatesByChar.end() ? nullptr : &found->second;
}

std::optional<std::string> MandarinPolyphoneCatalog::bopomofo(int label) const {
  // The negative test comes first, since the cast would turn -1 into a huge index.
  if (label < 0 || static_cast<std::size_t>(label) >= labels.size()) return std::nullopt;
  return labels[static_cast<std::size_t>(label)];
}

std::optional<std::string> MandarinPolyphoneCatalog::bopomofoDigitForm(int label) const {
  auto reading = bopomofo(label);
  if (reading) reading = toneDigitForm(*reading);
  return reading;
}

std::string MandarinPolyphoneCatalog::toneDigitForm(std::string_view reading) {
  if (reading.empty()) return std::string(reading);
  const char last = reading.back();
  if (last >= '1' && last <= '5') return std::string(reading);
  static const std::map<std::string_view, char> marks = {{"ˊ", '2'}, {"ˇ", '3'}, {"ˋ", '4'}, {"˙", '5'}};
  // A mark takes two bytes in UTF-8, so its own size is cut off: ㄒㄩㄝˊ becomes ㄒㄩㄝ2. A reading
  // without a mark is tone 1: ㄓㄨㄥ becomes ㄓㄨㄥ1.
  for (const auto& [mark, digit] : marks) {
    if (reading.ends_with(mark)) return std::string(reading.substr(0, reading.size() - mark.size())) + digit;
  }
  return std::string(reading) + '1';
}

}  // namespace sonwick
