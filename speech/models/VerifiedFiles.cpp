#include "speech/models/VerifiedFiles.h"

#include <algorithm>

#include "platform/files/AtomicFile.h"

namespace sonwick::ModelHub {

VerifiedFiles::VerifiedFiles(std::filesystem::path folder) : record_(std::move(folder) / std::string(verifiedRecordName)) {
  std::error_code ec;
  const auto text = quillory::files::readRegularFile(record_, ec);
  if (!text) return;
  std::size_t start = 0;
  while (start < text->size()) {
    auto end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    if (end > start) lines_.insert(text->substr(start, end - start));
    start = end + 1;
  }
}

bool VerifiedFiles::recorded(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / std::string(verifiedRecordName), ec));
}

std::string VerifiedFiles::line(const RemoteFile& file) {
  std::string hash = file.contentID ? file.contentID->hash : std::string();
  std::transform(hash.begin(), hash.end(), hash.begin(), [](unsigned char c) { return std::tolower(c); });
  return hash + " " + file.path;
}

bool VerifiedFiles::contains(const RemoteFile& file) const {
  if (!file.contentID || file.path.find('\n') != std::string::npos) return false;
  std::lock_guard lock(mutex_);
  return lines_.count(line(file)) > 0;
}

void VerifiedFiles::add(const RemoteFile& file) {
  if (!file.contentID || file.path.find('\n') != std::string::npos) return;
  {
    std::lock_guard lock(mutex_);
    if (!lines_.insert(line(file)).second) return;
  }
  save();
}

void VerifiedFiles::save() const {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const auto& entry : lines_) text += entry + "\n";
  try {
    quillory::files::writeAtomically(record_, text);
  } catch (const std::system_error&) {
  }
}

}  // namespace sonwick::ModelHub
