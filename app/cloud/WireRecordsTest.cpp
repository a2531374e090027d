/*
 * Checks how the wire records are encoded and decoded, and how the line splitter cuts a byte
 * stream. The record tests feed literal reply texts and look at whether a record comes back and
 * what it holds. The splitter test collects the lines handed to its callback and compares the
 * whole list.
 */
#include "app/cloud/WireRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cloud/EventLineSplitter.h"
#include "platform/json/Json.h"

namespace quillory::wire {
namespace {

TEST(WireRecordsTest, ChatRequestLeavesUnsetMembersOut) {
  ChatRequest request;
  request.model = "m";
  request.messages.push_back({"system", std::string("be brief")});
  request.messages.push_back({"user", std::vector<ChatPart>{ChatPart::makeText("hi"),
                                                            ChatPart::makeAudio("AAA=", "wav")}});
  // Parsed again before comparing, so member order and spacing do not matter.
  const auto body = json::Json::parse(request.encode());
  // Equality of the whole body also proves that temperature, stream and response_format are absent
  // while unset.
  EXPECT_EQ(body, json::Json::parse(R"({"model":"m","messages":[
      {"role":"system","content":"be brief"},
      {"role":"user","content":[{"type":"text","text":"hi"},
                                {"type":"input_audio","input_audio":{"data":"AAA=","format":"wav"}}]}]})"));
  request.stream = true;
  request.responseFormat = "json_object";
  // Zero is a set value and has to appear in the body.
  request.temperature = 0;
  const auto full = json::Json::parse(request.encode());
  EXPECT_EQ(full["temperature"], 0);
  EXPECT_EQ(full["stream"], true);
  EXPECT_EQ(full["response_format"], (json::Json{{"type", "json_object"}}));
}

TEST(WireRecordsTest, RepliesDecodeLenientlyButRequireTheirMembers) {
  EXPECT_TRUE(ChatResponse::decode(R"({"choices":[]})"));
  EXPECT_FALSE(ChatResponse::decode(R"({"id":"x"})"));
  // Null content and missing content both give an empty slot, and the unknown key "x" is ignored.
  auto noContent = ChatResponse::decode(R"({"choices":[{"message":{"content":null}},{"message":{}}],"x":1})");
  ASSERT_TRUE(noContent);
  EXPECT_EQ(noContent->choices, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
  // A choice without a message fails the whole reply.
  EXPECT_FALSE(ChatResponse::decode(R"({"choices":[{"text":"x"}]})"));

  EXPECT_TRUE(ChatStreamEvent::decode(R"({"choices":[{"delta":{}}]})"));
  // With neither choices nor an error, the event lacks its required member.
  EXPECT_FALSE(ChatStreamEvent::decode(R"({"usage":{}})"));

  // Every error shape of the OpenAI-compatible services gives its message.
  for (const char* body : {R"({"error":{"message":"m","type":"t","param":null,"code":null}})",
                           R"({"error":{"code":402,"message":"m","metadata":{}}})", R"({"error":"m"})",
                           R"({"object":"error","message":"m","type":"BadRequestError","param":null,"code":400})"}) {
    const auto error = APIError::decode(body);
    ASSERT_TRUE(error) << body;
    EXPECT_EQ(error->message, "m") << body;
  }
  EXPECT_EQ(APIError::decode(R"({"error":{"message":"m","param":"temperature"}})")->param, "temperature");
  // An error object without a message is not accepted.
  EXPECT_FALSE(APIError::decode(R"({"error":{"code":3}})"));
  // A message alone is not enough: "object" must say "error".
  EXPECT_FALSE(APIError::decode(R"({"object":"list","message":"m"})"));

  // Errors inside a stream: OpenRouter's top-level error beside its choices, OpenAI's alone, and
  // a choice that finished with "error".
  auto routed = ChatStreamEvent::decode(
      R"({"error":{"code":502,"message":"Provider down"},"choices":[{"index":0,"delta":{"content":""},"finish_reason":"error"}]})");
  ASSERT_TRUE(routed);
  EXPECT_TRUE(routed->failed);
  EXPECT_EQ(routed->errorMessage, "Provider down");
  auto alone = ChatStreamEvent::decode(R"({"error":{"message":"Quota"}})");
  ASSERT_TRUE(alone);
  EXPECT_TRUE(alone->failed);
  EXPECT_EQ(alone->errorMessage, "Quota");
  auto finished = ChatStreamEvent::decode(R"({"choices":[{"delta":{},"finish_reason":"error"}]})");
  ASSERT_TRUE(finished);
  EXPECT_TRUE(finished->failed);
  // A failure known only from the finish reason brings no message.
  EXPECT_FALSE(finished->errorMessage);
  EXPECT_FALSE(ChatStreamEvent::decode(R"({"choices":[{"delta":{"content":"a"},"finish_reason":"stop"}]})")->failed);

  // The text is required even when the other members are well formed.
  EXPECT_FALSE(TranscriptionResponse::decode(R"({"logprobs":[]})"));
  auto plain = TranscriptionResponse::decode(R"({"text":"t"})");
  ASSERT_TRUE(plain);
  // An absent list stays distinct from an empty one.
  EXPECT_FALSE(plain->logprobs);
  auto event = StreamEvent::decode(R"({"type":"t","error":{"message":"boom"}})");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->errorMessage, "boom");
  // Optional members may be missing but not mistyped.
  EXPECT_FALSE(StreamEvent::decode(R"({"type":7})"));
  // Valid JSON, but the top level has to be an object.
  EXPECT_FALSE(StreamEvent::decode("[1,2]"));
}

TEST(EventLineSplitterTest, SplitsOnlyAtLineFeedAndCarriageReturnAcrossReads) {
  // The longest line below has 17 bytes, well under this limit.
  EventLineSplitter splitter(64);
  std::vector<std::string> lines;
  auto collect = [&](std::string_view line) {
    // Copied at once, so the test does not depend on how long the view stays valid.
    lines.emplace_back(line);
    return true;
  };
  // Next-line, line and paragraph separators and an invalid lead byte before a break are text.
  const std::string stream = "a\r\nb\rc\nd\xC2\x85" "e\xE2\x80\xA8" "f\xE2\x80\xA9g\xE2\x82\xACh\xE2\n\r\ni";
  // Feed one byte at a time so every break straddles two reads.
  for (char c : stream) ASSERT_TRUE(splitter.feed(std::string_view(&c, 1), collect));
  // No break follows "i", so that line comes out only here.
  splitter.finish(collect);
  // The line feed after the stray \xE2 ends the long line, and the carriage return with its line
  // feed is one break, which leaves a single empty line before "i". The literals are split before
  // "e" and "f" because a hex escape would take those letters as further digits.
  EXPECT_THAT(lines, ::testing::ElementsAre("a", "b", "c",
                                            "d\xC2\x85" "e\xE2\x80\xA8" "f\xE2\x80\xA9g\xE2\x82\xACh\xE2",
                                            "", "i"));

  // The final break after an invalid lead byte ends the line; finish() has nothing left.
  lines.clear();
  EventLineSplitter last(64);
  ASSERT_TRUE(last.feed("data: [DONE]\xE2\n", collect));
  last.finish(collect);
  EXPECT_THAT(lines, ::testing::ElementsAre("data: [DONE]\xE2"));

  // Eight bytes without a break exceed the limit of four, and feed() reports that by returning
  // false.
  EventLineSplitter bounded(4);
  EXPECT_FALSE(bounded.feed("abcdefgh", collect));
}

}  // namespace
}  // namespace quillory::wire
