/*
 * Translates the state of one import job into the texts, style and bar width that a card shows.
 * The getters read the job afresh and cache nothing, and the job's changed signal is forwarded as
 * the model's own, so bindings read them again. The job is held by a QPointer: once it is
 * destroyed, the getters fall back to neutral values.
 */
#include "app/audio/ImportCardModel.h"

#include <algorithm>

#include "app/audio/AudioError.h"
#include "app/i18n/Localized.h"

namespace quillory {

using Kind = ImportJob::Stage::Kind;

ImportCardModel::ImportCardModel(ImportJob* job, std::function<void()> dismiss, QObject* parent)
    : QObject(parent), job_(job), dismiss_(std::move(dismiss)) {
  if (job_) connect(job_, &ImportJob::changed, this, &ImportCardModel::changed);
}

QString ImportCardModel::name() const { return job_ ? job_->nameText() : QString(); }

QString ImportCardModel::statusText() const {
  if (!job_) return {};
  const ImportJob::Stage& stage = job_->stage();
  switch (stage.kind) {
    case Kind::Preparing: return localizedQ("Reading the sound…");
    case Kind::Transcribing:
      // A single piece gets no count, so a 30-second file never shows "part 1 of 1".
      if (stage.of < 2) return localizedQ("Transcribing…");
      return QString::fromStdString(formatLocalized(
          "Transcribing part %lld of %lld…", {std::to_string(stage.piece), std::to_string(stage.of)}));
    case Kind::Done: return localizedQ("Done");
    case Kind::Failed: return QString::fromStdString(stage.message);
  }
  return {};
}

ImportCardModel::StatusStyle ImportCardModel::statusStyle() const {
  if (!job_) return StatusStyle::Shimmer;
  switch (job_->stage().kind) {
    case Kind::Done: return StatusStyle::Success;
    case Kind::Failed: return StatusStyle::Danger;
    // Covers Preparing and Transcribing, the two running stages.
    default: return StatusStyle::Shimmer;
  }
}

QString ImportCardModel::buttonHelp() const {
  return showsProgress() ? localizedQ("Cancel import") : localizedQ("Dismiss");
}

bool ImportCardModel::showsProgress() const {
  if (!job_) return false;
  Kind kind = job_->stage().kind;
  return kind == Kind::Preparing || kind == Kind::Transcribing;
}

double ImportCardModel::progress() const { return job_ ? job_->progress() : 0; }

double ImportCardModel::fillWidth(double width) const { return std::max(kMinimumFill, width * progress()); }

void ImportCardModel::buttonClicked() {
  // The model does not cancel the job itself; the same callback serves both meanings of the
  // button, and it may be empty.
  if (dismiss_) dismiss_();
}

}  // namespace quillory
