// Every name of a code in each language, alone, after the language's word for a code where it
// names one only there, with each join between it and the number; a word of another language,
// a join alone, or a name before another word names none.
#include "textnorm/core/CodeWord.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace textnorm {
namespace {

TEST(CodeWord, EveryNameWithEveryJoin) {
  struct Names {
    std::string language;
    std::vector<std::vector<std::string>> names;
    std::vector<std::string> joins;
  };
  const Names languages[] = {
      {"de",
       {{"pin"}, {"pin-nummer"}, {"pincode"}, {"pin-code"}, {"code"}, {"zugangscode"}, {"geheimzahl"}, {"geheimnummer"},
        {"tan"}, {"plz"}, {"postleitzahl"}, {"kennzahl"}, {"sicherheitscode"}, {"türcode"}, {"vorwahl"}, {"durchwahl"}},
       {"ist", "lautet", ":"}},
      {"es", {{"pin"}, {"código"}, {"clave"}, {"cp"}, {"código", "postal"}, {"código", "secreto"}}, {"es", ":"}},
      {"fr", {{"code"}, {"pin"}, {"digicode"}, {"code", "postal"}, {"code", "secret"}}, {"est", "c'est", ":"}},
      {"it", {{"pin"}, {"cap"}, {"codice"}, {"codice", "postale"}, {"codice", "segreto"}}, {"è", ":"}},
      {"hi", {{"पिन"}, {"पिनकोड"}, {"कोड"}, {"ओटीपी"}, {"pin"}, {"otp"}}, {":"}},
      {"en", {{"pin"}, {"code"}, {"zip"}, {"zipcode"}, {"postcode"}, {"passcode"}, {"password"}, {"otp"}}, {"is", "was", ":"}},
  };
  for (const auto& [language, names, joins] : languages) {
    for (const auto& name : names) {
      EXPECT_TRUE(names_code(language, name)) << language << ": " << name.back();
      for (const auto& join : joins) {
        std::vector<std::string> joined = name;
        joined.push_back(join);
        EXPECT_TRUE(names_code(language, joined)) << language << ": " << name.back() << " " << join;
        // a colon after a join, not a join after a colon nor two joins
        std::vector<std::string> colonAfter = joined, joinAfterColon = name, twoJoins = joined;
        colonAfter.push_back(":");
        joinAfterColon.push_back(":");
        joinAfterColon.push_back(join);
        twoJoins.push_back(join);
        if (join == ":") continue;
        EXPECT_TRUE(names_code(language, colonAfter)) << language << ": " << name.back() << " " << join << " :";
        EXPECT_FALSE(names_code(language, joinAfterColon)) << language << ": " << name.back() << " : " << join;
        EXPECT_FALSE(names_code(language, twoJoins)) << language << ": " << name.back() << " " << join << " " << join;
      }
      std::vector<std::string> wordAfter = name;
      wordAfter.push_back("neu");
      EXPECT_FALSE(names_code(language, wordAfter)) << language << ": " << name.back() << " neu";
    }
  }
  const std::pair<std::string, std::vector<std::string>> none[] = {
      {"es", {"postal"}}, {"es", {"el", "secreto"}}, {"fr", {"postal"}}, {"fr", {"le", "secret"}}, {"it", {"postale"}},
      {"de", {"ist"}}, {"de", {}}, {"de", {"cap"}}, {"it", {"plz"}}, {"fr", {"tan"}}, {"es", {"est"}},
      {"en", {"combination"}}, {"zh", {"pin"}}, {"de", {"PIN"}},
  };
  for (const auto& [language, words] : none) EXPECT_FALSE(names_code(language, words)) << language << ": " << words.size();
}

// A kind glued to the word for a number names a code, with a hyphen between or not.
TEST(CodeWord, AKindGluedToTheWordForANumber) {
  for (const char* word : {"kundennummer", "kunden-nummer", "bestellnr.", "bestell-nr."}) {
    EXPECT_TRUE(names_code("de", {word})) << word;
  }
  EXPECT_FALSE(names_code("de", {"-nummer"}));
  EXPECT_FALSE(names_code("de", {"hausnummer-"}));
}

// Each short form of the word for a number is that word written out; any other word, or a
// language without the table, is none.
TEST(CodeWord, ShortFormsOfTheWordForANumber) {
  const std::tuple<const char*, const char*, std::optional<std::string_view>> cases[] = {
      {"de", "Nr.", "Nummer"}, {"es", "n.º", "número"}, {"es", "núm.", "número"}, {"fr", "n°", "numéro"},
      {"it", "n.", "numero"},  {"it", "nr.", "numero"}, {"de", "Haus", std::nullopt}, {"de", "n°", std::nullopt},
      {"zh", "nr.", std::nullopt},
  };
  for (const auto& [language, word, written] : cases) EXPECT_EQ(number_word_written_out(language, word), written) << language << " " << word;
}

}  // namespace
}  // namespace textnorm
