/*
 * Checks reconstruction on small hand-made windows whose results can be worked out on paper. The
 * buildSegments tests feed weights through window() and compare either the resulting spans or the
 * captured log lines, since per-frame speaker counts appear only in the log. The merge, filter and
 * database steps are called directly with literal segments. The last test covers logSumExp
 * together with the frame-grid helpers from FrameGrid.h.
 */
#include "speech/diarization/offline/OfflineReconstruction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/Logger.h"
#include "speech/diarization/offline/FrameGrid.h"

namespace sonwick {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// The parts of a segment that most tests compare. Exact float equality works because the expected
// times are small multiples of 0.5 or values copied straight from the input.
struct Span {
  std::string id;
  float start, end;
  bool operator==(const Span&) const = default;
};
std::vector<Span> spans(const std::vector<TimedSpeakerSegment>& segments) {
  std::vector<Span> out;
  for (const auto& s : segments) out.push_back({s.speakerId, s.startTimeSeconds, s.endTimeSeconds});
  return out;
}

// Drops the embedding minimum so that segments of a second or two are not lost to the duration
// filter.
OfflineDiarizerConfig noMinimum() {
  OfflineDiarizerConfig config;
  config.embedding.minSegmentDurationSeconds = 0;
  return config;
}

// One window of frames x 3 slots at frame duration 0.5 s.
SegmentationOutput window(std::vector<std::vector<float>> frames, std::vector<double> offsets = {0.0}) {
  SegmentationOutput out;
  out.speakerWeights.push_back(frames);
  // Each further offset repeats the same frames as another window, so one pattern can be placed at
  // several times.
  for (std::size_t c = 1; c < offsets.size(); ++c) out.speakerWeights.push_back(frames);
  out.numChunks = static_cast<std::int64_t>(offsets.size());
  out.numFrames = static_cast<std::int64_t>(frames.size());
  out.numSpeakers = 3;
  out.chunkOffsets = offsets;
  out.frameDuration = 0.5;
  return out;
}

TEST(OfflineReconstruction, VotesCountsAndRuns) {
  quillory::ScopedLogCapture log;
  const OfflineReconstruction reconstruction(noMinimum());
  // Slot 0 (cluster 1) speaks frames 0-3; slot 1 (cluster 0) frames 2-5; overlap in 2-3.
  std::vector<std::vector<float>> frames(6, std::vector<float>(3, 0.0f));
  // At 0.5 s per frame, slot 0 covers 0 to 2 s and slot 1 covers 1 to 3 s.
  for (int f = 0; f < 4; ++f) frames[f][0] = 1;
  for (int f = 2; f < 6; ++f) frames[f][1] = 1;
  const auto segments = reconstruction.buildSegments(window(frames), {{1, 0, -2}}, {{1, 0}, {0, 1}});
  // Cluster numbers are zero-based and labels one-based, so cluster 1 appears as S2. It comes
  // first because it starts earlier.
  EXPECT_EQ(spans(segments), (std::vector<Span>{{"S2", 0, 2}, {"S1", 1, 3}}));
  EXPECT_EQ(segments[0].embedding, (std::vector<float>{0, 1}));
  EXPECT_FLOAT_EQ(segments[0].qualityScore, 1);
  // Frames 0, 1, 4 and 5 have one speaker, frames 2 and 3 have two.
  EXPECT_THAT(log.sink().messages(), Contains("Speaker-count histogram 1:4, 2:2"));

  // Degenerate segmentations give nothing.
  auto empty = window(frames);
  empty.frameDuration = 0;
  EXPECT_TRUE(reconstruction.buildSegments(empty, {{1, 0, -2}}, {{1, 0}}).empty());
}

// A frame's speaker count is its speech mass rounded with halves to even: 2.5 gives 2, 1.5
// gives 2, 0.5 gives 0.
TEST(OfflineReconstruction, SpeakerCountsRoundHalvesToEven) {
  quillory::ScopedLogCapture log;
  const OfflineReconstruction reconstruction(noMinimum());
  // The masses are 2.5, 0.5 and 1.5. Three slots and three centroids put the ceiling at 3, so a
  // 2.5 wrongly rounded up would show as 3 and not be hidden by the limit.
  const std::vector<std::vector<float>> frames{{1, 1, 0.5f}, {0.5f, 0, 0}, {1, 0.5f, 0}};
  reconstruction.buildSegments(window(frames), {{0, 1, 2}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  EXPECT_THAT(log.sink().messages(), Contains("Speaker-count histogram 0:1, 2:2"));
}

// Grid frames between two chunks are covered by neither: they keep no count in the histogram.
TEST(OfflineReconstruction, UncoveredFramesAreNotCounted) {
  quillory::ScopedLogCapture log;
  const OfflineReconstruction reconstruction(noMinimum());
  const std::vector<std::vector<float>> frames{{1, 0, 0}, {1, 0, 0}};
  // The second window starts at 3.0 s, which is grid frame 6. The grid has 8 frames, of which 0,
  // 1, 6 and 7 are covered; frames 2 to 5 would otherwise show up as "0:4".
  reconstruction.buildSegments(window(frames, {0.0, 3.0}), {{0, -2, -2}, {0, -2, -2}}, {{1, 0}});
  EXPECT_THAT(log.sink().messages(), Contains("Speaker-count histogram 1:4"));
}

TEST(OfflineReconstruction, ZeroVoteRunsAreReembedded) {
  quillory::ScopedLogCapture log;
  auto config = noMinimum();
  config.zeroVoteReembed.enabled = true;
  const OfflineReconstruction reconstruction(config);
  // Speech in every frame but no slot assigned: count 1, no votes -> S1 by tie-break.
  std::vector<std::vector<float>> frames(4, std::vector<float>{1, 0, 0});
  const std::vector<std::vector<double>> centroids{{1, 0}, {0, 1}};
  // Without a callback the feature stays off even though the config enables it, which gives the
  // tie-break result to compare against.
  EXPECT_EQ(spans(reconstruction.buildSegments(window(frames), {{-2, -2, -2}}, centroids)),
            (std::vector<Span>{{"S1", 0, 2}}));
  // The embedding lies close to the second centroid, with cosines of about 0.110 and 0.994, so the
  // whole run moves from S1 to S2.
  const auto reembedded = reconstruction.buildSegments(window(frames), {{-2, -2, -2}}, centroids,
                                                       [](double, double) { return std::vector<float>{0.1f, 0.9f}; });
  EXPECT_EQ(spans(reembedded), (std::vector<Span>{{"S2", 0, 2}}));
  EXPECT_THAT(log.sink().messages(), Contains(HasSubstr("Zero-vote re-embed [0.00s–2.00s]: assigned S2 (cosines [")));
  // The callback does return a vector, but its NaN makes the centroid lookup fail, which must be
  // handled like a failed embedding.
  const auto failed = reconstruction.buildSegments(window(frames), {{-2, -2, -2}}, centroids,
                                                   [](double, double) { return std::vector<float>{NAN, 1}; });
  EXPECT_EQ(spans(failed), (std::vector<Span>{{"S1", 0, 2}}));
  EXPECT_THAT(log.sink().messages(),
              Contains("Zero-vote re-embed [0.00s–2.00s]: embedding failed; keeping tie-break assignment"));
}

TEST(OfflineReconstruction, MergeFilterAndExclusiveTable) {
  auto seg = [](const char* id, float s, float e, float q = 0.5f) { return TimedSpeakerSegment(id, {}, s, e, q); };
  EXPECT_EQ(spans(OfflineReconstruction::mergeSegments({seg("S1", 0, 1), seg("S1", 1.05f, 2)}, 0.1)),
            (std::vector<Span>{{"S1", 0, 2}}));
  EXPECT_EQ(spans(OfflineReconstruction::mergeSegments({seg("S1", 0, 1), seg("S1", 1.2f, 2)}, 0.1)).size(), 2u);
  // A gap exactly as long as the merge gap merges; a hair longer does not.
  EXPECT_EQ(OfflineReconstruction::mergeSegments({seg("S1", 0, 1), seg("S1", 1.5f, 2)}, 0.5).size(), 1u);
  EXPECT_EQ(OfflineReconstruction::mergeSegments({seg("S1", 0, 1), seg("S1", 1.5f, 2)}, std::nextafter(0.5, 0.0)).size(), 2u);
  // The two S1 pieces are only 0.05 s apart, but S2 sorts between them, so nothing merges.
  EXPECT_EQ(spans(OfflineReconstruction::mergeSegments({seg("S1", 0, 1), seg("S2", 0.5f, 2), seg("S1", 1.05f, 3)}, 0.1))
                .size(),
            3u);
  const auto merged = OfflineReconstruction::mergeSegments({seg("S1", 0, 2, 0.9f), seg("S1", 2.05f, 3, 0.6f)}, 0.1);
  // The second piece lasts 0.95 s, and the 0.05 s gap carries no weight in the average.
  EXPECT_NEAR(merged[0].qualityScore, (2 * 0.9 + 0.95 * 0.6) / 2.95, 1e-6);

  OfflineDiarizerConfig config;  // minimum 1.0 s
  // A segment of exactly the minimum length stays; 0.99 s is dropped.
  EXPECT_EQ(OfflineReconstruction(config).filterSegments({seg("S1", 0, 1), seg("S2", 0, 0.99f)}).size(), 1u);
  config.postProcessing.exclusiveSegments = true;
  const OfflineReconstruction exclusive(config);
  const auto cut = exclusive.filterSegments({seg("S1", 0, 5, 1.0f), seg("S2", 3, 8, 1.0f)});
  EXPECT_EQ(spans(cut), (std::vector<Span>{{"S1", 0, 5}, {"S2", 5, 8}}));
  EXPECT_FLOAT_EQ(cut[1].qualityScore, 3.0f / 5.0f);
  // S2 lies wholly inside S1, so nothing of it remains after the cut.
  EXPECT_EQ(exclusive.filterSegments({seg("S1", 0, 5), seg("S2", 1, 4)}).size(), 1u);
  // S2 lasts 1.3 s and passes the first length check, but only 0.8 s remain after 5 s, below the
  // 1.0 s minimum for remainders.
  EXPECT_EQ(exclusive.filterSegments({seg("S1", 0, 5), seg("S2", 4.5f, 5.8f)}).size(), 1u);

  const auto database = OfflineReconstruction::buildSpeakerDatabase(
      {TimedSpeakerSegment("S1", {1, 2}, 0, 1, 0), TimedSpeakerSegment("S1", {3, 4}, 1, 2, 0)});
  // The element sums {4, 6} are divided by two segments.
  EXPECT_EQ(database.at("S1"), (std::vector<float>{2, 3}));
}

TEST(OfflineReconstruction, LogSumExpAndFrameGrid) {
  EXPECT_EQ(logSumExp(std::vector<float>{}), -INFINITY);
  EXPECT_NEAR(logSumExp(std::vector<float>{0, 0}), std::log(2.0f), 1e-6);
  // exp(1000) is infinite in single precision, so this passes only if the maximum is taken out
  // first. The tolerance is wider because floats near 1000 are about 0.00006 apart.
  EXPECT_NEAR(logSumExp(std::vector<float>{1000, 1000}), 1000 + std::log(2.0f), 1e-3);

  std::vector<float> samples(1000, 0.0f);
  // A single non-zero sample is expected to clear the flags of the first two frames, although an
  // even split into 250 samples would place it in the first alone.
  samples[200] = 0.5f;
  EXPECT_EQ(zeroSampleFrameFlags(samples, 4), (std::vector<bool>{false, false, true, true}));
  EXPECT_TRUE(zeroSampleFrameFlags(samples, 0).empty());

  const LinearResamplePlan up(4, 8);
  const auto stretched = up.apply(std::vector<float>{1, 2, 3, 4});
  EXPECT_FLOAT_EQ(stretched.front(), 1);
  EXPECT_FLOAT_EQ(stretched.back(), 4);
  // The expected values fit sampling at element centres: output 1 of 8 reads position 1.5 * 4 / 8
  // - 0.5 = 0.25, between 1 and 2. The ends would fall outside the input and hold the edge values.
  EXPECT_FLOAT_EQ(stretched[1], 1.25f);
  // Halving reads positions 0.5, 2.5, 4.5 and 6.5, so each output is the mean of two neighbours.
  EXPECT_EQ(LinearResamplePlan(8, 4).apply(std::vector<float>{0, 2, 4, 6, 8, 10, 12, 14}),
            (std::vector<float>{1, 5, 9, 13}));
}

}  // namespace
}  // namespace sonwick
