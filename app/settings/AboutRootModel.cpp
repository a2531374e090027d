/*
 * Words the update card's subtitles from a controller it does not own; with a null controller the
 * texts are empty and a check does nothing.
 */
#include "app/settings/AboutRootModel.h"

#include "app/i18n/Localized.h"
#include "app/updater/UpdateController.h"

namespace quillory {

AboutRootModel::AboutRootModel(UpdateController* updates, QObject* parent) : QObject(parent), updates_(updates) {}

QObject* AboutRootModel::updates() const { return updates_; }

QString AboutRootModel::checkSubtitle() const {
  if (updates_ == nullptr) return QString();
  // The reason replaces the daily-check text, which would promise checks to a copy that cannot
  // update.
  if (!updates_->canUpdate()) return updates_->unavailableReason();
  return localizedQ("Once a day, from %1").arg(updates_->feedHost());
}

QString AboutRootModel::versionSubtitle() const {
  return updates_ ? localizedQ("You have %1").arg(updates_->currentVersion()) : QString();
}

void AboutRootModel::checkNow() {
  if (updates_) updates_->check(true);
}

}  // namespace quillory
