#include "speech/diarization/lseend/LSEENDDiarizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/files/PrivateTempDir.h"
#include "speech/audio/TestAudio.h"
#include "speech/diarization/StreamingDiarizerDoubles.h"
#include "speech/diarization/ToneAudio.h"
#include "speech/diarization/ToneModelHub.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

const auto lseendNotInitialized =
    quillory::testing::throwsError<LSEENDError>(LSEENDError::Kind::notInitialized, "LS-EEND diarizer not initialized");


namespace fs = std::filesystem;
namespace ml = quillory::ml;
using tonetest::FailingModel;
using tonetest::segmentsOf;
using tonetest::Turn;
const fs::path modelPath = fs::path(QUILLORY_ONNX_FIXTURES) /
                           "streaming-diarizer-tone/ls-eend/ami/optimized/ami/100ms/ls_eend_ami_100ms.mlmodelc";

std::shared_ptr<ml::Model> loadGraph() {
  ml::ModelConfiguration configuration;
  configuration.computeUnits = ComputeUnits::cpuOnly;
  return ml::onnxLoader().load(modelPath, configuration);
}

// Tones of 500, 1200 and 2300 Hz are the model's slots 0, 1 and 2; the stream opens with
// silence, as the running mean needs a floor to rise from.
const std::vector<Turn> script = {{0, 1.0, 3.0}, {1, 3.5, 5.5}, {2, 6.0, 8.0}, {0, 8.5, 9.5}};
constexpr double scriptSeconds = 10.5;

// The audio as a 16-bit WAV file holds it, and that file.
std::vector<float> writeWav(const std::filesystem::path& path, const std::vector<float>& audio) {
  std::vector<std::int16_t> pcm;
  std::vector<float> heard;
  for (const float v : audio) {
    pcm.push_back(std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    heard.push_back(float(pcm.back()) / 32768.0f);
  }
  testaudio::writeWav(path, 16000, 1, pcm);
  return heard;
}

TEST(LSEENDDiarizer, UninitialisedAndLifecycle) {
  LSEENDDiarizer diarizer;
  EXPECT_FALSE(diarizer.isAvailable());
  EXPECT_EQ(diarizer.timeline().speakerCapacity(), 1);
  diarizer.addAudio(std::vector<float>{});
  EXPECT_THAT([&] { diarizer.addAudio(std::vector<float>(10, 0.0f)); }, lseendNotInitialized);
  EXPECT_THAT([&] { diarizer.process(); }, lseendNotInitialized);

  diarizer.initialize(LSEENDModel::load(modelPath));
  EXPECT_EQ(diarizer.timeline().speakerCapacity(), 4);
  EXPECT_NEAR(*diarizer.modelFrameHz(), 10.0, 1e-5);
  EXPECT_EQ(diarizer.targetSampleRate(), 16000);
  EXPECT_FALSE(diarizer.process(std::vector<float>(1000, 0.0f), std::nullopt));  // less than a window
  // Warm-up: with a delay of 3 frames and 4-frame chunks the first chunk gives 1 row.
  const auto update = diarizer.process(std::vector<float>(6400 + 2000, 0.0f), std::nullopt);
  ASSERT_TRUE(update);
  EXPECT_EQ(diarizer.framesFedToModel(), 4);
  EXPECT_EQ(diarizer.numFramesProcessed(), 1);
  EXPECT_TRUE(diarizer.finalizeSession());
  const auto frames = diarizer.numFramesProcessed();
  EXPECT_FALSE(diarizer.finalizeSession());
  EXPECT_EQ(diarizer.numFramesProcessed(), frames);

  diarizer.cleanup();
  EXPECT_FALSE(diarizer.isAvailable());
  EXPECT_EQ(diarizer.numFramesProcessed(), frames);  // the timeline stays
  EXPECT_THAT([&] { diarizer.finalizeSession(); }, lseendNotInitialized);
}

TEST(LSEENDDiarizer, FindsTheTurnsWhateverThePieces) {
  LSEENDDiarizer diarizer(LSEENDModel::load(modelPath));
  const auto audio = tonetest::render(script, scriptSeconds);
  std::vector<std::int64_t> progress;
  diarizer.processComplete(audio, std::nullopt, std::nullopt, true,
                           [&](std::int64_t done, std::int64_t total, std::int64_t chunks) {
                             EXPECT_EQ(done, chunks * 6400);
                             EXPECT_EQ(total % 6400, 0);
                             progress.push_back(chunks);
                           });
  const auto whole = segmentsOf(diarizer.timeline());
  // The closing silence reaches up to whole chunks.
  EXPECT_GE(diarizer.numFramesProcessed(), std::int64_t(scriptSeconds * 10));
  EXPECT_LE(diarizer.numFramesProcessed(), std::int64_t(scriptSeconds * 10) + 4);
  ASSERT_EQ(whole.size(), script.size());
  std::vector<Turn> ordered = script;
  std::sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return std::tie(a.speaker, a.start) < std::tie(b.speaker, b.start); });
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const auto [slot, start, end] = whole[i];
    EXPECT_EQ(slot, ordered[i].speaker);
    EXPECT_NEAR(double(start), ordered[i].start * 10, 1.0) << i;
    EXPECT_NEAR(double(end), ordered[i].end * 10, 1.0) << i;
  }
  EXPECT_FALSE(progress.empty());

  for (const std::size_t piece : {16u, 112u, 4000u}) {  // 1, 7 and 250 ms
    SCOPED_TRACE(piece);
    diarizer.reset();
    for (std::size_t at = 0; at < audio.size(); at += piece)
      diarizer.process(std::span(audio).subspan(at, std::min(piece, audio.size() - at)), std::nullopt);
    diarizer.finalizeSession();
    EXPECT_EQ(segmentsOf(diarizer.timeline()), whole);
  }
}

// The published model by variant and step: downloaded into the default models root, then used.
TEST(LSEENDDiarizer, LoadsThePublishedModel) {
  tonetest::ToneModelHub hub;
  hub.publish("Tarnvale/ls-eend-coreml", fs::path(QUILLORY_ONNX_FIXTURES) / "streaming-diarizer-tone/ls-eend/ami");
  quillory::testing::ScopedEnv dataHome{"XDG_DATA_HOME", hub.cache().string()};
  LSEENDDiarizer diarizer(ModelNames::LSEEND::Variant::ami, ModelNames::LSEEND::StepSize::step100ms);
  EXPECT_TRUE(diarizer.isAvailable());
  EXPECT_TRUE(fs::exists(hub.cache() / "Sonwick/Models/ls-eend/ami/optimized/ami/100ms/ls_eend_ami_100ms.mlmodelc"));
  diarizer.processComplete(tonetest::render(script, scriptSeconds), std::nullopt, std::nullopt, true);
  EXPECT_EQ(segmentsOf(diarizer.timeline()).size(), script.size());
}

TEST(LSEENDDiarizer, AFileGivesTheSegmentsOfItsSamples) {
  quillory::files::PrivateTempDir folder("lseend-file-test");
  const auto heard = writeWav(folder.path() / "talk.wav", tonetest::render(script, scriptSeconds));
  LSEENDDiarizer diarizer(LSEENDModel::load(modelPath));
  const auto fromSamples = segmentsOf(diarizer.processComplete(heard, std::nullopt, std::nullopt, true));
  EXPECT_EQ(fromSamples.size(), script.size());
  EXPECT_EQ(segmentsOf(diarizer.processComplete(folder.path() / "talk.wav", std::nullopt, true)), fromSamples);
}

// A chunk that fails delivers the rows before it; the failed chunk runs again on the next call,
// so the stream ends exactly as an unbroken one.
TEST(LSEENDDiarizer, AFailedChunkKeepsEveryFrameInPlace) {
  const auto audio = tonetest::render(script, scriptSeconds);
  LSEENDDiarizer reference(LSEENDModel::load(modelPath));
  reference.processComplete(audio, std::nullopt, std::nullopt, true);

  auto failing = std::make_shared<FailingModel>(loadGraph(), 5);
  LSEENDDiarizer diarizer{LSEENDModel(failing)};
  diarizer.addAudio(audio);
  EXPECT_THROW(diarizer.process(), ml::ModelError);
  EXPECT_EQ(diarizer.numFramesProcessed(), 5 * 4 - 3);  // five chunks less the warm-up
  EXPECT_EQ(diarizer.framesFedToModel(), 5 * 4);
  EXPECT_EQ(diarizer.session()->input().state().encRetScale.value(0), 5);
  failing->failing = false;
  diarizer.process();
  diarizer.finalizeSession();
  EXPECT_EQ(segmentsOf(diarizer.timeline()), segmentsOf(reference.timeline()));
  EXPECT_EQ(diarizer.timeline().finalizedPredictions(), reference.timeline().finalizedPredictions());
}

std::vector<float> enrolment(int speaker) { return tonetest::render({{speaker, 1.0, 3.0}}, 3.5); }

TEST(LSEENDDiarizer, EnrolmentNamesTheVoicesSlot) {
  LSEENDDiarizer diarizer(LSEENDModel::load(modelPath));
  const auto ann = diarizer.enrollSpeaker(enrolment(1), std::nullopt, "Ann", false);
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->index(), 1);
  EXPECT_FALSE(diarizer.timeline().hasSegments());
  EXPECT_EQ(diarizer.numFramesProcessed(), 0);
  EXPECT_EQ(diarizer.framesFedToModel(), 0);

  // The enrolled speaker is kept by a whole-recording pass and owns slot 1's turn.
  auto& timeline = diarizer.processComplete(tonetest::render(script, scriptSeconds), std::nullopt, std::nullopt, true);
  const auto speakers = timeline.speakers();
  ASSERT_TRUE(speakers.contains(1));
  EXPECT_EQ(speakers.at(1)->name(), "Ann");
  EXPECT_FALSE(speakers.at(1)->finalizedSegments().empty());
}

// An enrolment that mostly hears a named speaker's voice and a little of another goes to the free
// slot: a free slot beats an occupied one whatever their scores.
TEST(LSEENDDiarizer, EnrolmentPrefersAFreeSlot) {
  const auto mostlyAnn = tonetest::render({{1, 0.5, 2.5}, {2, 2.7, 3.5}}, 4.0);
  LSEENDDiarizer diarizer(LSEENDModel::load(modelPath));
  const auto alone = diarizer.enrollSpeaker(mostlyAnn, std::nullopt, std::nullopt, false);
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->index(), 1);  // with every slot free, the loudest wins
  diarizer.reset();
  ASSERT_TRUE(diarizer.enrollSpeaker(enrolment(1), std::nullopt, "Ann", false));
  const auto bea = diarizer.enrollSpeaker(mostlyAnn, std::nullopt, "Bea", false);
  ASSERT_TRUE(bea);
  EXPECT_EQ(bea->index(), 2);
  EXPECT_EQ(diarizer.timeline().speakers().at(1)->name(), "Ann");
}

// The tone model with its speech probabilities rounded to 0 or 1, so that two turns of the same
// length score exactly the same.
class RoundedProbabilities : public quillory::ml::Model {
 public:
  RoundedProbabilities() : inner_(loadGraph()) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
    auto outputs = inner_->predict(inputs, options);
    auto probs = options.outputBackings.find("probs");
    std::optional<ml::MultiArray> array =
        probs != options.outputBackings.end() ? std::optional(probs->second) : outputs.featureValue("probs");
    if (array) {  // [1, frames, speakers], its rows possibly padded
      auto* values = static_cast<float*>(array->data());
      const auto& shape = array->shape();
      const auto& strides = array->strides();
      for (std::int64_t f = 0; f < shape[1]; ++f) {
        for (std::int64_t k = 0; k < shape[2]; ++k) {
          float& p = values[f * strides[1] + k * strides[2]];
          p = p > 0.5f ? 1.0f : 0.0f;
        }
      }
    }
    return outputs;
  }

 private:
  std::shared_ptr<ml::Model> inner_;
};

// Two voices heard alike score the same: the lower slot wins among free slots and among occupied
// ones, whichever spoke first.
TEST(LSEENDDiarizer, EnrolmentOnEqualScoresTakesTheLowerSlot) {
  const auto even = tonetest::render({{2, 0.5, 1.5}, {1, 2.0, 3.0}}, 3.5);
  LSEENDDiarizer diarizer{LSEENDModel(std::make_shared<RoundedProbabilities>())};
  const auto first = diarizer.enrollSpeaker(even, std::nullopt, std::nullopt, false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->index(), 1);

  diarizer.reset();
  ASSERT_TRUE(diarizer.enrollSpeaker(enrolment(1), std::nullopt, "Ann", false));
  ASSERT_TRUE(diarizer.enrollSpeaker(enrolment(2), std::nullopt, "Bea", false));
  const auto both = diarizer.enrollSpeaker(even, std::nullopt, "Cy", true);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->index(), 1);
  EXPECT_EQ(diarizer.timeline().speakers().at(1)->name(), "Cy");
  EXPECT_EQ(diarizer.timeline().speakers().at(2)->name(), "Bea");
}

// Speakers that exist without segments are enrolled ones: a whole-recording pass keeps them; after
// a pass that left segments it drops them, unless told otherwise.
TEST(LSEENDDiarizer, WholeRecordingPassKeepsOnlyEnrolledSpeakers) {
  LSEENDDiarizer diarizer(LSEENDModel::load(modelPath));
  ASSERT_TRUE(diarizer.enrollSpeaker(enrolment(2), std::nullopt, "Cy", false));
  const auto silence = std::vector<float>(16000, 0.0f);
  diarizer.processComplete(silence, std::nullopt, std::nullopt, true);  // no segments: Cy stays
  EXPECT_TRUE(diarizer.timeline().speakers().contains(2));
  EXPECT_TRUE(diarizer.finalizeSession() == std::nullopt);  // already final

  const auto audio = tonetest::render(script, scriptSeconds);
  diarizer.processComplete(audio, std::nullopt, true, true);
  EXPECT_EQ(diarizer.timeline().speakers().at(2)->name(), "Cy");
  diarizer.processComplete(audio, std::nullopt, std::nullopt, true);  // segments were there: dropped
  EXPECT_FALSE(diarizer.timeline().speakers().at(2)->name());

  // No samples at all: the closing silence still runs and the timeline is final.
  diarizer.processComplete(std::vector<float>{}, std::nullopt, false, true);
  EXPECT_GT(diarizer.numFramesProcessed(), 0);
  EXPECT_EQ(diarizer.timeline().numTentativeFrames(), 0);
  EXPECT_FALSE(diarizer.timeline().hasSegments());
}

// An enrolment whose model fails part way is undone as a refused one, then the error is passed on.
TEST(LSEENDDiarizer, AFailedEnrolmentRestoresEverything) {
  auto failing = std::make_shared<FailingModel>(loadGraph(), 12);
  LSEENDDiarizer diarizer{LSEENDModel(failing)};
  diarizer.process(tonetest::render(script, 4.0), std::nullopt);  // 9 chunks
  const auto predictions = diarizer.timeline().finalizedPredictions();
  const auto fed = diarizer.framesFedToModel();
  EXPECT_THROW(diarizer.enrollSpeaker(enrolment(1), std::nullopt, "Ann", false), ml::ModelError);
  EXPECT_EQ(diarizer.session()->input().state().encRetScale.value(0), 9);
  EXPECT_EQ(diarizer.timeline().finalizedPredictions(), predictions);
  EXPECT_EQ(diarizer.framesFedToModel(), fed);
  EXPECT_TRUE(diarizer.timeline().speakers().empty() || !diarizer.timeline().speakers().begin()->second->name());
}

// A refused enrolment (the slot is named and overwriting is off) or one that hears no speech
// leaves the model state, the queues, the timeline and the counters as they were.
TEST(LSEENDDiarizer, ARefusedEnrolmentRestoresEverything) {
  LSEENDDiarizer diarizer(LSEENDModel::load(modelPath));
  ASSERT_TRUE(diarizer.enrollSpeaker(enrolment(1), std::nullopt, "Ann", false));
  const auto audio = tonetest::render(script, 4.0);
  diarizer.process(audio, std::nullopt);
  const auto chunksRun = diarizer.session()->input().state().encRetScale.value(0);
  const auto predictions = diarizer.timeline().finalizedPredictions();
  const auto segments = segmentsOf(diarizer.timeline());
  const auto fed = diarizer.framesFedToModel();
  ASSERT_FALSE(segments.empty());

  for (const auto& [sample, name] : {std::pair{enrolment(1), std::optional<std::string>("Bob")},
                                     std::pair{std::vector<float>(32000, 0.0f), std::optional<std::string>()}}) {
    EXPECT_FALSE(diarizer.enrollSpeaker(sample, std::nullopt, name, false));
    EXPECT_EQ(diarizer.session()->input().state().encRetScale.value(0), chunksRun);
    EXPECT_EQ(diarizer.timeline().finalizedPredictions(), predictions);
    EXPECT_EQ(segmentsOf(diarizer.timeline()), segments);
    EXPECT_EQ(diarizer.framesFedToModel(), fed);
    EXPECT_EQ(diarizer.timeline().speakers().at(1)->name(), "Ann");
  }
  // The stream goes on where it stood.
  LSEENDDiarizer unbroken(LSEENDModel::load(modelPath));
  ASSERT_TRUE(unbroken.enrollSpeaker(enrolment(1), std::nullopt, "Ann", false));
  unbroken.process(audio, std::nullopt);
  const auto rest = tonetest::render({{2, 0.5, 2.0}}, 3.0);
  diarizer.process(rest, std::nullopt);
  unbroken.process(rest, std::nullopt);
  EXPECT_EQ(diarizer.timeline().finalizedPredictions(), unbroken.timeline().finalizedPredictions());
}

}  // namespace
}  // namespace sonwick
