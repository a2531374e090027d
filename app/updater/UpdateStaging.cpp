#include "app/updater/UpdateStaging.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>
#include <memory>
#include <system_error>

#include "app/i18n/Localized.h"
#include "app/updater/ArchiveTree.h"
#include "app/updater/UpdateError.h"
#include "platform/library/LazyLibrary.h"
#include "platform/json/Uuid.h"

namespace quillory {

namespace fs = std::filesystem;

namespace {

// The staged copy is first moved beside the installed one (a copy when the two lie on different
// file systems), then the two are exchanged in one
// step, so the installed copy is whole wherever the script stops. The exchange needs
// renameat2(RENAME_EXCHANGE), which no shell tool of Debian 12 offers: perl (always installed)
// makes the system call, number 316 on x86-64. When it fails, nothing has changed.
constexpr const char* kSwapScript =
    "while /bin/kill -0 \"$1\" 2>/dev/null; do /bin/sleep 0.2; done\n"
    "work=$(/usr/bin/dirname \"$2\")\n"
    "[ \"$(/usr/bin/dirname \"$work\")\" = \"$5\" ] || exit 1\n"
    "next=\"$3.new-$$\"\n"
    "/bin/mv \"$2\" \"$next\"\n"
    "/usr/bin/perl -e 'exit(syscall(316, -100, $ARGV[0], -100, $ARGV[1], 2) == 0 ? 0 : 1)' \"$next\" \"$3\"\n"
    "/bin/rm -rf \"$next\" \"$work\"\n"
    "if [ \"$4\" = 1 ]; then \"$3/bin/quillory\" </dev/null >/dev/null 2>&1 & fi";

// libarchive, opened at the first update unpacked rather than at the program's start.
namespace lib {
const LazyLibrary& library() {
  static const LazyLibrary opened({QUILLORY_ARCHIVE_SONAME});
  return opened;
}
#define QUILLORY_ARCHIVE_FUNCTION(name) const LazyFunction<decltype(::name)> name{library, #name};
QUILLORY_ARCHIVE_FUNCTION(archive_entry_filetype)
QUILLORY_ARCHIVE_FUNCTION(archive_entry_pathname)
QUILLORY_ARCHIVE_FUNCTION(archive_entry_perm)
QUILLORY_ARCHIVE_FUNCTION(archive_entry_set_pathname)
QUILLORY_ARCHIVE_FUNCTION(archive_entry_set_perm)
QUILLORY_ARCHIVE_FUNCTION(archive_entry_size)
QUILLORY_ARCHIVE_FUNCTION(archive_entry_symlink)
QUILLORY_ARCHIVE_FUNCTION(archive_error_string)
QUILLORY_ARCHIVE_FUNCTION(archive_read_data_block)
QUILLORY_ARCHIVE_FUNCTION(archive_read_free)
QUILLORY_ARCHIVE_FUNCTION(archive_read_new)
QUILLORY_ARCHIVE_FUNCTION(archive_read_next_header)
QUILLORY_ARCHIVE_FUNCTION(archive_read_open_filename)
QUILLORY_ARCHIVE_FUNCTION(archive_read_support_format_zip)
QUILLORY_ARCHIVE_FUNCTION(archive_write_close)
QUILLORY_ARCHIVE_FUNCTION(archive_write_data_block)
QUILLORY_ARCHIVE_FUNCTION(archive_write_disk_new)
QUILLORY_ARCHIVE_FUNCTION(archive_write_disk_set_options)
QUILLORY_ARCHIVE_FUNCTION(archive_write_finish_entry)
QUILLORY_ARCHIVE_FUNCTION(archive_write_free)
QUILLORY_ARCHIVE_FUNCTION(archive_write_header)
#undef QUILLORY_ARCHIVE_FUNCTION
}  // namespace lib

struct ArchiveReader {
  archive* handle = lib::archive_read_new();
  ~ArchiveReader() { lib::archive_read_free(handle); }
};

struct ArchiveWriter {
  archive* handle = lib::archive_write_disk_new();
  ~ArchiveWriter() { lib::archive_write_free(handle); }
};

[[noreturn]] void unpackFailed(const QString& reason) {
  throw UpdateError(localizedQ("Couldn't unpack the update: %1").arg(reason).toStdString());
}

// A relative path without "." or ".." parts.
bool isPlainRelative(const fs::path& path) {
  if (path.empty() || path.is_absolute()) return false;
  for (const auto& part : path) {
    if (part == ".." || part == ".") return false;
  }
  return true;
}

// Removes a file when it goes out of scope.
struct RemovedAtEnd {
  const fs::path& file;
  ~RemovedAtEnd() {
    std::error_code ignored;
    fs::remove(file, ignored);
  }
};

bool isWritableFolder(const fs::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

// Opens the archive for reading from its first entry.
void openArchive(const ArchiveReader& reader, const fs::path& archive) {
  constexpr std::size_t kBlock = 64 * 1024;
  lib::archive_read_support_format_zip(reader.handle);
  if (lib::archive_read_open_filename(reader.handle, archive.c_str(), kBlock) != ARCHIVE_OK) {
    unpackFailed(QString::fromUtf8(lib::archive_error_string(reader.handle)));
  }
}

std::string entryName(archive_entry* entry) {
  const char* name = lib::archive_entry_pathname(entry);
  return name == nullptr ? "" : name;
}

// Reads every entry's header, without unpacking anything: each must be a plain file, folder or
// link inside the archive, and each link must lead to an entry inside the folder it is installed
// in, read through all the others.
void checkEntries(const fs::path& archive) {
  ArchiveReader reader;
  openArchive(reader, archive);
  ArchiveTree tree;
  archive_entry* entry = nullptr;
  int status = ARCHIVE_OK;
  while ((status = lib::archive_read_next_header(reader.handle, &entry)) == ARCHIVE_OK) {
    const std::string name = entryName(entry);
    const QString shown = QString::fromStdString(name);
    const fs::path relative = fs::path(name).lexically_normal();
    if (!isPlainRelative(relative)) unpackFailed(localizedQ("the entry %1 lies outside the update").arg(shown));
    std::string target;
    ArchiveTree::Kind kind = ArchiveTree::Kind::file;
    switch (lib::archive_entry_filetype(entry)) {
      case AE_IFREG: break;
      case AE_IFDIR: kind = ArchiveTree::Kind::folder; break;
      case AE_IFLNK: {
        const char* to = lib::archive_entry_symlink(entry);
        if (to == nullptr) unpackFailed(localizedQ("the link %1 leads out of the update").arg(shown));
        kind = ArchiveTree::Kind::link;
        target = to;
        break;
      }
      default: unpackFailed(localizedQ("the entry %1 is not a file or folder").arg(shown));
    }
    if (!tree.add(relative, kind, target)) unpackFailed(localizedQ("the entry %1 overlaps another entry").arg(shown));
  }
  if (status != ARCHIVE_EOF) unpackFailed(QString::fromUtf8(lib::archive_error_string(reader.handle)));
  if (const auto stray = tree.strayLink()) {
    unpackFailed(localizedQ("the link %1 leads out of the update").arg(QString::fromStdString(stray->string())));
  }
}

}  // namespace

UpdateStaging::UpdateStaging(Updater updater, fs::path workRoot)
    : updater_(std::move(updater)), workRoot_(std::move(workRoot)) {}

const char* UpdateStaging::swapScript() { return kSwapScript; }

void UpdateStaging::unpack(const fs::path& archive, const fs::path& into) {
  checkEntries(archive);
  ArchiveReader reader;
  openArchive(reader, archive);
  ArchiveWriter writer;
  // Entries are checked above and written under `into` by their full path; the writer still
  // refuses to write through a link or a ".." of its own.
  lib::archive_write_disk_set_options(writer.handle, ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                    ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  archive_entry* entry = nullptr;
  int status = ARCHIVE_OK;
  while ((status = lib::archive_read_next_header(reader.handle, &entry)) == ARCHIVE_OK) {
    const auto type = lib::archive_entry_filetype(entry);
    const std::string destination = (into / fs::path(entryName(entry)).lexically_normal()).string();
    lib::archive_entry_set_pathname(entry, destination.c_str());
    // Owner-only bits come from the archive; nothing is made writable for others.
    lib::archive_entry_set_perm(entry, lib::archive_entry_perm(entry) & 0755);
    if (lib::archive_write_header(writer.handle, entry) != ARCHIVE_OK) {
      unpackFailed(QString::fromUtf8(lib::archive_error_string(writer.handle)));
    }
    if (type == AE_IFREG && lib::archive_entry_size(entry) > 0) {
      const void* block = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      int read = ARCHIVE_OK;
      while ((read = lib::archive_read_data_block(reader.handle, &block, &size, &offset)) == ARCHIVE_OK) {
        if (lib::archive_write_data_block(writer.handle, block, size, offset) != ARCHIVE_OK) {
          unpackFailed(QString::fromUtf8(lib::archive_error_string(writer.handle)));
        }
      }
      if (read != ARCHIVE_EOF) unpackFailed(QString::fromUtf8(lib::archive_error_string(reader.handle)));
    }
    if (lib::archive_write_finish_entry(writer.handle) != ARCHIVE_OK) {
      unpackFailed(QString::fromUtf8(lib::archive_error_string(writer.handle)));
    }
  }
  if (status != ARCHIVE_EOF) unpackFailed(QString::fromUtf8(lib::archive_error_string(reader.handle)));
  if (lib::archive_write_close(writer.handle) != ARCHIVE_OK) {
    unpackFailed(QString::fromUtf8(lib::archive_error_string(writer.handle)));
  }
}

fs::path UpdateStaging::newArchiveFile() const {
  // The root is ours alone; earlier attempts inside it go.
  fs::create_directories(workRoot_);
  fs::permissions(workRoot_, fs::perms::owner_all, fs::perm_options::replace);
  for (const auto& old : fs::directory_iterator(workRoot_)) {
    std::error_code ignored;
    fs::remove_all(old.path(), ignored);
  }
  return workRoot_ / (Uuid::random().string() + ".zip");
}

InstalledCopy UpdateStaging::verify(const fs::path& archive, const ArchiveSignature& signature,
                                    const Release& release) const {
  const RemovedAtEnd removed{archive};  // once unpacked, or refused
  signature.check();

  const fs::path work = workRoot_ / Uuid::random().string();
  fs::create_directory(work);
  fs::permissions(work, fs::perms::owner_all, fs::perm_options::replace);

  unpack(archive, work);

  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(work)) entries.push_back(entry.path());
  if (entries.size() != 1 || entries.front().filename() != InstalledCopy::kFolderName) {
    throw UpdateError(localizedQ("The update doesn't contain Quillory.").toStdString());
  }
  const auto staged = InstalledCopy::read(entries.front());
  if (!staged) throw UpdateError(localizedQ("The update doesn't contain Quillory.").toStdString());
  checkStaged(*staged, release.build);
  return *staged;
}

void UpdateStaging::checkStaged(const InstalledCopy& staged, std::int64_t build) const {
  if (staged.identifier != updater_.identifier || staged.build != build) {
    throw UpdateError(localizedQ("The update isn't the Quillory build it claims to be.").toStdString());
  }
}

void UpdateStaging::install(const InstalledCopy& staged, const InstalledCopy& installed, long long pid,
                            bool relaunch) const {
  const fs::path target = installed.folder.parent_path();
  if (!isWritableFolder(target)) {
    throw UpdateError(localizedQ("Quillory can't write to %1. Move the Quillory folder to a folder you own, or "
                                 "install it again.")
                          .arg(QString::fromStdString(target.string()))
                          .toStdString());
  }
  // Checked again: the staged copy must still be whole and lie directly in a work folder of ours.
  const auto again = InstalledCopy::read(staged.folder);
  if (!again || staged.folder.parent_path().parent_path() != workRoot_) {
    throw UpdateError(localizedQ("The update doesn't contain Quillory.").toStdString());
  }
  checkStaged(*again, staged.build);

  QProcess shell;
  shell.setProgram(QStringLiteral("/bin/sh"));
  shell.setArguments({QStringLiteral("-c"), QString::fromUtf8(kSwapScript), QStringLiteral("quillory-update"),
                      QString::number(pid), QString::fromStdString(staged.folder.string()),
                      QString::fromStdString(installed.folder.string()), relaunch ? QStringLiteral("1") : QStringLiteral("0"),
                      QString::fromStdString(workRoot_.string())});
  shell.setStandardInputFile(QProcess::nullDevice());
  shell.setStandardOutputFile(QProcess::nullDevice());
  shell.setStandardErrorFile(QProcess::nullDevice());
  qint64 started = 0;
  if (!shell.startDetached(&started)) {
    throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                            "the update script could not be started");
  }
}

}  // namespace quillory
