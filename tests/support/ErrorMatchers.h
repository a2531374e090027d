#pragma once
// Matching a call that fails with one of the code base's kind-carrying errors: the error type,
// its kind and its whole message, so a test cannot pass on some other failure of the same type.
//
//   EXPECT_THAT([&] { engine.finish(); }, throwsError<ASRError>(ASRError::Kind::notInitialized, "..."));
#include <gmock/gmock.h>

#include <string>

namespace quillory::testing {

template <typename Error>
auto throwsError(typename Error::Kind kind, const std::string& message) {
  using ::testing::AllOf;
  using ::testing::Property;
  using ::testing::StrEq;
  return ::testing::Throws<Error>(
      AllOf(Property("kind", &Error::kind, kind), Property("what", &Error::what, StrEq(message))));
}

}  // namespace quillory::testing
