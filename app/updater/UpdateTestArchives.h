/*
 * Builds the inputs of the updater tests without any fixture files. `copyEntries` describes a
 * valid release, a test may alter that list, `makeZip` turns it into bytes, and
 * `SigningKey::release` describes and signs those bytes, so it has to come last. `writeCopy` puts
 * the same layout straight on disk to serve as the installed copy.
 */
#pragma once
// Test support: zip archives made in memory, a signing key pair, installed copies on disk, and
// the application that talks to the mock HTTPS server.
#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <QCoreApplication>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/updater/Release.h"
#include "tests/support/mock-servers/TestCertificates.h"

namespace quillory::testing {

// A core application, made once, whose network clients trust the mock servers.
inline void startNetworkTests() {
  // Static because QCoreApplication keeps a reference to `argc` and uses `argv` for as long as it
  // lives, which here is until the process ends.
  static int argc = 1;
  static char name[] = "updater-tests";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  trustTestAuthority();
}

// The kind is chosen in a fixed order: a link target wins over `folder`, and an entry with neither
// is a regular file. `mode` has no effect on folders, which get 0755.
struct ZipEntry {
  std::string path;
  std::string content;       // a file's bytes
  std::string linkTarget;    // set: a symbolic link
  bool folder = false;
  unsigned mode = 0644;
};

inline std::string makeZip(const std::vector<ZipEntry>& entries) {
  // The buffer doesn't grow, so the whole archive has to fit in 1,048,576 bytes.
  std::vector<char> buffer(1 << 20);
  size_t used = 0;
  archive* out = archive_write_new();
  archive_write_set_format_zip(out);
  archive_write_open_memory(out, buffer.data(), buffer.size(), &used);
  for (const ZipEntry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.path.c_str());
    if (!e.linkTarget.empty()) {
      archive_entry_set_filetype(entry, AE_IFLNK);
      archive_entry_set_symlink(entry, e.linkTarget.c_str());
    } else if (e.folder) {
      archive_entry_set_filetype(entry, AE_IFDIR);
    } else {
      archive_entry_set_filetype(entry, AE_IFREG);
      // Must be set before the header is written, because libarchive accepts no more data for an
      // entry than its header declares.
      archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
    }
    archive_entry_set_perm(entry, e.folder ? 0755 : e.mode);
    archive_write_header(out, entry);
    if (!e.content.empty()) archive_write_data(out, e.content.data(), e.content.size());
    archive_entry_free(entry);
  }
  // Closing writes the zip's central directory, so `used` has its final value only after this. The
  // string is then built by length, since the bytes contain zeros.
  archive_write_close(out);
  archive_write_free(out);
  return std::string(buffer.data(), used);
}

// The entries of a "Quillory" folder of the given identifier and build.
inline std::vector<ZipEntry> copyEntries(const std::string& identifier, std::int64_t build,
                                         const std::string& program = "#!/bin/sh\nexit 0\n") {
  // Build 120 gives version "1.120". The program comes third, and a test removes it by that
  // position.
  return {{.path = "Quillory/", .folder = true},
          {.path = "Quillory/bin/", .folder = true},
          {.path = "Quillory/bin/quillory", .content = program, .mode = 0755},
          {.path = "Quillory/release.json",
           .content = R"({"identifier": ")" + identifier + R"(", "version": "1.)" + std::to_string(build) +
                      R"(", "build": )" + std::to_string(build) + "}"}};
}

struct SigningKey {
  SigningKey() {
    // libsodium must be initialised before a key is made; calling this again for a second key does
    // no harm.
    sodium_init();
    crypto_sign_keypair(publicKey.data(), secretKey.data());
  }
  std::string sign(const std::string& bytes) const {
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         secretKey.data());
    // For 64 signature bytes this is 89: 88 characters and the closing zero. The resize below
    // drops that zero, which would otherwise become part of the signature text.
    std::string text(sodium_base64_ENCODED_LEN(signature.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), signature.data(), signature.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
  }
  Release release(const std::string& archive, std::int64_t build) const {
    // Size and signature come from the same bytes, so changing the archive afterwards breaks the
    // match.
    return Release{.version = "1." + std::to_string(build), .build = build, .url = "Quillory.zip",
                   .size = static_cast<std::int64_t>(archive.size()), .signature = sign(archive)};
  }
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
};

// An installed copy on disk whose program prints `marker` into `log` when run.
inline void writeCopy(const std::filesystem::path& folder, const std::string& identifier, std::int64_t build,
                      const std::string& program = "#!/bin/sh\nexit 0\n") {
  // Accepts a folder that exists already and leaves other files in it alone, so a caller who wants
  // a clean copy removes the folder first.
  std::filesystem::create_directories(folder / "bin");
  std::ofstream(folder / "bin" / "quillory") << program;
  // The stream above has closed by now. Without the execute bit the relaunch could not start this
  // script.
  std::filesystem::permissions(folder / "bin" / "quillory", std::filesystem::perms::owner_all);
  std::ofstream(folder / "release.json") << R"({"identifier": ")" << identifier << R"(", "version": "1.)" << build
                                        << R"(", "build": )" << build << "}";
}

}  // namespace quillory::testing
