/*
 * Decides whether one token of a text sits inside a listed English or French phrase, by comparing
 * its neighbours with two constant tables. The token is lowered, and in French also brought to a
 * base form, before the table of its language is searched. An entry holds when its word equals
 * that form and each neighbour it lists stands in place, in order and set off by a non-empty
 * separator. The first entry that holds settles the answer, so the order of the entries does not
 * matter.
 */
#include "textnorm/core/FixedPhrase.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/WordList.h"

#include <initializer_list>
#include <string>

namespace textnorm {
namespace {

struct FixedPhrase {
  std::string_view word;
  // Either list may be empty, which asks nothing of that side. A list only points at its array,
  // which lives as long as the braced table entry, so entries belong in static tables.
  std::initializer_list<std::string_view> before, after;
};

// The phrases by the words before and after the word.
const FixedPhrase kEnglishPhrases[] = {
    {"first", {}, {"of", "all"}},    {"first", {}, {"and", "foremost"}}, {"first", {}, {"aid"}},
    {"first", {}, {"hand"}},         {"first", {}, {"class"}},           {"first", {}, {"name"}},
    {"first", {}, {"lady"}},         {"first", {}, {"thing"}},           {"first", {}, {"come"}},
    {"first", {}, {"served"}},       {"second", {}, {"hand"}},           {"second", {}, {"nature"}},
    {"second", {}, {"thoughts"}},    {"second", {}, {"guess"}},          {"second", {}, {"fiddle"}},
    {"second", {}, {"wind"}},        {"second", {}, {"to", "none"}},     {"second", {"on"}, {"thought"}},
    {"one", {"at"}, {"point"}},      {"one", {"at"}, {"time"}},          {"one", {"square"}, {}},
    {"one", {"one", "on"}, {}},      {"one", {}, {"on", "one"}},         {"second", {}, {"opinion"}},
    {"third", {}, {"world"}},        {"first", {"the"}, {"of", "many"}}, {"one", {}, {"more", "thing"}},
    {"one", {}, {"more", "time"}},   {"first", {"in", "the"}, {"place"}}, {"second", {"in", "the"}, {"place"}},
    {"one", {}, {"at", "a", "time"}}, {"one", {}, {"after", "another"}}, {"one", {"for"}, {"thing"}},
    {"one", {}, {"and", "all"}},     {"one", {}, {"or", "another"}},     {"one", {"at"}, {"with"}}};

// The French rank words in their masculine singular; the text's word is taken to it first.
const FixedPhrase kFrenchPhrases[] = {
    {"premier", {}, {"ministre"}},  {"premier", {"au"}, {"abord"}},   {"premier", {"en"}, {"lieu"}},
    {"second", {"en"}, {"lieu"}},   {"premier", {"du"}, {"coup"}},    {"premier", {}, {"fois"}},
    {"premier", {}, {"secours"}},   {"premier", {}, {"soins"}},       {"premier", {"de"}, {"main"}},
    {"second", {"de"}, {"main"}},   {"premier", {"au"}, {"degré"}},   {"second", {}, {"degré"}},
    {"premier", {"à"}, {"vue"}},    {"premier", {}, {"plan"}},        {"second", {}, {"plan"}},
    {"second", {}, {"nature"}},     {"second", {}, {"souffle"}},      {"premier", {}, {"venu"}},
    {"premier", {"de"}, {"ordre"}}, {"premier", {}, {"nécessité"}},   {"premier", {"en"}, {"ligne"}},
    {"second", {"de"}, {"ordre"}},  {"premier", {}, {"dame"}},        {"premier", {}, {"pas"}},
    {"premier", {"à", "la"}, {"occasion"}}};

// A French "premier" or "second" in any of its forms as its masculine singular; any other word as
// it is.
std::string rankBase(std::string word) {
  // The plural goes first, so that "premières" becomes "première" and then "premier". Any final
  // "s" is cut ("trois" gives "troi"), so the result serves for comparing with the table, not as
  // text.
  if (word.size() > 1 && word.back() == 's') word.pop_back();
  if (word == "première") return "premier";
  if (word == "seconde") return "second";
  return word;
}

}  // namespace

bool in_fixed_phrase(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language) {
  const bool french = language == "fr";
  if (start >= tokens.size() || (!french && language != "en")) return false;
  const auto lower = [&](std::size_t k) { return quillory::text::toLower(tokens[k].text); };
  const auto spacedAt = [&](std::size_t k) { return k < tokens.size() && !tokens[k].separator.empty(); };
  const std::string word = french ? rankBase(lower(start)) : lower(start);
  // Generic because the two tables are arrays of different lengths, hence of different types.
  const auto found = [&](const auto& phrases) {
    for (const FixedPhrase& phrase : phrases) {
      // The size test also keeps the subtraction below from wrapping under zero.
      if (phrase.word != word || start < phrase.before.size()) continue;
      bool follows = true;
      std::size_t k = start - phrase.before.size();
      // The separator tested is that of the token after the compared one. For "in the first place"
      // with `start` 2, k runs 0, 1: token 1 is spaced and token 0 is "in", then token 2 is spaced
      // and token 1 is "the".
      for (const auto previous : phrase.before) follows = follows && spacedAt(k + 1) && lower(k++) == previous;
      k = start + 1;
      // `spacedAt` must come before `lower`, as its bounds check stops a phrase that runs past the
      // last token.
      for (const auto next : phrase.after) follows = follows && spacedAt(k) && lower(k++) == next;
      if (follows) return true;
    }
    return false;
  };
  return french ? found(kFrenchPhrases) : found(kEnglishPhrases);
}

}  // namespace textnorm
