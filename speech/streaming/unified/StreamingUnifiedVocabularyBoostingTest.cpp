// Vocabulary boosting in the streaming unified recogniser, on the tone models with a scripted
// rescorer: where segments are cut, what is rescored and what is committed as it was, the audio
// kept for rescoring, and that reset and failed windows leave the boosted stream sound.
#include <gtest/gtest.h>

#include <mutex>
#include <sstream>

#include "platform/log/Logger.h"
#include "speech/streaming/unified/StreamingUnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedToneModels.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;

// Stands in for a boosting session: every "two" is heard as the term "Two". Each call also
// reports a replacement it did not make, for "three".
class TwoBoosting final : public WindowVocabularyBoosting {
 public:
  struct Call {
    std::string text;
    std::vector<TokenTiming> timings;
    std::size_t samples;
  };

  std::size_t termCount() const override { return 1; }
  std::optional<WindowRescore> rescore(const std::string& text, const std::vector<TokenTiming>& timings,
                                       std::span<const float> samples, std::stop_token) const override {
    {
      std::lock_guard lock(mutex);
      calls.push_back({text, timings, samples.size()});
    }
    // As the session does: the words of the text joined by single spaces.
    std::istringstream words(text);
    WindowRescore out;
    for (std::string word; words >> word;) {
      if (word == "two") {
        out.replacements.push_back({"two", 0.4f, "Two", 0.9f, true, "heard"});
        out.wasModified = true;
        word = "Two";
      } else if (word == "three") {
        out.replacements.push_back({"three", 0.8f, "Tree", 0.2f, false, "weak"});
      }
      out.text += (out.text.empty() ? "" : " ") + word;
    }
    return out;
  }
  std::string preservingOuterPunctuation(const std::string& replacement, const std::vector<std::string>&) const override {
    return replacement;
  }

  mutable std::mutex mutex;
  mutable std::vector<Call> calls;
};

constexpr std::size_t kBuffer = 1600;  // 100 ms

struct BoostedRun {
  std::string transcript;
  std::vector<std::string> partials;
  std::vector<std::string> replaced;  // original words of the consumed replacements
};

// Streams in 100 ms buffers, processing after each; boosting goes on after `configureAfter`
// buffers (0: before the stream).
BoostedRun streamBoosted(StreamingUnifiedAsrManager& engine, const std::vector<float>& audio,
                         const std::shared_ptr<TwoBoosting>& boosting, std::size_t configureAfter = 0) {
  BoostedRun run;
  engine.setPartialTranscriptCallback([&](const std::string& text) { run.partials.push_back(text); });
  for (std::size_t at = 0, n = 0; at < audio.size(); at += kBuffer, ++n) {
    if (n == configureAfter) engine.configureVocabularyBoosting(boosting);
    engine.appendAudio(pcmBuffer(audio.data() + at, std::min(kBuffer, audio.size() - at)));
    engine.processBufferedAudio();
  }
  run.transcript = engine.finish();
  for (const auto& r : engine.consumeVocabularyReplacements()) run.replaced.push_back(r.originalWord);
  EXPECT_TRUE(engine.consumeVocabularyReplacements().empty());  // handed out once
  engine.setPartialTranscriptCallback({});
  return run;
}

// "one two three" repeated, a word every 15 frames from frame 40, for 240 frames (19.2 s).
std::vector<float> countingAudio() {
  const std::vector<UnifiedWord> cycle{one, two, three};
  std::vector<SpokenWord> words;
  for (int i = 0; i < 13; ++i) words.push_back({cycle[static_cast<std::size_t>(i) % 3], 40 + 15 * i});
  return speakUnified(words, 240 * 1280);
}

TEST(StreamingUnifiedVocabularyBoosting, SegmentsAreCutRescoredAndCommitted) {
  struct Case {
    const char* name;
    std::vector<float> audio;
    std::size_t configureAfter;         // buffers before boosting goes on
    std::vector<std::string> segments;  // texts handed to the rescorer, in order
    std::string transcript;
    std::vector<std::string> replaced;
    std::optional<double> firstTokenInKeptAudio;  // seconds, in the last segment's audio
    std::optional<std::size_t> keptSamples;       // audio handed with the last segment
  };
  const std::vector<Case> cases{
      // 15 s of kept audio arrive at buffer 150, when tokens up to frame 169 are decoded: the
      // segment ends before the last word start ("three" at frame 160), which waits for finish.
      // The second segment's leading space stays after the change, and its audio begins one
      // second before its first token.
      {"cut before the last word start",
       countingAudio(),
       0,
       {" one two three one two three one two", " three one two three one"},
       "one Two three one Two three one Two three one Two three one",
       {"two", "two", "two", "two"},
       1.0,
       std::nullopt},
      // "▁fo" "ur" "." hold no word start after the first token: nothing is committed before finish.
      {"nothing committed without a word start",
       speakUnified({{fo, 40}, {ur, 50}, {fullStop, 180}}, 240 * 1280),
       0,
       {" four."},
       "four.",
       {},
       std::nullopt,
       std::nullopt},
      // Silence keeps the audio cut back to one window (122,880 samples) at every processing;
      // the word at frame 400 is decoded at buffer 333, so the last cut left the audio from
      // sample 531,200 − 122,880 on.
      {"kept audio trimmed to one window",
       speakUnified({{two, 400}}, 460 * 1280),
       0,
       {" two"},
       "Two",
       {"two"},
       400 * 0.08 - (531200 - 122880) / 16000.0,
       460 * 1280 - (531200 - 122880)},
      // Switched on at 3.5 s, before "one" (3.2 s) was decoded: that token is older than the kept
      // audio, so its segment is committed as it is and the rescorer is not asked.
      {"token older than the kept audio left unrescored",
       speakUnified({{one, 40}, {two, 55}}, 120 * 1280),
       35,
       {},
       "one two",
       {},
       std::nullopt,
       std::nullopt},
      // Switched on at 7.2 s: "one two" was decoded and is committed unrescored; what follows is
      // rescored at finish.
      {"switched on mid-stream",
       speakUnified({{one, 40}, {two, 55}, {three, 100}, {two, 115}}, 140 * 1280),
       72,
       {" three two"},
       "one two three Two",
       {"two"},
       std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    StreamingUnifiedAsrManager engine(UnifiedConfig::english(13, 13));
    engine.loadModels(unifiedToneFolder());
    auto boosting = std::make_shared<TwoBoosting>();
    const BoostedRun run = streamBoosted(engine, c.audio, boosting, c.configureAfter);
    std::vector<std::string> segments;
    for (const auto& call : boosting->calls) segments.push_back(call.text);
    EXPECT_EQ(segments, c.segments) << c.name;
    EXPECT_EQ(run.transcript, c.transcript) << c.name;
    EXPECT_EQ(run.replaced, c.replaced) << c.name;
    // The listener saw every change, the rescoring's included.
    ASSERT_FALSE(run.partials.empty()) << c.name;
    EXPECT_EQ(run.partials.back(), c.transcript) << c.name;
    for (const auto& call : boosting->calls) {
      for (const auto& t : call.timings) {
        EXPECT_GE(t.startTime, 0) << c.name;
        EXPECT_LE(t.endTime, static_cast<double>(call.samples) / 16000.0) << c.name;
      }
    }
    if (c.keptSamples) {
      ASSERT_FALSE(boosting->calls.empty());
      EXPECT_EQ(boosting->calls.back().samples, *c.keptSamples) << c.name;
    }
    if (c.firstTokenInKeptAudio) {
      EXPECT_NEAR(boosting->calls.back().timings.front().startTime, *c.firstTokenInKeptAudio, 1e-3) << c.name;
    }
  }
}

TEST(StreamingUnifiedVocabularyBoosting, ResetKeepsTheSessionAndAFailedWindowCommitsNothing) {
  const auto audio = countingAudio();
  UnifiedToneLoader loader;
  StreamingUnifiedAsrManager engine(UnifiedConfig::english(13, 13), UnifiedEncoderPrecision::int8, std::nullopt,
                                    loader.loader);
  engine.loadModels(unifiedToneFolder());
  auto boosting = std::make_shared<TwoBoosting>();
  quillory::ScopedLogCapture capture;
  const BoostedRun first = streamBoosted(engine, audio, boosting);
  bool logged = false;
  for (const auto& m : capture.sink().messages()) logged |= m == "Vocabulary boosting configured with 1 terms";
  EXPECT_TRUE(logged);

  // After a reset the session still rescores, from the new stream's first sample.
  engine.reset();
  EXPECT_EQ(engine.getPartialTranscript(), "");
  EXPECT_TRUE(engine.consumeVocabularyReplacements().empty());
  const std::size_t callsBefore = boosting->calls.size();
  for (std::size_t at = 0; at < audio.size(); at += kBuffer) {
    engine.appendAudio(pcmBuffer(audio.data() + at, std::min(kBuffer, audio.size() - at)));
    // A window fails in the middle of the stream (a window completes with buffer 124; the first
    // segment is rescored after buffer 150), then the retry decodes it as a clean run would.
    if (at == 124 * kBuffer) {
      loader.model("parakeet_unified_joint_decision_single_step.mlmodelc").failNextPrediction("model down");
      EXPECT_THROW(engine.processBufferedAudio(), quillory::ml::ModelError);
    }
    engine.processBufferedAudio();
  }
  EXPECT_EQ(engine.finish(), first.transcript);
  ASSERT_EQ(boosting->calls.size(), callsBefore * 2);
  for (std::size_t i = 0; i < callsBefore; ++i) {
    EXPECT_EQ(boosting->calls[callsBefore + i].text, boosting->calls[i].text);
    EXPECT_EQ(boosting->calls[callsBefore + i].samples, boosting->calls[i].samples);
  }
  EXPECT_EQ(engine.consumeVocabularyReplacements().size(), first.replaced.size());
}

}  // namespace
}  // namespace sonwick
