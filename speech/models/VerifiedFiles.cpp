/*
 * Holds a set of record lines in memory and mirrors it to one file: the constructor loads it, and
 * `add` and `forget` change the set, then have `save` rewrite the whole file. `save` takes the
 * mutex itself, so both must release it before they call. `changedFiles` splits the lines again
 * and rehashes the files they name; the paths it returns are in the form `forget` takes.
 */
#include "speech/models/VerifiedFiles.h"

#include <algorithm>

#include "platform/files/AtomicFile.h"
#include "speech/models/ContentDigest.h"

namespace sonwick::ModelHub {

VerifiedFiles::VerifiedFiles(std::filesystem::path folder) : record_(std::move(folder) / std::string(verifiedRecordName)) {
  std::error_code ec;
  // Without a readable record the set stays empty, so `contains` answers false until files are
  // added.
  const auto text = quillory::files::readRegularFile(record_, ec);
  if (!text) return;
  std::size_t start = 0;
  while (start < text->size()) {
    auto end = text->find('\n', start);
    // A last line without its newline still counts; blank lines are dropped.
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
  // Lower case makes one hash give one line however it was spelled.
  std::transform(hash.begin(), hash.end(), hash.begin(), [](unsigned char c) { return std::tolower(c); });
  return hash + " " + file.path;
}

bool VerifiedFiles::contains(const RemoteFile& file) const {
  // A newline in the path would split its entry in two when the record is next loaded.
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
  // Held through the write too, so that an older snapshot cannot land on top of a newer one.
  std::lock_guard lock(mutex_);
  std::string text;
  for (const auto& entry : lines_) text += entry + "\n";
  try {
    quillory::files::writeAtomically(record_, text);
  } catch (const std::system_error&) {
  }
}

std::vector<std::string> VerifiedFiles::changedFiles(
    const std::function<std::filesystem::path(const std::string&)>& onDisk) const {
  std::vector<std::string> lines;
  {
    // Works on a copy, so that `contains` and `add` need not wait while files are hashed.
    std::lock_guard lock(mutex_);
    lines.assign(lines_.begin(), lines_.end());
  }
  std::vector<std::string> changed;
  for (const auto& entry : lines) {
    // The first space ends the hash, so the path may hold spaces itself.
    const auto space = entry.find(' ');
    if (space == std::string::npos) continue;
    const std::string hash = entry.substr(0, space);
    const std::string path = entry.substr(space + 1);
    // The hub publishes SHA-256 for large files and the git blob SHA-1 for the others.
    const auto kind = hash.size() == 64   ? RemoteFile::ContentID::Kind::lfsSHA256
                      : hash.size() == 40 ? RemoteFile::ContentID::Kind::gitBlobSHA1
                                          : std::optional<RemoteFile::ContentID::Kind>();
    if (!kind) continue;
    std::filesystem::path file;
    try {
      file = onDisk(path);
    } catch (const std::exception&) {
      continue;
    }
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file, ec);
    if (!std::filesystem::exists(status)) continue;
    // Anything but a regular file, a symbolic link included, gets size 0 here and is listed as
    // changed below.
    const auto size = std::filesystem::is_regular_file(status) ? std::filesystem::file_size(file, ec) : 0;
    auto digest = ContentDigest::forFile(RemoteFile::ContentID{*kind, hash}, static_cast<std::int64_t>(size));
    if (!digest) continue;
    // `ec` is tested first: when `file_size` failed, `size` is no real length.
    if (ec || !std::filesystem::is_regular_file(status) ||
        !digest->updateFromFile(file, static_cast<std::int64_t>(size)) || digest->finish() != digest->expected()) {
      changed.push_back(path);
    }
  }
  return changed;
}

void VerifiedFiles::forget(const std::vector<std::string>& paths) {
  {
    std::lock_guard lock(mutex_);
    for (auto it = lines_.begin(); it != lines_.end();) {
      const auto space = it->find(' ');
      const bool named = space != std::string::npos &&
                         std::find(paths.begin(), paths.end(), it->substr(space + 1)) != paths.end();
      it = named ? lines_.erase(it) : std::next(it);
    }
  }
  save();
}

}  // namespace sonwick::ModelHub
