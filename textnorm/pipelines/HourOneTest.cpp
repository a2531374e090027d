#include "textnorm/pipelines/HourOne.h"

#include <gtest/gtest.h>

#include <tuple>

namespace textnorm::fst {
namespace {

// Each word before the hour's article and each word that may follow an hour, with a mark or at
// the end; what stays: another number, a noun after it, no word of time before "la", a mark
// between, and each Italian elided article against another word.
TEST(HourOne, TheHourOneAfterTheArticleOfAnHourIsWrittenAsAClockTime) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"es", "Llegó a la 1.", "Llegó a la 1:00."},
      {"es", "hasta la 1 de la tarde", "hasta la 1:00 de la tarde"},
      {"es", "Desde la 1 y media", "Desde la 1:00 y media"},
      {"es", "Es la 1 menos cuarto", "Es la 1:00 menos cuarto"},
      {"es", "de la 1 a las 3", "de la 1:00 a las 3"},
      {"es", "era la 1, dijo", "era la 1:00, dijo"},
      {"es", "a la 1 persona", "a la 1 persona"},
      {"es", "a la 2.", "a la 2."},
      {"es", "con la 1.", "con la 1."},
      {"es", "a la, 1.", "a la, 1."},
      {"es", "a las 1.", "a las 1."},
      {"it", "All'1 arriva.", "All'1 arriva."},
      {"it", "Arriva all'1.", "Arriva all'1:00."},
      {"it", "dall'1 alle 3", "dall'1:00 alle 3"},
      {"it", "sull'1 e mezza", "sull'1:00 e mezza"},
      {"it", "È l'1.", "È l'1:00."},
      {"it", "All'1 di notte.", "All'1:00 di notte."},
      {"it", "l'1 maggio", "l'1 maggio"},
      {"es", "A la 1 de la tarde.", "A la 1:00 de la tarde."},
      {"es", "Desde la 1 hasta las 3.", "Desde la 1:00 hasta las 3."},
      {"it", "nell'1.", "nell'1."},
      {"it", "all'11.", "all'11."},
      {"fr", "à la 1.", "à la 1."},
  };
  for (const auto& [code, written, said] : cases) EXPECT_EQ(with_hour_one_as_clock(written, code), said) << code << ": " << written;
}

}  // namespace
}  // namespace textnorm::fst
