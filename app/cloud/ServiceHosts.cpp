#include "app/cloud/ServiceHosts.h"

#include <QUrl>

#include "platform/defaults/SettingsStore.h"

namespace quillory {

ServiceHosts ServiceHosts::fromSettings(
    const std::function<std::optional<std::string>(std::string_view key)>& read) {
  ServiceHosts hosts;
  if (auto value = read(kOpenAIHostKey); value && !value->empty()) hosts.openAIHost = *value;
  if (auto value = read(kOpenRouterHostKey); value && !value->empty()) hosts.openRouterHost = *value;
  if (auto value = read(kCloudBaseURLKey)) hosts.cloudBaseURL = *value;
  return hosts;
}

ServiceHosts ServiceHosts::fromSettings(const SettingsStore& settings) {
  return fromSettings([&](std::string_view key) { return settings.stringValue(key); });
}

std::string ServiceHosts::openAIHostName() const {
  const QUrl url(QStringLiteral("https://") + QString::fromStdString(openAIHost));
  return url.host().toLower().toStdString();
}

}  // namespace quillory
