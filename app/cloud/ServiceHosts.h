#pragma once
// Where the cloud services live. Each is a setting whose default is the public service, so that a
// build or a test can point the clients elsewhere (tests point them at the local mock servers).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/defaults/ObserverList.h"

namespace quillory {

class SettingsStore;

struct ServiceHosts {
  // The host of OpenAI's public API.
  static constexpr std::string_view kPublicOpenAIHost = "api.openai.com";
  // Host (optionally with ":port") of OpenAI's API; a target whose base address has this host is
  // OpenAI's own endpoint, and the realtime socket connects to it.
  std::string openAIHost = std::string(kPublicOpenAIHost);
  // Host (optionally with ":port") of OpenRouter's public API, for its model list.
  std::string openRouterHost = "openrouter.ai";
  // Base address of the own cloud service; only an https address enables the service.
  std::string cloudBaseURL;

  // Settings keys of the three values.
  static constexpr std::string_view kOpenAIHostKey = "openAIHost";
  static constexpr std::string_view kOpenRouterHostKey = "openRouterHost";
  static constexpr std::string_view kCloudBaseURLKey = "QuilloryAPIBaseURL";

  // Reads the values that are set, through `read` (a string setting by key), keeping the defaults
  // for the others.
  static ServiceHosts fromSettings(
      const std::function<std::optional<std::string>(std::string_view key)>& read);

  static ServiceHosts fromSettings(const SettingsStore& settings);
  // Calls `changed` with the values read again each time the OpenAI or OpenRouter host changes in
  // `settings` (also when another program edits the settings file), until the subscription ends.
  // The own cloud's address is read once: its account is made for one address.
  [[nodiscard]] static Subscription follow(SettingsStore& settings, std::function<void(const ServiceHosts&)> changed);

  // The host part of openAIHost, lower-cased.
  std::string openAIHostName() const;
  // Where requests for the base address `configured` go: an https address on OpenAI's public host
  // (the default base URL among them) goes to openAIHost instead, its path kept; any other address
  // is left as it is.
  std::string openAIBaseURL(std::string_view configured) const;
};

}  // namespace quillory
