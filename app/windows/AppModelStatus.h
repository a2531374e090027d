#pragma once
// The dictation's status for the status pill and the menu bar's status row. Each part comes from
// the view model of its concern: the live text from the live take, the paste's outcome and the
// undo from delivery, the shortcuts, route and pill setting from the settings, the level and
// time from the recorder; the phase, the waiting takes and the controls that start, stop or
// retry a take from the controller.
#include <QPointer>
#include <functional>

#include "app/audio/AudioRecorder.h"
#include "app/dictation/AppModel.h"
#include "app/dictation/DeliveryModel.h"
#include "app/dictation/LiveTakeModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/ui-kit/DictationStatus.h"

namespace quillory {

class AppModelStatus final : public DictationStatus {
  Q_OBJECT
 public:
  AppModelStatus(AppModel& app, AudioRecorder& recorder, QObject* parent = nullptr);

  QString phase() const override;
  QString failureMessage() const override;
  int failureCount() const override;
  QString statusText() const override;
  bool pasteDropped() const override;
  bool onlyInNotes() const override;
  bool escapeCancels() const override;
  QString liveText() const override;
  bool stopsAfterSilence() const override;
  QString changeHint() const override;
  bool canUndoLastInsertion() const override;
  bool canRetryPending() const override;
  QString retryPendingTitle() const override;
  int pendingCount() const override;
  QString setupNotice() const override;
  QString shortcutText() const override;
  QString routeTitle() const override;
  bool isPaused() const override;
  double level() const override;
  double elapsed() const override;
  bool showsStatusPill() const override;
  bool continuing() const override;
  std::optional<Rect> recordingCaret() const override;

  void toggleDictation() override;
  void pauseOrResume() override;
  void cancelRecording() override;
  void cancelTranscription() override;
  void undoLastInsertion() override;
  void retryPending() override;
  void discardOldestPending() override;
  void dismissFailure() override;
  void openSetup() override;
  // How `openSetup` reaches the settings window.
  void setOpenSetup(std::function<void()> open) { openSetup_ = std::move(open); }

 private:
  QPointer<AppModel> app_;
  QPointer<LiveTakeModel> live_;
  QPointer<DeliveryModel> delivery_;
  QPointer<SettingsModel> settings_;
  QPointer<AudioRecorder> recorder_;
  std::function<void()> openSetup_;
};

}  // namespace quillory
