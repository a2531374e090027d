#pragma once
// The keeper of downloaded on-device speech models: where each catalogue model lives on disk,
// which are installed and how much space they take, downloads with visible progress, cancelling
// and deleting, and transcription of a recorded file with an installed model (a Whisper
// transcription that leaves seconds blank is tried once more). Lives on the main thread;
// downloads and transcriptions run on its worker pools, which it stops and waits for when it is
// destroyed.
#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/audio/AudioError.h"
#include "app/audio/LocalSpeechModel.h"
#include "app/audio/MainThread.h"
#include "app/audio/OnDeviceEngines.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/concurrency/WorkerPool.h"

namespace quillory {

class LocalModelStore : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kParakeetId = "parakeet-tdt-0.6b-v3";
  static constexpr const char* kWhisperRepository = "Halvane/murmel-coreml";

  // `downloadBase` defaults to the application's "Models" folder.
  LocalModelStore(Scheduler& scheduler, PostToMain post, std::shared_ptr<WhisperPackage> whisper,
                  std::shared_ptr<ParakeetPackage> parakeet, std::optional<std::filesystem::path> downloadBase = {},
                  QObject* parent = nullptr);
  ~LocalModelStore() override;

  const std::map<std::string, std::int64_t>& installed() const { return installed_; }
  const std::map<std::string, double>& downloading() const { return downloading_; }
  const std::map<std::string, std::string>& failures() const { return failures_; }
  std::int64_t totalBytes() const { return totalBytes_; }
  const std::filesystem::path& downloadBase() const { return downloadBase_; }

  void refresh();
  bool isInstalled(const std::string& id) const { return installed_.count(id) > 0; }
  // The model's folder; none for an id that is not a plain file name.
  std::optional<std::filesystem::path> modelFolder(const std::string& id) const;
  static bool hasCompiledModel(const std::filesystem::path& folder);
  static std::int64_t directorySize(const std::filesystem::path& folder);
  std::string totalSizeText() const;

  void download(const LocalSpeechModel& model);
  void cancelDownload(const std::string& id);
  void remove(const std::string& id);

  using Transcribed = std::variant<std::string, AudioError>;
  // Transcribes on a worker thread; `done` runs on the main thread. Returns a function that
  // cancels between attempts.
  std::function<void()> transcribe(const std::filesystem::path& file, const std::string& id,
                                   const std::string& language, const std::optional<std::string>& prompt,
                                   double duration, std::function<void(Transcribed)> done);

  // Loads the installed model's engine on the store's worker, ahead of its first transcription.
  void prepare(const std::string& id);

  WhisperEngine& whisperEngine() { return *whisper_; }
  ParakeetEngine& parakeetEngine() { return *parakeet_; }

 signals:
  void changed();

 private:
  struct Job;
  bool isParakeet(const std::string& id) const;
  void removeFiles(const std::string& id);
  void jobEnded(const std::string& id, std::uint64_t generation, std::optional<AudioError> failure,
                bool cancelled);
  void watchParakeetProgress(const std::string& id, std::uint64_t generation, std::int64_t downloadSize);

  Scheduler& scheduler_;
  PostToMain post_;
  std::shared_ptr<WhisperEngine> whisper_;
  std::shared_ptr<ParakeetEngine> parakeet_;
  std::filesystem::path downloadBase_;

  std::map<std::string, std::int64_t> installed_;
  std::map<std::string, double> downloading_;
  std::map<std::string, std::string> failures_;
  std::int64_t totalBytes_ = 0;
  std::map<std::string, std::shared_ptr<Job>> jobs_;
  std::uint64_t nextGeneration_ = 1;
  LifetimeGuard guard_;
  // Last: the work ends before anything it reads.
  WorkerPool downloads_{"brindle-download", LocalSpeechModel::catalog().size() + 1};
  WorkerPool transcriptions_{"brindle-local", 2};
  WorkerPool preparing_{"model-prepare"};
};

// The failure after two Whisper attempts that both left seconds blank.
AudioError blankSecondsError(double seconds);

}  // namespace quillory
