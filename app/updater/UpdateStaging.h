#pragma once
// Turns a downloaded release archive into an unpacked copy that is safe to install, and hands the
// swap to a shell script that outlives the program.
//
// The archive is downloaded into a file of the updater's private work root (`newArchiveFile`,
// which clears the earlier attempts), its signature check taken as it arrives. Verification,
// from the cheapest and most decisive check on: the archive's length and Ed25519 signature (an
// archive that fails is never unpacked); a fresh work folder (owner only, of a random name)
// beside it; unpacking the file with libarchive once every header has been read and none is
// absolute, contains "..", overlaps another entry, is neither a file, folder nor link, or is a
// link that leaves the top folder it lies in or leads to nothing listed (`ArchiveTree`: resolved
// by name through all the other links, as in the installed copy; libarchive's own refusal to
// write through a link stays as a second wall); exactly one "Quillory" folder whose metadata
// names our identifier and the release's build. The work root is the "update" folder in the
// user's own cache folder (the program passes it), made and kept 0700, never a place in the
// shared temporary folder that another user could prepare; it outlives the program for the swap
// script. The archive file is removed once verified, or refused.
//
// Installation checks that the folder holding the installed copy is writable and checks the
// staged copy again, then starts "/bin/sh" under the name "quillory-update": it waits for the
// program to end, exchanges the two folders in one atomic step (so the installed copy is whole at
// every moment, even when the script is killed), deletes the work folder only when it lies
// directly inside the work root, and starts the program again when asked to. Blocking; run off
// the main thread except `install`, which is short.
#include <filesystem>

#include "app/updater/ArchiveSignature.h"
#include "app/updater/InstalledCopy.h"
#include "app/updater/Updater.h"

namespace quillory {

class UpdateStaging {
 public:
  // `workRoot`: the updater's private folder, made (mode 0700) when missing.
  UpdateStaging(Updater updater, std::filesystem::path workRoot);

  // Makes the work root (mode 0700) when missing, removes what earlier attempts left in it, and
  // names a file in it, not yet made, for the next archive to be downloaded into. Throws
  // std::filesystem::filesystem_error.
  std::filesystem::path newArchiveFile() const;

  // Verifies and unpacks `archive` (a file from `newArchiveFile`, all of whose bytes `signature`
  // has read) beside it, and removes it; returns the staged copy. Throws UpdateError with the
  // message of the failed check, or std::filesystem::filesystem_error.
  InstalledCopy verify(const std::filesystem::path& archive, const ArchiveSignature& signature,
                       const Release& release) const;

  // Starts the swap of `installed` for `staged` once the process `pid` has ended. Throws
  // UpdateError when the folder holding `installed` is not writable or `staged` no longer passes
  // its checks, and std::system_error when the shell cannot be started.
  void install(const InstalledCopy& staged, const InstalledCopy& installed, long long pid, bool relaunch) const;

  // Unpacks a zip archive into the empty folder `into`. Throws UpdateError "Couldn't unpack the
  // update: " with the reason.
  static void unpack(const std::filesystem::path& archive, const std::filesystem::path& into);

  // The script, with $0 "quillory-update", $1 the pid, $2 the staged folder, $3 the installed
  // folder, $4 "1" to start it again, $5 the work root.
  static const char* swapScript();

  const std::filesystem::path& workRoot() const { return workRoot_; }

 private:
  void checkStaged(const InstalledCopy& staged, std::int64_t build) const;

  Updater updater_;
  std::filesystem::path workRoot_;
};

}  // namespace quillory
