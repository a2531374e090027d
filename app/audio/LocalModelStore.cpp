/*
 * Tracks on-device models by combining what is on disk with the downloads now running. The maps
 * are changed on the main thread; workers hold shared engines and copied values, and send results
 * back through post_ with a guard that drops them once the store is gone. A download registers a
 * Job, runs, is verified by loading the model, and ends in jobEnded(), which rereads the disk.
 * Cancelling forgets the Job at once, so later reports are recognised as stale by their generation
 * number.
 */
#include "app/audio/LocalModelStore.h"

#include <sys/stat.h>

#include <cmath>

#include "app/i18n/Localized.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/files/SafePath.h"
#include "platform/log/Logger.h"

namespace quillory {

namespace fs = std::filesystem;

namespace {
const Logger& log() {
  static const Logger logger("com.brindle", "models");
  return logger;
}
}  // namespace

// One running download. The generation tells it apart from an earlier download of the same model,
// and copies of the stop source share one state, so a request made here reaches the worker.
struct LocalModelStore::Job {
  std::uint64_t generation = 0;
  std::stop_source stop;
  ScheduledTask watcher;
};

// Rounds to the nearest whole second with halves going up: 2.5 and 2.6 both read as 3.
AudioError blankSecondsError(double seconds) {
  return AudioError::server(formatLocalized(
      "%lld seconds of this recording came back blank from the on-device model. The recording is kept — "
      "try again, or switch to Large v3 Turbo in Settings, which does not do this.",
      {std::to_string(std::llround(seconds))}));
}

LocalModelStore::LocalModelStore(Scheduler& scheduler, PostToMain post, std::shared_ptr<WhisperPackage> whisper,
                                 std::shared_ptr<ParakeetPackage> parakeet,
                                 std::optional<fs::path> downloadBase, QObject* parent)
    : QObject(parent), scheduler_(scheduler), post_(std::move(post)),
      whisper_(std::make_shared<WhisperEngine>(std::move(whisper))),
      parakeet_(std::make_shared<ParakeetEngine>(std::move(parakeet))),
      downloadBase_(downloadBase ? *downloadBase : paths::appDataDir() / "Models") {
  // A folder that cannot be created is not an error here; the scan that follows then simply finds
  // no models.
  std::error_code ignored;
  files::createPrivateFolders(downloadBase_, ignored);
  refresh();
}

LocalModelStore::~LocalModelStore() = default;

// The fixed id is tested first because it has no catalogue row to look up. An id that is unknown
// everywhere counts as Whisper.
bool LocalModelStore::isParakeet(const std::string& id) const {
  if (id == kParakeetId) return true;
  auto row = LocalSpeechModel::find(id);
  return row && row->engine == LocalSpeechModel::Engine::Parakeet;
}

// Ids become path components, so one such as "../x" is refused before it can lead outside the base
// folder. Parakeet ids all map to one folder.
std::optional<fs::path> LocalModelStore::modelFolder(const std::string& id) const {
  if (!files::isPlainFileName(id)) return std::nullopt;
  if (isParakeet(id)) return downloadBase_ / "parakeet" / kParakeetId;
  // Has to match where the Whisper package puts its download: "models", then the parts of
  // kWhisperRepository, then the id. Changing only one of them would make finished downloads look
  // absent.
  return downloadBase_ / "models" / "Halvane" / "murmel-coreml" / id;
}

// Looks only at the names of direct children, where 9 is the length of ".mlmodelc". The contents
// are not examined, and a folder that cannot be read counts as having no model.
bool LocalModelStore::hasCompiledModel(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return false;
  for (const fs::directory_entry& entry : it) {
    std::string name = entry.path().filename().string();
    if (name.size() >= 9 && name.compare(name.size() - 9, 9, ".mlmodelc") == 0) return true;
  }
  return false;
}

// Adds up allocated blocks, not file lengths, so a small file counts with the full space it
// occupies. lstat measures a symbolic link itself and not its target. A missing folder gives 0,
// and an error on the way ends the walk with the sum so far.
std::int64_t LocalModelStore::directorySize(const fs::path& folder) {
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) return 0;
  std::int64_t total = 0;
  for (auto end = fs::recursive_directory_iterator(); it != end; it.increment(error)) {
    if (error) break;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) == 0) total += static_cast<std::int64_t>(info.st_blocks) * 512;
  }
  return total;
}

std::string LocalModelStore::totalSizeText() const { return byteCountText(totalBytes_, false); }

void LocalModelStore::refresh() {
  std::map<std::string, std::int64_t> found;
  for (const LocalSpeechModel& row : LocalSpeechModel::catalog()) {
    auto folder = modelFolder(row.id);
    if (folder && hasCompiledModel(*folder)) found[row.id] = directorySize(*folder);
  }
  // The Parakeet model has no catalogue row; its folder counts too, or the on-device route
  // would never use it.
  if (auto folder = modelFolder(kParakeetId); folder && hasCompiledModel(*folder)) {
    found[kParakeetId] = directorySize(*folder);
  }
  installed_ = std::move(found);
  // Measures the whole base folder, so files of unfinished downloads are included and the total
  // can exceed the sum of the installed models.
  totalBytes_ = directorySize(downloadBase_);
  emit changed();
}

void LocalModelStore::removeFiles(const std::string& id) {
  if (auto folder = modelFolder(id)) {
    std::error_code ignored;
    fs::remove_all(*folder, ignored);
  }
  installed_.erase(id);
}

void LocalModelStore::download(const LocalSpeechModel& model) {
  // Does nothing for a model that is running or installed, so two jobs never write into the same
  // folder through this method.
  if (jobs_.count(model.id) > 0 || isInstalled(model.id)) return;
  auto folder = modelFolder(model.id);
  if (!folder) return;
  failures_.erase(model.id);
  downloading_[model.id] = 0;
  auto job = std::make_shared<Job>();
  job->generation = nextGeneration_++;
  jobs_[model.id] = job;
  emit changed();

  std::string id = model.id;
  std::uint64_t generation = job->generation;
  AliveToken alive = guard_.token();
  // Called on a worker. It touches no member there; the work on the store happens inside the
  // guarded function, after post has brought it to the main thread.
  auto report = [this, alive, id, generation, post = post_](std::optional<AudioError> failure, bool cancelled) {
    post(alive.guard([this, id, generation, failure = std::move(failure), cancelled] {
      jobEnded(id, generation, failure, cancelled);
    }));
  };
  if (isParakeet(id)) {
    // The Parakeet download offers no progress callback, so its progress is estimated from the
    // disk.
    watchParakeetProgress(id, generation, model.downloadSize);
    downloads_.submit(
        [engine = parakeet_, folder = *folder, report](std::stop_token stop) {
          if (auto error = engine->downloadModels(folder, stop)) return report(error, stop.stop_requested());
          if (stop.stop_requested()) return report(AudioError::cancelled(), true);
          auto verified = engine->makeManager(folder);
          if (auto* error = std::get_if<AudioError>(&verified)) return report(*error, false);
          report(std::nullopt, false);
        },
        job->stop);
    return;
  }
  auto progress = [this, alive, id, generation, post = post_](double fraction) {
    post(alive.guard([this, id, generation, fraction] {
      auto job = jobs_.find(id);
      // Progress posted before a cancel can arrive after it, even when a new download of the same
      // model has begun; the generation check keeps it from changing the new one's figure.
      if (job == jobs_.end() || job->second->generation != generation) return;
      if (downloading_.count(id) > 0) {
        downloading_[id] = fraction;
        emit changed();
      }
    }));
  };
  downloads_.submit(
      [engine = whisper_, base = downloadBase_, folder = *folder, id, report, progress](std::stop_token stop) {
        // The package reports failure by throwing. A stop also surfaces this way, so the stop
        // token decides whether it counts as cancelled.
        try {
          engine->package().download(id, base, kWhisperRepository, progress, stop);
        } catch (const std::exception& error) {
          return report(AudioError::server(error.what()), stop.stop_requested());
        }
        // The package may also return normally after a stop; the files are then not to be taken as
        // complete.
        if (stop.stop_requested()) return report(AudioError::cancelled(), true);
        // Loads the model once to prove that the files are usable. The loaded pipeline is dropped,
        // only an error is of interest.
        auto verified = engine->makePipeline(folder, base);
        if (auto* error = std::get_if<AudioError>(&verified)) return report(*error, false);
        report(std::nullopt, false);
      },
      job->stop);
}

void LocalModelStore::watchParakeetProgress(const std::string& id, std::uint64_t generation,
                                            std::int64_t downloadSize) {
  auto job = jobs_.find(id);
  if (job == jobs_.end() || job->second->generation != generation) return;
  job->second->watcher = ScheduledTask(scheduler_, Seconds(0.5), [this, id, generation, downloadSize] {
    auto current = jobs_.find(id);
    if (current == jobs_.end() || current->second->generation != generation || downloading_.count(id) == 0) return;
    auto folder = modelFolder(id);
    double bytes = folder ? double(directorySize(*folder)) : 0;
    // Stays at 0.99 at most, since the model still has to be verified: 250,000 of 1,000,000 bytes
    // shows 0.25, and 1,200,000 shows 0.99. An unknown size shows 0 and avoids a division by zero.
    downloading_[id] = downloadSize > 0 ? std::min(0.99, bytes / double(downloadSize)) : 0;
    emit changed();
    // The task fires once, so it arms the next one itself; the chain ends when the job is gone or
    // replaced.
    watchParakeetProgress(id, generation, downloadSize);
  });
}

void LocalModelStore::jobEnded(const std::string& id, std::uint64_t generation, std::optional<AudioError> failure,
                               bool cancelled) {
  auto job = jobs_.find(id);
  if (job == jobs_.end() || job->second->generation != generation) {
    // A cancelled job that ended late: clear what it may have left unless a newer job runs.
    if (job == jobs_.end() && !isInstalled(id)) removeFiles(id);
    return;
  }
  job->second->watcher.reset();
  if (failure) {
    removeFiles(id);
    if (!cancelled && failure->kind != AudioError::Kind::Cancelled) {
      std::string text = failure->description();
      failures_[id] = text.empty() ? localized("The download failed.") : text;
      log().error("download of " + id + " failed: " + failures_[id]);
    }
  }
  downloading_.erase(id);
  jobs_.erase(job);
  // Success is not recorded directly: the scan finds the new folder on disk, and it also emits
  // changed().
  refresh();
}

// Does not wait for the worker. The files are deleted even when no job was found, and remove()
// relies on that to delete an installed model.
void LocalModelStore::cancelDownload(const std::string& id) {
  auto job = jobs_.find(id);
  if (job != jobs_.end()) {
    job->second->stop.request_stop();
    job->second->watcher.reset();
    jobs_.erase(job);
  }
  downloading_.erase(id);
  removeFiles(id);
  emit changed();
}

void LocalModelStore::remove(const std::string& id) {
  cancelDownload(id);
  failures_.erase(id);
  refresh();
  // Both engines let go of their models whichever id was removed, so none stays loaded from a
  // deleted folder.
  whisper_->unload();
  parakeet_->unload();
}

void LocalModelStore::prepare(const std::string& id) {
  const auto folder = modelFolder(id);
  if (!folder || !isInstalled(id)) return;
  if (isParakeet(id)) {
    // The result of the load is not looked at; a model that fails here reports its error when it
    // is used for a transcription.
    preparing_.submit([engine = parakeet_, folder = *folder](std::stop_token) { engine->load(folder); });
  } else {
    preparing_.submit([engine = whisper_, folder = *folder, base = downloadBase_](std::stop_token) {
      engine->load(folder, base);
    });
  }
}

std::function<void()> LocalModelStore::transcribe(const fs::path& file, const std::string& id,
                                                  const std::string& language,
                                                  const std::optional<std::string>& prompt, double duration,
                                                  std::function<void(Transcribed)> done) {
  std::stop_source stop;
  auto cancel = [stop]() mutable { stop.request_stop(); };
  auto folder = modelFolder(id);
  // Asks the disk and not installed_, so a model that was deleted or added since the last
  // refresh() is judged correctly.
  if (!folder || !hasCompiledModel(*folder)) {
    // Here done runs before transcribe() returns, while the other outcomes go through post_.
    // Callers must be ready for both.
    done(AudioError::server(localized("That model is not downloaded. Choose one in Settings › On-device models.")));
    return cancel;
  }
  auto finish = [alive = guard_.token(), done, post = post_](Transcribed result) {
    post(alive.guard([done, result = std::move(result)] { done(result); }));
  };
  if (isParakeet(id)) {
    transcriptions_.submit(
        [engine = parakeet_, file, folder = *folder, finish](std::stop_token) {
          // Parakeet gets only the file and the folder; language, prompt and duration have no
          // effect on it.
          auto result = engine->transcribe(file, folder);
          if (auto* error = std::get_if<AudioError>(&result)) return finish(*error);
          finish(std::get<std::string>(result));
        },
        stop);
    return cancel;
  }
  transcriptions_.submit(
      [engine = whisper_, file, folder = *folder, base = downloadBase_, language, prompt, duration,
       finish](std::stop_token stop) {
        std::optional<WhisperEngine::Transcription> retained;
        for (int attempt = 0; attempt < 2; ++attempt) {
          auto result = engine->transcribe(file, folder, base, language, prompt, duration);
          if (auto* error = std::get_if<AudioError>(&result)) return finish(*error);
          auto& transcription = std::get<WhisperEngine::Transcription>(result);
          if (transcription.blankSeconds == 0) return finish(transcription.text);
          // Keeps the attempt with fewer blank seconds, and the first one on a tie. After 4.0 and
          // 2.6 blank seconds the error speaks of 3.
          if (!retained || transcription.blankSeconds < retained->blankSeconds) retained = transcription;
          // Checked after each attempt, so a cancel prevents the second try and replaces the
          // blank-seconds error, but a complete text above is still delivered.
          if (stop.stop_requested()) return finish(AudioError::cancelled());
        }
        finish(blankSecondsError(retained->blankSeconds));
      },
      stop);
  return cancel;
}

}  // namespace quillory
