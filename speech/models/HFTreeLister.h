#pragma once
// Lists the files of a hub repository below a folder, page by page, walking sub-folders.
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/models/ModelHub.h"
#include "speech/models/Net.h"
#include "speech/models/RemoteFile.h"

namespace sonwick::HFTreeLister {

using Include = std::function<bool(std::string_view path, bool isFolder)>;
using Fetch = std::function<std::pair<std::string, HttpResponse>(const std::string& url)>;

// Bounds of one walk: folders deeper than this and pages beyond this count end the listing
// with an error instead of running on.
inline constexpr int maxDepth = 32;
inline constexpr int maxPagesPerFolder = 1000;

struct Options {
  // When given, the walk pins itself to the commit the hub names ("X-Repo-Commit") on its first
  // answer and writes it here; a commit already here is listed instead of the revision.
  std::string* commit = nullptr;
  // Told before each wait the hub asked for (rate limits).
  ModelHub::WaitReporter onRequestedWait;
  std::stop_token stop;  // ends the waits between attempts
};

// The kept files in walk order. Entries whose path is not a safe relative path (absolute,
// "..", "." or empty components) are skipped with a warning.
//
// A page that fails transiently (rate limit, 5xx, network) is fetched again with the retry policy
// of downloads; a refusal (401, 403, 404) fails with the hub's reason. Pages stay on the
// configured hub: a next-page link that names another host is followed on the configured one.
std::vector<RemoteFile> listTree(std::string_view repo, std::string_view revision, std::string_view path,
                                 const Include& include, const Fetch& fetch, const Options& options = {});

// One page through `session`, with the hub token where allowed.
std::pair<std::string, HttpResponse> fetchTreePage(const std::string& url, HttpSession& session,
                                                   std::stop_token stop = {});

// A fetch over the shared session, as every caller of the model layer uses.
Fetch sharedFetch(std::stop_token stop = {});

// The target of the "Link" header's entry whose relation is "next".
std::optional<std::string> nextPageURL(const HttpResponse& response);

// Throws DownloadError::htmlErrorResponse when the page is markup instead of JSON.
void rejectHTMLListing(std::string_view body, std::string_view folder);

// The failure of a listing answered with a status outside 200-299: rate limits and 5xx are
// transient; 401, 403 and 404 become DownloadError::hubRefused with a reason from "X-Error-Code".
[[noreturn]] void throwListingFailure(const HttpResponse& response, std::string_view body, std::string_view repo,
                                      std::string_view revision, std::string_view folder);

// `url` moved to the configured hub's scheme, host and port (and path prefix) when it names
// another host.
std::string onConfiguredHub(const std::string& url);

}  // namespace sonwick::HFTreeLister
