/*
 * Checks the progress and sleeping helpers through what a listener sees: the reports a handler
 * receives, the values a stream delivers and the time a sleeper records. The emitter tests fill a
 * session first and then read it to its end, or end it from a second thread while the test reads.
 */
#include <gtest/gtest.h>

#include <thread>

#include "speech/runtime/Errors.h"
#include "speech/runtime/ProgressEmitter.h"
#include "speech/runtime/ProgressReporter.h"
#include "speech/runtime/Sleeper.h"

namespace sonwick {
namespace {

// Collects reports through a handler that captures this, so a Recorder has to outlive the
// reporters it makes.
struct Recorder {
  std::vector<DownloadProgress> reports;
  ProgressReporter reporter(double weight = 1.0) {
    return ProgressReporter{[this](const DownloadProgress& p) { reports.push_back(p); }, weight};
  }
};

TEST(ConcurrentProgressTest, WithoutFilesTheFirstReportIsTheWeight) {
  Recorder r;
  ConcurrentProgress progress(r.reporter(0.5), 0, 0);
  progress.completeFile(0, 10);
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_DOUBLE_EQ(r.reports[0].fractionCompleted, 0.5);
}

TEST(ConcurrentProgressTest, WithoutSizesOnlyWholeFilesCount) {
  Recorder r;
  ConcurrentProgress progress(r.reporter(), 0, 4);
  progress.updateInFlight(0, 100);
  EXPECT_TRUE(r.reports.empty());
  // The negative size adds no bytes; without a total the fraction is finished files over all
  // files, 1 / 4.
  EXPECT_EQ(progress.completeFile(0, -5), 1);
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_DOUBLE_EQ(r.reports[0].fractionCompleted, 0.25);
  EXPECT_EQ(r.reports[0].phase, DownloadPhase::downloading(1, 4));
}

TEST(ConcurrentProgressTest, FractionNeverDecreases) {
  Recorder r;
  ConcurrentProgress progress(r.reporter(), 1000, 1);
  progress.updateInFlight(0, 600);
  progress.completeFile(0, 500);
  // The sum is now 500 + 0 of 1000, or 0.5, but the peak of 0.6 from the first update is reported
  // again.
  progress.updateInFlight(1, 0);
  ASSERT_EQ(r.reports.size(), 3u);
  for (const auto& p : r.reports) EXPECT_DOUBLE_EQ(p.fractionCompleted, 0.6);
}

TEST(ProgressReporterTest, FileProgressScalesAndSkipsUnknownTotals) {
  Recorder r;
  const auto reporter = r.reporter(0.5);
  reporter.reportFileProgress(10, 10, 0, 0, 3);
  EXPECT_TRUE(r.reports.empty());
  // (25 + 25) / 100 = 0.5, times the weight 0.5. The next call has no files, which counts as
  // complete and gives the whole weight.
  reporter.reportFileProgress(25, 25, 100, 1, 3);
  reporter.reportFileProgress(25, 25, 100, 1, 0);
  ASSERT_EQ(r.reports.size(), 2u);
  EXPECT_DOUBLE_EQ(r.reports[0].fractionCompleted, 0.25);
  EXPECT_DOUBLE_EQ(r.reports[1].fractionCompleted, 0.5);
}

// Reads until next() returns empty, so the session must have ended normally; after a failed one
// next() throws instead.
std::vector<double> drain(ProgressStream& stream) {
  std::vector<double> values;
  while (auto v = stream.next()) values.push_back(*v);
  return values;
}

TEST(ProgressEmitterTest, SessionPushesClampedValuesAndEnds) {
  ProgressEmitter emitter;
  emitter.report(0.3);  // before a session: dropped
  emitter.finishSession();  // without a session: nothing
  auto stream = emitter.ensureSession();
  EXPECT_EQ(emitter.ensureSession(), stream);
  emitter.report(1.7);
  emitter.report(-0.2);
  emitter.report(0.4);
  emitter.finishSession();
  EXPECT_EQ(drain(*stream), (std::vector<double>{0.0, 1.0, 0.0, 0.4, 1.0}));
  // The finished session let go of its stream, so this call opens a new one.
  EXPECT_NE(emitter.ensureSession(), stream);
}

TEST(ProgressEmitterTest, FailedSessionDeliversValuesThenTheError) {
  ProgressEmitter emitter;
  auto stream = emitter.ensureSession();
  emitter.report(0.5);
  // The reader may get ahead of this thread; the two buffered values still come out before the
  // error.
  std::thread producer([&] { emitter.failSession(std::make_exception_ptr(std::runtime_error("boom"))); });
  EXPECT_EQ(stream->next(), 0.0);
  EXPECT_EQ(stream->next(), 0.5);
  EXPECT_THROW(stream->next(), std::runtime_error);
  producer.join();
  EXPECT_FALSE(emitter.isActive());
}

TEST(SleeperTest, VirtualSleeperMovesTimeAndHonoursStop) {
  VirtualSleeper sleeper;
  const auto start = sleeper.now();
  sleeper.sleepFor(2.5, {});
  EXPECT_DOUBLE_EQ(quillory::Seconds(sleeper.now() - start).count(), 2.5);
  std::stop_source stop;
  stop.request_stop();
  EXPECT_THROW(sleeper.sleepFor(1, stop.get_token()), CancelledError);
  // The refused sleep of 1 second leaves no entry.
  EXPECT_EQ(sleeper.sleeps(), std::vector<double>{2.5});
}

TEST(SleeperTest, RealSleeperWakesOnStop) {
  std::stop_source stop;
  std::thread stopper([&] { stop.request_stop(); });
  // The 600 seconds are far longer than a test run, so a sleeper that missed the stop would show
  // up as a hang.
  EXPECT_THROW(Sleeper::real().sleepFor(600, stop.get_token()), CancelledError);
  stopper.join();
}

}  // namespace
}  // namespace sonwick
