/*
 * Builds the symbol table on first use and turns phoneme text into ids by looking up each grapheme
 * in it. An id is a position in the table: the pad is 0, punctuation 1 to 16, Latin letters 17 to
 * 68 and IPA 69 to 176, so inserting or moving a symbol shifts the ids after it. Table entries and
 * input go through the same splitting and NFC step, which is what lets them match.
 */
#include "speech/tts/styletts2/StyleTTS2TextCleaner.h"

#include "platform/text/Unicode.h"

namespace sonwick::StyleTTS2TextCleaner {
namespace {

namespace text = quillory::text;

constexpr std::string_view kPunctuation = ";:,.!?\u00A1\u00BF\u2014\u2026\"\u00AB\u00BB\u201C\u201D ";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Near the end, U+0329 joins the apostrophe before it into one grapheme, id 174, and the second
// apostrophe stands alone as 175.
constexpr std::string_view kIpaLetters =
    "\u0251\u0250\u0252\u00E6\u0253\u0299\u03B2\u0254\u0255\u00E7\u0257\u0256\u00F0\u02A4\u0259\u0258\u025A\u025B"
    "\u025C\u025D\u025E\u025F\u0284\u0261\u0260\u0262\u029B\u0266\u0267\u0127\u0265\u029C\u0268\u026A\u029D\u026D"
    "\u026C\u026B\u026E\u029F\u0271\u026F\u0270\u014B\u0273\u0272\u0274\u00F8\u0275\u0278\u03B8\u0153\u0276\u0298"
    "\u0279\u027A\u027E\u027B\u0280\u0281\u027D\u0282\u0283\u0288\u02A7\u0289\u028A\u028B\u2C71\u028C\u0263\u0264"
    "\u028D\u03C7\u028E\u028F\u0291\u0290\u0292\u0294\u02A1\u0295\u02A2\u01C0\u01C1\u01C2\u01C3\u02C8\u02CC\u02D0"
    "\u02D1\u02BC\u02B4\u02B0\u02B1\u02B2\u02B7\u02E0\u02E4\u02DE\u2193\u2191\u2192\u2197\u2198'\u0329'\u1D7B";

struct Tables {
  std::vector<std::string> symbols;
  std::unordered_map<std::string, std::int32_t> dictionary;
};

const Tables& tables() {
  static const Tables instance = [] {
    Tables t;
    t.symbols.emplace_back(padSymbol);
    for (const auto part : {kPunctuation, kLetters, kIpaLetters}) {
      for (auto& symbol : text::graphemes(part)) t.symbols.push_back(text::nfc(symbol));
    }
    // For a repeated symbol the later position would win, leaving the dictionary smaller than the
    // list.
    for (std::size_t i = 0; i < t.symbols.size(); ++i) t.dictionary[t.symbols[i]] = static_cast<std::int32_t>(i);
    return t;
  }();
  return instance;
}

}  // namespace

const std::vector<std::string>& symbols() { return tables().symbols; }
const std::unordered_map<std::string, std::int32_t>& dictionary() { return tables().dictionary; }
std::size_t vocabularySize() { return tables().symbols.size(); }

std::vector<std::int32_t> encode(std::string_view input, bool prependPad) {
  const auto& map = dictionary();
  std::vector<std::int32_t> ids;
  // Each grapheme takes at least one byte, so the byte count is room enough for the ids.
  ids.reserve(input.size() + (prependPad ? 1 : 0));
  if (prependPad) ids.push_back(0);
  for (const auto& character : text::graphemes(input)) {
    const auto found = map.find(text::nfc(character));
    if (found != map.end()) ids.push_back(found->second);
  }
  return ids;
}

}  // namespace sonwick::StyleTTS2TextCleaner
