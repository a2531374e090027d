#pragma once
// The check of a release archive that is read in pieces as it arrives, so that it is never held
// whole: its length must be the release's size and its Ed25519 signature (RFC 8032, as
// libsodium's detached signatures) the maker's key's over all its bytes. The message's hash is
// taken piece by piece, then the signature equation is checked with libsodium's group
// operations: S below the group order, R and the key points of the prime-order group, and
// [S]B - [k]A encoding to R exactly. Copyable plain value, any thread.
#include <sodium.h>

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/updater/Release.h"

namespace quillory {

class ArchiveSignature {
 public:
  ArchiveSignature(const std::array<unsigned char, 32>& publicKey, const Release& release);

  // Whether the release's signature is one at all (base64 of 64 bytes): an archive announced with
  // any other can never pass check(), so it is not worth downloading.
  bool wellFormed() const { return signature_.has_value(); }

  // The archive's next bytes.
  void add(std::string_view piece);
  std::int64_t received() const { return received_; }

  // Throws UpdateError "The update's signature doesn't match. It was not installed." unless the
  // pieces added so far are the release's whole archive, signed by the key.
  void check() const;

 private:
  std::array<unsigned char, 32> publicKey_;
  std::optional<std::array<unsigned char, 64>> signature_;  // none: the release's is not one
  std::int64_t size_;
  std::int64_t received_ = 0;
  crypto_hash_sha512_state hash_{};
};

// "The update's signature doesn't match. It was not installed.": the words for an archive that is
// not the release's.
QString signatureMismatchMessage();

}  // namespace quillory
