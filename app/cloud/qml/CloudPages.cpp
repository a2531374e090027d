/*
 * Gives the resource address of each cloud page, registering the compiled-in pages and the UI kit
 * on the first call.
 */
#include "app/cloud/qml/CloudPages.h"

#include <QtGlobal>

#include "app/ui-kit/UiKitModule.h"

// Kept outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void initCloudQmlResources() {
  Q_INIT_RESOURCE(cloud_qml);
  Q_INIT_RESOURCE(cloud_qml_compiled);
}

namespace quillory {

QUrl cloudPageUrl(CloudPage page) {
  // A static local is initialised once, even when several threads call.
  static const bool initialised = [] {
    initCloudQmlResources();
    registerUiKit();
    return true;
  }();
  (void)initialised;
  switch (page) {
    case CloudPage::cloudSettings: return QUrl(QStringLiteral("qrc:/cloud/CloudSettingsPage.qml"));
    case CloudPage::transcriptionOptions:
      return QUrl(QStringLiteral("qrc:/cloud/TranscriptionOptionsPage.qml"));
    case CloudPage::usageStatistics: return QUrl(QStringLiteral("qrc:/cloud/UsageStatisticsPage.qml"));
  }
  // Reached only by a value outside the enum, which gets an empty address.
  return {};
}

}  // namespace quillory
