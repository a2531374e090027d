#include "app/ui-kit/StatusPillWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QScreen>

#include "app/ui-kit/UiKitModule.h"
#include "app/ui-kit/WindowShape.h"

namespace quillory {
namespace {

// The top edge of the whole desktop: y-up coordinates count from there.
double desktopTop() {
  double top = 0;
  for (QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry();
    top = std::max(top, double(g.y() + g.height()));
  }
  return top;
}

Rect yUp(const QRect& r, double top) { return Rect{double(r.x()), top - r.y() - r.height(), double(r.width()), double(r.height())}; }

}  // namespace

StatusPillWindow::StatusPillWindow(DictationStatus& status) : status_(status), view_(std::make_unique<QQuickView>()) {
  registerUiKit();
  view_->setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                  Qt::WindowTransparentForInput);
  view_->setColor(Qt::transparent);
  view_->setResizeMode(QQuickView::SizeViewToRootObject);
  view_->setTitle(QStringLiteral("Quillory status"));
  view_->setObjectName(QLatin1String(kStatusPillWindowName));
  setCaretAlignment(false);
}

StatusPillWindow::~StatusPillWindow() {
  view_->hide();
  view_->setSource(QUrl());
}

void StatusPillWindow::setCaretAlignment(bool atCaret) {
  // A new root view each time, as when the pill moves: it takes up the status's phase at once.
  auto model = std::make_unique<StatusPillViewModel>(status_, atCaret);
  view_->setInitialProperties({{"model", QVariant::fromValue<QObject*>(model.get())}});
  view_->setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Quillory/UiKit/StatusPillView.qml")));
  model_ = std::move(model);
  // Shaped to the capsule: on a desktop without a compositor the transparent rest of the window
  // would show as a black box.
  if (QQuickItem* root = view_->rootObject()) {
    if (QQuickItem* pill = root->findChild<QQuickItem*>(QStringLiteral("pill"))) {
      shapeToCard(*view_, *pill, [pill] { return pill->property("radius").toReal(); }, [this] {
        // A new shape gives the window back an input region: clicks and the keyboard focus must
        // still pass through to the application below.
        view_->setFlag(Qt::WindowTransparentForInput, false);
        view_->setFlag(Qt::WindowTransparentForInput, true);
      });
    }
  }
}

void StatusPillWindow::moveTo(double x, double y) {
  const double top = desktopTop();
  view_->setPosition(int(std::lround(x)), int(std::lround(top - y - kPillWindowHeight)));
}

void StatusPillWindow::orderFront() {
  view_->show();
  view_->raise();
}

std::vector<ScreenArea> StatusPillWindow::screens() const {
  const double top = desktopTop();
  std::vector<ScreenArea> areas;
  for (QScreen* s : QGuiApplication::screens()) areas.push_back({yUp(s->geometry(), top), yUp(s->availableGeometry(), top)});
  return areas;
}

std::size_t StatusPillWindow::mainScreen() const {
  const QList<QScreen*> all = QGuiApplication::screens();
  QScreen* pointer = QGuiApplication::screenAt(QCursor::pos());
  if (pointer == nullptr) pointer = QGuiApplication::primaryScreen();
  const auto index = all.indexOf(pointer);
  return index < 0 ? 0 : std::size_t(index);
}

}  // namespace quillory
