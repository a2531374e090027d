#pragma once
// Media import: the sound of an audio or video file is extracted into an M4A file, cut into
// pieces of eight minutes (a short remainder joins the last piece), each piece is transcribed by
// the user's route, and the joined text becomes one new note. Lives on the main thread; the
// file work runs on the job's own worker thread.
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/audio/AudioError.h"
#include "app/audio/MainThread.h"
#include "platform/json/Dates.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/concurrency/WorkerPool.h"
#include "platform/json/Uuid.h"

namespace quillory {

class AudioStore;

// The note an import makes; the notes store turns it into its note record.
struct ImportedNote {
  Uuid id;
  std::string text;
  Date createdAt;
  Date updatedAt;
  double duration = 0;
  std::string model;
  std::string customTitle;
  std::vector<std::string> audioFiles;
};

// What an import needs of the application.
class ImportHost {
 public:
  using Transcribed = std::variant<std::pair<std::string, std::string>, AudioError>;  // (text, model)
  virtual ~ImportHost() = default;
  // Transcribes a file by the user's route, as for a dictation; `done` runs on the main thread.
  virtual void transcribeFile(const std::filesystem::path& file, double seconds,
                              std::function<void(Transcribed)> done) = 0;
  virtual bool keepAudio() const = 0;
  virtual AudioStore& audioStore() = 0;
  virtual void addNote(const ImportedNote& note) = 0;
};

// The file work of an import; the default runs FFmpeg through platform/audio.
struct MediaSlicer {
  // Writes the whole sound as M4A and returns its duration in seconds. Throws
  // audio::NoSoundError, audio::AudioFileError or audio::AudioCancelled.
  std::function<double(const std::filesystem::path& source, const std::filesystem::path& sound,
                       std::stop_token)>
      extractSound;
  // Writes the range (start, length) of the sound as M4A. Throws as above.
  std::function<void(const std::filesystem::path& sound, double start, double length,
                     const std::filesystem::path& piece, std::stop_token)>
      exportRange;
  static MediaSlicer ffmpeg();
};

class ImportJob : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString name READ nameText CONSTANT)
  Q_PROPERTY(double progress READ progress NOTIFY changed)

 public:
  struct Stage {
    enum class Kind { Preparing, Transcribing, Done, Failed };
    Kind kind = Kind::Preparing;
    int piece = 0;  // Transcribing: 1-based
    int of = 0;
    Uuid note;             // Done
    std::string message;   // Failed
    bool operator==(const Stage&) const = default;
  };
  static constexpr double kPieceSeconds = 480;

  ImportJob(std::filesystem::path source, std::weak_ptr<ImportHost> host, PostToMain post,
            std::function<void(ImportJob&)> onFinish, std::filesystem::path tempRoot = {},
            MediaSlicer slicer = MediaSlicer::ffmpeg(), QObject* parent = nullptr);
  ~ImportJob() override;

  // Runs the whole import; ends with onFinish and the removal of the job's temporary folder.
  void run();
  // Stops the import; it ends as failed with "Import cancelled".
  void cancel();

  const Uuid& id() const { return id_; }
  const std::string& name() const { return name_; }
  QString nameText() const { return QString::fromStdString(name_); }
  const Stage& stage() const { return stage_; }
  double progress() const { return progress_; }
  // When an import fails after some pieces were transcribed, their text (joined as the note
  // would have been), so that it is not lost.
  const std::string& partialText() const { return partialText_; }
  const std::filesystem::path& folder() const { return folder_; }

 signals:
  void changed();

 private:
  void afterExtraction(std::variant<double, AudioError> outcome);
  void nextPiece();
  void afterPieceExport(std::optional<AudioError> error);
  void afterTranscription(ImportHost::Transcribed result);
  void complete();
  void fail(const AudioError& error);
  void finish();
  std::string joinedTexts() const;
  // Runs `work` on the job's worker thread and hands its result to `then` on the main thread,
  // unless the job is gone.
  template <typename Result>
  void offMain(std::function<Result(std::stop_token)> work, std::function<void(Result)> then);

  Uuid id_ = Uuid::random();
  std::string name_;
  std::filesystem::path source_;
  std::weak_ptr<ImportHost> host_;
  PostToMain post_;
  std::function<void(ImportJob&)> onFinish_;
  MediaSlicer slicer_;
  std::filesystem::path folder_;
  std::stop_source stop_;

  Stage stage_;
  double progress_ = 0;
  double duration_ = 0;
  std::vector<std::pair<double, double>> pieces_;
  std::size_t index_ = 0;
  std::vector<std::string> texts_;
  std::string model_;
  std::string partialText_;
  bool finished_ = false;
  LifetimeGuard guard_;
  WorkerPool worker_{"brindle-import"};
};

}  // namespace quillory
