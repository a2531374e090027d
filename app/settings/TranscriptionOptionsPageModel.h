#pragma once
// The transcription options page of the settings window: the cloud area's view model over the
// running controller's settings, told of every change of them.
#include "app/cloud/TranscriptionOptionsModel.h"

namespace quillory {

class AppModel;
class SettingsModel;

namespace optionspage {
// What the options page reads and writes of the controller; a base of the page model so that it
// exists before the view model that uses it.
class AppModelOptionsHost : public TranscriptionOptionsHost {
 public:
  AppModelOptionsHost(AppModel& app, SettingsModel& settings) : app_(app), settings_(settings) {}
  TranscriptionSettings transcriptionSettings() const override;
  void setTranscriptionSettings(const TranscriptionSettings& settings) override;
  TranscriptionModel model() const override;
  AIProvider transcriptionProvider() const override;
  bool autoCleanup() const override;
  void setAutoCleanup(bool on) override;
  std::optional<double> lastTranscriptionConfidence() const override;
  bool canUseLiveTranscription() const override;
  bool transcriptionTargetIsOpenAI() const override;

 private:
  AppModel& app_;
  SettingsModel& settings_;
};
}  // namespace optionspage

class TranscriptionOptionsPageModel final : private optionspage::AppModelOptionsHost, public TranscriptionOptionsModel {
 public:
  TranscriptionOptionsPageModel(AppModel& app, SettingsModel& settings);
};

}  // namespace quillory
