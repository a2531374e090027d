/*
 * Gets the body of one URL through an HttpSession and hands it to a caller-chosen callback or
 * returns it as a string. In data mode the whole body is held in memory and passed to a
 * DataWriter; in file mode a FileSink streams it into a temporary file that a FileMover then puts
 * in place. Both modes look at the status before the callback runs, so an answer outside 200 to
 * 299 ends in an Error and the destination keeps what it had.
 */
#include "speech/models/AssetDownloader.h"

#include <fstream>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "speech/models/ModelHub.h"
#include "speech/models/Net.h"

namespace sonwick::AssetDownloader {
namespace {

class FileSink final : public StreamHandler {
 public:
  // Truncates what the path held. A failed open does not throw; it shows up as false from
  // onResponse.
  explicit FileSink(const fs::path& path) : out_(path, std::ios::binary | std::ios::trunc) {}
  bool onResponse(const HttpResponse&) override { return static_cast<bool>(out_); }
  bool onData(std::string_view chunk) override {
    out_.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    return static_cast<bool>(out_);
  }
  void close() { out_.close(); }

 private:
  std::ofstream out_;
};

// For bodies held in memory, where a bad status leaves nothing to clean up.
void checkStatus(const HttpResponse& response, const std::string& description) {
  if (response.status < 200 || response.status > 299) throw Error(description, response.status);
}

}  // namespace

// The base class is built first, so the message reads description before it is moved into the
// member.
Error::Error(std::string description, int statusCode)
    : std::runtime_error("Unexpected response (status " + std::to_string(statusCode) + ") while downloading " +
                         description),
      description_(std::move(description)),
      statusCode_(statusCode) {}

const DataWriter& defaultDataWriter() {
  static const DataWriter writer = [](const std::string& bytes, const fs::path& destination) {
    quillory::files::writeAtomically(destination, bytes,
                                     fs::perms::owner_read | fs::perms::owner_write);
  };
  return writer;
}

const FileMover& defaultFileMover() {
  static const FileMover mover = [](const fs::path& temporary, const fs::path& destination) {
    // symlink_status looks at the link itself, so a link with no target is removed too. The copy
    // below would fail if the destination still existed.
    if (fs::exists(fs::symlink_status(destination))) fs::remove(destination);
    try {
      fs::rename(temporary, destination);
    } catch (const fs::filesystem_error& e) {
      // A rename cannot cross file systems, so that one case falls back to copy and delete; other
      // errors go to the caller.
      if (e.code() != std::errc::cross_device_link) throw;
      fs::copy_file(temporary, destination);
      fs::remove(temporary);
    }
  };
  return mover;
}

fs::path ensure(const Descriptor& d, HttpSession& session, const AppLogger& logger, std::stop_token stop) {
  std::error_code ec;
  // With ec, a failed lookup counts as absent and the download goes ahead.
  if (d.skipIfExists && fs::exists(d.destinationURL, ec)) return d.destinationURL;
  ModelHub::createFolders(d.destinationURL.parent_path());
  logger.info("Downloading " + d.description + "…");
  HttpRequest request;
  request.url = d.remoteURL;
  if (const auto* writer = std::get_if<DataWriter>(&d.transferMode.callback)) {
    auto [bytes, response] = session.data(request, stop);
    checkStatus(response, d.description);
    (*writer)(bytes, d.destinationURL);
  } else {
    const auto temporary = quillory::files::PrivateTempDir::shared().createFile(".download");
    FileSink sink(temporary);
    HttpResponse response;
    try {
      response = session.stream(request, sink, stop);
    } catch (...) {
      // A separate error code keeps a failed cleanup from replacing the exception being rethrown.
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw;
    }
    // Flushes buffered bytes before the mover renames or copies the file by path.
    sink.close();
    // The sink accepts the body of an error answer as well, so the temporary file has to go before
    // the throw.
    if (response.status < 200 || response.status > 299) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw Error(d.description, response.status);
    }
    std::get<FileMover>(d.transferMode.callback)(temporary, d.destinationURL);
  }
  logger.info("Cached " + d.description + " at " + d.destinationURL.string());
  return d.destinationURL;
}

std::string fetchData(const std::string& url, const std::string& description, HttpSession& session,
                      const AppLogger& logger, std::stop_token stop) {
  logger.debug("Fetching " + description + " from " + redactedUrl(url));
  HttpRequest request;
  request.url = url;
  auto [bytes, response] = session.data(request, stop);
  checkStatus(response, description);
  // A structured binding is not moved implicitly on return; without std::move the body would be
  // copied.
  return std::move(bytes);
}

}  // namespace sonwick::AssetDownloader
