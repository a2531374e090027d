#include "app/settings/SettingsWindowController.h"

#include <QQmlEngine>
#include <QQuickView>

#include "app/dictation/PermissionsModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/settings/SettingsWindowModel.h"
#include "app/ui-kit/FixedWindow.h"

namespace quillory {

namespace {
constexpr int kWidth = 940;
constexpr int kHeight = 680;
// The sidebar and a page still fit beside each other, and a page scrolls; on a smaller work area
// the window's least size is the area's (FitWindowOnScreen).
constexpr int kMinimumWidth = 720;
constexpr int kMinimumHeight = 480;
// The largest window side Qt knows: no maximum.
constexpr int kUnbounded = (1 << 24) - 1;
}  // namespace

SettingsWindowController::SettingsWindowController(SettingsContext context, Hooks hooks, QObject* parent)
    : QObject(parent), context_(std::move(context)), hooks_(std::move(hooks)), table_(context_) {
  context_.closeWindow = [this] { close(); };
}

SettingsWindowController::~SettingsWindowController() {
  // The window's last change of visibility, while it is being destroyed, must not come back into
  // the close path.
  if (QQuickView* window = window_.data()) {
    disconnect(window, nullptr, this, nullptr);
    window_.clear();
    delete window;
  }
  delete navigation_.data();
}

void SettingsWindowController::show() {
  if (!window_) build();
  // The login item and the trust may have changed in the desktop's settings meanwhile.
  context_.permissions.refreshLaunchAtLogin();
  context_.permissions.refreshAccessibilityTrust();
  presentWindow(*window_, hooks_.closeMenuBarPanel, hooks_.post);
}

void SettingsWindowController::showPage(SettingsSection section, const SettingsPage& page) {
  show();
  navigation_->select(section);
  if (navigation_->path().empty() || !(navigation_->path().back() == page)) navigation_->push(page);
}

void SettingsWindowController::close() {
  if (window_) window_->close();
}

void SettingsWindowController::build() {
  navigation_ = new SettingsWindowModel(table_);
  QQuickView* window = makeFixedWindow(localizedQ("Quillory Settings"), {kWidth, kHeight},
                                       QUrl(QStringLiteral("qrc:/settings/SettingsView.qml")),
                                       {{"navigation", QVariant::fromValue<QObject*>(navigation_.data())}}, "settings");
  window_ = window;
  // Unlike the first-run window, this one is resizable; shown, it is fitted into the work area.
  window->setMinimumSize({kMinimumWidth, kMinimumHeight});
  window->setMaximumSize({kUnbounded, kUnbounded});
  // A new interface language shows at once, sidebar titles included.
  connect(&context_.settings, &SettingsModel::uiLanguageChanged, window, [window, navigation = navigation_.data()] {
    window->engine()->retranslate();
    emit navigation->sectionsChanged();
  });
  connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
    if (!visible && window == window_.data()) closed();
  });
}

void SettingsWindowController::closed() {
  // Keys typed with blanks around them are stored without them once the window is gone.
  context_.settings.trimAPIKeys();
  // The next show builds a new window at General; the view goes before the models it shows.
  QQuickView* window = window_.data();
  SettingsWindowModel* navigation = navigation_.data();
  window_.clear();
  navigation_.clear();
  window->deleteLater();
  navigation->deleteLater();
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_SettingsWindowController.cpp"
