/*
 * Turns text chunks into the fixed-width id rows and masks the model takes. Each chunk is first
 * cleaned as UTF-8 by passing through the tables below in a set order, then closed with
 * punctuation and wrapped in language tags; `process` looks up the resulting scalars in the
 * indexer. `preprocessedLength` runs the same cleaning, so a length measured for chunking agrees
 * with what is later encoded. The indexer is the only state, and the code here only reads it.
 */
#include "speech/tts/supertonic3/Supertonic3UnicodeProcessor.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/tts/supertonic3/Supertonic3Constants.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"

namespace sonwick {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// Brackets, bars and solidi become spaces instead of vanishing, so the words around them stay
// apart: "and/or" gives "and or".
constexpr std::array<Pair, 17> kReplacements = {{
    {"\u2013", "-"}, {"\u2011", "-"}, {"\u2014", "-"}, {"_", " "},      {"\u201C", "\""}, {"\u201D", "\""},
    {"\u2018", "'"}, {"\u2019", "'"}, {"\u00B4", "'"}, {"`", "'"},      {"[", " "},       {"]", " "},
    {"|", " "},      {"/", " "},      {"#", " "},      {"\u2192", " "}, {"\u2190", " "},
}};
// Deleted with no space left behind, so "a\b" gives "ab".
constexpr std::array<std::string_view, 5> kRemoved = {"\u2665", "\u2606", "\u2661", "\u00A9", "\\"};
// The surplus spaces these bring in are collapsed later: "e.g., x" first becomes "for example,  x"
// with two spaces.
constexpr std::array<Pair, 3> kRewrites = {{{"@", " at "}, {"e.g.,", "for example, "}, {"i.e.,", "that is, "}}};
constexpr std::array<Pair, 7> kSpacing = {{{" ,", ","}, {" .", "."}, {" !", "!"}, {" ?", "?"}, {" ;", ";"},
                                           {" :", ":"}, {" '", "'"}}};
constexpr std::array<Pair, 3> kDuplicates = {{{"\"\"", "\""}, {"''", "'"}, {"``", "`"}}};

constexpr std::array<std::pair<char32_t, char32_t>, 8> kEmojiRanges = {{
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F700, 0x1F7FF}, {0x1F800, 0x1F9FF},
    {0x1FA00, 0x1FAFF}, {0x2600, 0x26FF},   {0x2700, 0x27BF},   {0x1F1E6, 0x1F1FF},
}};

constexpr std::u32string_view kEndPunctuation =
    U".!?;:,'\"\u201C\u201D\u2018\u2019)]}\u2026\u3002\u300D\u300F\u3011\u3009\u300B\u203A\u00BB";

// Makes one pass from left to right and does not rescan what it inserted, so a match formed by the
// replacement itself remains. `find` must not be empty, or the loop would never advance.
void replaceAll(std::string& text, std::string_view find, std::string_view with) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
    out.append(text, from, at - from);
    out.append(with);
    from = at + find.size();
  }
  // No match was found, so `text` stays as it is.
  if (from == 0) return;
  out.append(text, from);
  text = std::move(out);
}

bool isEmoji(char32_t c) {
  return std::any_of(kEmojiRanges.begin(), kEmojiRanges.end(),
                     [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// What "\s" of the pattern language matches: tab, line feed, form feed, carriage return and the
// separators (spaces, line and paragraph separators).
bool isPatternSpace(char32_t c) {
  return c == U'\t' || c == U'\n' || c == U'\f' || c == U'\r' || c == 0x2028 || c == 0x2029 ||
         quillory::text::isSpaceSeparator(c);
}

std::string withoutEmoji(std::string_view text) {
  std::string out;
  for (const char32_t c : quillory::text::scalars(text)) {
    if (!isEmoji(c)) quillory::text::appendUtf8(out, c);
  }
  return out;
}

std::string collapsedWhiteSpace(std::string_view text) {
  std::string out;
  bool inRun = false;
  for (const char32_t c : quillory::text::scalars(text)) {
    if (isPatternSpace(c)) {
      if (!inRun) out += ' ';
      inRun = true;
    } else {
      quillory::text::appendUtf8(out, c);
      inRun = false;
    }
  }
  return out;
}

// Looks at the last scalar, not the last byte, because marks such as U+3002 take several bytes in
// UTF-8.
bool endsWithPunctuation(std::string_view text) {
  const std::u32string all = quillory::text::scalars(text);
  return !all.empty() && kEndPunctuation.find(all.back()) != std::u32string_view::npos;
}

}  // namespace

std::vector<std::int64_t> Supertonic3UnicodeProcessor::readIndexer(const std::filesystem::path& file) {
  std::error_code error;
  const auto bytes = quillory::files::readFile(file, error);
  if (!bytes) throw Supertonic3Error::unicodeIndexerLoadFailed(file.string() + ": " + error.message());
  const auto json = quillory::json::parse(*bytes);
  if (!json) throw Supertonic3Error::unicodeIndexerLoadFailed("malformed JSON");
  if (!json->is_array()) throw Supertonic3Error::unicodeIndexerLoadFailed("expected a JSON array of integers");
  std::vector<std::int64_t> indexer;
  indexer.reserve(json->size());
  for (std::size_t i = 0; i < json->size(); ++i) {
    const auto& entry = (*json)[i];
    // An entry's position is the scalar value it stands for, so skipping a bad one would shift
    // every later id; the whole load fails instead.
    if (!entry.is_number_integer()) {
      throw Supertonic3Error::unicodeIndexerLoadFailed("entry " + std::to_string(i) + " is not an integer");
    }
    indexer.push_back(entry.get<std::int64_t>());
  }
  return indexer;
}

std::string Supertonic3UnicodeProcessor::preprocess(std::string_view text, std::string_view language) {
  // The replacements run before the decomposition, which would turn U+2011 into U+2010 and U+00B4
  // into a space and a combining acute, and again after it, for the compatibility forms that it
  // turns into members of the table (the full-width low line, brackets, solidus and so on).
  std::string out(text);
  for (const auto& [find, with] : kReplacements) replaceAll(out, find, with);
  out = withoutEmoji(quillory::text::nfkd(out));
  for (const auto& [find, with] : kReplacements) replaceAll(out, find, with);
  for (const auto removed : kRemoved) replaceAll(out, removed, "");
  for (const auto& [find, with] : kRewrites) replaceAll(out, find, with);
  for (const auto& [find, with] : kSpacing) replaceAll(out, find, with);
  // One pass only halves a run: four double quotes become two, then one. Each replacement shortens
  // the text, so the loop ends.
  for (const auto& [pair, single] : kDuplicates) {
    while (out.find(pair) != std::string::npos) replaceAll(out, pair, single);
  }
  // Must come before the punctuation test, since trailing white space would hide the final mark.
  out = quillory::text::trimmed(collapsedWhiteSpace(out));
  // Empty text gets no full stop, so a chunk of emoji alone yields bare tags, the length the
  // chunker compares against to drop it.
  if (!out.empty() && !endsWithPunctuation(out)) out += '.';
  std::string tagged;
  // The 5 counts "<", ">", "</" and ">"; with "en" the tags come to 2 * 2 + 5 = 9.
  tagged.reserve(out.size() + 2 * language.size() + 5);
  // Tags go on last because the replacements would turn the solidus of the closing tag into a
  // space.
  tagged.append("<").append(language).append(">").append(out).append("</").append(language).append(">");
  return tagged;
}

std::size_t Supertonic3UnicodeProcessor::preprocessedLength(std::string_view text, std::string_view language) {
  return quillory::text::scalars(preprocess(text, language)).size();
}

// `languages` must hold at least one entry per text, as it is indexed in step with `texts`. All
// texts are checked and preprocessed before any row is built.
Supertonic3ProcessedTexts Supertonic3UnicodeProcessor::process(const std::vector<std::string>& texts,
                                                               const std::vector<std::string>& languages) const {
  constexpr std::size_t width = Supertonic3Constants::textTFixed;
  std::vector<std::u32string> preprocessed;
  preprocessed.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!Supertonic3Constants::isAvailableLanguage(languages[i])) {
      throw Supertonic3Error::unsupportedLanguage(languages[i]);
    }
    preprocessed.push_back(quillory::text::scalars(preprocess(texts[i], languages[i])));
  }
  Supertonic3ProcessedTexts result;
  std::vector<std::size_t> lengths;
  for (const auto& scalars : preprocessed) {
    // A cut at the width also loses the closing tag, which stands at the end.
    const std::size_t length = std::min(scalars.size(), width);
    std::vector<std::int64_t> row(width, 0);
    for (std::size_t k = 0; k < length; ++k) {
      const auto value = static_cast<std::size_t>(scalars[k]);
      row[k] = value < indexer_.size() ? indexer_[value] : -1;
    }
    result.textIds.push_back(std::move(row));
    lengths.push_back(length);
  }
  // Uses the lengths after the cut, so the mask covers just the positions filled from the text;
  // this tells padding apart from an indexer id of 0.
  result.textMasks = lengthToMask(lengths, width);
  return result;
}

std::vector<std::vector<std::vector<float>>> Supertonic3UnicodeProcessor::lengthToMask(
    const std::vector<std::size_t>& lengths, std::size_t maxLength) {
  std::vector<std::vector<std::vector<float>>> masks;
  masks.reserve(lengths.size());
  for (const std::size_t length : lengths) {
    std::vector<float> row(maxLength, 0.0F);
    // The minimum keeps the fill inside the row when a length exceeds `maxLength`. Length 2 with
    // `maxLength` 4 gives 1, 1, 0, 0.
    std::fill_n(row.begin(), std::min(length, maxLength), 1.0F);
    masks.push_back({std::move(row)});
  }
  return masks;
}

}  // namespace sonwick
