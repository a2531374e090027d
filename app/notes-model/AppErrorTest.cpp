/*
 * Checks the wording of every kind of error, first without a translation set up by the test, then
 * with a German one installed after two of the errors were made.
 */
#include "app/notes-model/AppError.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedTranslation.h"

namespace quillory {
namespace {

// The "%1" in the server text shows that nothing is substituted into it, unlike the provider
// messages, where "%1" becomes the name.
TEST(AppError, EachCaseHasItsFixedMessage) {
  const std::pair<AppError, const char*> cases[] = {
      {AppError::noAPIKey(AIProvider::openRouter), "Add your OpenRouter API key in Settings."},
      {AppError::noModel(AIProvider::openAI), "Choose a OpenAI model in Settings."},
      {AppError::server("HTTP 502: upstream %1 failed"), "HTTP 502: upstream %1 failed"},
      {AppError::microphoneDenied(), "Microphone access is required."},
      {AppError::emptyRecording(), "No speech was recorded."},
      {AppError::invalidResponse(), "The model returned an unreadable response."},
  };
  for (const auto& [error, message] : cases) {
    EXPECT_EQ(error.errorDescription(), message);
    EXPECT_STREQ(error.what(), message);
  }
}

TEST(AppError, MessagesAreLookedUpWhenAskedButServerTextAndProviderNamesAreNot) {
  // Both are made before the translation exists, so German text from `noKey` can only come from a
  // lookup at the time of the call.
  AppError noKey = AppError::noAPIKey(AIProvider::openAI);
  // Worded like a translatable message on purpose: a lookup would turn it into "Mikrofonzugriff
  // nötig."
  AppError server = AppError::server("Microphone access is required.");
  // "OpenAI" has an entry so that a translated provider name would show up as "OffeneKI".
  testing::ScopedTranslation german({{"Add your %1 API key in Settings.", "Füge deinen %1-API-Schlüssel hinzu."},
                                     {"Microphone access is required.", "Mikrofonzugriff nötig."},
                                     {"OpenAI", "OffeneKI"}});
  EXPECT_EQ(noKey.errorDescription(), "Füge deinen OpenAI-API-Schlüssel hinzu.");
  EXPECT_EQ(server.errorDescription(), "Microphone access is required.");
  EXPECT_EQ(AppError::microphoneDenied().errorDescription(), "Mikrofonzugriff nötig.");
}

}  // namespace
}  // namespace quillory
