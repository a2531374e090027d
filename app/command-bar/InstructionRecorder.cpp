#include "app/command-bar/InstructionRecorder.h"

#include <algorithm>
#include <system_error>

#include "app/i18n/Localized.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Uuid.h"

namespace quillory {
namespace {
constexpr Seconds kMeterInterval{0.05};
}  // namespace

// The end of one take's file: the recorder's finish handler and the stop waiting for it may come
// in either order.
struct InstructionRecorder::Finishing {
  bool finished = false;
  std::function<void()> then;
};

InstructionRecorder::InstructionRecorder(RecorderFactory makeRecorder, Scheduler& scheduler, PostToMain post,
                                         std::filesystem::path folder, QObject* parent)
    : QObject(parent),
      makeRecorder_(std::move(makeRecorder)),
      scheduler_(scheduler),
      post_(std::move(post)),
      folder_(folder.empty() ? files::PrivateTempDir::shared().path() : std::move(folder)) {}

InstructionRecorder::~InstructionRecorder() { discard(); }

float InstructionRecorder::levelFor(float decibels) { return std::clamp((decibels + 50.0F) / 50.0F, 0.0F, 1.0F); }

void InstructionRecorder::start() {
  discard();
  const auto file = folder_ / ("brindle-instruction-" + Uuid::random().string() + ".m4a");
  auto finishing = std::make_shared<Finishing>();
  // Taking `then` out also ends the hold of the recorder on itself through this handler.
  auto onFinished = [post = post_, finishing](bool, const std::string&) {
    post([finishing] {
      finishing->finished = true;
      if (auto then = std::move(finishing->then)) then();
    });
  };
  std::unique_ptr<audio::TakeRecorder> recorder;
  try {
    recorder = makeRecorder_(file, std::move(onFinished));
  } catch (const std::exception& error) {
    throw StartError(error.what());
  }
  if (!recorder || !recorder->record()) {
    if (recorder) recorder->deleteRecording();
    throw StartError(localized("The microphone could not start."));
  }
  recorder_ = std::move(recorder);
  finishing_ = std::move(finishing);
  startedAt_ = scheduler_.now();
  meter();
}

void InstructionRecorder::meter() {
  if (!recorder_) return;
  setLevel(levelFor(recorder_->averagePowerDb()));
  meter_ = ScheduledTask(scheduler_, kMeterInterval, guard_.guard([this] { meter(); }));
}

void InstructionRecorder::setLevel(float level) {
  if (level == level_) return;
  level_ = level;
  emit levelChanged();
}

void InstructionRecorder::stop(std::function<void(std::optional<Take>)> done) {
  if (!recorder_) {
    done(std::nullopt);
    return;
  }
  const double duration = scheduler_.secondsSince(startedAt_);
  meter_.reset();
  setLevel(0);
  // The recorder stays alive until its file is complete; the take is handed over then.
  std::shared_ptr<audio::TakeRecorder> recorder(std::move(recorder_));
  auto finishing = std::move(finishing_);
  recorder->stop();
  Take take{recorder->url(), duration};
  auto handOver = [recorder, take, done = std::move(done)]() mutable { done(take); };
  if (finishing->finished) {
    handOver();
  } else {
    finishing->then = std::move(handOver);
  }
}

void InstructionRecorder::discard() {
  if (!recorder_) return;
  std::shared_ptr<audio::TakeRecorder> recorder(std::move(recorder_));
  auto finishing = std::move(finishing_);
  meter_.reset();
  setLevel(0);
  recorder->stop();
  recorder->deleteRecording();
  // Kept until the recorder has ended, so that nothing is written after the file is gone.
  if (!finishing->finished) finishing->then = [recorder] {};
}

}  // namespace quillory
