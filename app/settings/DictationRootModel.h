#pragma once
// The Dictation section's page: the values its link rows show (shortcut, microphone, language,
// vocabulary), the delivery switches' texts, and the accessibility rows that automatic pasting
// needs while the desktop's accessibility bus cannot be reached.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

namespace quillory {

namespace audio {
class AudioInput;
}  // namespace audio

class PermissionsModel;
class SettingsModel;

// The number of vocabulary terms: pieces between commas and line feeds that are not blank.
int vocabularyTermCount(const std::string& vocabulary);
// "None" for an empty vocabulary, else the number of its terms.
QString vocabularySummary(const std::string& vocabulary);

class ProgramNotices;

class DictationRootModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* settings READ settingsObject CONSTANT)
  Q_PROPERTY(QString shortcutValue READ shortcutValue NOTIFY changed)
  Q_PROPERTY(QString shortcutSubtitle READ shortcutSubtitle NOTIFY changed)
  Q_PROPERTY(QString microphoneName READ microphoneName NOTIFY changed)
  Q_PROPERTY(QString microphoneBadge READ microphoneBadge NOTIFY changed)
  Q_PROPERTY(QString languageValue READ languageValue NOTIFY changed)
  Q_PROPERTY(QString vocabularySummary READ vocabularySummaryText NOTIFY changed)
  Q_PROPERTY(bool showAccessibilityRows READ showAccessibilityRows NOTIFY changed)
  Q_PROPERTY(bool canOpenAccessibilitySettings READ canOpenAccessibilitySettings CONSTANT)
  Q_PROPERTY(QString restoreClipboardSubtitle READ restoreClipboardSubtitle NOTIFY changed)
  Q_PROPERTY(QString loginItemFooter READ loginItemFooter NOTIFY changed)

 public:
  // Without a microphone service the row reads "System default"; without `openAccessibility`
  // the row that opens the desktop's settings is left out.
  // `notices` (may be null) tells whether the desktop gives the program no shortcut of its own:
  // the shortcut row then names the command the desktop's key runs, not keys of ours.
  DictationRootModel(SettingsModel& settings, PermissionsModel& permissions, audio::AudioInput* input,
                     std::function<void()> openAccessibility, ProgramNotices* notices = nullptr,
                     QObject* parent = nullptr);

  QObject* settingsObject() const;
  QString shortcutValue() const;
  QString shortcutSubtitle() const;
  QString microphoneName() const;
  QString microphoneBadge() const;
  QString languageValue() const;
  QString vocabularySummaryText() const;
  bool showAccessibilityRows() const;
  bool canOpenAccessibilitySettings() const { return static_cast<bool>(openAccessibility_); }
  QString restoreClipboardSubtitle() const;
  QString loginItemFooter() const;

  // Reads the accessibility trust again; the rows go once it is there.
  Q_INVOKABLE void allowAccessibility();
  Q_INVOKABLE void openAccessibilitySettings();

 signals:
  void changed();

 private:
  SettingsModel& settings_;
  PermissionsModel& permissions_;
  audio::AudioInput* input_;
  std::function<void()> openAccessibility_;
  ProgramNotices* notices_;
};

}  // namespace quillory
