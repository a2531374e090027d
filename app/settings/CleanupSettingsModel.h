#pragma once
// The rewrite page (the root of the AI & Styles section) as a view model: automatic clean-up and
// its strength, the default rewrite, the rewrites the palette may suggest, when and where the
// palette appears, the command bar's shortcut and the clean-up model. Every list is built from
// the settings at each read, so the page follows them live; every choice writes one setting.
// With OpenRouter as the clean-up provider, the model is chosen in the OpenRouter model row. The
// command bar's models (a card of their own) and the OpenRouter row need the catalogue, the
// palette shortcut's recorder the keyboard; each is absent without it. Where the desktop gives the
// program no shortcuts (the program's notice of that, in `notices`), the page says which command
// to bind instead of offering the palette shortcut; where the palette cannot be dragged (a
// layer-shell surface), no place it was dragged to is offered. Main thread only.
#include <QObject>
#include <QString>
#include <QVariantList>

namespace quillory {

class CommandModelSettingsModel;
class OpenRouterCatalog;
class OpenRouterModelRowModel;
class ProgramNotices;
class SettingsModel;
class ShortcutCaptureButtonModel;
class ShortcutKeyboard;

class CleanupSettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString activeModeTitle READ activeModeTitle NOTIFY changed)
  Q_PROPERTY(bool autoCleanup READ autoCleanup WRITE setAutoCleanup NOTIFY changed)
  Q_PROPERTY(QVariantList strengthRows READ strengthRows NOTIFY changed)
  Q_PROPERTY(QVariantList defaultActionRows READ defaultActionRows NOTIFY changed)
  Q_PROPERTY(QVariantList paletteActionRows READ paletteActionRows NOTIFY changed)
  Q_PROPERTY(QVariantList timingRows READ timingRows NOTIFY changed)
  Q_PROPERTY(QVariantList placementRows READ placementRows NOTIFY changed)
  Q_PROPERTY(QString paletteFooter READ paletteFooter CONSTANT)
  Q_PROPERTY(bool paletteShortcutEnabled READ paletteShortcutEnabled WRITE setPaletteShortcutEnabled NOTIFY changed)
  Q_PROPERTY(QString summonSubtitle READ summonSubtitle NOTIFY changed)
  Q_PROPERTY(QString paletteCommandNotice READ paletteCommandNotice NOTIFY changed)
  Q_PROPERTY(bool shortcutClash READ shortcutClash NOTIFY changed)
  Q_PROPERTY(QString menuKeyNote READ menuKeyNote NOTIFY changed)
  // The rows of the provider card (providerPickerRows).
  Q_PROPERTY(QVariantList providerRows READ providerRows NOTIFY changed)
  Q_PROPERTY(bool usesOpenRouter READ usesOpenRouter NOTIFY changed)
  Q_PROPERTY(QObject* openRouterRow READ openRouterRow CONSTANT)
  Q_PROPERTY(QObject* commandModels READ commandModels CONSTANT)
  Q_PROPERTY(QObject* paletteCapture READ paletteCapture CONSTANT)
  Q_PROPERTY(QString cleanupModel READ cleanupModel WRITE setCleanupModel NOTIFY changed)
  Q_PROPERTY(bool canResetModel READ canResetModel NOTIFY changed)
  Q_PROPERTY(QString resetModelLabel READ resetModelLabel CONSTANT)

 public:
  static constexpr const char* kDefaultCleanupModel = "gpt-4o-mini";

  CleanupSettingsModel(SettingsModel& settings, OpenRouterCatalog* catalog, ShortcutKeyboard* keyboard,
                       ProgramNotices* notices = nullptr, bool paletteMovable = true, QObject* parent = nullptr);

  // The title of the active writing mode; empty when its id names no mode.
  QString activeModeTitle() const;
  bool autoCleanup() const;
  void setAutoCleanup(bool on);
  QVariantList strengthRows() const;
  // The four default rewrites; a default that is none of them selects no row.
  QVariantList defaultActionRows() const;
  // Every built-in rewrite with an instruction, then the saved modes; "on" unless hidden.
  QVariantList paletteActionRows() const;
  QVariantList timingRows() const;
  // Without "Last place I put it" where the palette cannot be dragged.
  QVariantList placementRows() const;
  QString paletteFooter() const;
  bool paletteShortcutEnabled() const;
  void setPaletteShortcutEnabled(bool on);
  // The palette shortcut's key names while it is on, else "Off".
  QString summonSubtitle() const;
  // What to bind where the desktop gives no shortcuts; empty where it does.
  QString paletteCommandNotice() const;
  // The palette shortcut is the dictation shortcut: a warning only, nothing is refused.
  bool shortcutClash() const;
  // While the palette shortcut is on and is a menu's key in other applications (Alt+S, the
  // default), that it takes the key from their menus; empty otherwise.
  QString menuKeyNote() const;
  QVariantList providerRows() const;
  bool usesOpenRouter() const;
  QObject* openRouterRow() const;
  QObject* commandModels() const;
  QObject* paletteCapture() const;
  QString cleanupModel() const;
  // Stored as typed: no trimming, an empty text too.
  void setCleanupModel(const QString& model);
  // The model is anything but exactly "gpt-4o-mini".
  bool canResetModel() const;
  QString resetModelLabel() const;

  Q_INVOKABLE void selectStrength(const QString& id);
  Q_INVOKABLE void selectDefaultAction(const QString& id);
  Q_INVOKABLE void setPaletteActionShown(const QString& id, bool shown);
  Q_INVOKABLE void selectTiming(const QString& id);
  Q_INVOKABLE void selectPlacement(const QString& id);
  // A provider by its raw value ("openAI", "openRouter").
  Q_INVOKABLE void chooseProvider(const QString& provider);
  Q_INVOKABLE void resetModel();

 signals:
  void changed();

 private:
  SettingsModel& settings_;
  ProgramNotices* notices_;
  bool paletteMovable_;
  OpenRouterModelRowModel* openRouterRow_ = nullptr;
  CommandModelSettingsModel* commandModels_ = nullptr;
  ShortcutCaptureButtonModel* paletteCapture_ = nullptr;
};

}  // namespace quillory
