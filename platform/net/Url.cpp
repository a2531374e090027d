#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/net/CurlLibrary.h"

namespace quillory::net {
namespace {

struct UrlHandle {
  CURLU* handle = lib::curl_url();
  ~UrlHandle() { lib::curl_url_cleanup(handle); }
  std::optional<std::string> part(CURLUPart which, unsigned flags = 0) const {
    char* value = nullptr;
    if (lib::curl_url_get(handle, which, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
    std::string out(value);
    lib::curl_free(value);
    return out;
  }
};

std::optional<Url> fromHandle(const UrlHandle& h, std::string text) {
  Url url;
  url.text = std::move(text);
  auto scheme = h.part(CURLUPART_SCHEME);
  auto host = h.part(CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  url.scheme = *scheme;
  std::transform(url.scheme.begin(), url.scheme.end(), url.scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  url.host = *host;
  if (auto port = h.part(CURLUPART_PORT)) url.port = std::stoi(*port);
  url.path = h.part(CURLUPART_PATH).value_or("/");
  url.hasUserInfo = h.part(CURLUPART_USER).has_value() || h.part(CURLUPART_PASSWORD).has_value();
  return url;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
  UrlHandle h;
  const std::string s(text);
  if (!h.handle || lib::curl_url_set(h.handle, CURLUPART_URL, s.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  return fromHandle(h, s);
}

std::optional<Url> Url::resolve(std::string_view base, std::string_view reference) {
  UrlHandle h;
  const std::string b(base), r(reference);
  if (!h.handle || lib::curl_url_set(h.handle, CURLUPART_URL, b.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  if (lib::curl_url_set(h.handle, CURLUPART_URL, r.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;
  auto full = h.part(CURLUPART_URL);
  if (!full) return std::nullopt;
  return fromHandle(h, *full);
}

int Url::effectivePort() const {
  if (port) return *port;
  if (scheme == "https") return 443;
  if (scheme == "http") return 80;
  return 0;
}

std::string Url::origin() const {
  std::string host_ = host;
  std::transform(host_.begin(), host_.end(), host_.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme + "://" + host_ + ":" + std::to_string(effectivePort());
}

std::string redactedUrl(std::string_view text) {
  // The user information starts after "scheme:" and any number of slashes (libcurl accepts
  // one, two or three); without such a scheme it starts at the beginning. Whatever the scheme
  // looks like (a digit or '-' first is no valid scheme, but a proxy setting may still carry it),
  // the text before the '@' of its authority is hidden.
  size_t start = 0;
  const auto colon = text.find(':');
  if (colon != std::string_view::npos && colon > 0 && colon + 1 < text.size() && text[colon + 1] == '/' &&
      text.substr(0, colon).find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.") ==
          std::string_view::npos) {
    start = text.find_first_not_of('/', colon + 1);
    if (start == std::string_view::npos) return std::string(text);
  }
  // In an address the parser accepts, the authority ends at the path, query or fragment, and an
  // "@" after it belongs to them. Text the parser refuses has no sure end of its authority: a
  // password may hold a "/", so everything up to its last "@" is hidden.
  const auto end = Url::parse(text) ? text.find_first_of("/?#", start) : std::string_view::npos;
  const auto at = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start).rfind('@');
  if (at == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, start));
  out += "***@";
  out += text.substr(start + at + 1);
  return out;
}

std::string percentEncodeSegment(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace quillory::net
