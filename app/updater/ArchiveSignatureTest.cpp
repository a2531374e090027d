/*
 * Runs ArchiveSignature and libsodium's one-call verification over the same messages and
 * signatures, and expects both to give the answer written in a table. For each message size one
 * good release is made, then copies are spoiled one way at a time. accepts() turns a thrown
 * UpdateError into false, so that its result can be held against the same expected value as that
 * of wholeAccepts().
 */
#include "app/updater/ArchiveSignature.h"

#include <gtest/gtest.h>

#include <random>

#include "app/updater/UpdateError.h"
#include "app/updater/UpdateTestArchives.h"
#include "platform/defaults/Base64.h"

namespace quillory {
namespace {

// The check, fed `message` in pieces of random lengths, agrees with libsodium's own check of the
// whole message: for the maker's signatures, and for every way of spoiling one.
TEST(ArchiveSignature, AgreesWithTheWholeMessageCheckPieceByPiece) {
  std::mt19937 random(7);
  testing::SigningKey key;
  testing::SigningKey stranger;
  auto accepts = [&](const std::string& message, const Release& release, const testing::SigningKey& by) {
    ArchiveSignature signature(by.publicKey, release);
    for (std::size_t at = 0; at < message.size();) {
      // The draw is 0 to 299, so empty pieces are fed too; they leave `at` where it is and the
      // loop draws again. An empty message never reaches add().
      const std::size_t length = std::min<std::size_t>(message.size() - at, random() % 300);
      signature.add(std::string_view(message).substr(at, length));
      at += length;
    }
    try {
      signature.check();
      return true;
    } catch (const UpdateError& error) {
      EXPECT_EQ(error.what(), signatureMismatchMessage().toStdString());
      return false;
    }
  };
  auto wholeAccepts = [](const std::string& message, const Release& release, const testing::SigningKey& by) {
    const auto bytes = base64::decode(release.signature);
    // The size is compared by hand because libsodium knows nothing of release.size; without it the
    // "longer" release would pass here.
    return bytes && bytes->size() == crypto_sign_BYTES && std::int64_t(message.size()) == release.size &&
           crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(bytes->data()),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                       by.publicKey.data()) == 0;
  };
  // The group order L, little-endian: S + L is the same scalar, not in its one encoding.
  const unsigned char order[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                   0xa2, 0xde, 0xf9, 0xde, 0x14, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10};
  // R and the key put 64 bytes into the hash first, so 63 message bytes end one short of SHA-512's
  // 128-byte block and 64 fill it exactly.
  for (const std::size_t size : {0u, 1u, 63u, 64u, 1000u, 100000u}) {
    std::string message(size, '\0');
    for (char& c : message) c = static_cast<char>(random());
    const Release good = key.release(message, 120);
    const std::string raw = *base64::decode(good.signature);
    auto withSignature = [&](std::string bytes) {
      Release changed = good;
      changed.signature = base64::encode(bytes);
      return changed;
    };
    std::string flippedR = raw, flippedS = raw, overS = raw;
    flippedR[3] ^= 0x10;
    flippedS[40] ^= 0x01;
    unsigned carry = 0;
    for (int i = 0; i < 32; ++i) {
      // Adds byte by byte from the lowest: 0xff + 0xed is 0x1ec, which stores 0xec and carries 1.
      // The cast keeps a signed char of 0xff from counting as -1. S is below L, so the sum is
      // below 2L and fits the 32 bytes with no carry left.
      const unsigned sum = static_cast<unsigned char>(overS[32 + i]) + order[i] + carry;
      overS[32 + i] = static_cast<char>(sum & 0xff);
      carry = sum >> 8;
    }
    std::string changedMessage = message;
    if (!changedMessage.empty()) changedMessage[size / 2] ^= 0x04;
    Release longer = good;
    longer.size += 1;
    // An empty message has no byte to change, so changedMessage equals it and that case expects
    // acceptance at size 0.
    struct Case {
      const char* what;
      std::string message;
      Release release;
      const testing::SigningKey* by;
      bool accepted;
    } cases[] = {
        {"the maker's", message, good, &key, true},
        {"another key", message, good, &stranger, false},
        {"R changed", message, withSignature(flippedR), &key, false},
        {"S changed", message, withSignature(flippedS), &key, false},
        {"S plus the group order", message, withSignature(overS), &key, false},
        {"a message byte changed", changedMessage, good, &key, size == 0},
        {"a size other than the release's", message, longer, &key, false},
        {"a signature too short", message, withSignature(raw.substr(0, 63)), &key, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(size) + " bytes");
      EXPECT_EQ(accepts(c.message, c.release, *c.by), c.accepted);
      EXPECT_EQ(wholeAccepts(c.message, c.release, *c.by), c.accepted);
    }
  }
}

}  // namespace
}  // namespace quillory
