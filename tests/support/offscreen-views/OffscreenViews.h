#pragma once
// Test support: views loaded offscreen. A test makes one `OffscreenViews` for its area, loads a
// QML page (by address) or a snippet that imports the kit with its initial properties, and grabs
// the window as PNG files under "test-output/<area>" in the working folder, for a person to look
// at. Grabs are checked to be drawn and, across the looks, to differ where they should.
#include <QAccessible>
#include <QByteArray>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

namespace quillory {

class Tokens;

namespace testing {

class OffscreenViews {
 public:
  // Starts an offscreen QGuiApplication when none runs, and loads the kit. Motion is reduced, so
  // grabs do not depend on timing.
  explicit OffscreenViews(QString area);
  ~OffscreenViews();

  // Loads a page by its address with initial properties at the given size; null (and a test
  // failure) on a QML error. The item lives until the next load or the end of the helper.
  QQuickItem* load(const QUrl& url, const QVariantMap& properties, QSizeF size);
  // Loads a snippet of QML that is prefixed with "import QtQuick" and "import Quillory.UiKit".
  QQuickItem* loadSnippet(const QByteArray& qml, const QVariantMap& properties, QSizeF size);

  // Destroys the loaded item and what it deleted later (before the view models it shows go).
  void unload();

  // Grabs the window on the canvas colour and writes "<name>.png".
  QImage grab(const QString& name);
  // Grabs in light/dark x normal/increased contrast (names "-light", "-dark-contrast"...); every
  // grab must be drawn, light and dark must differ, and so must normal and increased contrast
  // when `contrastShows`. The looks are set back to light and normal afterwards.
  std::vector<QImage> grabLooks(const QString& name, bool contrastShows = true);
  // Grabs light and dark only ("-light", "-dark"); both drawn and different.
  std::vector<QImage> grabLightDark(const QString& name);

  // An item by its object name among the visual descendants (delegates of repeaters included),
  // and the items of the pop-ups (menus) declared on them, open or not.
  static QQuickItem* findItem(QQuickItem* root, const QString& name);
  // The visible item below `root` whose accessible name is `name`, as a screen reader finds it:
  // the rows of an open menu declared below `root` included, though they live in the overlay.
  static QQuickItem* findNamed(QQuickItem* root, const QString& name);
  // Whether a screen reader reaches a node named `name` in the window of `item` by the accessible
  // children, as the accessibility bus lists them: an item that sets no `Accessible` property (a
  // plain Text) is not among them, though Qt answers for it when asked directly.
  static bool reachesNamed(QQuickItem* item, const QString& name);
  // Whether a screen reader reaches the text in the window of `item` as `reachesNamed` walks it:
  // as the name of a node (a static text), or as the description of one (a button's key).
  static bool reachesText(QQuickItem* item, const QString& text);
  // Presses the item as a screen reader does (its accessible press action), then lets the loop
  // run; false when it offers no press.
  static bool press(QQuickItem* item);
  // The visible controls below `root` (what a screen reader can press, check or type into), the
  // rows of its open menus included, that a screen reader cannot use as they stand: one without an
  // accessible name, each as its object name, else its type, with the names of its ancestors
  // ("settingsView/row/QQuickButton"), and one that lists an action twice, with the action
  // ("settingsView/row/QQuickButton: Press listed twice"), Qt Quick Controls' scroll bar among
  // them, and a button, check box, combo box or other control a screen reader presses that offers
  // no Press. Accessibility is turned on first, as a screen reader turns it on.
  static QStringList controlFaults(QQuickItem* root);
  // Whether a screen reader can press, check, set or type into the item behind `face`.
  static bool isControl(QAccessibleInterface& face);
  // Whether the image holds anything but the colour of its top-left pixel.
  static bool drawn(const QImage& image);
  // Runs the event loop for a while, so that running transitions end.
  static void settle(int milliseconds);
  // Runs the event loop until the condition holds or the limit has passed; whether it holds.
  static bool settleUntil(const std::function<bool()>& condition, int limitMilliseconds);

  QQmlEngine& engine() { return engine_; }
  QQuickWindow& window() { return window_; }
  Tokens& tokens() { return *tokens_; }
  QQuickItem* item() { return item_.get(); }

  // The offscreen GUI application, made when none runs; a test without views that shares a
  // program with view tests makes one first, so that no plain application takes its place.
  struct Application {
    Application();
  };

 private:
  QQuickItem* place(QQmlComponent& component, const QVariantMap& properties, QSizeF size);

  Application application_;  // made before the engine
  QString area_;
  QQmlEngine engine_;
  QQuickWindow window_;
  Tokens* tokens_ = nullptr;
  std::unique_ptr<QQuickItem> item_;
};

}  // namespace testing
}  // namespace quillory
