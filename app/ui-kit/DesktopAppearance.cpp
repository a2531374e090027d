#include "app/ui-kit/DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <algorithm>
#include <vector>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSettings>
#include <QStandardPaths>

namespace quillory {
namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kPortalSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kGnomeInterface = "org.gnome.desktop.interface";
constexpr const char* kGnomeA11y = "org.gnome.desktop.a11y.interface";
constexpr const char* kKdeGeneral = "org.kde.kdeglobals.General";
constexpr const char* kKdeKde = "org.kde.kdeglobals.KDE";

// The portal wraps values in variants, sometimes twice.
QVariant unwrap(QVariant value) {
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  return value;
}

bool truthy(const QVariant& value) {
  const QString text = value.toString().trimmed().toLower();
  return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes");
}

}  // namespace

DesktopPreferences resolveDesktopPreferences(const DesktopSettingLookup& lookup) {
  DesktopPreferences p;
  // Light or dark: the portal's colour scheme (1 dark, 2 light, 0 no preference), then GNOME's own
  // scheme and theme name, then KDE's colour scheme.
  if (auto scheme = lookup(kAppearance, "color-scheme"); scheme && scheme->toUInt() != 0) {
    p.dark = scheme->toUInt() == 1;
    p.appearanceKnown = true;
  } else if (auto gnome = lookup(kGnomeInterface, "color-scheme");
             gnome && gnome->toString() != QLatin1String("default")) {
    p.dark = gnome->toString() == QLatin1String("prefer-dark");
    p.appearanceKnown = true;
  } else if (auto preferDark = lookup(kGnomeInterface, "gtk-application-prefer-dark-theme");
             preferDark && truthy(*preferDark)) {
    p.dark = true;
    p.appearanceKnown = true;
  } else if (auto theme = lookup(kGnomeInterface, "gtk-theme"); theme && !theme->toString().isEmpty()) {
    p.dark = theme->toString().contains(QLatin1String("dark"), Qt::CaseInsensitive);
    p.appearanceKnown = true;
  } else if (auto kde = lookup(kKdeGeneral, "ColorScheme"); kde && !kde->toString().isEmpty()) {
    p.dark = kde->toString().contains(QLatin1String("dark"), Qt::CaseInsensitive);
    p.appearanceKnown = true;
  }

  // Increase Contrast: the portal's contrast (1 higher), else GNOME's high-contrast switch or a
  // high-contrast theme.
  if (auto contrast = lookup(kAppearance, "contrast"); contrast && contrast->toUInt() != 0) {
    p.increaseContrast = contrast->toUInt() == 1;
  } else if (auto high = lookup(kGnomeA11y, "high-contrast")) {
    p.increaseContrast = truthy(*high);
  } else if (auto theme = lookup(kGnomeInterface, "gtk-theme")) {
    p.increaseContrast = theme->toString().contains(QLatin1String("HighContrast"), Qt::CaseInsensitive);
  }

  // Reduce Motion: the portal's reduced-motion (1 reduce), GNOME's animation switch, KDE's
  // animation speed of zero.
  if (auto reduced = lookup(kAppearance, "reduced-motion"); reduced && reduced->toUInt() != 0) {
    p.reduceMotion = reduced->toUInt() == 1;
  } else if (auto animations = lookup(kGnomeInterface, "enable-animations")) {
    p.reduceMotion = !truthy(*animations);
  } else if (auto factor = lookup(kKdeKde, "AnimationDurationFactor")) {
    bool ok = false;
    const double value = factor->toDouble(&ok);
    p.reduceMotion = ok && value <= 0;
  }

  // Text size: GNOME's text scaling factor; an absurd value is ignored.
  if (auto scale = lookup(kGnomeInterface, "text-scaling-factor")) {
    bool ok = false;
    const double value = scale->toDouble(&ok);
    if (ok && value >= 0.5 && value <= 3.0) p.textScale = value;
  }
  return p;
}

DesktopSettingLookup settingsFileLookup(const QString& configFolder) {
  return [configFolder](const QString& ns, const QString& key) -> std::optional<QVariant> {
    if (ns == QLatin1String(kGnomeInterface)) {
      static const std::pair<const char*, const char*> gtkKeys[] = {
          {"gtk-theme", "gtk-theme-name"},
          {"gtk-application-prefer-dark-theme", "gtk-application-prefer-dark-theme"},
          {"enable-animations", "gtk-enable-animations"}};
      for (const auto& [name, fileKey] : gtkKeys) {
        if (key != QLatin1String(name)) continue;
        for (const char* version : {"gtk-4.0", "gtk-3.0"}) {
          QSettings ini(configFolder + "/" + version + "/settings.ini", QSettings::IniFormat);
          const QVariant value = ini.value(QStringLiteral("Settings/") + fileKey);
          if (value.isValid()) return value.toString();
        }
      }
      return std::nullopt;
    }
    if (ns == QLatin1String(kKdeGeneral) || ns == QLatin1String(kKdeKde)) {
      QSettings globals(configFolder + "/kdeglobals", QSettings::IniFormat);
      // QSettings reads an INI file's [General] section as its top level.
      const QVariant value = globals.value(ns == QLatin1String(kKdeGeneral) ? key : "KDE/" + key);
      if (value.isValid()) return value.toString();
    }
    return std::nullopt;
  };
}

DesktopAppearance& DesktopAppearance::shared() {
  static DesktopAppearance* appearance = new DesktopAppearance(
      QDBusConnection::sessionBus(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  return *appearance;
}

DesktopAppearance::DesktopAppearance(QDBusConnection bus, const QString& configFolder, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), configFolder_(configFolder) {
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
    watchFiles();
    reload();
  });
  // A settings file written for the first time, or replaced by renaming, shows in its folder.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
    watchFiles();
    reload();
  });
  watchFiles();
  reload();
  if (!bus_.isConnected()) return;
  // The signal is taken from whichever process owns the portal's name, also one that starts later.
  bus_.connect(kPortalService, kPortalPath, kPortalSettings, "SettingChanged", this,
               SLOT(portalSettingChanged(QDBusMessage)));
  auto* watcher = new QDBusServiceWatcher(kPortalService, bus_, QDBusServiceWatcher::WatchForRegistration, this);
  // A portal started anew (or for the first time) is asked everything again.
  connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
    portalValues_.clear();
    askPortal();
  });
  askPortal();
}

DesktopAppearance::~DesktopAppearance() = default;

void DesktopAppearance::watchFiles() {
  for (const QString& folder : {configFolder_, configFolder_ + "/gtk-3.0", configFolder_ + "/gtk-4.0"}) {
    if (QFileInfo(folder).isDir() && !watcher_->directories().contains(folder)) watcher_->addPath(folder);
  }
  for (const QString& file : {configFolder_ + "/gtk-3.0/settings.ini", configFolder_ + "/gtk-4.0/settings.ini",
                              configFolder_ + "/kdeglobals"}) {
    if (QFileInfo::exists(file) && !watcher_->files().contains(file)) watcher_->addPath(file);
  }
}

void DesktopAppearance::askPortal() {
  // The keys the preferences can depend on: those the resolver asks for when nothing is known.
  std::vector<std::pair<QString, QString>> keys;
  resolveDesktopPreferences([&](const QString& ns, const QString& key) -> std::optional<QVariant> {
    if (std::find(keys.begin(), keys.end(), std::pair(ns, key)) == keys.end()) keys.emplace_back(ns, key);
    return std::nullopt;
  });
  unanswered_ += int(keys.size());
  for (const auto& entry : keys) {
    // Named copies: a lambda cannot capture structured bindings on every compiler we build with.
    const QString ns = entry.first;
    const QString key = entry.second;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings, "Read");
    call << ns << key;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, ns, key](QDBusPendingCallWatcher* answer) {
      answer->deleteLater();
      const QDBusMessage reply = answer->reply();
      // A value announced meanwhile is newer than this answer.
      if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        portalValues_.try_emplace({ns, key}, unwrap(reply.arguments().constFirst()));
      }
      // All answers are taken together, so that no window shows a state half read.
      if (--unanswered_ == 0) reload();
    });
  }
}

void DesktopAppearance::reload() {
  const DesktopSettingLookup files = settingsFileLookup(configFolder_);
  const DesktopPreferences next = resolveDesktopPreferences([&](const QString& ns, const QString& key) {
    if (auto found = portalValues_.find({ns, key}); found != portalValues_.end()) return std::optional(found->second);
    return files(ns, key);
  });
  if (next == preferences_) return;
  preferences_ = next;
  emit changed();
}

void DesktopAppearance::portalSettingChanged(const QDBusMessage& message) {
  const QVariantList args = message.arguments();
  if (args.size() < 3) return;
  portalValues_[{args.at(0).toString(), args.at(1).toString()}] = unwrap(args.at(2));
  reload();
}

}  // namespace quillory
