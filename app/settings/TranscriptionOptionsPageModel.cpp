/*
 * Lets the shared transcription options view model work on the running app by passing each
 * question and each write on to the settings model or the app model. The host half keeps no values
 * of its own, so a read gives the current state. The page class joins that host with the view
 * model and passes settings changes on to it.
 */
#include "app/settings/TranscriptionOptionsPageModel.h"

#include "app/dictation/AppModel.h"
#include "app/dictation/SettingsModel.h"

namespace quillory {

namespace optionspage {

TranscriptionSettings AppModelOptionsHost::transcriptionSettings() const {
  return settings_.values().transcriptionSettings;
}
void AppModelOptionsHost::setTranscriptionSettings(const TranscriptionSettings& settings) {
  settings_.setTranscriptionSettings(settings);
}
TranscriptionModel AppModelOptionsHost::model() const { return settings_.values().model; }
AIProvider AppModelOptionsHost::transcriptionProvider() const { return settings_.values().transcriptionProvider; }
bool AppModelOptionsHost::autoCleanup() const { return settings_.autoCleanup(); }
void AppModelOptionsHost::setAutoCleanup(bool on) { settings_.setAutoCleanup(on); }
std::optional<double> AppModelOptionsHost::lastTranscriptionConfidence() const {
  return app_.lastTranscriptionConfidence();
}
bool AppModelOptionsHost::canUseLiveTranscription() const { return app_.canUseLiveTranscription(); }
bool AppModelOptionsHost::transcriptionTargetIsOpenAI() const { return app_.transcriptionTargetIsOpenAI(); }

}  // namespace optionspage

TranscriptionOptionsPageModel::TranscriptionOptionsPageModel(AppModel& app, SettingsModel& settings)
    : optionspage::AppModelOptionsHost(app, settings), TranscriptionOptionsModel(static_cast<TranscriptionOptionsHost&>(*this)) {
  // The host interface is plain calls without a signal of its own, so the view model learns of a
  // settings change through this connection.
  connect(&settings, &SettingsModel::settingsChanged, this, &TranscriptionOptionsModel::hostChanged);
}

}  // namespace quillory
