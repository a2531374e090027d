/*
 * Pins down which failures count as transient, which count as cancellations and how DownloadError
 * words its messages. The first test runs a table of prepared errors through
 * isTransientNetworkError, the second builds nested DomainErrors by hand for isCancellation, and
 * the last compares whole message strings, so a change of wording has to be made here too.
 */
#include "speech/runtime/RetryPolicy.h"

#include <gtest/gtest.h>

#include "speech/runtime/DownloadError.h"
#include "speech/runtime/Errors.h"

namespace sonwick {
namespace {

// Stores the error under its static type E, which is what the catch clauses of the policy match
// on.
template <class E>
std::exception_ptr ptr(E e) {
  return std::make_exception_ptr(std::move(e));
}

std::exception_ptr url(long code) { return ptr(DomainError(errorDomain::url, code, "url")); }

TEST(RetryPolicyTest, TransientErrors) {
  const auto http = [](long status) { return DomainError::httpStatus(status); };
  struct Case {
    // Printed when a row fails, as the loop goes on through the remaining rows. The HTTP rows
    // differ in one respect each: 503 is in the range 500 to 599, 404 is outside it, and 503 under
    // the domain "HTTPS" shows that the code alone is not enough.
    const char* name;
    std::exception_ptr error;
    bool transient;
  } cases[] = {
      {"timed out", url(urlErrorCode::timedOut), true},
      {"connection lost", url(urlErrorCode::networkConnectionLost), true},
      {"secure connection", url(urlErrorCode::secureConnectionFailed), true},
      {"cancelled transfer", url(urlErrorCode::cancelled), false},
      {"bad server response", url(urlErrorCode::badServerResponse), false},
      {"rate limited", ptr(DownloadError::rateLimited(429, "m")), true},
      {"http 503", ptr(DownloadError::downloadFailed("p", ptr(http(503)))), true},
      {"http 404", ptr(DownloadError::downloadFailed("p", ptr(http(404)))), false},
      {"other domain 503", ptr(DownloadError::downloadFailed("p", ptr(DomainError("HTTPS", 503, "x")))), false},
      {"invalid artifact", ptr(DownloadError::invalidArtifact("p", "r")), true},
      {"stalled", ptr(DownloadError::stalled("p", 1)), true},
      {"offline", ptr(DownloadError::networkDisabled("x")), false},
      {"not found", ptr(DownloadError::modelNotFound("x")), false},
      {"html", ptr(DownloadError::htmlErrorResponse("x", "y")), false},
      {"missing", ptr(DownloadError::modelMissing("x", {})), false},
      {"invalid response", ptr(DownloadError::invalidResponse()), false},
      {"hint", ptr(RetryPolicy::RetryAfterHint(ptr(DownloadError::rateLimited(429, "m")), 3)), false},
      {"other", ptr(std::runtime_error("x")), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RetryPolicy::isTransientNetworkError(c.error), c.transient) << c.name;
  }
}

TEST(RetryPolicyTest, CancellationAlongTheUnderlyingChain) {
  EXPECT_TRUE(RetryPolicy::isCancellation(ptr(CancelledError())));
  EXPECT_TRUE(RetryPolicy::isCancellation(url(urlErrorCode::cancelled)));
  EXPECT_FALSE(RetryPolicy::isCancellation(url(urlErrorCode::timedOut)));
  const auto userCancelled = ptr(DomainError(errorDomain::system, systemErrorCode::userCancelled, "c"));
  const auto middle = ptr(DomainError("Other", 1, "m", {}, userCancelled));
  // Three links deep: Outer leads to Other, which leads to the user cancellation. The outer two
  // have neither a matching domain nor a matching code, so the true result can only come from the
  // last.
  EXPECT_TRUE(RetryPolicy::isCancellation(ptr(DomainError("Outer", 2, "o", {}, middle))));
  // The walk reaches a timeout, which is a url error but not the cancelled one.
  EXPECT_FALSE(RetryPolicy::isCancellation(ptr(DomainError("Outer", 2, "o", {}, url(urlErrorCode::timedOut)))));
  EXPECT_FALSE(RetryPolicy::isCancellation(ptr(std::runtime_error("x"))));
}

TEST(DownloadErrorTest, Messages) {
  EXPECT_STREQ(DownloadError::stalled("a.bin", 120.0).what(),
               "Download of a.bin stalled (no meaningful progress for 120s); cancelled for retry.");
  // The seconds are cut to a whole number, not rounded: 90.7 prints as 90.
  EXPECT_STREQ(DownloadError::stalled("a.bin", 90.7).what(),
               "Download of a.bin stalled (no meaningful progress for 90s); cancelled for retry.");
  // With no models to list, the message ends right after the colon and its space.
  EXPECT_STREQ(DownloadError::modelMissing("r", {}).what(), "Sonwick offline mode: required models missing for r: ");
  EXPECT_STREQ(DownloadError::modelMissing("r", {"x", "y"}).what(),
               "Sonwick offline mode: required models missing for r: x, y");
  EXPECT_STREQ(DownloadError::invalidArtifact("p", "empty file").what(),
               "Downloaded artifact for p is invalid (empty file); refusing to cache it.");
  EXPECT_STREQ(DownloadError::downloadFailed("f", ptr(DomainError::httpStatus(404))).what(),
               "Failed to download f: HTTP error 404");
  EXPECT_STREQ(DownloadError::networkDisabled("listTree(/x)").what(), "Sonwick offline mode: listTree(/x) blocked");
}

}  // namespace
}  // namespace sonwick
