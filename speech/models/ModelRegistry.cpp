#include "speech/models/ModelRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "speech/models/Net.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/LogCategories.h"

namespace sonwick::ModelRegistry {
namespace {

struct State {
  std::mutex mutex;
  std::optional<std::string> base;
  std::map<std::string, std::string> repoOverrides;
  std::map<std::string, std::string> revisionOverrides;
};

State& state() {
  static State s;
  return s;
}

const AppLogger& logger() {
  static const AppLogger value{std::string(logCategories::modelRegistry)};
  return value;
}

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

enum class Match { none, exact, prefix };

// Longest key first; a key matches the id itself or the id continued after a "/".
std::optional<std::pair<std::string, Match>> findOverride(const std::map<std::string, std::string>& overrides,
                                                          std::string_view id, std::string* value) {
  if (overrides.empty()) return std::nullopt;
  std::vector<const std::pair<const std::string, std::string>*> entries;
  for (const auto& entry : overrides) entries.push_back(&entry);
  std::stable_sort(entries.begin(), entries.end(),
                   [](auto* a, auto* b) { return a->first.size() > b->first.size(); });
  for (const auto* entry : entries) {
    const auto& key = entry->first;
    if (id == key) {
      *value = entry->second;
      return std::make_pair(key, Match::exact);
    }
    if (id.size() > key.size() && id.substr(0, key.size()) == key && id[key.size()] == '/') {
      *value = entry->second;
      return std::make_pair(key, Match::prefix);
    }
  }
  return std::nullopt;
}

std::string checked(std::string text) {
  if (!Url::parse(text)) throw Error(text);
  return text;
}

void parseProxy(const std::string& value, const char* label, std::optional<std::pair<std::string, int>>& out) {
  const auto url = Url::parse(value);
  if (!url || url->host.empty() || !url->port) {
    // The value may carry a user name and password: never log them.
    logger().warning(std::string("Invalid ") + label + " proxy URL: " + redactedUrl(value));
    return;
  }
  logger().info(std::string("Configured ") + label + " proxy: " + url->host + ":" + std::to_string(*url->port));
  out = std::make_pair(url->host, *url->port);
}

}  // namespace

std::string baseURL() {
  const auto withoutTrailingSlash = [](std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
  };
  {
    std::lock_guard lock(state().mutex);
    if (state().base) return withoutTrailingSlash(*state().base);
  }
  if (auto value = env("REGISTRY_URL")) return withoutTrailingSlash(*value);
  if (auto value = env("MODEL_REGISTRY_URL")) return withoutTrailingSlash(*value);
  return std::string(publicHubEndpoint);
}

void setBaseURL(std::string url) {
  std::lock_guard lock(state().mutex);
  state().base = std::move(url);
}

std::map<std::string, std::string> repoOverrides() {
  std::lock_guard lock(state().mutex);
  return state().repoOverrides;
}

void setRepoOverrides(std::map<std::string, std::string> overrides) {
  std::lock_guard lock(state().mutex);
  state().repoOverrides = std::move(overrides);
}

std::map<std::string, std::string> revisionOverrides() {
  std::lock_guard lock(state().mutex);
  return state().revisionOverrides;
}

void setRevisionOverrides(std::map<std::string, std::string> overrides) {
  std::lock_guard lock(state().mutex);
  state().revisionOverrides = std::move(overrides);
}

std::string effectiveRepo(std::string_view repoId) {
  const auto overrides = repoOverrides();
  std::string value;
  const auto match = findOverride(overrides, repoId, &value);
  if (!match) return std::string(repoId);
  if (match->second == Match::exact) return value;
  return value + std::string(repoId.substr(match->first.size()));
}

std::string effectiveRevision(std::string_view repoId, std::string_view defaultRevision) {
  const auto overrides = revisionOverrides();
  std::string value;
  if (findOverride(overrides, repoId, &value)) return value;
  return std::string(defaultRevision);
}

std::string encodedPath(std::string_view path) {
  std::string out;
  while (true) {
    const auto slash = path.find('/');
    out += percentEncodeSegment(path.substr(0, slash));
    if (slash == std::string_view::npos) return out;
    out += '/';
    path.remove_prefix(slash + 1);
  }
}

std::string resolveModel(std::string_view repoId, std::string_view path, std::string_view revision) {
  return checked(baseURL() + "/" + effectiveRepo(repoId) + "/resolve/" + percentEncodeSegment(revision) + "/" +
                 encodedPath(path));
}

std::string apiModels(std::string_view repoId, std::string_view suffix) {
  return checked(baseURL() + "/api/models/" + effectiveRepo(repoId) + "/" + std::string(suffix));
}

std::string apiDatasets(std::string_view datasetId, std::string_view suffix) {
  return checked(baseURL() + "/api/datasets/" + std::string(datasetId) + "/" + std::string(suffix));
}

std::string resolveDataset(std::string_view datasetId, std::string_view path, std::string_view revision) {
  return checked(resolveDatasetBase(datasetId, revision) + "/" + std::string(path));
}

std::string resolveDatasetBase(std::string_view datasetId, std::string_view revision) {
  return baseURL() + "/datasets/" + std::string(datasetId) + "/resolve/" + std::string(revision);
}

std::optional<ProxySettings> proxyDictionary() {
  ProxySettings settings;
  if (auto value = env("https_proxy")) parseProxy(*value, "HTTPS", settings.https);
  if (auto value = env("http_proxy")) parseProxy(*value, "HTTP", settings.http);
  if (!settings.https && !settings.http) return std::nullopt;
  return settings;
}

}  // namespace sonwick::ModelRegistry
