/*
 * Runs the diarizer on synthetic tones, where each speaker is one fixed frequency, so the right
 * speaker slots and times are known in advance. Whole-recording output serves as the reference
 * that the streamed, resumed and single-step paths must reproduce. Other tests compare the split
 * graph with the monolithic one, check frame counts, the speech mask and the stream's open and
 * closed states, and feed `segments` hand-made probabilities that need no model.
 */
#include "speech/diarization/nemotron3/Nemotron3Diarizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/files/PrivateTempDir.h"
#include "speech/diarization/ToneAudio.h"
#include "speech/diarization/nemotron3/Nemotron3ToneFixtures.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using nemotron3test::fixtures;
using nemotron3test::S;
// The tone graphs' speakers: tones at the centres of mel bands 12, 24, 37, 50, 62, 75, 88, 104.
constexpr double tones[] = {303.9759, 584.569, 888.5449, 1219.6234, 1628.9104, 2228.6467, 3049.1954, 4484.842};

using tonetest::Turn;

// The tests expect a turn's speaker number back as `speakerIndex`, so the order of `tones` must
// match the slots of the fixture graphs.
std::vector<float> toneAudio(const std::vector<Turn>& turns, double seconds) {
  return tonetest::renderTones(turns, seconds, tones);
}

// Long enough for the speaker cache to overflow and be compressed several times.
const std::vector<Turn> script = {{0, 0.5, 6.0}, {2, 7.0, 14.0}, {5, 14.5, 22.0}, {1, 23.0, 31.0},
                                  {0, 32.0, 36.0}, {7, 36.5, 40.0}, {2, 41.0, 44.0}};

using nemotron3test::split;

// Gathers the model and its two side files in one folder, as `load` is given a single path. The
// temporary directory is static, so a folder is filled on the first call for a model file name and
// reused afterwards, while the models are loaded anew on each call.
Nemotron3Models models(const Nemotron3Config& config) {
  static quillory::files::PrivateTempDir dir{"nemotron3-diarizer-test"};
  const auto folder = dir.path() / config.modelFileName;
  if (!fs::exists(folder)) {
    fs::create_directories(folder);
    // A link spares copying the whole model directory.
    fs::create_directory_symlink(fixtures / config.hubSubdirectory() / config.modelFileName,
                                 folder / config.modelFileName);
    for (const char* name : {Nemotron3Models::silenceFileName, Nemotron3Models::projectionFileName})
      fs::copy_file(fixtures / name, folder / name);
  }
  return Nemotron3Models::load(config, folder, ComputeUnits::cpuOnly);
}

// At 10 ms a frame, the 0.05 s minimum drops blips of up to four frames.
std::vector<Nemotron3Segment> segmentsOf(const std::vector<float>& probabilities, std::int64_t frames) {
  return Nemotron3Diarizer::segments(probabilities, frames, S, 0.5f, 0.01f, 0.05f);
}

// Joins the rows in delivery order, so index k means the same frame and speaker as in a
// whole-recording result.
std::vector<float> flatten(const std::vector<Nemotron3ChunkResult>& results) {
  std::vector<float> out;
  for (const auto& r : results) out.insert(out.end(), r.probabilities.begin(), r.probabilities.end());
  return out;
}

// Fails every prediction while `failing` is set.
class SwitchedModel : public ml::Model {
 public:
  explicit SwitchedModel(std::shared_ptr<ml::Model> inner) : inner_(std::move(inner)) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& o) override {
    // Failing calls are counted too. With `failFrom` at 3, calls one to three pass and the fourth
    // and later ones throw, until a test raises the limit again.
    if (++calls > failFrom) throw ml::ModelError("the model failed");
    return inner_->predict(inputs, o);
  }
  int calls = 0;
  int failFrom = 1 << 30;

 private:
  std::shared_ptr<ml::Model> inner_;
};

TEST(Nemotron3Diarizer, WholeRecordingPutsEachToneInItsSlot) {
  const auto audio = toneAudio(script, 45);
  Nemotron3Diarizer diarizer(Nemotron3Config::fast32(), models(Nemotron3Config::fast32()));
  const auto [probabilities, frames] = diarizer.processComplete(audio);
  // 45 s are 720000 samples: (720000 + 112) / 160 is 4500 in whole numbers, plus one gives 4501.
  EXPECT_EQ(frames, (std::int64_t(audio.size()) + 112) / 160 + 1);
  // Shows that the script really was long enough to reach cache compression; without it the slots
  // would be checked on the easy path alone.
  EXPECT_TRUE(diarizer.state().spkcacheCompressed);
  const auto found = segmentsOf(probabilities, frames);
  ASSERT_EQ(found.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    EXPECT_EQ(found[i].speakerIndex, script[i].speaker) << i;
    // Allows for nine 10 ms frames of blur at each edge.
    EXPECT_NEAR(found[i].startSeconds, script[i].start, 0.09) << i;
    EXPECT_NEAR(found[i].endSeconds, script[i].end, 0.09) << i;
  }
  // A reference into the diarizer, so the empty pass at the end of this test overwrites what it
  // shows; the checks must come first.
  const auto& profile = diarizer.lastProfile();
  EXPECT_EQ(profile.chunkCount, 18);  // 4501 mel frames in cores of 256
  EXPECT_EQ(profile.skippedChunks, 0);
  EXPECT_GT(profile.totalSeconds, 0.0);
  EXPECT_EQ(diarizer.processComplete({}).frameCount, 0);
}

// 1, 7 and 250 ms pieces hand out exactly the frames of the whole-recording pass, and the same
// segments.
TEST(Nemotron3Diarizer, StreamedPiecesMatchTheWholeRecording) {
  const auto audio = toneAudio(script, 45);
  Nemotron3Diarizer diarizer(Nemotron3Config::fast32(), models(Nemotron3Config::fast32()));
  const auto whole = diarizer.processComplete(audio);
  const auto expected = segmentsOf(whole.probabilities, whole.frameCount);
  for (std::size_t piece : {std::size_t(16), std::size_t(112), std::size_t(4000)}) {
    SCOPED_TRACE(piece);
    // Clears the previous round's memories, frame count and finished flag; without it
    // `appendAudio` would throw in the second round.
    diarizer.reset();
    std::vector<Nemotron3ChunkResult> results;
    for (std::size_t at = 0; at < audio.size(); at += piece) {
      diarizer.appendAudio(std::span(audio).subspan(at, std::min(piece, audio.size() - at)));
      for (auto& r : diarizer.processBufferedAudio()) results.push_back(std::move(r));
    }
    // Delivers the tail, whose right context never arrives, and cuts the surplus rows so that the
    // totals can match.
    for (auto& r : diarizer.finishStream()) results.push_back(std::move(r));
    const auto streamed = flatten(results);
    EXPECT_EQ(diarizer.streamedFrameCount(), whole.frameCount);
    ASSERT_EQ(streamed.size(), whole.probabilities.size());
    for (std::size_t k = 0; k < streamed.size(); ++k) ASSERT_NEAR(streamed[k], whole.probabilities[k], 1e-4) << k;
    // Compared exactly although the probabilities may differ slightly, which holds as long as none
    // lies within that difference of the 0.5 threshold.
    EXPECT_EQ(segmentsOf(streamed, whole.frameCount), expected);
  }
}

TEST(Nemotron3Diarizer, SplitGraphGivesTheMonolithicResult) {
  const auto audio = toneAudio(script, 45);
  Nemotron3Diarizer monolithic(Nemotron3Config::fast32(), models(Nemotron3Config::fast32()));
  Nemotron3Diarizer splitGraph(split(), models(split()));
  const auto a = monolithic.processComplete(audio);
  const auto b = splitGraph.processComplete(audio);
  // Must be fatal, because the loop below indexes both results by the size of the first.
  ASSERT_EQ(a.frameCount, b.frameCount);
  for (std::size_t k = 0; k < a.probabilities.size(); ++k) ASSERT_NEAR(a.probabilities[k], b.probabilities[k], 1e-4) << k;
  EXPECT_EQ(segmentsOf(a.probabilities, a.frameCount), segmentsOf(b.probabilities, b.frameCount));
  // Wrong geometry for the models is refused.
  EXPECT_THROW(Nemotron3Diarizer(Nemotron3Config::fast24(), models(Nemotron3Config::fast32())), std::invalid_argument);
}

TEST(Nemotron3Diarizer, OfflinePresetCutsTenSecondsToTheirFrames) {
  Nemotron3Diarizer diarizer(Nemotron3Config::offline(), models(Nemotron3Config::offline()));
  const auto result = diarizer.processComplete(toneAudio({{3, 1.0, 9.0}}, 10));
  // At eight rows per encoder frame, 1001 mel frames round up to 126 encoder frames or 1008 rows,
  // so this count also checks the final trim.
  EXPECT_EQ(result.frameCount, 1001);
  EXPECT_EQ(result.probabilities.size(), 1001u * S);
  EXPECT_EQ(diarizer.lastProfile().chunkCount, 1);
  const auto found = segmentsOf(result.probabilities, result.frameCount);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].speakerIndex, 3);
}

TEST(Nemotron3Diarizer, SpeechMaskSkipsSilentChunks) {
  const auto audio = toneAudio(script, 12);
  Nemotron3Diarizer diarizer(Nemotron3Config::fast32(), models(Nemotron3Config::fast32()));
  const auto frames = (std::int64_t(audio.size()) + 112) / 160 + 1;
  const auto none = diarizer.processComplete(audio, std::vector<bool>(std::size_t(frames), false));
  EXPECT_EQ(none.frameCount, frames);
  // Skipped chunks are filled with exact zeros, so an exact count covers every row.
  EXPECT_EQ(std::count(none.probabilities.begin(), none.probabilities.end(), 0.0f), frames * S);
  EXPECT_EQ(diarizer.lastProfile().chunkCount, 0);
  // 12 s give 1201 mel frames, and 1201 / 256 rounds up to five cores.
  EXPECT_EQ(diarizer.lastProfile().skippedChunks, 5);

  std::vector<bool> one(std::size_t(frames), false);
  one[300] = true;  // inside the second chunk's core (256 ..< 512)
  const auto some = diarizer.processComplete(audio, one);
  // Each pass starts a new profile, so the five skips above do not carry over.
  EXPECT_EQ(diarizer.lastProfile().chunkCount, 1);
  EXPECT_EQ(some.frameCount, frames);
  // A mask shorter than the recording: chunks starting past its end count as silent.
  diarizer.processComplete(audio, std::vector<bool>(300, true));
  // Cores start at 0, 256 and 512. The second still sees flags 256 to 299, while the third starts
  // past the mask's 300 entries.
  EXPECT_EQ(diarizer.lastProfile().chunkCount, 2);
}

TEST(Nemotron3Diarizer, StreamLifecycle) {
  Nemotron3Diarizer diarizer(Nemotron3Config::fast32(), models(Nemotron3Config::fast32()));
  const auto audio = toneAudio(script, 5);
  diarizer.appendAudio(audio);
  // The 501 mel frames of 5 s hold one full core of 256; the other 245 have to wait for
  // `finishStream`.
  const auto first = diarizer.processBufferedAudio();
  EXPECT_FALSE(first.empty());
  const auto rest = diarizer.finishStream();
  EXPECT_FALSE(rest.empty());
  EXPECT_EQ(diarizer.streamedFrameCount(), (std::int64_t(audio.size()) + 112) / 160 + 1);
  // Closing twice is harmless: the front end has no core left, so nothing runs and the frame count
  // stays put.
  EXPECT_TRUE(diarizer.finishStream().empty());
  EXPECT_TRUE(diarizer.processBufferedAudio().empty());
  // The finished stream does not grow.
  EXPECT_THAT([&] { diarizer.appendAudio(audio); },
              quillory::testing::throwsError<Nemotron3Error>(
                  Nemotron3Error::Kind::invalidState,
                  "Invalid Nemotron 3 diarization state: audio appended after finishStream; call reset() to start a new stream"));
  diarizer.reset();
  EXPECT_EQ(diarizer.streamedFrameCount(), 0);
  diarizer.appendAudio(audio);
  // One closing call over the same audio must give as many values as the two-step delivery did.
  EXPECT_EQ(flatten(diarizer.finishStream()).size(), flatten(first).size() + flatten(rest).size());
}

// A model failing at a later chunk: the chunks before it are handed out (to the sink at once, in
// the list form at the next call), the failed chunk runs again, and nothing drifts.
TEST(Nemotron3Diarizer, FailedChunkKeepsEarlierRowsAndFrameCount) {
  const auto audio = toneAudio(script, 20);
  Nemotron3Diarizer reference(Nemotron3Config::fast32(), models(Nemotron3Config::fast32()));
  const auto expected = reference.processComplete(audio);

  for (const bool sink : {false, true}) {
    SCOPED_TRACE(sink ? "sink" : "list");
    auto loaded = models(Nemotron3Config::fast32());
    // The test keeps its own pointer to the wrapper, so it can change `failFrom` after the
    // diarizer has taken its copy of the models.
    auto graph = std::make_shared<SwitchedModel>(loaded.model);
    loaded.model = graph;
    Nemotron3Diarizer diarizer(Nemotron3Config::fast32(), loaded);
    diarizer.appendAudio(audio);
    graph->failFrom = 3;  // the fourth chunk fails
    std::vector<Nemotron3ChunkResult> received;
    auto deliver = [&](Nemotron3ChunkResult r) { received.push_back(std::move(r)); };
    if (sink)
      EXPECT_THROW(diarizer.processBufferedAudio(deliver), ml::ModelError);
    else
      EXPECT_THROW(diarizer.processBufferedAudio(), ml::ModelError);
    // The sink got its three results before the throw. In the list form the throw replaces the
    // return value, so they wait inside the diarizer.
    EXPECT_EQ(received.size(), sink ? 3u : 0u);
    // The same in both forms: parked results are counted when they are produced, not when the next
    // call returns them.
    EXPECT_EQ(diarizer.streamedFrameCount(), 3 * 256);
    graph->failFrom = 1 << 30;
    if (sink) {
      diarizer.finishStream(deliver);
    } else {
      // Starts with the three parked results, then runs the failed fourth chunk again. Losing or
      // repeating one would break the size check below.
      for (auto& r : diarizer.processBufferedAudio()) received.push_back(std::move(r));
      for (auto& r : diarizer.finishStream()) received.push_back(std::move(r));
    }
    const auto all = flatten(received);
    EXPECT_EQ(std::int64_t(all.size()), diarizer.streamedFrameCount() * S);
    ASSERT_EQ(all.size(), expected.probabilities.size());
    for (std::size_t k = 0; k < all.size(); ++k) ASSERT_NEAR(all[k], expected.probabilities[k], 1e-4) << k;
  }
}

// A chunk the caller cut runs like the whole-recording pass's first chunk and advances only the
// memories.
TEST(Nemotron3Diarizer, StepRunsOneCallerCutChunk) {
  const auto audio = toneAudio(script, 8);
  Nemotron3Diarizer diarizer(Nemotron3Config::fast32(), models(Nemotron3Config::fast32()));
  const auto whole = diarizer.processComplete(audio);
  // The step must start from fresh memories, as the whole pass did, or its probabilities would
  // differ.
  diarizer.reset();
  AudioMelSpectrogram mel;
  // The default arguments must yield the same features as the explicit ones in `processComplete`,
  // since the results are compared exactly.
  const auto features = mel.computeFlatTransposed(audio);
  Nemotron3FeatureLoader loader(diarizer.config(), std::span(features.mel.data(), features.mel.size()),
                                features.melLength, features.numFrames);
  const auto chunk = loader.next();
  const auto result = diarizer.step(chunk->features, chunk->length, chunk->leftOffset, chunk->rightOffset);
  EXPECT_EQ(result.frameCount, 256);
  EXPECT_EQ(result.probabilities, std::vector<float>(whole.probabilities.begin(), whole.probabilities.begin() + 256 * S));
  // The 256 mel frames of the core are 32 encoder frames, all still in the FIFO after one chunk.
  EXPECT_EQ(diarizer.state().fifoLength, 32);
  // Frames are counted in `runStream`, which `step` bypasses.
  EXPECT_EQ(diarizer.streamedFrameCount(), 0);
}

TEST(Nemotron3Diarizer, SegmentsFromProbabilities) {
  // Speaker 0: frames 1..3 at 0.6, frame 4 exactly 0.5; speaker 1: frames 3..5 (to the end).
  std::vector<float> p(6 * 2, 0.0f);
  for (int f = 1; f <= 3; ++f) p[std::size_t(f * 2)] = 0.6f;
  // Index 8 is frame 4 of speaker 0. Exactly 0.5 is not above the threshold, so that run ends at
  // frame 4.
  p[8] = 0.5f;
  for (int f = 3; f <= 5; ++f) p[std::size_t(f * 2 + 1)] = 0.9f;
  const auto found = Nemotron3Diarizer::segments(p, 6, 2, 0.5f, 0.01f, 0.0f);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], (Nemotron3Segment{0, 1 * 0.01f, 4 * 0.01f}));
  // This run reaches the last frame and is closed by the loop's extra step at frame 6.
  EXPECT_EQ(found[1], (Nemotron3Segment{1, 3 * 0.01f, 6 * 0.01f}));
  // A run of 3 frames survives a minimum of 0.03 s only when 3 x 0.01 >= 0.03 in Float.
  EXPECT_EQ(Nemotron3Diarizer::segments(p, 6, 2, 0.5f, 0.01f, 0.03f).size(), 3 * 0.01f >= 0.03f ? 2u : 0u);
  // With no speakers the early return also avoids a division by zero.
  EXPECT_TRUE(Nemotron3Diarizer::segments(p, 6, 0, 0.5f, 0.01f, 0.0f).empty());

  // Segments sorted by start keep the speaker order where they start together.
  std::vector<float> together(4 * 3, 0.0f);
  for (int f = 1; f < 4; ++f)
    for (int s = 0; s < 3; ++s) together[std::size_t(f * 3 + s)] = 0.9f;
  together[0 * 3 + 2] = 0.9f;  // speaker 2 starts first
  std::vector<std::int64_t> speakers;
  for (const auto& segment : Nemotron3Diarizer::segments(together, 4, 3, 0.5f, 0.01f, 0.0f))
    speakers.push_back(segment.speakerIndex);
  // The runs are found in the order 0, 1, 2; sorting moves speaker 2 to the front and leaves 0
  // before 1.
  EXPECT_EQ(speakers, (std::vector<std::int64_t>{2, 0, 1}));
}

}  // namespace
}  // namespace sonwick
