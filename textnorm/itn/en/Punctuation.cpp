/*
 * Looks a whole phrase up in a fixed table of spoken names and returns the mark written for it, or
 * nothing when the phrase is not there.
 */
#include "textnorm/itn/en/Punctuation.h"

#include "platform/text/Unicode.h"

#include <utility>

namespace textnorm::itn::en::punctuation {

std::optional<std::string> parse(std::string_view text) {
  // Names must be in lower case with single blanks, since the key is lower-cased and trimmed at
  // its ends but its inner blanks stay as they are.
  static constexpr std::pair<std::string_view, std::string_view> kPunctuation[] = {
      {"exclamation point", "!"}, {"exclamation mark", "!"},  {"question mark", "?"},    {"open parenthesis", "("},
      {"close parenthesis", ")"}, {"left parenthesis", "("},  {"right parenthesis", ")"}, {"open bracket", "["},
      {"close bracket", "]"},     {"left bracket", "["},      {"right bracket", "]"},    {"open brace", "{"},
      {"close brace", "}"},       {"left brace", "{"},        {"right brace", "}"},      {"double quote", "\""},
      {"single quote", "'"},      {"forward slash", "/"},     {"back slash", "\\"},      {"period", "."},
      {"dot", "."},               {"comma", ","},             {"colon", ":"},            {"semicolon", ";"},
      {"hyphen", "-"},            {"dash", "-"},              {"ellipsis", "..."},       {"dot dot dot", "..."},     {"ampersand", "&"},
      {"asterisk", "*"},          {"at sign", "@"},           {"hash", "#"},             {"percent", "%"},
      {"plus", "+"},              {"equals", "="},            {"tilde", "~"},            {"underscore", "_"},
      {"pipe", "|"},              {"slash", "/"},
  };
  const std::string key = quillory::text::toLower(quillory::text::trimmed(text));
  for (const auto& [spoken, written] : kPunctuation) {
    // Equality with the whole key keeps "dot" from catching "dot dot dot", so the order of the
    // rows does not matter as long as no name is listed twice.
    if (key == spoken) return std::string(written);
  }
  return std::nullopt;
}

}  // namespace textnorm::itn::en::punctuation
