#pragma once
// Fetches one named file from a fixed address to a fixed local path, for engines whose extra
// files do not come through a repository download. No resume, retry or content check.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <variant>

#include "speech/models/Net.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick::AssetDownloader {

namespace fs = std::filesystem;

class Error : public std::runtime_error {
 public:
  Error(std::string description, int statusCode);
  const std::string& description() const { return description_; }
  int statusCode() const { return statusCode_; }  // -1 when the response was not HTTP

 private:
  std::string description_;
  int statusCode_;
};

using DataWriter = std::function<void(const std::string& bytes, const fs::path& destination)>;
using FileMover = std::function<void(const fs::path& temporary, const fs::path& destination)>;

struct TransferMode {
  std::variant<DataWriter, FileMover> callback;  // data: body in memory; file: body in a temporary file
  static TransferMode data(DataWriter writer) { return {std::move(writer)}; }
  static TransferMode file(FileMover mover) { return {std::move(mover)}; }
};

struct Descriptor {
  std::string description;
  std::string remoteURL;
  fs::path destinationURL;
  bool skipIfExists = false;
  TransferMode transferMode;
};

const DataWriter& defaultDataWriter();  // writes the bytes atomically
const FileMover& defaultFileMover();    // replaces the destination with the temporary file

fs::path ensure(const Descriptor& descriptor, HttpSession& session, const AppLogger& logger, std::stop_token stop = {});
std::string fetchData(const std::string& url, const std::string& description, HttpSession& session,
                      const AppLogger& logger, std::stop_token stop = {});

}  // namespace sonwick::AssetDownloader
