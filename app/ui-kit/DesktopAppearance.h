#pragma once
// The desktop's appearance and accessibility preferences, read live: light or dark, Reduce
// Motion, Increase Contrast and the text size. The settings portal is asked first
// (org.freedesktop.appearance, then the GNOME and KDE keys it relays); without a portal, the
// GTK and KDE settings files. A change reported by the portal or written to those files is
// announced by `changed`; views take it up when they are next built.
#include <QObject>
#include <QString>
#include <QDBusVariant>
#include <QVariant>
#include <functional>
#include <optional>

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
  // The process's one reader, on the session bus and the user's configuration folder.
  static DesktopAppearance& shared();

  DesktopAppearance(const QString& configFolder, QObject* parent = nullptr);
  ~DesktopAppearance() override;

  const DesktopPreferences& preferences() const { return preferences_; }

 signals:
  void changed();

 private slots:
  void portalSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

 private:
  void reload();
  std::optional<QVariant> portalRead(const QString& ns, const QString& key) const;

  QString configFolder_;
  bool portal_ = false;
  QFileSystemWatcher* watcher_ = nullptr;
  DesktopPreferences preferences_;
};

}  // namespace quillory
