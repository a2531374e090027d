/*
 * Checks which environment variable decides the spoken locale, with a map in place of the real
 * environment.
 */
#include "platform/recognizer/SystemLocale.h"

#include <gtest/gtest.h>

#include <map>

namespace quillory::recognizer {
namespace {

TEST(SpokenLocale, CAndPosixStateNoPreference) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  // An empty LC_ALL is passed over, so LC_MESSAGES gives "it_IT"; a POSIX one ends the search, so
  // "de_DE" in LANG is not used.
  const Case cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "de_DE"},
      {{{"LANG", "fr_FR@euro"}}, "fr_FR"},
      {{{"LC_ALL", "es_ES.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "es_ES"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, "it_IT"},
      {{{"LANG", "C.UTF-8"}}, "en_US"},
      {{{"LANG", "C"}}, "en_US"},
      {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, "en_US"},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "C:nl_NL:de"}}, "nl_NL"},
      {{{"LANGUAGE", "pt_BR"}}, "pt_BR"},
      {{}, "en_US"},
  };
  for (const Case& c : cases) {
    // Returns null for a missing variable, as getenv does; the pointers stay valid because `cases`
    // owns the strings.
    auto lookup = [&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(spokenLocaleFromEnvironment(lookup), c.expected)
        << (c.environment.empty() ? "" : c.environment.begin()->second);
  }
}

}  // namespace
}  // namespace quillory::recognizer
