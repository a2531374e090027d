// The JSON, SubRip and WebVTT writers against hand-checked files.
#include "whisper/pipeline/ResultWriters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "platform/files/PrivateTempDir.h"

namespace murmel {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they were written, so the comparisons are exact to the byte.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Without the last argument the segment has no word list at all, which differs from an empty list.
TranscriptionSegment segment(float start, float end, std::string text, std::optional<std::vector<WordTiming>> words = {}) {
  TranscriptionSegment s;
  s.start = start;
  s.end = end;
  s.text = std::move(text);
  s.words = std::move(words);
  return s;
}

TEST(ResultWriters, WriteSubtitlesAndJson) {
  quillory::files::PrivateTempDir dir("murmel-writers");
  // Covers the three cases of a cue: a segment with words, whose own text "x" must not appear, one
  // without a word list and one with an empty list.
  const TranscriptionResult result(
      "one two three four",
      {segment(0, 3725.5f, "x", std::vector<WordTiming>{{" one", {}, 0, 1, 1}, {" two", {}, 1, 2.3f, 1}, {" three", {}, 61.25f, 62, 1}}),
       segment(3725.5f, 3726, " four"), segment(10, 11, " empty words", std::vector<WordTiming>{})},
      "en", {});
  const WriteSRT srt(dir.path().string());
  const auto url = std::get<std::string>(srt.write(result, "take"));
  EXPECT_EQ(url, "file://" + (dir.path() / "take.srt").string());
  // Cue 2 ends at 299 because milliseconds are cut, and numbering goes on from words to whole
  // segments.
  EXPECT_EQ(read(dir.path() / "take.srt"),
            "1\n00:00:00,000 --> 00:00:01,000\n one\n\n"
            "2\n00:00:01,000 --> 00:00:02,299\n two\n\n"
            "3\n00:01:01,250 --> 00:01:02,000\n three\n\n"
            "4\n01:02:05,500 --> 01:02:06,000\n four\n\n"
            "5\n00:00:10,000 --> 00:00:11,000\n empty words\n\n");
  const WriteVTT vtt(dir.path().string());
  vtt.write(result, "take");
  // The 62 characters are the header (8), a time line (24), the first word with its blank line (6)
  // and the next time line (24).
  EXPECT_EQ(read(dir.path() / "take.vtt").substr(0, 62), "WEBVTT\n\n00:00.000 --> 00:01.000\n one\n\n00:01.000 --> 00:02.299\n");
  EXPECT_NE(read(dir.path() / "take.vtt").find("01:02:05.500 --> 01:02:06.000\n four\n\n"), std::string::npos);
  // Two digits are a minimum for hours: 360000.5 s is 100 hours and is not shortened.
  EXPECT_EQ(srt.formatTime(360000.5f, true, ","), "100:00:00,500");

  const TranscriptionResult empty("", {}, "en", {});
  srt.write(empty, "empty");
  vtt.write(empty, "empty");
  EXPECT_EQ(read(dir.path() / "empty.srt"), "");
  // A result without segments still gives a valid caption file holding just the header.
  EXPECT_EQ(read(dir.path() / "empty.vtt"), "WEBVTT\n\n");

  const WriteJSON json(dir.path().string());
  json.write(result, "take");
  const auto parsed = nlohmann::json::parse(read(dir.path() / "take.json"));
  EXPECT_TRUE(parsed["seekTime"].is_null());
  ASSERT_EQ(parsed["segments"].size(), 3u);
  // A missing word list leaves the key out instead of writing null.
  EXPECT_FALSE(parsed["segments"][1].contains("words"));

  auto infinite = segment(0, 1, "x");
  infinite.avgLogprob = -std::numeric_limits<float>::infinity();
  EXPECT_TRUE(std::holds_alternative<std::exception_ptr>(
      json.write(TranscriptionResult("", {infinite}, "en", {}), "bad")));
  // The number check fails before the file is opened, so not even an empty file remains.
  EXPECT_FALSE(fs::exists(dir.path() / "bad.json"));
  // The missing folder is reported, not created.
  EXPECT_TRUE(std::holds_alternative<std::exception_ptr>(WriteSRT((dir.path() / "missing").string()).write(result, "t")));
}

}  // namespace
}  // namespace murmel
