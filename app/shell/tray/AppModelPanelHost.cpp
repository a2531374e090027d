/*
 * Serves the panel's questions and commands by passing them to the app model, the note store, the
 * clipboard or the window callbacks. The model is tested before each use, so without one the
 * questions answer false or empty and the commands do nothing. News travels the other way as the
 * single signal changed(), after which listeners read the values again.
 */
#include "app/shell/tray/AppModelPanelHost.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quillory {

AppModelPanelHost::AppModelPanelHost(AppModel& app, HistoryStore& notes, Windows windows, QObject* parent)
    : PanelHost(parent), app_(&app), notes_(notes), windows_(std::move(windows)) {
  connect(&app, &ShellModel::canPasteIntoOtherAppsChanged, this, &PanelHost::changed);
  // The learned words are set after the vocabulary's own change is announced: read them later.
  connect(&app, &AppModel::settingsChanged, this, &PanelHost::changed, Qt::QueuedConnection);
}

bool AppModelPanelHost::canPasteIntoOtherApps() const { return app_ && app_->canPasteIntoOtherApps(); }

QStringList AppModelPanelHost::recentlyLearned() const {
  QStringList words;
  if (app_) {
    for (const std::string& word : app_->recentlyLearned()) words.append(QString::fromStdString(word));
  }
  return words;
}

void AppModelPanelHost::refreshAccessibilityTrust() {
  if (app_) app_->refreshAccessibilityTrust();
}

// Announces the change itself, after the model has acted, so that a listener calling
// recentlyLearned() reads the new state.
void AppModelPanelHost::forgetRecentlyLearned() {
  if (!app_) return;
  app_->forgetRecentlyLearned();
  emit changed();
}

void AppModelPanelHost::clearRecentlyLearned() {
  if (!app_) return;
  app_->clearRecentlyLearned();
  emit changed();
}

void AppModelPanelHost::sendNoteToLastApp(const Transcript& note) {
  if (app_) app_->sendNoteToLastApp(note);
}

void AppModelPanelHost::copyText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void AppModelPanelHost::deleteNote(const Uuid& id) { notes_.remove(id); }

// A callback left unset makes the request do nothing; calling an empty std::function would throw.
void AppModelPanelHost::openNotes(const std::optional<Uuid>& note) {
  if (windows_.showNotes) windows_.showNotes(note);
}

void AppModelPanelHost::openSettings() {
  if (windows_.showSettings) windows_.showSettings();
}

}  // namespace quillory
