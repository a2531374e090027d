#pragma once
// HTTP for the libraries: one GET at a time, either whole into memory or streamed through a
// handler, on libcurl.
//
// Redirects are followed by the session itself so that the "Authorization" header is dropped
// on any hop that leaves the origin of the original request or is not https. Transfer failures
// are thrown as DomainError of the URL domain; a stop request ends the transfer with
// CancelledError.
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/errors/DomainError.h"

namespace quillory::net {

struct HttpRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  double timeout = 1800;  // seconds without any data before the transfer fails
  std::int64_t maxBodyBytes = 256LL << 20;  // whole-body fetches only

  void setHeader(std::string name, std::string value);
  std::optional<std::string> header(std::string_view name) const;
  void removeHeader(std::string_view name);
};

struct HttpResponse {
  int status = 0;
  std::string url;  // the address that answered (after redirects)
  std::vector<std::pair<std::string, std::string>> headers;
  // The headers of the redirects followed on the way, in order.
  std::vector<std::pair<std::string, std::string>> redirectHeaders;

  // Header names compare without regard to case; the last occurrence wins.
  std::optional<std::string> header(std::string_view name) const;
  // The header of this response, else the last redirect on the way that carried it.
  std::optional<std::string> headerAlongTheWay(std::string_view name) const;
  // The announced body length, -1 when unknown.
  std::int64_t expectedContentLength() const;
};

class StreamHandler {
 public:
  virtual ~StreamHandler() = default;
  // The final response head (redirects are not shown). Return false to cancel.
  virtual bool onResponse(const HttpResponse& response) = 0;
  // One body chunk. Return false to cancel.
  virtual bool onData(std::string_view chunk) = 0;
  // Called regularly while the transfer runs (at least about once per second). Return false to
  // cancel.
  virtual bool onTick() { return true; }
};

struct ProxySettings {
  std::optional<std::pair<std::string, int>> https;  // proxy for https addresses
  std::optional<std::pair<std::string, int>> http;   // proxy for http addresses
  bool operator==(const ProxySettings&) const = default;
};

class HttpSession {
 public:
  virtual ~HttpSession() = default;

  // Streams the body of the final response into `handler`; returns that response whatever its
  // status. A cancel by the handler throws DomainError(URL, cancelled).
  virtual HttpResponse stream(const HttpRequest& request, StreamHandler& handler, std::stop_token stop) = 0;

  // The whole body and the response. A body above `request.maxBodyBytes` fails the request.
  std::pair<std::string, HttpResponse> data(const HttpRequest& request, std::stop_token stop);
};

class CurlSession final : public HttpSession {
 public:
  // `certificateAuthorities`: a PEM file of the authorities to trust instead of the system's (a
  // private test authority); none: the system's.
  explicit CurlSession(std::optional<ProxySettings> proxies = std::nullopt,
                       std::optional<std::string> certificateAuthorities = std::nullopt);
  HttpResponse stream(const HttpRequest& request, StreamHandler& handler, std::stop_token stop) override;
  const std::optional<ProxySettings>& proxies() const { return proxies_; }

 private:
  std::optional<ProxySettings> proxies_;
  std::optional<std::string> certificateAuthorities_;
};

}  // namespace quillory::net
