#include "app/windows/AppModelNotesWindowHost.h"

namespace quillory {

AppModelNotesWindowHost::AppModelNotesWindowHost(AppModel& app, CloudService& cloud, std::function<void()> showSettings,
                                                 QObject* parent)
    : NotesWindowHost(parent),
      app_(&app),
      permissions_(&app.permissionsModel()),
      notesModel_(&app.notesModel()),
      delivery_(&app.deliveryModel()),
      plans_(&app.plansModel()),
      cloud_(cloud),
      showSettings_(std::move(showSettings)) {
  connect(notesModel_, &NotesModel::cleaningChanged, this, &NotesWindowHost::rewritingChanged);
}

std::vector<TextAction> AppModelNotesWindowHost::rewriteActions() const {
  return app_ ? app_->paletteActions() : std::vector<TextAction>{};
}

bool AppModelNotesWindowHost::isRewriting(const Uuid& note) const {
  return notesModel_ && notesModel_->cleaning().contains(note);
}

void AppModelNotesWindowHost::rewrite(const Transcript& note, const TextAction& action) {
  if (notesModel_) notesModel_->applyAction(action, note);
}

bool AppModelNotesWindowHost::canAsk() const {
  return app_ && app_->settingsModel().values().transcriptionRoute != TranscriptionRoute::local;
}

std::unique_ptr<CloudOperation> AppModelNotesWindowHost::streamAnswer(const std::string& systemPrompt,
                                                                      const std::string& userText,
                                                                      OpenAIClient::ChatStreamHandlers handlers) {
  if (!app_) return nullptr;
  return cloud_.streamChat(app_->commandTarget(), systemPrompt, userText, std::move(handlers));
}

std::optional<DictationDestination> AppModelNotesWindowHost::lastExternalApp() const {
  return delivery_ ? delivery_->lastExternalApp() : std::nullopt;
}

bool AppModelNotesWindowHost::canPasteIntoOtherApps() const {
  return permissions_ && permissions_->canPasteIntoOtherApps();
}

void AppModelNotesWindowHost::sendNoteToLastApp(const Transcript& note) {
  if (app_) app_->sendNoteToLastApp(note);
}

void AppModelNotesWindowHost::copyText(const QString& text) {
  if (delivery_) delivery_->copyToClipboard(text.toStdString());
}

void AppModelNotesWindowHost::applyCorrection(const Transcript& note, const std::string& text) {
  if (notesModel_) notesModel_->applyCorrection(note, text);
}

void AppModelNotesWindowHost::togglePlanItem(const Uuid& note, const Uuid& item) {
  if (plans_) plans_->togglePlanItem(note, item);
}

void AppModelNotesWindowHost::openSettings() {
  if (showSettings_) showSettings_();
}

}  // namespace quillory
