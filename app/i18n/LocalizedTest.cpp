#include "app/i18n/Localized.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

// Without a translation the English forms stand: the singular for one, also in texts with
// characters beyond ASCII.
TEST(Localized, CountsWithoutATranslation) {
  const struct {
    const char* singular;
    const char* plural;
    int n;
    const char* expected;
  } cases[] = {
      {"%n word", "%n words", 1, "1 word"},
      {"%n word", "%n words", 0, "0 words"},
      {"Reading %n note…", "Reading %n notes…", 1, "Reading 1 note…"},
      {"Reading %n note…", "Reading %n notes…", 2, "Reading 2 notes…"},
  };
  for (const auto& c : cases) EXPECT_EQ(localizedN(c.singular, c.plural, c.n).toStdString(), c.expected) << c.expected;
}

}  // namespace
}  // namespace quillory
