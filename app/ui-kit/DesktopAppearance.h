#pragma once
// The desktop's appearance and accessibility preferences, read live: light or dark, Reduce
// Motion, Increase Contrast and the text size. The settings portal is asked first
// (org.freedesktop.appearance, then the GNOME and KDE keys it relays); what it does not answer
// comes from the GTK and KDE settings files. The portal is asked in the background, never
// waited for: until it answers (a portal started on demand can take seconds), and where there
// is none, the files decide. A portal that appears later is asked then. A change the portal
// announces (SettingChanged) or that is written to those files is announced by `changed`, which
// every window's tokens follow. Main thread.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <utility>

class QFileSystemWatcher;

namespace quillory {

struct DesktopPreferences {
  bool dark = false;
  bool reduceMotion = false;
  bool increaseContrast = false;
  double textScale = 1.0;  // the desktop's text size relative to the default
  // Whether any source said light or dark; when none did, the toolkit's palette decides.
  bool appearanceKnown = false;
  bool operator==(const DesktopPreferences&) const = default;
};

// Reads one setting by namespace and key (the portal's naming; the settings files are mapped onto
// the same names); none when the source does not have it.
using DesktopSettingLookup = std::function<std::optional<QVariant>(const QString& ns, const QString& key)>;

// The preferences from the settings the lookup finds, the standard keys before the desktops' own.
DesktopPreferences resolveDesktopPreferences(const DesktopSettingLookup& lookup);

// Maps the GTK ("gtk-3.0/settings.ini") and KDE ("kdeglobals") files of a configuration folder
// onto the portal's names.
DesktopSettingLookup settingsFileLookup(const QString& configFolder);

class DesktopAppearance final : public QObject {
  Q_OBJECT
 public:
  // The process's one reader, on the session bus and the user's configuration folder: every
  // window follows the same one.
  static DesktopAppearance& shared();

  DesktopAppearance(QDBusConnection bus, const QString& configFolder, QObject* parent = nullptr);
  ~DesktopAppearance() override;

  const DesktopPreferences& preferences() const { return preferences_; }

 signals:
  void changed();

 private slots:
  // SettingChanged: the namespace, the key and the new value.
  void portalSettingChanged(const QDBusMessage& message);

 private:
  void askPortal();
  void watchFiles();
  void reload();

  QDBusConnection bus_;
  QString configFolder_;
  // The portal's answers and announced changes, by namespace and key.
  std::map<std::pair<QString, QString>, QVariant> portalValues_;
  int unanswered_ = 0;
  QFileSystemWatcher* watcher_ = nullptr;
  DesktopPreferences preferences_;
};

}  // namespace quillory
