/*
 * Connects the menu-bar panel with the models, the notes store and the two window hooks. Calls go
 * straight through, guarded by QPointer for the models, while the store is a plain reference that
 * must outlive this object. News comes back to the panel as the single signal changed, which does
 * not say what changed.
 */
#include "app/windows/AppModelPanelHost.h"

namespace quillory {

AppModelPanelHost::AppModelPanelHost(AppModel& app, HistoryStore& notes, Windows windows, QObject* parent)
    : PanelHost(parent),
      app_(&app),
      permissions_(&app.permissionsModel()),
      notesModel_(&app.notesModel()),
      delivery_(&app.deliveryModel()),
      notes_(notes),
      windows_(std::move(windows)) {
  connect(permissions_, &PermissionsModel::canPasteIntoOtherAppsChanged, this, &PanelHost::changed);
  // The learned words are set after the vocabulary's own change is announced: read them later.
  connect(&app.settingsModel(), &SettingsModel::settingsChanged, this, &PanelHost::changed, Qt::QueuedConnection);
}

bool AppModelPanelHost::canPasteIntoOtherApps() const { return permissions_ && permissions_->canPasteIntoOtherApps(); }

// Returns an empty list when the notes model is gone, the same as when no words were learned.
QStringList AppModelPanelHost::recentlyLearned() const {
  QStringList words;
  if (notesModel_) {
    for (const std::string& word : notesModel_->recentlyLearned()) words.append(QString::fromStdString(word));
  }
  return words;
}

void AppModelPanelHost::refreshAccessibilityTrust() {
  if (permissions_) permissions_->refreshAccessibilityTrust();
}

// Neither connection in the constructor listens to the notes model, so the panel is told here,
// after the words are gone from the model.
void AppModelPanelHost::forgetRecentlyLearned() {
  if (!notesModel_) return;
  notesModel_->forgetRecentlyLearned();
  emit changed();
}

void AppModelPanelHost::clearRecentlyLearned() {
  if (!notesModel_) return;
  notesModel_->clearRecentlyLearned();
  emit changed();
}

void AppModelPanelHost::sendNoteToLastApp(const Transcript& note) {
  if (app_) app_->sendNoteToLastApp(note);
}

void AppModelPanelHost::copyText(const QString& text) {
  if (delivery_) delivery_->copyToClipboard(text.toStdString());
}

// Works by the note's id alone and needs no model, so there is no pointer to check.
void AppModelPanelHost::deleteNote(const Uuid& id) { notes_.remove(id); }

void AppModelPanelHost::openNotes(const std::optional<Uuid>& note) {
  if (windows_.showNotes) windows_.showNotes(note);
}

void AppModelPanelHost::openSettings() {
  if (windows_.showSettings) windows_.showSettings();
}

}  // namespace quillory
