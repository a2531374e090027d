#pragma once
// The errors of the model download layer, each with its user-readable message.
#include <exception>
#include <string>
#include <vector>

namespace sonwick {

class DownloadError : public std::exception {
 public:
  enum class Kind {
    rateLimited,
    downloadFailed,
    modelNotFound,
    htmlErrorResponse,
    invalidArtifact,
    stalled,
    networkDisabled,
    modelMissing,
    invalidResponse,
    hubRefused,  // the hub refused the repository, revision or folder (gated, private, not found)
    contentMismatch,  // the bytes do not hash to what the hub published for the file
  };

  static DownloadError rateLimited(int statusCode, std::string message);
  static DownloadError downloadFailed(std::string path, std::exception_ptr underlying);
  static DownloadError modelNotFound(std::string path);
  static DownloadError htmlErrorResponse(std::string path, std::string snippet);
  static DownloadError invalidArtifact(std::string path, std::string reason);
  static DownloadError stalled(std::string path, double window);
  static DownloadError networkDisabled(std::string operation);
  static DownloadError modelMissing(std::string repo, std::vector<std::string> missing);
  static DownloadError invalidResponse();
  static DownloadError hubRefused(int statusCode, std::string message);
  static DownloadError contentMismatch(std::string path, std::string expected, std::string actual);

  Kind kind() const { return kind_; }
  int statusCode() const { return statusCode_; }
  const std::string& message() const { return text_; }    // rateLimited, hubRefused
  const std::string& path() const { return path_; }
  const std::string& snippet() const { return text_; }    // htmlErrorResponse
  const std::string& reason() const { return text_; }     // invalidArtifact, contentMismatch
  const std::string& operation() const { return text_; }  // networkDisabled
  const std::string& repo() const { return path_; }       // modelMissing
  const std::vector<std::string>& missing() const { return missing_; }
  double window() const { return window_; }
  const std::exception_ptr& underlying() const { return underlying_; }

  const std::string& errorDescription() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  explicit DownloadError(Kind kind) : kind_(kind) {}
  Kind kind_;
  int statusCode_ = 0;
  std::string path_;
  std::string text_;
  std::vector<std::string> missing_;
  double window_ = 0;
  std::exception_ptr underlying_;
  std::string description_;
};

}  // namespace sonwick
