/*
 * Checks an archive's Ed25519 signature as the archive streams by. The constructor decodes the
 * signature and starts a SHA-512 state, add() feeds the pieces in the order they come, and check()
 * finishes the hash and tests the signature equation. A signature that can't be used leaves
 * signature_ empty, which add() tolerates and check() refuses.
 */
#include "app/updater/ArchiveSignature.h"

#include <algorithm>

#include "app/i18n/Localized.h"
#include "app/updater/UpdateError.h"
#include "platform/defaults/Base64.h"
#include "platform/library/LazyLibrary.h"

namespace quillory {

namespace {

// libsodium, opened at the first signature checked rather than at the program's start.
namespace lib {
const LazyLibrary& library() {
  static const LazyLibrary opened({QUILLORY_SODIUM_SONAME});
  return opened;
}
// decltype(::name) takes the type from sodium.h; the leading :: is needed because the constant
// being defined has the same name inside lib.
#define QUILLORY_SODIUM_FUNCTION(name) const LazyFunction<decltype(::name)> name{library, #name};
QUILLORY_SODIUM_FUNCTION(sodium_init)
QUILLORY_SODIUM_FUNCTION(crypto_hash_sha512_init)
QUILLORY_SODIUM_FUNCTION(crypto_hash_sha512_update)
QUILLORY_SODIUM_FUNCTION(crypto_hash_sha512_final)
QUILLORY_SODIUM_FUNCTION(crypto_core_ed25519_is_valid_point)
QUILLORY_SODIUM_FUNCTION(crypto_core_ed25519_scalar_reduce)
QUILLORY_SODIUM_FUNCTION(crypto_core_ed25519_sub)
QUILLORY_SODIUM_FUNCTION(crypto_scalarmult_ed25519_base_noclamp)
QUILLORY_SODIUM_FUNCTION(crypto_scalarmult_ed25519_noclamp)
QUILLORY_SODIUM_FUNCTION(crypto_verify_32)
#undef QUILLORY_SODIUM_FUNCTION
}  // namespace lib

[[noreturn]] void signatureFailed() { throw UpdateError(signatureMismatchMessage().toStdString()); }

}  // namespace

QString signatureMismatchMessage() { return localizedQ("The update's signature doesn't match. It was not installed."); }

ArchiveSignature::ArchiveSignature(const std::array<unsigned char, 32>& publicKey, const Release& release)
    : publicKey_(publicKey), size_(release.size) {
  const std::optional<std::string> decoded = base64::decode(release.signature);
  // The length is tested before the copy below, which writes into a fixed array of 64 bytes.
  // sodium_init() returns 1 when it has already run, so only a negative result is a failure.
  if (!decoded || decoded->size() != crypto_sign_BYTES || lib::sodium_init() < 0) return;
  signature_.emplace();
  std::copy(decoded->begin(), decoded->end(), signature_->begin());
  // The hash of R, the key A and then the message.
  lib::crypto_hash_sha512_init(&hash_);
  lib::crypto_hash_sha512_update(&hash_, signature_->data(), 32);
  lib::crypto_hash_sha512_update(&hash_, publicKey_.data(), publicKey_.size());
}

void ArchiveSignature::add(std::string_view piece) {
  received_ += static_cast<std::int64_t>(piece.size());
  if (signature_ && !piece.empty()) {
    lib::crypto_hash_sha512_update(&hash_, reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
  }
}

void ArchiveSignature::check() const {
  if (!signature_ || received_ != size_) signatureFailed();
  const unsigned char* r = signature_->data();
  const unsigned char* s = signature_->data() + 32;
  // S must be below the group order L: reduced modulo L, it stays as it is.
  std::array<unsigned char, 64> wide{};
  // The reduction reads 64 little-endian bytes, so S goes in the low half and the upper half stays
  // zero. An S of L + 5 would come back as 5, differ from the input and be refused.
  std::copy(s, s + 32, wide.begin());
  std::array<unsigned char, 32> reduced{};
  lib::crypto_core_ed25519_scalar_reduce(reduced.data(), wide.data());
  if (!std::equal(reduced.begin(), reduced.end(), s)) signatureFailed();
  if (lib::crypto_core_ed25519_is_valid_point(publicKey_.data()) != 1 || lib::crypto_core_ed25519_is_valid_point(r) != 1) {
    signatureFailed();
  }
  // Finishing a hash alters its state, so a copy is finished: check() stays const and can be
  // called again.
  crypto_hash_sha512_state hash = hash_;
  std::array<unsigned char, 64> digest{};
  lib::crypto_hash_sha512_final(&hash, digest.data());
  std::array<unsigned char, 32> k{};
  lib::crypto_core_ed25519_scalar_reduce(k.data(), digest.data());
  // [S]B - [k]A must be R itself.
  std::array<unsigned char, 32> sB{}, kA{}, expected{};
  // The noclamp forms multiply by S and k as they are; clamping would change bits of the scalars
  // and break the equation.
  if (lib::crypto_scalarmult_ed25519_base_noclamp(sB.data(), s) != 0 ||
      lib::crypto_scalarmult_ed25519_noclamp(kA.data(), k.data(), publicKey_.data()) != 0 ||
      lib::crypto_core_ed25519_sub(expected.data(), sB.data(), kA.data()) != 0 ||
      lib::crypto_verify_32(expected.data(), r) != 0) {
    signatureFailed();
  }
}

}  // namespace quillory
