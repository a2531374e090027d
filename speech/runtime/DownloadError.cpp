/*
 * Builds the values thrown or stored when a model download fails. Each factory starts from the
 * private constructor, which sets just the kind, then fills the fields that kind needs and
 * composes `description_` from them. The text has to be ready at that point because `what()` is
 * noexcept and only hands out a pointer into it. `path_` and `text_` are shared between kinds, and
 * the header's accessors give them a name per kind; a field that a kind does not set keeps its
 * default, such as status code 0.
 */
#include "speech/runtime/DownloadError.h"

#include <cmath>
#include <cstdint>

#include "speech/runtime/Errors.h"

namespace sonwick {

// `message()` gives back the bare text, while `what()` adds the prefix. The description reads
// `e.text_`, not the parameter, which has been moved from by then; the other factories keep the
// same order.
DownloadError DownloadError::rateLimited(int statusCode, std::string message) {
  DownloadError e(Kind::rateLimited);
  e.statusCode_ = statusCode;
  e.text_ = std::move(message);
  e.description_ = "Hugging Face rate limit encountered: " + e.text_;
  return e;
}

// The cause is turned into text now, and the exception pointer is kept as well, so a caller can
// still rethrow it and tell its type.
DownloadError DownloadError::downloadFailed(std::string path, std::exception_ptr underlying) {
  DownloadError e(Kind::downloadFailed);
  e.path_ = std::move(path);
  e.underlying_ = std::move(underlying);
  e.description_ = "Failed to download " + e.path_ + ": " + describe(e.underlying_);
  return e;
}

DownloadError DownloadError::modelNotFound(std::string path) {
  DownloadError e(Kind::modelNotFound);
  e.path_ = std::move(path);
  e.description_ = "Model file not found: " + e.path_;
  return e;
}

// The snippet enters the message whole; the caller decides how much of the page to pass.
DownloadError DownloadError::htmlErrorResponse(std::string path, std::string snippet) {
  DownloadError e(Kind::htmlErrorResponse);
  e.path_ = std::move(path);
  e.text_ = std::move(snippet);
  e.description_ = "HuggingFace returned HTML instead of JSON for " + e.path_ +
                   " (rate limit or server issue): " + e.text_;
  return e;
}

DownloadError DownloadError::invalidArtifact(std::string path, std::string reason) {
  DownloadError e(Kind::invalidArtifact);
  e.path_ = std::move(path);
  e.text_ = std::move(reason);
  e.description_ = "Downloaded artifact for " + e.path_ + " is invalid (" + e.text_ + "); refusing to cache it.";
  return e;
}

// The two hashes are not kept apart: `reason()` returns them as one phrase, "expected X, got Y".
DownloadError DownloadError::contentMismatch(std::string path, std::string expected, std::string actual) {
  DownloadError e(Kind::contentMismatch);
  e.path_ = std::move(path);
  e.text_ = "expected " + expected + ", got " + actual;
  e.description_ = "The download of " + e.path_ + " does not match the hash the hub published for it (" + e.text_ +
                   "); the file was not kept.";
  return e;
}

DownloadError DownloadError::stalled(std::string path, double window) {
  DownloadError e(Kind::stalled);
  e.path_ = std::move(path);
  e.window_ = window;
  // Whole seconds, the fraction dropped; values outside the 64-bit range print as their bound.
  std::int64_t whole = 0;
  // Converting a double beyond the 64-bit range is undefined, so the limits are tested first, a
  // little inside 2^63 (about 9.22e18). NaN and the infinities skip the conversion and print as 0;
  // 120.9 prints as 120. `window()` still returns the exact value.
  if (std::isfinite(window)) {
    if (window >= 9.2e18) whole = INT64_MAX;
    else if (window <= -9.2e18) whole = INT64_MIN;
    else whole = static_cast<std::int64_t>(window);
  }
  e.description_ = "Download of " + e.path_ + " stalled (no meaningful progress for " + std::to_string(whole) +
                   "s); cancelled for retry.";
  return e;
}

DownloadError DownloadError::networkDisabled(std::string operation) {
  DownloadError e(Kind::networkDisabled);
  e.text_ = std::move(operation);
  e.description_ = "Sonwick offline mode: " + e.text_ + " blocked";
  return e;
}

// The repository goes into `path_`, where `repo()` finds it. Names are joined in the order given:
// "a" and "b" become "a, b", and an empty list leaves nothing after the colon.
DownloadError DownloadError::modelMissing(std::string repo, std::vector<std::string> missing) {
  DownloadError e(Kind::modelMissing);
  e.path_ = std::move(repo);
  e.missing_ = std::move(missing);
  std::string joined;
  for (size_t i = 0; i < e.missing_.size(); ++i) {
    if (i > 0) joined += ", ";
    joined += e.missing_[i];
  }
  e.description_ = "Sonwick offline mode: required models missing for " + e.path_ + ": " + joined;
  return e;
}

DownloadError DownloadError::invalidResponse() {
  DownloadError e(Kind::invalidResponse);
  e.description_ = "Received an invalid response from Hugging Face.";
  return e;
}

// Here the message is the whole description, with no prefix, so it must make sense to a user by
// itself.
DownloadError DownloadError::hubRefused(int statusCode, std::string message) {
  DownloadError e(Kind::hubRefused);
  e.statusCode_ = statusCode;
  e.text_ = std::move(message);
  e.description_ = e.text_;
  return e;
}

}  // namespace sonwick
