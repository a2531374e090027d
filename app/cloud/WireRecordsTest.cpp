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
  const auto body = json::Json::parse(request.encode());
  EXPECT_EQ(body, json::Json::parse(R"({"model":"m","temperature":0,"messages":[
      {"role":"system","content":"be brief"},
      {"role":"user","content":[{"type":"text","text":"hi"},
                                {"type":"input_audio","input_audio":{"data":"AAA=","format":"wav"}}]}]})"));
  request.stream = true;
  request.responseFormat = "json_object";
  const auto full = json::Json::parse(request.encode());
  EXPECT_EQ(full["stream"], true);
  EXPECT_EQ(full["response_format"], (json::Json{{"type", "json_object"}}));
}

TEST(WireRecordsTest, RepliesDecodeLenientlyButRequireTheirMembers) {
  EXPECT_TRUE(ChatResponse::decode(R"({"choices":[]})"));
  EXPECT_FALSE(ChatResponse::decode(R"({"id":"x"})"));
  auto noContent = ChatResponse::decode(R"({"choices":[{"message":{"content":null}},{"message":{}}],"x":1})");
  ASSERT_TRUE(noContent);
  EXPECT_EQ(noContent->choices, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
  EXPECT_FALSE(ChatResponse::decode(R"({"choices":[{"text":"x"}]})"));

  EXPECT_TRUE(ChatStreamEvent::decode(R"({"choices":[{"delta":{}}]})"));
  EXPECT_FALSE(ChatStreamEvent::decode(R"({"usage":{}})"));

  EXPECT_TRUE(APIError::decode(R"({"error":{"message":"m"}})"));
  EXPECT_FALSE(PlainError::decode(R"({"error":{"message":"m"}})"));
  EXPECT_TRUE(PlainError::decode(R"({"error":"m"})"));
  EXPECT_FALSE(APIError::decode(R"({"error":"m"})"));
  EXPECT_FALSE(APIError::decode(R"({"error":{"code":3}})"));

  EXPECT_FALSE(TranscriptionResponse::decode(R"({"logprobs":[]})"));
  auto plain = TranscriptionResponse::decode(R"({"text":"t"})");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->logprobs);
  auto event = StreamEvent::decode(R"({"type":"t","error":{"message":"boom"}})");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->errorMessage, "boom");
  EXPECT_FALSE(StreamEvent::decode(R"({"type":7})"));
  EXPECT_FALSE(StreamEvent::decode("[1,2]"));
}

TEST(EventLineSplitterTest, SplitsAtEveryKindOfBreakAcrossReads) {
  EventLineSplitter splitter(64);
  std::vector<std::string> lines;
  auto collect = [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  };
  const std::string stream = "a\r\nb\rc\nd\xC2\x85" "e\xE2\x80\xA8" "f\xE2\x80\xA9g\xE2\x82\xACh";
  // Feed one byte at a time so every break straddles two reads.
  for (char c : stream) ASSERT_TRUE(splitter.feed(std::string_view(&c, 1), collect));
  splitter.finish(collect);
  EXPECT_THAT(lines, ::testing::ElementsAre("a", "b", "c", "d", "e", "f", "g\xE2\x82\xACh"));

  EventLineSplitter bounded(4);
  EXPECT_FALSE(bounded.feed("abcdefgh", collect));
}

}  // namespace
}  // namespace quillory::wire
