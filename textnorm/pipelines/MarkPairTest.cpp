#include "textnorm/pipelines/MarkPair.h"

#include <gtest/gtest.h>

#include <tuple>

namespace textnorm::fst {
namespace {

// Each language's mark after a word of a mark, past an article of one, and before a word of
// points, in each frame; each whole at its bound and a count at the whole and one past it; no
// word beside it, another whole, a leading zero, a date's or a decimal's shape keep the text.
TEST(MarkPair, AMarkBesideItsWordsIsSaidOutOfItsWhole) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"fr", "Il a eu 15/20 au bac.", "Il a eu 15 sur 20 au bac."},   {"fr", "Je donne 8/10.", "Je donne 8 sur 10."},
      {"fr", "(note 20/20)", "(note 20 sur 20)"},                     {"fr", "Il a eu 21/20.", "Il a eu 21/20."},
      {"fr", "Un 7/10 points!", "Un 7 sur 10 points!"},               {"fr", "Ajoutez 3/4 de litre.", "Ajoutez 3/4 de litre."},
      {"de", "Ich gebe 8/10 Punkten.", "Ich gebe 8 von 10 Punkten."},  {"de", "Er bekam 0/5.", "Er bekam 0 von 5."},
      {"de", "Note: 100/100", "Note: 100 von 100"},                       {"de", "Note 100/100", "Note 100 von 100"},
      {"de", "Am 3/10 kam er.", "Am 3/10 kam er."},                   {"de", "Ich gebe 8/12 Punkten.", "Ich gebe 8/12 Punkten."},
      {"de", "Er bekam 05/10.", "Er bekam 05/10."},                   {"de", "Er bekam 8/10,5.", "Er bekam 8/10,5."},
      {"es", "Le doy un 8/10.", "Le doy un 8 sobre 10."},             {"es", "Saqué una 9/10 ayer", "Saqué una 9 sobre 10 ayer"},
      {"es", "Le doy el 8/10.", "Le doy el 8/10."},                   {"it", "Gli do un 7/10.", "Gli do un 7 su 10."},
      {"it", "voto 4/5", "voto 4 su 5"},                              {"es", "Tiene 8/10 puntos.", "Tiene 8 sobre 10 puntos."},
      {"it", "Ha 9/10 punti.", "Ha 9 su 10 punti."},                              {"en", "I give it 8/10.", "I give it 8/10."},
      // A letter where the count would stand is no mark.
      {"fr", "Il a eu a/20 au bac.", "Il a eu a/20 au bac."},        {"de", "Note: x/10", "Note: x/10"},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_read_marks(written, code), said) << code << ": " << written;
}

}  // namespace
}  // namespace textnorm::fst
