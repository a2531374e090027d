// The shared pieces of the model layer: offline switch, session, logger, token, HTML test,
// "Retry-After", the retry wrapper and the single-file fetches.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/text/Unicode.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/LogCategories.h"
#include "speech/models/ModelRegistry.h"
#include "speech/models/Net.h"
#include "speech/runtime/DownloadError.h"
#include "speech/runtime/Errors.h"
#include "speech/runtime/RetryPolicy.h"

namespace sonwick::ModelHub {
namespace {

// Relaxed order is enough for this flag, because no other data is published through it.
std::atomic<bool> gOffline{false};
// Null selects the real sleeper. The pointer is borrowed: whoever installs one keeps it alive
// until it is taken out again.
std::atomic<Sleeper*> gSleeper{nullptr};
std::atomic<HttpSession*> gSession{nullptr};

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// substr stops at the end of the text, so a text shorter than the prefix compares unequal and is
// not read past its end.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

bool offlineMode() { return gOffline.load(std::memory_order_relaxed); }
void setOfflineMode(bool on) { gOffline.store(on, std::memory_order_relaxed); }

// An installed session takes precedence. Otherwise one shared session is built on the first call
// that needs it, so the proxy settings are read at that moment and later changes to them have no
// effect.
HttpSession& session() {
  if (HttpSession* installed = gSession.load()) return *installed;
  static CurlSession shared(ModelRegistry::proxyDictionary());
  return shared;
}

// Ownership stays with the caller, who has to pass null before destroying the session.
void setSession(HttpSession* s) { gSession.store(s); }

const AppLogger& logger() {
  static const AppLogger value{std::string(logCategories::downloadUtils)};
  return value;
}

// The first variable with a usable value wins. One that is set but blank doesn't end the search.
std::optional<std::string> hubAccessToken() {
  for (const char* name : {"HF_TOKEN", "HUGGING_FACE_HUB_TOKEN", "HUGGINGFACEHUB_API_TOKEN"}) {
    auto value = env(name);
    if (!value) continue;
    // The token becomes part of a header line, so line breaks are removed from its middle as well.
    // Trimming would only take them off the ends.
    std::erase_if(*value, [](char c) { return c == '\r' || c == '\n'; });
    auto token = quillory::text::trimmed(*value);
    if (!token.empty()) return token;
  }
  return std::nullopt;
}

// The token may travel only if both addresses parse, both use https and their origins are equal. A
// hub configured with plain http therefore never receives it.
bool mayCarryHubToken(std::string_view url) {
  const auto target = Url::parse(url);
  const auto hub = Url::parse(ModelRegistry::baseURL());
  return target && hub && target->scheme == "https" && hub->scheme == "https" && target->origin() == hub->origin();
}

// With no token, or an address outside the hub, the request stays as it is and goes out
// anonymously.
void authorize(HttpRequest& request) {
  const auto token = hubAccessToken();
  if (!token || !mayCarryHubToken(request.url)) return;
  request.setHeader("Authorization", "Bearer " + *token);
}

bool looksLikeHTML(std::string_view bytes) {
  // Cutting at 512 bytes can split a multi-byte character, so the prefix is made valid UTF-8
  // before the text functions see it.
  const auto prefix = quillory::text::sanitizedUtf8(bytes.substr(0, 512));
  const auto text = quillory::text::toLower(quillory::text::trimmed(prefix));
  return startsWith(text, "<!doctype html") || startsWith(text, "<html");
}

// The value is read as a number first and as a date second. Nothing is returned if the header is
// absent or fits neither form, and zero if the time has already passed.
std::optional<double> retryAfterInterval(const HttpResponse& response, std::chrono::system_clock::time_point now) {
  const auto value = response.header("Retry-After");
  if (!value) return std::nullopt;
  if (!value->empty()) {
    char* end = nullptr;
    const double seconds = std::strtod(value->c_str(), &end);
    // The number must fill the whole value: "120" gives 120, while "12x" goes on to the date test
    // and fails there. strtod skips leading blanks, so these are ruled out separately.
    if (end == value->c_str() + value->size() && !std::isspace(static_cast<unsigned char>((*value)[0]))) {
      return seconds > 0 ? seconds : 0.0;  // negative or not a number: no wait
    }
  }
  // An HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT".
  std::tm tm{};
  const char* rest = strptime(value->c_str(), "%a, %d %b %Y %H:%M:%S ", &tm);
  if (rest == nullptr) return std::nullopt;
  const std::string zone(rest);
  if (zone != "GMT" && zone != "UTC") return std::nullopt;
  // timegm reads the fields as UTC. mktime would take them as local time and shift the wait by the
  // zone's offset.
  const auto when = std::chrono::system_clock::from_time_t(timegm(&tm));
  const double seconds = std::chrono::duration<double>(when - now).count();
  return seconds > 0 ? seconds : 0.0;
}

namespace {

// The parameters of one item of a structured header ("api";r=0;t=55 gives r and t).
std::map<std::string, std::string> itemParameters(std::string_view item) {
  std::map<std::string, std::string> out;
  std::size_t start = item.find(';');
  while (start != std::string_view::npos) {
    const auto end = item.find(';', start + 1);
    const auto piece = quillory::text::trimmed(item.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
    const auto equals = piece.find('=');
    // A piece without an equals sign is dropped, and a name that occurs twice keeps its last
    // value.
    if (equals != std::string::npos) out[piece.substr(0, equals)] = piece.substr(equals + 1);
    start = end;
  }
  return out;
}

// Nothing but digits is accepted, so signs and fractions are refused. At most nine of them keep
// stod well within range, so it can't throw.
std::optional<double> wholeSeconds(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stod(text);
}

// Each comma-separated item of a header.
std::vector<std::string> headerItems(const std::string& value) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // The test includes the end position, so an empty value still gives one empty item.
  // throwRateLimited takes the first item without a check and relies on this.
  while (start <= value.size()) {
    const auto comma = value.find(',', start);
    items.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

}  // namespace

// On a 429 the RateLimit header comes before Retry-After, but only where it names an exhausted
// bucket. In all other cases the answer is that of retryAfterInterval.
std::optional<double> hubRequestedWait(const HttpResponse& response, std::chrono::system_clock::time_point now) {
  if (response.status == 429) {
    if (const auto header = response.header("RateLimit")) {
      std::optional<double> reset;
      for (const auto& item : headerItems(*header)) {
        const auto parameters = itemParameters(item);
        const auto remaining = parameters.find("r");
        const auto seconds = parameters.find("t");
        if (remaining == parameters.end() || seconds == parameters.end() || remaining->second != "0") continue;
        // If several buckets are empty the longest reset counts, as a request needs all of them.
        // The added second keeps the retry from landing just before the reset: r=0 with t=55 gives
        // 56.
        if (const auto t = wholeSeconds(seconds->second)) reset = std::max(reset.value_or(0), *t + 1);
      }
      if (reset) return reset;
    }
  }
  return retryAfterInterval(response, now);
}

void throwRateLimited(const HttpResponse& response, std::string_view what) {
  std::string message = "Rate limited while " + std::string(what) + " (HTTP " + std::to_string(response.status) + ")";
  if (const auto policy = response.header("RateLimit-Policy")) {
    const auto parameters = itemParameters(headerItems(*policy).front());
    const auto quota = parameters.find("q");
    const auto window = parameters.find("w");
    if (quota != parameters.end() && window != parameters.end()) {
      message += "; the hub allows " + quota->second + " requests per " + window->second + " s";
    }
  }
  const auto error = DownloadError::rateLimited(response.status, message);
  // The wait travels with the error inside a hint, which withDownloadRetryCore unpacks. Without a
  // known wait the bare error is thrown, and the ordinary back-off applies.
  if (const auto wait = hubRequestedWait(response)) {
    throw RetryPolicy::RetryAfterHint(std::make_exception_ptr(error), *wait);
  }
  throw error;
}

Sleeper& sleeper() {
  Sleeper* installed = gSleeper.load();
  return installed ? *installed : Sleeper::real();
}

void setSleeper(Sleeper* s) { gSleeper.store(s); }

// Attempts are numbered from 1, and the first that returns ends the loop. A failure is unwrapped,
// judged and then either passed on or followed by a wait.
void withDownloadRetryCore(std::string_view description, int maxAttempts, double minBackoff, const AppLogger& log,
                           const std::function<void(int)>& attempt, std::stop_token stop,
                           const WaitReporter& onRequestedWait) {
  for (int n = 1;; ++n) {
    std::exception_ptr error;
    try {
      attempt(n);
      return;
    } catch (...) {
      error = std::current_exception();
    }
    std::exception_ptr underlying = error;
    std::optional<double> requested;
    try {
      // The error is thrown again just to learn whether it is a hint. If not, `underlying` remains
      // the error as it was caught.
      std::rethrow_exception(error);
    } catch (const RetryPolicy::RetryAfterHint& hint) {
      underlying = hint.underlying();
      requested = hint.retryAfter();
    } catch (...) {
    }
    // The inner error is passed on, never the hint, so callers only meet the types they know.
    if (n >= maxAttempts || !RetryPolicy::isTransientNetworkError(underlying)) std::rethrow_exception(underlying);
    // A wait beyond the bound is not cut short, since trying earlier would only be refused again.
    // The download ends at once.
    if (requested && *requested > maxRequestedWaitSeconds) {
      char seconds[64];
      std::snprintf(seconds, sizeof seconds, "%.0f", *requested);
      log.warning("The hub asks to wait " + std::string(seconds) + "s before " + std::string(description) +
                  " is tried again; giving up.");
      std::rethrow_exception(underlying);
    }

    const double backoff = minBackoff * std::pow(2.0, n - 1);
    // The server's wait counts only if it is at least the back-off. With a base of 1, the third
    // failure backs off for 4 s, so a request for 2 s is overruled and not reported as the
    // server's.
    const bool byServer = requested && *requested >= backoff;
    const double delay = byServer ? *requested : backoff;
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.1f", delay);
    log.warning("Download attempt " + std::to_string(n) + " for " + std::string(description) +
                " failed: " + describe(underlying) + ". Retrying in " + seconds + "s" +
                (byServer ? " (server Retry-After)" : "") + ".");
    // Only waits set by the server are reported to the caller. Ordinary back-off appears in the
    // log alone.
    if (byServer && onRequestedWait) onRequestedWait(delay);
    sleeper().sleepFor(delay, stop);
  }
}

std::string fetchValidatedData(const HttpRequest& request, HttpSession& session, std::string_view description,
                               std::stop_token stop) {
  if (offlineMode()) throw DownloadError::networkDisabled("fetchFile(" + std::string(description) + ")");
  auto [body, response] = session.data(request, stop);
  const int status = response.status;
  // Both statuses can carry a wait, so they are handled before the general test, which would lose
  // it.
  if (status == 429 || status == 503) throwRateLimited(response, "fetching " + std::string(description));
  if (status < 200 || status > 299) {
    throw DownloadError::downloadFailed(std::string(description), std::make_exception_ptr(DomainError::httpStatus(status)));
  }
  if (const auto type = response.header("Content-Type")) {
    const auto lower = quillory::text::toLower(*type);
    if (lower.find("text/html") != std::string::npos) {
      throw DownloadError::invalidArtifact(std::string(description), "server returned Content-Type: " + lower);
    }
  }
  if (body.empty()) throw DownloadError::invalidArtifact(std::string(description), "empty file");
  // This catches error pages sent with status 200 and a harmless content type such as text/plain.
  if (looksLikeHTML(body)) {
    throw DownloadError::invalidArtifact(std::string(description), "response body begins with HTML markup");
  }
  // The body is a structured binding and not a plain local variable, so a bare return would copy
  // it.
  return std::move(body);
}

namespace {

HttpRequest hubRequest(std::string_view url, double timeout) {
  HttpRequest request;
  request.url = std::string(url);
  request.timeout = timeout;
  authorize(request);
  return request;
}

}  // namespace

std::string fetchFile(std::string_view url, std::string_view description, int maxAttempts, double minBackoff,
                      std::stop_token stop) {
  if (offlineMode()) throw DownloadError::networkDisabled("fetchFile(" + std::string(description) + ")");
  // The request is built once, so all attempts carry the token found at the start.
  const auto request = hubRequest(url, 1800);
  return withDownloadRetry<std::string>(
      description, maxAttempts, minBackoff, logger(),
      [&](int) { return fetchValidatedData(request, session(), description, stop); }, stop);
}

// One attempt with no check of status or content, which is left to the caller.
std::pair<std::string, HttpResponse> fetchWithAuth(std::string_view url, std::stop_token stop) {
  if (offlineMode()) throw DownloadError::networkDisabled("fetchWithAuth(" + std::string(url) + ")");
  auto request = hubRequest(url, 1800);
  // The body is held in memory, so its size is capped at 1 GiB.
  request.maxBodyBytes = 1LL << 30;
  return session().data(request, stop);
}

// Without a repository this is the folder above all of them, which is what clearAllCaches deletes.
fs::path defaultModelsDirectory(std::optional<Repo> repo) {
  auto folder = quillory::paths::dataHome() / "Sonwick" / "Models";
  if (repo) folder = pathInside(folder, folderName(*repo));
  return folder;
}

void clearCache(Repo repo, const fs::path& directory) {
  forgetIntactFolders();
  std::error_code ignored;
  // Clearing is best effort. The error code takes failures of the removal and the catch takes
  // those of building the path, so the caller learns of neither.
  try {
    fs::remove_all(pathInside(directory, folderName(repo)), ignored);
  } catch (...) {
  }
}

void clearAllCaches() {
  forgetIntactFolders();
  std::error_code ignored;
  fs::remove_all(defaultModelsDirectory(), ignored);
  fs::remove_all(quillory::paths::home() / ".cache" / "sonwick", ignored);
  logger().info("All model caches cleared");
}

}  // namespace sonwick::ModelHub
