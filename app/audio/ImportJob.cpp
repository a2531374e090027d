/*
 * Carries out an import as a chain of steps: extract the sound, then export and transcribe one
 * piece after another, then build the note. The step methods run on the main thread and share
 * pieces_, index_ and texts_ there; offMain() sends the file work to the worker and posts its
 * result back to the next step. A job that runs to an end passes through complete() or fail() into
 * finish(), which reports it and removes its folder.
 */
#include "app/audio/ImportJob.h"

#include "app/audio/AudioStore.h"
#include "app/i18n/Localized.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/MediaSlicing.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/text/Unicode.h"

namespace quillory {

namespace {

const Logger& log() {
  static const Logger logger("com.brindle", "import");
  return logger;
}

AudioError noSound() { return AudioError::server(localized("This file has no sound to transcribe.")); }
// The technical detail goes to the log only; the user gets a general message. This is called on
// the worker thread.
AudioError unreadable(const std::string& detail) {
  log().error("import: " + detail);
  return AudioError::server(localized("Couldn't read the sound in this file."));
}

}  // namespace

MediaSlicer MediaSlicer::ffmpeg() {
  return {[](const std::filesystem::path& source, const std::filesystem::path& sound, std::stop_token stop) {
            return audio::extractSound(source, sound, stop);
          },
          [](const std::filesystem::path& sound, double start, double length,
             const std::filesystem::path& piece, std::stop_token stop) {
            audio::exportSound(sound, piece, audio::PieceRange{start, length}, stop);
          }};
}

// name_ reads `source` before source_ moves from it. That relies on the header declaring name_
// first, because members are initialised in declaration order. "Interview 3.mov" gives the name
// "Interview 3".
ImportJob::ImportJob(std::filesystem::path source, std::weak_ptr<ImportHost> host, PostToMain post,
                     std::function<void(ImportJob&)> onFinish, std::filesystem::path tempRoot,
                     MediaSlicer slicer, QObject* parent)
    : QObject(parent), name_(source.stem().string()), source_(std::move(source)),
      host_(std::move(host)), post_(std::move(post)), onFinish_(std::move(onFinish)),
      slicer_(std::move(slicer)) {
  std::filesystem::path root = tempRoot.empty() ? files::PrivateTempDir::shared().path() : tempRoot;
  // The job's own id in the folder name keeps simultaneous imports apart.
  folder_ = root / ("import-" + id_.string());
}

// Stop is requested before the wait, so that running file work can end early. onFinish_ is not
// called from here, and a finished job has already removed its folder.
ImportJob::~ImportJob() {
  stop_.request_stop();
  worker_.shutdown();  // the file work ends before its folder goes
  std::error_code ignored;
  if (!finished_) std::filesystem::remove_all(folder_, ignored);
}

template <typename Result>
void ImportJob::offMain(std::function<Result(std::stop_token)> work, std::function<void(Result)> then) {
  // The guard token is taken here, on the main thread. The posted call goes through it, so `then`,
  // which uses the job, does not run once the job is gone.
  worker_.submit(
      [work = std::move(work), then = std::move(then), alive = guard_.token(), post = post_](std::stop_token stop) {
        Result result = work(stop);
        post(alive.guard([then, result = std::move(result)]() mutable { then(std::move(result)); }));
      },
      stop_);
}

// Only sets the stop request; the file work and the following steps notice it. The host does not
// receive the token, so during a transcription the cancellation takes effect when the answer
// arrives.
void ImportJob::cancel() { stop_.request_stop(); }

void ImportJob::run() {
  std::error_code ignored;
  files::createPrivateFolders(folder_, ignored);
  // The worker gets copies of the paths and of the slicer function, so it does not touch the job's
  // members.
  std::filesystem::path source = source_;
  std::filesystem::path sound = folder_ / "sound.m4a";
  offMain<std::variant<double, AudioError>>(
      [source, sound, extract = slicer_.extractSound](std::stop_token stop) -> std::variant<double, AudioError> {
        try {
          return extract(source, sound, stop);
        } catch (const audio::NoSoundError&) {
          return noSound();
        } catch (const audio::AudioCancelled&) {
          // Cancellation keeps its own error kind, by which fail() chooses "Import cancelled" as
          // the message.
          return AudioError::cancelled();
        } catch (const audio::AudioFileError& error) {
          return unreadable(error.what());
        }
      },
      [this](std::variant<double, AudioError> outcome) { afterExtraction(std::move(outcome)); });
}

void ImportJob::afterExtraction(std::variant<double, AudioError> outcome) {
  if (auto* error = std::get_if<AudioError>(&outcome)) return fail(*error);
  duration_ = std::get<double>(outcome);
  // For 1020 s this gives (0, 480), (480, 480) and (960, 60).
  for (const audio::PieceRange& range : audio::pieceRanges(duration_, kPieceSeconds)) {
    pieces_.emplace_back(range.start, range.length);
  }
  // A sound of zero length yields no pieces, and nextPiece() needs at least one to index.
  if (pieces_.empty()) return fail(noSound());
  nextPiece();
}

void ImportJob::nextPiece() {
  if (stop_.stop_requested()) return fail(AudioError::cancelled());
  stage_ = Stage{Stage::Kind::Transcribing, int(index_) + 1, int(pieces_.size()), {}, {}};
  emit changed();
  std::filesystem::path sound = folder_ / "sound.m4a";
  // afterPieceExport() builds the same name from index_, so both must change together, and index_
  // must not move in between.
  std::filesystem::path piece = folder_ / ("piece-" + std::to_string(index_) + ".m4a");
  const auto start = pieces_[index_].first;
  const auto length = pieces_[index_].second;
  offMain<std::optional<AudioError>>(
      [sound, piece, start, length, exportRange = slicer_.exportRange](std::stop_token stop) -> std::optional<AudioError> {
        try {
          exportRange(sound, start, length, piece, stop);
          return std::nullopt;
        } catch (const audio::AudioCancelled&) {
          return AudioError::cancelled();
        } catch (const audio::NoSoundError&) {
          return noSound();
        } catch (const std::exception& error) {
          // The general handler stands last, so that cancellation and missing sound keep their own
          // outcomes.
          return unreadable(error.what());
        }
      },
      [this](std::optional<AudioError> error) { afterPieceExport(std::move(error)); });
}

void ImportJob::afterPieceExport(std::optional<AudioError> error) {
  if (error) return fail(*error);
  std::shared_ptr<ImportHost> host = host_.lock();
  if (!host) return fail(AudioError::cancelled());
  std::filesystem::path piece = folder_ / ("piece-" + std::to_string(index_) + ".m4a");
  // The guard drops an answer that arrives after the job was destroyed.
  host->transcribeFile(piece, pieces_[index_].second, guard_.guard([this](ImportHost::Transcribed result) {
    afterTranscription(std::move(result));
  }));
}

void ImportJob::afterTranscription(ImportHost::Transcribed result) {
  // Checked before the result, so a cancellation wins over both a text and an error, and this
  // piece's text is not kept.
  if (stop_.stop_requested()) return fail(AudioError::cancelled());
  if (auto* error = std::get_if<AudioError>(&result)) return fail(*error);
  auto& [text, model] = std::get<0>(result);
  // Overwritten by each piece; the note names the model of the last one.
  model_ = model;
  // A blank text is stored too and still counts as progress; joinedTexts() leaves it out.
  texts_.push_back(text::trimmed(text));
  ++index_;
  progress_ = double(index_) / double(pieces_.size());
  emit changed();
  if (index_ < pieces_.size()) return nextPiece();
  complete();
}

std::string ImportJob::joinedTexts() const {
  std::string joined;
  // "First sentence.", "" and "Second sentence." join with a single blank line between the two
  // sentences.
  for (const std::string& text : texts_) {
    if (text.empty()) continue;
    if (!joined.empty()) joined += "\n\n";
    joined += text;
  }
  return joined;
}

void ImportJob::complete() {
  std::string text = joinedTexts();
  std::shared_ptr<ImportHost> host = host_.lock();
  if (text.empty() || !host) return fail(noSound());
  ImportedNote note;
  note.id = Uuid::random();
  note.text = text;
  note.createdAt = std::chrono::system_clock::now();
  note.updatedAt = note.createdAt;
  note.duration = duration_;
  note.model = model_;
  note.customTitle = name_;
  if (host->keepAudio()) {
    // Must come before finish(), which removes the folder holding this file. If keeping it fails,
    // the note is still added, without audio.
    if (auto kept = host->audioStore().keepImportedMedia(folder_ / "sound.m4a", note.id)) {
      note.audioFiles = {*kept};
    }
  }
  // The note is added before the Done stage announces its id, so a listener can already look it
  // up.
  host->addNote(note);
  stage_ = Stage{Stage::Kind::Done, 0, 0, note.id, {}};
  emit changed();
  finish();
}

void ImportJob::fail(const AudioError& error) {
  std::string message = error.kind == AudioError::Kind::Cancelled ? localized("Import cancelled")
                                                                  : error.description();
  stage_ = Stage{Stage::Kind::Failed, 0, 0, {}, message};
  // Set before the signal and onFinish_, so that both can read the rescued text.
  partialText_ = joinedTexts();
  emit changed();
  finish();
}

void ImportJob::finish() {
  if (finished_) return;
  finished_ = true;
  // The callback must not destroy the job directly, since folder_ is used after it. The folder
  // still exists while the callback runs.
  if (onFinish_) onFinish_(*this);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace quillory
