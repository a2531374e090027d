#pragma once
// The first-run window's view model: five steps (welcome, microphone, transcription route,
// accessibility, try it), the header's counter with back and skip, the progress, the footer's
// primary action and "Skip this step", and what each step shows. The step index and the prompt
// flag live in `PermissionsModel`; choices go straight into `SettingsModel`, which keeps each at
// once, and nothing is undone by going back, skipping or closing.
//
// On Linux the two permissions are: the microphone, allowed once the default input delivers
// sound (`MicrophoneCheck`); and accessibility, which is the desktop's accessibility support
// (the bus answers and org.a11y.Status IsEnabled is on; without it most toolkits expose no text
// fields). The step offers to turn it on for the session, and then the desktop's accessibility
// settings where the desktop has them. Main thread.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "app/onboarding/MicrophoneCheck.h"
#include "app/onboarding/TryItModel.h"
#include "app/settings/APISettingsModel.h"

namespace quillory {

class Accessibility;
class PermissionsModel;
class ProgramNotices;

enum class OnboardingStep { welcome = 0, microphone = 1, transcription = 2, accessibility = 3, tryIt = 4 };

class OnboardingModel final : public QObject {
  Q_OBJECT
  // --- the flow
  Q_PROPERTY(int stepIndex READ stepIndex NOTIFY changed)
  Q_PROPERTY(QString stepName READ stepName NOTIFY changed)
  Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(bool showsBack READ showsBack NOTIFY changed)
  Q_PROPERTY(bool showsSkip READ showsSkip NOTIFY changed)
  Q_PROPERTY(bool isPermissionStep READ isPermissionStep NOTIFY changed)
  Q_PROPERTY(bool showsSkipThisStep READ showsSkipThisStep NOTIFY changed)
  Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
  Q_PROPERTY(QString primarySymbol READ primarySymbol NOTIFY changed)
  Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY changed)
  Q_PROPERTY(QString transcriptionHint READ transcriptionHint NOTIFY changed)
  // --- microphone
  Q_PROPERTY(QString micStatus READ micStatus NOTIFY changed)
  Q_PROPERTY(double micLevel READ micLevel NOTIFY micLevelChanged)
  Q_PROPERTY(QVariantMap micRow READ micRow NOTIFY changed)
  // --- route
  Q_PROPERTY(QString route READ route NOTIFY changed)
  Q_PROPERTY(QString provider READ provider NOTIFY changed)
  Q_PROPERTY(QVariantList providerRows READ providerRows NOTIFY changed)
  Q_PROPERTY(QString apiKey READ apiKey NOTIFY changed)
  Q_PROPERTY(QString openRouterKey READ openRouterKey NOTIFY changed)
  Q_PROPERTY(bool apiKeyEntered READ apiKeyEntered NOTIFY changed)
  // The API keys page's model, for the base address of the OpenAI-compatible service.
  Q_PROPERTY(QObject* endpoint READ endpoint CONSTANT)
  // --- accessibility
  Q_PROPERTY(bool accessibilityOn READ accessibilityOn NOTIFY changed)
  Q_PROPERTY(QVariantMap accessibilityRow READ accessibilityRow NOTIFY changed)
  Q_PROPERTY(QString shortcutText READ shortcutText NOTIFY changed)
  Q_PROPERTY(QString shortcutTitle READ shortcutTitle NOTIFY changed)
  Q_PROPERTY(QString shortcutSubtitle READ shortcutSubtitle NOTIFY changed)
  // --- try it: the step's model while it is shown, else null
  Q_PROPERTY(QObject* tryIt READ tryIt NOTIFY changed)

 public:
  struct Services {
    PermissionsModel& permissions;
    SettingsModel& settings;
    Accessibility& accessibility;
    MicrophoneCheck& microphone;
    DictationStatus& dictation;
    HistoryStore& history;
    Clock& clock;
    audio::AudioInput* input = nullptr;
    // The desktop's accessibility and sound settings; empty when it has none.
    std::function<void()> openAccessibilitySettings;
    std::function<void()> openSoundSettings;
    // Hands an https address to the default browser.
    std::function<void(const QString&)> openAddress;
    // The program's notices: where the desktop gives no shortcut, or another program holds it,
    // the step shows what starts a dictation instead. Null: the shortcut is taken to work.
    ProgramNotices* notices = nullptr;
  };

  static constexpr int kStepCount = 5;
  static constexpr const char* kOpenAIKeysPage = "https://platform.openai.com/api-keys";
  static constexpr const char* kOpenRouterKeysPage = "https://openrouter.ai/keys";

  explicit OnboardingModel(Services services, QObject* parent = nullptr);
  ~OnboardingModel() override;

  OnboardingStep currentStep() const;
  int stepIndex() const { return static_cast<int>(currentStep()); }
  QString stepName() const;
  QString headerTitle() const;
  double progress() const { return (stepIndex() + 1) / static_cast<double>(kStepCount); }
  bool showsBack() const;
  bool showsSkip() const;
  bool isPermissionStep() const;
  bool isStepSatisfied() const;
  bool showsSkipThisStep() const { return isPermissionStep() && !isStepSatisfied(); }
  QString primaryTitle() const { return primaryAction().title; }
  QString primarySymbol() const { return primaryAction().symbol; }
  bool primaryEnabled() const;
  bool canContinueTranscription() const;
  // Empty while the route step may be left.
  QString transcriptionHint() const;

  QString micStatus() const;
  double micLevel() const { return services_.microphone.level(); }
  // "title", "subtitle", "icon", "tint" ("green", "amber", "blue") and "footer" (may be empty).
  QVariantMap micRow() const;

  QString route() const;
  QString provider() const;
  QVariantList providerRows() const;
  QString apiKey() const;
  QString openRouterKey() const;
  bool apiKeyEntered() const { return !apiKey().trimmed().isEmpty(); }
  QObject* endpoint() const { return endpoint_.get(); }

  bool accessibilityOn() const { return accessibilityOn_; }
  QVariantMap accessibilityRow() const;
  // The key cap: the record shortcut's keys, or the command to run where they do not work on
  // this desktop; the heading above it says which, and how.
  QString shortcutText() const;
  QString shortcutTitle() const;
  QString shortcutSubtitle() const;

  QObject* tryIt() const { return tryIt_.get(); }
  TryItModel* tryItModel() const { return tryIt_.get(); }

  // The header's controls.
  Q_INVOKABLE void back();
  Q_INVOKABLE void skip();
  // The standard footer's button and "Skip this step".
  Q_INVOKABLE void advance();
  // The permission footer's button.
  Q_INVOKABLE void permissionAction();
  // Reads both permissions again (the step changed, the window came back to the front).
  Q_INVOKABLE void refreshPermissions();
  // "Fix your setup" on the try-it step: back to the route.
  Q_INVOKABLE void fixSetup();
  Q_INVOKABLE void chooseCloud();
  Q_INVOKABLE void chooseOnDevice();
  Q_INVOKABLE void chooseProvider(const QString& provider);
  Q_INVOKABLE void editApiKey(const QString& key);
  Q_INVOKABLE void editOpenRouterKey(const QString& key);
  Q_INVOKABLE void openOpenAIKeys();
  Q_INVOKABLE void openOpenRouterKeys();

 signals:
  void changed();
  void micLevelChanged();

 private:
  struct PrimaryAction {
    QString title;
    QString symbol;
  };
  PrimaryAction primaryAction() const;
  void goTo(int index);
  void stepMaybeChanged();

  Services services_;
  OnboardingStep shownStep_ = OnboardingStep::welcome;
  bool accessibilityOn_ = false;
  std::unique_ptr<APISettingsModel> endpoint_;
  std::unique_ptr<TryItModel> tryIt_;
};

}  // namespace quillory
