/*
 * Checks the transcriber against a scripted recogniser, with no audio and no real permission
 * prompt. Each test sets the fake's permission, locales and handler calls, starts a transcription
 * and drains the posted work before it looks at the answer. The cases cover which report becomes
 * the answer, the refusals made before recognition, cancelling, and the rewording of errors about
 * disabled dictation.
 */
#include "app/audio/LocalTranscriber.h"

#include <gtest/gtest.h>

#include "app/audio/AudioTestSupport.h"
#include "platform/recognizer/FakeSpeechRecognizer.h"

namespace quillory {
namespace {

using recognizer::Authorization;
using recognizer::FakeSpeechRecognizer;
using recognizer::RecognitionError;
using recognizer::RecognitionResult;
using Call = FakeSpeechRecognizer::Call;

class LocalTranscriberTest : public ::testing::Test {
 protected:
  // Posted answers reach the callback only when the queue is drained. If none came, the
  // expectation fails and the cancelled error stands in, so an empty optional is not read.
  LocalTranscriber::Result run(const std::string& language = "auto") {
    std::optional<LocalTranscriber::Result> result;
    transcriber.transcribe("take.m4a", language, [&](LocalTranscriber::Result r) { result = r; });
    work.drain();
    EXPECT_TRUE(result);
    return result.value_or(AudioError::cancelled());
  }
  // The "text: " prefix keeps a transcript distinct from an error with the same wording, so one
  // string comparison checks both the kind and the content.
  static std::string message(const LocalTranscriber::Result& r) {
    return std::holds_alternative<AudioError>(r) ? std::get<AudioError>(r).description() : "text: " + std::get<std::string>(r);
  }

  FakeSpeechRecognizer fake;
  testing::PostedWork work;
  // Declared last because it is built from the two members above and keeps a reference to the
  // fake.
  LocalTranscriber transcriber{fake, work.poster()};
};

TEST_F(LocalTranscriberTest, FinalResultIsTrimmedAndOnlyTheFirstAnswerCounts) {
  // The partial result is passed over, the first final one is trimmed and becomes the answer, and
  // the late error and second final result are dropped because an answer was already given.
  fake.calls = {Call{RecognitionResult{false, "partial"}, std::nullopt},
                Call{RecognitionResult{true, "  hello world\n"}, std::nullopt},
                Call{std::nullopt, RecognitionError{"d", 1, "late error"}},
                Call{RecognitionResult{true, "second"}, std::nullopt}};
  EXPECT_EQ(message(run()), "text: hello world");
  // The default language "auto" was replaced by the session's locale, which the fake gives as
  // en_US.
  EXPECT_EQ(fake.localesAsked, std::vector<std::string>{"en_US"});
}

// Each row changes one condition and names the message the user should see. "Auto" with a capital
// is taken as a locale identifier, since only the exact spelling "auto" selects the session's
// locale.
TEST_F(LocalTranscriberTest, Failures) {
  const std::string unavailable = "On-device transcription is unavailable for this language.";
  const std::string notAllowed = "Allow Speech Recognition to use on-device dictation.";
  struct Case {
    const char* name;
    std::function<void(FakeSpeechRecognizer&)> setUp;
    std::string language;
    std::string expected;
  } cases[] = {
      // Nothing was heard: a silent take, not an unreadable answer.
      {"blank final", [](auto& f) { f.calls = {Call{RecognitionResult{true, " \n "}, std::nullopt}}; }, "auto",
       "No speech was recorded."},
      {"error wins over a result in the same call",
       [](auto& f) { f.calls = {Call{RecognitionResult{true, "hi"}, RecognitionError{"x", 3, "Boom"}}}; }, "auto", "Boom"},
      {"other language", [](auto&) {}, "de_DE", unavailable},
      {"case differs from auto", [](auto&) {}, "Auto", unavailable},
      {"unavailable", [](auto& f) { f.locales["en_US"].available = false; }, "en_US", unavailable},
      {"no on-device support", [](auto& f) { f.locales["en_US"].onDevice = false; }, "en_US", unavailable},
      {"denied", [](auto& f) { f.status = Authorization::Denied; }, "en_US", notAllowed},
      {"refused at the prompt",
       [](auto& f) {
         // Takes the path through the prompt, where the refusal arrives in the authorization
         // callback and not from the status check.
         f.status = Authorization::NotDetermined;
         f.answerWhenAsked = Authorization::Denied;
       },
       "en_US", notAllowed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place because the transcriber refers to this very object; the reset stops one
    // row's settings from leaking into the next.
    fake = FakeSpeechRecognizer{};
    // A success is scripted before setUp, so a row whose condition was ignored would yield "text:
    // fine" and fail.
    fake.calls = {Call{RecognitionResult{true, "fine"}, std::nullopt}};
    c.setUp(fake);
    EXPECT_EQ(message(run(c.language)), c.expected);
    // An unsuitable recogniser must be turned down before it is handed the file.
    if (c.expected == unavailable) {
      EXPECT_TRUE(fake.filesRecognised.empty());
    }
  }
}

// With the fake's default reply to the prompt, recognition goes on by itself after a single
// request.
TEST_F(LocalTranscriberTest, AskedAuthorizationThenRecognises) {
  fake.status = Authorization::NotDetermined;
  fake.calls = {Call{RecognitionResult{true, "ok"}, std::nullopt}};
  EXPECT_EQ(message(run("en_US")), "text: ok");
  EXPECT_EQ(fake.authorizationRequests, 1);
}

// The fake holds its handler back, so the task is still running when cancel() is called. The test
// then plays the recogniser's closing error by hand, and that report is what reaches the callback.
TEST_F(LocalTranscriberTest, CancellingStopsTheRunningTask) {
  fake.holdCalls = true;
  std::optional<LocalTranscriber::Result> result;
  auto cancel = transcriber.transcribe("take.m4a", "en_US", [&](LocalTranscriber::Result r) { result = r; });
  cancel();
  EXPECT_EQ(fake.cancels, 1);
  fake.heldHandler(std::nullopt, RecognitionError{"quillory.recognizer", 1, "Recognition was cancelled."});
  work.drain();
  ASSERT_TRUE(result);
  EXPECT_EQ(message(*result), "Recognition was cancelled.");
}

// Covers both ways of detection: the domain together with code 201, where 200 does not count, and
// either phrase in any letter case. Other errors must keep their own description.
TEST(LocalTranscriberMapError, DisabledDictationBecomesTheHelpText) {
  struct {
    RecognitionError error;
    bool disabled;
  } cases[] = {
      {{"kAFAssistantErrorDomain", 201, "whatever"}, true},
      {{"kAFAssistantErrorDomain", 200, "whatever"}, false},
      {{"other", 5, "Sorry: SIRI AND DICTATION ARE DISABLED now"}, true},
      {{"other", 5, "siri or dictation is disabled"}, true},
      {{"other", 5, "Something else"}, false},
  };
  for (const auto& c : cases) {
    auto mapped = LocalTranscriber::mapError(c.error);
    // Compares the equality itself with the flag, so a missing help text and an unwanted one both
    // fail.
    EXPECT_EQ(mapped.description() == LocalTranscriber::dictationDisabledMessage(), c.disabled) << c.error.description;
    if (!c.disabled) {
      EXPECT_EQ(mapped.description(), c.error.description);
    }
  }
}

}  // namespace
}  // namespace quillory
