#include "textnorm/pipelines/NumberCompound.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace textnorm::fst {
namespace {

// The digits that open a word before a hyphen and a word of two letters or more are parted from
// it with the mark the joining pass looks for; a number of four digits, a leading zero, digits
// inside a word or after a decimal mark, one letter after the hyphen, digits after it or after its letters, and the
// counts of how often the grammars read whole keep the text.
TEST(NumberCompound, TheNumberThatOpensACompoundIsPartedFromItsWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"Die 3-stündige Show.", "Die 3 \u2060stündige Show."},
      {"Eine 3-Zimmer-Wohnung", "Eine 3 \u2060Zimmer-Wohnung"},
      {"(20-Jährigen)", "(20 \u2060Jährigen)"},
      {"100-prozentig", "100 \u2060prozentig"},
      {"Ein 1-Ärzte-Team", "Ein 1 \u2060Ärzte-Team"},
      {"Ein 1000-Teile-Puzzle", "Ein 1000-Teile-Puzzle"},
      {"Die 03-Jährigen", "Die 03-Jährigen"},
      {"Ein A4-Blatt", "Ein A4-Blatt"},
      {"Das 2,5-Zimmer-Haus", "Das 2,5-Zimmer-Haus"},
      {"Ein 3-D-Drucker", "Ein 3-D-Drucker"},
      {"Typ 3-AB12", "Typ 3-AB12"},
      {"Ein 3-4-jähriges", "Ein 3-4-jähriges"},
      {"Die B2-3-Klasse", "Die B2-3-Klasse"},
      {"Ich war 3-mal da, das 3-Fache", "Ich war 3-mal da, das 3-Fache"},
      {"5-3 gewonnen", "5-3 gewonnen"},
  };
  for (const auto& [written, apart] : cases) EXPECT_EQ(with_number_compounds_apart(written), apart) << written;
}

// The number said before the mark joins its words as one compound: with one word after it as one
// word, in small letters, or with a capital where that word is a noun; with a chain of words
// with their hyphens, a capital where the last is a noun; a final "eins" is "ein" there; a text
// without the mark stays.
TEST(NumberCompound, TheSaidNumberJoinsItsWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"Die drei \u2060stündige Show.", "Die dreistündige Show."},
      {"Die zwanzig \u2060Jährigen feiern.", "Die Zwanzigjährigen feiern."},
      {"Eine drei \u2060Zimmer-Wohnung.", "Eine Drei-Zimmer-Wohnung."},
      {"zehn \u2060km-Lauf", "Zehn-km-Lauf"},
      {"zehn \u2060km-langen", "zehn-km-langen"},
      {"Ein eins \u2060stündiger Kurs", "Ein einstündiger Kurs"},
      {"Ein eins \u2060Euro-Stück", "Ein Ein-Euro-Stück"},
      {"einundzwanzig \u2060jährig", "einundzwanzigjährig"},
      {"einhunderteins \u2060jährig", "einhunderteinjährig"},
      {"ein \u2060Ärzte-Team", "Ein-Ärzte-Team"},
      {"Die drei Tage", "Die drei Tage"},
  };
  for (const auto& [spoken, joined] : cases) EXPECT_EQ(with_number_compounds_joined(spoken), joined) << spoken;
}

}  // namespace
}  // namespace textnorm::fst
