/*
 * Exercises speaker-embedding extraction, the PLDA projection and the loading of its parameters on
 * fake models that declare shapes, answer with simple values and count their runs. In the
 * extraction tests, samples pass through a fake FBANK model and a fake embedding model, and
 * fakeRho then projects the result, so what is checked is the masking, timing and reuse around the
 * models. Several extractors can share one fake whose run count keeps growing, so those tests read
 * the count first and compare differences. Error cases match the exact message text, so rewording
 * a message breaks them.
 */
#include "speech/diarization/offline/OfflineEmbeddingExtractor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/errors/DomainError.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/diarization/offline/OfflineDiarizerModels.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
namespace fs = std::filesystem;

// A projection that answers rho = the embedding's first 128 values, `rows` rows whatever it got.
std::shared_ptr<ml::FakeModel> fakeRho(std::optional<std::int64_t> rows = std::nullopt) {
  // The -1 leaves the batch dimension open, so one description serves the full batches of 32 as
  // well as the shorter last one.
  ml::ModelDescription description{{ml::floatFeature("embeddings", {-1, 256})}, {ml::floatFeature("rho", {-1, 128})}, {}};
  return std::make_shared<ml::FakeModel>(description, [rows](const ml::FakeModel::Features& inputs) {
    const auto& e = inputs.at("embeddings");
    // A fixed row count lets the fake break the rule of one output row per embedding, which the
    // short-output check relies on.
    const auto n = rows.value_or(e.shape()[0]);
    ml::MultiArray rho(ml::Shape{n, 128}, ml::ElementType::float32);
    // Bounding by both row counts keeps the copy inside the input when the forced count is larger
    // than the batch.
    for (std::int64_t r = 0; r < std::min(n, e.shape()[0]); ++r) {
      // Both arrays are addressed flat: row 2 starts at value 512 of the input and at value 256 of
      // the output.
      for (std::int64_t i = 0; i < 128; ++i) rho.setValue(r * 128 + i, e.value(r * 256 + i));
    }
    return ml::FakeModel::Features{{"rho", rho}};
  });
}

// Order is checked by tagging each embedding with its index, batching by the inputs the fake
// recorded.
TEST(PLDATransform, BatchesOfThirtyTwoInOrderAndCheckedOutputs) {
  auto model = fakeRho();
  const PLDATransform plda(model, std::vector<double>(128, 2.0));
  // Neither construction nor an empty transform runs the model. The warm-up waits for the first
  // call that has something to project.
  EXPECT_TRUE(plda.transform(std::vector<std::vector<float>>{}).empty());
  EXPECT_EQ(model->predictionCount(), 0);
  std::vector<std::vector<float>> embeddings(70, std::vector<float>(256, 0.0f));
  // fakeRho copies the first value through, so the index reappears in rho and shows any row that
  // was swapped, lost or repeated across batch borders.
  for (std::size_t i = 0; i < embeddings.size(); ++i) embeddings[i][0] = static_cast<float>(i);
  const auto rho = plda.transform(embeddings);
  ASSERT_EQ(rho.size(), 70u);
  // The last row belongs to the third batch (64 to 69). It comes back as 69 although every psi
  // value is 2, so transform does not scale the projection by psi.
  EXPECT_EQ(rho[69][0], 69.0);
  const auto inputs = model->recordedInputs();
  ASSERT_EQ(inputs.size(), 4u);  // warm-up, 32, 32, 6
  EXPECT_EQ(inputs[3].at("embeddings").shape()[0], 6);

  // One bad row among 70 fails the whole call, and the message gives the length that was found.
  embeddings[5].resize(255);
  try {
    plda.transform(embeddings);
    ADD_FAILURE();
  } catch (const OfflineDiarizationError& e) {
    EXPECT_STREQ(e.what(), "Invalid configuration: Expected 256-dim embeddings, got 255");
  }
  // A projection that answers one row for a batch is refused, not read past its end.
  const PLDATransform shortRho(fakeRho(1), {});
  // Three embeddings need 3 * 128 = 384 values, while the fake's single row holds 128. The message
  // counts values, not rows.
  try {
    shortRho.transform(std::vector<std::vector<float>>(3, std::vector<float>(256, 1.0f)));
    ADD_FAILURE();
  } catch (const OfflineDiarizationError& e) {
    EXPECT_STREQ(e.what(), "Processing failed: PldaRho output must hold 384 float values, got 128");
  }
  // Equal vectors score 1. Vectors of 64 values, or one with no magnitude, score 0 rather than
  // throwing or yielding a NaN.
  EXPECT_NEAR(PLDATransform::score(std::vector<double>(128, 1.0), std::vector<double>(128, 1.0)), 1.0, 1e-12);
  EXPECT_EQ(PLDATransform::score(std::vector<double>(64, 1.0), std::vector<double>(64, 1.0)), 0.0);
  EXPECT_EQ(PLDATransform::score(std::vector<double>(128, 0.0), std::vector<double>(128, 1.0)), 0.0);
}

TEST(PLDATransform, AFailedWarmUpIsLoggedAndCancelStopsBetweenBatches) {
  quillory::ScopedLogCapture log;
  auto model = fakeRho();
  // The first prediction is the warm-up, so the injected failure lands there and not on a real
  // batch; all 70 rows still come back.
  model->failNextPrediction("no warm-up today");
  const PLDATransform plda(model, {});
  const std::vector<std::vector<float>> embeddings(70, std::vector<float>(256, 1.0f));
  EXPECT_EQ(plda.transform(embeddings).size(), 70u);
  const auto messages = log.sink().messages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.starts_with("PLDA warmup skipped due to error: ") && m.find("no warm-up today") != std::string::npos;
  }));

  // Asked to stop while the second batch runs: the third is never started.
  std::stop_source stop;
  // Read after the first transform, so that only the runs of the cancelled call are counted.
  const int before = model->predictionCount();
  // A second fake computes the answers. Calling predict on the model itself would enter the
  // replaced handler again and add to the count under test.
  auto handler = fakeRho();
  model->setHandler([&](const ml::FakeModel::Features& inputs) {
    // The count already includes the run in progress. It reaches 3 during the second batch because
    // the call after a failed warm-up warms up again.
    if (model->predictionCount() - before == 3) stop.request_stop();  // warm-up, first, second
    return handler->predict(ml::DictionaryFeatureProvider(inputs)).features();
  });
  // The second batch is allowed to finish. The request is noticed before the third, and the call
  // throws instead of returning the 64 rows it has.
  EXPECT_THROW(plda.transform(embeddings, stop.get_token()), quillory::CancelledError);
  EXPECT_EQ(model->predictionCount() - before, 3);
}

TEST(OfflineDiarizerModels, PldaParametersTable) {
  quillory::files::PrivateTempDir base("plda");
  auto write = [&](const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader reads it. Opening it also truncates what an earlier case wrote.
    std::ofstream(path) << text;
  };
  // With no parameter file in the base directory itself, the loader has to find this one in the
  // subdirectory.
  const auto nested = base.path() / "speaker-diarization" / "plda-parameters.json";
  // 1.0f and 2.0f little-endian: 0000803F 00000040, with a line break inside the text.
  write(nested, R"({"tensors": {"psi": {"data_base64": "AACAPwAA\nAEA="}}})");
  // In the raw literal the \n stays two characters, and JSON parsing turns it into a real line
  // break that the decoder must skip. The 12 remaining characters give 8 bytes, which is two
  // floats.
  EXPECT_EQ(OfflineDiarizerModels::loadPldaPsi(base.path()), (std::vector<double>{1.0, 2.0}));
  // A null error means the load succeeds with the single value 1.0. Bytes that do not fill a whole
  // float are dropped: 6 bytes leave one value, 3 bytes leave none and count as an empty tensor.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"tensors": {"psi": {"data_base64": "AACAPwAA"}}})", nullptr},  // 6 bytes: one value
      {R"({"tensors": {"psi": {"data_base64": "AACA"}}})", "Processing failed: PLDA psi tensor is empty"},
      {R"({"tensors": {"psi": {"data_base64": ""}}})", "Processing failed: PLDA psi tensor is empty"},
      {R"([1, 2])", "Processing failed: Failed to decode PLDA psi parameters"},
      {R"({"other": {}})", "Processing failed: Failed to decode PLDA psi parameters"},
  };
  for (const auto& c : cases) {
    // The nested file with its two values still exists, so a loader that preferred it, or fell
    // back to it after a bad file, would return {1, 2} and fail these cases.
    write(base.path() / "plda-parameters.json", c.json);  // the base's own file wins
    if (!c.error) {
      EXPECT_EQ(OfflineDiarizerModels::loadPldaPsi(base.path()), (std::vector<double>{1.0}));
      continue;
    }
    try {
      OfflineDiarizerModels::loadPldaPsi(base.path());
      ADD_FAILURE() << c.json;
    } catch (const OfflineDiarizationError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.json;
    }
  }
  quillory::files::PrivateTempDir empty("plda-empty");
  // The message names the directory that was passed in, not the candidate paths below it.
  EXPECT_THAT([&] { OfflineDiarizerModels::loadPldaPsi(empty.path()); },
              quillory::testing::throwsError<OfflineDiarizationError>(
                  OfflineDiarizationError::Kind::processingFailed,
                  "Processing failed: PLDA parameters file not found in " + empty.path().string()));
}

TEST(OfflineEmbeddingExtractor, ShapeDiscoveryAndRequiredFeatures) {
  // Construction needs only the declared features, so a fake that answers nothing is enough here.
  auto model = [](ml::ModelDescription d) {
    return std::make_shared<ml::FakeModel>(d, [](const auto&) { return ml::FakeModel::Features{}; });
  };
  auto fbank = model({{ml::floatFeature("audio", {1, 1, 200000})}, {ml::floatFeature("fbank_features", {1, 80, 998})}, {}});
  auto embedding = model({{ml::floatFeature("fbank_features", {1, 80, 998}), ml::floatFeature("weights", {1, 0})},
                          {ml::floatFeature("embedding", {1, 256})},
                          {}});
  OfflineDiarizerConfig config;
  config.embedding.batchSize = 100;
  const OfflineEmbeddingExtractor extractor(fbank, embedding, std::nullopt, config);
  // The window length wins over the 200000 samples the model declares.
  EXPECT_EQ(extractor.audioSampleCount(), 160000);
  EXPECT_EQ(extractor.weightFrameCount(), 1);  // [1, 0] takes the entry before the 0
  // The configured batch size of 100 is cut down to the limit of 32.
  EXPECT_EQ(extractor.modelBatchLimit(), 32);
  // An empty weights shape offers no dimension to read, so the frame count stays at its default of
  // 589.
  auto open = model({{ml::floatFeature("fbank_features", {1, 80, 998}), ml::floatFeature("weights", {})},
                     {ml::floatFeature("embedding", {1, 256})},
                     {}});
  EXPECT_EQ(OfflineEmbeddingExtractor(fbank, open, std::nullopt, config).weightFrameCount(), 589);
  // Each required feature missing alone names that feature.
  const auto notLoaded = [](const std::string& line) {
    return quillory::testing::throwsError<OfflineDiarizationError>(OfflineDiarizationError::Kind::modelNotLoaded,
                                                                   "Model not loaded: " + line);
  };
  // Each case pairs one incomplete model with an intact partner, so the message can only come from
  // the feature left out.
  auto noWeights = model({{ml::floatFeature("fbank_features", {1, 80, 998})}, {ml::floatFeature("embedding", {1, 256})}, {}});
  EXPECT_THAT([&] { OfflineEmbeddingExtractor(fbank, noWeights, std::nullopt, config); },
              notLoaded("Embedding model missing `weights` multiarray input"));
  auto noEmbedding = model({{ml::floatFeature("fbank_features", {1, 80, 998}), ml::floatFeature("weights", {1, 589})}, {}, {}});
  EXPECT_THAT([&] { OfflineEmbeddingExtractor(fbank, noEmbedding, std::nullopt, config); },
              notLoaded("Embedding model missing `embedding` multiarray output"));
  auto noFeaturesIn = model({{ml::floatFeature("weights", {1, 589})}, {ml::floatFeature("embedding", {1, 256})}, {}});
  EXPECT_THAT([&] { OfflineEmbeddingExtractor(fbank, noFeaturesIn, std::nullopt, config); },
              notLoaded("Embedding model missing `fbank_features` multiarray input"));
  auto noAudio = model({{}, {ml::floatFeature("fbank_features", {1, 80, 998})}, {}});
  EXPECT_THAT([&] { OfflineEmbeddingExtractor(noAudio, embedding, std::nullopt, config); },
              notLoaded("FBANK model is missing `audio` multiarray input; required for offline pipeline"));
  auto noFeaturesOut = model({{ml::floatFeature("audio", {1, 1, 200000})}, {}, {}});
  EXPECT_THAT([&] { OfflineEmbeddingExtractor(noFeaturesOut, embedding, std::nullopt, config); },
              notLoaded("FBANK model missing `fbank_features` multiarray output"));
  // No values, no magnitude and unequal lengths each give 0. The last pair would score 1 if only
  // the common prefix were compared.
  EXPECT_EQ(OfflineEmbeddingExtractor::cosineSimilarity({}, {}), 0.0f);
  EXPECT_EQ(OfflineEmbeddingExtractor::cosineSimilarity({1, 0}, {0, 0}), 0.0f);
  EXPECT_EQ(OfflineEmbeddingExtractor::cosineSimilarity({1, 0}, {1, 0, 0}), 0.0f);
}

// The mean is taken over the frames that hold audio but subtracted from every frame, padded ones
// included.
TEST(OfflineEmbeddingExtractor, FbankFeaturesAreCentredOverTheVoicedFrames) {
  auto fbank = std::make_shared<ml::FakeModel>(
      ml::ModelDescription{{ml::floatFeature("audio", {1, 1, 1000})}, {ml::floatFeature("fbank_features", {1, 1, 1, 6})}, {}},
      [](const auto&) {
        // The two padded frames get much larger values, so including them in the mean would
        // visibly shift the result.
        return ml::FakeModel::Features{
            {"fbank_features", ml::MultiArray::fromFloats({1, 1, 1, 6}, std::vector<float>{1, 2, 3, 4, 10, 20})}};
      });
  // Only the declared shapes matter here, because the test calls just the FBANK step.
  auto embedding = std::make_shared<ml::FakeModel>(
      ml::ModelDescription{{ml::floatFeature("fbank_features", {1, 1, 1, 6}), ml::floatFeature("weights", {1, 4})},
                           {ml::floatFeature("embedding", {1, 256})},
                           {}},
      [](const auto&) { return ml::FakeModel::Features{}; });
  OfflineDiarizerConfig config;
  // At 100 samples a second, the model's 1000-sample input covers ten seconds.
  config.segmentation.sampleRate = 100;
  OfflineEmbeddingExtractor extractor(fbank, embedding, std::nullopt, config);
  std::vector<float> half(1000, 0.0f);
  std::fill_n(half.begin(), 500, 0.25f);  // frames 0-3 hold audio, 4-5 only the zeros after it
  const auto features = extractor.runFbankBatch({extractor.makeAudioArray(half.data(), 1000)});
  // The mean of 1, 2, 3 and 4 is 2.5, so 1 becomes -1.5 and the padded 10 becomes 7.5. Over all
  // six frames the mean would be about 6.67.
  EXPECT_EQ(features.at(0).toFloats(), (std::vector<float>{-1.5f, -0.5f, 0.5f, 1.5f, 7.5f, 17.5f}));
  const std::vector<float> loud(1000, 0.25f);  // no padding: left as it is
  EXPECT_EQ(extractor.runFbankBatch({extractor.makeAudioArray(loud.data(), 1000)}).at(0).toFloats(),
            (std::vector<float>{1, 2, 3, 4, 10, 20}));
}

// An FBANK model over 1000-sample windows and an embedding model over 4 weight frames that always
// answers the same embedding.
struct TinyEmbeddingModels {
  std::shared_ptr<ml::FakeModel> fbank = std::make_shared<ml::FakeModel>(
      ml::ModelDescription{{ml::floatFeature("audio", {1, 1, 1000})}, {ml::floatFeature("fbank_features", {1, 1, 4})}, {}},
      [](const auto&) {
        return ml::FakeModel::Features{{"fbank_features", ml::MultiArray(ml::Shape{1, 1, 4}, ml::ElementType::float32)}};
      });
  std::shared_ptr<ml::FakeModel> embedding = std::make_shared<ml::FakeModel>(
      ml::ModelDescription{{ml::floatFeature("fbank_features", {1, 1, 4}), ml::floatFeature("weights", {1, 4})},
                           {ml::floatFeature("embedding", {1, 256})},
                           {}},
      [](const auto&) {
        std::vector<float> e(256, 0.0f);
        // This gives the vector length 1, and the non-zero value lies within the first 128 that
        // fakeRho copies.
        e[0] = 1;
        return ml::FakeModel::Features{{"embedding", ml::MultiArray::fromFloats({1, 256}, e)}};
      });
};

// The speech of a speaker is the sum of its frame weights, not the number of active frames: 1 +
// 0.9 is 1.9, below the 2 that a fifth of ten frames requires. In the last case 2.4 would pass,
// but dropping the frame shared with the other speaker leaves 1.9.
TEST(OfflineEmbeddingExtractor, ASpeakerNeedsAFifthOfTheWindowFreeOfOverlap) {
  const TinyEmbeddingModels models;
  OfflineDiarizerConfig config;
  config.segmentation.sampleRate = 100;
  // With no minimum duration, the fifth of the window alone decides whether a record appears.
  config.embedding.minSegmentDurationSeconds = 0;
  config.embedding.excludeOverlap = true;
  struct Case {
    const char* what;
    std::vector<float> speaker0, speaker1;
    std::size_t records;
  } cases[] = {
      {"exactly a fifth of ten frames", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"just under a fifth", {1, 0.9f, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"a fifth only with the overlapped frame", {1, 0.9f, 0.5f, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    SegmentationOutput segmentation;
    FrameMatrix window;
    // A window holds one row per frame and one column per speaker.
    for (std::size_t f = 0; f < 10; ++f) window.push_back({c.speaker0[f], c.speaker1[f]});
    segmentation.speakerWeights = {window};
    segmentation.numChunks = 1;
    segmentation.numFrames = 10;
    segmentation.numSpeakers = 2;
    segmentation.chunkOffsets = {0};
    // Ten frames of one second match the 1000 samples at 100 a second passed in below.
    segmentation.frameDuration = 1;
    OfflineEmbeddingExtractor extractor(models.fbank, models.embedding, PLDATransform(fakeRho(), {}), config);
    EXPECT_EQ(extractor.extractEmbeddings(std::vector<float>(1000, 0.5f), segmentation).size(), c.records) << c.what;
  }
}

TEST(OfflineEmbeddingExtractor, SimilarMasksReuseTheirEmbeddingWithinABatch) {
  const TinyEmbeddingModels models;
  const auto& fbank = models.fbank;
  const auto& embedding = models.embedding;
  OfflineDiarizerConfig config;
  config.segmentation.sampleRate = 100;  // 1000-sample windows
  config.embedding.minSegmentDurationSeconds = 0;
  SegmentationOutput segmentation;
  const FrameMatrix speakerZero{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}};
  segmentation.speakerWeights = {speakerZero, speakerZero};
  segmentation.numChunks = 2;
  segmentation.numFrames = 4;
  segmentation.numSpeakers = 3;
  // Offsets are in seconds: the second window starts at sample 200 and ends at 1200, inside the
  // 1400 samples given.
  segmentation.chunkOffsets = {0, 2};
  segmentation.frameDuration = 2.5;
  // Both masks are equal, so their similarity is above 0.9 and only the strategy changes the
  // number of runs. Speakers 1 and 2 are silent and yield no records.
  for (auto strategy : {EmbeddingSkipStrategy::none(), EmbeddingSkipStrategy::maskSimilarity(0.9f)}) {
    config.embedding.skipStrategy = strategy;
    OfflineEmbeddingExtractor extractor(fbank, embedding, PLDATransform(fakeRho(), {}), config);
    const int before = embedding->predictionCount();
    const auto timed = extractor.extractEmbeddings(std::vector<float>(1400, 0.5f), segmentation);
    // Reuse saves a model run but not a record: each window still gets its own, with its own
    // times.
    ASSERT_EQ(timed.size(), 2u);
    EXPECT_EQ(timed[1].startTime, 2.0);
    EXPECT_EQ(timed[1].endTime, 2.0 + 3 * 2.5);
    // One warm-up, then one run per speaker, or one for both when the second reuses the first.
    EXPECT_EQ(embedding->predictionCount() - before, strategy.maskSimilarityThreshold ? 2 : 3);
  }

  // A similarity of exactly the threshold reuses too (four whole frames: a cosine of exactly 1).
  segmentation.speakerWeights = {FrameMatrix(4, {1, 0, 0}), FrameMatrix(4, {1, 0, 0})};
  // The mask has length 2, so the cosine is 4 / (2 * 2), free of rounding. With three frames the
  // square roots could land just beside 1 and make the comparison unreliable.
  config.embedding.skipStrategy = EmbeddingSkipStrategy::maskSimilarity(1.0f);
  OfflineEmbeddingExtractor extractor(fbank, embedding, PLDATransform(fakeRho(), {}), config);
  const int before = embedding->predictionCount();
  ASSERT_EQ(extractor.extractEmbeddings(std::vector<float>(1400, 0.5f), segmentation).size(), 2u);
  EXPECT_EQ(embedding->predictionCount() - before, 2);
}

// A record spans the frames whose weight is above 0.001: a frame of exactly 0.001 is outside it.
TEST(OfflineEmbeddingExtractor, ARecordSpansTheFramesAboveAThousandth) {
  const TinyEmbeddingModels models;
  OfflineDiarizerConfig config;
  config.segmentation.sampleRate = 100;
  config.embedding.minSegmentDurationSeconds = 0;
  SegmentationOutput segmentation;
  segmentation.speakerWeights = {FrameMatrix{{0.001f}, {1}, {1}, {0.001f}}};
  segmentation.numChunks = 1;
  segmentation.numFrames = 4;
  segmentation.numSpeakers = 1;
  segmentation.chunkOffsets = {0};
  segmentation.frameDuration = 2.5;
  OfflineEmbeddingExtractor extractor(models.fbank, models.embedding, PLDATransform(fakeRho(), {}), config);
  const auto timed = extractor.extractEmbeddings(std::vector<float>(1000, 0.5f), segmentation);
  ASSERT_EQ(timed.size(), 1u);
  // Both frame numbers are inclusive. The end time is that of the last frame's end, (2 + 1) * 2.5
  // = 7.5, while the start is 1 * 2.5.
  EXPECT_EQ(timed[0].startFrame, 1);
  EXPECT_EQ(timed[0].endFrame, 2);
  EXPECT_EQ(timed[0].startTime, 2.5);
  EXPECT_EQ(timed[0].endTime, 7.5);
}

}  // namespace
}  // namespace sonwick
