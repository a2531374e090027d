#include "app/onboarding/OnboardingWindowController.h"

#include <QQmlEngine>

#include "app/dictation/PermissionsModel.h"
#include "app/dictation/SettingsModel.h"
#include "app/i18n/Localized.h"
#include "app/ui-kit/FixedWindow.h"
#include "app/ui-kit/UiKitModule.h"

static void initOnboardingQmlResources() {
  Q_INIT_RESOURCE(onboarding_qml);
  Q_INIT_RESOURCE(onboarding_qml_compiled);
  Q_INIT_RESOURCE(settings_qml);
  Q_INIT_RESOURCE(settings_qml_compiled);
}

namespace quillory {

// The kit first: at a first start this is the first window, before any other has registered it.
void registerOnboardingViews() {
  registerUiKit();
  initOnboardingQmlResources();
}

namespace {
constexpr int kWidth = 420;
constexpr int kHeight = 640;
}  // namespace

OnboardingWindowController::OnboardingWindowController(Hooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {}

OnboardingWindowController::~OnboardingWindowController() { shutdown(); }

void OnboardingWindowController::shutdown() {
  if (QQuickView* window = window_.data()) {
    disconnect(window, nullptr, this, nullptr);
    window_.clear();
    delete window;
  }
  delete model_.data();
  services_.reset();
}

void OnboardingWindowController::setServices(OnboardingModel::Services services) { services_.emplace(services); }

void OnboardingWindowController::show() {
  if (!services_) return;
  if (!window_) build();
  presentWindow(*window_, hooks_.closeMenuBarPanel, hooks_.post);
}

void OnboardingWindowController::close() {
  if (!window_) return;
  // Not the user's close: the first run was finished, nothing more to record.
  disconnect(window_.data(), nullptr, this, nullptr);
  window_->close();
  release();
}

void OnboardingWindowController::build() {
  registerOnboardingViews();
  model_ = new OnboardingModel(*services_);
  QQuickView* window = makeFixedWindow(localizedQ("Welcome to Quillory"), {kWidth, kHeight},
                                       QUrl(QStringLiteral("qrc:/onboarding/OnboardingView.qml")),
                                       {{"model", QVariant::fromValue<QObject*>(model_.data())}}, "onboarding");
  window_ = window;
  window->setObjectName(QLatin1String(kFirstRunWindowName));
  // Titled and closable only: no minimise button.
  window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  connect(&services_->settings, &SettingsModel::uiLanguageChanged, window, [window] {
    window->setTitle(localizedQ("Welcome to Quillory"));
    window->engine()->retranslate();
  });
  // Back from the desktop's settings: a permission given there shows at once.
  connect(window, &QWindow::activeChanged, this, [this, window] {
    if (window->isActive() && model_) model_->refreshPermissions();
  });
  connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
    if (visible || window != window_.data()) return;
    services_->permissions.onboardingWindowClosed();
    release();
  });
}

void OnboardingWindowController::release() {
  // The view goes before the model it shows.
  QQuickView* window = window_.data();
  OnboardingModel* model = model_.data();
  window_.clear();
  model_.clear();
  if (window != nullptr) window->deleteLater();
  if (model != nullptr) model->deleteLater();
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_OnboardingWindowController.cpp"
