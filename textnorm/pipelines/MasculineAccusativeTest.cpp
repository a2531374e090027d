#include "textnorm/pipelines/MasculineAccusative.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace textnorm::fst {
namespace {

// Frames (a verb right before, a verb with pronouns and adverbs between, a measure of time, a
// preposition of the accusative) x nouns (listed, a compound of one, a masculine ending); what
// stays: a neuter or a feminine, a preposition of the dative, a verb past the words between, a
// word between that is no pronoun or adverb, a mark between, a number other than one, a noun
// in lower case, another language.
TEST(MasculineAccusative, OneBeforeAMasculineInTheAccusativeIsEinen) {
  const std::pair<const char*, const char*> cases[] = {
      {"Ich habe 1 Sohn.", "Ich habe einen Sohn."},
      {"Wir haben 1 Hund.", "Wir haben einen Hund."},
      {"Gib mir 1 Stift.", "Gib mir einen Stift."},
      {"Es dauert 1 Tag.", "Es dauert einen Tag."},
      {"Er wartet 1 Monat.", "Er wartet einen Monat."},
      {"Dann habe ich mir noch 1 Kaffee bestellt", "Dann habe ich mir noch einen Kaffee bestellt"},
      {"Sie braucht 1 Hausschlüssel, ", "Sie braucht einen Hausschlüssel, "},
      {"Er hat 1 Liebling", "Er hat einen Liebling"},
      {"Ich sehe 1 Elefanten und 1 Kunden", "Ich sehe einen Elefanten und 1 Kunden"},
      {"Sie kennt 1 Kunden, durch 1 Tunnel", "Sie kennt einen Kunden, durch einen Tunnel"},
      {"Sie machen 1 Schal", "Sie machen einen Schal"},
      {"Wir kennen 1 Friseur", "Wir kennen einen Friseur"},
      {"für 1 Euro und ohne 1 Cent", "für einen Euro und ohne einen Cent"},
      {"Er hat 1 Auto.", "Er hat 1 Auto."},
      {"Ich habe 1 Schwester.", "Ich habe 1 Schwester."},
      {"Mit 1 Freund.", "Mit 1 Freund."},
      {"Ich habe ich mir noch bitte 1 Sohn", "Ich habe ich mir noch bitte 1 Sohn"},
      {"Ich habe heute 1 Sohn", "Ich habe heute 1 Sohn"},
      {"Ich habe, 1 Sohn", "Ich habe, 1 Sohn"},
      {"Ich habe 2 Sohn", "Ich habe 2 Sohn"},
      {"Ich habe 1 sohn", "Ich habe 1 sohn"},
      {"Ich habe 1", "Ich habe 1"},
  };
  for (const auto& [written, said] : cases) EXPECT_EQ(with_masculine_accusative_ones(written, "de"), said) << written;
  EXPECT_EQ(with_masculine_accusative_ones("Ich habe 1 Sohn.", "fr"), "Ich habe 1 Sohn.");
}

}  // namespace
}  // namespace textnorm::fst
