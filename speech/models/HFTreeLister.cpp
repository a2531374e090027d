/*
 * Turns a hub's paged JSON tree listing into a flat vector of files with sizes and published
 * hashes. listTree starts a recursive walk in listFolder, which fetches a folder's first page
 * under the retry policy, checks its shape and descends into directories the filter accepts. The
 * Link header then names the next page, which is moved to the configured hub before it is
 * requested. A commit pinned through Options::commit is shared by the whole recursion, so nested
 * folders are listed at that commit. Failures are thrown and discard what was gathered; a repeated
 * page address merely ends its folder early.
 */
#include "speech/models/HFTreeLister.h"

#include <algorithm>
#include <set>

#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/LogCategories.h"
#include "speech/models/ModelRegistry.h"
#include "speech/models/Net.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/DownloadError.h"
#include "speech/runtime/Errors.h"

namespace sonwick::HFTreeLister {
namespace {

// Built on first use, so it does not depend on the order in which static objects of other source
// files are initialised.
const AppLogger& logger() {
  static const AppLogger value{std::string(logCategories::treeLister)};
  return value;
}

// Decodes each sequence to its code point and rejects what UTF-8 forbids. Overlong forms fail: C0
// AF decodes to 0x2F, which is below the 0x80 where two bytes start. ED A0 80 decodes to the
// surrogate 0xD800 and fails too.
bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence running past the end is invalid, so a prefix cut in the middle of a character
    // fails here; rejectHTMLListing has a second path for that case.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string folderLabel(std::string_view folder) { return folder.empty() ? "repo root" : std::string(folder); }

// The value becomes part of later request addresses, so a header that is not exactly 40 lower-case
// hex digits is ignored and the walk stays on the revision.
bool isCommitId(std::string_view text) {
  return text.size() == 40 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Returns the files of one folder and of those below it. Nested calls receive the same options,
// which is how they see a commit pinned by the call above them.
std::vector<RemoteFile> listFolder(std::string_view repo, std::string_view revision, std::string_view folder,
                                   const Include& include, const Fetch& fetch, const Options& options, int depth) {
  // The starting folder has depth 0, so depths 0 to 32 are listed and the call at depth 33 throws.
  // This bounds the recursion when a hub nests folders without end.
  if (depth > maxDepth) {
    logger().warning("Listing of " + folderLabel(folder) + " is nested deeper than " + std::to_string(maxDepth) +
                     " folders; giving up.");
    throw DownloadError::invalidResponse();
  }
  // Read once, before this folder's first request. When the commit is still empty this stays the
  // revision, also in this folder's error messages, even after the commit is filled in below.
  const std::string listed = options.commit && !options.commit->empty() ? *options.commit : std::string(revision);
  // The revision is encoded as one path segment, so refs/pr/1 becomes refs%2Fpr%2F1, while the
  // folder keeps its slashes as separators.
  std::string suffix = "tree/" + percentEncodeSegment(listed);
  if (!folder.empty()) suffix += "/" + ModelRegistry::encodedPath(folder);
  std::optional<std::string> page = ModelRegistry::apiModels(repo, suffix);

  const std::string what = folder.empty() ? "listing files" : "listing files in " + std::string(folder);
  const auto fetchPage = [&](const std::string& url) {
    // The status test sits inside the retried call because the retry policy acts on what is
    // thrown; tested outside, a 502 would end the walk at once.
    return ModelHub::withDownloadRetry<std::pair<std::string, HttpResponse>>(
        what, 4, 1.0, logger(),
        [&](int) {
          auto answer = fetch(url);
          const int status = answer.second.status;
          if (status < 200 || status > 299) throwListingFailure(answer.second, answer.first, repo, listed, folder);
          return answer;
        },
        options.stop, options.onRequestedWait);
  };

  std::vector<RemoteFile> result;
  // Addresses already requested for this folder. It serves both as loop detection and as the page
  // count.
  std::set<std::string> fetched;
  while (page) {
    // A cursor that loops back keeps the files found so far, unlike the page limit below, which
    // throws. The set holds addresses after onConfiguredHub, so the comparison is between
    // addresses in the same form.
    if (fetched.count(*page)) {
      logger().warning("Pagination cursor for " + folderLabel(folder) + " repeats " + redactedUrl(*page) +
                       "; stopping after " + std::to_string(fetched.size()) + " page(s).");
      break;
    }
    if (static_cast<int>(fetched.size()) >= maxPagesPerFolder) {
      logger().warning("Listing of " + folderLabel(folder) + " runs past " + std::to_string(maxPagesPerFolder) +
                       " pages; giving up.");
      throw DownloadError::invalidResponse();
    }
    fetched.insert(*page);
    auto [body, response] = fetchPage(*page);
    // Pins once: as soon as a valid commit is stored, this test fails for later pages and nested
    // folders. Without a pin, a push during the walk could mix files of two revisions.
    if (options.commit && options.commit->empty()) {
      const auto commit = response.header("X-Repo-Commit");
      if (commit && isCommitId(*commit)) {
        *options.commit = *commit;
        logger().info("Listing " + std::string(repo) + " at commit " + *commit + " (" + std::string(revision) + ")");
      }
    }
    // Runs before parsing, so markup served with a success status is reported as an HTML page and
    // not as malformed JSON.
    rejectHTMLListing(body, folder);
    const auto parsed = quillory::json::parse(body);
    if (!parsed || !parsed->is_array()) throw DownloadError::invalidResponse();
    const auto& json = *parsed;
    // A separate pass, so a page holding a non-object is refused before a sub-folder it names is
    // requested.
    for (const auto& entry : json) {
      if (!entry.is_object()) throw DownloadError::invalidResponse();
    }
    for (const auto& entry : json) {
      const auto pathIt = entry.find("path");
      const auto typeIt = entry.find("type");
      if (pathIt == entry.end() || typeIt == entry.end() || !pathIt->is_string() || !typeIt->is_string()) continue;
      const auto path = pathIt->get<std::string>();
      const auto type = typeIt->get<std::string>();
      if (type != "directory" && type != "file") continue;
      // Must precede the filter and the recursion: the path goes into the returned entries and
      // into the addresses of nested requests.
      if (!ModelHub::isSafeRelativePath(path)) {
        logger().warning("Skipping listing entry with an unsafe path: " + quillory::text::sanitizedUtf8(path));
        continue;
      }
      if (type == "directory") {
        // Files of a sub-folder are inserted where its directory entry stands, ahead of the
        // entries that follow it. A rejected folder costs no request.
        if (include(path, true)) {
          auto inner = listFolder(repo, revision, path, include, fetch, options, depth + 1);
          result.insert(result.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
        }
        continue;
      }
      if (!include(path, false)) continue;
      RemoteFile file;
      file.path = path;
      // A size given as text, such as "7", is not converted; the field keeps its default.
      if (const auto size = entry.find("size"); size != entry.end() && size->is_number_integer()) {
        file.size = size->get<std::int64_t>();
      }
      // The presence of an lfs key decides, even when it holds no usable oid. For an LFS file the
      // git blob is a small pointer, so falling back to the top-level oid would give a hash that
      // does not match the content.
      if (const auto lfs = entry.find("lfs"); lfs != entry.end()) {
        if (lfs->is_object()) {
          if (const auto oid = lfs->find("oid"); oid != lfs->end() && oid->is_string()) {
            file.contentID = RemoteFile::ContentID{RemoteFile::ContentID::Kind::lfsSHA256, oid->get<std::string>()};
          }
        }
      } else if (const auto oid = entry.find("oid"); oid != entry.end() && oid->is_string()) {
        file.contentID = RemoteFile::ContentID{RemoteFile::ContentID::Kind::gitBlobSHA1, oid->get<std::string>()};
      }
      result.push_back(std::move(file));
    }
    page = nextPageURL(response);
    if (page) page = onConfiguredHub(*page);
  }
  return result;
}

}  // namespace

std::vector<RemoteFile> listTree(std::string_view repo, std::string_view revision, std::string_view path,
                                 const Include& include, const Fetch& fetch, const Options& options) {
  return listFolder(repo, revision, path, include, fetch, options, 0);
}

// Sorts a failed answer into errors the retry policy repeats and refusals it does not. For
// refusals the message comes from the first matching branch, so the specific codes stand before
// the general statuses.
void throwListingFailure(const HttpResponse& response, std::string_view body, std::string_view repo,
                         std::string_view revision, std::string_view folder) {
  const int status = response.status;
  const std::string what = folder.empty() ? "listing files" : "listing files in " + std::string(folder);
  // 503 also lies in the 5xx range below, so it has to be caught first to be handled as a rate
  // limit.
  if (status == 429 || status == 503) ModelHub::throwRateLimited(response, what);
  if (status >= 500 && status <= 599) {
    throw DownloadError::downloadFailed("the listing of " + std::string(repo),
                                        std::make_exception_ptr(DomainError::httpStatus(status)));
  }
  // The hub's own words: "X-Error-Message", else the "error" of a JSON body.
  std::string reason = response.header("X-Error-Message").value_or("");
  if (reason.empty()) {
    const auto json = quillory::json::parse(body);
    if (json && json->is_object() && json->contains("error") && (*json)["error"].is_string()) {
      reason = (*json)["error"].get<std::string>();
    }
  }
  // The text comes from the server, so it is made valid UTF-8 before being cut to 200 graphemes.
  reason = quillory::text::graphemePrefix(quillory::text::sanitizedUtf8(reason), 200);
  const auto code = response.header("X-Error-Code").value_or("");
  const std::string name(repo);
  std::string message;
  // Order matters: a missing revision is also a 404, and a rejected token is also a 401. Tested
  // after the status branches, they would be reported as a missing repository.
  if (code == "GatedRepo") {
    message = name + " is gated: accept its conditions on the hub with your account and set HF_TOKEN to a token of "
                     "that account.";
  } else if (code == "RevisionNotFound") {
    message = "Revision " + std::string(revision) + " of " + name + " was not found on the hub.";
  } else if (code == "EntryNotFound") {
    message = "The folder " + folderLabel(folder) + " was not found in " + name + ".";
  } else if (reason == "Invalid credentials in Authorization header") {
    message = "The hub refused the access token in HF_TOKEN (invalid credentials).";
  } else if (code == "RepoNotFound" || status == 401) {
    message = name + " was not found on the hub, or it is private: set HF_TOKEN to a token with access to it.";
  } else if (status == 403) {
    message = "The hub refused access to " + name + " (HTTP 403).";
  } else if (status == 404) {
    message = name + " or its folder " + folderLabel(folder) + " was not found on the hub.";
  } else {
    message = "The hub answered HTTP " + std::to_string(status) + " while " + what + " of " + name + ".";
  }
  if (!reason.empty()) message += " The hub says: " + reason;
  throw DownloadError::hubRefused(status, message);
}

std::string onConfiguredHub(const std::string& url) {
  const auto base = ModelRegistry::baseURL();
  const auto target = Url::parse(url);
  const auto hub = Url::parse(base);
  if (!target || !hub || target->origin() == hub->origin()) return url;
  // Everything after the authority, on the hub's own root and below its path prefix.
  const auto afterAuthority = [](const std::string& text) {
    // Skips the three characters of "://", whose slashes would otherwise be taken for the start of
    // the path.
    const auto scheme = text.find("://");
    return text.find_first_of("/?#", scheme == std::string::npos ? 0 : scheme + 3);
  };
  const auto cut = afterAuthority(url);
  std::string rest = cut == std::string::npos ? "/" : url.substr(cut);
  const auto baseCut = afterAuthority(base);
  const std::string root = base.substr(0, baseCut);
  const std::string prefix = baseCut == std::string::npos ? "" : base.substr(baseCut);
  // The added slash makes the match cover a whole component: /hf/api already has the prefix /hf,
  // /hfx/api does not.
  if (!prefix.empty() && rest.rfind(prefix + "/", 0) != 0) rest = prefix + rest;
  logger().warning("A listing page links to " + redactedUrl(target->origin()) + "; following it on the configured hub " +
                   root + ".");
  return root + rest;
}

std::pair<std::string, HttpResponse> fetchTreePage(const std::string& url, HttpSession& session, std::stop_token stop) {
  // Checked before the request is built, so offline mode touches neither the token nor the
  // session.
  if (ModelHub::offlineMode()) {
    const auto parsed = Url::parse(url);
    throw DownloadError::networkDisabled("listTree(" + (parsed ? parsed->path : url) + ")");
  }
  HttpRequest request;
  request.url = url;
  request.timeout = 1800;
  // 64 shifted left by 20 bits is 64 MiB.
  request.maxBodyBytes = 64LL << 20;
  ModelHub::authorize(request);
  return session.data(request, stop);
}

// The stop token is captured by value, so the returned function may outlive this call; the session
// is looked up at each fetch.
Fetch sharedFetch(std::stop_token stop) {
  return [stop](const std::string& url) { return fetchTreePage(url, ModelHub::session(), stop); };
}

// Walks the header entry by entry: the target between angle brackets, then its parameters up to
// the next comma. An entry without next moves on to the one after it; a missing bracket ends the
// search with no result.
std::optional<std::string> nextPageURL(const HttpResponse& response) {
  const auto header = response.header("Link");
  if (!header) return std::nullopt;
  std::string_view rest = *header;
  while (true) {
    const auto open = rest.find('<');
    if (open == std::string_view::npos) return std::nullopt;
    const auto close = rest.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const auto target = rest.substr(open + 1, close - open - 1);
    // Searched from the closing bracket, so a comma inside the address does not split the entry.
    const auto comma = rest.find(',', close);
    auto params = std::string(rest.substr(close + 1, comma == std::string_view::npos ? std::string_view::npos
                                                                                      : comma - close - 1));
    // Lower-cases the parameters so that REL="next" matches; the target keeps its case, since
    // paths and cursors may depend on it.
    std::transform(params.begin(), params.end(), params.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto rel = params.find("rel=");
    if (rel != std::string::npos) {
      auto value = params.substr(rel + 4);
      value = value.substr(0, value.find(';'));
      const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
      while (!value.empty() && isSpace(value.front())) value.erase(value.begin());
      while (!value.empty() && isSpace(value.back())) value.pop_back();
      while (!value.empty() && value.front() == '"') value.erase(value.begin());
      while (!value.empty() && value.back() == '"') value.pop_back();
      size_t start = 0;
      // A relation may list several words. "last next" is split into last and next and matches,
      // while "nextpage" is one unequal word and does not.
      while (start <= value.size()) {
        const auto space = value.find(' ', start);
        const auto piece = value.substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (piece == "next") {
          // A relative target is taken against the page that named it.
          if (auto url = Url::resolve(response.url.empty() ? std::string(target) : response.url, target)) return url->text;
          return std::nullopt;
        }
        if (space == std::string::npos) break;
        start = space + 1;
      }
    }
    if (comma == std::string_view::npos) return std::nullopt;
    rest = rest.substr(comma + 1);
    if (rest.empty()) return std::nullopt;
  }
}

void rejectHTMLListing(std::string_view body, std::string_view folder) {
  const auto prefix = body.substr(0, 512);
  // A JSON document cannot begin with '<', so on readable text the first non-blank character is
  // enough to refuse the page.
  if (isValidUtf8(prefix)) {
    const auto trimmed = quillory::text::trimmed(prefix);
    if ((!trimmed.empty() && trimmed[0] == '<') || ModelHub::looksLikeHTML(body)) {
      throw DownloadError::htmlErrorResponse(std::string(folder), quillory::text::graphemePrefix(trimmed, 100));
    }
    return;
  }
  // Reached when the prefix is not valid UTF-8, perhaps only because 512 bytes cut a character.
  // The markup test alone decides then, and the snippet stays empty.
  if (ModelHub::looksLikeHTML(body)) throw DownloadError::htmlErrorResponse(std::string(folder), "");
}

}  // namespace sonwick::HFTreeLister
