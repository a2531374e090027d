#pragma once
// Where the package's models live: the hub address with its environment and program
// overrides, repository and revision overrides, address builders and the proxy settings.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "speech/models/Net.h"

namespace sonwick::ModelRegistry {

class Error : public std::runtime_error {
 public:
  explicit Error(std::string text)
      : std::runtime_error("Invalid URL construction: " + text), text_(std::move(text)) {}
  const std::string& text() const { return text_; }  // the text the parser rejected

 private:
  std::string text_;
};

inline constexpr std::string_view publicHubEndpoint = "https://huggingface.co";

// The stored address, else REGISTRY_URL, else MODEL_REGISTRY_URL, else the public hub; without
// trailing "/".
std::string baseURL();
// Once set, the environment is no longer consulted.
void setBaseURL(std::string url);

std::map<std::string, std::string> repoOverrides();
void setRepoOverrides(std::map<std::string, std::string> overrides);
std::map<std::string, std::string> revisionOverrides();
void setRevisionOverrides(std::map<std::string, std::string> overrides);

std::string effectiveRepo(std::string_view repoId);
std::string effectiveRevision(std::string_view repoId, std::string_view defaultRevision);

// A repository path for an address: each segment percent-encoded, the "/" between them kept.
std::string encodedPath(std::string_view path);

// Address builders; throw Error when the joined text is no URL. The revision and the path of a
// file are encoded here (a revision such as "refs/pr/1" is one segment); suffixes are used as given.
std::string resolveModel(std::string_view repoId, std::string_view path, std::string_view revision);
std::string apiModels(std::string_view repoId, std::string_view suffix);
std::string apiDatasets(std::string_view datasetId, std::string_view suffix);
std::string resolveDataset(std::string_view datasetId, std::string_view path, std::string_view revision);
std::string resolveDatasetBase(std::string_view datasetId, std::string_view revision);

// Proxies from "https_proxy" and "http_proxy" (lower case only); nothing when neither is valid.
std::optional<ProxySettings> proxyDictionary();

}  // namespace sonwick::ModelRegistry
