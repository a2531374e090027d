/*
 * Exercises the model cache against real files in a temporary folder. Small helpers write files,
 * compute the hashes a hub would publish and build tiny model files, and the tests then compare
 * what is left on disk, what is returned or thrown and how many messages were logged. Several
 * tests change one folder step by step, so each check depends on the state left by those before it
 * and the order of statements matters.
 */
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <fstream>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/Errors.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
using K = RemoteFile::ContentID::Kind;

// The temporary stream is closed at the end of the statement, so the bytes are on file before the
// next call reads them. Existing content is replaced.
void write(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return ModelHub::hexString(digest, sizeof digest);
}

std::string gitBlob(std::string_view bytes) {
  // Git hashes a header before the content: "hello" is hashed as "blob 5", a zero byte, then
  // "hello". The zero byte is built separately because one inside a literal would end the string
  // there.
  const std::string data = "blob " + std::to_string(bytes.size()) + std::string(1, '\0') + std::string(bytes);
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
  return ModelHub::hexString(digest, sizeof digest);
}

// A model file: one whole top-level field, and optionally a graph naming an external weight file.
std::string onnxBytes(std::string_view weights = {}) {
  std::string bytes = "\x08\x07";
  if (!weights.empty()) {
    // Lengths are stored as single bytes, so the weight name must stay short. "w.bin" gives 11 + 1
    // + 5 = 17 inner bytes and a file of 21 bytes.
    std::string inner = std::string("\x0a\x08location\x12", 11) + static_cast<char>(weights.size()) + std::string(weights);
    bytes += '\x3a';
    bytes += static_cast<char>(inner.size());
    bytes += inner;
  }
  return bytes;
}

class ModelCacheTest : public ::testing::Test {
 protected:
  quillory::files::PrivateTempDir temp{"model-cache-test"};
  // Declared after temp because members are initialised in order and this one reads temp's path.
  fs::path root = temp.path();
  quillory::ScopedLogCapture capture;
};

TEST_F(ModelCacheTest, VerifyFile) {
  write(root / "empty", "");
  write(root / "data", "hello");
  fs::create_symlink(root / "data", root / "link");
  // Checks the helper itself against the well-known hash of git's empty blob, since later
  // expectations rely on it.
  EXPECT_EQ(gitBlob(""), "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391");
  // Each row varies one condition. A size of -1 leaves the decision to the hash, and a SHA-1 of 40
  // digits cannot stand in for a SHA-256 of 64. The link fails although the file it points at has
  // the right content.
  struct Case {
    const char* name;
    std::int64_t size;
    std::optional<RemoteFile::ContentID> id;
    const char* file;
    bool ok;
  } cases[] = {
      {"empty git blob", 0, RemoteFile::ContentID{K::gitBlobSHA1, gitBlob("")}, "empty", true},
      {"no id", 5, std::nullopt, "data", false},
      {"size unknown, hash decides", -1, RemoteFile::ContentID{K::gitBlobSHA1, gitBlob("hello")}, "data", true},
      {"wrong size", 6, RemoteFile::ContentID{K::gitBlobSHA1, gitBlob("hello")}, "data", false},
      {"upper-case sha256", 5, RemoteFile::ContentID{K::lfsSHA256, [] {
                                  auto h = sha256Hex("hello");
                                  // The published hash may use capitals while hexString yields
                                  // lower case, so the comparison must ignore case.
                                  for (auto& c : h) c = static_cast<char>(std::toupper(c));
                                  return h;
                                }()},
       "data", true},
      {"sha1 length as sha256", 5, RemoteFile::ContentID{K::lfsSHA256, gitBlob("hello")}, "data", false},
      {"different content", 5, RemoteFile::ContentID{K::lfsSHA256, sha256Hex("world")}, "data", false},
      {"symbolic link", 5, RemoteFile::ContentID{K::gitBlobSHA1, gitBlob("hello")}, "link", false},
      {"missing", 5, RemoteFile::ContentID{K::gitBlobSHA1, gitBlob("hello")}, "nothing", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ModelHub::verifyFile(c.size, c.id, root / c.file), c.ok) << c.name;
}

TEST_F(ModelCacheTest, RevisionMarker) {
  const auto folder = root / "repo";
  write(folder / "keep.bin", "x");
  ModelHub::ensureCacheRevision(folder, "main");  // unmarked folder for main: kept
  EXPECT_TRUE(fs::exists(folder / "keep.bin"));
  ModelHub::ensureCacheRevision(folder, "abc");  // unmarked for a pinned revision: wiped and marked
  EXPECT_FALSE(fs::exists(folder / "keep.bin"));
  std::error_code ec;
  EXPECT_EQ(quillory::files::readFile(folder / ".sonwick-revision", ec), "abc\n");
  write(folder / "keep.bin", "x");
  // Trailing spaces and blank lines after the revision must not cost the user the cache.
  write(folder / ".sonwick-revision", "abc  \n\n");
  ModelHub::ensureCacheRevision(folder, "abc");
  EXPECT_TRUE(fs::exists(folder / "keep.bin"));
  ModelHub::ensureCacheRevision(folder, "main");  // a marked folder when main is asked for: emptied, no marker
  EXPECT_FALSE(fs::exists(folder / "keep.bin"));
  EXPECT_FALSE(fs::exists(folder / ".sonwick-revision"));

  // A marker that is a link is not believed, even when it names the revision.
  write(root / "elsewhere", "abc\n");
  write(folder / "keep.bin", "x");
  fs::create_symlink(root / "elsewhere", folder / ".sonwick-revision");
  ModelHub::ensureCacheRevision(folder, "abc");
  EXPECT_FALSE(fs::exists(folder / "keep.bin"));
  // Wiping the folder removed the link and left its target as it was.
  EXPECT_EQ(quillory::files::readFile(root / "elsewhere", ec), "abc\n");
}

TEST_F(ModelCacheTest, ReconcileKeepsOnlyWhatTheListingStillPublishes) {
  const auto folder = root / "repo";
  write(folder / "good.json", "{}");
  write(folder / "bad.json", "old");
  write(folder / ".hidden", "x");
  write(folder / "good.json.partial", "p");
  write(folder / "E.mlmodelc/model.onnx", "m");
  // "stale" and "fresh" are both five bytes long, so the size check passes and the hash has to
  // find the difference. "old" and "new" do the same for bad.json.
  write(folder / "E.mlmodelc/w.bin", "stale");
  write(folder / "F.mlmodelc/model.onnx", "unlisted");
  const std::vector<RemoteFile> listing = {
      {"good.json", 2, RemoteFile::ContentID{K::gitBlobSHA1, gitBlob("{}")}},
      {"bad.json", 3, RemoteFile::ContentID{K::gitBlobSHA1, gitBlob("new")}},
      {"E.mlmodelc/model.onnx", 1, RemoteFile::ContentID{K::gitBlobSHA1, gitBlob("m")}},
      {"E.mlmodelc/w.bin", 5, RemoteFile::ContentID{K::lfsSHA256, sha256Hex("fresh")}},
  };
  const auto inventory = ModelHub::localInventory(folder, "pinned");
  ASSERT_TRUE(inventory);
  EXPECT_EQ(inventory->compiledModels, (std::set<std::string>{"E.mlmodelc", "F.mlmodelc"}));
  // The partial file is absent from the inventory, yet it must still be gone after reconciling.
  EXPECT_EQ(inventory->files, (std::set<std::string>{".hidden", "bad.json", "good.json"}));

  ModelHub::reconcileCache(folder, "pinned", listing, std::nullopt);
  EXPECT_TRUE(fs::exists(folder / "good.json"));
  EXPECT_FALSE(fs::exists(folder / "good.json.partial"));
  EXPECT_FALSE(fs::exists(folder / "bad.json"));
  EXPECT_FALSE(fs::exists(folder / ".hidden"));
  EXPECT_FALSE(fs::exists(folder / "E.mlmodelc"));
  EXPECT_FALSE(fs::exists(folder / "F.mlmodelc"));
  EXPECT_TRUE(fs::exists(folder / ".sonwick-revision"));
  EXPECT_FALSE(ModelHub::localInventory(folder, "pinned"));  // marked now
}

TEST_F(ModelCacheTest, CompiledModelChecks) {
  const auto model = root / "E.mlmodelc";
  // Turns either outcome into one string, the code followed by the message, so that each stage
  // below compares both at once.
  const auto check = [&]() -> std::string {
    try {
      ModelHub::validateCompiledModel(model, "E.mlmodelc");
      return "ok";
    } catch (const DomainError& e) {
      return std::to_string(e.code()) + " " + e.what();
    }
  };
  EXPECT_EQ(check(), "4 Model file not found: E.mlmodelc");
  write(model, "x");
  EXPECT_EQ(check(), "259 Model path is not a directory: E.mlmodelc");
  fs::remove(model);
  fs::create_directories(model / "analytics");
  // A model.onnx inside analytics does not make up for a missing one at the top.
  write(model / "analytics" / "model.onnx", onnxBytes());
  EXPECT_EQ(check(), "259 Missing model.onnx in model: E.mlmodelc");
  write(model / "model.onnx", onnxBytes("w.bin"));
  EXPECT_EQ(check(), "259 Missing w.bin in model: E.mlmodelc");
  // An empty weight file counts as missing, just like an absent one.
  write(model / "w.bin", "");
  EXPECT_EQ(check(), "259 Missing w.bin in model: E.mlmodelc");
  write(model / "w.bin", "weights");
  EXPECT_EQ(check(), "ok");
  const auto whole = onnxBytes("w.bin");
  // With the last byte cut off, the stored length promises more than the file holds, so the graph
  // itself is reported missing.
  write(model / "model.onnx", whole.substr(0, whole.size() - 1));
  EXPECT_EQ(check(), "259 Missing model.onnx in model: E.mlmodelc");
  write(model / "model.onnx", onnxBytes("../outside.bin"));
  // The file exists and has content, so the failure can come only from the path leaving the model
  // folder.
  write(root / "outside.bin", "weights");
  EXPECT_EQ(check(), "259 Missing ../outside.bin in model: E.mlmodelc");

  // A folder of sub-models, one of them incomplete.
  const auto multi = root / "M.mlmodelc";
  write(multi / "b" / "model.onnx", onnxBytes("w.bin"));
  write(multi / "a" / "model.onnx", onnxBytes());
  // "a" names no weights and is complete, so the gap in "b" is reported, with its path relative to
  // the outer folder.
  EXPECT_EQ(ModelHub::missingModelComponent(multi), "b/w.bin");

  // A model with several functions: one graph file per function.
  const auto functions = root / "F.mlmodelc";
  write(functions / "prefill.onnx", onnxBytes());
  // Keeps one of the two bytes, which breaks the field. The intact prefill.onnx must not hide
  // that.
  write(functions / "decode.onnx", onnxBytes().substr(0, 1));
  EXPECT_EQ(ModelHub::missingModelComponent(functions), "decode.onnx");

  write(model / "model.onnx", onnxBytes());
  // A leftover partial file deep inside makes an otherwise complete model count as incomplete.
  write(model / "deep" / "x.partial", "p");
  write(root / "vocab.json", "{}");
  // The unsafe "../x" is reported like a missing model instead of throwing, and the result comes
  // back in sorted order, not in the order asked.
  EXPECT_EQ(ModelHub::missingOrIncompleteModels({"E.mlmodelc", "vocab.json", "gone.json", "../x"}, root),
            (std::vector<std::string>{"../x", "E.mlmodelc", "gone.json"}));
}

TEST_F(ModelCacheTest, EnsureDirectoryRemovesBlockingFilesOnlyInsideTheRoot) {
  const auto cacheRoot = root / "cache";
  write(cacheRoot / "repo", "a file in the way");
  // The plain file "repo" stands where a folder is needed. It lies below the given root, so it is
  // replaced and one message is logged.
  ModelHub::ensureDirectory(cacheRoot / "repo" / "sub", cacheRoot);
  EXPECT_TRUE(fs::is_directory(cacheRoot / "repo" / "sub"));
  EXPECT_EQ(capture.sink().messages().size(), 1u);

  write(root / "outside", "precious");
  // Here the blocking file is the parent of the root, outside what may be removed, so the call
  // throws and the file survives.
  EXPECT_THROW(ModelHub::ensureDirectory(root / "outside" / "cache" / "repo", root / "outside" / "cache"),
               fs::filesystem_error);
  EXPECT_TRUE(fs::is_regular_file(root / "outside"));
}

TEST_F(ModelCacheTest, DeletionsAndSizes) {
  write(root / "a.bin", "1");
  write(root / "a.bin.partial", "1");
  ModelHub::deleteCachedModels({"a.bin", "missing.bin"}, root);
  EXPECT_FALSE(fs::exists(root / "a.bin"));
  EXPECT_EQ(capture.sink().messages().size(), 2u);
  ModelHub::deleteCorruptedCache(root / "never-made");
  // The count is still 2: deleting a cache that was never made logs nothing.
  EXPECT_EQ(capture.sink().messages().size(), 2u);

  write(root / "sub-less.bin", "12345");
  const std::vector<RemoteFile> listing = {
      {"S/sub-less.bin", 10, std::nullopt}, {"S/none.bin", 4, std::nullopt}, {"S/zero.bin", 0, std::nullopt},
      {"S/unknown.bin", -1, std::nullopt}};
  // Local names lose the "S/" prefix. An absent file counts as 0 bytes, while entries of size 0 or
  // -1 are not reported, as no file can fall short of them.
  EXPECT_EQ(ModelHub::undersizedFiles(listing, root, std::string("S")),
            (std::vector<std::string>{"none.bin (0/4 bytes)", "sub-less.bin (5/10 bytes)"}));
}

TEST_F(ModelCacheTest, PathsStayInsideTheCache) {
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a//b", "./a", "a/."}) {
    EXPECT_THROW(ModelHub::pathInside(root, bad), DomainError) << bad;
  }
  // "escape/etc" is a well-formed relative path, so only the look at the real folder can reveal
  // that the link leads out.
  fs::create_symlink("/", root / "escape");
  EXPECT_THROW(ModelHub::pathInside(root, "escape/etc"), DomainError);
  // The path need not exist yet; pathInside also serves files still to be created.
  EXPECT_EQ(ModelHub::pathInside(root, "ls-eend/ami"), root / "ls-eend/ami");
}

}  // namespace
}  // namespace sonwick
