#include "textnorm/pipelines/AdjectivalNoun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace textnorm::fst {
namespace {

// An ordinal in "-ten" after each article before a noun of an adjective or a participle, alone,
// with a capital, in a compound of a long one and with marks after it, is the nominative's; a
// feminine noun, the noun's own dative or genitive in "-en", another word before the ordinal, a
// short listed noun ending a longer word ("Spalte") and a word in "-ten" that stands last keep
// their words.
TEST(AdjectivalNoun, AnOrdinalBeforeANounOfAnAdjectiveIsTheNominatives) {
  const std::pair<const char*, const char*> cases[] = {
      {"Jeder fünften Deutsche raucht.", "Jeder fünfte Deutsche raucht."},
      {"der dritten Angestellte", "der dritte Angestellte"},
      {"dieser zehnten Reisende!", "dieser zehnte Reisende!"},
      {"Jener zwanzigsten Erwachsene,", "Jener zwanzigste Erwachsene,"},
      {"jeder zweiten Jugendliche", "jeder zweite Jugendliche"},
      {"jeder vierten Bundestagsabgeordnete", "jeder vierte Bundestagsabgeordnete"},
      {"Der ersten Tote", "Der erste Tote"},
      {"der zweiten Frau", "der zweiten Frau"},
      {"der dritten Runde", "der dritten Runde"},
      {"der dritten Deutschen", "der dritten Deutschen"},
      {"den dritten Deutsche", "den dritten Deutsche"},
      {"der dritten Spalte", "der dritten Spalte"},
      {"Es ist der zehnten", "Es ist der zehnten"},
      {"der Deutsche", "der Deutsche"},
      {"der dritten angestellte", "der dritten angestellte"},
  };
  for (const auto& [spoken, nominative] : cases) EXPECT_EQ(with_nominative_ordinals_before_adjectival_nouns(spoken), nominative) << spoken;
}

// Each listed noun of an adjective or a participle takes the nominative's ordinal after "jeder".
TEST(AdjectivalNoun, EachListedNounTakesTheNominativesOrdinal) {
  const char* const nouns[] = {
      "Deutsche", "Angestellte", "Bekannte", "Verwandte", "Beamte", "Abgeordnete", "Befragte", "Beschäftigte", "Geflüchtete",
      "Behinderte", "Verletzte", "Tote", "Kranke", "Erwachsene", "Jugendliche", "Arbeitslose", "Obdachlose", "Freiwillige",
      "Gläubige", "Heilige", "Fremde", "Alte", "Selbstständige", "Selbständige", "Verdächtige", "Gefangene", "Betroffene",
      "Verlobte", "Geliebte", "Vorgesetzte", "Intellektuelle", "Prominente", "Schuldige", "Überlebende", "Reisende",
      "Studierende", "Lehrende", "Lernende", "Vorsitzende", "Auszubildende", "Alleinerziehende", "Teilnehmende", "Mitwirkende",
      "Anwesende", "Reiche", "Arme", "Blinde", "Gehörlose", "Geimpfte", "Ungeimpfte", "Infizierte", "Versicherte", "Berufstätige",
      "Wahlberechtigte", "Minderjährige", "Volljährige", "Ehrenamtliche", "Sachverständige", "Beauftragte", "Delegierte",
      "Angehörige", "Hinterbliebene", "Vertriebene", "Bedürftige", "Pflegebedürftige", "Verstorbene"};
  for (const std::string noun : nouns) {
    EXPECT_EQ(with_nominative_ordinals_before_adjectival_nouns("jeder zweiten " + noun), "jeder zweite " + noun) << noun;
  }
}

}  // namespace
}  // namespace textnorm::fst
