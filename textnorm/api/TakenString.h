#pragma once
// Test support: the text of a string an entry returned, which is then freed as its callers must.
#include <gtest/gtest.h>

#include <string>

#include "textnorm/api/Nemo.h"

namespace textnorm::testing {

inline std::string taken(char* text) {
  EXPECT_NE(text, nullptr);
  std::string copy = text ? text : "<null>";
  nemo_free_string(text);
  return copy;
}

}  // namespace textnorm::testing
