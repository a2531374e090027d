#pragma once
// Whether this copy can update itself, and the engine's value when it can: it must run from an
// installed copy (not a build tree), know the feed folder (QUILLORY_UPDATE_FEED, else the
// "updates.feed" setting) and hold the maker's Ed25519 public key, given to the build as the
// QUILLORY_UPDATE_PUBLIC_KEY option. Otherwise the reason, as the user reads it.
#include <QString>
#include <optional>
#include <string>

#include "app/updater/InstalledCopy.h"
#include "app/updater/Updater.h"

namespace quillory {

struct UpdateAvailability {
  std::optional<Updater> updater;
  QString reason;    // when there is no updater
  QString feedHost;  // the feed's host, when one is set

  // `feedFromEnvironment` wins over `feedFromSettings` when it is not empty; `publicKey` is the
  // base64 text of the key, blanks around it ignored.
  static UpdateAvailability of(const std::optional<InstalledCopy>& running, const QString& feedFromEnvironment,
                               const QString& feedFromSettings, const std::string& publicKey);
  // The key this build was given; empty when none.
  static std::string builtInPublicKey();
};

}  // namespace quillory
