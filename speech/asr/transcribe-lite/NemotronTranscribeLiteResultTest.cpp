/*
 * Checks how transcribed words are joined into text, grouped into speaker turns, measured against
 * real time and carried through JSON. The word lists are generated from a bare pattern of
 * speakers, so an expected turn can be written as a speaker and a word count. The JSON cases go
 * both ways: writing is compared as parsed values rather than as text, and reading also covers the
 * inputs that must throw.
 */
#include "speech/asr/transcribe-lite/NemotronTranscribeLiteResult.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

using Word = NemotronTranscribeLiteWord;
using Turn = NemotronTranscribeLiteResult::Turn;

// Word i is called "w" plus i and starts at 0.5 * i seconds. The starts all differ, so a turn's
// start shows which word opened it.
NemotronTranscribeLiteResult withSpeakers(const std::vector<std::optional<int>>& speakers) {
  NemotronTranscribeLiteResult result;
  for (std::size_t i = 0; i < speakers.size(); ++i) result.words.push_back({"w" + std::to_string(i), 0.5 * double(i), speakers[i]});
  return result;
}

TEST(NemotronTranscribeLiteResult, TurnsChangeWithTheSpeaker) {
  struct Case {
    std::vector<std::optional<int>> speakers;
    std::vector<std::pair<std::optional<int>, std::size_t>> turns;  // speaker, words
  };
  const std::vector<Case> cases{
      {{}, {}},
      {{0, 0, 1, 0}, {{0, 2}, {1, 1}, {0, 1}}},
      {{std::nullopt, std::nullopt, std::nullopt}, {{std::nullopt, 3}}},
      {{std::nullopt, 0}, {{std::nullopt, 1}, {0, 1}}},
  };
  for (const auto& c : cases) {
    const auto result = withSpeakers(c.speakers);
    const auto turns = result.turns();
    ASSERT_EQ(turns.size(), c.turns.size()) << c.speakers.size();
    // Index in result.words of the current turn's first word. For speakers {0, 0, 1, 0} it runs 0,
    // 2, 3, so the turns must start at 0, 1.0 and 1.5 seconds.
    std::size_t first = 0;
    for (std::size_t i = 0; i < turns.size(); ++i) {
      EXPECT_EQ(turns[i].speaker, c.turns[i].first);
      EXPECT_EQ(turns[i].words.size(), c.turns[i].second);
      EXPECT_EQ(turns[i].start, result.words[first].start);
      first += c.turns[i].second;
    }
  }
  const auto result = withSpeakers({0, 0, 1});
  EXPECT_EQ(result.text(), "w0 w1 w2");
  EXPECT_EQ(result.turns()[0].text(), "w0 w1");
  EXPECT_EQ(withSpeakers({}).text(), "");
}

TEST(NemotronTranscribeLiteResult, RealTimeFactorNeedsAMeasuredTime) {
  NemotronTranscribeLiteResult result;
  result.durationSeconds = 60;
  // totalSeconds is still 0 here, and the result must be 0 rather than the infinity that 60 / 0
  // would give.
  EXPECT_EQ(result.rtfx(), 0);
  result.timings.totalSeconds = 2;
  EXPECT_EQ(result.rtfx(), 30);
}

TEST(NemotronTranscribeLiteWord, JsonCarriesTheSpeakerOnlyWhenPresent) {
  EXPECT_EQ(Word({"hi", 0.04, std::nullopt}).toJson(), quillory::json::Json::parse(R"({"text":"hi","start":0.04})"));
  EXPECT_EQ(Word({"hi", 0.04, 3}).toJson(), quillory::json::Json::parse(R"({"text":"hi","start":0.04,"speaker":3})"));
  const std::vector<std::pair<const char*, Word>> read{
      {R"({"text": "hi", "start": 0.04})", {"hi", 0.04, std::nullopt}},
      {R"({"text": "hi", "start": 1, "speaker": null})", {"hi", 1.0, std::nullopt}},
      {R"({"text": "hi", "start": 1, "speaker": 7})", {"hi", 1.0, 7}},
      {R"({"text": "hi", "start": 1, "speaker": 0})", {"hi", 1.0, 0}},
      {R"({"text": "hi", "start": 1, "speaker": 2147483647})", {"hi", 1.0, 2147483647}},
  };
  for (const auto& [text, word] : read) EXPECT_EQ(Word::fromJson(quillory::json::Json::parse(text)), word) << text;
  // A speaker must fit a non-negative 32-bit int: -1 and 2147483648 throw, one step outside the
  // accepted 0 and 2147483647.
  for (const char* bad : {R"({"text": "hi"})", R"({"start": 1})", R"({"text": 5, "start": 1})",
                          R"({"text": "hi", "start": 1, "speaker": "a"})", R"({"text": "hi", "start": 1, "speaker": -1})",
                          R"({"text": "hi", "start": 1, "speaker": 2147483648})", "[]"}) {
    EXPECT_THROW(Word::fromJson(quillory::json::Json::parse(bad)), quillory::json::DecodeError) << bad;
  }
}

}  // namespace
}  // namespace sonwick
