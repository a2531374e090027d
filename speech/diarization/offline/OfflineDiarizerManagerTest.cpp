/*
 * Checks whole-file diarization end to end on synthetic tone conversations, with ONNX fixture
 * models standing in for the real ones. Because the turns are known in advance, a result can be
 * scored against the exact reference instead of a stored output. Most tests follow one path: build
 * a manager, hand it the fixture set through initialize, then call process, or prepare followed by
 * cluster when the embeddings between the two phases are to be inspected or replaced. What the
 * return value does not show, such as retries and cluster histograms, is read from captured log
 * messages, so the wording of those messages is part of what is tested.
 */
#include "speech/diarization/offline/OfflineDiarizerManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/errors/DomainError.h"
#include "platform/json/Json.h"
#include "platform/ml/FakeModel.h"
#include "platform/log/Logger.h"
#include "speech/audio/AudioWAV.h"
#include "speech/diarization/ToneAudio.h"
#include "speech/diarization/ToneModelHub.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using ::testing::Contains;
using tonetest::Turn;

// The parent of the repository folder: toneSet adds "speaker-diarization" itself for the models,
// while loadPldaPsi takes this base and finds that subfolder through its own search list.
const std::filesystem::path offlineModels =
    std::filesystem::path(QUILLORY_ONNX_FIXTURES) / "diarization-tone" / "offline";

// The braces fill OfflineDiarizerModels in field order: segmentation, FBANK, embedding, PLDA
// projection, psi, load time. The four models share one type, so swapping two of them would still
// compile.
OfflineDiarizerModels toneSet() {
  const auto folder = offlineModels / "speaker-diarization";
  const auto& loader = ml::onnxLoader();
  const ml::ModelConfiguration configuration;
  return {loader.load(folder / "Segmentation.mlmodelc", configuration),
          loader.load(folder / "FBank.mlmodelc", configuration),
          loader.load(folder / "Embedding.mlmodelc", configuration),
          loader.load(folder / "PldaRho.mlmodelc", configuration),
          OfflineDiarizerModels::loadPldaPsi(offlineModels),
          0};
}

// Turns the result's segments into the form the DER scorer takes, keeping the speaker labels and
// times as they are.
std::vector<DERSpeakerSegment> hypothesis(const DiarizationResult& result) {
  std::vector<DERSpeakerSegment> out;
  for (const auto& s : result.segments) out.push_back({s.speakerId, s.startTimeSeconds, s.endTimeSeconds});
  return out;
}

// Tone number, start and end in seconds. Tone 0 speaks at 0-8 s and again at 15-22 s, so a perfect
// score needs clustering to join two turns that are not adjacent.
const std::vector<Turn> conversation{{0, 0, 8}, {1, 8, 15}, {0, 15, 22}, {2, 22, 30}};

TEST(OfflineDiarizerManager, ToneConversationScoresZeroDer) {
  OfflineDiarizerManager manager;
  manager.initialize(toneSet());
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  // The callback runs on the segmentation thread and fills the vector without a lock, which is why
  // the vector is read only after process has returned.
  const auto result = manager.process(tonetest::render(conversation, 30),
                                      [&](std::int64_t done, std::int64_t expected) { progress.emplace_back(done, expected); });
  const auto score = DiarizationDER::compute(tonetest::reference(conversation), hypothesis(result), 0.01, 0.5);
  EXPECT_EQ(score.der, 0) << "miss " << score.miss << " fa " << score.falseAlarm << " confusion " << score.confusion;
  // Labels start at S1, not S0, and the mapping must be one to one: a tone split over two labels
  // would add an entry here even if its times were right.
  EXPECT_EQ(score.mapping, (std::map<std::string, std::string>{{"S1", "tone0"}, {"S2", "tone1"}, {"S3", "tone2"}}));
  ASSERT_FALSE(progress.empty());
  // The first report comes after a window is done, so it is 1 and not 0; the last has done equal
  // to expected, here 15 windows for 30 s of audio.
  EXPECT_EQ(progress.front(), (std::pair<std::int64_t, std::int64_t>{1, 15}));
  EXPECT_EQ(progress.back(), (std::pair<std::int64_t, std::int64_t>{15, 15}));
  ASSERT_TRUE(result.speakerDatabase && result.timings);
  EXPECT_EQ(result.speakerDatabase->size(), 3u);
  // Chunk embeddings stay unset under the default configuration; the overlap test below has to
  // switch them on with exposeChunkEmbeddings.
  EXPECT_FALSE(result.chunkEmbeddings);
}

// The same conversation goes through a WAV file and must score like the in-memory samples, which
// ties the path overload to the vector overload.
TEST(OfflineDiarizerManager, FileInputFixedCountsAndExclusiveOutput) {
  quillory::files::PrivateTempDir folder("diarization");
  const auto file = folder.path() / "conversation.wav";
  const auto wav = AudioWAV::data(tonetest::render(conversation, 30), 16000, false);
  quillory::files::writeAtomically(file, std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size()));
  OfflineDiarizerManager manager;
  manager.initialize(toneSet());
  const auto fromFile = manager.process(file);
  EXPECT_EQ(DiarizationDER::compute(tonetest::reference(conversation), hypothesis(fromFile), 0.01, 0.5).der, 0);

  // The audio holds three tones, so a count of exactly two labels shows that the requested speaker
  // count overrides what the data suggests.
  OfflineDiarizerManager two(OfflineDiarizerConfig::defaults().withSpeakers(2));
  two.initialize(toneSet());
  std::set<std::string> ids;
  for (const auto& s : two.process(tonetest::render(conversation, 30)).segments) ids.insert(s.speakerId);
  EXPECT_EQ(ids.size(), 2u);

  // Two tones together in 5-10 s: overlapping segments, unless output is exclusive.
  const std::vector<Turn> overlap{{0, 0, 10}, {1, 5, 15}};
  // The manager takes its configuration by value, so changing `config` further down for the
  // exclusive run does not reach the manager built here.
  auto config = OfflineDiarizerConfig::defaults();
  config.exposeChunkEmbeddings = true;
  OfflineDiarizerManager overlapping(config);
  overlapping.initialize(toneSet());
  const auto both = overlapping.process(tonetest::render(overlap, 15));
  ASSERT_EQ(both.segments.size(), 2u);
  // The first tone ends near 10 s and the second starts near 5 s; requiring more than 4 s of
  // overlap leaves about a second of tolerance at the edges.
  EXPECT_GT(both.segments[0].endTimeSeconds, both.segments[1].startTimeSeconds + 4);
  ASSERT_TRUE(both.chunkEmbeddings);
  EXPECT_FALSE(both.chunkEmbeddings->empty());
  config.postProcessing.exclusiveSegments = true;
  OfflineDiarizerManager exclusive(config);
  exclusive.initialize(toneSet());
  const auto apart = exclusive.process(tonetest::render(overlap, 15));
  ASSERT_EQ(apart.segments.size(), 2u);
  // Touching segments are allowed: exclusive output must not overlap, but one may start exactly
  // where the other ends.
  EXPECT_LE(apart.segments[0].endTimeSeconds, apart.segments[1].startTimeSeconds);
}

TEST(OfflineDiarizerManager, ExportIsAtomicAndChecked) {
  quillory::files::PrivateTempDir folder("diarization");
  const auto path = (folder.path() / "embeddings.json").string();
  auto config = OfflineDiarizerConfig::defaults();
  config.exportSettings.embeddingsPath = path;
  OfflineDiarizerManager manager(config);
  manager.initialize(toneSet());
  const auto prepared = manager.prepare(tonetest::render(conversation, 30));
  // The returned result is ignored: with embeddingsPath set, cluster writes the export file as a
  // side effect, and that file is what the test reads next.
  manager.cluster(prepared);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const auto json = quillory::json::parse(text.str());
  ASSERT_TRUE(json && json->is_array());
  EXPECT_EQ(json->size(), prepared.timedEmbeddings.size());
  EXPECT_EQ((*json)[0]["rho128"].size(), 128u);
  // An assertion that ends the test, since the broken copy below writes to element 1.
  ASSERT_GE(prepared.timedEmbeddings.size(), 2u);
  EXPECT_EQ((*json)[0]["cluster"], 0);

  // Embeddings beyond the assignment list are exported with cluster -1.
  const auto shortPath = (folder.path() / "short.json").string();
  // One assignment for the whole list: embedding 0 gets cluster 1 and the later ones have no
  // entry.
  manager.exportEmbeddings(prepared.timedEmbeddings, {1}, shortPath);
  std::ifstream shortIn(shortPath);
  std::stringstream shortText;
  shortText << shortIn.rdbuf();
  const auto clusters = quillory::json::parse(shortText.str());
  ASSERT_TRUE(clusters && clusters->size() == prepared.timedEmbeddings.size());
  EXPECT_EQ((*clusters)[0]["cluster"], 1);
  for (std::size_t i = 1; i < clusters->size(); ++i) EXPECT_EQ((*clusters)[i]["cluster"], -1) << i;

  // A value that cannot be written fails the export and leaves the last file whole.
  auto broken = prepared;
  // The value sits at index 1 so that the index in the error message is shown to be the
  // embedding's position and not just a zero.
  broken.timedEmbeddings[1].embedding256[0] = NAN;
  EXPECT_THAT([&] { manager.exportEmbeddings(broken.timedEmbeddings, {0}, path); },
              quillory::testing::throwsError<OfflineDiarizationError>(
                  OfflineDiarizationError::Kind::exportFailed,
                  "Failed to export data: embedding 1 holds a value that is not finite"));
  // `path` still holds the export made by cluster; comparing it with the text read earlier shows
  // that the failed export neither replaced nor shortened it.
  std::ifstream again(path);
  std::stringstream kept;
  kept << again.rdbuf();
  EXPECT_EQ(kept.str(), text.str());

  quillory::ScopedLogCapture log;
  // Two assignments do not match the longer embedding list, which gives an empty result and a log
  // message. The next call also contains -2 but has three of each and succeeds, so it is the
  // length and not the negative value that matters.
  const auto chunks = OfflineDiarizerManager::buildPublicChunkEmbeddings(prepared.timedEmbeddings, {0, -2},
                                                                         AppLogger("OfflineDiarizer"));
  EXPECT_TRUE(chunks.empty());
  EXPECT_THAT(log.sink().messages(), Contains(::testing::HasSubstr("chunkEmbeddings will be empty")));
  std::vector<TimedEmbedding> three(3);
  // Labels are the cluster number plus one: -2 becomes "S-1" and 1 becomes "S2".
  const auto named = OfflineDiarizerManager::buildPublicChunkEmbeddings(three, {0, -2, 1}, AppLogger("OfflineDiarizer"));
  EXPECT_EQ(named[1].speakerId, "S-1");
  EXPECT_EQ(named[2].speakerId, "S2");
}

TEST(OfflineDiarizerManager, ErrorsAndModelPreparation) {
  OfflineDiarizerManager empty;
  try {
    // The prepared data is empty too, so the expected message also fixes the order of the checks:
    // missing models are reported before missing input.
    empty.cluster(PreparedDiarization{});
    ADD_FAILURE();
  } catch (const OfflineDiarizationError& e) {
    EXPECT_STREQ(e.what(), "Model not loaded: offline-diarizer");
  }
  quillory::ScopedLogCapture log;
  OfflineDiarizerManager manager;
  int loads = 0;
  // The first load fails with an ordinary runtime_error, which shows that the retry is not tied to
  // the diarizer's own error type. The second load succeeds, hence two loads in all.
  manager.setModelLoad([&](const std::filesystem::path&, const std::optional<ml::ModelConfiguration>&) {
    if (++loads == 1) throw std::runtime_error("damaged cache");
    return toneSet();
  });
  // The retry removes the repository folder under the given base, so the base is a temporary
  // directory and not a real models folder.
  quillory::files::PrivateTempDir base("diarization-models");
  manager.prepareModels(base.path());
  EXPECT_TRUE(manager.hasModels());
  EXPECT_EQ(loads, 2);
  EXPECT_THAT(log.sink().messages(), Contains("Initial offline diarizer model load failed: damaged cache"));
  // Without forceRedownload a prepared manager keeps its models, so the load count stays at 2.
  manager.prepareModels(base.path());
  EXPECT_EQ(loads, 2);
  EXPECT_THAT(log.sink().messages(), Contains("Offline diarizer models already prepared; skipping load"));
  try {
    // The vector type is spelled out because a bare {} could mean either the samples or the file
    // path overload.
    manager.process(std::vector<float>{});
    ADD_FAILURE();
  } catch (const OfflineDiarizationError& e) {
    EXPECT_EQ(e.kind(), OfflineDiarizationError::Kind::noSpeechDetected);
  }
}

TEST(OfflineDiarizerManager, AFailingEmbeddingWorkerStopsTheSegmentation) {
  auto models = toneSet();
  // The fake must declare `audio` and `fbank_features`: the embedding extractor checks both names
  // when it is built and would otherwise fail with modelNotLoaded before any prediction.
  ml::ModelDescription description{{ml::floatFeature("audio", {1, 1, 160000})},
                                   {ml::floatFeature("fbank_features", {1, 3, 589})}, {}};
  models.fbankModel = std::make_shared<ml::FakeModel>(description, [](const ml::FakeModel::Features&) -> ml::FakeModel::Features {
    throw ml::ModelError("fbank broke");
  });
  OfflineDiarizerManager manager;
  manager.initialize(models);
  try {
    manager.process(tonetest::render(conversation, 30));
    ADD_FAILURE();
  } catch (const ml::ModelError& e) {
    // The caller must see the worker's own error, with its type and text, and not a cancellation
    // caused by shutting down the other thread.
    EXPECT_STREQ(e.what(), "fbank broke");
  }

  std::stop_source stop;
  // The stop is requested before process starts, so the call has to end in CancelledError and not
  // in a partial result.
  stop.request_stop();
  OfflineDiarizerManager cancelled;
  cancelled.initialize(toneSet());
  EXPECT_THROW(cancelled.process(tonetest::render(conversation, 30), {}, stop.get_token()), quillory::CancelledError);
}

// Clustering over chosen embeddings of a tone conversation, read from its summary line: two
// embeddings are clustered (not given one label), two local speakers of one chunk get different
// centroids, and an embedding scoring the same against every centroid takes the first.
TEST(OfflineDiarizerManager, ClusteringRulesOverChosenEmbeddings) {
  OfflineDiarizerManager preparer;
  preparer.initialize(toneSet());
  const auto prepared = preparer.prepare(tonetest::render(conversation, 30));
  // Returns the first embedding whose time span covers the given second, leaving out those of
  // chunk 0.
  const auto at = [&](double seconds) {
    for (const auto& t : prepared.timedEmbeddings)
      if (t.startTime <= seconds && t.endTime >= seconds && t.chunkIndex > 0) return t;
    ADD_FAILURE() << "no embedding at " << seconds;
    return TimedEmbedding{};
  };
  const auto first = at(4), second = at(11);  // tone 0, tone 1
  // Works on a copy and changes only the chunk and speaker slot. The vectors stay the same, so to
  // the clustering the copy is the same voice heard elsewhere.
  auto moved = [](TimedEmbedding copy, std::int64_t chunk, std::int64_t slot) {
    copy.chunkIndex = chunk, copy.speakerIndex = slot;
    return copy;
  };
  // Both local speakers of one chunk sound like tone 0; tone 1 outweighs tone 0 so that both
  // clusters live on.
  const auto c = second.chunkIndex;
  // Tone 1 appears four times and tone 0 three times. Unconstrained, that is the histogram [0: 3,
  // 1: 4]. Under one-to-one assignment the two slots of chunk c + 1 may not share a centroid, so
  // one tone 0 copy moves over and gives [0: 2, 1: 5].
  const std::vector<TimedEmbedding> pairInOneChunk{
      first, second, moved(second, c + 3, 0), moved(second, c + 4, 0), moved(second, c + 5, 0),
      moved(first, c + 1, 0), moved(first, c + 1, 1)};
  auto flat = first;  // not finite, so not clustered, and of another length: scores 0 everywhere
  flat.embedding256 = {NAN};
  // A chunk of its own, so no other embedding competes with it for a centroid.
  flat.chunkIndex = second.chunkIndex + 2;

  struct Case {
    const char* name;
    bool constrained;
    std::vector<TimedEmbedding> embeddings;
    std::string summary;
  };
  const std::vector<Case> cases = {
      {"two embeddings", true, {first, second}, "s with 2 centroids (assignment histogram: [0: 1, 1: 1])"},
      {"one chunk, two local speakers", true, pairInOneChunk, "s with 2 centroids (assignment histogram: [0: 2, 1: 5])"},
      {"the same, unconstrained", false, pairInOneChunk, "s with 2 centroids (assignment histogram: [0: 3, 1: 4])"},
      {"equal scores", false, {first, second, flat}, "s with 2 centroids (assignment histogram: [0: 2, 1: 1])"},
  };
  for (const auto& [name, constrained, embeddings, summary] : cases) {
    SCOPED_TRACE(name);
    auto config = OfflineDiarizerConfig::defaults();
    config.clustering.constrainedAssignment = constrained;
    OfflineDiarizerManager manager(config);
    manager.initialize(toneSet());
    // Only the embeddings are replaced; the rest of the prepared data stays that of the real
    // recording.
    auto chosen = prepared;
    chosen.timedEmbeddings = embeddings;
    // A new capture for each case, so a summary logged by an earlier case cannot satisfy this one.
    quillory::ScopedLogCapture log;
    manager.cluster(chosen);
    EXPECT_THAT(log.sink().messages(),
                Contains(::testing::AllOf(::testing::StartsWith("Clustering completed in "), ::testing::EndsWith(summary))));
  }
}

TEST(OfflineDiarizerManager, SpanEmbeddings) {
  OfflineDiarizerManager manager;
  manager.initialize(toneSet());
  const ArrayAudioSampleSource source(tonetest::render({{0, 0, 5}, {2, 5, 10}}, 10));
  // The last span runs past the 10 s of audio and is cut to 8-10 s instead of being refused.
  const auto embeddings = manager.embedSpans(source, {{0, 1}, {6, 9}, {8, 15}});
  ASSERT_EQ(embeddings.size(), 3u);
  ASSERT_EQ(embeddings[0].size(), 256u);
  // With the fixture models tone 0 shows in element 7 and tone 2 in element 87. The zero checks
  // make sure that neighbouring spans, which share one batch, are not mixed.
  EXPECT_GT(embeddings[0][7], 0);
  EXPECT_EQ(embeddings[0][87], 0);
  EXPECT_GT(embeddings[1][87], 0);
  EXPECT_EQ(embeddings[1][7], 0);
  auto fails = [&](std::pair<double, double> span, const char* text) {
    try {
      // A valid span comes first: one bad span fails the whole call, without partial results.
      manager.embedSpans(source, {{0, 1}, span});
      ADD_FAILURE() << text;
    } catch (const OfflineDiarizationError& e) {
      EXPECT_STREQ(e.what(), text);
    }
  };
  // Equal ends pass the order check and fail later, when both round to the same sample, hence
  // processingFailed instead of invalidSpan.
  fails({3, 3}, "Processing failed: embedSpan: empty span [3.0s, 3.0s)");
  fails({12, 13}, "Invalid span: span [12.0s, 13.0s) starts after the audio ends (10.0s)");
  // Spans are half-open, so a start exactly at the end of the audio already lies outside it.
  fails({10, 11}, "Invalid span: span [10.0s, 11.0s) starts after the audio ends (10.0s)");
  fails({NAN, 1}, "Invalid span: span [nans, 1.0s) is not finite");
}

}  // namespace
}  // namespace sonwick

namespace sonwick {
namespace {

// A first run downloads the offline set (PLDA parameters included) and diarizes with it; a file
// the hub does not have ends the load with the download layer's error.
TEST(OfflineDiarizerModels, DownloadsFromTheHubThenRuns) {
  ml::ModelConfiguration cpu;
  cpu.computeUnits = ml::ComputeUnits::cpuOnly;
  {
    // This hub is destroyed at the end of the block, before the second one is set up for the
    // missing file.
    tonetest::ToneModelHub hub;
    hub.publish("Tarnvale/speaker-diarization-coreml", offlineModels / "speaker-diarization");
    OfflineDiarizerManager manager;
    manager.initialize(OfflineDiarizerModels::load(hub.cache(), cpu));
    EXPECT_TRUE(std::filesystem::exists(hub.cache() / "speaker-diarization" / "plda-parameters.json"));
    const auto result = manager.process(tonetest::render(conversation, 30));
    EXPECT_EQ(DiarizationDER::compute(tonetest::reference(conversation), hypothesis(result), 0.01, 0.5).der, 0);
  }
  tonetest::ToneModelHub hub;
  hub.publish("Tarnvale/speaker-diarization-coreml", offlineModels / "speaker-diarization");
  // PldaRho belongs to the first group that load requests, so the error ends the load before FBank
  // or psi is reached.
  hub.expectMissing("PldaRho.mlmodelc/model.onnx", [&] { OfflineDiarizerModels::load(hub.cache(), cpu); });
}

}  // namespace
}  // namespace sonwick
