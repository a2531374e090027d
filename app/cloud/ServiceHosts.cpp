/*
 * Builds the set of service addresses from string settings and rewrites OpenAI request addresses
 * for the configured host. Both fromSettings() overloads end in the callback-based one, so the
 * defaults are handled in one place, and follow() rereads the whole set through it on a change.
 */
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

Subscription ServiceHosts::follow(SettingsStore& settings, std::function<void(const ServiceHosts&)> changed) {
  // The callback keeps a reference to `settings`, so the store must outlive the subscription.
  return settings.observe([&settings, changed = std::move(changed)](const std::string& key) {
    if (key == kOpenAIHostKey || key == kOpenRouterHostKey) changed(fromSettings(settings));
  });
}

std::string ServiceHosts::openAIBaseURL(std::string_view configured) const {
  constexpr std::string_view scheme = "https://";
  // The scheme is matched in lower case only, while the host below is compared without regard to
  // case.
  if (configured.substr(0, scheme.size()) != scheme) return std::string(configured);
  const std::string_view rest = configured.substr(scheme.size());
  // Without a slash, find() gives npos and the host is all of `rest`. A port stays part of the
  // host, so "api.openai.com:443" does not match.
  const std::string_view host = rest.substr(0, rest.find('/'));
  if (QString::fromUtf8(host.data(), static_cast<int>(host.size())).toLower().toStdString() != kPublicOpenAIHost) {
    return std::string(configured);
  }
  return std::string(scheme) + openAIHost + std::string(rest.substr(host.size()));
}

std::string ServiceHosts::openAIHostName() const {
  // Parsing as an address separates the port: "localhost:8080" gives "localhost".
  const QUrl url(QStringLiteral("https://") + QString::fromStdString(openAIHost));
  return url.host().toLower().toStdString();
}

}  // namespace quillory
