#include "app/window-kit/AccessibilityRegistration.h"

#include <QAccessible>
#include <QDBusConnection>
#include <set>

// Qt's table of hooks for tools (QtCore's qhooks_p.h): an object made and an object destroyed.
extern "C++" Q_CORE_EXPORT quintptr qtHookData[];

namespace quillory {

namespace {

constexpr int kAddObjectHook = 3;
constexpr int kRemoveObjectHook = 4;
// The class of Qt's Linux bridge that reads org.a11y.Status, and its slot that reads it again.
constexpr const char* kStatusReaderClass = "DBusConnection";
constexpr const char* kReadAgain = "serviceRegistered";
constexpr const char* kReadAgainSignature = "serviceRegistered()";

std::set<QObject*>* objectsMade = nullptr;

// The objects Qt makes while `make` runs and that are still there after it.
std::set<QObject*> objectsMadeBy(void (*make)()) {
  std::set<QObject*> made;
  objectsMade = &made;
  const quintptr added = qtHookData[kAddObjectHook], removed = qtHookData[kRemoveObjectHook];
  qtHookData[kAddObjectHook] = reinterpret_cast<quintptr>(+[](QObject* object) { objectsMade->insert(object); });
  qtHookData[kRemoveObjectHook] = reinterpret_cast<quintptr>(+[](QObject* object) { objectsMade->erase(object); });
  make();
  qtHookData[kAddObjectHook] = added;
  qtHookData[kRemoveObjectHook] = removed;
  objectsMade = nullptr;
  return made;
}

}  // namespace

AccessibilityRegistration::AccessibilityRegistration(QObject* parent) : QObject(parent) {
  // Asking whether accessibility is active makes the platform's bridge, once per process.
  for (QObject* object : objectsMadeBy([] { QAccessible::isActive(); })) {
    if (qstrcmp(object->metaObject()->className(), kStatusReaderClass) == 0 &&
        object->metaObject()->indexOfSlot(kReadAgainSignature) >= 0) {
      statusReader_ = object;
    }
  }
  if (statusReader_.isNull()) return;
  QDBusConnection::sessionBus().connect(
      QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("PropertiesChanged"), this, SLOT(statusChanged(QString, QVariantMap, QStringList)));
}

void AccessibilityRegistration::statusChanged(const QString& interface, const QVariantMap& changed,
                                              const QStringList&) {
  if (interface != QLatin1String("org.a11y.Status") || statusReader_.isNull()) return;
  if (!changed.contains(QStringLiteral("IsEnabled")) && !changed.contains(QStringLiteral("ScreenReaderEnabled"))) return;
  QMetaObject::invokeMethod(statusReader_, kReadAgain, Qt::QueuedConnection);
}

}  // namespace quillory
