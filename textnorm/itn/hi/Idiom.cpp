#include "textnorm/itn/hi/Idiom.h"

#include "textnorm/itn/hi/Cardinal.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace textnorm::itn::hi::idiom {
namespace {

// A word as a saying's word is compared: without the brackets and quote marks it opens with and
// the marks it ends in.
std::string_view bare(std::string_view word) { return without_trailing_marks(word.substr(leading_marks(word).size())); }

// The sayings, each from its number word on as far as it is told apart from a count of the
// same noun ("चार दिन" is four days; "चार दिन की चाँदनी" a short-lived joy). Both spellings
// of a nasal vowel are listed where writers use both.
const std::vector<Words>& sayings() {
  static const std::vector<Words> table = [] {
    constexpr std::string_view kSayings[] = {
        "चार चाँद",          "चार चांद",          "सात समुंदर",       "सात समंदर",         "सात समुद्र",
        "सात फेरे",          "चार धाम",           "दो टूक",            "एक पंथ दो काज",    "एक अनार सौ बीमार",
        "सौ सुनार की",       "सौ बात की एक बात", "दो नावों पर",      "दो नाव पर",         "तीन में न तेरह में",
        "नौ सौ चूहे",        "दो और दो पाँच",    "दो और दो पांच",    "एक तीर से दो",      "एक म्यान में दो",
        "एक हाथ से ताली",   "एक ही थैली",        "एक से भले दो",     "चार दिन की चाँदनी", "चार दिन की चांदनी",
        "छत्तीस का आंकड\u093Cा", "छत्तीस का आँकड\u093Cा", "उन्नीस बीस का", "तीन तेरह",
        "लाख टके की",        "लाख टके का",        "सौ टके की बात",    "सौ टके सच",         "सोलह आने सच",
        "सोलह आने सही",     "दो कौड\u093Cी का", "दो कौड\u093Cी की", "दो कौड\u093Cी के", "नौ दिन चले अढ\u093Cाई",
        "सौ सुनार की एक लोहार की", "नौ नकद न तेरह उधार", "एक चुप सौ सुख",     "तीन लोक से मथुरा",  "एक ही सिक्के के दो पहलू",
        "नौ की लकड\u093Cी नब्बे", "सातवें आसमान",       "ढाई दिन की बादशाहत", "ढाई आखर",          "सोलह श्रृंगार",
        "सोलह शृंगार",       "एक से बढ\u093Cकर एक", "एक न एक",          "तीन तिगाड\u093Cा", "एक तो करेला",
        "दो पाटों के बीच",  "एक बार की बात",    "एक बार फिर",      "एक नंबर का",        "एक नंबर की",
        "एक नंबर के",        "सात जन्मों",        "सात जनम",          "दो दिन की चाँदनी", "दो दिन की चांदनी",
        "लाख कोशिश",        "लाख कोशिशें",       "लाख कोशिशों",      "सौ टका सच",         "सौ टका सही",
        "चार लोग क्या",     "चार लोगों की बातें", "सौ की सीधी बात",   "हज़ार बार",          "हजार बार",
        "सौ बार कहा",
    };
    std::vector<Words> out;
    for (const auto saying : kSayings) out.push_back(split_words(saying));
    return out;
  }();
  return table;
}

// The words after which "एक" is no count but part of a fixed phrase: none of them is a noun a
// count counts ("एक साथ" together, "एक दूसरे" each other, "एक तरफ़" on one side, "एक तरह से" in a
// way, "एक तरह का" a kind of, "एक जैसा" alike, "एक दम" at once, "एक जुट" united).
const std::vector<Words>& afterOne() {
  static const std::vector<Words> table = [] {
    constexpr std::string_view kPhrases[] = {
        "साथ", "दूसरे", "दूसरा", "दूसरी", "दूसरों", "तरफ\u093C", "तरफ", "ओर",  "तरह से", "तरह का", "तरह की", "तरह के",
        "जैसा", "जैसे",  "जैसी",  "सा",    "सी",     "समान",       "दम",  "जुट",
    };
    std::vector<Words> out;
    for (const auto phrase : kPhrases) out.push_back(split_words(phrase));
    return out;
  }();
  return table;
}

// Whether "एक" at `start` is "one of many" after the plural of a scale word and "में" ("लाखों में
// एक", "हज़ारों में एक", "करोड़ों में एक"): one in a million, no count.
bool oneOfMany(const Words& words, Words::const_iterator start) {
  static constexpr std::string_view kPlural = "ों";
  if (start - words.begin() < 2 || *std::prev(start) != "में") return false;
  const std::string_view many = *std::prev(start, 2);
  return many.size() > kPlural.size() && many.substr(many.size() - kPlural.size()) == kPlural &&
         cardinal::scale_value(many.substr(0, many.size() - kPlural.size())).has_value();
}

// How many words from `start` on make a phrase of "एक" that counts nothing: its words side by
// side, a mark only after the last. After a scale word "एक" closes a count ("सौ एक").
std::size_t phraseOfOne(const Words& words, Words::const_iterator start) {
  if (bare(*start) == "एक" && oneOfMany(words, start)) return 1;
  // "हर एक" (everyone), "कोई एक" and "किसी एक" (any one) name a person or a thing, no count; before a
  // scale word "कोई" guesses the count ("कोई एक सौ लोग", about a hundred).
  if (bare(*start) == "एक" && start != words.begin() &&
      (*std::prev(start) == "हर" || *std::prev(start) == "कोई" || *std::prev(start) == "किसी") &&
      (std::next(start) == words.end() || !cardinal::scale_value(bare(*std::next(start))))) {
    return 1;
  }
  if (start->substr(leading_marks(*start).size()) != "एक") return 0;  // no mark after it
  if (start != words.begin() && cardinal::scale_value(bare(*std::prev(start)))) return 0;
  for (const auto& phrase : afterOne()) {
    auto word = std::next(start);
    auto part = phrase.begin();
    for (; part != phrase.end() && word != words.end(); ++part, ++word) {
      const bool last = std::next(part) == phrase.end();
      if ((last ? bare(*word) : *word) != *part) break;
    }
    if (part == phrase.end()) return phrase.size() + 1;
  }
  return 0;
}

}  // namespace

std::size_t length_at(const Words& words, std::size_t at) {
  const auto start = words.begin() + static_cast<std::ptrdiff_t>(at);
  if (const std::size_t phrase = phraseOfOne(words, start)) return phrase;
  // A saying's first number word is no part of a count said before it ("एक सौ सुनार की" counts).
  if (start != words.begin() && cardinal::is_numberish(*std::prev(start))) return 0;
  std::size_t longest = 0;
  for (const auto& saying : sayings()) {
    // Between its words a saying may be parted by marks, at a word's end or alone ("सौ सुनार
    // की, एक लोहार की", "एक अनार — सौ बीमार").
    auto word = start;
    std::size_t said = 0;  // the saying's words found
    for (const std::string_view part : saying) {
      if (word != start) word = std::find_if(word, words.end(), [](std::string_view w) { return !is_mark_word(w); });
      if (word == words.end() || bare(*word) != part) break;
      ++word;
      ++said;
    }
    if (said == saying.size()) longest = std::max(longest, static_cast<std::size_t>(word - start));
  }
  return longest;
}

}  // namespace textnorm::itn::hi::idiom
