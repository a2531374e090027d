/*
 * Turns the text of a token table into a map from token to id, and phonemes into the ids a model
 * takes. The constructor reads the file, checks that it is UTF-8 and hands the bytes to parse,
 * which either returns a complete table or throws tokenizerFailed at the first bad line. Both
 * tokenIds overloads only look tokens up in that map, so an unknown token shortens the result
 * instead of failing.
 */
#include "speech/tts/luxtts/LuxTtsTokenizer.h"

#include <charconv>
#include <set>

#include "platform/files/AtomicFile.h"
#include "platform/text/Unicode.h"
#include "speech/runtime/AppLogger.h"
#include "speech/tts/luxtts/LuxTtsError.h"
#include "speech/tts/luxtts/LuxTtsText.h"

namespace sonwick {
namespace {

const AppLogger& logger() {
  static const AppLogger instance("LuxTtsTokenizer");
  return instance;
}

}  // namespace

LuxTtsTokenizer::LuxTtsTokenizer(const std::filesystem::path& tokensFile) {
  std::error_code error;
  const auto bytes = quillory::files::readFile(tokensFile, error);
  if (!bytes) throw LuxTtsError::tokenizerFailed("cannot read " + tokensFile.string() + ": " + error.message());
  if (!quillory::text::isValidUtf8(*bytes)) {
    throw LuxTtsError::tokenizerFailed("cannot read " + tokensFile.string() + ": the file is not UTF-8 text");
  }
  *this = parse(*bytes);
}

LuxTtsTokenizer LuxTtsTokenizer::parse(std::string_view text) {
  LuxTtsTokenizer tokenizer;
  LuxTtsText::forEachLine(text, [&](std::string_view line) {
    const std::size_t tab = line.find('\t');
    const std::string_view idText = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    const char* begin = idText.data();
    const char* end = begin + idText.size();
    // std::from_chars takes a minus but no plus, so one leading plus is stepped over: "+5" reads
    // as 5. In "+-1" the plus stays, and the parse fails on it.
    if (!idText.empty() && *begin == '+' && idText.size() > 1 && idText[1] != '-') ++begin;
    int id = 0;
    // The number must fill the rest of the line: "1.5" stops at the point and is refused, as is an
    // id too large for int.
    const auto parsed = std::from_chars(begin, end, id);
    // An empty id (no tab, or nothing after it) is no number either.
    if (parsed.ec != std::errc() || parsed.ptr != end) {
      throw LuxTtsError::tokenizerFailed("malformed tokens.txt line: " + std::string(line));
    }
    const std::string token(line.substr(0, tab));
    if (!tokenizer.tokenToId_.emplace(token, id).second) {
      throw LuxTtsError::tokenizerFailed("duplicate token: " + token);
    }
  });
  const auto pad = tokenizer.tokenToId_.find("_");
  if (pad == tokenizer.tokenToId_.end()) throw LuxTtsError::tokenizerFailed("tokens.txt has no pad token '_'");
  tokenizer.padId_ = pad->second;
  return tokenizer;
}

std::vector<int> LuxTtsTokenizer::tokenIds(std::string_view phonemes) const {
  std::vector<int> ids;
  // Ordered and free of repeats, so the warning lists each skipped scalar once, by code point.
  std::set<char32_t> missing;
  for (const char32_t scalar : quillory::text::scalars(phonemes)) {
    std::string one;
    quillory::text::appendUtf8(one, scalar);
    if (const auto found = tokenToId_.find(one); found != tokenToId_.end()) {
      ids.push_back(found->second);
    } else {
      missing.insert(scalar);
    }
  }
  if (!missing.empty()) {
    std::string listed;
    for (const char32_t scalar : missing) {
      if (!listed.empty()) listed += ' ';
      quillory::text::appendUtf8(listed, scalar);
    }
    logger().warning("Skipped OOV phoneme tokens: " + listed);
  }
  return ids;
}

std::vector<int> LuxTtsTokenizer::tokenIds(const std::vector<std::string>& tokens) const {
  std::vector<int> ids;
  for (const auto& token : tokens) {
    // Unlike the overload for strings, this one drops unknown tokens without a warning.
    if (const auto found = tokenToId_.find(token); found != tokenToId_.end()) ids.push_back(found->second);
  }
  return ids;
}

}  // namespace sonwick
