/*
 * Tests the clustering stages from the linkage routine up to VBx, using small inputs whose results
 * can be worked out by hand and seeded random data. Where an exact answer is hard to write down, a
 * slow reference takes its place: a plain centroid linkage for the dendrogram cut and a search
 * over all permutations for the assignment. The K-Means tests first search for a seed that yields
 * the starting centroids they need, then check the rounds that follow. Log messages are captured
 * and compared wherever a fallback or a clamp is expected to announce itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <random>

#include "platform/log/Logger.h"
#include "speech/diarization/AHCClustering.h"
#include "speech/diarization/CentroidLinkage.h"
#include "speech/diarization/KMeansClustering.h"
#include "speech/diarization/VBxClustering.h"

namespace sonwick {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using Rows = std::vector<std::vector<double>>;

// Points 0 and 1 merge at distance 1 into node 4, then 2 and 3 at distance 1 into node 5. Their
// centroids (0.5, 0) and (0.5, 1) are again 1 apart, which gives the last row 4, 5, 1, 4.
TEST(CentroidLinkage, FourCornersAndStatusCodes) {
  const std::vector<double> square{0, 0, 1, 0, 0, 1, 1, 1};
  std::vector<double> out(12, -1);
  ASSERT_EQ(fastcluster_compute_centroid_linkage(square.data(), 4, 2, out.data(), out.size()), 0u);
  EXPECT_EQ(out, (std::vector<double>{0, 1, 1, 2, 2, 3, 1, 2, 4, 5, 1, 4}));

  // One point or none means no rows, so the -1 filling must survive.
  std::vector<double> untouched(4, -1);
  EXPECT_EQ(fastcluster_compute_centroid_linkage(square.data(), 1, 2, untouched.data(), 4), 0u);
  EXPECT_EQ(fastcluster_compute_centroid_linkage(square.data(), 0, 2, untouched.data(), 4), 0u);
  EXPECT_EQ(untouched, std::vector<double>(4, -1));
  EXPECT_EQ(fastcluster_compute_centroid_linkage(square.data(), 0, 2, nullptr, 0), 1u);
  EXPECT_EQ(fastcluster_compute_centroid_linkage(square.data(), 2, 0, untouched.data(), 4), 1u);
  // Four points need 4 * 3 = 12 values; 11 is one short.
  EXPECT_EQ(fastcluster_compute_centroid_linkage(square.data(), 4, 2, out.data(), 11), 3u);
  // The size is refused before any point is read, so the small buffer behind it does no harm.
  EXPECT_EQ(fastcluster_compute_centroid_linkage(square.data(), 2147483648ULL, 2, out.data(), 12), 2u);
  const std::vector<double> withNan{0, 0, NAN, 1};
  EXPECT_EQ(fastcluster_compute_centroid_linkage(withNan.data(), 2, 2, out.data(), 4), 5u);
  std::vector<double> two(4);
  ASSERT_EQ(fastcluster_compute_centroid_linkage(square.data(), 2, 2, two.data(), 4), 0u);
  EXPECT_EQ(two, (std::vector<double>{0, 1, 1, 2}));
}

// Plain centroid linkage: merge the closest pair of clusters (ties: lowest pair in order of
// creation), cut at the threshold by the same top-down rule.
std::vector<std::int64_t> naiveCentroidAhc(const Rows& points, double threshold) {
  // A negative left child marks a single point; the points below rely on these defaults for height
  // and children.
  struct Cluster {
    std::vector<double> centroid;
    std::vector<std::size_t> members;
    double height = 0;
    int left = -1, right = -1;
  };
  std::vector<Cluster> nodes;
  std::vector<int> active;
  for (std::size_t i = 0; i < points.size(); ++i) {
    double s = 0;
    for (double v : points[i]) s += v * v;
    auto row = points[i];
    // There is no guard for a zero norm, so the reference needs non-zero rows.
    for (double& v : row) v /= std::sqrt(s);
    nodes.push_back({row, {i}});
    active.push_back(static_cast<int>(i));
  }
  while (active.size() > 1) {
    double best = std::numeric_limits<double>::infinity();
    std::size_t bi = 0, bj = 0;
    // The active list stays in order of creation, because merged clusters are appended. Together
    // with the strict comparison below, a tie goes to the earliest pair.
    for (std::size_t i = 0; i < active.size(); ++i) {
      for (std::size_t j = i + 1; j < active.size(); ++j) {
        double d = 0;
        for (std::size_t k = 0; k < nodes[active[i]].centroid.size(); ++k) {
          const double diff = nodes[active[i]].centroid[k] - nodes[active[j]].centroid[k];
          d += diff * diff;
        }
        if (d < best) {
          best = d;
          bi = i;
          bj = j;
        }
      }
    }
    // These references point into the vector, so the merged cluster must be complete before
    // push_back can reallocate it.
    const auto& a = nodes[active[bi]];
    const auto& b = nodes[active[bj]];
    Cluster merged;
    const double ma = static_cast<double>(a.members.size()), mb = static_cast<double>(b.members.size());
    for (std::size_t k = 0; k < a.centroid.size(); ++k) {
      merged.centroid.push_back((a.centroid[k] * ma + b.centroid[k] * mb) / (ma + mb));
    }
    merged.members = a.members;
    merged.members.insert(merged.members.end(), b.members.begin(), b.members.end());
    merged.height = std::sqrt(best);
    merged.left = active[bi];
    merged.right = active[bj];
    nodes.push_back(merged);
    // The later position goes first; erasing bi before it would shift bj by one.
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(bj));
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(bi));
    active.push_back(static_cast<int>(nodes.size() - 1));
  }
  std::vector<std::int64_t> labels(points.size());
  std::int64_t next = 0;
  std::vector<int> stack{active[0]};
  while (!stack.empty()) {
    const auto& node = nodes[stack.back()];
    stack.pop_back();
    if (node.left < 0 || node.height <= threshold) {
      for (auto m : node.members) labels[m] = next;
      ++next;
    } else {
      // The right child is visited first here, unlike in the tested class. Renumbering by first
      // appearance removes that difference.
      stack.push_back(node.left);
      stack.push_back(node.right);
    }
  }
  std::map<std::int64_t, std::int64_t> renumber;
  for (auto& l : labels) l = renumber.emplace(l, static_cast<std::int64_t>(renumber.size())).first->second;
  return labels;
}

TEST(AHCClustering, AgreesWithNaiveCentroidLinkageOnSeededData) {
  // A fixed seed makes each trial repeatable. Trials cycle through 2 to 5 speakers, each on its
  // own axis of an 8-dimensional space.
  std::mt19937_64 random(7);
  std::normal_distribution<double> noise(0, 0.15);
  for (int trial = 0; trial < 20; ++trial) {
    Rows points;
    const int speakers = 2 + trial % 4;
    for (int i = 0; i < 40; ++i) {
      std::vector<double> p(8, 0.0);
      // Speakers alternate from point to point, so clusters are interleaved in the input.
      p[static_cast<std::size_t>(i % speakers)] = 1.0;
      for (double& v : p) v += noise(random);
      points.push_back(p);
    }
    // Clean directions of two speakers lie sqrt(2), about 1.41, apart, so all three thresholds
    // stay below that distance.
    for (double threshold : {0.3, 0.6, 1.0}) {
      EXPECT_EQ(AHCClustering().cluster(points, threshold), naiveCentroidAhc(points, threshold))
          << "trial " << trial << " threshold " << threshold;
    }
  }
}

TEST(AHCClustering, EdgeCasesAndThresholdSanitising) {
  quillory::ScopedLogCapture log;
  const AHCClustering ahc;
  EXPECT_TRUE(ahc.cluster({}, 0.5).empty());
  // Rows without any dimension cannot be told apart and share one cluster.
  EXPECT_EQ(ahc.cluster({{}, {}, {}}, 0.5), (std::vector<std::int64_t>{0, 0, 0}));
  EXPECT_EQ(ahc.cluster({{1, 0}}, 0.5), (std::vector<std::int64_t>{0}));
  // NaN becomes 0, and at 0 identical rows still join because their distance is exactly 0.
  EXPECT_EQ(ahc.cluster({{1, 0}, {1, 0}}, NAN), (std::vector<std::int64_t>{0, 0}));
  EXPECT_THAT(log.sink().messages(), Contains("Clustering threshold is NaN; disabling AHC merging"));
  // The first two rows merge at about 1.41 with centroid (0.5, 0.5), which is sqrt(2.5), about
  // 1.58, from the third. Both heights are within the clamped threshold of 2.
  EXPECT_EQ(ahc.cluster({{1, 0}, {0, 1}, {-1, 0}}, 2.5), (std::vector<std::int64_t>{0, 0, 0}));
  EXPECT_THAT(log.sink().messages(), Contains("Clustering threshold 2.5 outside [0, 2]; clamping"));
  // The infinite row has an infinite norm and a scale of 0; infinity times 0 is NaN, which the
  // linkage reports as status 5. Each row then keeps its own label.
  EXPECT_EQ(ahc.cluster({{1, 0}, {INFINITY, 0}, {0, 1}}, 0.5), (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_THAT(log.sink().messages(), Contains("fastcluster failed with status 5"));
  // A zero row stays zero, at distance 1 from unit rows.
  EXPECT_EQ(ahc.cluster({{0, 0}, {3, 0}}, 1.0), (std::vector<std::int64_t>{0, 0}));
  // The second row is scaled to (1, 0), so the distance is 1 and 0.99 must split the pair.
  EXPECT_EQ(ahc.cluster({{0, 0}, {3, 0}}, 0.99), (std::vector<std::int64_t>{0, 1}));

  // The ends of [0, 2] are thresholds like any other; just beyond them is clamped.
  for (const double inside : {0.0, 2.0}) {
    // Clearing matters, because the message from the 2.5 case above would otherwise still match.
    log.sink().clear();
    EXPECT_EQ(ahc.cluster({{1, 0}, {0, 1}}, inside).size(), 2u);
    EXPECT_THAT(log.sink().messages(), Not(Contains(HasSubstr("outside [0, 2]"))));
  }
  EXPECT_EQ(ahc.cluster({{1, 0}, {1, 0}}, -0.5), (std::vector<std::int64_t>{0, 0}));  // clamped to 0
  EXPECT_THAT(log.sink().messages(), Contains("Clustering threshold -0.5 outside [0, 2]; clamping"));
}

TEST(SpeakerCount, ResolutionTable) {
  // Each row gives the number of embeddings, the requested exact, minimum and maximum counts, and
  // the expected result. A request for 8 speakers from 5 embeddings is cut to 5, an open maximum
  // becomes the number of embeddings, and a minimum below 1 is raised to 1. Where minimum and
  // maximum meet, the exact count is filled in as well.
  struct Case {
    std::int64_t n;
    std::optional<std::int64_t> num, min, max;
    SpeakerCountConstraints expected;
  } cases[] = {
      {5, std::nullopt, 3, std::nullopt, {std::nullopt, 3, 5}},
      {5, 8, std::nullopt, std::nullopt, {5, 5, 5}},
      {10, std::nullopt, 4, 2, {2, 2, 2}},
      {10, std::nullopt, 0, 0, {1, 1, 1}},
      {10, std::nullopt, -3, std::nullopt, {std::nullopt, 1, 10}},
      {5, std::nullopt, 2, 3, {std::nullopt, 2, 3}},  // two is a count of its own, below it one
      {5, std::nullopt, std::nullopt, 2, {std::nullopt, 1, 2}},
      {1, std::nullopt, 2, std::nullopt, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveSpeakerCountConstraints(c.n, c.num, c.min, c.max), c.expected) << c.n;
  }
  quillory::ScopedLogCapture log;
  // The return value is covered by the table; only the warning is of interest here.
  resolveSpeakerCountConstraints(10, std::nullopt, 4, 2);
  EXPECT_THAT(log.sink().messages(), Contains("minSpeakers (4) > maxSpeakers (2); clamping minSpeakers to 2"));
}

TEST(KMeans, GeneratorAndDeterminism) {
  SeededGenerator generator(0);
  // Pins the first output for seed 0, because the starting centroids depend on this sequence.
  EXPECT_EQ(generator.next(), 1442695040888963407ULL);
  Rows points;
  for (int i = 0; i < 30; ++i) points.push_back({std::cos(i * 0.7), std::sin(i * 0.7), 0.1 * (i % 3)});
  // No seed and seed 0 must mean the same thing, down to identical centroids.
  const auto a = KMeansClustering::cluster(points, 3, 100, std::nullopt);
  const auto b = KMeansClustering::cluster(points, 3, 100, 0);
  EXPECT_EQ(a.assignments, b.assignments);
  EXPECT_EQ(a.centroids, b.centroids);
  // With as many clusters as points, each point is its own centroid and keeps its length of 2 or
  // 3.
  const auto all = KMeansClustering::cluster({{2, 0}, {0, 3}}, 2, 10);
  EXPECT_EQ(all.assignments, (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(all.centroids, (Rows{{2, 0}, {0, 3}}));
  // With no rounds allowed, every point keeps label 0 although three unit-length starting
  // centroids are returned.
  const auto none = KMeansClustering::cluster(points, 3, 0);
  EXPECT_EQ(none.assignments, std::vector<std::int64_t>(30, 0));
  ASSERT_EQ(none.centroids.size(), 3u);
  EXPECT_NEAR(std::hypot(none.centroids[0][0], none.centroids[0][1], none.centroids[0][2]), 1.0, 1e-12);
}

// Six points on their own axes, each of another length: the starting centroids are the points
// at the first k indices of the seeded shuffle (seed 0: 0, 1, 4, ...; seed 7: 2, 5, 1, ...), scaled
// to unit length.
TEST(KMeans, StartingCentroidsFollowTheSeededShuffle) {
  Rows points;
  for (int i = 0; i < 6; ++i) {
    points.emplace_back(6, 0.0);
    // The axis tells which point was picked, and the differing lengths show that it was scaled to
    // 1.
    points.back()[std::size_t(i)] = i + 1;
  }
  auto axis = [](std::size_t i) {
    std::vector<double> unit(6, 0.0);
    unit[i] = 1;
    return unit;
  };
  // Zero rounds return the starting centroids before any update can move them.
  EXPECT_EQ(KMeansClustering::cluster(points, 3, 0, 0).centroids, (Rows{axis(0), axis(1), axis(4)}));
  EXPECT_EQ(KMeansClustering::cluster(points, 3, 0, 7).centroids, (Rows{axis(2), axis(5), axis(1)}));
}

// The seed under which `points` start K-Means from the centroids at `wanted` (unit length).
std::int64_t seedStartingAt(const Rows& points, std::int64_t k, const std::function<bool(const Rows&)>& wanted) {
  // A run of zero rounds exposes the starting centroids for each seed, so the test needs no
  // knowledge of the shuffle.
  for (std::int64_t seed = 0; seed < 200; ++seed)
    if (wanted(KMeansClustering::cluster(points, k, 0, seed).centroids)) return seed;
  // This records a failure without ending the test, so a value still has to be returned.
  ADD_FAILURE() << "no seed starts there";
  return 0;
}

// The iteration limit counts update rounds: one round stops before a second would move points.
TEST(KMeans, StopsAfterMaxIterationsRounds) {
  Rows points;
  for (const double degrees : {0.0, 10.0, 20.0, 100.0})
    points.push_back({std::cos(degrees * M_PI / 180), std::sin(degrees * M_PI / 180)});
  // A tolerance is needed because scaling to unit length can change the last digits.
  const auto near = [](const std::vector<double>& a, const std::vector<double>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]) < 1e-12;
  };
  const auto seed =
      seedStartingAt(points, 2, [&](const Rows& c) { return near(c[0], points[0]) && near(c[1], points[1]); });
  // Round one: 0 degrees alone; round two: the centroid of 10, 20 and 100 drifts, 10 and 20 join 0.
  EXPECT_EQ(KMeansClustering::cluster(points, 2, 1, seed).assignments, (std::vector<std::int64_t>{0, 1, 1, 1}));
  // After round one, the second centroid points to about 40.6 degrees. The point at 20 is then 20
  // degrees from the first centroid and 20.6 from the second, so it changes sides, while the one
  // at 100 stays.
  EXPECT_EQ(KMeansClustering::cluster(points, 2, 2, seed).assignments, (std::vector<std::int64_t>{0, 0, 0, 1}));
}

// Two starting centroids on the same point leave one cluster empty; it restarts from a point.
TEST(KMeans, AnEmptyClusterRestartsFromAPoint) {
  const Rows points{{1, 0}, {1, 0}, {0, 1}, {-1, 0}};
  // Rows 0 and 1 are equal, so a start that picks both has two identical centroids. The check asks
  // for exactly two copies, one of them in front.
  const auto seed = seedStartingAt(points, 3, [&](const Rows& c) {
    return std::count(c.begin(), c.end(), points[0]) == 2 && c.front() == points[0];
  });
  const auto result = KMeansClustering::cluster(points, 3, 10, seed);
  // An average over no points would divide by zero, so finite values show that the empty cluster
  // was handled.
  for (const auto& centroid : result.centroids)
    for (const double v : centroid) EXPECT_TRUE(std::isfinite(v));
}

TEST(Assignment, HungarianMatchesBruteForce) {
  EXPECT_TRUE(linearSumAssignment({}, 0).empty());
  // The costs form a 2 x 2 matrix by rows. The diagonal costs 0 + 200000, the other choice 800000
  // + 100000.
  EXPECT_EQ(linearSumAssignment({0, 800000, 100000, 200000}, 2), (std::vector<std::int64_t>{0, 1}));
  std::mt19937_64 random(3);
  for (int trial = 0; trial < 200; ++trial) {
    // Sizes run from 1 to 6, so the search covers at most 720 permutations.
    const std::int64_t s = 1 + trial % 6;
    std::vector<std::int64_t> costs(static_cast<std::size_t>(s * s));
    // Costs from 0 to 49 make ties likely, which is why totals are compared rather than the
    // assignments themselves.
    for (auto& c : costs) c = static_cast<std::int64_t>(random() % 50);
    std::vector<std::int64_t> perm(static_cast<std::size_t>(s));
    // next_permutation visits all orders only when it starts from the sorted one.
    std::iota(perm.begin(), perm.end(), 0);
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    do {
      std::int64_t total = 0;
      for (std::int64_t i = 0; i < s; ++i) total += costs[static_cast<std::size_t>(i * s + perm[i])];
      best = std::min(best, total);
    } while (std::next_permutation(perm.begin(), perm.end()));
    const auto found = linearSumAssignment(costs, s);
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < s; ++i) total += costs[static_cast<std::size_t>(i * s + found[i])];
    EXPECT_EQ(total, best) << "trial " << trial;
    // The total alone would not reveal a column used twice; sorted, the result has to be 0 to s -
    // 1.
    auto sorted = found;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int64_t> identity(static_cast<std::size_t>(s));
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
  }
}

TEST(Assignment, MaxScoreAndPerChunkConstraint) {
  // Row 1 also prefers column 0, but 0.9 + 0.7 beats 0.1 + 0.8.
  EXPECT_EQ(maxScoreAssignment({{0.9, 0.1}, {0.8, 0.7}}), (std::vector<std::int64_t>{0, 1}));
  // Three rows compete for two columns, so exactly one is left with -1.
  const auto three = maxScoreAssignment({{0.9, 0.1}, {0.8, 0.7}, {0.5, 0.4}});
  EXPECT_EQ(std::count(three.begin(), three.end(), -1), 1);
  // NaN counts as the worst finite score minus 1 (here -0.9), so row 0 takes column 1.
  EXPECT_EQ(maxScoreAssignment({{NAN, 0.2}, {0.1, 0.3}}), (std::vector<std::int64_t>{1, 0}));
  // Chunk 0's two embeddings prefer centroid 0; they get distinct ones. Chunk 1 may reuse 0.
  const auto chunks = constrainedChunkAssignment({{0.9, 0.1}, {0.8, 0.6}, {0.9, 0.1}}, {0, 0, 1});
  // In chunk 0, 0.9 + 0.6 beats 0.1 + 0.8, so the second embedding moves to centroid 1.
  EXPECT_EQ(chunks, (std::vector<std::int64_t>{0, 1, 0}));
  // Two embeddings of chunk 4 compete for a single centroid; the one left over is marked -2, not
  // -1.
  EXPECT_EQ(constrainedChunkAssignment({{1.0}, {0.5}}, {4, 4}), (std::vector<std::int64_t>{0, -2}));
}

// Features of two well separated speakers in a 16-dimensional PLDA space.
Rows twoSpeakerFeatures(int perSpeaker) {
  std::mt19937_64 random(11);
  std::normal_distribution<double> noise(0, 0.3);
  Rows rows;
  for (int i = 0; i < 2 * perSpeaker; ++i) {
    std::vector<double> x(16);
    for (auto& v : x) v = noise(random);
    // The speaker means differ by 8 and 6 in the first two dimensions, so they lie 10 apart
    // against noise of 0.3. The first half of the rows belongs to one speaker, the second half to
    // the other.
    x[0] += i < perSpeaker ? 4.0 : -4.0;
    x[1] += i < perSpeaker ? 3.0 : -3.0;
    rows.push_back(x);
  }
  return rows;
}

TEST(VBx, MendsMislabelledWarmStartPoints) {
  const auto features = twoSpeakerFeatures(20);
  std::vector<std::int64_t> labels(40);
  for (int i = 0; i < 40; ++i) labels[i] = i < 20 ? 0 : 1;
  // One point of each speaker starts on the wrong side; the result has to put both back.
  labels[3] = 1;
  labels[25] = 0;
  OfflineDiarizerConfig config;
  const VBxClustering vbx(config, std::vector<double>(16, 4.0));
  const auto out = vbx.cluster(features, labels);
  ASSERT_EQ(out.hardClusters.size(), 1u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(out.hardClusters[0][i], i < 20 ? 0 : 1) << i;
  EXPECT_EQ(out.numClusters, 2);
  EXPECT_FALSE(out.elbos.empty());
  // The speaker weights must remain a distribution that sums to 1.
  EXPECT_NEAR(std::accumulate(out.pi.begin(), out.pi.end(), 0.0), 1.0, 1e-9);
}

TEST(VBx, WarmStartEdgeCases) {
  quillory::ScopedLogCapture log;
  OfflineDiarizerConfig config;
  // The features have 16 dimensions, so 100 psi values force the fallback whose warning is checked
  // below.
  const VBxClustering vbx(config, std::vector<double>(100, 1.0));
  // A warm start with a single label leaves one column, which takes the whole weight.
  const auto one = vbx.cluster(twoSpeakerFeatures(2), {0, 0, 0, 0});
  EXPECT_EQ(one.pi, (std::vector<double>{1.0}));
  EXPECT_EQ(one.hardClusters[0], std::vector<std::int64_t>(4, 0));
  EXPECT_THAT(log.sink().messages(),
              Contains("PLDA psi dimension (100) mismatches rho dimension (16); falling back to identity"));

  // With no iterations the result shows the smoothed start alone: factor 7 turns the row (1, 0)
  // into e^7 / (e^7 + 1), about 0.9991, and its complement. The weights stay uniform and no ELBO
  // is recorded.
  const auto smoothed = VBxClustering::runVBx({0, 0}, 1, 2, {1, 1}, {1, 0}, 2, 1e-4, 0.07, 0.8, 7.0, 0);
  EXPECT_NEAR(smoothed.gamma[0], std::exp(7.0) / (std::exp(7.0) + 1), 1e-12);
  EXPECT_TRUE(smoothed.elbos.empty());
  EXPECT_EQ(smoothed.pi, (std::vector<double>{0.5, 0.5}));
  // A factor of 0 still smooths (every row becomes uniform); a negative one leaves the rows be.
  EXPECT_EQ(VBxClustering::runVBx({0, 0}, 1, 2, {1, 1}, {1, 0}, 2, 1e-4, 0.07, 0.8, 0.0, 0).gamma,
            (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(VBxClustering::runVBx({0, 0}, 1, 2, {1, 1}, {1, 0}, 2, 1e-4, 0.07, 0.8, -1.0, 0).gamma,
            (std::vector<double>{1, 0}));
  // One cluster keeps the same ELBO every iteration: the loop stops at the second only when the
  // change is strictly below the tolerance.
  for (const auto& [tolerance, iterations] : {std::pair{1e-4, 2u}, std::pair{0.0, 5u}}) {
    // With tolerance 0, a change of 0 is not below it, so all 5 allowed iterations run.
    const auto steady = VBxClustering::runVBx({1, 2, 3, 4}, 2, 2, {1, 1}, {1, 1}, 1, tolerance, 0.07, 0.8, 7.0, 5);
    EXPECT_EQ(steady.elbos.size(), iterations) << tolerance;
  }
  // A row that no label covers stays uniform; its hard label is the first of the tied columns.
  config.vbx.maxIterations = 0;
  // There are three rows but only two labels, and no iteration that could break the tie in the
  // last row.
  const auto tied = VBxClustering(config, {1, 1}).cluster({{1, 0}, {0, 1}, {0.5, 0.5}}, {1, 0});
  EXPECT_EQ(tied.hardClusters[0], (std::vector<std::int64_t>{1, 0, 0}));

  // Labels outside the columns: -1 counts as column 0, a large label as the last column.
  const auto clamped = vbx.cluster({{1, 0}, {0, 1}}, {-1, 7});
  EXPECT_EQ(clamped.numClusters, 2);
  EXPECT_TRUE(vbx.cluster({}, {}).gamma.empty());
  // Rows without dimensions produce no clusters, and the warning checked below.
  EXPECT_EQ(vbx.cluster({{}, {}}, {0, 0}).numClusters, 0);
  EXPECT_THAT(log.sink().messages(), Contains("VBx received empty feature vectors"));
}

TEST(VBx, SpeakerCountEnforcement) {
  VBxOutput out;
  // All three rows peak in column 0, so only one cluster is really assigned, although both weights
  // are well above zero. That is below the minimum of 2 and forces an adjustment.
  out.gamma = {{0.9, 0.1}, {0.8, 0.2}, {0.7, 0.3}};
  out.pi = {0.9, 0.1};
  out.numClusters = 2;
  const Rows embeddings{{1, 0}, {0.9, 0.1}, {0, 1}};
  const SpeakerCountConstraints bounds{std::nullopt, 2, 4};
  const auto adjusted = VBxClustering::enforceSpeakerCount(out, embeddings, bounds);
  EXPECT_TRUE(adjusted.wasAdjusted);
  EXPECT_EQ(adjusted.originalClusterCount, 1);
  EXPECT_EQ(adjusted.numClusters, 2);
  // The first two embeddings point almost the same way and the third is perpendicular to the
  // first. Only equality is compared, since the numbering may go either way.
  EXPECT_EQ(adjusted.hardClusters[0][0], adjusted.hardClusters[0][1]);
  EXPECT_NE(adjusted.hardClusters[0][0], adjusted.hardClusters[0][2]);

  // Three clusters for three embeddings give each its own, with the embeddings returned unscaled
  // as centroids.
  const auto exact = VBxClustering::enforceSpeakerCount(out, embeddings, SpeakerCountConstraints{3, 3, 3});
  EXPECT_EQ(exact.hardClusters[0], (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(exact.centroids, embeddings);

  // Now the rows peak in columns 0, 1 and 2, so three clusters are assigned, which is within 2 to
  // 4.
  out.gamma = {{0.9, 0.1, 0}, {0, 0.9, 0.1}, {0, 0, 1}};
  out.pi = {0.3, 0.3, 0.4};
  out.numClusters = 3;
  const auto unchanged = VBxClustering::enforceSpeakerCount(out, embeddings, bounds);
  EXPECT_FALSE(unchanged.wasAdjusted);
  // A maximum of exactly 3 still admits three clusters; a maximum of 2 does not.
  EXPECT_FALSE(VBxClustering::enforceSpeakerCount(out, embeddings, SpeakerCountConstraints{std::nullopt, 2, 3}).wasAdjusted);
  EXPECT_TRUE(VBxClustering::enforceSpeakerCount(out, embeddings, SpeakerCountConstraints{std::nullopt, 1, 2}).wasAdjusted);
  // Without constraints the output is left alone.
  EXPECT_FALSE(VBxClustering::enforceSpeakerCount(out, embeddings, std::nullopt).wasAdjusted);
}

TEST(VBxOutput, DerivedCounts) {
  VBxOutput out;
  out.pi = {0.5, 1e-8, 0.5};
  EXPECT_EQ(out.activeClusterCount(), 2);
  // Weights of exactly 1e-7 do not count as active.
  out.pi = {1e-7, 1e-7};
  EXPECT_EQ(out.activeClusterCount(), 0);
  // Without weights, the count falls back to numClusters.
  out.pi.clear();
  out.numClusters = 4;
  EXPECT_EQ(out.activeClusterCount(), 4);
  // The largest entries are in columns 1, 0 and 1, which makes two distinct clusters.
  out.gamma = {{0.2, 0.8}, {0.9, 0.1}, {0.3, 0.7}};
  EXPECT_EQ(out.assignedClusterCount(), 2);
  // On a tie the first column wins in both rows, so only one cluster is assigned.
  out.gamma = {{0.5, 0.5}, {0.5, 0.5}};
  EXPECT_EQ(out.assignedClusterCount(), 1);
  // Rows without columns have no largest entry, so the count falls back to the 4 set above.
  out.gamma = {{}, {}};
  EXPECT_EQ(out.assignedClusterCount(), 4);
}

}  // namespace
}  // namespace sonwick
