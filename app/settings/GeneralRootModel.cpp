/*
 * Hands the login item's state and error text through from the permissions model without keeping a
 * copy, and starts the welcome tour.
 */
#include "app/settings/GeneralRootModel.h"

#include "app/dictation/PermissionsModel.h"
#include "app/i18n/Localized.h"

namespace quillory {

QString loginItemFooter(const PermissionsModel& permissions) {
  const auto error = permissions.launchAtLoginError();
  if (!error) return {};
  return localizedQ("Could not update the login item: %1").arg(QString::fromStdString(*error));
}

GeneralRootModel::GeneralRootModel(PermissionsModel& permissions, std::function<void()> closeWindow, QObject* parent)
    : QObject(parent), permissions_(permissions), closeWindow_(std::move(closeWindow)) {
  connect(&permissions_, &PermissionsModel::loginItemChanged, this, &GeneralRootModel::changed);
}

bool GeneralRootModel::launchAtLogin() const { return permissions_.launchAtLogin(); }

// No changed signal is emitted here; the page updates when the permissions model emits
// loginItemChanged.
void GeneralRootModel::setLaunchAtLogin(bool on) { permissions_.setLaunchAtLogin(on); }

void GeneralRootModel::startWelcomeTour() {
  // The callback may be empty, and calling an empty std::function would throw.
  if (closeWindow_) closeWindow_();
  permissions_.showOnboarding();
}

}  // namespace quillory
