#pragma once
// The update engine's rules about the running copy: whether a release is an update for it, where
// its archive is, and the sentence for a server that answers with an error (whether the archive is
// the one the maker signed, with `publicKey`, is `ArchiveSignature`'s). A plain value fixed at start: the feed folder, the maker's Ed25519
// public key, the running build and the program's identifier. Usable from any thread.
#include <QString>
#include <QUrl>
#include <array>
#include <cstdint>
#include <string>

#include "app/updater/Release.h"

namespace quillory {

struct Updater {
  static constexpr const char* kIdentifier = "com.marrowick.quillory";

  QUrl feed;
  std::array<unsigned char, 32> publicKey{};
  std::int64_t currentBuild = 0;
  std::string identifier = kIdentifier;

  // The feed's "latest.json".
  QUrl latestUrl() const;
  // A release is an update only when its build is higher; version texts are never compared.
  bool isApplicable(const Release& release) const;
  // The archive's absolute address: `url` resolved inside the feed folder; https, or the feed's
  // own scheme. Throws UpdateError "The update has an invalid download URL: " + url.
  QUrl downloadUrl(const Release& release) const;
  // Throws UpdateError with the status sentence unless `status` is 200 to 299; `action` is the
  // localised phrase of what was being done ("check for updates", "download the update").
  static void checkHttpStatus(int status, const QString& action);
  // Decodes the key as the build option holds it (standard base64 of 32 bytes); false when it
  // is not one.
  static bool decodePublicKey(const std::string& base64, std::array<unsigned char, 32>& key);
};

// The texts the feed's reader gives for a body it cannot read.
QString unreadableFeedMessage();

}  // namespace quillory
