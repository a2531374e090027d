/*
 * Checks downloaded bytes against the hash a model hub gives for a file, either a Git blob SHA-1
 * or a plain SHA-256. forFile turns a content ID into a digest that is ready for input, update and
 * updateFromFile feed it in file order, and finish returns the hash as text. restart throws away
 * what was fed and begins again, which is also needed to reuse a digest after finish.
 * linkedContentID builds such an ID from an etag.
 */
#include "speech/models/ContentDigest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "platform/library/LazyLibrary.h"
#include "speech/models/ModelHub.h"

namespace sonwick {
namespace {

// OpenSSL's digests, opened at the first hash rather than at the program's start.
namespace crypto {
// The static is built on the first call, and the function objects below share it.
const quillory::LazyLibrary& library() {
  static const quillory::LazyLibrary opened({QUILLORY_CRYPTO_SONAME});
  return opened;
}
// Declares an object with the name and type of the OpenSSL function, so calls read the same but go
// through the lazily opened library.
#define QUILLORY_CRYPTO_FUNCTION(name) const quillory::LazyFunction<decltype(::name)> name{library, #name};
QUILLORY_CRYPTO_FUNCTION(EVP_DigestFinal_ex)
QUILLORY_CRYPTO_FUNCTION(EVP_DigestInit_ex)
QUILLORY_CRYPTO_FUNCTION(EVP_DigestUpdate)
QUILLORY_CRYPTO_FUNCTION(EVP_MD_CTX_free)
QUILLORY_CRYPTO_FUNCTION(EVP_MD_CTX_new)
QUILLORY_CRYPTO_FUNCTION(EVP_sha1)
QUILLORY_CRYPTO_FUNCTION(EVP_sha256)
#undef QUILLORY_CRYPTO_FUNCTION
}  // namespace crypto

// A plain function, because the unique_ptr deleter is a function pointer and
// crypto::EVP_MD_CTX_free is an object.
void freeContext(EVP_MD_CTX* context) { crypto::EVP_MD_CTX_free(context); }

}  // namespace

struct ContentDigest::Context {
  std::unique_ptr<EVP_MD_CTX, decltype(&freeContext)> md{crypto::EVP_MD_CTX_new(), &freeContext};
};

namespace {

bool isLowerHex(std::string_view text, std::size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// Gives nothing when there is no usable hash: no ID, a wrong length, or characters that are not
// hex. SHA-1 also needs a size of zero or more, because the size is part of what is hashed; for
// SHA-256 it is not.
std::optional<ContentDigest> ContentDigest::forFile(const std::optional<RemoteFile::ContentID>& contentID,
                                                    std::int64_t size) {
  if (!contentID) return std::nullopt;
  const bool sha1 = contentID->kind == RemoteFile::ContentID::Kind::gitBlobSHA1;
  std::string expected = contentID->hash;
  std::transform(expected.begin(), expected.end(), expected.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!isLowerHex(expected, sha1 ? 40 : 64) || (sha1 && size < 0)) return std::nullopt;
  return ContentDigest(contentID->kind, std::move(expected), size);
}

ContentDigest::ContentDigest(RemoteFile::ContentID::Kind kind, std::string expected, std::int64_t size)
    : kind_(kind), expected_(std::move(expected)), size_(size), context_(std::make_unique<Context>()) {
  restart();
}

// Defaulted here, where Context is complete, as destroying a unique_ptr to it requires.
ContentDigest::ContentDigest(ContentDigest&&) noexcept = default;
ContentDigest& ContentDigest::operator=(ContentDigest&&) noexcept = default;
ContentDigest::~ContentDigest() = default;

// Initialising the same context again drops the earlier input, so no new one is allocated. A
// failed allocation shows up here as an empty md and throws.
void ContentDigest::restart() {
  const bool sha1 = kind_ == RemoteFile::ContentID::Kind::gitBlobSHA1;
  if (!context_->md || crypto::EVP_DigestInit_ex(context_->md.get(), sha1 ? crypto::EVP_sha1() : crypto::EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("Could not start a content digest.");
  }
  if (sha1) {
    // Git hashes a blob as "blob ", the size, a NUL byte and then the content. For 5 bytes of
    // content the header is "blob 5" plus NUL, 7 bytes; a wrong size changes the hash even if the
    // content is right.
    const std::string header = "blob " + std::to_string(size_);
    crypto::EVP_DigestUpdate(context_->md.get(), header.data(), header.size() + 1);  // with its NUL byte
  }
}

void ContentDigest::update(std::string_view bytes) { crypto::EVP_DigestUpdate(context_->md.get(), bytes.data(), bytes.size()); }

// Feeds the first length bytes of a file, for instance those already on disk. False means the file
// could not be opened or was shorter; part of it may then already be in the digest.
bool ContentDigest::updateFromFile(const std::filesystem::path& file, std::int64_t length) {
  // O_NOFOLLOW makes the open fail if the last path component is a symbolic link.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> buffer(1 << 20);
  std::int64_t left = length;
  while (left > 0) {
    const ssize_t got = ::read(fd, buffer.data(), static_cast<std::size_t>(std::min<std::int64_t>(left, buffer.size())));
    // A signal may interrupt a read before it returns data; that is retried and not taken for the
    // end.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    update(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    left -= got;
  }
  ::close(fd);
  return left == 0;
}

// Ends the running hash; restart has to come before further input.
std::string ContentDigest::finish() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  crypto::EVP_DigestFinal_ex(context_->md.get(), digest, &length);
  return ModelHub::hexString(digest, length);
}

// Takes an etag such as W/"AB…" and strips the weak mark, then the quotes, then lowers the case.
// The order matters, since the quotes are outermost only once "W/" is gone. Anything but 64 hex
// digits gives nothing, so a 40-digit hash is not mistaken for SHA-256.
std::optional<RemoteFile::ContentID> linkedContentID(std::optional<std::string> etag) {
  if (!etag) return std::nullopt;
  std::string value = *etag;
  if (value.starts_with("W/")) value.erase(0, 2);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!isLowerHex(value, 64)) return std::nullopt;
  return RemoteFile::ContentID{RemoteFile::ContentID::Kind::lfsSHA256, std::move(value)};
}

}  // namespace sonwick
