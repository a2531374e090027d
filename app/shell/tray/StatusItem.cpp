#include "app/shell/tray/StatusItem.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResource>
#include <QScreen>

#include "app/i18n/Localized.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/MenuBarScene.h"
#include "app/shell/ProgramNotices.h"
#include "app/shell/tray/StatusNotifierItem.h"
#include "app/shell/tray/TrayMenu.h"
#include "app/shell/tray/TrayPopover.h"

// The icons are packed into this library by the build; a static library's resources are kept
// only when something refers to them.
static void initTrayIcons() { Q_INIT_RESOURCE(tray_icons); }

namespace quillory {

namespace {
const QString kMenuPath = QStringLiteral("/MenuBar");
}

StatusItem::StatusItem(AppDelegate& delegate, MenuBarScene* scene, PopoverSource popover, QDBusConnection bus,
                       QObject* parent)
    : QObject(parent), delegate_(delegate), scene_(scene), popoverSource_(std::move(popover)), bus_(std::move(bus)) {
  menu_ = new TrayMenu(
      {
          {localizedQ("Open Quillory"), [this] {
             if (openNotes_) openNotes_();
           }},
          {localizedQ("Check for Updates…"), [this] { delegate_.checkForUpdatesFromStatusItem(); }},
          {localizedQ("Settings…"), [this] { delegate_.openSettingsFromStatusItem(); }},
          {},
          {localizedQ("Quit Quillory"), [] { QCoreApplication::quit(); }},
      },
      this);
  item_ = new StatusNotifierItem(bus_, kMenuPath, this);
  connect(item_, &StatusNotifierItem::activated, this, &StatusItem::togglePopover);
  if (scene_) {
    connect(scene_, &MenuBarScene::labelChanged, this, &StatusItem::updateLabel);
    connect(scene_, &MenuBarScene::windowCloseRequested, this, [this] {
      if (popover_) popover_->hide();
    });
  }
  updateLabel();
}

StatusItem::~StatusItem() { bus_.unregisterObject(kMenuPath); }

IconPixmaps StatusItem::iconPixmaps(const QString& state) {
  static const bool packed = (initTrayIcons(), true);
  (void)packed;
  // "<state>-<size>.argb": a square of that size, stored uncompressed and sent as it is.
  static constexpr int kSizes[] = {QUILLORY_TRAY_ICON_SIZES};
  IconPixmaps pixmaps;
  for (int size : kSizes) {
    const QResource pixels(QStringLiteral(":/tray/%1-%2.argb").arg(state).arg(size));
    if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() != qint64(size) * size * 4) {
      continue;
    }
    pixmaps.append({size, size, QByteArray::fromRawData(reinterpret_cast<const char*>(pixels.data()), pixels.size())});
  }
  return pixmaps;
}

void StatusItem::updateLabel() {
  const QString state = scene_ ? scene_->iconName() : QStringLiteral("MenuBarIcon");
  if (state != iconState_) {
    iconState_ = state;
    item_->setIcon(iconPixmaps(state));
  }
  const QString status = scene_ ? scene_->accessibilityLabel() : localizedQ("Quillory: %1").arg(localizedQ("Ready"));
  item_->setToolTip(status, notices_ ? notices_->tooltipText() : QString());
}

void StatusItem::setNotices(ProgramNotices* notices) {
  if (notices_) disconnect(notices_, nullptr, this, nullptr);
  notices_ = notices;
  if (notices_) connect(notices_, &ProgramNotices::changed, this, &StatusItem::updateLabel);
  updateLabel();
}

void StatusItem::show() {
  if (!appeared_ && scene_) {
    appeared_ = true;
    scene_->labelDidAppear();
  }
  // The menu first, so that the host finds it as soon as it hears of the item; a later call finds
  // both served already.
  bus_.registerObject(kMenuPath, menu_, QDBusConnection::ExportAdaptors);
  item_->show();
}

void StatusItem::togglePopover(QPoint at) {
  if (!popover_ && popoverSource_) popover_ = popoverSource_();
  if (!popover_) return;
  if (popover_->isVisible()) {
    popover_->hide();
    return;
  }
  // The host gives where the click was; one that knows no place (a Wayland host) may give a point
  // on no screen, and then the pointer stands for the icon.
  popover_->popUp(QGuiApplication::screenAt(at) != nullptr ? at : QCursor::pos());
}

namespace {

class EscapeFilter final : public QObject {
 public:
  explicit EscapeFilter(std::function<void()> onEscape) : onEscape_(std::move(onEscape)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      if (onEscape_) onEscape_();
      return true;
    }
    return false;
  }

 private:
  std::function<void()> onEscape_;
};

}  // namespace

void installEscapeFilter(bool install, std::function<void()> onEscape) {
  static EscapeFilter* filter = nullptr;
  if (filter != nullptr) {
    qApp->removeEventFilter(filter);
    delete filter;
    filter = nullptr;
  }
  if (!install) return;
  filter = new EscapeFilter(std::move(onEscape));
  qApp->installEventFilter(filter);
}

}  // namespace quillory
