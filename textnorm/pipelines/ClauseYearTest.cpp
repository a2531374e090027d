#include "textnorm/pipelines/ClauseYear.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace textnorm::fst {
namespace {

// Says the year after "Jahr" as a road would, in a letter a digit ("1999" -> "bjjj").
std::string saidYear(std::string_view probe) {
  std::string out = "Jahr ";
  for (const char c : probe.substr(5)) out += static_cast<char>(c - '0' + 'a');
  return out;
}

// Frames (each verb form, adverbs between, each mark of a clause's end, the end of the text, a
// label and its colon) x
// years at the bounds and past them; what stays: a noun or a word after the year, no verb, a verb
// past the adverbs, a mark before the year, another label, a label without its colon, five digits, another language, and a road that says
// no one word of letters.
TEST(ClauseYear, AYearThatEndsAClauseAfterAVerbOfTimeIsSaidAsAYear) {
  const std::pair<const char*, const char*> cases[] = {
      {"Wir schreiben 1999.", "Wir schreiben bjjj."},
      {"Das war 1100!", "Das war bbaa!"},
      {"Damals war es 1999.", "Damals war es bjjj."},
      {"Dies wird 1999", "Dies wird bjjj"},
      {"Es sind 1999.", "Es sind 1999."},
      {"Es waren 1500.", "Es waren 1500."},
      {"Die Summe ist 1999.", "Die Summe ist 1999."},
      {"Es ist 1850, als", "Es ist bifa, als"},
      {"Es war schon damals 1999", "Es war schon damals bjjj"},
      {"Sie wurde 1998;", "Sie wurde 1998;"},
      {"Sie schrieb 1998;", "Sie schrieb bjji;"},
      {"Das war 1099.", "Das war 1099."},
      {"Das war 2000.", "Das war 2000."},
      {"Das war 1999 Euro.", "Das war 1999 Euro."},
      {"Die Zahl 1999.", "Die Zahl 1999."},
      {"Es war schon damals wohl 1999.", "Es war schon damals wohl 1999."},
      {"Es war, 1999.", "Es war, 1999."},
      {"Das war 19999.", "Das war 19999."},
      {"Das war 1999a.", "Das war 1999a."},
      {"Geboren: 1962 in Ulm", "Geboren: bjgc in Ulm"},
      {"gest.: 1890.", "gest.: bija."},
      {"Baujahr: 1998", "Baujahr: bjji"},
      {"Mitglieder: 1962 Leute", "Mitglieder: 1962 Leute"},
      {"Geboren 1962 in Ulm", "Geboren 1962 in Ulm"},
      {"Gestorbene 1900 Menschen", "Gestorbene 1900 Menschen"},
      {"noch 1999.", "noch 1999."},
  };
  for (const auto& [written, want] : cases) EXPECT_EQ(with_clause_end_years_said(written, "de", saidYear), want) << written;
  EXPECT_EQ(with_clause_end_years_said("Das war 1999.", "fr", saidYear), "Das war 1999.");
  EXPECT_EQ(with_clause_end_years_said("Das war 1999.", "de", [](std::string_view) { return std::string("Jahr 1999"); }), "Das war 1999.");
  EXPECT_EQ(with_clause_end_years_said("Das war 1999.", "de", [](std::string_view) { return std::string("Jahr neunzehn hundert"); }),
            "Das war 1999.");
}

}  // namespace
}  // namespace textnorm::fst
