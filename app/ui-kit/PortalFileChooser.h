#pragma once
// The desktop's own file and folder dialogs through the XDG desktop portal
// (org.freedesktop.portal.FileChooser on the session bus), which works whatever Qt's platform
// theme is. Each request subscribes to the Response signal of the request handle the portal will
// use (built from our unique bus name and a token of ours), then calls the portal without waiting;
// the answer comes back as one of the signals below. When no portal is on the bus, `unavailable`
// tells the page to open its own Qt Quick dialog instead. One request at a time; main thread only.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QDBusPendingCallWatcher;

namespace quillory {

class PortalFileChooser : public QObject {
  Q_OBJECT
 public:
  explicit PortalFileChooser(QObject* parent = nullptr);
  // The same over the given connection to the session bus.
  PortalFileChooser(QDBusConnection bus, QObject* parent = nullptr);
  ~PortalFileChooser() override;

  // A file to save to, with `suggestedName` filled in.
  Q_INVOKABLE void saveFile(const QString& title, const QString& suggestedName);
  // A folder, starting in `currentFolder` when it is a local folder.
  Q_INVOKABLE void chooseFolder(const QString& title, const QUrl& currentFolder);
  bool busy() const { return !handle_.isEmpty(); }

 signals:
  void chosen(const QUrl& url);
  void cancelled();
  void failed();
  void unavailable();

 private slots:
  void onResponse(uint response, const QVariantMap& results);

 private:
  void request(const QString& method, const QString& title, QVariantMap options);
  void subscribe(const QString& handle);
  void finish();

  QDBusConnection bus_;
  QString handle_;  // the request handle answered on; empty when idle
  QDBusPendingCallWatcher* call_ = nullptr;
};

}  // namespace quillory
