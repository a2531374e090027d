/*
 * Runs GET requests on libcurl, one easy handle per hop, and walks redirects in its own loop.
 * CurlSession::stream sets up a handle and a Hop, and libcurl then calls onHeader, onBody and
 * onProgress on the calling thread, which pass data to the handler and record in the Hop why a
 * transfer ended. After each hop the loop reads that record to throw, follow a Location or return
 * the response. HttpSession::data sits on top and collects the body in memory.
 */
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/errors/DomainError.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpSession.h"
#include "platform/net/Url.h"

namespace quillory::net {
namespace {

// Typed long because curl_easy_setopt takes its numeric options as variadic long arguments; a
// plain int there would be undefined behaviour.
constexpr long kReceiveBufferBytes = 2L * 1024 * 1024;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // The size test comes first so that std::equal cannot read past the end of b. The unsigned char
  // parameters keep std::tolower defined for bytes above 127.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Text of whitespace alone gives an empty string; onHeader relies on this to recognise the bare
// line break that ends a response head.
std::string trimmed(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const auto end = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(begin, end - begin + 1));
}

void initialiseCurl() {
  static std::once_flag once;
  // If the call throws because the library cannot be loaded, the flag stays unset and the next
  // session tries again.
  std::call_once(once, [] { lib::curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long urlErrorCodeFor(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return urlErrorCode::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST: return urlErrorCode::cannotFindHost;
    case CURLE_COULDNT_RESOLVE_PROXY: return urlErrorCode::dnsLookupFailed;
    case CURLE_COULDNT_CONNECT: return urlErrorCode::cannotConnectToHost;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return urlErrorCode::networkConnectionLost;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
      return urlErrorCode::secureConnectionFailed;
    case CURLE_URL_MALFORMAT: return urlErrorCode::badURL;
    case CURLE_UNSUPPORTED_PROTOCOL: return urlErrorCode::unsupportedURL;
    case CURLE_TOO_MANY_REDIRECTS: return urlErrorCode::httpTooManyRedirects;
    // libcurl reports these two when a callback refuses to go on: a nonzero result from
    // onProgress, or a short count from onHeader or onBody. A stop request does not get this far,
    // since stream tests for it first.
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR:
      return urlErrorCode::cancelled;
    default: return urlErrorCode::unknown;
  }
}

// State of one hop of a transfer.
struct Hop {
  // Borrowed from the caller of stream, as the callbacks run only inside curl_easy_perform.
  StreamHandler* handler = nullptr;
  std::stop_token stop;
  HttpResponse response;
  bool headDone = false;
  bool redirecting = false;  // a 3xx with Location that the session follows: its body is dropped
  bool delivered = false;    // the head went to the handler
  // Tells a refusal by the handler from a stop request, which ends the transfer through the same
  // callback results but leaves this false.
  bool cancelledByHandler = false;
  bool followRedirects = true;
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto& hop = *static_cast<Hop*>(user);
  const std::string_view line(data, size * count);
  // libcurl passes one header line per call. A new status line discards the headers of an interim
  // response, so they do not mix with those of the next one. "HTTP/1.1 206 Partial Content" gives
  // 206 from the three characters after the first space; without a space the status is 0.
  if (line.rfind("HTTP/", 0) == 0) {  // a new response (also after 1xx)
    hop.response.headers.clear();
    hop.headDone = false;
    const auto space = line.find(' ');
    hop.response.status = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
    return line.size();
  }
  if (trimmed(line).empty()) {
    // The blank line after a 1xx head ends only an interim response, so nothing is handed on and
    // the next status line starts afresh.
    if (hop.response.status >= 100 && hop.response.status < 200) return line.size();
    hop.headDone = true;
    // Any 3xx counts when it has a Location, so a 304 without one goes to the handler as an
    // ordinary response. Once the redirect limit is reached, the 3xx itself is delivered too.
    const bool isRedirect = hop.response.status >= 300 && hop.response.status < 400 &&
                            hop.response.header("Location").has_value() && hop.followRedirects;
    hop.redirecting = isRedirect;
    if (!isRedirect) {
      hop.delivered = true;
      if (!hop.handler->onResponse(hop.response)) {
        hop.cancelledByHandler = true;
        // Any count other than the line's size makes libcurl abort with a write error.
        return 0;
      }
    }
    return line.size();
  }
  const auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    hop.response.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
  }
  return line.size();
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto& hop = *static_cast<Hop*>(user);
  const size_t n = size * count;
  // Claiming the whole chunk as consumed lets the transfer finish normally while the redirect's
  // body is dropped. Stop requests are still seen here through onProgress.
  if (hop.redirecting) return n;
  if (hop.stop.stop_requested()) return 0;
  if (!hop.handler->onData(std::string_view(data, n))) {
    hop.cancelledByHandler = true;
    return 0;
  }
  return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& hop = *static_cast<Hop*>(user);
  // libcurl calls this even while no data arrives, so a stop or a refusal by the handler also ends
  // a stalled transfer.
  if (hop.stop.stop_requested()) return 1;
  if (!hop.handler->onTick()) {
    hop.cancelledByHandler = true;
    return 1;
  }
  return 0;
}

std::optional<std::pair<std::string, int>> proxyFor(const std::optional<ProxySettings>& proxies,
                                                    std::string_view scheme) {
  if (!proxies) return std::nullopt;
  // stream has already rejected schemes other than http and https, so the second branch means
  // http.
  return scheme == "https" ? proxies->https : proxies->http;
}

}  // namespace

void HttpRequest::setHeader(std::string name, std::string value) {
  // Removing first clears every spelling of the name, so setting "authorization" replaces
  // "Authorization". The new entry goes to the end of the list.
  removeHeader(name);
  headers.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HttpRequest::header(std::string_view name) const {
  // The first match wins here, unlike in a response, where the last one does.
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

void HttpRequest::removeHeader(std::string_view name) {
  std::erase_if(headers, [&](const auto& h) { return equalsIgnoringCase(h.first, name); });
}

namespace {

std::optional<std::string> lastHeader(const std::vector<std::pair<std::string, std::string>>& headers,
                                      std::string_view name) {
  std::optional<std::string> found;
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) found = value;
  }
  return found;
}

}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const { return lastHeader(headers, name); }

std::optional<std::string> HttpResponse::headerAlongTheWay(std::string_view name) const {
  // Redirect headers are stored in hop order, so the last match comes from the latest redirect
  // that carried the name.
  if (auto found = header(name)) return found;
  return lastHeader(redirectHeaders, name);
}

std::int64_t HttpResponse::expectedContentLength() const {
  const auto value = header("Content-Length");
  if (!value || value->empty()) return -1;
  try {
    size_t used = 0;
    const long long n = std::stoll(*value, &used);
    // The whole value must be a number: "1024" gives 1024, while "1024, 1024" stops after 4 of 10
    // characters and gives -1. Text without digits or a number too large for long long throws in
    // stoll and ends as -1 as well.
    return used == value->size() && n >= 0 ? n : -1;
  } catch (...) {
    return -1;
  }
}

std::pair<std::string, HttpResponse> HttpSession::data(const HttpRequest& request, std::stop_token stop) {
  struct Collector final : StreamHandler {
    std::string body;
    std::int64_t limit = 0;
    bool tooLarge = false;
    bool onResponse(const HttpResponse&) override { return true; }
    bool onData(std::string_view chunk) override {
      // Checked before appending, so the body cannot grow past the limit but may reach it exactly:
      // with a limit of 10 and 6 bytes held, a chunk of 4 is kept and one of 5 is refused.
      if (static_cast<std::int64_t>(body.size() + chunk.size()) > limit) {
        tooLarge = true;
        return false;
      }
      body.append(chunk);
      return true;
    }
  } collector;
  collector.limit = request.maxBodyBytes;
  try {
    auto response = stream(request, collector, stop);
    return {std::move(collector.body), std::move(response)};
  } catch (const DomainError&) {
    // The collector's refusal leaves stream as a plain cancellation; the flag turns it into an
    // error that names the size. Other failures pass through unchanged.
    if (collector.tooLarge) {
      throw DomainError(errorDomain::url, -1103, "The response from " + redactedUrl(request.url) +
                                                     " exceeds the size allowed for it.");
    }
    throw;
  }
}

CurlSession::CurlSession(std::optional<ProxySettings> proxies, std::optional<std::string> certificateAuthorities)
    : proxies_(std::move(proxies)), certificateAuthorities_(std::move(certificateAuthorities)) {
  initialiseCurl();
}

HttpResponse CurlSession::stream(const HttpRequest& original, StreamHandler& handler, std::stop_token stop) {
  if (stop.stop_requested()) throw CancelledError();
  // Kept for the whole loop, because each hop's origin is compared with that of the original
  // request and not with the previous hop's.
  const auto first = Url::parse(original.url);
  if (!first) throw DomainError(errorDomain::url, urlErrorCode::badURL, "Invalid address: " + redactedUrl(original.url));

  // A copy, since the loop strips headers from it. Once Authorization is removed it stays removed,
  // even if a later redirect leads back to the first origin.
  HttpRequest request = original;
  std::string currentUrl = original.url;
  std::vector<std::pair<std::string, std::string>> redirectHeaders;
  for (int redirects = 0;; ++redirects) {
    const auto url = Url::parse(currentUrl);
    // Runs on each hop, so a redirect to another scheme fails here before a transfer starts.
    if (!url || (url->scheme != "http" && url->scheme != "https")) {
      throw DomainError(errorDomain::url, urlErrorCode::unsupportedURL, "Unsupported address: " + redactedUrl(currentUrl));
    }
    // Credentials stay with the origin they were meant for, and never travel in the clear.
    if (url->origin() != first->origin() || url->scheme != "https") request.removeHeader("Authorization");

    const auto cleanup = [](CURL* handle) { lib::curl_easy_cleanup(handle); };
    // A fresh handle per hop means that no option, cookie or open connection carries over from the
    // one before.
    std::unique_ptr<CURL, decltype(cleanup)> curl(lib::curl_easy_init(), cleanup);
    if (!curl) throw DomainError(errorDomain::url, urlErrorCode::unknown, "Could not start a transfer.");
    Hop hop;
    hop.handler = &handler;
    hop.stop = stop;
    // Hops 0 to 9 may redirect, so at most ten redirects are followed; the eleventh request's
    // answer is final even if it is a 3xx.
    hop.followRedirects = redirects < 10;
    hop.response.url = currentUrl;
    hop.response.redirectHeaders = redirectHeaders;

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
      // Header values with line breaks could smuggle further headers: refuse them.
      if (value.find_first_of("\r\n") != std::string::npos || name.find_first_of("\r\n:") != std::string::npos) {
        // The list has no owner until headerList is built below, so it must be freed by hand
        // before throwing.
        lib::curl_slist_free_all(headers);
        throw DomainError(errorDomain::url, urlErrorCode::badURL, "Refusing a header value with a line break.");
      }
      headers = lib::curl_slist_append(headers, (name + ": " + value).c_str());
    }
    const auto freeList = [](curl_slist* list) { lib::curl_slist_free_all(list); };
    // libcurl keeps only the pointer to this list, so it must live until curl_easy_perform has
    // returned. String options, by contrast, are copied, which is why proxyUrl may go out of scope
    // earlier.
    std::unique_ptr<curl_slist, decltype(freeList)> headerList(headers, freeList);

    CURL* h = curl.get();
    lib::curl_easy_setopt(h, CURLOPT_URL, currentUrl.c_str());
    lib::curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    lib::curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    // Left to libcurl, redirects would bypass the header and scheme checks at the top of the loop.
    lib::curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    lib::curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    lib::curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    lib::curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "identity");
    // The library's 16 KiB receive buffer makes a large download a stream of small reads and
    // callbacks; a larger one lets a loopback or fast link go at the speed of a plain copy. At
    // 512 KiB a loopback download still ran at 0.6x a bare socket read in 1 MiB pieces; 2 MiB
    // brings it to 0.8-0.9x.
    lib::curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    if (certificateAuthorities_) lib::curl_easy_setopt(h, CURLOPT_CAINFO, certificateAuthorities_->c_str());
    // The floor of 1 matters because libcurl reads 0 as its default connect timeout and as no
    // stall limit. The default of 1800 gives 120 seconds to connect and 1800 seconds below 1 byte
    // per second before failing; the total duration has no limit.
    const long timeout = std::max(1L, static_cast<long>(request.timeout));
    lib::curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, std::min(timeout, 120L));
    lib::curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib::curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeout);
    // Only the proxies the session was given; never the library's own environment lookup.
    if (const auto proxy = proxyFor(proxies_, url->scheme)) {
      const auto proxyUrl = "http://" + proxy->first + ":" + std::to_string(proxy->second);
      lib::curl_easy_setopt(h, CURLOPT_PROXY, proxyUrl.c_str());
    } else {
      lib::curl_easy_setopt(h, CURLOPT_PROXY, "");
    }
    lib::curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
    lib::curl_easy_setopt(h, CURLOPT_HEADERDATA, &hop);
    lib::curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    lib::curl_easy_setopt(h, CURLOPT_WRITEDATA, &hop);
    // Progress reporting is off by default, and onProgress would not be called without this.
    lib::curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    lib::curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    lib::curl_easy_setopt(h, CURLOPT_XFERINFODATA, &hop);

    const CURLcode result = lib::curl_easy_perform(h);
    // Tested before the result, because a stop shows up as an ordinary libcurl error. A stop that
    // arrives just as the transfer succeeds also counts as cancelled.
    if (stop.stop_requested()) throw CancelledError();
    if (result != CURLE_OK) {
      const long code = hop.cancelledByHandler ? urlErrorCode::cancelled : urlErrorCodeFor(result);
      throw DomainError(errorDomain::url, code, std::string(lib::curl_easy_strerror(result)));
    }
    if (hop.redirecting) {
      redirectHeaders.insert(redirectHeaders.end(), hop.response.headers.begin(), hop.response.headers.end());
      // Location may be relative, so it is resolved against the address of this hop rather than
      // the original one.
      const auto next = Url::resolve(currentUrl, *hop.response.header("Location"));
      if (!next) throw DomainError(errorDomain::url, urlErrorCode::badServerResponse, "Invalid redirect address.");
      currentUrl = next->text;
      continue;
    }
    if (!hop.delivered) {
      // A response without a head we could read.
      throw DomainError(errorDomain::url, urlErrorCode::badServerResponse, "The server sent no usable response.");
    }
    return hop.response;
  }
}

}  // namespace quillory::net
