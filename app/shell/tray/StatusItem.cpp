#include "app/shell/tray/StatusItem.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/i18n/Localized.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/MenuBarScene.h"
#include "app/shell/ProgramNotices.h"
#include "app/shell/tray/TrayPopover.h"
#include "app/ui-kit/Tokens.h"

namespace quillory {

StatusItem::StatusItem(AppDelegate& delegate, MenuBarScene* scene, PopoverSource popover, QObject* parent)
    : QObject(parent), delegate_(delegate), scene_(scene), popoverSource_(std::move(popover)) {
  menu_ = std::make_unique<QMenu>();
  tokens_ = std::make_unique<Tokens>();
  menu_->setPalette(tokens_->palette());
  connect(tokens_.get(), &Tokens::changed, this, [this] { menu_->setPalette(tokens_->palette()); });
  connect(menu_->addAction(localizedQ("Open Quillory")), &QAction::triggered, this, [this] {
    if (openNotes_) openNotes_();
  });
  connect(menu_->addAction(localizedQ("Check for Updates…")), &QAction::triggered, this,
          [this] { delegate_.checkForUpdatesFromStatusItem(); });
  QAction* settings = menu_->addAction(localizedQ("Settings…"));
  settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  connect(settings, &QAction::triggered, this, [this] { delegate_.openSettingsFromStatusItem(); });
  menu_->addSeparator();
  QAction* quit = menu_->addAction(localizedQ("Quit Quillory"));
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

  tray_ = std::make_unique<QSystemTrayIcon>();
  tray_->setContextMenu(menu_.get());
  connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger) return;
    if (!popover_ && popoverSource_) popover_ = popoverSource_();
    if (!popover_) return;
    if (popover_->isVisible()) {
      popover_->hide();
      return;
    }
    const QRect icon = tray_->geometry();
    popover_->popUp(icon.isValid() ? QPoint(icon.center().x(), icon.bottom()) : QCursor::pos());
  });
  if (scene_) {
    connect(scene_, &MenuBarScene::labelChanged, this, &StatusItem::updateLabel);
    connect(scene_, &MenuBarScene::windowCloseRequested, this, [this] {
      if (popover_) popover_->hide();
    });
  }
  updateLabel();
}

StatusItem::~StatusItem() = default;

void StatusItem::updateLabel() {
  const QString name = scene_ ? scene_->iconName() : QStringLiteral("MenuBarIcon");
  tray_->setIcon(QIcon(QStringLiteral(":/shell/") + name + QStringLiteral(".svg")));
  const QString status = scene_ ? scene_->accessibilityLabel() : localizedQ("Quillory: %1").arg(localizedQ("Ready"));
  tray_->setToolTip(notices_ ? notices_->tooltip(status) : status);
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
  tray_->show();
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
