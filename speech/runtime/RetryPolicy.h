#pragma once
// Classifies failures of downloads and loads: may it be retried, and was it a cancellation?
#include <exception>
#include <string>

namespace sonwick {

namespace RetryPolicy {

// A rate-limited answer together with the wait the server asked for in "Retry-After".
class RetryAfterHint : public std::exception {
 public:
  RetryAfterHint(std::exception_ptr underlying, double retryAfter);
  const std::exception_ptr& underlying() const { return underlying_; }
  double retryAfter() const { return retryAfter_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::exception_ptr underlying_;
  double retryAfter_;
  std::string text_;
};

// Network loss, timeouts, rate limiting, server errors 500-599, invalid artifacts and stalls.
// A RetryAfterHint is not looked into.
bool isTransientNetworkError(const std::exception_ptr& error);

// A stop request, a cancelled transfer or a user cancellation, also when found along the chain
// of underlying errors.
bool isCancellation(const std::exception_ptr& error);

}  // namespace RetryPolicy

}  // namespace sonwick
