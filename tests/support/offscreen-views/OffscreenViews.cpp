#include "tests/support/offscreen-views/OffscreenViews.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QSet>
#include <QThread>

#include "app/ui-kit/Tokens.h"
#include "app/ui-kit/UiKitModule.h"

namespace quillory::testing {

OffscreenViews::Application::Application() {
  if (QCoreApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "offscreen-views";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

OffscreenViews::OffscreenViews(QString area) : area_(std::move(area)) {
  registerUiKit();
  tokens_ = engine_.singletonInstance<Tokens*>(qmlTypeId("Quillory.UiKit", 1, 0, "Tokens"));
  tokens_->setReduceMotion(true);
}

OffscreenViews::~OffscreenViews() {
  unload();
  tokens_->setDark(false);
  tokens_->setIncreaseContrast(false);
}

QQuickItem* OffscreenViews::load(const QUrl& url, const QVariantMap& properties, QSizeF size) {
  QQmlComponent component(&engine_, url);
  return place(component, properties, size);
}

QQuickItem* OffscreenViews::loadSnippet(const QByteArray& qml, const QVariantMap& properties, QSizeF size) {
  QQmlComponent component(&engine_);
  component.setData("import QtQuick\nimport Quillory.UiKit\n" + qml, QUrl("qrc:/offscreen-views-snippet.qml"));
  return place(component, properties, size);
}

void OffscreenViews::unload() {
  item_.reset();
  // Delegates and other objects the item's views let go of are deleted later; with no event loop
  // running that would be after this engine and its window are gone, while their animations are
  // still registered with the thread's animation timer.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QQuickItem* OffscreenViews::place(QQmlComponent& component, const QVariantMap& properties, QSizeF size) {
  unload();
  if (!component.isReady()) {
    ADD_FAILURE() << component.errorString().toStdString();
    return nullptr;
  }
  std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
  EXPECT_TRUE(component.errors().isEmpty()) << component.errorString().toStdString();
  auto* quickItem = qobject_cast<QQuickItem*>(object.get());
  if (quickItem == nullptr) {
    ADD_FAILURE() << "the component made no item: " << component.errorString().toStdString();
    return nullptr;
  }
  object.release();
  item_.reset(quickItem);
  item_->setParentItem(window_.contentItem());
  item_->setSize(size);
  window_.resize(size.toSize());
  window_.show();
  return item_.get();
}

QImage OffscreenViews::grab(const QString& name) {
  window_.setColor(tokens_->canvas());
  QImage image = window_.grabWindow();
  const QString folder = QDir::currentPath() + "/test-output/" + area_;
  QDir().mkpath(folder);
  image.save(folder + "/" + name + ".png");
  return image;
}

std::vector<QImage> OffscreenViews::grabLooks(const QString& name, bool contrastShows) {
  std::vector<QImage> images;
  for (bool dark : {false, true}) {
    for (bool contrast : {false, true}) {
      tokens_->setDark(dark);
      tokens_->setIncreaseContrast(contrast);
      images.push_back(grab(name + (dark ? "-dark" : "-light") + (contrast ? "-contrast" : "")));
    }
  }
  tokens_->setDark(false);
  tokens_->setIncreaseContrast(false);
  for (std::size_t i = 0; i < images.size(); ++i) {
    EXPECT_FALSE(images[i].isNull()) << name.toStdString();
    EXPECT_TRUE(drawn(images[i])) << name.toStdString() << " " << i;
    for (std::size_t j = i + 1; j < images.size(); ++j) {
      const bool sameAppearance = i / 2 == j / 2;
      if (sameAppearance && !contrastShows) continue;
      EXPECT_NE(images[i], images[j]) << name.toStdString() << " " << i << " " << j;
    }
  }
  return images;
}

std::vector<QImage> OffscreenViews::grabLightDark(const QString& name) {
  std::vector<QImage> images;
  for (bool dark : {false, true}) {
    tokens_->setDark(dark);
    images.push_back(grab(name + (dark ? "-dark" : "-light")));
  }
  tokens_->setDark(false);
  for (const QImage& image : images) {
    EXPECT_FALSE(image.isNull()) << name.toStdString();
    EXPECT_TRUE(drawn(image)) << name.toStdString();
  }
  EXPECT_NE(images[0], images[1]) << name.toStdString();
  return images;
}

namespace {

QString describe(QQuickItem* item) {
  QStringList path;
  for (QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
    if (!at->objectName().isEmpty()) path.prepend(at->objectName());
  }
  if (item->objectName().isEmpty()) path << QString::fromLatin1(item->metaObject()->className());
  return path.join('/');
}

// What a screen reader reaches below the item: its child items, and the items of the open
// pop-ups (menus, dialogs) declared on it. A pop-up's items live in the window's overlay, not
// below the item that declares it, so a walk of the child items alone never meets a menu row.
// The overlay itself is left out: its pop-ups are reached through the items that declare them.
QList<QQuickItem*> reachableChildren(QQuickItem* item, bool openPopupsOnly = true) {
  QList<QQuickItem*> children;
  for (QQuickItem* child : item->childItems()) {
    if (!child->inherits("QQuickOverlay")) children << child;
  }
  for (QObject* child : item->children()) {
    if (!child->inherits("QQuickPopup") || (openPopupsOnly && !child->property("opened").toBool())) continue;
    auto* content = child->property("contentItem").value<QQuickItem*>();
    // The pop-up's own item holds its content, header and footer.
    if (content != nullptr) children << (content->parentItem() != nullptr ? content->parentItem() : content);
  }
  return children;
}

// The roles a screen reader presses to use the control.
bool isPressable(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonMenu:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::PageTab:
      return true;
    default:
      return false;
  }
}

// The text part of a control that carries the name (a combo box, a spin box).
bool isTextOfControl(QQuickItem* item) {
  if (!item->inherits("QQuickTextInput") && !item->inherits("QQuickTextEdit")) return false;
  QAccessibleInterface* owner =
      item->parentItem() != nullptr ? QAccessible::queryAccessibleInterface(item->parentItem()) : nullptr;
  return owner != nullptr && OffscreenViews::isControl(*owner);
}

// A field the user types into, other than the text part of a control. Such a field reaches the
// accessibility bus without a name unless the view gives it one: a placeholder is no name there.
bool isEditableText(QQuickItem* item) {
  if (!item->inherits("QQuickTextInput") && !item->inherits("QQuickTextEdit")) return false;
  return !item->property("readOnly").toBool() && !isTextOfControl(item);
}

void collectFaults(QQuickItem* item, QStringList& faults) {
  if (!item->isVisible() || item->opacity() == 0) return;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
  if (isEditableText(item)) {
    const QString name = face != nullptr ? face->text(QAccessible::Name).trimmed() : QString();
    if (name.isEmpty()) faults << describe(item) + QStringLiteral(": field has no name");
  }
  if (face != nullptr && OffscreenViews::isControl(*face) && !isTextOfControl(item)) {
    if (face->text(QAccessible::Name).trimmed().isEmpty()) faults << describe(item);
    QAccessibleActionInterface* actions = face->actionInterface();
    const QStringList names = actions != nullptr ? actions->actionNames() : QStringList();
    for (const QString& name : QSet<QString>(names.begin(), names.end())) {
      if (names.count(name) > 1) faults << describe(item) + QStringLiteral(": ") + name + QStringLiteral(" listed twice");
    }
    if (isPressable(face->role()) && !names.contains(QAccessibleActionInterface::pressAction())) {
      faults << describe(item) + QStringLiteral(": no Press");
    }
    // Qt's own scroll bar adds handlers of its own to the Increase and Decrease of its role once
    // accessibility is on, which it never is offscreen: on the bus it lists both twice.
    if (item->inherits("QQuickScrollBar")) faults << describe(item) + QStringLiteral(": Increase and Decrease listed twice");
  }
  for (QQuickItem* child : reachableChildren(item)) collectFaults(child, faults);
}

}  // namespace

bool OffscreenViews::isControl(QAccessibleInterface& face) {
  switch (face.role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::Slider:
    case QAccessible::ScrollBar:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
      return true;
    default:
      break;
  }
  QAccessibleActionInterface* actions = face.actionInterface();
  return actions != nullptr && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}


QQuickItem* OffscreenViews::findItem(QQuickItem* root, const QString& name) {
  if (root->objectName() == name) return root;
  for (QQuickItem* child : reachableChildren(root, false)) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

QQuickItem* OffscreenViews::findNamed(QQuickItem* root, const QString& name) {
  if (root == nullptr || !root->isVisible()) return nullptr;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(root);
  if (face != nullptr && face->text(QAccessible::Name) == name) return root;
  for (QQuickItem* child : reachableChildren(root)) {
    if (QQuickItem* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

namespace {
bool reaches(QAccessibleInterface* face, const QString& text, std::initializer_list<QAccessible::Text> kinds) {
  if (face == nullptr || face->state().invisible) return false;
  for (QAccessible::Text kind : kinds) {
    if (face->text(kind) == text) return true;
  }
  for (int i = 0; i < face->childCount(); ++i) {
    if (reaches(face->child(i), text, kinds)) return true;
  }
  return false;
}

bool reachesInWindow(QQuickItem* item, const QString& text, std::initializer_list<QAccessible::Text> kinds) {
  return item != nullptr && item->window() != nullptr &&
         reaches(QAccessible::queryAccessibleInterface(item->window()), text, kinds);
}
}  // namespace

bool OffscreenViews::reachesNamed(QQuickItem* item, const QString& name) {
  return reachesInWindow(item, name, {QAccessible::Name});
}

bool OffscreenViews::reachesText(QQuickItem* item, const QString& text) {
  return reachesInWindow(item, text, {QAccessible::Name, QAccessible::Description});
}

bool OffscreenViews::press(QQuickItem* item) {
  QAccessibleInterface* face = item != nullptr ? QAccessible::queryAccessibleInterface(item) : nullptr;
  if (face == nullptr || face->actionInterface() == nullptr ||
      !face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction())) {
    return false;
  }
  face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  settle(20);
  return true;
}

QStringList OffscreenViews::controlFaults(QQuickItem* root) {
  // Accessibility is never on offscreen: the controls made so far are told it came on, as the
  // bridge tells them on a desktop, so that each takes the role and name it has on the bus.
  QAccessible::setActive(true);
  QStringList faults;
  if (root != nullptr) collectFaults(root, faults);
  return faults;
}

bool OffscreenViews::drawn(const QImage& image) {
  if (image.isNull()) return false;
  const QRgb background = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != background) return true;
    }
  }
  return false;
}

void OffscreenViews::settle(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // As the program's event loop does: what was deleted later goes now, not in a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(5);
  }
}

bool OffscreenViews::settleUntil(const std::function<bool()>& condition, int limitMilliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() >= limitMilliseconds) return false;
    settle(10);
  }
  return true;
}

}  // namespace quillory::testing
