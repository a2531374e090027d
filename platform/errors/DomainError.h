#pragma once
// Error values with a domain and a numeric code, shared by the platform layer and the libraries.
//
// `DomainError` is an error with a domain, a numeric code, an optional file path and an optional
// underlying error; the network layer, the HTTP status checks and the file checks raise it, and
// the retry classifiers look at domain and code. `CancelledError` is thrown when a caller's stop
// token asked the work to end.
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillory {

namespace errorDomain {
inline constexpr std::string_view url = "URL";        // transfer failures, codes in urlErrorCode
inline constexpr std::string_view http = "HTTP";      // HTTP status, the code is the status
inline constexpr std::string_view system = "System";  // file and user errors, codes in systemErrorCode
}  // namespace errorDomain

namespace urlErrorCode {
inline constexpr long cancelled = -999;
inline constexpr long badURL = -1000;
inline constexpr long timedOut = -1001;
inline constexpr long unsupportedURL = -1002;
inline constexpr long cannotFindHost = -1003;
inline constexpr long cannotConnectToHost = -1004;
inline constexpr long networkConnectionLost = -1005;
inline constexpr long dnsLookupFailed = -1006;
inline constexpr long httpTooManyRedirects = -1007;
inline constexpr long resourceUnavailable = -1008;
inline constexpr long notConnectedToInternet = -1009;
inline constexpr long badServerResponse = -1011;
inline constexpr long unknown = -1;
inline constexpr long secureConnectionFailed = -1200;
}  // namespace urlErrorCode

namespace systemErrorCode {
inline constexpr long fileNoSuchFile = 4;
inline constexpr long fileReadCorruptFile = 259;
inline constexpr long fileReadNoSuchFile = 260;
inline constexpr long userCancelled = 3072;
}  // namespace systemErrorCode

class DomainError : public std::runtime_error {
 public:
  DomainError(std::string_view domain, long code, std::string description, std::string filePath = {},
              std::exception_ptr underlying = nullptr)
      : std::runtime_error(std::move(description)),
        domain_(domain),
        code_(code),
        filePath_(std::move(filePath)),
        underlying_(std::move(underlying)) {}

  const std::string& domain() const { return domain_; }
  long code() const { return code_; }
  const std::string& filePath() const { return filePath_; }
  const std::exception_ptr& underlying() const { return underlying_; }

  // The error of a finished HTTP exchange whose status was not accepted.
  static DomainError httpStatus(long status) {
    return DomainError(errorDomain::http, status, "HTTP error " + std::to_string(status));
  }

 private:
  std::string domain_;
  long code_;
  std::string filePath_;
  std::exception_ptr underlying_;
};

class CancelledError : public std::runtime_error {
 public:
  CancelledError() : std::runtime_error("The operation was cancelled.") {}
};

// The user-readable text of any error.
std::string describe(const std::exception_ptr& error);

}  // namespace quillory
