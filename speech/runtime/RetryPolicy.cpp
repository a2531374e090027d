/*
 * Classifies a stored exception by rethrowing it and letting the catch clauses pick its type.
 * isTransientNetworkError looks at the error itself and goes one level deeper only for
 * downloadFailed, to read an HTTP status. isCancellation walks the whole chain, but only
 * DomainError links lead it further; other types end the walk.
 */
#include "speech/runtime/RetryPolicy.h"

#include <unordered_set>

#include "speech/runtime/DownloadError.h"
#include "speech/runtime/Errors.h"

namespace sonwick::RetryPolicy {

// text_ can read underlying_ because members are initialised in the order of their declaration,
// where underlying_ comes first.
RetryAfterHint::RetryAfterHint(std::exception_ptr underlying, double retryAfter)
    : underlying_(std::move(underlying)), retryAfter_(retryAfter), text_(describe(underlying_)) {}

bool isTransientNetworkError(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const DomainError& e) {
    if (e.domain() != errorDomain::url) return false;
    switch (e.code()) {
      case urlErrorCode::timedOut:
      case urlErrorCode::cannotFindHost:
      case urlErrorCode::cannotConnectToHost:
      case urlErrorCode::networkConnectionLost:
      case urlErrorCode::dnsLookupFailed:
      case urlErrorCode::resourceUnavailable:
      case urlErrorCode::notConnectedToInternet:
      case urlErrorCode::secureConnectionFailed:
        return true;
      default:
        return false;
    }
  } catch (const DownloadError& e) {
    switch (e.kind()) {
      case DownloadError::Kind::rateLimited:
      case DownloadError::Kind::invalidArtifact:
      case DownloadError::Kind::stalled:
        return true;
      case DownloadError::Kind::downloadFailed:
        // A nested try, since the cause needs its own dispatch by type. HTTP 503 is retried and
        // 404 is not; a missing cause or another type falls through to false.
        try {
          if (e.underlying()) std::rethrow_exception(e.underlying());
        } catch (const DomainError& inner) {
          return inner.domain() == errorDomain::http && inner.code() >= 500 && inner.code() <= 599;
        } catch (...) {
        }
        return false;
      default:
        return false;
    }
  } catch (...) {
    return false;
  }
}

bool isCancellation(const std::exception_ptr& error) {
  if (!error) return false;
  std::unordered_set<const void*> visited;
  std::exception_ptr current = error;
  while (current) {
    try {
      std::rethrow_exception(current);
    } catch (const CancelledError&) {
      return true;
    } catch (const DomainError& e) {
      // An error met a second time means the chain loops, so the walk stops there instead of
      // running forever.
      if (!visited.insert(&e).second) return false;
      if (e.domain() == errorDomain::url && e.code() == urlErrorCode::cancelled) return true;
      if (e.domain() == errorDomain::system && e.code() == systemErrorCode::userCancelled) return true;
      current = e.underlying();
      continue;
    } catch (...) {
      return false;
    }
  }
  return false;
}

}  // namespace sonwick::RetryPolicy
