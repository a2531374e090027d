#pragma once
// Fixed abbreviations ("Dr." -> "doctor", "e.g." -> "for example"), "No. 5" -> "number five",
// "St. Louis" -> "saint Louis", "St." before the next sentence -> "Street." and dotted capitals ("U.S.A." -> "USA", "J. K." -> "JK").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::tn::en::whitelist {

struct Entry {
  std::string_view written;
  std::string_view spoken;
  // The abbreviation normally ends a phrase ("etc.", "Ave.", "Inc."): before a blank and a
  // capitalised word its dot is also the sentence's full stop. A title ("Mr.", "Dr.") never is.
  bool endsPhrase = false;
};

// The fixed abbreviations, each written form once (case matters: "dr." is none).
const std::vector<Entry>& entries();
// Whether a reading that took in `written`'s dot gives the dot back as the sentence's stop before
// a capitalised word: a phrase-ending entry, or a half of the day ("p.m.").
bool ends_phrase(std::string_view written);
// A unit or a street kind written short ("min", "hrs", "Ave", "st"; not "Way"): a dot after it is
// its own, and also the sentence's full stop only before a blank and a capitalised word.
bool is_shortened(std::string_view word);
// A capital letter: A-Z, or from U+00C0 on a letter of the Uppercase property ("\xC3\x89loi").
bool is_capital(char32_t c);
bool begins_with_capital(std::string_view text);

// The words that open a sentence with their capital and name no saint (articles, pronouns and
// their possessives, demonstratives, conjunctions, "There", "Then"): after "St." such a word
// begins the next sentence, and the dot ends a street's name ("Main St. The house" -> "Main
// Street. The house"; "St. Louis" is "saint Louis").
const std::vector<std::string_view>& sentence_openers();

// The word of a label written short before a number ("p." of "p. 5", "pp.", "Nos.", "vol.",
// "Fig.", "\u00A7"): "page", "pages", "numbers", "volume", "figure", "section"; nothing for any
// other word. "No." is the whitelist's own.
std::optional<std::string_view> label_before_number(std::string_view written);

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::tn::en::whitelist
