#pragma once
// The controller as the host of a media import: each piece is transcribed by the user's route,
// the finished import becomes a note in the notes store.
#include "app/audio/ImportJob.h"

namespace quillory {

class AppModel;
class HistoryStore;

class ModelImportHost final : public ImportHost {
 public:
  ModelImportHost(AppModel& model, HistoryStore& history, AudioStore& audio)
      : model_(model), history_(history), audio_(audio) {}

  void transcribeFile(const std::filesystem::path& file, double seconds,
                      std::function<void(Transcribed)> done) override;
  bool keepAudio() const override;
  AudioStore& audioStore() override { return audio_; }
  void addNote(const ImportedNote& note) override;

 private:
  AppModel& model_;
  HistoryStore& history_;
  AudioStore& audio_;
};

}  // namespace quillory
