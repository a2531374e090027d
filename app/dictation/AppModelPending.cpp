// Takes whose text was never delivered: the notice, retrying the oldest, discarding.
#include <QDateTime>
#include <QLocale>

#include "app/dictation/AppModel.h"
#include "app/i18n/InterfaceLanguage.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {

std::string AppModel::pendingNotice(const AudioStore::Pending& first, std::size_t count) const {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(first.recordedAt.time_since_epoch()).count();
  const QString time = QLocale::system().toString(QDateTime::fromSecsSinceEpoch(seconds).time(), QLocale::ShortFormat);
  if (count < 2) return localizedQ("A recording from %1 was never transcribed.").arg(time).toStdString();
  return localizedN("%n recording was never transcribed, starting with one from %1.",
                    "%n recordings were never transcribed, starting with one from %1.", static_cast<int>(count))
      .arg(time)
      .toStdString();
}

bool AppModel::canRetryPending() const {
  return !pendingQueue_.empty() && !x_.recorder.isRecording() && !phase_.is(Phase::Kind::transcribing);
}

std::string AppModel::retryPendingTitle() const {
  // The retry asks the keyring to unlock first.
  if (keyringLocksTheTake()) return localized("Unlock");
  if (pendingQueue_.size() < 2) return localized("Transcribe again");
  return localizedQ("Transcribe again (%1)").arg(QString::number(pendingQueue_.size())).toStdString();
}

void AppModel::retryPending(std::function<void()> done) {
  if (pendingQueue_.empty() || phase_.is(Phase::Kind::transcribing)) {
    if (done) done();
    return;
  }
  // Several takes are old by now and were meant for places the user has since left: each one
  // becomes a note and is pasted nowhere. One take is asked for in a window of this program: its
  // text goes to the application the user worked in before (when none is known, to where the
  // last take went).
  const bool noteOnly = pendingQueue_.size() > 1;
  if (const auto& app = delivery_.lastExternalApp(); app && !noteOnly) destination_ = *app;
  retryNextPending(std::move(done), noteOnly);
}

void AppModel::retryNextPending(std::function<void()> done, bool noteOnly) {
  const AudioStore::Pending take = pendingQueue_.front();
  continuing_ = take.target;
  capturePurpose_ = take.purpose;
  stoppedAt_ = x_.scheduler.now();
  runProcessing(
      take,
      [this, id = take.id, noteOnly, done = std::move(done)]() mutable {
    const bool delivered =
        std::none_of(pendingQueue_.begin(), pendingQueue_.end(), [&](const auto& p) { return p.id == id; });
    // Every listed take is transcribed in turn, until one fails or a press of the shortcut waits.
    if (delivered && !pendingQueue_.empty() && !queuedStart_.pressedAt() && !isCapturing_) {
      return retryNextPending(std::move(done), noteOnly);
    }
    if (!delivered && phase_.is(Phase::Kind::failure) && pendingQueue_.size() > 1) {
      setPhase(Phase::failure(phase_.message + " " +
                              localizedN("%n recording is still waiting to be transcribed.",
                                         "%n recordings are still waiting to be transcribed.",
                                         static_cast<int>(pendingQueue_.size()))
                                  .toStdString()));
    }
    replayHeldPress();
    if (done) done();
      },
      noteOnly);
}

void AppModel::settleLeftoverPracticeTakes() {
  // A practice take cut off by a kill was meant for the first-run window, which is gone: it is
  // never delivered into whatever is in front later. Its text, when it has one, stays as a note.
  std::erase_if(pendingQueue_, [this](const AudioStore::Pending& take) {
    if (!take.practice) return false;
    if (auto saved = x_.audio.savedTranscript(take.id)) {
      Transcript note = Transcript::make(saved->first, take.recordedAt, take.duration, saved->second);
      if (auto kept = keepTake(take, note.id)) note.audioFiles.push_back(*kept);
      x_.history.add(note);
    }
    x_.audio.removePending(take);
    return true;
  });
}

void AppModel::discardOldestPending() {
  if (pendingQueue_.empty()) return;
  x_.audio.removePending(pendingQueue_.front());
  pendingQueue_.erase(pendingQueue_.begin());
  continuing_ = pendingQueue_.empty() ? std::nullopt : pendingQueue_.front().target;
  capturePurpose_ = pendingQueue_.empty() ? std::nullopt : pendingQueue_.front().purpose;
  if (phase_.is(Phase::Kind::failure)) {
    setPhase(pendingQueue_.empty() ? Phase::idle()
                                   : Phase::failure(pendingNotice(pendingQueue_.front(), pendingQueue_.size())));
  }
  emit pendingChanged();
}

void AppModel::discardPending() {
  x_.audio.removeAllPending();
  pendingQueue_.clear();
  continuing_.reset();
  if (phase_.is(Phase::Kind::failure)) setPhase(Phase::idle());
  emit pendingChanged();
}

}  // namespace quillory
