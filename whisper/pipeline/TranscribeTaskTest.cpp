/*
 * Runs the whole transcription task on small models that answer pure tones with known words, so
 * text, times and counts can be checked exactly. Most tests build a TaskRun over one shared set of
 * models, play tones and read the result, the timings or the captured log. The tests for fallback,
 * thresholds and token limits load the flat models instead, whose answers are too uncertain to
 * pass the first-token threshold. Tests that read debug lines raise the global log level and put
 * it back to info afterwards.
 */
#include "whisper/pipeline/TranscribeTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/errors/DomainError.h"
#include "platform/log/Logger.h"
#include "whisper/core/Logging.h"
#include "tests/support/SharedUntilTestsEnd.h"
#include "whisper/pipeline/ToneModels.h"

namespace murmel {
namespace {

using testing::Tone;
using testing::ToneModels;
using testing::toneAudio;

// Tone frequencies in Hz, named after the word the models answer each with.
constexpr float kHello = 400, kWorld = 800, kAgain = 1200;

// A task wired to the given models, with null for progress and audio processor so that the task
// makes its own. The models are held by reference and must outlive it. Timings add up when one
// TaskRun is run several times, so the tests that do so rely on logs, segments or reports for the
// later runs.
struct TaskRun {
  ToneModels& models;
  std::unique_ptr<TranscribeTask> task;
  explicit TaskRun(ToneModels& m, std::shared_ptr<SegmentSeeking> seeker = std::make_shared<SegmentSeeker>())
      : models(m),
        task(std::make_unique<TranscribeTask>(TranscriptionTimings{}, nullptr, nullptr, m.audioEncoder, m.featureExtractor,
                                              std::move(seeker), m.textDecoder, m.tokenizer)) {}
  std::shared_ptr<TranscriptionResult> run(const std::vector<float>& audio, const std::optional<DecodingOptions>& o = {},
                                           const ProgressCallback& callback = {}, std::stop_token stop = {}) {
    return task->run(audio, o, callback, stop);
  }
};

// One set of the normal models serves all tests that need it, so a test must not change them. The
// flat tests load their own.
auto& taskToneModels = quillory::testing::SharedUntilTestsEnd<ToneModels>::make([] { return ToneModels(); });

ToneModels& toneModels() { return taskToneModels.get(); }

TEST(TranscribeTask, TonesBecomeTimedSegments) {
  TaskRun run(toneModels());
  std::vector<std::vector<TranscriptionSegment>> discovered;
  run.task->segmentDiscoveryCallback = [&](const std::vector<TranscriptionSegment>& s) { discovered.push_back(s); };
  // 5 s are 80000 samples, less than a window, so this takes the padded path and decodes both
  // words in one pass.
  const auto result = run.run(toneAudio(5, {{kHello, 1.0f, 2.0f}, {kWorld, 3.0f, 4.5f}}));
  EXPECT_EQ(result->text(), "hello world");
  EXPECT_EQ(result->language(), "en");
  const auto segments = result->segments();
  ASSERT_EQ(segments.size(), 2u);
  // Segment text keeps the prompt and timestamp tokens that the result's text leaves out. The tone
  // from 1 to 2 s is timed one 0.02 s step wider on each side.
  EXPECT_EQ(segments[0].text, "<|startoftranscript|><|en|><|transcribe|><|0.98|> hello<|2.02|>");
  EXPECT_EQ(segments[1].text, "<|2.98|> world<|4.52|>");
  EXPECT_FLOAT_EQ(segments[0].start, 0.98f);
  EXPECT_FLOAT_EQ(segments[1].end, 4.52f);
  // Ids count from 0 across the run, so the second segment has 1.
  EXPECT_EQ(segments[1].id, 1);
  // One call for the one window, carrying both segments.
  EXPECT_EQ(discovered.size(), 1u);
  const auto timings = result->timings();
  EXPECT_EQ(timings.totalDecodingWindows, 1);
  EXPECT_EQ(timings.totalEncodingRuns, 1);
  EXPECT_EQ(timings.totalAudioProcessingRuns, 1);
  EXPECT_EQ(timings.totalLogmelRuns, 1);
  EXPECT_DOUBLE_EQ(timings.inputAudioSeconds, 5.0);
  EXPECT_GT(timings.totalDecodingLoops, 0);
  // Progress is in samples: 5 s at 16 kHz.
  EXPECT_EQ(run.task->progress()->completedUnitCount(), 80000);
}

TEST(TranscribeTask, RecordsSignpostIntervals) {
  TaskRun run(toneModels());
  quillory::ScopedLogCapture capture;
  run.run(toneAudio(3, {{kHello, 0.5f, 1.5f}}));
  std::vector<std::string> intervals;
  for (const auto& r : capture.sink().records()) {
    // Keeps interval records only, leaving out the general log category, and cuts each message at
    // " #" so that just the event and its name are compared.
    if (r.subsystem == "com.halvane.murmel" && r.category != "Murmel") intervals.push_back(r.category + " " + r.message.substr(0, r.message.find(" #")));
  }
  // The exact order matters: features, encoding and decoding follow one another, all inside the
  // interval of the whole run.
  EXPECT_EQ(intervals, (std::vector<std::string>{"TranscribeTask begin TranscribeAudio", "FeatureExtractor begin ExtractAudioFeatures",
                                                 "FeatureExtractor end ExtractAudioFeatures", "AudioEncoding begin EncodeAudio",
                                                 "AudioEncoding end EncodeAudio", "TranscribeTask begin Decode",
                                                 "TranscribeTask end Decode", "TranscribeTask end TranscribeAudio"}));
}

TEST(TranscribeTask, LongAudioSeeksIntoTheNextWindow) {
  TaskRun run(toneModels());
  const auto result = run.run(toneAudio(40, {{kHello, 2.0f, 3.0f}, {kWorld, 33.0f, 34.0f}, {kAgain, 38.0f, 39.5f}}));
  EXPECT_EQ(result->text(), "hello world again");
  // The second window starts where the first one's last timestamp put the seek, and its segments
  // are timed from there.
  const auto segments = result->segments();
  // Times count from the start of the audio, not of the window: "world" at 33 s is reported from
  // 32.98 although a later window decoded it.
  const std::vector<std::pair<float, float>> times = {{0.0f, 3.02f}, {32.98f, 34.02f}, {37.98f, 39.52f}};
  ASSERT_EQ(segments.size(), times.size());
  for (std::size_t i = 0; i < times.size(); ++i) {
    EXPECT_FLOAT_EQ(segments[i].start, times[i].first) << i;
    EXPECT_FLOAT_EQ(segments[i].end, times[i].second) << i;
  }
  EXPECT_EQ(result->timings().totalDecodingWindows, 2);
}

TEST(TranscribeTask, ShortAudioDecodesNoWindow) {
  TaskRun run(toneModels());
  // 0.9 s are 14400 samples, fewer than the one-second margin, so the loop never starts. The
  // language is then the default of the final step, and progress is complete only because the run
  // sets it to the total at the end.
  const auto result = run.run(toneAudio(0.9f, {{kHello, 0.1f, 0.5f}}));
  EXPECT_EQ(result->text(), "");
  EXPECT_TRUE(result->segments().empty());
  EXPECT_EQ(result->language(), "en");
  EXPECT_EQ(run.task->progress()->completedUnitCount(), run.task->progress()->totalUnitCount());
}

// The last second of a clip is never a window of its own: exactly 1 s decodes nothing, 1.1 s one
// window.
TEST(TranscribeTask, AWindowStartsOnlyBeforeTheFinalSecond) {
  // With a margin of 16000 samples, 1.0 s leaves a limit of 0, which a seek of 0 isn't below; 1.1
  // s leaves 1600, which it is.
  for (const auto& [seconds, windows] : {std::pair{1.0f, 0}, std::pair{1.1f, 1}}) {
    TaskRun run(toneModels());
    const auto result = run.run(toneAudio(seconds, {{kHello, 0.1f, 0.5f}}));
    EXPECT_EQ(result->timings().totalDecodingWindows, windows) << seconds;
  }
}

TEST(TranscribeTask, DetectsTheLanguageTheModelFavours) {
  TaskRun run(toneModels());
  DecodingOptions options;
  // Detection happens only because no language is set as well. The models favour "de", which
  // differs from the "en" of the other tests, so a skipped detection would show.
  options.detectLanguage = true;
  const auto result = run.run(toneAudio(3, {{kHello, 0.5f, 1.5f}}), options);
  EXPECT_EQ(result->language(), "de");
  EXPECT_EQ(result->text(), "hello");
  // The token in the segment text shows that the prompt was rebuilt with the detected language,
  // not just the result labelled with it.
  EXPECT_NE(result->segments().front().text.find("<|de|>"), std::string::npos);
}

TEST(TranscribeTask, WordTimestampsFollowTheTones) {
  TaskRun run(toneModels());
  DecodingOptions options;
  options.wordTimestamps = true;
  quillory::ScopedLogCapture capture;
  // The lines checked below are debug messages, so the level has to be raised before the run.
  Logging::setLevel(LogLevel::debug);
  const auto result = run.run(toneAudio(5, {{kHello, 1.0f, 2.0f}, {kWorld, 3.0f, 4.5f}}), options);
  Logging::setLevel(LogLevel::info);
  const auto lines = capture.sink().messages();
  const auto logged = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(logged(R"(Prefill prompt: ["<|startoftranscript|>", "<|en|>", "<|transcribe|>", "<|0.00|>"])"));
  EXPECT_TRUE(logged("Decoding seek clips: [(0, 80000)]"));
  // An enabled log makes the run verbose: a line per word.
  const auto wordLines = std::find_if(lines.begin(), lines.end(), [](const std::string& m) { return m.starts_with("Word timestamps:"); });
  ASSERT_NE(wordLines, lines.end());
  // The times are printed with three significant digits and no trailing zeros, hence 2 and 4.5.
  // The double space after "word:" is there because the words begin with a space of their own.
  EXPECT_EQ(*wordLines, "Word timestamps:\n[0.98 -> 2] prob: 1.0, word:  hello\n[2.98 -> 4.5] prob: 1.0, word:  world");
  const auto words = result->allWords();
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].word, " hello");
  EXPECT_EQ(words[1].word, " world");
  // Words must come in order; the 0.01 s allows for rounding where one ends and the next begins.
  EXPECT_LT(words[0].end, words[1].start + 0.01f);
  EXPECT_NEAR(words[1].start, 3.0, 0.2);
  EXPECT_GT(words[0].probability, 0.9f);
  EXPECT_EQ(result->timings().totalTimestampAlignmentRuns, 1);
}

// The real seeker, whose word timings of the first window end with one more segment the test
// scripts.
class ExtraSegmentSeeker final : public SegmentSeeker {
 public:
  ExtraSegmentSeeker(float start, float end) : start_(start), end_(end) {}
  // Adds the scripted segment after the real ones, so it is the last one and its end decides the
  // seek. It has times but no tokens, so it can add to the segment count but not to the text.
  std::optional<std::vector<TranscriptionSegment>> addWordTimestamps(
      const std::vector<TranscriptionSegment>& segments, const quillory::ml::MultiArray& weights,
      const WhisperTokenizer& tokenizer, std::int64_t seek, std::int64_t size, const std::string& prepend,
      const std::string& append, float lastSpeech, const DecodingOptions& options,
      const TranscriptionTimings& timings) const override {
    auto out = SegmentSeeker::addWordTimestamps(segments, weights, tokenizer, seek, size, prepend, append, lastSpeech,
                                                options, timings);
    // Only the window at the start of the audio is altered; later windows get the real timings.
    if (out && seek == 0) {
      TranscriptionSegment extra;
      extra.start = start_;
      extra.end = end_;
      out->push_back(extra);
    }
    return out;
  }

 private:
  float start_, end_;
};

// With word timings the seek moves on to the end of the last timed segment, past what the seeker
// chose; a segment without length is dropped and moves nothing. Here the first window's extra
// segment ends after "world" (33-34 s), which is then never decoded.
TEST(TranscribeTask, WordTimingsMoveTheSeekToTheLastTimedSegment) {
  const auto audio = toneAudio(40, {{kHello, 2.0f, 3.0f}, {kWorld, 33.0f, 34.0f}, {kAgain, 38.0f, 39.5f}});
  DecodingOptions options;
  options.wordTimestamps = true;
  struct Case {
    float start, end;
    const char* text;
    std::size_t segments;
  };
  // Both cases end with three segments for different reasons. An end of 35 s moves the seek to
  // sample 560000, past "world", leaving hello, the extra one and again. The segment from 35 to 35
  // s is dropped, so hello, world and again remain.
  for (const auto& c : {Case{34.5f, 35.0f, "hello again", 3}, Case{35.0f, 35.0f, "hello world again", 3}}) {
    TaskRun run(toneModels(), std::make_shared<ExtraSegmentSeeker>(c.start, c.end));
    const auto result = run.run(audio, options);
    EXPECT_EQ(result->text(), c.text) << c.start;
    EXPECT_EQ(result->segments().size(), c.segments) << c.start;
  }
}

TEST(TranscribeTask, FlatLogitsFallBackThroughEveryTemperature) {
  ToneModels flat(true);
  TaskRun run(flat);
  quillory::ScopedLogCapture capture;
  Logging::setLevel(LogLevel::debug);
  const auto result = run.run(toneAudio(3, {{kHello, 0.5f, 1.5f}}));
  Logging::setLevel(LogLevel::info);
  // This is the index of the last failed attempt, so six attempts give 5, while the log below
  // holds six lines.
  EXPECT_EQ(result->timings().totalDecodingFallbacks, 5);
  int fallbacks = 0;
  for (const auto& m : capture.sink().messages()) {
    if (m.rfind("Fallback #", 0) == 0) {
      ++fallbacks;
      // The first-token test must be the reason each time, not one of the thresholds on the whole
      // attempt.
      EXPECT_NE(m.find("(firstTokenLogProbThreshold)"), std::string::npos) << m;
    }
  }
  EXPECT_EQ(fallbacks, 6);

  // Without the first-token test, the thresholds on the whole attempt decide.
  DecodingOptions options;
  options.firstTokenLogProbThreshold.reset();
  // No extra temperatures: one attempt, so at most one fallback line for the window.
  options.temperatureFallbackCount = 0;
  // Drops the lines of the first run, which would otherwise be searched as well.
  capture.sink().clear();
  Logging::setLevel(LogLevel::debug);
  run.run(toneAudio(3, {}), options);
  Logging::setLevel(LogLevel::info);
  bool judged = false;
  for (const auto& m : capture.sink().messages()) {
    // Either threshold may be the one that trips; the test only asks that one of them does.
    judged |= m == "Fallback #1 (compressionRatioThreshold)" || m == "Fallback #1 (logProbThreshold)";
  }
  EXPECT_TRUE(judged);
}

// The first sampled token falls back only when its log probability is below the threshold.
TEST(TranscribeTask, TheFirstTokenTestIsStrict) {
  ToneModels flat(true);
  TaskRun run(flat);
  DecodingOptions options;
  options.firstTokenLogProbThreshold.reset();
  options.temperatureFallbackCount = 0;
  std::optional<float> first;
  // The result records each token's log probability, the forced prompt's as 0: the first other
  // one is the first sampled token's.
  const auto free = run.run(toneAudio(3, {}), options);
  for (const auto& segment : free->segments()) {
    for (const auto& entry : segment.tokenLogProbs) {
      for (const auto& [token, logProb] : entry) {
        if (!first && logProb != 0) first = logProb;
      }
    }
  }
  ASSERT_TRUE(first);
  quillory::ScopedLogCapture capture;
  // The threshold is first exactly the measured value, which must pass, then the next float above
  // it, the smallest change that must fail. This works only if every run over the same silence
  // gives the same first log probability.
  for (const auto& [threshold, fallsBack] :
       {std::pair{*first, false}, {std::nextafter(*first, std::numeric_limits<float>::infinity()), true}}) {
    options.firstTokenLogProbThreshold = threshold;
    capture.sink().clear();
    Logging::setLevel(LogLevel::debug);
    run.run(toneAudio(3, {}), options);
    Logging::setLevel(LogLevel::info);
    bool firstToken = false;
    for (const auto& m : capture.sink().messages()) firstToken |= m == "Fallback #1 (firstTokenLogProbThreshold)";
    EXPECT_EQ(firstToken, fallsBack) << threshold;
  }
}

// A window that never samples its end token stops at 223 tokens, prompt included, or at the
// options' sample length when that is smaller.
TEST(TranscribeTask, AWindowStopsAtItsTokenBudget) {
  ToneModels flat(true);
  TaskRun run(flat);
  // Sample lengths of 224 and 300 both end at 223 tokens, so the fixed limit holds there. At 100
  // the sample length takes over, and the longest report has 101 tokens.
  for (const auto& [sampleLength, most] : {std::pair<std::int64_t, std::size_t>{224, 223}, {300, 223}, {100, 101}}) {
    DecodingOptions options;
    options.firstTokenLogProbThreshold.reset();
    options.temperatureFallbackCount = 0;
    options.sampleLength = sampleLength;
    std::size_t longest = 0;
    // Reports carry the tokens so far, so the longest one shows where the window stopped.
    // Returning nullopt leaves the decoding to run on.
    run.run(toneAudio(3, {}), options, [&](const TranscriptionProgress& p) -> std::optional<bool> {
      longest = std::max(longest, p.tokens.size());
      return std::nullopt;
    });
    EXPECT_EQ(longest, most) << sampleLength;
  }
}

TEST(TranscribeTask, AWindowThatCannotAdvanceStillMovesOn) {
  TaskRun run(toneModels());
  DecodingOptions options;
  // A cap of 0 holds every proposed seek at the window's start, and without the forced step the
  // loop would never end. Each window instead moves on by its full length: 30 s, then the
  // remaining 5 s, which makes two.
  options.maxWindowSeek = 0;
  const auto result = run.run(toneAudio(35, {{kHello, 1.0f, 2.0f}}), options);
  EXPECT_EQ(result->timings().totalDecodingWindows, 2);
}

TEST(TranscribeTask, AFalseProgressAnswerStopsTheWindowEarly) {
  TaskRun run(toneModels());
  int reports = 0;
  const auto result = run.run(toneAudio(5, {{kHello, 1.0f, 2.0f}, {kWorld, 3.0f, 4.5f}}), std::nullopt,
                              [&](const TranscriptionProgress& p) -> std::optional<bool> {
                                ++reports;
                                EXPECT_EQ(p.windowId, 0);
                                // nullopt means carry on; the first report containing "hello" gets
                                // false. "world" would come later in the same window, so it must
                                // be missing from the text.
                                return p.text.find("hello") == std::string::npos ? std::nullopt : std::optional(false);
                              });
  EXPECT_EQ(result->text(), "hello");
  // Several reports have to arrive before the stop, which shows the callback is asked during the
  // decoding and not once at its end.
  EXPECT_GT(reports, 3);
}

TEST(TranscribeTask, AStopRequestEndsTheRun) {
  TaskRun run(toneModels());
  std::stop_source stop;
  // The stop is requested before the run begins, so the first check, right after the window is
  // padded, throws before any features are computed.
  stop.request_stop();
  EXPECT_THROW(run.run(toneAudio(5, {{kHello, 1.0f, 2.0f}}), std::nullopt, {}, stop.get_token()), quillory::CancelledError);
}

}  // namespace
}  // namespace murmel
