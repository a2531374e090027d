// The streaming transcriber over the tone models and the capture double.
#include "whisper/pipeline/AudioStreamTranscriber.h"

#include <gtest/gtest.h>

#include <cmath>

#include <thread>

#include "platform/audio/FakeAudioInput.h"
#include "platform/log/Logger.h"
#include "whisper/core/TextUtilities.h"
#include "whisper/pipeline/ToneModels.h"

namespace murmel {
namespace {

using testing::ToneModels;

// Runs the real loop on its own thread while the test thread plays the microphone. One segment is
// held back and the voice test is off, so plain silence can also start a pass.
TEST(AudioStreamTranscriber, ConfirmsSegmentsOfALiveTake) {
  ToneModels models;
  auto input = std::make_shared<quillory::audio::FakeAudioInput>();
  // Matches the 16000 samples per second by which the transcriber turns buffer sizes into seconds.
  input->format = {16000, 1};
  auto processor = std::make_shared<AudioProcessor>(input);
  // The state callback runs on whichever thread makes the change: the loop's for its passes, the
  // test's for the stop call.
  std::mutex mutex;
  std::vector<AudioStreamTranscriber::State> states;
  AudioStreamTranscriber transcriber(models.audioEncoder, models.featureExtractor, std::make_shared<SegmentSeeker>(),
                                     models.textDecoder, models.tokenizer, processor, DecodingOptions{}, 1, 0.3f, 60, false,
                                     [&](const AudioStreamTranscriber::State&, const AudioStreamTranscriber::State& s) {
                                       std::lock_guard lock(mutex);
                                       states.push_back(s);
                                     });
  std::jthread loop([&] { transcriber.startStreamTranscription(); });
  // Waits up to two seconds for the capture to open, since the loop thread starts it at its own
  // pace.
  for (int i = 0; i < 200 && !input->streamRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(input->streamRunning());
  transcriber.startStreamTranscription();  // already recording: returns at once

  const auto take = testing::toneAudio(6, {{400, 1.0f, 2.0f}, {800, 3.0f, 4.5f}});
  // Feeds the take in pieces of 1600 samples, a tenth of a second each, as a live device would
  // deliver it. The min keeps a shorter last piece within the vector.
  for (std::size_t i = 0; i < take.size(); i += 1600) {
    input->push(std::vector<float>(take.begin() + static_cast<long>(i), take.begin() + static_cast<long>(std::min(take.size(), i + 1600))));
  }
  bool confirmed = false;
  // Polls for at most about ten seconds and leaves as soon as the text appears. With one segment
  // held back, "hello" is confirmed only when another segment follows it in the same pass.
  for (int i = 0; i < 100 && !confirmed; ++i) {
    input->push(std::vector<float>(17600, 0.0f));  // more than a second of silence starts another pass
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto s = transcriber.state();
    confirmed = !s.confirmedSegments.empty() && s.confirmedSegments.front().text.find("hello") != std::string::npos;
  }
  transcriber.stopStreamTranscription();
  // Stopping only clears the flag, so the thread must be joined before the final state is read; a
  // pass still running could change it.
  loop.join();
  EXPECT_TRUE(confirmed);
  const auto final = transcriber.state();
  EXPECT_FALSE(final.isRecording);
  EXPECT_GT(final.lastConfirmedSegmentEndSeconds, 1.9f);
  for (std::size_t i = 1; i < final.confirmedSegments.size(); ++i) {  // a confirmed run is never appended twice
    EXPECT_GT(final.confirmedSegments[i].start, final.confirmedSegments[i - 1].start);
  }
  std::lock_guard lock(mutex);
  // Searches the recorded states, not the final one, because a pass replaces and then clears this
  // text.
  EXPECT_TRUE(std::any_of(states.begin(), states.end(), [](const auto& s) { return s.currentText == "Waiting for speech..."; }));
}

// Runs the test's script at each of the loop's idle polls, on the loop's own thread.
class ScriptedSleeper final : public sonwick::Sleeper {
 public:
  explicit ScriptedSleeper(std::function<void(int poll)> script) : script_(std::move(script)) {}
  quillory::SteadyTime now() const override { return {}; }
  // Returns without waiting, which makes the loop run at full speed, and hands the script poll
  // numbers from 0 upward.
  void sleepFor(double, std::stop_token) override { script_(polls_++); }

 private:
  std::function<void(int)> script_;
  int polls_ = 0;
};

// Bundles a fake microphone with a transcriber that holds back two segments and has the voice test
// off. The sleeper is kept by reference and must outlive the rig.
struct StreamRig {
  StreamRig(ToneModels& models, sonwick::Sleeper& sleeper,
            std::shared_ptr<SegmentSeeking> seeker = std::make_shared<SegmentSeeker>()) {
    input->format = {16000, 1};
    transcriber = std::make_unique<AudioStreamTranscriber>(
        models.audioEncoder, models.featureExtractor, std::move(seeker), models.textDecoder,
        models.tokenizer, std::make_shared<AudioProcessor>(input), DecodingOptions{}, 2, 0.3f, 60, false,
        AudioStreamTranscriber::StateChangeCallback{}, sleeper);
  }
  // The default initialiser runs before the constructor body, which already uses the input.
  std::shared_ptr<quillory::audio::FakeAudioInput> input = std::make_shared<quillory::audio::FakeAudioInput>();
  std::unique_ptr<AudioStreamTranscriber> transcriber;
};

// The first poll sees 0 and pushes 16000 samples, which is not more than a second, so the second
// poll still sees 0. One further sample starts a pass that stores 16001, and the third poll sees
// that and stops the loop.
TEST(AudioStreamTranscriber, APassNeedsMoreThanOneSecondOfNewAudio) {
  ToneModels models;
  std::vector<std::int64_t> passStarts;  // lastBufferSize at each poll
  // The script needs the rig and the rig needs the sleeper, so the pointer is filled in after both
  // exist. That is early enough, because the script first runs inside startStreamTranscription.
  StreamRig* rig = nullptr;
  ScriptedSleeper sleeper([&](int poll) {
    passStarts.push_back(rig->transcriber->state().lastBufferSize);
    if (poll == 0) rig->input->push(std::vector<float>(16000, 0.0f));  // exactly one second
    if (poll == 1) rig->input->push(std::vector<float>(1, 0.0f));      // one sample more
    if (poll == 2) rig->transcriber->stopStreamTranscription();
  });
  StreamRig stream(models, sleeper);
  rig = &stream;
  stream.transcriber->startStreamTranscription();
  EXPECT_EQ(passStarts, (std::vector<std::int64_t>{0, 0, 16001}));
}

// Seeks as the real seeker does but gives each window the segments the test scripts, in turn.
class ScriptedSeeker final : public SegmentSeeker {
 public:
  explicit ScriptedSeeker(std::vector<std::vector<TranscriptionSegment>> windows) : windows_(std::move(windows)) {}
  std::pair<std::int64_t, std::optional<std::vector<TranscriptionSegment>>> findSeekPointAndSegments(
      const DecodingResult& result, const DecodingOptions& options, std::int64_t allSegmentsCount,
      std::int64_t currentSeek, std::int64_t segmentSize, std::int64_t sampleRate, std::int64_t timeToken,
      std::int64_t specialToken, const WhisperTokenizer& tokenizer) const override {
    // Keeps the real seek position, so the decode moves through the audio as usual; only the
    // segments are replaced.
    const auto seek = SegmentSeeker::findSeekPointAndSegments(result, options, allSegmentsCount, currentSeek,
                                                              segmentSize, sampleRate, timeToken, specialToken,
                                                              tokenizer).first;
    // The index stops at the last list, so calls beyond the script repeat it instead of throwing.
    return {seek, windows_.at(std::min(calls_++, windows_.size() - 1))};
  }

 private:
  std::vector<std::vector<TranscriptionSegment>> windows_;
  // Mutable because the overridden method is const but has to count its calls.
  mutable std::size_t calls_ = 0;
};

// With two segments held back, a pass confirms what comes before them, but only segments ending
// after the last confirmed end: a different segment ending just there is not confirmed.
TEST(AudioStreamTranscriber, ConfirmsOnlySegmentsEndingAfterTheLastConfirmedEnd) {
  // The first pass confirms " one" and sets the end to 0.5. The second offers " won", which also
  // ends at 0.5, and confirms nothing. The third offers " won" and " two" together; the run ends
  // at 0.8, so both are appended. That is how " won" still reaches the confirmed list, after "
  // one".
  ToneModels models;
  auto segment = [](std::string text, float start, float end) {
    TranscriptionSegment s;
    s.text = std::move(text);
    s.start = start;
    s.end = end;
    return s;
  };
  // The first two differ in text but share their times, so only the end time can hold the second
  // one back.
  const auto first = segment(" one", 0.0f, 0.5f), other = segment(" won", 0.0f, 0.5f),
             later = segment(" two", 0.5f, 0.8f), held = segment(" three", 0.8f, 0.9f),
             last = segment(" four", 0.9f, 1.0f);
  auto seeker = std::make_shared<ScriptedSeeker>(std::vector<std::vector<TranscriptionSegment>>{
      {first, held, last}, {other, held, last}, {other, later, held, last}});
  StreamRig* rig = nullptr;
  ScriptedSleeper sleeper([&](int poll) {
    // Each push is one sample more than a second, so each of the first three polls leads to
    // exactly one pass before the next poll.
    if (poll < 3) rig->input->push(std::vector<float>(16001, 0.0f));
    if (poll == 3) rig->transcriber->stopStreamTranscription();
  });
  StreamRig stream(models, sleeper, seeker);
  rig = &stream;
  stream.transcriber->startStreamTranscription();
  const auto s = stream.transcriber->state();
  EXPECT_EQ(s.confirmedSegments, (std::vector<TranscriptionSegment>{first, other, later}));
  EXPECT_FLOAT_EQ(s.lastConfirmedSegmentEndSeconds, 0.8f);
  // The held-back pair comes from the third pass and replaces the equal pairs of the earlier ones.
  EXPECT_EQ(s.unconfirmedSegments, (std::vector<TranscriptionSegment>{held, last}));
}

// A shorter hypothesis at the same fallback count keeps the one it replaces; after a fallback
// (the count truncated from the timings) the replaced text is dropped and the fallback logged.
TEST(AudioStreamTranscriber, ProgressKeepsReplacedHypothesesOnlyWithinOneAttempt) {
  ToneModels models;
  // Needed only to build the rigs: the reports are applied directly and the loop never starts.
  sonwick::VirtualSleeper sleeper;
  StreamRig rig(models, sleeper);
  auto report = [](std::string text, double fallbacks) {
    TranscriptionProgress progress;
    progress.text = std::move(text);
    progress.timings.totalDecodingFallbacks = fallbacks;
    return progress;
  };
  // Set up before the reports so that it captures the fallback message they log.
  quillory::ScopedLogCapture log;
  auto& transcriber = *rig.transcriber;
  transcriber.applyProgress(report("hello world", 0));
  // Five characters replace eleven at the same count 0, so "hello world" is kept.
  transcriber.applyProgress(report("hello", 0));
  EXPECT_EQ(transcriber.state().unconfirmedText, std::vector<std::string>{"hello world"});
  // Longer than "hello", so nothing is kept, but it leaves a long text for the next report to
  // shorten.
  transcriber.applyProgress(report("hello again", 0));
  // The count 1.9 truncates to 1 and differs from the stored 0, so the shorter text replaces
  // "hello again" without keeping it.
  transcriber.applyProgress(report("one", 1.9));
  auto s = transcriber.state();
  EXPECT_EQ(s.unconfirmedText, std::vector<std::string>{"hello world"});
  EXPECT_EQ(s.currentText, "one");
  EXPECT_EQ(s.currentFallbacks, 1);
  const auto lines = log.sink().messages();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Fallback occured: 1"), lines.end());
  transcriber.applyProgress(report("one two", 1));  // longer: nothing kept
  EXPECT_EQ(transcriber.state().unconfirmedText.size(), 1u);

  // Lengths count characters: "abc" is longer than "éé", and as long is not shorter.
  StreamRig other(models, sleeper);
  // In UTF-8 "éé" takes four bytes but is two characters. Counted in bytes, "abc" would look
  // shorter and "éé" would be kept; "xyz" then covers equal length.
  for (const char* text : {"éé", "abc", "xyz"}) other.transcriber->applyProgress(report(text, 0));
  EXPECT_TRUE(other.transcriber->state().unconfirmedText.empty());
}

TEST(AudioStreamTranscriber, EarlyStopOnRepeatsAndLowProbability) {
  DecodingOptions options;
  TranscriptionProgress progress;
  // One hundred equal tokens exceed the window of 60, and the log-probability is unset, so the
  // stop here comes from repetition alone.
  progress.tokens = std::vector<std::int64_t>(100, 7);
  EXPECT_EQ(AudioStreamTranscriber::earlyStopDecision(progress, options, 60), std::optional<bool>(false));
  // Three tokens are too few to measure, which leaves the decision to the log-probability.
  progress.tokens = {1, 2, 3};
  progress.avgLogprob = -2.0f;
  EXPECT_EQ(AudioStreamTranscriber::earlyStopDecision(progress, options, 60), std::optional<bool>(false));
  progress.avgLogprob = -0.5f;
  EXPECT_EQ(AudioStreamTranscriber::earlyStopDecision(progress, options, 60), std::nullopt);
  progress.avgLogprob = options.logProbThreshold;  // not below the threshold
  EXPECT_EQ(AudioStreamTranscriber::earlyStopDecision(progress, options, 60), std::nullopt);

  // Only more tokens than the window are measured, and only a ratio above the threshold stops.
  progress.avgLogprob.reset();
  progress.tokens = std::vector<std::int64_t>(60, 7);
  EXPECT_EQ(AudioStreamTranscriber::earlyStopDecision(progress, options, 60), std::nullopt);
  // The 61st token makes the count exceed the window, and the newest 60 are then measured.
  progress.tokens.push_back(7);
  EXPECT_EQ(AudioStreamTranscriber::earlyStopDecision(progress, options, 60), std::optional<bool>(false));
  // Sets the threshold to the very ratio that the newest 60 tokens give, so equality must not stop
  // the window.
  options.compressionRatioThreshold = TextUtilities::compressionRatio(std::vector<std::int64_t>(60, 7));
  EXPECT_EQ(AudioStreamTranscriber::earlyStopDecision(progress, options, 60), std::nullopt);
  // The next smaller float puts the same ratio just above the threshold, which shows that the
  // smallest excess is enough to stop.
  options.compressionRatioThreshold = std::nextafter(*options.compressionRatioThreshold, 0.0f);
  EXPECT_EQ(AudioStreamTranscriber::earlyStopDecision(progress, options, 60), std::optional<bool>(false));
}

}  // namespace
}  // namespace murmel
