#pragma once
// Lists the files of a hub repository below a folder, page by page, walking sub-folders.
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/models/Net.h"
#include "speech/models/RemoteFile.h"

namespace sonwick::HFTreeLister {

using Include = std::function<bool(std::string_view path, bool isFolder)>;
using Fetch = std::function<std::pair<std::string, HttpResponse>(const std::string& url)>;

// Bounds of one walk: folders deeper than this and pages beyond this count end the listing
// with an error instead of running on.
inline constexpr int maxDepth = 32;
inline constexpr int maxPagesPerFolder = 1000;

// The kept files in walk order. Entries whose path is not a safe relative path (absolute,
// "..", "." or empty components) are skipped with a warning.
std::vector<RemoteFile> listTree(std::string_view repo, std::string_view revision, std::string_view path,
                                 const Include& include, const Fetch& fetch);

// One page through `session`, with the hub token where allowed.
std::pair<std::string, HttpResponse> fetchTreePage(const std::string& url, HttpSession& session,
                                                   std::stop_token stop = {});

// A fetch over the shared session, as every caller of the model layer uses.
Fetch sharedFetch(std::stop_token stop = {});

// The target of the "Link" header's entry whose relation is "next".
std::optional<std::string> nextPageURL(const HttpResponse& response);

// Throws DownloadError::htmlErrorResponse when the page is markup instead of JSON.
void rejectHTMLListing(std::string_view body, std::string_view folder);

}  // namespace sonwick::HFTreeLister
