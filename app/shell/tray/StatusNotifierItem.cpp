/*
 * Puts the icon on the bus: show() exports this object with its adaptor, then registers it by an
 * asynchronous call, repeated whenever the watcher's name gains an owner. The setters store the
 * new value before emitting the adaptor's signal, because the host reads the property back and the
 * adaptor answers from the stored fields. A non-null watcher_ also marks that the path is
 * exported.
 */
#include "app/shell/tray/StatusNotifierItem.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

#include "app/shell/tray/StatusNotifierItemAdaptor.h"
#include "platform/log/Logger.h"

namespace quillory {

namespace {
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
}  // namespace

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, QString menuPath, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), menuPath_(std::move(menuPath)), adaptor_(new StatusNotifierItemAdaptor(this)) {}

StatusNotifierItem::~StatusNotifierItem() {
  // watcher_ is set only after registerObject succeeded, so an item whose show() failed does not
  // unregister the object that holds the path.
  if (watcher_ != nullptr) bus_.unregisterObject(kItemPath);
}

bool StatusNotifierItem::show() {
  if (watcher_ != nullptr) return true;
  if (!bus_.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors)) {
    Logger("com.brindle", "app").error("the tray icon cannot be served: " + kItemPath.toStdString() + " is taken");
    return false;
  }
  // Watched before the first registration, so that a watcher coming up meanwhile is not missed.
  watcher_ = new QDBusServiceWatcher(kWatcher, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString&, const QString& owner) {
            // The owner is empty when the name is given up, which leaves nobody to register with.
            if (!owner.isEmpty()) registerWithWatcher();
          });
  registerWithWatcher();
  return true;
}

void StatusNotifierItem::registerWithWatcher() {
  QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                                     QStringLiteral("RegisterStatusNotifierItem"));
  call << bus_.baseService();
  // Parented to the item, so a call still unanswered when the item is destroyed goes with it.
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* reply) {
    // Deferred deletion keeps the reply readable for the error check below and covers both
    // outcomes.
    reply->deleteLater();
    if (!reply->isError()) return;
    // No tray host yet: the icon is registered once a watcher appears.
    Logger("com.brindle", "app").notice("the tray icon waits for a StatusNotifierWatcher: " +
                                        reply->error().message().toStdString());
  });
}

void StatusNotifierItem::setIcon(IconPixmaps icon) {
  icon_ = std::move(icon);
  emit adaptor_->NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& title, const QString& description) {
  // An unchanged tooltip sends no signal, whereas setIcon signals on every call.
  if (toolTip_.title == title && toolTip_.description == description) return;
  toolTip_.title = title;
  toolTip_.description = description;
  emit adaptor_->NewToolTip();
}

}  // namespace quillory
